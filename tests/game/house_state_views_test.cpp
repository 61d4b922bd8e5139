// State views on the real art: each is created at frame 1 and jumps along its chain of
// labels to the current state, each state reached only through the ones before it, and hides
// its items exactly when taken. The drop-target places lock input while they animate.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/stage.h"
#include "scene/state_views.h"
#include "shell/entry.h"
#include "tests/game/house_progress.h"

namespace escape {
namespace {

class StateViews : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = plat::Library::loadDirectory(ESCAPE_ROOM_ART_DIR);
    ASSERT_TRUE(loaded.library) << loaded.error;
    stage = std::make_unique<plat::Stage>(loaded.library, kMainTimeline);
    registerStateViews(*stage, state, {[this] { locks.push_back(true); },
                                       [this] { locks.push_back(false); }, {}, {}});
    ASSERT_TRUE(stage->start());
    stage->root().stop();  // no frame scripts here: keep the main timeline still
  }

  // A fresh state view, as a room view's entry makes it.
  plat::Clip& fresh(const char* cls) {
    if (last) stage->root().removeChild(*last);
    last = stage->root().addChild(cls, "view");
    if (!last) ADD_FAILURE() << "no class " << cls;
    return last ? *last : stage->root();
  }

  std::unique_ptr<plat::Stage> stage;
  GameState state;
  std::vector<bool> locks;
  plat::Clip* last = nullptr;
};

// The frames of a row that have a chain condition, in chain order.
std::vector<const StateFrame*> chain(const StateViewRow& row) {
  std::vector<const StateFrame*> out;
  for (const StateFrame& f : row.frames)
    if (f.frame && f.when) out.push_back(&f);
  return out;
}

TEST_F(StateViews, EachChainIsReachedOnlyThroughTheStatesBeforeIt) {
  for (const StateViewRow& row : stateViewTable()) {
    SCOPED_TRACE(row.cls);
    auto steps = chain(row);
    state = GameState{};
    plat::Clip& start = fresh(row.cls);
    EXPECT_EQ(start.currentFrame(), 1);
    EXPECT_FALSE(start.isPlaying());
    // Any later condition alone leaves the view on frame 1: the chain starts at the first.
    for (size_t k = 1; k < steps.size(); ++k) {
      state = GameState{};
      state.*steps[k]->when = true;
      EXPECT_EQ(fresh(row.cls).currentFrame(), 1) << "only condition " << k;
    }
    // The first k conditions reach the k-th state, and the view rests there.
    state = GameState{};
    for (size_t k = 0; k < steps.size(); ++k) {
      state.*steps[k]->when = true;
      plat::Clip& v = fresh(row.cls);
      EXPECT_EQ(v.currentLabel(), steps[k]->next) << "after condition " << k;
      EXPECT_FALSE(v.isPlaying());
    }
  }
}

// Every item a row hides, on the frame that holds it: shown while not taken, hidden once taken,
// each independently of the others (the apple place in any combination of its four apples).
TEST_F(StateViews, ItemsAreHiddenExactlyWhenTaken) {
  for (const StateViewRow& row : stateViewTable()) {
    SCOPED_TRACE(row.cls);
    for (const StateFrame& f : row.frames) {
      if (!f.frame || !f.hide[0].taken) continue;
      int items = 0;
      while (items < int(f.hide.size()) && f.hide[items].taken) ++items;
      for (int mask = 0; mask < (1 << items); ++mask) {
        state = GameState{};
        for (const StateFrame* s : chain(row)) state.*s->when = true;  // reach the item's frame
        for (int k = 0; k < items; ++k)
          if (mask & (1 << k)) state.*f.hide[k].taken = 1;
        plat::Clip& v = fresh(row.cls);
        ASSERT_EQ(v.currentFrame(), f.frame);
        for (int k = 0; k < items; ++k) {
          const HideWhenTaken& h = f.hide[k];
          plat::Clip* item = h.child[0] ? v.child(h.child) : &v;
          ASSERT_NE(item, nullptr) << "no child " << h.child;
          EXPECT_EQ(item->visible, !(mask & (1 << k))) << h.child << " mask " << mask;
        }
      }
    }
  }
}

TEST_F(StateViews, TheWellShowsHowFarItsFourItemsWereUsed) {
  state.rope1_hitted = state.bucket_hitted = state.hook_hitted = true;
  EXPECT_EQ(fresh("khjkhjlhjl_79").currentLabel(), "a5");
  state.stone1_hitted = true;
  EXPECT_EQ(fresh("khjkhjlhjl_79").currentLabel(), "a7");
  EXPECT_TRUE(fresh("khjkhjlhjl_79").child("keybox")->visible);
  state.keyboxNum = 1;
  EXPECT_FALSE(fresh("khjkhjlhjl_79").child("keybox")->visible);
}

