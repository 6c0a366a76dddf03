// The Disp page's playing pattern, as the window's: the selector lists the titles when it is
// opened, and picking a title, switching tabs and the start compile the selected pattern
// (never an edit). A long text is listed and compiled by the second core, and the steps
// are handed to the playing core, which then plays them as if it had compiled them itself.
// The listed titles and the playing pattern's title row keep the version of the text they
// were found in: after an edit, a title is looked for again in the text as it is.

import type { Core, CoreError, Title } from './core';
import { longText, type SecondCore } from './second-core';
import type { JobProgress } from './progress';

export interface PlaybackContext {
  core: Core;
  secondCore: SecondCore;
  progress: JobProgress;
  // The editor's text, and handing it to the playing core when it changed.
  text: () => string;
  sync: () => void;
  // The version of the editor's text (see PatternEditor.version).
  version: () => number;
  speed: () => number;
  // Whether the lamp row is paused.
  paused: () => boolean;
  // A compile's outcome: the failing pattern's error, or null when it compiled.
  compiled: (error: CoreError | null) => void;
  // The second core could not do the work (its reason).
  failed: (reason: string) => void;
  // Another pattern (another title row, or that row's text changed) now plays.
  switched: () => void;
}

export class Playback {
  private listedText: string | null = null;
  private listedVersion = -1;
  private listing: AbortController | null = null;
  private compiling: AbortController | null = null;
  // The title row the playing pattern was compiled from, and that row's text.
  private playingLine = -1;
  private playingTitle: string | null = null;
  private playingVersion = -1;

  constructor(
    private readonly c: PlaybackContext,
    private readonly selector: HTMLSelectElement,
    private readonly row: HTMLCanvasElement,
    private readonly flash: HTMLElement,
  ) {
    selector.addEventListener('focus', () => void this.listTitles());
    selector.addEventListener('mousedown', () => void this.listTitles());
    selector.addEventListener('change', () => this.compileSelected());
  }

  // The title row of the playing pattern and that row's text, as compiled.
  playing(): { line: number; title: string | null } {
    return { line: this.playingLine, title: this.playingTitle };
  }

  // The playing pattern's title row in the text as it is now: the row it was compiled from
  // while the text is unchanged or that row still reads the title, else the nearest row
  // that does (rows went in or out above it), else the row it was.
  titleRowNow(): number {
    const line = this.playingLine;
    const title = this.playingTitle;
    if (line < 0 || title === null || this.playingVersion === this.c.version()) return line;
    const text = this.c.text();
    return rowOf(text, line) === title ? line : (nearestRow(text, title, line) ?? line);
  }

  // Lists the titles of the editor's text in the selector, keeping the selected title;
  // resolves once they are listed (a long text's, by the second core).
  listTitles(): Promise<void> {
    const now = this.c.text();
    if (now === this.listedText) return Promise.resolve();
    const version = this.c.version();
    if (now.length > longText) {
      this.listing?.abort();
      const controller = (this.listing = new AbortController());
      return this.c.secondCore.titles(now, controller.signal).then(
        (titles) => {
          if (!Array.isArray(titles) || this.c.text() !== now) return;
          this.listedText = now;
          this.listedVersion = version;
          this.show(titles);
        },
        (e: Error) => this.c.failed(e.message),
      );
    }
    this.c.sync();
    this.listedText = now;
    this.listedVersion = version;
    this.show(this.c.core.page.titles());
    return Promise.resolve();
  }

  // Lists the titles and selects the one on row `line` (0-based), else the first.
  selectLine(line: number | null): void {
    void this.listTitles();
    const options = Array.from(this.selector.options);
    const at = line === null ? -1 : options.findIndex((o) => Number(o.value) === line);
    this.selector.selectedIndex = options.length > 0 ? Math.max(at, 0) : -1;
  }

  // Compiles the selected title: listed from an older text, it is looked for in the text as
  // it is first, never compiled from the row it had.
  compileSelected(): void {
    const compile = () => {
      if (this.selector.selectedIndex >= 0) this.compileFrom(Number(this.selector.value));
    };
    if (this.listedVersion === this.c.version()) compile();
    else void this.listTitles().then(compile);
  }

