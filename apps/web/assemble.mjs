// Assembles the web site around the built wasm (called by scripts/build-web):
//   --art DIR     every *.json under DIR becomes one bundle, art.pack (see packArt), the files
//                 sorted by path as the native loader sorts them, comments and whitespace
//                 between tokens dropped, tokens kept as written (a file that does not
//                 parse is kept as it is, so the game's loader names the fault)
//   --art-pack TOOL   then turns the bundle's files into their binary form with TOOL
//                 (tools/art_pack), keeping the bundle of texts beside the site as art-text.pack
//   --icon SRC --size N --out FILE   crops the middle square of a PNG (an icon rendered wide)
//   --site DIR    writes manifest.webmanifest and sw.js (its cache named after a hash of
//                 every file of the site, so a new build replaces the old cache)
//   --compress DIR   writes FILE.br (brotli at its best) and FILE.gz (gzip -9) beside every
//                 file of DIR the server sends compressed (apps/web/serve.mjs)
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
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

// The art bundle (platform/art_pack.h): the files one after another, each as its name, a NUL,
// the length of its content in bytes (decimal), a NUL, and the content (a text here; bytes,
// a Buffer, as they are). The page hands it to the game in one piece.
export function packArt(files) {
  return Buffer.concat(files.flatMap(([name, text]) => {
    const body = Buffer.isBuffer(text) ? text : Buffer.from(text, 'utf8');
    return [Buffer.from(`${name}\0${body.length}\0`, 'utf8'), body];
  }));
}

// [[name, content], ...] from a bundle (the tests read the art the site was built with): each
// content a string, or with `{ bytes: true }` the file's bytes as they are (the binary form).
export function unpackArt(pack, { bytes = false } = {}) {
  const files = [];
  for (let at = 0; at < pack.length;) {
    const nameEnd = pack.indexOf(0, at), lengthEnd = pack.indexOf(0, nameEnd + 1);
    if (nameEnd < 0 || lengthEnd < 0) throw new Error('the art bundle is cut short');
    const length = Number(pack.toString('latin1', nameEnd + 1, lengthEnd));
    const body = pack.subarray(lengthEnd + 1, lengthEnd + 1 + length);
    files.push([pack.toString('utf8', at, nameEnd), bytes ? Buffer.from(body) : body.toString('utf8')]);
    at = lengthEnd + 1 + length;
  }
  return files;
}

// ---- copies: a drawing that differs from another only in a few keys ---------------------------
// The art keeps a copy of many drawings for each scale it is used at, with other stroke widths
// (or other drawings used inside): in the bundle such a drawing becomes {"copy": OTHER,
// "shapes": [...]}, an entry for each shape, null where it is the same and otherwise the keys
// that differ (platform/library.h), which the loader reads back to the very same shapes.

// Minified JSON read with every token kept as written: ['raw', text] for a string, number or
// literal, ['arr', [values]], ['obj', [[key token, value], ...]]. Null for anything else, and
// for an object that holds a key twice (the loader must find that in the file as it is).
export function readTokens(text) {
  let i = 0;
  const fail = () => { throw new Error('not plain JSON'); };
  const string = () => {
    let j = i + 1;
    while (j < text.length && text[j] !== '"') j += text[j] === '\\' ? 2 : 1;
    if (j >= text.length) fail();
    const token = text.slice(i, j + 1);
    i = j + 1;
    return token;
  };
  const value = (depth) => {
    if (depth > 90) fail();
    const c = text[i];
    if (c === '"') return ['raw', string()];
    if (c === '[' || c === '{') {
      const object = c === '{', items = [], keys = new Set();
      i++;
      if (text[i] === (object ? '}' : ']')) { i++; return [object ? 'obj' : 'arr', items]; }
      for (;;) {
        if (object) {
          if (text[i] !== '"') fail();
          const key = string();
          const name = JSON.parse(key);
          if (keys.has(name) || text[i++] !== ':') fail();
          keys.add(name);
          items.push([key, value(depth + 1)]);
        } else {
          items.push(value(depth + 1));
        }
        const next = text[i++];
        if (next === ',') continue;
        if (next !== (object ? '}' : ']')) fail();
        return [object ? 'obj' : 'arr', items];
      }
    }
    const m = /^(?:true|false|null|-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][-+]?\d+)?)/.exec(text.slice(i, i + 400));
    if (!m) fail();
    i += m[0].length;
    return ['raw', m[0]];
  };
  try {
    const v = value(0);
    return i === text.length ? v : null;
  } catch (e) {
    return null;
  }
}

