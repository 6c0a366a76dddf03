// The Disp page's lamp row: the core's 22 ms tick and its pixels drawn into a canvas that
// spans the page's width. The core draws its lamp pictures at their own size; where one
// cycle of the playing pattern's circuits would not fit the width, the picture is scaled
// down until it does, and it is drawn at the screen's device pixel ratio. The row's height
// never changes (smaller lamps sit in its middle on the window's blue), so nothing below it
// moves. The row can be paused; a test-only virtual clock ticks only when asked (frame()),
// so a test can line the page up with an export.

import type { Core } from './core';

export class LampView {
  private readonly core: Core;
  private readonly canvas: HTMLCanvasElement;
  private readonly context: CanvasRenderingContext2D;
  // The core's pixels at their own size, drawn scaled into the canvas when the row is.
  private readonly source: HTMLCanvasElement = document.createElement('canvas');
  private readonly sourceContext: CanvasRenderingContext2D;
  private image: ImageData | null = null;
  private timer = 0;
  // The core's row width in picture pixels, and device pixels per picture pixel.
  private rowWidth = 1;
  private scale = 1;
  private circuits = 0;
  // The canvas's width in CSS pixels as last laid out (measured once, then kept by a resize
  // observer, so that fitting a new pattern forces no layout).
  private cssWidth: number;
  // The play clock is the page's clock minus `offset`; while paused it stands at `stoppedAt`.
  private paused = false;
  private offset = 0;
  private stoppedAt = 0;
  private lastNow: number;
  // Runs after each frame of the timer (the step grid marks the step shown).
  afterFrame: (() => void) | null = null;

  // `now` is the clock the playback state was reset at; `pausedChanged` hears every pause
  // and play.
  constructor(
    core: Core,
    canvas: HTMLCanvasElement,
    private readonly speed: () => number,
    private readonly afterglow: () => number,
    private readonly showing: () => boolean,
    now: number,
    private readonly pausedChanged: (paused: boolean) => void,
  ) {
    this.core = core;
    this.canvas = canvas;
    this.lastNow = now;
    // Desynchronized: a frame goes to the screen without a commit of the whole page, which
    // halves what playing costs the page's main thread.
    this.context = canvas.getContext('2d', { alpha: false, desynchronized: true })!;
    this.sourceContext = this.source.getContext('2d', { alpha: false })!;
    this.cssWidth = canvas.getBoundingClientRect().width;
    new ResizeObserver((entries) => {
      this.cssWidth = entries[entries.length - 1].contentRect.width;
      this.fit();
    }).observe(canvas);
    this.watchPixelRatio();
    // Sized now, drawn once a pattern is compiled (the page draws it then).
    this.fit(false);
  }

  isPaused(): boolean {
    return this.paused;
  }

  // Stops the row where it stands (the lamps keep their levels) or plays it on from there.
  setPaused(paused: boolean): void {
    if (paused === this.paused) return;
    if (paused) this.stoppedAt = this.lastNow - this.offset;
    else this.offset = this.lastNow - this.stoppedAt;
    this.paused = paused;
    this.pausedChanged(paused);
  }

  // Plays up to the pattern's first step, shows it and pauses there (the row reset at `start`).
  pauseAtFirstStep(start: number): void {
    const t = this.playToFirstStep(start);
    this.offset = this.lastNow - t;
    this.setPaused(true);
    if (this.showing()) this.draw(true);
  }

  // While paused: the playing pattern (just compiled) starts over and shows its first step,
  // still paused; playing goes on from that step. Nothing happens while playing.
  restartPaused(): void {
    if (!this.paused) return;
    const page = this.core.page;
    // A reset takes the row back to the start's two circuits; the pattern's own are kept.
    const circuits = page.lampCount();
    page.reset(this.stoppedAt);
    page.adopt(circuits, page.playingName());
    this.stoppedAt = this.playToFirstStep(this.stoppedAt);
    if (this.showing()) this.draw(true);
  }

  // Ticks the playback state (reset at play clock `start`) up to its first step; returns the
  // play clock there.
  private playToFirstStep(start: number): number {
    const page = this.core.page;
    const frameMs = this.core.sliders.frameMs;
    let t = start;
    // The slowest speed steps within 50 frames; the bound only guards an empty pattern.
    for (let i = 0; i < 1000; ++i) {
      t += frameMs;
      if (page.tick(this.speed(), this.afterglow(), t, true)) break;
    }
    return t;
  }

