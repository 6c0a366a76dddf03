// What the page prints: on 設定 the editor's whole text with its line numbers (the editor
// itself only has the lines in view), on Disp the playing pattern's timing chart, the
// core's SVG (its name, circuits and steps) and the speed under it, on an A4 page across. The print-only parts are
// filled just before printing (beforeprint, or the print media query turning on); the
// page's style shows them, and nothing else, on paper.

import type { Core } from './core';

export class PrintOut {
  constructor(
    private readonly core: Core,
    private readonly onDisp: () => boolean,
    private readonly text: () => string,
    private readonly speed: HTMLInputElement,
    private readonly textPart: HTMLElement,
    private readonly chartPart: HTMLElement,
  ) {
    window.addEventListener('beforeprint', () => this.fill());
    matchMedia('print').addEventListener('change', (e) => {
      if (e.matches) this.fill();
    });
  }

  // Fills the part for the page on show and empties the other.
  fill(): void {
    const disp = this.onDisp();
    this.textPart.hidden = disp;
    this.chartPart.hidden = !disp;
    if (disp) {
      this.textPart.replaceChildren();
      this.fillChart();
    } else {
      this.chartPart.replaceChildren();
      this.fillText();
    }
  }

  // One list item per row: the list's numbers are the rows' numbers.
  private fillText(): void {
    const rows = this.text().split('\n');
    const list = document.createElement('ol');
    list.append(
      ...rows.map((row) => {
        const item = document.createElement('li');
        item.textContent = row.replace(/\r$/, '');
        return item;
      }),
    );
    this.textPart.replaceChildren(list);
  }

  private fillChart(): void {
    const page = this.core.page;
    const heading = document.createElement('p');
    heading.className = 'print-heading';
    heading.textContent = `${this.core.words('speed')} ${this.speed.value}`;
    const r = page.chartSvg();
    if (!r.ok) {
      const why = document.createElement('p');
      why.textContent = 'error' in r ? r.error.message : '';
      this.chartPart.replaceChildren(heading, why);
      return;
    }
    // The core's SVG, as a document of its own: markup from the user's text (the name) is
    // escaped by the core, and nothing in it runs.
    const svg = new DOMParser().parseFromString(new TextDecoder().decode(r.bytes), 'image/svg+xml');
    const chart = document.importNode(svg.documentElement, true);
    for (const s of chart.querySelectorAll('script, foreignObject')) s.remove();
    chart.setAttribute('class', 'print-chart-svg');
    this.chartPart.replaceChildren(chart, heading);
  }
}
