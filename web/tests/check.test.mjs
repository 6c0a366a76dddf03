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
  return page.$$eval('#check ol > li > button', (buttons) =>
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

// Puts `text` into the editor at once, as a paste would.
async function typeTextFast(page, text) {
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.evaluate((t) => {
    const { view } = document.querySelector('.cm-content').cmTile;
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: t } });
  }, text);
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
    'パターン 4 個、エラーはありません。警告が 1 件あります。',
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
  const notes = await page.$$eval('#check ol > li > button .check-detail', (d) =>
    d.map((x) => x.textContent),
  );
  assert.ok(
    notes.some((n) => n.includes('0 回路・1 ステップ')),
    notes.join('\n'),
  );
  await page.close();
});

test('a zero character is read as the CLI reads a zero byte: every pattern checked, the row named, counted alike', async () => {
  const text = '*4 a\n1\nx\0y\n*X bad\n1\n*2 after\n01B\n';
  const dir = tempFolder();
  const file = join(dir, 'zero.txt');
  writeFileSync(file, text);
  const { page } = await openPage(browser, {
    context: await browser.createBrowserContext(),
    query: `#p=${deflateRawSync(Buffer.from(text)).toString('base64url')}`,
  });
  // Said at once, as the loaded file's would be.
  assert.match(await alertText(page), /3 行目に、値が 0 のバイトがあります/);
  await (await tab(page, '設定')).click();
  const shown = await panel(page);
  assert.deepEqual(withoutMessages(shown), cliCheck(file));
  assert.equal(shown.length, 3, 'the patterns after the zero byte are checked too');
  assertJapaneseMessages(shown);
  assert.equal(await page.$$eval('.check-warnings button', (b) => b.length), 1);
  assert.match(await page.$eval('.check-warnings button', (b) => b.textContent), /3 行目/);
  // The summary counts as the CLI's does: three patterns, one with an error, one warning.
  const cli = spawnSync(cliPath, ['check', file], { encoding: 'utf8' });
  // (the zero byte, and its line read as nothing)
  assert.match(cli.stderr, /3 patterns, 1 with errors, 2 warnings/);
  assert.equal(
    await page.$eval('.check-summary', (e) => e.textContent),
    'パターン 3 個のうち、1 個にエラーがあります。警告が 2 件あります。',
  );
  await page.close();
});

// The second core's answers are held back while window.blinkcheckHold.on, until
// blinkcheckHold.release(): what the page does meanwhile happens while its job is still
// running, however fast the machine.
async function holdAnswers(page) {
  await page.evaluateOnNewDocument(() => {
    const Real = window.Worker;
    const held = [];
    window.blinkcheckHold = {
      on: false,
      release() {
        this.on = false;
        for (const deliver of held.splice(0)) deliver();
      },
    };
    window.Worker = function (url, options) {
      const worker = new Real(url, options);
      let handler = null;
      worker.addEventListener('message', (e) => {
        if (window.blinkcheckHold.on && e.data?.result !== undefined) held.push(() => handler?.(e));
        else handler?.(e);
      });
      Object.defineProperty(worker, 'onmessage', {
        get: () => handler,
        set: (h) => {
          handler = h;
        },
      });
      return worker;
    };
  });
}

