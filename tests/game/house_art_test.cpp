// The clip library against every class, frame, label and instance name the house's tables
// address, so that art and code cannot drift apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/library.h"
#include "tests/game/art_library.h"
#include "scene/arrows.h"
#include "scene/hotspots.h"
#include "scene/state_views.h"
#include "scene/views.h"
#include "shell/entry.h"

namespace escape {
namespace {

class HouseArt : public ArtLibraryTest {
 protected:
  static const plat::ClipClass* cls(const std::string& name) {
    const plat::ClipClass* c = lib->findClass(name);
    if (!c) ADD_FAILURE() << "no class " << name;
    return c;
  }
  static int frameOfView(const std::string& label) { return cls(kMainTimeline)->frameOf(label); }
};

TEST_F(HouseArt, EveryHotspotStandsOnItsRoomView) {
  const plat::ClipClass& main = *cls(kMainTimeline);
  for (const HotspotRow& r : hotspotTable()) {
    int f = frameOfView(r.room);
    ASSERT_GT(f, 0) << r.room;
    const plat::Placement* p = placed(main, r.name, f);
    ASSERT_NE(p, nullptr) << r.name << " on " << r.room;
    EXPECT_EQ(p->first, f) << r.name << " exists only on its own frame";
    EXPECT_EQ(p->last, f) << r.name;
    EXPECT_GT(frameOfView(r.opens), 0) << r.opens;
  }
}

// The room-item names of the room views (their pickup is wired by the room script).
TEST_F(HouseArt, TheRoomItemsLieInTheirRooms) {
  const plat::ClipClass& main = *cls(kMainTimeline);
  for (auto [item, room] : {std::pair{"stone1", "main"}, {"book", "f3"}, {"jug", "f4"}})
    EXPECT_NE(placed(main, item, frameOfView(room)), nullptr) << item;
}

TEST_F(HouseArt, EveryStateViewHasItsFramesLabelsAndChildrenAndStandsInItsView) {
  const plat::ClipClass& main = *cls(kMainTimeline);
  for (const StateViewRow& row : stateViewTable()) {
    SCOPED_TRACE(row.cls);
    const plat::ClipClass* c = cls(row.cls);
    if (!c) continue;
    for (const StateFrame& f : row.frames) {
      if (!f.frame) continue;
      EXPECT_LE(f.frame, c->frames);
      if (f.label) {
        EXPECT_EQ(c->frameOf(f.label), f.frame) << f.label;
      }
      if (f.next) {
        EXPECT_GT(c->frameOf(f.next), 0) << "no label " << f.next;
      }
      for (const HideWhenTaken& h : f.hide) {
        if (h.taken && h.child[0]) {
          EXPECT_NE(placed(*c, h.child, f.frame), nullptr) << h.child;
        }
      }
      if (f.markers) {
        const plat::Placement* holder = placed(*c, f.markers->holder, 1);
        ASSERT_NE(holder, nullptr);
        const plat::ClipClass* box2 = cls(holder->ref);
        for (const ShapeMarker& m : f.markers->markers) {
          const plat::Placement* marker = box2 ? placed(*box2, m.child, 1) : nullptr;
          ASSERT_NE(marker, nullptr) << m.child;
          EXPECT_GE(cls(marker->ref)->frames, 2) << m.child << " needs its placed frame";
        }
      }
    }
  }
  // Where each stands: a room view for the state views, box1 of a close-up for the drop
  // targets (in "f39" inside box1.box2.box3), and the single apples inside the apple place.
  for (const StateViewRow& row : stateViewTable()) {
    SCOPED_TRACE(row.cls);
    int f = frameOfView(row.view);
    bool found = false;
    for (const auto& layer : main.layers)
      for (const plat::Placement& p : layer) found |= p.ref == row.cls && p.spans(f);
    if (!found && row.closeUpClip[0] == 0) {
      std::string holder = placed(main, "box1", f) ? placed(main, "box1", f)->ref : "";
      for (const char* inner : {"box2", "box3"})
        if (const plat::ClipClass* h = lib->findClass(holder))
          if (const plat::Placement* p = placed(*h, inner, 1)) holder = p->ref;
      found = holder == row.cls;
      const plat::ClipClass* apples = lib->findClass("hlhlhkl_57");
      for (const auto& layer : apples ? apples->layers : decltype(main.layers){})
        for (const plat::Placement& p : layer) found |= p.ref == row.cls;
    }
    EXPECT_TRUE(found) << "not placed in " << row.view;
  }
}

// Each state view mirrors a clip that stands in a close-up of its own room (directly or as a
// child of what stands there, like the spot puzzle's key box).
TEST_F(HouseArt, EveryStateViewMirrorsAClipInACloseUpOfItsRoom) {
  const plat::ClipClass& main = *cls(kMainTimeline);
  std::function<bool(const plat::ClipClass&, const std::string&, int)> holds =
      [&](const plat::ClipClass& c, const std::string& target, int depth) {
        for (const auto& layer : c.layers)
          for (const plat::Placement& p : layer) {
            if (p.kind != plat::Placement::Kind::Class) continue;
            if (p.ref == target) return true;
            if (depth > 0 && holds(*cls(p.ref), target, depth - 1)) return true;
          }
        return false;
      };
  for (const StateViewRow& row : stateViewTable()) {
    if (!row.closeUpClip[0]) continue;
    std::string where;
    for (int n = 5; n <= 45 && where.empty(); ++n) {
      std::string label = "f" + std::to_string(n);
      int f = frameOfView(label);
      for (const auto& layer : main.layers)
        for (const plat::Placement& p : layer)
          if (p.kind == plat::Placement::Kind::Class && p.spans(f) &&
              (p.ref == row.closeUpClip || holds(*cls(p.ref), row.closeUpClip, 1)))
            where = label;
    }
    ASSERT_FALSE(where.empty()) << row.closeUpClip << " stands in no close-up";
    EXPECT_EQ(roomOfCloseUp(where), row.view) << row.cls << " mirrors " << row.closeUpClip << " of " << where;
  }
}

// The shell's tables address the same art: every view label, the arrows living through all
// views, and each close-up's down arrow back to the room of the hotspot that opens it.
TEST_F(HouseArt, ViewsAndArrowsAgreeWithTheHotspots) {
  const plat::ClipClass& main = *cls(kMainTimeline);
  for (const std::string& label : viewLabels()) EXPECT_GT(frameOfView(label), 0) << label;
  for (const ArrowInfo& a : arrowButtons()) {
    const plat::Placement* p = placed(main, a.instance, kFirstViewFrame);
    ASSERT_NE(p, nullptr) << a.instance;
    EXPECT_TRUE(p->spans(kLastViewFrame)) << a.instance << " is one object through all views";
  }
  int downs = 0;
  for (const ArrowMove& m : arrowMoves()) {
    if (m.arrow != Arrow::Down) continue;
    ++downs;
    EXPECT_EQ(roomOfCloseUp(m.from), m.to) << m.from;
  }
  EXPECT_EQ(downs, 41);
}

}  // namespace
}  // namespace escape
