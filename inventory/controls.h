// What the item modules need of the controller: the stage with its clock, the game state, the
// input lock, the debug console and the sounds of play. The modules reach clips only through
// the instance names placed on the main timeline's frames (`pannals`, `panel`, `called`, `box1` ...).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/stage.h"
#include "shell/game_state.h"
#include "shell/sound_cues.h"

namespace escape {

struct Controls {
  plat::Stage& stage;
  GameState& s;
  std::function<void()> lock, unlock;           // DisabledFunc, EnabledFunc
  std::function<void(const std::string&)> log;  // a debug line behind the console's tag
  plat::SoundBank* sounds = nullptr;            // where the moments of play are heard

  void sound(Cue cue) const { playCue(sounds, cue); }

  plat::Clip& main() const { return stage.root(); }
  plat::Clip* onMain(std::string_view name) const { return stage.root().child(name); }
};

}  // namespace escape
