// The counted kinds: pieces of seven kinds share one bar icon with the number of pieces held
// (three pyramids, squares, cones and circles for the shape board, two fruit sticks, two red
// and two green apples). One table, read by one set of operations on the inventory; the
// pieces themselves are rows of the pickup table (inventory/pickups.h).
#pragma once
#include <array>
#include <span>

#include "inventory/pickups.h"
#include "shell/game_state.h"

namespace escape {

struct CountedKind {
  int item;
  const char* kind;
  int GameState::* count;                   // pieces held now (one lower while one is dragged)
  std::array<bool GameState::*, 3> slots;   // the slots the kind fills (null tail)
  TakeAway takeAway;                        // run after a piece is placed
  // The names the kind's operations go by: text, lower, raise, and the three steps of the
  // showcase flight of a further piece.
  const char *text, *lower, *raise, *flight1, *flight2, *flight3;
};

std::span<const CountedKind> countedKinds();
const CountedKind* countedKind(int item);  // null for an item that is not counted

// The take-away condition of a kind: none held, or every slot of the kind filled.
bool kindUsedUp(const CountedKind& k, const GameState& s);

}  // namespace escape
