// What the page keeps between visits, as the window's settings file keeps the last file.
// Every record is written whole and carries its writer (a tab's id) and the time:
// - the remembered text and its file name, one record for every tab of the page;
// - beside it, a held record per text that waits for the user's choice: one for each link
//   opened whose text differs from the remembered one, and one for the edits a tab makes
//   while another tab's change to the remembered text waits for an answer. A tab finds its
//   own held record again after a reload (the tab's id lives in sessionStorage); a held
//   record whose tab has gone (it left the page, or its lock is free) is offered to the
//   next tab that opens without a link, so no edit is lost with its tab.
// Another tab's write to the remembered text is reported, never silently overwritten.

const recordKey = 'blinkcheck.record';
const heldPrefix = 'blinkcheck.held.';
// This tab's id and the held record it works on, in sessionStorage.
const tabKey = 'blinkcheck.tab';
const lockPrefix = 'blinkcheck.tab.';
// Earlier versions' keys: the separate text and name, and the single link-text record.
const oldTextKey = 'blinkcheck.text';
const oldNameKey = 'blinkcheck.fileName';
const oldHeldKey = 'blinkcheck.linkText';

export interface TextRecord {
  text: string;
  fileName: string;
  // The tab that wrote it ('' for an earlier version's record) and when (ms since 1970).
  writer: string;
  time: number;
  // The remembered record its writer knew when it wrote this one ('' when none): another
  // tab's write that knew this tab's text replaced it knowingly.
  base: string;
}
// Why a held record waits: a link's text, or a tab's edits made while another tab's change
// waited.
export type HeldKind = 'link' | 'tab';
export interface HeldRecord extends TextRecord {
  id: string;
  kind: HeldKind;
  // Its tab left the page (closed, or went on to another address).
  left: boolean;
}
// The outcome of a write: stored, refused for lack of room, or storage turned off.
export type Written = 'ok' | 'full' | 'off';

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

// The record last read or written under each key, with its stored form: every edit reads
// and writes the text's records, and a long text is parsed only when another tab changed it.
const known = new Map<string, { stored: string; record: unknown }>();

function read<T>(key: string, check: (value: Partial<T>) => T | null): T | null {
  try {
    const value = storage()?.getItem(key) ?? null;
    if (value === null) return null;
    const last = known.get(key);
    if (last?.stored === value) return last.record as T | null;
    const record = check(JSON.parse(value) as Partial<T>);
    known.set(key, { stored: value, record });
    return record;
  } catch {
    return null;
  }
}

function textRecord(r: Partial<TextRecord>): TextRecord | null {
  return typeof r.text === 'string' && typeof r.fileName === 'string'
    ? {
        text: r.text,
        fileName: r.fileName,
        writer: typeof r.writer === 'string' ? r.writer : '',
        time: typeof r.time === 'number' ? r.time : 0,
        base: typeof r.base === 'string' ? r.base : '',
      }
    : null;
}

// What names a remembered record as the one a later record was written after.
const recordName = (r: TextRecord | null) => (r ? `${r.writer}@${r.time}` : '');

// Whether `record` was written by a tab that knew `previous` (this tab's last known record).
export function writtenAfter(record: TextRecord, previous: TextRecord | null): boolean {
  return previous !== null && record.base === recordName(previous);
}

function heldRecord(r: Partial<HeldRecord>): HeldRecord | null {
  const t = textRecord(r);
  return t && typeof r.id === 'string'
    ? { ...t, id: r.id, kind: r.kind === 'tab' ? 'tab' : 'link', left: r.left === true }
    : null;
}

function failure(e: unknown): Written {
  const name = (e as DOMException | null)?.name ?? '';
  return name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED' ? 'full' : 'off';
}

function write(key: string, record: object): Written {
  const s = storage();
  if (!s) return 'off';
  const stored = JSON.stringify(record);
  try {
    s.setItem(key, stored);
  } catch (e) {
    return failure(e);
  }
  known.set(key, { stored, record });
  return 'ok';
}

function remove(key: string): void {
  known.delete(key);
  try {
    storage()?.removeItem(key);
  } catch {
    // Storage off: nothing to take away.
  }
}

const newId = () => Math.random().toString(36).slice(2, 10) + Date.now().toString(36);

