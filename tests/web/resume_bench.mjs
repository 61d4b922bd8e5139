// The saved game's figures in the browser (scripts/bench-web runs it after the page's own). Goals in
// brackets:
//  - the record's size after a whole game (the walkthrough, launch to final page) [< 20 KB];
//  - the cost of writing the saved game after an input, with the record of a whole game: the
//    record made, checked, hashed with the state and put into localStorage [no visible frame:
//    well under 4 ms];
//  - from the finger on the continue button to the restored game drawn, for the record of a
//    whole game and for one of a forty-minute game, unthrottled and with the CPU slowed four
//    times by the browser [< 300 ms slowed].
// WEB_BUILD: the folder scripts/build-web built into (build/web by default).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from '../../apps/web/serve.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = join(repo, process.env.WEB_BUILD || 'build/web', 'site');
const SAVED = 'escape-room:savedGame';
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const f1 = (v) => v.toFixed(1);
const f2 = (v) => v.toFixed(2);

const server = await startServer({ host: '127.0.0.1', port: 0, dir: site });
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const phone = {
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
};
const page0 = `${origin}/?services=scripted&clock=paused&sw=off`;

async function open(context) {
  const page = await context.newPage();
  await page.goto(page0);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 30000 });
  return page;
}
const run = async (page, text) => {
  const r = await page.evaluate((t) => window.game.run(t), text);
  if (r.code !== 0) throw new Error(r.message);
};

// ---- the record of a whole game, and the write after an input ----------------------------------
const context = await browser.newContext(phone);
const walkthrough = readFileSync(join(repo, 'tests/scenarios/walkthrough.scn'), 'utf8');
let page = await open(context);
await run(page, `${walkthrough}\nexpect-label finalpages`);
const whole = await page.evaluate(() => window.game.savedRecord());
await page.close();
// The walkthrough up to the turner on the exit, where the game is still kept: the writes.
page = await open(context);
await run(page, walkthrough.slice(0, walkthrough.indexOf('drag pannals.content.md46 box1.mchit1')));
const writes = await page.evaluate(() => {
  const times = [];
  for (let i = 0; i < 200; i++) {
    window.game.run(`move ${100 + i} 240`);
    const t = performance.now();
    window.game.saveNow();
    times.push(performance.now() - t);
  }
  return times;
});
await page.close();
// A forty-minute game: the same game, with the player standing still in a room for 36 minutes
// (its clock and score then differ from the walkthrough's).
const plain = walkthrough.replace(/^expect(-text timer_txt| score|-text total_txt).*\n/gm, '');
const at = plain.indexOf('expect-label f1\n') + 16;
const long = `${plain.slice(0, at)}wait 2160000\n${plain.slice(at)}`;
console.log(`record after the whole walkthrough: ${whole.length} bytes (${f1(whole.length / 1024)} KB) [< 20 KB]`);
console.log(`writing the saved game after an input: median ${f2(median(writes))} ms, ` +
  `most ${f2(Math.max(...writes))} ms over ${writes.length} writes [no visible frame]`);

// ---- from the continue tap to the restored game ------------------------------------------------
// The record put in place from another page of the site, a fresh page, the splash passed, then a
// finger on the continue button: the time from the touch to the frame drawn after it.
async function restore(record, slowdown) {
  const p = await context.newPage();
  await p.goto(`${origin}/privacy.html`);
  await p.evaluate(([k, r]) => localStorage.setItem(k, JSON.stringify({ record: r })), [SAVED, record]);
  await p.goto(page0);
  await p.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 30000 });
  await run(p, 'wait 14200\nexpect-visible continue_btn true');
  const b = await p.evaluate(() => window.game.bounds('continue_btn'));
  await p.evaluate(() => {
    // From the touch (before the page's handler) to the replay's end (after it), and on to the
    // page's next frame, which draws the whole restored view.
    window.restored = new Promise((done) => {
      let t = 0, replayed = 0;
      window.addEventListener('pointerdown', () => { t = performance.now(); }, { capture: true, once: true });
      window.addEventListener('pointerdown', () => {
        replayed = performance.now() - t;
        requestAnimationFrame(() => done([performance.now() - t, replayed]));
      }, { once: true });
    });
  });
  const cdp = await context.newCDPSession(p);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await p.touchscreen.tap((b.x + b.w / 2) * 844 / 800, (b.y + b.h / 2) * 390 / 480);
  const ms = await p.evaluate(() => window.restored);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  if (await p.evaluate(() => window.game.bounds('continue_btn'))) throw new Error('the continue did not happen');
  await p.close();
  return ms;
}

// The record of the forty-minute game, made by playing it (its end is the final page too).
page = await open(context);
await run(page, long);
const longRecord = await page.evaluate(() => window.game.savedRecord());
await page.close();

for (const [what, record] of [['the whole walkthrough', whole], ['a forty-minute game', longRecord]]) {
  for (const slowdown of [1, 4]) {
    const times = [], replays = [];
    for (let i = 0; i < 7; i++) {
      const [ms, replayed] = await restore(record, slowdown);
      times.push(ms);
      replays.push(replayed);
    }
    console.log(`continue to the restored game, ${what} (${f1(record.length / 1024)} KB), CPU ${slowdown}x: ` +
      `median ${f1(median(times))} ms, most ${f1(Math.max(...times))} ms${slowdown === 4 ? ' [< 300 ms]' : ''}; ` +
      `of which the game built and replayed ${f1(median(replays))} ms`);
  }
}

await browser.close();
server.close();
