// The core in wasm under node, without a browser: the binding lists, compiles, converts
// CP932 and draws as the page needs. Quick to run, so a broken binding shows at once.
const assert = require('node:assert/strict');
const path = process.env.BLINKCHECK_CORE_JS ?? 'build-web/wasm/web/blinkcheck-core.js';
const createBlinkcheckCore = require(require('node:path').resolve(path));

const toString = (units) => String.fromCharCode(...units);

// Compiled synchronously, the factory hands back the module itself, ready.
Promise.resolve(createBlinkcheckCore())
  .then((m) => {
    const page = new m.Page();
    const text = toString(m.defaultText());
    const buffer = page.textBuffer(text.length);
    for (let i = 0; i < text.length; ++i) buffer[i] = text.charCodeAt(i);
    page.setText();
    const titles = page.titles();
    assert.equal(titles[0].title, '4ミヅレカ標準');
    const r = page.compile(0);
    assert.equal(r.ok, true);
    assert.equal(page.lampCount(), 4);

    // Undecodable bytes and CR LF come back as they went in.
    const bytes = Uint8Array.from([
      0x2a, 0x34, 0x83, 0x65, 0x0d, 0x0a, 0x80, 0xfd, 0xed, 0x40, 0x0d, 0x0a,
    ]);
    page.fileBuffer(bytes.length).set(bytes);
    const decoded = page.decodeFile('a.txt');
    assert.equal(decoded.ok, true);
    const units = Array.from(decoded.text);
    page.textBuffer(units.length).set(units);
    page.setText();
    assert.deepEqual(Array.from(page.encodeFile('a.txt').bytes), Array.from(bytes));

    // A title without its digit is the core's error, worded in Japanese.
    const bad = '*x\n1B\n';
    const b2 = page.textBuffer(bad.length);
    for (let i = 0; i < bad.length; ++i) b2[i] = bad.charCodeAt(i);
    page.setText();
    const e = page.compile(0);
    assert.equal(e.ok, false);
    assert.equal(e.error.line, 0);
    assert.match(e.error.message, /1 行目/);

    assert.equal(page.draw(200), 200);
    assert.deepEqual(Array.from(page.changedRect()), [0, 0, 200, page.lampHeight()]);
    assert.equal(page.pixels().length, 200 * page.lampHeight() * 4);
    console.log('core smoke check passed');
  })
  .catch((e) => {
    console.error(e);
    process.exit(1);
  });
