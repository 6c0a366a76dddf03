// The browser page in Debian's chromium: it loads offline, plays the core's lamps exactly
// as the exporter renders them, compiles at the window's events, and keeps files and the
// remembered text byte for byte.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  launch,
  openPage,
  editorText,
  tempFolder,
  cliPath,
  pageUrl,
  tab,
  button,
  alertText,
  typeText,
  loadFile,
  downloadsOf,
} from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

test('loads from file:// without a single network request and shows lamps', async () => {
  const { page, requests, errors } = await openPage(browser);
  assert.deepEqual(errors, []);
  assert.deepEqual(requests, []);
  const label = await page.$eval('[role="img"]', (c) => c.getAttribute('aria-label'));
  assert.match(label, /回路数 4/);
  assert.match(label, /再生中/);
  // How the playing pattern flashes at the slider's speed, and at another speed.
  assert.match(
    await page.$eval('#flash-note', (p) => p.textContent),
    /^1 周期 .*1 秒に最多 3 回点滅（明暗 1 往復で 1 回）$/,
  );
  await page.$eval('#speed', (s) => {
    s.value = '0';
    s.dispatchEvent(new Event('input'));
  });
  assert.match(
    await page.$eval('#flash-note', (p) => p.textContent),
    /1 秒に最多 \d+(\.5)? 回点滅.*\n.*/,
  );
  // With a long afterglow a bulb out for one 22 ms step only dims to 90, which counts as no
  // change: at speed 0 the first pattern's 10.5 flashes a second fall to 5, as the CLI says.
  await page.$eval('#afterglow', (s) => {
    s.value = '90';
    s.dispatchEvent(new Event('input'));
  });
  assert.match(
    await page.$eval('#flash-note', (p) => p.textContent),
    /^1 周期 [^\n]*最多 5 回点滅/,
  );
  // The row follows the page's width down to a phone's.
  await page.setViewport({ width: 360, height: 640 });
  await page.waitForFunction(() => document.querySelector('canvas').width <= 360);
  assert.ok(
    await page.$eval('canvas', (c) => c.width >= 340 && c.getBoundingClientRect().right <= 360),
  );
  await page.close();
});

test('the lamp row equals the exporter frame at the same virtual time', async () => {
  const { page } = await openPage(browser, { virtualClock: true });
  const dir = tempFolder();
  const file = join(dir, 'default.txt');
  writeFileSync(file, Buffer.from(await page.evaluate(() => window.blinkcheckTest.fileBytes())));
  const atMs = 1100;
  execFileSync(cliPath, ['render', file, '-o', join(dir, 'at.png'), '--at', String(atMs / 1000)]);

  const { framesPerStep, framesPerCycle } = await page.evaluate(() =>
    window.blinkcheckTest.timing(),
  );
  // The exporter warms up one cycle and starts with the frame of the first step.
  await page.evaluate(
    (n) => window.blinkcheckTest.advance(n),
    framesPerCycle + framesPerStep + atMs / 22,
  );
  const canvas = await page.$eval('canvas', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    return { width: d.width, height: d.height, data: Array.from(d.data) };
  });

  const decoder = await browser.newPage();
  const png = readFileSync(join(dir, 'at.png')).toString('base64');
  const frame = await decoder.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return {
      width: c.width,
      height: c.height,
      data: Array.from(g.getImageData(0, 0, c.width, c.height).data),
    };
  }, png);
  await decoder.close();

  assert.equal(canvas.height, frame.height);
  const width = Math.min(canvas.width, frame.width);
  assert.ok(width >= 800, `compared ${width} columns`);
  let differing = 0;
  let lit = 0;
  for (let y = 0; y < frame.height; ++y) {
    for (let x = 0; x < width; ++x) {
      const a = (y * canvas.width + x) * 4;
      const b = (y * frame.width + x) * 4;
      if (
        canvas.data[a] !== frame.data[b] ||
        canvas.data[a + 1] !== frame.data[b + 1] ||
        canvas.data[a + 2] !== frame.data[b + 2]
      )
        ++differing;
      if (frame.data[b] > 200) ++lit;
    }
  }
  assert.equal(differing, 0);
  assert.ok(lit > 0, 'the frame shows a lit lamp');
  await page.close();
});

