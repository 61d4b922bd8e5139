// Placeholder until the controller lands: a game with no fields on the main timeline.
#include "shell/entry.h"

namespace escape {

namespace {
class EmptyGame : public plat::Game {
 public:
  bool getField(const std::string&, std::string&) const override { return false; }
  bool setField(const std::string& name, const std::string&, std::string& error) override {
    error = "no field " + name;
    return false;
  }
  uint64_t stateHash() const override { return 0; }
};
}  // namespace

double frameRate() { return 30; }

std::unique_ptr<plat::Game> createGame(plat::Stage&, plat::Services&) {
  return std::make_unique<EmptyGame>();
}

}  // namespace escape
