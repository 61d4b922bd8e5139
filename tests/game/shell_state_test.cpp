// The two reset paths, seen through a replay the player makes: every field of the Game path
// comes back, the fields a replay keeps are kept, and MyVar is cleared.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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
  // a ready video does not hold the clock: only one on screen does
  ASSERT_TRUE(g.play("wait 100000\nexpect score 700\nexpect timeback false"));
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  ASSERT_TRUE(g.play("expect-text total_txt 700\ntap again_btn"));
  // A replay keeps the readiness: the first hint of the new game plays the video.
  ASSERT_TRUE(g.play("tap play_btn\ntap next_btns\nexpect timerunss 0\nexpect score 0\n"
                     "expect-text timer_txt 00:00\nexpect RequestFilled true\nwait 2000\nexpect timerunss 2\n"
                     "tap walk_btn\ntap watch_vid.vid_Btn\nservice video opened\nexpect timeback true"));
  EXPECT_EQ(g.count("show 1 vz0000000example0001"), 1);
  // shown and closed: the clock counts again from here
  ASSERT_TRUE(g.play("service video closed\nexpect timeback false\nwait 2000\nexpect timerunss 4\nexpect score 28"));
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

namespace escape {
namespace {

// Every scenario of the game, line by line: within a game no progress flag falls back and
// every item-taken flag holds 0 or 1. A `set` line is a test's own set-up and moves the
// baseline; a return to the title page begins a new game.
struct Progress {
  std::vector<int> taken;
  std::vector<bool> flags;
};

#define ESCAPE_TEST_INT(name) {#name, &GameState::name},
const std::pair<const char*, int GameState::*> kTakenFlags[] = {ESCAPE_TAKEN_FLAGS(ESCAPE_TEST_INT)};
#define ESCAPE_TEST_BOOL(name) {#name, &GameState::name},
const std::pair<const char*, bool GameState::*> kProgressFlags[] = {
    ESCAPE_CLUE_FLAGS(ESCAPE_TEST_BOOL) ESCAPE_SOLVED_FLAGS(ESCAPE_TEST_BOOL)
    ESCAPE_DOOR_FLAGS(ESCAPE_TEST_BOOL) ESCAPE_USED_FLAGS(ESCAPE_TEST_BOOL)};

Progress progressOf(const GameState& s) {
  Progress p;
  for (auto& [name, m] : kTakenFlags) p.taken.push_back(s.*m);
  for (auto& [name, m] : kProgressFlags) p.flags.push_back(s.*m);
  return p;
}

TEST(ShellState, NoScenarioTakesAProgressFlagBackWithinAGame) {
  bool sawLaunch = false;  // the folder was found and read
  for (const auto& entry : std::filesystem::directory_iterator(SCENARIO_DIR)) {
    if (entry.path().extension() != ".scn") continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The runner's options a scenario may ask for; one with any other (a bare library, a
    // store file) or one that is meant to fail is not a game to watch.
    plat::Support support;
    bool ours = true;
    for (const std::string& line : lines) {
      if (line.rfind("# exit:", 0) == 0) ours = false;
      if (line.rfind("# args:", 0) != 0) continue;
      std::istringstream args(line.substr(7));
      for (std::string a; args >> a;) {
        if (a == "--arch" && args >> a) support.architecture = a;
        else if (a == "--no-ads") support.ads = false;
        else if (a == "--no-video") support.video = false;
        else if (a == "--no-push") support.push = false;
        else if (a == "--no-rating") support.rating = false;
        else if (a == "--no-network") support.network = false;
        else ours = false;
      }
    }
    if (!ours) continue;
    const std::string file = entry.path().filename().string();
    sawLaunch |= file == "shell_launch.scn";
    ShellGame g(support);
    Progress before = progressOf(g.ads->s);
    for (size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      if (line.rfind("screenshot", 0) == 0) continue;  // pictures need the front end
      ASSERT_TRUE(g.play(line)) << file << ":" << n + 1;
      const Progress now = progressOf(g.ads->s);
      const bool newGame = g.stage->root().currentLabel() == "playpage";
      if (line.rfind("set ", 0) != 0 && !newGame) {
        for (size_t k = 0; k < now.taken.size(); ++k) {
          const char* name = kTakenFlags[k].first;
          EXPECT_TRUE(now.taken[k] == 0 || now.taken[k] == 1) << file << ":" << n + 1 << " " << name;
          EXPECT_GE(now.taken[k], before.taken[k]) << file << ":" << n + 1 << " " << name;
        }
        for (size_t k = 0; k < now.flags.size(); ++k)
          EXPECT_FALSE(before.flags[k] && !now.flags[k]) << file << ":" << n + 1 << " " << kProgressFlags[k].first;
      }
      before = now;
    }
  }
  EXPECT_TRUE(sawLaunch);
}

}  // namespace
}  // namespace escape
