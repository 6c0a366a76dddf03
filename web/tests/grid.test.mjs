// The Disp page's step grid: cells toggle the playing pattern's lines in the editor (every
// pass, or one pass with Shift), a drag and each edit undo as one change, the toolbar's
// transforms rewrite the body and leave the other rows as written, the lamp row plays the
// edit at once, a pattern of 16 Mi steps keeps only the cells in view, and the grid follows
// every change of the text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, editorText, tab, button, typeText, alertText } from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Two passes of two steps (the first with a comment), then one step; a comment row with a
// character CP932 has not.
const loopText = '*4 grid\nLOOP 2\n1000B ; a\n0100B\nEND\n; 🎉 party\n0001B';

// The page playing `text` (typed into the editor; its title on the first row), on the
// Disp page.
async function playing(text, options = {}) {
  const opened = await openPage(browser, { virtualClock: true, ...options });
  await typeText(opened.page, text);
  await (await tab(opened.page, 'Disp')).click();
  await opened.page.focus('#selector');
  await opened.page.select('#selector', '0');
  await opened.page.waitForSelector('#step-grid:not([hidden])');
  return opened;
}

const cell = (page, step, circuit) => button(page, `ステップ ${step} 回路 ${circuit}`);
const pressed = (page, step, circuit) =>
  cell(page, step, circuit).then((b) => b.evaluate((e) => e.getAttribute('aria-pressed')));
const rows = async (page) => (await editorText(page)).split('\n');
const withKey = async (page, key, act) => {
  await page.keyboard.down(key);
  await act();
  await page.keyboard.up(key);
};

