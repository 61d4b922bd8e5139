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
  virtual void fillPath(const Path& path, const Paint& paint) = 0;
  virtual void strokePath(const Path& path, const Paint& paint, double width) = 0;
  virtual void fillText(const std::string& text, const TextStyle& style) = 0;
  // Everything drawn between beginGlow and endGlow gets a soft halo of the glow's colour.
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

// Draws one clip and its subtree (its own transform included).
void renderClip(const Clip& clip, Canvas& canvas);
// Draws a library drawing in its own coordinates.
void renderDrawing(const Drawing& drawing, Canvas& canvas);

// The font of the whole game, used by both backends.
inline constexpr const char* kFontFamily = "DejaVu Sans";

}  // namespace plat
