// One game (or bare clip library) on a stage with scripted services, as the options ask.
#pragma once
#include <memory>
#include <string>

#include "apps/cli/options.h"
#include "platform/game.h"
#include "platform/library.h"
#include "platform/scripted_services.h"
#include "platform/stage.h"

namespace cli {

struct Session {
  std::shared_ptr<const plat::Library> library;
  std::unique_ptr<plat::ScriptedServices> services;  // declared first: outlives stage and game
  std::unique_ptr<plat::Stage> stage;
  std::unique_ptr<plat::Game> game;                  // null with --root
};

// Loads the library named by the options; false with the loader's message.
bool loadLibrary(const Options& opt, std::shared_ptr<const plat::Library>& out, std::string& error);

// Builds the services, the stage, the game (unless --root) and starts the stage.
bool openSession(const Options& opt, Session& out, std::string& error);

}  // namespace cli
