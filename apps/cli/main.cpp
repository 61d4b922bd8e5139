// escape-room: the headless front end. Runs scenario files and replays their logs, renders
// clip classes and the gallery to PNG, plays seeded random games. Exit 0: every expectation
// held; 1: the first failed expectation (or a broken invariant of a random game); 2: a bad
// script, bad arguments, a library that does not load or a file that cannot be read or written.
// Every message is one printable line of bounded length (apps/cli/messages.h).
#include <iostream>

#include "apps/cli/messages.h"
#include "apps/cli/monkey.h"
#include "apps/cli/options.h"
#include "apps/cli/pictures.h"
#include "apps/cli/play.h"
#include "apps/cli/session.h"

namespace {

constexpr int kBadInput = 2;

int bad(const std::string& message) {
  cli::report(message);
  return kBadInput;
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
  return cli::runScenario(opt);
}
