/*
 * Walks the placement tree depth first, multiplying transforms on the way down and appending to
 * one shared vector, so a placed class's drawings land where its placement falls in the order.
 */
#include "platform/entry_drawings.h"

namespace plat {

namespace {

void collect(const Library& library, const ClipClass& cls, int frame, const Matrix& toOuter, int depth,
             std::vector<PlacedDrawing>& out) {
  if (depth > Library::kMaxNesting) return;  // the loader refuses deeper art; this only guards
  for (const auto& layer : cls.layers) {
    for (const Placement& p : layer) {
      if (!p.spans(frame)) continue;
      Keyframe k = p.at(frame);
      if (k.alpha <= 0 || k.scaleX == 0 || k.scaleY == 0) continue;
      // The placement's matrix stands on the right, so a point passes through it before toOuter.
      Matrix m = toOuter * Matrix::compose(k.x, k.y, k.scaleX, k.scaleY, k.rotation);
      if (p.kind == Placement::Kind::Drawing) {
        // A ref the library cannot find is skipped silently.
        if (const Drawing* d = library.findDrawing(p.ref)) out.push_back({d, m});
      } else if (p.kind == Placement::Kind::Class) {
        if (const ClipClass* child = library.findClass(p.ref)) collect(library, *child, 1, m, depth + 1, out);
      }
    }
  }
}

}  // namespace

std::vector<PlacedDrawing> drawingsOnEntry(const Library& library, const ClipClass& cls, int frame) {
  std::vector<PlacedDrawing> out;
  // The entered class counts as level 1 of kMaxNesting.
  collect(library, cls, frame, Matrix{}, 1, out);
  return out;
}

}  // namespace plat
