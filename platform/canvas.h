// The narrow drawing interface the display tree draws through. Two backends: Cairo (native,
// platform/cairo) and Canvas 2D (the web front end). Coordinates are stage units; the backend
// maps them to pixels (scale and device pixel ratio are the backend's business).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clip.h"
#include "platform/geometry.h"
#include "platform/library.h"

namespace plat {

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void transform(const Matrix& m) = 0;     // multiplies onto the current transform
  virtual void multiplyAlpha(double alpha) = 0;    // global alpha *= alpha (saved by save)
  virtual void clipRect(const Rect& r) = 0;        // intersects the clip region (saved by save)
  virtual void fillPath(const Path& path, const Paint& paint) = 0;  // even-odd
  // The same with the shape's fill rule (the display tree calls this one); a backend that
  // knows only even-odd keeps the default.
  virtual void fillPathWithRule(const Path& path, const Paint& paint, FillRule rule) {
    (void)rule;
    fillPath(path, paint);
  }
  // Round joins and round caps.
  virtual void strokePath(const Path& path, const Paint& paint, double width) = 0;
  // Text in kFontFamily (bold when style.bold), style.size stage units, in the current
  // transform. Both backends place it by the same rule so that a field looks the same
  // everywhere:
  //  - the text is split into lines on '\n'; the line height is ascent + descent of the
  //    font's extents (no line gap);
  //  - each line is aligned left (x = box.x), center (box centre minus half the line's
  //    advance width) or right (box.right() minus the advance width);
  //  - the block is centred vertically: the first baseline is
  //      box centre + (ascent - descent) / 2 - (lines - 1) * lineHeight / 2
  //    and each further line lies one line height below (one line: box centre +
  //    (ascent - descent) / 2);
  //  - text is not clipped to its box and not wrapped.
  virtual void fillText(const std::string& text, const TextStyle& style) = 0;
  // Everything drawn between beginGlow and endGlow gets a soft halo of the glow's colour: the
  // content is drawn to a layer; its alpha, blurred by about glow.blur stage units (three box
  // blurs of a third of it each, at least a pixel), times glow.strength and clamped to 1,
  // tinted with glow.color (whose alpha, clamped to 1, multiplies), is drawn under the content.
  // Glows nest; the current alpha applies to halo and content alike.
  virtual void beginGlow(const Glow& glow) = 0;
  virtual void endGlow() = 0;
  // A backend may keep `draw`'s result as a bitmap, keyed by `key`, and reuse it while
  // `version` stays the same. The default just draws.
  virtual void cached(const void* key, uint64_t version, const Rect& localBounds,
                      const std::function<void()>& draw) {
    (void)key; (void)version; (void)localBounds;
    draw();
  }
};

// Draws one clip and its subtree (its own transform included): its own drawing or text, then
// its children in order, all under its alpha and inside its glow. A masked clip draws only
// inside its mask's stage bounds (the canvas must stand in stage coordinates when the root is
// drawn). Invisible clips, masks, and clips of alpha 0 or scale 0 draw nothing.
void renderClip(const Clip& clip, Canvas& canvas);
// Draws a library drawing in its own coordinates.
void renderDrawing(const Drawing& drawing, Canvas& canvas);
// A drawing of one rectangle of one colour (a backdrop, the black of a fade): renderClip fills
// it straight, never through Canvas::cached, as it is as cheap to fill as a bitmap would be to
// copy, and filled it tells the backend what it covers.
bool plainRect(const Drawing& drawing);

// Whether `path` is one axis-aligned rectangle (four corners in order, closed), and which.
bool pathIsRect(const Path& path, Rect& out);

// The font of the whole game, used by both backends.
inline constexpr const char* kFontFamily = "DejaVu Sans";

}  // namespace plat
