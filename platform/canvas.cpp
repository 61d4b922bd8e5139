// Drawing the display tree through the Canvas interface. Knows no backend.
#include "platform/canvas.h"

#include <algorithm>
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

bool plainRect(const Drawing& d) {
  if (d.shapes.size() != 1) return false;
  const Shape& s = d.shapes[0];
  Rect r;
  return s.kind == Shape::Kind::Path && s.fill.kind == Paint::Kind::Solid && !(s.stroke.visible() && s.strokeWidth > 0) &&
         pathIsRect(s.path, r);
}

bool pathIsRect(const Path& path, Rect& out) {
  const auto& c = path.cmds;
  if (c.size() != 5 || c[0].op != PathCmd::Op::Move || c[4].op != PathCmd::Op::Close) return false;
  for (int i = 1; i < 4; ++i)
    if (c[i].op != PathCmd::Op::Line) return false;
  Point p0 = c[0].p[0], p1 = c[1].p[0], p2 = c[2].p[0], p3 = c[3].p[0];
  // Sides along the axes in turn, starting along x or along y.
  bool xFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
  bool yFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
  if (!xFirst && !yFirst) return false;
  out = Rect{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
  return out.w > 0 && out.h > 0;
}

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
    if (plainRect(d)) renderDrawing(d, canvas);
    else canvas.cached(&d, 0, d.bounds, [&] { renderDrawing(d, canvas); });
  } else if (clip.kind() == Clip::Kind::Text) {
    if (const TextStyle* style = clip.textStyle(); style && !clip.text.empty())
      canvas.fillText(clip.text, *style);
  }
  for (const auto& child : clip.children()) renderClip(*child, canvas);

  if (clip.glow.on) canvas.endGlow();
  canvas.restore();
}

}  // namespace plat
