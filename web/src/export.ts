// Saving the playing pattern as the window's lamp-row menu does: the animation (GIF, WebP,
// PNG) with the save dialog's choices (background, whole lamps), or the timing chart (SVG,
// PNG), or every pattern of the text as one ZIP of the files blinkcheck-cli writes with
// --all. The work runs in the second core (second-core.ts) with its own progress and
// cancel; a cancelled export downloads nothing.

import type { Core, ExportLook } from './core';
import type { Exported, ExportedAll, SecondCore } from './second-core';
import type { JobProgress } from './progress';
import { download } from './files';

const animationFormats = ['gif', 'webp', 'png'] as const; // the core's ImageFormat order
const backgrounds = ['blue', 'black', 'white', 'transparent'] as const; // the core's names

// The browser draws the core's SVG at its own size into a PNG (its fonts, not the
// desktop's: only the SVG equals blinkcheck-cli's byte for byte).
async function svgToPng(svg: Uint8Array<ArrayBuffer>): Promise<Uint8Array<ArrayBuffer>> {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const g = canvas.getContext('2d')!;
    g.fillStyle = '#fff';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.drawImage(image, 0, 0);
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
    if (!blob) throw new Error('png');
    return new Uint8Array(await blob.arrayBuffer());
  } finally {
    URL.revokeObjectURL(url);
  }
}

type TestWindow = Window & { blinkcheckTestZipCap?: number };

export interface ExportContext {
  core: Core;
  secondCore: SecondCore;
  progress: JobProgress;
  text: () => string; // the editor's text
  fileName: () => string; // the text's file name
  speed: () => number;
  afterglow: () => number;
  // A problem to show: a line and the lines under it.
  problem: (message: string, details?: string[]) => void;
}

export class ExportDialog {
  private readonly dialog: HTMLDialogElement;
  private readonly words: Record<string, string>;
  private chart = false;

  constructor(
    private readonly c: ExportContext,
    host: HTMLElement,
  ) {
    const w = (this.words = { ...c.core.module.exportWords() });
    const page = (key: string) => c.core.words(key);
    const dialog = (this.dialog = document.createElement('dialog'));
    dialog.id = 'export';
    dialog.setAttribute('aria-labelledby', 'export-title');
    const option = (value: string, label: string) => new Option(label, value);
    const select = (id: string, label: string) => {
      const l = document.createElement('label');
      l.className = 'export-line';
      const span = document.createElement('span');
      span.textContent = label;
      const s = document.createElement('select');
      s.id = id;
      l.append(span, s);
      return [l, s] as const;
    };
    const title = document.createElement('h2');
    title.id = 'export-title';
    const note = document.createElement('p');
    note.id = 'export-note';
    const [formatLine, format] = select('export-format', page('format'));
    const [backgroundLine, background] = select('export-background', w.background);
    background.append(...backgrounds.map((b) => option(b, w[b])));
    const check = (id: string, label: string) => {
      const l = document.createElement('label');
      l.className = 'export-line';
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = id;
      l.append(box, ' ', label);
      return [l, box] as const;
    };
    const [wholeLine, whole] = check('export-whole', w.wholeLamps);
    const [allLine, all] = check('export-all', page('allPatterns'));
    const nameLine = document.createElement('p');
    nameLine.className = 'export-line';
    const nameLabel = document.createElement('span');
    nameLabel.textContent = page('fileName');
    nameLabel.id = 'export-name-label';
    const name = document.createElement('output');
    name.id = 'export-name';
    name.setAttribute('aria-labelledby', 'export-name-label');
    nameLine.append(nameLabel, ' ', name);
    const pngNote = document.createElement('p');
    pngNote.className = 'export-note';
    pngNote.textContent = page('chartPngNote');
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = page('save');
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.textContent = w.cancel;
    buttons.append(save, cancel);
    dialog.append(
      title,
      note,
      formatLine,
      backgroundLine,
      wholeLine,
      allLine,
      nameLine,
      pngNote,
      buttons,
    );
    host.append(dialog);

    const update = () => {
      // Charts go into the archive as SVG, which the core writes: PNG needs the page's fonts.
      const png = Array.from(format.options).find((o) => this.chart && o.value === 'png');
      if (png) {
        png.disabled = all.checked;
        if (all.checked) format.value = 'svg';
      }
      pngNote.hidden = !(this.chart && format.value === 'png');
      name.value = this.fileNameFor(format.value, all.checked);
    };
    format.addEventListener('change', update);
    all.addEventListener('change', update);
    cancel.addEventListener('click', () => dialog.close());
    save.addEventListener('click', () => {
      dialog.close();
      const look: ExportLook = {
        speed: c.speed(),
        afterglow: c.afterglow(),
        background: background.value as ExportLook['background'],
        wholeLamps: whole.checked,
      };
      void this.run(format.value, all.checked, look);
    });
    this.open = (chart: boolean) => {
      this.chart = chart;
      title.textContent = chart ? w.saveChartTitle : w.saveAnimationTitle;
      note.textContent = c.core.module.playingNote(c.core.page.playingName());
      format.replaceChildren(
        ...(chart ? ['svg', 'png'] : animationFormats).map((f) => option(f, w[f])),
      );
      backgroundLine.hidden = chart;
      wholeLine.hidden = chart;
      update();
      dialog.showModal();
      format.focus();
    };
  }

