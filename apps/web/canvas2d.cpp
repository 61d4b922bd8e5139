#include "apps/web/canvas2d.h"

#include "platform/stage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <cmath>

// ---- the JS side (page/gfx.js, handed to the module as Module.gfx) ----------------------------
// Operation numbers live in wasm memory; JS reads them from HEAPF64 at `at` (an index of doubles).
EM_JS(void, gfx_begin, (int w, int h, int clear), { Module.gfx.begin(w, h, clear); });
EM_JS(void, gfx_begin_rect, (int x, int y, int w, int h), { Module.gfx.beginRect(x, y, w, h); });
EM_JS(void, gfx_end_rect, (), { Module.gfx.endRect(); });
EM_JS(void, gfx_save, (), { Module.gfx.ctx.save(); });
EM_JS(void, gfx_restore, (), { Module.gfx.ctx.restore(); });
EM_JS(void, gfx_clip, (int at), { Module.gfx.clip(HEAPF64, at); });
EM_JS(void, gfx_fill, (int at, int evenOdd), { Module.gfx.fill(HEAPF64, at, evenOdd); });
EM_JS(void, gfx_stroke, (int at, double width), { Module.gfx.stroke(HEAPF64, at, width); });
EM_JS(void, gfx_text, (int at, const char* text), { Module.gfx.text(HEAPF64, at, UTF8ToString(text)); });
EM_JS(void, gfx_surface, (int id, int w, int h, int clear), { Module.gfx.surface(id, w, h, clear); });
EM_JS(void, gfx_free, (int id), { Module.gfx.free(id); });
EM_JS(void, gfx_push, (int id, int ox, int oy), { Module.gfx.push(id, ox, oy); });
EM_JS(void, gfx_pop, (), { Module.gfx.pop(); });
EM_JS(void, gfx_blit, (int id, int sx, int sy, int w, int h, double dx, double dy, double alpha),
      { Module.gfx.blit(id, sx, sy, w, h, dx, dy, alpha); });
EM_JS(void, gfx_warm, (int id), { Module.gfx.warm(id); });
EM_JS(void, gfx_spare, (int w, int h), { Module.gfx.spare(w, h); });
EM_JS(void, gfx_copy, (int layer, int x, int y, int w, int h, int sprite), { Module.gfx.copy(layer, x, y, w, h, sprite); });
EM_JS(void, gfx_clear, (int id, int x, int y, int w, int h), { Module.gfx.clear(id, x, y, w, h); });
// Makes `sprite`: the halo of the layer's (x, y, w, h), then that content on top.
EM_JS(void, gfx_halo, (int layer, int x, int y, int w, int h, int sprite, double blur, double r,
                       double g, double b, double a, double strength),
      { Module.gfx.halo(layer, x, y, w, h, sprite, blur, r, g, b, a, strength); });

