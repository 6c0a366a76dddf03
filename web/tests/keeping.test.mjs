// What the page keeps in the browser's storage, in Debian's chromium: the text and its file
// name as one record, written at each change; each share link's edits kept beside the
// remembered text until the user chooses; another tab's change shown, never silently
// overwritten, with this tab's edits kept meanwhile; what a closed tab left offered to the
// next; storage full or off told apart.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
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
  waitForFile,
  phoneViewport,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const fragment = (text) => `#p=${deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url')}`;
// The remembered text and its file name (null when none is).
const record = (page) =>
  page.evaluate(() => {
    const r = JSON.parse(localStorage.getItem('blinkcheck.record'));
    return r && { text: r.text, fileName: r.fileName };
  });
// Waits until the remembered text is `text`; within a second of the edit, as promised.
const rememberedBecomes = (page, text) =>
  page.waitForFunction(
    (t) => JSON.parse(localStorage.getItem('blinkcheck.record'))?.text === t,
    { timeout: 1000, polling: 50 },
    text,
  );
// Waits until the page no longer needs its link (the edits are stored).
const linkDropped = (page) => page.waitForFunction(() => location.hash === '', { timeout: 1000 });
const barShown = (page, id) =>
  page.waitForFunction((i) => !document.getElementById(i).hidden, { polling: 50 }, id);
// Types `text` at the end of the editor's text.
async function typeAtEnd(page, text) {
  await page.bringToFront();
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type(text);
}
// A new browser context whose remembered text is "*1 mine", typed in a tab since closed.
async function contextRememberingMine() {
  const context = await browser.createBrowserContext();
  const { page: first } = await openPage(browser, { context });
  await first.bringToFront();
  await typeText(first, '*1 mine\n1\n');
  await rememberedBecomes(first, '*1 mine\n1\n');
  await first.close();
  return context;
}
// Has `page` hear of each remembered text another tab writes, for waitHeard().
const listen = (page) =>
  page.evaluate(() => {
    window.addEventListener('storage', (e) => {
      if (e.key === 'blinkcheck.record') window.heardText = JSON.parse(e.newValue)?.text;
    });
  });
// Waits until `page` heard another tab write `text` as the remembered text (its own
// listener, made after the page's, has run: so has the page's). A page behind another
// draws no frames: these waits look by the clock, not by frame.
const waitHeard = (page, text) =>
  page.waitForFunction((t) => window.heardText === t, { polling: 50 }, text);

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
  await rememberedBecomes(page, '*1 named\n1\n; more');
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
  await rememberedBecomes(page, '*1 small\n1\n');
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
  await page.waitForFunction(() =>
    /保存領域がいっぱい/.test(document.getElementById('status-list').textContent),
  );
  assert.deepEqual(await record(page), small);
  const shown = await alertText(page);
  assert.match(shown, /文字として読めないバイト/);
  assert.match(shown, /保存領域がいっぱい/);
  // Closed, it does not come back while the storage stays full.
  await page.click('#status-close');
  await page.click('.cm-content');
  await page.keyboard.type('; x');
  await page.keyboard.type('; y');
  // Each edit is written as it is made.
  assert.match(await editorText(page), /; x; y/);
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
  const context = await contextRememberingMine();

  const { page } = await openPage(browser, { context, query: fragment('*2 linked\n01B\n') });
  assert.equal(await page.$eval('#link-bar', (b) => b.hidden), false);
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type('10B\n');
  // Stored beside the remembered text; the address no longer carries the link.
  await linkDropped(page);
  assert.equal((await record(page)).text, '*1 mine\n1\n');

  // 保存 is no answer to the bar: the remembered text stays.
  const downloads = await downloadsOf(page, context);
  await page.evaluate(() => {
    delete window.showSaveFilePicker;
  });
  await (await button(page, '保存')).click();
  await waitForFile(join(downloads, 'pattern.txt'));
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
  await rememberedBecomes(a, '*1 from a\n1\n');
  await b.bringToFront();
  await barShown(b, 'other-tab-bar');
  // B's own edits wait in B, and are not written over A's meanwhile.
  await typeText(b, '*1 from b\n1\n');
  assert.equal(await editorText(b), '*1 from b\n1\n');
  assert.equal((await record(a)).text, '*1 from a\n1\n');
  // B takes A's text (undoable), and both agree.
  await b.click('#other-tab-take');
  assert.equal(await editorText(b), '*1 from a\n1\n');
  await context.close();
});

test('two tabs opened from different links each keep their own edits', async () => {
  const context = await contextRememberingMine();

  const { page: a } = await openPage(browser, { context, query: fragment('*1 link a\n1\n') });
  const { page: b } = await openPage(browser, { context, query: fragment('*1 link b\n0\n') });
  await typeAtEnd(a, '; a');
  await linkDropped(a);
  await typeAtEnd(b, '; b');
  await linkDropped(b);
  for (const [page, text] of [
    [a, '*1 link a\n1\n; a'],
    [b, '*1 link b\n0\n; b'],
  ]) {
    await page.reload();
    await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
    await page.bringToFront();
    await (await tab(page, '設定')).click();
    assert.equal(await editorText(page), text);
    assert.equal(await page.$eval('#link-bar', (bar) => bar.hidden), false);
  }
  assert.equal((await record(a)).text, '*1 mine\n1\n');
  await context.close();
});