test('compiles on pick and tab switch, never on edit, and reports the failing line', async () => {
  const { page } = await openPage(browser);
  const rowLabel = () => page.$eval('canvas', (c) => c.getAttribute('aria-label'));
  // The selector's entry (the title on row 2) stays until the selector is opened again.
  await typeText(page, '\n*2 two\n01B\n10B\n*x bad\n1B\n');
  assert.match(await rowLabel(), /回路数 4/, 'an edit compiles nothing');

  await (await tab(page, 'Disp')).click();
  assert.match(
    await rowLabel(),
    /回路数 2、2 ステップ/,
    'the tab switch compiled the selected entry',
  );
  assert.equal(await alertText(page), '');

  const selector = await page.waitForSelector('::-p-aria([name="パターン"][role="combobox"])');
  await selector.focus();
  const options = await page.$$eval('select option', (o) => o.map((x) => x.textContent));
  assert.deepEqual(options, ['2 two', 'x bad']);
  await page.select('select', '4');
  const message = await alertText(page);
  assert.match(message, /5 行目/);
  assert.match(message, /[ぁ-んァ-ン一-龥]/, 'the message is Japanese');

  await (await tab(page, '設定')).click();
  const marked = await page.$$eval('.cm-error-line', (l) => l.map((x) => x.textContent));
  assert.deepEqual(marked, ['*x bad']);
  await page.close();
});

test('a file opened and saved comes back byte for byte, and is remembered after a reload', async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(browser, { withoutPickers: true, context });
  const dir = tempFolder();
  const downloads = await downloadsOf(page, context);
  // CP932 text with CR LF breaks, bytes that are no character (0x80, 0xA0, 0xFD..0xFF),
  // a lead byte before a non-trail byte, and a pair CP932 would write back differently.
  const bytes = Buffer.concat([
    Buffer.from('*4', 'latin1'),
    Buffer.from([0x83, 0x65, 0x83, 0x58, 0x83, 0x67]),
    Buffer.from('\r\n'),
    Buffer.from([0x80, 0xa0, 0xfd, 0xfe, 0xff]),
    Buffer.from('\r\n1110B ;'),
    Buffer.from([0x81, 0x20]),
    Buffer.from('\r\n'),
    Buffer.from([0xed, 0x40]),
    Buffer.from('\r\n'),
  ]);
  const input = join(dir, 'in.txt');
  writeFileSync(input, bytes);
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    (await button(page, '読込')).click(),
  ]);
  await chooser.accept([input]);
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'in.txt');
  assert.match(await editorText(page), /^\*4テスト\n/);
  // The bytes that are no character are kept, and the page says so.
  assert.match(await alertText(page), /文字として読めないバイト.*（2 行目など）/);
  await (await button(page, '閉じる')).click();

  await (await button(page, '保存')).click();
  const saved = join(downloads, 'in.txt');
  for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.equal(await alertText(page), '');
  assert.deepEqual(readFileSync(saved), bytes);

  await page.reload();
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await (await tab(page, '設定')).click();
  assert.match(await editorText(page), /^\*4テスト\n/);
  assert.equal(await page.$eval('#file-name', (e) => e.textContent), 'in.txt');
  await context.close();
});

test('with the File System Access API, 保存 writes back to the opened file, whole or not at all', async () => {
  const page = await browser.newPage();
  // A file the page opens through showOpenFilePicker: the writes it gets and, when told,
  // a write that fails (the browser then drops the copy it wrote: abort()).
  await page.evaluateOnNewDocument(() => {
    const disk = { bytes: null, writes: 0, aborts: 0, failNext: false, savePickerCalls: 0 };
    window.fakeDisk = disk;
    const handle = {
      name: 'disk.txt',
      getFile: async () => new File([disk.bytes], 'disk.txt'),
      requestPermission: async () => 'granted',
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => {
            if (disk.failNext) {
              disk.failNext = false;
              throw new DOMException('disk full', 'QuotaExceededError');
            }
            parts.push(new Uint8Array(data.buffer ?? data).slice());
          },
          close: async () => {
            disk.bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
            disk.writes++;
          },
          abort: async () => {
            disk.aborts++;
          },
        };
      },
    };
    window.showOpenFilePicker = async () => [handle];
    window.showSaveFilePicker = async () => {
      disk.savePickerCalls++;
      return handle;
    };
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  const bytes = Buffer.concat([
    Buffer.from('*2 '),
    Buffer.from([0x83, 0x65, 0x80]),
    Buffer.from('\r\n11B\r\n'),
  ]);
  await page.evaluate((b) => {
    window.fakeDisk.bytes = new Uint8Array(b);
  }, Array.from(bytes));
  await (await tab(page, '設定')).click();
  await (await button(page, '読込')).click();
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'disk.txt');

  await (await button(page, '保存')).click();
  await page.waitForFunction(() => window.fakeDisk.writes === 1);
  const disk = () =>
    page.evaluate(() => ({ ...window.fakeDisk, bytes: Array.from(window.fakeDisk.bytes) }));
  let d = await disk();
  assert.deepEqual(Buffer.from(d.bytes), bytes);
  assert.equal(d.savePickerCalls, 0, 'saved back to the opened file without asking where');

  await page.evaluate(() => {
    window.fakeDisk.failNext = true;
  });
  await (await button(page, '保存')).click();
  await page.waitForFunction(() => window.fakeDisk.aborts === 1);
  d = await disk();
  assert.deepEqual(Buffer.from(d.bytes), bytes, 'the old file stays whole');
  assert.match(await alertText(page), /保存できませんでした。元のファイルはそのままです/);
  await page.close();
});

