// The Disp page's step grid, below its controls: the playing pattern's circuits as rows
// (circuit 1 on top, as in the chart) and its steps as columns. Only the cells in view
// exist, so a pattern of any length scrolls sideways. A click flips a circuit in every pass
// of its line, Shift+click (a long press on touch) in this pass alone, a drag paints; the
// arrow keys move and Space flips. Each edit is the core's (the smallest change of the
// text), goes into the editor as one undoable change, and the lamp row plays it at once.
// The grid follows every change of the text, as the window's chart does; an edit asked of
// cells drawn from an older text is not made.

import { unitsToString, type Core, type GridEditKind } from './core';
import type { PatternEditor, RowsChange } from './editor';
import { longText } from './second-core';

const headerWidth = 56;
// The widest the scrolled track gets (browsers lay out nothing much wider): a pattern
// longer than that scrolls in proportion.
const maxTrack = 8_000_000;
const longPressMs = 500;
// A touch that moves this far (CSS pixels) scrolls; it is no long press.
const pressSlop = 10;
// How long a text too long to map at every keystroke must rest before the grid follows it.
const longTextRestMs = 1000;

export interface GridContext {
  core: Core;
  words: (key: string, ...values: (string | number)[]) => string;
  // The editor, once its script has loaded (null before).
  editor: () => PatternEditor | null;
  // Hands the editor's text to the core when it changed.
  sync: () => void;
  // The version of the editor's text (see PatternEditor.version).
  version: () => number;
  // The playing pattern's title row; negative when nothing plays.
  titleLine: () => number;
  // Compiles the playing pattern again from the editor's text (the grid is refreshed then).
  replay: () => void;
  problem: (message: string) => void;
}

interface Row {
  row: HTMLElement;
  cells: HTMLElement;
  boxes: HTMLElement[];
}

export class StepGrid {
  // A cell's size in CSS pixels, as the style sets it (--cell: larger on touch screens).
  private cell = 24;
  private steps = 0;
  private circuits = 0;
  // Where the view stands, in steps (fractional while scrolling), and its first step.
  private pos = 0;
  private first = 0;
  private columns = 0;
  private values = new Uint8Array(0);
  private lines = new Int32Array(0);
  private header: Row | null = null;
  private rows: Row[] = [];
  private current = { step: 0, circuit: 0 };
  private pointedLine = -1;
  private shown = -1;
  // The version of the text the cells were drawn from, and the redraw a change of it asked
  // for.
  private mapVersion = -1;
  private redraw: number | null = null;
  // The scroll position the grid set itself (a scroll event there keeps `pos`).
  private setScroll = -1;
  private painting: { lit: boolean; last: HTMLElement } | null = null;
  private mouseToggled = false;
  private press: { timer: number; x: number; y: number; done: boolean } | null = null;
  // A cell's name, "%1" its step and "%2" its circuit (asked for once: cells are named as
  // they scroll into view).
  private readonly cellName: string;

  constructor(
    private readonly c: GridContext,
    private readonly grid: HTMLElement,
    private readonly scroller: HTMLElement,
    private readonly track: HTMLElement,
    tools: HTMLElement,
  ) {
    this.cellName = c.words('gridCell');
    scroller.addEventListener('scroll', () => this.scrolled());
    // Shown again (the Disp page): drawn from the text as it is now.
    new ResizeObserver(() =>
      this.mapVersion >= 0 && !this.drawnFromText() ? this.refresh() : this.layout(),
    ).observe(scroller);
    grid.addEventListener('pointerdown', (e) => this.pointerDown(e));
    grid.addEventListener('pointermove', (e) => this.pointerMove(e));
    grid.addEventListener('pointerleave', () => this.point(this.focusedCell()));
    grid.addEventListener('click', (e) => this.clicked(e));
    grid.addEventListener('contextmenu', (e) => e.preventDefault());
    grid.addEventListener('keydown', (e) => this.keyDown(e));
    grid.addEventListener('focusin', (e) => {
      const cell = cellOf(e.target);
      if (!cell) return;
      this.current = cell;
      this.point(cell);
    });
    grid.addEventListener('focusout', () => this.point(this.focusedCell()));
    const endStroke = () => {
      this.painting = null;
      this.endPress();
    };
    window.addEventListener('pointerup', endStroke);
    window.addEventListener('pointercancel', endStroke);
    tools.addEventListener('click', (e) => {
      const kind = (e.target as HTMLElement).closest<HTMLElement>('[data-edit]')?.dataset.edit;
      if (kind) this.edit(kind as GridEditKind, this.current.step, 0, this.toolValue(kind));
    });
  }

