// Pointer input: the hit-test and dispatch rules written at the top of platform/clip.h and
// platform/stage.h, acted out through pointerDown/Move/Up as a player's finger does.
#include <gtest/gtest.h>

#include "inline_stage.h"

namespace plat {
namespace {

// Stage positions: btn 100..200 x 100..150, over 150..250 x 100..150 (on top of btn's right
// half), panel.inner 400..500 x 100..150, spot (a named drawing) 100..200 x 300..350,
// list.inner 600..700 x 300..350 and above it window 600..700 x 300..320. The root's own
// background covers the whole stage.
const char* kLibrary = R"({
  "drawings": {
    "plate": [ { "type": "rect", "x": 0, "y": 0, "w": 100, "h": 50, "fill": "#888" } ],
    "stage": [ { "type": "rect", "x": 0, "y": 0, "w": 800, "h": 480, "fill": "#000" } ]
  },
  "classes": {
    "Main": { "layers": [
      [ { "draw": "stage" } ],
      [ { "name": "btn", "class": "Button", "x": 100, "y": 100 } ],
      [ { "name": "over", "class": "Button", "x": 150, "y": 100 } ],
      [ { "name": "panel", "class": "Panel", "x": 400, "y": 100 } ],
      [ { "name": "spot", "draw": "plate", "x": 100, "y": 300 } ],
      [ { "name": "list", "class": "Panel", "x": 600, "y": 300 },
        { "name": "window", "draw": "plate", "x": 600, "y": 300, "sy": 0.4 } ]
    ] },
    "Button": { "layers": [
      [ { "draw": "plate" } ],
      [ { "text": { "value": "OK", "size": 12, "x": 20, "y": 10, "w": 60, "h": 30 } } ]
    ] },
    "Panel": { "layers": [ [ { "name": "inner", "class": "Button" } ] ] }
  }
})";

const char* typeName(PointerEventType t) {
  switch (t) {
    case PointerEventType::Press: return "press";
    case PointerEventType::Click: return "click";
    case PointerEventType::Release: return "release";
  }
  return "?";
}

struct Input : ::testing::Test {
  std::unique_ptr<Stage> stage = test::inlineStage(kLibrary);
  std::vector<std::string> log;
  void SetUp() override { ASSERT_TRUE(stage->start()); }
  Clip& clip(const char* path) { return *stage->find(path); }
  std::string at(double x, double y) {
    Clip* c = stage->hitTest({x, y});
    return c ? (c == &stage->root() ? "root" : c->path()) : "none";
  }
  // Logs every event that reaches `c` as "type name<-target".
  void listen(Clip& c, const std::string& id = "log") {
    for (auto t : {PointerEventType::Press, PointerEventType::Release, PointerEventType::Click})
      c.on(t, id, [this, &c](PointerEvent& e) {
        EXPECT_EQ(e.currentTarget, &c);
        log.push_back(std::string(typeName(e.type)) + " " + (c.name().empty() ? "root" : c.name()) + "<-" +
                      (e.target->name().empty() ? "root" : e.target->name()));
      });
  }
  void tap(double x, double y) { stage->pointerDown(x, y); stage->pointerUp(x, y); }
};

TEST_F(Input, PressOnDownReleaseOnUpClickOnlyWhenUpAndDownHitTheSameClip) {
  listen(clip("btn"));
  listen(stage->root());
  tap(120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"press btn<-btn", "press root<-btn", "release btn<-btn",
                                           "release root<-btn", "click btn<-btn", "click root<-btn"}));
  log.clear();
  stage->pointerDown(120, 120);  // down on the button, up on the background
  stage->pointerUp(50, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"press btn<-btn", "press root<-btn", "release root<-root"}));
  log.clear();
  stage->pointerDown(50, 50);    // down on the background, up on the button
  stage->pointerUp(120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"press root<-root", "release btn<-btn", "release root<-btn"}));
}

TEST_F(Input, AButtonsPlateAndCaptionTakeTheTapAsOneClip) {
  listen(clip("btn"));
  stage->pointerDown(105, 105);  // the plate only
  stage->pointerUp(140, 125);    // the caption
  EXPECT_EQ(log, (std::vector<std::string>{"press btn<-btn", "release btn<-btn", "click btn<-btn"}));
  EXPECT_EQ(at(150, 320), "spot") << "a named drawing is a target of its own";
}