test('a hostile file is refused with a message and the page answers within a second', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  const dir = tempFolder();
  const cases = [
    ['big.txt', Buffer.alloc(16 * 1024 * 1024 + 1, 0x31), /大きすぎ/],
    // A picture's first bytes: its signature and header, runs of zero bytes.
    [
      'picture.txt',
      Buffer.from([
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x49, 0x48, 0x44, 0x52, 0, 0,
        0x03, 0x29, 0, 0, 0, 0x70, 0x08, 0x06, 0, 0, 0,
      ]),
      /テキスト/,
    ],
    ['utf16.txt', Buffer.from('\ufeff*4 a\r\n1\r\n', 'utf16le'), /テキスト/],
  ];
  await (await tab(page, '設定')).click();
  const before = await editorText(page);
  for (const [name, content, expected] of cases) {
    const file = join(dir, name);
    writeFileSync(file, content);
    const [chooser] = await Promise.all([
      page.waitForFileChooser(),
      (await button(page, '読込')).click(),
    ]);
    await chooser.accept([file]);
    await page.waitForFunction(() => !document.getElementById('status').hidden);
    assert.match(await alertText(page), expected);
    assert.equal(await editorText(page), before, `${name} left the editor alone`);
    await page.click('::-p-aria([name="閉じる"])');
  }
  await page.close();
});

test('a 16 MiB file loads in the second core with progress while the page answers', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  const dir = tempFolder();
  const line = Buffer.from('10101010B\r\n');
  const title = Buffer.from('*8 big\r\n');
  const body = Buffer.alloc(16 * 1024 * 1024 - title.length);
  for (let i = 0; i + line.length <= body.length; i += line.length) line.copy(body, i);
  body.fill(0x20, body.length - (body.length % line.length));
  const file = join(dir, 'big.txt');
  writeFileSync(file, Buffer.concat([title, body]));
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    (await button(page, '読込')).click(),
  ]);
  await chooser.accept([file]);
  await page.waitForSelector('#busy:not([hidden]) progress', { timeout: 5000 });
  assert.match(await page.$eval('#busy .job-label', (t) => t.textContent), /読み込み中/);
  // The page answers while the second core decodes: the tab switch and the slider, before
  // the file is read.
  await (await tab(page, 'Disp')).click();
  await page.waitForFunction(
    () => document.getElementById('tab-disp').getAttribute('aria-selected') === 'true',
  );
  await page.focus('#speed');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.$eval('#speed', (s) => s.value), '301');
  assert.equal(await page.$eval('#busy', (b) => b.hidden), false, 'still loading');
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'big.txt', {
    timeout: 60000,
  });
  // The long text is listed and compiled by the second core, and plays in the page.
  await page.focus('#selector');
  await page.waitForFunction(
    () => document.querySelector('#selector option')?.textContent === '8 big',
    { timeout: 60000 },
  );
  await page.select('#selector', '0');
  await page.waitForFunction(
    () =>
      /回路数 8、1525200 ステップ/.test(
        document.querySelector('canvas').getAttribute('aria-label'),
      ),
    { timeout: 60000 },
  );
  await page.close();
});

// The brightness picture of each whole lamp of the row now: the pixel at each lamp's centre.
const lampWidth = 68;
const lampCentres = (page) =>
  page.$eval(
    'canvas',
    (c, w) => {
      const g = c.getContext('2d');
      const lamps = [];
      for (let x = w / 2; x + w / 2 <= c.width; x += w)
        lamps.push(Array.from(g.getImageData(x, 40, 1, 1).data.slice(0, 3)).join(','));
      return lamps;
    },
    lampWidth,
  );

