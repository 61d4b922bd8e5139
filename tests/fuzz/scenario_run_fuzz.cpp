// Scenario lines run on a fresh game from launch, each line on its own (so that a bad one
// does not stop the rest), up to a minute of play an input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "platform/store.h"
#include "shell/entry.h"

namespace {

constexpr double kPlayPerInput = 60000;

std::shared_ptr<const plat::Library> art() {
  static auto lib = plat::Library::loadDirectory(ART_DIR);
  if (!lib.library) __builtin_trap();
  return lib.library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  plat::ScriptedServices services;
  services.services().openStore = [](const std::string&) { return std::make_unique<plat::MemoryStore>(); };
  plat::Stage stage(art(), escape::kMainTimeline, escape::frameRate());
  std::unique_ptr<plat::Game> game = escape::createGame(stage, services.services());
  if (!stage.start()) __builtin_trap();
  plat::ScenarioRunner runner(stage, game.get(), services);
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // A wait that would take the game past its minute is cut to what is left of it.
    size_t at = line.find_first_not_of(" \t");
    if (at != std::string::npos && line.compare(at, 5, "wait ") == 0) {
      double ms = std::strtod(line.c_str() + at + 5, nullptr);
      double left = kPlayPerInput - stage.now();
      if (left <= 0) break;
      if (!(ms <= left)) line = "wait " + std::to_string(left);
    }
    runner.run(line);
    if (stage.now() > kPlayPerInput) break;
  }
  runner.stateHash();
  return 0;
}