test('a click flips the circuit in every pass of its line, and the lamp row plays it', async () => {
  const { page, errors } = await playing(loopText);
  await (await cell(page, 1, 1)).click();
  assert.equal((await rows(page))[2], '1001B ; a');
  // Step 3 is the same line's second pass: outlined with it while it has the focus.
  assert.equal(await pressed(page, 3, 1), 'true');
  assert.equal(await pressed(page, 2, 1), 'false');
  assert.deepEqual(
    await page.$$eval('#step-grid [role="row"]:nth-child(2) .together button', (b) =>
      b.map((e) => e.getAttribute('aria-label')),
    ),
    ['ステップ 1 回路 1', 'ステップ 3 回路 1'],
  );
  // A step added plays at once: the row's description counts it.
  await (await cell(page, 5, 1)).focus();
  await (await button(page, '後ろにステップを挿入')).click();
  assert.deepEqual((await rows(page)).slice(-2), ['0001B', '0001B']);
  assert.match(await page.$eval('#lamps', (c) => c.getAttribute('aria-label')), /、6 ステップ、/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Shift+click, or a long press on touch, flips this pass alone: the loop is split', async () => {
  const ways = [
    [
      'Shift+click',
      async (page) => withKey(page, 'Shift', async () => (await cell(page, 3, 2)).click()),
    ],
    [
      'long press',
      async (page) => {
        await page.setViewport({ width: 900, height: 700, hasTouch: true });
        const box = await (await cell(page, 3, 2)).boundingBox();
        await page.touchscreen.touchStart(box.x + 5, box.y + 5);
        await new Promise((r) => setTimeout(r, 800));
        await page.touchscreen.touchEnd();
      },
    ],
  ];
  for (const [way, flip] of ways) {
    const { page } = await playing(loopText);
    await flip(page);
    assert.equal(
      await editorText(page),
      '*4 grid\n1000B ; a\n0100B\n1010B ; a\n0100B\n; 🎉 party\n0001B',
      way,
    );
    assert.equal(await pressed(page, 3, 2), 'true', way);
    assert.equal(await pressed(page, 1, 2), 'false', way);
    await page.close();
  }
});

test('the keys move between cells and flip them; Ctrl+Z takes an edit or a drag back whole', async () => {
  const { page } = await playing(loopText);
  await (await cell(page, 1, 1)).focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  assert.equal(
    await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
    'ステップ 2 回路 2',
  );
  await page.keyboard.press('Space');
  assert.equal((await rows(page))[3], '0110B');
  await page.keyboard.press('End');
  await withKey(page, 'Shift', () => page.keyboard.press('Space'));
  assert.equal((await rows(page)).at(-1), '0011B');
  // Each edit is one change of the editor's history.
  await withKey(page, 'Control', () => page.keyboard.press('z'));
  assert.equal((await rows(page)).at(-1), '0001B');
  await withKey(page, 'Control', () => page.keyboard.press('z'));
  assert.equal(await editorText(page), loopText);

  // A drag paints the cells it crosses (to what the first became), undone at once.
  const centre = async (s, c) => {
    const box = await (await cell(page, s, c)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  await page.mouse.move(...(await centre(1, 3)));
  await page.mouse.down();
  for (const s of [2, 3, 4, 5]) await page.mouse.move(...(await centre(s, 3)), { steps: 3 });
  await page.mouse.up();
  assert.deepEqual((await rows(page)).slice(2, 4), ['1100B ; a', '0100B']);
  assert.equal((await rows(page)).at(-1), '0101B');
  await (await cell(page, 5, 3)).focus();
  await withKey(page, 'Control', () => page.keyboard.press('z'));
  assert.equal(await editorText(page), loopText);
  await page.close();
});

test("the core's copy of the text follows each edit, wherever its rows are", async () => {
  const { page } = await playing('*2 copy\nLOOP 2\n01B\nEND\n10B\n11B');
  const edits = [
    ['a row rewritten', [1, 2], null, '*2 copy\nLOOP 2\n11B\nEND\n10B\n11B'],
    [
      'a row added at the end',
      [4, 1],
      '後ろにステップを挿入',
      '*2 copy\nLOOP 2\n11B\nEND\n10B\n11B\n11B',
    ],
    // The row before keeps its line break, as every line keeps its end.
    ['the last row taken out', [5, 1], 'ステップを削除', '*2 copy\nLOOP 2\n11B\nEND\n10B\n11B\n'],
    ['rows taken out inside', [1, 1], 'ステップを削除', '*2 copy\n10B\n11B\n'],
  ];
  for (const [what, [step, circuit], command, want] of edits) {
    const target = await cell(page, step, circuit);
    if (command) {
      await target.focus();
      await (await button(page, command)).click();
    } else {
      await target.click();
    }
    assert.equal(await editorText(page), want, what);
    // What 保存 writes comes from the core's copy.
    const bytes = await page.evaluate(() => window.blinkcheckTest.fileBytes());
    assert.equal(Buffer.from(bytes).toString('latin1'), want.replaceAll('\n', '\r\n'), what);
  }
  await page.close();
});

test("the toolbar's transforms rewrite the body and keep the rows they leave alone", async () => {
  const cases = [
    ['左右反転', '*4 grid\nLOOP 2\n0001B ; a\n0010B\nEND\n; 🎉 party\n1000B'],
    ['点灯と消灯を反転', '*4 grid\nLOOP 2\n0111B ; a\n1011B\nEND\n; 🎉 party\n1110B'],
    ['逆再生', '*4 grid\n; 🎉 party\n0001B\nLOOP 2\n0100B\n1000B ; a\nEND'],
  ];
  const { page } = await playing(loopText);
  for (const [name, want] of cases) {
    await (await button(page, name)).click();
    assert.equal(await editorText(page), want, name);
    await (await cell(page, 1, 1)).focus();
    await withKey(page, 'Control', () => page.keyboard.press('z'));
    assert.equal(await editorText(page), loopText, `${name} undone`);
  }
  await page.close();
});

test('an edit leaves every character it does not change as the editor holds it', async () => {
  // The core reads 🎉, é and ✓ as '?': only the characters an edit changes are written.
  const text = '*4 emoji\nLOOP 2 ; 🎉 twice\n1000B ; é\nEND ; ✓ end\n0001B ; 🎉';
  const { page, errors } = await playing(text);
  await (await cell(page, 1, 1)).click();
  assert.equal((await rows(page))[2], '1001B ; é');
  await withKey(page, 'Shift', async () => (await cell(page, 2, 2)).click());
  const split = '*4 emoji\n; 🎉 twice\n1001B ; é\n1011B ; é\n; ✓ end\n0001B ; 🎉';
  assert.equal(await editorText(page), split);
  await (await button(page, '逆再生')).click();
  assert.equal(
    await editorText(page),
    '*4 emoji\n; ✓ end\n0001B ; 🎉\n1011B ; é\n; 🎉 twice\n1001B ; é',
  );
  await (await cell(page, 1, 1)).focus();
  await withKey(page, 'Control', () => page.keyboard.press('z'));
  assert.equal(await editorText(page), split);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the grid is a grid of named toggles, the step playing marked', async () => {
  const { page } = await playing('*3 aria\n101B\n010B\n');
  const grid = await page.$eval('#step-grid', (g) => ({
    role: g.getAttribute('role'),
    rows: g.querySelectorAll('[role="row"]').length,
    names: Array.from(g.querySelectorAll('[role="row"]:nth-child(2) button'))
      .filter((b) => b.dataset.step !== undefined && !b.closest('.hidden'))
      .map((b) => `${b.getAttribute('aria-label')}:${b.getAttribute('aria-pressed')}`),
  }));
  assert.deepEqual(grid, {
    role: 'grid',
    rows: 4,
    names: ['ステップ 1 回路 1:true', 'ステップ 2 回路 1:false'],
  });
  // At the default speed a step takes 5 frames: the second step shows after 10.
  await page.evaluate(() => window.blinkcheckTest.advance(10));
  const playingSteps = await page.$$eval('#step-grid .playing button', (b) =>
    b.map((e) => e.getAttribute('aria-label')),
  );
  assert.deepEqual(playingSteps, ['ステップ 2 回路 1', 'ステップ 2 回路 2', 'ステップ 2 回路 3']);
  await page.close();
});

test('a pattern of 16 Mi steps keeps only the cells in view, and its last step edits', async () => {
  const { page } = await playing('*8 long\nLOOP 4096\nLOOP 4096\n1\nEND\nEND');
  const cellsInDom = () => page.$$eval('#step-grid [role="gridcell"]', (c) => c.length);
  const inView = await cellsInDom();
  assert.ok(inView > 0 && inView <= 8 * Math.ceil(900 / 24 + 2), `${inView} cells`);
  await (await cell(page, 1, 2)).focus();
  await page.keyboard.press('End');
  assert.equal(
    await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
    'ステップ 16777216 回路 2',
  );
  assert.equal(await cellsInDom(), inView);
  await page.keyboard.press('Space');
  assert.equal((await rows(page))[3], '3');
  assert.equal(await pressed(page, 16777216, 2), 'true');
  await page.close();
});

test('the grid follows every change of the text: a file dropped while it shows is drawn at once', async () => {
  const { page } = await playing('*1 a\n1\n0');
  assert.equal(await pressed(page, 1, 1), 'true');
  // Dropped on the Disp page, where the grid stands.
  await page.$eval(
    '#lamps',
    (target, text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'x.txt', { type: 'text/plain' }));
      for (const type of ['dragenter', 'dragover', 'drop'])
        target.dispatchEvent(
          new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }),
        );
    },
    '*2 x\r\n11B\r\n00B\r\n',
  );
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'x.txt');
  // x's two circuits, as its rows have them.
  const shown = await page.waitForSelector('::-p-aria([name="ステップ 1 回路 2"][role="button"])', {
    timeout: 5000,
  });
  assert.equal(await shown.evaluate((b) => b.getAttribute('aria-pressed')), 'true');
  assert.equal(await pressed(page, 2, 1), 'false');
  await (await cell(page, 2, 1)).click();
  assert.equal(await editorText(page), '*2 x\n11B\n01B\n');
  assert.equal(await pressed(page, 2, 1), 'true');
  await page.close();
});

