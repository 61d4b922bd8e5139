/*
 * Builds a playable session in dependency order: library, scripted services, store opener, stage,
 * game, then the stage's start. A caller with many games passes one loaded library to share
 * between sessions; otherwise each session loads its own.
 */
#include "apps/cli/session.h"

#include <iostream>

#include "apps/cli/store_opener.h"
#include "shell/entry.h"

namespace cli {

bool loadLibrary(const Options& opt, std::shared_ptr<const plat::Library>& out, std::string& error) {
  plat::Library::Result loaded = plat::Library::loadDirectory(opt.art);
  if (!loaded.library) { error = loaded.error; return false; }
  out = loaded.library;
  return true;
}

bool openSession(const Options& opt, Session& out, std::string& error,
                 std::shared_ptr<const plat::Library> library) {
  if (library) out.library = std::move(library);
  else if (!loadLibrary(opt, out.library, error)) return false;
  out.services = std::make_unique<plat::ScriptedServices>(opt.support);
  if (opt.verbose)
    out.services->setConsoleSink([](const std::string& line) {
      std::cerr << plat::DebugConsole::kTag << " " << line << "\n";
    });
  plat::Services& services = out.services->services();
  // Set before createGame receives the services, so the game finds its stores in place from the
  // start. Failed file writes collect in the session's own list.
  services.openStore = opt.store.empty() ? memoryStores() : fileStores(opt.store, out.storeWriteFailures);

  const bool bare = !opt.root.empty();
  const std::string root = bare ? opt.root : escape::kMainTimeline;
  // A bare library plays at the document frame rate.
  out.stage = std::make_unique<plat::Stage>(out.library, root, bare ? 30.0 : escape::frameRate());
  // The game is attached to the stage before start; with --root it stays null.
  if (!bare) out.game = escape::createGame(*out.stage, services);
  if (!out.stage->start()) {
    error = "the art in " + opt.art + " cannot start: " + out.stage->startError();
    return false;
  }
  return true;
}

}  // namespace cli