namespace web {

namespace {

constexpr double kPad = 2;             // device pixels around a bitmap for antialiasing
constexpr uint64_t kKeepFrames = 180;  // a bitmap unused this many drawn frames is dropped
constexpr double kWholeShare = 0.6;    // redraw the whole page when more than this changed
constexpr size_t kMaxRects = 12;       // more dirty rectangles than this merge into one
// Pixels kept in bitmaps: ten pages where that is at most 16 million pixels (a phone: room for
// the views the player can reach next beside the one in view), six on a bigger screen.
double bitmapBudget(double page) { return std::max(6 * page, std::min(10 * page, 16e6)); }
constexpr double kSpriteBudget = 3;    // pixels kept in glow and alpha-group sprites, in pages
constexpr int kHalosPerFrame = 3;      // glow halos made in one frame (a few milliseconds each)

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

// The part of a pixel box on a page of pageW x pageH pixels.
void clampToPage(int pageW, int pageH, int& x, int& y, int& w, int& h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, pageW), y1 = std::min(y + h, pageH);
  x = x0, y = y0, w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
}

plat::Rect intersect(const plat::Rect& a, const plat::Rect& b) {
  if (a.empty() || b.empty()) return {};
  double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

int heapIndex(const std::vector<double>& buf) {
  return static_cast<int>(reinterpret_cast<uintptr_t>(buf.data()) / sizeof(double));
}

// The scale and rotation a bitmap is drawn at, as part of its key.
uint64_t linearKey(const plat::Matrix& m) {
  return mix(mix(bitsOf(m.a), bitsOf(m.b)), mix(bitsOf(m.c), bitsOf(m.d)));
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
  halosMade_ = 0;
  owesFrame_ = false;
  base_ = {pixelW / plat::Stage::kWidth, 0, 0, pixelH / plat::Stage::kHeight, 0, 0};
  cur_ = {base_, 1};
  stack_.clear();
  glows_.clear();
  sinks_.assign(1, {Sink::Page, -1});
  groups_.clear();
  clipStack_.clear();
  clip_ = {0, {0, 0, double(pixelW), double(pixelH)}};
  ops_.clear();
}

void Canvas2D::dropCaches() {
  for (auto& [key, bm] : bitmaps_) freeSurface(bm.id);
  for (auto& [sig, sp] : sprites_) freeSurface(sp.id);
  bitmaps_.clear();
  sprites_.clear();
  wholeNext_ = true;
  ++drops_;
}

// Drops what has not been drawn for a while, and keeps the pixels held within a budget (an
// animation that makes a new sprite every frame must not fill the memory): the least recently
// used go first; what this frame drew and what was made ahead for the next views stay.
template <class Map>
static void trim(Map& map, uint64_t frame, uint64_t keepFrames, double budget, void (*release)(int)) {
  double pixels = 0;
  std::vector<std::pair<uint64_t, typename Map::key_type>> byAge;
  for (auto it = map.begin(); it != map.end();) {
    auto& v = it->second;
    if (frame - v.usedInFrame > keepFrames) {
      if (v.id) release(v.id);
      it = map.erase(it);
      continue;
    }
    if (v.id) {
      pixels += double(v.w) * v.h;
      if (v.usedInFrame < frame && !v.ahead) byAge.emplace_back(v.usedInFrame, it->first);
    }
    ++it;
  }
  if (pixels <= budget) return;
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [age, key] : byAge) {
    if (pixels <= budget) break;
    auto it = map.find(key);
    pixels -= double(it->second.w) * it->second.h;
    release(it->second.id);
    map.erase(it);
  }
}

void Canvas2D::sweep() {
  double page = double(pixelW_) * pixelH_;
  trim(bitmaps_, frame_, kKeepFrames, bitmapBudget(page), gfx_free);
  trim(sprites_, frame_, kKeepFrames, kSpriteBudget * page, gfx_free);
}

int Canvas2D::newSurface() { return nextSurface_++; }
void Canvas2D::freeSurface(int id) { gfx_free(id); }

// Drawing onto a surface whose pixel (0, 0) is the page's (ox, oy).
void Canvas2D::pushTarget(int surface, int ox, int oy) {
  sinks_.push_back({Sink::Surface, -1});
  gfx_push(surface, ox, oy);
}

void Canvas2D::popTarget() {
  sinks_.pop_back();
  gfx_pop();
}

// ---- operations: sent now into a bitmap or layer, recorded for the page ------------------------

void Canvas2D::beginOp() {
  buf_.clear();
  const plat::Matrix& m = cur_.m;
  buf_.insert(buf_.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty, cur_.alpha});
}

void Canvas2D::play(const Op& op) {
  switch (op.kind) {
    case Op::Save: gfx_save(); break;
    case Op::Restore: gfx_restore(); break;
    case Op::Clip: gfx_clip(heapIndex(op.nums)); break;
    case Op::Fill: gfx_fill(heapIndex(op.nums), op.surface); break;
    case Op::Stroke: gfx_stroke(heapIndex(op.nums), op.width); break;
    case Op::Text: gfx_text(heapIndex(op.nums), op.text.c_str()); break;
    case Op::Blit: {
      const std::vector<double>& n = op.nums;
      gfx_blit(op.surface, int(n[0]), int(n[1]), int(n[2]), int(n[3]), n[4], n[5], n[6]);
      break;
    }
  }
}

