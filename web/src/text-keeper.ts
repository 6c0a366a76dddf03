// Keeps the editor's text in the browser's storage, so no line of work is lost, on a phone
// either (which asks nothing before a tab closes): every edit is written at once, and again
// when the page is hidden or left. A share link's text that would replace a different
// remembered text waits beside it (LinkHold) with its edits in a record of its own; another
// tab's change to the remembered text is shown and the user chooses, this tab's edits
// meanwhile kept in a record of their own; closing the tab asks first only when an edit is
// stored nowhere (storage refused it, and it is in no file).

import { dropLinkFromAddress, type Link, type LinkHold } from './share';
import {
  writtenAfter,
  type HeldKind,
  type StoredText,
  type TextRecord,
  type Written,
} from './storage';

export interface KeeperContext {
  text: () => string;
  fileName: () => string;
  // Storage refused a write ('full' or 'off'), or took one again ('ok').
  storageState: (state: Written) => void;
  // Another tab changed the remembered text (the bar with the choice shows), or changed it
  // to this tab's text (null: nothing to choose).
  otherTab: (record: TextRecord | null) => void;
}

// What the editor starts with: a share link's text, else this tab's waiting text (after a
// reload) or one a closed tab left waiting, else the remembered text (null: none, the
// built-in text). `holding`: the text waits beside a different remembered text (the bar
// asks), as `kind`.
export interface StartingText {
  text: string | null;
  fileName: string | null;
  holding: boolean;
  kind: HeldKind;
}

export async function startingText(store: StoredText, link: Link | null): Promise<StartingText> {
  const remembered = store.remembered();
  // A new link in a tab that had a text waiting: that text waits for the next visit.
  if (link && store.ownHeld()) store.leaveHeld();
  const waiting = link ? null : (store.ownHeld() ?? (await store.adoptLeftOver()));
  const text = link?.text ?? waiting?.text ?? null;
  const holding = text !== null && remembered !== null && remembered.text !== text;
  if (waiting && !holding) store.release();
  if (holding) {
    return {
      text,
      fileName: waiting?.fileName || null,
      holding,
      kind: waiting?.kind ?? 'link',
    };
  }
  return {
    text: text ?? remembered?.text ?? null,
    fileName: remembered?.fileName || null,
    holding: false,
    kind: 'link',
  };
}

export class TextKeeper {
  private state: Written = 'ok';
  // Another tab's change waits for the user's choice; this tab's text waits beside it.
  private conflict = false;
  // An edit that is neither in storage nor saved to a file.
  private unkept = false;
  // The text was edited here: a link's text unchanged needs no record, its link holds it.
  private editedHere = false;

  constructor(
    private readonly store: StoredText,
    private readonly hold: LinkHold,
    private readonly c: KeeperContext,
  ) {
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') this.writeNow();
    });
    window.addEventListener('pagehide', () => {
      this.writeNow();
      store.markLeft(true);
    });
    window.addEventListener('pageshow', (e) => {
      if (e.persisted) store.markLeft(false);
    });
    window.addEventListener('beforeunload', (e) => {
      this.writeNow();
      if (this.unkept) {
        e.preventDefault();
        e.returnValue = '';
      }
    });
  }

  // The text changed: it is written now.
  edited(): void {
    this.unkept = true;
    this.editedHere = true;
    this.writeNow();
  }

  // Writes the text: beside the remembered one while a link's text or another tab's
  // change waits, else as the remembered text.
  writeNow(): void {
    const text = this.c.text();
    const fileName = this.c.fileName();
    let written: Written;
    if (this.hold.holding()) {
      if (!this.editedHere && !this.store.ownHeld()) return;
      written = this.store.hold(text, fileName, 'link');
    } else if (this.conflict) {
      written = this.store.hold(text, fileName, 'tab');
    } else {
      const r = this.store.remember(text, fileName);
      // Another tab wrote since: its change now waits for the user (otherTabWrote).
      written = r === 'other' ? this.store.hold(text, fileName, 'tab') : r;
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
    this.store.release();
    this.writeNow();
  }

  // Back to the remembered text: the link's edits go.
  dropLink(): void {
    this.store.release();
  }

  // Another tab wrote `record` as the remembered text over `previous`, the one this tab
  // knew. While a link's text waits the remembered text is not shown here, and the same
  // text as here needs no choice.
  otherTabWrote(record: TextRecord, previous: TextRecord | null): void {
    if (this.hold.holding()) return;
    if (record.text === this.c.text()) {
      if (!this.conflict) return;
      this.conflict = false;
      this.store.release();
      this.c.otherTab(null);
      return;
    }
    const starts = !this.conflict;
    this.conflict = true;
    this.c.otherTab(record);
    // This tab's text is no longer the remembered one: it is kept beside it at once,
    // unless the other tab replaced it knowing it (it was this tab's last stored text).
    const replacedKnowingly = writtenAfter(record, previous) && previous?.text === this.c.text();
    if (starts && !replacedKnowingly) this.writeNow();
  }

  // The user chose: the other tab's text (`took`: the page shows it now), or this tab's,
  // written over the other's.
  resolved(took: boolean): void {
    this.conflict = false;
    if (took) {
      this.store.release();
      return;
    }
    const written = this.store.remember(this.c.text(), this.c.fileName(), true);
    if (written === 'ok') this.store.release();
    this.writeNow();
  }
}
