// The web build's benchmark (scripts/bench-web). Goals in brackets after each figure.
//  - sizes: every delivered file raw, gzip -9 and brotli, and what the server sends for it;
//  - over the wire: the bytes the server sends on a first visit (the service worker included)
//    and on a second one, file by file;
//  - first frame: navigation to the first drawn frame, fresh browser contexts, a phone
//    (844 x 390 at device pixel ratio 3) and a big screen (1688 x 780 at 2), unthrottled and
//    with the CPU slowed four times by the browser, with where the time went;
//  - frames as the browser traces them: a busy view drawn whole from its bitmaps, frame by
//    frame from requestAnimationFrame (the game's part and the browser's), and the whole
//    walkthrough played frame by frame (every view entered for the first time, every drag),
//    with every main-thread task longer than a frame at 60 Hz;
//  - frames timed by reading a pixel back (the game's work and the rasterising, with no idle
//    time between frames): a second of play, a whole page from bitmaps and from nothing, an
//    unchanged frame, walks into close-ups, items taken and dragged.
// SITE in the environment measures another assembled site (a trial build of the code or the page);
// BENCH=wire,first,busy,play,pixels runs only those parts (the sizes always come).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { startServer } from '../../apps/web/serve.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// WEB_BUILD: the folder scripts/build-web built into (build/web by default).
const webBuild = join(repo, process.env.WEB_BUILD || 'build/web');
const site = process.env.SITE || join(webBuild, 'site');
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (a) => (a.length ? [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)] : NaN);
const p95 = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length * 0.95)];
const maxOf = (a) => (a.length ? Math.max(...a) : NaN);
const f1 = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');
const f2 = (v) => (Number.isFinite(v) ? v.toFixed(2) : '-');
const parts = process.env.BENCH ? new Set(process.env.BENCH.split(',')) : null;
const want = (part) => !parts || parts.has(part);

// ---- sizes -------------------------------------------------------------------------------------
const walk = (dir) => readdirSync(dir).flatMap((n) => {
  const p = join(dir, n);
  return statSync(p).isDirectory() ? walk(p) : [p];
});
const precompressed = (f) => f.endsWith('.br') || f.endsWith('.gz');
const brotli = (body) => brotliCompressSync(body, {
  params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length },
}).length;
{
  const rows = [];
  const pictures = { raw: 0, gz: 0, br: 0, sent: 0, n: 0 };
  for (const p of walk(site).sort()) {
    const f = relative(site, p);
    if (precompressed(f)) continue;
    const body = readFileSync(p);
    // What the server sends a browser that takes brotli: the precompressed file when there is one.
    const sent = existsSync(`${p}.br`) ? statSync(`${p}.br`).size : existsSync(`${p}.gz`) ? statSync(`${p}.gz`).size : body.length;
    const row = { f, raw: body.length, gz: gzipSync(body, { level: 9 }).length, br: brotli(body), sent };
    if (f.startsWith('walkthrough/')) {
      for (const k of ['raw', 'gz', 'br', 'sent']) pictures[k] += row[k];
      pictures.n++;
    } else {
      rows.push(row);
    }
  }
  if (pictures.n) rows.push({ f: `walkthrough/*.png (${pictures.n}, kept once seen)`, ...pictures });
  console.log('delivered files                          raw        gzip -9      brotli        sent');
  const line = (r) => console.log(`  ${r.f.padEnd(32)} ${kb(r.raw).padStart(10)} ${kb(r.gz).padStart(12)} ${kb(r.br).padStart(11)} ${kb(r.sent).padStart(11)}`);
  rows.forEach(line);
  const sum = (k) => rows.filter((r) => !r.f.startsWith('walkthrough/')).reduce((s, r) => s + r[k], 0);
  line({ f: 'all but the walkthrough pictures', raw: sum('raw'), gz: sum('gz'), br: sum('br'), sent: sum('sent') });
}

// ---- the browser ---------------------------------------------------------------------------------
const server = await startServer({ host: '127.0.0.1', port: 0, dir: site });
const origin = `http://127.0.0.1:${server.address().port}`;

