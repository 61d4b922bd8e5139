// How long the game's clip library takes to load: every file of the art folder read, parsed,
// checked and built into classes and drawings, as a front end does before its first frame.
// The folder defaults to the source tree's art/; ART_DIR in the environment points elsewhere.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/library.h"

namespace {

std::string artDir() {
  const char* env = std::getenv("ART_DIR");
  return env ? env : LIBRARY_LOAD_BENCH_ART;
}

void BM_LoadArtDirectory(benchmark::State& state) {
  std::string dir = artDir();
  for (auto _ : state) {
    plat::Library::Result loaded = plat::Library::loadDirectory(dir);
    if (!loaded.library) {
      state.SkipWithError(loaded.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(loaded.library);
  }
}
BENCHMARK(BM_LoadArtDirectory)->Unit(benchmark::kMillisecond);

}  // namespace
