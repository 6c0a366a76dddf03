// The page's benchmarks beside the same cases run natively, in one run: default-text
// compile, a 16 Mi-step expansion, one lamp frame, the default pattern's GIF export, a
// step grid toggle of a 10,000-step pattern and a share link's round trip (made and read
// back) for a 10,000-line text as ratios to native; a grid toggle in the page itself, from
// the click to the next frame; the time from loading to the first lamps; the page's size,
// plain and gzipped.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openPage, pagePath, tempFolder, loadFile, tab } from './browser.mjs';

// 10,000 lines of patterns as people write them: titles, loops, steps in several
// notations, comments.
function tenThousandLines() {
  const lines = [];
  for (let p = 0; lines.length < 10000; ++p) {
    lines.push(`*8 パターン${p} 流れと点滅`, '; 左から右へ', 'LOOP 3');
    for (let i = 0; i < 12; ++i)
      lines.push(`  ${((p * 37 + i * 11) & 0xff).toString(2).padStart(8, '0')}B`);
    lines.push('END', `$${(p & 0xff).toString(16).toUpperCase().padStart(2, '0')}`, '0FFH', '0');
  }
  return lines.slice(0, 10000).join('\n') + '\n';
}

const nativeBench = process.env.BLINKCHECK_NATIVE_BENCH ?? 'web_native_bench';
const native = JSON.parse(execFileSync(nativeBench, { encoding: 'utf8' }));
const linkText = tenThousandLines();
const linkFile = join(tempFolder(), 'link.txt');
writeFileSync(linkFile, linkText);
Object.assign(
  native,
  JSON.parse(execFileSync(nativeBench, ['--link', linkFile], { encoding: 'utf8' })),
);
const browser = await launch();
try {
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const { page } = await openPage(browser);
    const t = await page.evaluate(() => window.blinkcheckTimings);
    if (i === 0)
      console.log(
        `load stages (ms): script ${t.scriptStart.toFixed(0)}, core ${t.coreLoaded.toFixed(0)}, lamps ${t.firstLamps.toFixed(0)}`,
      );
    loads.push(t.firstLamps);
    await page.close();
  }
  const { page } = await openPage(browser, {
    beforeLoad: (p) =>
      p.evaluateOnNewDocument(() => {
        window.blinkcheckBenchHooks = true;
      }),
  });
  // The share of a core the page's main thread takes while it plays (5 s).
  const before = await page.metrics();
  await new Promise((r) => setTimeout(r, 5000));
  const afterPlaying = await page.metrics();
  const busy =
    (afterPlaying.TaskDuration - before.TaskDuration) / (afterPlaying.Timestamp - before.Timestamp);
  const web = await page.evaluate(() => window.blinkcheckBench());
  // The best of 20, as natively.
  let link = { ms: Infinity };
  for (let i = 0; i < 20; ++i) {
    const r = await page.evaluate((t) => window.blinkcheckLinkBench(t), linkText);
    if (r.ms < link.ms) link = r;
  }
  web.linkMs = link.ms;
  // A cell of a 10,000-step pattern (a line each) clicked in the page: the core's edit, the
  // editor's change, the compile, the grid mapped and drawn again, then the next frame.
  const stepsFile = join(tempFolder(), 'steps.txt');
  const stepRows = ['*8 10,000 steps'];
  for (let i = 0; i < 10000; ++i) stepRows.push(`  ${i % 3 ? '01001101' : '10110010'}B`);
  writeFileSync(stepsFile, stepRows.join('\r\n') + '\r\n');
  const { page: gridPage } = await openPage(browser, { withoutPickers: true });
  await loadFile(gridPage, stepsFile);
  await (await tab(gridPage, 'Disp')).click();
  await gridPage.focus('#selector');
  await gridPage.select('#selector', '0');
  await gridPage.waitForSelector('#step-grid button[data-step]');
  const toggle = await gridPage.evaluate(async () => {
    const handled = [];
    const framed = [];
    for (let i = 0; i < 40; ++i) {
      const buttons = document.querySelectorAll('#step-grid button[data-step]');
      const target = buttons[(i * 7) % buttons.length];
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const began = performance.now();
      const at = { bubbles: true, button: 0, buttons: 1, pointerType: 'mouse', isPrimary: true };
      target.dispatchEvent(new PointerEvent('pointerdown', at));
      target.dispatchEvent(new PointerEvent('pointerup', { ...at, buttons: 0 }));
      target.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
      void document.body.getBoundingClientRect();
      handled.push(performance.now() - began);
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      framed.push(performance.now() - began);
    }
    const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
    return { handledMs: median(handled), framedMs: median(framed) };
  });
  const size = readFileSync(pagePath);
  const row = (name, key) =>
    console.log(
      `${name.padEnd(22)} page ${web[key].toFixed(4).padStart(10)} ms  native ${native[key].toFixed(4).padStart(10)} ms  ratio ${(web[key] / native[key]).toFixed(2)}`,
    );
  row('default-text compile', 'compileMs');
  row('16 Mi-step expansion', 'expandMs');
  row('one lamp frame', 'frameMs');
  row('GIF export', 'gifMs');
  console.log(
    `GIF export             ${(web.gifCycleMs / web.gifMs).toFixed(1)}× real time in the page (a ${web.gifCycleMs} ms cycle)`,
  );
  row('grid toggle (core)', 'toggleMs');
  console.log(
    `grid toggle in page    median ${toggle.handledMs.toFixed(2)} ms handled and laid out, ${toggle.framedMs.toFixed(2)} ms to the next frame (10,000 steps)`,
  );
  row('link round trip', 'linkMs');
  console.log(
    `link for 10,000 lines  ${link.linkLength} characters of address (${Buffer.byteLength(linkText)} bytes of text)`,
  );
  loads.sort((a, b) => a - b);
  console.log(
    `first lamps            median ${loads[2].toFixed(0)} ms (of ${loads.map((x) => x.toFixed(0)).join(', ')})`,
  );
  console.log(`playing                ${(busy * 100).toFixed(2)} % of a core (main thread, 5 s)`);
  console.log(
    `page size              ${size.length} bytes, ${gzipSync(size, { level: 9 }).length} gzipped`,
  );
} finally {
  await browser.close();
}