test('a cell of a grid drawn from an older text edits nothing: the grid is drawn again', async () => {
  const { page } = await playing('*1 a\n1\n0');
  // The text changes, and a cell is clicked before the grid could follow.
  await page.evaluate(() => {
    const { view } = document.querySelector('.cm-content').cmTile;
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: '*2 x\n11B\n00B' } });
    document.querySelector('#step-grid button[aria-label="ステップ 2 回路 1"]').click();
  });
  assert.equal(await editorText(page), '*2 x\n11B\n00B');
  assert.match(await alertText(page), /テキストが変わったため/);
  assert.equal(await pressed(page, 1, 2), 'true');
  await page.close();
});

test('the grid and the selector follow the playing title when the rows above it go', async () => {
  const { page } = await playing('*1 a\n1\n0\n*2 b\n11B\n00B');
  await page.select('#selector', '3');
  await page.waitForSelector('::-p-aria([name="ステップ 1 回路 2"][role="button"])');
  // a goes, and b's last step changes, while b plays.
  await page.evaluate(() => {
    const { view } = document.querySelector('.cm-content').cmTile;
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: '*2 b\n11B\n01B' } });
  });
  await page.waitForFunction(
    () =>
      document
        .querySelector('#step-grid button[aria-label="ステップ 2 回路 1"]')
        ?.getAttribute('aria-pressed') === 'true',
    { timeout: 5000 },
  );
  assert.equal(await pressed(page, 1, 2), 'true');
  // Shown again, the Disp page plays b from the row it stands on now.
  await (await tab(page, '設定')).click();
  await (await tab(page, 'Disp')).click();
  assert.equal(await page.$eval('#selector', (s) => s.value), '0');
  await page.close();
});
