// The published site's speed, as scripts/lighthouse.sh runs it: serves the site folder with
// compression on 127.0.0.1, runs Lighthouse on it in Debian's chromium (mobile with its
// default throttling, then desktop) and prints the scores and the timings; then loads the
// page with the CPU slowed 4 times (no network throttling) and prints when the first lamps
// were drawn (the page's own `blinkcheckTimings`). Figures only: nothing here passes or fails.
//
//   node measure.mjs SITE_DIR [--runs N]
import { createServer } from 'node:http';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { extname, join, relative, resolve } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import puppeteer from 'puppeteer-core';

const site = resolve(process.argv[2] ?? '');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const compressible = new Set(['.html', '.js', '.wasm', '.webmanifest', '.svg']);

// Every file of the site, read once, with its compressed forms.
const files = new Map();
const walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      walk(path);
      continue;
    }
    const plain = readFileSync(path);
    const packed = compressible.has(extname(path));
    files.set(`/${relative(site, path)}`, {
      type: types[extname(path)] ?? 'application/octet-stream',
      plain,
      br: packed ? brotliCompressSync(plain) : null,
      gzip: packed ? gzipSync(plain, { level: 9 }) : null,
      // Files named by their hash never change; the others are asked again each time.
      immutable: /\.[0-9a-f]{12}\./.test(name),
    });
  }
};
walk(site);
if (!files.has('/index.html')) {
  console.error(`${site}: no index.html (build it with scripts/build-web.sh)`);
  process.exit(2);
}

const server = createServer((request, response) => {
  let path = new URL(request.url, 'http://host').pathname;
  if (path.endsWith('/')) path += 'index.html';
  const file = files.get(path);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const accepted = String(request.headers['accept-encoding'] ?? '');
  const encoding =
    file.br && /\bbr\b/.test(accepted)
      ? 'br'
      : file.gzip && /\bgzip\b/.test(accepted)
        ? 'gzip'
        : null;
  const headers = {
    'Content-Type': file.type,
    'Cache-Control': file.immutable ? 'public, max-age=31536000, immutable' : 'no-cache',
    Vary: 'Accept-Encoding',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  response.writeHead(200, headers);
  response.end(encoding ? file[encoding] : file.plain);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const total = (key) => [...files.values()].reduce((sum, f) => sum + (f[key] ?? f.plain).length, 0);
console.log(`site: ${site}`);
console.log(
  `  ${files.size} files, ${(total('plain') / 1024).toFixed(0)} KB, ` +
    `${(total('gzip') / 1024).toFixed(0)} KB gzipped, ${(total('br') / 1024).toFixed(0)} KB brotli`,
);
for (const [path, f] of files)
  console.log(
    `  ${path.padEnd(32)} ${(f.plain.length / 1024).toFixed(1).padStart(7)} KB` +
      (f.br ? `  br ${(f.br.length / 1024).toFixed(1).padStart(6)} KB` : ''),
  );

const launch = () =>
  puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Root in a container has no user namespace for the sandbox.
    args: ['--no-sandbox', '--no-first-run', '--disable-extensions'],
  });

// One Lighthouse run in a fresh browser (no cache, no service worker from a run before).
async function audit(config) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const result = await lighthouse(
      url,
      {
        output: 'json',
        logLevel: 'error',
        onlyCategories: ['performance', 'accessibility', 'best-practices'],
      },
      config,
      page,
    );
    return result.lhr;
  } finally {
    await browser.close();
  }
}

function report(name, lhr) {
  const score = (id) => Math.round((lhr.categories[id].score ?? 0) * 100);
  const metric = (id) => lhr.audits[id]?.displayValue ?? '-';
  console.log(`\n${name} (Lighthouse ${lhr.lighthouseVersion})`);
  console.log(
    `  performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
      `best practices ${score('best-practices')}`,
  );
  console.log(
    `  FCP ${metric('first-contentful-paint')}, LCP ${metric('largest-contentful-paint')}, ` +
      `TBT ${metric('total-blocking-time')}, CLS ${metric('cumulative-layout-shift')}, ` +
      `SI ${metric('speed-index')}`,
  );
  const lcp = lhr.audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0];
  if (lcp?.node) console.log(`  LCP element: ${lcp.node.snippet}`);
  for (const shift of lhr.audits['layout-shifts']?.details?.items ?? [])
    console.log(`  layout shift ${shift.score.toFixed(3)}: ${shift.node?.snippet ?? '?'}`);
  // What kept a category below 100, with the page's elements it names.
  for (const id of ['accessibility', 'best-practices']) {
    for (const ref of lhr.categories[id].auditRefs) {
      const a = lhr.audits[ref.id];
      if (ref.weight === 0 || a.score === null || a.score === 1) continue;
      console.log(`  ${id}: ${a.id}: ${a.title}`);
      for (const item of a.details?.items ?? []) {
        const what = item.node?.snippet ?? item.description ?? item.source?.url ?? '';
        if (what) console.log(`    ${String(what).slice(0, 160)}`);
      }
    }
  }
  for (const id of ['bootup-time', 'mainthread-work-breakdown']) {
    if (lhr.audits[id]?.displayValue)
      console.log(`  ${lhr.audits[id].title}: ${lhr.audits[id].displayValue}`);
  }
}

report('mobile', await audit(undefined));
report('desktop', await audit(desktopConfig));

// The first lamps with the CPU slowed 4 times: each load in a fresh browser context (no
// cache, no service worker), the median of `runs`; and the main thread's long tasks in the
// first 6 s, as the time they blocked it (each one's time past 50 ms, as Lighthouse's TBT).
const browser = await launch();
const firsts = [];
try {
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push(e.duration);
      }).observe({ type: 'longtask', buffered: true });
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(url);
    await page.waitForFunction(
      () => window.blinkcheckTimings?.firstFrame !== undefined || window.blinkcheckTimings?.error,
      { timeout: 30000 },
    );
    await page.waitForFunction(() => performance.now() > 6000, { timeout: 30000 });
    firsts.push(
      await page.evaluate(() => ({
        ...window.blinkcheckTimings,
        blocking: window.longTasks.reduce((sum, d) => sum + Math.max(0, d - 50), 0),
        longest: Math.max(0, ...window.longTasks),
      })),
    );
    await context.close();
  }
} finally {
  await browser.close();
}
const median = (key) => {
  const values = firsts.map((t) => t[key]).sort((a, b) => a - b);
  return values[Math.floor(values.length / 2)];
};
console.log(`\nfirst lamps, CPU 4x slower, ${runs} loads (median, ms from navigation start):`);
console.log(
  `  script ${median('scriptStart').toFixed(0)}, core ${median('coreLoaded').toFixed(0)}, ` +
    `lamps ${median('firstLamps').toFixed(0)}, drawn frame ${median('firstFrame').toFixed(0)}`,
);
console.log(
  `  main thread blocked ${median('blocking').toFixed(0)} ms in the first 6 s, ` +
    `longest task ${median('longest').toFixed(0)} ms`,
);
server.close();
