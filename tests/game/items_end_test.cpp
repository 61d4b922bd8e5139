// The end of a game by play: the rope and then the turner dropped on the exit of close-up
// "f45" play the end animation, which stops the play clock and the advert countdown, makes the
// bar, the arrows and the pause button inert, and moves on to the final page with the score.
#include <gtest/gtest.h>

#include "inventory/inventory.h"
#include "scene/arrows.h"
#include "shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

TEST(EndOfGame, TheTurnerOnTheExitEndsTheGameWithItsScore) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  GameState& s = g.ads->s;
  // The rope already used twice and the turner held: what the rest of a game leaves.
  s.ropeNum = s.turnerNum = 1;
  s.rope1_hitted = s.rope2_hitted = true;
  g.ads->subtakeInv(1);
  ASSERT_TRUE(g.play("wait 1400"));
  g.ads->subtakeInv(46);
  ASSERT_TRUE(g.play("wait 1400\ntap mv4\nwait 400"));  // any move: the clock ticks meanwhile
  g.ads->mainTimeline().gotoAndStop(std::string_view("f45"));
  ASSERT_TRUE(g.play("drag pannals.content.md1 box1.mchit1\nwait 400"));
  EXPECT_TRUE(s.rope3_hitted);
  EXPECT_EQ(s.array.size(), 1u) << "the third use takes the rope out of the bar";
  ASSERT_TRUE(g.play("expect-frame box1 7\ndrag pannals.content.md46 box1.mchit1"));
  EXPECT_TRUE(s.turner_hitted);
  EXPECT_TRUE(s.gameStatus);
  EXPECT_FALSE(g.stage->isRunning(s.gid)) << "the play clock stopped";
  EXPECT_FALSE(g.stage->isRunning(s.tInt)) << "the advert countdown stopped";
  const int score = s.score;
  EXPECT_GT(score, 0);
  EXPECT_EQ(g.ads->mainTimeline().currentLabel(), "f45");
  for (const ArrowInfo& a : arrowButtons()) EXPECT_FALSE(g.find(a.instance)->has(plat::PointerEventType::Press, a.handler));
  EXPECT_FALSE(g.find("pause_btn")->has(plat::PointerEventType::Press, "pauseGame"));
  EXPECT_FALSE(g.find("Down_btn")->visible);

  ASSERT_TRUE(g.play("wait 1200\nexpect-label finalpages"));
  EXPECT_EQ(s.score, score) << "the score froze when the end began";
  ASSERT_TRUE(g.play("expect-text total_txt " + std::to_string(score)));
  ASSERT_TRUE(g.play("wait 3000"));
  EXPECT_EQ(s.score, score);
}

TEST(EndOfGame, AfterTheEndNoIconArrowOrPauseButtonReacts) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  GameState& s = g.ads->s;
  s.keyboxNum = 1;
  g.ads->subtakeInv(8);
  ASSERT_TRUE(g.play("wait 1400"));
  g.ads->mainTimeline().gotoAndStop(std::string_view("f1"));
  g.ads->allremovedfuns();
  // The keybox would open the panel, the left arrow would move, the pause would pause: nothing does.
  ASSERT_TRUE(g.play("tap pannals.content.md8\ntap Left_btn\ntap pause_btn\nwait 400\nexpect-label f1"));
  EXPECT_FALSE(s.DragClip);
  EXPECT_FALSE(s.gametimePause);
  EXPECT_FALSE(g.find("pannals.content.md8")->buttonMode);
}

}  // namespace
}  // namespace escape
