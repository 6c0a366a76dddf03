// The published site's service worker (build-web/site/sw.js): keeps this build's files in a
// cache of its own and answers the page's requests from it, so the page starts without a
// network once it has been opened. A newly published site has a new worker, its version
// being the hash of the files: it fills a new cache, takes over at once and drops the old
// one, so the next start of the page is the new page; a page already open keeps what it
// loaded.

// Set by web/build.mjs: the files' hash, and the files, relative to this worker ("./" is
// the page).
declare const siteVersion: string;
declare const siteFiles: string[];

interface LifecycleEvent extends Event {
  waitUntil(done: Promise<unknown>): void;
}
interface RequestEvent extends LifecycleEvent {
  request: Request;
  respondWith(response: Promise<Response>): void;
}
interface WorkerScope {
  registration: { scope: string };
  skipWaiting(): Promise<void>;
  clients: { claim(): Promise<void> };
  addEventListener(type: 'install' | 'activate', listener: (e: LifecycleEvent) => void): void;
  addEventListener(type: 'fetch', listener: (e: RequestEvent) => void): void;
}
const scope = self as unknown as WorkerScope;

// Caches are named by the site's address as well: two sites on one origin keep their own.
const prefix = `blinkcheck ${scope.registration.scope} `;
const current = prefix + siteVersion;
const scopePath = new URL(scope.registration.scope).pathname;

scope.addEventListener('install', (e) => {
  // Revalidated, never taken unasked from the browser's cache: the page and the manifest
  // keep their names from one build to the next.
  e.waitUntil(
    caches
      .open(current)
      .then((cache) => cache.addAll(siteFiles.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => scope.skipWaiting()),
  );
});

scope.addEventListener('activate', (e) => {
  e.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(
          keys.filter((k) => k.startsWith(prefix) && k !== current).map((k) => caches.delete(k)),
        ),
      )
      .then(() => scope.clients.claim()),
  );
});

scope.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // The page under any query (a share link's text is in the fragment, which is never sent).
  const page =
    request.mode === 'navigate' &&
    (url.pathname === scopePath || url.pathname === `${scopePath}index.html`);
  e.respondWith(
    caches
      .open(current)
      .then(async (cache) => (await cache.match(page ? './' : request)) ?? fetch(request)),
  );
});
