// The game's sounds: one table of the moments of play that make a sound and the effect of the
// art (art/sounds.json) each makes. A wrong move on a puzzle makes none: a dial turned or a
// keypad cell pressed toward a wrong answer, a refused tile or pick, a wrong clock; only the
// solve is heard.
#pragma once
#include <span>

#include "platform/sounds.h"

namespace escape {

enum class Cue { Control, Fade, Take, Place, Return, Open, Press, Solve, Clue, Exit, Final };

struct CueRow {
  Cue cue;
  const char* effect;  // a sound of the art
};

std::span<const CueRow> cueTable();
const char* effectOf(Cue cue);
// The moment's effect on `bank` (none: silence).
inline void playCue(plat::SoundBank* bank, Cue cue) {
  if (bank) bank->play(effectOf(cue));
}

}  // namespace escape
