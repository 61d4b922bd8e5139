// A game survives the end of its run: the next run's title page offers to continue it, and
// continuing brings back the very game, landed calm and paused; a new game or the final page
// drops it; a saved game that cannot be replayed is dropped with a debug line.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/game/resume_harness.h"

namespace escape {
namespace {

using testing::Disk;
using testing::ProgramRun;

constexpr const char* kToMain = "wait 10500\ntap play_btn\ntap next_btns\nexpect-label main\n";
// A new run: the splash, then the title page's continue button.
constexpr const char* kContinue = "wait 14200\nexpect-visible continue_btn true\ntap continue_btn\n";

std::string walkthrough() {
  std::ifstream in(std::string(SCENARIO_DIR) + "/walkthrough.scn");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string hex(uint64_t v) {
  char out[20];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

// The walkthrough cut into pieces: a piece ends with the first line, after the cut before it,
// that starts with `after`, and `then` (a press left down, a pause); the continued game must
// show `lands`, whose last line resumes it.
struct Cut {
  const char* name;
  const char* after;
  const char* then;
  const char* lands;
};

const Cut kCuts[] = {
    {"in a view", "expect-label f5", "",
     "expect-label f5\nexpect gametimePause true\nexpect-visible pauseBg true\ntap pauseBg.pause_btn\n"},
    // a finger holds the shovel over the floor: it goes back to the bar, the mound is not dug
    {"during a drag", "expect-label f7", "press pannals.content.md3\nwait 20\nmove 500 300\nwait 20\n",
     "expect-label f7\nexpect-visible pannals.content.md3 true\nexpect shovel_hitted false\ntap pauseBg.pause_btn\n"},
    {"with the panel open", "expect-frame panel 2", "",
     "expect-frame panel 2\nexpect-visible WhiteTween true\ntap pauseBg.pause_btn\n"},
    // the door opens on key 1 with input locked: the landing lets it finish
    {"during a door animation", "drag pannals.content.md10 box1.mchit1", "wait 200\n",
     "expect-label f8\nexpect key1_hitted true\ntap pauseBg.pause_btn\n"},
    {"paused", "expect-label f2", "tap pause_btn\n",
     "expect gametimePause true\nexpect-frame pause_btn 2\ntap pauseBg.pause_btn\nexpect gametimePause false\n"},
    {"offline", "expect BinocularClue true", "offline\nwait 2500\n",
     "expect-visible popUp true\nexpect hasWifi false\nonline\nexpect-visible popUp false\ntap pauseBg.pause_btn\n"},
};

TEST(ShellResume, ContinuedAtEveryKindOfMomentTheGameIsTheOneThatNeverStopped) {
  const std::string all = walkthrough();
  std::vector<std::string> pieces;
  size_t at = 0;
  for (const Cut& c : kCuts) {
    const size_t found = all.find(c.after, at);
    ASSERT_NE(found, std::string::npos) << c.name;
    const size_t end = all.find('\n', found) + 1;
    pieces.push_back(all.substr(at, end - at) + c.then);
    at = end;
  }
  pieces.push_back(all.substr(at));

  // One run: at each cut the game lands where it stands, as a continued game lands.
  uint64_t neverStopped = 0;
  {
    Disk still;
    ProgramRun one(still);
    for (size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_TRUE(one.play(pieces[i])) << "piece " << i;
      if (i == std::size(kCuts)) break;
      one.landHere();
      ASSERT_TRUE(one.play(kCuts[i].lands)) << kCuts[i].name;
    }
    neverStopped = one.hash();
  }

  // A run for each piece, each continuing the game the run before left.
  Disk disk;
  std::string clock, score;
  uint64_t left = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    ProgramRun run(disk);
    if (i > 0) {
      const Cut& c = kCuts[i - 1];
      ASSERT_TRUE(run.play(kContinue)) << c.name;
      // It is the game the last run left: the replay ended at that run's own hash, and the
      // clock and the score stand where they stood.
      EXPECT_TRUE(run.logged("replayed to state hash " + hex(left))) << c.name;
      EXPECT_EQ(run.field("timerunss"), clock) << c.name;
      EXPECT_EQ(run.field("score"), score) << c.name;
      ASSERT_TRUE(run.play(c.lands)) << c.name;
    }
    ASSERT_TRUE(run.play(pieces[i])) << "piece " << i;
    clock = run.field("timerunss");
    score = run.field("score");
    left = run.hash();
    if (i + 1 == pieces.size()) {
      ASSERT_TRUE(run.play("expect-label finalpages"));
      EXPECT_TRUE(run.logged("the game is over: its saved game is dropped"));
      EXPECT_EQ(left, neverStopped) << "the continued game is another than the one that never stopped";
    }
  }
  // After the final page there is nothing to continue.
  ProgramRun after(disk);
  ASSERT_TRUE(after.play("wait 14200\nexpect-visible continue_btn false"));
  EXPECT_EQ(disk.savedRecord(), "");
}

TEST(ShellResume, AGameIsKeptFromItsPlayButtonAndANewGameDropsTheSavedOne) {
  Disk disk;
  {
    ProgramRun title(disk);  // a run that never began a game keeps nothing
    ASSERT_TRUE(title.play("wait 14200\nexpect-visible continue_btn false"));
  }
  {
    ProgramRun begun(disk);  // play pressed: on the instructions page, the game is kept
    ASSERT_TRUE(begun.play("wait 14200\ntap play_btn\nexpect-label instrcutionpage"));
  }
  {
    // Continued there: nothing is under way yet, so nothing is paused.
    ProgramRun run(disk);
    ASSERT_TRUE(run.play(kContinue));
    ASSERT_TRUE(run.play("expect-label instrcutionpage\nexpect gametimePause false\ntap next_btns\nwait 3000\n"
                         "expect timerunss 3"));
  }
  {
    ProgramRun looked(disk);  // a run that only looks at the title page leaves it on offer
    ASSERT_TRUE(looked.play("wait 14200\nexpect-visible continue_btn true"));
  }
  {
    // The title page offers it until a new game begins, which drops it.
    ProgramRun run(disk);
    ASSERT_TRUE(run.play("wait 14200\nexpect-visible continue_btn true\ntap play_btn\nexpect-label instrcutionpage"));
    EXPECT_TRUE(run.logged("a new game began: the saved game of an earlier run is dropped"));
    ASSERT_TRUE(run.play("tap next_btns\nwait 1000\nexpect timerunss 1"));
  }
  // The new game is the one kept now.
  ProgramRun run(disk);
  ASSERT_TRUE(run.play(std::string(kContinue) + "expect timerunss 1\nexpect gametimePause true"));
}

TEST(ShellResume, ASavedGameThatCannotBeReplayedIsDroppedWithItsReasonAndOffersNoContinue) {
  Disk disk;
  {
    ProgramRun run(disk);
    ASSERT_TRUE(run.play(std::string(kToMain) + "tap hjhg_41.bucket\nwait 1000\ntap mv1\nwait 300"));
  }
  const std::string good = disk.savedRecord();
  const size_t body = good.find(':') + 1;
  std::string what;
  auto read = plat::PlayRecord::read(good, plat::buildId(*testing::artLibrary()), what);
  ASSERT_TRUE(read) << what;
  // The same entries with the start button's press moved beside it.
  plat::PlayRecord other(plat::buildId(*testing::artLibrary())), same(other.build());
  int presses = 0;
  for (plat::PlayEntry e : read->entries) {
    same.add(e);
    if (e.kind == plat::PlayEntry::Kind::Down && ++presses == 2) e.y += 120;
    other.add(e);
  }
  std::string otherBuild = good, damaged = good;
  otherBuild[3] = otherBuild[3] == '0' ? '1' : '0';
  damaged[body + 30] = damaged[body + 30] == 'a' ? 'b' : 'a';
  struct Case {
    const char* name;
    std::string record;
    const char* line;
  };
  const Case cases[] = {
      {"another build", otherBuild, "the saved game cannot be continued: it was written by another build"},
      {"cut short", good.substr(0, good.size() - 4), "the saved game cannot be continued: it is cut short"},
      {"damaged", damaged, "the saved game cannot be continued: it is damaged"},
      {"not a record", "{\"where\": \"f5\"}", "the saved game cannot be continued: it is not a play record"},
  };
  for (const Case& c : cases) {
    disk.setSavedRecord(c.record);
    ProgramRun run(disk);
    EXPECT_TRUE(run.logged(c.line)) << c.name;
    EXPECT_TRUE(run.play("wait 14200\nexpect-visible continue_btn false")) << c.name;
    EXPECT_EQ(disk.savedRecord(), "") << c.name;
  }
  // A record the game does not follow is found out by its replay, and the game starts afresh:
  // the start button pressed beside itself asks no network; the right game, but another hash.
  const Case unfollowed[] = {
      {"a tap moved", other.text(read->endHash), "the record answers a question the game did not ask"},
      {"another end", same.text(read->endHash + 1), "the replay ends in another state than the record's"},
  };
  for (const Case& c : unfollowed) {
    disk.setSavedRecord(c.record);
    ProgramRun run(disk);
    ASSERT_TRUE(run.play(kContinue)) << c.name;
    EXPECT_TRUE(run.logged(std::string("the saved game cannot be continued: ") + c.line)) << c.name;
    EXPECT_FALSE(run.logged("continued the saved game")) << c.name;
    ASSERT_TRUE(run.play("expect-label \"\"\nwait 14200\nexpect-visible continue_btn false\nexpect timerunss 0")) << c.name;
    EXPECT_EQ(disk.savedRecord(), "") << c.name;
  }
}

TEST(ShellResume, AGameThatOutgrowsWhatIsKeptPlaysOnUnkept) {
  Disk disk;
  ProgramRun run(disk);
  ASSERT_TRUE(run.play(kToMain));
  run.host.save(true);
  ASSERT_NE(disk.savedRecord(), "");
  // Set-ups of long texts fill the record fast.
  const std::string longText(20000, 'x');
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(run.play("set min " + longText + "\nwait 20"));
  run.host.save(true);
  EXPECT_TRUE(run.logged("the game under way has outgrown what a saved game keeps"));
  EXPECT_EQ(disk.savedRecord(), "");
  EXPECT_FALSE(run.host.saved()->keeping());
  ASSERT_TRUE(run.play("wait 2000\nexpect timerunss 2\ntap mv1\nwait 300\nexpect-label f5"));
  run.host.save(true);
  EXPECT_EQ(disk.savedRecord(), "");
}

TEST(ShellResume, APushTokenIsNeverKeptInTheSavedGame) {
  Disk disk;
  {
    ProgramRun run(disk);
    ASSERT_TRUE(run.play(std::string(kToMain) + "service push token secret-device-token-4711\nwait 1000"));
  }
  EXPECT_EQ(disk.savedRecord().find("secret-device-token-4711"), std::string::npos);
  EXPECT_NE(disk.savedRecord().find("push token TOKEN"), std::string::npos);
  ProgramRun run(disk);
  ASSERT_TRUE(run.play(std::string(kContinue) + "expect-label main\nexpect timerunss 1"));
  EXPECT_FALSE(run.logged("cannot be continued"));
}

}  // namespace
}  // namespace escape
