// The page: the window's model in a browser. Two tabs ("Disp": speed, lamp row, selector,
// afterglow; "設定": the editor and 保存 / 読込), compiles at the window's events (picking a
// title, switching tabs, at start; never on edit), and the core doing all the work. This
// file puts the page's parts together; each part keeps its own state in its own module.

import { Core, type CoreError } from './core';
import type { PatternEditor } from './editor';
import { editorLoaded, editorLoadedNow, loadEditorScript, whenEditorLoaded } from './editor-loader';
import { LampView } from './lamps';
import { Tabs } from './tabs';
import { Files } from './files';
import { StoredText, type TextRecord } from './storage';
import { OtherTabBar } from './other-tab-bar';
import { CheckPanel } from './check';
import { dropLinkFromAddress, readLink, LinkHold } from './share';
import { SecondCore } from './second-core';
import { JobProgress } from './progress';
import { ExportDialog } from './export';
import { Messages } from './messages';
import { Playback } from './playback';
import { startingText, TextKeeper } from './text-keeper';
import { PlayPause, reducedMotion } from './motion';
import { PrintOut } from './print';
import { pageSetup } from './page-setup';
import { registerServiceWorker } from './app-install';
import { StepGrid } from './grid';
import { PatternLoad } from './pattern-load';
import { PatternSave, zeroByteRow } from './pattern-save';
import { linkCopy } from './link-copy';
import { registerTestHooks, virtualClock } from './test-hooks';

const el = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const defaultFileName = 'pattern.txt';
// When the published site fetches its editor unasked, after the first lamps.
const editorAfterMs = 5000;

async function main(): Promise<void> {
  const setup = pageSetup();
  const messages = new Messages(el('status'), el('status-list'), el('status-close'), el('success'));

  // What the editor starts with: a share link's text, else a text kept waiting (this tab's
  // before a reload, or one a closed tab left), else the remembered text, else the built-in
  // one. A text that would replace a different remembered text waits beside it (the bar
  // asks).
  let keeper: TextKeeper | null = null;
  const opened = await readLink(location.hash);
  // An address too long for any link of the page's is refused unread and taken out of the
  // address at once: the browser is slow with storage while such an address stands.
  if (opened?.ok === false && opened.word === 'linkTooLong') dropLinkFromAddress();
  const store = await StoredText.open((record, previous) =>
    keeper?.otherTabWrote(record, previous),
  );
  const link = opened?.ok ? opened.link : null;
  window.addEventListener('hashchange', () => location.reload());
  const start = await startingText(store, link);

  // The link and the storage are read first: the core's code may still be compiling.
  const core = await Core.load();
  timings.coreLoaded = performance.now();
  const words = (key: string, ...values: (string | number)[]) =>
    values.reduce<string>((w, v, i) => w.replace(`%${i + 1}`, String(v)), core.words(key));
  const startText = start.text ?? core.defaultText();
  let fileName = start.fileName || defaultFileName;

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
  const testClock = virtualClock();
  const startClock = testClock ? 0 : performance.now();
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
      afterglow: () => afterglow.valueAsNumber,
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
  // The flashing follows the speed and afterglow sliders.
  speed.addEventListener('input', () => playback.describe());
  afterglow.addEventListener('input', () => playback.describe());

  // 読込 (and a file dropped anywhere) and 保存.
  const files = new Files(el<HTMLInputElement>('file-input'), core.words('patternFiles'));
  const loading = new PatternLoad(
    {
      core,
      secondCore,
      progress,
      messages,
      files,
      words,
      editor: ensureEditor,
      opened: (name) => {
        fileName = name;
        showFileName();
        textChanged();
        messages.withdraw('compile');
      },
      settled: () => {
        // Loading a file answers a waiting link: the file's text is the one kept now.
        if (hold.holding()) {
          hold.release();
          keeper!.dropLink();
        }
        keeper!.writeNow();
      },
    },
    el('load'),
  );
  new PatternSave(
    {
      core,
      files,
      messages,
      words,
      text,
      sync,
      fileName: () => fileName,
      loading: () => loading.busy(),
      saved: (name) => {
        fileName = name;
        showFileName();
        // Saving is no answer to a waiting link: the remembered text stays unless kept.
        keeper!.savedToFile();
      },
    },
    el('save'),
  );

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
    () => afterglow.valueAsNumber,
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

  // リンクをコピー
  linkCopy(
    {
      core,
      playback,
      messages,
      words,
      text,
      speed: () => speed.valueAsNumber,
      afterglow: () => afterglow.valueAsNumber,
    },
    el('share'),
    el<HTMLInputElement>('share-link'),
  );

  // The bar of a text that waits, and the bar of another tab's change.
  const showText = (record: Pick<TextRecord, 'text' | 'fileName'>) =>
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
  if (start.holding) hold.hold(start.kind === 'tab' ? words('tabHeld') : undefined);
  const otherBar = new OtherTabBar(
    el('other-tab-bar'),
    el('other-tab-take'),
    el('other-tab-keep'),
    () => {
      // The other tab's newest text: the one storage holds now.
      const newest = store.remembered();
      keeper!.resolved(true);
      if (newest) showText(newest);
    },
    () => keeper!.resolved(false),
  );
  keeper = new TextKeeper(store, hold, {
    text,
    fileName: () => fileName,
    storageState: (state) => {
      if (state === 'ok') messages.withdraw('storage');
      else messages.error(words(state === 'full' ? 'storageFull' : 'storageOff'), [], 'storage');
    },
    otherTab: (record) => (record ? otherBar.show() : otherBar.hide()),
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
    loading.listenForLaunchedFiles();
    if (setup.site) registerServiceWorker(setup.site.serviceWorker);
  });

  registerTestHooks({
    core,
    lamps,
    speed: () => speed.valueAsNumber,
    fileBytes: () => {
      sync();
      const r = core.encode(fileName);
      return r.ok ? r.bytes : null;
    },
  });
  if (!testClock) lamps.start();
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
