// The Disp page's lamp row: the core's 22 ms tick and its pixels drawn into a canvas that
// spans the page's width (n + 1 lamps, the last one cut). A test-only virtual clock ticks
// only when asked (frame()), so a test can line the page up with an export.

import type { Core } from './core';

export class LampView {
  private readonly core: Core;
  private readonly canvas: HTMLCanvasElement;
  private readonly context: CanvasRenderingContext2D;
  private image: ImageData | null = null;
  private timer = 0;
  // Runs after each frame of the timer (the step grid marks the step shown).
  afterFrame: (() => void) | null = null;

  constructor(
    core: Core,
    canvas: HTMLCanvasElement,
    private readonly speed: () => number,
    private readonly afterglow: () => number,
    private readonly showing: () => boolean,
  ) {
    this.core = core;
    this.canvas = canvas;
    // Desynchronized: a frame goes to the screen without a commit of the whole page, which
    // halves what playing costs the page's main thread.
    this.context = canvas.getContext('2d', { alpha: false, desynchronized: true })!;
    canvas.height = core.page.lampHeight();
    new ResizeObserver(() => this.fit()).observe(canvas.parentElement!);
    this.fit();
  }

  // The canvas takes the page's width in CSS pixels; the core draws that many.
  private fit(): void {
    const width = Math.max(1, Math.floor(this.canvas.parentElement!.clientWidth));
    if (width === this.canvas.width && this.image) return;
    this.canvas.width = width;
    this.canvas.height = this.core.page.lampHeight();
    this.image = null;
    if (this.showing()) this.draw(true);
  }

  // Draws what changed since the last frame (everything when `whole`). The picture is the
  // core's own pixels, not a copy; a new view is taken when the core's memory grew (which
  // empties the old one) or the width changed.
  draw(whole = false): void {
    const page = this.core.page;
    const width = this.canvas.width;
    const changed = page.draw(width);
    if (!this.image || this.image.width !== width || this.image.data.byteLength === 0) {
      const pixels = page.pixels();
      this.image = new ImageData(
        new Uint8ClampedArray(pixels.buffer as ArrayBuffer, pixels.byteOffset, pixels.length),
        width,
        this.canvas.height,
      );
      whole = true;
    }
    if (whole) {
      this.context.putImageData(this.image, 0, 0);
    } else if (changed > 0) {
      const [x, y, w, h] = page.changedRect();
      this.context.putImageData(this.image, 0, 0, x, y, w, h);
    }
  }

  // One frame of the timer at `now` milliseconds.
  frame(now: number): void {
    const showing = this.showing();
    this.core.page.tick(this.speed(), this.afterglow(), now, showing);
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
