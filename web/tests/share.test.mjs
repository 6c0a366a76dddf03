// Share links in Debian's chromium: a link carries the text, the title and the sliders
// and sends nothing anywhere; a link that cannot be read gets its message and the page
// keeps its own text; the remembered text is replaced only when the user says so.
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
  successText,
  loadFile,
  typeText,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const fragment = (text, extra = '') =>
  `#p=${deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url')}${extra}`;

// What the Disp page plays and shows.
const shown = (page) =>
  page.evaluate(() => ({
    title: document.querySelector('select').selectedOptions[0]?.textContent ?? null,
    row: document.querySelector('canvas').getAttribute('aria-label'),
    speed: document.getElementById('speed').value,
    afterglow: document.getElementById('afterglow').value,
  }));

const remembered = (page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('blinkcheck.record'))?.text ?? null);

// Copies the page's link; the link as the clipboard got it (or the field beside the button
// when the browser kept the clipboard to itself).
async function copyLink(page) {
  await (await tab(page, 'Disp')).click();
  await (await button(page, 'リンクをコピー')).click();
  await page.waitForFunction(
    () => !document.getElementById('status').hidden || !document.getElementById('success').hidden,
  );
  return page.$eval('#share-link', (f) => f.value);
}

test('a link made by the page reopens to the same text, title and sliders, sending nothing', async () => {
  const context = await browser.createBrowserContext();
  // Lets the test read the clipboard back (no origin: a file:// page's origin is opaque).
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.grantPermissions', {
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
    browserContextId: context.id,
  });
  const { page } = await openPage(browser, { context });
  const text = '*4 最初\n1110B\n0111B\n*2 二つ目 <b>太字</b>\nLOOP 3\n01B\n10B\nEND\n';
  await typeText(page, text);
  await (await tab(page, 'Disp')).click();
  await page.focus('select');
  await page.select('select', '3');
  await page.$eval('#speed', (s) => {
    s.value = '240';
  });
  await page.$eval('#afterglow', (s) => {
    s.value = '7';
  });
  const link = await copyLink(page);
  assert.match(await successText(page), /コピーしました/);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  assert.match(link, /^file:\/\/[^#]*#p=[A-Za-z0-9_-]+&s=240&a=7&t=4$/);
  await context.close();

  // Where the browser keeps the clipboard to itself, the link waits selected in its field.
  const refusing = await browser.createBrowserContext();
  await cdp.send('Browser.grantPermissions', {
    permissions: ['clipboardReadWrite'],
    browserContextId: refusing.id,
  });
  const { page: refused } = await openPage(browser, { context: refusing });
  const fallback = await copyLink(refused);
  assert.match(await alertText(refused), /コピーできませんでした/);
  assert.match(fallback, /#p=[A-Za-z0-9_-]+&s=/);
  assert.ok(
    await refused.$eval(
      '#share-link',
      (f) => !f.hidden && f.selectionEnd - f.selectionStart === f.value.length,
    ),
  );
  await refusing.close();

  for (const remembering of [false, true]) {
    const other = await browser.createBrowserContext();
    if (remembering) {
      // A visit before left another text remembered: the link shows, the memory waits.
      const { page: before } = await openPage(browser, { context: other });
      await typeText(before, '*1 mine\n1\n');
      await before.close();
    }
    const {
      page: opened,
      requests,
      errors,
    } = await openPage(browser, { context: other, query: link.slice(link.indexOf('#')) });
    assert.deepEqual(requests, []);
    assert.deepEqual(errors, []);
    assert.equal(await alertText(opened), '');
    assert.deepEqual(await shown(opened), {
      title: '2 二つ目 <b>太字</b>',
      row: '電球の列: 回路数 2、6 ステップ、再生中',
      speed: '240',
      afterglow: '7',
    });
    await (await tab(opened, '設定')).click();
    assert.equal(await editorText(opened), text);
    assert.equal(await opened.$eval('#link-bar', (b) => b.hidden), !remembering);
    await other.close();
  }
});

test('a link built from the format plays its pattern; the remembered text waits for the user', async () => {
  const context = await browser.createBrowserContext();
  const { page: first } = await openPage(browser, { context });
  await typeText(first, '*1 mine\n1\n');
  await first.close();

  const text = '*3 one\n1\n*8 流れ\r\nLOOP 2\r\n  0FFH\r\n  0\r\nEND\r\n';
  const { page } = await openPage(browser, { context, query: fragment(text, '&s=55&a=88&t=3') });
  assert.deepEqual(await shown(page), {
    title: '8 流れ',
    row: '電球の列: 回路数 8、4 ステップ、再生中',
    speed: '55',
    afterglow: '88',
  });
  await (await tab(page, '設定')).click();
  assert.equal(await editorText(page), text.replace(/\r\n/g, '\n'));

  // Edits and leaving the page do not touch the remembered text until the user answers.
  await page.click('.cm-content');
  await page.keyboard.type('; edited\n');
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  assert.equal(await remembered(page), '*1 mine\n1\n');
  await page.click('#link-back');
  assert.equal(await editorText(page), '*1 mine\n1\n');
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.equal(await page.$eval('#link-bar', (b) => b.hidden), true);

  await page.goto('about:blank');
  const { page: again } = await openPage(browser, { context, query: fragment(text) });
  await again.click('#link-keep');
  assert.equal(await remembered(again), text.replace(/\r\n/g, '\n'));
  await context.close();
});

test('a link that cannot be read gets its message and the page keeps its own text', async () => {
  const markup = '*4 <img src=x onerror="window.owned=1">\n1\n';
  const cases = [
    ['bad base64', '#p=ab$cd', /読み取れません/],
    ['base64 of a wrong length', '#p=abcde', /読み取れません/],
    [
      'no deflate stream',
      `#p=${Buffer.from('plain words, not compressed').toString('base64url')}`,
      /読み取れません/,
    ],
    [
      'a cut stream',
      `#p=${deflateRawSync(Buffer.alloc(5000, 'ab')).subarray(0, 12).toString('base64url')}`,
      /読み取れません/,
    ],
    [
      'a deflate bomb',
      `#p=${deflateRawSync(Buffer.alloc(64 << 20, 0x31), { level: 9 }).toString('base64url')}`,
      /1 MiB/,
    ],
    [
      '1 MiB and one byte',
      `#p=${deflateRawSync(Buffer.alloc((1 << 20) + 1, 0x31)).toString('base64url')}`,
      /1 MiB/,
    ],
    [
      'invalid UTF-8',
      `#p=${deflateRawSync(Buffer.from([0x2a, 0x34, 0x20, 0xff, 0xfe, 0x0a, 0x31])).toString('base64url')}`,
      /文字として読めない/,
    ],
    ['markup', fragment(markup), null],
  ];
  for (const [name, hash, message] of cases) {
    const context = await browser.createBrowserContext();
    const { page, errors } = await openPage(browser, { context, query: hash });
    assert.deepEqual(errors, [], name);
    if (message) {
      assert.match(await alertText(page), message, name);
      assert.match(
        (await shown(page)).row,
        /回路数 4、34 ステップ、再生中/,
        `${name}: the default text plays`,
      );
      await (await tab(page, '設定')).click();
      assert.match(
        await editorText(page),
        /^\n\*4ミヅレカ標準\n/,
        `${name}: the editor holds the page's own text`,
      );
      assert.equal(await remembered(page), null, name);
    } else {
      // Data, never markup: the title shows as text in the selector, the editor and the check.
      assert.equal(await alertText(page), '');
      assert.equal((await shown(page)).title, '4 <img src=x onerror="window.owned=1">');
      await (await tab(page, '設定')).click();
      assert.equal(await editorText(page), markup);
      await (await button(page, 'チェック')).click();
      await page.waitForSelector('#check .check-title');
      assert.equal(
        await page.$eval('#check .check-title', (t) => t.textContent),
        '4 <img src=x onerror="window.owned=1">',
      );
      assert.equal(await page.$$eval('img', (i) => i.length), 0);
      assert.equal(await page.evaluate(() => window.owned), undefined);
    }
    await context.close();
  }
});

test('a text a link cannot carry is refused before anything is copied', async () => {
  const dir = tempFolder();
  // Pseudo-random numbers compress badly: well over 64 KiB compressed.
  let seed = 1;
  const lines = ['*8 big'];
  for (let i = 0; i < 30000; ++i) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    lines.push(`${seed.toString(16).toUpperCase().padStart(8, '0')}H`);
  }
  const cases = [
    ['big.txt', Buffer.from(lines.join('\r\n')), /大きすぎる/],
    // A byte that is no CP932 character: UTF-8 would change it.
    [
      'bytes.txt',
      Buffer.from([0x2a, 0x31, 0x0d, 0x0a, 0x31, 0x20, 0x3b, 0x80]),
      /文字として読めないバイト/,
    ],
  ];
  const { page } = await openPage(browser, { withoutPickers: true });
  for (const [name, bytes, message] of cases) {
    const file = join(dir, name);
    writeFileSync(file, bytes);
    await loadFile(page, file);
    await (await tab(page, 'Disp')).click();
    await (await button(page, 'リンクをコピー')).click();
    await page.waitForFunction(() => !document.getElementById('status').hidden);
    assert.match(await alertText(page), message, name);
    assert.equal(await page.$eval('#share-link', (f) => f.hidden), true, name);
    await page.click('::-p-aria([name="閉じる"])');
  }
  await page.close();
});