void Canvas2D::emit(Op::Kind kind, const plat::Rect& bounds, uint64_t extra, const std::string& text,
                    int surface, double width) {
  Op op{kind, buf_, text, surface, width, 0, bounds};
  bool draws = kind != Op::Save && kind != Op::Restore && kind != Op::Clip;
  uint64_t h = mix(extra, kind);
  for (double d : op.nums) h = mix(h, bitsOf(d));
  for (char ch : text) h = mix(h, static_cast<unsigned char>(ch));
  const Sink& sink = sinks_.back();
  if (sink.kind == Sink::Surface) {
    if (draws) noteDrawn(bounds, extra);
    play(op);
    return;
  }
  if (sink.kind == Sink::GroupOps) {
    op.sig = draws ? h : 0;
    groups_[sink.group].ops.push_back(std::move(op));
    return;
  }
  // The page: the clip in force bounds what a drawing touches and is part of its signature.
  if (kind == Op::Save) {
    clipStack_.push_back(clip_);
  } else if (kind == Op::Restore) {
    if (!clipStack_.empty()) {
      clip_ = clipStack_.back();
      clipStack_.pop_back();
    }
  } else if (kind == Op::Clip) {
    clip_.sig = mix(clip_.sig, h);
    clip_.bounds = intersect(clip_.bounds, bounds);
  }
  if (!draws) {
    op.bounds = {};
    ops_.push_back(std::move(op));
    return;
  }
  // A drawing outside the clip in force touches nothing: it is not drawn at all.
  op.bounds = intersect(bounds, clip_.bounds);
  if (op.bounds.empty()) return;
  op.sig = mix(h, clip_.sig);
  // Under no clip and at full alpha, the fill covers what its rectangle holds.
  if (clip_.sig == 0 && op.nums.size() > 6 && op.nums[6] >= 1) op.cover = pendingCover_;
  ops_.push_back(std::move(op));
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

void Canvas2D::save() {
  stack_.push_back(cur_);
  cur_.groups = 0;
  buf_.clear();
  emit(Op::Save, {}, 0);
}

void Canvas2D::restore() {
  if (stack_.empty()) return;
  for (; cur_.groups > 0; --cur_.groups) closeGroup();
  cur_ = stack_.back();
  stack_.pop_back();
  buf_.clear();
  emit(Op::Restore, {}, 0);
}

void Canvas2D::transform(const plat::Matrix& m) { cur_.m = cur_.m * m; }

// Below 1, the rest of this save level is one picture painted with `alpha` when it closes.
void Canvas2D::multiplyAlpha(double alpha) {
  if (alpha >= 1) return;
  groups_.push_back({alpha, {}});
  sinks_.push_back({Sink::GroupOps, int(groups_.size()) - 1});
  ++cur_.groups;
}

void Canvas2D::closeGroup() {
  if (sinks_.back().kind != Sink::GroupOps) return;
  Group g = std::move(groups_.back());
  groups_.pop_back();
  sinks_.pop_back();
  int drawings = 0;
  plat::Rect area;
  uint64_t sig = 0x6a09e667f3bcc908ull;  // what the group holds; its alpha is the blit's
  for (const Op& op : g.ops) {
    uint64_t h = op.sig;
    if (!h)
      for (double d : op.nums) h = mix(h, bitsOf(d));
    sig = mix(sig, h);
    if (op.sig) {
      ++drawings;
      area.add(op.bounds);
    }
  }
  // One drawing alone (the common case) looks the same with the alpha on it.
  if (drawings <= 1) {
    for (Op& op : g.ops) {
      buf_.swap(op.nums);
      if (op.sig) buf_[6] *= g.alpha;
      emit(op.kind, op.bounds, op.sig, op.text, op.surface, op.width);
      buf_.swap(op.nums);
    }
    return;
  }
  int x, y, w, h;
  pixelBox(area, x, y, w, h);
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, pixelW_), y1 = std::min(y + h, pixelH_);
  if (x1 <= x0 || y1 <= y0) return;
  sig = mix(sig, mix(mix(x0, y0), mix(x1, y1)));
  Sprite& sp = sprites_[sig];
  if (sp.id == 0) {
    sp.id = newSurface();
    sp.w = x1 - x0;
    sp.h = y1 - y0;
    gfx_surface(sp.id, sp.w, sp.h, 1);
    pushTarget(sp.id, x0, y0);
    for (const Op& op : g.ops) play(op);
    popTarget();
  }
  sp.usedInFrame = frame_;
  buf_.assign({0, 0, double(sp.w), double(sp.h), double(x0), double(y0), g.alpha});
  emit(Op::Blit, {double(x0), double(y0), double(sp.w), double(sp.h)}, sig, {}, sp.id);
}

