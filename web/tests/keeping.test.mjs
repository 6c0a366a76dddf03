// What the page keeps in the browser's storage, in Debian's chromium: the text and its file
// name as one record, written within a second of each change; a share link's edits kept
// beside the remembered text until the user chooses; another tab's change shown, never
// silently overwritten; storage full or off told apart.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { join } from 'node:path';
import {
  launch,
  openPage,
  editorText,
  tempFolder,
  tab,
  button,
  alertText,
  loadFile,
  typeText,
  pageUrl,
  downloadsOf,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const fragment = (text) => `#p=${deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url')}`;
const record = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('blinkcheck.record')));
const settle = () => new Promise((r) => setTimeout(r, 1000));

test('an edit reaches storage within a second, with its file name, as one record', async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(browser, { context, withoutPickers: true });
  const file = join(tempFolder(), 'named.txt');
  writeFileSync(file, '*1 named\r\n1\r\n');
  await loadFile(page, file);
  assert.deepEqual(await record(page), { text: '*1 named\n1\n', fileName: 'named.txt' });
  await page.click('.cm-content');
  await page.keyboard.press('End');
  await page.keyboard.type('; more');
  await settle();
  assert.deepEqual(await record(page), { text: '*1 named\n1\n; more', fileName: 'named.txt' });
  await context.close();
});

test('a text the storage refuses leaves the old text and name together, and says so once', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // Room for small texts only.
  await page.evaluateOnNewDocument(() => {
    delete window.showOpenFilePicker;
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (String(value).length > 200) throw new DOMException('full', 'QuotaExceededError');
      return set.call(this, key, value);
    };
  });
  await page.setViewport({ width: 900, height: 700 });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await typeText(page, '*1 small\n1\n');
  await settle();
  const small = await record(page);
  assert.equal(small.text, '*1 small\n1\n');

  // A large file with bytes that are no character: both problems show, and the old pair stays.
  const dir = tempFolder();
  const big = join(dir, 'big.txt');
  writeFileSync(
    big,
    Buffer.concat([
      Buffer.from(`*1 big\r\n${'1\r\n'.repeat(200)}`),
      Buffer.from([0x80, 0x0d, 0x0a]),
    ]),
  );
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    (await button(page, '読込')).click(),
  ]);
  await chooser.accept([big]);
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'big.txt');
  await settle();
  assert.deepEqual(await record(page), small);
  const shown = await alertText(page);
  assert.match(shown, /文字として読めないバイト/);
  assert.match(shown, /保存領域がいっぱい/);
  // Closed, it does not come back while the storage stays full.
  await page.click('#status-close');
  await page.click('.cm-content');
  await page.keyboard.type('; x');
  await settle();
  await page.keyboard.type('; y');
  await settle();
  assert.equal(await alertText(page), '');
  await context.close();
});

test('a storage that refuses every write is named for why, and the text stays in the editor', async () => {
  const cases = [
    ['full', 'QuotaExceededError', /保存領域がいっぱい/, /使えない/],
    ['off', 'SecurityError', /保存領域が使えない/, /いっぱい/],
  ];
  for (const [name, error, said, notSaid] of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((e) => {
      Storage.prototype.setItem = () => {
        throw new DOMException('refused', e);
      };
    }, error);
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
    await typeText(page, '*1 kept\n1B\n');
    await page.waitForFunction(() => !document.getElementById('status').hidden, {
      timeout: 3000,
    });
    assert.match(await alertText(page), said, name);
    assert.doesNotMatch(await alertText(page), notSaid, name);
    assert.equal(await editorText(page), '*1 kept\n1B\n', name);
    await context.close();
  }
});

test("a link's edited text comes back after a reload, beside the untouched remembered text", async () => {
  const context = await browser.createBrowserContext();
  const { page: first } = await openPage(browser, { context });
  await typeText(first, '*1 mine\n1\n');
  await settle();
  await first.close();

  const { page } = await openPage(browser, { context, query: fragment('*2 linked\n01B\n') });
  assert.equal(await page.$eval('#link-bar', (b) => b.hidden), false);
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type('10B\n');
  await settle();
  // Stored beside the remembered text; the address no longer carries the link.
  assert.equal((await record(page)).text, '*1 mine\n1\n');
  assert.equal(await page.evaluate(() => location.hash), '');

  // 保存 is no answer to the bar: the remembered text stays.
  await downloadsOf(page, context); // (the file itself is not looked at)
  await page.evaluate(() => {
    delete window.showSaveFilePicker;
  });
  await (await button(page, '保存')).click();
  await settle();
  assert.equal((await record(page)).text, '*1 mine\n1\n');

  await page.reload();
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await (await tab(page, '設定')).click();
  assert.equal(await editorText(page), '*2 linked\n01B\n10B\n');
  assert.equal(await page.$eval('#link-bar', (b) => b.hidden), false);
  await page.click('#link-keep');
  assert.equal((await record(page)).text, '*2 linked\n01B\n10B\n');
  await context.close();
});

test("two tabs never silently overwrite each other's text", async () => {
  const context = await browser.createBrowserContext();
  const { page: a } = await openPage(browser, { context });
  const { page: b } = await openPage(browser, { context });
  await a.bringToFront();
  await typeText(a, '*1 from a\n1\n');
  await settle();
  await b.bringToFront();
  await b.waitForFunction(() => !document.getElementById('other-tab-bar').hidden, {
    timeout: 3000,
  });
  // B's own edits wait in B, and are not written over A's meanwhile.
  await typeText(b, '*1 from b\n1\n');
  await settle();
  assert.equal((await record(a)).text, '*1 from a\n1\n');
  // Closing B now would lose its text: the page asks first.
  const asked = await b.evaluate(() => {
    const e = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(asked, true);
  // B takes A's text (undoable), and both agree.
  await b.click('#other-tab-take');
  assert.equal(await editorText(b), '*1 from a\n1\n');
  await context.close();
});
