// The close-ups against their rooms: every close-up is its room seen closer (the room's own
// drawing at one zoom, with the room's objects where the room has them, its own objects among
// them), the room's copies of a close-up's clips place their items as the close-up clip does,
// and outlines keep their weight on screen at every scale the art is drawn at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/hotspots.h"
#include "scene/state_views.h"
#include "scene/views.h"
#include "tests/game/art_library.h"
#include "tests/game/house_progress.h"
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

// A drawing's or class's copy for a scale (NAME~S) is the thing NAME.
std::string baseName(const std::string& name) { return name.substr(0, name.find('~')); }

// What a clip shows: its class or its drawing, by name. A placement's own shapes have a name
// made up by the library ("Class/layer.placement"): those are known by their instance name.
std::string what(const plat::Clip& c) {
  if (!c.className().empty()) return baseName(c.className());
  if (c.drawing() && c.drawing()->name.find('/') == std::string::npos) return baseName(c.drawing()->name);
  return c.name().empty() ? "" : "@" + c.name();
}

const char* closeUpClipOf(const std::string& stateView) {
  for (const StateViewRow& r : stateViewTable())
    if (r.cls == stateView && *r.closeUpClip) return r.closeUpClip;
  return nullptr;
}

struct Seen {
  std::string what;
  const char* mirrors = nullptr;  // the close-up clip a state view shows the state of
  plat::Rect bounds;
};

plat::Rect mapped(const plat::Matrix& m, const plat::Rect& r) {
  plat::Rect out;
  for (plat::Point p : {plat::Point{r.x, r.y}, plat::Point{r.right(), r.y}, plat::Point{r.x, r.bottom()},
                        plat::Point{r.right(), r.bottom()}})
    out.add(m.apply(p));
  return out;
}

std::string text(const plat::Rect& r) {
  return "(" + std::to_string(int(std::lround(r.x))) + "," + std::to_string(int(std::lround(r.y))) + " " +
         std::to_string(int(std::lround(r.w))) + "x" + std::to_string(int(std::lround(r.h))) + ")";
}

bool near(const plat::Rect& a, const plat::Rect& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.right() - b.right()) <= tolerance && std::fabs(a.bottom() - b.bottom()) <= tolerance;
}

// The clips a view adds to the main timeline, without those living through every view, the
// hotspots and the room's rate button (parts of the room view, not of its picture).
std::vector<plat::Clip*> viewClips(plat::Clip& main, const std::set<const plat::Clip*>& everyView) {
  std::vector<plat::Clip*> out;
  for (const auto& c : main.children()) {
    const std::string& n = c->name();
    const bool hotspot = n.size() > 2 && n.rfind("mv", 0) == 0 && c->className().empty();
    if (everyView.count(c.get()) || hotspot || n == "rateBtn") continue;
    out.push_back(c.get());
  }
  return out;
}

bool painted(const plat::Paint& p) { return p.visible() && !(p.kind == plat::Paint::Kind::Solid && p.color.a <= 0); }

// What a clip and its visible descendants draw, in stage coordinates: the areas that only take
// taps or drops (a clear pad, a drop area) are not part of the picture.
plat::Rect drawn(const plat::Clip& c) {
  plat::Rect out;
  if (!c.visible || c.alpha <= 0) return out;
  if (const plat::Drawing* d = c.drawing()) {
    const plat::Matrix m = c.stageMatrix();
    for (const plat::Shape& sh : d->shapes)
      if (sh.kind == plat::Shape::Kind::Text || painted(sh.fill) || (painted(sh.stroke) && sh.strokeWidth > 0))
        out.add(mapped(m, sh.bounds));
  }
  for (const auto& k : c.children()) out.add(drawn(*k));
  return out;
}

// Every visible clip of a subtree with what it shows (the close-up side: an object may be a
// part of a close-up clip, as the key box is of the spot puzzle).
void flatten(const plat::Clip& c, std::vector<Seen>& out) {
  if (!c.visible) return;
  out.push_back({what(c), nullptr, drawn(c)});
  for (const auto& k : c.children()) flatten(*k, out);
}

