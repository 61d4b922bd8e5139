// A house with everything done, for the tests that look at the rooms' last states: every flag
// that the hotspots and the state views read, raised.
#pragma once
#include "scene/hotspots.h"
#include "scene/state_views.h"

namespace escape {

inline void doEverything(GameState& s) {
  for (const HotspotRow& r : hotspotTable()) {
    for (int GameState::* f : r.inert.taken)
      if (f) s.*f = 1;
    if (r.inert.done) s.*r.inert.done = true;
  }
  for (const StateViewRow& row : stateViewTable())
    for (const StateFrame& f : row.frames) {
      if (f.when) s.*f.when = true;
      for (const HideWhenTaken& h : f.hide)
        if (h.taken) s.*h.taken = 1;
    }
  for (const ShapeMarker& m : shapeMarkerTable()) s.*m.placed = true;
}

}  // namespace escape