void Canvas2D::clipRect(const plat::Rect& r) {
  beginOp();
  buf_.insert(buf_.end(), {r.x, r.y, r.w, r.h});
  // An empty rectangle hides everything after it (an empty mask).
  emit(Op::Clip, r.empty() ? plat::Rect{} : cur_.m.apply(r), 0);
}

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
  plat::Rect d = cur_.m.apply(r);
  return {d.x - 1, d.y - 1, d.w + 2, d.h + 2};  // antialiasing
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
  int evenOdd = rule == plat::FillRule::EvenOdd ? 1 : 0;
  // An opaque colour over an axis-aligned rectangle covers the whole pixels inside it.
  plat::Rect r;
  if (paint.kind == plat::Paint::Kind::Solid && paint.color.a >= 1 && cur_.m.b == 0 && cur_.m.c == 0 &&
      plat::pathIsRect(path, r)) {
    plat::Rect d = cur_.m.apply(r);
    double x0 = std::ceil(d.x), y0 = std::ceil(d.y), x1 = std::floor(d.right()), y1 = std::floor(d.bottom());
    if (x1 > x0 && y1 > y0) pendingCover_ = {x0, y0, x1 - x0, y1 - y0};
  }
  emit(Op::Fill, pathBounds(path, 0), 1 + evenOdd, {}, evenOdd);
  pendingCover_ = {};
}

void Canvas2D::strokePath(const plat::Path& path, const plat::Paint& paint, double width) {
  if (!paint.visible() || path.cmds.empty() || cur_.alpha <= 0 || width <= 0) return;
  beginOp();
  sendPath(path);
  sendPaint(paint);
  ++stats_.ops;
  emit(Op::Stroke, pathBounds(path, width), 3 + bitsOf(width), {}, 0, width);
}

// Text numbers: size, bold, align (0 left, 1 centre, 2 right), the box, the colour.
void Canvas2D::fillText(const std::string& text, const plat::TextStyle& s) {
  if (text.empty() || cur_.alpha <= 0) return;
  beginOp();
  buf_.insert(buf_.end(), {s.size, s.bold ? 1.0 : 0.0, static_cast<double>(s.align), s.box.x,
                           s.box.y, s.box.w, s.box.h, s.color.r, s.color.g, s.color.b, s.color.a});
  ++stats_.ops;
  // Text is neither clipped nor wrapped and may run out of its box: no glyph of the font is
  // wider than its size, so a line is at most (characters x size) wide from where it is aligned,
  // and the block is centred on the box with lines of about 1.2 x size.
  size_t lines = 1 + std::count(text.begin(), text.end(), '\n');
  double run = s.size * double(text.size());
  double x0 = s.box.x, x1 = s.box.right();
  if (s.align == plat::TextAlign::Left) x1 = std::max(x1, s.box.x + run);
  else if (s.align == plat::TextAlign::Right) x0 = std::min(x0, s.box.right() - run);
  else { x0 = std::min(x0, s.box.centre().x - run / 2); x1 = std::max(x1, s.box.centre().x + run / 2); }
  double half = std::max(s.box.h, s.size * 1.3 * double(lines)) / 2, cy = s.box.centre().y;
  plat::Rect box = {x0 - s.size * 0.2, cy - half - s.size * 0.3, x1 - x0 + s.size * 0.4, 2 * half + s.size * 0.6};
  emit(Op::Text, cur_.m.apply(box), 5, text);
}

// ---- bitmaps of drawings -----------------------------------------------------------------------

Canvas2D::BitmapBox Canvas2D::bitmapBox(const plat::Rect& dev) const {
  BitmapBox box;
  if (dev.right() < 0 || dev.bottom() < 0 || dev.x > pixelW_ || dev.y > pixelH_) return box;
  box.onPage = true;
  pixelBox(dev, box.x, box.y, box.w, box.h);
  // Bitmaps bigger than a few screens are not kept.
  const double page = double(pixelW_) * pixelH_, area = double(box.w) * box.h;
  box.kept = box.w > 0 && box.h > 0 && area <= 4.0 * page && box.w <= 8192 && box.h <= 8192;
  // One larger than the page (a room's backdrop enlarged behind a close-up) holds only the
  // part the page shows: its pixels, which take time to make and to rasterise, stay within a
  // page's worth.
  if (box.kept && area > page) {
    clampToPage(pixelW_, pixelH_, box.x, box.y, box.w, box.h);
    box.clipped = true;
  }
  return box;
}

