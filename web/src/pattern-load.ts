// 読込, a file dropped anywhere on the page, and a file the installed page was opened with:
// the file's size checked first, its bytes decoded in the second core (with progress and
// cancel), then the text put in the editor and what the window would say about it said.

import type { Core } from './core';
import type { PatternEditor } from './editor';
import { editorReady } from './editor-loader';
import type { Files, OpenedFile } from './files';
import type { Messages } from './messages';
import type { JobProgress } from './progress';
import type { SecondCore } from './second-core';
import { onLaunchedFiles } from './app-install';

export interface LoadContext {
  core: Core;
  secondCore: SecondCore;
  progress: JobProgress;
  messages: Messages;
  files: Files;
  words: (key: string, ...values: (string | number)[]) => string;
  // The page's editor, made when it is not yet.
  editor: () => PatternEditor;
  // The file's text now stands in the editor under `name`.
  opened: (name: string) => void;
  // Everything about the file has been said: the text is the one to keep now.
  settled: () => void;
}

export class PatternLoad {
  private loading = false;

  constructor(
    private readonly c: LoadContext,
    loadButton: HTMLElement,
  ) {
    loadButton.addEventListener('click', async () => {
      let file: OpenedFile | null;
      try {
        file = await c.files.open();
      } catch (error) {
        this.readFailed(error);
        return;
      }
      if (file) await this.load(file);
    });
    document.addEventListener('dragover', (e) => {
      if (!e.dataTransfer?.types.includes('Files')) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (e) => {
      if (!e.dataTransfer?.types.includes('Files')) return;
      e.preventDefault();
      void c.files.dropped(e.dataTransfer).then(
        (file) => (file ? this.load(file) : undefined),
        (error) => this.readFailed(error),
      );
    });
  }

  // The installed page: a pattern file opened with it loads as 読込 loads one.
  listenForLaunchedFiles(): void {
    onLaunchedFiles((handle) => {
      void this.c.files.launched(handle).then(
        (file) => this.load(file),
        (error) => this.readFailed(error),
      );
    });
  }

  // Whether a file is being read (the editor is read-only meanwhile).
  busy(): boolean {
    return this.loading;
  }

  async load(file: OpenedFile): Promise<void> {
    const { core, messages, words } = this.c;
    const check = core.checkFileSize(file.name, file.size);
    if (!check.ok) {
      messages.error(check.error.message);
      return;
    }
    if (this.loading) return;
    this.loading = true;
    // The published site's editor may still be loading (a file the page was started with).
    await editorReady();
    const e = this.c.editor();
    e.setReadOnly(true);
    try {
      const bytes = await file.bytes();
      const crlfOnly = lineEndsAreCrLf(bytes);
      const r = await this.c.progress.run(words('loading'), (_report, signal) =>
        this.c.secondCore.decode(bytes, file.name, signal),
      );
      if (!r.ok) {
        if ('error' in r) messages.error(r.error.message);
        return;
      }
      e.setText(r.text);
      this.c.files.accept(file);
      this.c.opened(file.name);
      if (r.undecodableRow) messages.error(words('undecodable', r.undecodableRow));
      if (r.zeroByteRow) messages.error(words('zeroByte', r.zeroByteRow));
      if (!crlfOnly) messages.error(words('lineEnds'));
      this.c.settled();
    } catch (error) {
      this.readFailed(error);
    } finally {
      e.setReadOnly(false);
      this.loading = false;
    }
  }

  private readFailed(error: unknown): void {
    const { words } = this.c;
    this.c.messages.error(
      `${words('readFailed')} ${words('reason', error instanceof Error ? error.message : String(error))}`,
    );
  }
}

// Whether every line of `bytes` ends with CR LF (the window's line end, which 保存 writes).
function lineEndsAreCrLf(bytes: Uint8Array): boolean {
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === 0x0a && (i === 0 || bytes[i - 1] !== 0x0d)) return false;
    if (bytes[i] === 0x0d && bytes[i + 1] !== 0x0a) return false;
  }
  return true;
}
