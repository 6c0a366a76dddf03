// Shared by the page's tests and benchmarks: Debian's chromium driven by puppeteer-core
// (never a downloaded browser), the built page, and the native programs beside it.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const pagePath = resolve(process.env.BLINKCHECK_PAGE ?? 'build-web/blinkcheck.html');
export const pageUrl = pathToFileURL(pagePath).href;
export const cliPath = process.env.BLINKCHECK_CLI ?? 'build/cli/blinkcheck-cli';

export function tempFolder() {
  return mkdtempSync(join(tmpdir(), 'blinkcheck-web-'));
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Root in a container has no user namespace for the sandbox.
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
  });
}

// Opens the page (with `virtualClock`, frames only when a test asks: blinkcheckTest; `url`
// another page than the built one) and waits for its first lamps. Records every request
// that is not the page itself or data held in the page. `viewport` is puppeteer's (a phone:
// phoneViewport), `media` the media features the page opens under
// ([{name: 'prefers-reduced-motion', value: 'reduce'}]), `beforeLoad(page)` what a test sets
// up before the page loads.
export async function openPage(
  browser,
  {
    url = pageUrl,
    query = '',
    withoutPickers = false,
    context = null,
    virtualClock = false,
    viewport = { width: 900, height: 700 },
    media = [],
    beforeLoad = null,
  } = {},
) {
  const page = await (context ?? browser).newPage();
  if (virtualClock)
    await page.evaluateOnNewDocument(() => {
      window.blinkcheckTestClock = 'virtual';
    });
  await page.setViewport(viewport);
  if (media.length > 0) await page.emulateMediaFeatures(media);
  const requests = [];
  page.on('request', (r) => {
    const asked = r.url();
    if (!asked.startsWith('data:') && !asked.startsWith('blob:') && asked.split('?')[0] !== url)
      requests.push(asked);
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (withoutPickers) {
    // The fallbacks (<input type=file>, a download) are what every browser has.
    await page.evaluateOnNewDocument(() => {
      delete window.showOpenFilePicker;
      delete window.showSaveFilePicker;
    });
  }
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url + query);
  await page.waitForFunction(
    () => window.blinkcheckTimings?.firstLamps !== undefined || window.blinkcheckTimings?.error,
    { timeout: 10000 },
  );
  return { page, requests, errors };
}

// The editor's whole text (all rows; the editor keeps its text as the file's lines), as
// CodeMirror holds it: its view shows control characters as marks.
export async function editorText(page) {
  return page.evaluate(() =>
    document.querySelector('.cm-content').cmTile.view.state.doc.toString(),
  );
}

// The page's controls by their accessible names, as a user finds them.
export const tab = (page, name) => page.waitForSelector(`::-p-aria([name="${name}"][role="tab"])`);
export const button = (page, name) =>
  page.waitForSelector(`::-p-aria([name="${name}"][role="button"])`);
// The problems shown, "" when none shows.
export const alertText = (page) =>
  page.$eval('#status-list', (s) => (s.parentElement.hidden ? '' : s.textContent));
// The success shown, "" when none shows.
export const successText = (page) => page.$eval('#success', (s) => (s.hidden ? '' : s.textContent));

// Replaces the editor's text by typing it on the 設定 page, as a user would.
export async function typeText(page, text) {
  await (await tab(page, '設定')).click();
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

// Opens `file` with 読込 (the page opened withoutPickers) and waits until it is in the editor.
export async function loadFile(page, file) {
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    (await button(page, '読込')).click(),
  ]);
  await chooser.accept([file]);
  const name = file.split('/').pop();
  await page.waitForFunction(
    (n) => document.getElementById('file-name').textContent === n,
    {},
    name,
  );
}

// Sends the downloads of `page` (in browser context `context`) to a fresh folder; returns it.
export async function downloadsOf(page, context) {
  const folder = tempFolder();
  await (
    await page.createCDPSession()
  ).send('Browser.setDownloadBehavior', {
    behavior: 'allow',
    downloadPath: folder,
    browserContextId: context.id,
  });
  return folder;
}

// The bytes of the download `path`, once it is whole.
export async function waitForFile(path) {
  for (let i = 0; i < 600 && !(existsSync(path) && !existsSync(`${path}.crdownload`)); ++i) {
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.ok(existsSync(path), `${path} was downloaded`);
  return readFileSync(path);
}

// A phone held upright, `width` CSS pixels wide: touch, 3 device pixels to the CSS pixel.
export const phoneViewport = (width = 390, height = 844) => ({
  width,
  height,
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 3,
});

// A share link (#p=...) that opens the page with `text`.
export async function linkTo(text) {
  const { deflateRawSync } = await import('node:zlib');
  return `#p=${deflateRawSync(Buffer.from(text)).toString('base64url')}`;
}
