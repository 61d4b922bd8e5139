// The Cairo backend of the Canvas interface: draws onto an image surface, `scale` pixels per
// stage unit. Used by the headless runner (PNG files), the desktop window and the tests.
//
// Alpha: a clip's alpha below 1 draws its content into a group that is painted back with that
// alpha when the save level closes, so overlapping shapes inside a half-transparent clip look
// like one half-transparent picture (not darker where they overlap).
// Glow: the content goes into a group; its alpha channel is box-blurred on the CPU, tinted and
// painted underneath, then the content on top (the rule is written down in canvas.h).
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace plat {

class CairoCanvas : public Canvas {
 public:
  // A fresh transparent surface of width x height pixels; stage unit (0, 0) is pixel (0, 0).
  CairoCanvas(int width, int height, double scale);
  // Draws onto a surface the caller owns (the desktop window's pixels); stage unit (0, 0) at
  // pixel (0, 0), `scale` pixels per unit.
  CairoCanvas(cairo_surface_t* target, double scale);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  bool ok() const;                 // false when Cairo could not make the surface
  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  cairo_surface_t* surface() const { return surface_; }

  // Fills every pixel with `c`, ignoring the transform, clip and alpha.
  void clear(const Color& c);
  // The pixels as straight (not premultiplied) RGBA, row by row, 4 bytes a pixel.
  std::vector<uint8_t> rgba();
  bool writePng(const std::string& file, std::string& error);

  void save() override;
  void restore() override;
  void transform(const Matrix& m) override;
  void multiplyAlpha(double alpha) override;
  void clipRect(const Rect& r) override;
  void fillPath(const Path& path, const Paint& paint) override;
  void fillPathWithRule(const Path& path, const Paint& paint, FillRule rule) override;
  void strokePath(const Path& path, const Paint& paint, double width) override;
  void fillText(const std::string& text, const TextStyle& style) override;
  void beginGlow(const Glow& glow) override;
  void endGlow() override;

 private:
  // What restore() has to close: the groups opened for alpha since the matching save(),
  // each painted back with its alpha.
  struct Level { std::vector<double> groupAlphas; };
  void setPaint(const Paint& paint);
  void sendPath(const Path& path);

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool owned_ = false;
  int width_ = 0, height_ = 0;
  double scale_ = 1;
  std::vector<Level> levels_;      // levels_.back() is the open level
  std::vector<Glow> glows_;        // open glows, innermost last
};

}  // namespace plat
