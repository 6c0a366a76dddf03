// The states the page's look and accessibility are checked in: both tabs, the export
// dialog, a problem shown, and the チェック panel listing a failing pattern.
import { tab, linkTo } from './browser.mjs';

// Two patterns, the second failing (its title on row 6).
export const statesText = '*4 four\n0001B\n0010B\n0100B\n1000B\n*x bad\n1B\n';
export const statesQuery = () => linkTo(statesText);

// Puts a page opened with statesQuery() through each state in turn, yielding its name.
export async function* pageStates(page) {
  yield 'Disp';
  await page.click('#save-animation');
  await page.waitForSelector('#export[open]');
  yield 'the export dialog';
  await page.keyboard.press('Escape');
  await page.waitForSelector('#export:not([open])');
  await page.focus('#selector');
  await page.select('#selector', '5');
  await page.waitForSelector('#status:not([hidden])');
  yield 'a problem shown';
  await (await tab(page, '設定')).click();
  await page.waitForSelector('.cm-content');
  yield '設定';
  const before = await page.$eval('#check', (c) => c.dataset.checks ?? '0');
  await page.click('#check-run');
  await page.waitForFunction(
    (b) => (document.getElementById('check').dataset.checks ?? '0') !== b,
    {},
    before,
  );
  await page.waitForSelector('#check li.check-failed');
  await page.focus('.cm-content');
  yield 'the check panel with an error, the editor focused';
}
