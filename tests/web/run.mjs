// Browser tests of the web build: serves build/web/site on a free port with the game's own
// server, drives the system's chromium through playwright-core (no browser download), and
// plays the real page as a phone would. Run: node tests/web/run.mjs (after scripts/build-web).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { startServer } from '../../apps/web/serve.mjs';
import { readPng } from '../../apps/web/png.mjs';
import { minifyJson, packArt, readTokens, unpackArt } from '../../apps/web/assemble.mjs';
import { soundTests } from './sound.mjs';
import { resumeTests } from './resume.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// WEB_BUILD: the folder scripts/build-web built into (build/web by default).
const webBuild = join(repo, process.env.WEB_BUILD || 'build/web');
const webNative = process.env.WEB_BUILD ? webBuild + '-native' : join(repo, 'build/webnative');
const site = join(webBuild, 'site');
const runner = join(webNative, 'apps/cli/escape-room');
const out = join(webBuild, 'test-output');

const chromiumPath = () => {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (e) { /* try the next */ }
  }
  throw new Error('chromium is not on PATH');
};

// A phone held sideways: 844 x 390 CSS pixels at three device pixels each (capped to two).
const phone = {
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
};

let browser, server, origin;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), 'build the site first: scripts/build-web');
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  server = await startServer({ host: '127.0.0.1', port: 0, dir: site });
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Opens the page and waits for its first drawn frame; collects console errors and requests.
async function open(context, query = '') {
  const page = await context.newPage();
  const errors = [], requests = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 15000 });
  return { page, errors, requests };
}

