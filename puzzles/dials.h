// The dial puzzles and the clue clips that unlock them.
//
// A dial puzzle is a row of dials d1 ... d5; a click turns a dial one frame on, and after each
// turn the puzzle tests whether every dial shows one of its target frames and every clue it
// needs has been found elsewhere in the house. A dial on its last frame goes round to its first. A pass takes the clue's item out of the bar, locks input, marks the
// puzzle done, disarms the dials and 200 ms later plays the solve from "a2"; the unlock frame
// frees input and the reward frame "a3" offers the reward (the pickup table knows the object).
// A solved puzzle shows its reward frame at once on every later showing. Dial positions live
// only in the clip: every showing starts them on frame 1, stopped.
//
// The flower box's dials are the first stage of the flower-and-mat puzzle: its "a3" is the
// swap board, whose frames belong to that puzzle.
//
// A clue clip shows a clue and sets its clue flag when its last animation ends. Its frame 1
// rebuilds the state reached from the item-use flags of the drops that drive it (a paper laid,
// a slot filled); those in the inspection panel also change their item's bar icon.
//
// Tables: dialPuzzleTable, clueClipTable; one rule each (registerDialPuzzles, puzzles/dials.cpp).
#pragma once
#include <array>
#include <span>

#include "inventory/pickups.h"
#include "scene/state_views.h"
#include "shell/game_state.h"

namespace escape {

struct DialTarget {
  const char* dial = nullptr;  // null: an unused entry at the tail of a row
  std::array<int, 2> frames{};  // the accepted frames (second 0: one); both show one symbol
};

struct DialPuzzleRow {
  const char* name;
  const char* cls;
  const char* view;     // the close-up it stands in
  const char* arm;      // the arm operation: CardFun ...
  const char* test;     // the test after each turn: CardFunDone ...
  const char* reward;   // the reward's handler in the pickup table (null: the next stage follows)
  std::array<DialTarget, 5> dials;
  std::array<bool GameState::*, 2> clues;  // all needed (null: unused)
  std::array<TakeAway, 2> removes;         // taken out of the bar on a pass, in order
  bool GameState::* done;
  int unlockFrame;
  int rewardFrame;      // "a3"; 0 where the frame belongs to the next stage (the flower box)
  int rewardItem;       // 0: none
};

std::span<const DialPuzzleRow> dialPuzzleTable();

// One clip that shows a clue. Its frames' scripts are rows of the state-view kind (stop, lock
// and unlock, slots, bar icon, jump by flag); `clueFrame` also sets `clue`, and where
// `backTo` is given the clip then returns there (the view through the binocular replays with
// every use).
struct ClueClipRow {
  const char* cls;
  const char* shownIn;  // a close-up, or "panel N"
  bool GameState::* clue;
  int clueFrame;
  int backTo;           // 0: rests on the clue frame
  std::array<StateFrame, 8> frames;  // frame 1 first; unused tail entries have frame 0
};

std::span<const ClueClipRow> clueClipTable();

}  // namespace escape
