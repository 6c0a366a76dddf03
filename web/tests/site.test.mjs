// The published site (build-web/site/) in Debian's chromium, served by a small server on
// 127.0.0.1: it starts and plays offline after its first visit and takes a newly published
// site at the next start; its manifest is one the browser installs; a pattern file the
// system opens with the installed page loads as 読込 loads one; and links copied from the
// page as a local file point to the published address, or say they open only here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  launch,
  openPage,
  editorText,
  pagePath,
  tempFolder,
  tab,
  button,
  typeText,
  downloadsOf,
  waitForFile,
} from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = join(dirname(pagePath), 'site');
const published = 'https://blinkcheck.example/patterns/';

let browser;
let server;
// The folder the server serves; a test swaps it to publish another build.
let served = site;
let origin;
// The page and the site built again with a published address.
let other;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

before(async () => {
  browser = await launch();
  server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = resolve(served, `.${path.endsWith('/') ? `${path}index.html` : path}`);
    if (!file.startsWith(served + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  origin = `http://127.0.0.1:${server.address().port}`;

  other = tempFolder();
  const core =
    process.env.BLINKCHECK_CORE_JS ?? join(dirname(pagePath), 'wasm/web/blinkcheck-core.js');
  execFileSync(process.execPath, [
    join(here, '../build.mjs'),
    '--core',
    core,
    '--player',
    join(dirname(core), 'blinkcheck-player.js'),
    '--out',
    join(other, 'blinkcheck.html'),
    '--site',
    join(other, 'site'),
    `--published-url=${published}`,
  ]);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The published address the page was built with (null: none).
const publishedIn = (page) =>
  page.evaluate(() => JSON.parse(document.getElementById('page-setup').textContent).published);

// Whether the lamp row changes within a few seconds, as a playing pattern's does.
const plays = (page) =>
  page.evaluate(async () => {
    const c = document.querySelector('canvas');
    const shot = () => c.toDataURL();
    const first = shot();
    for (let waited = 0; waited < 3000; waited += 100) {
      await new Promise((r) => setTimeout(r, 100));
      if (shot() !== first) return true;
    }
    return false;
  });

// Resolves once a service worker controls the page.
const controlled = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        if (navigator.serviceWorker.controller) resolve();
        else navigator.serviceWorker.addEventListener('controllerchange', () => resolve());
      }),
  );

test('the site starts and plays offline after its first visit, and takes a new one at the next start', async () => {
  const context = await browser.createBrowserContext();
  const { page, errors, requests } = await openPage(browser, { context, url: `${origin}/` });
  await controlled(page);
  await page.waitForSelector('.cm-content');
  // Everything the page loads is the site's own.
  assert.deepEqual(
    requests.filter((r) => !r.startsWith(`${origin}/`)),
    [],
  );

  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  assert.equal(await page.evaluate(() => window.blinkcheckTimings.error), undefined);
  assert.ok(await plays(page), 'the row plays offline');
  // The editor's script and the second core's worker come from the cache too: チェック
  // runs in the worker.
  await (await tab(page, '設定')).click();
  await page.waitForSelector('.cm-content');
  await (await button(page, 'チェック')).click();
  await page.waitForFunction(() => document.querySelector('.check-summary').textContent !== '');
  assert.match(await page.$eval('.check-summary', (p) => p.textContent), /パターン/);
  // The page plays with a core without the exporters; an export runs in a worker with the
  // full core, also from the cache.
  const downloads = await downloadsOf(page, context);
  await page.evaluate(() => delete window.showSaveFilePicker);
  await (await tab(page, 'Disp')).click();
  await (await button(page, 'アニメーションを保存…')).click();
  await page.waitForSelector('#export[open]');
  const saved = join(downloads, await page.$eval('#export-name', (o) => o.value));
  await page.click('::-p-aria([name="保存"][role="button"])');
  assert.equal((await waitForFile(saved)).subarray(0, 6).toString('latin1'), 'GIF89a');
  assert.deepEqual(errors, []);
  await page.setOfflineMode(false);
  await page.close();

  // Published anew: the first start after finds the new service worker, which takes over;
  // the start after that is the new page.
  served = join(other, 'site');
  try {
    const { page: first } = await openPage(browser, { context, url: `${origin}/` });
    assert.equal(await publishedIn(first), null, 'a start keeps the page it found');
    await first.waitForFunction(
      (url) =>
        caches
          .keys()
          .then((keys) => keys.length === 1)
          .then(async (one) => one && (await fetch('./').then((r) => r.text())).includes(url)),
      { polling: 200, timeout: 20000 },
      published,
    );
    const { page: next } = await openPage(browser, { context, url: `${origin}/` });
    assert.equal(await publishedIn(next), published);
  } finally {
    served = site;
    await context.close();
  }
});

test("the manifest is one the browser installs, with the program's icons and .txt files", async () => {
  const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
  const title = /<title>([^<]*)<\/title>/.exec(readFileSync(join(site, 'index.html'), 'utf8'))[1];
  assert.equal(manifest.name, title);
  assert.equal(manifest.short_name, 'blinkcheck');
  assert.equal(manifest.start_url, './');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.deepEqual(manifest.file_handlers[0].accept, { 'text/plain': ['.txt'] });
  // Each PNG icon is there, at the size the manifest says (its IHDR's width and height).
  for (const icon of manifest.icons) {
    const bytes = readFileSync(join(site, icon.src));
    if (icon.type !== 'image/png') continue;
    const side = `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
    assert.equal(side, icon.sizes, icon.src);
  }
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));

  // Not in a context of its own: the browser installs nothing from one (as in incognito).
  const { page } = await openPage(browser, { url: `${origin}/` });
  await controlled(page);
  const cdp = await page.createCDPSession();
  const parsed = await cdp.send('Page.getAppManifest');
  assert.deepEqual(parsed.errors, []);
  assert.equal(parsed.url, `${origin}/manifest.webmanifest`);
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  await page.close();
});

test('a pattern file opened with the installed page loads as 読込 does, and 保存 writes it back', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The system's launch, as launchQueue hands it over: a file handle for "launched.txt".
  await page.evaluateOnNewDocument(() => {
    const disk = { bytes: null, writes: 0 };
    window.launchedDisk = disk;
    const handle = {
      kind: 'file',
      name: 'launched.txt',
      getFile: async () => new File([disk.bytes], 'launched.txt'),
      requestPermission: async () => 'granted',
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => parts.push(new Uint8Array(data.buffer ?? data).slice()),
          close: async () => {
            disk.bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
            disk.writes++;
          },
          abort: async () => undefined,
        };
      },
    };
    // The browser's own launchQueue is a read-only property of the window.
    Object.defineProperty(window, 'launchQueue', {
      value: { setConsumer: (consumer) => setTimeout(() => consumer({ files: [handle] }), 0) },
    });
  });
  // "*2 テ" in Shift-JIS: the bytes go through the core's decoding, as a picked file's do.
  const bytes = Buffer.concat([
    Buffer.from('*2 '),
    Buffer.from([0x83, 0x65]),
    Buffer.from('\r\n11B\r\n'),
  ]);
  await page.evaluateOnNewDocument((b) => {
    window.launchedDisk.bytes = new Uint8Array(b);
  }, Array.from(bytes));
  await page.goto(`${origin}/`);
  await page.waitForFunction(
    () => document.getElementById('file-name').textContent === 'launched.txt',
  );
  assert.equal(await editorText(page), '*2 テ\n11B\n');
  await (await tab(page, '設定')).click();
  await (await button(page, '保存')).click();
  await page.waitForFunction(() => window.launchedDisk.writes === 1);
  assert.deepEqual(
    Buffer.from(await page.evaluate(() => Array.from(window.launchedDisk.bytes))),
    bytes,
  );
  await context.close();
});

test('a link copied from a local file points to the published page, or says it opens only here', async () => {
  const cases = [
    {
      name: 'built without a published address',
      page: pagePath,
      link: /^file:\/\/[^#]*#p=[A-Za-z0-9_-]+&s=\d+&a=\d+&t=\d+$/,
      said: /このコンピューターでだけ開けます/,
      saidWithoutTitle: /このコンピューターでだけ開けます/,
    },
    {
      name: 'built with one',
      page: join(other, 'blinkcheck.html'),
      link: new RegExp(
        `^${published.replace(/\./g, '\\.')}#p=[A-Za-z0-9_-]+&s=\\d+&a=\\d+&t=\\d+$`,
      ),
      said: /リンクをコピーしました。開くと、「.+」が/,
      saidWithoutTitle: /再生中のパターンはいまのテキストにない/,
    },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.grantPermissions', {
      permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
      browserContextId: context.id,
    });
    const { page } = await openPage(browser, { context, url: pathToFileURL(c.page).href });
    const copy = async () => {
      await (await tab(page, 'Disp')).click();
      await page.$eval('#success', (s) => {
        s.hidden = true;
      });
      await (await button(page, 'リンクをコピー')).click();
      await page.waitForFunction(() => !document.getElementById('success').hidden);
      return page.$eval('#share-link', (f) => f.value);
    };
    const said = () => page.$eval('#success', (s) => s.textContent);
    const link = await copy();
    assert.match(link, c.link, c.name);
    assert.match(await said(), c.said, c.name);

    // The link's fragment opens the same text on the site.
    const text = await editorText(page);
    const { page: opened } = await openPage(browser, {
      context,
      url: `${origin}/${link.slice(link.indexOf('#'))}`,
    });
    await (await tab(opened, '設定')).click();
    await opened.waitForSelector('.cm-content');
    assert.equal(await editorText(opened), text, c.name);
    await opened.close();

    // The playing title gone from the text (and no title left to compile in its place): no
    // pattern is promised.
    await typeText(page, '; no pattern\n1\n');
    assert.doesNotMatch(await copy(), /&t=/, c.name);
    assert.match(await said(), c.saidWithoutTitle, c.name);
    await context.close();
  }
});
