// The page's second core: copies of the wasm core in Web Workers (worker.ts), for work long
// enough to stall the page: decoding a file, listing, compiling and checking a long text,
// exports. From file:// a worker cannot load a file, so each is made from a Blob of the
// core's own inline script (read from its element, so the page carries it once) and the
// worker's script, kept in a non-running element; the published site has that script as a
// file. Each worker gets the single file's core code (its bytes); on the site, where the
// page plays with a core without the exporters, the address of the full core's wasm.
//
// Every request carries its own AbortSignal. A queued request that is aborted never runs;
// a running one ends its worker, and a fresh worker takes the requests that wait. A worker
// that fails to start, or whose core aborts, is replaced, and only the request that met it
// fails (with the reason); the others run on the next worker.

import {
  loadedCoreCode,
  type ExportFailure,
  type ExportLook,
  type CheckEntry,
  type TextWarning,
  type CoreError,
  type Detached,
  type Result,
  type Title,
} from './core';
import { pageSetup } from './page-setup';
import type { Request } from './worker';

type Reply = { id: number; result?: unknown; progress?: [number, number]; failure?: string };
type Progress = (done: number, total: number) => void;

// What an aborted request resolves to.
export const cancelled = { ok: false as const, cancelled: true as const };
export type Cancelled = typeof cancelled;

// Texts longer than this (in UTF-16 units) are listed and compiled in the second core: the
// playing core takes about 65 ms per million units to read the text and compile it.
export const longText = 1 << 20;
// Workers at most: one can export while another loads or compiles.
const maxWorkers = 2;

export type Exported =
  | { ok: true; bytes: Uint8Array<ArrayBuffer> }
  | Cancelled
  | { ok: false; error: CoreError; cancelled?: undefined };
export type ExportedAll =
  | { ok: true; zip: Blob; failures: ExportFailure[]; count: number; stopped?: CoreError }
  | Exclude<Exported, { ok: true }>;
export type Checked =
  Result<{ summary: string; patterns: CheckEntry[]; warnings: TextWarning[] }> | Cancelled;

interface Job {
  id: number;
  request: Request;
  transfer: Transferable[];
  progress?: Progress;
  resolve: (value: unknown) => void;
  reject: (e: Error) => void;
  signal?: AbortSignal;
  slot?: Slot;
}
interface Slot {
  worker: Worker;
  job: Job | null;
}

// Why a worker stopped, as the page shows it.
function reasonOf(e: ErrorEvent | string): string {
  if (typeof e === 'string') return e;
  return e.message || 'Worker error';
}

export class SecondCore {
  private url: string | null = null;
  private nextId = 1;
  private readonly slots: Slot[] = [];
  private readonly queue: Job[] = [];

  // Runs `request`; resolves to its result, to `cancelled` once `signal` aborts, or rejects
  // with the reason when its worker failed.
  private ask<T>(
    request: Request,
    options: { signal?: AbortSignal; transfer?: Transferable[]; progress?: Progress } = {},
  ): Promise<T | Cancelled> {
    return new Promise<T | Cancelled>((resolve, reject) => {
      if (options.signal?.aborted) {
        resolve(cancelled);
        return;
      }
      const job: Job = {
        id: this.nextId++,
        request,
        transfer: options.transfer ?? [],
        progress: options.progress,
        resolve: resolve as (v: unknown) => void,
        reject,
        signal: options.signal,
      };
      options.signal?.addEventListener('abort', () => this.abort(job), { once: true });
      this.queue.push(job);
      this.dispatch();
    });
  }

  private abort(job: Job): void {
    const queued = this.queue.indexOf(job);
    if (queued >= 0) {
      this.queue.splice(queued, 1);
    } else if (job.slot) {
      this.retire(job.slot);
    } else {
      return; // already settled
    }
    job.slot = undefined;
    job.resolve(cancelled);
    this.dispatch();
  }