  // Sizes the canvas for the page's width and the playing pattern's circuits: the core draws
  // `rowWidth` picture pixels, scaled so that every circuit of one cycle is whole; drawn at
  // once when `drawNow` and the row shows.
  private fit(drawNow = true): void {
    const page = this.core.page;
    const cssWidth = Math.max(1, this.cssWidth);
    const ratio = window.devicePixelRatio || 1;
    const lampWidth = Math.max(1, page.lampWidth());
    const lampHeight = page.lampHeight();
    this.circuits = page.lampCount();
    const cycle = Math.max(1, this.circuits) * lampWidth;
    const shrink = Math.min(1, cssWidth / cycle);
    const rowWidth = shrink < 1 ? cycle : Math.floor(cssWidth);
    const width = Math.round(cssWidth * ratio);
    const height = Math.round(lampHeight * ratio);
    const scale = shrink * ratio;
    // What a test measures the row by: one lamp's width in CSS pixels and the circuits.
    this.canvas.dataset.lampWidth = String(lampWidth * shrink);
    this.canvas.dataset.circuits = String(this.circuits);
    if (
      width === this.canvas.width &&
      height === this.canvas.height &&
      rowWidth === this.rowWidth &&
      scale === this.scale
    )
      return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.rowWidth = rowWidth;
    this.scale = scale;
    this.source.width = rowWidth;
    this.source.height = lampHeight;
    this.image = null;
    if (drawNow && this.showing()) this.draw(true);
  }

  // A move to a screen of another pixel ratio (or a zoom) refits the canvas.
  private watchPixelRatio(): void {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener(
      'change',
      () => {
        this.fit();
        this.watchPixelRatio();
      },
      { once: true },
    );
  }

  // Draws what changed since the last frame (everything when `whole`). The picture is the
  // core's own pixels, not a copy; a new view is taken when the core's memory grew (which
  // empties the old one) or the width changed.
  draw(whole = false): void {
    const page = this.core.page;
    if (page.lampCount() !== this.circuits) this.fit();
    const width = this.rowWidth;
    const height = this.source.height;
    const changed = page.draw(width);
    if (!this.image || this.image.width !== width || this.image.data.byteLength === 0) {
      const pixels = page.pixels();
      this.image = new ImageData(
        new Uint8ClampedArray(pixels.buffer as ArrayBuffer, pixels.byteOffset, pixels.length),
        width,
        height,
      );
      whole = true;
    }
    if (!whole && changed === 0) return;
    if (this.scale === 1 && this.canvas.height === height) {
      if (whole) {
        this.context.putImageData(this.image, 0, 0);
      } else {
        const [x, y, w, h] = page.changedRect();
        this.context.putImageData(this.image, 0, 0, x, y, w, h);
      }
      return;
    }
    if (whole) {
      this.sourceContext.putImageData(this.image, 0, 0);
    } else {
      const [x, y, w, h] = page.changedRect();
      this.sourceContext.putImageData(this.image, 0, 0, x, y, w, h);
    }
    this.drawScaled(whole);
  }

  // The source drawn into the canvas at `scale`, in the middle of the row's height; the rest
  // is the pictures' own background (the window's blue).
  private drawScaled(whole: boolean): void {
    const c = this.context;
    const drawnHeight = this.source.height * this.scale;
    const top = Math.round((this.canvas.height - drawnHeight) / 2);
    if (whole && this.image) {
      const [r, g, b] = this.image.data;
      c.fillStyle = `rgb(${r} ${g} ${b})`;
      c.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = 'high';
    c.drawImage(this.source, 0, top, this.source.width * this.scale, drawnHeight);
  }

  // One frame of the timer at `now` milliseconds; nothing moves while paused.
  frame(now: number): void {
    this.lastNow = now;
    if (this.paused) return;
    const showing = this.showing();
    this.core.page.tick(this.speed(), this.afterglow(), now - this.offset, showing);
    if (showing) {
      this.draw();
      this.afterFrame?.();
    }
  }

  // Plays in real time: a frame every 22 ms, as the window's timer. The playback state was
  // set to its start values (and the first pattern compiled) before.
  start(): void {
    this.timer = window.setInterval(() => this.frame(performance.now()), this.core.sliders.frameMs);
  }
}
