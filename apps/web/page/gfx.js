// The JS half of the Canvas 2D backend (apps/web/canvas2d.cpp): draws what the wasm side hands
// over as numbers in its memory. Surface 0 is the page's canvas; other surfaces are bitmaps of
// drawings, glow layers and halo sprites, drawn in device pixels.
// The page's one script (game.js) is the wasm's loader, this file and main.js one after the
// other, so each keeps its strict mode inside its own function.
function createGfx(canvas, fontFamily) {
  'use strict';

  const makeSurface = (w, h) => {
    const c = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(w, h)
                                                    : Object.assign(document.createElement('canvas'), { width: w, height: h });
    return { canvas: c, ctx: c.getContext('2d') };
  };
  // An opaque canvas: cleared to black, what every front end shows beyond the art. Drawn
  // desynchronized: the browser shows it as it is rather than handing a copy of it to the
  // compositor each frame (a frame that changes the whole page costs the browser half as much).
  const main = { canvas, ctx: canvas.getContext('2d', { alpha: false, desynchronized: true }) };
  const surfaces = new Map([[0, main]]);
  const targets = [];
  const fonts = new Map();

  // ox, oy: where the current target's pixel (0, 0) lies on the page (an alpha group's sprite).
  const g = { ctx: main.ctx, surfaces, ox: 0, oy: 0 };

  const rgba = (r, gr, b, a) =>
    `rgba(${Math.round(r * 255)},${Math.round(gr * 255)},${Math.round(b * 255)},${a})`;

  // Transform and alpha, the first seven numbers of every operation.
  function applyOp(H, at) {
    const ctx = g.ctx;
    ctx.setTransform(H[at], H[at + 1], H[at + 2], H[at + 3], H[at + 4] - g.ox, H[at + 5] - g.oy);
    ctx.globalAlpha = H[at + 6];
    return at + 7;
  }

  function readPath(H, at) {
    const p = new Path2D();
    const n = H[at++];
    for (let i = 0; i < n; i++) {
      switch (H[at++]) {
        case 0: p.moveTo(H[at], H[at + 1]); at += 2; break;
        case 1: p.lineTo(H[at], H[at + 1]); at += 2; break;
        case 2: p.bezierCurveTo(H[at], H[at + 1], H[at + 2], H[at + 3], H[at + 4], H[at + 5]); at += 6; break;
        default: p.closePath(); break;
      }
    }
    return [p, at];
  }

  function readPaint(H, at) {
    const ctx = g.ctx;
    const kind = H[at++];
    if (kind === 1) return rgba(H[at], H[at + 1], H[at + 2], H[at + 3]);
    let grad;
    if (kind === 2) {
      grad = ctx.createLinearGradient(H[at], H[at + 1], H[at + 2], H[at + 3]);
      at += 4;
    } else if (kind === 3) {
      grad = ctx.createRadialGradient(H[at], H[at + 1], H[at + 2], H[at + 3], H[at + 4], H[at + 5]);
      at += 6;
    } else {
      return null;
    }
    const n = H[at++];
    for (let i = 0; i < n; i++, at += 5)
      grad.addColorStop(Math.min(1, Math.max(0, H[at])), rgba(H[at + 1], H[at + 2], H[at + 3], H[at + 4]));
    return grad;
  }

  // A frame of the whole page; `clear` 0 when its first drawing covers every pixel.
  g.begin = (w, h, clear) => {
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    targets.length = 0;
    g.ox = g.oy = 0;
    const ctx = g.ctx = main.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    if (clear) ctx.clearRect(0, 0, w, h);
  };

  // Redraws one rectangle of the page: cleared, and nothing drawn outside it until endRect.
  g.beginRect = (x, y, w, h) => {
    const ctx = g.ctx = main.ctx;
    targets.length = 0;
    g.ox = g.oy = 0;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    ctx.clearRect(x, y, w, h);
  };
  g.endRect = () => main.ctx.restore();

  g.clip = (H, at) => {
    at = applyOp(H, at);
    g.ctx.beginPath();
    g.ctx.rect(H[at], H[at + 1], H[at + 2], H[at + 3]);
    g.ctx.clip();
  };

  g.fill = (H, at, evenOdd) => {
    at = applyOp(H, at);
    const [path, next] = readPath(H, at);
    const style = readPaint(H, next);
    if (!style) return;
    g.ctx.fillStyle = style;
    g.ctx.fill(path, evenOdd ? 'evenodd' : 'nonzero');
  };

  g.stroke = (H, at, width) => {
    at = applyOp(H, at);
    const [path, next] = readPath(H, at);
    const style = readPaint(H, next);
    if (!style) return;
    const ctx = g.ctx;
    ctx.strokeStyle = style;
    ctx.lineWidth = width;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    ctx.stroke(path);
  };

  // Numbers: size, bold, align, box x y w h, colour. Placed by the rule both backends share
  // (platform/canvas.h): lines split on "\n", line height ascent + descent, the block centred
  // on the box, the first baseline at centre + (ascent - descent) / 2 - (lines - 1) * height / 2.
  g.text = (H, at, text) => {
    at = applyOp(H, at);
    const size = H[at], bold = H[at + 1] !== 0, align = H[at + 2];
    const x = H[at + 3], y = H[at + 4], w = H[at + 5], h = H[at + 6];
    const ctx = g.ctx;
    const key = (bold ? 'bold ' : '') + size;
    let font = fonts.get(key);
    if (!font) {
      ctx.font = `${bold ? 'bold ' : ''}${size}px "${fontFamily}"`;
      const m = ctx.measureText('Hg');
      font = { css: ctx.font, ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent };
      fonts.set(key, font);
    }
    ctx.font = font.css;
    ctx.fillStyle = rgba(H[at + 7], H[at + 8], H[at + 9], H[at + 10]);
    ctx.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fontKerning = 'none';  // the Cairo backend places glyphs by their advances alone
    const lines = text.split('\n');
    const lineHeight = font.ascent + font.descent;
    const ax = align === 1 ? x + w / 2 : align === 2 ? x + w : x;
    let baseline = y + h / 2 + (font.ascent - font.descent) / 2 - (lines.length - 1) * lineHeight / 2;
    for (const line of lines) {
      if (line) ctx.fillText(line, ax, baseline);
      baseline += lineHeight;
    }
  };

  // A surface of w by h pixels; an existing one of that size is cleared when asked. A new one
  // takes a freed canvas of its size when there is one: making a page-sized canvas's pixels
  // costs some milliseconds, clearing them far less.
  const spares = [];
  const MAX_SPARES = 4;
  const spareOf = (w, h) => spares.findIndex((c) => c.canvas.width === w && c.canvas.height === h);
  g.surface = (id, w, h, clear) => {
    let s = surfaces.get(id);
    if (!s) {
      const i = spareOf(w, h);
      if (i >= 0) {
        s = spares.splice(i, 1)[0];
        if (s.fresh) {
          s.fresh = false;  // made ahead and never drawn on: clear, in its first state
        } else if (s.ctx.reset) {
          s.ctx.reset();  // pixels and state as new
        } else {
          s.ctx.setTransform(1, 0, 0, 1, 0, 0);
          s.ctx.globalAlpha = 1;
          s.ctx.clearRect(0, 0, w, h);
        }
      } else {
        s = makeSurface(w, h);
      }
      surfaces.set(id, s);
      return;
    }
    if (s.canvas.width !== w || s.canvas.height !== h) {
      s.canvas.width = w;
      s.canvas.height = h;
    } else if (clear) {
      s.ctx.setTransform(1, 0, 0, 1, 0, 0);
      s.ctx.clearRect(0, 0, w, h);
    }
  };

  // A canvas of w by h pixels made ahead among the spares, its pixels made now: the browser
  // makes (and clears) them when the canvas is first drawn on, so a pixel is cleared. The
  // surface that takes it then costs nothing more. (Not read: the browser would keep a copy of
  // the pixels, which the first drawing on the canvas would then copy whole.)
  g.spare = (w, h) => {
    if (spareOf(w, h) >= 0) return;
    const s = makeSurface(w, h);
    s.ctx.clearRect(0, 0, 1, 1);
    s.fresh = true;
    keepSpare(s);
  };

  // A freed surface waits for another of its size among a few spares (the newest kept); the
  // pixels of one pushed out go at once.
  const keepSpare = (s) => {
    spares.push(s);
    if (spares.length > MAX_SPARES) {
      const old = spares.shift();
      old.canvas.width = old.canvas.height = 0;
    }
  };
  g.free = (id) => {
    const s = surfaces.get(id);
    if (!s || id === 0) return;
    surfaces.delete(id);
    keepSpare(s);
  };

  g.push = (id, ox, oy) => {
    targets.push([g.ctx, g.ox, g.oy]);
    const ctx = g.ctx = surfaces.get(id).ctx;
    g.ox = ox;
    g.oy = oy;
    ctx.save();
  };

  g.pop = () => {
    g.ctx.restore();
    [g.ctx, g.ox, g.oy] = targets.pop() || [main.ctx, 0, 0];
  };

  // Copies part of a surface onto the current target, in device pixels (the target's clip holds).
  g.blit = (id, sx, sy, w, h, dx, dy, alpha) => {
    const s = surfaces.get(id);
    if (!s || w <= 0 || h <= 0) return;
    const ctx = g.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = alpha;
    ctx.drawImage(s.canvas, sx, sy, w, h, dx - g.ox, dy - g.oy, w, h);
  };

  // A surface holding what a layer holds in (x, y, w, h). The layer is a page-sized canvas that
  // is drawn into every frame: its pixels are read rather than drawn from, since drawing from
  // a canvas changed since it was last drawn from copies the whole of it first (a page at a
  // phone's resolution is some twelve megabytes), and a frame lighting many things would do
  // that for each.
  g.copy = (layer, x, y, w, h, sprite) => {
    g.surface(sprite, w, h, 1);
    surfaces.get(sprite).ctx.putImageData(surfaces.get(layer).ctx.getImageData(x, y, w, h), 0, 0);
  };

  // A bitmap made ahead is drawn once, a pixel of it, where nobody sees: the browser makes its
  // copy for drawing from now rather than in the frame that first shows it.
  const scratch = makeSurface(1, 1);
  g.warm = (id) => {
    const s = surfaces.get(id);
    if (s) scratch.ctx.drawImage(s.canvas, 0, 0, 1, 1, 0, 0, 1, 1);
  };

  g.clear = (id, x, y, w, h) => {
    const ctx = surfaces.get(id).ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(x, y, w, h);
    ctx.restore();
  };

  // One box blur of radius `r` along rows (step 1) or columns (step = width) of an alpha plane.
  const boxBlur = (src, dst, w, h, r, alongRows) => {
    const n = alongRows ? w : h, lines = alongRows ? h : w;
    const step = alongRows ? 1 : w, next = alongRows ? w : 1, span = 2 * r + 1;
    for (let l = 0; l < lines; l++) {
      const base = l * next;
      let sum = 0;
      for (let i = -r; i <= r; i++) if (i >= 0 && i < n) sum += src[base + i * step];
      for (let i = 0; i < n; i++) {
        dst[base + i * step] = sum / span;
        const out = i - r, inn = i + r + 1;
        if (out >= 0) sum -= src[base + out * step];
        if (inn < n) sum += src[base + inn * step];
      }
    }
  };

  // The sprite of what a glow layer holds in (x, y, w, h): its halo with the content on top.
  // The halo is the content's alpha blurred by three box blurs of a third of `blur` device
  // pixels each (at least a pixel), times `strength` and clamped to 1, tinted with the colour
  // (whose alpha multiplies), as the Cairo backend makes it. Made once, with room around it,
  // from the layer's pixels (read, not drawn from: see `copy`).
  g.halo = (layer, x, y, w, h, sprite, blur, r, gr, b, a, strength) => {
    const pad = Math.ceil(blur * 2) + 2;
    const W = w + 2 * pad, H = h + 2 * pad;
    g.surface(sprite, W, H, 1);
    const content = surfaces.get(layer).ctx.getImageData(x, y, w, h).data;
    const plane = new Float32Array(W * H), spare = new Float32Array(W * H);
    for (let row = 0; row < h; row++)
      for (let col = 0; col < w; col++) plane[(row + pad) * W + col + pad] = content[(row * w + col) * 4 + 3];
    const radius = blur > 0 ? Math.max(1, Math.round(blur / 3)) : 0;
    for (let pass = 0; radius > 0 && pass < 3; pass++) {
      boxBlur(plane, spare, W, H, radius, true);
      boxBlur(spare, plane, W, H, radius, false);
    }
    const ctx = surfaces.get(sprite).ctx;
    const img = ctx.createImageData(W, H), px = img.data;
    const R = Math.round(r * 255), G = Math.round(gr * 255), B = Math.round(b * 255);
    const tint = Math.min(1, a);
    for (let i = 0; i < W * H; i++) {
      px[i * 4] = R;
      px[i * 4 + 1] = G;
      px[i * 4 + 2] = B;
      px[i * 4 + 3] = Math.min(255, plane[i] * strength) * tint;
    }
    // The content on top of its halo ("over", on straight colours).
    for (let row = 0; row < h; row++)
      for (let col = 0; col < w; col++) {
        const c = (row * w + col) * 4, o = ((row + pad) * W + col + pad) * 4;
        const ca = content[c + 3] / 255;
        if (ca === 0) continue;
        const ha = (px[o + 3] / 255) * (1 - ca), oa = ca + ha;
        for (let k = 0; k < 3; k++) px[o + k] = (content[c + k] * ca + px[o + k] * ha) / oa;
        px[o + 3] = oa * 255;
      }
    ctx.putImageData(img, 0, 0);
  };

  return g;
}
