// Touch areas and clue looks read from the object art: every hand, dial, cell, tile slot,
// position and spot takes a finger all over its touch area in every state it can be in (no
// neighbour lies over any part of it), the stone shows nothing of its symbols before the
// rubbing, and the tile wheel's slot numbers stand clear of its slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/stage.h"
#include "tests/game/art_library.h"

namespace {

using plat::Clip;

// The parts of a pressable clip a finger is meant for: its invisible touch shapes if it has
// any (a hand's disc or paddle, a slot's area), otherwise all of its own drawing.
std::vector<Clip*> touchParts(Clip& target) {
  std::vector<Clip*> own, invisible;
  for (const auto& k : target.children()) {
    if (!k->visible || !k->name().empty() || !k->drawing()) continue;
    own.push_back(k.get());
    const auto& shapes = k->drawing()->shapes;
    bool clear = !shapes.empty() && std::all_of(shapes.begin(), shapes.end(), [](const plat::Shape& s) {
      return s.fill.kind == plat::Paint::Kind::Solid && s.fill.color.a == 0 && !s.stroke.visible();
    });
    if (clear) invisible.push_back(k.get());
  }
  if (target.drawing()) own.push_back(&target);
  return invisible.empty() ? own : invisible;
}

bool within(const Clip* hit, const Clip* target) {
  for (const Clip* c = hit; c; c = c->parent())
    if (c == target) return true;
  return false;
}

// Every point of the touch area (a grid 3 units apart, 2 units in from its edges) reaches the
// target; the area is finger-sized. Returns the first point that does not.
::testing::AssertionResult pressableAllOver(plat::Stage& stage, Clip& target) {
  const std::vector<Clip*> parts = touchParts(target);
  if (parts.empty()) return ::testing::AssertionFailure() << target.path() << " has no touch area";
  plat::Rect area;
  int points = 0;
  for (Clip* part : parts) {
    area.add(part->stageBounds());
    const plat::Drawing& d = *part->drawing();
    const plat::Matrix m = part->stageMatrix();
    for (double x = d.bounds.x + 2; x <= d.bounds.right() - 2; x += 3)
      for (double y = d.bounds.y + 2; y <= d.bounds.bottom() - 2; y += 3) {
        bool inside = true;
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {-2.0, 0.0}, {0.0, 2.0}, {0.0, -2.0}})
          inside = inside && d.contains({x + dx, y + dy});
        if (!inside) continue;
        ++points;
        const plat::Point p = m.apply(plat::Point{x, y});
        Clip* hit = stage.hitTest(p);
        if (!within(hit, &target))
          return ::testing::AssertionFailure() << target.path() << " at (" << p.x << ", " << p.y << ") lies under "
                                               << (hit ? hit->path() : std::string("nothing"));
      }
  }
  if (points == 0) return ::testing::AssertionFailure() << target.path() << " has no inner point";
  if (std::min(area.w, area.h) < 44 - 1e-6)
    return ::testing::AssertionFailure() << target.path() << " is " << area.w << " by " << area.h;
  return ::testing::AssertionSuccess();
}

// A class on the stage's centre at a frame, its pressable parts by path, and the states they
// can be in: each state is a set-up of the stage before every part is checked.
struct TouchRow {
  std::string cls;
  int frame;
  std::vector<std::string> parts;
  std::vector<std::function<void(Clip& root)>> states = {[](Clip&) {}};
};

