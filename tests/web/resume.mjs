// Browser tests of the saved game: the page reloaded in the middle of a game offers to continue
// it, and a finger on the continue button brings back the very game, landed paused; a saved game
// that cannot be replayed is dropped with a debug line. Run from run.mjs, whose browser, server
// and page helpers it is handed.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';

import { unpackArt } from '../../apps/web/assemble.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SAVED = 'escape-room:savedGame';

// The page's debug lines, every page of the context (a reload keeps the page).
function listen(page) {
  const lines = [], errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    else lines.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  return { lines, errors };
}

// Waits for a debug line holding `part` (the page writes them after the frame that made them).
async function saidLine(lines, part, what) {
  for (let waited = 0; waited < 5000; waited += 20) {
    if (lines.some((l) => l.includes(part))) return;
    await new Promise((ok) => setTimeout(ok, 20));
  }
  assert.fail(`${what}: no debug line "${part}": ${lines.filter((l) => l.includes('saved game')).join(' | ')}`);
}

const firstFrame = (page) => page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined,
  null, { timeout: 20000 });
const runText = (page, text) => page.evaluate((t) => window.game.run(t), text);
const passed = async (page, text, what = '') => {
  const r = await runText(page, text);
  assert.equal(r.code, 0, `${what}: ${r.message}`);
};
// The state hash a stored record ends at (its heading: R1.BUILD.HASH.CHECK.LENGTH:).
const endHash = (record) => record.split('.')[2];

// The walkthrough cut where a phone's tab is likely to go: in a view, during a drag, with the
// panel open, during a door animation, paused, offline. A piece ends with the first line after
// the cut before that starts with `after`, then `then`; after the reload and the continue the
// game must show `lands` (its last lines resume it).
const cuts = [
  { name: 'in a view', after: 'expect-label f5', then: '',
    lands: 'expect-label f5\nexpect gametimePause true\nexpect-visible pauseBg true\ntap pauseBg.pause_btn' },
  { name: 'during a drag', after: 'expect-label f7', then: 'press pannals.content.md3\nwait 20\nmove 500 300\nwait 20',
    lands: 'expect-label f7\nexpect-visible pannals.content.md3 true\nexpect shovel_hitted false\ntap pauseBg.pause_btn' },
  { name: 'with the panel open', after: 'expect-frame panel 2', then: '',
    lands: 'expect-frame panel 2\nexpect-visible WhiteTween true\ntap pauseBg.pause_btn' },
  { name: 'during a door animation', after: 'drag pannals.content.md10 box1.mchit1', then: 'wait 200',
    lands: 'expect-label f8\nexpect key1_hitted true\ntap pauseBg.pause_btn' },
  { name: 'paused', after: 'expect-label f2', then: 'tap pause_btn',
    lands: 'expect gametimePause true\nexpect-frame pause_btn 2\ntap pauseBg.pause_btn\nexpect gametimePause false' },
  { name: 'offline', after: 'expect BinocularClue true', then: 'offline', offline: true,
    lands: 'expect-visible popUp true\nexpect hasWifi false' },
];

// The browser's network switched, and its event handled by the page (the game hears it) before
// the test goes on: the event is a task of its own, which may come after the next lines run.
async function networkTo(page, context, online) {
  const heard = page.evaluate((on) => new Promise((ok) => window.addEventListener(on ? 'online' : 'offline', () => ok(), { once: true })), online);
  await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));  // the listener is in place
  await context.setOffline(!online);
  await heard;
}

