// Puts the page together: the core's script (its wasm beside it, deflated), the page's bundled TypeScript
// (the page, then the editor) and its style, inlined into src/index.html, so the result is one file. The
// Content-Security-Policy allows exactly these inline scripts (by hash) and no connection.
//
// With --site, also the published site: a folder for any static server, holding the same page
// as index.html with its scripts and the wasm as files of their own (named by their hash),
// a web app manifest with the program's icons, and a service worker that keeps them for
// starting offline. The site's page plays with --player, the core without the exporters
// (quicker to compile); the second core's workers load the full one. --published-url is the
// published page's address: links copied from the page as a local file point there.
//
//   node build.mjs --core build/blinkcheck-core.js --out blinkcheck.html
//                  [--site DIR --player build/blinkcheck-player.js]
//                  [--published-url=https://example.org/blinkcheck/]
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const usage =
  'usage: node build.mjs --core CORE.js --out PAGE.html [--site DIR --player PLAYER.js] ' +
  '[--published-url=URL]';
// "--name value" or "--name=value" (which can be empty).
const args = {};
for (let i = 2; i < process.argv.length; ++i) {
  const option = /^--([a-z-]+)(?:=(.*))?$/s.exec(process.argv[i]);
  if (!option) {
    console.error(`${usage}\nnot an option: ${process.argv[i]}`);
    process.exit(2);
  }
  args[option[1]] = option[2] ?? process.argv[++i];
}
if (!args.core || !args.out || !args.site !== !args.player) {
  console.error(usage);
  process.exit(2);
}
const published = args['published-url'] || null;
if (published) {
  let url = null;
  try {
    url = new URL(published);
  } catch {
    // said below
  }
  if (!url || !/^https?:$/.test(url.protocol) || url.hash || url.search) {
    console.error(`--published-url: "${published}" is not an http(s) address without ? or #`);
    process.exit(2);
  }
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
const bundle = async (entry, define = {}) =>
  (
    await esbuild.build({
      entryPoints: [join(here, entry)],
      bundle: true,
      minify: true,
      format: 'iife',
      target: ['chrome100', 'firefox100', 'safari16'],
      write: false,
      legalComments: 'none',
      define,
    })
  ).outputFiles[0].text;
const pageScript = await bundle('src/main.ts');
// The first script of each: the single file's inflates its core's code, the site's starts
// fetching and compiling its wasm file from the page's head (src/core-code.ts).
const unpackScript = await bundle('src/core-unpack.ts');
const startScript = await bundle('src/core-start.ts');
const editorScript = await bundle('src/editor-entry.ts');
// The second core's script (src/worker.ts), run in a worker made from the core's script
// and this one; in the page it is data, never run, so it needs no hash.
const workerScript = await bundle('src/worker.ts');
// The core's script is a classic script defining createBlinkcheckCore; its Node.js branch
// never runs in a browser.
// Its wasm, embedded as base64, is taken out and carried deflated instead (src/core-unpack.ts
// inflates it, src/core.ts hands it to the factory as wasmBinary): the encoders' libraries
// make it too large to carry plain.
const wasmUrl = /"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
// A core's script without its wasm, and the wasm.
const coreParts = (path) => {
  const built = readFileSync(path, 'utf8');
  return {
    script: built.replace(wasmUrl, '"data:application/octet-stream;base64,"'),
    wasm: Buffer.from(built.match(wasmUrl)[1], 'base64'),
  };
};
const { script: coreScript, wasm } = coreParts(args.core);
const packedWasm = deflateRawSync(wasm, { level: 9 }).toString('base64');
const style = readFileSync(join(here, 'src/page.css'), 'utf8');

// "</script" inside a script would end it early.
const inline = (code) => code.replace(/<\/(script)/gi, '<\\/$1');
const hash = (code) => `'sha256-${createHash('sha256').update(code, 'utf8').digest('base64')}'`;
const scripts = [
  inline(unpackScript),
  inline(coreScript),
  inline(pageScript),
  inline(editorScript),
];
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

// The page's setup (src/page-setup.ts), as data in the page: "<" escaped, so no text in it
// can end its element.
const setupElement = (setup) =>
  `<script type="application/json" id="page-setup">${JSON.stringify(setup).replace(/</g, '\\u003c')}</script>`;

// The page's static words come from the core's one Japanese table: each @W:key@ is filled
// with the word the core (run here under Node.js) has for that key.
const core = await createRequire(import.meta.url)(resolve(args.core))();
const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
let template = readFileSync(join(here, 'src/index.html'), 'utf8').replace(
  /@W:([A-Za-z]+)@/g,
  (_, key) => {
    const word = core.words(key);
    if (!word) throw new Error(`src/index.html: the core has no word "${key}"`);
    return escapeHtml(word);
  },
);
// The lamp row's height before the page's script runs, so that nothing moves when it does.
template = template.replace('@LAMPHEIGHT@', String(new core.Page().lampHeight()));
// The page from the template: its policy, its style, what goes in its head right after the
// policy (which must come before anything is loaded), and its scripts.
const page = (policy, head, scriptElements) => {
  let html = template;
  const put = (key, value) => {
    if (!html.includes(`@${key}@`)) throw new Error(`src/index.html: no @${key}@`);
    html = html.split(`@${key}@`).join(value);
  };
  put('CSP', policy.replace(/"/g, '&quot;'));
  put('STYLE', style);
  const policyEnd = html.indexOf('>', html.indexOf('http-equiv="Content-Security-Policy"')) + 1;
  html = html.slice(0, policyEnd) + head + html.slice(policyEnd);
  put('SCRIPTS', scriptElements);
  return html;
};

// A file written for the user appears whole: written beside, then renamed.
const writeWhole = (path, data) => {
  writeFileSync(path + '.tmp', data);
  renameSync(path + '.tmp', path);
};

writeWhole(
  args.out,
  page(
    csp,
    '',
    [
      setupElement({ published }),
      `<script type="application/octet-stream" id="core-wasm">${packedWasm}</script>`,
      `<script>${scripts[0]}</script>`,
      `<script id="core-script">${scripts[1]}</script>`,
      `<script type="text/plain" id="worker-script">${inline(workerScript)}</script>`,
      `<script>${scripts[2]}</script>`,
      `<script>${scripts[3]}</script>`,
    ].join('\n'),
  ),
);

if (args.site) await writeSite(resolve(args.site));

// The published site, made in a folder beside and swapped in whole.
async function writeSite(site) {
  const contentHash = (data) => createHash('sha256').update(data).digest('hex').slice(0, 12);
  const files = new Map();
  const hashed = (stem, extension, data) => {
    const name = `${stem}.${contentHash(data)}.${extension}`;
    files.set(name, data);
    return name;
  };
  const player = coreParts(args.player);
  const siteFiles = {
    wasm: hashed('player', 'wasm', player.wasm),
    worker: hashed('worker', 'js', `${coreScript}\n${workerScript}`),
    workerWasm: hashed('core', 'wasm', wasm),
    editor: hashed('editor', 'js', editorScript),
    serviceWorker: 'sw.js',
  };
  const coreFile = hashed('player', 'js', player.script);
  const pageFile = hashed('page', 'js', pageScript);

  const icons = join(here, '../resources/icons');
  const iconFiles = [
    ['blinkcheck-192.png', '192x192', 'image/png'],
    ['blinkcheck-512.png', '512x512', 'image/png'],
    ['blinkcheck.svg', 'any', 'image/svg+xml'],
  ];
  for (const [name] of iconFiles) files.set(`icons/${name}`, readFileSync(join(icons, name)));
  // The page's own background, in the browser's frame while the page starts.
  const background = '#f0f0f0';
  const caption = core.words('windowCaption');
  files.set(
    'manifest.webmanifest',
    JSON.stringify(
      {
        id: './',
        name: caption,
        // The program's name, as the desktop entry gives it.
        short_name: 'blinkcheck',
        lang: 'ja',
        start_url: './',
        scope: './',
        display: 'standalone',
        theme_color: background,
        background_color: background,
        icons: iconFiles.map(([name, sizes, type]) => ({ src: `icons/${name}`, sizes, type })),
        // Pattern files opened with the installed page reach it through launchQueue
        // (src/app-install.ts), as 読込 loads them.
        file_handlers: [
          {
            action: './',
            accept: { 'text/plain': ['.txt'] },
            launch_type: 'single-client',
          },
        ],
      },
      null,
      2,
    ) + '\n',
  );

  // Scripts and the wasm are files of the site's own, but for the first script (by hash),
  // which fetches the wasm and compiles it as it downloads; the worker is a file of the
  // site's too.
  const start = inline(startScript);
  const sitePolicy = [
    "default-src 'none'",
    `script-src 'self' ${hash(start)} 'wasm-unsafe-eval'`,
    "style-src 'unsafe-inline'",
    "img-src 'self' blob:",
    "connect-src 'self'",
    "worker-src 'self'",
    "manifest-src 'self'",
    "form-action 'none'",
    "base-uri 'none'",
  ].join('; ');
  // The wasm and the scripts are asked for as soon as the head is read, before the style.
  const head = [
    '',
    setupElement({ published, site: siteFiles }),
    `<script>${start}</script>`,
    `<link rel="preload" href="${coreFile}" as="script">`,
    `<link rel="preload" href="${pageFile}" as="script">`,
    '<link rel="manifest" href="manifest.webmanifest">',
    `<meta name="theme-color" content="${background}">`,
    '<link rel="icon" href="icons/blinkcheck.svg" type="image/svg+xml">',
    '<link rel="apple-touch-icon" href="icons/blinkcheck-192.png">',
  ].join('\n');
  files.set(
    'index.html',
    page(
      sitePolicy,
      head,
      [
        `<script src="${coreFile}" defer></script>`,
        `<script src="${pageFile}" defer></script>`,
      ].join('\n'),
    ),
  );

  // The service worker keeps every other file; its version is their hash, so a site that
  // changed in any file has a new worker.
  const version = createHash('sha256');
  for (const [name, data] of [...files].sort(([a], [b]) => a.localeCompare(b)))
    version.update(name).update('\0').update(data).update('\0');
  const cached = [...files.keys()].map((name) => (name === 'index.html' ? './' : name)).sort();
  files.set(
    'sw.js',
    await bundle('src/service-worker.ts', {
      siteVersion: JSON.stringify(version.digest('hex').slice(0, 16)),
      siteFiles: JSON.stringify(cached),
    }),
  );

  const made = `${site}.tmp`;
  rmSync(made, { recursive: true, force: true });
  for (const [name, data] of files) {
    mkdirSync(dirname(join(made, name)), { recursive: true });
    writeFileSync(join(made, name), data);
  }
  rmSync(`${site}.old`, { recursive: true, force: true });
  try {
    renameSync(site, `${site}.old`);
  } catch (e) {
    if (e.code !== 'ENOENT') throw e;
  }
  renameSync(made, site);
  rmSync(`${site}.old`, { recursive: true, force: true });
}
