// The published site's speed, as scripts/lighthouse.sh runs it: serves the site folder with
// compression on 127.0.0.1 (serve.mjs), runs Lighthouse on it in Debian's chromium (mobile
// with its default throttling, then desktop; each N/2 times, the median run reported) and
// prints the scores and the timings; then loads the page N times with the CPU slowed 4 times
// (no network throttling) and prints the median of when the first lamps were drawn (the
// page's own `blinkcheckTimings`). Figures only: nothing here passes or fails.
//
//   node measure.mjs SITE_DIR [--runs N]      (default 9)
import { fork } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import puppeteer from 'puppeteer-core';

const site = resolve(process.argv[2] ?? '');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 9;

// The site is served by a process of its own, so that the work of Lighthouse and the
// browser driver here never holds up a response.
const server = fork(join(dirname(fileURLToPath(import.meta.url)), 'serve.mjs'), [site], {
  stdio: ['ignore', 'inherit', 'inherit', 'ipc'],
});
const served = await new Promise((done, fail) => {
  server.once('message', done);
  server.once('exit', (code) => fail(new Error(`serve.mjs ended (${code})`)));
});
const url = `http://127.0.0.1:${served.port}/`;
console.log(`site: ${site}`);
console.log(
  `  ${served.files.length} files, ${(served.total.plain / 1024).toFixed(0)} KB, ` +
    `${(served.total.gzip / 1024).toFixed(0)} KB gzipped, ${(served.total.br / 1024).toFixed(0)} KB brotli`,
);
for (const f of served.files)
  console.log(
    `  ${f.path.padEnd(32)} ${(f.plain / 1024).toFixed(1).padStart(7)} KB` +
      (f.br ? `  br ${(f.br / 1024).toFixed(1).padStart(6)} KB` : ''),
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

// A score moves by several points from one run to the next: each form factor is run
// `audits` times and the run of the median performance score reported (as Lighthouse's
// own advice on variability has it).
const audits = Math.max(1, Math.ceil(runs / 2));
async function medianAudit(config) {
  const results = [];
  for (let i = 0; i < audits; ++i) results.push(await audit(config));
  results.sort((a, b) => a.categories.performance.score - b.categories.performance.score);
  const scores = results.map((r) => Math.round(r.categories.performance.score * 100));
  return { lhr: results[Math.floor(results.length / 2)], scores };
}
for (const [name, config] of [
  ['mobile', undefined],
  ['desktop', desktopConfig],
]) {
  const { lhr, scores } = await medianAudit(config);
  report(`${name}, the median of ${audits} runs (performance ${scores.join(' ')})`, lhr);
}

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
      await page.evaluate(() => {
        // When the page's first byte came (after the browser's own start and the server).
        const response = performance.getEntriesByType('navigation')[0]?.responseStart ?? 0;
        return {
          ...window.blinkcheckTimings,
          blocking: window.longTasks.reduce((sum, d) => sum + Math.max(0, d - 50), 0),
          longest: Math.max(0, ...window.longTasks),
          response,
          lampsAfterResponse: window.blinkcheckTimings.firstLamps - response,
          // When the page was first painted.
          paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? 0,
        };
      }),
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
  `  first byte ${median('response').toFixed(0)}, first paint ${median('paint').toFixed(0)}; ` +
    `lamps ${median('lampsAfterResponse').toFixed(0)} after the first byte; ` +
    `fastest load's lamps ${Math.min(...firsts.map((t) => t.firstLamps)).toFixed(0)}`,
);
console.log(
  `  main thread blocked ${median('blocking').toFixed(0)} ms in the first 6 s, ` +
    `longest task ${median('longest').toFixed(0)} ms`,
);
server.kill();
