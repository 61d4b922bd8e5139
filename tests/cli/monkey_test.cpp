// The monkey on the basic fixture, with an invariant made to break, and the runner's messages.
#include <gtest/gtest.h>

#include "apps/cli/messages.h"
#include "apps/cli/monkey.h"
#include "platform/scenario.h"

namespace {

using plat::Clip;

std::shared_ptr<const plat::Library> basic() {
  static auto lib = plat::Library::loadDirectory(std::string(FIXTURE_DIR) + "/basic");
  EXPECT_TRUE(lib.library) << lib.error;
  return lib.library;
}

// The fixture's start page with its button "go" leading to "room", where the box opens when
// tapped.
struct Ground : cli::Playground {
  plat::Stage stage_{basic(), "Main", 30};
  plat::ScriptedServices services_;
  Ground() {
    stage_.addScript("Main", 1, [](Clip& main) {
      main.stop();
      main.child("go")->on(plat::PointerEventType::Click, "go", [&main](plat::PointerEvent&) { main.gotoAndStop("room"); });
    });
    stage_.addScript("Main", 3, [](Clip& main) {
      Clip* box = main.child("box");
      box->stop();
      box->on(plat::PointerEventType::Click, "open", [box](plat::PointerEvent&) { box->gotoAndStop("open"); });
    });
    EXPECT_TRUE(stage_.start());
  }
  plat::Stage& stage() override { return stage_; }
  plat::Game* game() override { return nullptr; }
  plat::ScriptedServices& services() override { return services_; }
};

// Breaks when the box has been opened at least two seconds after the room was entered.
struct BoxOpensLate : cli::Invariants {
  double roomSince = -1;
  std::string check(plat::Stage& stage, plat::Game*, bool) override {
    Clip& main = stage.root();
    if (main.atLabel("room") && roomSince < 0) roomSince = stage.now();
    Clip* box = main.child("box");
    if (box && box->atLabel("open") && stage.now() - roomSince >= 2000) return "late: the box opened late";
    return "";
  }
  std::string expectation() const override { return "expect-frame box 1"; }
};

cli::Monkey monkey() {
  return cli::Monkey([](std::string&) { return std::make_unique<Ground>(); },
                     [] { return std::make_unique<BoxOpensLate>(); });
}

// The monkey finds the fault by its taps on what is pressable, and cuts the game down to the
// steps that matter: into the room, a wait of at least two seconds, the box. The scenario it
// writes shows the fault when run.
TEST(Monkey, FindsABrokenInvariantAndShortensTheGameThatShowsIt) {
  cli::Monkey m = monkey();
  cli::Monkey::Outcome found;
  uint64_t game = 0;
  for (; game < 20 && found.failure.empty(); ++game) found = m.play(7, game, 3000);
  ASSERT_EQ(found.failure, "late: the box opened late");
  EXPECT_EQ(m.play(7, game - 1, 3000).steps, found.steps) << "a seed and a game number give the same game";

  cli::Monkey::Outcome shortest = m.shrink(found);
  ASSERT_EQ(shortest.failure, found.failure);
  std::string text = cli::Monkey::scenario(shortest, "# found\n");
  size_t lines = 0, waits = 0;
  for (const auto& s : shortest.steps)
    for (const std::string& l : s) ++lines, waits += l.rfind("wait ", 0) == 0;
  EXPECT_LE(lines, 6u) << text;
  EXPECT_GE(waits, 1u) << text;
  EXPECT_EQ(m.replay(shortest.steps).failure, found.failure) << text;

  Ground fresh;
  plat::ScenarioRunner runner(fresh.stage_, nullptr, fresh.services_);
  plat::ScenarioResult r = runner.run(text);
  EXPECT_EQ(r.code, plat::ScenarioResult::Failed) << text << r.message;
  EXPECT_NE(r.message.find("expected frame 1 of box, found 2"), std::string::npos) << r.message;
}

TEST(Monkey, AGameThatHoldsRunsItsEvents) {
  cli::Monkey m([](std::string&) { return std::make_unique<Ground>(); },
                [] {
                  struct Never : cli::Invariants {
                    std::string check(plat::Stage&, plat::Game*, bool) override { return ""; }
                  };
                  return std::make_unique<Never>();
                });
  cli::Monkey::Outcome o = m.play(1, 0, 500);
  EXPECT_EQ(o.failure, "");
  EXPECT_GE(o.events, 500u);
}

TEST(Messages, ArePrintableOnOneLineAndBounded) {
  struct Row { std::string in, out; };
  const Row rows[] = {
      {"plain text", "plain text"},
      {"two\nlines\tand\ra bell\x07", "two\\nlines\\tand\\ra bell\\x07"},
      {"\xEF\xBB\xBFwait", "\\uFEFFwait"},
      {"caf\xC3\xA9 \xE2\x80\xAE" "evil", "caf\xC3\xA9 \\u202Eevil"},
      {"bad \xFF\xC3 bytes", "bad \\xFF\\xC3 bytes"},
      {std::string("nul\0here", 8), "nul\\x00here"},
  };
  for (const Row& row : rows) EXPECT_EQ(cli::printable(row.in), row.out);

  std::string path = "cannot read " + std::string(10 * 1024 * 1024, 'a') + "/end.scn: No such file or directory";
  std::string shown = cli::printable(path);
  EXPECT_LT(shown.size(), cli::kMaxMessage + 100);
  EXPECT_EQ(shown.rfind("cannot read aaa", 0), 0u);
  EXPECT_NE(shown.find(" bytes left out) ... "), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 35), "/end.scn: No such file or directory");
  std::string controls(5000, '\x01');
  EXPECT_LT(cli::printable(controls).size(), cli::kMaxMessage + 500);
}

}  // namespace
