// The timeline rules written at the top of platform/clip.h, one test (or table) each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "inline_stage.h"

namespace plat {
namespace {

// Main: "keep" spans 1-4, "fresh" 2-3, "mover" is animated (keys on 1, 3, 4 tweened to 5),
// "caption" is a text on 1-2; Counter is a 3-frame clip that plays and loops.
const char* kLibrary = R"({
  "drawings": { "dot": [ { "type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#fff" } ] },
  "classes": {
    "Main": { "frames": 6, "labels": { "a": 1, "b": 3, "c": 5 },
      "layers": [
        [ { "name": "keep", "class": "Counter", "from": 1, "to": 4, "x": 10, "y": 20 } ],
        [ { "name": "fresh", "class": "Counter", "from": 2, "to": 3 } ],
        [ { "name": "mover", "draw": "dot", "x": 0,
            "keys": [ { "f": 3, "x": 50 }, { "f": 4, "x": 60, "tween": true }, { "f": 6, "x": 100 } ] } ],
        [ { "name": "caption", "from": 1, "to": 2,
            "text": { "value": "hello", "size": 12, "x": 0, "y": 0, "w": 100, "h": 20 } } ]
      ] },
    "Counter": { "frames": 3, "layers": [ [ { "name": "dot", "draw": "dot", "x": 5 } ] ] },
    "Still": { "layers": [ [ { "draw": "dot" } ] ] }
  }
})";

struct Timeline : ::testing::Test {
  std::unique_ptr<Stage> stage = test::inlineStage(kLibrary);
  std::vector<std::string> log;
  Clip& root() { return stage->root(); }
  // Logs every frame of `cls` but `except` (a frame the test scripts itself).
  void logFrames(const std::string& cls, int frames, int except = 0) {
    for (int f = 1; f <= frames; ++f)
      if (f != except)
      stage->addScript(cls, f, [this, cls, f](Clip& c) { log.push_back(cls + std::to_string(f) + ":" + c.name()); });
  }
};

TEST_F(Timeline, PersistentChildKeepsIdentityAndWhatCodeDidToIt) {
  ASSERT_TRUE(stage->start());
  Clip* keep = stage->find("keep");
  ASSERT_TRUE(keep);
  keep->x = 99;
  keep->gotoAndStop(3);
  root().gotoAndStop(2);
  root().gotoAndStop(4);
  EXPECT_EQ(stage->find("keep"), keep);
  EXPECT_EQ(keep->x, 99);
  EXPECT_EQ(keep->currentFrame(), 3);
  EXPECT_FALSE(keep->isPlaying());

  // Leaving the span removes it; entering again makes a fresh one at frame 1 with the art's place.
  root().gotoAndStop(5);
  EXPECT_EQ(stage->find("keep"), nullptr);
  root().gotoAndStop(1);
  Clip* again = stage->find("keep");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, 10);
  EXPECT_EQ(again->currentFrame(), 1);
  EXPECT_TRUE(again->isPlaying());
}

TEST_F(Timeline, CreatedChildIsFreshAtFrameOneWhileItsNeighbourPlaysOn) {
  ASSERT_TRUE(stage->start());
  root().stop();
  stage->advance(1000.0 / 30);  // one tick: keep goes to 2
  EXPECT_EQ(stage->find("keep")->currentFrame(), 2);
  root().gotoAndStop(2);
  ASSERT_TRUE(stage->find("fresh"));
  EXPECT_EQ(stage->find("fresh")->currentFrame(), 1);
  EXPECT_EQ(stage->find("fresh.dot")->x, 5);
}

TEST_F(Timeline, CreatedChildrenAreBuiltAndScriptedBeforeTheParentScript) {
  logFrames("Counter", 1);
  stage->addScript("Main", 2, [this](Clip& c) {
    Clip* fresh = c.child("fresh");
    log.push_back(std::string("Main2 sees fresh.dot: ") + (fresh && fresh->child("dot") ? "yes" : "no"));
  });
  ASSERT_TRUE(stage->start());
  log.clear();
  root().gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Counter1:fresh", "Main2 sees fresh.dot: yes"}));
}

