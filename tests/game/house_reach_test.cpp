// The hotspots on the running game, as a player's finger finds them: in every room view a tap
// at a hotspot's centre reaches that hotspot, it is big enough to touch, no arrow or top button
// lies over any part of it (nor over a room item), and each state view in the room lies under
// the hotspot that opens the close-up holding the clip it mirrors; a hotspot that goes inert
// once items are taken names the items shown under it. Checked at the start of a game and with
// everything done (every state view on its last state).
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "scene/hotspots.h"
#include "scene/state_views.h"
#include "scene/views.h"
#include "tests/game/house_progress.h"
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

// What lives through all views over the scene: the arrows, the top buttons, the clock and the
// inventory bar.
constexpr const char* kButtons[] = {"Right_btn", "Left_btn",  "Up_btn",    "Down_btn", "walk_btn",
                                    "pause_btn", "rateBtn",   "timer_txt", "pannals"};

bool overlap(const plat::Rect& a, const plat::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void clearOfButtons(plat::Clip& main, const char* target) {
  plat::Rect b = main.child(target)->stageBounds();
  for (const char* name : kButtons) {
    plat::Clip* button = main.child(name);
    if (button && button->visible) {
      EXPECT_FALSE(overlap(button->stageBounds(), b)) << name << " lies over " << target;
    }
  }
}

bool holdsClass(const plat::Clip& c, const std::string& cls) {
  if (c.className() == cls) return true;
  for (const auto& k : c.children())
    if (holdsClass(*k, cls)) return true;
  return false;
}

TEST(HouseReach, EveryHotspotIsReachedAtItsCentreClearOfTheButtonsAndOverItsObject) {
  for (bool done : {false, true}) {
    SCOPED_TRACE(done ? "everything done" : "start of a game");
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    if (done) doEverything(g.ads->s);
    plat::Clip& main = g.stage->root();
    std::set<std::pair<std::string, std::string>> mirrored;  // (close-up clip, close-up)
    std::map<const HotspotRow*, std::vector<int GameState::*>> itemsUnder;  // items shown under it
    for (std::string room : {"main", "f1", "f2", "f3", "f4"}) {
      main.gotoAndStop(std::string_view("f5"));
      main.gotoAndStop(std::string_view(room));  // entered afresh, its scripts run
      for (const HotspotRow& r : hotspotTable()) {
        if (room != r.room) continue;
        plat::Clip* spot = main.child(r.name);
        ASSERT_NE(spot, nullptr) << r.name;
        plat::Rect b = spot->stageBounds();
        EXPECT_EQ(g.stage->hitTest(b.centre()), spot) << r.name << " is covered at its centre";
        EXPECT_GE(std::min(b.w, b.h), 44.0) << r.name << " is too small to touch";
        clearOfButtons(main, r.name);
      }
      for (const RoomItemRow& r : roomItemTable()) {
        plat::Clip* item = main.child(r.name);
        if (room != r.room || !item || !item->visible) continue;
        EXPECT_EQ(g.stage->hitTest(item->stageBounds().centre()), item) << r.name << " is covered";
        clearOfButtons(main, r.name);
      }
      for (const StateViewRow& row : stateViewTable()) {
        if (room != row.view || !row.closeUpClip[0]) continue;
        const plat::Clip* view = nullptr;
        for (const auto& c : main.children())
          if (c->className() == row.cls) view = c.get();
        ASSERT_NE(view, nullptr) << row.cls << " in " << room;
        if (view->stageBounds().w <= 0) continue;  // an item-only view whose item is taken
        plat::Clip* hit = g.stage->hitTest(view->stageBounds().centre());
        const HotspotRow* over = nullptr;
        for (const HotspotRow& r : hotspotTable())
          if (hit && room == r.room && hit->name() == r.name) over = &r;
        EXPECT_NE(over, nullptr) << row.cls << " lies under no hotspot of " << room;
        if (!over) continue;
        mirrored.insert({row.closeUpClip, over->opens});
        for (const StateFrame& f : row.frames)
          for (const HideWhenTaken& h : f.hide)
            if (h.taken) itemsUnder[over].push_back(h.taken);
      }
    }
    // A hotspot that goes inert once items are taken names exactly the items that the state
    // views under it show lying in its close-up.
    for (const HotspotRow& r : hotspotTable()) {
      if (done || r.inert.done || !r.inert.taken[0]) continue;
      std::vector<int GameState::*> named, shown = itemsUnder[&r];
      for (int GameState::* f : r.inert.taken)
        if (f) named.push_back(f);
      EXPECT_EQ(named.size(), shown.size()) << r.name;
      for (int GameState::* f : named)
        EXPECT_NE(std::find(shown.begin(), shown.end(), f), shown.end()) << r.name << " goes inert on an item not shown under it";
    }
    // The close-up that the covering hotspot opens holds the clip the state view mirrors.
    for (const auto& [clip, closeUp] : mirrored) {
      main.gotoAndStop(std::string_view(closeUp));
      EXPECT_TRUE(holdsClass(main, clip)) << closeUp << " holds no " << clip;
    }
  }
}

}  // namespace
}  // namespace escape
