// Views and arrows on the real art: which arrows each view shows, where the down arrow of
// every close-up leads, and the input lock around the fade move.
#include <set>

#include "scene/fade.h"
#include "scene/hotspots.h"
#include "scene/views.h"
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

TEST(ShellViews, ArrowTablesAgreeWithTheHotspotsAndLeaveNoWayFromMainIntoF1) {
  std::set<std::string> downFrom;
  for (const ArrowMove& m : arrowMoves()) {
    EXPECT_NE(m.arrow, Arrow::Up) << "the up arrow leads nowhere";
    if (m.arrow != Arrow::Down) continue;
    EXPECT_TRUE(downFrom.insert(m.from).second) << m.from << " has two down rows";
    EXPECT_EQ(findView(m.from)->kind, ViewKind::CloseUp) << m.from;
    EXPECT_EQ(std::string(roomOfCloseUp(m.from)), m.to) << "the down arrow of " << m.from
                                                         << " returns where its hotspot is";
  }
  EXPECT_EQ(downFrom.size(), 41u);
  EXPECT_EQ(arrowTarget(Arrow::Right, "f4"), nullptr);
  EXPECT_EQ(arrowTarget(Arrow::Left, "main"), nullptr);
  EXPECT_EQ(arrowTarget(Arrow::Right, "main"), nullptr);
  for (const char* room : {"main", "f1", "f2", "f3", "f4"}) EXPECT_EQ(arrowTarget(Arrow::Down, room), nullptr);
  EXPECT_EQ(viewLabel(9), "f5");
  EXPECT_EQ(viewLabel(49), "f45");
  EXPECT_EQ(viewLabel(50), "");
}

// Every view, entered as a player reaches it, shows only its arrows; from every close-up the
// down arrow, tapped on the real art, leads back to its room.
TEST(ShellViews, EveryViewShowsItsArrowsAndEveryCloseUpLeadsBack) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  for (const std::string& label : viewLabels()) {
    g.stage->root().gotoAndStop(std::string_view(label));
    const ViewRow* v = findView(label);
    const bool room = v->kind == ViewKind::Room;
    const bool f1to3 = label == "f1" || label == "f2" || label == "f3";
    EXPECT_EQ(g.find("Right_btn")->visible, f1to3) << label;
    EXPECT_EQ(g.find("Left_btn")->visible, f1to3 || label == "f4") << label;
    EXPECT_EQ(g.find("Down_btn")->visible, !room) << label;
    EXPECT_FALSE(g.find("Up_btn")->visible) << label;
    if (room) continue;
    ASSERT_TRUE(g.play("tap Down_btn\nwait 200\nexpect-label " + std::string(arrowTarget(Arrow::Down, label))))
        << "down from " << label;
  }
  // However often the views were entered, each arrow carries one press handler: one press,
  // one move.
  for (const ArrowInfo& a : arrowButtons()) {
    int presses = 0;
    for (const plat::Clip::Handler& h : g.find(a.instance)->handlers())
      presses += h.type == plat::PointerEventType::Press;
    EXPECT_EQ(presses, 1) << a.instance;
  }
}

TEST(ShellViews, TheLockIsASwitchAndTheOverlayNeverTakesATap) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("set key1_hitted true\ntap mv4"));
  EXPECT_TRUE(inputLocked(g.stage->root()));
  EXPECT_TRUE(g.find("BlackTween")->visible);
  EXPECT_EQ(g.find("BlackTween")->currentFrame(), 1);
  g.ads->DisabledFunc();  // a clip's own lock during the move: still one switch
  ASSERT_TRUE(g.play("wait 200\nexpect-label f1"));
  EXPECT_FALSE(inputLocked(g.stage->root()));
  // the overlay rests clear on its frame 5 over the view and lets taps through
  ASSERT_TRUE(g.play("wait 200\nexpect-frame BlackTween 5\nexpect-visible BlackTween true\ntap Right_btn\nwait 200\n"
                     "expect-label f2"));
  g.ads->DisabledFunc();
  g.ads->DisabledFunc();
  ASSERT_TRUE(g.play("tap Right_btn\nwait 300\nexpect-label f2"));
  g.ads->EnabledFunc();
  ASSERT_TRUE(g.play("tap Right_btn\nwait 300\nexpect-label f3"));
  // a press with no row does nothing: no lock, no overlay change
  g.stage->root().gotoAndStop(std::string_view("f4"));
  g.ads->arrowPressed(Arrow::Right);
  g.ads->arrowPressed(Arrow::Up);
  EXPECT_FALSE(inputLocked(g.stage->root()));
  ASSERT_TRUE(g.play("wait 300\nexpect-label f4"));
}

}  // namespace
}  // namespace escape
