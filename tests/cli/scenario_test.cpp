// The scenario engine on the basic fixture library, with a few frame scripts that make its
// buttons and its token behave like a game's: taps and drags go through the real hit testing.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/scenario.h"
#include "platform/scripted_services.h"

namespace {

using plat::Clip;
using plat::PointerEventType;
using plat::ScenarioResult;

// A game with two fields, so that expect and set have something to work on.
struct TinyGame : plat::Game {
  int score = 0;
  bool open = false;
  // Values go out as text because expect compares text. An unknown name returns false and leaves
  // value untouched, which is how the runner learns that a line such as "expect nosuchfield 1" is
  // a bad one.
  bool getField(const std::string& name, std::string& value) const override {
    if (name == "score") { value = std::to_string(score); return true; }
    if (name == "open") { value = open ? "true" : "false"; return true; }
    return false;
  }
  bool setField(const std::string& name, const std::string& value, std::string& error) override {
    // Only score can be set. The digits check comes before std::stoi, which would throw on "lots";
    // a sign, an empty value or the name "open" falls through to the error, whose text ends up in
    // the runner's message.
    if (name == "score" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos) {
      score = std::stoi(value);
      return true;
    }
    error = "not a score: " + value;
    return false;
  }
  // The factor leaves room for the flag below the score, so no two states share a hash: score 7
  // with the box open gives 7 * 31 + 1 = 218, the starting state gives 0.
  uint64_t stateHash() const override { return uint64_t(score) * 31 + open; }
};

// The library is loaded on the first call and shared by every stage after that; a failed load is
// reported again at each call.
std::shared_ptr<const plat::Library> basic() {
  static auto lib = plat::Library::loadDirectory(std::string(FIXTURE_DIR) + "/basic");
  EXPECT_TRUE(lib.library) << lib.error;
  return lib.library;
}

// The fixture made playable: "go" (click) goes to "room", where pressing the token drags it
// and releasing it over the box opens the box and scores.
struct Fixture {
  // The order of these members matters: the runner is built from the stage, the game and the
  // services, so it is declared after them and destroyed before them.
  plat::Stage stage{basic(), "Main", 30};
  plat::ScriptedServices services;
  TinyGame game;
  plat::ScenarioRunner runner{stage, &game, services};

  // The scripts are added before start(), so that the wiring of frame 1 is in place when a test's
  // first tap arrives.
  Fixture() {
    stage.addScript("Main", 1, [this](Clip& main) {
      main.stop();
      main.child("go")->on(PointerEventType::Click, "go", [&main](plat::PointerEvent&) { main.gotoAndStop("room"); });
    });
    // Frame 3 is where "room" lands. The token and the box are looked up here, on entry, because
    // the handlers need the clips of this frame.
    stage.addScript("Main", 3, [this](Clip& main) {
      Clip* token = main.child("token");
      token->on(PointerEventType::Press, "take", [this, token](plat::PointerEvent&) { stage.startDrag(*token); });
      // The drop listens on the stage and not on the token, and asks what is being dragged before
      // stopDrag() ends the drag. A release without a drag gives null and changes nothing.
      stage.onStageRelease("drop", [this, &main](plat::Point) {
        Clip* t = stage.dragged();
        stage.stopDrag();
        // Overlapping bounds are enough; the pointer itself need not be over the box.
        if (t && t->stageBounds().intersects(main.child("box")->stageBounds())) {
          main.child("box")->gotoAndStop("open");
          game.open = true;
          game.score += 7;
        }
      });
    });
    EXPECT_TRUE(stage.start());
    runner.setRecording(true);
  }
};

TEST(Scenario, TapGoesThroughHitTestingAndACoveredTargetIsFoundOut) {
  Fixture f;
  EXPECT_EQ(f.runner.run("tap go\nexpect-label room\n").code, ScenarioResult::Passed);

  Fixture covered;
  // A token laid over the button's centre takes the tap.
  Clip* cover = covered.stage.root().addChild("Token", "cover");
  // This is the centre of "go", the same point that the recorded log of a tap on it shows as 400
  // 325.
  cover->x = 400;
  cover->y = 325;
  ScenarioResult r = covered.runner.run("tap go\nexpect-label room\n");
  EXPECT_EQ(r.code, ScenarioResult::Failed);
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.message, "line 2: expected label \"room\", found \"start\"");
}

