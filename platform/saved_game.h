// What a game asks of the saved game its front end keeps: the record of the game under way
// (platform/play_record.h), written as play goes, from which a later run of the program can
// continue it after a reload, a closed tab or a killed app. The unsupported binding keeps
// nothing and has nothing to offer.
#pragma once
#include <functional>

namespace plat {

class SavedGame {
 public:
  virtual ~SavedGame() = default;
  // A record of an unfinished game that an earlier run left can be continued.
  virtual bool canContinue() { return false; }
  // The player wants it: once the event that asks is over, the front end builds the game anew
  // and replays the record into it, at full speed and drawing nothing.
  virtual void continueGame() {}
  // A new game begins: the earlier run's record is dropped, and this run's is kept from now.
  virtual void gameBegins() {}
  // The game is over: nothing is kept (until the next gameBegins).
  virtual void gameEnds() {}
  // How a continued game lands once its record is replayed: `land` runs once, where the
  // record ends; then the clock runs until `calm` holds (a few seconds at most).
  virtual void onContinue(std::function<void()> land, std::function<bool()> calm) {
    (void)land;
    (void)calm;
  }
};

}  // namespace plat
