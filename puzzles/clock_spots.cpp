#include "puzzles/puzzles.h"

namespace escape {

// Not built yet: the clips of this subject play as the art draws them.
void registerClockAndSpots(const Controls&, Inventory&) {}

}  // namespace escape