  // Hands waiting requests to idle workers, making workers up to the limit.
  private dispatch(): void {
    while (this.queue.length > 0) {
      let slot = this.slots.find((s) => s.job === null);
      if (!slot) {
        if (this.slots.length >= maxWorkers) return;
        try {
          slot = this.spawn();
        } catch (e) {
          const job = this.queue.shift()!;
          job.reject(new Error(String(e)));
          continue;
        }
      }
      const job = this.queue.shift()!;
      slot.job = job;
      job.slot = slot;
      slot.worker.postMessage({ id: job.id, request: job.request }, job.transfer);
    }
  }

  private spawn(): Slot {
    // The published site carries the worker's script as a file of its own.
    const site = pageSetup().site;
    if (!this.url && site) this.url = site.worker;
    if (!this.url) {
      const core = document.getElementById('core-script')!.textContent ?? '';
      const script = document.getElementById('worker-script')!.textContent ?? '';
      this.url = URL.createObjectURL(new Blob([core, '\n', script], { type: 'text/javascript' }));
    }
    const worker = new Worker(this.url);
    const slot: Slot = { worker, job: null };
    worker.onmessage = (e: MessageEvent<Reply>) => {
      const job = slot.job;
      if (!job || e.data.id !== job.id) return;
      if (e.data.progress) {
        job.progress?.(...e.data.progress);
        return;
      }
      slot.job = null;
      job.slot = undefined;
      if (e.data.failure !== undefined) {
        // The core threw or aborted: its memory can no longer be trusted.
        this.retire(slot);
        job.reject(new Error(e.data.failure));
      } else {
        job.resolve(e.data.result);
      }
      this.dispatch();
    };
    worker.onerror = (e) => {
      e.preventDefault();
      this.retire(slot);
      const job = slot.job;
      slot.job = null;
      if (job) {
        job.slot = undefined;
        job.reject(new Error(reasonOf(e)));
      }
      this.dispatch();
    };
    // On the site the page's core has no exporters: the worker loads the full one.
    worker.postMessage({
      wasm: site ? new URL(site.workerWasm, location.href).href : loadedCoreCode(),
    });
    this.slots.push(slot);
    return slot;
  }

  private retire(slot: Slot): void {
    slot.worker.terminate();
    const at = this.slots.indexOf(slot);
    if (at >= 0) this.slots.splice(at, 1);
  }

  decode(
    bytes: Uint8Array,
    name: string,
    signal?: AbortSignal,
  ): Promise<Result<{ text: string; undecodableRow?: number; zeroByteRow?: number }> | Cancelled> {
    return this.ask(
      { op: 'decode', bytes, name },
      { signal, transfer: [bytes.buffer as ArrayBuffer] },
    );
  }

  compile(
    text: string,
    start: number,
    signal?: AbortSignal,
  ): Promise<(Result<{ line: number }> & Partial<Detached>) | Cancelled> {
    return this.ask({ op: 'compile', text, start }, { signal });
  }

  titles(text: string, signal?: AbortSignal): Promise<Title[] | Cancelled> {
    return this.ask({ op: 'titles', text }, { signal });
  }

  // Every pattern of `text` as blinkcheck-cli check --speed `speed` --afterglow `afterglow`
  // reports it.
  check(
    text: string,
    speed: number,
    afterglow: number,
    progress: Progress,
    signal?: AbortSignal,
  ): Promise<Checked> {
    return this.ask({ op: 'check', text, speed, afterglow }, { signal, progress });
  }

  animation(
    pattern: Uint8Array,
    lampCount: number,
    name: string,
    format: number,
    look: ExportLook,
    progress: Progress,
    signal?: AbortSignal,
  ): Promise<Exported> {
    return this.ask(
      { op: 'animation', pattern, lampCount, name, format, look },
      { signal, progress },
    );
  }

  chart(
    pattern: Uint8Array,
    lampCount: number,
    name: string,
    signal?: AbortSignal,
  ): Promise<Exported> {
    return this.ask({ op: 'chart', pattern, lampCount, name }, { signal });
  }

  // Every pattern as one ZIP; maxTotalBytes caps the files' total size (below 0: the CLI's
  // cap).
  all(
    text: string,
    extension: string,
    look: ExportLook,
    maxTotalBytes: number,
    progress: Progress,
    signal?: AbortSignal,
  ): Promise<ExportedAll> {
    return this.ask({ op: 'all', text, extension, look, maxTotalBytes }, { signal, progress });
  }
}
