// The チェック panel in Debian's chromium: for the same bytes it lists what
// blinkcheck-cli check --format json reports, in Japanese, and its entries take the
// editor (by mouse or keyboard) to their lines.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { join } from 'node:path';
import {
  launch,
  openPage,
  tempFolder,
  cliPath,
  tab,
  button,
  loadFile,
  typeText,
  alertText,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const fixtures = join(import.meta.dirname, 'fixtures');

function cliCheck(file) {
  const r = spawnSync(cliPath, ['check', '--format', 'json', file], { encoding: 'utf8' });
  assert.ok(r.status === 0 || r.status === 1, r.stderr);
  return JSON.parse(r.stdout).map((e) =>
    e.error
      ? { line: e.line, title: e.title, errorLine: e.error.line }
      : { line: e.line, title: e.title, lamps: e.lamps, steps: e.steps },
  );
}

// Runs the check and reads the panel: the same fields as cliCheck, and each error's message.
async function panel(page) {
  const before = await page.$eval('#check', (c) => c.dataset.checks ?? '0');
  await (await button(page, 'チェック')).click();
  await page.waitForFunction(
    (b) => (document.getElementById('check').dataset.checks ?? '0') !== b,
    { timeout: 30000 },
    before,
  );
  return page.$$eval('#check li button', (buttons) =>
    buttons.map((b) => {
      const title = b.querySelector('.check-title').textContent;
      const detail = b.querySelector('.check-detail').textContent;
      const line = Number(b.dataset.line);
      return b.dataset.errorLine
        ? { line, title, errorLine: Number(b.dataset.errorLine), message: detail }
        : { line, title, lamps: Number(b.dataset.lamps), steps: Number(b.dataset.steps) };
    }),
  );
}

function withoutMessages(entries) {
  return entries.map((entry) => {
    const rest = { ...entry };
    delete rest.message;
    return rest;
  });
}

function assertJapaneseMessages(entries) {
  for (const e of entries.filter((x) => x.message !== undefined)) {
    assert.match(
      e.message,
      new RegExp(`^${e.errorLine} 行目`),
      `the message names line ${e.errorLine}`,
    );
    assert.match(e.message, /[ぁ-んァ-ン]/, 'the message is Japanese');
  }
}

test('the panel lists every pattern as blinkcheck-cli check does for the same bytes', async () => {
  const { page } = await openPage(browser, { virtualClock: true, withoutPickers: true });
  const dir = tempFolder();
  const defaultFile = join(dir, 'default.txt');
  writeFileSync(
    defaultFile,
    Buffer.from(await page.evaluate(() => window.blinkcheckTest.fileBytes())),
  );
  await (await tab(page, '設定')).click();
  const first = await panel(page);
  assert.deepEqual(first, cliCheck(defaultFile));
  assert.equal(
    await page.$eval('.check-summary', (e) => e.textContent),
    'パターン 4 個、エラーはありません。',
  );

  for (const name of ['mixed.txt', 'japanese.txt']) {
    const file = join(dir, name);
    writeFileSync(file, readFileSync(join(fixtures, name)));
    await loadFile(page, file);
    const shown = await panel(page);
    const expected = cliCheck(file);
    assert.ok(
      expected.some((e) => e.errorLine) && expected.some((e) => e.steps > 0),
      `${name} has both kinds`,
    );
    assert.deepEqual(withoutMessages(shown), expected, name);
    assertJapaneseMessages(shown);
  }
  // japanese.txt's patterns that play nothing say why.
  const notes = await page.$$eval('#check li button .check-detail', (d) =>
    d.map((x) => x.textContent),
  );
  assert.ok(
    notes.some((n) => n.includes('0 回路・1 ステップ')),
    notes.join('\n'),
  );
  await page.close();
});

test('a zero character ends the text for the check as a zero byte ends a file', async () => {
  const text = '*4 a\n1\nx\0y\n*X bad\n1\n';
  const dir = tempFolder();
  const file = join(dir, 'zero.txt');
  writeFileSync(file, text);
  const { page } = await openPage(browser, {
    query: `#p=${deflateRawSync(Buffer.from(text)).toString('base64url')}`,
  });
  await (await tab(page, '設定')).click();
  const shown = await panel(page);
  assert.deepEqual(withoutMessages(shown), cliCheck(file));
  assertJapaneseMessages(shown);
  await page.close();
});

test('an entry moves the editor to its line, by mouse and by keyboard', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  await loadFile(page, join(fixtures, 'mixed.txt'));
  await panel(page);
  // The row holding the cursor, as the editor holds it.
  const cursorLine = () =>
    page.evaluate(() => {
      const { state } = document.querySelector('.cm-content').cmTile.view;
      return state.doc.lineAt(state.selection.main.head).text;
    });

  // A failing pattern: the editor marks its failing line, as a compile would.
  await page.click('#check li:nth-child(4) button');
  assert.equal(await cursorLine(), '123456789H');
  assert.deepEqual(await page.$$eval('.cm-error-line', (l) => l.map((x) => x.textContent)), [
    '123456789H',
  ]);
  assert.ok(
    await page.evaluate(() => document.activeElement.closest('.cm-editor') !== null),
    'the editor has the keyboard',
  );

  // The list is one tab stop; the arrows move within it and Enter opens an entry.
  const tabStops = await page.$$eval(
    '#check li button',
    (b) => b.filter((x) => x.tabIndex === 0).length,
  );
  assert.equal(tabStops, 1);
  await page.focus('#check li:first-child button');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.equal(await cursorLine(), '*2 \x1B[31mred');
  await page.focus('#check li:first-child button');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  assert.equal(await cursorLine(), '*1 last');

  // An edit leaves the list standing but says it is out of date.
  assert.equal(await page.$eval('.check-stale', (e) => e.hidden), true);
  await page.keyboard.type('x');
  await page.waitForFunction(() => !document.querySelector('.check-stale').hidden);
  await page.close();
});

test("a failing line's mark and message go once the check finds the line fixed", async () => {
  const { page } = await openPage(browser, { context: await browser.createBrowserContext() });
  // On the row of the selected title (row 2), so the tab switch compiles it.
  await typeText(page, '\n*2 two\n1FFFFFFFFFH\n');
  await (await tab(page, 'Disp')).click();
  await (await tab(page, '設定')).click();
  assert.deepEqual(await page.$$eval('.cm-error-line', (l) => l.map((x) => x.textContent)), [
    '1FFFFFFFFFH',
  ]);
  assert.match(await alertText(page), /3 行目/);
  await page.click('.cm-error-line');
  await page.keyboard.press('End');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('Backspace');
  await panel(page);
  assert.deepEqual(await page.$$eval('.cm-error-line', (l) => l.length), 0);
  assert.equal(await alertText(page), '');
  await page.close();
});
