// The virtual clock: timers, tweens and timeline ticks in the order written at the top of
// platform/stage.h, easing, tween replacement, clips leaving the tree, and the two hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "inline_stage.h"

namespace plat {
namespace {

// Main: 3 frames, "kid" (a Reel) on frames 2-3; Reel: 40 frames to count ticks with.
const char* kLibrary = R"({
  "drawings": { "dot": [ { "type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#fff" } ] },
  "classes": {
    "Main": { "frames": 3, "layers": [
      [ { "name": "reel", "class": "Reel" } ],
      [ { "name": "kid", "class": "Reel", "from": 2, "to": 3 } ],
      [ { "name": "dot", "draw": "dot" } ] ] },
    "Reel": { "frames": 40, "layers": [ [ { "draw": "dot" } ] ] }
  }
})";

struct Clock : ::testing::Test {
  std::vector<std::string> log;
  std::unique_ptr<Stage> make(double fps = 10) {
    auto s = test::inlineStage(kLibrary, fps);
    s->addScript("Main", 2, [this](Clip&) { log.push_back("Main2"); });
    return s;
  }
  std::unique_ptr<Stage> stage = make();
  Clip& clip(const char* path) { return *stage->find(path); }
  void SetUp() override { ASSERT_TRUE(stage->start()); }
};

TEST_F(Clock, TweensThenTimersThenTheTickAtOneTime) {
  Clip& dot = clip("dot");
  // Two tweens ending at 100, started y first: their callbacks run in that order.
  stage->tween(dot, TweenProp::Y, 40, 100, Ease::Linear, [this] { log.push_back("tween y"); });
  stage->tween(dot, TweenProp::X, 80, 100, Ease::Linear, [this] { log.push_back("tween x"); });
  stage->after(100, [this, &dot] {
    log.push_back("timer sees x " + std::to_string(int(dot.x)) + " frame " +
                  std::to_string(stage->root().currentFrame()));
  });
  stage->advance(100);  // the first tick at 10 fps is due at 100 too
  EXPECT_EQ(log, (std::vector<std::string>{"tween y", "tween x", "timer sees x 80 frame 1", "Main2"}));
}

TEST_F(Clock, TimersFireByDueTimeThenCreationAndRepeatingOnesReArmFirst) {
  stage->root().stop();
  TimerId rep = 0;
  stage->after(60, [this] { log.push_back("late"); });
  stage->after(50, [this] {
    log.push_back("first");
    stage->after(0, [this] { log.push_back("zero"); });  // at 50, after those already due
  });
  stage->after(50, [this] { log.push_back("second"); });
  rep = stage->every(50, [this, &rep] {
    log.push_back(std::string("rep running=") + (stage->isRunning(rep) ? "yes" : "no"));
    if (stage->now() >= 100) stage->cancel(rep);  // from inside its own callback
  });
  stage->advance(60);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "rep running=yes", "zero", "late"}));
  log.clear();
  stage->advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"rep running=yes"}));
  EXPECT_FALSE(stage->isRunning(rep));
  stage->cancel(rep);      // finished: no effect
  stage->cancel(123456);   // unknown: no effect
  EXPECT_FALSE(stage->isRunning(0));
}

TEST_F(Clock, OneLongAdvanceWalksTheSameEventsAsFrameSteps) {
  // At 30 fps a front end's steps of 1000/30 ms must give the same ticks and timer times as
  // one advance of the whole second.
  auto run = [this](bool steps) {
    auto s = make(30);
    EXPECT_TRUE(s->start());
    std::vector<std::string> events;
    Stage* sp = s.get();
    s->every(70, [&events, sp] {
      events.push_back(std::to_string(std::lround(sp->now())) + ":" +
                       std::to_string(sp->find("reel")->currentFrame()));
    });
    if (steps)
      for (int i = 0; i < 30; ++i) s->advance(1000.0 / 30);
    else
      s->advance(1000);
    events.push_back("reel " + std::to_string(s->find("reel")->currentFrame()));
    return events;
  };
  std::vector<std::string> once = run(false), stepped = run(true);
  EXPECT_EQ(once, stepped);
  EXPECT_EQ(once.back(), "reel 31") << "30 ticks in one second";
  EXPECT_EQ(once.front(), "70:3");  // ticks at 33.3 and 66.7 came before
}

TEST_F(Clock, ClipsCreatedDuringATickWaitForTheNextOne) {
  // A stage of its own: frame 2 of Main has the fixture's script, and a frame takes one.
  stage = test::inlineStage(kLibrary, 10);
  stage->addScript("Main", 2, [](Clip& c) { c.addChild("Reel", "late"); });
  ASSERT_TRUE(stage->start());
  stage->advance(100);  // Main enters 2, making "kid" (placed) and "late" (code-made)
  EXPECT_EQ(clip("reel").currentFrame(), 2);
  EXPECT_EQ(clip("kid").currentFrame(), 1);
  EXPECT_EQ(clip("late").currentFrame(), 1);
  stage->advance(100);
  EXPECT_EQ(clip("kid").currentFrame(), 2);
  EXPECT_EQ(clip("late").currentFrame(), 2);
}

TEST_F(Clock, AFrameSetByATimerAtTickTimeIsShownForAWholeFrame) {
  Clip& reel = clip("reel");
  reel.stop();
  stage->after(100, [&reel] { reel.gotoAndPlay(5); });
  stage->advance(100);
  EXPECT_EQ(reel.currentFrame(), 5);
  stage->advance(100);
  EXPECT_EQ(reel.currentFrame(), 6);
}

