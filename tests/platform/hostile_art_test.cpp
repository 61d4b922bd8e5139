// Art made to hurt: chains, counts and coordinates no artist draws. Each is refused when it
// loads with a message that states the limit, or loads and is walked, hit and drawn without
// overflowing the stack, exhausting memory or leaving a number out of range.
#include <gtest/gtest.h>

#include <string>

#include "inline_stage.h"
#include "platform/cairo/stage_pictures.h"

namespace plat {
namespace {

// Classes C0 .. C(n-1), each placing the next `times` times; the last places a drawing.
std::string classChain(int n, int times = 1) {
  std::string classes;
  for (int i = 0; i < n; ++i) {
    std::string layer;
    for (int k = 0; k < times; ++k)
      layer += std::string(k ? ", " : "") + R"({"name": "c", "class": "C)" + std::to_string(i + 1) + R"(", "x": 1})";
    classes += "\"C" + std::to_string(i) + R"(": {"layers": [[)" + layer + "]]}, ";
  }
  classes += "\"C" + std::to_string(n) +
             R"(": {"layers": [[{"name": "dot", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#fff"}]}]]})";
  return R"({"classes": {"Main": {"layers": [[{"name": "c", "class": "C0"}]]}, )" + classes + "}}";
}

TEST(HostileArt, ClassesNestedBeyondTheLimitAreRefusedByName) {
  // Main and C0 .. C62 place one another: 64 classes, at the limit.
  Library::Result deepest = Library::load({{"c.json", classChain(Library::kMaxNesting - 2)}});
  ASSERT_EQ(deepest.error, "");
  // The first class found too deep is named, with its chain shown by its ends.
  EXPECT_EQ(Library::load({{"c.json", classChain(Library::kMaxNesting - 1)}}).error,
            "c.json: class \"Main\": classes place each other more than 64 deep: Main -> C0 -> C1 -> ... -> C63");
  EXPECT_EQ(Library::load({{"c.json", classChain(30000)}}).error,
            "c.json: class \"C29936\": classes place each other more than 64 deep: C29936 -> C29937 -> C29938 -> ... -> C30000");
}

// The tree at the limit is entered, hit, measured, drawn and torn down like any other.
TEST(HostileArt, ATreeAtTheNestingLimitIsWalkedWithoutTrouble) {
  const int n = Library::kMaxNesting - 2;
  auto stage = test::inlineStage(classChain(n));
  ASSERT_TRUE(stage->start());
  std::string path = "c";
  for (int i = 0; i < n; ++i) path += ".c";
  Clip* dot = stage->find(path + ".dot");
  ASSERT_NE(dot, nullptr);
  Rect b = stage->root().stageBounds();
  EXPECT_DOUBLE_EQ(b.x, n);
  EXPECT_DOUBLE_EQ(b.w, 10);
  EXPECT_EQ(stage->hitTest({b.x + 5, 5}), dot);
  RgbaImage img;
  std::string error;
  EXPECT_TRUE(renderStage(*stage, 1, img, error)) << error;
  stage->root().gotoAndStop(1);
  stage->start();  // a second start replaces the whole tree
  EXPECT_NE(stage->find(path + ".dot"), nullptr);
}

// Counts: a frame count far past any animation, and small files whose classes or drawings
// each use the next twice, which would expand to millions of clips or shapes.
TEST(HostileArt, CountsBeyondTheLimitsAreRefusedWithTheLimitInTheMessage) {
  struct Row { std::string json; std::string message; };
  // Drawings d0 .. d39 each using the next twice; d40 is `last`.
  auto doubling = [](const std::string& last) {
    std::string drawings;
    for (int i = 0; i < 40; ++i)
      drawings += "\"d" + std::to_string(i) + R"(": [{"type": "use", "draw": "d)" + std::to_string(i + 1) +
                  R"("}, {"type": "use", "draw": "d)" + std::to_string(i + 1) + R"(", "x": 1}], )";
    return R"({"drawings": {)" + drawings + R"("d40": [)" + last + "]}}";
  };
  std::string longPath = R"({"type": "path", "d": "M 0 0)";
  for (int i = 0; i < 100; ++i) longPath += " L " + std::to_string(i) + " 1";
  longPath += R"(", "stroke": "#000"})";
  ASSERT_LT(doubling(longPath).size(), 4000u);
  const Row rows[] = {
      {R"({"classes": {"C": {"frames": 1000000000}}})",
       "a.json: class \"C\": \"frames\" 1000000000 is out of range: a class has at most 10000 frames"},
      {R"({"classes": {"C": {"frames": 2147483647}}})",
       "a.json: class \"C\": \"frames\" 2147483647 is out of range: a class has at most 10000 frames"},
      {R"({"classes": {"C": {"frames": 10001}}})",
       "a.json: class \"C\": \"frames\" 10001 is out of range: a class has at most 10000 frames"},
      {R"({"classes": {"C": {"frames": 3, "layers": [[{"draw": "d", "from": 4294967297}]]}}, "drawings": {"d": []}})",
       "a.json: class \"C\": layer 1, placement 1: \"from\" 4294967297 is out of range: a class has at most 10000 frames"},
      {doubling(R"({"type": "circle", "r": 1, "fill": "#fff"})"), "the drawings would hold more than 100000 shapes"},
      {doubling(longPath), "the drawings would hold more than 1000000 path commands, gradient stops and text bytes"},
      {classChain(40, 2), "would make more than 100000 clips"},
  };
  for (const Row& row : rows) {
    Library::Result r = Library::load({{"a.json", row.json}});
    EXPECT_EQ(r.library, nullptr);
    EXPECT_NE(r.error.find(row.message), std::string::npos) << r.error;
  }
  EXPECT_EQ(Library::load({{"a.json", R"({"classes": {"C": {"frames": 10000, "labels": {"end": 10000}}}})"}}).error, "");
  EXPECT_EQ(Library::load({{"a.json", classChain(15, 2)}}).error, "") << "2^15 clips is within the limit";
}

// Coordinates far beyond the stage: the path's length, angles and bounds leave every range an
// int has (or become infinite or NaN); the shapes still load, hit and draw.
TEST(HostileArt, HugeCoordinatesLoadHitAndDraw) {
  const char* paths[] = {
      "M 0 0 L 1e52 0 L 0 1e52 Z",
      "M 0 0 C 1e300 1e300 -1e300 1e300 1e300 -1e300",
      "M 0 0 C 1e308 1e308 -1e308 -1e308 1e308 1e308 Z",
      "M 1e300 1e300 A 1e300 1e300 0 1 1 -1e300 -1e300 Z",
      "M 0 0 A 1e-300 1e300 45 0 0 1e300 1 Z",
      "M 0 0 Q 1e300 1e300 1e300 0 T 1e300 1e300",
  };
  for (const char* d : paths) {
    std::string json = std::string(R"({"classes": {"Main": {"layers": [[{"name": "p", "shapes": [{"type": "path", "d": ")") + d +
                       R"(", "fill": "#f00", "stroke": "#000", "width": 3}, {"type": "use", "draw": "big", "sx": 1e300}]}]]}},
        "drawings": {"big": [{"type": "polygon", "points": [0, 0, 1e300, 0, 0, -1e300], "fill": "#0f0"}]}})";
    auto stage = test::inlineStage(json);
    ASSERT_TRUE(stage->start()) << d;
    for (Point p : {Point{0, 0}, Point{10, 10}, Point{400, 240}, Point{-5, 3}}) stage->hitTest(p);
    stage->root().stageBounds();
    RgbaImage img;
    std::string error;
    EXPECT_TRUE(renderStage(*stage, 1, img, error)) << d << ": " << error;
  }
}

}  // namespace
}  // namespace plat
