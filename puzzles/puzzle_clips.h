// Small steps shared by the puzzle clips of the keypads, the arrangements, the clock and the
// spots: children named by a prefix and a number, arming and disarming a pressable child,
// the bounding-area overlap by which places are recognised, the entry of a solved puzzle, and a
// clip's own input switch.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "inventory/controls.h"
#include "inventory/inventory.h"
#include "platform/clip.h"
#include "scene/state_views.h"

namespace escape::puzzle {

// "d" and 8 make "d8".
inline std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

inline plat::Clip* numberedChild(const plat::Clip* holder, std::string_view prefix, int n) {
  return holder ? holder->child(numbered(prefix, n)) : nullptr;
}

// Out of the focus order, pressable, and `fn` on `type` under the handler's name.
inline void arm(plat::Clip& c, plat::PointerEventType type, const char* id, std::function<void(plat::Clip&)> fn) {
  c.tabEnabled = false;
  c.buttonMode = true;
  c.on(type, id, [fn = std::move(fn)](plat::PointerEvent& e) { fn(*e.currentTarget); });
}

inline void disarm(plat::Clip& c, plat::PointerEventType type, const char* id) {
  c.buttonMode = false;
  c.off(type, id);
}

// The bounding-rectangle overlap test in stage coordinates.
inline bool overlaps(const plat::Clip* a, const plat::Clip* b) {
  return a && b && a->stageBounds().intersects(b->stageBounds());
}

// A puzzle clip is entered stopped, and once its puzzle is solved it stands on its open label
// and is not set up again: true then.
inline bool enteredSolved(plat::Clip& clip, bool solved, const char* open) {
  clip.stop();
  if (solved) clip.gotoAndStop(std::string_view(open));
  return solved;
}

// A clip's own pointer switches (for itself and its children), apart from the game's lock.
inline void ownInput(plat::Clip& c, bool on) {
  c.mouseEnabled = on;
  c.mouseChildren = on;
}

}  // namespace escape::puzzle
