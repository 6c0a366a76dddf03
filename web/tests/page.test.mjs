// The browser page in Debian's chromium: it loads offline, plays the core's lamps exactly
// as the exporter renders them, compiles at the window's events, and keeps files and the
// remembered text byte for byte.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  launch, openPage, editorText, tempFolder, cliPath, pageUrl, tab, button, alertText, typeText,
} from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });



test('loads from file:// without a single network request and shows lamps', async () => {
  const { page, requests, errors } = await openPage(browser);
  assert.deepEqual(errors, []);
  assert.deepEqual(requests, []);
  const label = await page.$eval('[role="img"]', (c) => c.getAttribute('aria-label'));
  assert.match(label, /回路数 4/);
  assert.match(label, /再生中/);
  // The row follows the page's width down to a phone's.
  await page.setViewport({ width: 360, height: 640 });
  await page.waitForFunction(() => document.querySelector('canvas').width <= 360);
  assert.ok(await page.$eval('canvas', (c) => c.width >= 340 && c.getBoundingClientRect().right <= 360));
  await page.close();
});

test('the lamp row equals the exporter frame at the same virtual time', async () => {
  const { page } = await openPage(browser, { virtualClock: true });
  const dir = tempFolder();
  const file = join(dir, 'default.txt');
  writeFileSync(file, Buffer.from(await page.evaluate(() => blinkcheckTest.fileBytes())));
  const atMs = 1100;
  execFileSync(cliPath, ['render', file, '-o', join(dir, 'at.png'), '--at', String(atMs / 1000)]);

  const { framesPerStep, framesPerCycle } = await page.evaluate(() => blinkcheckTest.timing());
  // The exporter warms up one cycle and starts with the frame of the first step.
  await page.evaluate((n) => blinkcheckTest.advance(n), framesPerCycle + framesPerStep + atMs / 22);
  const canvas = await page.$eval('canvas', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    return { width: d.width, height: d.height, data: Array.from(d.data) };
  });

  const decoder = await browser.newPage();
  const png = readFileSync(join(dir, 'at.png')).toString('base64');
  const frame = await decoder.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png);
  await decoder.close();

  assert.equal(canvas.height, frame.height);
  const width = Math.min(canvas.width, frame.width);
  assert.ok(width >= 800, `compared ${width} columns`);
  let differing = 0;
  let lit = 0;
  for (let y = 0; y < frame.height; ++y) {
    for (let x = 0; x < width; ++x) {
      const a = (y * canvas.width + x) * 4;
      const b = (y * frame.width + x) * 4;
      if (canvas.data[a] !== frame.data[b] || canvas.data[a + 1] !== frame.data[b + 1] || canvas.data[a + 2] !== frame.data[b + 2]) ++differing;
      if (frame.data[b] > 200) ++lit;
    }
  }
  assert.equal(differing, 0);
  assert.ok(lit > 0, 'the frame shows a lit lamp');
  await page.close();
});

test('compiles on pick and tab switch, never on edit, and reports the failing line', async () => {
  const { page } = await openPage(browser);
  const rowLabel = () => page.$eval('canvas', (c) => c.getAttribute('aria-label'));
  // The selector's entry (the title on row 2) stays until the selector is opened again.
  await typeText(page, '\n*2 two\n01B\n10B\n*x bad\n1B\n');
  assert.match(await rowLabel(), /回路数 4/, 'an edit compiles nothing');

  await (await tab(page, 'Disp')).click();
  assert.match(await rowLabel(), /回路数 2、2 ステップ/, 'the tab switch compiled the selected entry');
  assert.equal(await alertText(page), '');

  const selector = await page.waitForSelector('::-p-aria([name="パターン"][role="combobox"])');
  await selector.focus();
  const options = await page.$$eval('select option', (o) => o.map((x) => x.textContent));
  assert.deepEqual(options, ['2 two', 'x bad']);
  await page.select('select', '4');
  const message = await alertText(page);
  assert.match(message, /5 行目/);
  assert.match(message, /[ぁ-んァ-ン一-龥]/, 'the message is Japanese');

  await (await tab(page, '設定')).click();
  const marked = await page.$$eval('.cm-error-line', (l) => l.map((x) => x.textContent));
  assert.deepEqual(marked, ['*x bad']);
  await page.close();
});

