// The tile wheel of "f14" and the flower row of "f12" played with taps on the real art. The
// wheel is solved from the art's start by sliding tiles into the empty slot, and opens only
// once the flower row is finished; the row is finished by swapping neighbouring pieces, only
// once its clue has been seen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/puzzle_closeup.h"

namespace escape {
namespace {

using testing::CloseUpGame;

// ---- the tile wheel ---------------------------------------------------------------------------

// Slot presses that bring every tile home from the art's start (3 1 2 5 8 6 4 7 round the
// ring, the hub empty): each press slides the tile of that slot into the empty one.
const std::vector<int> kWheelSolution = {1, 2, 3, 9, 5, 6, 7, 8, 9, 6, 5, 4, 9};

struct Wheel : CloseUpGame {
  Wheel() : CloseUpGame("f2", "mv18", "f14") {}
  static constexpr const char* kPuzzle = "Symbol221_733";
  plat::Clip* puzzle() { return find(kPuzzle); }
  plat::Clip* tile(int k) { return find(std::string(kPuzzle) + ".mainclip.mc" + std::to_string(k)); }
  // A press on a slot, then the slide's time.
  ::testing::AssertionResult slide(int slot) {
    return play("tap Symbol221_733.mainclip.hit" + std::to_string(slot) + "\nwait 550");
  }
  ::testing::AssertionResult slideAll(const std::vector<int>& slots) {
    for (int n : slots)
      if (auto r = slide(n); !r) return r;
    return ::testing::AssertionSuccess();
  }
  std::vector<std::pair<double, double>> places() {
    std::vector<std::pair<double, double>> out;
    for (int k = 1; k <= 8; ++k) out.emplace_back(tile(k)->x, tile(k)->y);
    return out;
  }
};

TEST(TileWheel, SolvedFromItsStartItOpensOnTheSquareOnceTheFlowerRowIsDone) {
  Wheel g;
  g.s().MatDone = true;
  ASSERT_TRUE(g.open());
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(g.tile(k)->isPlaying()) << "mc" << k;
  ASSERT_TRUE(g.slideAll({kWheelSolution.begin(), kWheelSolution.end() - 1}));
  EXPECT_FALSE(g.s().Mat_Done);
  ASSERT_TRUE(g.play("tap Symbol221_733.mainclip.hit9\nwait 450"));
  EXPECT_FALSE(g.s().Mat_Done) << "tested when the slide ends";
  EXPECT_FALSE(g.locked()) << "no lock while a tile slides";
  ASSERT_TRUE(g.play("wait 100"));
  EXPECT_TRUE(g.s().Mat_Done);
  EXPECT_TRUE(g.locked());
  EXPECT_FALSE(g.find("Symbol221_733.mainclip.hit1")->buttonMode);
  ASSERT_TRUE(g.play("wait 400"));
  EXPECT_EQ(g.puzzle()->currentFrame(), 1) << "the open animation waits 500 ms";
  ASSERT_TRUE(g.waitFor(Wheel::kPuzzle, 12));
  EXPECT_FALSE(g.locked());
  ASSERT_TRUE(g.play("tap Symbol221_733.square1\nwait 1500"));
  EXPECT_EQ(g.s().square1Num, 1);
  EXPECT_EQ(g.s().SquareCount, 1);
  EXPECT_TRUE(g.held(13));
}

TEST(TileWheel, TheEmptySlotAndABlockedTileDoNothingAndAnyRingTileEntersAnEmptyHub) {
  Wheel g;
  ASSERT_TRUE(g.open());
  const auto start = g.places();
  ASSERT_TRUE(g.slide(9));
  EXPECT_EQ(g.places(), start) << "the empty hub";
  ASSERT_TRUE(g.slide(4));
  auto moved = g.places();
  EXPECT_NE(moved, start) << "slot 4's tile goes into the hub";
  EXPECT_EQ(g.tile(5)->x, 0);
  EXPECT_EQ(g.tile(5)->y, 0);
  ASSERT_TRUE(g.slide(4));
  EXPECT_EQ(g.places(), moved) << "slot 4 is empty now";
  ASSERT_TRUE(g.slide(1));
  EXPECT_EQ(g.places(), moved) << "slot 1's neighbours 2, 8 and the hub are all taken";
  ASSERT_TRUE(g.slide(3));
  EXPECT_NE(g.places(), moved) << "slot 3 is next to the empty slot 4";
}

TEST(TileWheel, ASolvedWheelWithoutTheFlowerRowStaysShutAndStartsOverOnTheNextEntry) {
  Wheel g;
  ASSERT_TRUE(g.open());
  const auto start = g.places();
  ASSERT_TRUE(g.slideAll(kWheelSolution));
  EXPECT_FALSE(g.s().Mat_Done);
  EXPECT_FALSE(g.locked());
  EXPECT_EQ(g.puzzle()->currentFrame(), 1);
  g.s().MatDone = true;  // finished meanwhile: the wheel tests only at a slide's end
  ASSERT_TRUE(g.play("wait 600"));
  EXPECT_FALSE(g.s().Mat_Done);

  ASSERT_TRUE(g.reenter());
  EXPECT_EQ(g.places(), start) << "the tiles are back where the art puts them";
  ASSERT_TRUE(g.slideAll(kWheelSolution));
  EXPECT_TRUE(g.s().Mat_Done);
}

// ---- the flower row ---------------------------------------------------------------------------

// Neighbour swaps that order the art's start row (3 6 1 8 2 7 4 5).
const std::vector<std::pair<int, int>> kRowSolution = {{2, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {1, 2},
                                                       {3, 4}, {5, 6}, {6, 7}, {2, 3}, {4, 5}, {5, 6}};

struct Row : CloseUpGame {
  Row() : CloseUpGame("f1", "mv10", "f12") {}
  static constexpr const char* kBoard = "xcgcgxcgSymbol70_731";
  plat::Clip* board() { return find(kBoard); }
  plat::Clip* piece(int k) { return find(std::string(kBoard) + ".s" + std::to_string(k)); }
  // The swap board: the dial stage done, the board shown.
  ::testing::AssertionResult openBoard() {
    s().FlowerDone = true;
    if (auto r = open(); !r) return r;
    return waitFor(kBoard, 16);
  }
  ::testing::AssertionResult pick(int position) {
    return play("tap xcgcgxcgSymbol70_731.hit" + std::to_string(position));
  }
  ::testing::AssertionResult swap(int a, int b) {
    if (auto r = pick(a); !r) return r;
    if (auto r = pick(b); !r) return r;
    return play("wait 550");
  }
  ::testing::AssertionResult swapAll(const std::vector<std::pair<int, int>>& pairs) {
    for (auto [a, b] : pairs)
      if (auto r = swap(a, b); !r) return r;
    return ::testing::AssertionSuccess();
  }
  std::vector<double> places() {
    std::vector<double> out;
    for (int k = 1; k <= 8; ++k) out.push_back(piece(k)->x);
    return out;
  }
  int lit() {
    int n = 0;
    for (int k = 1; k <= 8; ++k) n += piece(k)->glow.on;
    return n;
  }
};

TEST(FlowerRow, NeighbourSwapsFinishItOnTheLastSwapWithoutAnAnimation) {
  Row g;
  g.s().MatClue = true;
  ASSERT_TRUE(g.openBoard());
  const double at1 = g.find("xcgcgxcgSymbol70_731.hit1")->x;
  ASSERT_TRUE(g.pick(2));
  EXPECT_EQ(g.lit(), 1);
  ASSERT_TRUE(g.pick(3));
  EXPECT_EQ(g.lit(), 2);
  EXPECT_FALSE(g.locked()) << "a swap takes only the board's own input";
  EXPECT_FALSE(g.board()->mouseChildren);
  ASSERT_TRUE(g.play("wait 550"));
  EXPECT_TRUE(g.board()->mouseChildren);
  EXPECT_EQ(g.lit(), 0);
  ASSERT_TRUE(g.swapAll({kRowSolution.begin() + 1, kRowSolution.end() - 1}));
  EXPECT_FALSE(g.s().MatDone);
  ASSERT_TRUE(g.swap(5, 6));
  EXPECT_TRUE(g.s().MatDone);
  EXPECT_EQ(g.piece(1)->x, at1);
  EXPECT_FALSE(g.locked());
  EXPECT_EQ(g.board()->currentFrame(), 16) << "no animation: the board stays";
  EXPECT_FALSE(g.find("xcgcgxcgSymbol70_731.hit1")->buttonMode);

  ASSERT_TRUE(g.reenter());
  ASSERT_TRUE(g.waitFor(Row::kBoard, 17)) << "finished on the next entry";
}

TEST(FlowerRow, PicksThatAreNotNeighboursMoveNothingAndGoDarkAfter200Ms) {
  const std::pair<int, int> rows[] = {{1, 8}, {3, 3}, {2, 5}};
  for (auto [a, b] : rows) {
    SCOPED_TRACE(std::to_string(a) + " then " + std::to_string(b));
    Row g;
    g.s().MatClue = true;
    ASSERT_TRUE(g.openBoard());
    const auto start = g.places();
    ASSERT_TRUE(g.pick(a));
    ASSERT_TRUE(g.pick(b));
    EXPECT_EQ(g.lit(), a == b ? 1 : 2);
    ASSERT_TRUE(g.play("wait 150"));
    EXPECT_GT(g.lit(), 0);
    ASSERT_TRUE(g.play("wait 100"));
    EXPECT_EQ(g.lit(), 0);
    ASSERT_TRUE(g.play("wait 500"));
    EXPECT_EQ(g.places(), start);
    EXPECT_TRUE(g.board()->mouseChildren);
  }
}

// What is lit is what is picked: a first pick made while the last pair is still lit puts that
// pair out at once and stays lit itself.
TEST(FlowerRow, AQuickFirstPickStaysLitAndTheNextPickSwapsIt) {
  Row g;
  ASSERT_TRUE(g.openBoard());
  ASSERT_TRUE(g.pick(1));
  ASSERT_TRUE(g.pick(8));
  ASSERT_TRUE(g.play("wait 50"));
  ASSERT_TRUE(g.pick(2));
  EXPECT_EQ(g.lit(), 1);
  ASSERT_TRUE(g.play("wait 300"));
  EXPECT_EQ(g.lit(), 1) << "the first pick's glow outlives the last pair's delay";
  EXPECT_TRUE(g.piece(6)->glow.on) << "piece 6 starts on position 2";
  const double from = g.piece(6)->x;
  ASSERT_TRUE(g.pick(3));
  ASSERT_TRUE(g.play("wait 550"));
  EXPECT_GT(g.piece(6)->x, from);
}

TEST(FlowerRow, AnOrderFinishedBeforeTheClueStaysUnsolvedAndStartsOverAfterTheClue) {
  Row g;
  ASSERT_TRUE(g.openBoard());
  const auto start = g.places();
  ASSERT_TRUE(g.swapAll(kRowSolution));
  EXPECT_FALSE(g.s().MatDone);
  EXPECT_TRUE(g.find("xcgcgxcgSymbol70_731.hit1")->buttonMode);

  // The clue seen in "f13", then back to the row.
  g.main().gotoAndStop(std::string_view("f3"));
  ASSERT_TRUE(g.play("tap mv25\nwait 300\nexpect-label f13"));
  EXPECT_TRUE(g.s().MatClue);
  ASSERT_TRUE(g.enter());
  ASSERT_TRUE(g.waitFor(Row::kBoard, 16));
  EXPECT_EQ(g.places(), start) << "the row starts over";
  ASSERT_TRUE(g.swapAll(kRowSolution));
  EXPECT_TRUE(g.s().MatDone);
}

}  // namespace
}  // namespace escape
