// Long jobs' progress: each job that takes more than about 200 ms gets a line of its own,
// with its label, a bar (without a value until the job reports one) and, where the job can
// stop, its own cancel button (Esc on the line too). Lines come and go independently, so one
// job never hides another's progress or cancel.

const showAfterMs = 200;

export class JobProgress {
  constructor(
    private readonly box: HTMLElement,
    // The cancel button's word, asked for only when a job's line is made.
    private readonly cancelWord: () => string,
  ) {}

  // Runs `work` with a progress report and an AbortSignal that the job's cancel button (shown
  // when `cancellable`) aborts.
  async run<T>(
    label: string,
    work: (report: (done: number, total: number) => void, signal: AbortSignal) => Promise<T>,
    cancellable = true,
  ): Promise<T> {
    const controller = new AbortController();
    const line = document.createElement('div');
    line.className = 'job';
    line.setAttribute('role', 'group');
    const text = document.createElement('span');
    text.className = 'job-label';
    text.textContent = label;
    text.id = `job-${Math.random().toString(36).slice(2)}`;
    line.setAttribute('aria-labelledby', text.id);
    const bar = document.createElement('progress');
    bar.setAttribute('aria-labelledby', text.id);
    line.append(text, bar);
    let cancel: HTMLButtonElement | null = null;
    if (cancellable) {
      cancel = document.createElement('button');
      cancel.type = 'button';
      cancel.textContent = this.cancelWord();
      cancel.addEventListener('click', () => controller.abort());
      line.append(cancel);
      line.addEventListener('keydown', (e) => {
        if (e.key === 'Escape') {
          e.preventDefault();
          controller.abort();
        }
      });
    }
    const before = document.activeElement as HTMLElement | null;
    const show = window.setTimeout(() => {
      this.box.append(line);
      this.box.hidden = false;
      // Not while the user types or picks elsewhere: that goes on undisturbed.
      if (cancel && !document.activeElement?.closest('.cm-editor, input, select, textarea'))
        cancel.focus();
    }, showAfterMs);
    try {
      return await work((done, total) => {
        if (total > 0) {
          bar.max = total;
          bar.value = done;
        }
      }, controller.signal);
    } finally {
      window.clearTimeout(show);
      const hadFocus = line.contains(document.activeElement);
      line.remove();
      this.box.hidden = this.box.childElementCount === 0;
      if (hadFocus) before?.focus();
    }
  }
}
