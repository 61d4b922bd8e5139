// The drop rules, row by row: the state before the rule, a real drag from the item's icon in
// the bar onto the rule's target (pointer down, moves, release, through the stage's hit
// testing), then the rule's flag, where its target went, its ending and the bar. Each row also
// has its near misses: the latch set, and the one difference that must make it fail (the panel
// open over a scene target, the panel on another frame, the target at another label).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "inventory/counters.h"
#include "inventory/drop_rules.h"
#include "inventory/inventory.h"
#include "inventory/items.h"
#include "shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

enum class Miss { None, Latch, PanelOpen, OtherFrame, OtherLabel };

struct DropGame {
  ShellGame g;
  const DropRule& r;
  explicit DropGame(const DropRule& rule) : r(rule) {}

  plat::Clip* box1() { return r.view ? g.find("box1") : g.find("panel.box1"); }
  plat::Clip* target() {
    plat::Clip* b = box1();
    return b && *r.target ? b->find(r.target) : b;
  }
  plat::Clip* icon() { return g.ads->items.icon(r.item); }
  bool held() const {
    for (const ClipRef& c : g.ads->s.array)
      if (auto k = c.lock(); k && k->name() == iconName(r.item)) return true;
    return false;
  }
  void openPanel(int frame) {
    plat::Clip* panel = g.find("panel");
    panel->x = kPanelOpenX;
    panel->y = kPanelOpenY;
    panel->gotoAndStop(frame);
    g.ads->s.DragClip = true;
    g.find("WhiteTween")->visible = true;
  }

  // The item in the bar, the view or the panel shown, the target at rest at its label, the
  // slots before the rule's own filled.
  ::testing::AssertionResult setUp(Miss miss) {
    if (auto r0 = g.toMain(); !r0) return r0;
    GameState& s = g.ads->s;
    std::vector<const DropRule*> before;
    for (const DropRule& o : dropRules()) {
      if (&o == &r) break;
      if (o.slot && o.item == r.item) before.push_back(&o);
    }
    for (const DropRule* o : before) s.*o->sets = true;
    if (const CountedKind* k = countedKind(r.item)) s.*k->count = 1;
    g.ads->subtakeInv(r.item);
    if (auto r1 = g.play("wait 1400"); !r1) return r1;
    if (r.view) {
      g.ads->mainTimeline().gotoAndStop(std::string_view(r.view));
      if (miss == Miss::PanelOpen) openPanel(4);
    } else {
      openPanel(miss == Miss::OtherFrame ? (r.panelFrame == 4 ? 6 : 4) : r.panelFrame);
    }
    // Clips whose own frame scripts are not part of the items rest where they are.
    if (target()) target()->stop();
    if (r.at && target()) target()->gotoAndStop(std::string_view(r.at));
    for (const DropRule* o : before) {
      plat::Clip* holder = r.view ? box1()->child(kShapeSlotHolder) : box1();
      if (plat::Clip* sl = holder ? holder->child(o->slot) : nullptr) sl->gotoAndStop(2);
    }
    return ::testing::AssertionSuccess();
  }

  // Drags the item's icon onto `to` (stage coordinates) as a finger does.
  ::testing::AssertionResult dropAt(plat::Point to, bool latch) {
    std::string script = "press pannals.content." + iconName(r.item) + "\nwait 20\n";
    for (int i = 1; i <= 4; ++i) {
      plat::Point p{36 + (to.x - 36) * i / 4, 110 + (to.y - 110) * i / 4};
      script += "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 20\n";
    }
    if (auto r0 = g.play(script); !r0) return r0;
    if (latch) g.ads->s.abcdefgh = true;
    return g.play("release " + std::to_string(to.x) + " " + std::to_string(to.y));
  }
};

