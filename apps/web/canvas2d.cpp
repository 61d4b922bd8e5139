#include "apps/web/canvas2d.h"

#include "platform/stage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <cmath>

// ---- the JS side (page/gfx.js, handed to the module as Module.gfx) ----------------------------
// Operation numbers live in wasm memory; JS reads them from HEAPF64 at `at` (an index of doubles).
EM_JS(void, gfx_begin, (int w, int h), { Module.gfx.begin(w, h); });
EM_JS(void, gfx_save, (), { Module.gfx.ctx.save(); });
EM_JS(void, gfx_restore, (), { Module.gfx.ctx.restore(); });
EM_JS(void, gfx_clip, (int at), { Module.gfx.clip(HEAPF64, at); });
EM_JS(void, gfx_fill, (int at, int evenOdd), { Module.gfx.fill(HEAPF64, at, evenOdd); });
EM_JS(void, gfx_stroke, (int at, double width), { Module.gfx.stroke(HEAPF64, at, width); });
EM_JS(void, gfx_text, (int at, const char* text), { Module.gfx.text(HEAPF64, at, UTF8ToString(text)); });
EM_JS(void, gfx_surface, (int id, int w, int h, int clear), { Module.gfx.surface(id, w, h, clear); });
EM_JS(void, gfx_free, (int id), { Module.gfx.free(id); });
EM_JS(void, gfx_push, (int id), { Module.gfx.push(id); });
EM_JS(void, gfx_pop, (), { Module.gfx.pop(); });
EM_JS(void, gfx_blit, (int id, int sx, int sy, int w, int h, double dx, double dy, double alpha),
      { Module.gfx.blit(id, sx, sy, w, h, dx, dy, alpha); });
EM_JS(void, gfx_clear, (int id, int x, int y, int w, int h), { Module.gfx.clear(id, x, y, w, h); });
EM_JS(void, gfx_halo, (int layer, int x, int y, int w, int h, int sprite, double blur, double r,
                       double g, double b, double a, double strength),
      { Module.gfx.halo(layer, x, y, w, h, sprite, blur, r, g, b, a, strength); });

