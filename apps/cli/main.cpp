// escape-room: the headless front end. Runs scenario files and replays their logs, renders
// clip classes and the gallery to PNG. Exit 0: every expectation held; 1: the first failed
// expectation; 2: a bad script, bad arguments or a library that does not load.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/cli/options.h"
#include "apps/cli/pictures.h"
#include "apps/cli/session.h"
#include "platform/scenario.h"

namespace {

constexpr int kBadInput = 2;

int bad(const std::string& message) {
  std::cerr << "escape-room: " << message << "\n";
  return kBadInput;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

// run and replay: a log is a scenario like any other.
int runScenario(const cli::Options& opt) {
  std::string text, error;
  if (!readFile(opt.operands[0], text)) return bad("cannot read " + opt.operands[0]);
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
    for (const std::string& call : session.services->calls()) std::cerr << "call: " << call << "\n";
  if (result.code != plat::ScenarioResult::Passed) std::cerr << result.message << "\n";
  // The log holds what ran, also up to a failure: that is what a bug report needs.
  if (!opt.record.empty()) {
    std::ofstream log(opt.record, std::ios::binary | std::ios::trunc);
    log << runner.log();
    log.close();
    if (!log) return bad("cannot write the log " + opt.record);
  }
  if (opt.printHash) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(runner.stateHash()));
    std::cout << "state-hash: " << hex << "\n";
  }
  return result.code;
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
    std::cerr << "escape-room: " << error << "\n" << cli::kUsage;
    return kBadInput;
  }
  if (opt.art.empty()) opt.art = ESCAPE_ROOM_ART_DIR;
  if (opt.verb == "render") return render(opt);
  if (opt.verb == "gallery") return gallery(opt);
  return runScenario(opt);
}