void Canvas2D::cached(const void* key, uint64_t version, const plat::Rect& localBounds,
                      const std::function<void()>& draw) {
  const plat::Matrix m = cur_.m;
  if (cur_.alpha <= 0) return;
  if (localBounds.empty()) {
    draw();
    return;
  }
  const BitmapBox box = bitmapBox(m.apply(localBounds));
  if (!box.onPage) return;
  if (!box.kept) {
    draw();
    return;
  }
  Bitmap& bm = bitmaps_[{key, linearKey(m)}];
  if (bm.firstSeen == 0 || bm.firstSeen == frame_) {
    bm.firstSeen = frame_;
    bm.usedInFrame = frame_;
    draw();
    return;
  }
  bool fresh = bm.id != 0 && bm.version == version && same(bm.a, m.a) && same(bm.b, m.b) &&
               same(bm.c, m.c) && same(bm.d, m.d);
  // A clipped bitmap serves where it was made, or wherever it still holds what the page shows.
  double dx = bm.ox + (m.tx - bm.tx), dy = bm.oy + (m.ty - bm.ty);
  if (fresh && bm.clipped) {
    int x = box.x, y = box.y, w = box.w, h = box.h;
    clampToPage(pixelW_, pixelH_, x, y, w, h);
    fresh = x >= dx && y >= dy && x + w <= dx + bm.w && y + h <= dy + bm.h;
  }
  if (!fresh) {
    bm.version = version;
    paint(bm, m, box.x, box.y, box.w, box.h, draw);
    bm.clipped = box.clipped;
    dx = bm.ox, dy = bm.oy;
  }
  bm.usedInFrame = frame_;
  bm.ahead = false;
  ++stats_.blits;
  if (bm.clipped) ++stats_.clippedBlits;
  buf_.assign({0, 0, double(bm.w), double(bm.h), dx, dy, cur_.alpha});
  emit(Op::Blit, {dx, dy, double(bm.w), double(bm.h)}, mix(bm.id, bm.generation), {}, bm.id);
}

void Canvas2D::paint(Bitmap& bm, const plat::Matrix& m, int ox, int oy, int w, int h, const std::function<void()>& draw) {
  if (bm.id == 0) bm.id = newSurface();
  bm.generation = ++generation_;
  bm.a = m.a; bm.b = m.b; bm.c = m.c; bm.d = m.d; bm.tx = m.tx; bm.ty = m.ty;
  bm.ox = ox; bm.oy = oy; bm.w = w; bm.h = h;
  gfx_surface(bm.id, w, h, 1);
  pushTarget(bm.id, 0, 0);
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
  popTarget();
  ++stats_.bitmapsDrawn;
}

Canvas2D::Ahead Canvas2D::prepare(const plat::Drawing& d, const plat::Matrix& toStage) {
  if (pixelW_ <= 0 || pixelH_ <= 0 || d.bounds.empty() || plat::plainRect(d)) return Ahead::None;
  const plat::Matrix m = base_ * toStage;
  const BitmapBox box = bitmapBox(m.apply(d.bounds));
  if (!box.kept) return Ahead::None;
  const int ox = box.x, oy = box.y, w = box.w, h = box.h;
  const double page = double(pixelW_) * pixelH_;
  auto key = std::make_tuple(static_cast<const void*>(&d), linearKey(m));
  if (auto it = bitmaps_.find(key); it != bitmaps_.end() && it->second.id != 0) {
    it->second.ahead = true;  // one kept from an earlier visit is kept on
    return Ahead::None;
  }
  // What the last frame drew and what was made ahead stay; older bitmaps give way.
  double held = 0;
  for (const auto& [k, bm] : bitmaps_)
    if (bm.id && (bm.usedInFrame == frame_ || bm.ahead)) held += double(bm.w) * bm.h;
  if (held + double(w) * h > bitmapBudget(page)) return Ahead::None;
  // Half a page or more: its canvas first, among the spares that a new surface of its size
  // takes (apps/web/page/gfx.js).
  if (double(w) * h >= 0.5 * page && spare_ != std::make_pair(w, h)) {
    gfx_spare(w, h);
    spare_ = {w, h};
    return Ahead::Begun;
  }
  spare_ = {0, 0};
  Bitmap& bm = bitmaps_[key];
  bm.version = 0;  // a library drawing never changes
  paint(bm, m, ox, oy, w, h, [&] { plat::renderDrawing(d, *this); });
  bm.clipped = box.clipped;
  // Seen already: the frame that first draws it blits it.
  bm.firstSeen = bm.usedInFrame = frame_;
  bm.ahead = true;
  unwarmed_ = bm.id;
  sweep();
  return Ahead::Made;
}

