// The game as the front ends see it: which clip class is the main timeline, at what frame
// rate it plays, and how to build the game on a stage before the stage starts.
#pragma once
#include <memory>

#include "platform/game.h"
#include "platform/services.h"
#include "platform/stage.h"

namespace escape {

inline constexpr const char* kMainTimeline = "MainTimeline";
double frameRate();

// Registers every frame script on `stage` and returns the game; the caller then calls
// stage.start(). `services` must outlive the game; the stores it opens from then on write
// what they have to say about their medium to its console.
std::unique_ptr<plat::Game> createGame(plat::Stage& stage, plat::Services& services);

}  // namespace escape
