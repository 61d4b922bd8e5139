// One game (or bare clip library) on a stage with scripted services, as the options ask.
#pragma once
#include <memory>
#include <string>
#include <vector>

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
  // The store writes that failed, each with its file and reason (--store only).
  std::shared_ptr<std::vector<std::string>> storeWriteFailures = std::make_shared<std::vector<std::string>>();
  const std::vector<std::string>& storeFailures() const { return *storeWriteFailures; }
};

// Loads the library named by the options; false with the loader's message.
bool loadLibrary(const Options& opt, std::shared_ptr<const plat::Library>& out, std::string& error);

// Builds the services, the stage, the game (unless --root) and starts the stage, on `library`
// when given (many games on one library) or on the one the options name.
bool openSession(const Options& opt, Session& out, std::string& error,
                 std::shared_ptr<const plat::Library> library = nullptr);

}  // namespace cli
