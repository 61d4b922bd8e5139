// The two keypads played with taps on the real art: the grid keypad of "f33" opens on its
// eight starred cells in any order, once its clue has been seen; the path keypad of "f43" comes
// up once the shape board is full and opens on the 24 cells in the order of the path clue. A
// wrong press spoils the attempt until the reset button (path) or a new entry (both).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/puzzle_closeup.h"

namespace escape {
namespace {

using testing::CloseUpGame;

// ---- the grid keypad ------------------------------------------------------------------------

struct Grid : CloseUpGame {
  Grid() : CloseUpGame("f4", "mv37", "f33") {}
  static constexpr const char* kPad = "Symbol25copy4_766";
  plat::Clip* pad() { return find(kPad); }
  ::testing::AssertionResult press(std::initializer_list<int> cells) { return tapAll(kPad, "d", cells); }
};

TEST(GridKeypad, TheEightStarredCellsInAnyOrderOpenItOnTheEighthPressAndOfferTheSquare) {
  Grid g;
  g.s().BabyClue = true;
  ASSERT_TRUE(g.open());
  for (int n = 1; n <= 24; ++n) {
    plat::Clip* cell = g.pad()->child("d" + std::to_string(n));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isPlaying()) << "d" << n << " rests on its frame 1";
    EXPECT_EQ(cell->currentFrame(), 1);
  }
  ASSERT_TRUE(g.press({16, 9, 13, 11, 8, 15, 10}));
  EXPECT_FALSE(g.s().BabyDone);
  EXPECT_EQ(g.pad()->child("d16")->currentFrame(), 2) << "a pressed cell shows it";
  ASSERT_TRUE(g.press({14}));
  EXPECT_TRUE(g.s().BabyDone);
  EXPECT_TRUE(g.locked()) << "input is locked from the solving press";
  EXPECT_FALSE(g.pad()->child("d1")->buttonMode);
  ASSERT_TRUE(g.play("wait 150"));
  EXPECT_EQ(g.pad()->currentFrame(), 1) << "the open animation waits 200 ms";
  ASSERT_TRUE(g.waitFor(Grid::kPad, 10));
  EXPECT_FALSE(g.locked());

