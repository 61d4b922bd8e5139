// The hotspot rule on the real art: every hotspot is live until its condition holds, a click
// detaches it and fades to its close-up, and the first door's hotspot chooses at the click.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/stage.h"
#include "scene/hotspots.h"
#include "shell/entry.h"

namespace escape {
namespace {

using plat::PointerEventType;

class Hotspots : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = plat::Library::loadDirectory(ESCAPE_ROOM_ART_DIR);
    ASSERT_TRUE(loaded.library) << loaded.error;
    stage = std::make_unique<plat::Stage>(loaded.library, kMainTimeline);
    ASSERT_TRUE(stage->start());
  }

  // Enters the room view afresh (its hotspots are new objects) and wires it.
  void enter(const std::string& room) {
    stage->root().gotoAndStop(1);
    ASSERT_TRUE(stage->root().gotoAndStop(room)) << room;
    // No frame scripts run here, so the shell's overlays are unscripted: only the room's own
    // art takes the pointer.
    for (const auto& c : stage->root().children())
      if (c->clipClass()) c->mouseEnabled = c->mouseChildren = false;
    wireHotspots(stage->root(), room, state, [this](const std::string& l) { moves.push_back(l); });
  }

  plat::Clip& spot(const std::string& name) {
    plat::Clip* c = stage->root().child(name);
    if (!c) ADD_FAILURE() << "no hotspot " << name << " on the room view";
    return c ? *c : stage->root();
  }

  bool live(const HotspotRow& row) {
    plat::Clip& c = spot(row.name);
    EXPECT_FALSE(c.tabEnabled) << row.name;
    bool wired = c.has(PointerEventType::Click, row.handlerId());
    EXPECT_EQ(c.buttonMode, wired) << row.name << ": pressable exactly when it has its handler";
    return wired;
  }

  // A click as the player makes it: press and release at the centre of the hotspot.
  void click(const std::string& name) {
    plat::Point p = spot(name).stageBounds().centre();
    stage->pointerDown(p.x, p.y);
    stage->pointerUp(p.x, p.y);
  }

  const HotspotRow& row(const std::string& name) {
    for (const HotspotRow& r : hotspotTable())
      if (name == r.name) return r;
    ADD_FAILURE() << "no row " << name;
    return hotspotTable().front();
  }

  std::unique_ptr<plat::Stage> stage;
  GameState state;
  std::vector<std::string> moves;
};

void setCondition(GameState& s, const InertWhen& w, int leaveOut = -1) {
  for (int k = 0; k < int(w.taken.size()); ++k)
    if (w.taken[k] && k != leaveOut) s.*w.taken[k] = 1;
  if (w.done) s.*w.done = true;
}

// Every row: live at the start, a click makes one move to its close-up and detaches it; live
// while any field of its condition is missing; inert (no handler, a click does nothing) once
// the whole condition holds.
TEST_F(Hotspots, EveryRowIsLiveUntilItsConditionHoldsThenInert) {
  for (const HotspotRow& r : hotspotTable()) {
    SCOPED_TRACE(r.name);
    state = GameState{};
    moves.clear();
    enter(r.room);
    ASSERT_TRUE(live(r));
    click(r.name);
    click(r.name);  // the second click finds the handler gone
    EXPECT_EQ(moves, std::vector<std::string>{r.opens});
    EXPECT_FALSE(spot(r.name).has(PointerEventType::Click, r.handlerId()));

    for (int k = 0; k < int(r.inert.taken.size()); ++k) {
      if (!r.inert.taken[k]) continue;
      state = GameState{};
      setCondition(state, r.inert, k);
      enter(r.room);
      EXPECT_TRUE(live(r)) << "field " << k << " still missing";
    }

    state = GameState{};
    setCondition(state, r.inert);
    moves.clear();
    enter(r.room);
    bool never = !r.inert.done && !r.inert.taken[0];
    EXPECT_EQ(live(r), never);
    click(r.name);
    EXPECT_EQ(moves.size(), never ? 1u : 0u);
  }
}

