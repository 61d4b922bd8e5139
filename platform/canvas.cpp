// Drawing the display tree through the Canvas interface. Knows no backend.
#include "platform/canvas.h"

#include <cmath>

namespace plat {

namespace {

// A transform that squashes everything to a line or a point (a scale of 0) or holds a NaN
// draws nothing, and some backends refuse to take it.
bool drawable(const Matrix& m) {
  double det = m.a * m.d - m.b * m.c;
  return std::isfinite(det) && std::isfinite(m.tx) && std::isfinite(m.ty) && std::fabs(det) > 1e-12;
}

// Limits drawing to the mask's stage bounds. The canvas stands in `clip`'s coordinates; the
// mask's bounds are in stage coordinates, so step back to the stage for the rectangle.
void applyMask(const Clip& clip, const Clip& mask, Canvas& canvas) {
  Rect bounds = mask.stageBounds();
  Matrix toStage = clip.stageMatrix();
  if (bounds.empty() || !drawable(toStage)) {
    canvas.clipRect(Rect{0, 0, 0, 0});  // an empty mask hides everything
    return;
  }
  canvas.transform(toStage.inverse());
  canvas.clipRect(bounds);
  canvas.transform(toStage);
}

}  // namespace

void renderDrawing(const Drawing& drawing, Canvas& canvas) {
  for (const Shape& shape : drawing.shapes) {
    if (shape.kind == Shape::Kind::Text) {
      canvas.fillText(shape.text, shape.textStyle);
      continue;
    }
    if (shape.fill.visible()) canvas.fillPathWithRule(shape.path, shape.fill, shape.fillRule);
    if (shape.stroke.visible() && shape.strokeWidth > 0)
      canvas.strokePath(shape.path, shape.stroke, shape.strokeWidth);
  }
}

void renderClip(const Clip& clip, Canvas& canvas) {
  // A mask shapes another clip and is never drawn itself.
  if (!clip.visible || clip.isMask() || clip.alpha <= 0) return;
  Matrix local = clip.localMatrix();
  if (!drawable(local)) return;

  canvas.save();
  canvas.transform(local);
  if (const Clip* mask = clip.mask()) applyMask(clip, *mask, canvas);
  if (clip.alpha < 1) canvas.multiplyAlpha(clip.alpha);
  if (clip.glow.on) canvas.beginGlow(clip.glow);

  if (clip.kind() == Clip::Kind::Drawing && clip.drawing()) {
    // Library drawings never change: the drawing itself is the key, its version stays 0.
    const Drawing& d = *clip.drawing();
    canvas.cached(&d, 0, d.bounds, [&] { renderDrawing(d, canvas); });
  } else if (clip.kind() == Clip::Kind::Text) {
    if (const TextStyle* style = clip.textStyle(); style && !clip.text.empty())
      canvas.fillText(clip.text, *style);
  }
  for (const auto& child : clip.children()) renderClip(*child, canvas);

  if (clip.glow.on) canvas.endGlow();
  canvas.restore();
}

}  // namespace plat