bool Canvas2D::warmAhead() {
  if (unwarmed_ == 0) return false;
  gfx_warm(unwarmed_);  // a bitmap freed meanwhile is not there to warm, and costs nothing
  unwarmed_ = 0;
  return true;
}

void Canvas2D::endAhead() {
  for (auto& [key, bm] : bitmaps_) bm.ahead = false;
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
  pushTarget(g.surface, 0, 0);
  glows_.push_back(g);
}

void Canvas2D::endGlow() {
  if (glows_.empty()) return;
  GlowLayer g = glows_.back();
  glows_.pop_back();
  popTarget();
  freeLayers_.push_back(g.surface);
  if (g.bounds.empty()) return;
  // The halo's radius is in stage units: in device pixels it grows with the scale.
  double scale = std::sqrt(std::fabs(cur_.m.a * cur_.m.d - cur_.m.b * cur_.m.c));
  double blur = g.glow.blur * scale;
  int cx, cy, cw, ch;
  pixelBox(g.bounds, cx, cy, cw, ch);
  // Only the part on the backing store exists in the layer.
  int x0 = std::max(cx, 0), y0 = std::max(cy, 0);
  int x1 = std::min(cx + cw, pixelW_), y1 = std::min(cy + ch, pixelH_);
  if (x1 <= x0 || y1 <= y0) return;
  int pad = static_cast<int>(std::ceil(blur * 2)) + 2;
  uint64_t sig = mix(mix(g.signature, x0), mix(y0, mix(x1, y1)));
  int sw = x1 - x0 + 2 * pad, sh = y1 - y0 + 2 * pad;
  if (auto it = sprites_.find(sig); (it == sprites_.end() || it->second.id == 0) && halosMade_ >= kHalosPerFrame) {
    // Enough halos for one frame (each is a blur): this one shows its content alone for now,
    // and the next frame, drawn for it, makes its halo.
    uint64_t bare = mix(sig, 0x5bd1e995);
    Sprite& plain = sprites_[bare];
    if (plain.id == 0) {
      plain.id = newSurface();
      plain.w = x1 - x0;
      plain.h = y1 - y0;
      gfx_copy(g.surface, x0, y0, plain.w, plain.h, plain.id);
    }
    plain.usedInFrame = frame_;
    gfx_clear(g.surface, x0, y0, x1 - x0, y1 - y0);
    owesFrame_ = true;
    buf_.assign({0, 0, double(plain.w), double(plain.h), double(x0), double(y0), 1});
    emit(Op::Blit, {double(x0), double(y0), double(plain.w), double(plain.h)}, bare, {}, plain.id);
    return;
  }
  Sprite& sp = sprites_[sig];
  if (sp.id == 0) {
    ++halosMade_;
    sp.id = newSurface();
    sp.w = sw;
    sp.h = sh;
    gfx_halo(g.surface, x0, y0, x1 - x0, y1 - y0, sp.id, blur, g.glow.color.r, g.glow.color.g,
             g.glow.color.b, g.glow.color.a, g.glow.strength);
  }
  sp.usedInFrame = frame_;
  gfx_clear(g.surface, x0, y0, x1 - x0, y1 - y0);
  ++stats_.glowSprites;
  // The content already carries its alpha, and so does the halo made from it.
  buf_.assign({0, 0, double(sw), double(sh), double(x0 - pad), double(y0 - pad), 1});
  emit(Op::Blit, {double(x0 - pad), double(y0 - pad), double(sw), double(sh)}, sig, {}, sp.id);
}

// ---- the page: what changed since the last frame ---------------------------------------------

