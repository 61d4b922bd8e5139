// The screen flow and what it asks of the services: the persisted store, the adverts around
// the splash and play, a player free of adverts, the one-time set-up, the final page.
#include "tests/game/shell_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace escape {
namespace {

using testing::ShellGame;

const std::string kIta = "loadFullScreen pub-000000000000000-example/1000000002";

TEST(ShellFlow, FirstRunCreatesTheStoreAndShowsAdvertsAroundThePlay) {
  ShellGame g;
  ASSERT_TRUE(g.started);
  EXPECT_EQ(g.storeNames, (std::vector<std::string>{"adFreeQVR", "sound"}));
  EXPECT_EQ(g.store->get("adFree"), "false");
  EXPECT_NE(g.store->lastWritten, "") << "the new store is written at once";
  EXPECT_EQ(g.count("init pub-000000000000000-example/1000000001"), 1);
  EXPECT_EQ(g.count(kIta + " false"), 1) << "the splash preloads a full-screen advert";
  EXPECT_EQ(g.count("request vz0000000example0001 "), 1) << "and asks for a video";
  ASSERT_TRUE(g.play("service ads receive\nwait 10200"));
  EXPECT_EQ(g.count("showFullScreen"), 1) << "shown near the end of the splash";
  EXPECT_EQ(g.count("showBanner Smart Left Bottom"), 0) << "no banner before play";
  ASSERT_TRUE(g.play("wait 300\ntap play_btn\ntap next_btns"));
  EXPECT_EQ(g.count("showBanner Smart Left Bottom"), 2) << "leaving the instructions, first entry of main";
  EXPECT_EQ(g.field("timeCnt"), "600");
}

TEST(ShellFlow, SplashWithoutAReadyAdvertSaysSo) {
  ShellGame g;
  ASSERT_TRUE(g.play("wait 10500\nexpect-label playpage"));
  EXPECT_EQ(g.count("showFullScreen"), 0);
  EXPECT_TRUE(g.logged("The interstitial is not yet preloaded!"));
}

TEST(ShellFlow, APlayerFreeOfAdvertsSeesNoneButKeepsTheHintVideo) {
  ShellGame g({}, "true");
  EXPECT_EQ(g.field("adFree"), "true");
  ASSERT_TRUE(g.play("expect-visible blockAds false"));
  ASSERT_TRUE(g.play("service video filled vz0000000example0001"));
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("service video closed\nwait 700000\nexpect-frame nMc 1\nexpect timerunss 700"));
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  ASSERT_TRUE(g.play("tap again_btn\nexpect-label playpage"));
  for (const std::string& call : g.services.calls()) {
    EXPECT_EQ(call.rfind("init pub-", 0), std::string::npos) << "advert network set up";
    EXPECT_EQ(call.rfind("loadFullScreen", 0), std::string::npos) << call;
    EXPECT_EQ(call.rfind("showBanner", 0), std::string::npos) << call;
    EXPECT_NE(call, "destroyBanner");
  }
  EXPECT_EQ(g.store->lastWritten, "") << "a stored true is never written over";
  // the video was still requested and the hint flow still plays it
  EXPECT_GE(g.count("request vz0000000example0001 "), 2);
  // push and rating are set up whatever the flag holds
  EXPECT_EQ(g.count("init 00000000-0000-4000-8000-00000000e5c0 1000000001 true"), 1);
  EXPECT_EQ(g.count("create 100001"), 1);
  ASSERT_TRUE(g.play("service video filled vz0000000example0001\ntap play_btn\ntap next_btns\n"
                     "tap walk_btn\ntap watch_vid.vid_Btn\nservice video closed\nexpect screenDismiss true"));
  EXPECT_EQ(g.services.openedAddresses(), std::vector<std::string>{"walkthrough.html"});
}

TEST(ShellFlow, AStoreThatHoldsNoFlagReadsAsFalse) {
  ShellGame g({}, "maybe");
  EXPECT_EQ(g.field("adFree"), "false");
  EXPECT_EQ(g.store->get("adFree"), "false");
}

