// A small static server for the built site: node apps/web/serve.mjs [--host H] [--port P] [--dir D]
// Sends the Content-Security-Policy (no eval, no inline script, nothing from elsewhere) with
// every file. Port 0 picks a free port; the address is printed as "serving http://H:P/".
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { gzipSync } from 'node:zlib';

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

// Text and wasm go out gzipped to a browser that takes it (pictures and fonts are packed already).
const COMPRESS = new Set(['.html', '.js', '.mjs', '.css', '.json', '.pack', '.wasm', '.webmanifest', '.svg']);

export function startServer({ host = '127.0.0.1', port = 8000, dir }) {
  const root = resolve(dir);
  // Files are kept in memory, raw and gzipped, while their size and time stay the same: a
  // request then costs a stat and a write (a first visit asks for several files at once).
  const kept = new Map();  // file -> { mtimeMs, size, raw, gzip }
  const load = async (file, info) => {
    let hit = kept.get(file);
    if (!hit || hit.mtimeMs !== info.mtimeMs || hit.size !== info.size) {
      const raw = await readFile(file);
      hit = { mtimeMs: info.mtimeMs, size: info.size, raw, gzip: COMPRESS.has(extname(file)) ? gzipSync(raw, { level: 6 }) : null };
      kept.set(file, hit);
    }
    return hit;
  };
  const server = createServer(async (req, res) => {
    const headers = {
      'Content-Security-Policy': CSP, 'X-Content-Type-Options': 'nosniff',
      'Referrer-Policy': 'no-referrer', 'Cache-Control': 'no-cache',
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, headers).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400, headers).end();
      return;
    }
    // Only files under the site folder: ".." and the like cannot leave it.
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(404, headers).end();
      return;
    }
    try {
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file);
      }
      const hit = await load(file, info);
      let body = hit.raw;
      headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
      headers.Vary = 'Accept-Encoding';
      // Text and wasm go out gzipped to a browser that takes it.
      if (hit.gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = hit.gzip;
        headers['Content-Encoding'] = 'gzip';
      }
      if (extname(file) === '.js' && file.endsWith(`${sep}sw.js`)) headers['Service-Worker-Allowed'] = '/';
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(404, headers).end();
    }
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
