// The チェック panel: every pattern of the text in text order, each with its circuits, steps
// and flashing or its error, and under it its warnings with their lines, exactly as
// blinkcheck-cli check --speed reports them at the speed slider's value (the core checks,
// the shared table words). The check runs in the second core, so a long one never stalls the
// page: it shows progress and can be cancelled. An entry is a button that moves the editor
// to its line; the list is one tab stop, and the arrow keys, Home and End move between its
// entries. A result keeps the version of the text it was made from: one that arrives for a
// text changed meanwhile is listed as out of date.

import type { Core, CheckEntry, Finding, TextWarning } from './core';
import type { SecondCore } from './second-core';
import type { JobProgress } from './progress';

// Entries and warnings drawn at once; more follow on request, so a text of a million
// patterns, or a pattern of a million warnings, neither stalls the page nor fills it with
// nodes nobody reads.
const shownAtOnce = 1000;

export class CheckPanel {
  private textWarnings: TextWarning[] = [];
  private entries: CheckEntry[] = [];
  // What is drawn next: the text's warning, else the entry and its warning (-1: the entry
  // itself), and the list the entry's warnings go into.
  private next = { textWarning: 0, entry: 0, warning: -1 };
  private entryWarnings: HTMLUListElement | null = null;
  // Entries and warnings not drawn yet.
  private rest = 0;
  // The version of the text the listed result was made from.
  private listedVersion = -1;
  private readonly list: HTMLOListElement;
  private readonly summary: HTMLElement;
  private readonly more: HTMLButtonElement;
  private readonly stale: HTMLElement;
  private readonly warnings: HTMLElement;
  private runs = 0;

  // `text` is the editor's text, `version` its version, and `speed` the speed the flashing
  // is measured at; `goTo` moves the editor to a 0-based row, marking it failing with the
  // message when one is given; `checked` hears the rows that fail and every warning with a
  // line, and the version of the text they were found in.
  constructor(
    private readonly core: Core,
    private readonly secondCore: SecondCore,
    private readonly progress: JobProgress,
    private readonly root: HTMLElement,
    run: HTMLElement,
    private readonly text: () => string,
    private readonly version: () => number,
    private readonly speed: () => number,
    private readonly goTo: (line: number, error?: string) => void,
    private readonly checked: (
      failingRows: Set<number>,
      warnings: Finding[],
      version: number,
    ) => void,
    private readonly report: (message: string) => void,
  ) {
    const part = <T extends HTMLElement>(selector: string) => root.querySelector(selector) as T;
    this.list = part('ol');
    this.summary = part('.check-summary');
    this.more = part('.check-more');
    this.stale = part('.check-stale');
    this.warnings = part('.check-warnings');
    run.addEventListener('click', () => void this.run());
    this.more.addEventListener('click', () => {
      this.showMore()?.focus();
    });
    this.list.addEventListener('keydown', (e) => this.move(e));
  }

  // Checks the editor's text and lists the result.
  async run(): Promise<void> {
    const text = this.text();
    const version = this.version();
    let r;
    try {
      r = await this.progress.run(this.core.words('checking'), (report, signal) =>
        this.secondCore.check(text, this.speed(), report, signal),
      );
    } catch (e) {
      this.report(
        `${this.core.words('checkFailed')} ${this.core.words('reason').replace('%1', (e as Error).message)}`,
      );
      return;
    }
    if (!r.ok) {
      if (!('cancelled' in r)) this.report(r.error.message);
      return;
    }
    const failing = new Set<number>();
    for (const p of r.patterns) if (p.error) failing.add(p.error.line >= 0 ? p.error.line : p.line);
    const findings: Finding[] = [];
    for (const w of r.warnings) if (w.code !== undefined) findings.push(w);
    // One by one: a pattern's warnings may be more than a call takes arguments.
    for (const p of r.patterns) for (const w of p.warnings) findings.push(w);
    // A fix mends the row as it was checked, and no other text (see PatternEditor).
    const fixed = findings.filter((f) => f.fix !== null);
    if (fixed.length > 0) {
      const rows = text.split('\n');
      for (const f of fixed) f.was = rows[f.line];
    }
    this.textWarnings = r.warnings;
    this.entries = r.patterns;
    this.next = { textWarning: 0, entry: 0, warning: -1 };
    this.entryWarnings = null;
    this.rest = r.warnings.length;
    for (const p of r.patterns) this.rest += 1 + p.warnings.length;
    this.warnings.replaceChildren();
    this.list.replaceChildren();
    this.summary.textContent = r.summary;
    this.listedVersion = version;
    // A result for a text changed while it was made says so.
    this.stale.hidden = version === this.version();
    this.showMore();
    // The editor's marks in a task of their own: a long list of them and the list above
    // are not made in one stretch the page cannot answer in.
    await new Promise((resolve) => setTimeout(resolve));
    this.checked(failing, findings, version);
    // Counts the checks listed (tests wait for the next one).
    this.root.dataset.checks = String(++this.runs);
  }

  // The text changed since the last check: the list no longer speaks for it.
  markStale(): void {
    if (this.entries.length > 0 || this.summary.textContent) this.stale.hidden = false;
  }

