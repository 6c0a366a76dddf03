// Puts the page together: the core's script (its wasm beside it, deflated), the page's bundled TypeScript
// (the page, then the editor) and its style, inlined into src/index.html, so the result is one file. The
// Content-Security-Policy allows exactly these inline scripts (by hash) and no connection.
//
//   node build.mjs --core build/blinkcheck-core.js --out blinkcheck.html
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(
  process.argv
    .slice(2)
    .reduce(
      (pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs),
      [],
    ),
);
if (!args.core || !args.out) {
  console.error('usage: node build.mjs --core CORE.js --out PAGE.html');
  process.exit(2);
}

// esbuild drops the types unchecked; the compiler checks them first.
const tsc = spawnSync(
  process.execPath,
  [join(here, 'node_modules/typescript/bin/tsc'), '-p', here],
  { stdio: 'inherit' },
);
if (tsc.status !== 0) process.exit(1);

// The page's own script, then the editor's (CodeMirror, most of the code) on its own, so
// the first lamps show before the editor is compiled.
const bundle = async (entry) =>
  (
    await esbuild.build({
      entryPoints: [join(here, entry)],
      bundle: true,
      minify: true,
      format: 'iife',
      target: ['chrome100', 'firefox100', 'safari16'],
      write: false,
      legalComments: 'none',
    })
  ).outputFiles[0].text;
const pageScript = await bundle('src/main.ts');
const editorScript = await bundle('src/editor-entry.ts');
// The second core's script (src/worker.ts), run in a worker made from the core's script
// and this one; in the page it is data, never run, so it needs no hash.
const workerScript = await bundle('src/worker.ts');
// The core's script is a classic script defining createBlinkcheckCore; its Node.js branch
// never runs in a browser.
// Its wasm, embedded as base64, is taken out and carried deflated instead (src/core.ts
// inflates it and hands it to the factory as wasmBinary): the encoders' libraries make it
// too large to carry plain.
const wasmUrl = /"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
const builtCore = readFileSync(args.core, 'utf8');
const wasm = Buffer.from(builtCore.match(wasmUrl)[1], 'base64');
const coreScript = builtCore.replace(wasmUrl, '"data:application/octet-stream;base64,"');
const packedWasm = deflateRawSync(wasm, { level: 9 }).toString('base64');
const style = readFileSync(join(here, 'src/page.css'), 'utf8');

// "</script" inside a script would end it early.
const inline = (code) => code.replace(/<\/(script)/gi, '<\\/$1');
const hash = (code) => `'sha256-${createHash('sha256').update(code, 'utf8').digest('base64')}'`;
const scripts = [inline(coreScript), inline(pageScript), inline(editorScript)];
const csp = [
  "default-src 'none'",
  `script-src ${scripts.map(hash).join(' ')} 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  // The chart's PNG: the core's SVG drawn from a blob URL.
  'img-src blob:',
  "connect-src 'none'",
  // The second core's worker, made from the page's own scripts (src/second-core.ts).
  'worker-src blob:',
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');

let html = readFileSync(join(here, 'src/index.html'), 'utf8');
// The page's static words come from the core's one Japanese table: each @W:key@ is filled
// with the word the core (run here under Node.js) has for that key.
const core = await createRequire(import.meta.url)(resolve(args.core))();
const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
html = html.replace(/@W:([A-Za-z]+)@/g, (_, key) => {
  const word = core.words(key);
  if (!word) throw new Error(`src/index.html: the core has no word "${key}"`);
  return escapeHtml(word);
});
// The lamp row's height before the page's script runs, so that nothing moves when it does.
const lampHeight = new core.Page().lampHeight();
html = html.replace('@LAMPHEIGHT@', String(lampHeight));
const put = (key, value) => {
  html = html.split(`@${key}@`).join(value);
};
put('CSP', csp.replace(/"/g, '&quot;'));
put('STYLE', style);
put('CORE', scripts[0]);
put('PAGE', scripts[1]);
put('EDITOR', scripts[2]);
put('WORKER', inline(workerScript));
put('WASM', packedWasm);
writeFileSync(args.out + '.tmp', html);
renameSync(args.out + '.tmp', args.out);
