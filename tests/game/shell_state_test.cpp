// The two reset paths, seen through a replay the player makes: every field of the Game path
// comes back, the fields a replay keeps are kept, and MyVar is cleared.
#include <set>

#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

// The fields a replay keeps or no path resets; every other field of the table comes back.
const std::set<std::string> kKeptByReplay = {
    "gametimePause", "timedeactive", "timeback", "hasWifi", "valx", "valy",
    // set for the new game by playNow and initAds rather than by the reset
    "gameStatus", "gametimeStart", "timeCnt",
    // reset by no path
    "DragClip", "adStatus", "min", "sec", "adFree", "zoneStr", "RequestFilled"};

std::string changed(const StateField& f) {
  return std::visit(
      [](auto m) -> std::string {
        using T = std::remove_reference_t<decltype(GameState{}.*m)>;
        if constexpr (std::is_same_v<T, bool>) return "true";
        else if constexpr (std::is_same_v<T, int>) return "5";
        else return "xx";
      },
      f.member);
}

TEST(ShellState, ReplayResetsTheGameAndKeepsTheRest) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("wait 3000"));
  // Every field away from its initial value, as a long game would leave it.
  for (const StateField& f : stateFields()) ASSERT_TRUE(g.play("set " + std::string(f.name) + " " + changed(f)));
  for (const FlagField& f : myVarFields()) ASSERT_TRUE(g.play("set " + std::string(f.name) + " true"));
  g.ads->s.array.push_back(g.find("pause_btn")->weak_from_this());

  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  ASSERT_TRUE(g.play("expect-label finalpages\ntap again_btn\nexpect-label playpage"));

  for (const StateField& f : stateFields()) {
    const std::string now = g.field(f.name);
    if (kKeptByReplay.count(f.name)) {
      // gameStatus and gametimeStart are cleared by the replay itself
      const bool setByPlayNow = std::string(f.name) == "gameStatus" || std::string(f.name) == "gametimeStart";
      EXPECT_EQ(now, setByPlayNow ? "false" : changed(f)) << f.name;
    } else {
      std::string initial = std::visit(
          [&](auto m) -> std::string {
            using T = std::remove_reference_t<decltype(GameState{}.*m)>;
            if constexpr (std::is_same_v<T, bool>) return f.initial ? "true" : "false";
            else if constexpr (std::is_same_v<T, int>) return std::to_string(f.initial);
            else return "";
          },
          f.member);
      EXPECT_EQ(now, initial) << f.name << " is not back after a replay";
    }
  }
  EXPECT_EQ(g.field("total"), "46");
  EXPECT_EQ(g.field("array"), "");
  for (const FlagField& f : myVarFields()) EXPECT_EQ(g.field(f.name), "false") << f.name;
}

TEST(ShellState, NewGameAfterReplayStartsFromZeroAndKeepsTheReadyVideo) {
  ShellGame g;
  ASSERT_TRUE(g.play("service video filled vz0000000example0001"));
  ASSERT_TRUE(g.toMain());
  // a ready video holds the clock until it has been shown and closed
  ASSERT_TRUE(g.play("wait 100000\nexpect score 0\nexpect timeback true"));
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  ASSERT_TRUE(g.play("expect-text total_txt 0\ntap again_btn"));
  // A replay keeps the readiness: the first hint of the new game plays the video.
  ASSERT_TRUE(g.play("tap play_btn\ntap next_btns\nexpect timerunss 0\nexpect score 0\n"
                     "expect-text timer_txt 00:00\nexpect RequestFilled true\nexpect timeback true\nwait 2000\nexpect timerunss 0\n"
                     "tap walk_btn\ntap watch_vid.vid_Btn\nservice video opened\nexpect timeback true"));
  EXPECT_EQ(g.count("show 1 vz0000000example0001"), 1);
  // shown and closed: the new game's clock counts from here
  ASSERT_TRUE(g.play("service video closed\nexpect timeback false\nwait 2000\nexpect timerunss 2\nexpect score 14"));
}

TEST(ShellState, AGameEndedWhilePausedStartsTheNextHeldUntilOnePress) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("tap pause_btn\nexpect gametimePause true"));
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  ASSERT_TRUE(g.play("tap again_btn\ntap play_btn\ntap next_btns\nexpect-visible pauseBg false\n"
                     "wait 3000\nexpect timerunss 0\ntap pause_btn\nexpect gametimePause false\n"
                     "expect-visible pauseBg false\nwait 2000\nexpect timerunss 2"));
}

TEST(ShellState, FieldsByNameRefuseWhatTheyCannotHold) {
  ShellGame g;
  std::string error;
  EXPECT_FALSE(g.game->setField("ropeNum", "one", error));
  EXPECT_NE(error.find("ropeNum"), std::string::npos);
  EXPECT_FALSE(g.game->setField("once", "1", error));
  EXPECT_FALSE(g.game->setField("nosuchfield", "1", error));
  EXPECT_FALSE(g.game->setField("gid", "3", error));
  EXPECT_NE(error.find("read-only"), std::string::npos);
  EXPECT_TRUE(g.game->setField("PyramidCount", "2", error));
  EXPECT_EQ(g.field("PyramidCount"), "2");
  // the state hash sees every change
  const uint64_t before = g.game->stateHash();
  EXPECT_TRUE(g.game->setField("open7", "true", error));
  EXPECT_NE(g.game->stateHash(), before);
}

}  // namespace
}  // namespace escape