  // Compiles the first pattern whose title is at or after row `line` into the playing core.
  compileFrom(line: number): void {
    this.compiling?.abort();
    this.compiling = null;
    const text = this.c.text();
    const version = this.c.version();
    if (text.length > longText) {
      void this.compileLong(text, version, line);
      return;
    }
    this.c.sync();
    const r = this.c.core.page.compile(line);
    this.note(text, version, r.ok ? r.line : -2);
    this.c.compiled(r.ok ? null : r.error);
    this.describe();
  }

  private async compileLong(text: string, version: number, line: number): Promise<void> {
    const controller = (this.compiling = new AbortController());
    try {
      const r = await this.c.progress.run(this.c.core.words('compiling'), (_report, signal) => {
        signal.addEventListener('abort', () => controller.abort());
        return this.c.secondCore.compile(text, line, controller.signal);
      });
      if (!r.ok && 'cancelled' in r) return;
      if (r.changed) {
        this.c.core.page.patternBuffer(r.pattern!.length).set(r.pattern!);
        this.c.core.page.adopt(r.lampCount!, r.name!);
      }
      this.note(text, version, r.ok ? r.line : -2);
      this.c.compiled(r.ok ? null : r.error);
    } catch (e) {
      this.c.failed((e as Error).message);
    } finally {
      if (this.compiling === controller) this.compiling = null;
      this.describe();
    }
  }

  // Describes the row to a screen reader (circuits, steps, playing or not) and, under it,
  // how the pattern flashes at the current speed.
  describe(): void {
    this.flash.textContent = this.c.core.page.flashNote(this.c.speed());
    const steps = this.c.core.page.steps();
    const words = (key: string) => this.c.core.words(key);
    this.row.setAttribute(
      'aria-label',
      words('lampRowState')
        .replace('%1', String(this.c.core.page.lampCount()))
        .replace('%2', String(steps))
        .replace('%3', words(steps <= 0 ? 'stopped' : this.c.paused() ? 'paused' : 'playing')),
    );
  }

  // Remembers where the playing pattern came from: `line` its title row in `text`, version
  // `version` of the editor's text (-1 nothing changed, -2 failed).
  private note(text: string, version: number, line: number): void {
    if (line === -1) return;
    const title = line >= 0 ? rowOf(text, line) : null;
    const switched = line >= 0 && (line !== this.playingLine || title !== this.playingTitle);
    this.playingLine = line;
    this.playingTitle = title;
    this.playingVersion = version;
    if (switched) this.c.switched();
  }

  // Lists `titles`, keeping the selected title (the nearest option of the same text), else
  // the selected place in the list.
  private show(titles: Title[]): void {
    const keep = this.selector.selectedIndex;
    const kept = keep >= 0 ? this.selector.options[keep] : null;
    this.selector.replaceChildren(...titles.map((t) => new Option(t.title, String(t.line))));
    let at = keep < this.selector.options.length ? keep : -1;
    if (kept) {
      const was = Number(kept.value);
      let distance = Infinity;
      for (const [i, t] of titles.entries()) {
        if (t.title === kept.text && Math.abs(t.line - was) < distance) {
          distance = Math.abs(t.line - was);
          at = i;
        }
      }
    }
    this.selector.selectedIndex = at;
  }
}

// The row of `text` reading `row` nearest to row `line` (0-based), null when none does.
function nearestRow(text: string, row: string, line: number): number | null {
  let at: number | null = null;
  text.split('\n').forEach((r, i) => {
    if (r === row && (at === null || Math.abs(i - line) < Math.abs(at - line))) at = i;
  });
  return at;
}

// Row `line` (0-based) of `text`, null past its end.
export function rowOf(text: string, line: number): string | null {
  let start = 0;
  for (let i = 0; i < line; ++i) {
    const next = text.indexOf('\n', start);
    if (next < 0) return null;
    start = next + 1;
  }
  const end = text.indexOf('\n', start);
  return text.slice(start, end < 0 ? text.length : end);
}