TEST_F(Input, TargetIsTheTopMostVisibleClipUnderThePoint) {
  EXPECT_EQ(at(120, 120), "btn");
  EXPECT_EQ(at(170, 120), "over");
  EXPECT_EQ(at(10, 10), "root");
  clip("over").visible = false;
  EXPECT_EQ(at(170, 120), "btn");
  clip("btn").visible = false;
  EXPECT_EQ(at(120, 120), "root");
  clip("panel").visible = false;  // an invisible ancestor hides its children
  EXPECT_EQ(at(420, 120), "root");
}

TEST_F(Input, PointerSwitchesOfAClipAndOfItsChildren) {
  struct Case { bool panelSelf, panelChildren, innerSelf; const char* target; };
  const Case cases[] = {
      {true, true, true, "panel.inner"},
      {true, false, true, "panel"},      // takes its children's hits as its own
      {false, true, true, "panel.inner"},
      {false, false, true, "root"},      // lets them through to what lies below
      {true, true, false, "root"},       // inner's own drawing lies below when inner is off
      {true, false, false, "panel"},
  };
  for (const Case& c : cases) {
    clip("panel").mouseEnabled = c.panelSelf;
    clip("panel").mouseChildren = c.panelChildren;
    clip("panel.inner").mouseEnabled = c.innerSelf;
    EXPECT_EQ(at(420, 120), c.target) << c.panelSelf << c.panelChildren << c.innerSelf;
  }
}

TEST_F(Input, AMaskedClipIsHitOnlyInsideItsMaskAndTheMaskNever) {
  EXPECT_EQ(at(650, 310), "window");
  clip("list").setMask(&clip("window"));
  EXPECT_TRUE(clip("window").isMask());
  EXPECT_EQ(at(650, 310), "list.inner");
  EXPECT_EQ(at(650, 340), "root") << "outside the mask";
  clip("list").setMask(nullptr);
  EXPECT_EQ(at(650, 340), "list.inner");
}

TEST_F(Input, AttachingAHandlerTwiceIsOnce) {
  int calls = 0;
  auto count = [&](PointerEvent&) { ++calls; };
  clip("btn").on(PointerEventType::Click, "count", count);
  clip("btn").on(PointerEventType::Click, "count", count);
  clip("btn").on(PointerEventType::Press, "count", count);  // another type: another handler
  tap(120, 120);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(clip("btn").has(PointerEventType::Click, "count"));
  clip("btn").off(PointerEventType::Click, "count");
  EXPECT_FALSE(clip("btn").has(PointerEventType::Click, "count"));
  EXPECT_TRUE(clip("btn").has(PointerEventType::Press, "count"));
  tap(120, 120);
  EXPECT_EQ(calls, 3);
  clip("btn").offAll();
  tap(120, 120);
  EXPECT_EQ(calls, 3);
}

TEST_F(Input, AHandlerMayRemoveItsOwnClipOrOtherHandlersWhileItRuns) {
  listen(stage->root());
  Clip& btn = clip("btn");
  btn.on(PointerEventType::Click, "a", [this, &btn](PointerEvent& e) {
    log.push_back("a");
    btn.off(PointerEventType::Click, "b");  // taken off: does not run this time
    btn.on(PointerEventType::Click, "c", [this](PointerEvent&) { log.push_back("c"); });  // added: next time
    stage->root().removeChild(btn);
    EXPECT_EQ(e.target, &btn) << "the removed clip stays usable until the event is over";
    EXPECT_EQ(btn.name(), "btn");
  });
  btn.on(PointerEventType::Click, "b", [this](PointerEvent&) { log.push_back("b"); });
  tap(120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"press root<-btn", "release root<-btn", "a", "click root<-btn"}));
  EXPECT_EQ(stage->find("btn"), nullptr);
  log.clear();
  tap(120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"press root<-root", "release root<-root", "click root<-root"}));

  // A press handler that removes its clip: the up over the same place finds no click target.
  log.clear();
  Clip& over = clip("over");
  over.on(PointerEventType::Press, "gone", [this, &over](PointerEvent&) { stage->root().removeChild(over); });
  listen(over);
  tap(170, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"press root<-over", "release root<-root"}));
}

