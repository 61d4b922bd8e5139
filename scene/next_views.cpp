/*
 * Scans the hotspot table, then the arrow table, for rows of the given view and gathers their
 * targets.
 */
#include "scene/next_views.h"

#include <algorithm>

#include "scene/arrows.h"
#include "scene/hotspots.h"

namespace escape {

std::vector<std::string> nextViews(std::string_view label, const GameState& state) {
  std::vector<std::string> out;
  // A null target adds nothing; a view reached twice keeps its first place.
  auto add = [&](const char* view) {
    if (view && std::find(out.begin(), out.end(), view) == out.end()) out.emplace_back(view);
  };
  for (const HotspotRow& h : hotspotTable())
    if (label == h.room && !h.inert.holds(state)) add(h.target(state));
  for (const ArrowMove& m : arrowMoves())
    if (label == m.from) add(m.to);
  return out;
}

}  // namespace escape
