// The Cairo backend: paths, paints, alpha groups, clip rectangles, text and the glow.
#include "platform/cairo/cairo_canvas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Cairo refuses text that is not UTF-8 and then stops drawing altogether: replace every byte
// that does not start or continue a well-formed sequence with '?'.
std::string validUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= in.size();
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char n = static_cast<unsigned char>(in[i + k]);
      ok = (n >> 6) == 0x2;
      cp = (cp << 6) | (n & 0x3F);
    }
    // No overlong forms, surrogates or code points beyond U+10FFFF; no NUL inside the text.
    static const uint32_t least[] = {0, 1, 0x80, 0x800, 0x10000};
    ok = ok && cp >= least[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) {
      out.append(in, i, len);
      i += len;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

// Three box blurs of radius r along one line of n values (step apart in `v`), with zero
// outside; `tmp` is scratch of at least n values.
void blurLine(uint16_t* v, size_t n, size_t step, int r, std::vector<uint32_t>& tmp) {
  const uint32_t width = 2 * r + 1;
  for (int pass = 0; pass < 3; ++pass) {
    uint32_t sum = 0;
    for (int k = 0; k <= r && static_cast<size_t>(k) < n; ++k) sum += v[k * step];
    for (size_t i = 0; i < n; ++i) {
      tmp[i] = sum;
      size_t in = i + r + 1;
      if (in < n) sum += v[in * step];
      if (i >= static_cast<size_t>(r)) sum -= v[(i - r) * step];
    }
    for (size_t i = 0; i < n; ++i) v[i * step] = static_cast<uint16_t>((tmp[i] + width / 2) / width);
  }
}

}  // namespace

// The font library keeps its configuration and the font patterns Cairo asked for until the
// process ends, by design. The leak checker of sanitizer builds would report them on every
// run that draws text and hide real leaks among them.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

CairoCanvas::CairoCanvas(int width, int height, double scale)
    : CairoCanvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)),
                  scale) {
  // The delegated constructor took a reference of its own.
  cairo_surface_destroy(surface_);
}

CairoCanvas::CairoCanvas(cairo_surface_t* target, double scale) : surface_(target), scale_(scale) {
  cairo_surface_reference(surface_);
  if (cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE) {
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
  }
  cr_ = cairo_create(surface_);
  if (scale_ > 0 && std::isfinite(scale_)) cairo_scale(cr_, scale_, scale_);
  // Unhinted outlines and metrics: text keeps its shape and width at every scale, as in the
  // browser.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, fo);
  cairo_font_options_destroy(fo);
  levels_.push_back({});
}

CairoCanvas::~CairoCanvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool CairoCanvas::ok() const {
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void CairoCanvas::clear(const Color& c) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_reset_clip(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
  cairo_paint(cr_);
  cairo_restore(cr_);
}

std::vector<uint8_t> CairoCanvas::rgba() {
  std::vector<uint8_t> out;
  if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return out;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  if (!data) return out;
  out.resize(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
      if (a == 0) continue;  // already zero
      if (a == 255) {        // most pixels: nothing to undo
        o[0] = static_cast<uint8_t>(r); o[1] = static_cast<uint8_t>(g); o[2] = static_cast<uint8_t>(b); o[3] = 255;
        continue;
      }
      o[0] = static_cast<uint8_t>((r * 255 + a / 2) / a);
      o[1] = static_cast<uint8_t>((g * 255 + a / 2) / a);
      o[2] = static_cast<uint8_t>((b * 255 + a / 2) / a);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

bool CairoCanvas::writePng(const std::string& file, std::string& error) {
  if (!ok()) {
    error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr_));
    return false;
  }
  cairo_surface_flush(surface_);
  // Written through a stream of our own, so that a failure keeps the system's reason.
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  struct Sink {
    std::FILE* out;
    int why = 0;
  } sink{out};
  cairo_status_t st = cairo_surface_write_to_png_stream(
      surface_,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* s = static_cast<Sink*>(closure);
        if (std::fwrite(data, 1, length, s->out) == length) return CAIRO_STATUS_SUCCESS;
        s->why = errno;
        return CAIRO_STATUS_WRITE_ERROR;
      },
      &sink);
  if (std::fclose(out) != 0 && sink.why == 0) sink.why = errno;
  if (st != CAIRO_STATUS_SUCCESS || sink.why != 0) {
    error = "cannot write " + file + ": " + (sink.why ? std::strerror(sink.why) : cairo_status_to_string(st));
    return false;
  }
  return true;
}