// Every byte the server writes (headers and bodies), and each response's body.
const sockets = new Set();
server.on('connection', (s) => sockets.add(s));
const wire = () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
let responses = [];
server.on('request', (req, res) => {
  const entry = { url: req.url, body: 0, status: 0, encoding: '', sw: req.headers['service-worker'] === 'script' };
  const write = res.write, end = res.end;
  res.write = function (chunk, ...rest) {
    if (chunk) entry.body += Buffer.byteLength(chunk);
    return write.call(this, chunk, ...rest);
  };
  res.end = function (chunk, ...rest) {
    if (chunk && typeof chunk !== 'function') entry.body += Buffer.byteLength(chunk);
    return end.call(this, chunk, ...rest);
  };
  res.on('finish', () => {
    entry.status = res.statusCode;
    entry.encoding = res.getHeader('content-encoding') || '';
    responses.push(entry);
  });
});

const browser = await chromium.launch({
  executablePath: execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const big = { viewport: { width: 1688, height: 780 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Waits for the first drawn frame without running anything in the page before it (a script
// the test driver puts into the page would hold up the page's own start).
async function firstFrame(page, quietMs) {
  await page.waitForTimeout(quietMs);
  for (let i = 0; i < 100; i++) {
    if (await page.evaluate(() => document.documentElement.dataset.firstFrame !== undefined)) return;
    await page.waitForTimeout(250);
  }
  throw new Error('no first frame');
}
const workerReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller)
    await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
});
// Until the server has been sent nothing for `quietMs`.
async function settle(quietMs = 600) {
  let last = wire(), still = 0;
  while (still < quietMs) {
    await new Promise((ok) => setTimeout(ok, 100));
    const now = wire();
    still = now === last ? still + 100 : 0;
    last = now;
  }
}

// ---- over the wire: a first visit, with the service worker, and a second -------------------------
if (want('wire')) {
  // The server's first answers also pay for reading the files; a visit that is not counted first.
  const warm = await browser.newContext(phone);
  const wp = await warm.newPage();
  await wp.goto(`${origin}/?sw=off`, { waitUntil: 'commit' });
  await firstFrame(wp, 1000);
  await warm.close();
  await settle(300);

  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const report = (title) => {
    const bytes = wire() - start;
    console.log(`${title}: ${kb(bytes)} over the wire in ${responses.length} responses`);
    const byUrl = new Map();
    for (const r of responses) {
      const k = `${r.url} ${r.status}${r.encoding ? ` ${r.encoding}` : ''}`;
      const e = byUrl.get(k) || { n: 0, body: 0 };
      e.n++;
      e.body += r.body;
      byUrl.set(k, e);
    }
    for (const [k, e] of byUrl) console.log(`    ${k.padEnd(40)} ${e.n > 1 ? `${e.n}x` : '  '} ${kb(e.body).padStart(10)}`);
    return bytes;
  };
  responses = [];
  let start = wire();
  await page.goto(`${origin}/`, { waitUntil: 'commit' });
  await firstFrame(page, 1500);
  await workerReady(page);
  await settle();
  const first = report('first visit (the page, then the service worker keeping the files)');
  console.log(`  first visit: ${kb(first)}   (goal: 300 KB)`);
  responses = [];
  start = wire();
  await page.reload({ waitUntil: 'commit' });
  await firstFrame(page, 1000);
  await settle();
  report('second visit (the service worker answers; the browser asks for sw.js anew)');
  // A second visit's first frame: the files come from the service worker, and the browser has
  // kept the compiled code.
  const again = [];
  for (let i = 0; i < 5; i++) {
    await page.reload({ waitUntil: 'commit' });
    await firstFrame(page, 800);
    again.push(await page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime));
  }
  console.log(`  first frame on a second visit: ${median(again).toFixed(0)} ms (median of ${again.length})`);
  await context.close();
}

// ---- first frame ----------------------------------------------------------------------------------
// Fresh contexts (nothing cached, no service worker); the four cases take turns, so that a busy
// moment of the machine falls on all of them.
if (want('first')) {
  const cases = [
    ['phone 844x390 at 3', phone, 1], ['phone 844x390 at 3, CPU / 4', phone, 4],
    ['screen 1688x780 at 2', big, 1], ['screen 1688x780 at 2, CPU / 4', big, 4],
  ];
  const visits = Number(process.env.VISITS || 9);
  const marks = cases.map(() => []);
  for (let i = 0; i < visits; i++) {
    for (const [k, [, device, slow]] of cases.entries()) {
      const context = await browser.newContext(device);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
      await page.goto(`${origin}/?sw=off`, { waitUntil: 'commit' });
      await firstFrame(page, slow > 1 ? 2500 : 1200);
      marks[k].push(await page.evaluate(() => ({
        ...Object.fromEntries(performance.getEntriesByType('mark').map((e) => [e.name, e.startTime])),
        size: document.documentElement.dataset.firstFrameSize,
      })));
      await context.close();
    }
  }
  // Where the page's main thread spent the time to the first frame, from a trace of one more
  // visit of each case.
  const spent = [];
  for (const [, device, slow] of cases) {
    const context = await browser.newContext(device);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
    await browser.startTracing(page, { categories: ['toplevel', 'devtools.timeline', 'v8.wasm', 'blink.user_timing'] });
    await page.goto(`${origin}/?sw=off`, { waitUntil: 'commit' });
    await firstFrame(page, slow > 1 ? 2500 : 1200);
    const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
    await context.close();
    const end = events.find((e) => e.name === 'first-frame' && e.cat.includes('blink.user_timing'));
    const pid = end.pid;
    const tid = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.pid === pid && e.args.name === 'CrRendererMain').tid;
    const mine = events.filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X' && e.ts <= end.ts);
    const sum = (names) => mine.filter((e) => names.includes(e.name)).reduce((t, e) => t + Math.min(e.dur, end.ts - e.ts), 0) / 1000;
    let busy = 0, last = 0;
    // Every traced span of the thread, overlaps counted once (a task, or microtasks run between tasks).
    for (const e of [...mine].sort((a, b) => a.ts - b.ts)) {
      if (e.ts + e.dur <= last) continue;  // within the one before
      const from = Math.max(e.ts, last);
      last = e.ts + e.dur;
      busy += Math.max(0, Math.min(last, end.ts) - from) / 1000;
    }
    const lazy = sum(['wasm.CompileLazy']), script = sum(['EvaluateScript']), look = sum(['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize', 'Commit']);
    spent.push({ busy, lazy, script, look });
  }
  console.log(`first frame, ms from navigation (medians of ${visits} fresh visits):`);
  // A big screen's first frame is drawn at fewer pixels ("drawn at"); "sharp": the next frame, at full density.
  console.log('                                   first frame   art in  code in   library   started   drawn at    sharp');
  for (const [k, [name, , slow]] of cases.entries()) {
    const at = (n) => median(marks[k].map((m) => m[n] ?? NaN));
    console.log(`  ${name.padEnd(32)} ${f1(at('first-frame')).padStart(8)}  ${f1(at('art-ready')).padStart(8)} ${f1(at('code-ready')).padStart(8)} ` +
      `${f1(at('art-loaded')).padStart(9)} ${f1(at('started')).padStart(9)}  ${(marks[k][0].size || '-').padStart(9)} ${f1(at('page-sharp')).padStart(8)}` +
      `   (goal: ${slow > 1 ? 250 : 150} ms)`);
  }
  console.log('  the page\'s main thread before the first frame, one traced visit each: busy; wasm compiled on first call; scripts; style, layout and paint:');
  for (const [k, [name]] of cases.entries()) {
    const t = spent[k];
    console.log(`  ${name.padEnd(32)} ${f1(t.busy).padStart(7)} ms; ${f1(t.lazy)}; ${f1(t.script)}; ${f1(t.look)}`);
  }
}

