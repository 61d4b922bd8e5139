// The saved game of a front end: the record of the game under way (platform/feed.h), kept in
// a store of its own and written as play goes, from the moment a game begins until it ends; and
// at the start, the record an earlier run left of an unfinished game, offered for continuing
// until a new game begins. A record that cannot be replayed (another build, cut short,
// damaged) is dropped with a debug line when it is read; one that outgrows its bound stops
// being kept, with a debug line, and the game plays on.
//
// Writing: at the end of every frame in which an input came (pointer moves count once a
// second), once a second while only time passes, and at once when asked (a page that hides).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/play_record.h"
#include "platform/store.h"

namespace plat {

class Feed;

class SavedGames {
 public:
  static constexpr const char* kStoreName = "savedGame";
  static constexpr const char* kKey = "record";
  static constexpr double kIdleWriteMs = 1000;

  // `store`: the medium (never one the game itself opens); `log`: the debug console.
  SavedGames(std::unique_ptr<Store> store, uint64_t build, std::function<void(const std::string&)> log);

  // ---- the game's moments (through the saved-game binding of platform/feed.h) ------------
  bool canContinue() const { return earlier_.has_value(); }
  void ask() { asked_ = earlier_.has_value(); }
  void begins(bool replaying);
  void ends(bool replaying);

  // ---- the front end ---------------------------------------------------------------------
  bool continueAsked() const { return asked_; }
  bool keeping() const { return kept_; }
  // For a continue: the earlier record, no longer offered (the store keeps it until the
  // continued game writes its own).
  std::optional<PlayRecord::Read> takeEarlier();
  // Empties the store, saying why in a debug line.
  void discard(const std::string& why);
  // A game was built anew: nothing is kept until it begins (or its replay says it had).
  void newWorld();
  // Writes `feed`'s record when it is kept and changed, by the rule above (`force`: now).
  void save(const Feed& feed, bool force = false);

  uint64_t build() const { return build_; }
  Store& store() { return *store_; }

 private:
  std::unique_ptr<Store> store_;
  uint64_t build_;
  std::function<void(const std::string&)> log_;
  std::optional<PlayRecord::Read> earlier_;
  bool asked_ = false;
  bool kept_ = false;
  bool failing_ = false;       // the last write was refused (said once)
  uint64_t writtenVersion_ = ~0ull, writtenInputs_ = ~0ull;
  double writtenAt_ = 0;
};

}  // namespace plat
