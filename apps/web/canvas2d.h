// The Canvas 2D backend: the Canvas interface drawn onto the page's <canvas> through the JS
// side in page/gfx.js (every call crosses to JS through EM_JS; a crossing costs about 20 ns,
// filling pixels is what costs).
//
// What it saves:
//  - cached(): a drawing is kept as a bitmap at the current scale and rotation and blitted at
//    its position; it is drawn again only when its version, its scale or rotation changes, or
//    the stage is rescaled. Bitmaps unused for a while are dropped.
//  - a glow's content is drawn into a layer while its signature (what was drawn, where, how)
//    is summed up; the blurred halo is a sprite kept while the signature stays the same, so a
//    glowing item costs its content and two blits, not a blur.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"

namespace web {

class Canvas2D : public plat::Canvas {
 public:
  // Starts a frame on a backing store of `pixelW` by `pixelH` pixels showing the whole stage
  // (the stage is stretched to fill it exactly). Clears it.
  void beginFrame(int pixelW, int pixelH);
  void endFrame();
  // Drops every bitmap (the scale changed, or the page asks).
  void dropCaches();

  void save() override;
  void restore() override;
  void transform(const plat::Matrix& m) override;
  void multiplyAlpha(double alpha) override;
  void clipRect(const plat::Rect& r) override;
  void fillPath(const plat::Path& path, const plat::Paint& paint) override;
  void fillPathWithRule(const plat::Path& path, const plat::Paint& paint, plat::FillRule rule) override;
  void strokePath(const plat::Path& path, const plat::Paint& paint, double width) override;
  void fillText(const std::string& text, const plat::TextStyle& style) override;
  void beginGlow(const plat::Glow& glow) override;
  void endGlow() override;
  void cached(const void* key, uint64_t version, const plat::Rect& localBounds,
              const std::function<void()>& draw) override;

  // Counters of the last frame, for the benchmark and the tests.
  struct Stats { int blits = 0, bitmapsDrawn = 0, ops = 0, glowSprites = 0; };
  const Stats& stats() const { return stats_; }
  size_t bitmapCount() const { return bitmaps_.size(); }

 private:
  struct State { plat::Matrix m; double alpha = 1; };
  struct Bitmap {
    int id = 0;
    uint64_t version = 0;
    double a = 0, b = 0, c = 0, d = 0;   // the linear part it was drawn at
    double tx = 0, ty = 0;               // the translation it was drawn at
    int ox = 0, oy = 0, w = 0, h = 0;    // where it lay in device pixels then
    uint64_t usedInFrame = 0;
  };
  // A glow being drawn: its layer, what has gone into it so far and where.
  struct GlowLayer {
    plat::Glow glow;
    int surface = 0;
    uint64_t signature = 0;
    plat::Rect bounds;  // device pixels touched
  };
  struct Sprite { int id = 0; uint64_t usedInFrame = 0; };

  // Starts an operation's numbers: transform and alpha first.
  void beginOp();
  void sendPath(const plat::Path& path);
  void sendPaint(const plat::Paint& paint);
  // Feeds the glow layers with what an operation drew: its numbers and device bounds.
  void noteDrawn(const plat::Rect& deviceBounds, uint64_t extra = 0);
  plat::Rect pathBounds(const plat::Path& path, double pad) const;
  int newSurface();
  void freeSurface(int id);
  void sweep();

  plat::Matrix base_;                 // stage units to device pixels
  std::vector<State> stack_;
  State cur_;
  std::vector<double> buf_;           // path and paint numbers handed to JS
  std::unordered_map<const void*, Bitmap> bitmaps_;
  std::unordered_map<uint64_t, Sprite> sprites_;
  std::vector<GlowLayer> glows_;
  std::vector<int> freeLayers_;
  int pixelW_ = 0, pixelH_ = 0;
  int nextSurface_ = 1;
  uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace web
