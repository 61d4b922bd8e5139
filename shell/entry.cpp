// How the front ends create the game: the controller registers every frame script on the
// stage and is the game the runner reads fields from.
#include "shell/entry.h"

#include "shell/ads.h"

namespace escape {

// 50 frames a second: the splash's 273 frames of animation play in about five and a half
// seconds after its fixed five-second wait, and the fades and door animations stay brisk.
double frameRate() { return 50; }

std::unique_ptr<plat::Game> createGame(plat::Stage& stage, plat::Services& services) {
  return std::make_unique<Ads>(stage, services);
}

}  // namespace escape