test('a file opened and saved comes back byte for byte, and is remembered after a reload', async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(browser, { withoutPickers: true, context });
  const dir = tempFolder();
  const downloads = tempFolder();
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  // CP932 text with CR LF breaks, bytes that are no character (0x80, 0xA0, 0xFD..0xFF),
  // a lead byte before a non-trail byte, and a pair CP932 would write back differently.
  const bytes = Buffer.concat([
    Buffer.from('*4', 'latin1'), Buffer.from([0x83, 0x65, 0x83, 0x58, 0x83, 0x67]), Buffer.from('\r\n'),
    Buffer.from([0x80, 0xA0, 0xFD, 0xFE, 0xFF]), Buffer.from('\r\n1110B ;'), Buffer.from([0x81, 0x20]),
    Buffer.from('\r\n'), Buffer.from([0xED, 0x40]), Buffer.from('\r\n'),
  ]);
  const input = join(dir, 'in.txt');
  writeFileSync(input, bytes);
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([page.waitForFileChooser(), (await button(page, '読込')).click()]);
  await chooser.accept([input]);
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'in.txt');
  assert.match(await editorText(page), /^\*4テスト\n/);
  // The bytes that are no character are kept, and the page says so.
  assert.match(await alertText(page), /文字として読めないバイト.*（2 行目など）/);
  await (await button(page, '閉じる')).click();

  await (await button(page, '保存')).click();
  const saved = join(downloads, 'in.txt');
  for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.equal(await alertText(page), '');
  assert.deepEqual(readFileSync(saved), bytes);

  await page.reload();
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await (await tab(page, '設定')).click();
  assert.match(await editorText(page), /^\*4テスト\n/);
  assert.equal(await page.$eval('#file-name', (e) => e.textContent), 'in.txt');
  await context.close();
});

test('with the File System Access API, 保存 writes back to the opened file, whole or not at all', async () => {
  const page = await browser.newPage();
  // A file the page opens through showOpenFilePicker: the writes it gets and, when told,
  // a write that fails (the browser then drops the copy it wrote: abort()).
  await page.evaluateOnNewDocument(() => {
    const disk = { bytes: null, writes: 0, aborts: 0, failNext: false, savePickerCalls: 0 };
    window.fakeDisk = disk;
    const handle = {
      name: 'disk.txt',
      getFile: async () => new File([disk.bytes], 'disk.txt'),
      requestPermission: async () => 'granted',
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => {
            if (disk.failNext) { disk.failNext = false; throw new DOMException('disk full', 'QuotaExceededError'); }
            parts.push(new Uint8Array(data.buffer ?? data).slice());
          },
          close: async () => { disk.bytes = new Uint8Array(await new Blob(parts).arrayBuffer()); disk.writes++; },
          abort: async () => { disk.aborts++; },
        };
      },
    };
    window.showOpenFilePicker = async () => [handle];
    window.showSaveFilePicker = async () => { disk.savePickerCalls++; return handle; };
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  const bytes = Buffer.concat([Buffer.from('*2 '), Buffer.from([0x83, 0x65, 0x80]), Buffer.from('\r\n11B\r\n')]);
  await page.evaluate((b) => { window.fakeDisk.bytes = new Uint8Array(b); }, Array.from(bytes));
  await (await tab(page, '設定')).click();
  await (await button(page, '読込')).click();
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'disk.txt');

  await (await button(page, '保存')).click();
  await page.waitForFunction(() => window.fakeDisk.writes === 1);
  const disk = () => page.evaluate(() => ({ ...window.fakeDisk, bytes: Array.from(window.fakeDisk.bytes) }));
  let d = await disk();
  assert.deepEqual(Buffer.from(d.bytes), bytes);
  assert.equal(d.savePickerCalls, 0, 'saved back to the opened file without asking where');

  await page.evaluate(() => { window.fakeDisk.failNext = true; });
  await (await button(page, '保存')).click();
  await page.waitForFunction(() => window.fakeDisk.aborts === 1);
  d = await disk();
  assert.deepEqual(Buffer.from(d.bytes), bytes, 'the old file stays whole');
  assert.match(await alertText(page), /保存できませんでした。元のファイルはそのままです/);
  await page.close();
});

