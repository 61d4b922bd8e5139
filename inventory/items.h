// The item table: the 46 items of the game, indexed by item number. The number is the item's
// identity everywhere: its bar icon "md" N, frame N of the flying picture `called`, the drop
// rules and the inspection panel. Every other table refers to items by number; this is the
// one list of them.
#pragma once
#include <span>
#include <string>

#include "shell/game_state.h"

namespace escape {

enum class ItemKind {
  Single,   // one object, taken once (its field guards the object)
  Counted,  // several pieces share one icon with a count (the counted kinds)
  Made,     // made in the inspection panel from pieces
};

struct ItemRow {
  int n;
  const char* name;
  ItemKind kind;
  int GameState::* taken;  // the field set when taken (counted kinds: null, see their pieces)
  int counter;             // row of the counted-kinds table, -1 for other items
  const char* takenAt;     // where the player finds it
  const char* usedAt;      // where it is used, or how it leaves the bar
};

inline constexpr int kItems = 46;

std::span<const ItemRow> itemTable();
// The row of item n (1..46); null for any other number.
const ItemRow* item(int n);
std::string iconName(int n);  // "md" followed by n

}  // namespace escape
