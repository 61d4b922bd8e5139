// The monkey verb of the runner: games on sessions as the options set them up, one library
// loaded for all of them.
#include <iostream>
#include <map>

#include "apps/cli/messages.h"
#include "apps/cli/monkey.h"
#include "apps/cli/options.h"
#include "apps/cli/session.h"

namespace cli {

namespace {

class SessionGround : public Playground {
 public:
  Session session;
  plat::Stage& stage() override { return *session.stage; }
  plat::Game* game() override { return session.game.get(); }
  plat::ScriptedServices& services() override { return *session.services; }
};

// A bare clip library has no invariants of its own: the monkey looks for crashes only.
class NoInvariants : public Invariants {
 public:
  std::string check(plat::Stage&, plat::Game*, bool) override { return ""; }
};

}  // namespace

int runMonkey(const Options& opt) {
  std::shared_ptr<const plat::Library> library;
  std::string error;
  if (!loadLibrary(opt, library, error)) {
    report(error);
    return 2;
  }
  Monkey monkey(
      [&](std::string& err) -> std::unique_ptr<Playground> {
        auto ground = std::make_unique<SessionGround>();
        if (!openSession(opt, ground->session, err, library)) return nullptr;
        return ground;
      },
      [&]() -> std::unique_ptr<Invariants> {
        if (opt.root.empty()) return gameInvariants();
        return std::make_unique<NoInvariants>();
      });
  // Every game is played; the first game to break each invariant is shortened and written
  // out (--out for the first, --out with "-KIND" before its extension for further kinds).
  uint64_t events = 0, broken = 0;
  std::map<std::string, uint64_t> kinds;
  for (uint64_t g = 0; g < opt.games; ++g) {
    Monkey::Outcome o = monkey.play(opt.seed, g, opt.events);
    events += o.events;
    const std::string which = "monkey: game " + std::to_string(g) + " of seed " + std::to_string(opt.seed);
    if (!o.error.empty()) {
      report(which + ": " + o.error);
      return 2;
    }
    if (o.failure.empty()) continue;
    ++broken;
    const std::string kind = failureKind(o.failure);
    bool known = kinds.count(kind) > 0;
    for (const std::string& k : o.broken) ++kinds[k];
    if (known) {
      report(which + ": " + o.failure + (o.broken.size() > 1 ? " (and " + std::to_string(o.broken.size() - 1) + " more)" : ""));
      continue;
    }
    Monkey::Outcome shortest = monkey.shrink(o);
    size_t lines = 0;
    for (const auto& s : shortest.steps) lines += s.size();
    std::string header = "# The monkey's game " + std::to_string(g) + " of seed " + std::to_string(opt.seed) +
                         ", shortened from " + std::to_string(o.events) + " lines to " + std::to_string(lines) +
                         ", breaks an invariant:\n#   " + printable(shortest.failure) + "\n";
    if (!opt.root.empty()) header += "# args: --root " + opt.root + " --art " + opt.art + "\n";
    std::string file = opt.out;
    if (kinds.size() > 1) {
      size_t dot = file.rfind('.');
      file = dot == std::string::npos || file.find('/', dot) != std::string::npos ? file + "-" + kind
                                                                                  : file.substr(0, dot) + "-" + kind + file.substr(dot);
    }
    if (!writeFile(file, Monkey::scenario(shortest, header), error)) {
      report(error);
      return 2;
    }
    report(which + ": " + o.failure + "; the shortest scenario found (" + std::to_string(lines) + " lines) is in " + file);
  }
  std::cout << "monkey: " << opt.games << " games, " << events << " events from seed " << opt.seed << ": ";
  if (!broken) {
    std::cout << "every invariant held\n";
    return 0;
  }
  std::cout << broken << " broke an invariant (games breaking each: ";
  for (auto it = kinds.begin(); it != kinds.end(); ++it)
    std::cout << (it == kinds.begin() ? "" : ", ") << it->first << " " << it->second;
  std::cout << ")\n";
  return 1;
}

}  // namespace cli
