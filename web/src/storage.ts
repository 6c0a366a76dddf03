// What the page remembers between visits, as the window's settings file remembers the
// last file: the editor's text and the file name, in localStorage. Written only when they
// changed; a full quota is reported and nothing in the editor is lost.

const textKey = 'blinkcheck.text';
const nameKey = 'blinkcheck.fileName';

export class Memory {
  private lastText: string | null;
  private lastName: string | null;

  constructor() {
    this.lastText = Memory.read(textKey);
    this.lastName = Memory.read(nameKey);
  }

  text(): string | null { return this.lastText; }
  fileName(): string | null { return this.lastName; }

  private static read(key: string): string | null {
    try { return localStorage.getItem(key); } catch { return null; }
  }

  // Stores what changed; false when the browser refused (quota full or storage off).
  remember(text: string, name: string): boolean {
    try {
      if (name !== this.lastName) { localStorage.setItem(nameKey, name); this.lastName = name; }
      if (text !== this.lastText) { localStorage.setItem(textKey, text); this.lastText = text; }
      return true;
    } catch {
      return false;
    }
  }
}
