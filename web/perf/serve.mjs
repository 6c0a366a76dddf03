// Serves the published site's folder on 127.0.0.1 as a static server would: each file with
// its type, compressed (brotli, else gzip) when the browser takes it, files named by their
// hash as never changing. Run by measure.mjs as a process of its own; tells it the port and
// the files' sizes, and serves until it is ended.
//
//   node serve.mjs SITE_DIR       (as a child process with an IPC channel)
import { createServer } from 'node:http';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { extname, join, relative, resolve } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';

const site = resolve(process.argv[2] ?? '');
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const compressible = new Set(['.html', '.js', '.wasm', '.webmanifest', '.svg']);

// Every file of the site, read once, with its compressed forms.
const files = new Map();
const walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      walk(path);
      continue;
    }
    const plain = readFileSync(path);
    const packed = compressible.has(extname(path));
    files.set(`/${relative(site, path)}`, {
      type: types[extname(path)] ?? 'application/octet-stream',
      plain,
      br: packed ? brotliCompressSync(plain) : null,
      gzip: packed ? gzipSync(plain, { level: 9 }) : null,
      // Files named by their hash never change; the others are asked again each time.
      immutable: /\.[0-9a-f]{12}\./.test(name),
    });
  }
};
walk(site);
if (!files.has('/index.html')) {
  console.error(`${site}: no index.html (build it with scripts/build-web.sh)`);
  process.exit(2);
}

const server = createServer((request, response) => {
  let path = new URL(request.url, 'http://host').pathname;
  if (path.endsWith('/')) path += 'index.html';
  const file = files.get(path);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const accepted = String(request.headers['accept-encoding'] ?? '');
  const encoding =
    file.br && /\bbr\b/.test(accepted)
      ? 'br'
      : file.gzip && /\bgzip\b/.test(accepted)
        ? 'gzip'
        : null;
  const headers = {
    'Content-Type': file.type,
    'Cache-Control': file.immutable ? 'public, max-age=31536000, immutable' : 'no-cache',
    Vary: 'Accept-Encoding',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  response.writeHead(200, headers);
  response.end(encoding ? file[encoding] : file.plain);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));

const size = (f, key) => (f[key] ?? f.plain).length;
process.send({
  port: server.address().port,
  files: [...files].map(([path, f]) => ({
    path,
    plain: f.plain.length,
    br: f.br ? f.br.length : null,
  })),
  total: Object.fromEntries(
    ['plain', 'gzip', 'br'].map((key) => [
      key,
      [...files.values()].reduce((sum, f) => sum + size(f, key), 0),
    ]),
  ),
});
process.on('disconnect', () => process.exit(0));
