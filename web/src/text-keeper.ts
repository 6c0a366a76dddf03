// Keeps the editor's text in the browser's storage, so no line of work is lost: every
// change reaches storage within a second, together with its file name; a share link's text
// that would replace a different remembered text waits beside it (LinkHold) with its edits
// stored there; another tab's change to the remembered text is shown and the user chooses;
// and closing the tab asks first only when an edit is stored nowhere (neither in storage
// nor in a file).

import { dropLinkFromAddress, type LinkHold } from './share';
import type { StoredText, TextRecord, Written } from './storage';

// How long after an edit the text is written.
const writeDelayMs = 500;

export interface KeeperContext {
  text: () => string;
  fileName: () => string;
  // Storage refused a write ('full' or 'off'), or took one again ('ok').
  storageState: (state: Written) => void;
  // Another tab changed the remembered text to `record`: the bar with the choice shows.
  otherTab: (record: TextRecord) => void;
}

export class TextKeeper {
  private timer = 0;
  private state: Written = 'ok';
  // Another tab's change waits for the user's choice; this tab writes nothing meanwhile.
  private conflict = false;
  // An edit that is neither in storage nor saved to a file.
  private unkept = false;

  constructor(
    private readonly store: StoredText,
    private readonly hold: LinkHold,
    private readonly c: KeeperContext,
  ) {
    window.addEventListener('pagehide', () => this.writeNow());
    window.addEventListener('beforeunload', (e) => {
      this.writeNow();
      if (this.unkept) {
        e.preventDefault();
        e.returnValue = '';
      }
    });
  }

  // The text changed: it is written shortly.
  edited(): void {
    this.unkept = true;
    window.clearTimeout(this.timer);
    this.timer = window.setTimeout(() => this.writeNow(), writeDelayMs);
  }

  // Writes the text now: beside the remembered one while a link's text waits, else as
  // the remembered text (unless another tab's change waits for the user).
  writeNow(): void {
    window.clearTimeout(this.timer);
    const text = this.c.text();
    let written: Written;
    if (this.hold.holding()) {
      written = this.store.hold(text);
    } else if (this.conflict) {
      return;
    } else {
      written = this.store.remember(text, this.c.fileName());
    }
    // Stored, the text no longer needs the link: a reload shows what storage holds (the
    // link's original would stand in for the edits).
    if (written === 'ok') {
      this.unkept = false;
      dropLinkFromAddress();
    }
    if (written !== this.state) {
      this.state = written;
      this.c.storageState(written);
    }
  }

  // The text was saved to a file: closing the tab loses nothing.
  savedToFile(): void {
    this.unkept = false;
    this.writeNow();
  }

  // The link's text is kept: it becomes the remembered text.
  keepLink(): void {
    this.store.hold(null);
    this.writeNow();
  }

  // Back to the remembered text: the link's edits go.
  dropLink(): void {
    this.store.hold(null);
  }

  // Another tab wrote `record`; the same text as here needs no choice.
  otherTabWrote(record: TextRecord | null): void {
    if (!record || this.hold.holding()) return;
    if (record.text === this.c.text()) return;
    this.conflict = true;
    this.c.otherTab(record);
  }

  // The user chose: this tab's text (written over the other's) or the other's (taken).
  resolved(): void {
    this.conflict = false;
    this.writeNow();
  }
}
