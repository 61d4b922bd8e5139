// The play clock and the advert countdown: what holds each, how the clock reads, and the
// network watch's edge cases.
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

struct HoldCase {
  const char* why;
  const char* hold;     // scenario lines that bring the condition about
  bool clockHolds, countdownHolds;
};

const HoldCase kHolds[] = {
    {"paused", "tap pause_btn", true, true},
    {"in the background", "background", true, true},
    {"offline", "offline", true, true},
    {"hint dialog open", "tap walk_btn", true, true},
    // a video advert holds the clock from its show to its close, not while it waits
    {"video advert ready", "service video filled vz0000000example0001", false, false},
    {"video advert on screen", "service video filled vz0000000example0001\nservice video opened", true, false},
    {"video advert closed again", "service video filled vz0000000example0001\nservice video opened\nservice video closed", false, false},
    {"no video after all", "service video filled vz0000000example0001\nservice video notfilled vz0000000example0001", false, false},
    {"refused while on screen", "service video filled vz0000000example0001\nservice video opened\n"
                                "service video notfilled vz0000000example0001", false, false},
    {"game over", "set gameStatus true", false, true},
};

TEST(ShellClock, EachConditionHoldsTheClocksItShould) {
  for (const HoldCase& c : kHolds) {
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    ASSERT_TRUE(g.play("wait 4000"));
    ASSERT_TRUE(g.play(c.hold)) << c.why;
    ASSERT_TRUE(g.play("wait 10000"));
    EXPECT_EQ(g.field("timerunss"), c.clockHolds ? "4" : "14") << c.why;
    EXPECT_EQ(g.field("score"), c.clockHolds ? "28" : "98") << c.why;
    EXPECT_EQ(g.field("timeCnt"), c.countdownHolds ? "596" : "586") << c.why;
  }
}

TEST(ShellClock, TheBreakHoldsBothAndAPlayerFreeOfAdvertsHasNoCountdown) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  g.find("nMc")->gotoAndStop(std::string_view("adv"));
  ASSERT_TRUE(g.play("wait 1000\nexpect timerunss 0\nexpect timeCnt 600"));

  ShellGame free({}, "true");
  ASSERT_TRUE(free.toMain());
  ASSERT_TRUE(free.play("wait 5000\nexpect timerunss 5\nexpect timeCnt 0\nexpect tInt 0"));
}

TEST(ShellClock, MinutesAndSecondsReadAsTwoDigitsWithUncappedMinutes) {
  const std::pair<int, const char*> cases[] = {{0, "00:01"}, {59, "01:00"}, {3599, "60:00"}, {5999, "100:00"}};
  for (auto [before, shown] : cases) {
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    ASSERT_TRUE(g.play("set timerunss " + std::to_string(before) + "\nwait 1000"));
    ASSERT_TRUE(g.play(std::string("expect-text timer_txt ") + shown)) << before;
  }
}

// The overlay goes up only if the network is still away when the delay ends.
TEST(ShellClock, ANetworkBackWithinTheDelayLeavesNoOverlay) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  const size_t beforeReturn = g.mark();
  ASSERT_TRUE(g.play("offline\nwait 1000\nonline\nexpect monVal false\nexpect-visible popUp false"));
  // the banner is renewed on the return: removed, then shown again
  EXPECT_EQ(g.countSince(beforeReturn, "destroyBanner"), 1);
  EXPECT_EQ(g.countSince(beforeReturn, "showBanner Smart Left Bottom"), 1);
  const size_t from = g.mark();
  ASSERT_TRUE(g.play("wait 1100\nexpect-visible popUp false\nwait 2000\nexpect timerunss 3"));
  EXPECT_EQ(g.countSince(from, "stopAllSound"), 0) << "the sound plays on";

  // A retry tapped while offline, and the network back within the delay: the overlay goes
  // away with the return and does not come back.
  ASSERT_TRUE(g.play("offline\nwait 2100\nexpect-visible popUp true\ntap popUp.retry\nwait 1000\n"
                     "expect-visible popUp true\nonline\nexpect-visible popUp false\nwait 2100\n"
                     "expect-visible popUp false\nexpect monVal false"));
  // Still away when the delay ends: the overlay shows, whatever happened in between.
  ASSERT_TRUE(g.play("offline\nwait 500\nonline\noffline\nwait 1600\nexpect-visible popUp true"));
}

