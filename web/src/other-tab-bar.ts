// The bar of another tab's change to the remembered text: そのテキストを読み込む takes the
// other tab's newest text (as a change that can be undone), このタブのテキストを残す writes
// this tab's over it.

export class OtherTabBar {
  constructor(
    private readonly bar: HTMLElement,
    take: HTMLElement,
    keep: HTMLElement,
    onTake: () => void,
    onKeep: () => void,
  ) {
    take.addEventListener('click', () => {
      this.hide();
      onTake();
    });
    keep.addEventListener('click', () => {
      this.hide();
      onKeep();
    });
  }

  show(): void {
    this.bar.hidden = false;
  }

  hide(): void {
    this.bar.hidden = true;
  }
}