// The page's canvas as RGBA bytes (handed over as a PNG: a plain array of millions of numbers
// crawls through the protocol).
async function canvasPixels(page) {
  const url = await page.evaluate(() => document.getElementById('stage').toDataURL('image/png'));
  return readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// How many distinct colours (quantised) a picture holds: a blank or one-colour canvas has one.
function colours({ px }) {
  const seen = new Set();
  for (let i = 0; i < px.length; i += 4 * 7) seen.add(((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4));
  return seen.size;
}

// How many channel values of two pictures of one size lie more than `tolerance` apart.
function apart(a, b, tolerance = 0) {
  let n = 0;
  for (let i = 0; i < a.px.length; i++) if (Math.abs(a.px[i] - b.px[i]) > tolerance) n++;
  return n;
}

const run = (page, text) => page.evaluate((t) => window.game.run(t), text);
const passed = (r) => assert.equal(r.code, 0, r.message);

// Splash to title page: a 5000 ms wait and 273 frames of animation at 30 fps.
const TO_TITLE = 'wait 5000\nwait 9200\nexpect-label playpage';

describe('the page', () => {
  test('draws the first screen filling a phone in landscape, sharp at a device pixel ratio of 2', async () => {
    const context = await browser.newContext(phone);
    const { page, errors, requests } = await open(context, '?services=scripted');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.firstFrameSize), '1688x780');
    const pic = await canvasPixels(page);
    assert.equal(pic.width, 844 * 2);
    assert.equal(pic.height, 390 * 2);
    assert.ok(colours(pic) > 8, `the first screen looks blank (${colours(pic)} colours)`);
    const box = await page.evaluate(() => {
      const r = document.getElementById('stage').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, document.getElementById('loading').hidden,
        getComputedStyle(document.getElementById('turn')).display];
    });
    assert.deepEqual(box, [0, 0, 844, 390, true, 'none']);
    await page.screenshot({ path: join(out, 'first-screen-phone.png') });
    // Another phone size (or the window resized): the stage fills it again, redrawn sharp.
    await page.setViewportSize({ width: 740, height: 360 });
    await page.waitForFunction(() => document.getElementById('stage').width === 1480, null, { timeout: 5000 });
    const again = await canvasPixels(page);
    assert.deepEqual([again.width, again.height], [1480, 720]);
    assert.ok(colours(again) > 8, 'blank after the resize');
    assert.deepEqual(errors, []);
    assert.deepEqual(requests.filter((u) => !u.startsWith(origin)), [], 'only the game\'s own files');
    await context.close();
  });

  // A big screen's first frame is drawn at a phone's pixel count and scaled up by the browser;
  // the next frame draws the page sharp, at the full density.
  test('a big screen\'s first frame is drawn at a phone\'s pixel count, the next sharp', async () => {
    const context = await browser.newContext({ ...phone, viewport: { width: 1688, height: 780 }, deviceScaleFactor: 2 });
    const { page, errors } = await open(context, '?services=scripted&clock=paused');
    const [w, h] = (await page.evaluate(() => document.documentElement.dataset.firstFrameSize)).split('x').map(Number);
    assert.ok(w * h <= 1.4e6 && w * h > 1.3e6 && Math.abs(w / h - 1688 / 780) < 0.01, `first frame at ${w}x${h}`);
    await page.waitForFunction(() => performance.getEntriesByName('page-sharp').length === 1, null, { timeout: 5000 });
    const sharp = await canvasPixels(page), shown = readPng(await page.screenshot());
    assert.deepEqual([sharp.width, sharp.height, shown.width, shown.height], [3376, 1560, 3376, 1560]);
    assert.ok(colours(sharp) > 8, `the page looks blank (${colours(sharp)} colours)`);
    let differ = apart(sharp, shown);
    assert.equal(differ, 0, `the screen differs from the canvas in ${differ} channel values`);
    // Drawn whole again (from bitmaps made meanwhile, which resample a little differently from
    // shapes), the page is the same.
    await page.evaluate(() => window.game.draw(true));
    const whole = await canvasPixels(page);
    differ = apart(whole, sharp, 2);
    assert.ok(differ < whole.px.length * 1e-4, `a whole redraw differs in ${differ} channel values`);
    passed(await run(page, `${TO_TITLE}\ntap play_btn`));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('is served with a policy that allows no eval and no inline script, and works under it', async () => {
    const res = await fetch(`${origin}/`);
    const csp = res.headers.get('content-security-policy');
    assert.match(csp, /script-src 'self' 'wasm-unsafe-eval'(;|$)/);
    assert.doesNotMatch(csp, /'unsafe-eval'|'unsafe-inline'/);
    const html = readFileSync(join(site, 'index.html'), 'utf8');
    assert.doesNotMatch(html, /<script(?![^>]*\bsrc=)[^>]*>/, 'an inline script');
    assert.doesNotMatch(html, /\son[a-z]+=/, 'an inline event handler');
    // The game's own pages need nothing the policy refuses: no script, no inline style.
    for (const file of ['privacy.html', 'walkthrough.html']) {
      const text = readFileSync(join(site, file), 'utf8');
      assert.doesNotMatch(text, /<script|<style|\sstyle=|\son[a-z]+=/, `${file} holds what the policy refuses`);
    }
    // Paths out of the site are not served.
    assert.equal((await fetch(`${origin}/..%2f..%2fpackage.json`)).status, 404);

    const context = await browser.newContext(phone);
    const { page, errors } = await open(context, '?services=scripted');
    // Script put into the page by hand, inline or from a string, is refused.
    const refused = await page.evaluate(() => new Promise((ok) => {
      const seen = [];
      document.addEventListener('securitypolicyviolation', (e) => seen.push(e.violatedDirective));
      const s = document.createElement('script');
      s.textContent = 'window.inlineRan = true';
      document.head.appendChild(s);
      try { setTimeout('window.stringRan = true', 0); } catch (e) { seen.push('threw'); }
      setTimeout(() => ok({ seen, inline: window.inlineRan === true, string: window.stringRan === true }), 200);
    }));
    assert.deepEqual([refused.inline, refused.string], [false, false]);
    assert.ok(refused.seen.length >= 2, `violations seen: ${refused.seen}`);
    assert.ok(await page.evaluate(() => window.game.ready), 'the game runs under the policy');
    assert.deepEqual(errors.filter((e) => !/Content Security Policy/.test(e)), []);
    await context.close();
  });

  test('the art bundle holds the art\'s own files, drawings that differ from another in a few keys written as copies of it', () => {
    const art = join(repo, 'art');
    // The texts the site's bundle was made from; the bundle holds each of them in the binary
    // form (the native tests hold that form to the very documents of the texts).
    const bundled = new Map(unpackArt(readFileSync(join(webBuild, 'art-text.pack'))));
    const shipped = unpackArt(readFileSync(join(site, 'art.pack')), { bytes: true });
    assert.deepEqual(shipped.map(([name]) => name), [...bundled.keys()]);
    for (const [name, body] of shipped) assert.equal(body.subarray(0, 5).toString('latin1'), '\x01ART1', name);
    // A value with its objects' keys in order, every token as written.
    const canonical = (v) => (v[0] === 'raw' ? v[1] : v[0] === 'arr' ? `[${v[1].map(canonical).join(',')}]`
      : `{${[...v[1]].sort(([a], [b]) => (a < b ? -1 : 1)).map(([k, x]) => `${k}:${canonical(x)}`).join(',')}}`);
    const drawingsOf = (doc) => (doc[1].find(([k]) => k === '"drawings"') || [null, ['obj', []]])[1][1];
    const docs = new Map([...bundled].map(([name, text]) => [name, readTokens(text)]));
    const shapesOf = new Map();
    for (const doc of docs.values()) for (const [k, v] of drawingsOf(doc)) shapesOf.set(JSON.parse(k), v);
    let copies = 0;
    for (const doc of docs.values()) {
      for (const member of drawingsOf(doc)) {
        const v = member[1];
        if (v[0] !== 'obj') continue;
        copies++;
        const field = (name) => v[1].find(([k]) => k === `"${name}"`)[1];
        const base = shapesOf.get(JSON.parse(field('copy')[1]));
        assert.equal(base[0], 'arr', 'a copy of a copy');
        member[1] = ['arr', base[1].map((shape, i) => {
          const entry = field('shapes')[1][i];
          if (entry[0] === 'raw') return shape;
          const keys = new Map(shape[1]);
          for (const [k, x] of entry[1]) keys.set(k, x);
          return ['obj', [...keys]];
        })];
      }
    }
    assert.ok(copies > 500, `only ${copies} copies`);
    const names = execFileSync('find', [art, '-name', '*.json'], { encoding: 'utf8' }).trim().split('\n').map((p) => p.slice(art.length + 1));
    assert.deepEqual([...bundled.keys()].sort(), names.sort());
    for (const name of names)
      assert.equal(canonical(docs.get(name)), canonical(readTokens(minifyJson(readFileSync(join(art, name), 'utf8')))), name);
  });

  test('art that does not load is reported on the page: a faulty file by name, a damaged bundle', async () => {
    const good = packArt([['main.json', '{"classes": {}}']]);
    for (const [body, message] of [
      [packArt([['main.json', '{"classes": {']]), /could not start: main\.json/],
      [good.subarray(0, good.length - 3), /could not start: the art bundle is cut short/],
    ]) {
      const context = await browser.newContext(phone);
      await context.route(`${origin}/art.pack`, (route) => route.fulfill({ body, contentType: 'application/octet-stream' }));
      const page = await context.newPage();
      await page.goto(`${origin}/?sw=off`);
      await page.waitForSelector('#failure:not([hidden])');
      assert.match(await page.textContent('#failure'), message);
      assert.equal(await page.evaluate(() => window.game.ready), false);
      await context.close();
    }
  });

  test('a fault in a drawing the first frame does not show stops the game just after it, before any play', async () => {
    const files = unpackArt(readFileSync(join(site, 'art.pack')), { bytes: true });
    files.push(['zz.json', '{"drawings": {"broken": [{"type": "rect", "w": "wide"}]}}']);
    const context = await browser.newContext(phone);
    await context.route(`${origin}/art.pack`, (route) => route.fulfill({ body: packArt(files), contentType: 'application/octet-stream' }));
    const page = await context.newPage();
    await page.goto(`${origin}/?sw=off&services=scripted&clock=paused`);
    await page.waitForSelector('#failure:not([hidden])');
    assert.ok(await page.evaluate(() => document.documentElement.dataset.firstFrame !== undefined), 'the first frame came first');
    assert.match(await page.textContent('#failure'), /could not start: zz\.json: drawing "broken"/);
    const r = await page.evaluate(() => window.game.run('wait 100'));
    assert.notEqual(r.code, 0);
    await context.close();
  });

  test('asks to turn the phone in portrait', async () => {
    const context = await browser.newContext({ ...phone, viewport: { width: 390, height: 844 } });
    const { page } = await open(context, '?services=scripted');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'flex');
    assert.match(await page.textContent('#turn'), /Turn your phone/);
    await context.close();
  });
});

