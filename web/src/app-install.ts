// The page as an installed app, where it is published (build-web/site/): its service worker,
// which keeps the site's files for starting offline, and the pattern files the system opens
// with the installed page (the manifest's file_handlers), which arrive through launchQueue.

import type { FileHandle } from './files';

interface LaunchParams {
  files?: readonly FileHandle[];
}
type LaunchWindow = Window & {
  launchQueue?: { setConsumer(consumer: (params: LaunchParams) => void): void };
};

// Hands each pattern file the page was started with (or, once it runs, sent) to `open`;
// does nothing where the browser launches no files.
export function onLaunchedFiles(open: (handle: FileHandle) => void): void {
  (window as LaunchWindow).launchQueue?.setConsumer((params) => {
    const first = params.files?.[0];
    if (first) open(first);
  });
}

// Registers the site's service worker at `url`. Only pages served over http(s) have one; a
// page that cannot register it still works, online.
export function registerServiceWorker(url: string): void {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register(url).catch(() => undefined);
}