test('a check of 20,000 patterns of 16 Mi steps each keeps the page answering', async () => {
  const text = '*8 deep\nLOOP 4096\nLOOP 4096\n1\nEND\nEND\n'.repeat(20000);
  const { page } = await openPage(browser, {
    context: await browser.createBrowserContext(),
    beforeLoad: holdAnswers,
  });
  await typeTextFast(page, text);
  const before = await page.$eval('#check', (c) => c.dataset.checks ?? '0');
  await page.evaluate(() => {
    window.blinkcheckHold.on = true;
  });
  await (await button(page, 'チェック')).click();
  // The page answers while the second core checks: the tab switches before the check ends.
  await (await tab(page, 'Disp')).click();
  await page.waitForFunction(
    () => document.getElementById('tab-disp').getAttribute('aria-selected') === 'true',
  );
  assert.equal(
    await page.$eval('#check', (c) => c.dataset.checks ?? '0'),
    before,
    'still checking',
  );
  await page.evaluate(() => window.blinkcheckHold.release());
  await page.waitForFunction(
    (b) => (document.getElementById('check').dataset.checks ?? '0') !== b,
    { timeout: 60000 },
    before,
  );
  assert.match(
    await page.$eval('.check-summary', (e) => e.textContent),
    /パターン 2万 個、エラーはありません/,
  );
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
  await page.click('#check ol > li:nth-child(4) > button');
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
    '#check ol > li > button',
    (b) => b.filter((x) => x.tabIndex === 0).length,
  );
  assert.equal(tabStops, 1);
  await page.focus('#check ol > li:first-child > button');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.equal(await cursorLine(), '*2 \x1B[31mred');
  await page.focus('#check ol > li:first-child > button');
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

test('the panel lists every warning as check --format json --lang ja does, and a fix mends its line', async () => {
  const { page } = await openPage(browser, {
    withoutPickers: true,
    context: await browser.createBrowserContext(),
  });
  const file = join(fixtures, 'findings.txt');
  await loadFile(page, file);
  await panel(page);
  const cli = spawnSync(cliPath, ['check', '--format', 'json', '--lang', 'ja', file], {
    encoding: 'utf8',
  });
  const want = JSON.parse(cli.stdout).flatMap((p) =>
    p.warnings.map((w) => ({ line: w.line, code: w.code, message: w.message })),
  );
  assert.equal(want.length, 13);
  const shown = await page.$$eval('#check .check-warning', (b) =>
    b.map((x) => ({ line: Number(x.dataset.line), code: x.dataset.code, text: x.textContent })),
  );
  assert.deepEqual(
    shown.map((s) => ({ line: s.line, code: s.code })),
    want.map((w) => ({ line: w.line, code: w.code })),
  );
  for (const [i, s] of shown.entries()) assert.ok(s.text.endsWith(want[i].message), s.text);
  assert.match(await page.$eval('.check-summary', (e) => e.textContent), /警告が 13 件/);

  // The editor underlines the full-width line and offers its fix; applied, it is one
  // change that undo takes back, and the next check no longer finds it.
  const wide = await page.waitForSelector('.cm-lintRange-warning');
  await wide.hover();
  const fix = await page.waitForSelector('.cm-tooltip-lint .cm-diagnosticAction', {
    timeout: 5000,
  });
  await fix.click();
  const row = (n) =>
    page.evaluate(
      (i) => document.querySelector('.cm-content').cmTile.view.state.doc.line(i).text,
      n,
    );
  const fixed = await row(1);
  assert.equal(fixed, '*3 before');
  await panel(page);
  // The title now starts its line: one pattern more (without steps), that warning gone.
  assert.match(await page.$eval('.check-summary', (e) => e.textContent), /パターン 5 個/);
  assert.equal(await page.$$eval('#check .check-warning[data-line="1"]', (b) => b.length), 0);
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  assert.equal(await row(1), '  *3 before');
  await page.close();
});

// Puts `change` (CodeMirror change positions and text, no cursor) into the editor.
const changeText = (page, change) =>
  page.evaluate((c) => {
    const { view } = document.querySelector('.cm-content').cmTile;
    view.dispatch({ changes: c });
  }, change);

// The checks listed so far, and waiting for the one after `before`.
const checksListed = (page) => page.$eval('#check', (c) => c.dataset.checks ?? '0');
const nextCheckListed = (page, before) =>
  page.waitForFunction(
    (b) => (document.getElementById('check').dataset.checks ?? '0') !== b,
    { timeout: 60000 },
    before,
  );

test('a result for a text changed while it was checked says it is old, and a fix refuses a changed line', async () => {
  const { page } = await openPage(browser, {
    context: await browser.createBrowserContext(),
    beforeLoad: holdAnswers,
  });
  await typeTextFast(page, '*4a\n１１B\nFFH\n');
  const before = await checksListed(page);
  await page.evaluate(() => {
    window.blinkcheckHold.on = true;
  });
  await (await button(page, 'チェック')).click();
  // A line goes in above the warned ones while the check runs.
  await changeText(page, { from: 0, insert: '; note\n' });
  await page.evaluate(() => window.blinkcheckHold.release());
  await nextCheckListed(page, before);
  assert.equal(await page.$eval('.check-stale', (e) => e.hidden), false, 'the note stays');
  assert.deepEqual(
    await page.$$eval('.cm-lintRange-warning', (l) => l.map((x) => x.textContent)),
    [],
    'no warning stands on the lines the old ones had',
  );

  // Checked again, the result is current; then the warned line changes, and its fix, still
  // offered, mends nothing.
  await panel(page);
  assert.equal(await page.$eval('.check-stale', (e) => e.hidden), true);
  const row = (n) =>
    page.evaluate(
      (i) => document.querySelector('.cm-content').cmTile.view.state.doc.line(i).text,
      n,
    );
  assert.equal(await row(3), '１１B');
  const from = await page.evaluate(
    () => document.querySelector('.cm-content').cmTile.view.state.doc.line(3).from,
  );
  await changeText(page, { from: from + 1, insert: '1' });
  const wide = await page.waitForSelector('.cm-lintRange-warning');
  await wide.hover();
  const fix = await page.waitForSelector('.cm-tooltip-lint .cm-diagnosticAction', {
    timeout: 5000,
  });
  await fix.click();
  assert.equal(await row(3), '１1１B', 'the changed line stays');
  assert.match(
    await alertText(page),
    /3 行目はチェックの後に書き換えられたため、修正しませんでした/,
  );
  await page.close();
});

test('133,000 warnings are listed a page at a time, every one reachable', async () => {
  const warned = 133000;
  const { page } = await openPage(browser, { context: await browser.createBrowserContext() });
  await typeTextFast(page, `*4 many\n1B\n${'１B\n'.repeat(warned)}`);
  await panel(page);
  assert.match(await page.$eval('.check-summary', (e) => e.textContent), /警告が 13万3000 件/);
  const drawn = () => page.$$eval('#check .check-warning', (b) => b.length);
  assert.equal(await drawn(), 999, 'the entry and 999 of its warnings');
  // The rest follow a page at a time; the keyboard goes on at the first one drawn.
  const more = await button(page, `続きを表示（残り ${warned - 999} 件）`);
  await more.click();
  assert.equal(await drawn(), 1999);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.line), String(2 + 999 + 1));
  await page.keyboard.press('End');
  assert.equal(
    await page.evaluate(() => document.activeElement.dataset.line),
    String(2 + 1999),
    'the arrows and End move within what is drawn',
  );
  await page.close();
});
