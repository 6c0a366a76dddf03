// The page: the window's model in a browser. Two tabs ("Disp": speed, lamp row, selector,
// afterglow; "設定": the editor and 保存 / 読込), compiles at the window's events (picking a
// title, switching tabs, at start; never on edit), and the core doing all the work. This
// file puts the page's parts together; each part keeps its own state in its own module.

import { Core, type CoreError } from './core';
import type { PatternEditor } from './editor';
import {
  editorLoaded,
  editorLoadedNow,
  editorReady,
  loadEditorScript,
  whenEditorLoaded,
} from './editor-loader';
import { LampView } from './lamps';
import { Tabs } from './tabs';
import { Files, type OpenedFile } from './files';
import { StoredText, type TextRecord } from './storage';
import { CheckPanel } from './check';
import { dropLinkFromAddress, readLink, shareButton, LinkHold, linkRoundTripMs } from './share';
import { SecondCore } from './second-core';
import { JobProgress } from './progress';
import { ExportDialog } from './export';
import { Messages } from './messages';
import { Playback } from './playback';
import { TextKeeper } from './text-keeper';
import { PlayPause, reducedMotion } from './motion';
import { PrintOut } from './print';
import { pageSetup } from './page-setup';
import { onLaunchedFiles, registerServiceWorker } from './app-install';
import { StepGrid } from './grid';

const el = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const defaultFileName = 'pattern.txt';
// When the published site fetches its editor unasked, after the first lamps.
const editorAfterMs = 5000;

// Test only, set by a test before the page's scripts run (a link cannot set it): frames
// happen only when the test asks, at f * 22 ms.
type TestWindow = Window & { blinkcheckTestClock?: string };

