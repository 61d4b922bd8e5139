// The Canvas 2D backend: the Canvas interface drawn onto the page's <canvas> through the JS
// side in page/gfx.js (every call crosses to JS through EM_JS; a crossing costs about 20 ns,
// filling pixels is what costs). Three savings:
//
//  - Bitmaps. cached() keeps a drawing as a bitmap at the scale and rotation it is drawn at
//    (one per key and scale: an item drawn as an icon and in the room has two), and blits it;
//    it is drawn again only when its version changes or the stage is rescaled. Bitmaps unused
//    for a while are dropped. A drawing met for the first time is drawn straight onto the page
//    and gets its bitmap when it is drawn in a later frame: the first frame of a view (and of
//    the game) is not held up by making bitmaps it may need only once.
//  - Glow sprites. A glow's content goes to a layer while its signature (what was drawn, where,
//    how) is summed up; the halo and the content become one sprite, kept while the signature
//    stays the same, so a glowing item costs a blit, not a blur.
//  - Alpha groups. A clip of alpha below 1 is drawn as one picture (overlapping children do
//    not darken each other), as in the Cairo backend: its operations are held back; one
//    drawing alone just takes the alpha, several become a sprite kept while they stay the same.
//  - Covers. A fill of one opaque colour over an axis-aligned rectangle hides what was drawn
//    before it there: a repaint that it covers starts from it (the black of a fade costs one
//    fill, not the room beneath it as well).
//  - Dirty rectangles. What a frame draws onto the page is first recorded as a list of
//    operations, each with its device bounds and a signature. The list is compared with the
//    last frame's: only where operations appeared, went or changed places is the page cleared
//    and the operations that touch it drawn again. A clock text that changes redraws its own
//    corner, not the room.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"

namespace web {

class Canvas2D : public plat::Canvas {
 public:
  // Starts a frame on a backing store of `pixelW` by `pixelH` pixels showing the whole stage
  // (the stage is stretched to fill it exactly).
  void beginFrame(int pixelW, int pixelH);
  // Draws what changed since the last frame onto the page.
  void endFrame();
  // Drops every bitmap and sprite; the next frame is drawn whole.
  void dropCaches();
  // The next frame is drawn whole (the page's pixels were lost or are unknown).
  void invalidate() { wholeNext_ = true; }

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

  // Makes now, between frames, the bitmap a library drawing will need when drawn through
  // `toStage` (its coordinates to stage units) at the last frame's scale, so that a view about
  // to be entered is blitted from its first frame. Only what it has not made yet and what the
  // budget of bitmaps still holds (the bitmaps in use are never pushed out for it). The
  // browser rasterises it later, in `warmAhead`. A large bitmap takes a step more: its pixels
  // are made first (a canvas of a few million pixels takes some milliseconds to make, as long
  // as drawing it), and `Begun` asks for the same drawing again at the next step.
  enum class Ahead { None, Made, Begun };
  Ahead prepare(const plat::Drawing& drawing, const plat::Matrix& toStage);
  // Has the browser rasterise the bitmap `prepare` made last (drawing a pixel of it where
  // nobody sees), so that the frame that first shows it does not: a step of its own, since
  // drawing a page-sized bitmap and rasterising it take some milliseconds each. True if there
  // was one.
  bool warmAhead();
  // What was made ahead is kept no longer than any other bitmap (the player went elsewhere).
  void endAhead();
  // How many times every bitmap was dropped (a resize, dropCaches): what was made ahead is gone.
  uint64_t drops() const { return drops_; }
  // The last frame left something to finish (a glow drawn without its halo yet): draw the next
  // one even if nothing changes.
  bool owesFrame() const { return owesFrame_; }

  // Counters of the last frame, for the benchmark and the tests.
  struct Stats {
    int blits = 0, bitmapsDrawn = 0, ops = 0, glowSprites = 0;
    int clippedBlits = 0;        // of bitmaps that hold only the page's part of a larger drawing
    int dirtyRects = 0;          // rectangles redrawn (0 with a whole frame)
    double dirtyShare = 0;       // share of the page's pixels redrawn
  };
  const Stats& stats() const { return stats_; }
  size_t bitmapCount() const { return bitmaps_.size(); }

 private:
  struct State { plat::Matrix m; double alpha = 1; int groups = 0; };

