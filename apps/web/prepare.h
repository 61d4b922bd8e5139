// Between frames, the bitmaps of the views the player can reach next (the game names them)
// are made ahead, one at a time, so that entering a view draws no drawing for the first time.
#pragma once
#include <string>
#include <vector>

#include "apps/web/canvas2d.h"
#include "platform/entry_drawings.h"
#include "platform/game.h"
#include "platform/stage.h"

namespace web {

class Preparer {
 public:
  // One step: has the browser rasterise the bitmap made last, or makes one (or the canvas of
  // a large one); false when there is none left to make for where the game is now.
  bool step(const plat::Stage& stage, const plat::Game& game, Canvas2D& canvas);

 private:
  std::string label_;                        // where the game was when the list was made
  uint64_t drops_ = 0;                       // the canvas's drops then
  std::vector<std::string> views_;           // the views to prepare, in order
  size_t nextView_ = 0;
  std::vector<plat::PlacedDrawing> queue_;   // of the view being prepared, last first
};

}  // namespace web
