// Drawing the stage: kept apart so that code which never draws links without a canvas.
#include "platform/canvas.h"
#include "platform/stage.h"

namespace plat {

void Stage::render(Canvas& canvas) const {
  if (root_) renderClip(*root_, canvas);
}

}  // namespace plat
