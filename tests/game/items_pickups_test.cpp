// The pickup table and the take-away table, row by row: each object is offered on its frame
// (pressable, with its handler), taken by a tap as a player takes it, hidden for good, and its
// item lands in slot 0 of the bar; an object that replaces another item takes that one out
// first. The take-aways park their icon to the right and re-lay the bar, the counted kinds only
// once none is held or all their slots are filled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "inventory/counters.h"
#include "inventory/inventory.h"
#include "inventory/items.h"
#include "inventory/pickups.h"
#include "shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

plat::Clip* findClass(plat::Clip& c, const std::string& cls) {
  if (c.className() == cls) return &c;
  for (const auto& k : c.children())
    if (plat::Clip* f = findClass(*k, cls)) return f;
  return nullptr;
}

std::string slot0(const GameState& s) {
  auto first = s.array.empty() ? nullptr : s.array.front().lock();
  return first ? first->name() : "";
}

void openPanel(ShellGame& g, int frame) {
  plat::Clip* panel = g.find("panel");
  panel->x = kPanelOpenX;
  panel->y = kPanelOpenY;
  panel->gotoAndStop(frame);
  g.ads->s.DragClip = true;
}

TEST(Pickups, EachObjectIsOfferedOnItsFrameTakenByATapAndGoneForGood) {
  for (const PickupRow& row : pickupTable()) {
    SCOPED_TRACE(std::string(row.object) + " in " + row.view);
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    GameState& s = g.ads->s;
    // What the new item replaces is in the bar first.
    int replaced = row.first == TakeAway::None ? 0 : takeAwayRow(row.first).items[0];
    if (replaced) {
      g.ads->subtakeInv(replaced);
      ASSERT_TRUE(g.play("wait 1400"));
    }
    const std::string view = row.view;
    const bool inPanel = view.rfind("panel ", 0) == 0;
    if (inPanel) openPanel(g, std::stoi(view.substr(6)));
    else if (view != "main") g.ads->mainTimeline().gotoAndStop(std::string_view(view));

    plat::Clip* holder = row.cls ? findClass(g.ads->mainTimeline(), row.cls) : &g.ads->mainTimeline();
    ASSERT_NE(holder, nullptr) << "no clip of class " << (row.cls ? row.cls : "");
    const auto trigger = countedKind(row.item) ? plat::PointerEventType::Press : plat::PointerEventType::Click;
    if (row.cls && row.frame != 1) {
      holder->gotoAndStop(1);
      plat::Clip* early = holder->child(row.object);
      EXPECT_TRUE(!early || !early->has(trigger, row.handler)) << "offered before its frame";
      holder->gotoAndStop(row.frame);
    }
    plat::Clip* object = holder->child(row.object);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->visible && object->buttonMode && !object->tabEnabled);
    EXPECT_TRUE(object->has(trigger, row.handler));

    const std::string path = object->path();
    ASSERT_TRUE(g.play("tap " + path + "\nwait 1400"));
    EXPECT_EQ(s.*row.taken, 1);
    EXPECT_FALSE(object->visible);
    EXPECT_FALSE(object->has(trigger, row.handler)) << "a second tap takes nothing";
    EXPECT_EQ(slot0(s), iconName(row.item)) << "the newest item is in slot 0";
    EXPECT_EQ(g.ads->items.icon(row.item)->y, g.find("pannals.content.nn0")->y);
    if (replaced) {
      EXPECT_EQ(s.array.size(), 1u) << "the replaced item left the bar";
      EXPECT_EQ(g.ads->items.icon(replaced)->x, kParkRight);
    }
    if (const CountedKind* k = countedKind(row.item)) {
      EXPECT_EQ(s.*k->count, 1);
      EXPECT_EQ(g.ads->items.icon(row.item)->find("txt.stext")->text, "1");
    }
    // Shown again (the view entered anew, or its frame shown again): the object stays gone.
    if (row.cls) {
      if (holder->totalFrames() > 1) {
        holder->gotoAndStop(row.frame == 1 ? 2 : 1);
        holder->gotoAndStop(row.frame);
        EXPECT_FALSE(holder->child(row.object)->visible);
      }
    } else {
      g.ads->mainTimeline().gotoAndStop(std::string_view(view == "main" ? "f1" : "main"));
      g.ads->mainTimeline().gotoAndStop(std::string_view(view));
      EXPECT_FALSE(g.find(row.object)->visible);
    }
  }
}

TEST(Pickups, TakeAwaysParkTheirItemsAndCountedKindsWaitTillUsedUp) {
  for (const TakeAwayRow& row : takeAwayTable()) {
    SCOPED_TRACE(row.name);
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    GameState& s = g.ads->s;
    for (int n : row.items) {
      if (n == 0) continue;
      if (const CountedKind* k = countedKind(n)) s.*k->count = 1;
      g.ads->subtakeInv(n);
      ASSERT_TRUE(g.play("wait 1400"));
    }
    g.ads->subtakeInv(5);  // the bucket stays: the bar closes up around what leaves
    ASSERT_TRUE(g.play("wait 1400"));
    const bool counted = countedKind(row.items[0]) != nullptr;
    g.ads->takeAway(row.op);
    if (counted) {
      EXPECT_EQ(s.array.size(), row.items[1] ? 3u : 2u) << "a piece is still held";
      for (int n : row.items)
        if (n) s.*countedKind(n)->count = 0;
      g.ads->takeAway(row.op);
    }
    EXPECT_EQ(s.array.size(), 1u);
    for (int n : row.items)
      if (n) EXPECT_EQ(g.ads->items.icon(n)->x, kParkRight);
    ASSERT_TRUE(g.play("wait 600"));
    EXPECT_EQ(g.ads->items.icon(5)->y, g.find("pannals.content.nn0")->y) << "the bucket moved up to slot 0";
  }
}

}  // namespace
}  // namespace escape
