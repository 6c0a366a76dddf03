// The page for everyone: axe-core finds nothing in any state, light or dark; the focus
// ring shows on every control; the editor's keys are told while it has the focus; check
// entries read as their parts; the row pauses (and opens paused for less motion); dark
// follows the system; printing gives the text or the chart, never the screen; nothing moves
// once shown.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { launch, openPage, tab, linkTo, phoneViewport, typeText } from './browser.mjs';
import { pageStates, statesQuery } from './page-states.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core'), 'utf8');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const dark = [{ name: 'prefers-color-scheme', value: 'dark' }];
const lessMotion = [{ name: 'prefers-reduced-motion', value: 'reduce' }];

// axe-core's violations on the page as it stands: "rule: selectors" lines.
async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return found;
}

test('axe-core finds nothing in any state, light and dark, desktop and phone', async () => {
  for (const [look, media, viewport] of [
    ['light', [], undefined],
    ['dark', dark, undefined],
    ['phone, dark', dark, phoneViewport()],
  ]) {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(browser, {
      query: await statesQuery(),
      context,
      media,
      viewport,
    });
    for await (const state of pageStates(page))
      assert.deepEqual(await axeViolations(page), [], `${look}: ${state}`);
    await context.close();
  }
});

test('every control shows a clear focus ring, and the editor tells its keys while focused', async () => {
  const { page } = await openPage(browser);
  const ring = () =>
    page.evaluate(() => {
      const e = document.activeElement;
      if (e === document.body) return null;
      const shown = e.closest('.cm-editor') ?? e;
      const s = getComputedStyle(shown);
      return {
        name: e.id || e.className || e.textContent,
        style: s.outlineStyle,
        width: parseFloat(s.outlineWidth),
      };
    });
  const hint = () =>
    page.$eval('#editor-hint', (h) => getComputedStyle(h).visibility === 'visible');
  const checkButtonTop = () => page.$eval('#check-run', (b) => b.getBoundingClientRect().top);
  let focusedTop = null;
  for (const name of ['Disp', '設定']) {
    await (await tab(page, name)).click();
    await page.focus(`[role="tab"][aria-selected="true"]`);
    const seen = new Set();
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press('Tab');
      const r = await ring();
      if (r === null || seen.has(r.name)) break;
      seen.add(r.name);
      assert.ok(r.style === 'solid' && r.width >= 2, `${name}: ${JSON.stringify(r)}`);
      if (r.name.includes('cm-content')) {
        assert.ok(await hint(), 'the hint shows while the editor has the focus');
        focusedTop = await checkButtonTop();
        await page.keyboard.press('Escape');
      }
    }
    assert.ok(seen.size >= 4, `${name}: ${[...seen].join(', ')}`);
  }
  await page.focus('#check-run');
  assert.equal(await hint(), false, 'the hint goes with the focus');
  // A click on a button under the editor takes the focus from it: the button stays put.
  assert.equal(await checkButtonTop(), focusedTop, 'the buttons move with the hint');
  await page.close();
});

test('a check entry reads as its place, title, circuits and steps, or its error', async () => {
  const { page } = await openPage(browser, { query: await statesQuery() });
  await (await tab(page, '設定')).click();
  await page.click('#check-run');
  await page.waitForSelector('#check li.check-failed');
  // The names a screen reader reads, as the browser computes them.
  const tree = await page.accessibility.snapshot({
    root: await page.$('#check ol'),
    interestingOnly: false,
  });
  const read = [];
  const walk = (node) => {
    if (node.role === 'button') read.push(node.name);
    node.children?.forEach(walk);
  };
  walk(tree);
  assert.equal(read.length, 2, read.join('\n'));
  assert.match(read[0], /^1 行目、4 four、4 回路、4 ステップ、1 周期 /);
  assert.match(read[1], /^6 行目、x bad、6 行目のタイトルに回路数がありません。/);
  await page.close();
});

