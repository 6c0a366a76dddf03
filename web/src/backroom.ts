// The page's second core in a Web Worker (worker.ts), for work long enough to stall the
// page: decoding a file, compiling a long text, exports. From file:// a worker cannot load
// a file, so it is made from a Blob of the core's own inline script (read from its element,
// so the page carries it once) and the worker's script, kept in a non-running element.
// Cancelling ends the worker; the next request starts a new one.

import { wasmBinary, type CoreError, type Detached, type Result, type Title } from './core';
import type { Look, Request } from './worker';

type Reply = { id: number; result?: unknown; progress?: [number, number]; failure?: string };
interface Waiting { resolve: (value: unknown) => void; reject: (e: Error) => void; progress?: (done: number, total: number) => void; }

// What a cancelled request resolves to.
export const cancelled = { ok: false as const, cancelled: true as const };

// Texts longer than this (in UTF-16 units) are compiled in the worker: the playing core
// then takes about 65 ms per million units to read the text and compile it.
export const longText = 1 << 20;

export type Exported = { ok: true; bytes: Uint8Array<ArrayBuffer> } | typeof cancelled | { ok: false; error: CoreError; cancelled?: undefined };
export type ExportedAll = { ok: true; bytes: Uint8Array<ArrayBuffer>; failures: { line: number; message: string }[]; count: number } | Exclude<Exported, { ok: true }>;

export class Backroom {
  private worker: Worker | null = null;
  private url: string | null = null;
  private nextId = 1;
  private readonly waiting = new Map<number, Waiting>();

  private async start(): Promise<Worker> {
    if (this.worker) return this.worker;
    const code = wasmBinary();
    if (!this.url) {
      const core = document.getElementById('core-script')!.textContent ?? '';
      const script = document.getElementById('worker-script')!.textContent ?? '';
      this.url = URL.createObjectURL(new Blob([core, '\n', script], { type: 'text/javascript' }));
    }
    const worker = new Worker(this.url);
    worker.onmessage = (e: MessageEvent<Reply>) => {
      const w = this.waiting.get(e.data.id);
      if (!w) return;
      if (e.data.progress) { w.progress?.(...e.data.progress); return; }
      this.waiting.delete(e.data.id);
      if (e.data.failure !== undefined) w.reject(new Error(e.data.failure));
      else w.resolve(e.data.result);
    };
    worker.onerror = (e) => {
      e.preventDefault();
      this.stop((w) => w.reject(new Error(e.message || 'worker')));
    };
    worker.postMessage({ wasm: code });
    this.worker = worker;
    return worker;
  }

  private stop(settle: (w: Waiting) => void): void {
    this.worker?.terminate();
    this.worker = null;
    const all = Array.from(this.waiting.values());
    this.waiting.clear();
    all.forEach(settle);
  }

  private async ask<T>(request: Request, transfer: Transferable[] = [], progress?: (done: number, total: number) => void): Promise<T> {
    const id = this.nextId++;
    const worker = await this.start();
    return new Promise<T>((resolve, reject) => {
      this.waiting.set(id, { resolve: resolve as (v: unknown) => void, reject, progress });
      worker.postMessage({ id, request }, transfer);
    });
  }

  // Stops whatever runs; its requests resolve to `cancelled`.
  cancel(): void { this.stop((w) => w.resolve(cancelled)); }

  decode(bytes: Uint8Array, name: string): Promise<Result<{ text: string; undecodableRow?: number }> | typeof cancelled> {
    return this.ask({ op: 'decode', bytes, name }, [bytes.buffer as ArrayBuffer]);
  }

  compile(text: string, start: number): Promise<(Result<{ line: number }> & Partial<Detached>) | typeof cancelled> {
    return this.ask({ op: 'compile', text, start });
  }

  titles(text: string): Promise<Title[] | typeof cancelled> { return this.ask({ op: 'titles', text }); }

  animation(pattern: Uint8Array, lampCount: number, name: string, format: number, look: Look,
            progress: (done: number, total: number) => void): Promise<Exported> {
    return this.ask({ op: 'animation', pattern, lampCount, name, format, look }, [], progress);
  }

  chart(pattern: Uint8Array, lampCount: number, name: string): Promise<Exported> {
    return this.ask({ op: 'chart', pattern, lampCount, name });
  }

  all(text: string, extension: string, look: Look, progress: (done: number, total: number) => void): Promise<ExportedAll> {
    return this.ask({ op: 'all', text, extension, look }, [], progress);
  }
}

// The progress line: shown only for work that takes more than about 200 ms, with a bar
// (without a value until the work reports one) and, where the work can stop, a cancel
// button (Esc too).
export class Busy {
  constructor(private readonly box: HTMLElement, private readonly label: HTMLElement,
              private readonly bar: HTMLProgressElement, private readonly cancelButton: HTMLButtonElement) {
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' && !cancelButton.hidden) { e.preventDefault(); cancelButton.click(); }
    });
  }

  async run<T>(text: string, work: (report: (done: number, total: number) => void) => Promise<T>,
               cancel?: () => void): Promise<T> {
    const before = document.activeElement as HTMLElement | null;
    this.label.textContent = text;
    this.bar.removeAttribute('value');
    this.cancelButton.hidden = !cancel;
    this.cancelButton.onclick = cancel ?? null;
    const show = window.setTimeout(() => {
      this.box.hidden = false;
      if (cancel) this.cancelButton.focus();
    }, 200);
    try {
      return await work((done, total) => {
        if (total > 0) { this.bar.max = total; this.bar.value = done; }
      });
    } finally {
      window.clearTimeout(show);
      const hadFocus = this.box.contains(document.activeElement);
      this.box.hidden = true;
      if (hadFocus) before?.focus();
    }
  }
}
