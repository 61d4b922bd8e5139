// The scrolling list: dragging the handle along the track, pressing the track, scrolling by
// code, growing content, and clips that leave while the list lives.
#include <gtest/gtest.h>

#include "inline_stage.h"
#include "platform/scroll_list.h"

namespace plat {
namespace {

// The bar stands at (10, 50). In its coordinates: the window 0..80 x 0..200, the track at x 80,
// 0..200 high, the handle 40 high (so it travels 160). Items 40 high every 50 from y 0: the last
// one ends at 290, 90 below the window. "parked" lies far beside the window.
const char* kLibrary = R"({
  "drawings": {
    "item": [ { "type": "rect", "x": 0, "y": 0, "w": 60, "h": 40, "fill": "#888" } ],
    "win": [ { "type": "rect", "x": 0, "y": 0, "w": 80, "h": 200, "fill": "#000" } ],
    "bar": [ { "type": "rect", "x": 0, "y": 0, "w": 10, "h": 200, "fill": "#444" } ],
    "knob": [ { "type": "rect", "x": 0, "y": 0, "w": 10, "h": 40, "fill": "#ccc" } ]
  },
  "classes": {
    "Main": { "layers": [ [ { "name": "bar", "class": "Bar", "x": 10, "y": 50 } ] ] },
    "Bar": { "layers": [
      [ { "name": "content", "class": "Content" } ],
      [ { "name": "contentMask", "draw": "win" } ],
      [ { "name": "track", "draw": "bar", "x": 80 } ],
      [ { "name": "slider", "draw": "knob", "x": 80 } ] ] },
    "Content": { "layers": [ [
      { "name": "i0", "draw": "item", "x": 10, "y": 0 }, { "name": "i1", "draw": "item", "x": 10, "y": 50 },
      { "name": "i2", "draw": "item", "x": 10, "y": 100 }, { "name": "i3", "draw": "item", "x": 10, "y": 150 },
      { "name": "i4", "draw": "item", "x": 10, "y": 200 }, { "name": "i5", "draw": "item", "x": 10, "y": 250 },
      { "name": "parked", "draw": "item", "x": -500, "y": 900 } ] ] }
  }
})";

struct Scroll : ::testing::Test {
  std::unique_ptr<Stage> stage = test::inlineStage(kLibrary);
  std::unique_ptr<ScrollList> list;
  void SetUp() override { ASSERT_TRUE(stage->start()); }
  Clip& clip(const std::string& name) { return *stage->find("bar." + name); }
  void build() {
    list = std::make_unique<ScrollList>(clip("content"), clip("contentMask"), clip("track"), clip("slider"));
  }
  std::string at(double x, double y) {
    Clip* c = stage->hitTest({x, y});
    return c ? c->path() : "none";
  }
};

TEST_F(Scroll, DraggingTheHandleAlongTheTrackScrollsTheContent) {
  build();
  EXPECT_EQ(list->maxScroll(), 90) << "only what lies below the window counts, not the parked item";
  EXPECT_TRUE(clip("slider").visible);
  EXPECT_EQ(at(50, 320), "none") << "i5 is below the window";

  stage->pointerDown(95, 60);  // 10 below the handle's top
  EXPECT_TRUE(list->dragging());
  stage->pointerMove(95, 140);  // handle top to 130 on the stage: half way along the track
  EXPECT_DOUBLE_EQ(clip("slider").y, 80);
  EXPECT_DOUBLE_EQ(list->scroll(), 45);
  EXPECT_DOUBLE_EQ(clip("content").y, -45);
  EXPECT_EQ(at(50, 30), "none") << "i0 is scrolled above the window, behind the mask";
  EXPECT_EQ(at(50, 60), "bar.content.i1");
  stage->pointerMove(95, 400);  // past the end
  EXPECT_DOUBLE_EQ(clip("slider").y, 160);
  EXPECT_DOUBLE_EQ(clip("content").y, -90);
  stage->pointerUp(95, 400);
  EXPECT_FALSE(list->dragging());
  stage->pointerMove(95, 60);
  EXPECT_DOUBLE_EQ(clip("content").y, -90) << "the drag ended at the release";
  EXPECT_EQ(at(50, 230), "bar.content.i5");
}

TEST_F(Scroll, PressingTheTrackCentresTheHandleOnThePointer) {
  build();
  stage->pointerDown(95, 200);  // bar y 150: handle top at 130 of 160
  EXPECT_DOUBLE_EQ(clip("slider").y, 130);
  EXPECT_DOUBLE_EQ(list->scroll(), 90 * 130.0 / 160);
  stage->pointerMove(95, 90);  // handle top at 20
  EXPECT_DOUBLE_EQ(list->scroll(), 90 * 20.0 / 160);
  stage->pointerUp(95, 90);
}

TEST_F(Scroll, ScrollToClampsAndRefreshFollowsTheContent) {
  for (const char* name : {"i2", "i3", "i4", "i5"}) clip(std::string("content.") + name).visible = false;
  build();
  EXPECT_EQ(list->maxScroll(), 0);
  EXPECT_FALSE(clip("slider").visible) << "the handle hides while everything fits";
  list->scrollTo(30);
  EXPECT_EQ(clip("content").y, 0);

  for (const char* name : {"i2", "i3", "i4", "i5"}) clip(std::string("content.") + name).visible = true;
  list->refresh();
  EXPECT_TRUE(clip("slider").visible);
  const std::pair<double, double> cases[] = {{45, 45}, {-5, 0}, {1000, 90}};
  for (auto [to, got] : cases) {
    list->scrollTo(to);
    EXPECT_DOUBLE_EQ(list->scroll(), got) << to;
    EXPECT_DOUBLE_EQ(clip("content").y, -got);
    EXPECT_DOUBLE_EQ(clip("slider").y, got / 90 * 160);
  }
  clip("content.i5").visible = false;  // shorter content keeps the scroll in range
  list->refresh();
  EXPECT_DOUBLE_EQ(list->scroll(), 40);
  EXPECT_DOUBLE_EQ(clip("slider").y, 160);
}

TEST_F(Scroll, ANewListBuiltBeforeTheOldOneGoesKeepsWorking) {
  build();
  auto next = std::make_unique<ScrollList>(clip("content"), clip("contentMask"), clip("track"), clip("slider"));
  list.reset();
  stage->pointerDown(95, 60);
  stage->pointerMove(95, 140);
  EXPECT_DOUBLE_EQ(next->scroll(), 45);
  stage->pointerUp(95, 140);
}

TEST_F(Scroll, ClipsLeavingOrTheListEndingLeaveNothingBehind) {
  build();
  Clip& slider = clip("slider");
  ASSERT_EQ(slider.handlers().size(), 1u);
  stage->pointerDown(95, 60);
  list.reset();  // in the middle of a drag
  EXPECT_TRUE(slider.handlers().empty());
  stage->pointerMove(95, 200);
  stage->pointerUp(95, 200);
  EXPECT_DOUBLE_EQ(clip("content").y, 0);

  build();
  stage->pointerDown(95, 60);
  stage->root().removeChild(*stage->find("bar"));  // the list's clips leave mid-drag
  stage->pointerMove(95, 200);
  stage->pointerUp(95, 200);
  list->scrollTo(10);
  list->refresh();
  list.reset();
}

}  // namespace
}  // namespace plat