export function resumeTests({ browser, origin, phone, site, runner, out, tapPath, workerReady }) {
  describe('the saved game', () => {
    test('reloaded at every kind of moment, the game continues where it was, plays on to the end, and is the game the runner makes of its record', async (t) => {
      const all = readFileSync(join(repo, 'tests/scenarios/walkthrough.scn'), 'utf8');
      const pieces = [];
      let at = 0;
      for (const c of cuts) {
        const found = all.indexOf(c.after, at);
        assert.ok(found >= 0, c.name);
        const end = all.indexOf('\n', found) + 1;
        pieces.push(all.slice(at, end) + c.then);
        at = end;
      }
      pieces.push(all.slice(at));

      mkdirSync(join(out, 'resume'), { recursive: true });
      const context = await browser().newContext(phone);
      const page = await context.newPage();
      const { lines, errors } = listen(page);
      await page.goto(`${origin()}/?services=scripted&clock=paused`);
      await firstFrame(page);
      await workerReady(page);
      const restores = [];
      for (let i = 0; i < pieces.length; i++) {
        if (i > 0) {
          const c = cuts[i - 1];
          // The tab goes: the page hides and is gone; a new one loads (offline, from the worker).
          if (c.offline) {
            await networkTo(page, context, false);
            await passed(page, 'wait 2500\nexpect-visible popUp true', c.name);
          }
          const before = await page.evaluate(() => window.game.savedRecord());
          await page.reload();
          await firstFrame(page);
          const stored = await page.evaluate((k) => localStorage.getItem(k), SAVED);
          const record = JSON.parse(stored).record;
          // what the page had when it went, and the moment it went to the background
          assert.ok(record.slice(record.indexOf(':')).startsWith(before.slice(before.indexOf(':'))), c.name);
          await passed(page, 'wait 14200\nexpect-label playpage\nexpect-visible continue_btn true', c.name);
          await page.screenshot({ path: join(out, 'resume', `title-with-continue-${i}.png`) });
          const tapped = Date.now();
          await tapPath(page, 'continue_btn');
          await page.waitForFunction(() => window.game.stateHash() !== '' && !window.game.bounds('continue_btn'));
          restores.push(Date.now() - tapped);
          await saidLine(lines, `entries replayed to state hash ${endHash(record)}`, c.name);
          await passed(page, c.lands, c.name);
          await page.screenshot({ path: join(out, 'resume', `continued-${c.name.replaceAll(' ', '-')}.png`) });
          if (c.offline) {
            await networkTo(page, context, true);
            await passed(page, 'expect-visible popUp false\ntap pauseBg.pause_btn', c.name);
          }
        }
        await passed(page, pieces[i], `piece ${i}`);
      }
      await passed(page, 'expect-label finalpages');
      await saidLine(lines, 'the game is over: its saved game is dropped', 'the final page');
      assert.deepEqual(lines.filter((l) => l.includes('cannot be continued')), []);

      // The runner plays the record of the whole game, continued six times, to the page's hash.
      const record = await page.evaluate(() => window.game.savedRecord());
      const hash = await page.evaluate(() => window.game.stateHash());
      const art = join(out, 'resume', 'art');
      for (const [name, text] of unpackArt(readFileSync(join(site, 'art.pack')), { bytes: true })) {
        mkdirSync(dirname(join(art, name)), { recursive: true });
        writeFileSync(join(art, name), text);
      }
      writeFileSync(join(out, 'resume', 'whole-game.record'), record);
      const replayed = execFileSync(runner, ['replay', join(out, 'resume', 'whole-game.record'), '--print-hash', '--art', art],
        { encoding: 'utf8' }).match(/state-hash: ([0-9a-f]{16})\n$/)[1];
      t.diagnostic(`record of the whole game ${record.length} bytes; continue to the restored game ${restores.join(', ')} ms; ` +
        `the page's hash ${hash}, the runner's on its record ${replayed}`);
      assert.equal(replayed, hash, 'the runner makes another game of the page\'s record');

      // After the final page there is nothing to continue.
      await page.reload();
      await firstFrame(page);
      await passed(page, 'wait 14200\nexpect-visible continue_btn false');
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('the browser\'s own bindings: the page hidden and reloaded continues the game, with the network as it is now', async () => {
      const context = await browser().newContext(phone);
      const page = await context.newPage();
      const { lines, errors } = listen(page);
      await page.goto(`${origin()}/?clock=paused&sw=off`);
      await firstFrame(page);
      await passed(page, 'wait 14200\ntap play_btn\ntap next_btns\nwait 3000\ntap mv1\nwait 300\nexpect-label f5\nexpect timerunss 3');
      // written when the page hides, not only at the end of a frame
      await page.evaluate(() => window.game.hide());
      const hidden = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVED)).record;
      assert.equal(endHash(hidden), await page.evaluate(() => window.game.stateHash()));
      await page.reload();
      await firstFrame(page);
      await passed(page, 'wait 14200');
      await tapPath(page, 'continue_btn');
      await page.waitForFunction(() => !window.game.bounds('continue_btn'));
      // in front again, the clock held by the pause and nothing else
      await passed(page, 'expect-label f5\nexpect timerunss 3\nexpect timedeactive false\nexpect gametimePause true\n' +
        'expect hasWifi true\ntap pauseBg.pause_btn\nwait 2000\nexpect timerunss 5');
      await saidLine(lines, 'continued the saved game', 'the real page');
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('a saved game of another build, cut short or damaged is dropped with its reason, and the title page offers no continue', async () => {
      const context = await browser().newContext(phone);
      const page = await context.newPage();
      const { lines } = listen(page);
      await page.goto(`${origin()}/?services=scripted&clock=paused&sw=off`);
      await firstFrame(page);
      await passed(page, 'wait 14200\ntap play_btn\ntap next_btns\nwait 1000\ntap mv1\nwait 300');
      const good = await page.evaluate(() => window.game.savedRecord());
      const body = good.indexOf(':') + 1;
      const flip = (s, i) => s.slice(0, i) + (s[i] === 'a' ? 'b' : 'a') + s.slice(i + 1);
      for (const [what, record, reason] of [
        ['another build', flip(good, 3), 'it was written by another build'],
        ['cut short', good.slice(0, -6), 'it is cut short'],
        ['damaged', flip(good, body + 10), 'it is damaged'],
      ]) {
        // Put in place from another page of the site: the game's page writes its own as it goes.
        await page.goto(`${origin()}/privacy.html`);
        await page.evaluate(([k, r]) => localStorage.setItem(k, JSON.stringify({ record: r })), [SAVED, record]);
        lines.length = 0;
        await page.goto(`${origin()}/?services=scripted&clock=paused&sw=off`);
        await firstFrame(page);
        await passed(page, 'wait 14200\nexpect-label playpage\nexpect-visible continue_btn false', what);
        await saidLine(lines, `[escape-room] the saved game cannot be continued: ${reason}`, what);
        assert.equal(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVED)).record, '', what);
      }
      await context.close();
    });
  });
}