TEST(Ease, EveryEasingStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Default, Ease::SineIn, Ease::BackOut, Ease::Linear}) {
    EXPECT_EQ(applyEase(e, 0), 0) << int(e);
    EXPECT_EQ(applyEase(e, 1), 1) << int(e);
    EXPECT_EQ(applyEase(e, -0.5), 0) << "clamped below";
    EXPECT_EQ(applyEase(e, 1.5), 1) << "clamped above";
  }
  EXPECT_DOUBLE_EQ(applyEase(Ease::Default, 0.5), 0.75);  // quadratic out
  EXPECT_DOUBLE_EQ(applyEase(Ease::Linear, 0.3), 0.3);
  EXPECT_NEAR(applyEase(Ease::SineIn, 0.5), 1 - std::cos(M_PI / 4), 1e-12);
  double peak = 0;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, applyEase(Ease::BackOut, i / 100.0));
  EXPECT_GT(peak, 1.05) << "overshoots";
  EXPECT_LT(peak, 1.15);
}

TEST_F(Clock, TweenMovesThePropertyAndCallsBackOnce) {
  Clip& dot = clip("dot");
  int done = 0;
  stage->tween(dot, TweenProp::Rotation, 90, 200, Ease::Linear, [&] { ++done; });
  EXPECT_TRUE(stage->isTweening(dot));
  stage->advance(50);
  EXPECT_DOUBLE_EQ(dot.rotation, 22.5);
  stage->advance(150);
  EXPECT_EQ(dot.rotation, 90);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(stage->isTweening(dot));
  stage->advance(500);
  EXPECT_EQ(done, 1);
}

TEST_F(Clock, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
  Clip& dot = clip("dot");
  std::vector<std::string> calls;
  stage->tween(dot, TweenProp::X, 100, 200, Ease::Linear, [&] { calls.push_back("first"); });
  stage->tween(dot, TweenProp::Y, 100, 200, Ease::Linear, [&] { calls.push_back("y"); });
  stage->advance(100);
  ASSERT_DOUBLE_EQ(dot.x, 50);
  stage->tween(dot, TweenProp::X, 0, 100, Ease::Linear, [&] { calls.push_back("second"); });
  stage->advance(50);
  EXPECT_DOUBLE_EQ(dot.x, 25) << "starts from where the replaced one left it";
  stage->advance(500);
  EXPECT_EQ(dot.x, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"y", "second"})) << "both end at 200: in start order";

  calls.clear();
  stage->tween(dot, TweenProp::Alpha, 0, 100, Ease::Default, [&] { calls.push_back("cancelled"); });
  stage->cancelTweens(dot);
  stage->advance(200);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(dot.alpha, 1);
}

TEST_F(Clock, AClipLeavingTheTreeTakesItsTweensAndOwnTimersWithIt) {
  Clip& dot = clip("dot");
  std::weak_ptr<Clip> weak = dot.weak_from_this();
  std::vector<std::string> calls;
  stage->tween(dot, TweenProp::X, 100, 200, Ease::BackOut, [&] { calls.push_back("tween"); });
  TimerId owned = stage->after(dot, 100, [&] { calls.push_back("owned"); });
  TimerId plain = stage->after(100, [&] { calls.push_back("plain"); });
  EXPECT_TRUE(stage->isRunning(owned));
  stage->root().removeChild(dot);
  EXPECT_FALSE(stage->isRunning(owned));
  EXPECT_TRUE(stage->isRunning(plain));
  stage->advance(300);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));

  // The same through the timeline: "kid" leaves when Main goes back to frame 1.
  stage->root().gotoAndStop(3);
  Clip& kid = clip("kid");
  stage->tween(kid, TweenProp::Y, 50, 1000, Ease::SineIn, [&] { calls.push_back("kid"); });
  stage->every(kid, 10, [&] { calls.push_back("kid timer"); });
  stage->after(95, [this] { stage->root().gotoAndStop(1); });
  calls.clear();
  stage->advance(100);  // the kid timer at +10 ... +90, then kid is gone
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "kid timer"), 9);
  calls.clear();
  stage->advance(2000);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "kid timer"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "kid"), 0);
}

TEST_F(Clock, StateHashFollowsStateAndRenderHashFollowsWhatIsDrawn) {
  auto twin = make();
  ASSERT_TRUE(twin->start());
  for (Stage* s : {stage.get(), twin.get()}) {
    s->every(30, [] {});
    s->advance(250);
  }
  EXPECT_EQ(stage->stateHash(), twin->stateHash());
  EXPECT_EQ(stage->renderHash(), twin->renderHash());

  const uint64_t state = stage->stateHash(), drawn = stage->renderHash();
  stage->pointerMove(300, 200);  // the pointer alone changes neither
  EXPECT_EQ(stage->stateHash(), state);
  EXPECT_EQ(stage->renderHash(), drawn);

  stage->after(10, [] {});  // a timer is state, not drawing
  EXPECT_NE(stage->stateHash(), state);
  EXPECT_EQ(stage->renderHash(), drawn);

  Clip& dot = clip("dot");
  dot.visible = false;
  const uint64_t hidden = stage->renderHash();
  EXPECT_NE(hidden, drawn);
  dot.x += 5;  // moving a hidden clip draws nothing new
  EXPECT_EQ(stage->renderHash(), hidden);
  dot.visible = true;
  EXPECT_NE(stage->renderHash(), drawn);
  dot.x -= 5;
  EXPECT_EQ(stage->renderHash(), drawn);
  clip("reel").glow.on = true;
  EXPECT_NE(stage->renderHash(), drawn);
}

}  // namespace
}  // namespace plat
