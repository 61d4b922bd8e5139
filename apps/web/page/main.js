// The page: loads the code and the art behind a loading bar, fits the stage to the window,
// turns Pointer Events into the game's one pointer, runs the requestAnimationFrame loop, binds
// the browser's services (Module.page) and offers window.game to tests.
(() => {
  'use strict';

  const STAGE_W = 800, STAGE_H = 480;
  const MAX_DPR = 2;          // sharper than this costs pixels nobody sees
  const MAX_STEP_MS = 100;    // a long pause in the browser does not fast-forward the game
  const FONT = 'DejaVu Sans';

  const params = new URLSearchParams(location.search);
  const scripted = params.get('services') === 'scripted';
  // ?clock=paused: the loop draws but only scenarios move the clock (tests that compare frames).
  const clockPaused = params.get('clock') === 'paused';
  const canvas = document.getElementById('stage');
  const bar = document.getElementById('bar');
  const loading = document.getElementById('loading');
  const failure = document.getElementById('failure');
  const closing = document.getElementById('closed');

  let progress = 0;
  const advanceBar = (part) => {
    progress = Math.min(1, progress + part);
    bar.style.transform = `scaleX(${progress.toFixed(2)})`;
  };
  const fail = (message) => {
    flushLog();
    loading.hidden = true;
    failure.hidden = false;
    failure.textContent = message;
    console.error(message);
  };

  // ---- sound: the first touch unlocks it where the browser holds it back ----------------------
  const audio = { ctx: null, sources: new Set(), buffers: new Map(), played: 0 };
  const unlockAudio = () => {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    if (!audio.ctx) audio.ctx = new AC();
    if (audio.ctx.state === 'suspended') audio.ctx.resume().catch(() => {});
  };

  // ---- the game's debug lines go to the console after the frame that logged them: writing to
  // the console can take a moment (more with developer tools attached) and never holds up a frame
  const logLines = [];
  const flushLog = () => {
    for (const line of logLines.splice(0)) console.log(line);
  };

  // ---- keep-awake: a wake lock is released when the page hides; the game asks again -----------
  let wakeLock = null;

  // ---- the browser side of the service bindings (apps/web/web_services.cpp) ---------------------
  const page = {
    storeRead(key) {
      try { return localStorage.getItem(key); } catch (e) { return null; }
    },
    storeWrite(key, text) {
      try { localStorage.setItem(key, text); return true; } catch (e) { return false; }
    },
    online: () => navigator.onLine !== false,
    // Phones and tablets are ARM; desktops say so in their platform or user-agent string.
    isArm() {
      const ua = navigator.userAgent || '';
      const platform = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || '';
      return /\b(arm|aarch64)/i.test(ua + ' ' + platform) || /Android|iPhone|iPad|iPod/.test(ua);
    },
    keepAwake() {
      if (!navigator.wakeLock || document.visibilityState !== 'visible' || wakeLock) return;
      navigator.wakeLock.request('screen').then((lock) => {
        wakeLock = lock;
        lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
      }).catch(() => {});
    },
    // A page may close only a window that a script opened (an installed game's own window,
    // say): where the browser keeps the tab, the closing screen says the game has ended and
    // offers the way back. The game holds as in the background while it shows.
    quit() {
      window.close();
      closing.hidden = false;
      setActive(false);
    },
    // The game's samples (apps/web/web_services.cpp) in a buffer kept by the effect's name;
    // nothing plays before a touch has unlocked the audio.
    playSound(name, samples, rate) {
      const ctx = audio.ctx;
      if (!ctx || ctx.state !== 'running') return;
      let buffer = audio.buffers.get(name);
      if (!buffer) {
        buffer = ctx.createBuffer(1, samples.length, rate);
        buffer.copyToChannel(samples, 0);
        audio.buffers.set(name, buffer);
      }
      const s = ctx.createBufferSource();
      s.buffer = buffer;
      s.connect(ctx.destination);
      s.onended = () => audio.sources.delete(s);
      audio.sources.add(s);
      s.start();
      audio.played++;
    },
    stopAllSound() {
      for (const s of audio.sources) { try { s.stop(); } catch (e) { /* already stopped */ } }
      audio.sources.clear();
    },
    open(url) { window.open(url, '_blank', 'noopener'); },
    log(line) { logLines.push(line); },
  };

  // ---- the stage fills the window exactly, anchored top-left, drawn at the pixel density -----
  // A big screen's first frame is drawn at no more than a phone's pixels, and the browser scales
  // it to the window: the first drawing on a canvas makes its pixels, which for a tablet's
  // screen (five million at a pixel ratio of 2) takes as long as all the rest of the first frame.
  // The next frame draws the page sharp, at the full density.
  const FIRST_FRAME_PIXELS = 1.4e6;
  let M = null;
  let firstFrame = true;  // until the first frame is drawn: cleared where it is not drawn smaller
  const fit = () => {
    const dpr = Math.min(MAX_DPR, window.devicePixelRatio || 1);
    let w = Math.max(1, Math.round(window.innerWidth * dpr));
    let h = Math.max(1, Math.round(window.innerHeight * dpr));
    canvas.style.width = `${window.innerWidth}px`;
    canvas.style.height = `${window.innerHeight}px`;
    if (firstFrame && w * h <= FIRST_FRAME_PIXELS) firstFrame = false;
    if (firstFrame) {
      const k = Math.sqrt(FIRST_FRAME_PIXELS / (w * h));
      [w, h] = [Math.round(w * k), Math.round(h * k)];
    }
    if (M) M._web_resize(w, h);
    // Sized now, while the files arrive, the canvas is not resized on the first frame (its
    // pixels are made when it is first drawn on).
    else if (canvas.width !== w || canvas.height !== h) Object.assign(canvas, { width: w, height: h });
  };

  const toStage = (e) => {
    const r = canvas.getBoundingClientRect();
    // On a grid of 1/16 of a stage unit, far finer than a finger: a position that came through
    // the browser's single-precision touch points lands where it was meant to.
    const grid = (v) => Math.round(v * 16) / 16;
    return [grid((e.clientX - r.left) * STAGE_W / r.width), grid((e.clientY - r.top) * STAGE_H / r.height)];
  };

  // One pointer: the first that goes down owns the game until it goes up; others are ignored.
  let owner = null;
  const onPointer = (type) => (e) => {
    e.preventDefault();
    if (!M || !finishArt()) return;
    if (type === 0) {
      unlockAudio();
      if (owner !== null) return;
      owner = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
    } else if (owner !== null && e.pointerId !== owner) {
      return;
    } else if (type === 1 && owner === null && e.pointerType !== 'mouse') {
      return;  // a finger that is not down does not hover
    }
    const [x, y] = toStage(e);
    M._web_pointer(type, x, y);
    if (type === 2) owner = null;
  };

  // Texts for the game (scenarios, paths) as NUL-terminated UTF-8 in its memory.
  const utf8 = new TextEncoder();
  const withString = (text, fn) => {
    const bytes = utf8.encode(text);
    const p = M._malloc(bytes.length + 1);
    M.HEAPU8.set(bytes, p);  // HEAPU8 read after the malloc: memory may have grown
    M.HEAPU8[p + bytes.length] = 0;
    try { return fn(p); } finally { M._free(p); }
  };

  // ---- the loop ------------------------------------------------------------------------------
  // In the idle time between frames the game makes ahead the bitmaps of the views the player
  // can reach next, one at a time while the browser has a few milliseconds to spare.
  const idle = window.requestIdleCallback || ((fn) => setTimeout(() => fn({ timeRemaining: () => 8 }), 30));
  let preparing = false;
  // A step is begun only while the time left holds the longest step of this call so far (a
  // page-sized bitmap takes several milliseconds to draw or to rasterise), and a call stops
  // within 12 ms even when the browser offers it a long idle period: a task longer than a
  // frame would hold up a touch that arrives meanwhile.
  const IDLE_BUDGET_MS = 12;
  const whileIdle = (deadline, step) => {
    const start = performance.now();
    let longest = 4;
    while (deadline.timeRemaining() > longest + 2 && performance.now() - start + longest < IDLE_BUDGET_MS) {
      const t = performance.now();
      if (!step()) return false;
      longest = Math.max(longest, performance.now() - t);
    }
    return true;
  };
  const prepare = (deadline) => {
    preparing = false;
    if (firstFrame) return;  // bitmaps for the first frame's size would be thrown away
    whileIdle(deadline, () => M._web_prepare());  // a bitmap drawn or rasterised a call
  };
  // The art's drawings that the first frame does not show are built after it, a few at a time
  // between frames; a fault among them stops the game as one found at load does. A touch, a
  // scripted line or a second of play first builds whatever is left, so nothing goes on past
  // the splash on art not yet checked.
  let artLeft = false;
  let halted = false;
  let playedMs = 0;
  const finishArt = () => {
    if (!artLeft) return !halted;
    artLeft = false;
    const error = M.UTF8ToString(M._web_finish_art());
    if (error) {
      halted = true;
      fail(`The game could not start: ${error}`);
    }
    return !halted;
  };
  const buildArt = (deadline) => {
    if (!artLeft) return;
    if (whileIdle(deadline, () => M._web_build_drawings(4))) idle(buildArt);
    else finishArt();
  };

  let last = null;
  let frames = 0;
  const loop = (now) => {
    if (halted) return;
    if (!preparing) {
      preparing = true;
      idle(prepare);
    }
    const ms = last === null || clockPaused ? 0 : Math.min(MAX_STEP_MS, Math.max(0, now - last));
    last = now;
    playedMs += ms;
    if (artLeft && playedMs > 1000 && !finishArt()) return;
    const sharpen = firstFrame && frames > 0;
    if (sharpen) {
      firstFrame = false;
      fit();
    }
    if (M._web_frame(ms, 0)) {
      frames++;
      if (sharpen) performance.mark('page-sharp');
      if (frames === 1) {
        performance.mark('first-frame');
        document.documentElement.dataset.firstFrame = String(performance.now());
        document.documentElement.dataset.firstFrameSize = `${canvas.width}x${canvas.height}`;
        idle(buildArt);
        registerWorker();
      }
    }
    flushLog();
    requestAnimationFrame(loop);
  };

  let active = true;
  const setActive = (want) => {
    const on = want && closing.hidden;
    if (!M || on === active) return;
    active = on;
    if (!on) page.stopAllSound();  // nothing plays in the background
    M._web_set_active(on ? 1 : 0);
    if (on) last = null;  // the time away is not played
  };

  const bindPage = () => {
    canvas.addEventListener('pointerdown', onPointer(0));
    canvas.addEventListener('pointermove', onPointer(1));
    canvas.addEventListener('pointerup', onPointer(2));
    canvas.addEventListener('pointercancel', onPointer(2));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    document.addEventListener('visibilitychange', () => setActive(document.visibilityState === 'visible'));
    window.addEventListener('pagehide', () => setActive(false));
    window.addEventListener('pageshow', () => setActive(document.visibilityState === 'visible'));
    window.addEventListener('online', () => M._web_network_changed(1));
    window.addEventListener('offline', () => M._web_network_changed(0));
    document.getElementById('reopen').addEventListener('click', () => {
      closing.hidden = true;
      setActive(document.visibilityState === 'visible');
    });
  };

  // ---- automation: the runner's verbs on the real page -----------------------------------------
  const game = {
    ready: false,
    scripted,
    run(text) {
      if (!M) return { code: 2, line: 0, message: 'the game has not started' };
      if (!finishArt()) return { code: 2, line: 0, message: failure.textContent };
      return JSON.parse(withString(String(text), (p) => M.UTF8ToString(M._web_run(p))));
    },
    stateHash: () => (M ? M.UTF8ToString(M._web_state_hash()) : ''),
    bounds: (path) => (M ? JSON.parse(withString(String(path), (p) => M.UTF8ToString(M._web_bounds(p)))) : null),
    // The stage point the scenario verbs act at for a path ({x, y}), or null; the game's own
    // hash without the runtime's.
    locate: (path) => (M ? JSON.parse(withString(String(path), (p) => M.UTF8ToString(M._web_locate(p)))) : null),
    gameHash: () => (M ? M.UTF8ToString(M._web_game_hash()) : ''),
    // The record of the game under way as the saved game would write it now; write it now.
    savedRecord: () => (M ? M.UTF8ToString(M._web_saved_record()) : ''),
    saveNow: () => M && M._web_save_now(),
    hide: () => setActive(false),
    show: () => setActive(true),
    // Drawing, for the benchmark and tests: draw now (even when nothing changed) or only when
    // something did; the backend's counters of the last drawn frame; drop every bitmap.
    draw: (force) => M._web_frame(0, force ? 1 : 0) === 1,
    stats: () => JSON.parse(M.UTF8ToString(M._web_stats())),
    dropCaches: () => M._web_drop_caches(),
    toStage,
    // The audio's state ('none' before the first touch) and the sounds started so far.
    audio: () => ({ state: audio.ctx ? audio.ctx.state : 'none', played: audio.played, playing: audio.sources.size }),
  };
  window.game = game;

  // ---- start -----------------------------------------------------------------------------------
  const fetchText = async (url) => {
    const r = await fetch(url);
    if (!r.ok) throw new Error(`${url}: ${r.status}`);
    return r;
  };

  const start = async () => {
    // The code and the art first: the browser compiles the code while the page sets itself up
    // (the first layout and the canvas); the module reads `gfx` only when it draws.
    const art = fetchText('art.pack').then((r) => r.arrayBuffer()).then((pack) => {
      performance.mark('art-ready');
      advanceBar(0.3);
      return pack;
    });
    const config = {
      page,
      locateFile: (name) => name,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
    };
    const module = createEscapeModule(config)
      .then((m) => { performance.mark('code-ready'); advanceBar(0.5); return m; });
    fit();
    config.gfx = createGfx(canvas, FONT);
    const fonts = Promise.all([
      document.fonts.load(`16px "${FONT}"`), document.fonts.load(`bold 16px "${FONT}"`),
    ]).then(() => advanceBar(0.1));
    const [pack, m] = await Promise.all([art, module, fonts]);
    performance.mark('loaded');
    M = m;
    // The bundle goes over in one copy; the game splits it into its files.
    const p = M._malloc(pack.byteLength);
    M.HEAPU8.set(new Uint8Array(pack), p);
    const packError = M.UTF8ToString(M._web_add_art_pack(p, pack.byteLength));
    M._free(p);
    if (packError) { fail(`The game could not start: ${packError}`); return; }
    const artError = M.UTF8ToString(M._web_load_art());
    performance.mark('art-loaded');
    if (artError) { fail(`The game could not start: ${artError}`); return; }
    artLeft = true;
    const error = M.UTF8ToString(M._web_start(scripted ? 1 : 0));
    performance.mark('started');
    if (error) { fail(`The game could not start: ${error}`); return; }
    fit();
    bindPage();
    loading.hidden = true;
    game.ready = true;
    // The first frame is drawn at once, not at the next animation frame: the browser then shows
    // it at the first refresh after the drawing, rather than at one after waiting for the next.
    loop(performance.now());
  };

  // Offline play: the worker fetches every file once more to keep it, so it starts after the
  // first frame rather than competing with it.
  function registerWorker() {
    if ('serviceWorker' in navigator && params.get('sw') !== 'off')
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline play:', e.message));
  }

  start().catch((e) => fail(`The game could not load: ${e.message}`));
})();
