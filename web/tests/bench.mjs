// The page's benchmarks beside the same cases run natively, in one run: default-text
// compile, a 16 Mi-step expansion and one lamp frame as ratios to native; the time from
// loading to the first lamps; the page's size, plain and gzipped.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launch, openPage, pagePath } from './browser.mjs';

const native = JSON.parse(execFileSync(process.env.BLINKCHECK_NATIVE_BENCH ?? 'web_native_bench', { encoding: 'utf8' }));
const browser = await launch();
try {
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const { page } = await openPage(browser);
    const t = await page.evaluate(() => window.blinkcheckTimings);
    if (i === 0) console.log(`load stages (ms): script ${t.scriptStart.toFixed(0)}, core ${t.coreLoaded.toFixed(0)}, lamps ${t.firstLamps.toFixed(0)}`);
    loads.push(t.firstLamps);
    await page.close();
  }
  const { page } = await openPage(browser);
  // The share of a core the page's main thread takes while it plays (5 s).
  const before = await page.metrics();
  await new Promise((r) => setTimeout(r, 5000));
  const afterPlaying = await page.metrics();
  const busy = (afterPlaying.TaskDuration - before.TaskDuration) / (afterPlaying.Timestamp - before.Timestamp);
  const web = await page.evaluate(() => window.blinkcheckBench());
  const size = readFileSync(pagePath);
  const row = (name, key) => console.log(
    `${name.padEnd(22)} page ${web[key].toFixed(4).padStart(10)} ms  native ${native[key].toFixed(4).padStart(10)} ms  ratio ${(web[key] / native[key]).toFixed(2)}`);
  row('default-text compile', 'compileMs');
  row('16 Mi-step expansion', 'expandMs');
  row('one lamp frame', 'frameMs');
  loads.sort((a, b) => a - b);
  console.log(`first lamps            median ${loads[2].toFixed(0)} ms (of ${loads.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`playing                ${(busy * 100).toFixed(2)} % of a core (main thread, 5 s)`);
  console.log(`page size              ${size.length} bytes, ${gzipSync(size, { level: 9 }).length} gzipped`);
} finally {
  await browser.close();
}