describe('playing', () => {
  test('window.game plays the scenario verbs, and real touches at canvas points reach the game', async () => {
    const context = await browser.newContext(phone);
    const { page, errors } = await open(context, '?services=scripted&clock=paused');
    passed(await run(page, TO_TITLE));
    const hashAtTitle = await page.evaluate(() => window.game.stateHash());
    assert.match(hashAtTitle, /^[0-9a-f]{16}$/);

    // A finger on the play button, at its centre in CSS pixels of the stretched stage.
    const b = await page.evaluate(() => window.game.bounds('play_btn'));
    assert.ok(b, 'the title page has play_btn');
    const at = [(b.x + b.w / 2) * 844 / 800, (b.y + b.h / 2) * 390 / 480];
    await page.touchscreen.tap(at[0], at[1]);
    passed(await run(page, 'expect-label instrcutionpage'));

    // A touch beside every button changes nothing.
    await page.touchscreen.tap(2, 388);
    passed(await run(page, 'expect-label instrcutionpage'));

    passed(await run(page, 'tap next_btns\nexpect-label main'));
    assert.notEqual(await page.evaluate(() => window.game.stateHash()), hashAtTitle);
    // A failing expectation reports its line and message.
    const bad = await run(page, 'wait 10\nexpect-label playpage');
    assert.equal(bad.code, 1);
    assert.equal(bad.line, 2);
    assert.match(bad.message, /playpage/);
    assert.equal((await run(page, 'frobnicate')).code, 2);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the scripted mode: the page hidden and shown again holds the clock only while hidden', async () => {
    const context = await browser.newContext(phone);
    const { page, errors } = await open(context, '?services=scripted&clock=paused');
    passed(await run(page, `${TO_TITLE}\ntap play_btn\ntap next_btns\nexpect-label main\nwait 2000\nexpect timerunss 2`));
    await page.evaluate(() => window.game.hide());
    passed(await run(page, 'expect timedeactive true\nwait 3000\nexpect timerunss 2'));
    await page.evaluate(() => window.game.show());
    passed(await run(page, 'expect timedeactive false\nwait 2000\nexpect timerunss 4'));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the real bindings: the store in localStorage, page hide and show, the network events', async () => {
    const context = await browser.newContext(phone);
    const { page, errors } = await open(context, '?clock=paused');
    const stored = await page.evaluate(() => localStorage.getItem('escape-room:adFreeQVR'));
    assert.equal(stored, JSON.stringify({ adFree: 'false' }));
    passed(await run(page, `${TO_TITLE}\ntap play_btn\ntap next_btns\nexpect-label main\nexpect gametimeStart true`));

    // A phone (an ARM device) notes the time in the background; the display coming back clears it.
    await page.evaluate(() => window.game.hide());
    passed(await run(page, 'expect timedeactive true'));
    await page.evaluate(() => window.game.show());
    passed(await run(page, 'expect timedeactive false'));

    // The browser's offline and online events reach the network watch.
    passed(await run(page, 'expect hasWifi true'));
    await context.setOffline(true);
    await page.waitForFunction(() => navigator.onLine === false);
    passed(await run(page, 'expect hasWifi false\nwait 2100\nexpect-visible popUp true'));
    await context.setOffline(false);
    await page.waitForFunction(() => navigator.onLine === true);
    passed(await run(page, 'expect hasWifi true\nexpect-visible popUp false'));

    // A store holding something unreadable reads as missing: the game starts as on a first run,
    // and what could not be read is kept under a key of its own.
    await page.evaluate(() => localStorage.setItem('escape-room:adFreeQVR', '{"adFree": 7'));
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined);
    assert.equal(await page.evaluate(() => localStorage.getItem('escape-room:adFreeQVR')),
      JSON.stringify({ adFree: 'false' }));
    assert.equal(await page.evaluate(() => localStorage.getItem('escape-room:adFreeQVR.unreadable')), '{"adFree": 7');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// Taps the centre of an instance path with a finger, as a player would.
async function tapPath(page, path) {
  const b = await page.evaluate((p) => window.game.bounds(p), path);
  assert.ok(b, `no ${path} on the stage`);
  await page.touchscreen.tap((b.x + b.w / 2) * 844 / 800, (b.y + b.h / 2) * 390 / 480);
}

// Waits until the service worker has the site and controls the page.
const workerReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller)
    await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
});

