// A small static server for the built site: node apps/web/serve.mjs [--host H] [--port P] [--dir D]
// Sends the Content-Security-Policy (no eval, no inline script, nothing from elsewhere) with
// every page and script. Port 0 picks a free port; the address is printed as "serving http://H:P/".
//
// Text and wasm go out compressed to a browser that takes it: brotli or gzip, from the copies
// scripts/build-web writes beside each file (FILE.br, FILE.gz; a copy is used only while it
// holds the file itself), else gzipped here. Every answer carries validators (an ETag for each
// encoding, Last-Modified) and "no-cache": a browser asks again each time, and a file it
// already holds is answered "304 Not Modified" with no body.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

export const CSP = [
  "default-src 'self'",
  // WebAssembly needs 'wasm-unsafe-eval'; it allows compiling wasm, not eval() of JS.
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'", "img-src 'self' blob: data:", "font-src 'self'", "connect-src 'self'",
  "worker-src 'self'", "manifest-src 'self'", "object-src 'none'", "base-uri 'none'",
  "form-action 'none'", "frame-ancestors 'none'",
].join('; ');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.pack': 'application/octet-stream', '.wasm': 'application/wasm', '.png': 'image/png',
  '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// The kinds that go out compressed (pictures and fonts are packed already).
export const COMPRESS = new Set(['.html', '.js', '.mjs', '.css', '.json', '.pack', '.wasm', '.webmanifest', '.svg']);

// The encodings an Accept-Encoding header takes ("br;q=0" refuses one, "*" stands for the rest).
export function acceptedEncodings(header = '') {
  const q = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const p = params.map((s) => s.trim()).find((s) => s.startsWith('q='));
    const value = p ? Number(p.slice(2)) : 1;
    q.set(name, Number.isFinite(value) ? value : 0);
  }
  const takes = (name) => (q.has(name) ? q.get(name) > 0 : (q.get('*') ?? 0) > 0);
  return { br: takes('br'), gzip: takes('gzip') };
}

// Whether an If-None-Match header names `etag` (weakly, as a GET compares) or is "*".
function matches(header, etag) {
  if (header.trim() === '*') return true;
  const bare = (t) => t.trim().replace(/^W\//, '');
  return header.split(',').some((t) => bare(t) === etag);
}

// A precompressed copy beside `file`, if it is there and holds the file itself.
async function copyOf(file, raw, unpack) {
  try {
    const body = await readFile(file);
    return unpack(body).equals(raw) ? body : null;
  } catch (e) {
    return null;
  }
}

// Headers set one by one, so that whoever watches the server can read them (res.getHeader).
function answer(res, status, headers, body) {
  for (const [name, value] of Object.entries(headers)) res.setHeader(name, value);
  res.writeHead(status).end(body);
}

export function startServer({ host = '127.0.0.1', port = 8000, dir }) {
  const root = resolve(dir);
  // Files are kept in memory with their encodings while their size and time stay the same: a
  // request then costs a stat and a write (a first visit asks for several files at once).
  const kept = new Map();  // file -> { mtimeMs, size, tag, modified, bodies: { identity, br?, gzip? } }
  const load = async (file, info) => {
    let hit = kept.get(file);
    if (!hit || hit.mtimeMs !== info.mtimeMs || hit.size !== info.size) {
      const raw = await readFile(file);
      const bodies = { identity: raw };
      if (COMPRESS.has(extname(file))) {
        const br = await copyOf(`${file}.br`, raw, brotliDecompressSync);
        if (br) bodies.br = br;
        bodies.gzip = (await copyOf(`${file}.gz`, raw, gunzipSync)) || gzipSync(raw, { level: 6 });
      }
      hit = {
        mtimeMs: info.mtimeMs, size: info.size, bodies,
        tag: createHash('sha256').update(raw).digest('base64url').slice(0, 22),
        modified: new Date(Math.floor(info.mtimeMs / 1000) * 1000).toUTCString(),
      };
      kept.set(file, hit);
    }
    return hit;
  };
  const server = createServer(async (req, res) => {
    const headers = { 'X-Content-Type-Options': 'nosniff', 'Cache-Control': 'no-cache' };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      answer(res, 405, headers);
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      answer(res, 400, headers);
      return;
    }
    // Only files under the site folder: ".." and the like cannot leave it.
    let file = normalize(join(root, path));
    if (path.includes('\0') || (file !== root && !file.startsWith(root + sep))) {
      answer(res, 404, headers);
      return;
    }
    let hit;
    try {
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file);
      }
      hit = await load(file, info);
    } catch (e) {
      answer(res, 404, headers);
      return;
    }
    const takes = acceptedEncodings(req.headers['accept-encoding']);
    const encoding = hit.bodies.br && takes.br ? 'br' : hit.bodies.gzip && takes.gzip ? 'gzip' : 'identity';
    const body = hit.bodies[encoding];
    // One ETag for each encoding: the same file gzipped is other bytes.
    const etag = `"${hit.tag}${encoding === 'identity' ? '' : `-${encoding}`}"`;
    Object.assign(headers, { ETag: etag, 'Last-Modified': hit.modified });
    if (hit.bodies.gzip) headers.Vary = 'Accept-Encoding';
    const inm = req.headers['if-none-match'], ims = Date.parse(req.headers['if-modified-since'] || '');
    if (inm !== undefined ? matches(inm, etag) : ims >= Date.parse(hit.modified)) {
      answer(res, 304, {
        ETag: etag, 'Last-Modified': hit.modified, 'Cache-Control': 'no-cache', ...(headers.Vary ? { Vary: headers.Vary } : {}),
      });
      return;
    }
    headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
    // The policy governs what a document or a worker may do; a picture, a font or the wasm
    // has no use for it (nor for the bytes it would add to every answer).
    if (/^text\/(html|javascript)/.test(headers['Content-Type']))
      Object.assign(headers, { 'Content-Security-Policy': CSP, 'Referrer-Policy': 'no-referrer' });
    headers['Content-Length'] = body.length;
    if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
    if (file.endsWith(`${sep}sw.js`)) headers['Service-Worker-Allowed'] = '/';
    answer(res, 200, headers, req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const opt = (name, dflt) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : dflt;
  };
  const host = opt('--host', '127.0.0.1');
  const server = await startServer({ host, port: Number(opt('--port', '8000')), dir: opt('--dir', 'build/web/site') });
  const { port } = server.address();
  const shown = ['0.0.0.0', '::', '127.0.0.1', '::1'].includes(host) ? 'localhost' : host;
  console.log(`serving http://${shown}:${port}/`);
  if (host === '0.0.0.0' || host === '::') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  on the local network: http://${a.address}:${port}/`);
  }
}
