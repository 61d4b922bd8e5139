// The saved game on the runner's machine (the browser's figures: tests/web/resume_bench.mjs):
//  - BM_SaveAfterAnInput: one pointer move fed and the saved game written, with the record of a
//    whole game: the record's text, the state hash and the store's write (to memory);
//  - BM_StateHash: the state hash alone, the greater part of a write;
//  - BM_ContinueTheWalkthrough / BM_ContinueAFortyMinuteGame: the game built anew and its whole
//    record replayed, drawing nothing.
// Counters: the record's bytes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/game_host.h"
#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "shell/entry.h"

namespace {

std::shared_ptr<const plat::Library> gameLibrary() {
  static std::shared_ptr<const plat::Library> library = [] {
    plat::Library::Result loaded = plat::Library::loadDirectory(RESUME_BENCH_ART);
    if (!loaded.library) throw std::runtime_error(loaded.error);
    return loaded.library;
  }();
  return library;
}

std::string walkthrough() {
  std::ifstream in(RESUME_BENCH_WALKTHROUGH);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A game as the runner runs it, its saved game in memory.
struct Played {
  plat::ScriptedServices* services = nullptr;
  std::unique_ptr<plat::GameHost> host;

  explicit Played(std::optional<plat::PlayRecord::Read> replay = std::nullopt) {
    plat::GameHost::Setup s;
    s.library = gameLibrary();
    s.rootClass = escape::kMainTimeline;
    s.fps = escape::frameRate();
    s.build = plat::buildId(*s.library);
    s.bind = [this](plat::Stage&) {
      auto scripted = std::make_shared<plat::ScriptedServices>();
      services = scripted.get();
      plat::GameHost::Bindings b;
      b.services = scripted->services();
      b.real = false;
      b.feed = plat::Feed::of(*scripted);
      b.keep = scripted;
      return b;
    };
    s.makeGame = [](plat::Stage& stage, plat::Services& services) { return escape::createGame(stage, services); };
    s.savedStore = std::make_unique<plat::MemoryStore>();
    host = std::make_unique<plat::GameHost>(std::move(s));
    std::string error;
    if (!host->start(error, std::move(replay))) throw std::runtime_error(error);
  }
  void play(const std::string& text) {
    plat::ScenarioRunner::Hooks hooks;
    hooks.feed = &host->feed();
    plat::ScenarioRunner runner(host->stage(), host->game(), *services, hooks);
    plat::ScenarioResult r = runner.run(text);
    if (r.code != plat::ScenarioResult::Passed) throw std::runtime_error(r.message);
  }
};

std::string withoutClock(std::string text) {
  for (const char* line : {"expect-text timer_txt", "expect score", "expect-text total_txt"})
    for (size_t at; (at = text.find(line)) != std::string::npos;) text.erase(at, text.find('\n', at) - at + 1);
  return text;
}

void BM_SaveAfterAnInput(benchmark::State& state) {
  Played game;
  const std::string all = walkthrough();
  game.play(all.substr(0, all.find("drag pannals.content.md46 box1.mchit1")));  // still kept
  int i = 0;
  for (auto _ : state) {
    game.host->feed().pointerMove(100 + (i++ % 600), 240);
    game.host->save(true);
  }
  state.counters["record_bytes"] = double(game.host->feed().record().entries().size());
}

void BM_StateHash(benchmark::State& state) {
  Played game;
  const std::string all = walkthrough();
  game.play(all.substr(0, all.find("drag pannals.content.md46 box1.mchit1")));
  for (auto _ : state) benchmark::DoNotOptimize(game.host->feed().stateHash());
}

void continueGame(benchmark::State& state, const std::string& scenario) {
  std::string text;
  {
    Played played;
    played.play(scenario);
    const plat::Feed& feed = played.host->feed();
    text = feed.record().text(feed.stateHash());
  }
  const uint64_t build = plat::buildId(*gameLibrary());
  for (auto _ : state) {
    std::string why;
    Played continued(plat::PlayRecord::read(text, build, why));  // read, built anew, replayed
    benchmark::DoNotOptimize(continued.host->feed().stateHash());
  }
  state.counters["record_bytes"] = double(text.size());
}

void BM_ContinueTheWalkthrough(benchmark::State& state) { continueGame(state, walkthrough()); }

// The same game with the player standing still in a room for 36 minutes.
void BM_ContinueAFortyMinuteGame(benchmark::State& state) {
  std::string all = withoutClock(walkthrough());
  const size_t at = all.find("expect-label f1\n") + 16;
  continueGame(state, all.substr(0, at) + "wait 2160000\n" + all.substr(at));
}

}  // namespace

BENCHMARK(BM_SaveAfterAnInput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContinueTheWalkthrough)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContinueAFortyMinuteGame)->Unit(benchmark::kMillisecond);
