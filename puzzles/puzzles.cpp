/*
 * Registers the five puzzle groups in turn, all sharing the same controls and inventory.
 */
#include "puzzles/puzzles.h"

namespace escape {

void registerPuzzles(const Controls& c, Inventory& items) {
  registerDoors(c, items);
  registerDialPuzzles(c, items);
  registerKeypads(c, items);
  registerArrangements(c, items);
  registerClockAndSpots(c, items);
}

}  // namespace escape
