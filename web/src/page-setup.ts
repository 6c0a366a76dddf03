// What the build wrote into the page about where it runs (web/build.mjs, the "page-setup"
// element): the published page's address, which links made from a local file point to, and
// in the published site (build-web/site/) the names of the files the page loads beside it.
// The single file has no site files: everything it needs is inside it.

export interface SiteFiles {
  // The page's core (without the exporters), compiled while it downloads.
  wasm: string;
  // The second core's worker: the full core's script and src/worker.ts, and that core's
  // wasm, which each worker fetches.
  worker: string;
  workerWasm: string;
  // The editor's script (CodeMirror), loaded once the first lamps show.
  editor: string;
  serviceWorker: string;
}

export interface PageSetup {
  published: string | null;
  site: SiteFiles | null;
}

let setup: PageSetup | null = null;

// The page's setup; a page without the element (as no build makes it) has neither.
export function pageSetup(): PageSetup {
  if (!setup) {
    const text = document.getElementById('page-setup')?.textContent;
    const read = text ? (JSON.parse(text) as Partial<PageSetup>) : {};
    setup = { published: read.published || null, site: read.site ?? null };
  }
  return setup;
}
