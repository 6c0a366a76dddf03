// The page's second core in Debian's chromium: each long job has its own progress and
// cancel; cancelling one job ends only that job, and the jobs waiting run on a fresh
// worker; a worker that fails is replaced, and only the job that met it reports why.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  launch,
  openPage,
  tempFolder,
  tab,
  button,
  alertText,
  loadFile,
  typeText,
  editorText,
  downloadsOf,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// A pattern whose WebP export at speed 0 runs for seconds.
const longPattern =
  '; long\n*8 long\nLOOP 600\n10101010B\n01010101B\n11001100B\n00110011B\nEND\n*2 short\n01B\n10B\n';

// Starts a WebP export and waits for its progress line (`jobs` lines in all): each line
// appears 200 ms after its job starts, above the page, and moves what is below it, so a
// click aimed before then can land beside its button.
async function startExport(page, jobs = 1) {
  await (await button(page, 'アニメーションを保存…')).click();
  await page.waitForSelector('#export[open]');
  await page.select('#export-format', 'webp');
  await page.click('::-p-aria([name="保存"][role="button"])');
  await page.waitForFunction((n) => document.querySelectorAll('#busy .job').length === n, {}, jobs);
}

test('cancelling one export ends only that one; the other and the waiting check still finish', async () => {
  const context = await browser.createBrowserContext();
  const { page, errors } = await openPage(browser, { context, withoutPickers: true });
  const downloads = await downloadsOf(page, context);
  await typeText(page, longPattern);
  await (await tab(page, 'Disp')).click();
  await page.evaluate(() => {
    document.getElementById('speed').value = '0';
  });
  await startExport(page, 1);
  await startExport(page, 2);
  // Both workers busy: the check waits for one.
  await (await tab(page, '設定')).click();
  await (await button(page, 'チェック')).click();
  await page.waitForFunction(() => document.querySelectorAll('#busy .job').length === 3, {
    timeout: 5000,
  });
  const labels = await page.$$eval('#busy .job .job-label', (l) => l.map((x) => x.textContent));
  assert.equal(labels.length, 3);
  // The first export's own cancel.
  await page.click('#busy .job:first-child button');
  await page.waitForFunction(() => document.getElementById('check').dataset.checks === '1', {
    timeout: 60000,
  });
  assert.match(await page.$eval('.check-summary', (s) => s.textContent), /パターン 2 個/);
  for (let i = 0; i < 1200 && !readdirSync(downloads).some((f) => f.endsWith('.webp')); ++i)
    await new Promise((r) => setTimeout(r, 100));
  assert.deepEqual(
    readdirSync(downloads).filter((f) => !f.endsWith('.crdownload')),
    ['long.webp'],
  );
  assert.equal(await alertText(page), '');
  assert.deepEqual(errors, []);
  await context.close();
});

test("picking a pattern during a long export keeps the export's progress and cancel", async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(browser, { context, withoutPickers: true });
  await typeText(page, longPattern);
  await (await tab(page, 'Disp')).click();
  await page.evaluate(() => {
    document.getElementById('speed').value = '0';
  });
  await startExport(page);
  await page.waitForSelector('#busy .job button', { timeout: 5000 });
  await page.focus('#selector');
  await page.select('#selector', '8');
  assert.match(await page.$eval('canvas', (c) => c.getAttribute('aria-label')), /回路数 2/);
  assert.equal(await page.$$eval('#busy .job button', (b) => b.length), 1);
  await page.click('#busy .job button');
  await page.waitForSelector('#busy', { hidden: true });
  await context.close();
});

test('a worker that fails to start is replaced: that job says why, the next one works', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    delete window.showOpenFilePicker;
    const Real = window.Worker;
    let first = true;
    window.Worker = function (url, options) {
      if (first) {
        first = false;
        return new Real(
          URL.createObjectURL(
            new Blob(['throw new Error("no core here")'], { type: 'text/javascript' }),
          ),
          options,
        );
      }
      return new Real(url, options);
    };
  });
  await page.setViewport({ width: 900, height: 700 });
  const { pageUrl } = await import('./browser.mjs');
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  const file = join(tempFolder(), 'one.txt');
  writeFileSync(file, '*1 one\r\n1\r\n');
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    (await button(page, '読込')).click(),
  ]);
  await chooser.accept([file]);
  await page.waitForFunction(() => !document.getElementById('status').hidden, { timeout: 10000 });
  assert.match(await alertText(page), /読み込めませんでした。.*理由: .*no core here/);
  await page.click('#status-close');
  await loadFile(page, file);
  assert.equal(await editorText(page), '*1 one\n1\n');
  assert.equal(await alertText(page), '');
  await context.close();
});
