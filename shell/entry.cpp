// How the front ends create the game: the controller registers every frame script on the
// stage and is the game the runner reads fields from.
#include "shell/entry.h"

#include "shell/ads.h"

namespace escape {

// 50 frames a second: the splash's 273 frames of animation play in about five and a half
// seconds after its fixed five-second wait, and the fades and door animations stay brisk.
double frameRate() { return 50; }

namespace {

// The front end's store medium, with what a store has to say about it (content it could not
// read and kept aside, a file it refused) written as debug lines.
struct ReportingStores {
  plat::StoreOpener open;
  std::shared_ptr<plat::DebugConsole> console;
  std::unique_ptr<plat::Store> operator()(const std::string& name) const {
    std::unique_ptr<plat::Store> store = open(name);
    if (store && console) store->reportTo([c = console](const std::string& line) { c->log(line); });
    return store;
  }
};

}  // namespace

std::unique_ptr<plat::Game> createGame(plat::Stage& stage, plat::Services& services) {
  if (services.openStore && !services.openStore.target<ReportingStores>())
    services.openStore = ReportingStores{std::move(services.openStore), services.console};
  return std::make_unique<Ads>(stage, services);
}

}  // namespace escape