// A room and one of its close-ups as the game shows them, entered afresh.
struct Pair {
  plat::Matrix zoom;                       // room to close-up: the room drawing's placement
  bool zoomFound = false;
  std::vector<Seen> room;                  // the room's objects
  std::vector<std::vector<Seen>> closeUp;  // the close-up's objects, each with its parts
};

Pair look(plat::Clip& main, const std::string& room, const std::string& closeUp) {
  Pair p;
  main.gotoAndStop(std::string_view(closeUp));
  main.gotoAndStop(std::string_view(room));
  std::vector<std::weak_ptr<plat::Clip>> roomSide;
  for (const auto& c : main.children()) roomSide.push_back(c);
  main.gotoAndStop(std::string_view(closeUp));
  std::set<const plat::Clip*> everyView;
  for (const auto& w : roomSide)
    if (auto c = w.lock(); c && c->parent() == &main) everyView.insert(c.get());
  for (plat::Clip* c : viewClips(main, everyView)) {
    if (what(*c) == "room_" + room) {
      p.zoom = c->localMatrix();
      p.zoomFound = true;
    } else if (!what(*c).empty() && c->visible && !drawn(*c).empty()) {
      p.closeUp.emplace_back();
      flatten(*c, p.closeUp.back());
    }
  }
  main.gotoAndStop(std::string_view(room));
  for (plat::Clip* c : viewClips(main, everyView))
    if (what(*c) != "room_" + room && !what(*c).empty() && c->visible && !drawn(*c).empty())
      p.room.push_back({what(*c), closeUpClipOf(c->className()), drawn(*c)});
  return p;
}

TEST(LookArt, EveryCloseUpIsItsRoomSeenCloserWithEachObjectWhereTheRoomHasIt) {
  const plat::Rect scene{84, 0, 716, 480};
  for (bool done : {false, true}) {
    SCOPED_TRACE(done ? "everything done" : "start of a game");
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    if (done) doEverything(g.ads->s);
    for (const std::string& closeUp : viewLabels()) {
      const std::string room(roomOfCloseUp(closeUp));
      if (room.empty()) continue;  // a room view
      SCOPED_TRACE(closeUp);
      Pair p = look(g.stage->root(), room, closeUp);
      ASSERT_TRUE(p.zoomFound) << closeUp << " does not show the drawing of " << room;
      const plat::Matrix& T = p.zoom;
      EXPECT_GE(T.a, 1.5) << "seen closer";
      EXPECT_NEAR(T.a, T.d, 1e-9) << "one zoom across and down";
      EXPECT_NEAR(T.b, 0, 1e-9);
      EXPECT_NEAR(T.c, 0, 1e-9);
      // the room fills the scene: nothing beyond its walls shows
      plat::Rect walls = mapped(T, scene);
      EXPECT_TRUE(walls.x <= 84 + 1e-6 && walls.y <= 1e-6 && walls.right() >= 800 - 1e-6 && walls.bottom() >= 480 - 1e-6);

      // The same object where T puts it; its strokes are as wide on screen in both views, so
      // the room's bounds, zoomed, are wider by a few units.
      const double tolerance = 1.5 + 1.5 * T.a;
      auto matches = [&](const Seen& q, const Seen& x) {
        return (q.what == x.what || (q.mirrors && x.what == q.mirrors)) && near(x.bounds, mapped(T, q.bounds), tolerance);
      };
      // In sight: within the scene by more than that margin (at its very edge either is right).
      const plat::Rect inSight{scene.x + tolerance, scene.y + tolerance, scene.w - 2 * tolerance, scene.h - 2 * tolerance};
      std::vector<bool> accounted(p.closeUp.size(), false);
      for (const Seen& q : p.room) {
        if (!mapped(T, q.bounds).intersects(inSight)) continue;  // out of sight
        bool found = false;
        for (size_t i = 0; i < p.closeUp.size(); ++i)
          for (const Seen& x : p.closeUp[i])
            if (matches(q, x)) found = accounted[i] = true;
        if (!found) {
          std::string near;
          for (const auto& parts : p.closeUp)
            for (const Seen& x : parts)
              if (q.what == x.what || (q.mirrors && x.what == q.mirrors)) near += " " + text(x.bounds);
          ADD_FAILURE() << q.what << " of " << room << " is not where " << closeUp << " should show it, at "
                        << text(mapped(T, q.bounds)) << (near.empty() ? "" : "; shown at" + near);
        }
      }
      for (size_t i = 0; i < p.closeUp.size(); ++i) {
        if (accounted[i] || !p.closeUp[i][0].bounds.intersects(inSight)) continue;
        std::string near;
        for (const Seen& q : p.room)
          if (q.what == p.closeUp[i][0].what || (q.mirrors && p.closeUp[i][0].what == q.mirrors)) near += " " + text(mapped(T, q.bounds));
        ADD_FAILURE() << p.closeUp[i][0].what << " of " << closeUp << " at " << text(p.closeUp[i][0].bounds) << " is nowhere in "
                      << room << (near.empty() ? "" : "; the room's, zoomed, at" + near);
      }
    }
  }
}