test('再生 / 一時停止 and Space on the row pause it; less motion opens it paused on its first step', async () => {
  // The centre pixels of the first lamps, and the row's spoken state.
  const row = (page) =>
    page.$eval('#lamps', (c) => {
      const g = c.getContext('2d');
      const lamp = Number(c.dataset.lampWidth) * devicePixelRatio;
      const y = Math.floor(c.height / 2);
      const lit = [0, 1, 2, 3].map(
        (k) => g.getImageData(Math.floor((k + 0.5) * lamp), y, 1, 1).data[0],
      );
      return { lit, label: c.getAttribute('aria-label') };
    });
  const button = (page) => page.$eval('#play-pause', (b) => b.textContent);
  const note = (page) => page.$eval('#motion-note', (n) => n.getClientRects().length > 0);

  const { page } = await openPage(browser, { virtualClock: true });
  assert.equal(await button(page), '一時停止');
  assert.equal(await note(page), false);
  assert.match((await row(page)).label, /再生中/);
  await page.click('#play-pause');
  assert.equal(await button(page), '再生');
  assert.match((await row(page)).label, /一時停止中/);
  const held = await row(page);
  await page.evaluate(() => window.blinkcheckTest.advance(200));
  assert.deepEqual(await row(page), held, 'nothing moves while paused');
  await page.focus('#lamps');
  await page.keyboard.press('Space');
  assert.equal(await button(page), '一時停止');
  await page.evaluate(() => window.blinkcheckTest.advance(200));
  assert.notDeepEqual((await row(page)).lit, held.lit, 'the row plays on');
  await page.keyboard.press(' ');
  assert.equal(await button(page), '再生');
  await page.close();

  // A pattern picked while paused shows its own first step (as a start on it does) and stays
  // paused; the old one's lamps do not stay. `both` lights every lamp, `half` only some.
  const half = '*4 half\n1010B\n0101B\n';
  const both = '*4 both\n1111B\n1111B\n';
  const picked = await openPage(browser, { virtualClock: true, query: await linkTo(both + half) });
  await picked.page.evaluate(() => window.blinkcheckTest.advance(37));
  await picked.page.click('#play-pause');
  assert.ok(
    (await row(picked.page)).lit.every((r) => r > 200),
    'every lamp of `both` is lit',
  );
  await picked.page.select('#selector', '3');
  const shown = await row(picked.page);
  assert.equal(await button(picked.page), '再生');
  assert.match(shown.label, /一時停止中/);
  await picked.page.evaluate(() => window.blinkcheckTest.advance(200));
  assert.deepEqual(await row(picked.page), shown, 'still paused');
  await picked.page.close();
  const started = await openPage(browser, {
    virtualClock: true,
    media: lessMotion,
    query: await linkTo(half + both),
  });
  assert.deepEqual((await row(started.page)).lit, shown.lit, 'the first step of `half`');
  assert.ok(shown.lit.some((r) => r < 100) && shown.lit.some((r) => r > 200), `${shown.lit}`);
  await started.page.close();

  // The default text's first step lights one of its first four lamps, and stays.
  const calm = await openPage(browser, { virtualClock: true, media: lessMotion });
  const first = await row(calm.page);
  assert.equal(await button(calm.page), '再生');
  assert.equal(await note(calm.page), true);
  assert.ok(
    first.lit.some((r) => r > 200),
    `a lamp is lit: ${first.lit}`,
  );
  await calm.page.evaluate(() => window.blinkcheckTest.advance(200));
  assert.deepEqual(await row(calm.page), first);
  await calm.page.click('#play-pause');
  assert.equal(await note(calm.page), false, 'playing takes the note away');
  await calm.page.close();
});

test('dark follows the system, and the lamp row keeps the window blue', async () => {
  const looks = [];
  for (const media of [[], dark]) {
    const { page } = await openPage(browser, { virtualClock: true, media });
    looks.push(
      await page.evaluate(() => {
        const body = getComputedStyle(document.body).backgroundColor;
        const c = document.getElementById('lamps');
        const corner = Array.from(c.getContext('2d').getImageData(0, 0, 1, 1).data);
        const [r, g, b] = body.match(/\d+/g).map(Number);
        return { light: (r + g + b) / 3 > 128, corner };
      }),
    );
    await page.close();
  }
  assert.deepEqual(
    looks.map((l) => l.light),
    [true, false],
  );
  assert.deepEqual(looks[0].corner, looks[1].corner);
  const [r, g, b] = looks[0].corner;
  assert.ok(b > r && b > g, `the row's background is blue: ${looks[0].corner}`);
});

// What the browser does when it prints: the beforeprint event, then the print media.
async function printing(page) {
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  await page.emulateMediaType('print');
}

