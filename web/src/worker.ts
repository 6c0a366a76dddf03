// The page's second core, in a Web Worker (see second-core.ts for how it is made and asked):
// the long work, so the page keeps answering while it runs. Decoding a file, listing,
// compiling and checking a long text, and every export. Each request {id, op, ...} gets
// {id, result}; a long one also {id, progress: [done, total]} now and then; a request the
// core could not carry out (it threw or aborted) gets {id, failure: reason}, and the page
// then replaces this worker. There is no cancel message: the page ends the worker, which
// stops the work wherever it is.

import { Zip, ZipDeflate, ZipPassThrough } from 'fflate';
import { compiledCore } from './core-code';
import {
  createModule,
  setPageText,
  unitsToString,
  type ExportLook,
  type CoreCode,
  type FullModule,
  type PageBinding,
} from './core';

interface Scope {
  postMessage(message: unknown, transfer?: Transferable[]): void;
  onmessage: ((e: MessageEvent) => void) | null;
}
const scope = self as unknown as Scope;

export type Request =
  | { op: 'decode'; bytes: Uint8Array; name: string }
  | { op: 'compile'; text: string; start: number }
  | { op: 'titles'; text: string }
  | { op: 'check'; text: string; speed: number; afterglow: number }
  | {
      op: 'animation';
      pattern: Uint8Array;
      lampCount: number;
      name: string;
      format: number;
      look: ExportLook;
    }
  | { op: 'chart'; pattern: Uint8Array; lampCount: number; name: string }
  | { op: 'all'; text: string; extension: string; look: ExportLook; maxTotalBytes: number };

// The first message carries the full core's code: the single file's bytes, or the address of
// the site's wasm file.
let modulePromise: Promise<FullModule> | null = null;
let page: PageBinding | null = null;
let pageText: string | null = null;

// The text the core lists and compiles; set again only when it changed.
function useText(p: PageBinding, text: string): void {
  if (text !== pageText) {
    setPageText(p, text);
    pageText = text;
  }
}

function usePattern(p: PageBinding, pattern: Uint8Array, lampCount: number, name: string): void {
  p.patternBuffer(pattern.length).set(pattern);
  p.adopt(lampCount, name);
}

// The archive's bytes are moved into a blob in pieces of this size.
const zipPiece = 8 << 20;

// Reports progress at most every 100 ms, and never cancels (the page ends the worker).
function progressOf(id: number): (done: number, total: number) => boolean {
  let last = 0;
  return (done, total) => {
    const now = performance.now();
    if (now - last >= 100) {
      last = now;
      scope.postMessage({ id, progress: [done, total] });
    }
    return true;
  };
}

function run(core: FullModule, p: PageBinding, id: number, r: Request): [unknown, Transferable[]] {
  switch (r.op) {
    case 'decode': {
      p.fileBuffer(r.bytes.length).set(r.bytes);
      const d = p.decodeFile(r.name);
      return [
        d.ok
          ? {
              ok: true,
              text: unitsToString(d.text),
              undecodableRow: d.undecodableRow,
              zeroByteRow: d.zeroByteRow,
            }
          : d,
        [],
      ];
    }
    case 'compile': {
      useText(p, r.text);
      const c = p.compileDetached(r.start);
      const pattern = (c.pattern ?? new Uint8Array()).slice();
      return [{ ...c, pattern }, [pattern.buffer]];
    }
    case 'titles':
      useText(p, r.text);
      return [p.titles(), []];
    case 'check':
      useText(p, r.text);
      return [p.check(r.speed, r.afterglow, progressOf(id)), []];
    case 'animation': {
      usePattern(p, r.pattern, r.lampCount, r.name);
      const e = core.exportAnimation(p, r.format, r.look, progressOf(id));
      if (!e.ok) return [e, []];
      const bytes = e.bytes.slice();
      return [{ ok: true, bytes }, [bytes.buffer]];
    }
    case 'chart': {
      usePattern(p, r.pattern, r.lampCount, r.name);
      const e = p.chartSvg();
      if (!e.ok) return [e, []];
      const bytes = e.bytes.slice();
      return [{ ok: true, bytes }, [bytes.buffer]];
    }
    case 'all': {
      useText(p, r.text);
      // The archive is streamed into blobs a piece at a time, which the browser may keep on
      // disk: no more than the core's cap on the files is ever held.
      const parts: Blob[] = [];
      let pending: Uint8Array[] = [];
      let pendingBytes = 0;
      const flush = () => {
        if (pending.length > 0) {
          parts.push(new Blob(pending as BlobPart[]));
          pending = [];
          pendingBytes = 0;
        }
      };
      const zip = new Zip((error, chunk, final) => {
        if (error) throw error;
        pending.push(chunk);
        pendingBytes += chunk.length;
        if (pendingBytes >= zipPiece || final) flush();
      });
      let count = 0;
      // Pictures are compressed already; the charts' text is not.
      const e = core.exportAll(
        p,
        r.extension,
        r.look,
        r.maxTotalBytes,
        (name, bytes) => {
          const entry =
            r.extension === 'svg' ? new ZipDeflate(name, { level: 6 }) : new ZipPassThrough(name);
          zip.add(entry);
          entry.push(bytes.slice(), true);
          ++count;
        },
        progressOf(id),
      );
      // Stopped at the cap, the files made so far still make a whole archive, as the CLI
      // leaves the files it wrote; the reason goes with it.
      if (!e.ok && (e.cancelled || !e.failures)) return [e, []];
      zip.end();
      flush();
      return [
        {
          ok: true,
          zip: new Blob(parts, { type: 'application/zip' }),
          failures: e.failures,
          count,
          stopped: e.ok ? undefined : e.error,
        },
        [],
      ];
    }
  }
}

type Message = { wasm: CoreCode | string } | { wasm?: undefined; id: number; request: Request };

async function answer(message: Message): Promise<void> {
  if (message.wasm !== undefined) {
    const code = message.wasm;
    modulePromise = (typeof code === 'string' ? compiledCore(code) : Promise.resolve(code)).then(
      (c) => createModule(c) as Promise<FullModule>,
    );
    return;
  }
  const { id, request } = message;
  try {
    const module = await modulePromise!;
    page ??= new module.Page();
    const [result, transfer] = run(module, page, id, request);
    scope.postMessage({ id, result }, transfer);
  } catch (error) {
    scope.postMessage({ id, failure: String(error) });
  }
}

scope.onmessage = (e: MessageEvent<Message>) => {
  void answer(e.data);
};