TEST_F(Input, StageReleaseRunsWhileTheTreeTakesNoInput) {
  listen(clip("btn"));
  listen(stage->root());
  std::vector<Point> releases;
  stage->onStageRelease("drop", [&](Point p) { releases.push_back(p); });
  stage->onStageRelease("drop", [&](Point) { ADD_FAILURE() << "attached twice"; });
  // The input lock: the root takes nothing and passes nothing on.
  stage->root().mouseEnabled = false;
  stage->root().mouseChildren = false;
  tap(120, 120);
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(releases[0].x, 120);
  EXPECT_EQ(releases[0].y, 120);

  // A listener that takes itself off while running runs once.
  stage->onStageRelease("once", [&](Point) {
    releases.push_back({-1, -1});
    stage->offStageRelease("once");
  });
  tap(1, 1);
  tap(1, 1);
  EXPECT_EQ(releases.size(), 4u);  // drop; drop, once; drop
  stage->offStageRelease("drop");
  tap(1, 1);
  EXPECT_EQ(releases.size(), 4u);
}

TEST_F(Input, ADraggedClipKeepsItsOriginOnThePointer) {
  Clip& panel = clip("panel");
  Clip& inner = clip("panel.inner");
  panel.scaleX = panel.scaleY = 2;  // inner's coordinates are panel's: (stage - 400) / 2
  stage->pointerMove(500, 300);
  stage->startDrag(inner);
  EXPECT_EQ(stage->dragged(), &inner);
  EXPECT_DOUBLE_EQ(inner.x, 50) << "at once, before the pointer moves";
  EXPECT_DOUBLE_EQ(inner.y, 100);
  stage->pointerMove(420, 110);
  EXPECT_DOUBLE_EQ(inner.x, 10);
  EXPECT_DOUBLE_EQ(inner.y, 5);
  stage->pointerUp(440, 120);  // the release position counts too
  EXPECT_DOUBLE_EQ(inner.x, 20);
  stage->stopDrag();
  stage->pointerMove(0, 0);
  EXPECT_DOUBLE_EQ(inner.x, 20);
  EXPECT_EQ(stage->dragged(), nullptr);

  stage->startDrag(inner);
  stage->root().removeChild(panel);
  EXPECT_EQ(stage->dragged(), nullptr) << "a clip that left the tree is not dragged";
  stage->pointerMove(5, 5);
}

// A player's path on the basic fixture: tap "go", then drag "token" onto "box", which opens
// when the dropped token's bounds meet the box's.
TEST(InputOnFixture, TapAButtonThenDragATokenOntoTheBox) {
  auto loaded = Library::loadDirectory(FIXTURE_DIR "/basic");
  ASSERT_TRUE(loaded.library) << loaded.error;
  Stage stage(loaded.library, "Main");
  stage.addScript("Main", 1, [](Clip& main) {
    main.stop();
    main.child("go")->on(PointerEventType::Click, "go", [&main](PointerEvent&) { main.gotoAndStop("room"); });
  });
  stage.addScript("Main", 3, [&stage](Clip& main) {
    Clip* token = main.child("token");
    token->on(PointerEventType::Press, "drag", [&stage, token](PointerEvent&) { stage.startDrag(*token); });
    stage.onStageRelease("drop", [&stage, &main](Point) {
      stage.stopDrag();
      if (main.child("token")->stageBounds().intersects(main.child("box")->stageBounds()))
        main.child("box")->gotoAndStop("open");
    });
  });
  ASSERT_TRUE(stage.start());
  auto centre = [&](const char* path) { return stage.find(path)->stageBounds().centre(); };

  Point go = centre("go");
  stage.pointerDown(go.x, go.y);
  stage.pointerUp(go.x, go.y);
  ASSERT_TRUE(stage.root().atLabel("room"));

  Point from = centre("token"), to = centre("box");
  stage.pointerDown(from.x, from.y);
  stage.pointerMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  stage.pointerUp((from.x + to.x) / 2, (from.y + to.y) / 2);  // half way: nowhere near the box
  EXPECT_TRUE(stage.find("box")->atLabel("closed"));
  EXPECT_EQ(stage.dragged(), nullptr);

  Point mid = centre("token");
  stage.pointerDown(mid.x, mid.y);
  stage.pointerMove(to.x, to.y);
  stage.pointerUp(to.x, to.y);
  EXPECT_TRUE(stage.find("box")->atLabel("open"));
  EXPECT_DOUBLE_EQ(stage.find("token")->x, to.x) << "the token's origin came along with the pointer";
  EXPECT_DOUBLE_EQ(stage.find("box.lid")->y, -30) << "the lid's keyframes drive it on the open frame";
}

}  // namespace
}  // namespace plat