plat::Point centre(const plat::Clip& c) {
  plat::Rect b = c.stageBounds();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

std::string describe(const DropRule& r, size_t i) {
  return "rule " + std::to_string(i + 1) + " (item " + std::to_string(r.item) + " on " +
         (r.view ? std::string(r.view) : "panel " + std::to_string(r.panelFrame)) + (r.slot ? std::string(" ") + r.slot : "") + ")";
}

TEST(DropRules, EveryRuleFiresOnItsTargetAndEndsAsItsRowSays) {
  const auto rules = dropRules();
  for (size_t i = 0; i < rules.size(); ++i) {
    const DropRule& r = rules[i];
    SCOPED_TRACE(describe(r, i));
    DropGame d(r);
    ASSERT_TRUE(d.setUp(Miss::None));
    plat::Clip* target = d.target();
    ASSERT_NE(target, nullptr);
    plat::Clip* hit = target->child("mchit1");
    ASSERT_NE(hit, nullptr);
    plat::Clip* slot = nullptr;
    if (r.slot) {
      plat::Clip* holder = r.view ? d.box1()->child(kShapeSlotHolder) : d.box1();
      slot = holder->child(r.slot);
      ASSERT_NE(slot, nullptr);
      ASSERT_EQ(slot->currentFrame(), 1);
    }
    GameState& s = d.g.ads->s;
    ASSERT_FALSE(s.*r.sets);
    ASSERT_TRUE(d.dropAt(centre(*hit), false));

    EXPECT_TRUE(s.*r.sets);
    EXPECT_TRUE(s.abcdefgh) << "the latch";
    if (slot) {
      EXPECT_EQ(slot->currentFrame(), 2);
    } else {
      EXPECT_TRUE(target->atLabel(r.label)) << "at " << target->currentLabel() << ", not " << r.label;
      EXPECT_EQ(target->isPlaying(), r.move == Move::Play);
    }
    EXPECT_EQ(d.g.stage->dragged(), nullptr) << "the picture is let go";
    EXPECT_TRUE(d.g.stage->cursorVisible());
    switch (r.ending) {
      case Ending::Consume:
        EXPECT_FALSE(d.held());
        EXPECT_EQ(d.icon()->x, kParkLeft);
        break;
      case Ending::Slot:  // the last piece of its kind: the kind leaves the bar
        EXPECT_EQ(s.*countedKind(r.item)->count, 0);
        EXPECT_FALSE(d.held());
        EXPECT_EQ(d.icon()->x, kParkRight);
        break;
      case Ending::Rope:
      case Ending::Binocular:
        EXPECT_TRUE(d.held());
        break;
    }
    ASSERT_TRUE(d.g.play("wait 400"));
    EXPECT_FALSE(s.abcdefgh) << "the latch is off 300 ms later";
    if (r.ending == Ending::Rope) EXPECT_TRUE(d.icon()->visible) << "the rope is back in the bar";
    if (r.ending == Ending::Binocular) {
      EXPECT_FALSE(d.icon()->visible) << "the binocular stays out for 5.7 s";
      EXPECT_TRUE(s.coomonboo) << "and no other item can be pressed meanwhile";
      ASSERT_TRUE(d.g.play("wait 5700"));
      EXPECT_TRUE(d.icon()->visible);
      EXPECT_FALSE(s.coomonboo);
    }
  }
}

TEST(DropRules, NearMissesFlyBackAndLeaveEverythingAsItWas) {
  const auto rules = dropRules();
  for (size_t i = 0; i < rules.size(); ++i) {
    const DropRule& r = rules[i];
    std::vector<Miss> misses = {Miss::Latch, r.view ? Miss::PanelOpen : Miss::OtherFrame};
    if (r.at) misses.push_back(Miss::OtherLabel);
    for (Miss miss : misses) {
      SCOPED_TRACE(describe(r, i) + " near miss " + std::to_string(int(miss)));
      DropGame d(r);
      // Where the target lies when everything is right: the miss drops there all the same.
      ASSERT_TRUE(d.setUp(Miss::None));
      const plat::Point at = centre(*d.target()->child("mchit1"));
      DropGame m(r);
      ASSERT_TRUE(m.setUp(miss));
      if (miss == Miss::OtherLabel) {
        // Another state of the same target: its first frame, or the next label for "a1".
        plat::Clip* t = m.target();
        if (std::string(r.at) == "a1") t->gotoAndStop(std::string_view("a2"));
        else t->gotoAndStop(1);
      }
      GameState& s = m.g.ads->s;
      const CountedKind* k = countedKind(r.item);
      ASSERT_TRUE(m.dropAt(at, miss == Miss::Latch));
      EXPECT_FALSE(s.*r.sets);
      if (miss == Miss::Latch) {
        EXPECT_NE(m.g.stage->dragged(), nullptr) << "a release during the latch is ignored";
        continue;
      }
      EXPECT_TRUE(m.held()) << "the item stays in the bar";
      if (k) EXPECT_EQ(s.*k->count, 1) << "the piece comes back";
      ASSERT_TRUE(m.g.play("wait 400"));
      EXPECT_TRUE(m.icon()->visible) << "shown again after the return flight";
      EXPECT_FALSE(s.coomonboo);
    }
  }
}

}  // namespace
}  // namespace escape