// ---- frames as the browser traces them --------------------------------------------------------------
// Runs `body` in the page (it returns a promise) under a trace of the page's main thread; gives
// every main-thread task between the marks "bench-start" and "bench-end" (times in ms), and for
// the tasks of an animation frame the part its requestAnimationFrame callbacks took.
async function traced(page, body, arg) {
  await browser.startTracing(page, { categories: ['toplevel', 'devtools.timeline', 'v8.wasm', 'blink.user_timing'] });
  const result = await page.evaluate(body, arg);
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const mark = (name) => events.find((e) => e.name === name && e.cat.includes('blink.user_timing'));
  const from = mark('bench-start'), to = mark('bench-end');
  const pid = from.pid;
  const mainTid = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.pid === pid && e.args.name === 'CrRendererMain').tid;
  const mine = events.filter((e) => e.pid === pid && e.tid === mainTid && e.ph === 'X' && e.ts >= from.ts && e.ts <= to.ts);
  const tasks = [];
  let end = 0;
  for (const e of mine.filter((x) => x.name === 'ThreadControllerImpl::RunTask').sort((a, b) => a.ts - b.ts)) {
    if (e.ts < end) continue;  // nested in the one before
    end = e.ts + e.dur;
    tasks.push({ ts: e.ts, ms: e.dur / 1000, raf: null, lazy: 0, parts: new Map() });
  }
  const within = (e) => tasks.find((k) => k.ts <= e.ts && k.ts + k.ms * 1000 >= e.ts + e.dur);
  for (const e of mine.filter((x) => x.name === 'wasm.CompileLazy')) {
    const t = within(e);
    if (t) t.lazy += e.dur / 1000;
  }
  // What a long task ran: the named spans directly inside it (an idle callback, a timer, an
  // animation frame, a collection of garbage, a paint), summed by name.
  const long = tasks.filter((t) => t.ms > 1000 / 60);
  for (const t of long) {
    let end = 0;
    for (const e of mine.filter((x) => x.ts >= t.ts && x.ts + x.dur <= t.ts + t.ms * 1000 && x.name !== 'ThreadControllerImpl::RunTask').sort((a, b) => a.ts - b.ts)) {
      if (e.ts < end) continue;  // nested in the one before
      end = e.ts + e.dur;
      t.parts.set(e.name, (t.parts.get(e.name) || 0) + e.dur / 1000);
    }
  }
  for (const e of mine.filter((x) => x.name === 'FireAnimationFrame')) {
    const t = within(e);
    if (t) t.raf = (t.raf || 0) + e.dur / 1000;
  }
  // The page's clock (performance.now()) on the trace's.
  const toPage = (ts) => result.startNow + (ts - from.ts) / 1000;
  return { tasks, frames: tasks.filter((t) => t.raf !== null), result, toPage };
}