TEST(Scenario, APathThatCannotBeTouchedFailsItsLine) {
  // prepare is a plain function pointer, so the lambdas in the table can capture nothing and work
  // on the clip they are handed.
  struct Case { const char* script; void (*prepare)(Clip& main); const char* message; };
  const Case cases[] = {
    {"wait 0\ntap nothing", [](Clip&) {}, "line 2: tap: there is no clip \"nothing\""},
    {"tap go", [](Clip& m) { m.child("go")->visible = false; }, "line 1: tap: \"go\" is hidden"},
    {"press go", [](Clip& m) { m.child("go")->x = 2000; }, "line 1: press: \"go\" has no visible bounds on the stage"},
    {"drag go label", [](Clip& m) { m.visible = false; }, "line 1: drag: \"go\" is inside the hidden main timeline"},
    {"expect-frame nothing 1", [](Clip&) {}, "line 1: expect-frame: there is no clip \"nothing\""},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.prepare(f.stage.root());
    ScenarioResult r = f.runner.run(c.script);
    // These lines are well formed and the stage is what refuses them, hence Failed; BadScript is
    // kept for lines that cannot be carried out as written.
    EXPECT_EQ(r.code, ScenarioResult::Failed) << c.script;
    EXPECT_EQ(r.message, c.message);
  }
}

TEST(Scenario, DragMovesInFrameStepsAndTheLogReplaysToTheSameState) {
  Fixture f;
  const char* script =
      "tap go\n"
      "drag token box\n"
      "expect-frame box 2\n"
      "expect open true\n"
      "expect score 7\n"
      "wait 250\n";
  ASSERT_EQ(f.runner.run(script).message, "");

  const std::string& log = f.runner.log();
  // The log holds points and times in place of clip names: a tap becomes a press and a release at
  // one point, and a drag waits one frame, 1000 / 30 ms, before each move.
  EXPECT_EQ(log.rfind("press 400 325\nrelease 400 325\npress 200 240\nwait 33.333333333333336\nmove ", 0), 0u) << log;
  size_t moves = 0, waits = 0;
  // The ++p steps past the newline just matched, otherwise the same line would be found for ever.
  for (size_t p = 0; (p = log.find("\nmove ", p)) != std::string::npos; ++p) ++moves;
  for (size_t p = 0; (p = log.find("\nwait ", p)) != std::string::npos; ++p) ++waits;
  EXPECT_EQ(moves, 8u);
  EXPECT_EQ(waits, 9u);  // a frame before each move, and the final wait
  EXPECT_NE(log.find("release 540 224\nwait 250\n"), std::string::npos) << log;
  // Checks are left out of the log, which records only what acts on the game.
  EXPECT_EQ(log.find("expect"), std::string::npos);

  // The replay starts from a fresh fixture and has only the recorded points to go by, so the box
  // opens again only if hit testing and timing come out the same.
  Fixture replay;
  ASSERT_EQ(replay.runner.run(log).code, ScenarioResult::Passed);
  EXPECT_EQ(replay.runner.stateHash(), f.runner.stateHash());
  EXPECT_EQ(replay.game.score, 7);

  // The counterpart without the drag shows that the hash does tell states apart; a constant hash
  // would pass the comparison above.
  Fixture other;
  ASSERT_EQ(other.runner.run("tap go\nwait 250\n").code, ScenarioResult::Passed);
  EXPECT_NE(other.runner.stateHash(), f.runner.stateHash());
}

TEST(Scenario, ABadLineStopsTheScriptBeforeAnythingRuns) {
  // Each entry breaks one rule: a missing or surplus word, a malformed number, an unknown word or
  // field, an open quote, a wait just over the limit of 3600000. "Tap go" fails on its capital,
  // and "screenshot a.png" because this runner was given no screenshot hook.
  const char* bad[] = {
    "wait", "wait -1", "wait 1e", "wait nan", "tap", "tap 1 y", "press 1 2 3", "drag go",
    "expect-frame box x", "expect-visible box maybe", "expect-label", "expect score",
    "expect nosuchfield 1", "set", "service ads", "service nope x", "service ads fail",
    "service ads fail why full now", "screenshot a.png", "expect-text label \"open",
    "background now", "jump", "Tap go", "wait 1e18", "wait 3600000.5",
  };
  for (const char* line : bad) {
    Fixture f;
    // The bad line comes third, after a valid tap and a comment, so the reported number also shows
    // that comment lines are counted.
    ScenarioResult r = f.runner.run(std::string("tap go\n# a comment\n") + line + "\n");
    EXPECT_EQ(r.code, ScenarioResult::BadScript) << line;
    EXPECT_EQ(r.line, 3) << line;
    EXPECT_EQ(r.message.rfind("line 3: ", 0), 0u) << r.message;
    EXPECT_EQ(f.stage.root().currentLabel(), "start") << line << ": the tap on line 1 ran";
  }
}

