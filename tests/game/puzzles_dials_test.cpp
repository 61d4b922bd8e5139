// The dial puzzles and their clues on the real art, played as a player plays them: each dial
// turns one frame a tap; every accepted arrangement solves a puzzle once its clues are found
// and nothing else does; a solve takes the clue's item out of the bar, locks input, marks the
// puzzle done and disarms the dials, plays 200 ms later and ends offering the reward; a solved
// puzzle shows its reward at once. Each clue flag comes only from the clip that shows the clue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/puzzles_play.h"

namespace escape {
namespace {

using plat::PointerEventType;
using testing::PuzzleGame;
using testing::span;

struct DialCase {
  const char* name;
  const char* room;
  const char* hotspot;
  const char* view;
  const char* clip;
  std::vector<std::vector<int>> accepted;  // per dial d1, d2 ...
  std::vector<const char*> clues;
  std::vector<int> removed;                // items the solve takes out of the bar
  const char* done;
  int unlock, reward;
  const char* child;                       // the reward (null: the swap board follows)
  int item;
  const char* taken;
  PointerEventType trigger;
};

constexpr auto kClick = PointerEventType::Click;
constexpr auto kPress = PointerEventType::Press;

const DialCase kDials[] = {
    {"card", "f3", "mv34", "f31", "Symbol101_764", {{4}, {3}, {2}, {1, 5}}, {"CardClue"}, {36},
     "CardDone", 10, 11, "round1", 37, "round1Num", kClick},
    {"symbol", "f3", "mv30", "f25", "Symbol113_752", {{1, 5}, {3}, {2}, {4}}, {"SymbolClue"}, {26},
     "SymbolDone", 9, 10, "lid", 27, "lidNum", kClick},
    {"letter and number", "f3", "mv32", "f28", "Symbol144_756", {{7}, {8}, {5}, {1, 10}, {9}},
     {"LetterClue", "NumberClue"}, {35, 28}, "LetterNumberDone", 9, 10, "clockhand", 32, "clockhandNum", kClick},
    {"apple", "f4", "mv41", "f41", "Symbol156_784", {{4}, {1, 5}, {2}, {3}}, {"AppleClue"}, {44},
     "AppleDone", 11, 12, "pyramid3", 12, "pyramid3Num", kPress},
    {"light", "f4", "mv38", "f35", "Symbol224_767", {{4}, {6}, {3}, {2}, {8}}, {"LightClue"}, {},
     "LightDone", 9, 10, "cone3", 18, "cone3Num", kPress},
    {"binocular", "f2", "mv21", "f37", "Symbol236_774", {{4}, {5}, {1, 6}, {2}, {3}}, {"BinocularClue"}, {17},
     "BinocularDone", 9, 10, "lock1", 38, "lock1Num", kClick},
    {"book", "f2", "mv19", "f18", "Symbol82_741", {{5}, {6}, {7}, {3}}, {"BookClue"}, {19},
     "BookDone", 12, 13, "cone1", 18, "cone1Num", kPress},
    {"flower", "f1", "mv10", "f12", "xcgcgxcgSymbol70_731", {{3, 7}, {4, 6}, {4, 6}, {3, 7}, {4, 6}},
     {"FlowerClue"}, {}, "FlowerDone", 15, 16, nullptr, 0, nullptr, kClick},
};

std::string dial(const DialCase& p, size_t i) { return std::string(p.clip) + ".d" + std::to_string(i + 1); }

// Every arrangement of accepted frames, one frame per dial.
std::vector<std::vector<int>> arrangements(const DialCase& p) {
  std::vector<std::vector<int>> out{{}};
  for (const auto& frames : p.accepted) {
    std::vector<std::vector<int>> next;
    for (const auto& partial : out)
      for (int f : frames) {
        next.push_back(partial);
        next.back().push_back(f);
      }
    out = next;
  }
  return out;
}

void findClues(PuzzleGame& g, const DialCase& p) {
  for (const char* clue : p.clues) ASSERT_TRUE(g.play(std::string("set ") + clue + " true"));
}

// Taps each dial on to its frame of `arrangement`, the last dial that turns at all last of
// all, checking before every tap that the puzzle is not yet done. `beforeLastTap` runs just
// before the last tap.
void turnTo(PuzzleGame& g, const DialCase& p, const std::vector<int>& arrangement,
            const std::function<void()>& beforeLastTap = {}) {
  size_t last = 0;
  for (size_t i = 0; i < arrangement.size(); ++i)
    if (arrangement[i] > 1) last = i;
  auto tap = [&](size_t i, int from) {
    ASSERT_EQ(g.field(p.done), "false") << "solved early, at d" << i + 1 << " frame " << from;
    ASSERT_TRUE(g.play("tap " + dial(p, i)));
  };
  for (size_t i = 0; i < arrangement.size(); ++i)
    for (int f = 1; f < arrangement[i] - (i == last ? 1 : 0); ++f) tap(i, f);
  if (beforeLastTap) beforeLastTap();
  tap(last, arrangement[last] - 1);
}

bool armed(const plat::Clip* c, PointerEventType type, const std::string& handler) {
  return c && c->visible && c->buttonMode && !c->tabEnabled && c->has(type, handler);
}

TEST(DialPuzzles, EveryAcceptedArrangementSolves) {
  for (const DialCase& p : kDials) {
    for (const std::vector<int>& a : arrangements(p)) {
      std::string shown;
      for (int f : a) shown += std::to_string(f) + " ";
      SCOPED_TRACE(std::string(p.name) + ": " + shown);
      PuzzleGame g;
      ASSERT_TRUE(g.walkTo(p.room, p.hotspot));
      // The clue found just before the last turn: an arrangement with a later one of two
      // accepted frames can only be reached passing the earlier one.
      turnTo(g, p, a, [&] { findClues(g, p); });
      EXPECT_EQ(g.field(p.done), "true");
      for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(g.find(dial(p, i))->currentFrame(), a[i]);
    }
  }
}

// Fresh on every entry, the dials rest on frame 1 pressable; a dial on its last frame goes round
// to its first, and the turn runs the test like any other.
TEST(DialPuzzles, DialsStartOnFrameOneAndGoRoundFromTheirLast) {
  PuzzleGame g;
  g.s().card1Num = 1;
  g.hold(36);
  ASSERT_TRUE(g.walkTo("f3", "mv34"));
  for (int i = 1; i <= 4; ++i) {
    plat::Clip* d = g.find("Symbol101_764.d" + std::to_string(i));
    EXPECT_EQ(d->currentFrame(), 1);
    EXPECT_FALSE(d->isPlaying());
    EXPECT_TRUE(armed(d, kClick, "FunCall"));
  }
  // The right arrangement with d4 on its last frame (5), still without the clue.
  ASSERT_TRUE(g.play("tap Symbol101_764.d4\ntap Symbol101_764.d4\ntap Symbol101_764.d4\ntap Symbol101_764.d4\n"
                     "tap Symbol101_764.d1\ntap Symbol101_764.d1\ntap Symbol101_764.d1\n"
                     "tap Symbol101_764.d2\ntap Symbol101_764.d2\ntap Symbol101_764.d3\n"
                     "expect-frame Symbol101_764.d4 5\nexpect CardDone false"));
  // One turn more: d4 goes round to frame 1 (the same symbol) and the test still wants the clue.
  ASSERT_TRUE(g.play("tap Symbol101_764.d4\nwait 500\nexpect-frame Symbol101_764.d4 1\nexpect CardDone false"));
  EXPECT_EQ(g.find("Symbol101_764")->currentFrame(), 1);
  // The card inspected in the panel meanwhile gives the clue; finding it turns nothing.
  ASSERT_TRUE(g.play("tap pannals.content.md36\nexpect CardClue true\ntap panel.btn\nexpect CardDone false"));
  // Left and entered again the dials start over, and the arrangement solves now.
  ASSERT_TRUE(g.leave());
  ASSERT_TRUE(g.walkTo("f3", "mv34"));
  EXPECT_EQ(g.find("Symbol101_764.d1")->currentFrame(), 1);
  ASSERT_TRUE(g.play("tap Symbol101_764.d1\ntap Symbol101_764.d1\ntap Symbol101_764.d1\n"
                     "tap Symbol101_764.d2\ntap Symbol101_764.d2\ntap Symbol101_764.d3\nexpect CardDone true"));
}

// The right arrangement without its clue does nothing; for the letter-and-number puzzle either
// clue alone is not enough. Finding the clue later solves nothing by itself: only a turn tests.
TEST(DialPuzzles, TheRightArrangementWithoutItsClueDoesNothing) {
  for (const DialCase& p : kDials) {
    for (const char* missing : p.clues) {
      SCOPED_TRACE(std::string(p.name) + " without " + missing);
      PuzzleGame g;
      findClues(g, p);
      ASSERT_TRUE(g.play(std::string("set ") + missing + " false"));
      for (int n : p.removed) g.hold(n);
      ASSERT_TRUE(g.walkTo(p.room, p.hotspot));
      std::vector<int> a;
      for (const auto& frames : p.accepted) a.push_back(frames.back());
      turnTo(g, p, a);
      EXPECT_EQ(g.field(p.done), "false");
      EXPECT_FALSE(g.locked());
      ASSERT_TRUE(g.play("wait 500"));
      plat::Clip* clip = g.find(p.clip);
      EXPECT_EQ(clip->currentFrame(), 1);
      for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(g.find(dial(p, i))->currentFrame(), a[i]);
        EXPECT_TRUE(armed(g.find(dial(p, i)), kClick, "FunCall"));
      }
      for (int n : p.removed) EXPECT_TRUE(g.holds(n)) << n;

      ASSERT_TRUE(g.play(std::string("set ") + missing + " true\nwait 500"));
      EXPECT_EQ(g.field(p.done), "false");
      EXPECT_EQ(clip->currentFrame(), 1);
    }
  }
}

// The solving tap: the clue's items leave the bar, input is locked, the puzzle is done and its
// dials are disarmed, all at once; 200 ms later the solve plays, locked up to its unlock frame,
// and rests on the reward frame offering the reward, which the player then takes.
TEST(DialPuzzles, ASolveTakesTheClueAwayLocksDisarmsAndPlaysTheRewardAfter200ms) {
  for (const DialCase& p : kDials) {
    SCOPED_TRACE(p.name);
    PuzzleGame g;
    findClues(g, p);
    g.s().shovelNum = 1;
    g.hold(3);  // not a clue: it stays
    for (int n : p.removed) g.hold(n);
    ASSERT_TRUE(g.walkTo(p.room, p.hotspot));
    std::vector<int> a;
    for (const auto& frames : p.accepted) a.push_back(frames.front());
    turnTo(g, p, a);
    ASSERT_EQ(g.field(p.done), "true");

    plat::Clip* clip = g.find(p.clip);
    for (int n : p.removed) EXPECT_FALSE(g.holds(n)) << n;
    EXPECT_TRUE(g.holds(3));
    EXPECT_TRUE(g.locked());
    for (size_t i = 0; i < a.size(); ++i) {
      plat::Clip* d = g.find(dial(p, i));
      EXPECT_FALSE(d->buttonMode);
      EXPECT_FALSE(d->has(kClick, "FunCall"));
    }
    // A tap on a dial during the pause turns nothing and starts no second solve.
    ASSERT_TRUE(g.play("tap " + dial(p, 0) + "\nwait 190"));
    EXPECT_EQ(g.find(dial(p, 0))->currentFrame(), a[0]);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(g.locked());
    ASSERT_TRUE(g.play("wait 20"));
    const int started = clip->currentFrame();  // 2, or 3 if a tick followed the delay at once
    EXPECT_TRUE(started == 2 || started == 3) << started;
    EXPECT_TRUE(clip->isPlaying());

    EXPECT_EQ(g.lockedFramesUntilRest(*clip), span(started, p.unlock - 1));
    EXPECT_FALSE(g.locked());
    EXPECT_EQ(clip->currentFrame(), p.reward);
    EXPECT_EQ(clip->currentLabel(), "a3");
    if (!p.child) continue;  // the flower box opens onto the mat's swap board
    EXPECT_TRUE(armed(clip->child(p.child), p.trigger, std::string(p.child) + "Fun"));
    ASSERT_TRUE(g.play("tap " + std::string(p.clip) + "." + p.child + "\nwait 1400"));
    EXPECT_EQ(g.field(p.taken), "1");
    EXPECT_TRUE(g.holds(p.item));
  }
}

// Solved, a puzzle shows its reward frame at once on every later entry, with no animation and
// no lock: the reward offered until taken, then hidden.
TEST(DialPuzzles, ASolvedPuzzleShowsItsRewardAtOnce) {
  for (const DialCase& p : kDials) {
    SCOPED_TRACE(p.name);
    PuzzleGame g;
    ASSERT_TRUE(g.play(std::string("set ") + p.done + " true"));
    ASSERT_TRUE(g.walkTo(p.room, p.hotspot));
    plat::Clip* clip = g.find(p.clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->currentFrame(), p.reward);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(g.locked());
    if (!p.child) continue;
    EXPECT_TRUE(armed(clip->child(p.child), p.trigger, std::string(p.child) + "Fun"));
    ASSERT_TRUE(g.play(std::string("set ") + p.taken + " 1"));
    g.enter(p.view);
    EXPECT_EQ(g.find(p.clip)->currentFrame(), p.reward);
    EXPECT_FALSE(g.find(p.clip)->child(p.child)->visible);
  }
}

// A reward cone when a cone is already held only raises the count.
TEST(DialPuzzles, ARewardPieceWhenOneIsHeldOnlyRaisesTheCount) {
  PuzzleGame g;
  g.s().cone2Num = 1;
  g.s().ConeCount = 1;
  g.hold(18);
  ASSERT_TRUE(g.play("set BookDone true"));
  ASSERT_TRUE(g.walkTo("f2", "mv19"));
  ASSERT_TRUE(g.play("tap Symbol82_741.cone1\nwait 1400\nexpect cone1Num 1\nexpect ConeCount 2"));
  EXPECT_EQ(g.field("array"), "md18");
}

// ---- the clue chain ---------------------------------------------------------------------------

// A clue clip driven by drops: each step drags an item onto the clip's `mchit1`; a refused step
// leaves the item in the bar and the clip where it was. The clue flag is set only when the last
// animation ends, and the clip shows the state reached again at once on its next showing.
struct Step {
  int item;
  bool accepted;
  int rest;      // the frame the clip rests on after the step
  int icon;      // the frame of the clue item's bar icon then (0: not looked at)
};

struct ClueCase {
  const char* clue;
  std::vector<std::string> setup;  // the state before: what the player has done so far
  std::vector<int> held;           // items in the bar, the clue item first where there is one
  const char* open;                // the bar icon that opens the panel, or a close-up's label
  const char* clip;
  std::vector<Step> steps;
  int iconItem;                    // the clue item whose icon changes (0: none)
};

const ClueCase kClueDrives[] = {
    // The stone: the pencil is refused before the white paper; the paper rests on "a3", the
    // rubbing on "a5".
    {"SymbolClue", {"set stone2Num 1", "set whitepaperNum 1", "set pencil1Num 1"}, {26, 25, 20}, "md26",
     "panel.box1", {{20, false, 1, 1}, {25, true, 7, 2}, {20, true, 28, 3}}, 26},
    {"LetterClue", {"set paper1Num 1", "set paper2Num 1"}, {28, 31}, "md28", "panel.box1",
     {{31, true, 9, 2}}, 28},
    // The number paper with four pieces placed: the fifth completes it.
    {"NumberClue",
     {"set num7Num 1", "set num9Num 1", "set num5Num 1", "set num1Num 1", "set num2Num 1", "set numsNum 1",
      "set num1_hitted true", "set num2_hitted true", "set num3_hitted true", "set num4_hitted true"},
     {35, 30}, "md35", "panel.box1", {{30, true, 9, 2}}, 35},
    // The apple set with three apples placed refuses the knife.
    {"AppleClue",
     {"set applesNum 1", "set knifeNum 1", "set apple1_hitted true", "set apple2_hitted true",
      "set apple3_hitted true"},
     {44, 14}, "md44", "panel.box1", {{14, false, 1, 1}}, 44},
    // All four placed, the knife cuts them open.
    {"AppleClue",
     {"set applesNum 1", "set knifeNum 1", "set apple1_hitted true", "set apple2_hitted true",
      "set apple3_hitted true", "set apple4_hitted true", "set Apples_hitted true"},
     {44, 14}, "md44", "panel.box1", {{14, true, 69, 2}}, 44},
    // The round piece and the black paper in "f30": the paper is refused before the piece.
    {"TimeClue", {"set round1Num 1", "set blackpaperNum 1"}, {37, 29}, "f30", "box1",
     {{29, false, 1, 0}, {37, true, 7, 0}, {29, true, 99, 0}}, 0},
};

TEST(ClueChain, EachDrivenClueIsSetOnlyWhenItsLastAnimationEnds) {
  for (const ClueCase& c : kClueDrives) {
    SCOPED_TRACE(c.clue);
    PuzzleGame g;
    for (const std::string& line : c.setup) ASSERT_TRUE(g.play(line));
    for (int n : c.held) g.hold(n);
    const std::string open = c.open;
    const bool inPanel = open.rfind("md", 0) == 0;
    auto show = [&] {
      if (inPanel) return g.play("tap pannals.content." + open);
      g.enter(open);
      return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(show());
    plat::Clip* clip = g.find(c.clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->isPlaying());
    for (size_t k = 0; k < c.steps.size(); ++k) {
      const Step& st = c.steps[k];
      SCOPED_TRACE("step " + std::to_string(k + 1) + ": item " + std::to_string(st.item));
      EXPECT_EQ(g.field(c.clue), "false");
      ASSERT_TRUE(g.play("drag pannals.content.md" + std::to_string(st.item) + " " + c.clip + ".mchit1"));
      if (st.accepted) {
        ASSERT_TRUE(g.play("wait 300"));
        g.lockedFramesUntilRest(*clip);
      } else {
        ASSERT_TRUE(g.play("wait 1000"));
      }
      EXPECT_FALSE(g.locked());
      EXPECT_EQ(clip->currentFrame(), st.rest);
      EXPECT_FALSE(clip->isPlaying());
      EXPECT_EQ(g.holds(st.item), !st.accepted);
      if (st.icon) EXPECT_EQ(g.find("pannals.content.md" + std::to_string(c.iconItem))->currentFrame(), st.icon);
      if (k + 1 < c.steps.size()) EXPECT_EQ(g.field(c.clue), "false");
    }
    const bool set = c.steps.back().accepted;
    EXPECT_EQ(g.field(c.clue), set ? "true" : "false");
    if (!set) continue;

    // Shown again, the clip is on its last state at once and the clue stays found.
    if (inPanel) ASSERT_TRUE(g.play("tap panel.btn"));
    ASSERT_TRUE(show());
    clip = g.find(c.clip);
    EXPECT_EQ(clip->currentFrame(), c.steps.back().rest);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(g.locked());
    EXPECT_EQ(g.field(c.clue), "true");
  }
}

TEST(ClueChain, TheCardIsItsOwnClueOnceInspected) {
  PuzzleGame g;
  g.enter("f4");
  ASSERT_TRUE(g.play("tap Symbol249_688.card1\nwait 1400\nexpect card1Num 1\nexpect CardClue false"));
  ASSERT_TRUE(g.play("tap pannals.content.md36\nexpect-frame panel 4\nexpect CardClue true"));
}

// The view through the binocular plays with input locked, sets its clue as it ends and rests
// on frame 1 again; the binocular comes back and replays it with every use.
TEST(ClueChain, TheBinocularViewReplaysWithEveryUse) {
  PuzzleGame g;
  g.s().binocularNum = 1;
  g.hold(17);
  ASSERT_TRUE(g.play("tap mv7\nwait 300\nexpect-label f36"));
  plat::Clip* view = g.find("box1");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentFrame(), 1);
  EXPECT_FALSE(view->isPlaying());
  for (int use = 1; use <= 2; ++use) {
    SCOPED_TRACE("use " + std::to_string(use));
    ASSERT_TRUE(g.play("drag pannals.content.md17 box1.mchit1\nexpect binocular_hitted true"));
    const double droppedAt = g.stage->now();
    EXPECT_EQ(view->currentFrame(), 2);
    if (use == 1) EXPECT_EQ(g.field("BinocularClue"), "false");
    EXPECT_EQ(g.lockedFramesUntilRest(*view), span(2, 146));
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_EQ(g.field("BinocularClue"), "true");
    // Back 5.7 s after the drop, its return flight of 0.3 s over.
    EXPECT_FALSE(g.find("pannals.content.md17")->visible);
    ASSERT_TRUE(g.play("wait " + std::to_string(int(droppedAt + 6050 - g.stage->now()))));
    EXPECT_TRUE(g.find("pannals.content.md17")->visible);
  }
}

// The room views that show a clue's clip in its last state never set the clue.
TEST(ClueChain, RoomViewsNeverSetAClue) {
  PuzzleGame g;
  ASSERT_TRUE(g.play("set round1_hitted true\nset blackpaper_hitted true"));
  g.enter("f3");
  EXPECT_EQ(g.find("hkl_534")->currentLabel(), "a5");
  EXPECT_EQ(g.field("TimeClue"), "false");
}

}  // namespace
}  // namespace escape
