// 再生 / 一時停止 for the lamp row: a button beside the row, and Space while the row has the
// focus. Someone who asked their system for less motion gets the row paused on its first
// step, with a note that says so (the note shows from the page's first paint: its style
// follows the same media query); playing hides the note.

import type { LampView } from './lamps';

export const reducedMotion = () => matchMedia('(prefers-reduced-motion: reduce)').matches;

export class PlayPause {
  // `words` is the core's word table; `paused` tells the row's state to the row's label.
  constructor(
    private readonly lamps: LampView,
    private readonly button: HTMLButtonElement,
    row: HTMLElement,
    private readonly note: HTMLElement,
    private readonly words: (key: string) => string,
  ) {
    button.addEventListener('click', () => this.toggle());
    row.addEventListener('keydown', (e) => {
      if (e.key !== ' ' || e.repeat) return;
      e.preventDefault();
      this.toggle();
    });
  }

  // Shows the row's state on the button (called at every pause and play).
  show(paused: boolean): void {
    this.button.textContent = this.words(paused ? 'play' : 'pause');
    if (!paused) this.note.hidden = true;
  }

  private toggle(): void {
    this.lamps.setPaused(!this.lamps.isPaused());
  }
}