TEST_F(Timeline, ScriptRunsOnEveryShowingAndAtOnceOnAScriptedGoto) {
  logFrames("Main", 6, 2);
  stage->addScript("Main", 2, [this](Clip& c) {
    log.push_back("before");
    c.gotoAndStop("c");  // runs frame 5's script inside this call
    log.push_back("after");
  });
  ASSERT_TRUE(stage->start());
  EXPECT_EQ(log, (std::vector<std::string>{"Main1:"}));
  root().gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Main1:", "before", "Main5:", "after"}));
  EXPECT_EQ(root().currentFrame(), 5);

  // The frame already shown: no script, only playing/stopped changes.
  log.clear();
  root().gotoAndPlay(5);
  EXPECT_TRUE(root().isPlaying());
  EXPECT_TRUE(log.empty());

  // Playing on: 6, then back to 1 (its script again), then 2 (which jumps to 5 again).
  stage->advance(3 * 1000.0 / 30);
  EXPECT_EQ(log, (std::vector<std::string>{"Main6:", "Main1:", "before", "Main5:", "after"}));
}

TEST_F(Timeline, PlayingClipLoopsAtItsLastFrameAndOneFrameClipsStay) {
  ASSERT_TRUE(stage->start());
  root().stop();
  Clip* still = root().addChild("Still", "still");
  Clip* keep = stage->find("keep");
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    stage->advance(1000.0 / 30);
    frames.push_back(keep->currentFrame());
    EXPECT_EQ(still->currentFrame(), 1);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
  EXPECT_TRUE(still->isPlaying());
}

TEST_F(Timeline, AtLabelHoldsFromTheLabelledFrameUntilTheNextLabel) {
  ASSERT_TRUE(stage->start());
  const std::pair<int, const char*> cases[] = {{1, "a"}, {2, "a"}, {3, "b"}, {4, "b"}, {5, "c"}, {6, "c"}};
  for (auto [frame, label] : cases) {
    root().gotoAndStop(frame);
    EXPECT_EQ(root().currentLabel(), label) << "frame " << frame;
    EXPECT_TRUE(root().atLabel(label));
  }
  EXPECT_FALSE(root().gotoAndStop("nowhere"));
  EXPECT_EQ(root().currentFrame(), 6);
  EXPECT_EQ(stage->find("mover")->currentLabel(), "") << "a drawing has no labels";
}

TEST_F(Timeline, AnimatedPlacementDrivesTheTransformSingleKeyOnlyAtCreation) {
  ASSERT_TRUE(stage->start());
  Clip* mover = stage->find("mover");
  Clip* keep = stage->find("keep");
  mover->x = -7;
  keep->x = -7;
  const std::pair<int, double> moverX[] = {{2, 0}, {3, 50}, {4, 60}, {5, 80}, {6, 100}, {1, 0}};
  for (auto [frame, x] : moverX) {
    root().gotoAndStop(frame);
    EXPECT_EQ(stage->find("mover"), mover) << "mover spans every frame";
    EXPECT_DOUBLE_EQ(mover->x, x) << "frame " << frame;
  }
  EXPECT_EQ(stage->find("keep")->x, 10) << "keep was made again after frame 5";
  root().gotoAndStop(2);
  keep = stage->find("keep");
  keep->x = -7;
  root().gotoAndStop(3);
  EXPECT_EQ(keep->x, -7);
}

TEST_F(Timeline, ClipsAreCreatedPlayingUnlessTheirScriptStopsThem) {
  stage->addScript("Counter", 1, [](Clip& c) {
    if (c.name() == "fresh") c.stop();
  });
  ASSERT_TRUE(stage->start());
  EXPECT_TRUE(root().isPlaying());
  EXPECT_TRUE(stage->find("keep")->isPlaying());
  root().gotoAndStop(2);
  EXPECT_FALSE(stage->find("fresh")->isPlaying());
}

