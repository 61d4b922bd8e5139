// The drawings a frame shows when entered fresh, read from the art alone, are the drawings the
// display tree holds on entering that frame, where it holds them: for every labelled frame of
// the game's main timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/entry_drawings.h"
#include "platform/library.h"
#include "platform/stage.h"

namespace plat {
namespace {

// What the tree draws, as renderClip walks it (a clip of alpha 0 or scale 0 draws nothing).
void collect(const Clip& clip, std::vector<PlacedDrawing>& out) {
  if (clip.alpha <= 0 || clip.scaleX == 0 || clip.scaleY == 0) return;
  if (clip.kind() == Clip::Kind::Drawing && clip.drawing()) out.push_back({clip.drawing(), clip.stageMatrix()});
  for (const auto& child : clip.children()) collect(*child, out);
}

TEST(EntryDrawings, AreWhatTheDisplayTreeHoldsOnEnteringEachFrame) {
  Library::Result loaded = Library::loadDirectory(ART_DIR);
  ASSERT_EQ(loaded.error, "");
  const ClipClass* main = loaded.library->findClass("MainTimeline");
  ASSERT_NE(main, nullptr);
  ASSERT_GT(main->labels.size(), 40u);
  for (const auto& [label, frame] : main->labels) {
    SCOPED_TRACE(label);
    // A fresh stage for each frame, with no scripts: every clip at its frame 1, as created.
    Stage stage(loaded.library, "MainTimeline");
    ASSERT_TRUE(stage.start()) << stage.startError();
    stage.root().gotoAndStop(frame);
    std::vector<PlacedDrawing> held;
    collect(stage.root(), held);
    std::vector<PlacedDrawing> read = drawingsOnEntry(*loaded.library, *main, frame);
    ASSERT_EQ(read.size(), held.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].drawing, held[i].drawing) << "drawing " << i << ": " << read[i].drawing->name;
      const Matrix& a = read[i].toClass;
      const Matrix& b = held[i].toClass;
      for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}})
        EXPECT_NEAR(x, y, 1e-9) << read[i].drawing->name;
    }
  }
}

TEST(EntryDrawings, LeaveOutWhatDrawsNothingAndTakeEachPlacedClassAtItsFirstFrame) {
  Library::Result r = Library::load({{"a.json", R"({
    "drawings": {"bg": [{"type": "rect", "w": 4, "h": 4, "fill": "#123"}],
                 "lid": [{"type": "circle", "r": 2, "fill": "#fff"}],
                 "key": [{"type": "circle", "r": 1, "fill": "#000"}]},
    "classes": {
      "Box": {"frames": 2, "layers": [[{"draw": "lid", "to": 1}, {"draw": "key", "from": 2}]]},
      "Main": {"frames": 3, "layers": [
        [{"draw": "bg", "x": 10, "y": 20, "sx": 2, "sy": 2}],
        [{"class": "Box", "from": 2, "x": 100, "r": 90}, {"draw": "key", "from": 2, "a": 0},
         {"draw": "key", "from": 2, "sx": 0}, {"draw": "lid", "to": 1}]]}}})"}});
  ASSERT_EQ(r.error, "");
  const ClipClass& main = *r.library->findClass("Main");
  std::vector<PlacedDrawing> two = drawingsOnEntry(*r.library, main, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].drawing->name, "bg");
  EXPECT_EQ(two[0].toClass.a, 2);
  EXPECT_EQ(two[0].toClass.tx, 10);
  EXPECT_EQ(two[1].drawing->name, "lid");  // the box at its frame 1
  EXPECT_NEAR(two[1].toClass.b, 1, 1e-12);
  EXPECT_EQ(two[1].toClass.tx, 100);
  std::vector<PlacedDrawing> one = drawingsOnEntry(*r.library, main, 1);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[1].drawing->name, "lid");
}

}  // namespace
}  // namespace plat
