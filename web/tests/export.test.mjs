// The page's exports against blinkcheck-cli's: the playing pattern as GIF, WebP and PNG,
// its chart as SVG, and every pattern as one ZIP of the files render --all writes; byte for
// byte. A cancelled export downloads nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync } from 'fflate';
import {
  launch,
  openPage,
  tempFolder,
  cliPath,
  button,
  tab,
  typeText,
  alertText,
  downloadsOf,
  waitForFile,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The page with its downloads going to a folder of their own.
async function openWithDownloads({ virtualClock = false } = {}) {
  const context = await browser.createBrowserContext();
  const { page, errors } = await openPage(browser, { context, withoutPickers: true, virtualClock });
  const downloads = await downloadsOf(page, context);
  return { page, errors, downloads, close: () => context.close() };
}

// Byte for byte: the GIF palette's order is deterministic, so any difference is a fault.
function assertSameBytes(got, want, what) {
  assert.ok(
    got.equals(want),
    `${what} equals the CLI's byte for byte (${got.length} against ${want.length} bytes)`,
  );
}

// Opens the export dialog (chart or animation), makes the choices and saves; returns the
// file name the dialog proposed.
async function exportWith(
  page,
  { chart = false, format, all = false, background = 'blue', whole = false },
) {
  await (await button(page, chart ? 'タイミングチャートを保存…' : 'アニメーションを保存…')).click();
  await page.waitForSelector('#export[open]');
  await page.select('#export-format', format);
  if (!chart) await page.select('#export-background', background);
  const tick = (box, on) => {
    if (box.checked !== on) box.click();
  };
  await page.$eval('#export-all', tick, all);
  if (!chart) await page.$eval('#export-whole', tick, whole);
  const name = await page.$eval('#export-name', (o) => o.value);
  await page.click('::-p-aria([name="保存"][role="button"])');
  return name;
}

test('right after opening, before any compile by the user, the playing pattern and its chart equal blinkcheck-cli render and chart', async () => {
  const { page, errors, downloads, close } = await openWithDownloads({ virtualClock: true });
  const dir = tempFolder();
  const text = join(dir, 'default.txt');
  const bytes = await page.evaluate(() => ({
    line: Number(document.getElementById('selector').value) + 1,
  }));
  // The default text as the page would save it (no click: a tab switch compiles).
  writeFileSync(text, Buffer.from(await page.evaluate(() => window.blinkcheckTest.fileBytes())));

  const cases = [
    { format: 'gif', args: [] },
    { format: 'webp', args: [] },
    { format: 'png', args: [] },
    { format: 'gif', background: 'transparent', args: ['--background', 'transparent'] },
    { format: 'png', background: 'white', args: ['--background', 'white'] },
    {
      format: 'webp',
      background: 'black',
      whole: true,
      args: ['--background', 'black', '--whole-lamps'],
    },
  ];
  for (const c of cases) {
    const name = await exportWith(page, c);
    assert.match(name, new RegExp(`\\.${c.format}$`));
    const got = await waitForFile(join(downloads, name));
    const want = join(dir, `want.${c.format}`);
    execFileSync(cliPath, ['render', text, '--start', String(bytes.line), '-o', want, ...c.args]);
    assertSameBytes(got, readFileSync(want), `${c.format} on ${c.background ?? 'blue'}`);
    execFileSync('rm', [join(downloads, name)]);
  }

  const svgName = await exportWith(page, { chart: true, format: 'svg' });
  const svg = await waitForFile(join(downloads, svgName));
  execFileSync(cliPath, [
    'chart',
    text,
    '--start',
    String(bytes.line),
    '-o',
    join(dir, 'want.svg'),
    '--lang',
    'ja',
  ]);
  assert.ok(svg.equals(readFileSync(join(dir, 'want.svg'))), 'the chart equals chart --lang ja');
  // The chart's PNG is the browser's drawing of that SVG, at its size.
  const pngName = await exportWith(page, { chart: true, format: 'png' });
  assert.equal(pngName, svgName.replace(/svg$/, 'png'));
  const png = await waitForFile(join(downloads, pngName));
  assert.ok(
    png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
  );
  const [, width, height] = svg.toString('utf8').match(/<svg[^>]* width="(\d+)" height="(\d+)"/);
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Number(width), Number(height)]);
  assert.deepEqual(errors, []);
  await close();
});

test('every pattern as one ZIP holds exactly the files of render --all', async () => {
  const { page, downloads, close } = await openWithDownloads();
  const dir = tempFolder();
  // Two patterns, one failing, one without a body: --all writes the first alone.
  const source = '*2 one/two\n01B\n10B\n*x bad\n1B\n*3 three\n111B\n000B\n*1 last';
  await typeText(page, source);
  await (await tab(page, 'Disp')).click();
  for (const format of ['webp', 'gif']) {
    const name = await exportWith(page, { format, all: true });
    assert.equal(name, 'pattern.zip');
    const files = unzipSync(new Uint8Array(await waitForFile(join(downloads, name))));
    execFileSync('rm', [join(downloads, name)]);
    const text = join(dir, 'all.txt');
    writeFileSync(text, source);
    const out = join(dir, `all-${format}`);
    const cli = spawnSync(cliPath, ['render', text, '--all', '-o', out, '--format', format], {
      stdio: 'pipe',
    });
    assert.equal(cli.status, 1, `the CLI reported the failing pattern: ${cli.stderr}`);
    const want = readdirSync(out).sort();
    assert.deepEqual(Object.keys(files).sort(), want);
    assert.deepEqual(want, [`001-one_two.${format}`, `003-three.${format}`]);
    for (const f of want)
      assertSameBytes(Buffer.from(files[f]), readFileSync(join(out, f)), `${format} ${f}`);
    // The patterns left out are named with their reason.
    const status = await alertText(page);
    assert.match(status, /4 行目/);
    await page.click('::-p-aria([name="閉じる"])');
  }
  await close();
});

