// The core's compiled code, which the page's first script starts loading before the page's
// own script runs: the published site's wasm file, fetched and compiled while it downloads
// (core-start.ts, in the page's head), or the single file's bytes, carried deflated and
// inflated at once (core-unpack.ts). Those scripts are bundled apart from the page's, so
// the code is handed over through the window.

// The code as a module is made from it: bytes, or a module already compiled. Either can be
// posted to a worker.
export type CoreCode = ArrayBuffer | WebAssembly.Module;

type CodeWindow = typeof globalThis & { blinkcheckCoreCode?: Promise<CoreCode> };
const shared = globalThis as CodeWindow;

// Hands the core's code over to the page (the first offer stands). A failure is reported
// by the page when it asks for the code, never before.
export function offerCoreCode(code: Promise<CoreCode>): void {
  code.catch(() => undefined);
  shared.blinkcheckCoreCode ??= code;
}

// The code offered; rejects when none was (a page the build did not make).
export function offeredCoreCode(): Promise<CoreCode> {
  return shared.blinkcheckCoreCode ?? Promise.reject(new Error('the page carries no core'));
}

// Compiles the site's wasm file while it downloads (a server that does not call it
// application/wasm gets it compiled once whole). Rejects when it cannot be fetched.
export async function compiledCore(url: string): Promise<WebAssembly.Module> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  if (response.headers.get('Content-Type')?.split(';')[0].trim() === 'application/wasm')
    return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}