// Offline when the game ends: the return clears the flag but puts no banner on the final page.
TEST(ShellClock, NetworkBackOnTheFinalPageShowsNoBanner) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("offline\nwait 2100\nexpect-visible popUp true"));
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  const size_t from = g.mark();
  ASSERT_TRUE(g.play("online\nexpect monVal false\nexpect-visible popUp false"));
  EXPECT_EQ(g.countSince(from, "destroyBanner"), 0);
  EXPECT_EQ(g.countSince(from, "showBanner Smart Left Bottom"), 0);
}

// A device that cannot list its interfaces is not held offline for the whole game.
TEST(ShellClock, ADeviceThatCannotListItsInterfacesCountsAsOnline) {
  plat::Support noList;
  noList.network = false;
  ShellGame g(noList);
  EXPECT_EQ(g.field("hasWifi"), "true");
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("expect monVal false\nwait 3000\nexpect-visible popUp false\nexpect timerunss 3"));
}

// A device whose interface list the test chooses; everything else is the scripted device's.
struct ListedDevice : plat::Device {
  using List = std::optional<std::vector<NetworkInterface>>;
  explicit ListedDevice(std::shared_ptr<plat::Device> inner, List first) : inner(std::move(inner)), list(std::move(first)) {}
  List networkInterfaces() override { return list; }
  void onNetworkChange(std::function<void()> fn) override { changes.push_back(std::move(fn)); }
  void onActivate(std::function<void()> fn) override { inner->onActivate(std::move(fn)); }
  void onDeactivate(std::function<void()> fn) override { inner->onDeactivate(std::move(fn)); }
  void onDisplayActivate(std::function<void()> fn) override { inner->onDisplayActivate(std::move(fn)); }
  void onLaunch(std::function<void()> fn) override { inner->onLaunch(std::move(fn)); }
  std::string architecture() override { return inner->architecture(); }
  void keepAwake() override { inner->keepAwake(); }
  void quit() override { inner->quit(); }
  void stopAllSound() override { inner->stopAllSound(); }
  void change(List next) {
    list = std::move(next);
    for (auto& fn : changes) fn();
  }
  std::shared_ptr<plat::Device> inner;
  List list;
  std::vector<std::function<void()>> changes;
};

// The first active interface decides, whatever follows it; an empty list leaves the verdict
// where the last check put it; a list that cannot be read counts as online.
TEST(ShellClock, TheFirstActiveInterfaceDecidesAndAnEmptyListKeepsTheVerdict) {
  using I = plat::Device::NetworkInterface;
  std::shared_ptr<ListedDevice> device;
  ShellGame g({}, {}, [&](plat::Stage&, plat::Services& s) {
    device = std::make_shared<ListedDevice>(
        s.device, ListedDevice::List{{I{"eth0", false}, I{"wlan0", true}, I{"usb0", false}}});
    s.device = device;
  });
  EXPECT_EQ(g.field("hasWifi"), "true");
  for (const char* line : {"network interface eth0 active: false", "network interface wlan0 active: true",
                           "network interface usb0 active: false"})
    EXPECT_TRUE(g.logged(line)) << line;
  ASSERT_TRUE(g.toMain());

  struct Check {
    ListedDevice::List list;
    const char* hasWifi;
    const char* monVal;
  };
  const Check checks[] = {
      {std::vector<I>{}, "true", "false"},                         // empty: still online
      {std::vector<I>{{"wlan0", false}, {"eth0", false}}, "false", "true"},
      {std::vector<I>{}, "false", "true"},                         // empty: still offline
      {std::nullopt, "true", "false"},                             // unreadable: online
      {std::vector<I>{{"wlan0", false}}, "false", "true"},
      {std::vector<I>{{"eth0", true}, {"wlan0", false}}, "true", "false"},
      {std::vector<I>{{"wlan0", false}}, "false", "true"},
  };
  for (size_t n = 0; n < std::size(checks); ++n) {
    device->change(checks[n].list);
    EXPECT_EQ(g.field("hasWifi"), checks[n].hasWifi) << "check " << n;
    EXPECT_EQ(g.field("monVal"), checks[n].monVal) << "check " << n;
  }
  // the verdict holds the clock: offline since the last check
  ASSERT_TRUE(g.play("wait 3000\nexpect timerunss 0\nexpect-visible popUp true"));
}

