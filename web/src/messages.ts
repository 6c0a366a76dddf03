// What the page tells the user. Problems go into an alert box that sits in the page's flow
// under the tabs, so it never covers a control; several problems stack in it, a long list
// scrolls inside it, and its close button and Esc always close it. A success is a polite
// status line that goes away by itself.

// How long a success stays, in milliseconds.
const successMs = 6000;

export class Messages {
  private readonly keys = new Set<string>();
  private successTimer = 0;

  constructor(
    private readonly box: HTMLElement,
    private readonly list: HTMLElement,
    close: HTMLElement,
    private readonly status: HTMLElement,
  ) {
    close.addEventListener('click', () => this.clear());
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || e.defaultPrevented || this.box.hidden) return;
      // An open dialog takes Esc for itself.
      if (document.querySelector('dialog[open]')) return;
      this.clear();
    });
  }

  // Shows `text` (more lines in `details`, one entry each). A message under a `key` takes
  // the place of the one shown under the same key (the last compile's error, say).
  error(text: string, details: string[] = [], key?: string): void {
    if (key !== undefined) {
      this.withdraw(key);
      this.keys.add(key);
    }
    const entry = document.createElement('li');
    const head = document.createElement('p');
    head.textContent = text;
    entry.append(head);
    if (details.length > 0) {
      const more = document.createElement('ul');
      more.append(
        ...details.map((d) => {
          const li = document.createElement('li');
          li.textContent = d;
          return li;
        }),
      );
      entry.append(more);
    }
    if (key !== undefined) entry.dataset.key = key;
    this.list.append(entry);
    this.box.hidden = false;
  }

  // Takes back the message shown under `key`, if any.
  withdraw(key: string): void {
    if (!this.keys.delete(key)) return;
    this.list.querySelector(`li[data-key="${key}"]`)?.remove();
    if (this.list.childElementCount === 0) this.box.hidden = true;
  }

  // A success, read politely and gone after a few seconds.
  success(text: string): void {
    this.status.textContent = text;
    this.status.hidden = false;
    window.clearTimeout(this.successTimer);
    this.successTimer = window.setTimeout(() => {
      this.status.hidden = true;
      this.status.textContent = '';
    }, successMs);
  }

  // Closes every problem shown.
  clear(): void {
    this.keys.clear();
    this.list.replaceChildren();
    this.box.hidden = true;
  }
}