// The store file as the desktop and the runner keep it: a flag read in either form, a file
// that cannot be read kept aside with a debug line (the game starts with adverts), the other
// values kept on a rewrite, and a named pipe refused without waiting.
TEST(ShellFlow, TheStoreFileKeepsTheFlagOrKeepsWhatItCouldNotRead) {
  namespace fs = std::filesystem;
  struct Case {
    const char* why;
    std::string content;  // empty: a named pipe
    const char* adFree;
    std::string afterwards;  // the file after the start; empty: as it was
    const char* logged;      // part of a debug line; null: none about the store
  };
  const Case cases[] = {
      {"JSON true", R"({"adFree": true})", "true", "", nullptr},
      {"the text true", R"({"adFree": "true"})", "true", "", nullptr},
      {"other values", R"({"adFree": false, "level": 3, "seen": [1, 2]})", "false",
       R"({"adFree":"false","level":3,"seen":[1, 2]})", nullptr},
      {"cut short", R"({"adFree": "tr)", "false", R"({"adFree":"false"})", "kept as "},
      {"a bad byte in another key", "{\"adFree\": \"true\", \"name\": \"\xff\"}", "false",
       R"({"adFree":"false"})", "kept as "},
      {"a named pipe", "", "false", "", "is a named pipe, not a plain file"},
  };
  const fs::path dir = fs::temp_directory_path() / ("shell_store_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "adFreeQVR.json";
    if (c.content.empty()) ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else std::ofstream(file, std::ios::binary) << c.content;
    ShellGame g({}, {}, [&](plat::Stage&, plat::Services& s) {
      s.openStore = [&](const std::string& name) { return std::make_unique<plat::FileStore>((dir / (name + ".json")).string()); };
    });
    ASSERT_TRUE(g.started) << c.why;
    EXPECT_EQ(g.field("adFree"), c.adFree) << c.why;
    bool said = false;
    for (const std::string& line : g.services.consoleLines())
      said |= c.logged && line.find(c.logged) != std::string::npos && line.find(file.string()) != std::string::npos;
    EXPECT_EQ(said, c.logged != nullptr) << c.why;
    if (!c.content.empty()) {
      std::ifstream in(file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.afterwards.empty() ? c.content : c.afterwards) << c.why;
      const bool keptAside = fs::exists(file.string() + ".unreadable");
      EXPECT_EQ(keptAside, c.logged != nullptr) << c.why;
    } else {
      EXPECT_TRUE(fs::is_fifo(file)) << "the pipe is left as it is";
    }
  }
  fs::remove_all(dir);
}

TEST(ShellFlow, ComingBackToMainDoesNotSetUpTheGameAgain) {
  ShellGame g;
  // the first entry of "main" starts the game's score from 0, whatever it held
  ASSERT_TRUE(g.play("wait 10500\ntap play_btn\nset score 50\ntap next_btns\nexpect score 0\nwait 2000"));
  const std::string clock = g.field("gid");
  ASSERT_TRUE(g.play("set key1_hitted true\ntap mv4\nwait 300\nexpect-label f1\n"
                     "tap Left_btn\nwait 300\nexpect-label main"));
  EXPECT_EQ(g.field("gid"), clock);
  // one clock, one count a second, and the score of the seconds before the return kept
  ASSERT_TRUE(g.play("wait 10000\nexpect timerunss 12\nexpect score 84"));
  EXPECT_EQ(g.count("showBanner Smart Left Bottom"), 2);
}

TEST(ShellFlow, FinalPageShowsTheScoreAndReplayGoesStraightToTheTitle) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("wait 100000"));
  const size_t from = g.mark();
  // the game may end with input locked and the pointer hidden by a drag: the page undoes both
  g.ads->DisabledFunc();
  g.stage->setCursorVisible(false);
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  EXPECT_TRUE(g.stage->cursorVisible());
  ASSERT_TRUE(g.play("expect-text total_txt 700\nexpect gametimeStart false\nexpect gameStatus true"));
  EXPECT_EQ(g.countSince(from, "destroyBanner"), 1) << "no banner on the final page";
  ASSERT_TRUE(g.play("wait 5000\nexpect score 700\ntap rateBtn"));
  EXPECT_EQ(g.count("openRatingsPage"), 1);
  ASSERT_TRUE(g.play("press again_btn\nexpect-label playpage\nrelease 510 320\nexpect-label playpage\n"
                     "expect score 0\nexpect once false"));  // on the press
  EXPECT_EQ(g.countSince(from, "destroyBanner"), 2);
  // no splash again: the title page's buttons work at once
  ASSERT_TRUE(g.play("tap play_btn\nexpect-label instrcutionpage\ntap next_btns\nexpect once true\n"
                     "wait 3000\nexpect timerunss 3\nexpect timeCnt 597"));
}

TEST(ShellFlow, RateButtonsOfEveryPageOpenTheRatingsPage) {
  ShellGame g;
  ASSERT_TRUE(g.play("wait 10500\ntap rateBtn\ntap play_btn\ntap rateBtn\ntap next_btns\ntap rateBtn"));
  EXPECT_EQ(g.count("openRatingsPage"), 3);
  EXPECT_EQ(g.count("reportLaunch"), 0) << "the game never asks for the prompt itself";
  ASSERT_TRUE(g.play("service device launch"));
  EXPECT_EQ(g.count("reportLaunch"), 1);
  EXPECT_TRUE(g.logged("Showing ratings page now..."));
}

}  // namespace
}  // namespace escape