// Whatever a player can press in a close-up lies within the scene and no button over the scene
// covers it, however the zoom has placed it (the room around the object is only a picture:
// its copies of the room's objects offer nothing).
void pressable(plat::Clip& c, std::vector<plat::Clip*>& out) {
  if (!c.visible) return;
  if (c.buttonMode) out.push_back(&c);
  for (const auto& k : c.children()) pressable(*k, out);
}

TEST(LookArt, WhatAPlayerPressesInACloseUpIsOnTheSceneAndClearOfTheButtons) {
  const plat::Rect scene{84, 0, 716, 480};
  for (bool done : {false, true}) {
    SCOPED_TRACE(done ? "everything done" : "start of a game");
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    if (done) doEverything(g.ads->s);
    plat::Clip& main = g.stage->root();
    for (const std::string& closeUp : viewLabels()) {
      if (roomOfCloseUp(closeUp).empty()) continue;
      main.gotoAndStop(std::string_view(roomOfCloseUp(closeUp)));
      std::vector<std::weak_ptr<plat::Clip>> roomSide;
      for (const auto& c : main.children()) roomSide.push_back(c);
      main.gotoAndStop(std::string_view(closeUp));
      std::set<const plat::Clip*> everyView;
      for (const auto& w : roomSide)
        if (auto c = w.lock(); c && c->parent() == &main) everyView.insert(c.get());
      std::vector<plat::Clip*> pressed;
      for (plat::Clip* c : viewClips(main, everyView)) pressable(*c, pressed);
      for (plat::Clip* p : pressed) {
        const plat::Rect b = p->stageBounds();
        EXPECT_TRUE(b.x >= scene.x && b.y >= scene.y && b.right() <= scene.right() && b.bottom() <= scene.bottom())
            << closeUp << ": " << p->name() << " at " << text(b) << " reaches out of the scene";
        for (const char* button : {"timer_txt", "walk_btn", "pause_btn", "Down_btn"})
          if (plat::Clip* over = main.child(button); over && over->visible)
            EXPECT_FALSE(b.intersects(over->stageBounds())) << closeUp << ": " << button << " lies over " << p->name();
      }
    }
  }
}

// A room's copy of a close-up clip (its state view, or the pickup lying in the open) carries its
// items as the close-up clip does: the same drawing at the same place, scale and rotation.
class LookArtLibrary : public ArtLibraryTest {};