// ---- state ----------------------------------------------------------------------------------

void CairoCanvas::save() {
  cairo_save(cr_);
  levels_.push_back({});
}

void CairoCanvas::restore() {
  if (levels_.size() <= 1) return;  // more restores than saves: nothing to undo
  Level level = levels_.back();
  levels_.pop_back();
  for (auto it = level.groupAlphas.rbegin(); it != level.groupAlphas.rend(); ++it) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, *it);
  }
  cairo_restore(cr_);
}

void CairoCanvas::transform(const Matrix& m) {
  double det = m.a * m.d - m.b * m.c;
  if (!std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty) || std::fabs(det) < 1e-12) {
    // Cairo cannot invert such a transform and would stop drawing for good; nothing drawn
    // through it would show anyway, so shut the clip until the level closes.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    return;
  }
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr_, &cm);
}

void CairoCanvas::multiplyAlpha(double alpha) {
  alpha = clamp01(alpha);
  if (alpha >= 1) return;
  // Everything up to the matching restore goes into a group painted back with this alpha.
  cairo_push_group(cr_);
  levels_.back().groupAlphas.push_back(alpha);
}

void CairoCanvas::clipRect(const Rect& r) {
  cairo_new_path(cr_);
  if (r.empty()) cairo_rectangle(cr_, 0, 0, 0, 0);
  else cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  cairo_clip(cr_);
}

// ---- paths and paints -----------------------------------------------------------------------

void CairoCanvas::sendPath(const Path& path) {
  cairo_new_path(cr_);
  for (const PathCmd& c : path.cmds) {
    switch (c.op) {
      case PathCmd::Op::Move: cairo_move_to(cr_, c.p[0].x, c.p[0].y); break;
      case PathCmd::Op::Line: cairo_line_to(cr_, c.p[0].x, c.p[0].y); break;
      case PathCmd::Op::Cubic:
        cairo_curve_to(cr_, c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y);
        break;
      case PathCmd::Op::Close: cairo_close_path(cr_); break;
    }
  }
}

void CairoCanvas::setPaint(const Paint& paint) {
  if (paint.kind == Paint::Kind::Solid) {
    const Color& c = paint.color;
    cairo_set_source_rgba(cr_, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
    return;
  }
  // Gradient coordinates are the shape's own, i.e. the current user space.
  cairo_pattern_t* p = paint.kind == Paint::Kind::Linear
                           ? cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1)
                           : cairo_pattern_create_radial(paint.x0, paint.y0, std::max(paint.r0, 0.0), paint.x1,
                                                         paint.y1, std::max(paint.r1, 0.0));
  for (const GradientStop& s : paint.stops)
    cairo_pattern_add_color_stop_rgba(p, clamp01(s.offset), clamp01(s.color.r), clamp01(s.color.g),
                                      clamp01(s.color.b), clamp01(s.color.a));
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);  // beyond the ends: the end colours
  cairo_set_source(cr_, p);
  cairo_pattern_destroy(p);
}

void CairoCanvas::fillPath(const Path& path, const Paint& paint) {
  fillPathWithRule(path, paint, FillRule::EvenOdd);
}