const open = async (query) => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${origin}/${query}`, { waitUntil: 'commit' });
  await firstFrame(page, 1200);
  return { context, page };
};
const passed = (r) => {
  if (r.code !== 0) throw new Error(r.message);
};
const TO_MAIN = 'wait 14200\ntap play_btn\ntap next_btns\nwait 500\nexpect-label main';

// A busy view drawn whole from its bitmaps at every animation frame.
if (want('busy')) {
  const { context, page } = await open('?services=scripted&clock=paused&sw=off');
  passed(await page.evaluate((t) => window.game.run(t), TO_MAIN));
  await page.evaluate(() => new Promise((ok) => { window.game.draw(true); requestAnimationFrame(() => requestAnimationFrame(ok)); }));
  const { frames } = await traced(page, (n) => new Promise((ok) => {
    const startNow = performance.now();
    performance.mark('bench-start');
    let i = 0;
    const step = () => {
      window.game.draw(true);
      if (++i < n) requestAnimationFrame(step);
      else requestAnimationFrame(() => { performance.mark('bench-end'); ok({ startNow }); });
    };
    requestAnimationFrame(step);
  }), 180);
  const whole = frames.slice(2, -1);  // not the frames the marks stand in
  const stats = await page.evaluate(() => window.game.stats());
  console.log(`a busy view ("main") drawn whole at every animation frame, 1688 x 780 pixels (${stats.blits} bitmaps), ` +
    `as traced (${whole.length} frames):`);
  console.log(`  the frame's task: median ${f2(median(whole.map((t) => t.ms)))} ms, p95 ${f2(p95(whole.map((t) => t.ms)))} ms; ` +
    `its requestAnimationFrame callbacks ${f2(median(whole.map((t) => t.raf)))} ms, the browser's part ` +
    `${f2(median(whole.map((t) => t.ms - t.raf)))} ms   (goal: 1.5 ms)`);
  await context.close();
}

