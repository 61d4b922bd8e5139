// The arrow buttons and where each leads. One table of moves (rows in the house's order:
// right, left, then the down arrow of every close-up, grouped by the room it returns to) and
// one lookup. A press whose current label has no row does nothing at all.
#pragma once
#include <span>
#include <string_view>

namespace escape {

enum class Arrow { Right, Left, Up, Down };

struct ArrowInfo {
  Arrow arrow;
  const char* instance;  // on the main timeline, frames 4 to 49
  const char* handler;   // the press handler's name, also its id
};
// Right_btn, Left_btn, Up_btn, Down_btn in that order.
std::span<const ArrowInfo> arrowButtons();

struct ArrowMove {
  Arrow arrow;
  const char* from;  // current label
  const char* to;    // target of the fade move
};
std::span<const ArrowMove> arrowMoves();

// The target of `arrow` pressed on the view `label`; null when no row matches (the up arrow
// has none at all).
const char* arrowTarget(Arrow arrow, std::string_view label);

}  // namespace escape
