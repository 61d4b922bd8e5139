// How long the game's clip library takes to load: every file of the art folder read, parsed,
// checked and built into classes and drawings, as a front end does before its first frame.
// The folder defaults to the source tree's art/; ART_DIR in the environment points elsewhere.
// A library's destruction counts in the figures too (each iteration drops the one it made).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/library.h"

namespace {

std::string artDir() {
  const char* env = std::getenv("ART_DIR");
  return env ? env : LIBRARY_LOAD_BENCH_ART;
}

// Runs `load` once an iteration; a load that fails stops the benchmark with its message.
template <class Load>
void measure(benchmark::State& state, Load load) {
  for (auto _ : state) {
    plat::Library::Result loaded = load();
    if (!loaded.library) {
      state.SkipWithError(loaded.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(loaded.library);
  }
}

void BM_LoadArtDirectory(benchmark::State& state) {
  std::string dir = artDir();
  measure(state, [&] { return plat::Library::loadDirectory(dir); });
}
BENCHMARK(BM_LoadArtDirectory)->Unit(benchmark::kMillisecond);

// The same files already in memory, as the web page hands them over: reading, checking and
// building only.
void BM_LoadArtSources(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string dir = artDir();
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().lexically_relative(dir).generic_string());
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::string, std::string>> sources;
  for (const std::string& name : names) {
    std::ifstream in(fs::path(dir) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.emplace_back(name, text.str());
  }
  measure(state, [&] { return plat::Library::load(sources); });
}
BENCHMARK(BM_LoadArtSources)->Unit(benchmark::kMillisecond);

}  // namespace