// The same cases written out by what the player has done, independent of the table's rows.
TEST_F(Hotspots, PartialProgressKeepsHotspotsLive) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> progress;
    std::vector<const char*> live, inert;
  };
  const std::vector<Case> cases = {
      {"rope taken, stick still there", [](GameState& s) { s.ropeNum = 1; }, {"mv5"}, {}},
      {"rope and stick taken", [](GameState& s) { s.ropeNum = s.stick1Num = 1; }, {}, {"mv5"}},
      {"three apples of four",
       [](GameState& s) { s.redapple1Num = s.redapple2Num = s.greenapple1Num = 1; }, {"mv8"}, {}},
      {"two number pieces of three", [](GameState& s) { s.num7Num = s.num5Num = 1; }, {"mv28"}, {}},
      {"circle taken, number piece left", [](GameState& s) { s.circle1Num = 1; }, {"mv40"}, {}},
      {"spot puzzle's box open, key 2 still inside", [](GameState& s) { s.Spot_Done = true; },
       {"mv9"}, {"mv_9"}},
      {"key 2 taken", [](GameState& s) { s.Spot_Done = true; s.key2Num = 1; }, {}, {"mv9", "mv_9"}},
      {"clues seen, puzzles unsolved",
       [](GameState& s) { s.FlowerClue = s.MatClue = s.BabyClue = s.BinocularClue = s.TimeClue =
                              s.LightClue = s.ShapeClue = true; },
       {"mv24", "mv25", "mv35", "mv7", "mv33", "mv15", "mv36", "mv10"}, {}},
      {"swap stage solved", [](GameState& s) { s.FlowerDone = s.MatDone = true; },
       {"mv10"}, {"mv24", "mv25"}},
      {"tile puzzle solved", [](GameState& s) { s.Mat_Done = true; }, {}, {"mv10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state = GameState{};
    c.progress(state);
    for (const char* n : c.live) { enter(row(n).room); EXPECT_TRUE(live(row(n))) << n; }
    for (const char* n : c.inert) { enter(row(n).room); EXPECT_FALSE(live(row(n))) << n; }
  }
}

TEST_F(Hotspots, WithEverythingDoneOnlyTheFirstDoorAndTheExitStayLive) {
  for (const HotspotRow& r : hotspotTable()) setCondition(state, r.inert);
  for (const HotspotRow& r : hotspotTable()) {
    enter(r.room);
    bool expected = std::string(r.name) == "mv4" || std::string(r.name) == "mv23";
    EXPECT_EQ(live(r), expected) << r.name;
  }
}

// The first door's hotspot reads key1_hitted at the click, not when the room was wired.
TEST_F(Hotspots, FirstDoorChoosesItsTargetAtTheClick) {
  enter("main");
  click("mv4");
  state.key1_hitted = true;
  enter("main");
  click("mv4");
  state.key1_hitted = false;
  enter("main");
  state.key1_hitted = true;  // the door opens while "main" is shown
  click("mv4");
  EXPECT_EQ(moves, (std::vector<std::string>{"f8", "f1", "f1"}));
}

// The room items: shown and clickable until taken, hidden on every later entry of their room.
TEST_F(Hotspots, RoomItemsAreOfferedUntilTakenThenHidden) {
  for (const RoomItemRow& r : roomItemTable()) {
    SCOPED_TRACE(r.name);
    std::vector<int> taken;
    auto take = [&](const RoomItemRow& row, plat::Clip& object) {
      taken.push_back(row.item);
      state.*row.taken = 1;
      object.visible = false;
    };
    state = GameState{};
    enter(r.room);
    wireRoomItems(stage->root(), r.room, state, take);
    plat::Clip& object = spot(r.name);
    EXPECT_TRUE(object.visible && object.buttonMode);
    EXPECT_FALSE(object.tabEnabled);
    click(r.name);
    EXPECT_EQ(taken, std::vector<int>{r.item});
    enter(r.room);
    wireRoomItems(stage->root(), r.room, state, take);
    EXPECT_FALSE(spot(r.name).visible);
    EXPECT_FALSE(spot(r.name).has(plat::PointerEventType::Click, r.handler));
    // Without a pickup to hand it to, an item not yet taken is shown but offers nothing.
    state = GameState{};
    enter(r.room);
    wireRoomItems(stage->root(), r.room, state, {});
    EXPECT_TRUE(spot(r.name).visible);
    EXPECT_FALSE(spot(r.name).buttonMode);
    click(r.name);
  }
}

TEST(ClueViews, EachSetsItsOwnFlagOnlyAndOtherViewsNone) {
  GameState s;
  markClueSeen("f12", s);
  markClueSeen("main", s);
  EXPECT_FALSE(s.FlowerClue || s.MatClue || s.BabyClue);
  markClueSeen("f13", s);
  EXPECT_TRUE(s.MatClue);
  EXPECT_FALSE(s.FlowerClue || s.BabyClue);
  markClueSeen("f11", s);
  markClueSeen("f32", s);
  markClueSeen("f11", s);  // seen again: stays true
  EXPECT_TRUE(s.FlowerClue && s.MatClue && s.BabyClue);
}

TEST(CloseUps, EachHasOneRoomAndRoomsHaveNone) {
  for (int n = 5; n <= 45; ++n)
    EXPECT_NE(roomOfCloseUp("f" + std::to_string(n)), "") << "f" << n;
  EXPECT_EQ(roomOfCloseUp("f9"), "f1");
  EXPECT_EQ(roomOfCloseUp("f45"), "f2");
  for (const char* room : {"main", "f1", "f2", "f3", "f4", "f46"}) EXPECT_EQ(roomOfCloseUp(room), "");
}

}  // namespace
}  // namespace escape