  // Maps the playing pattern again from the editor's text and shows it.
  refresh(): void {
    if (this.redraw !== null) window.clearTimeout(this.redraw);
    this.redraw = null;
    this.mapVersion = this.c.version();
    const title = this.c.titleLine();
    this.steps = 0;
    this.circuits = 0;
    if (title >= 0) {
      this.c.sync();
      const r = this.c.core.page.gridMap(title);
      if (r.ok && r.titleLine >= 0) {
        this.steps = r.steps;
        this.circuits = r.circuits;
      }
    }
    this.current.step = Math.min(this.current.step, Math.max(this.steps - 1, 0));
    this.current.circuit = Math.min(this.current.circuit, Math.max(this.circuits - 1, 0));
    this.layout();
  }

  // The editor's text changed: the grid is drawn again from it, in a task of its own (a
  // burst of changes is drawn once; a long text once it rests), while it is in view.
  textChanged(): void {
    // The editor's length, not its text: the text is joined only when it is drawn.
    const long = (this.c.editor()?.view.state.doc.length ?? 0) > longText;
    if (this.redraw !== null && !long) return;
    if (this.redraw !== null) window.clearTimeout(this.redraw);
    this.redraw = window.setTimeout(
      () => {
        this.redraw = null;
        if (!this.drawnFromText() && this.scroller.offsetParent !== null) this.refresh();
      },
      long ? longTextRestMs : 0,
    );
  }

  // Whether the cells are drawn from the text as it is.
  private drawnFromText(): boolean {
    return this.mapVersion === this.c.version();
  }

  // Marks the step the lamp row shows (called every frame; changes only what moved).
  markPlaying(): void {
    const step = this.c.core.page.shownStep();
    if (step === this.shown) return;
    this.mark(this.shown, false);
    this.shown = step;
    this.mark(step, true);
  }

  // --- Layout: rows for the circuits, as many cells as the view shows.

  private layout(): void {
    const viewWidth = this.scroller.clientWidth;
    this.cell = parseFloat(getComputedStyle(this.grid).getPropertyValue('--cell')) || 24;
    const columns = this.steps > 0 ? Math.ceil((viewWidth - headerWidth) / this.cell) + 1 : 0;
    if (this.rows.length !== this.circuits || columns !== this.columns) {
      const focused = this.grid.contains(document.activeElement);
      this.columns = Math.max(columns, 0);
      this.header = this.makeRow(-1);
      this.rows = Array.from({ length: this.circuits }, (_, c) => this.makeRow(c));
      this.grid.replaceChildren(...[this.header, ...this.rows].map((r) => r.row));
      if (focused) queueMicrotask(() => this.focusCurrent());
    }
    this.grid.hidden = this.steps === 0;
    this.grid.setAttribute('aria-rowcount', String(this.circuits + 1));
    this.grid.setAttribute('aria-colcount', String(this.steps + 1));
    this.grid.style.width = `${viewWidth}px`;
    this.track.style.width = `${headerWidth + Math.min(this.steps * this.cell, maxTrack)}px`;
    this.pos = Math.min(this.pos, this.maxPos());
    this.scrollTo(this.pos);
  }