  ASSERT_TRUE(g.reenter());
  EXPECT_EQ(g.pad()->currentFrame(), 10) << "solved: shown open at once";
  EXPECT_EQ(g.s().SquareCount, 0);
  ASSERT_TRUE(g.play("tap Symbol25copy4_766.square3\nwait 1500"));
  EXPECT_EQ(g.s().square3Num, 1);
  EXPECT_EQ(g.s().SquareCount, 1);
  EXPECT_TRUE(g.held(13));
  EXPECT_FALSE(g.pad()->child("square3")->visible);
}

// Each row spoils the attempt: it never opens in that stay, and opens after a new entry.
struct Spoiled {
  const char* what;
  std::vector<int> presses;
  bool clueSeenBefore;
};

TEST(GridKeypad, AWrongOrExtraPressOrAnUnseenClueLeavesItShutUntilTheViewIsEnteredAgain) {
  const Spoiled rows[] = {
      {"a wrong cell among the eight", {8, 9, 10, 11, 1, 13, 14, 15, 16}, true},
      {"a right cell pressed twice", {8, 8, 9, 10, 11, 13, 14, 15}, true},
      {"the eight before the clue was seen", {8, 9, 10, 11, 13, 14, 15, 16}, false},
  };
  for (const Spoiled& row : rows) {
    SCOPED_TRACE(row.what);
    Grid g;
    g.s().BabyClue = row.clueSeenBefore;
    ASSERT_TRUE(g.open());
    for (int n : row.presses) ASSERT_TRUE(g.press({n}));
    g.s().BabyClue = true;  // the clue seen meanwhile does not rescue the attempt
    ASSERT_TRUE(g.press({8, 9, 10, 11, 13, 14, 15, 16}));
    ASSERT_TRUE(g.play("wait 500"));
    ASSERT_FALSE(g.s().BabyDone);
    EXPECT_FALSE(g.locked());
    EXPECT_EQ(g.pad()->currentFrame(), 1);

    ASSERT_TRUE(g.reenter());
    EXPECT_EQ(g.pad()->child("d8")->currentFrame(), 1) << "a fresh attempt";
    ASSERT_TRUE(g.press({15, 8, 14, 9, 13, 10, 16, 11}));
    EXPECT_TRUE(g.s().BabyDone);
  }
}

// ---- the path keypad ------------------------------------------------------------------------

// The order of the path clue, as a player reads it off door 12.
constexpr int kOrder[24] = {16, 17, 22, 21, 20, 15, 11, 12, 7, 6, 1, 2, 3, 4, 5, 10, 14, 19, 24, 23, 18, 13, 9, 8};

struct Path : CloseUpGame {
  Path() : CloseUpGame("f1", "mv16", "f43") {}
  plat::Clip* board() { return find("box1"); }
  plat::Clip* cell(int n) { return find("box1.mainclip.c" + std::to_string(n)); }
  ::testing::AssertionResult press(int n) { return play("tap box1.mainclip.c" + std::to_string(n)); }
  ::testing::AssertionResult pressOrder(int from = 0, int to = 24) {
    for (int k = from; k < to; ++k)
      if (auto r = press(kOrder[k]); !r) return r;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult reset() { return play("tap box1.lkresetbtn"); }
  int glowing() {
    int n = 0;
    for (int k = 1; k <= 24; ++k) n += cell(k)->glow.on;
    return n;
  }
};

TEST(PathKeypad, TheFullBoardBecomesTheKeypadAndTheOrderOpensItOnKey3) {
  Path g;
  GameState& s = g.s();
  s.ShapeClue = true;
  for (bool GameState::* f : {&GameState::shape1_hitted, &GameState::shape2_hitted, &GameState::shape3_hitted,
                              &GameState::shape4_hitted, &GameState::shape5_hitted, &GameState::shape6_hitted,
                              &GameState::shape7_hitted, &GameState::shape8_hitted, &GameState::shape9_hitted,
                              &GameState::shape10_hitted, &GameState::shape11_hitted, &GameState::shape12_hitted})
    s.*f = true;
  ASSERT_TRUE(g.toMain());
  g.ads->subtakeInv(38);  // lock1, the last piece
  ASSERT_TRUE(g.play("wait 1500"));
  ASSERT_TRUE(g.enter());
  EXPECT_EQ(g.board()->currentFrame(), 1) << "the shape board";
  EXPECT_EQ(g.find("box1.box2.sh12")->currentFrame(), 2) << "placed pieces shown";
  EXPECT_EQ(g.find("box1.box2.lk1")->currentFrame(), 1);
  ASSERT_TRUE(g.play("drag pannals.content.md38 box1.mchit1\nwait 300"));
  EXPECT_TRUE(s.Shapes_hitted);
  ASSERT_EQ(g.board()->currentFrame(), 2) << "the keypad";
  EXPECT_FALSE(g.board()->isPlaying());
  EXPECT_FALSE(g.find("box1.lkresetbtn")->isPlaying()) << "the reset button rests idle";
  EXPECT_TRUE(g.cell(16)->buttonMode);

  ASSERT_TRUE(g.pressOrder(0, 23));
  EXPECT_EQ(g.glowing(), 23) << "each pressed cell glows";
  EXPECT_FALSE(s.ShapeDone);
  ASSERT_TRUE(g.press(8));
  EXPECT_TRUE(s.ShapeDone);
  EXPECT_TRUE(g.locked());
  EXPECT_FALSE(g.cell(1)->buttonMode);
  EXPECT_FALSE(g.find("box1.lkresetbtn")->buttonMode);
  ASSERT_TRUE(g.play("wait 450"));
  EXPECT_EQ(g.board()->currentFrame(), 2) << "the open animation waits 500 ms";
  EXPECT_TRUE(g.locked());
  ASSERT_TRUE(g.waitFor("box1", 10));
  EXPECT_FALSE(g.locked());

  ASSERT_TRUE(g.reenter());
  EXPECT_EQ(g.board()->currentFrame(), 10) << "solved: shown open at once";
  ASSERT_TRUE(g.play("tap box1.key3\nwait 1500"));
  EXPECT_EQ(s.key3Num, 1);
  EXPECT_TRUE(g.held(45));
  EXPECT_FALSE(g.find("box1.key3")->visible);
}

// Each row spoils one attempt; then the reset button and the full order open it.
struct PathSpoiled {
  const char* what;
  std::vector<int> presses;  // indices into the order; -1: cell 1 out of turn
  bool clue;
};

TEST(PathKeypad, ASpoiledAttemptNeverOpensItUntilTheResetButtonAndTheFullOrder) {
  std::vector<int> wrongInTheMiddle, wrongFirst = {-1}, pressedAgain, full;
  for (int k = 0; k < 24; ++k) {
    full.push_back(k);
    wrongFirst.push_back(k);  // 25 presses: the count runs past the order's end
    wrongInTheMiddle.push_back(k == 12 ? -1 : k);
    pressedAgain.push_back(k == 12 ? 11 : k);
  }
  wrongInTheMiddle.push_back(12);
  const PathSpoiled rows[] = {
      {"the full order before the clue", full, false},
      {"a wrong press in the middle, then the rest", wrongInTheMiddle, true},
      {"a cell pressed twice", pressedAgain, true},
      {"a wrong first press, then the full order", wrongFirst, true},
  };
  for (const PathSpoiled& row : rows) {
    SCOPED_TRACE(row.what);
    Path g;
    g.s().Shapes_hitted = true;
    g.s().ShapeClue = row.clue;
    ASSERT_TRUE(g.open());
    ASSERT_EQ(g.board()->currentFrame(), 2) << "the keypad at once";
    for (int k : row.presses) ASSERT_TRUE(g.press(k < 0 ? 1 : kOrder[k]));
    g.s().ShapeClue = true;
    ASSERT_TRUE(g.pressOrder(0, 1));  // presses go on counting and never pass
    ASSERT_TRUE(g.play("wait 700"));
    EXPECT_FALSE(g.s().ShapeDone);
    EXPECT_EQ(g.board()->currentFrame(), 2);

    ASSERT_TRUE(g.reset());
    EXPECT_EQ(g.glowing(), 0) << "the reset puts out every glow";
    ASSERT_TRUE(g.play("wait 400"));
    EXPECT_EQ(g.find("box1.lkresetbtn")->currentFrame(), 1);
    EXPECT_FALSE(g.find("box1.lkresetbtn")->isPlaying());
    ASSERT_TRUE(g.pressOrder());
    EXPECT_TRUE(g.s().ShapeDone);
  }
}

// The reset starts the counts and the glows again at once: a cell pressed while the button
// still plays counts in the new attempt and keeps its glow.
TEST(PathKeypad, ACellPressedJustAfterTheResetCountsAndStaysLit) {
  Path g;
  g.s().Shapes_hitted = true;
  g.s().ShapeClue = true;
  ASSERT_TRUE(g.open());
  ASSERT_TRUE(g.press(1));
  ASSERT_TRUE(g.pressOrder(0, 3));
  ASSERT_TRUE(g.reset());
  ASSERT_TRUE(g.play("wait 100"));
  ASSERT_TRUE(g.pressOrder(0, 1));
  ASSERT_TRUE(g.play("wait 300"));
  EXPECT_TRUE(g.cell(kOrder[0])->glow.on) << "still lit after the button's delay";
  EXPECT_EQ(g.glowing(), 1);
  ASSERT_TRUE(g.pressOrder(1, 24));
  EXPECT_TRUE(g.s().ShapeDone);
}

}  // namespace
}  // namespace escape
