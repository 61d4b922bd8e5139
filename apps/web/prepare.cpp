#include "apps/web/prepare.h"

#include <algorithm>

namespace web {

bool Preparer::step(const plat::Stage& stage, const plat::Game& game, Canvas2D& canvas) {
  const plat::Clip& root = stage.root();
  const plat::ClipClass* cls = root.clipClass();
  if (!cls) return false;
  if (canvas.warmAhead()) return true;
  if (std::string label = root.currentLabel(); label != label_ || canvas.drops() != drops_) {
    label_ = label;
    drops_ = canvas.drops();
    views_ = game.nextViews();
    nextView_ = 0;
    queue_.clear();
    canvas.endAhead();
  }
  for (;;) {
    while (!queue_.empty()) {
      const plat::PlacedDrawing& p = queue_.back();
      const Canvas2D::Ahead made = canvas.prepare(*p.drawing, root.localMatrix() * p.toClass);
      if (made == Canvas2D::Ahead::Begun) return true;  // the same drawing at the next step
      queue_.pop_back();
      if (made == Canvas2D::Ahead::Made) return true;
    }
    if (nextView_ >= views_.size()) return false;
    int frame = cls->frameOf(views_[nextView_++]);
    if (frame <= 0) continue;
    queue_ = plat::drawingsOnEntry(stage.library(), *cls, frame);
    std::reverse(queue_.begin(), queue_.end());  // the view's backdrop, drawn first, comes first
  }
}

}  // namespace web