test("from the first frame the row plays the title's circuits, for the built-in text and a link", async () => {
  const text = '*3 three\n001B\n010B\n100B\n';
  const link = `#p=${(await import('node:zlib')).deflateRawSync(Buffer.from(text)).toString('base64url')}`;
  for (const [query, circuits] of [
    ['', 4],
    [link, 3],
  ]) {
    // A context of its own: nothing remembered, the built-in text.
    const context = await browser.createBrowserContext();
    const { page } = await openPage(browser, { query, context });
    // Sampled over the first second of real playing: lamp k and lamp k + circuits always
    // match, and lamps of neighbouring circuits differ at some moment (with 2 circuits,
    // lamps 0 and 2 would always match).
    const samples = [];
    for (let i = 0; i < 12; ++i) {
      samples.push(await lampCentres(page));
      await new Promise((r) => setTimeout(r, 80));
    }
    for (const lamps of samples) {
      for (let k = 0; k + circuits < lamps.length; ++k)
        assert.equal(lamps[k], lamps[k + circuits], `${circuits} circuits: lamp ${k}`);
    }
    assert.ok(
      samples.some((lamps) => lamps[0] !== lamps[2] || lamps[1] !== lamps[3]),
      `${circuits} circuits: lamps 0 and 2 differ at some moment`,
    );
    await context.close();
  }
});

test('a problem never covers a control, Esc and × close it, and a success goes by itself', async () => {
  const { page } = await openPage(browser);
  await typeText(page, '*x bad\n1B\n*2 two\n1B\n');
  await (await tab(page, 'Disp')).click();
  await page.focus('#selector');
  await page.select('#selector', '0');
  assert.match(await alertText(page), /1 行目/);
  assert.equal(await page.$eval('#status', (s) => s.getAttribute('role')), 'alert');
  await (await tab(page, '設定')).click();
  // Every control's centre is the control itself, not the message over it.
  const covered = await page.$$eval('button, select, input[type=range]', (controls) =>
    controls
      .filter((c) => c.offsetParent !== null)
      .filter((c) => {
        const r = c.getBoundingClientRect();
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return hit !== null && !c.contains(hit) && !hit.contains(c);
      })
      .map((c) => c.textContent || c.id),
  );
  assert.deepEqual(covered, []);
  await page.keyboard.press('Escape');
  assert.equal(await alertText(page), '');

  // A long list of problems scrolls inside the box; its close button stays in reach.
  await page.evaluate(() => {
    const list = document.getElementById('status-list');
    const item = document.createElement('li');
    item.textContent = Array.from({ length: 81 }, (_, i) => `${i + 1} 行目`).join('\n');
    list.append(item);
    document.getElementById('status').hidden = false;
  });
  const box = await page.$eval('#status', (s) => ({
    height: s.getBoundingClientRect().height,
    bottom: s.getBoundingClientRect().bottom,
    scrolls: s.scrollHeight > s.clientHeight,
  }));
  assert.ok(
    box.scrolls && box.bottom <= 700,
    `the box scrolls within the window (${JSON.stringify(box)})`,
  );
  await page.click('#status-close');
  assert.equal(await alertText(page), '');
  await page.close();
});

test('Ctrl+S is 保存, but not while an IME composes', async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(browser, { withoutPickers: true, context });
  const downloads = await downloadsOf(page, context);
  await typeText(page, '*1 one\n1\n');
  // Composing: nothing is saved.
  await page.evaluate(() =>
    document
      .querySelector('.cm-content')
      .dispatchEvent(
        new KeyboardEvent('keydown', { key: 's', ctrlKey: true, isComposing: true, bubbles: true }),
      ),
  );
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(existsSync(join(downloads, 'pattern.txt')), false);
  await page.keyboard.down('Control');
  await page.keyboard.press('s');
  await page.keyboard.up('Control');
  for (let i = 0; i < 100 && !existsSync(join(downloads, 'pattern.txt')); ++i)
    await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(readFileSync(join(downloads, 'pattern.txt')), Buffer.from('*1 one\r\n1\r\n'));
  await context.close();
});