TEST_F(Timeline, ChildrenFollowPlacementOrderWithCodeMadeChildrenOnTop) {
  ASSERT_TRUE(stage->start());
  root().stop();
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& c : root().children()) out.push_back(c->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"keep", "mover", "caption"}));
  root().addChild("Still", "code");
  root().gotoAndStop(2);  // "fresh" goes between keep and mover, below the code-made clip
  EXPECT_EQ(names(), (std::vector<std::string>{"keep", "fresh", "mover", "caption", "code"}));
  EXPECT_EQ(stage->find("caption")->kind(), Clip::Kind::Text);
  EXPECT_EQ(stage->find("caption")->text, "hello");
  EXPECT_EQ(stage->find("mover")->kind(), Clip::Kind::Drawing);
  EXPECT_EQ(stage->find("mover")->drawing(), stage->library().findDrawing("dot"));
  EXPECT_EQ(stage->find("keep")->className(), "Counter");
  EXPECT_EQ(root().addChild("NoSuchClass", "x"), nullptr);

  root().setChildIndex(*stage->find("code"), 0);
  EXPECT_EQ(names().front(), "code");
  root().setChildIndex(*stage->find("code"), 99);
  EXPECT_EQ(names().back(), "code");
}

TEST_F(Timeline, ARemovedChildStaysRemovedUntilItsSpanIsEnteredAgain) {
  ASSERT_TRUE(stage->start());
  root().stop();
  std::weak_ptr<Clip> weak = stage->find("keep")->weak_from_this();
  root().removeChild(*stage->find("keep"));
  EXPECT_EQ(stage->find("keep"), nullptr);
  root().gotoAndStop(3);
  EXPECT_EQ(stage->find("keep"), nullptr);
  stage->advance(0);  // the removed clip is freed when the stage call returns
  EXPECT_TRUE(weak.expired());
  root().gotoAndStop(5);
  root().gotoAndStop(4);
  EXPECT_NE(stage->find("keep"), nullptr);
}

TEST_F(Timeline, AChildScriptThatMovesItsParentWinsOverTheInterruptedEntry) {
  // fresh's frame-1 script sends Main on to frame 5, in the middle of building frame 2.
  stage->addScript("Counter", 1, [](Clip& c) {
    if (c.name() == "fresh") c.parent()->gotoAndStop(5);
  });
  logFrames("Main", 6);
  ASSERT_TRUE(stage->start());
  log.clear();
  root().gotoAndStop(2);
  EXPECT_EQ(root().currentFrame(), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"Main5:"})) << "frame 2's script must not run after the move";
  EXPECT_EQ(stage->find("fresh"), nullptr);
  EXPECT_EQ(stage->find("keep"), nullptr);
  EXPECT_NE(stage->find("mover"), nullptr);
  EXPECT_EQ(stage->find("caption"), nullptr);
}

TEST_F(Timeline, StepsStopAtTheEnds) {
  ASSERT_TRUE(stage->start());
  root().prevFrame();
  EXPECT_EQ(root().currentFrame(), 1);
  EXPECT_FALSE(root().isPlaying());
  root().gotoAndPlay(6);
  root().nextFrame();
  EXPECT_EQ(root().currentFrame(), 6);
  EXPECT_FALSE(root().isPlaying());
  root().prevFrame();
  EXPECT_EQ(root().currentFrame(), 5);
  root().gotoAndStop(0);
  EXPECT_EQ(root().currentFrame(), 1) << "frames outside the timeline are clamped";
}

TEST_F(Timeline, PathsFindAndBounds) {
  ASSERT_TRUE(stage->start());
  root().stop();
  Clip* dot = stage->find("keep.dot");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->path(), "keep.dot");
  EXPECT_EQ(root().path(), "");
  EXPECT_EQ(stage->find("keep.nothing"), nullptr);
  EXPECT_EQ(stage->find(""), &root());
  EXPECT_EQ(stage->find("keep."), nullptr);
  EXPECT_EQ(root().child(""), nullptr) << "unnamed clips are not found by name";

  Clip* keep = stage->find("keep");  // at (10, 20), its dot at x 5: a 10 x 10 square
  keep->scaleX = 2;
  Rect b = keep->stageBounds();
  EXPECT_DOUBLE_EQ(b.x, 20);
  EXPECT_DOUBLE_EQ(b.y, 20);
  EXPECT_DOUBLE_EQ(b.w, 20);
  EXPECT_DOUBLE_EQ(b.h, 10);
  dot->visible = false;
  EXPECT_TRUE(keep->localBounds().empty()) << "invisible descendants do not count";
}