namespace {
bool covers(const plat::Rect& c, const plat::Rect& r) {
  return !c.empty() && c.x <= r.x && c.y <= r.y && c.right() >= r.right() && c.bottom() >= r.bottom();
}
}  // namespace

size_t Canvas2D::firstVisible(const plat::Rect& r) const {
  for (size_t i = ops_.size(); i-- > 0;)
    if (covers(ops_[i].cover, r)) return i;
  return 0;
}

void Canvas2D::endFrame() {
  const double pageArea = double(pixelW_) * pixelH_;
  std::vector<plat::Rect> dirty;
  bool whole = wholeNext_;
  if (!whole) {
    // Operations are matched by signature; a matched one that moved before another it used to
    // follow is counted as changed, so a change of order is redrawn too.
    std::unordered_map<uint64_t, std::vector<int>> old;
    for (int i = int(lastOps_.size()) - 1; i >= 0; --i)
      if (lastOps_[i].sig) old[lastOps_[i].sig].push_back(i);
    std::vector<char> matched(lastOps_.size(), 0);
    int lastMatched = -1;
    for (const Op& op : ops_) {
      if (!op.sig) continue;
      auto it = old.find(op.sig);
      if (it == old.end() || it->second.empty()) {
        dirty.push_back(op.bounds);
        continue;
      }
      int i = it->second.back();
      it->second.pop_back();
      matched[i] = 1;
      if (i < lastMatched) dirty.push_back(op.bounds);
      lastMatched = std::max(lastMatched, i);
    }
    for (size_t i = 0; i < lastOps_.size(); ++i)
      if (lastOps_[i].sig && !matched[i]) dirty.push_back(lastOps_[i].bounds);

    // Whole pixels, merged where they overlap; many become their bounding box.
    std::vector<plat::Rect> rects;
    for (const plat::Rect& r : dirty) {
      int x, y, w, h;
      pixelBox(r, x, y, w, h);
      plat::Rect p = intersect({double(x), double(y), double(w), double(h)},
                               {0, 0, double(pixelW_), double(pixelH_)});
      if (p.empty()) continue;
      for (bool merged = true; merged;) {
        merged = false;
        for (size_t k = 0; k < rects.size(); ++k) {
          if (!rects[k].intersects(p)) continue;
          p.add(rects[k]);
          rects.erase(rects.begin() + long(k));
          merged = true;
          break;
        }
      }
      rects.push_back(p);
    }
    if (rects.size() > kMaxRects) {
      plat::Rect all;
      for (const plat::Rect& r : rects) all.add(r);
      rects = {all};
    }
    double area = 0;
    for (const plat::Rect& r : rects) area += r.w * r.h;
    if (area > kWholeShare * pageArea) {
      whole = true;
    } else {
      dirty = rects;
    }
  }

  if (whole) {
    // Drawings beneath a cover are not drawn; saves, restores and clips keep their balance.
    // A cover of the whole page leaves nothing to clear either.
    plat::Rect page{0, 0, double(pixelW_), double(pixelH_)};
    size_t from = firstVisible(page);
    bool covered = !ops_.empty() && covers(ops_[from].cover, page);
    gfx_begin(pixelW_, pixelH_, covered ? 0 : 1);
    for (size_t i = 0; i < ops_.size(); ++i)
      if (i >= from || !ops_[i].sig) play(ops_[i]);
    stats_.dirtyShare = 1;
  } else {
    double area = 0;
    for (const plat::Rect& r : dirty) {
      gfx_begin_rect(int(r.x), int(r.y), int(r.w), int(r.h));
      int depth = 0;
      size_t from = firstVisible(r);
      for (size_t i = 0; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (op.sig && i < from) continue;
        if (op.kind == Op::Save) {
          ++depth;
        } else if (op.kind == Op::Restore) {
          if (depth == 0) continue;  // never below the rectangle's own clip
          --depth;
        }
        if (op.sig && !op.bounds.intersects(r)) continue;
        play(op);
      }
      for (; depth > 0; --depth) gfx_restore();
      gfx_end_rect();
      area += r.w * r.h;
    }
    stats_.dirtyRects = int(dirty.size());
    stats_.dirtyShare = area / pageArea;
  }
  wholeNext_ = false;
  lastOps_.swap(ops_);
  ops_.clear();
  sweep();
}

}  // namespace web
