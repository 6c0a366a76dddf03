// 保存 (and Ctrl+S, ⌘S): the editor's text encoded by the core under the file's name and
// written through the file picker or as a download, the zero byte it holds told as the
// window tells it.

import type { Core } from './core';
import type { Files } from './files';
import type { Messages } from './messages';

export interface SaveContext {
  core: Core;
  files: Files;
  messages: Messages;
  words: (key: string, ...values: (string | number)[]) => string;
  text: () => string;
  // Brings the editor's text to the core.
  sync: () => void;
  fileName: () => string;
  // Whether a file is being loaded (nothing is saved meanwhile).
  loading: () => boolean;
  // The text was written to a file named `name`.
  saved: (name: string) => void;
}

export class PatternSave {
  constructor(
    private readonly c: SaveContext,
    saveButton: HTMLElement,
  ) {
    saveButton.addEventListener('click', () => void this.save());
    // Ctrl+S (⌘S) is 保存, never the browser's "save page as"; not while an IME composes.
    document.addEventListener('keydown', (e) => {
      if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey || e.key.toLowerCase() !== 's')
        return;
      e.preventDefault();
      if (e.isComposing || e.keyCode === 229) return;
      void this.save();
    });
  }

  async save(): Promise<void> {
    const { core, messages, words } = this.c;
    if (this.c.loading()) return;
    this.c.sync();
    const r = core.encode(this.c.fileName());
    if (!r.ok) {
      messages.error(r.error.message);
      return;
    }
    const zeroRow = zeroByteRow(this.c.text());
    try {
      const written = await this.c.files.save(this.c.fileName(), r.bytes);
      if (written === null) return;
      if (zeroRow > 0) messages.error(words('zeroByte', zeroRow));
      this.c.saved(written);
    } catch (error) {
      messages.error(
        `${words('writeFailed')} ${words('reason', error instanceof Error ? error.message : String(error))}`,
      );
    }
  }
}

// The first row (from 1) holding a zero character, or 0 when none does.
export function zeroByteRow(text: string): number {
  const at = text.indexOf('\0');
  return at < 0 ? 0 : text.slice(0, at).split('\n').length;
}
