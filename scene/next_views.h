// The views a player can reach from a view in one move: the close-ups its live hotspots open,
// then the views its arrows lead to. The web front end prepares their pictures while the
// player looks at this one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/game_state.h"

namespace escape {

std::vector<std::string> nextViews(std::string_view label, const GameState& state);

}  // namespace escape
