// The input lock and the fade move between views.
//
// Input lock: the main timeline takes no pointer input itself and passes none to the clips
// under it. It is a plain switch, not a count: one unlock ends any number of locks, and any
// clip may end a lock that another set. Timers, tweens, playback and stage-wide releases go on.
//
// Fade move to a label: lock, show the overlay `BlackTween`, and 200 ms later unlock, play the
// overlay's fade from its frame 2 and go to the label. Nothing cancels the delay.
#pragma once
#include <string>

#include "platform/stage.h"

namespace escape {

inline constexpr double kFadeDelayMs = 200;

void lockInput(plat::Clip& main);    // DisabledFunc
void unlockInput(plat::Clip& main);  // EnabledFunc
bool inputLocked(const plat::Clip& main);

void fadeMove(plat::Stage& stage, const std::string& label);

// The overlay clip Symbol10_88: frame 1 takes no pointer input and stops; frame 5 stops.
void registerFadeOverlay(plat::Stage& stage);

}  // namespace escape
