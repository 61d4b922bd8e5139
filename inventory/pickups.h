// Pickups: every place where the player takes an item, the containers that exist only to yield
// one, and the take-away operations by which the game takes an item out of the bar again.
//
// One pickup table (kPickups, rows in item order) read by one offering rule and one taking
// rule; the containers are rows of the state-view kind (scene/state_views.h) whose resting
// frames offer what the pickup table places there; the take-away operations are rows too.
#pragma once
#include <array>
#include <span>

#include "scene/state_views.h"
#include "shell/game_state.h"

namespace escape {

enum class TakeAway {
  None, Rope, Stick, Keybox, Pyramid, Square, Binocular, Cone, Book, Stone, Letter, Circle,
  Number, Card, Fruitstick, Fruitsticks, Apple, Apples,
};

struct PickupRow {
  int item;
  const char* object;   // instance name of the object
  const char* cls;      // the clip class holding it; null: a child of the controller
  const char* view;     // the view where it lies (documentation, and the controller's objects)
  const char* handler;  // the handler's name, the id it is attached under
  int GameState::* taken;
  int frame;            // the frame of `cls` on which it is offered (1 for the controller's)
  TakeAway first = TakeAway::None;  // taken out of the bar before the item flies in
};
std::span<const PickupRow> pickupTable();

// A take-away operation: each item of the row leaves the bar by the removal step, a counted
// kind only when none is held or all its slots are filled.
struct TakeAwayRow {
  TakeAway op;
  const char* name;
  std::array<int, 2> items;  // second 0 when the row takes one item
};
std::span<const TakeAwayRow> takeAwayTable();
const TakeAwayRow& takeAwayRow(TakeAway op);

// The containers of the pickups: frame 1 follows the flags to the state reached, the frames
// of their animations lock and unlock input, and the resting frame offers the object.
std::span<const StateViewRow> containerTable();

}  // namespace escape