// The ids of the tabs whose lock is held (open now); null when the browser cannot tell.
async function openTabs(): Promise<Set<string> | null> {
  if (!navigator.locks) return null;
  try {
    const { held = [] } = await navigator.locks.query();
    return new Set(
      held.flatMap((l) =>
        l.name?.startsWith(lockPrefix) ? [l.name.slice(lockPrefix.length)] : [],
      ),
    );
  } catch {
    return null;
  }
}

// How long a reloaded tab waits for the lock its page before held.
const lockWaitMs = 500;

// Holds a lock named for the tab while the tab lives; false when another tab holds it
// (a duplicated tab carries its origin's sessionStorage, and so its id). The page before a
// reload may still hold it for a moment.
async function lockTab(id: string): Promise<boolean> {
  if (!navigator.locks) return true;
  return new Promise<boolean>((answered) => {
    navigator.locks
      .request(lockPrefix + id, { signal: AbortSignal.timeout(lockWaitMs) }, () => {
        answered(true);
        return new Promise<void>(() => undefined);
      })
      .catch((e: unknown) => answered((e as DOMException | null)?.name !== 'TimeoutError'));
  });
}

export class StoredText {
  // The remembered record as this tab last knew it (read, written, or told of).
  private record: TextRecord | null;
  // The held record this tab works on; null when none.
  private heldId: string | null = null;

  private constructor(
    readonly tab: string,
    heldId: string | null,
    private readonly onOtherTab: (record: TextRecord, previous: TextRecord | null) => void,
  ) {
    this.record = StoredText.readRemembered();
    this.heldId = heldId;
    window.addEventListener('storage', (e) => {
      if (e.key !== recordKey || e.storageArea !== storage() || e.newValue === null) return;
      let other: TextRecord | null;
      try {
        other = textRecord(JSON.parse(e.newValue) as Partial<TextRecord>);
      } catch {
        return;
      }
      if (!other || other.writer === this.tab) return;
      const previous = this.record;
      this.record = other;
      onOtherTab(other, previous);
    });
  }

  // Opens the page's storage for this tab. `onOtherTab` hears of each remembered record
  // another tab writes, and of the one this tab knew before.
  static async open(
    onOtherTab: (record: TextRecord, previous: TextRecord | null) => void,
  ): Promise<StoredText> {
    let session: { tab?: unknown; held?: unknown } = {};
    try {
      session = JSON.parse(sessionStorage.getItem(tabKey) ?? '{}') as typeof session;
    } catch {
      // No session storage: a tab of its own each time.
    }
    let tab = typeof session.tab === 'string' ? session.tab : newId();
    let held = typeof session.held === 'string' ? session.held : null;
    if (!(await lockTab(tab))) {
      tab = newId();
      held = null;
      await lockTab(tab);
    }
    StoredText.migrate();
    const store = new StoredText(tab, held, onOtherTab);
    store.saveSession();
    // Back after a reload: this tab's held record is no one else's to take.
    if (held !== null && !store.ownHeld()) store.heldId = null;
    store.markLeft(false);
    return store;
  }

  // Earlier versions' records become this version's, once.
  private static migrate(): void {
    const s = storage();
    try {
      if (!s) return;
      if (s.getItem(recordKey) === null) {
        const text = s.getItem(oldTextKey);
        if (text !== null)
          write(recordKey, {
            text,
            fileName: s.getItem(oldNameKey) ?? '',
            writer: '',
            time: 0,
            base: '',
          });
      }
      const held = s.getItem(oldHeldKey);
      if (held !== null) {
        const record: HeldRecord = {
          id: newId(),
          kind: 'link',
          text: held,
          fileName: '',
          writer: '',
          time: 0,
          base: '',
          left: true,
        };
        if (write(heldPrefix + record.id, record) === 'ok') s.removeItem(oldHeldKey);
      }
      if (s.getItem(recordKey) !== null) {
        s.removeItem(oldTextKey);
        s.removeItem(oldNameKey);
      }
    } catch {
      // Storage off: nothing remembered, nothing to move.
    }
  }

  private static readRemembered(): TextRecord | null {
    return read<TextRecord>(recordKey, textRecord);
  }