// Does `action`, which opens a new window, and hands back that window once it has loaded.
async function opens(context, action) {
  const opened = context.waitForEvent('page');
  await action();
  const other = await opened;
  await other.waitForLoadState();
  return other;
}

describe('addresses', () => {
  test('every page shipped with the game opens from its link beside the game, offline too, and no request leaves its host', async () => {
    const context = await browser.newContext(phone);
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    const { page, errors } = await open(context, '?clock=paused');
    await workerReady(page);
    passed(await run(page, TO_TITLE));

    // Each page: at the game's own address, in a window with no way back into the game.
    const shipped = async (action, file, says, more = async () => {}) => {
      const other = await opens(context, action);
      assert.equal(other.url(), `${origin}/${file}`);
      assert.equal(await other.evaluate(() => window.opener), null);
      assert.match(await other.textContent('body'), says);
      // its style came with it: the page is not drawn in the browser's plain default
      assert.notEqual(await other.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgba(0, 0, 0, 0)');
      await more(other);
      await other.close();
    };
    const privacy = /escape-room:adFreeQVR[\s\S]*escape-room:sound[\s\S]*escape-room:savedGame[\s\S]*local storage/;
    const walkthrough = /Walkthrough[\s\S]*step by step[\s\S]*The first room/;
    // The walkthrough's steps: a line and a picture of the screen each, lazy, beside the page;
    // scrolled through, every picture is drawn (offline: from the worker's cache).
    const picture = (n) => `${origin}/walkthrough/step-${String(n).padStart(2, '0')}.png`;
    const cached = (url) => page.evaluate(async (u) => (await caches.match(u)) !== undefined, url);
    const showsPictures = async (other) => {
      const steps = await other.$$eval('.steps li', (items) => items.map((li) => {
        const img = li.querySelector('img');
        return [li.querySelector('h2')?.textContent.trim().length > 0, img?.getAttribute('src'), img?.loading];
      }));
      assert.ok(steps.length >= 20, `${steps.length} steps`);
      steps.forEach(([line, src, loading], i) => {
        assert.deepEqual([line, src, loading], [true, `walkthrough/step-${String(i + 1).padStart(2, '0')}.png`, 'lazy']);
      });
      for (const img of await other.$$('.steps img')) await img.scrollIntoViewIfNeeded();
      await other.waitForFunction(() => [...document.querySelectorAll('.steps img')]
        .every((img) => img.complete && img.naturalWidth === 400 && img.naturalHeight === 240), null, { timeout: 10000 });
      assert.equal(await other.evaluate(() => document.querySelector('.steps img').getBoundingClientRect().width > 300), true,
        'a picture is drawn smaller than a phone\'s width');
    };
    const offline = async (on) => {
      await context.setOffline(on);
      await page.waitForFunction((o) => navigator.onLine === !o, on);
    };

    // The privacy link of the title page, online and then with no network.
    await shipped(() => tapPath(page, 'privacy'), 'privacy.html', privacy);
    await offline(true);
    await shipped(() => tapPath(page, 'privacy'), 'privacy.html', privacy);
    await offline(false);

    // The hint's walkthrough: after the video, and then, with the video watched, at once with
    // no network (the offline overlay waits two seconds of play, which do not pass here). Its
    // pictures are not fetched with the game but kept once seen.
    assert.equal(await cached(`${origin}/walkthrough.html`), true);
    assert.equal(await cached(picture(1)), false, 'the walkthrough\'s pictures came with the game');
    passed(await run(page, 'tap play_btn\ntap next_btns\nexpect-label main\nexpect RequestFilled true'));
    passed(await run(page, 'tap walk_btn\ntap watch_vid.vid_Btn\nexpect-visible videoAd true\nwait 5000'));
    await shipped(() => run(page, 'tap videoAd.closeBtn\nwait 20'), 'walkthrough.html', walkthrough, showsPictures);
    assert.equal(await cached(picture(1)), true, 'a picture seen is not kept');
    await offline(true);
    await shipped(() => run(page, 'tap walk_btn\ntap watch_vid.vid_Btn'), 'walkthrough.html', walkthrough, showsPictures);
    await offline(false);

    assert.deepEqual(requests.filter((u) => !u.startsWith(`${origin}/`)), [], 'a request left the game\'s host');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a rate button opens the store\'s ratings page in a new window, as a phone\'s rating service does', async () => {
    const context = await browser.newContext(phone);
    // Nothing may reach the network: the store's page is answered here.
    await context.route('https://store.example.com/**', (route) => route.fulfill({ body: 'ratings', contentType: 'text/plain' }));
    const { page, errors } = await open(context, '?clock=paused');
    passed(await run(page, TO_TITLE));
    for (const path of ['rateBtn', 'more.rateBtn']) {
      const other = await opens(context, () => tapPath(page, path));
      assert.equal(other.url(), 'https://store.example.com/store/apps/details?id=com.example.escape', path);
      assert.equal(await other.evaluate(() => window.opener), null);
      await other.close();
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the quit button ends the game on a screen that says the tab can be closed, and leads back', async () => {
    const context = await browser.newContext(phone);
    const { page, errors } = await open(context, '?clock=paused');
    passed(await run(page, TO_TITLE));
    await tapPath(page, 'quit.okBtn');
    await page.waitForSelector('#closed:not([hidden])');
    assert.match(await page.textContent('#closed'), /ended[\s\S]*close this tab/);
    await page.screenshot({ path: join(out, 'closing-screen.png') });
    // the game behind it takes no touch: a finger on a more-games button (beside the card)
    // opens nothing
    const b = await page.evaluate(() => window.game.bounds('more.b2'));
    await page.touchscreen.tap((b.x + b.w / 2) * 844 / 800, (b.y + b.h / 2) * 390 / 480);
    await page.waitForTimeout(300);
    assert.equal(context.pages().length, 1);
    passed(await run(page, 'expect-label playpage'));
    await page.click('#reopen');
    assert.equal(await page.isHidden('#closed'), true);
    await tapPath(page, 'play_btn');
    passed(await run(page, 'expect-label instrcutionpage'));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('serving', () => {
  // A request with exactly these headers (fetch would add and undo an encoding of its own).
  const get = (path, headers = {}) => new Promise((ok, fail) => {
    const u = new URL(path, origin);
    http.get({ host: u.hostname, port: u.port, path: u.pathname, headers }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail);
  });
  const decode = (r) => ({ br: brotliDecompressSync, gzip: gunzipSync }[r.headers['content-encoding']] || ((b) => b))(r.body);

  test('sends brotli or gzip as the browser takes them, with validators, and "not modified" for a copy the browser holds', async () => {
    const raw = readFileSync(join(site, 'escape.wasm'));
    const tags = new Set();
    for (const [accept, encoding] of [['gzip, deflate, br', 'br'], ['gzip, deflate', 'gzip'], ['br;q=0, gzip', 'gzip'],
      ['*', 'br'], ['identity', undefined], ['', undefined]]) {
      const r = await get('/escape.wasm', { 'accept-encoding': accept });
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'], encoding, `Accept-Encoding: ${accept}`);
      assert.ok(decode(r).equals(raw), `Accept-Encoding: ${accept}: not the file`);
      assert.equal(Number(r.headers['content-length']), r.body.length);
      assert.match(r.headers['cache-control'], /no-cache/);
      tags.add(r.headers.etag);
      // Asked again with what the browser holds: no body.
      for (const validator of [{ 'if-none-match': r.headers.etag }, { 'if-none-match': `"other", W/${r.headers.etag}` },
        { 'if-modified-since': r.headers['last-modified'] }]) {
        const again = await get('/escape.wasm', { 'accept-encoding': accept, ...validator });
        assert.deepEqual([again.status, again.body.length, again.headers.etag], [304, 0, r.headers.etag], JSON.stringify(validator));
      }
      // Another version of the file (or the file in another encoding) is sent whole.
      assert.equal((await get('/escape.wasm', { 'accept-encoding': accept, 'if-none-match': '"older"' })).status, 200);
    }
    assert.equal(tags.size, 3, 'one tag for each encoding');
    // The brotli sent is the build's own, made at its best.
    assert.equal((await get('/escape.wasm', { 'accept-encoding': 'br' })).body.length, readFileSync(join(site, 'escape.wasm.br')).length);
  });

  test('never sends a compressed copy that no longer holds its file', async () => {
    const dir = join(out, 'stale-copies');
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'a.js'), 'the new text');
    writeFileSync(join(dir, 'a.js.br'), brotliCompressSync('the old text'));
    writeFileSync(join(dir, 'a.js.gz'), gzipSync('the old text'));
    const other = await startServer({ host: '127.0.0.1', port: 0, dir });
    try {
      const body = await (await fetch(`http://127.0.0.1:${other.address().port}/a.js`)).text();
      assert.equal(body, 'the new text');
    } finally {
      other.close();
    }
  });
});

describe('offline', () => {
  test('a second visit starts with no network at all', async () => {
    const context = await browser.newContext(phone);
    const { page } = await open(context, '?services=scripted');
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
    });
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 15000 });
    assert.ok(colours(await canvasPixels(page)) > 8, 'the offline page is blank');
    passed(await run(page, TO_TITLE));
    await context.close();
  });

  test('a changed build gets a new cache, the same build the same one', async () => {
    const { cpSync, appendFileSync } = await import('node:fs');
    const copy = join(out, 'site-copy');
    cpSync(site, copy, { recursive: true });
    const cacheOf = () => {
      execFileSync('node', [join(repo, 'apps/web/assemble.mjs'), '--site', copy, '--page', join(repo, 'apps/web/page')]);
      return readFileSync(join(copy, 'sw.js'), 'utf8').match(/const CACHE = "(escape-room-[0-9a-f]+)"/)[1];
    };
    const first = cacheOf();
    assert.equal(first, readFileSync(join(site, 'sw.js'), 'utf8').match(/const CACHE = "(escape-room-[0-9a-f]+)"/)[1]);
    assert.equal(cacheOf(), first);
    appendFileSync(join(copy, 'game.js'), '\n');
    assert.notEqual(cacheOf(), first);
    // Every file of the site is on the list the worker caches.
    const list = JSON.parse(readFileSync(join(copy, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]);
    for (const f of ['./', 'index.html', 'escape.wasm', 'game.js', 'art.pack', 'DejaVuSans.woff2',
      'privacy.html', 'walkthrough.html', 'pages.css'])
      assert.ok(list.includes(f), `${f} is not cached`);
    // but the walkthrough's pictures and the icons: they are kept once seen; nor the server's
    // compressed copies, which are no files of their own
    assert.ok(existsSync(join(copy, 'walkthrough/step-01.png')) && existsSync(join(copy, 'icons/icon-192.png')));
    assert.deepEqual(list.filter((f) => /^(walkthrough|icons)\/|\.(br|gz)$/.test(f)), []);
  });

  test('a new build reaches a player of the old one: the worker keeps the changed files anew and the rest from the browser\'s cache', async () => {
    const { cpSync, appendFileSync } = await import('node:fs');
    const copy = join(out, 'site-update');
    rmSync(copy, { recursive: true, force: true });
    cpSync(site, copy, { recursive: true });
    const copyServer = await startServer({ host: '127.0.0.1', port: 0, dir: copy });
    const at = `http://127.0.0.1:${copyServer.address().port}`;
    const served = [];
    copyServer.on('request', (req, res) => res.on('finish', () =>
      served.push(`${req.url} ${res.statusCode}${res.getHeader('content-encoding') ? ` ${res.getHeader('content-encoding')}` : ''}`)));
    const count = (line) => served.filter((l) => l === line).length;
    try {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      await page.goto(`${at}/`);
      await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 15000 });
      await workerReady(page);
      // A first visit moves the game once: the worker keeps what the page fetched after a
      // "not modified".
      for (const f of ['/escape.wasm', '/art.pack', '/game.js'])
        assert.deepEqual([count(`${f} 200 br`), count(`${f} 304`)], [1, 1], `${f}: ${served.join(', ')}`);

      // The next build changes the page's script (its brotli copy, left from the old build, no
      // longer holds it: the server gzips the new one itself).
      appendFileSync(join(copy, 'game.js'), '\n// the next build\n');
      execFileSync('node', [join(repo, 'apps/web/assemble.mjs'), '--site', copy, '--page', join(repo, 'apps/web/page')]);
      served.length = 0;
      await page.evaluate(async () => {
        const changed = new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
        await (await navigator.serviceWorker.getRegistration()).update();
        await changed;
      });
      assert.equal(count('/game.js 200 gzip'), 1, served.join(', '));
      assert.equal(count('/escape.wasm 304'), 1, served.join(', '));
      assert.equal(served.filter((l) => l.startsWith('/escape.wasm 200')).length, 0);
      // Offline, the page and its new script come from the new cache.
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.firstFrame !== undefined, null, { timeout: 15000 });
      assert.match(await page.evaluate(async () => (await fetch('game.js')).text()), /the next build/);
      assert.equal(await page.evaluate(async () => (await caches.keys()).length), 1, 'the old cache is left');
      await context.close();
    } finally {
      copyServer.close();
    }
  });
});

