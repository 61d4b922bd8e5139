// The web build's benchmark (scripts/bench-web): the size of the delivered files, raw and
// gzip; the time from navigation to the first drawn frame; the cost of a frame of a busy view
// at device pixel ratio 2, drawn again from the bitmaps, drawn from nothing (every bitmap made
// anew) and unchanged (skipped by the render hash). Goals: 400 KB gzip in all, first frame
// within 300 ms on localhost, 2 ms a busy frame, nearly nothing for an unchanged one.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { startServer } from '../../apps/web/serve.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// WEB_BUILD: the folder scripts/build-web built into (build/web by default).
const webBuild = join(repo, process.env.WEB_BUILD || 'build/web');
// SITE in the environment measures another assembled site (a trial build of the code or the page).
const site = process.env.SITE || join(webBuild, 'site');
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

// ---- sizes -------------------------------------------------------------------------------------
const walk = (dir) => readdirSync(dir).flatMap((n) => {
  const p = join(dir, n);
  return statSync(p).isDirectory() ? walk(p) : [p];
});
const groupOf = (f) => f.endsWith('.wasm') ? 'wasm' : f.endsWith('.js') ? 'js'
  : f === 'art.pack' ? 'art' : f.endsWith('.woff2') ? 'font' : f.startsWith('icons/') ? 'icons' : 'page';
const groups = {};
let rawAll = 0, gzAll = 0;
for (const p of walk(site)) {
  const f = relative(site, p), body = readFileSync(p);
  const g = groups[groupOf(f)] ||= { raw: 0, gz: 0, files: [] };
  const gz = gzipSync(body, { level: 9 }).length;
  g.raw += body.length;
  g.gz += gz;
  g.files.push(f);
  rawAll += body.length;
  gzAll += gz;
}
console.log('delivered files          raw         gzip');
for (const [name, g] of Object.entries(groups).sort())
  console.log(`  ${name.padEnd(8)} ${kb(g.raw).padStart(14)} ${kb(g.gz).padStart(12)}   ${g.files.join(' ')}`);
console.log(`  ${'all'.padEnd(8)} ${kb(rawAll).padStart(14)} ${kb(gzAll).padStart(12)}   (goal: 400 KB gzip)`);
const game = ['wasm', 'js', 'art'].reduce((s, k) => s + (groups[k]?.gz || 0), 0);
console.log(`  wasm + js + art: ${kb(game)} gzip`);

// ---- the browser ---------------------------------------------------------------------------------
const server = await startServer({ host: '127.0.0.1', port: 0, dir: site });
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const p95 = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length * 0.95)];

