// How fast the virtual clock runs a busy stage: many playing clips with animated placements,
// running tweens and timers, advanced one frame at a time as a front end does. The counter
// sim_s_per_cpu_s is simulated seconds per CPU second; long soak and random-input runs need
// it to be 2000 or more on the busy stage. A second run has the load of one game view (a few
// dozen clips, a handful of tweens, the game's two clock timers) for comparison.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/stage.h"

namespace {

// Arguments of a run: spinners (playing clips on the root, each with a playing child), how
// many of them always tween, and repeating timers. Timer periods run from 100 ms to 5 s in
// steps of 100 ms, the range of the game's own delays and clocks; the one-shot timers re-arm
// every 100 ms.
constexpr int kMaxSpinners = 200;

std::shared_ptr<const plat::Library> busyLibrary(int spinners) {
  using nlohmann::json;
  json square = {{"type", "rect"}, {"x", -10}, {"y", -10}, {"w", 20}, {"h", 20}, {"fill", "#c84"}};
  json dot = {{"type", "circle"}, {"cx", 0}, {"cy", 0}, {"r", 4}, {"fill", "#48c"}};
  json classes;
  // A child whose placement moves it over 8 frames.
  classes["Dot"] = {{"frames", 8}, {"layers", json::array({json::array({
      {{"shapes", json::array({dot})}, {"x", 0}, {"y", 0}, {"tween", true},
       {"keys", json::array({{{"f", 8}, {"x", 20}, {"y", 10}}})}}})})}};
  // A spinner: a square turning over 24 frames, and a Dot that exists on frames 1-12 only,
  // so children are created and removed as it plays.
  classes["Spinner"] = {{"frames", 24}, {"labels", {{"a", 1}, {"b", 12}}}, {"layers", json::array({
      json::array({{{"shapes", json::array({square})}, {"tween", true},
                    {"keys", json::array({{{"f", 24}, {"r", 345}}})}}}),
      json::array({{{"class", "Dot"}, {"name", "dot"}, {"from", 1}, {"to", 12}}})})}};
  json placements = json::array();
  for (int i = 0; i < spinners; ++i)
    placements.push_back({{"class", "Spinner"}, {"name", "s" + std::to_string(i)},
                          {"x", 20 + (i % 20) * 38}, {"y", 20 + (i / 20) * 45}});
  classes["Busy"] = {{"frames", 1}, {"layers", json::array({placements})}};
  auto loaded = plat::Library::load({{"busy.json", json{{"classes", classes}}.dump()}});
  if (!loaded.library) throw std::runtime_error(loaded.error);
  return loaded.library;
}

// Keeps a clip tweening back and forth for ever, alternating the easings.
void bounce(plat::Stage& stage, plat::Clip& clip, int n) {
  static const plat::Ease eases[] = {plat::Ease::Default, plat::Ease::SineIn, plat::Ease::BackOut};
  double to = n % 2 ? 0 : 60;
  stage.tween(clip, plat::TweenProp::Y, clip.y + (n % 2 ? -30 : 30), 250 + 37 * (n % 7), eases[n % 3],
              [&stage, &clip, n] { bounce(stage, clip, n + 1); });
  stage.tween(clip, plat::TweenProp::Alpha, to / 60, 400, plat::Ease::Linear);
}

void BM_AdvanceStage(benchmark::State& state) {
  const int spinners = int(state.range(0)), tweened = int(state.range(1)), timers = int(state.range(2));
  plat::Stage stage(busyLibrary(spinners), "Busy", 30);
  if (!stage.start()) {
    state.SkipWithError("the busy fixture did not start");
    return;
  }
  for (int i = 0; i < tweened; ++i) bounce(stage, *stage.root().child("s" + std::to_string(i)), i);
  uint64_t fired = 0;
  for (int i = 0; i < timers; ++i) stage.every(100 + 100 * i, [&fired] { ++fired; });
  // One-shot timers that re-arm themselves, like the game's delays after moves.
  std::function<void()> rearm = [&] { ++fired; stage.after(100, rearm); };
  for (int i = 0; i < 10; ++i) stage.after(10 * i, rearm);

  const double frame = 1000.0 / 30;
  double simulatedMs = 0;
  for (auto _ : state) {
    stage.advance(frame);
    simulatedMs += frame;
  }
  benchmark::DoNotOptimize(fired);
  // Divided by the CPU time: simulated seconds per CPU second.
  state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulatedMs / 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AdvanceStage)
    ->ArgNames({"clips", "tweening", "timers"})
    ->Args({kMaxSpinners, 100, 50})   // the busy stage
    ->Args({30, 4, 2});               // one game view

}  // namespace
