// The drop rules: what happens when a dragged item is released over the scene or the open
// inspection panel. One ordered table of 50 rules; the first that matches uses the item.
//
// A scene rule needs the panel closed, its view shown and `mchit1` of the view's `box1` (or of
// the clip at `target` below it) hit by the dragged picture; a panel rule needs the panel on
// its frame and `mchit1` of the panel's `box1` hit. Both may further need the target at a
// label, a flag still false and a slot still empty. The effects set a flag and move the target
// (or the slot) on; the ending says what becomes of the dragged item.
#pragma once
#include <span>

#include "inventory/pickups.h"
#include "shell/game_state.h"

namespace escape {

enum class Move { Goto, Play };  // goes to the label and stops there; plays on from it

enum class Ending {
  Consume,    // the item leaves the bar
  Rope,       // quiet; the rope stays for its next use, or leaves after the third
  Binocular,  // quiet; the binocular flies back 5700 ms later
  Slot,       // quiet; the piece flies back, and the kind leaves the bar once used up
};

// The checks run a little after a drop, when a group of slots may have been completed.
enum class Check { None, Numbers, Fruitsticks, Apples, Shapes };
// The made item whose icon shows the pieces placed so far.
enum class Pieces { None, Numbers, Fruitsticks, Apples };

struct DropRule {
  int item;
  const char* view;      // a scene rule's view; null for a panel rule
  int panelFrame;        // a panel rule's frame; 0 for a scene rule
  const char* target;    // the clip below box1 that holds mchit1 and moves ("" for box1 itself)
  const char* at;        // the target must be at this label (null: any)
  bool GameState::* unused;  // this flag must still be false (null: none)
  const char* slot;      // this slot must be on frame 1; the slot is what moves (to frame 2)
  bool GameState::* sets;
  Move move;
  const char* label;     // where the target goes (slots go to frame 2)
  Ending ending;
  Pieces pieces = Pieces::None;
  Check check = Check::None;
};

std::span<const DropRule> dropRules();

// Slots live in the panel's box1, or in `box2` of the shape board's box1.
inline constexpr const char* kShapeSlotHolder = "box2";

// The completion checks: when every flag of a group is set, the group flag is set and, if the
// group's clip is still shown, it moves on from "a2".
struct CheckRow {
  Check check;
  const char* name;
  int delayMs;
  std::span<bool GameState::* const> flags;
  bool GameState::* sets;
  int panelFrame;       // the group's panel frame, or 0 for the view
  const char* view;     // the group's view ("f43") when it is not in the panel
  Move move;
  bool releasesPress;   // clears the press latch (the apples)
};
const CheckRow& checkRow(Check c);

}  // namespace escape