test("a tab closed with a link's edits leaves them to the next tab opened without a link", async () => {
  const context = await contextRememberingMine();

  const { page: a } = await openPage(browser, { context, query: fragment('*1 link a\n1\n') });
  const { page: b } = await openPage(browser, { context, query: fragment('*1 link b\n0\n') });
  await typeAtEnd(b, '; b');
  await linkDropped(b);
  // A writes last, and stays open.
  await typeAtEnd(a, '; a');
  await linkDropped(a);
  await b.close();

  const { page: next } = await openPage(browser, { context });
  await next.bringToFront();
  await (await tab(next, '設定')).click();
  assert.equal(await editorText(next), '*1 link b\n0\n; b');
  assert.equal(await next.$eval('#link-bar', (bar) => bar.hidden), false);
  await next.click('#link-keep');
  assert.equal((await record(next)).text, '*1 link b\n0\n; b');
  // A's edits still wait for A.
  await a.reload();
  await a.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await a.bringToFront();
  await (await tab(a, '設定')).click();
  assert.equal(await editorText(a), '*1 link a\n1\n; a');
  await context.close();
});

test("edits made while another tab's change waits are kept, and offered after the tab closes", async () => {
  const context = await browser.createBrowserContext();
  const { page: a } = await openPage(browser, { context });
  const { page: b } = await openPage(browser, { context });
  await a.bringToFront();
  await typeText(a, '*1 from a\n1\n');
  await rememberedBecomes(a, '*1 from a\n1\n');
  await barShown(b, 'other-tab-bar');
  await b.bringToFront();
  await typeText(b, '*1 from b\n1\n');
  assert.equal(await editorText(b), '*1 from b\n1\n');
  // B closes without an answer; nothing asks, and nothing is lost.
  await b.close();
  assert.equal((await record(a)).text, '*1 from a\n1\n');

  const { page: next } = await openPage(browser, { context });
  await next.bringToFront();
  await (await tab(next, '設定')).click();
  assert.equal(await editorText(next), '*1 from b\n1\n');
  assert.match(
    await next.$eval('#link-bar', (bar) => (bar.hidden ? '' : bar.textContent)),
    /別のタブ/,
  );
  await next.click('#link-back');
  assert.equal(await editorText(next), '*1 from a\n1\n');
  await context.close();
});

test("the other tab's bar always offers that tab's newest text", async () => {
  const context = await browser.createBrowserContext();
  const { page: b } = await openPage(browser, { context });
  await typeText(b, '*1 same\n1\n');
  await rememberedBecomes(b, '*1 same\n1\n');
  // A opens with the same text.
  const { page: a } = await openPage(browser, { context });
  await listen(b);
  await a.bringToFront();
  await typeText(a, '*1 first\n1\n');
  await waitHeard(b, '*1 first\n1\n');
  assert.equal(await b.$eval('#other-tab-bar', (bar) => bar.hidden), false);
  // A's newest text is B's own: nothing is left to choose, and B keeps its text.
  await a.bringToFront();
  await typeText(a, '*1 same\n1\n');
  await waitHeard(b, '*1 same\n1\n');
  assert.equal(await b.$eval('#other-tab-bar', (bar) => bar.hidden), true);
  assert.equal(await editorText(b), '*1 same\n1\n');
  // Changed twice more: the bar takes the last.
  await a.bringToFront();
  await typeText(a, '*1 second\n1\n');
  await a.bringToFront();
  await typeText(a, '*1 third\n1\n');
  await waitHeard(b, '*1 third\n1\n');
  await b.bringToFront();
  await b.click('#other-tab-take');
  assert.equal(await editorText(b), '*1 third\n1\n');
  await context.close();
});

test('every edit is stored as it is made, so a phone, which asks nothing on leaving, loses none', async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(browser, { context, viewport: phoneViewport() });
  await page.bringToFront();
  await typeText(page, '*1 phone\n1\n');
  assert.equal((await record(page)).text, '*1 phone\n1\n');
  const asked = await page.evaluate(() => {
    const e = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(asked, false);
  await context.close();
});

test("an earlier version's records are read, its waiting link text offered once", async () => {
  const context = await browser.createBrowserContext();
  // Written by a plain page of the same origin (file://), as an earlier version left them.
  const plain = join(tempFolder(), 'plain.html');
  writeFileSync(plain, '<!doctype html><title>plain</title>');
  const first = await context.newPage();
  await first.goto(pathToFileURL(plain).href);
  await first.evaluate(() => {
    localStorage.setItem(
      'blinkcheck.record',
      JSON.stringify({ text: '*1 old\n1\n', fileName: 'old.txt' }),
    );
    localStorage.setItem('blinkcheck.linkText', '*2 held\n11B\n');
  });
  await first.close();

  const { page } = await openPage(browser, { context });
  await page.bringToFront();
  await (await tab(page, '設定')).click();
  assert.equal(await editorText(page), '*2 held\n11B\n');
  assert.equal(await page.evaluate(() => localStorage.getItem('blinkcheck.linkText')), null);
  await page.click('#link-back');
  assert.equal(await editorText(page), '*1 old\n1\n');
  assert.equal(await page.$eval('#file-name', (f) => f.textContent), 'old.txt');
  await context.close();
});