namespace web {

namespace {

constexpr double kPad = 2;             // device pixels around a bitmap for antialiasing
constexpr uint64_t kKeepFrames = 180;  // a bitmap unused this many drawn frames is dropped

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t bitsOf(double d) {
  uint64_t u;
  static_assert(sizeof u == sizeof d);
  std::memcpy(&u, &d, sizeof u);
  return u;
}
bool same(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Whole device pixels around a rectangle.
void pixelBox(const plat::Rect& r, int& x, int& y, int& w, int& h) {
  x = static_cast<int>(std::floor(r.x - kPad));
  y = static_cast<int>(std::floor(r.y - kPad));
  w = static_cast<int>(std::ceil(r.right() + kPad)) - x;
  h = static_cast<int>(std::ceil(r.bottom() + kPad)) - y;
}

}  // namespace

void Canvas2D::beginFrame(int pixelW, int pixelH) {
  if (pixelW != pixelW_ || pixelH != pixelH_) {
    dropCaches();
    pixelW_ = pixelW;
    pixelH_ = pixelH;
  }
  ++frame_;
  stats_ = {};
  base_ = {pixelW / plat::Stage::kWidth, 0, 0, pixelH / plat::Stage::kHeight, 0, 0};
  cur_ = {base_, 1};
  stack_.clear();
  glows_.clear();
  gfx_begin(pixelW, pixelH);
}

void Canvas2D::endFrame() {
  if (frame_ % 60 == 0) sweep();
}

void Canvas2D::dropCaches() {
  for (auto& [key, bm] : bitmaps_) freeSurface(bm.id);
  for (auto& [sig, sp] : sprites_) freeSurface(sp.id);
  bitmaps_.clear();
  sprites_.clear();
}

void Canvas2D::sweep() {
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
    if (frame_ - it->second.usedInFrame > kKeepFrames) {
      freeSurface(it->second.id);
      it = bitmaps_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.usedInFrame > kKeepFrames) {
      freeSurface(it->second.id);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

int Canvas2D::newSurface() { return nextSurface_++; }
void Canvas2D::freeSurface(int id) { gfx_free(id); }

// ---- state ---------------------------------------------------------------------------------------

void Canvas2D::save() {
  stack_.push_back(cur_);
  gfx_save();
}

void Canvas2D::restore() {
  if (stack_.empty()) return;
  cur_ = stack_.back();
  stack_.pop_back();
  gfx_restore();
}

void Canvas2D::transform(const plat::Matrix& m) { cur_.m = cur_.m * m; }
void Canvas2D::multiplyAlpha(double alpha) { cur_.alpha *= alpha; }

void Canvas2D::beginOp() {
  buf_.clear();
  const plat::Matrix& m = cur_.m;
  buf_.insert(buf_.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty, cur_.alpha});
}

void Canvas2D::clipRect(const plat::Rect& r) {
  beginOp();
  buf_.insert(buf_.end(), {r.x, r.y, r.w, r.h});
  gfx_clip(static_cast<int>(reinterpret_cast<uintptr_t>(buf_.data()) / sizeof(double)));
}

// ---- drawing -------------------------------------------------------------------------------------

// Path numbers: count, then per command: op (0 move, 1 line, 2 cubic, 3 close) and its points.
void Canvas2D::sendPath(const plat::Path& path) {
  buf_.push_back(static_cast<double>(path.cmds.size()));
  for (const plat::PathCmd& c : path.cmds) {
    switch (c.op) {
      case plat::PathCmd::Op::Move: buf_.insert(buf_.end(), {0, c.p[0].x, c.p[0].y}); break;
      case plat::PathCmd::Op::Line: buf_.insert(buf_.end(), {1, c.p[0].x, c.p[0].y}); break;
      case plat::PathCmd::Op::Cubic:
        buf_.insert(buf_.end(), {2, c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y});
        break;
      case plat::PathCmd::Op::Close: buf_.push_back(3); break;
    }
  }
}

// Paint numbers: kind (1 solid, 2 linear, 3 radial), the colour or the geometry, the stops.
void Canvas2D::sendPaint(const plat::Paint& p) {
  auto colour = [this](const plat::Color& c) { buf_.insert(buf_.end(), {c.r, c.g, c.b, c.a}); };
  switch (p.kind) {
    case plat::Paint::Kind::None: buf_.push_back(0); return;
    case plat::Paint::Kind::Solid: buf_.push_back(1); colour(p.color); return;
    case plat::Paint::Kind::Linear: buf_.insert(buf_.end(), {2, p.x0, p.y0, p.x1, p.y1}); break;
    case plat::Paint::Kind::Radial:
      buf_.insert(buf_.end(), {3, p.x0, p.y0, p.r0, p.x1, p.y1, p.r1});
      break;
  }
  buf_.push_back(static_cast<double>(p.stops.size()));
  for (const plat::GradientStop& s : p.stops) {
    buf_.push_back(s.offset);
    colour(s.color);
  }
}

plat::Rect Canvas2D::pathBounds(const plat::Path& path, double pad) const {
  plat::Rect r;
  for (const plat::PathCmd& c : path.cmds) {
    int n = c.op == plat::PathCmd::Op::Cubic ? 3 : c.op == plat::PathCmd::Op::Close ? 0 : 1;
    for (int i = 0; i < n; ++i) r.add(c.p[i]);  // control points bound a cubic
  }
  if (r.empty()) return r;
  r = {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
  return cur_.m.apply(r);
}

void Canvas2D::noteDrawn(const plat::Rect& deviceBounds, uint64_t extra) {
  if (glows_.empty()) return;
  uint64_t h = extra;
  for (double d : buf_) h = mix(h, bitsOf(d));
  for (GlowLayer& g : glows_) {
    g.signature = mix(g.signature, h);
    g.bounds.add(deviceBounds);
  }
}

static int heapIndex(const std::vector<double>& buf) {
  return static_cast<int>(reinterpret_cast<uintptr_t>(buf.data()) / sizeof(double));
}

void Canvas2D::fillPath(const plat::Path& path, const plat::Paint& paint) {
  fillPathWithRule(path, paint, plat::FillRule::EvenOdd);
}

void Canvas2D::fillPathWithRule(const plat::Path& path, const plat::Paint& paint, plat::FillRule rule) {
  if (!paint.visible() || path.cmds.empty() || cur_.alpha <= 0) return;
  beginOp();
  sendPath(path);
  sendPaint(paint);
  ++stats_.ops;
  bool evenOdd = rule == plat::FillRule::EvenOdd;
  noteDrawn(pathBounds(path, 0), evenOdd ? 1 : 4);
  gfx_fill(heapIndex(buf_), evenOdd ? 1 : 0);
}

void Canvas2D::strokePath(const plat::Path& path, const plat::Paint& paint, double width) {
  if (!paint.visible() || path.cmds.empty() || cur_.alpha <= 0 || width <= 0) return;
  beginOp();
  sendPath(path);
  sendPaint(paint);
  ++stats_.ops;
  noteDrawn(pathBounds(path, width), 2 + bitsOf(width));
  gfx_stroke(heapIndex(buf_), width);
}

// Text numbers: size, bold, align (0 left, 1 centre, 2 right), the box, the colour.
void Canvas2D::fillText(const std::string& text, const plat::TextStyle& s) {
  if (text.empty() || cur_.alpha <= 0) return;
  beginOp();
  buf_.insert(buf_.end(), {s.size, s.bold ? 1.0 : 0.0, static_cast<double>(s.align), s.box.x,
                           s.box.y, s.box.w, s.box.h, s.color.r, s.color.g, s.color.b, s.color.a});
  ++stats_.ops;
  if (!glows_.empty()) {
    uint64_t h = 3;
    for (char ch : text) h = mix(h, static_cast<unsigned char>(ch));
    // Text may run out of its box: count the box and a line's height around it.
    plat::Rect box = {s.box.x - s.size, s.box.y - s.size, s.box.w + 2 * s.size, s.box.h + 2 * s.size};
    noteDrawn(cur_.m.apply(box), h);
  }
  gfx_text(heapIndex(buf_), text.c_str());
}

// ---- bitmaps of drawings -----------------------------------------------------------------------

void Canvas2D::cached(const void* key, uint64_t version, const plat::Rect& localBounds,
                      const std::function<void()>& draw) {
  const plat::Matrix& m = cur_.m;
  if (localBounds.empty() || cur_.alpha <= 0) {
    if (cur_.alpha > 0) draw();
    return;
  }
  plat::Rect dev = m.apply(localBounds);
  int ox, oy, w, h;
  pixelBox(dev, ox, oy, w, h);
  // Bitmaps bigger than a few screens, or drawings far off the backing store, are drawn as they are.
  bool offScreen = dev.right() < 0 || dev.bottom() < 0 || dev.x > pixelW_ || dev.y > pixelH_;
  if (offScreen) return;
  if (w <= 0 || h <= 0 || double(w) * h > 4.0 * pixelW_ * pixelH_ || w > 8192 || h > 8192) {
    draw();
    return;
  }
  Bitmap& bm = bitmaps_[key];
  bool fresh = bm.id != 0 && bm.version == version && same(bm.a, m.a) && same(bm.b, m.b) &&
               same(bm.c, m.c) && same(bm.d, m.d);
  if (!fresh) {
    if (bm.id == 0) bm.id = newSurface();
    bm.version = version;
    bm.a = m.a; bm.b = m.b; bm.c = m.c; bm.d = m.d; bm.tx = m.tx; bm.ty = m.ty;
    bm.ox = ox; bm.oy = oy; bm.w = w; bm.h = h;
    gfx_surface(bm.id, w, h, 1);
    gfx_push(bm.id);
    State outer = cur_;
    std::vector<State> outerStack;
    outerStack.swap(stack_);
    std::vector<GlowLayer> outerGlows;
    outerGlows.swap(glows_);
    cur_ = {plat::Matrix{1, 0, 0, 1, double(-ox), double(-oy)} * m, 1};
    draw();
    while (!stack_.empty()) restore();  // a draw that forgot a restore leaves nothing behind
    glows_.swap(outerGlows);
    stack_.swap(outerStack);
    cur_ = outer;
    gfx_pop();
    ++stats_.bitmapsDrawn;
  }
  bm.usedInFrame = frame_;
  double dx = bm.ox + (m.tx - bm.tx), dy = bm.oy + (m.ty - bm.ty);
  ++stats_.blits;
  buf_.clear();
  noteDrawn({dx, dy, double(bm.w), double(bm.h)},
            mix(mix(mix(reinterpret_cast<uintptr_t>(key), version), bitsOf(dx)), bitsOf(dy)) ^
                mix(bitsOf(m.a), bitsOf(m.d)) ^ mix(bitsOf(m.b), bitsOf(m.c)) ^ bitsOf(cur_.alpha));
  gfx_blit(bm.id, 0, 0, bm.w, bm.h, dx, dy, cur_.alpha);
}

// ---- glow ----------------------------------------------------------------------------------------

void Canvas2D::beginGlow(const plat::Glow& glow) {
  GlowLayer g;
  g.glow = glow;
  if (freeLayers_.empty()) {
    g.surface = newSurface();
  } else {
    g.surface = freeLayers_.back();
    freeLayers_.pop_back();
  }
  g.signature = mix(mix(mix(bitsOf(glow.blur), bitsOf(glow.strength)), bitsOf(glow.color.r)),
                    mix(mix(bitsOf(glow.color.g), bitsOf(glow.color.b)), bitsOf(glow.color.a)));
  gfx_surface(g.surface, pixelW_, pixelH_, 0);  // left clear by the glow that used it last
  gfx_push(g.surface);
  glows_.push_back(g);
}

void Canvas2D::endGlow() {
  if (glows_.empty()) return;
  GlowLayer g = glows_.back();
  glows_.pop_back();
  gfx_pop();
  if (!g.bounds.empty()) {
    // Device scale of the blur: the halo's radius is in stage units.
    double scale = std::sqrt(std::fabs(cur_.m.a * cur_.m.d - cur_.m.b * cur_.m.c));
    double blur = g.glow.blur * scale;
    plat::Rect area = g.bounds;
    int cx, cy, cw, ch;
    pixelBox(area, cx, cy, cw, ch);
    // Only the part on the backing store exists in the layer.
    int x0 = std::max(cx, 0), y0 = std::max(cy, 0);
    int x1 = std::min(cx + cw, pixelW_), y1 = std::min(cy + ch, pixelH_);
    if (x1 > x0 && y1 > y0) {
      int pad = static_cast<int>(std::ceil(blur * 2)) + 2;
      uint64_t sig = mix(mix(g.signature, x0), mix(y0, mix(x1, y1)));
      Sprite& sp = sprites_[sig];
      int sw = x1 - x0 + 2 * pad, sh = y1 - y0 + 2 * pad;
      if (sp.id == 0) {
        sp.id = newSurface();
        gfx_halo(g.surface, x0, y0, x1 - x0, y1 - y0, sp.id, blur, g.glow.color.r, g.glow.color.g,
                 g.glow.color.b, g.glow.color.a, g.glow.strength);
      }
      sp.usedInFrame = frame_;
      ++stats_.glowSprites;
      // An outer glow takes the halo and the content as drawn.
      buf_.clear();
      noteDrawn({double(x0 - pad), double(y0 - pad), double(sw), double(sh)}, sig);
      // The layer's content already carries its alpha, and so does the halo made from it.
      gfx_blit(sp.id, 0, 0, sw, sh, x0 - pad, y0 - pad, 1);
      gfx_blit(g.surface, x0, y0, x1 - x0, y1 - y0, x0, y0, 1);
      gfx_clear(g.surface, x0, y0, x1 - x0, y1 - y0);
    }
  }
  freeLayers_.push_back(g.surface);
}

}  // namespace web