TEST_F(StateViews, TheShapeBoardShowsEachPlacedPieceBeforeAllArePlaced) {
  state.shape3_hitted = state.shape10_hitted = state.lock1_hitted = true;
  plat::Clip& board = fresh("j_290");
  EXPECT_EQ(board.currentFrame(), 1);
  plat::Clip* box2 = board.child("box2");
  ASSERT_NE(box2, nullptr);
  for (const ShapeMarker& m : shapeMarkerTable()) {
    plat::Clip* marker = box2->child(m.child);
    ASSERT_NE(marker, nullptr) << m.child;
    bool placed = std::string(m.child) == "sh3" || std::string(m.child) == "sh10" ||
                  std::string(m.child) == "lk1";
    EXPECT_EQ(marker->currentFrame(), placed ? 2 : 1) << m.child;
  }
  for (const ShapeMarker& m : shapeMarkerTable()) state.*m.placed = true;
  state.Shapes_hitted = true;
  EXPECT_EQ(fresh("j_290").currentLabel(), "a2");  // the path keypad replaces the board
  state.ShapeDone = true;
  EXPECT_EQ(fresh("j_290").currentLabel(), "a4");
}

// A state view only jumps: after its entry nothing in it plays, neither the view nor a child
// (a shape-board marker left playing would flicker between empty and placed), at the start of
// a game, part way and with every flag the rows read set. The drop targets too rest on entry.
TEST_F(StateViews, NothingInAStateViewPlaysAfterItsEntry) {
  GameState all;
  doEverything(all);
  GameState some;
  some.shape2_hitted = some.lock1_hitted = true;
  std::function<void(plat::Clip&, std::vector<std::string>&)> playing = [&](plat::Clip& c, auto& out) {
    if (c.isPlaying() && c.totalFrames() > 1) out.push_back(c.path());
    for (const auto& k : c.children()) playing(*k, out);
  };
  for (const GameState& s : {GameState{}, some, all}) {
    for (const StateViewRow& row : stateViewTable()) {
      state = s;
      plat::Clip& v = fresh(row.cls);
      std::vector<std::string> moving;
      playing(v, moving);
      EXPECT_TRUE(moving.empty()) << row.cls << ": " << ::testing::PrintToString(moving);
    }
  }
}

TEST_F(StateViews, TheExitAndTheTimeClueNeverTouchInputOrClues) {
  state.rope3_hitted = state.turner_hitted = true;
  state.round1_hitted = state.blackpaper_hitted = true;
  state.open11 = state.open12 = true;
  for (const char* cls : {"fjfjhj_495", "hkl_534", "fjhgjkghk_284", "asdrasr_609"}) {
    plat::Clip& v = fresh(cls);
    EXPECT_EQ(v.currentFrame(), v.totalFrames()) << cls << " rests on its last state";
    stage->advance(1000);
  }
  EXPECT_TRUE(locks.empty());
  EXPECT_FALSE(state.gameStatus || state.TimeClue || state.LightClue || state.ShapeClue);
}

// The jug and lid places lock input while their drop animation plays and rest on "a3"; the
// ladder place plays to its end, starts again and stops on "a2". Entered again afterwards, each
// jumps to its end state with no animation and no lock.
TEST_F(StateViews, DropTargetsAnimateOnceUnderTheInputLock) {
  struct Case { const char* cls; bool GameState::* used; const char* rest; bool locks; };
  for (const Case& c : {Case{"Symbol122_746", &GameState::jug_hitted, "a3", true},
                        Case{"Symbol112_779", &GameState::lid_hitted, "a3", true},
                        Case{"Symbol57_739", &GameState::ladder1_hitted, "a2", false}}) {
    SCOPED_TRACE(c.cls);
    state = GameState{};
    locks.clear();
    plat::Clip& place = fresh(c.cls);
    EXPECT_EQ(place.currentFrame(), 1);
    state.*c.used = true;  // the drop rule sets the flag, then plays the clip
    place.gotoAndPlay("a2");
    stage->advance(place.totalFrames() * 1000.0 / stage->fps() + 500);
    EXPECT_EQ(place.currentLabel(), c.rest);
    EXPECT_FALSE(place.isPlaying());
    const std::vector<bool> expected = c.locks ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(locks, expected);
    locks.clear();
    EXPECT_EQ(fresh(c.cls).currentLabel(), c.rest);
    EXPECT_TRUE(locks.empty());
  }
}

}  // namespace
}  // namespace escape
