// The game a front end runs: built on a stage with the front end's bindings, fed through a
// feed (platform/feed.h), its record kept by the saved game (platform/saved_games.h), and built
// anew when the player continues the saved game of an earlier run. Every front end does the same
// with it: feed, call settle() after each event it fed, draw, save() at the end of a frame.
//
// A continue: once the event in which the game asked is over, the game that asked is taken
// down; a fresh stage and game are built with the feed replaying the saved record, and fed the
// whole record at full speed, drawing nothing. The front end then tells the game how the
// outside stands now (refresh), and the game lands (Feed::land). A record the game does not
// follow is dropped with a debug line and the game starts afresh, as at a launch.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/feed.h"
#include "platform/game.h"
#include "platform/library.h"
#include "platform/saved_games.h"
#include "platform/services.h"
#include "platform/stage.h"
#include "platform/store.h"

namespace plat {

class GameHost {
 public:
  // What a front end makes for one stage: the bindings the game is given, how they take the
  // moments and commands fed, and whether they are real ones (a replay holds their calls back).
  struct Bindings {
    Services services;
    Feed::Bindings feed;
    bool real = true;
    std::shared_ptr<void> keep;  // whatever else the bindings need alive
  };
  struct Setup {
    std::shared_ptr<const Library> library;
    std::string rootClass;
    double fps = 30;
    uint64_t build = 0;                       // of the art and the code: see buildId()
    std::function<Bindings(Stage&)> bind;
    // Services that live on the stage or call through the wrapped ones, added to what the
    // game is given (may be null).
    std::function<void(Stage&, Services&)> complete;
    // Builds the game on the stage before it starts; null: a bare clip library.
    std::function<std::unique_ptr<Game>(Stage&, Services&)> makeGame;
    // The saved game's medium; null: nothing is kept.
    std::unique_ptr<Store> savedStore;
    bool launch = false;                      // feed the launch once a fresh game has started
    // After a replay: feeds how the outside stands now (the page in front, the network).
    std::function<void(Feed&)> refresh;
  };

  explicit GameHost(Setup setup);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // Builds and starts the first game; false with the reason. With `replay`, the game replays
  // that record (a player's saved game looked at again), and a record it does not follow is
  // the reason.
  bool start(std::string& error, std::optional<PlayRecord::Read> replay = std::nullopt);

  Stage& stage();
  Game* game();
  Feed& feed();
  Bindings& bindings();
  SavedGames* saved() { return saved_.get(); }
  // How many games were built: a front end holding on to the stage or game looks again when
  // this changes.
  uint64_t builds() const { return builds_; }

  // Call after every event fed, never from inside one: a continue the game asked for is
  // carried out now. True when the game was built anew (draw everything again).
  bool settle();
  // The end of a frame, or `force` at once (a page that hides): the record goes to the store.
  void save(bool force = false);
  // A debug line on the current game's console (held until there is one).
  void log(const std::string& line);

  // The longest a continued game takes to calm down.
  static constexpr double kMaxLandingMs = 10000;

 private:
  struct World;
  bool build(std::optional<PlayRecord::Read> replay, std::string& error);
  bool continueSaved();

  Setup setup_;
  std::shared_ptr<SavedGames> saved_;
  std::unique_ptr<World> world_;
  std::vector<std::string> heldLines_;
  uint64_t builds_ = 0;
};

// The build a record belongs to: the art's hash and the code's version together.
uint64_t buildId(const Library& library);

}  // namespace plat