  private saveSession(): void {
    try {
      sessionStorage.setItem(tabKey, JSON.stringify({ tab: this.tab, held: this.heldId }));
    } catch {
      // Without session storage a reload finds its text among the records that wait.
    }
  }

  // The remembered text and file name; null when nothing is remembered.
  remembered(): TextRecord | null {
    return this.record;
  }

  // Writes the text and its file name as the remembered record (only when it changed).
  // Refused ('other') when another tab wrote it since this tab last knew it and this tab
  // was not told yet: the other tab's record is reported first. `answered`: the user chose
  // this text over the other tab's.
  remember(text: string, fileName: string, answered = false): Written | 'other' {
    if (this.record?.text === text && this.record.fileName === fileName && !answered) return 'ok';
    const stored = StoredText.readRemembered();
    if (
      !answered &&
      stored &&
      stored.writer !== this.tab &&
      (stored.writer !== this.record?.writer || stored.time !== this.record.time) &&
      stored.text !== text
    ) {
      const previous = this.record;
      this.record = stored;
      this.onOtherTab(stored, previous);
      return 'other';
    }
    const record = {
      text,
      fileName,
      writer: this.tab,
      time: Date.now(),
      base: recordName(this.record),
    };
    const written = write(recordKey, record);
    if (written === 'ok') this.record = record;
    return written;
  }

  // The held record this tab works on; null when none.
  ownHeld(): HeldRecord | null {
    return this.heldId === null ? null : read<HeldRecord>(heldPrefix + this.heldId, heldRecord);
  }

  // Every held record, newest first.
  private heldRecords(): HeldRecord[] {
    const s = storage();
    const records: HeldRecord[] = [];
    try {
      for (let i = 0; s && i < s.length; ++i) {
        const key = s.key(i);
        if (!key?.startsWith(heldPrefix)) continue;
        const r = read<HeldRecord>(key, heldRecord);
        if (r) records.push(r);
      }
    } catch {
      // Storage off: nothing waits.
    }
    return records.sort((a, b) => b.time - a.time);
  }

  // The newest held record whose tab has gone, taken over by this tab; null when none
  // waits. Records that hold the remembered text itself are taken away.
  async adoptLeftOver(): Promise<HeldRecord | null> {
    const open = await openTabs();
    for (const r of this.heldRecords()) {
      if (r.id === this.heldId) continue;
      if (r.text === this.record?.text) {
        remove(heldPrefix + r.id);
        continue;
      }
      if (!r.left && (open === null || open.has(r.writer)) && r.writer !== '') continue;
      const mine = { ...r, writer: this.tab, time: Date.now(), left: false };
      if (write(heldPrefix + r.id, mine) !== 'ok') return null;
      this.heldId = r.id;
      this.saveSession();
      return mine;
    }
    return null;
  }

  // Keeps `text` in this tab's held record, made as `kind` when there is none. A record of
  // this tab's that another tab took over meanwhile is left to it: this tab's text goes
  // into a record of its own.
  hold(text: string, fileName: string, kind: HeldKind): Written {
    let own = this.ownHeld();
    if (own && own.writer !== this.tab) own = null;
    if (own?.text === text && own.fileName === fileName && !own.left) return 'ok';
    const record: HeldRecord = {
      id: own?.id ?? newId(),
      kind: own?.kind ?? kind,
      text,
      fileName,
      writer: this.tab,
      time: Date.now(),
      base: '',
      left: false,
    };
    const written = write(heldPrefix + record.id, record);
    if (written === 'ok' && record.id !== this.heldId) {
      this.heldId = record.id;
      this.saveSession();
    }
    return written;
  }

  // The user answered: this tab's held record goes.
  release(): void {
    if (this.heldId === null) return;
    const own = this.ownHeld();
    if (!own || own.writer === this.tab) remove(heldPrefix + this.heldId);
    this.heldId = null;
    this.saveSession();
  }

  // This tab moves on to a new held text (another link): its record so far waits for
  // whoever opens the page next.
  leaveHeld(): void {
    this.markLeft(true);
    this.heldId = null;
    this.saveSession();
  }

  // The tab leaves the page (`left`), or comes back to it from the browser's cache.
  markLeft(left: boolean): void {
    const own = this.ownHeld();
    if (own && own.writer === this.tab && own.left !== left)
      write(heldPrefix + own.id, { ...own, left });
  }
}
