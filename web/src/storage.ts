// What the page keeps between visits, as the window's settings file keeps the last file:
// the editor's text and its file name, written together as one record, so a refused write
// leaves the old pair whole. Beside it, the edits of a share link's text wait in a record
// of their own until the user says whether they replace the remembered text.
// Another tab of the page that writes the record is reported, never silently overwritten.

const recordKey = 'blinkcheck.record';
const heldKey = 'blinkcheck.linkText';
// The separate keys of earlier versions, read once when there is no record yet.
const oldTextKey = 'blinkcheck.text';
const oldNameKey = 'blinkcheck.fileName';

export interface TextRecord {
  text: string;
  fileName: string;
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

function parse(value: string | null): TextRecord | null {
  if (value === null) return null;
  try {
    const r = JSON.parse(value) as Partial<TextRecord>;
    return typeof r.text === 'string' && typeof r.fileName === 'string'
      ? { text: r.text, fileName: r.fileName }
      : null;
  } catch {
    return null;
  }
}

function failure(e: unknown): Written {
  const name = (e as DOMException | null)?.name ?? '';
  return name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED' ? 'full' : 'off';
}

export class StoredText {
  private record: TextRecord | null;
  private held: string | null;

  // `onOtherTab` hears of a record another tab of the page wrote (null when it removed it).
  constructor(onOtherTab: (record: TextRecord | null) => void) {
    const s = storage();
    let record: TextRecord | null = null;
    let held: string | null = null;
    try {
      record = parse(s?.getItem(recordKey) ?? null);
      if (!record) {
        const text = s?.getItem(oldTextKey) ?? null;
        if (text !== null) record = { text, fileName: s?.getItem(oldNameKey) ?? '' };
      }
      held = s?.getItem(heldKey) ?? null;
    } catch {
      // Storage off: nothing remembered.
    }
    this.record = record;
    this.held = held;
    window.addEventListener('storage', (e) => {
      if (e.key !== recordKey || e.storageArea !== storage()) return;
      const other = parse(e.newValue);
      if (other?.text === this.record?.text && other?.fileName === this.record?.fileName) return;
      this.record = other;
      onOtherTab(other);
    });
  }

  // The remembered text and file name; null when nothing is remembered.
  remembered(): TextRecord | null {
    return this.record;
  }
  // A share link's edited text waiting for the user's choice; null when none waits.
  heldLinkText(): string | null {
    return this.held;
  }

  // Writes the text and its file name as one record (only when it changed).
  remember(text: string, fileName: string): Written {
    if (this.record?.text === text && this.record.fileName === fileName) return 'ok';
    const s = storage();
    if (!s) return 'off';
    const record = { text, fileName };
    try {
      s.setItem(recordKey, JSON.stringify(record));
    } catch (e) {
      return failure(e);
    }
    this.record = record;
    try {
      s.removeItem(oldTextKey);
      s.removeItem(oldNameKey);
    } catch {
      // Leftovers of an earlier version cost nothing.
    }
    return 'ok';
  }

  // Keeps a share link's edited text beside the remembered one; null takes it away.
  hold(text: string | null): Written {
    if (text === this.held) return 'ok';
    const s = storage();
    if (!s) return 'off';
    try {
      if (text === null) s.removeItem(heldKey);
      else s.setItem(heldKey, text);
    } catch (e) {
      return failure(e);
    }
    this.held = text;
    return 'ok';
  }
}