TEST_F(LookArtLibrary, TheRoomsCopiesPlaceTheirItemsAsTheCloseUpClipsDo) {
  auto same = [](const plat::Placement& p, int f, const plat::Placement& q, int g) {
    const plat::Keyframe a = p.at(f), b = q.at(g);
    const std::string what = p.instance.empty() ? p.ref : p.instance;
    EXPECT_NEAR(a.x, b.x, 1e-6) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6) << what;
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-6) << what;
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-6) << what;
    EXPECT_NEAR(a.rotation, b.rotation, 1e-6) << what << " is turned otherwise";
  };
  for (const StateViewRow& row : stateViewTable()) {
    if (!*row.closeUpClip) continue;
    SCOPED_TRACE(row.cls);
    const plat::ClipClass* copy = lib->findClass(row.cls);
    const plat::ClipClass* clip = lib->findClass(row.closeUpClip);
    ASSERT_TRUE(copy && clip);
    if (row.frames[1].frame == 0 && copy->frames == 1) {
      // an item lying in the open: the pickup itself, part for part (its shadow, the item)
      ASSERT_EQ(copy->layers.size(), clip->layers.size());
      for (size_t l = 0; l < copy->layers.size(); ++l) {
        ASSERT_EQ(copy->layers[l].size(), clip->layers[l].size());
        for (size_t i = 0; i < copy->layers[l].size(); ++i) {
          const plat::Placement &p = copy->layers[l][i], &q = clip->layers[l][i];
          EXPECT_EQ(p.instance, q.instance);
          if (!p.instance.empty()) EXPECT_EQ(baseName(p.ref), baseName(q.ref));
          same(p, 1, q, 1);
        }
      }
      continue;
    }
    // a state view: each item child where the close-up clip has it, in the same state
    for (const auto& layer : copy->layers)
      for (const plat::Placement& p : layer) {
        if (p.instance.empty() || p.kind != plat::Placement::Kind::Drawing) continue;
        const std::string label = copy->labelAt(p.last);
        const int there = label.empty() ? p.last : clip->frameOf(label);
        const plat::Placement* q = placed(*clip, p.instance, there);
        ASSERT_NE(q, nullptr) << p.instance << " is not in " << row.closeUpClip << " at " << label;
        EXPECT_EQ(baseName(p.ref), baseName(q->ref)) << p.instance;
        same(p, p.last, *q, there);
      }
  }
}

// The weight of an outline on screen: a shape's stroke times the scale its clip is drawn at.
// A stroke round a filled shape stays between these, whatever the scale (the art's outlines are
// 1 to 4 units wide; a drawing used enlarged without its copy for that scale gets them wider).
constexpr double kThinnest = 0.8, kWidest = 4.4;

void outlines(const plat::Clip& c, const plat::Rect& onStage, std::vector<std::string>& wrong) {
  if (!c.visible || c.alpha <= 0) return;
  if (const plat::Drawing* d = c.drawing(); d && c.stageBounds().intersects(onStage)) {
    const plat::Matrix m = c.stageMatrix();
    const double s = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const bool even = std::max(sx, sy) < 1.5 * std::min(sx, sy);  // a squash is an effect, not a size
    for (const plat::Shape& sh : d->shapes) {
      if (!even || sh.kind != plat::Shape::Kind::Path || !sh.fill.visible() || !sh.stroke.visible()) continue;
      const double w = sh.strokeWidth * s;
      if (w < kThinnest || w > kWidest) wrong.push_back(d->name + " at " + std::to_string(s) + ": " + std::to_string(w));
    }
  }
  for (const auto& k : c.children()) outlines(*k, onStage, wrong);
}

TEST(LookArt, OutlinesKeepTheirWeightOnScreenInEveryView) {
  for (bool done : {false, true}) {
    SCOPED_TRACE(done ? "everything done" : "start of a game");
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    if (done) doEverything(g.ads->s);
    plat::Clip& main = g.stage->root();
    for (const std::string& view : viewLabels()) {
      main.gotoAndStop(std::string_view("main"));
      main.gotoAndStop(std::string_view(view));
      std::vector<std::string> wrong;
      outlines(main, plat::Rect{0, 0, 800, 480}, wrong);
      std::set<std::string> once(wrong.begin(), wrong.end());
      for (const std::string& w : once) ADD_FAILURE() << view << ": " << w;
    }
  }
  // the inspection panel on each of its frames, open where the game opens it
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  plat::Clip* panel = g.find("panel");
  ASSERT_NE(panel, nullptr);
  for (int f = 2; f <= 10; ++f) {
    panel->x = 523;
    panel->y = 233;
    panel->gotoAndStop(f);
    std::vector<std::string> wrong;
    outlines(*panel, plat::Rect{0, 0, 800, 480}, wrong);
    std::set<std::string> once(wrong.begin(), wrong.end());
    for (const std::string& w : once) ADD_FAILURE() << "panel frame " << f << ": " << w;
  }
}

}  // namespace
}  // namespace escape
