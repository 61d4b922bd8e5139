// Runs of the program on one device: each run the game as a front end runs it (a GameHost on
// the real art with scripted services), its stores in memory that outlive the run, as a disk
// does. A run plays scenario lines; when a line continues the saved game, the game is built
// anew and the lines after it play on the continued game.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_host.h"
#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "shell/entry.h"
#include "tests/game/shell_harness.h"

namespace escape::testing {

// What the device keeps from one run to the next: every store by name.
struct Disk {
  std::map<std::string, plat::Store::Contents> stores;

  plat::StoreOpener opener() {
    return [this](const std::string& name) { return std::unique_ptr<plat::Store>(new Kept(*this, name)); };
  }
  std::string savedRecord() { return stores[plat::SavedGames::kStoreName].texts[plat::SavedGames::kKey]; }
  void setSavedRecord(const std::string& text) { stores[plat::SavedGames::kStoreName].texts[plat::SavedGames::kKey] = text; }

 private:
  struct Kept : plat::Store {
    Kept(Disk& d, std::string n) : disk(d), name(std::move(n)) {
      if (auto it = disk.stores.find(name); it != disk.stores.end()) contents_ = it->second;
    }
    bool persist(const std::string&) override {
      disk.stores[name] = contents_;
      return true;
    }
    Disk& disk;
    std::string name;
  };
};

struct ProgramRun {
  explicit ProgramRun(Disk& disk) : host(setup(disk)) {
    std::string error;
    started = host.start(error);
    EXPECT_TRUE(started) << error;
  }
  ~ProgramRun() { host.save(true); }  // the end of a run: what it played is on the disk

  // Runs scenario lines, on the continued game after a line that continues one.
  ::testing::AssertionResult play(std::string_view script) {
    for (int from = 0;;) {
      plat::ScenarioRunner::Hooks hooks;
      hooks.feed = &host.feed();
      hooks.stop = [this] { return host.saved()->continueAsked(); };
      plat::ScenarioRunner runner(host.stage(), host.game(), *services, hooks);
      plat::ScenarioResult r = runner.run(script, from);
      if (r.code != plat::ScenarioResult::Passed) return ::testing::AssertionFailure() << r.message;
      if (r.stoppedAfter == 0) return ::testing::AssertionSuccess();
      from = r.stoppedAfter;
      host.settle();
    }
  }

  // Lands the game where it stands, as a continued game lands, without building it anew.
  void landHere() { host.feed().land(int(plat::GameHost::kMaxLandingMs * frameRate() / 1000)); }

  std::string field(const std::string& name) {
    std::string v;
    EXPECT_TRUE(host.game()->getField(name, v)) << name;
    return v;
  }
  uint64_t hash() { return host.feed().stateHash(); }
  // A debug line of any game of this run that holds `part`.
  bool logged(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;
  plat::ScriptedServices* services = nullptr;
  plat::GameHost host;
  bool started = false;

 private:
  plat::GameHost::Setup setup(Disk& disk) {
    plat::GameHost::Setup s;
    s.library = artLibrary();
    s.rootClass = kMainTimeline;
    s.fps = frameRate();
    s.build = plat::buildId(*s.library);
    s.bind = [this, &disk](plat::Stage&) {
      auto scripted = std::make_shared<plat::ScriptedServices>();
      scripted->setConsoleSink([this](const std::string& line) { lines.push_back(line); });
      services = scripted.get();
      plat::GameHost::Bindings b;
      b.services = scripted->services();
      b.services.openStore = disk.opener();
      b.real = false;
      b.feed = plat::Feed::of(*scripted);
      b.keep = scripted;
      return b;
    };
    s.makeGame = [](plat::Stage& stage, plat::Services& services) { return createGame(stage, services); };
    s.savedStore = disk.opener()(plat::SavedGames::kStoreName);
    return s;
  }
};

}  // namespace escape::testing