async function main(): Promise<void> {
  const setup = pageSetup();
  const messages = new Messages(el('status'), el('status-list'), el('status-close'), el('success'));

  // What the editor starts with: a share link's text, else a link's edited text kept from
  // the last visit, else the remembered text, else the built-in one. A link's text that
  // would replace a different remembered text waits beside it (the bar asks).
  let keeper: TextKeeper | null = null;
  const opened = await readLink(location.hash);
  // An address too long for any link of the page's is refused unread and taken out of the
  // address at once: the browser is slow with storage while such an address stands.
  if (opened?.ok === false && opened.word === 'linkTooLong') dropLinkFromAddress();
  const store = new StoredText((record) => keeper?.otherTabWrote(record));
  const link = opened?.ok ? opened.link : null;
  window.addEventListener('hashchange', () => location.reload());
  const remembered = store.remembered();
  const held = store.heldLinkText();

  // The link and the storage are read first: the core's code may still be compiling.
  const core = await Core.load();
  timings.coreLoaded = performance.now();
  const words = (key: string, ...values: (string | number)[]) =>
    values.reduce<string>((w, v, i) => w.replace(`%${i + 1}`, String(v)), core.words(key));
  const reason = (e: unknown) => words('reason', e instanceof Error ? e.message : String(e));
  const linkText = link?.text ?? (held !== null && held !== remembered?.text ? held : null);
  const holding = linkText !== null && remembered !== null && remembered.text !== linkText;
  const startText = linkText ?? remembered?.text ?? core.defaultText();
  let fileName = (holding ? null : remembered?.fileName) || defaultFileName;

  const speed = el<HTMLInputElement>('speed');
  const afterglow = el<HTMLInputElement>('afterglow');
  const s = core.sliders;
  Object.assign(speed, {
    min: String(s.speedMin),
    max: String(s.speedMax),
    value: String(s.speedDefault),
  });
  Object.assign(afterglow, {
    min: String(s.afterglowMin),
    max: String(s.afterglowMax),
    value: String(s.afterglowDefault),
  });
  if (link?.speed != null) speed.value = String(link.speed);
  if (link?.afterglow != null) afterglow.value = String(link.afterglow);

  // The editor is made once the first lamps show (it is the slowest part of the start),
  // or at once when something needs it. Until then the text is `startText`.
  let editor: PatternEditor | null = null;
  const text = () => (editor ? editor.text() : startText);
  const textVersion = () => editor?.version() ?? 0;
  // What was made from the text (the list of a check, the step grid) hears of every change.
  const textChanged = () => {
    checkPanel.markStale();
    if (gridShown) grid.textChanged();
  };
  let pendingMark: CoreError | null = null;
  const ensureEditor = (): PatternEditor => {
    editor ??= new (editorLoaded())(
      el('editor'),
      startText,
      () => {
        keeper?.edited();
        textChanged();
      },
      (key) => core.words(key),
    );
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
    if (changed || !synced) {
      core.setText(text());
      synced = true;
    }
  };
  const showFileName = () => {
    el('file-name').textContent = fileName;
  };
  showFileName();

  const progress = new JobProgress(el('busy'), () => core.module.exportWords().cancel);
  const secondCore = new SecondCore();

  const tabs = new Tabs(el('tabs'), () => {
    whenEditorLoaded(ensureEditor);
    playback.compileSelected();
    if (onDisp()) lamps.draw(true);
  });
  const onDisp = () => tabs.current() === 0;
  const canvas = el<HTMLCanvasElement>('lamps');
  const virtualClock = (window as TestWindow).blinkcheckTestClock === 'virtual';
  const startClock = virtualClock ? 0 : performance.now();
  let playPause: PlayPause | null = null;
  // The step grid is first filled in a task after the first lamps, which come first.
  let gridShown = false;
  const lamps = new LampView(
    core,
    canvas,
    () => speed.valueAsNumber,
    () => afterglow.valueAsNumber,
    onDisp,
    startClock,
    (paused) => {
      playPause?.show(paused);
      playback.describe();
    },
  );
  playPause = new PlayPause(lamps, el('play-pause'), canvas, el('motion-note'), (key) =>
    core.words(key),
  );

  const playback = new Playback(
    {
      core,
      secondCore,
      progress,
      text,
      sync,
      version: textVersion,
      speed: () => speed.valueAsNumber,
      paused: () => lamps.isPaused(),
      compiled: (error) => {
        if (gridShown) grid.refresh();
        if (!error) {
          editor?.markError(null);
          pendingMark = null;
          messages.withdraw('compile');
          return;
        }
        if (editor) editor.markError(error.line >= 0 ? error.line : null, error.message);
        else pendingMark = error;
        messages.error(error.message, [], 'compile');
      },
      failed: (why) => messages.error(`${words('compileFailed')} ${words('reason', why)}`),
      // A pattern picked while paused shows its first step and stays paused.
      switched: () => lamps.restartPaused(),
    },
    el<HTMLSelectElement>('selector'),
    canvas,
    el('flash-note'),
  );
  // The playing pattern's steps, below the Disp page's controls; edits go into the editor.
  const grid = new StepGrid(
    {
      core,
      words,
      editor: () => (editorLoadedNow() ? ensureEditor() : null),
      sync,
      version: textVersion,
      titleLine: () => playback.titleRowNow(),
      replay: () => playback.compileFrom(playback.titleRowNow()),
      problem: (message) => messages.error(message),
    },
    el('step-grid'),
    el('grid-scroll'),
    el('grid-track'),
    el('grid-tools'),
  );
  lamps.afterFrame = () => {
    if (gridShown) grid.markPlaying();
  };
  // The flashing follows the speed slider.
  speed.addEventListener('input', () => playback.describe());

  // 読込 (and a file dropped anywhere) and 保存.
  const files = new Files(el<HTMLInputElement>('file-input'), core.words('patternFiles'));
  let loading = false;
  const load = async (file: OpenedFile) => {
    const check = core.checkFileSize(file.name, file.size);
    if (!check.ok) {
      messages.error(check.error.message);
      return;
    }
    if (loading) return;
    loading = true;
    // The published site's editor may still be loading (a file the page was started with).
    await editorReady();
    const e = ensureEditor();
    e.setReadOnly(true);
    try {
      const bytes = await file.bytes();
      const crlfOnly = lineEndsAreCrLf(bytes);
      const r = await progress.run(words('loading'), (_report, signal) =>
        secondCore.decode(bytes, file.name, signal),
      );
      if (!r.ok) {
        if ('error' in r) messages.error(r.error.message);
        return;
      }
      e.setText(r.text);
      files.accept(file);
      fileName = file.name;
      showFileName();
      textChanged();
      messages.withdraw('compile');
      if (r.undecodableRow) messages.error(words('undecodable', r.undecodableRow));
      if (r.zeroByteRow) messages.error(words('zeroByte', r.zeroByteRow));
      if (!crlfOnly) messages.error(words('lineEnds'));
      // Loading a file answers a waiting link: the file's text is the one kept now.
      if (hold.holding()) {
        hold.release();
        keeper!.dropLink();
      }
      keeper!.writeNow();
    } catch (error) {
      messages.error(`${words('readFailed')} ${reason(error)}`);
    } finally {
      e.setReadOnly(false);
      loading = false;
    }
  };
  el('load').addEventListener('click', async () => {
    let file: OpenedFile | null;
    try {
      file = await files.open();
    } catch (error) {
      messages.error(`${words('readFailed')} ${reason(error)}`);
      return;
    }
    if (file) await load(file);
  });
  document.addEventListener('dragover', (e) => {
    if (!e.dataTransfer?.types.includes('Files')) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (e) => {
    if (!e.dataTransfer?.types.includes('Files')) return;
    e.preventDefault();
    void files.dropped(e.dataTransfer).then(
      (file) => (file ? load(file) : undefined),
      (error) => messages.error(`${words('readFailed')} ${reason(error)}`),
    );
  });

  const save = async () => {
    if (loading) return;
    sync();
    const r = core.encode(fileName);
    if (!r.ok) {
      messages.error(r.error.message);
      return;
    }
    const zeroRow = zeroByteRow(text());
    try {
      const written = await files.save(fileName, r.bytes);
      if (written === null) return;
      fileName = written;
      showFileName();
      if (zeroRow > 0) messages.error(words('zeroByte', zeroRow));
      // Saving is no answer to a waiting link: the remembered text stays unless kept.
      keeper!.savedToFile();
    } catch (error) {
      messages.error(`${words('writeFailed')} ${reason(error)}`);
    }
  };
  el('save').addEventListener('click', () => void save());
  // Ctrl+S (⌘S) is 保存, never the browser's "save page as"; not while an IME composes.
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey || e.key.toLowerCase() !== 's') return;
    e.preventDefault();
    if (e.isComposing || e.keyCode === 229) return;
    void save();
  });

  // チェック: every pattern at once; an entry moves the editor to its line.
  const checkPanel = new CheckPanel(
    core,
    secondCore,
    progress,
    el('check'),
    el('check-run'),
    text,
    textVersion,
    () => speed.valueAsNumber,
    (line, error) =>
      whenEditorLoaded(() => {
        const e = ensureEditor();
        if (error !== undefined) e.markError(line, error);
        e.moveToLine(line);
      }),
    (failing, warnings, version) =>
      whenEditorLoaded(() => {
        // A line marked failing that the check finds fixed (in the text as it is) loses its
        // mark.
        const e = ensureEditor();
        const marked = e.markedLine();
        if (version === e.version() && marked !== null && !failing.has(marked)) {
          e.markError(null);
          messages.withdraw('compile');
        }
        e.setWarnings(warnings, version, {
          label: words('fix'),
          refused: (w) => messages.error(words('fixLineChanged', w.place)),
        });
      }),
    (message) => messages.error(message),
  );

  // アニメーションを保存… and タイミングチャートを保存…
  let exporter: ExportDialog | null = null;
  const openExport = (chart: boolean) => {
    exporter ??= new ExportDialog(
      {
        core,
        secondCore,
        progress,
        text,
        fileName: () => fileName,
        problem: (message, details) => messages.error(message, details),
        speed: () => speed.valueAsNumber,
        afterglow: () => afterglow.valueAsNumber,
      },
      el('app'),
    );
    exporter.open(chart);
  };
  el('save-animation').addEventListener('click', () => openExport(false));
  el('save-chart').addEventListener('click', () => openExport(true));

  // リンクをコピー: the link plays what plays here. The playing pattern's title is looked up
  // in the text being shared (nearest to where it was) and compiled from there, so the
  // link's line and this row agree; a title no longer in the text is not promised.
  let sharedName = '';
  shareButton(
    el('share'),
    el<HTMLInputElement>('share-link'),
    () => {
      const now = text();
      const { line, title } = playback.playing();
      let at: number | null = null;
      if (title !== null) {
        const rows = now.split('\n');
        rows.forEach((row, i) => {
          if (row === title && (at === null || Math.abs(i - line) < Math.abs(at - line))) at = i;
        });
      }
      if (at !== null) {
        playback.selectLine(at);
        playback.compileFrom(at);
        sharedName = core.page.playingName();
      }
      return Promise.resolve({
        text: now,
        speed: speed.valueAsNumber,
        afterglow: afterglow.valueAsNumber,
        line: at,
      });
    },
    (word) => messages.error(words(word)),
    (copied, localOnly) => {
      if (!copied) {
        messages.error(words('linkNotCopied'));
        return;
      }
      if (localOnly) messages.success(words('linkCopiedLocal'));
      else if (sharedName) messages.success(words('linkCopied', sharedName));
      else messages.success(words('linkCopiedNoPattern'));
      sharedName = '';
    },
  );

  // The bar of a link's text that waits, and the bar of another tab's change.
  const showText = (record: TextRecord) =>
    whenEditorLoaded(() => {
      ensureEditor().replaceText(record.text);
      fileName = record.fileName || defaultFileName;
      showFileName();
      checkPanel.markStale();
      playback.selectLine(0);
      playback.compileFrom(0);
    });
  const hold = new LinkHold(
    el('link-bar'),
    el('link-keep'),
    el('link-back'),
    () => keeper!.keepLink(),
    () => {
      keeper!.dropLink();
      showText(store.remembered() ?? { text: core.defaultText(), fileName: defaultFileName });
    },
  );
  if (holding) hold.hold();
  let otherRecord: TextRecord | null = null;
  const otherBar = el('other-tab-bar');
  el('other-tab-take').addEventListener('click', () => {
    otherBar.hidden = true;
    if (otherRecord) showText(otherRecord);
    keeper!.resolved();
  });
  el('other-tab-keep').addEventListener('click', () => {
    otherBar.hidden = true;
    keeper!.resolved();
  });
  keeper = new TextKeeper(store, hold, {
    text,
    fileName: () => fileName,
    storageState: (state) => {
      if (state === 'ok') messages.withdraw('storage');
      else messages.error(words(state === 'full' ? 'storageFull' : 'storageOff'), [], 'storage');
    },
    otherTab: (record) => {
      otherRecord = record;
      otherBar.hidden = false;
    },
  });

  // At start: the Disp page, the titles listed, the first pattern (or the link's) compiled
  // into a playback state set to its start values first, and playing from the first frame.
  // The page's parts and the first lamps are made in the task the core is ready in; the step
  // grid and what the lamps do not need follow in tasks of their own.
  tabs.select(0, false);
  core.page.reset(startClock);
  playback.selectLine(link?.line ?? null);
  const selector = el<HTMLSelectElement>('selector');
  playback.compileFrom(selector.selectedIndex >= 0 ? Number(selector.value) : 0);
  if (opened && !opened.ok) messages.error(words(opened.word));
  // A zero byte is kept as a character, and every pattern read; the page says where it is.
  const startZero = zeroByteRow(startText);
  if (startZero > 0) messages.error(words('zeroByte', startZero));
  // Less motion asked for: the row opens paused on the pattern's first step.
  if (reducedMotion()) lamps.pauseAtFirstStep(startClock);
  lamps.draw(true);
  timings.firstLamps = performance.now();
  requestAnimationFrame(() => {
    timings.firstFrame = performance.now();
  });
  if (setup.site) {
    // The site's editor (CodeMirror, most of the page's code) is fetched when the page needs
    // it, or once the page has started and been quiet for a while; it is made in a task of
    // its own after its script ran. The start is not held up by either.
    loadEditorScript(setup.site.editor, editorAfterMs, (src) =>
      messages.error(`${words('startFailed')}${src}`),
    );
    whenEditorLoaded(() => setTimeout(ensureEditor), false);
  } else {
    whenEditorLoaded(ensureEditor);
  }

  // What the first lamps do not need waits for a task after them.
  setTimeout(() => {
    gridShown = true;
    grid.refresh();
  });
  setTimeout(() => {
    // Printing shows the editor's whole text, or the playing pattern's timing chart.
    new PrintOut(core, onDisp, text, speed, el('print-text'), el('print-chart'));
    // The installed page: a pattern file opened with it loads as 読込 loads one.
    onLaunchedFiles((handle) => {
      void files
        .launched(handle)
        .then(load, (error) => messages.error(`${words('readFailed')} ${reason(error)}`));
    });
    if (setup.site) registerServiceWorker(setup.site.serviceWorker);
  });

  if (virtualClock) {
    let frame = 0;
    Object.assign(window, {
      blinkcheckTest: {
        advance(frames: number) {
          for (let i = 0; i < frames; ++i) lamps.frame(++frame * s.frameMs);
        },
        timing: () => core.page.timing(speed.valueAsNumber),
        fileBytes: () => {
          sync();
          const r = core.encode(fileName);
          return r.ok ? Array.from(r.bytes) : null;
        },
      },
    });
  } else {
    lamps.start();
  }
  Object.assign(window, {
    blinkcheckBench: () => core.bench(),
    blinkcheckLinkBench: linkRoundTripMs,
  });
}

// The first row (from 1) holding a zero character, or 0 when none does.
function zeroByteRow(text: string): number {
  const at = text.indexOf('\0');
  return at < 0 ? 0 : text.slice(0, at).split('\n').length;
}

// Whether every line of `bytes` ends with CR LF (the window's line end, which 保存 writes).
function lineEndsAreCrLf(bytes: Uint8Array): boolean {
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === 0x0a && (i === 0 || bytes[i - 1] !== 0x0d)) return false;
    if (bytes[i] === 0x0d && bytes[i + 1] !== 0x0a) return false;
  }
  return true;
}

const timings: {
  scriptStart: number;
  coreLoaded?: number;
  firstLamps?: number;
  // When the first lamps' frame is drawn.
  firstFrame?: number;
  error?: string;
} = {
  scriptStart: performance.now(),
};
Object.assign(window, { blinkcheckTimings: timings });
main().catch((e) => {
  timings.error = String(e);
  const status = document.getElementById('status');
  const list = document.getElementById('status-list');
  if (status && list) {
    const item = document.createElement('li');
    // The word is in the page itself: the core that holds the others did not start.
    item.textContent = `${status.dataset.startFailed ?? ''}${String(e)}`;
    list.append(item);
    status.hidden = false;
  }
});
