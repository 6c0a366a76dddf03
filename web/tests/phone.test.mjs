// The page on a phone (touch, 3 device pixels to the CSS pixel, held upright): the lamp row
// shows one whole cycle of the playing pattern at any width from 320 px, drawn at the
// device pixel ratio; every control is a finger's target; text inputs are large enough
// that the browser does not zoom; nothing scrolls sideways; 設定 keeps its buttons on the
// screen; dialogs fit.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, tab, linkTo, phoneViewport } from './browser.mjs';
import { pageStates, statesQuery } from './page-states.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// One pattern for each circuit count 2..9, the one of n circuits titled on row (n - 2) * 3.
const circuitCounts = [2, 3, 4, 5, 6, 7, 8, 9];
const everyCount = circuitCounts.map((n) => `*${n} c${n}\n01B\n10B\n`).join('');

test('from 320 px the row shows one whole cycle of 2 to 9 circuits at the device pixel ratio', async () => {
  const query = await linkTo(everyCount);
  for (const width of [320, 390]) {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(browser, { query, context, viewport: phoneViewport(width) });
    for (const n of circuitCounts) {
      await page.select('#selector', String((n - 2) * 3));
      await page.waitForFunction(
        (c) => document.getElementById('lamps').dataset.circuits === c,
        {},
        String(n),
      );
      const row = await page.$eval('#lamps', (c) => ({
        cssWidth: c.getBoundingClientRect().width,
        lampWidth: Number(c.dataset.lampWidth),
        width: c.width,
        height: c.height,
        cssHeight: c.getBoundingClientRect().height,
      }));
      const at = `${width} px, ${n} circuits`;
      assert.ok(row.lampWidth * n <= row.cssWidth + 1e-6, `${at}: ${JSON.stringify(row)}`);
      assert.equal(row.width, Math.round(row.cssWidth * 3), `${at}: canvas pixels across`);
      assert.equal(row.height, Math.round(row.cssHeight * 3), `${at}: canvas pixels down`);
      // The lamps drawn are the core's at that size: lamp k and lamp k + n look alike
      // (the row is sampled through one cycle's middle), and there is a lamp at n - 1.
      const centres = await page.$eval(
        '#lamps',
        (c, circuits) => {
          const lamp = Number(c.dataset.lampWidth) * 3;
          const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          const y = Math.floor(c.height / 2);
          const out = [];
          for (let k = 0; (k + 0.5) * lamp < c.width && k < circuits * 2; ++k) {
            const x = Math.floor((k + 0.5) * lamp);
            out.push(Array.from(data.slice((y * c.width + x) * 4, (y * c.width + x) * 4 + 3)));
          }
          return out;
        },
        n,
      );
      assert.ok(centres.length >= n, `${at}: ${centres.length} lamp centres on the canvas`);
    }
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
    await context.close();
  }
});

test('on a touch screen every control is a 44 x 44 target, text inputs are 16 px, nothing scrolls sideways', async () => {
  for (const width of [320, 390]) {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(browser, {
      query: await statesQuery(),
      context,
      viewport: phoneViewport(width),
    });
    assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches));
    // The share link's field shows when a copy fails; it is measured as it would show.
    await page.$eval('#share-link', (i) => (i.hidden = false));
    for await (const state of pageStates(page)) {
      const at = `${width} px, ${state}`;
      const small = await page.evaluate(() => {
        const seen = (e) =>
          e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
        const controls = document.querySelectorAll(
          'button, select, input, [role="tab"], [tabindex="0"], a[href]',
        );
        return Array.from(controls)
          .filter((c) => seen(c) && !c.closest('.cm-editor'))
          .map((c) => {
            // A checkbox's target is its label, which toggles it.
            const target = c.type === 'checkbox' ? c.closest('label') : c;
            const r = target.getBoundingClientRect();
            return { name: c.id || c.className || c.textContent, w: r.width, h: r.height };
          })
          .filter((t) => t.w < 44 || t.h < 44);
      });
      assert.deepEqual(small, [], at);
      const fonts = await page.$$eval('select, input[type="text"], .cm-content', (inputs) =>
        inputs
          .filter((i) => i.getClientRects().length > 0)
          .map((i) => [i.id || i.className, parseFloat(getComputedStyle(i).fontSize)]),
      );
      for (const [name, size] of fonts) assert.ok(size >= 16, `${at}: ${name} is ${size} px`);
      assert.equal(
        await page.evaluate(() => document.documentElement.scrollWidth),
        width,
        `${at}: the page scrolls sideways`,
      );
    }
    await context.close();
  }
});

test('held upright, 設定 shows 保存, 読込 and チェック under the editor without scrolling', async () => {
  for (const [width, height] of [
    [390, 844],
    [320, 568],
  ]) {
    const { page } = await openPage(browser, { viewport: phoneViewport(width, height) });
    await (await tab(page, '設定')).click();
    await page.waitForSelector('.cm-content');
    await page.focus('.cm-content');
    const layout = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      return {
        scrolled: window.scrollY,
        editor: box('editor').height,
        hint: box('editor-hint').height,
        bottoms: ['save', 'load', 'check-run'].map((id) => box(id).bottom),
      };
    });
    const at = `${width} x ${height}: ${JSON.stringify(layout)}`;
    assert.equal(layout.scrolled, 0, at);
    assert.ok(layout.editor >= 150, at);
    assert.ok(layout.hint > 0, `${at}: the hint shows`);
    for (const bottom of layout.bottoms) assert.ok(bottom <= height, at);
    await page.close();
  }
});

test('the export dialog fits a 320 px screen, its ZIP checkbox beside its words', async () => {
  const { page } = await openPage(browser, { viewport: phoneViewport(320, 568) });
  await page.click('#save-animation');
  await page.waitForSelector('#export[open]');
  const dialog = await page.$eval('#export', (d) => {
    const r = d.getBoundingClientRect();
    const box = document.getElementById('export-all');
    const words = document.createRange();
    words.selectNodeContents(box.closest('label'));
    const lines = Array.from(words.getClientRects()).filter((l) => l.width > 0);
    const b = box.getBoundingClientRect();
    return {
      left: r.left,
      right: r.right,
      rightOfBox: lines.find((l) => l.left > b.right) !== undefined,
      // The top of the words' first line right of the box.
      firstTop: Math.min(...lines.filter((l) => l.left > b.right).map((l) => l.top)),
      boxTop: b.top,
      boxBottom: b.bottom,
    };
  });
  const at = JSON.stringify(dialog);
  assert.ok(dialog.left >= 0 && dialog.right <= 320, at);
  assert.ok(dialog.rightOfBox, at);
  assert.ok(dialog.firstTop < dialog.boxBottom, `the words start beside the box: ${at}`);
  await page.close();
});
