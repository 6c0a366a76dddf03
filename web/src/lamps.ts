// The Disp page's lamp row: the core's 22 ms tick and its pixels drawn into a canvas that
// spans the page's width (n + 1 lamps, the last one cut). A test-only virtual clock
// (?clock=virtual) ticks only when asked, so a test can line the page up with an export.

import type { Core } from './core';

export class LampView {
  private readonly core: Core;
  private readonly canvas: HTMLCanvasElement;
  private readonly context: CanvasRenderingContext2D;
  private image: ImageData | null = null;
  private timer = 0;

  constructor(core: Core, canvas: HTMLCanvasElement,
              private readonly speed: () => number,
              private readonly afterglow: () => number,
              private readonly showing: () => boolean) {
    this.core = core;
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false })!;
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

  // Draws what changed since the last frame (everything when `whole`).
  draw(whole = false): void {
    const page = this.core.page;
    const width = this.canvas.width;
    const rect = page.draw(width);
    const pixels = page.pixels();
    if (!this.image || this.image.width !== width) {
      this.image = new ImageData(width, this.canvas.height);
      whole = true;
    }
    if (whole || rect.w > 0) {
      this.image.data.set(pixels);
      if (whole) this.context.putImageData(this.image, 0, 0);
      else this.context.putImageData(this.image, 0, 0, rect.x, rect.y, rect.w, rect.h);
    }
  }

  // One frame of the timer at `now` milliseconds.
  frame(now: number): void {
    const showing = this.showing();
    this.core.page.tick(this.speed(), this.afterglow(), now, showing);
    if (showing) this.draw();
  }

  // Plays in real time: a frame every 22 ms, as the window's timer.
  start(): void {
    const ms = this.core.sliders.frameMs;
    this.core.page.reset(performance.now());
    this.timer = window.setInterval(() => this.frame(performance.now()), ms);
  }

  stop(): void { window.clearInterval(this.timer); }
}
