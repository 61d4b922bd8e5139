// The clock of "f38" and the spot search of "f9" played with taps on the real art. The clock's
// hands, once fitted, turn a step per click until they show the time of the time clue; the
// search opens the key box with key 2 when all five spots are found in one stay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/puzzle_closeup.h"

namespace escape {
namespace {

using testing::CloseUpGame;

// ---- the clock --------------------------------------------------------------------------------

constexpr double kHourTarget = 45.79930114746094, kMinuteTarget = 13.195587158203125;

double angleBetween(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

struct Clock : CloseUpGame {
  Clock() : CloseUpGame("f4", "mv39", "f38") {}
  plat::Clip* clock() { return find("box1"); }
  plat::Clip* hand(const char* name) { return find(std::string("box1.") + name); }

  // The point of a hand farthest from its pivot where a tap lands on the hand itself (near
  // the pivot the other hand and the pin may lie over it).
  plat::Point onHand(plat::Clip& h) {
    const plat::Point pivot = h.stageMatrix().apply(plat::Point{0, 0});
    const plat::Rect b = h.stageBounds();
    plat::Point best = pivot;
    double far = -1;
    for (double x = b.x; x <= b.right(); x += 3)
      for (double y = b.y; y <= b.bottom(); y += 3)
        if (stage->hitTest({x, y}) == &h && std::hypot(x - pivot.x, y - pivot.y) > far) {
          far = std::hypot(x - pivot.x, y - pivot.y);
          best = {x, y};
        }
    EXPECT_GT(far, 0) << h.name() << " cannot be tapped at all";
    return best;
  }
  // A click on the hand, then the turn's time.
  ::testing::AssertionResult turn(const char* name, int times = 1) {
    for (int i = 0; i < times; ++i) {
      const plat::Point p = onHand(*hand(name));
      if (auto r = play("tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 550"); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST(Clock, EachClickTurnsOneHandOneStepAndTheTimeOpensItOnTheCirclePiece) {
  Clock g;
  g.s().clockhand_hitted = true;
  g.s().TimeClue = true;
  ASSERT_TRUE(g.open());
  ASSERT_EQ(g.clock()->currentFrame(), 2);
  EXPECT_FALSE(g.clock()->isPlaying());
  const double hour = g.hand("r1")->rotation, minute = g.hand("r2")->rotation;

  // While the hour hand turns, the clock takes no click: the minute hand stays.
  const plat::Point onMinute = g.onHand(*g.hand("r2"));
  const plat::Point onHour = g.onHand(*g.hand("r1"));
  ASSERT_TRUE(g.play("tap " + std::to_string(onHour.x) + " " + std::to_string(onHour.y) + "\nwait 100"));
  ASSERT_TRUE(g.play("tap " + std::to_string(onMinute.x) + " " + std::to_string(onMinute.y) + "\nwait 450"));
  EXPECT_NEAR(angleBetween(g.hand("r1")->rotation, hour), 30, 1e-6);
  EXPECT_EQ(g.hand("r2")->rotation, minute);
  EXPECT_FALSE(g.locked()) << "the rest of the game takes input during a turn";

  ASSERT_TRUE(g.turn("r1", 6));
  ASSERT_TRUE(g.turn("r2", 3));
  EXPECT_FALSE(g.s().TimeDone);
  ASSERT_TRUE(g.turn("r2"));
  EXPECT_NEAR(angleBetween(g.hand("r1")->rotation, kHourTarget), 0, 1e-6);
  EXPECT_NEAR(angleBetween(g.hand("r2")->rotation, kMinuteTarget), 0, 1e-6);
  EXPECT_TRUE(g.s().TimeDone);
  EXPECT_TRUE(g.locked());
  EXPECT_FALSE(g.hand("r1")->buttonMode);
  ASSERT_TRUE(g.waitFor("box1", 16));
  EXPECT_FALSE(g.locked());
  ASSERT_TRUE(g.play("tap box1.circle2\nwait 1500"));
  EXPECT_EQ(g.s().circle2Num, 1);
  EXPECT_EQ(g.s().CircleCount, 1);
  EXPECT_TRUE(g.held(34));
}

// The test runs after every turn, for both hands together: the time shown before the clue
// was seen does nothing, and a hand turned twelve times is back where it was.
TEST(Clock, TheTimeNeedsTheClueAndTwelveStepsBringAHandRoundToWhereItWas) {
  Clock g;
  g.s().clockhand_hitted = true;
  ASSERT_TRUE(g.open());
  ASSERT_TRUE(g.turn("r1", 7));
  ASSERT_TRUE(g.turn("r2", 4));
  EXPECT_FALSE(g.s().TimeDone);
  EXPECT_FALSE(g.locked());
  g.s().TimeClue = true;  // seen meanwhile
  for (int i = 1; i <= 11; ++i) {
    ASSERT_TRUE(g.turn("r2"));
    ASSERT_FALSE(g.s().TimeDone) << "turn " << i;
    EXPECT_GE(g.hand("r2")->rotation, -180);
    EXPECT_LE(g.hand("r2")->rotation, 180);
  }
  ASSERT_TRUE(g.turn("r2"));
  EXPECT_TRUE(g.s().TimeDone) << "the twelfth turn is back on the time";
}

TEST(Clock, WithoutItsHandTheClockHasNothingToTurnUntilTheHandIsFitted) {
  Clock g;
  ASSERT_TRUE(g.toMain());
  g.ads->subtakeInv(32);  // clockhand
  ASSERT_TRUE(g.play("wait 1500"));
  ASSERT_TRUE(g.enter());
  EXPECT_EQ(g.clock()->currentFrame(), 1);
  EXPECT_FALSE(g.clock()->isPlaying());
  EXPECT_EQ(g.hand("r1"), nullptr);
  ASSERT_TRUE(g.play("drag pannals.content.md32 box1.mchit1\nwait 100"));
  EXPECT_TRUE(g.s().clockhand_hitted);
  ASSERT_EQ(g.clock()->currentFrame(), 2);
  const double minute = g.hand("r2")->rotation;
  ASSERT_TRUE(g.turn("r2"));
  EXPECT_NEAR(angleBetween(g.hand("r2")->rotation, minute), 30, 1e-6);
}

// ---- the spot search --------------------------------------------------------------------------

struct Spots : CloseUpGame {
  Spots() : CloseUpGame("f1", "mv9", "f9") {}
  static constexpr const char* kSearch = "Symbol28copy_717";
  plat::Clip* spot(int n) { return find(std::string(kSearch) + ".s" + std::to_string(n)); }
  plat::Clip* box() { return find(std::string(kSearch) + ".box"); }
  ::testing::AssertionResult click(std::initializer_list<int> spots) { return tapAll(kSearch, "s", spots); }
};

TEST(SpotSearch, TheFifthSpotFoundOpensTheKeyBoxWithInputLockedUntilItIsOpen) {
  Spots g;
  ASSERT_TRUE(g.open());
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(g.spot(n)->isPlaying()) << "s" << n << " rests hidden";
  EXPECT_FALSE(g.box()->isPlaying());
  ASSERT_TRUE(g.click({1, 1, 2, 3}));
  ASSERT_TRUE(g.play("wait 500"));
  EXPECT_EQ(g.spot(1)->currentFrame(), 11) << "a found spot rests on its found look";
  EXPECT_FALSE(g.spot(1)->isPlaying());
  ASSERT_TRUE(g.click({1, 4}));
  EXPECT_FALSE(g.locked()) << "a spot found again adds nothing: four so far";
  EXPECT_TRUE(g.find("Symbol28copy_717.spotmv")->visible);

  ASSERT_TRUE(g.click({5}));
  EXPECT_TRUE(g.locked());
  EXPECT_FALSE(g.find("Symbol28copy_717.spotmv")->visible);
  EXPECT_FALSE(g.spot(1)->buttonMode);
  ASSERT_TRUE(g.play("wait 450"));
  EXPECT_EQ(g.box()->currentFrame(), 1) << "the box waits 500 ms";
  while (g.box()->currentFrame() < 13) {
    ASSERT_TRUE(g.locked()) << "locked on the box's frame " << g.box()->currentFrame();
    ASSERT_TRUE(g.play("wait 33"));
  }
  ASSERT_TRUE(g.waitFor("Symbol28copy_717.box", 14));
  EXPECT_FALSE(g.locked());
  EXPECT_TRUE(g.s().Spot_Done);
  ASSERT_TRUE(g.play("tap Symbol28copy_717.box.key2\nwait 1500"));
  EXPECT_EQ(g.s().key2Num, 1);
  EXPECT_TRUE(g.held(11));
}

TEST(SpotSearch, SpotsFoundBeforeLeavingAreHiddenAgainOnTheNextEntry) {
  Spots g;
  ASSERT_TRUE(g.open());
  ASSERT_TRUE(g.click({1, 2, 3, 4}));
  ASSERT_TRUE(g.play("wait 500"));
  ASSERT_TRUE(g.reenter());
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(g.spot(n)->currentFrame(), 1) << "s" << n;
  ASSERT_TRUE(g.click({5, 1, 2, 3}));
  EXPECT_FALSE(g.locked()) << "four found in this stay";
  ASSERT_TRUE(g.click({4}));
  EXPECT_TRUE(g.locked());
}

TEST(SpotSearch, OnceSolvedTheSearchShowsEverySpotFoundAndTheBoxOpen) {
  Spots g;
  g.s().Spot_Done = true;
  ASSERT_TRUE(g.open());
  EXPECT_FALSE(g.find("Symbol28copy_717.spotmv")->visible);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(g.spot(n)->currentFrame(), 11) << "s" << n;
    EXPECT_FALSE(g.spot(n)->buttonMode);
  }
  EXPECT_EQ(g.box()->currentFrame(), 14);
  EXPECT_TRUE(g.find("Symbol28copy_717.box.key2")->buttonMode);
  EXPECT_FALSE(g.locked());
}

}  // namespace
}  // namespace escape