  // One operation on the page, as recorded.
  struct Op {
    enum Kind { Save, Restore, Clip, Fill, Stroke, Text, Blit } kind;
    std::vector<double> nums;  // what JS reads (transform and alpha first, then the shape)
    std::string text;
    int surface = 0;           // Blit: the surface; Fill: 1 for even-odd
    double width = 0;          // Stroke
    uint64_t sig = 0;          // what it draws, where, under which clip
    plat::Rect bounds;         // device pixels it may touch
    plat::Rect cover;          // whole device pixels it paints opaque (nothing beneath shows)
  };

  struct Bitmap {
    int id = 0;
    uint64_t version = 0, generation = 0;
    double a = 0, b = 0, c = 0, d = 0;   // the linear part it was drawn at
    double tx = 0, ty = 0;               // the translation it was drawn at
    int ox = 0, oy = 0, w = 0, h = 0;    // where it lay in device pixels then
    uint64_t usedInFrame = 0;
    uint64_t firstSeen = 0;              // the frame it was first drawn in (straight, no bitmap)
    bool ahead = false;                  // made or kept for a view the player can reach next
    bool clipped = false;                // holds only what the page showed of a larger drawing
  };
  struct GlowLayer {
    plat::Glow glow;
    int surface = 0;
    uint64_t signature = 0;
    plat::Rect bounds;  // device pixels touched
  };
  // Where the bitmap of something with device bounds `dev` lies in device pixels: `onPage`
  // false when none of it is on the page, `kept` false when it is too big to keep as a bitmap
  // (it is drawn as it is), and a box larger than the page clipped to it (`clipped`).
  struct BitmapBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool onPage = false, kept = false, clipped = false;
  };
  BitmapBox bitmapBox(const plat::Rect& dev) const;
  struct Sprite { int id = 0; int w = 0, h = 0; uint64_t usedInFrame = 0; bool ahead = false; /* never: made as drawn */ };

  // Where operations go: the page (recorded), a surface (a bitmap or glow layer: drawn at
  // once), or an alpha group (held back until it closes).
  struct Group { double alpha = 1; std::vector<Op> ops; };
  struct Sink { enum Kind { Page, Surface, GroupOps } kind; int group = -1; };
  void beginOp();
  void closeGroup();
  void sendPath(const plat::Path& path);
  void sendPaint(const plat::Paint& paint);
  plat::Rect pathBounds(const plat::Path& path, double pad) const;
  // The first operation that a repaint of `r` must draw: the last one covering all of it.
  size_t firstVisible(const plat::Rect& r) const;
  // Feeds the open glow layers with what an operation drew.
  void noteDrawn(const plat::Rect& deviceBounds, uint64_t extra);
  // Sends the operation now (into a bitmap or layer) or records it for the page.
  void emit(Op::Kind kind, const plat::Rect& bounds, uint64_t extra, const std::string& text = {},
            int surface = 0, double width = 0);
  void play(const Op& op);
  void pushTarget(int surface, int ox = 0, int oy = 0);
  void popTarget();
  int newSurface();
  void freeSurface(int id);
  void sweep();
  // Draws a bitmap anew at `m` (its pixels at ox, oy, w, h of the page).
  void paint(Bitmap& bm, const plat::Matrix& m, int ox, int oy, int w, int h, const std::function<void()>& draw);

  plat::Matrix base_;                 // stage units to device pixels
  std::vector<State> stack_;
  State cur_;
  std::vector<double> buf_;           // numbers of the operation being made
  std::vector<Sink> sinks_;
  std::vector<Group> groups_;

  // Recording for the page: the clip in force (its signature and device bounds).
  struct ClipState { uint64_t sig = 0; plat::Rect bounds; };
  std::vector<ClipState> clipStack_;
  ClipState clip_;
  std::vector<Op> ops_, lastOps_;
  plat::Rect pendingCover_;  // what the fill being emitted covers, before clip and alpha

  std::map<std::tuple<const void*, uint64_t>, Bitmap> bitmaps_;  // by key and scale
  std::unordered_map<uint64_t, Sprite> sprites_;
  std::vector<GlowLayer> glows_;
  std::vector<int> freeLayers_;
  int pixelW_ = 0, pixelH_ = 0;
  bool wholeNext_ = true;
  int nextSurface_ = 1;
  uint64_t frame_ = 0, generation_ = 0, drops_ = 0;
  int unwarmed_ = 0;  // the bitmap made ahead that the browser has not rasterised yet
  std::pair<int, int> spare_{0, 0};  // the size of the canvas made ahead for the next bitmap
  int halosMade_ = 0;       // this frame
  bool owesFrame_ = false;
  Stats stats_;
};

}  // namespace web
