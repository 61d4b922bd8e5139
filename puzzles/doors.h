// The doors of the house: door 1 between "main" and "f1", the book's cover in the inspection
// panel, and ten doors in close-ups, each hiding an object or a clue.
//
// A door keeps its state in one flag of the game state. Each showing starts the clip on frame
// 1, which jumps straight to the open frame when the flag is set and otherwise arms the door's
// pressable leaf. A click on the leaf sets the flag and plays the opening, input locked from
// frame 2 to the door's unlock frame; the open frame offers what lies inside (the pickup table
// knows the object) and may set a clue flag or a bar icon. Door 1 is opened only by key 1 on
// its lock (a drop rule plays it); its open frame arms the way into room "f1". The book's cover
// has no animation: a click turns it straight to its open frame.
//
// One table (doorTable), one rule (registerDoors in puzzles/doors.cpp).
#pragma once
#include <span>

#include "scene/state_views.h"
#include "shell/game_state.h"

namespace escape {

struct DoorRow {
  int door;                  // 1 to 12
  const char* cls;           // the door's clip class
  const char* view;          // where it stands: a close-up, or "panel 6" for the book's cover
  bool GameState::* flag;    // open2 ... open12; door 1 follows key1_hitted
  const char* arm;           // the arm operation (door 1: open1Fun, on its open frame)
  const char* leaf;          // the pressable child (open2door ...; door 1: open1door)
  const char* handler;       // the leaf's click handler (open2doorfun ...)
  bool opensByClick;         // false: door 1, opened by key 1 on its lock
  int unlockFrame;           // input locked from frame 2 to here; 0: no animation, no lock
  int openFrame;             // "a3" where the clip has labels
  int item;                  // what the open frame offers (0: nothing)
  bool GameState::* clue;    // set each time the open frame is shown (null: none)
  IconFrame icon;            // a bar icon the open frame sets (the book: md19 to frame 2)
  const char* leadsTo;       // the room view the open door leads to (door 1), or null
};

std::span<const DoorRow> doorTable();

}  // namespace escape