  // Draws the next entries and warnings, at most shownAtOnce of them; returns the first
  // entry's or warning's button drawn.
  private showMore(): HTMLButtonElement | null {
    let budget = shownAtOnce;
    let first: HTMLButtonElement | null = null;
    const drawn = (li: HTMLLIElement) => {
      first ??= li.querySelector('button');
      --budget;
      return li;
    };
    // What concerns the text rather than one pattern (a zero byte, lines before the first
    // title), each taking the editor to its line.
    const textItems: HTMLLIElement[] = [];
    while (budget > 0 && this.next.textWarning < this.textWarnings.length)
      textItems.push(drawn(this.textWarningItem(this.textWarnings[this.next.textWarning++])));
    this.warnings.append(...textItems);
    const items: HTMLLIElement[] = [];
    while (budget > 0 && this.next.entry < this.entries.length) {
      const entry = this.entries[this.next.entry];
      if (this.next.warning < 0) {
        const li = drawn(this.item(entry, this.next.entry === 0));
        items.push(li);
        this.entryWarnings = li.querySelector('ul');
        this.next.warning = 0;
      }
      const end = Math.min(entry.warnings.length, this.next.warning + budget);
      const warnings: HTMLLIElement[] = [];
      for (let i = this.next.warning; i < end; ++i)
        warnings.push(drawn(this.patternWarningItem(entry.warnings[i])));
      this.entryWarnings?.append(...warnings);
      this.next.warning = end;
      if (end === entry.warnings.length)
        this.next = { ...this.next, entry: this.next.entry + 1, warning: -1 };
    }
    this.list.append(...items);
    this.rest -= shownAtOnce - budget;
    this.more.hidden = this.rest === 0;
    this.more.textContent = `${this.core.words('showMore').replace('%1', String(this.rest))}`;
    return first;
  }

  private textWarningItem(w: TextWarning): HTMLLIElement {
    const li = document.createElement('li');
    const button = this.warningButton(
      w.line,
      w.code !== undefined ? `${w.place}\u3000${w.message}` : w.message,
    );
    if (w.code !== undefined) button.dataset.code = w.code;
    li.append(button);
    return li;
  }

  private patternWarningItem(w: Finding): HTMLLIElement {
    const li = document.createElement('li');
    const button = this.warningButton(w.line, `${w.place}\u3000${w.message}`);
    button.dataset.code = w.code;
    li.append(button);
    return li;
  }

  // Text only, never markup: titles and messages come from the user's file.
  private item(entry: CheckEntry, first: boolean): HTMLLIElement {
    const li = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'check-entry';
    button.tabIndex = first ? 0 : -1;
    button.dataset.line = String(entry.line + 1);
    const title = document.createElement('span');
    title.className = 'check-title';
    title.textContent = entry.title;
    const place = document.createElement('span');
    place.className = 'check-place';
    place.textContent = entry.place;
    const detail = document.createElement('span');
    detail.className = 'check-detail';
    if (entry.error) {
      li.className = 'check-failed';
      button.dataset.errorLine = String(entry.error.line + 1);
      detail.textContent = entry.error.message;
    } else {
      button.dataset.lamps = String(entry.lamps);
      button.dataset.steps = String(entry.steps);
      detail.textContent = [entry.counts, entry.note, entry.flash].filter((t) => t).join('\u3000');
    }
    // Read aloud as its parts, not as one run of the words shown side by side: a pause
    // between them, and the counts as the core words them for listening.
    const pause = () => {
      const p = document.createElement('span');
      p.className = 'spoken';
      p.textContent = '\u3001';
      return p;
    };
    const spoken = document.createElement('span');
    spoken.className = 'spoken';
    spoken.textContent = entry.error
      ? entry.error.message
      : [entry.spoken, entry.note, entry.flash].filter((t) => t).join('\u3001');
    detail.setAttribute('aria-hidden', 'true');
    button.append(place, pause(), title, pause(), spoken, detail);
    const error = entry.error;
    button.addEventListener('click', () => {
      this.roving(button);
      // A failing line of an older text is no line to mark in this one.
      if (error && this.listedVersion === this.version())
        this.goTo(error.line >= 0 ? error.line : entry.line, error.message);
      else this.goTo(error && error.line >= 0 ? error.line : entry.line);
    });
    li.append(button);
    if (entry.warnings.length > 0) {
      // Filled by showMore, a page at a time.
      const warnings = document.createElement('ul');
      warnings.className = 'check-pattern-warnings';
      li.append(warnings);
    }
    return li;
  }

  // A warning: a button that takes the editor to its line.
  private warningButton(line: number, text: string): HTMLButtonElement {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'check-warning';
    button.tabIndex = -1;
    button.dataset.line = String(line + 1);
    button.textContent = text;
    button.addEventListener('click', () => this.goTo(line));
    return button;
  }

  private roving(to: HTMLButtonElement): void {
    for (const b of this.list.querySelectorAll<HTMLButtonElement>('button'))
      b.tabIndex = b === to ? 0 : -1;
  }

  private move(e: KeyboardEvent): void {
    const buttons = Array.from(this.list.querySelectorAll<HTMLButtonElement>('button'));
    const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
    if (at < 0) return;
    const to =
      e.key === 'ArrowDown'
        ? Math.min(at + 1, buttons.length - 1)
        : e.key === 'ArrowUp'
          ? Math.max(at - 1, 0)
          : e.key === 'Home'
            ? 0
            : e.key === 'End'
              ? buttons.length - 1
              : -1;
    if (to < 0) return;
    e.preventDefault();
    this.roving(buttons[to]);
    buttons[to].focus();
  }
}
