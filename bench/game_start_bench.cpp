// What a front end does between the clip library and its first picture: the services, the
// stage and the game built on an already loaded library, the stage started (the splash's
// frame scripts run), and, in the second benchmark, the first frame's tree walked into a
// canvas that records nothing (the tree's own cost, not the pixels').
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/canvas.h"
#include "platform/library.h"
#include "platform/scripted_services.h"
#include "platform/stage.h"
#include "shell/entry.h"

namespace {

std::shared_ptr<const plat::Library> gameLibrary() {
  static std::shared_ptr<const plat::Library> library = [] {
    plat::Library::Result loaded = plat::Library::loadDirectory(GAME_START_BENCH_ART);
    if (!loaded.library) throw std::runtime_error(loaded.error);
    return loaded.library;
  }();
  return library;
}

// Counts the calls and draws nothing.
struct NullCanvas : plat::Canvas {
  long calls = 0;
  void save() override { ++calls; }
  void restore() override { ++calls; }
  void transform(const plat::Matrix&) override { ++calls; }
  void multiplyAlpha(double) override { ++calls; }
  void clipRect(const plat::Rect&) override { ++calls; }
  void fillPath(const plat::Path&, const plat::Paint&) override { ++calls; }
  void strokePath(const plat::Path&, const plat::Paint&, double) override { ++calls; }
  void fillText(const std::string&, const plat::TextStyle&) override { ++calls; }
  void beginGlow(const plat::Glow&) override { ++calls; }
  void endGlow() override { ++calls; }
};

void startOnce(benchmark::State& state, bool render) {
  auto library = gameLibrary();
  NullCanvas canvas;
  for (auto _ : state) {
    plat::ScriptedServices services;
    plat::Stage stage(library, escape::kMainTimeline, escape::frameRate());
    auto game = escape::createGame(stage, services.services());
    if (!stage.start()) {
      state.SkipWithError("the main timeline did not start");
      return;
    }
    if (render) stage.render(canvas);
    benchmark::DoNotOptimize(game);
  }
  benchmark::DoNotOptimize(canvas.calls);
}

void BM_StartGame(benchmark::State& state) { startOnce(state, false); }
void BM_StartGameAndWalkFirstFrame(benchmark::State& state) { startOnce(state, true); }
BENCHMARK(BM_StartGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartGameAndWalkFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