// Left open by the design: with `adFree` true a return of the network would leave `monVal`
// set and the clock held for the rest of the game. The clocks count again once online; only
// the banner renewal is for players who see adverts.
TEST(ShellClock, APlayerFreeOfAdvertsCountsAgainWhenTheNetworkReturns) {
  ShellGame g({}, "true");
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("offline\nwait 3000\nonline\nexpect monVal false\nwait 2000\nexpect timerunss 2"));
  EXPECT_EQ(g.count("destroyBanner"), 0);
}

TEST(ShellClock, TheBackgroundFreezesTheBreakOnlyBetweenItsFrames2And88) {
  for (int frame : {1, 2, 88, 89}) {
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    g.find("nMc")->gotoAndStop(std::string_view("adv"));
    plat::Clip* ins = g.find("nMc.ins");
    ASSERT_NE(ins, nullptr);
    ins->gotoAndPlay(frame);
    const bool freezes = frame >= 2 && frame <= 88;
    ASSERT_TRUE(g.play("background\nwait 200"));
    EXPECT_EQ(g.field("adStatus"), freezes ? "true" : "false") << frame;
    EXPECT_EQ(ins->currentFrame(), freezes ? frame : frame + 10) << frame;
    ASSERT_TRUE(g.play("foreground\nwait 200"));
    EXPECT_EQ(g.field("adStatus"), "false");
    EXPECT_EQ(ins->currentFrame(), freezes ? frame + 10 : frame + 20) << "plays on from where it stood";
  }
}

TEST(ShellClock, OnlyAnArmDeviceIsKeptAwakeAndHeldInTheBackground) {
  for (const char* arch : {"ARM", "x86"}) {
    plat::Support support;
    support.architecture = arch;
    ShellGame g(support);
    ASSERT_TRUE(g.toMain());
    ASSERT_TRUE(g.play("background\nwait 3000\nforeground\nwait 1000"));
    const bool arm = std::string(arch) == "ARM";
    EXPECT_EQ(g.count("keepAwake"), arm ? 1 : 0) << arch;
    EXPECT_EQ(g.count("stopAllSound"), arm ? 1 : 0) << arch;
    EXPECT_EQ(g.field("timerunss"), arm ? "1" : "4") << arch;
  }
}

// The video break clip: it shows the ready video on its frame 97 and ends the break on 100.
TEST(ShellAdverts, TheVideoBreakClipShowsTheVideoAndEndsTheBreak) {
  ShellGame g;
  ASSERT_TRUE(g.play("service video filled vz0000000example0001"));
  ASSERT_TRUE(g.toMain());
  plat::Clip* holder = g.find("nMc");
  holder->gotoAndStop(std::string_view("adv"));
  holder->removeChild(*holder->child("ins"));
  ASSERT_NE(holder->addChild("Symbol1copy10_7", "ins"), nullptr);
  ASSERT_TRUE(g.play("wait 1900\nexpect-frame nMc 2"));
  EXPECT_EQ(g.count("show 1 vz0000000example0001"), 0);
  ASSERT_TRUE(g.play("wait 100\nexpect-frame nMc 3"));
  EXPECT_EQ(g.count("show 1 vz0000000example0001"), 1);
  // its close opens no walkthrough: the hint dialog was not open
  ASSERT_TRUE(g.play("service video closed"));
  EXPECT_TRUE(g.services.openedAddresses().empty());
}

}  // namespace
}  // namespace escape