  readonly open: (chart: boolean) => void;

  private fileNameFor(extension: string, all: boolean): string {
    const module = this.c.core.module;
    if (!all) return module.proposedFileName(this.c.core.page.playingName(), extension);
    return module.proposedFileName(this.c.fileName().replace(/\.[^.]*$/, '') || 'pattern', 'zip');
  }

  private async run(extension: string, all: boolean, look: ExportLook): Promise<void> {
    const { core, secondCore, progress } = this.c;
    const name = this.fileNameFor(extension, all);
    const label = all
      ? core.words('savingAll')
      : this.chart
        ? core.words('savingChart')
        : this.words.savingAnimation;
    try {
      if (all) {
        // A test may set a smaller cap than the CLI's before the page's scripts run.
        const cap = (window as TestWindow).blinkcheckTestZipCap ?? -1;
        const r: ExportedAll = await progress.run(label, (report, signal) =>
          secondCore.all(this.c.text(), this.chart ? 'svg' : extension, look, cap, report, signal),
        );
        if (!r.ok) {
          if (!r.cancelled) this.c.problem(r.error.message);
          return;
        }
        if (r.count > 0) download(name, r.zip, 'application/zip');
        // Each pattern left out is named, with its line and why.
        const failures = r.failures.map((f) => (f.name ? `「${f.name}」 ${f.message}` : f.message));
        if (r.stopped) this.c.problem(r.stopped.message, failures);
        else if (failures.length > 0) {
          this.c.problem(core.words(r.count > 0 ? 'someNotSaved' : 'noneSaved'), failures);
        }
        return;
      }
      const pattern = core.page.pattern().slice();
      const lampCount = core.page.lampCount();
      const playing = core.page.playingName();
      let r: Exported;
      if (this.chart) {
        r = await progress.run(label, (_report, signal) =>
          secondCore.chart(pattern, lampCount, playing, signal),
        );
        if (r.ok && extension === 'png') r = { ok: true, bytes: await svgToPng(r.bytes) };
      } else {
        r = await progress.run(label, (report, signal) =>
          secondCore.animation(
            pattern,
            lampCount,
            playing,
            animationFormats.indexOf(extension as (typeof animationFormats)[number]),
            look,
            report,
            signal,
          ),
        );
      }
      if (!r.ok) {
        if (!r.cancelled) this.c.problem(r.error.message);
        return;
      }
      download(name, r.bytes, `image/${extension === 'svg' ? 'svg+xml' : extension}`);
    } catch (e) {
      // The second core gave up (out of memory, say): say so, and why.
      this.c.problem(
        `${core.words('exportFailed')} ${core.words('reason').replace('%1', (e as Error).message)}`,
      );
    }
  }
}