// A script that moved a child to the top, and a child that a later frame creates: the new
// child still stands above every child of a lower layer.
TEST_F(Timeline, ChildCreatedAfterAReorderStaysAboveLowerLayers) {
  ASSERT_TRUE(stage->start());
  Clip* keep = stage->find("keep");
  Clip* mover = stage->find("mover");
  root().setChildIndex(*mover, 0);  // a higher layer sent to the bottom
  root().gotoAndStop(2);            // "fresh" (layer 2) starts here
  const auto& kids = root().children();
  auto at = [&](const Clip* c) {
    return std::find_if(kids.begin(), kids.end(), [c](auto& k) { return k.get() == c; }) - kids.begin();
  };
  Clip* fresh = stage->find("fresh");
  ASSERT_TRUE(fresh);
  EXPECT_GT(at(fresh), at(keep)) << "layer 2 below layer 1";
  root().setChildIndex(*keep, kids.size() - 1);  // layer 1 brought to the top
  root().gotoAndStop(4);
  root().gotoAndStop(2);  // "fresh" made again
  fresh = stage->find("fresh");
  EXPECT_GT(at(fresh), at(keep));
}

TEST(Masks, AMaskSharedByTwoClipsStaysAMaskUntilBothLetGo) {
  auto stage = test::inlineStage(R"({"drawings": {"dot": [{"type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#fff"}]},
    "classes": {"Main": {"layers": [[{"name": "a", "draw": "dot"}, {"name": "b", "draw": "dot"},
                                     {"name": "m", "draw": "dot"}]]}}})");
  ASSERT_TRUE(stage->start());
  Clip *a = stage->find("a"), *b = stage->find("b"), *m = stage->find("m");
  a->setMask(m);
  b->setMask(m);
  a->setMask(nullptr);
  EXPECT_TRUE(m->isMask()) << "b still uses it";
  EXPECT_EQ(b->mask(), m);
  b->setMask(m);  // set again: still one use by b
  b->setMask(nullptr);
  EXPECT_FALSE(m->isMask());
  a->setMask(m);
  stage->root().removeChild(*a);
  stage->advance(1);  // the removed clip is freed when the outermost call returns
  EXPECT_FALSE(m->isMask()) << "a freed clip lets go of its mask";
}

// Frame scripts are checked against the art when they are registered; start() refuses a
// faulty set and names every registration involved.
TEST(ScriptRegistry, FaultsAreReportedAtStartNamingTheRegistrations) {
  struct Case { const char* what; std::function<void(Stage&)> add; const char* error; };
  auto none = [](Clip&) {};
  const Case cases[] = {
      {"unknown class", [&](Stage& s) { s.addScript("Nope", 1, none, "the door table"); },
       "class \"Nope\", which the art does not have (the door table)"},
      {"frame outside", [&](Stage& s) { s.addScript("Main", 7, none, "the well"); },
       "class \"Main\" has 6 frames, but the well scripts frame 7"},
      {"unknown label", [&](Stage& s) { s.addScript("Main", std::string_view("zz"), none, "a pickup"); },
       "class \"Main\" has no label \"zz\" (a pickup)"},
      {"twice", [&](Stage& s) {
         s.addScript("Main", 3, none, "door 2");
         s.addScript("Main", std::string_view("b"), none, "the knife's pickup");
       }, "frame 3 of class \"Main\" is scripted twice: by door 2 and by the knife's pickup"},
  };
  for (const Case& c : cases) {
    auto stage = test::inlineStage(kLibrary);
    c.add(*stage);
    EXPECT_FALSE(stage->start()) << c.what;
    EXPECT_NE(stage->startError().find(c.error), std::string::npos) << c.what << ": " << stage->startError();
  }
  // A label names its frame: the script runs there.
  auto stage = test::inlineStage(kLibrary);
  int ran = 0;
  stage->addScript("Main", std::string_view("c"), [&](Clip& c) { ran = c.currentFrame(); });
  ASSERT_TRUE(stage->start()) << stage->startError();
  stage->root().gotoAndStop(std::string_view("c"));
  EXPECT_EQ(ran, 5);
}

}  // namespace
}  // namespace plat
