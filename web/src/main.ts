// The page: the window's model in a browser. Two tabs ("Disp": speed, lamp row, selector,
// afterglow; "設定": the editor and 保存 / 読込), compiles at the window's events (picking a
// title, switching tabs, at start; never on edit), and the core doing all the work.

import { Core, type CoreError, type Title } from './core';
import type { PatternEditor } from './editor';
import { editorLoaded, whenEditorLoaded } from './editor-loader';
import { LampView } from './lamps';
import { Tabs } from './tabs';
import { Files } from './files';
import { Memory } from './storage';
import { runBenchmarks } from './bench';
import { CheckPanel } from './check';
import { readLink, shareButton, LinkHold, linkRoundTripMs } from './share';
import { Backroom, Busy, longText } from './backroom';
import { ExportDialog } from './export';

const el = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

function showStatus(message: string): void {
  el('status-text').textContent = message;
  el('status').hidden = false;
}
function hideStatus(): void { el('status').hidden = true; }

async function main(): Promise<void> {
  const core = await Core.load();
  timings.coreLoaded = performance.now();
  const params = new URLSearchParams(location.search);
  const virtualClock = params.get('clock') === 'virtual';
  const memory = new Memory();
  // A share link's text shows instead of the remembered one (which it never replaces
  // unasked: see LinkHold); a link that cannot be read leaves the page as it was.
  const opened = await readLink(location.hash);
  const link = opened?.ok ? opened.link : null;
  window.addEventListener('hashchange', () => location.reload());
  // A link's text comes from no file of this browser's (unless it is the remembered text).
  let fileName = (link && link.text !== memory.text() ? null : memory.fileName()) || 'pattern.txt';

  const speed = el<HTMLInputElement>('speed');
  const afterglow = el<HTMLInputElement>('afterglow');
  const s = core.sliders;
  Object.assign(speed, { min: String(s.speedMin), max: String(s.speedMax), value: String(s.speedDefault) });
  Object.assign(afterglow, { min: String(s.afterglowMin), max: String(s.afterglowMax), value: String(s.afterglowDefault) });

  // The editor is made once the first lamps show (it is the slowest part of the start),
  // or at once when something needs it. Until then the text is `startText`.
  const startText = link?.text ?? memory.text() ?? core.defaultText();
  if (link?.speed != null) speed.value = String(link.speed);
  if (link?.afterglow != null) afterglow.value = String(link.afterglow);
  let editor: PatternEditor | null = null;
  const text = () => (editor ? editor.text() : startText);
  let rememberTimer = 0;
  const remember = () => {
    window.clearTimeout(rememberTimer);
    if (hold.holding()) return;
    if (!memory.remember(text(), fileName)) showStatus(core.words('storageFull'));
  };
  // The failing line to mark once the editor is made.
  let pendingMark: CoreError | null = null;
  // Only once the editor's script has run (see editor-loader.ts).
  const ensureEditor = (): PatternEditor => {
    editor ??= new (editorLoaded())(el('editor'), startText, () => {
      window.clearTimeout(rememberTimer);
      rememberTimer = window.setTimeout(remember, 500);
      checkPanel.markStale();
    });
    if (pendingMark) {
      editor.markError(pendingMark.line >= 0 ? pendingMark.line : null, pendingMark.message);
      pendingMark = null;
    }
    return editor;
  };
  // The editor's text reaches the core only when something lists or compiles it.
  let synced = false;
  const sync = () => {
    const changed = editor ? editor.takeChanged() : false;
    if (changed || !synced) { core.setText(text()); synced = true; }
  };
  window.addEventListener('pagehide', remember);
  el('file-name').textContent = fileName;

  const tabs = new Tabs(el('tabs'), () => {
    whenEditorLoaded(ensureEditor);
    compileSelected();
    if (onDisp()) lamps.draw(true);
  });
  const onDisp = () => tabs.current() === 0;
  const canvas = el<HTMLCanvasElement>('lamps');
  const lamps = new LampView(core, canvas, () => speed.valueAsNumber, () => afterglow.valueAsNumber, onDisp);

  const describeRow = () => {
    const steps = core.page.steps();
    canvas.setAttribute('aria-label',
      `電球の列: 回路数 ${core.page.lampCount()}、${steps} ステップ、${steps > 0 ? '再生中' : '停止中'}`);
  };

  // Long work goes to the second core, with progress when it takes long.
  const backroom = new Backroom();
  // The selector lists the titles when it is opened, as the window's drop-down does.
  const selector = el<HTMLSelectElement>('selector');
  let listedText: string | null = null;
  const showTitles = (titles: Title[]) => {
    const keep = selector.selectedIndex;
    selector.replaceChildren(...titles.map((t) => new Option(t.title, String(t.line))));
    selector.selectedIndex = keep < selector.options.length ? keep : -1;
  };
  const listTitles = () => {
    // A long text is listed by the second core, and the list shows when it is ready.
    if (text().length > longText) {
      const now = text();
      if (now === listedText) return;
      listedText = now;
      void backroom.titles(now).then((titles) => { if (Array.isArray(titles) && listedText === now) showTitles(titles); });
      return;
    }
    sync();
    const now = text();
    if (now === listedText) return;
    listedText = now;
    showTitles(core.page.titles());
  };
  selector.addEventListener('focus', listTitles);
  selector.addEventListener('mousedown', listTitles);
  selector.addEventListener('change', () => compileSelected());

  const reportError = (error: CoreError) => {
    if (editor) editor.markError(error.line >= 0 ? error.line : null, error.message);
    else pendingMark = error;
    showStatus(error.message);
  };
  const busy = new Busy(el('busy'), el('busy-text'), el<HTMLProgressElement>('busy-bar'), el<HTMLButtonElement>('busy-cancel'));
  el('busy-cancel').textContent = core.module.exportWords().cancel;
  // A long text is compiled there and the steps handed to the playing core, which then
  // plays them as if it had compiled them itself.
  const compileLong = async (line: number) => {
    const r = await busy.run(core.words('compiling'), () => backroom.compile(text(), line));
    if (!r.ok && 'cancelled' in r) return;
    if (r.changed) {
      core.page.patternBuffer(r.pattern!.length).set(r.pattern!);
      core.page.adopt(r.lampCount!, r.name!);
    }
    if (r.ok) { editor?.markError(null); hideStatus(); } else reportError(r.error);
    describeRow();
  };
  const compileFrom = (line: number) => {
    if (text().length > longText) { void compileLong(line); return; }
    sync();
    const r = core.page.compile(line);
    if (r.ok) {
      editor?.markError(null);
      pendingMark = null;
      hideStatus();
    } else {
      reportError(r.error);
    }
    describeRow();
  };
  function compileSelected(): void {
    if (selector.selectedIndex >= 0) compileFrom(Number(selector.value));
  }

  // 読込 and 保存.
  const files = new Files(el<HTMLInputElement>('file-input'));
  el('load').addEventListener('click', async () => {
    try {
      const file = await files.open();
      if (!file) return;
      const check = core.checkFileSize(file.name, file.size);
      if (!check.ok) { showStatus(check.error.message); return; }
      const bytes = await file.bytes();
      const r = await busy.run(core.words('loading'), () => backroom.decode(bytes, file.name));
      if (!r.ok) { if ('error' in r) showStatus(r.error.message); return; }
      ensureEditor().setText(r.text);
      checkPanel.markStale();
      fileName = file.name;
      el('file-name').textContent = fileName;
      if (r.undecodableRow) showStatus(core.words('undecodable').replace('%1', String(r.undecodableRow)));
      else hideStatus();
      hold.release();
      remember();
    } catch {
      showStatus(core.words('readFailed'));
    }
  });
  el('save').addEventListener('click', async () => {
    sync();
    const r = core.encode(fileName);
    if (!r.ok) { reportError(r.error); return; }
    try {
      const written = await files.save(fileName, r.bytes);
      if (written === null) return;
      fileName = written;
      el('file-name').textContent = fileName;
      hold.release();
      remember();
    } catch {
      showStatus(core.words('writeFailed'));
    }
  });
  el('status-close').addEventListener('click', hideStatus);

  // チェック: every pattern at once; an entry moves the editor to its line.
  const checkPanel = new CheckPanel(core, el('check'), el('check-run'), sync, (line, error) => {
    const e = ensureEditor();
    if (error !== undefined) e.markError(line, error);
    e.moveToLine(line);
  }, showStatus);

  // アニメーションを保存… and タイミングチャートを保存…
  let exporter: ExportDialog | null = null;
  const openExport = (chart: boolean) => {
    exporter ??= new ExportDialog({
      core, backroom, busy, text, fileName: () => fileName, showStatus,
      speed: () => speed.valueAsNumber, afterglow: () => afterglow.valueAsNumber,
    }, el('app'));
    exporter.open(chart);
  };
  el('save-animation').textContent = core.module.exportWords().saveAnimationCommand;
  el('save-animation').addEventListener('click', () => openExport(false));
  el('save-chart').textContent = core.words('saveChartCommand');
  el('save-chart').addEventListener('click', () => openExport(true));

  // リンクをコピー, and the answer to a link's text while the remembered one waits.
  shareButton(el('share'), el<HTMLInputElement>('share-link'), () => ({
    text: text(), speed: speed.valueAsNumber, afterglow: afterglow.valueAsNumber,
    line: selector.selectedIndex >= 0 ? Number(selector.value) : null,
  }), (word) => showStatus(core.words(word)));
  const hold = new LinkHold(opened, memory.text(), el('link-bar'), el('link-keep'), el('link-back'), remember, () => {
    ensureEditor().setText(memory.text() ?? core.defaultText());
    checkPanel.markStale();
    fileName = memory.fileName() || 'pattern.txt';
    el('file-name').textContent = fileName;
    listTitles();
    selector.selectedIndex = selector.options.length > 0 ? 0 : -1;
    compileFrom(0);
  });

  // At start: the Disp page, the titles listed, the first pattern compiled and playing.
  tabs.select(0, false);
  core.page.reset(0);
  listTitles();
  const linked = Array.from(selector.options).findIndex((o) => link?.line != null && Number(o.value) === link.line);
  if (selector.options.length > 0) selector.selectedIndex = Math.max(linked, 0);
  compileFrom(linked >= 0 ? link!.line! : 0);
  if (opened && !opened.ok) showStatus(core.words(opened.word));
  lamps.draw(true);
  timings.firstLamps = performance.now();
  whenEditorLoaded(ensureEditor);

  if (virtualClock) {
    // Test only: frame f happens at f * 22 ms, and only when a test asks for it.
    let frame = 0;
    Object.assign(window, {
      blinkcheckTest: {
        advance(frames: number) {
          for (let i = 0; i < frames; ++i) lamps.frame(++frame * s.frameMs);
        },
        timing: () => core.page.timing(speed.valueAsNumber),
        fileBytes: () => { sync(); const r = core.encode(fileName); return r.ok ? Array.from(r.bytes) : null; },
      },
    });
  } else {
    lamps.start();
  }
  Object.assign(window, { blinkcheckBench: () => runBenchmarks(core), blinkcheckLinkBench: linkRoundTripMs });
}

const timings: { scriptStart: number; coreLoaded?: number; firstLamps?: number; error?: string } = { scriptStart: performance.now() };
Object.assign(window, { blinkcheckTimings: timings });
main().catch((e) => {
  timings.error = String(e);
  showStatus(`起動できませんでした: ${e}`);
});