export const writeTokens = (v) => (v[0] === 'raw' ? v[1] : v[0] === 'arr' ? `[${v[1].map(writeTokens).join(',')}]`
  : `{${v[1].map(([k, x]) => `${k}:${writeTokens(x)}`).join(',')}}`);

// Files as [name, minified text]; the same with drawings written as copies where that is shorter.
export function compactDrawings(files) {
  const docs = files.map(([, text]) => readTokens(text));
  const uses = new Map();  // drawing name -> how many times it is defined
  const all = [];
  for (const doc of docs) {
    if (!doc || doc[0] !== 'obj') continue;
    const drawings = doc[1].find(([k]) => k === '"drawings"');
    if (!drawings || drawings[1][0] !== 'obj') continue;
    for (const member of drawings[1][1]) {
      const name = JSON.parse(member[0]);
      uses.set(name, (uses.get(name) || 0) + 1);
      const shapes = member[1];
      if (shapes[0] !== 'arr' || !shapes[1].every((s) => s[0] === 'obj')) continue;
      const keyed = shapes[1].map((s) => new Map(s[1].map(([k, v]) => [k, writeTokens(v)])));
      const kinds = keyed.map((m) => m.get('"type"') ?? '').join('|');
      all.push({ name, member, shapes: shapes[1], keyed, kinds, size: writeTokens(shapes).length });
    }
  }
  const plain = all.filter((d) => uses.get(d.name) === 1);
  // The entries that make `d` of `base`, or null when a key of base's is missing from d.
  const entriesOf = (base, d) => {
    const out = [];
    for (let s = 0; s < d.keyed.length; s++) {
      const mine = d.keyed[s], theirs = base.keyed[s];
      for (const k of theirs.keys()) if (!mine.has(k)) return null;
      const differ = d.shapes[s][1].filter(([k]) => theirs.get(k) !== mine.get(k));
      out.push(differ.length ? ['obj', differ] : ['raw', 'null']);
    }
    return out;
  };
  const offers = [];
  const byKinds = Map.groupBy ? Map.groupBy(plain, (d) => d.kinds) : plain.reduce((m, d) => m.set(d.kinds, [...(m.get(d.kinds) || []), d]), new Map());
  for (const group of byKinds.values()) {
    for (const d of group) {
      const best = [];
      for (const base of group) {
        if (base === d) continue;
        const entries = entriesOf(base, d);
        if (!entries) continue;
        const copy = ['obj', [['"copy"', ['raw', base.member[0]]], ['"shapes"', ['arr', entries]]]];
        const saved = d.size - writeTokens(copy).length;
        if (saved > 0) best.push({ d, base, copy, saved });
      }
      offers.push(...best.sort((a, b) => b.saved - a.saved).slice(0, 3));
    }
  }
  // The biggest savings first; a drawing copied from stays as it is, and a copy is copied from by none.
  const bases = new Set(), copies = new Set();
  for (const o of offers.sort((a, b) => b.saved - a.saved)) {
    if (copies.has(o.d) || bases.has(o.d) || copies.has(o.base)) continue;
    o.d.member[1] = o.copy;
    copies.add(o.d);
    bases.add(o.base);
  }
  return files.map(([name, text], k) => [name, docs[k] && writeTokens(docs[k]) !== text ? writeTokens(docs[k]) : text]);
}

function bundleArt(dir) {
  const files = walk(dir).filter((p) => p.endsWith('.json'))
    .map((p) => relative(dir, p).split('\\').join('/'))
    .sort((a, b) => (Buffer.from(a) < Buffer.from(b) ? -1 : a === b ? 0 : 1));
  const squeezed = files.map((name) => {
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
  return compactDrawings(squeezed);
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
  if (opt('--art')) {
    const bundle = join(site, 'art.pack');
    writeFileSync(bundle, packArt(bundleArt(opt('--art'))));
    if (opt('--art-pack')) {
      copyFileSync(bundle, join(site, '..', 'art-text.pack'));
      process.stdout.write(execFileSync(opt('--art-pack'), [bundle]));
    }
  }
  writeManifest(site);
  const cache = writeServiceWorker(site, join(opt('--page'), 'sw.js'));
  console.log(`cache ${cache}`);
}