void CairoCanvas::fillPathWithRule(const Path& path, const Paint& paint, FillRule rule) {
  if (!paint.visible()) return;
  sendPath(path);
  cairo_set_fill_rule(cr_, rule == FillRule::NonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  setPaint(paint);
  cairo_fill(cr_);
}

void CairoCanvas::strokePath(const Path& path, const Paint& paint, double width) {
  if (!paint.visible() || !(width > 0) || !std::isfinite(width)) return;
  sendPath(path);
  cairo_set_line_width(cr_, width);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  setPaint(paint);
  cairo_stroke(cr_);
}

// ---- text -------------------------------------------------------------------------------------

void CairoCanvas::fillText(const std::string& text, const TextStyle& style) {
  if (text.empty() || !(style.size > 0) || !std::isfinite(style.size)) return;
  cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, style.size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);

  std::vector<std::string> lines;
  std::string clean = validUtf8(text);
  for (size_t start = 0;;) {
    size_t nl = clean.find('\n', start);
    lines.push_back(clean.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }

  // The placement rule of canvas.h, shared with the Canvas 2D backend.
  const double lineHeight = fe.ascent + fe.descent;
  const Rect& box = style.box;
  double baseline = box.centre().y + (fe.ascent - fe.descent) / 2 - (lines.size() - 1) * lineHeight / 2;
  const Color& c = style.color;
  cairo_set_source_rgba(cr_, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
  for (const std::string& line : lines) {
    if (!line.empty()) {
      cairo_text_extents_t te;
      cairo_text_extents(cr_, line.c_str(), &te);
      double x = box.x;
      if (style.align == TextAlign::Center) x = box.x + (box.w - te.x_advance) / 2;
      else if (style.align == TextAlign::Right) x = box.right() - te.x_advance;
      cairo_move_to(cr_, x, baseline);
      cairo_show_text(cr_, line.c_str());
    }
    baseline += lineHeight;
  }
  cairo_new_path(cr_);
}

// ---- glow -------------------------------------------------------------------------------------

void CairoCanvas::beginGlow(const Glow& glow) {
  cairo_push_group(cr_);
  glows_.push_back(glow);
}

void CairoCanvas::endGlow() {
  if (glows_.empty()) return;
  Glow glow = glows_.back();
  glows_.pop_back();
  cairo_pattern_t* content = cairo_pop_group(cr_);

  cairo_surface_t* layer = nullptr;
  if (cairo_pattern_get_surface(content, &layer) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_get_type(layer) == CAIRO_SURFACE_TYPE_IMAGE && scale_ > 0) {
    cairo_surface_flush(layer);
    const int w = cairo_image_surface_get_width(layer), h = cairo_image_surface_get_height(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    const unsigned char* data = cairo_image_surface_get_data(layer);
    auto alphaAt = [&](int x, int y) {
      return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] >> 24;
    };

    // Only the part of the layer that holds content (and the halo's reach around it) is blurred.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; data && y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (alphaAt(x, y)) { x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y); }

    if (x1 >= 0) {
      const double px = std::isfinite(glow.blur) ? std::max(glow.blur, 0.0) * scale_ : 0;
      const int r = px > 0 ? std::max(1, static_cast<int>(std::lround(px / 3))) : 0;
      x0 = std::max(0, x0 - 3 * r); y0 = std::max(0, y0 - 3 * r);
      x1 = std::min(w - 1, x1 + 3 * r); y1 = std::min(h - 1, y1 + 3 * r);
      const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;

      std::vector<uint16_t> a(static_cast<size_t>(rw) * rh);
      for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) a[static_cast<size_t>(y) * rw + x] = static_cast<uint16_t>(alphaAt(x0 + x, y0 + y));
      if (r > 0) {
        std::vector<uint32_t> tmp(std::max(rw, rh));
        for (int y = 0; y < rh; ++y) blurLine(&a[static_cast<size_t>(y) * rw], rw, 1, r, tmp);
        for (int x = 0; x < rw; ++x) blurLine(&a[x], rh, rw, r, tmp);
      }

      const double strength = std::isfinite(glow.strength) ? std::max(glow.strength, 0.0) : 0;
      const double cr = clamp01(glow.color.r), cg = clamp01(glow.color.g), cb = clamp01(glow.color.b);
      const double ca = clamp01(glow.color.a);
      cairo_surface_t* halo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rw, rh);
      if (cairo_surface_status(halo) == CAIRO_STATUS_SUCCESS) {
        unsigned char* hd = cairo_image_surface_get_data(halo);
        const int hs = cairo_image_surface_get_stride(halo);
        for (int y = 0; y < rh; ++y) {
          uint32_t* row = reinterpret_cast<uint32_t*>(hd + static_cast<size_t>(y) * hs);
          for (int x = 0; x < rw; ++x) {
            double ha = std::min(1.0, a[static_cast<size_t>(y) * rw + x] / 255.0 * strength) * ca;
            auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
            row[x] = byte(ha) << 24 | byte(cr * ha) << 16 | byte(cg * ha) << 8 | byte(cb * ha);
          }
        }
        cairo_surface_mark_dirty(halo);
        // The layer's pixel (0, 0) lies at device point -offset; paint the halo there in
        // device space, under the content.
        double dx = 0, dy = 0;
        cairo_surface_get_device_offset(layer, &dx, &dy);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_set_source_surface(cr_, halo, x0 - dx, y0 - dy);
        cairo_paint(cr_);
        cairo_restore(cr_);
      }
      cairo_surface_destroy(halo);
    }
  }
  cairo_set_source(cr_, content);
  cairo_paint(cr_);
  cairo_pattern_destroy(content);
}

}  // namespace plat
