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
      plat::PlacedDrawing p = queue_.back();
      queue_.pop_back();
      if (canvas.prepare(*p.drawing, root.localMatrix() * p.toClass)) return true;
    }
    if (nextView_ >= views_.size()) return false;
    int frame = cls->frameOf(views_[nextView_++]);
    if (frame <= 0) continue;
    queue_ = plat::drawingsOnEntry(stage.library(), *cls, frame);
    std::reverse(queue_.begin(), queue_.end());  // the view's backdrop, drawn first, comes first
  }
}

}  // namespace web
