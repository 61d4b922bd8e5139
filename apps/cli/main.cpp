// escape-room: the headless front end. Runs scenario files and replays their logs, renders
// clip classes and the gallery to PNG, plays seeded random games. Exit 0: every expectation
// held; 1: the first failed expectation (or a broken invariant of a random game); 2: a bad
// script, bad arguments, a library that does not load or a file that cannot be read or written.
// Every message is one printable line of bounded length (apps/cli/messages.h).
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "apps/cli/messages.h"
#include "apps/cli/monkey.h"
#include "apps/cli/options.h"
#include "apps/cli/pictures.h"
#include "apps/cli/session.h"
#include "platform/scenario.h"

namespace {

constexpr int kBadInput = 2;

int bad(const std::string& message) {
  cli::report(message);
  return kBadInput;
}

// The same file by two names (a link, a relative and an absolute path).
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// run and replay: a log is a scenario like any other.
int runScenario(const cli::Options& opt) {
  std::string text, error;
  if (!cli::readFile(opt.operands[0], text, error)) return bad(error);
  if (!opt.record.empty() && sameFile(opt.record, opt.operands[0]))
    return bad("--record " + opt.record + " is the scenario being run: the log would replace it");
  cli::Session session;
  if (!cli::openSession(opt, session, error)) return bad(error);

  plat::ScenarioRunner::Hooks hooks;
  const plat::Stage& stage = *session.stage;
  hooks.screenshot = [&stage, &opt](const std::string& file, std::string& err) {
    return cli::writeStagePng(stage, file, opt.scale, err);  // screenshots at --scale
  };
  plat::ScenarioRunner runner(*session.stage, session.game.get(), *session.services, hooks);
  runner.setRecording(!opt.record.empty());
  plat::ScenarioResult result = runner.run(text);

  if (opt.verbose)
    for (const std::string& call : session.services->calls()) std::cerr << "call: " << cli::printable(call) << "\n";
  if (result.code != plat::ScenarioResult::Passed) std::cerr << cli::printable(result.message) << "\n";
  int code = result.code;
  // The log holds what ran, also up to a failure: that is what a bug report needs.
  if (!opt.record.empty() && !cli::writeFile(opt.record, runner.log(), error)) code = bad(error + " (the log)");
  // A store the game could not write is as much a fault of the run as a bad argument.
  for (const std::string& failure : session.storeFailures()) code = bad(failure);
  if (opt.printHash) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(runner.stateHash()));
    std::cout << "state-hash: " << hex << "\n";
  }
  return code;
}

int render(const cli::Options& opt) {
  std::shared_ptr<const plat::Library> library;
  std::string error;
  if (!cli::loadLibrary(opt, library, error)) return bad(error);
  if (!cli::writeClassPng(library, opt.operands[0], opt.operands[1], opt.operands[2], opt.scale, error))
    return bad(error);
  return 0;
}

int gallery(const cli::Options& opt) {
  return cli::writeGallery(opt, opt.operands[0]) ? 0 : kBadInput;
}

int monkey(const cli::Options& opt) { return cli::runMonkey(opt); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << cli::kUsage;
    return 0;
  }
  cli::Options opt;
  std::string error;
  if (!cli::parseOptions(args, opt, error)) {
    cli::report(error);
    std::cerr << cli::kUsage;
    return kBadInput;
  }
  if (opt.art.empty()) opt.art = ESCAPE_ROOM_ART_DIR;
  if (opt.verb == "render") return render(opt);
  if (opt.verb == "gallery") return gallery(opt);
  if (opt.verb == "monkey") return monkey(opt);
  return runScenario(opt);
}
