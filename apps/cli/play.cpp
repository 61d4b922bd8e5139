#include "apps/cli/play.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "apps/cli/messages.h"
#include "apps/cli/pictures.h"
#include "apps/cli/session.h"
#include "apps/cli/store_opener.h"
#include "platform/game_host.h"
#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "shell/entry.h"

namespace cli {

namespace {

constexpr int kBadInput = 2;

int bad(const std::string& message) {
  report(message);
  return kBadInput;
}

// The same file by two names (a link, a relative and an absolute path).
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The scripted services of one game, as the options set them up: the outside's moments and
// the service commands go to them.
plat::GameHost::Bindings scripted(const Options& opt, const plat::StoreOpener& stores,
                                  plat::ScriptedServices*& current) {
  auto s = std::make_shared<plat::ScriptedServices>(opt.support);
  if (opt.verbose)
    s->setConsoleSink([](const std::string& line) { std::cerr << plat::DebugConsole::kTag << " " << printable(line) << "\n"; });
  current = s.get();
  plat::GameHost::Bindings b;
  b.services = s->services();
  b.services.openStore = stores;
  b.real = false;
  b.feed = plat::Feed::of(*s);
  b.keep = s;
  return b;
}

}  // namespace

int runScenario(const Options& opt) {
  std::string text, error;
  if (!readFile(opt.operands[0], text, error)) return bad(error);
  if (!opt.record.empty() && sameFile(opt.record, opt.operands[0]))
    return bad("--record " + opt.record + " is the scenario being run: the log would replace it");
  std::shared_ptr<const plat::Library> library;
  if (!loadLibrary(opt, library, error)) return bad(error);

  auto storeFailures = std::make_shared<std::vector<std::string>>();
  const plat::StoreOpener stores = opt.store.empty() ? memoryStores() : fileStores(opt.store, storeFailures);
  const bool bare = !opt.root.empty();
  plat::ScriptedServices* services = nullptr;
  plat::GameHost::Setup setup;
  setup.library = library;
  setup.rootClass = bare ? opt.root : escape::kMainTimeline;
  setup.fps = bare ? 30.0 : escape::frameRate();  // a bare library plays at the document frame rate
  setup.build = plat::buildId(*library);
  setup.bind = [&](plat::Stage&) { return scripted(opt, stores, services); };
  if (!bare) {
    setup.makeGame = [](plat::Stage& stage, plat::Services& s) { return escape::createGame(stage, s); };
    setup.savedStore = stores(plat::SavedGames::kStoreName);
  }
  // A saved game's record (a player's bug report, say) replays as it was played.
  std::optional<plat::PlayRecord::Read> record;
  if (text.rfind("R1.", 0) == 0) {
    record = plat::PlayRecord::read(text, setup.build, error);
    if (!record) return bad(opt.operands[0] + ": " + error);
    text.clear();
  }
  const bool replaying = record.has_value();
  plat::GameHost host(std::move(setup));
  if (!host.start(error, std::move(record))) {
    if (!replaying) return bad("the art in " + opt.art + " cannot start: " + error);
    std::cerr << printable(opt.operands[0] + ": the game does not follow the record: " + error) << "\n";
    return 1;
  }

  plat::ScenarioResult result;
  std::string log;
  for (int from = 0;;) {
    plat::ScenarioRunner::Hooks hooks;
    const plat::Stage& stage = host.stage();
    hooks.screenshot = [&stage, &opt](const std::string& file, std::string& err) {
      return writeStagePng(stage, file, opt.scale, err);  // screenshots at --scale
    };
    hooks.feed = &host.feed();
    hooks.stop = [&host] { return host.saved() && host.saved()->continueAsked(); };
    plat::ScenarioRunner runner(host.stage(), host.game(), *services, hooks);
    runner.setRecording(!opt.record.empty());
    result = runner.run(text, from);
    log += runner.log();
    if (opt.verbose)
      for (const std::string& call : services->calls()) std::cerr << "call: " << printable(call) << "\n";
    if (result.stoppedAfter == 0) break;
    from = result.stoppedAfter;
    host.settle();  // the continued game plays the rest
  }
  host.save(true);

  if (result.code != plat::ScenarioResult::Passed) std::cerr << printable(result.message) << "\n";
  int code = result.code;
  // The log holds what ran, also up to a failure: that is what a bug report needs.
  if (!opt.record.empty() && !writeFile(opt.record, log, error)) code = bad(error + " (the log)");
  // A store the game could not write is as much a fault of the run as a bad argument.
  for (const std::string& failure : *storeFailures) code = bad(failure);
  if (opt.printHash) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(host.feed().stateHash()));
    std::cout << "state-hash: " << hex << "\n";
  }
  return code;
}

}  // namespace cli