// First frame: fresh contexts (nothing cached, no service worker), the median of eleven (the
// first also pays the server compressing the files).
const firsts = [], marks = [];
for (let i = 0; i < 11; i++) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${origin}/?sw=off`);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 20000 });
  const m = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((e) => [e.name, e.startTime])));
  firsts.push(m['first-frame']);
  marks.push(m);
  await context.close();
}
const at = (name) => median(marks.map((m) => m[name])).toFixed(0);
console.log(`first frame: ${median(firsts).toFixed(0)} ms from navigation (median of ${firsts.length}; ` +
  `files in: art ${at('art-ready')}, code ${at('code-ready')}; clip library built ${at('art-loaded')}, game ${at('started')} ms)   (goal: 300 ms)`);

// A second visit: the service worker serves the files (and the browser keeps the compiled code).
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 20000 });
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
  });
  const again = [];
  for (let i = 0; i < 5; i++) {
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 20000 });
    again.push(await page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime));
  }
  console.log(`first frame on a second visit: ${median(again).toFixed(0)} ms (median of ${again.length}, files from the service worker)`);
  await context.close();
}

// A busy view: the first room, reached through the title and instruction pages.
const context = await browser.newContext(phone);
const page = await context.newPage();
await page.goto(`${origin}/?services=scripted&clock=paused&sw=off`);
await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined);
const view = 'main';
const r = await page.evaluate(() => window.game.run('wait 14200\ntap play_btn\ntap next_btns\nwait 500\nexpect-label main'));
if (r.code !== 0) throw new Error(`cannot reach the view: ${r.message}`);

const timing = await page.evaluate(() => {
  // Reading one pixel makes the browser finish drawing the frame, so the time is the real cost.
  const ctx = document.getElementById('stage').getContext('2d');
  const flush = () => ctx.getImageData(0, 0, 1, 1);
  // Each frame's time, and in `own` the part until the draw returns: the game's own work
  // (walking the tree, recording, handing the operations to the canvas), before the browser
  // rasterises them (in software here, without a GPU).
  const own = [];
  const frames = (n, fn) => {
    const out = [];
    own.length = 0;
    for (let i = 0; i < n; i++) {
      const t = performance.now();
      fn();
      own.push(performance.now() - t);
      flush();
      out.push(performance.now() - t);
    }
    return out;
  };
  window.game.draw(true);
  flush();
  const cached = frames(200, () => window.game.draw(true));
  const cachedOwn = [...own];
  const stats = window.game.stats();
  const fresh = frames(20, () => { window.game.dropCaches(); window.game.draw(true); });
  // The play clock ticks: one second of the game, then the frame that shows it.
  const ticks = [], shares = [];
  for (let i = 0; i < 30; i++) {
    window.game.run('wait 1000');
    const t = performance.now();
    window.game.draw(false);
    flush();
    ticks.push(performance.now() - t);
    shares.push(window.game.stats().dirtyShare);
  }
  const unchanged = [];
  for (let i = 0; i < 1000; i++) {
    const t = performance.now();
    if (window.game.draw(false)) throw new Error('an unchanged frame was drawn');
    unchanged.push(performance.now() - t);
  }
  // Walking from the room into three close-ups and back, twice, one frame (33 ms) at a time as
  // the page's loop draws them: each move puts up the black overlay, fades it out and shows
  // the other view (frames that change the whole page); the first walk meets each view for
  // the first time, the second finds its bitmaps made.
  const walks = [];
  for (let round = 0; round < 2; round++) {
    const within = [], whole = [];
    const step = (n) => {
      for (let i = 0; i < n; i++) {
        window.game.run('wait 33');
        const t = performance.now();
        if (!window.game.draw(false)) continue;
        flush();
        (window.game.stats().dirtyShare >= 0.999 ? whole : within).push(performance.now() - t);
      }
    };
    for (const spot of ['mv1', 'mv2', 'mv3']) {
      window.game.run(`tap ${spot}`);
      step(15);
      window.game.run('tap Down_btn');
      step(15);
    }
    walks.push({ within, whole });
  }
  // Items: five taken in the room (each flight and the bar's re-layout drawn frame by frame),
  // then the bucket dragged across the room for two seconds and dropped where nothing takes it.
  const measure = (out) => {
    const t = performance.now();
    if (!window.game.draw(false)) return false;
    flush();
    out.push(performance.now() - t);
    return true;
  };
  const taking = [];
  for (const object of ['hjhg_41.bucket', 'Symbol253_43.hook', 'stone1', 'fjfj_45.axe', 'Symbol40_67.stone2']) {
    window.game.run(`tap ${object}`);
    for (let i = 0; i < 45; i++) { window.game.run('wait 33'); measure(taking); }
  }
  const dragging = [];
  let still = 0;
  window.game.run('press pannals.content.md5');
  for (let i = 0; i < 60; i++) {
    const x = 150 + (i % 30) * 20, y = 120 + (i % 15) * 20;
    window.game.run(`move ${x} ${y}\nwait 33`);
    measure(dragging);
    if (i % 10 === 9) still += window.game.draw(false) ? 1 : 0;  // nothing moved since
  }
  window.game.run('release 600 400\nwait 500');
  return { cached, cachedOwn, fresh, ticks, shares, unchanged, walks, taking, dragging, still, stats, size: [ctx.canvas.width, ctx.canvas.height] };
});
const ms = (a) => `median ${median(a).toFixed(3)} ms, p95 ${p95(a).toFixed(3)} ms`;
console.log(`busy view "${view}" at device pixel ratio 2 (${timing.size.join(' x ')} pixels; ` +
  `${timing.stats.blits} bitmaps blitted, ${timing.stats.ops} shapes and texts drawn directly):`);
console.log(`  a second of play (clock):  ${ms(timing.ticks)}, ${(median(timing.shares) * 100).toFixed(1)}% of the page redrawn   (goal: 2 ms)`);
console.log(`  whole page from bitmaps:  ${ms(timing.cached)}; the game's own part ${ms(timing.cachedOwn)}`);
console.log(`  whole page from nothing:  ${ms(timing.fresh)}`);
console.log(`  unchanged frame:           ${ms(timing.unchanged)}`);
const maxOf = (a) => (a.length ? Math.max(...a).toFixed(3) : '-');
for (const [i, w] of timing.walks.entries()) {
  console.log(`walking into three close-ups and back, ${i === 0 ? 'first visits' : 'again'}, frame by frame:`);
  console.log(`  within a view (${w.within.length} frames):     ${w.within.length ? ms(w.within) : '-'}, max ${maxOf(w.within)} ms`);
  console.log(`  whole-page frames (${w.whole.length}): ${w.whole.length ? ms(w.whole) : '-'}, max ${maxOf(w.whole)} ms`);
}
console.log('items:');
console.log(`  taking an item, flight and re-layout (${timing.taking.length} frames): ${ms(timing.taking)}, max ${maxOf(timing.taking)} ms   (goal: 2 ms)`);
console.log(`  an item dragged across the room (${timing.dragging.length} frames): ${ms(timing.dragging)}, max ${maxOf(timing.dragging)} ms   (goal: 2 ms)`);
console.log(`  frames drawn while the dragged item stood still: ${timing.still} of 6 (goal: 0)`);
await context.close();
await browser.close();
server.close();