test('a cancelled export downloads nothing and the page goes on', async () => {
  const { page, downloads, close } = await openWithDownloads();
  // A long pattern, so the export is still running when cancel shows.
  // The title on the row the selector's entry names (row 2), so the tab switch compiles it.
  await typeText(
    page,
    '; cancelled\n*8 long\nLOOP 600\n10101010B\n01010101B\n11001100B\n00110011B\nEND\n',
  );
  await (await tab(page, 'Disp')).click();
  assert.match(
    await page.$eval('canvas', (c) => c.getAttribute('aria-label')),
    /回路数 8、2400 ステップ/,
  );
  await page.evaluate(() => {
    document.getElementById('speed').value = '0';
  });
  await exportWith(page, { format: 'webp' });
  const cancel = await page.waitForSelector('#busy:not([hidden]) .job button', { timeout: 5000 });
  assert.equal(await cancel.evaluate((b) => b.textContent), 'キャンセル');
  const progress = await page.$eval(
    '#busy .job progress',
    (b) => document.getElementById(b.getAttribute('aria-labelledby')).textContent,
  );
  assert.match(progress, /保存/);
  // The cancel button takes the focus, and Esc presses it, as in the window's dialog.
  await page.waitForFunction(() => document.activeElement?.matches('#busy .job button'));
  await page.keyboard.press('Escape');
  await page.waitForSelector('#busy', { hidden: true });
  await new Promise((r) => setTimeout(r, 1500));
  assert.deepEqual(readdirSync(downloads), []);
  // The next export runs in a new worker.
  await page.evaluate(() => {
    document.getElementById('speed').value = '300';
  });
  const name = await exportWith(page, { chart: true, format: 'svg' });
  assert.match((await waitForFile(join(downloads, name))).toString('utf8'), /^<\?xml|^<svg/);
  await close();
});

test('export names fit every system, a zero byte loses no pattern, and the ZIP stops at its cap with the reason', async () => {
  const { page, downloads, close } = await openWithDownloads({ virtualClock: true });
  const long = 'あ'.repeat(81);
  const source = `*1 ${long}\n1\n*2 a:b*c?d"e<f>g|h\n01B\n10B\n*1 x\0y\n1\n*1 last\n1\n`;
  await typeText(page, source);
  await (await tab(page, 'Disp')).click();
  await page.focus('#selector');
  await page.select('#selector', '0');
  const single = await exportWith(page, { format: 'png' });
  assert.ok(Buffer.byteLength(single) <= 204, `${single}: ${Buffer.byteLength(single)} bytes`);
  await waitForFile(join(downloads, single));

  const name = await exportWith(page, { format: 'png', all: true });
  const files = unzipSync(new Uint8Array(await waitForFile(join(downloads, name))));
  const names = Object.keys(files).sort();
  assert.equal(names.length, 4, names.join(' '));
  for (const n of names) {
    assert.doesNotMatch(n, /[<>:"/\\|?*]/, n);
    assert.ok(![...n].some((c) => c.charCodeAt(0) < 0x20), `${n} holds no control character`);
    assert.ok(Buffer.byteLength(n) <= 204, `${n}: ${Buffer.byteLength(n)} bytes`);
  }
  // The same names as render --all gives.
  const dir = tempFolder();
  const text = join(dir, 'all.txt');
  writeFileSync(text, Buffer.from(await page.evaluate(() => window.blinkcheckTest.fileBytes())));
  const out = join(dir, 'all');
  const cli = spawnSync(cliPath, ['render', text, '--all', '-o', out, '--format', 'png']);
  assert.equal(cli.status, 0, String(cli.stderr));
  assert.deepEqual(names, readdirSync(out).sort());
  await close();

  // A cap below the second file: the first file is kept, and the reason and what is left said.
  const capped = await browser.createBrowserContext();
  const { page: small } = await openPage(browser, { context: capped, withoutPickers: true });
  const to = await downloadsOf(small, capped);
  await small.evaluate(() => {
    window.blinkcheckTestZipCap = 1;
  });
  await typeText(small, '*2 one\n01B\n*2 two\n10B\n*2 three\n11B\n');
  await (await tab(small, 'Disp')).click();
  const zipName = await exportWith(small, { format: 'png', all: true });
  const kept = Object.keys(unzipSync(new Uint8Array(await waitForFile(join(to, zipName)))));
  assert.ok(kept.length >= 1 && kept.length < 3, kept.join(' '));
  assert.match(
    await alertText(small),
    /上限の 1 バイトに達しました。\n?残りのパターンは保存していません/,
  );
  await capped.close();
});