  // A row of the header (circuit -1: the step numbers) or of circuit `c`, 0-based.
  private makeRow(c: number): Row {
    const row = document.createElement('div');
    row.setAttribute('role', 'row');
    row.setAttribute('aria-rowindex', String(c + 2));
    const head = document.createElement('div');
    head.setAttribute('role', c < 0 ? 'columnheader' : 'rowheader');
    head.className = 'corner';
    head.textContent = c < 0 ? this.c.words('gridStep') : `${this.c.words('gridCircuit')} ${c + 1}`;
    const cells = document.createElement('div');
    cells.className = 'cells';
    const boxes = Array.from({ length: this.columns }, () => {
      const box = document.createElement('div');
      if (c < 0) {
        box.setAttribute('role', 'columnheader');
        box.append(document.createElement('span'));
      } else {
        box.setAttribute('role', 'gridcell');
        const button = document.createElement('button');
        button.type = 'button';
        button.tabIndex = -1;
        button.dataset.circuit = String(c);
        box.append(button);
      }
      return box;
    });
    cells.append(...boxes);
    row.append(head, cells);
    return { row, cells, boxes };
  }

  // --- Scrolling: `pos` in steps; the track is at most maxTrack wide, so a long pattern's
  // scroll position stands for its steps in proportion.

  private maxPos(): number {
    return Math.max(0, this.steps - (this.scroller.clientWidth - headerWidth) / this.cell);
  }
  private maxScroll(): number {
    return Math.max(0, this.scroller.scrollWidth - this.scroller.clientWidth);
  }

  private scrollTo(pos: number): void {
    const maxPos = this.maxPos();
    this.pos = Math.min(Math.max(pos, 0), maxPos);
    this.setScroll = maxPos > 0 ? Math.round((this.pos / maxPos) * this.maxScroll()) : 0;
    this.scroller.scrollLeft = this.setScroll;
    this.render();
  }

  private scrolled(): void {
    if (Math.abs(this.scroller.scrollLeft - this.setScroll) < 1) return;
    const maxScroll = this.maxScroll();
    this.setScroll = -1;
    this.pos = maxScroll > 0 ? (this.scroller.scrollLeft / maxScroll) * this.maxPos() : 0;
    this.render();
  }

  // Brings step into view, whole.
  private reveal(step: number): void {
    const whole = Math.max(1, Math.floor((this.scroller.clientWidth - headerWidth) / this.cell));
    if (step < this.pos) this.scrollTo(step);
    else if (step > this.pos + whole - 1) this.scrollTo(step - whole + 1);
  }

  // --- Drawing the cells in view.

  private render(): void {
    this.first = Math.floor(this.pos);
    const view = this.c.core.page.gridWindow(this.first, this.columns);
    this.values = view.values.slice();
    this.lines = view.lines.slice();
    const shift = `translateX(${-(this.pos - this.first) * this.cell}px)`;
    const focusStep = this.inView(this.current.step) ? this.current.step : this.first;
    for (const [i, box] of (this.header?.boxes ?? []).entries()) {
      const step = this.first + i;
      const inside = step < this.steps;
      box.classList.toggle('hidden', !inside);
      if (!inside) continue;
      box.setAttribute('aria-colindex', String(step + 2));
      box.firstElementChild!.textContent = String(step + 1);
      box.classList.toggle('quiet', step % 8 !== 0);
      box.classList.toggle('playing', step === this.shown);
    }
    if (this.header) this.header.cells.style.transform = shift;
    this.rows.forEach((row, c) => {
      row.cells.style.transform = shift;
      row.boxes.forEach((box, i) => {
        const step = this.first + i;
        const inside = i < this.values.length;
        box.classList.toggle('hidden', !inside);
        const button = box.firstElementChild as HTMLButtonElement;
        if (!inside) {
          button.tabIndex = -1;
          return;
        }
        if (button.dataset.step !== String(step)) {
          button.dataset.step = String(step);
          box.setAttribute('aria-colindex', String(step + 2));
          button.setAttribute(
            'aria-label',
            this.cellName.replace('%1', String(step + 1)).replace('%2', String(c + 1)),
          );
        }
        const lit = String(((this.values[i] >> c) & 1) === 1);
        if (button.getAttribute('aria-pressed') !== lit) button.setAttribute('aria-pressed', lit);
        box.classList.toggle('playing', step === this.shown);
        box.classList.toggle('together', this.lines[i] === this.pointedLine);
        button.tabIndex = step === focusStep && c === this.current.circuit ? 0 : -1;
      });
    });
  }