describe('drawing', () => {
  // The same frame drawn by Canvas 2D in the page and by Cairo in the runner, at one pixel a
  // stage unit: they differ only by antialiasing and text rasterisation. `black`: the frame is
  // black from edge to edge (nothing shows through, so nothing is kept as a bitmap either).
  const compare = async (t, name, scenario, { black = false, clipped = false } = {}) => {
    const scn = join(out, `${name}.scn`), png = join(out, `${name}-cairo.png`);
    const { writeFileSync } = await import('node:fs');
    writeFileSync(scn, `${scenario}\nscreenshot ${png}\n`);
    // The runner reads the very art the site was built with, out of its bundle.
    const art = join(out, 'art');
    if (!existsSync(art)) {
      for (const [name, text] of unpackArt(readFileSync(join(site, 'art.pack')), { bytes: true })) {
        mkdirSync(dirname(join(art, name)), { recursive: true });
        writeFileSync(join(art, name), text);
      }
    }
    execFileSync(runner, ['run', scn, '--art', art]);
    const cairo = readPng(readFileSync(png));

    const context = await browser.newContext({ viewport: { width: 800, height: 480 }, deviceScaleFactor: 1 });
    const { page } = await open(context, '?services=scripted&clock=paused');
    passed(await run(page, scenario));
    // Drawn twice: straight from the shapes (drawings met for the first time), then from bitmaps.
    const pictures = [];
    for (const way of ['shapes', 'bitmaps']) {
      await page.evaluate(() => window.game.draw(true));
      pictures.push([way, await canvasPixels(page), await page.evaluate(() => window.game.stats())]);
    }
    await page.screenshot({ path: join(out, `${name}-web.png`) });
    await context.close();
    if (!black) assert.ok(pictures[1][2].blits > 0, `${name}: no bitmaps on the second drawing`);
    if (clipped) assert.ok(pictures[1][2].clippedBlits > 0, `${name}: no bitmap holds only the page's part of its drawing`);

    for (const [way, web] of pictures) {
      assert.equal(web.width, cairo.width);
      assert.equal(web.height, cairo.height);
      let total = 0, far = 0;
      for (let i = 0; i < web.px.length; i += 4) {
        const d = Math.max(Math.abs(web.px[i] - cairo.px[i]), Math.abs(web.px[i + 1] - cairo.px[i + 1]),
          Math.abs(web.px[i + 2] - cairo.px[i + 2]));
        total += d;
        if (d > 48) far++;
      }
      const pixels = web.px.length / 4;
      const mean = total / pixels, farShare = far / pixels;
      t.diagnostic(`${name} from ${way}: mean difference ${mean.toFixed(3)}, ${(farShare * 100).toFixed(3)}% of pixels far apart`);
      if (black) assert.equal(colours(web), 1, `${name}: not one colour`);
      else assert.ok(colours(web) > 8, `${name}: blank`);
      assert.ok(mean < 3 && farShare < 0.01,
        `${name} from ${way}: Canvas 2D and Cairo differ: mean ${mean.toFixed(2)}, ${(farShare * 100).toFixed(2)}% far apart`);
    }
  };

  // Frames drawn only where something changed add up to the same picture as a whole redraw.
  // The canvas is drawn desynchronized (the browser shows it as it is, with no copy to the
  // compositor): the screen must still show every frame as drawn, whole frames and parts.
  test('the screen shows what the canvas drew, to the pixel', async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 480 }, deviceScaleFactor: 1 });
    const { page } = await open(context, '?services=scripted&clock=paused');
    for (const step of [TO_TITLE, 'tap play_btn\ntap next_btns\nwait 1000', 'wait 1000', 'tap mv1\nwait 240']) {
      passed(await run(page, step));
      await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
      const drawn = await canvasPixels(page), shown = readPng(await page.screenshot());
      assert.deepEqual([shown.width, shown.height], [drawn.width, drawn.height]);
      const differ = apart(drawn, shown);
      assert.equal(differ, 0, `${step}: ${differ} channel values differ on the screen`);
    }
    await context.close();
  });

  test('redrawing only what changed gives the picture of a whole frame', async () => {
    const context = await browser.newContext(phone);
    const { page } = await open(context, '?services=scripted&clock=paused');
    const steps = ['wait 1000', 'wait 5200', 'wait 9000', 'tap play_btn', 'tap next_btns', 'wait 1000',
      'wait 2000', 'tap mv1\nwait 400', 'expect-label f5\nwait 1000', 'tap Down_btn', 'wait 100', 'wait 120',
      'wait 40', 'wait 40', 'wait 100', 'wait 1000'];
    let partial = 0;
    for (const step of steps) {
      passed(await run(page, step));
      await page.evaluate(() => window.game.draw(false));
      const { dirtyRects, dirtyShare } = await page.evaluate(() => window.game.stats());
      if (dirtyRects > 0 && dirtyShare < 1) partial++;
    }
    assert.ok(partial >= 2, `only ${partial} frames were drawn in part`);
    const piecewise = await canvasPixels(page);
    await page.evaluate(() => window.game.draw(true));
    const whole = await canvasPixels(page);
    const differ = apart(whole, piecewise, 2);
    assert.equal(differ, 0, `${differ} channel values differ`);
    await context.close();
  });

  test('the splash matches the Cairo rendering', (t) => compare(t, 'splash', 'wait 1000'));
  test('the title page matches the Cairo rendering', (t) => compare(t, 'title', TO_TITLE));
  // The black of a move, before it fades: it covers the room, which is not drawn beneath it.
  test('the black of a move matches the Cairo rendering',
    (t) => compare(t, 'black', `${TO_TITLE}\ntap play_btn\ntap next_btns\ntap mv1\nwait 100`, { black: true }));
  // Half-way through the fade into a close-up: the overlay's alpha, the room and its objects.
  test('a fade into a close-up matches the Cairo rendering',
    (t) => compare(t, 'fade', `${TO_TITLE}\ntap play_btn\ntap next_btns\ntap mv1\nwait 240`));
  // The close-up itself: its room's backdrop, enlarged to several pages, is kept as a bitmap of
  // the part the page shows.
  test('a close-up over an enlarged backdrop matches the Cairo rendering',
    (t) => compare(t, 'closeup', `${TO_TITLE}\ntap play_btn\ntap next_btns\ntap mv1\nwait 1000\nexpect-label f5`, { clipped: true }));

  // In idle time the page makes the bitmaps of the views the player can reach next: going into
  // one after a moment in the room makes none in its frames (or only a few a script changed),
  // and they show what a redraw from nothing shows.
  test('a view reached after a moment in the room draws from bitmaps made ahead, the picture the same', async () => {
    const context = await browser.newContext(phone);
    const { page } = await open(context, '?services=scripted&clock=paused&sw=off');
    const idleFrames = () => page.evaluate(() => new Promise((ok) => {
      let n = 0;
      const next = () => (++n < 40 ? requestAnimationFrame(next) : ok());
      requestAnimationFrame(next);
    }));
    passed(await run(page, TO_TITLE));
    await idleFrames();
    passed(await run(page, 'tap play_btn\ntap next_btns\nwait 600\nexpect-label main'));
    await idleFrames();
    for (const [spot, view] of [['mv1', 'f5'], ['Down_btn', 'main'], ['mv2', 'f6']]) {
      const made = await page.evaluate(({ spot, view }) => {
        let made = 0, frames = 0;
        window.game.run(`tap ${spot}`);
        for (let i = 0; i < 30; i++) {
          window.game.run('wait 20');
          if (window.game.draw(false)) {
            made += window.game.stats().bitmapsDrawn;
            frames++;
          }
        }
        return { made, frames, there: window.game.run(`expect-label ${view}`).code === 0 };
      }, { spot, view });
      assert.ok(made.there && made.frames > 3, `${spot}: ${JSON.stringify(made)}`);
      assert.ok(made.made <= 2, `${spot}: ${made.made} bitmaps made on the way to ${view}`);
      const ahead = await canvasPixels(page);
      await page.evaluate(() => { window.game.dropCaches(); window.game.draw(true); });
      const fresh = await canvasPixels(page);
      // Bitmaps and shapes drawn straight differ only by the antialiasing of edges, never by a
      // colour: a bitmap made at another place or scale would.
      const far = apart(fresh, ahead, 40);
      assert.ok(far < fresh.px.length / 10000, `${view}: ${far} channel values far from a redraw from nothing`);
      await idleFrames();
    }
    await context.close();
  });
});