std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Every part sent to `frame` (a pressed cell, a found spot at its largest, a dial's symbol).
std::function<void(Clip&)> allAt(std::vector<std::string> parts, int frame, std::string also = "", int alsoFrame = 0) {
  return [=](Clip& root) {
    for (const std::string& p : parts)
      if (Clip* c = root.find(p)) c->gotoAndStop(std::min(frame, c->totalFrames()));
    if (!also.empty()) root.find(also)->gotoAndStop(alsoFrame);
  };
}

std::vector<TouchRow> touchTable() {
  const auto grid = numbered("d", 1, 24);
  const auto spots = numbered("s", 1, 5);
  std::vector<TouchRow> t = {
      {"Symbol25copy4_766", 1, grid, {allAt(grid, 1), allAt(grid, 2)}},
      {"Symbol192_787", 2, numbered("mainclip.c", 1, 24)},
      {"Symbol192_787", 2, {"lkresetbtn"}, {allAt({"lkresetbtn"}, 1), allAt({"lkresetbtn"}, 2), allAt({"lkresetbtn"}, 4)}},
      {"Symbol221_733", 1, numbered("mainclip.hit", 1, 9)},
      {"xcgcgxcgSymbol70_731", 16, numbered("hit", 1, 8)},
      // hidden, found (the mark at its largest, then at rest), with the key box shut and open
      {"Symbol28copy_717", 1, spots,
       {allAt(spots, 1, "box", 1), allAt(spots, 7, "box", 1), allAt(spots, 11, "box", 14), allAt(spots, 1, "box", 14)}},
  };
  // the dials of every dial puzzle, each state a frame all dials stand on
  for (const char* cls : {"Symbol101_764", "Symbol113_752", "Symbol144_756", "Symbol156_784", "Symbol224_767",
                          "Symbol236_774", "Symbol82_741", "xcgcgxcgSymbol70_731"}) {
    TouchRow row{cls, 1, {}, {}};
    for (int i = 1; i <= 5; ++i) row.parts.push_back("d" + std::to_string(i));
    for (int f = 1; f <= 10; ++f) row.states.push_back(allAt(row.parts, f));
    t.push_back(row);
  }
  return t;
}

class ObjectsTouch : public escape::ArtLibraryTest {};

TEST_F(ObjectsTouch, EveryPressablePartTakesAFingerAllOverItsTouchAreaInEveryState) {
  for (const TouchRow& row : touchTable()) {
    SCOPED_TRACE(row.cls + " frame " + std::to_string(row.frame));
    plat::Stage stage(lib, row.cls);
    ASSERT_TRUE(stage.start());
    stage.root().x = plat::Stage::kWidth / 2;
    stage.root().y = plat::Stage::kHeight / 2;
    stage.root().gotoAndStop(row.frame);
    for (size_t s = 0; s < row.states.size(); ++s) {
      row.states[s](stage.root());
      for (const std::string& path : row.parts) {
        Clip* part = stage.root().find(path);
        if (!part && path[0] == 'd' && path.find('.') == std::string::npos) continue;  // fewer dials
        ASSERT_NE(part, nullptr) << path;
        EXPECT_TRUE(pressableAllOver(stage, *part)) << "state " << s + 1;
      }
    }
  }
}

// The clock's hands turn in 30-degree steps from their start, each on its own: in every pair
// of positions the two can take, each hand's touch area is its own.
TEST_F(ObjectsTouch, EachClockHandTakesAFingerInEveryPairOfPositions) {
  plat::Stage stage(lib, "Symbol109copy_775");
  ASSERT_TRUE(stage.start());
  stage.root().x = plat::Stage::kWidth / 2;
  stage.root().y = plat::Stage::kHeight / 2;
  stage.root().gotoAndStop(2);
  Clip* hour = stage.root().child("r1");
  Clip* minute = stage.root().child("r2");
  ASSERT_TRUE(hour && minute);
  const double hour0 = hour->rotation, minute0 = minute->rotation;
  for (int h = 0; h < 12; ++h)
    for (int m = 0; m < 12; ++m) {
      SCOPED_TRACE("hour step " + std::to_string(h) + ", minute step " + std::to_string(m));
      hour->rotation = hour0 + 30 * h;
      minute->rotation = minute0 + 30 * m;
      EXPECT_TRUE(pressableAllOver(stage, *hour));
      EXPECT_TRUE(pressableAllOver(stage, *minute));
    }
}

// Before the white paper and the pencil have been used the stone shows nothing of its
// symbols: no symbol is placed on it and no shape of it has a symbol's colour.
TEST_F(ObjectsTouch, TheStoneShowsNoSymbolBeforeItsRubbing) {
  const plat::ClipClass* stone = lib->findClass("Symbol70_219");
  const plat::ClipClass* dial = lib->findClass("SymbolDial");
  ASSERT_TRUE(stone && dial);
  std::set<std::string> symbols;
  std::vector<plat::Color> colours;
  for (const auto& layer : dial->layers)
    for (const plat::Placement& p : layer) {
      if (p.first == 1 && p.last == dial->frames) continue;  // the plate under every symbol
      symbols.insert(p.ref);
      if (const plat::Drawing* d = lib->findDrawing(p.ref))
        for (const plat::Shape& s : d->shapes)
          if (s.fill.kind == plat::Paint::Kind::Solid) colours.push_back(s.fill.color);
    }
  ASSERT_EQ(symbols.size(), 4u);
  auto sameColour = [&](const plat::Color& c) {
    return std::any_of(colours.begin(), colours.end(), [&](const plat::Color& k) {
      return std::fabs(k.r - c.r) < 1e-3 && std::fabs(k.g - c.g) < 1e-3 && std::fabs(k.b - c.b) < 1e-3;
    });
  };
  const int rubbing = stone->frameOf("a4");
  ASSERT_GT(rubbing, 1);
  std::function<void(const plat::ClipClass&, int)> look = [&](const plat::ClipClass& c, int frame) {
    for (const auto& layer : c.layers)
      for (const plat::Placement& p : layer) {
        if (!p.spans(frame) || p.at(frame).alpha <= 0) continue;
        EXPECT_FALSE(symbols.count(p.ref)) << p.ref << " shows on frame " << frame;
        if (const plat::ClipClass* inner = lib->findClass(p.ref)) look(*inner, 1);
        if (const plat::Drawing* d = lib->findDrawing(p.ref))
          for (const plat::Shape& s : d->shapes)
            EXPECT_FALSE(s.fill.kind == plat::Paint::Kind::Solid && s.fill.color.a > 0 && sameColour(s.fill.color))
                << p.ref << " has a symbol's colour on frame " << frame;
      }
  };
  for (int f = 1; f < rubbing; ++f) look(*stone, f);
}

// The tile wheel's slot numbers stand on its rim: no number's box reaches into a slot, where
// the tiles lie, and each is large enough to read on a phone.
TEST_F(ObjectsTouch, TheTileWheelsNumbersStandClearOfItsSlots) {
  const plat::ClipClass* wheel = lib->findClass("TileWheel");
  ASSERT_NE(wheel, nullptr);
  std::vector<std::pair<plat::Point, double>> slots;  // centre, reach of the slot's area
  std::vector<const plat::Shape*> numbers;
  for (const auto& layer : wheel->layers)
    for (const plat::Placement& p : layer) {
      if (p.instance.rfind("hit", 0) == 0) {
        const plat::ClipClass* slot = lib->findClass(p.ref);
        ASSERT_NE(slot, nullptr);
        slots.push_back({{p.keys.front().x, p.keys.front().y}, 36});
      }
      if (p.kind == plat::Placement::Kind::Drawing && p.instance.empty())
        if (const plat::Drawing* d = lib->findDrawing(p.ref))
          for (const plat::Shape& s : d->shapes)
            if (s.kind == plat::Shape::Kind::Text) numbers.push_back(&s);
    }
  ASSERT_EQ(slots.size(), 9u);
  ASSERT_EQ(numbers.size(), 8u);
  for (const plat::Shape* n : numbers) {
    SCOPED_TRACE("number " + n->text);
    EXPECT_GE(n->textStyle.size, 18);
    const plat::Rect& b = n->bounds;
    for (auto [c, r] : slots) {
      const double nx = std::clamp(c.x, b.x, b.right()), ny = std::clamp(c.y, b.y, b.bottom());
      EXPECT_GT(std::hypot(nx - c.x, ny - c.y), r) << "reaches into the slot at (" << c.x << ", " << c.y << ")";
    }
  }
}

}  // namespace