test('a Shift-JIS file dropped on the editor loads as 読込 does', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  await typeText(page, '*1 before\n1\n');
  await page.click('.cm-content');
  const bytes = [
    ...Buffer.from('*4'),
    0x83,
    0x65,
    0x83,
    0x58,
    0x83,
    0x67,
    0x0d,
    0x0a,
    ...Buffer.from('1110B\r\n'),
  ];
  await page.$eval(
    '.cm-content',
    (target, b) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(b)], 'dropped.txt', { type: 'text/plain' }));
      const r = target.getBoundingClientRect();
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(
          new DragEvent(type, {
            dataTransfer: data,
            bubbles: true,
            cancelable: true,
            clientX: r.left + 5,
            clientY: r.top + 5,
          }),
        );
      }
    },
    bytes,
  );
  await page.waitForFunction(
    () => document.getElementById('file-name').textContent === 'dropped.txt',
  );
  assert.equal(await editorText(page), '*4テスト\n1110B\n');
  await page.close();
});

test('with the File System Access API, a refused load leaves 保存 aimed at the file loaded before', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const disks = {
      'good.txt': new TextEncoder().encode('*1 good\r\n1\r\n'),
      'bad.txt': new Uint8Array([0, 0, 0, 0, 1, 2]),
    };
    const writes = (window.fakeWrites = []);
    const handle = (name) => ({
      name,
      getFile: async () => new File([disks[name]], name),
      requestPermission: async () => 'granted',
      createWritable: async () => ({
        write: async () => {},
        close: async () => {
          writes.push(name);
        },
        abort: async () => {},
      }),
    });
    const picks = ['good.txt', 'bad.txt'];
    window.showOpenFilePicker = async () => [handle(picks.shift())];
    window.showSaveFilePicker = async () => handle('asked.txt');
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.blinkcheckTimings?.firstLamps !== undefined);
  await (await tab(page, '設定')).click();
  await (await button(page, '読込')).click();
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'good.txt');
  await (await button(page, '読込')).click();
  await page.waitForFunction(() => !document.getElementById('status').hidden);
  assert.match(await alertText(page), /テキスト/);
  await (await button(page, '保存')).click();
  await page.waitForFunction(() => window.fakeWrites.length === 1);
  assert.deepEqual(await page.evaluate(() => window.fakeWrites), ['good.txt']);
  await page.close();
});

test('the editor is read-only while a file loads, and shows direction controls as marks', async () => {
  const { page } = await openPage(browser, { withoutPickers: true });
  const dir = tempFolder();
  const line = Buffer.from('10101010B\r\n');
  const body = Buffer.alloc(8 * 1024 * 1024);
  for (let i = 0; i + line.length <= body.length; i += line.length) line.copy(body, i);
  body.fill(0x20, body.length - (body.length % line.length));
  const file = join(dir, 'slow.txt');
  writeFileSync(file, Buffer.concat([Buffer.from('*8 slow\r\n'), body]));
  await (await tab(page, '設定')).click();
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    (await button(page, '読込')).click(),
  ]);
  await chooser.accept([file]);
  await page.waitForSelector('.cm-content[contenteditable="false"]', { timeout: 5000 });
  await page.waitForFunction(
    () => document.getElementById('file-name').textContent === 'slow.txt',
    { timeout: 60000 },
  );
  assert.equal(await page.$eval('.cm-content', (c) => c.getAttribute('contenteditable')), 'true');
  assert.match(await editorText(page), /^\*8 slow\n10101010B\n/);

  await typeText(page, '*1 \u202Eabc\n1\n');
  assert.match(await page.$eval('.cm-line .cm-specialChar', (s) => s.title), /^制御文字 /);
  await page.close();
});

test('the page allows itself nothing it does not use, and no link switches a test hook on', async () => {
  const { page } = await openPage(browser, { query: '?clock=virtual' });
  const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
  assert.doesNotMatch(csp, /data:/);
  assert.equal(await page.evaluate(() => typeof window.blinkcheckTest), 'undefined');
  await page.close();
});

test('a file whose lines do not end in CR LF is told that 保存 writes CR LF, as the window does', async () => {
  const { page } = await openPage(browser, {
    withoutPickers: true,
    context: await browser.createBrowserContext(),
  });
  const dir = tempFolder();
  for (const [name, bytes, told] of [
    ['lf.txt', '*1 a\n1\n', true],
    ['cr.txt', '*1 a\r1\r', true],
    ['crlf.txt', '*1 a\r\n1\r\n', false],
  ]) {
    const file = join(dir, name);
    writeFileSync(file, bytes);
    await loadFile(page, file);
    assert.equal(/CR LF/.test(await alertText(page)), told, name);
    if (told) await page.click('#status-close');
  }
  await page.close();
});