test('printing 設定 gives the whole text with line numbers, Disp the chart on A4 across', async () => {
  const rows = Array.from({ length: 300 }, (_, i) => (i === 0 ? '*3 long' : '101B'));
  const { page } = await openPage(browser, { query: await linkTo(rows.join('\n') + '\n') });
  await (await tab(page, '設定')).click();
  await page.waitForSelector('.cm-content');
  await printing(page);
  const printed = await page.evaluate(() => {
    const shown = (e) => e.getClientRects().length > 0;
    const items = Array.from(document.querySelectorAll('#print-text li'));
    return {
      rows: items.length,
      first: items[0]?.textContent,
      last: items[299]?.textContent,
      screen: ['tabs', 'editor', 'save', 'page-settings'].filter((id) =>
        shown(document.getElementById(id)),
      ),
      text: shown(document.getElementById('print-text')),
      listStyle: getComputedStyle(document.querySelector('#print-text ol')).listStyleType,
    };
  });
  assert.deepEqual(printed, {
    rows: 301,
    first: '*3 long',
    last: '101B',
    screen: [],
    text: true,
    listStyle: 'decimal',
  });

  await page.emulateMediaType('screen');
  await (await tab(page, 'Disp')).click();
  await printing(page);
  const chart = await page.evaluate(() => ({
    heading: document.querySelector('#print-chart .print-heading')?.textContent,
    svg: document.querySelector('#print-chart svg')?.textContent ?? '',
    text: document.getElementById('print-text').getClientRects().length > 0,
    lamps: document.getElementById('lamps').getClientRects().length > 0,
  }));
  assert.match(chart.heading, /^速度 \d+$/);
  assert.match(chart.svg, /long.*3 回路・299 ステップ/s);
  assert.equal(chart.text, false);
  assert.equal(chart.lamps, false);
  const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true })).toString('latin1');
  const [, w, h] = pdf.match(/\/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]/);
  assert.ok(Number(w) > 830 && Number(h) < 600, `A4 across: ${w} x ${h}`);
  await page.close();
});

test('nothing moves once shown: the layout shift is 0 on phones and a desktop, for a link too', async () => {
  // A pattern that flashes fast enough for the note's longest warning.
  const fast = await linkTo('*8 fast\n0FFH\n0\n');
  const cases = [
    { name: 'phone, first visit', viewport: phoneViewport() },
    { name: 'desktop, first visit' },
    { name: '320 px phone, a fast pattern', viewport: phoneViewport(320, 640), query: fast },
    // A text remembered from before: the link's waits, and its bar shows.
    { name: 'phone, a link', viewport: phoneViewport(), query: fast, remembered: true },
    { name: 'desktop, a link', query: fast, remembered: true },
  ];
  for (const { name, viewport, query = '', remembered = false } of cases) {
    const context = await browser.createBrowserContext();
    if (remembered) {
      const { page: before } = await openPage(browser, { context });
      await typeText(before, '*1 mine\n1\n');
      await before.close();
    }
    const { page } = await openPage(browser, { viewport, context, query });
    // Everything the start shows has been shown: the first frame, the step grid (filled in
    // a task after the lamps), the editor and the fonts, and two frames drawn after them.
    await page.waitForFunction(
      () =>
        window.blinkcheckTimings.firstFrame !== undefined &&
        document.getElementById('step-grid').childElementCount > 0 &&
        document.querySelector('.cm-content') !== null &&
        document.fonts.status === 'loaded',
      { polling: 50 },
    );
    await page.evaluate(
      () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))),
    );
    // Every shift so far, taken from the observer's buffer at once.
    const shift = await page.evaluate(() => {
      const observer = new PerformanceObserver(() => undefined);
      observer.observe({ type: 'layout-shift', buffered: true });
      const shifts = observer.takeRecords().filter((e) => !e.hadRecentInput);
      observer.disconnect();
      return shifts.reduce((sum, e) => sum + e.value, 0);
    });
    assert.equal(shift, 0, name);
    // The note under the row fits the lines kept for it, so it never grows when it is filled.
    const note = await page.$eval('#flash-note', (n) => [
      n.getBoundingClientRect().height,
      parseFloat(getComputedStyle(n).minHeight),
    ]);
    assert.ok(note[0] <= note[1], `${name}: the note's ${note[0]} px in ${note[1]} px kept`);
    const bar = await page.$eval('#link-bar', (b) => !b.hidden);
    assert.equal(bar, remembered, `${name}: the link's bar`);
    await context.close();
  }
});