  private inView(step: number): boolean {
    return step >= this.first && step < this.first + this.values.length;
  }

  private mark(step: number, playing: boolean): void {
    if (!this.inView(step)) return;
    for (const row of [this.header, ...this.rows])
      row?.boxes[step - this.first].classList.toggle('playing', playing);
  }

  // Outlines the cells whose steps come from the same line as `cell`'s (none for null).
  private point(cell: { step: number } | null): void {
    const line = cell && this.inView(cell.step) ? this.lines[cell.step - this.first] : -1;
    if (line === this.pointedLine) return;
    this.pointedLine = line;
    for (const row of this.rows) {
      row.boxes.forEach((box, i) => box.classList.toggle('together', this.lines[i] === line));
    }
  }

  private focusedCell(): { step: number; circuit: number } | null {
    return this.grid.contains(document.activeElement) ? cellOf(document.activeElement) : null;
  }

  private focusCurrent(): void {
    this.reveal(this.current.step);
    const { step, circuit } = this.current;
    if (!this.inView(step) || !this.rows[circuit]) return;
    const button = this.rows[circuit].boxes[step - this.first].firstElementChild as HTMLElement;
    button.focus();
    this.point(this.current);
  }

  private lit(step: number, circuit: number): boolean {
    return this.inView(step) && ((this.values[step - this.first] >> circuit) & 1) === 1;
  }

  // --- Input.

  private pointerDown(e: PointerEvent): void {
    const target = (e.target as HTMLElement).closest<HTMLElement>('button[data-step]');
    const cell = cellOf(target);
    if (!cell || !target) return;
    if (e.pointerType === 'touch') {
      // A tap is a click; a long press flips this pass alone; a swipe scrolls.
      this.endPress();
      this.press = {
        timer: window.setTimeout(() => {
          this.press!.done = true;
          this.edit('toggleOnce', cell.step, cell.circuit);
        }, longPressMs),
        x: e.clientX,
        y: e.clientY,
        done: false,
      };
      return;
    }
    if (e.button !== 0) return;
    e.preventDefault();
    target.focus();
    this.mouseToggled = true;
    if (e.shiftKey) {
      this.edit('toggleOnce', cell.step, cell.circuit);
      return;
    }
    this.painting = { lit: !this.lit(cell.step, cell.circuit), last: target };
    this.edit('toggle', cell.step, cell.circuit, 0, 'strokeStart');
  }

  private pointerMove(e: PointerEvent): void {
    if (this.press && Math.hypot(e.clientX - this.press.x, e.clientY - this.press.y) > pressSlop)
      this.endPress();
    const under = document.elementFromPoint(e.clientX, e.clientY);
    const target = under?.closest<HTMLElement>('#step-grid button[data-step]') ?? null;
    const cell = cellOf(target);
    this.point(cell ?? this.focusedCell());
    if (!this.painting || !cell || !target || target === this.painting.last) return;
    if ((e.buttons & 1) === 0) {
      this.painting = null;
      return;
    }
    this.painting.last = target;
    if (this.lit(cell.step, cell.circuit) !== this.painting.lit)
      this.edit('toggle', cell.step, cell.circuit, 0, 'stroke');
  }

  private endPress(): void {
    if (this.press) window.clearTimeout(this.press.timer);
    if (!this.press?.done) this.press = null;
  }

  // A tap, a click from assistive technology, or Enter: flips the cell (Shift: this pass).
  private clicked(e: MouseEvent): void {
    const cell = cellOf((e.target as HTMLElement).closest('button[data-step]'));
    if (!cell) return;
    if (this.mouseToggled || this.press?.done) {
      this.mouseToggled = false;
      this.press = null;
      return;
    }
    this.edit(e.shiftKey ? 'toggleOnce' : 'toggle', cell.step, cell.circuit);
  }