test('a copied link plays what plays here, carries no query, and an overlong one is refused unread', async () => {
  const context = await browser.createBrowserContext();
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.grantPermissions', {
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
    browserContextId: context.id,
  });
  const { page } = await openPage(browser, { context, query: '?private=folder' });
  // 6-4灯2滅 plays; then a line goes in at the top: the link names its new line.
  await page.focus('select');
  await page.select('select', '31');
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Home');
  await page.keyboard.up('Control');
  await page.keyboard.type('; shared\n');
  const link = await copyLink(page);
  assert.doesNotMatch(link, /private|\?/);
  assert.match(link, /&t=33$/);
  // A local file built without a published address: its link opens only on this computer,
  // and the page says so instead of naming the pattern (site.test.mjs: with an address).
  assert.match(await successText(page), /このコンピューターでだけ開けます/);
  const { page: opened } = await openPage(browser, {
    context: await browser.createBrowserContext(),
    query: link.slice(link.indexOf('#')),
  });
  assert.equal((await shown(opened)).title, '6-4灯2滅');

  // The playing title gone from the text: the link promises no pattern.
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type('*1 other\n1\n');
  const bare = await copyLink(page);
  assert.doesNotMatch(bare, /&t=/);

  // Longer than any link the page makes: refused before it is decoded.
  const { page: long } = await openPage(browser, {
    context: await browser.createBrowserContext(),
    query: `#p=${'A'.repeat(1900000)}`,
  });
  assert.match(await alertText(long), /長すぎる/);
  assert.equal(await long.evaluate(() => location.hash), '');
  assert.match((await shown(long)).row, /再生中/);
  await context.close();
});
