// The two pages, "Disp" and "設定", as ARIA tabs: click or arrow keys switch them, and each
// switch is reported (the window compiles on every tab change).

export class Tabs {
  private readonly tabs: HTMLElement[];
  private readonly onSwitch: (index: number) => void;

  constructor(list: HTMLElement, onSwitch: (index: number) => void) {
    this.tabs = Array.from(list.querySelectorAll<HTMLElement>('[role="tab"]'));
    this.onSwitch = onSwitch;
    this.tabs.forEach((tab, i) => {
      tab.addEventListener('click', () => this.select(i, true));
      tab.addEventListener('keydown', (e) => {
        const n = this.tabs.length;
        const to =
          e.key === 'ArrowRight'
            ? (i + 1) % n
            : e.key === 'ArrowLeft'
              ? (i + n - 1) % n
              : e.key === 'Home'
                ? 0
                : e.key === 'End'
                  ? n - 1
                  : -1;
        if (to < 0) return;
        e.preventDefault();
        this.select(to, true);
        this.tabs[to].focus();
      });
    });
  }

  current(): number {
    return this.tabs.findIndex((t) => t.getAttribute('aria-selected') === 'true');
  }

  // Shows page `index`; `byUser` reports the switch when the page changed.
  select(index: number, byUser: boolean): void {
    const changed = index !== this.current();
    this.tabs.forEach((tab, i) => {
      const on = i === index;
      tab.setAttribute('aria-selected', String(on));
      tab.tabIndex = on ? 0 : -1;
      document.getElementById(tab.getAttribute('aria-controls')!)!.hidden = !on;
    });
    if (changed && byUser) this.onSwitch(index);
  }
}