  private keyDown(e: KeyboardEvent): void {
    const cell = cellOf(e.target);
    if (!cell) return;
    const ctrl = e.ctrlKey || e.metaKey;
    if (ctrl && (e.key.toLowerCase() === 'z' || e.key.toLowerCase() === 'y')) {
      e.preventDefault();
      const editor = this.c.editor();
      const redo = e.key.toLowerCase() === 'y' || e.shiftKey;
      if (editor && (redo ? editor.redo() : editor.undo())) this.c.replay();
      return;
    }
    if (e.key === ' ') {
      e.preventDefault();
      if (!e.repeat) this.edit(e.shiftKey ? 'toggleOnce' : 'toggle', cell.step, cell.circuit);
      return;
    }
    const page = Math.max(1, Math.floor((this.scroller.clientWidth - headerWidth) / this.cell));
    const moves: Record<string, [number, number]> = {
      ArrowLeft: [-1, 0],
      ArrowRight: [1, 0],
      ArrowUp: [0, -1],
      ArrowDown: [0, 1],
      PageUp: [-page, 0],
      PageDown: [page, 0],
      Home: [-Infinity, 0],
      End: [Infinity, 0],
    };
    const move = moves[e.key];
    if (!move || e.altKey) return;
    e.preventDefault();
    this.current = {
      step: clamp(cell.step + move[0], 0, this.steps - 1),
      circuit: clamp(cell.circuit + move[1], 0, this.circuits - 1),
    };
    this.render();
    this.focusCurrent();
  }

  // The value of the toolbar's field an edit takes (set: the step's value; rotate: by).
  private toolValue(kind: string): number {
    const field = (id: string) => (document.getElementById(id) as HTMLInputElement).valueAsNumber;
    if (kind === 'set') return clamp(Math.trunc(field('grid-value')) || 0, 0, 255);
    if (kind === 'rotate') return Math.trunc(field('grid-rotate-by')) || 0;
    return 0;
  }

  // Makes the core's edit `kind` of the playing pattern, puts it into the editor as one
  // change (undone as `change` says) and plays the new pattern.
  private edit(
    kind: GridEditKind,
    step: number,
    circuit: number,
    value = 0,
    change: RowsChange = 'alone',
  ): void {
    const editor = this.c.editor();
    if (!this.drawnFromText()) {
      // The cell or step asked for is one of another text: drawn again, it is asked anew.
      this.painting = null;
      this.refresh();
      this.c.problem(this.c.words('gridRedrawn'));
      return;
    }
    if (!editor || this.steps === 0) return;
    this.c.sync();
    const r = this.c.core.page.gridEdit(kind, step, circuit, value);
    if (!r.ok) {
      this.c.problem(r.error.message);
      return;
    }
    // The views are of the core's memory: read before it is called again.
    const text = unitsToString(r.text);
    const changes: { from: number; to: number; insert: string }[] = [];
    for (let i = 0, at = 0; i < r.places.length; i += 3) {
      const length = r.places[i + 2];
      changes.push({ from: r.places[i], to: r.places[i + 1], insert: text.slice(at, at + length) });
      at += length;
    }
    if (changes.length === 0) return;
    editor.applyChanges(changes, change);
    // The core took the same change already (gridEdit): nothing to hand over.
    editor.takeChanged();
    // Drawn from the edited text at once: the next cell of a stroke edits it.
    this.refresh();
    this.c.replay();
  }
}

// The step and circuit of a grid cell's button, or null.
function cellOf(target: EventTarget | null): { step: number; circuit: number } | null {
  if (!(target instanceof HTMLElement) || target.dataset.step === undefined) return null;
  return { step: Number(target.dataset.step), circuit: Number(target.dataset.circuit) };
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), Math.max(high, low));
}
