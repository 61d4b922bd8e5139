// The puzzles of the house: doors and containers, the dial puzzles with their clue clips, the
// two keypads, the tile wheel and the flower-and-mat swap, the clock and the spot search. Each
// subject is one file with its tables and the one rule that reads them, registered here.
//
// They are registered before the items' scripts: a frame a puzzle scripts itself (a door's open
// frame, a puzzle's reward frame) offers its object from its own row (StateFrame::offer), and
// the pickups then leave that frame alone.
#pragma once
#include "inventory/controls.h"
#include "inventory/inventory.h"

namespace escape {

void registerPuzzles(const Controls& c, Inventory& items);

void registerDoors(const Controls& c, Inventory& items);          // puzzles/doors.cpp
void registerDialPuzzles(const Controls& c, Inventory& items);    // puzzles/dials.cpp
void registerKeypads(const Controls& c, Inventory& items);        // puzzles/keypads.cpp
void registerArrangements(const Controls& c, Inventory& items);   // puzzles/arrangements.cpp
void registerClockAndSpots(const Controls& c, Inventory& items);  // puzzles/clock_spots.cpp

}  // namespace escape