describe('the walkthrough', () => {
  // Splits a scenario line as the runner does: whitespace separates, "..." keeps spaces, a
  // token starting with # begins a comment.
  const tokens = (line) => {
    const out = [];
    for (const m of line.matchAll(/"([^"]*)"|(\S+)/g)) {
      if (m[2] !== undefined && m[2].startsWith('#')) break;
      out.push(m[1] ?? m[2]);
    }
    return out;
  };

  test('the whole game played by real touches at canvas points ends in the runner\'s state hash', async (t) => {
    const scn = join(repo, 'tests/scenarios/walkthrough.scn');
    const log = join(out, 'walkthrough.log');
    const printed = execFileSync(runner, ['run', scn, '--print-hash', '--record', log], { cwd: out, encoding: 'utf8' });
    const expected = printed.match(/state-hash: ([0-9a-f]{16})\n$/)[1];
    // The runner's log: the points its presses resolved to, in order, and its frame (the wait
    // before a drag's first move).
    const logLines = readFileSync(log, 'utf8').split('\n');
    const presses = logLines.filter((l) => l.startsWith('press ')).map((l) => l.split(' ').slice(1).map(Number));
    const frameMs = Number(logLines[logLines.findIndex((l) => l.startsWith('move ')) - 1].split(' ')[1]);

    const context = await browser.newContext(phone);
    const { page, errors } = await open(context, '?services=scripted&clock=paused&sw=off');
    const cdp = await context.newCDPSession(page);
    // The page's own mapping (toStage): the canvas's box in CSS pixels holds the whole stage.
    const box = await page.evaluate(() => {
      const r = document.getElementById('stage').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const css = (p) => ({ x: box.left + p.x * box.width / 800, y: box.top + p.y * box.height / 480 });
    // A touch, then a frame of the page's own: the event has reached the game before the next
    // line runs. The paused clock moves only by the scenario's waits.
    // What the game was handed, read as the page reads it (toStage): a touch travels as float32
    // CSS pixels, so it lands a few millionths of a unit beside the point asked for.
    await page.evaluate(() => {
      window.handed = [];
      const canvas = document.getElementById('stage');
      for (const [type, verb] of [['pointerdown', 'press'], ['pointermove', 'move'], ['pointerup', 'release']])
        canvas.addEventListener(type, (e) => window.handed.push(`${verb} ${window.game.toStage(e).join(' ')}`));
    });
    const handed = () => page.evaluate(() => window.handed.splice(0));
    const frame = () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
    const touch = async (type, p) => {
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [css(p)] : [] });
      await frame();
    };
    const started = Date.now();

    // Lines that are not touches go over together, in one run, up to the next touch.
    // The game as the page played it, in the runner's language: the scenario's other lines and
    // the points the touches were handed over at.
    const played = [];
    let batch = [], batchLines = [];
    const flush = async () => {
      played.push(...await handed());
      if (batch.length === 0) return;
      played.push(...batch);
      const r = await run(page, batch.join('\n'));
      assert.equal(r.code, 0, `walkthrough.scn line ${batchLines[r.line - 1]}: ${r.message}`);
      batch = []; batchLines = [];
    };
    const locate = async (path, lineNo) => {
      const p = await page.evaluate((q) => window.game.locate(q), path);
      assert.ok(p, `walkthrough.scn line ${lineNo}: ${path} is not on the stage`);
      return p;
    };
    let touches = 0;
    const lines = readFileSync(scn, 'utf8').split('\n');
    for (let i = 0; i < lines.length; i++) {
      const [verb, ...args] = tokens(lines[i]);
      if (!verb) continue;
      const byPath = ['tap', 'press', 'release', 'move'].includes(verb) && args.length === 1;
      if (!byPath && verb !== 'drag') {
        batch.push(lines[i]);
        batchLines.push(i + 1);
        continue;
      }
      await flush();
      // The page finds the point the runner pressed at.
      const first = await locate(args[0], i + 1);
      assert.deepEqual([first.x, first.y], presses[touches], `walkthrough.scn line ${i + 1}: not the runner's point`);
      touches++;
      if (verb === 'drag') {
        const from = await locate(args[0], i + 1), to = await locate(args[1], i + 1);
        await touch('touchStart', from);
        for (let s = 1; s <= 8; s++) {
          played.push(...await handed(), `wait ${frameMs}`);
          passed(await run(page, `wait ${frameMs}`));
          const f = s / 8;
          await touch('touchMove', { x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f });
        }
        await touch('touchEnd');
        continue;
      }
      const at = await locate(args[0], i + 1);
      if (verb === 'tap' || verb === 'press') await touch('touchStart', at);
      if (verb === 'move') await touch('touchMove', at);
      if (verb === 'tap' || verb === 'release') await touch('touchEnd');
    }
    await flush();
    const seconds = (Date.now() - started) / 1000;
    const [hash, gameHash] = await page.evaluate(() => [window.game.stateHash(), window.game.gameHash()]);
    // Half a second of the browser's own frames moves nothing on the paused clock.
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.game.stateHash()), hash, 'the paused clock moved');
    // The runner plays what the page was handed, with its waits: the same game, step for step.
    const replay = join(out, 'walkthrough-touched.scn');
    writeFileSync(replay, `${played.join('\n')}\n`);
    const replayed = execFileSync(runner, ['run', replay, '--print-hash'], { cwd: out, encoding: 'utf8' })
      .match(/state-hash: ([0-9a-f]{16})\n$/)[1];
    t.diagnostic(`${touches} touches in ${seconds.toFixed(1)} s; the page's state hash ${hash} (the game's ` +
      `${gameHash}); the runner's on the walkthrough ${expected}, on the points the page was handed ${replayed}`);
    assert.equal(played.filter((l) => l.startsWith('press ')).length, touches);
    assert.equal(hash, replayed);
    assert.equal(hash, expected, 'the touches made the same game as the runner\'s walkthrough');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

soundTests({ browser: () => browser, phone, open, run, passed, tapPath, toTitle: TO_TITLE });
resumeTests({ browser: () => browser, origin: () => origin, phone, site, runner, out, tapPath, workerReady });