test('a hostile file is refused with a message and the page answers within a second', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  const dir = tempFolder();
  const cases = [
    ['big.txt', Buffer.alloc(16 * 1024 * 1024 + 1, 0x31), /大きすぎ/],
    ['picture.txt', Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D]), /テキスト/],
  ];
  await (await tab(page, '設定')).click();
  const before = await editorText(page);
  for (const [name, content, expected] of cases) {
    const file = join(dir, name);
    writeFileSync(file, content);
    const [chooser] = await Promise.all([page.waitForFileChooser(), (await button(page, '読込')).click()]);
    const started = Date.now();
    await chooser.accept([file]);
    await page.waitForFunction(() => !document.getElementById('status').hidden, { timeout: 1000 });
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    assert.ok(Date.now() - started < 1000, `${name} answered in ${Date.now() - started} ms`);
    assert.match(await alertText(page), expected);
    assert.equal(await editorText(page), before, `${name} left the editor alone`);
    await page.click('::-p-aria([name="閉じる"])');
  }
  await page.close();
});

test('a full storage quota is reported and the text stays in the editor', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await typeText(page, '*1 kept\n1B\n');
  await page.waitForFunction(() => !document.getElementById('status').hidden, { timeout: 3000 });
  assert.match(await alertText(page), /保存領域がいっぱい/);
  assert.equal(await editorText(page), '*1 kept\n1B\n');
  await context.close();
});

test('a 16 MiB file loads in the second core with progress while the page answers', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  const dir = tempFolder();
  const line = Buffer.from('10101010B\r\n');
  const title = Buffer.from('*8 big\r\n');
  const body = Buffer.alloc(16 * 1024 * 1024 - title.length);
  for (let i = 0; i + line.length <= body.length; i += line.length) line.copy(body, i);
  body.fill(0x20, body.length - (body.length % line.length));
  const file = join(dir, 'big.txt');
  writeFileSync(file, Buffer.concat([title, body]));
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([page.waitForFileChooser(), (await button(page, '読込')).click()]);
  await chooser.accept([file]);
  await page.waitForSelector('#busy:not([hidden]) progress', { timeout: 5000 });
  assert.match(await page.$eval('#busy .job-label', (t) => t.textContent), /読み込み中/);
  // The page answers while the second core decodes: the tab switch and the slider.
  const started = Date.now();
  await (await tab(page, 'Disp')).click();
  await page.waitForFunction(() => document.getElementById('tab-disp').getAttribute('aria-selected') === 'true', { timeout: 1000 });
  await page.focus('#speed');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.$eval('#speed', (s) => s.value), '301');
  assert.ok(Date.now() - started < 1000, `answered in ${Date.now() - started} ms`);
  assert.equal(await page.$eval('#busy', (b) => b.hidden), false, 'still loading');
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'big.txt', { timeout: 60000 });
  // The long text is listed and compiled by the second core, and plays in the page.
  await page.focus('#selector');
  await page.waitForFunction(() => document.querySelector('#selector option')?.textContent === '8 big', { timeout: 60000 });
  await page.select('#selector', '0');
  await page.waitForFunction(() => /回路数 8、1525200 ステップ/.test(document.querySelector('canvas').getAttribute('aria-label')), { timeout: 60000 });
  await page.close();
});
