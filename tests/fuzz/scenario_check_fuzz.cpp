// The scenario checker on any text, with the game's fields: a verdict and, for a bad line, a
// message naming it; nothing runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "platform/store.h"
#include "shell/entry.h"

namespace {

struct World {
  plat::ScriptedServices services;
  std::unique_ptr<plat::Stage> stage;
  std::unique_ptr<plat::Game> game;
  std::unique_ptr<plat::ScenarioRunner> runner;
  World() {
    auto lib = plat::Library::loadDirectory(ART_DIR);
    if (!lib.library) __builtin_trap();
    services.services().openStore = [](const std::string&) { return std::make_unique<plat::MemoryStore>(); };
    stage = std::make_unique<plat::Stage>(lib.library, escape::kMainTimeline, escape::frameRate());
    game = escape::createGame(*stage, services.services());
    if (!stage->start()) __builtin_trap();
    runner = std::make_unique<plat::ScenarioRunner>(*stage, game.get(), services);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string text(reinterpret_cast<const char*>(data), size);
  const double before = world.stage->now();
  plat::ScenarioResult r = world.runner->check(text);
  if (world.stage->now() != before) __builtin_trap();  // the check ran something
  if (r.code == plat::ScenarioResult::Passed ? r.line != 0 : r.line < 1 || r.message.empty()) __builtin_trap();
  return 0;
}
