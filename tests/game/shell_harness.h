// A whole game on the real art with scripted services, played through the scenario verbs:
// the shell's tests act as a player does and then look at the state and at the calls the
// game made on its services.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "platform/stage.h"
#include "shell/ads.h"
#include "shell/entry.h"

namespace escape::testing {

inline std::shared_ptr<const plat::Library> artLibrary() {
  static std::shared_ptr<const plat::Library> lib = [] {
    auto loaded = plat::Library::loadDirectory(ESCAPE_ROOM_ART_DIR);
    EXPECT_TRUE(loaded.library) << loaded.error;
    return loaded.library;
  }();
  return lib;
}

struct ShellGame {
  // `storedAdFree`: what the persisted store holds before launch (nullopt: a first run).
  explicit ShellGame(plat::Support support = {}, std::optional<std::string> storedAdFree = {},
                     std::function<void(plat::Stage&, plat::Services&)> bind = {})
      : services(support) {
    services.services().openStore = [this, storedAdFree](const std::string& name) {
      auto st = std::make_unique<plat::MemoryStore>();
      storeNames.push_back(name);
      if (name == "adFreeQVR") {
        if (storedAdFree) st->set("adFree", *storedAdFree);
        store = st.get();
      }
      return std::unique_ptr<plat::Store>(std::move(st));
    };
    stage = std::make_unique<plat::Stage>(artLibrary(), kMainTimeline, frameRate());
    if (bind) bind(*stage, services.services());
    game = createGame(*stage, services.services());
    ads = dynamic_cast<Ads*>(game.get());
    started = stage->start();
    runner = std::make_unique<plat::ScenarioRunner>(*stage, game.get(), services);
  }

  // Runs scenario lines; a failure names the line.
  ::testing::AssertionResult play(std::string_view script) {
    plat::ScenarioResult r = runner->run(script);
    if (r.code == plat::ScenarioResult::Passed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message;
  }

  // From launch to the first room view, through the pages.
  ::testing::AssertionResult toMain() { return play("wait 10500\ntap play_btn\ntap next_btns\nexpect-label main"); }

  std::string field(const std::string& name) const {
    std::string v;
    EXPECT_TRUE(game->getField(name, v)) << name;
    return v;
  }

  int count(const std::string& call) const {
    const auto& c = services.calls();
    return int(std::count(c.begin(), c.end(), call));
  }
  bool logged(const std::string& line) const {
    const auto& c = services.consoleLines();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  // Forgets the calls made so far (counts start again from here).
  size_t mark() const { return services.calls().size(); }
  int countSince(size_t from, const std::string& call) const {
    const auto& c = services.calls();
    return int(std::count(c.begin() + long(from), c.end(), call));
  }

  plat::Clip* find(const std::string& path) { return stage->find(path); }

  plat::ScriptedServices services;
  std::unique_ptr<plat::Stage> stage;
  std::unique_ptr<plat::Game> game;
  Ads* ads = nullptr;
  std::unique_ptr<plat::ScenarioRunner> runner;
  plat::MemoryStore* store = nullptr;  // the advert flag's store
  std::vector<std::string> storeNames;  // every store the game opened, in order
  bool started = false;
};

}  // namespace escape::testing