// The walkthrough played frame by frame: one frame of the game at each animation frame (a few
// when nothing changes), every view entered for the first time, every drag in its steps.
if (want('play')) {
  const scnFile = join(repo, 'tests/scenarios/walkthrough.scn');
  const scn = readFileSync(scnFile, 'utf8').split('\n');
  // The game's frame, from the runner's log of the walkthrough (the wait before a drag's move):
  // waits go in steps of it, so the page plays the runner's game step for step.
  const runner = join(process.env.WEB_BUILD ? `${webBuild}-native` : join(repo, 'build/webnative'), 'apps/cli/escape-room');
  const logFile = join(webBuild, 'bench-walkthrough.log');
  execFileSync(runner, ['run', scnFile, '--record', logFile, '--art', join(repo, 'art')]);
  const logLines = readFileSync(logFile, 'utf8').split('\n');
  const FRAME = Number(logLines[logLines.findIndex((l) => l.startsWith('move ')) - 1].split(' ')[1]);
  const atoms = [];  // [line, text] or [line, {drag: [from, to]}]
  for (const [i, raw] of scn.entries()) {
    const words = [...raw.matchAll(/"[^"]*"|\S+/g)].map((m) => m[0]);
    const cut = words.findIndex((w) => w.startsWith('#'));
    const t = cut >= 0 ? words.slice(0, cut) : words;
    if (!t.length) continue;
    if (t[0] === 'wait') {
      const ms = Number(t[1]);
      const whole = Math.floor(ms / FRAME + 1e-9);
      for (let k = 0; k < whole; k++) atoms.push([i + 1, `wait ${FRAME}`]);
      if (ms - whole * FRAME > 1e-9) atoms.push([i + 1, `wait ${ms - whole * FRAME}`]);
    } else if (t[0] === 'drag') {
      atoms.push([i + 1, { drag: [t[1], t[2]] }]);
    } else {
      atoms.push([i + 1, t.join(' ')]);
    }
  }
  const { context, page } = await open('?services=scripted&clock=paused&sw=off');
  const t0 = Date.now();
  const { tasks, frames, result, toPage } = await traced(page, ({ atoms, FRAME }) => new Promise((ok, fail) => {
    const run = (text, line) => {
      const r = window.game.run(text);
      if (r.code !== 0) throw new Error(`walkthrough.scn line ${line}: ${r.message}`);
    };
    // A drag as the runner makes it: a press at its start, eight moves towards its end with a
    // frame before each, a release at the end.
    const expand = (line, [a, b]) => {
      const p = window.game.locate(a), q = window.game.locate(b);
      if (!p || !q) throw new Error(`walkthrough.scn line ${line}: ${!p ? a : b} is not on the stage`);
      const out = [[line, `press ${p.x} ${p.y}`]];
      for (let s = 1; s <= 8; s++)
        out.push([line, `wait ${FRAME}`], [line, `move ${p.x + (q.x - p.x) * (s / 8)} ${p.y + (q.y - p.y) * (s / 8)}`]);
      out.push([line, `release ${q.x} ${q.y}`]);
      return out;
    };
    const queue = [...atoms];
    const log = [];  // per animation frame: [performance.now(), the line it played, ms of its work]
    const startNow = performance.now();
    performance.mark('bench-start');
    const step = (now) => {
      try {
        const t = performance.now();
        let line = 0;
        for (let idle = 0; queue.length && idle < 4;) {
          const [n, what] = queue.shift();
          line = n;
          if (typeof what !== 'string') { queue.unshift(...expand(n, what.drag)); continue; }
          run(what, n);
          if (!what.startsWith('wait ')) continue;
          if (window.game.draw(false)) break;
          idle++;
        }
        log.push([now, line, performance.now() - t]);
        if (queue.length) requestAnimationFrame(step);
        // The log goes back to the driver in a task of its own: its copying is no frame's.
        else requestAnimationFrame(() => { performance.mark('bench-end'); setTimeout(() => ok({ startNow, log }), 0); });
      } catch (e) {
        fail(e);
      }
    };
    requestAnimationFrame(step);
  }), { atoms, FRAME });
  const seconds = (Date.now() - t0) / 1000;
  // Which line a task played: the frame logged nearest before it.
  const lineAt = (ts) => {
    const now = toPage(ts);
    let best = 0;
    for (const [t, line] of result.log) if (t <= now + 1) best = line;
    return best;
  };
  const long = tasks.filter((t) => t.ms > 1000 / 60);
  const fr = frames.map((t) => t.ms);
  console.log(`the walkthrough frame by frame, as traced (${result.log.length} animation frames, ${seconds.toFixed(0)} s):`);
  console.log(`  frames: median ${f2(median(fr))} ms, p95 ${f2(p95(fr))} ms, max ${f2(maxOf(fr))} ms; ` +
    `${long.length} main-thread tasks over 16.7 ms   (goal: none)`);
  for (const t of long.sort((a, b) => b.ms - a.ms).slice(0, 12))
    console.log(`    ${f1(t.ms).padStart(6)} ms${t.raf !== null ? ` (a frame, ${f1(t.raf)} ms in its callbacks)` : ''}, ` +
      `${f1(t.lazy)} ms compiling wasm on first call, near walkthrough.scn line ${lineAt(t.ts)}: ` +
      [...t.parts].sort((a, b) => b[1] - a[1]).slice(0, 3).map(([n, ms]) => `${n} ${f1(ms)}`).join(', '));
  await context.close();
}

// ---- frames timed by reading a pixel back --------------------------------------------------------------
if (want('pixels')) {
  const { context, page } = await open('?services=scripted&clock=paused&sw=off');
  passed(await page.evaluate((t) => window.game.run(t), TO_MAIN));
  const timing = await page.evaluate(() => {
    // Reading one pixel makes the browser finish drawing the frame, so the time is the real cost.
    const ctx = document.getElementById('stage').getContext('2d');
    const flush = () => ctx.getImageData(0, 0, 1, 1);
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
    const measure = (out) => {
      const t = performance.now();
      if (!window.game.draw(false)) return false;
      flush();
      out.push(performance.now() - t);
      return true;
    };
    // Into three close-ups and back, twice, 33 ms at a time with no pause between frames.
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
    const taking = [];
    for (const object of ['hjhg_41.bucket', 'Symbol253_43.hook', 'stone1', 'fjfj_45.axe', 'Symbol40_67.stone2']) {
      window.game.run(`tap ${object}`);
      for (let i = 0; i < 45; i++) { window.game.run('wait 33'); measure(taking); }
    }
    const dragging = [];
    let still = 0;
    window.game.run('press pannals.content.md5');
    for (let i = 0; i < 60; i++) {
      window.game.run(`move ${150 + (i % 30) * 20} ${120 + (i % 15) * 20}\nwait 33`);
      measure(dragging);
      if (i % 10 === 9) still += window.game.draw(false) ? 1 : 0;  // nothing moved since
    }
    window.game.run('release 600 400\nwait 500');
    return { cached, cachedOwn, fresh, ticks, shares, unchanged, walks, taking, dragging, still, stats };
  });
  const ms = (a) => `median ${median(a).toFixed(3)} ms, p95 ${p95(a).toFixed(3)} ms, max ${maxOf(a).toFixed(3)} ms`;
  console.log(`frames timed by reading a pixel back, busy view "main" at 1688 x 780 (${timing.stats.blits} bitmaps, ` +
    `${timing.stats.ops} shapes and texts drawn directly; no idle time between frames):`);
  console.log(`  a second of play (clock):  ${ms(timing.ticks)}, ${(median(timing.shares) * 100).toFixed(1)}% of the page redrawn`);
  console.log(`  whole page from bitmaps:   ${ms(timing.cached)}; the game's own part ${ms(timing.cachedOwn)}`);
  console.log(`  whole page from nothing:   ${ms(timing.fresh)}`);
  console.log(`  unchanged frame:           ${ms(timing.unchanged)}`);
  for (const [i, w] of timing.walks.entries()) {
    console.log(`  into three close-ups and back, ${i === 0 ? 'first visits' : 'again'}: within a view (${w.within.length}) ` +
      `${w.within.length ? ms(w.within) : '-'}; whole-page frames (${w.whole.length}) ${w.whole.length ? ms(w.whole) : '-'}`);
  }
  console.log(`  taking an item, flight and re-layout (${timing.taking.length} frames): ${ms(timing.taking)}`);
  console.log(`  an item dragged across the room (${timing.dragging.length} frames): ${ms(timing.dragging)}`);
  console.log(`  frames drawn while the dragged item stood still: ${timing.still} of 6 (goal: 0)`);
  await context.close();
}

await browser.close();
server.close();
