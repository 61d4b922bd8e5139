// Assembles the web site around the built wasm (called by scripts/build-web):
//   --art DIR     every *.json under DIR becomes one bundle, art.pack (see packArt), the files
//                 sorted by path as the native loader sorts them, comments and whitespace
//                 between tokens dropped, tokens kept as written (a file that does not
//                 parse is kept as it is, so the game's loader names the fault)
//   --icon SRC --size N --out FILE   crops the middle square of a PNG (an icon rendered wide)
//   --site DIR    writes manifest.webmanifest and sw.js (its cache named after a hash of
//                 every file of the site, so a new build replaces the old cache)
//   --compress DIR   writes FILE.br (brotli at its best) and FILE.gz (gzip -9) beside every
//                 file of DIR the server sends compressed (apps/web/serve.mjs)
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { extname, join, relative } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { cropMiddle, readPng, writePng } from './png.mjs';
import { COMPRESS } from './serve.mjs';

const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};

function walk(dir) {
  const out = [];
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) out.push(...walk(p));
    else out.push(p);
  }
  return out;
}

// The text without its comments and without the whitespace between tokens. Every token is
// kept exactly as written (a number's digits, a repeated key that the game's loader reports),
// so the loader reads the same values, and finds the same faults, as from the file itself.
// Null when the text is not something to squeeze (an unfinished string or comment): it is
// then shipped as it is, so that the loader names the fault.
export function minifyJson(text) {
  const word = /[-+.\w]/;  // characters of numbers and literals, which must not run together
  let out = '';
  let gap = false;  // whitespace or a comment since the last token
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"') {
      let j = i + 1;
      while (j < text.length && text[j] !== '"') j += text[j] === '\\' ? 2 : 1;
      if (j >= text.length) return null;
      out += text.slice(i, j + 1);
      i = j;
      gap = false;
    } else if (c === '/' && text[i + 1] === '/') {
      while (i + 1 < text.length && text[i + 1] !== '\n') i++;
      gap = true;
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      if (end < 0) return null;
      i = end + 1;
      gap = true;
    } else if (c === ' ' || c === '\t' || c === '\n' || c === '\r') {
      gap = true;
    } else {
      if (gap && word.test(c) && word.test(out.slice(-1))) out += ' ';
      out += c;
      gap = false;
    }
  }
  return out;
}

// The art bundle: the files one after another, each as its name, a NUL, the length of its
// text in bytes (decimal), a NUL, and the text. The page hands it to the game in one piece
// (apps/web/main.cpp reads it), with nothing to parse on the way.
export function packArt(files) {
  return Buffer.concat(files.flatMap(([name, text]) => {
    const body = Buffer.from(text, 'utf8');
    return [Buffer.from(`${name}\0${body.length}\0`, 'utf8'), body];
  }));
}

// [[name, text], ...] from a bundle (the tests read the art the site was built with).
export function unpackArt(pack) {
  const files = [];
  for (let at = 0; at < pack.length;) {
    const nameEnd = pack.indexOf(0, at), lengthEnd = pack.indexOf(0, nameEnd + 1);
    if (nameEnd < 0 || lengthEnd < 0) throw new Error('the art bundle is cut short');
    const length = Number(pack.toString('latin1', nameEnd + 1, lengthEnd));
    files.push([pack.toString('utf8', at, nameEnd), pack.toString('utf8', lengthEnd + 1, lengthEnd + 1 + length)]);
    at = lengthEnd + 1 + length;
  }
  return files;
}

function bundleArt(dir) {
  const files = walk(dir).filter((p) => p.endsWith('.json'))
    .map((p) => relative(dir, p).split('\\').join('/'))
    .sort((a, b) => (Buffer.from(a) < Buffer.from(b) ? -1 : a === b ? 0 : 1));
  return files.map((name) => {
    const text = readFileSync(join(dir, name), 'utf8');
    const small = minifyJson(text);
    try {
      if (small !== null) {
        JSON.parse(small);  // squeezed text is shipped only when it is valid JSON
        return [name, small];
      }
    } catch (e) {
      // kept as it is below
    }
    return [name, text];
  });
}

function writeManifest(site) {
  const icons = readdirSync(join(site, 'icons')).filter((f) => f.endsWith('.png')).sort().map((f) => {
    const size = (f.match(/(\d+)/) || [])[1];
    return { src: `icons/${f}`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' };
  });
  const manifest = {
    name: 'Escape Room', short_name: 'Escape Room', id: './', start_url: './', scope: './',
    display: 'fullscreen', orientation: 'landscape', background_color: '#000000',
    theme_color: '#000000', icons,
  };
  writeFileSync(join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
}

// The compressed copies of a file are not files of the site of their own.
const isCopy = (f) => /\.(br|gz)$/.test(f);

// The service worker lists every file of the site but the walkthrough's pictures and the icons,
// which it keeps only once seen (a first visit stays small; the browser fetches the icons
// itself, for a tab or an installed game); its cache is named after the hash of all.
function writeServiceWorker(site, template) {
  const files = walk(site).map((p) => relative(site, p).split('\\').join('/'))
    .filter((f) => f !== 'sw.js' && !isCopy(f)).sort();
  const hash = createHash('sha256');
  for (const f of files) hash.update(f).update('\0').update(readFileSync(join(site, f)));
  hash.update(readFileSync(template));
  const cache = `escape-room-${hash.digest('hex').slice(0, 16)}`;
  const text = readFileSync(template, 'utf8')
    .replace('__CACHE_NAME__', JSON.stringify(cache))
    .replace('__FILES__', JSON.stringify(['./', ...files.filter((f) => !/^(walkthrough|icons)\//.test(f))]));
  writeFileSync(join(site, 'sw.js'), text);
  return cache;
}

// Brotli and gzip copies, made once here so that the server sends the smallest at no cost.
function compressSite(site) {
  for (const p of walk(site)) {
    if (isCopy(p) || !COMPRESS.has(extname(p))) continue;
    const body = readFileSync(p);
    writeFileSync(`${p}.br`, brotliCompressSync(body, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length },
    }));
    writeFileSync(`${p}.gz`, gzipSync(body, { level: 9 }));
  }
}

const run = import.meta.url === `file://${process.argv[1]}`;  // not when imported for packArt
if (run && opt('--icon')) {
  const size = Number(opt('--size'));
  writeFileSync(opt('--out'), writePng(cropMiddle(readPng(readFileSync(opt('--icon'))), size)));
} else if (run && opt('--compress')) {
  compressSite(opt('--compress'));
} else if (run) {
  const site = opt('--site');
  if (opt('--art')) writeFileSync(join(site, 'art.pack'), packArt(bundleArt(opt('--art'))));
  writeManifest(site);
  const cache = writeServiceWorker(site, join(opt('--page'), 'sw.js'));
  console.log(`cache ${cache}`);
}