// A wait is counted in whole frames: the longest one a line may ask for ends (it took for ever
// when the time left was counted down by frames), and n waits of one frame are the very steps of one wait of n frames (the
// monkey writes its waits that way).
TEST(Scenario, AWaitIsCountedInWholeFrames) {
  // std::to_chars without a precision writes the shortest text that reads back as the same double,
  // so the script waits for exactly the value computed here. It adds no terminator, which is why
  // the string ends at ptr.
  auto exact = [](double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  Fixture longest;
  ASSERT_EQ(longest.runner.run("wait 3600000").message, "");
  // An hour at 30 frames a second is 108000 frames of 33.33... ms, a length no double holds
  // exactly, so a small rounding error is allowed.
  EXPECT_NEAR(longest.stage.now(), 3600000, 1e-3);

  const double frame = 1000.0 / 30;
  for (int n : {1, 3, 90, 1000}) {
    Fixture one, many;
    std::string frames;
    for (int i = 0; i < n; ++i) frames += "wait " + exact(frame) + "\n";
    ASSERT_EQ(many.runner.run("tap go\n" + frames + "wait 10").message, "");
    // For n = 90 this is one wait of 3000 ms against 90 waits of a frame. The closing 10 ms is
    // less than a frame, so time left over within a frame has to agree as well.
    ASSERT_EQ(one.runner.run("tap go\nwait " + exact(n * frame) + "\nwait 10").message, "");
    EXPECT_EQ(one.runner.stateHash(), many.runner.stateHash()) << n;
    // The clocks are compared exactly, with no tolerance: both ways must take the same steps in
    // the same order.
    EXPECT_EQ(one.stage.now(), many.stage.now()) << n;
  }
}

// check() reads every line as run() does and runs none.
TEST(Scenario, CheckRunsNothing) {
  Fixture f;
  EXPECT_EQ(f.runner.check("tap go\nwait 10\n").code, ScenarioResult::Passed);
  ScenarioResult bad = f.runner.check("tap go\nwait 1e18\n");
  EXPECT_EQ(bad.code, ScenarioResult::BadScript);
  EXPECT_EQ(bad.message, "line 2: wait takes MS (a number of milliseconds from 0 to 3600000)");
  EXPECT_EQ(f.stage.root().currentLabel(), "start");
  // Even the valid "wait 10" of the first script has not moved the clock.
  EXPECT_EQ(f.stage.now(), 0);
}

TEST(Scenario, FieldsTextsAndQuotedValues) {
  Fixture f;
  f.stage.root().child("label")->text = "two  words";
  EXPECT_EQ(f.runner.run("expect score 0\nset score 12 # test set-up\nexpect score 12\n"
                         "expect-text label \"two  words\"\nexpect-visible go true\n").message, "");
  ScenarioResult r = f.runner.run("expect score 13");
  EXPECT_EQ(r.message, "line 1: expected score \"13\", found \"12\"");
  // Without quotes the words are joined by single spaces, so the text with two spaces can only be
  // matched in quotes.
  r = f.runner.run("expect-text label two words");
  EXPECT_EQ(r.message, "line 1: expected text \"two words\" in label, found \"two  words\"");
  r = f.runner.run("set score lots");
  EXPECT_EQ(r.code, ScenarioResult::BadScript);
  EXPECT_EQ(r.message, "line 1: set score: not a score: lots");
  // The log carries on over several calls of run(): this line is from the first one, and its
  // trailing comment has been dropped.
  EXPECT_NE(f.runner.log().find("set score 12\n"), std::string::npos);

  // A bare clip library has no fields at all.
  plat::Stage stage(basic(), "Main", 30);
  ASSERT_TRUE(stage.start());
  plat::ScriptedServices services;
  // With a null game every field name is unknown, which makes the line a bad script and not a
  // failed check; lines about clips work as before.
  plat::ScenarioRunner bare(stage, nullptr, services);
  EXPECT_EQ(bare.run("expect score 0").code, ScenarioResult::BadScript);
  EXPECT_EQ(bare.run("expect-label start").code, ScenarioResult::Passed);
}

TEST(Scenario, ScreenshotsGoThroughTheHook) {
  plat::Stage stage(basic(), "Main", 30);
  ASSERT_TRUE(stage.start());
  plat::ScriptedServices services;
  std::vector<std::string> files;
  plat::ScenarioRunner::Hooks hooks;
  hooks.screenshot = [&](const std::string& file, std::string& error) {
    files.push_back(file);
    // The error is filled in on success too, and "a.png" still passes: the runner goes by the
    // returned value and reads the text only after a false.
    error = "disk full";
    return file != "full.png";
  };
  plat::ScenarioRunner runner(stage, nullptr, services, hooks);
  EXPECT_EQ(runner.run("screenshot a.png\n").code, ScenarioResult::Passed);
  ScenarioResult r = runner.run("screenshot full.png\n");
  EXPECT_EQ(r.code, ScenarioResult::BadScript);
  EXPECT_EQ(r.message, "line 1: screenshot full.png: disk full");
  EXPECT_EQ(files, (std::vector<std::string>{"a.png", "full.png"}));
}

}  // namespace
