/*
 * Keeps one record in a store so that a later run can take up an unfinished game. The constructor
 * reads what an earlier run left and takeEarlier hands it over; begins and ends switch keeping on
 * and off, and save writes only while it is on. A replay passes through begins and ends without
 * emptying the store, so the old record stays there until something replaces it.
 */
#include "platform/saved_games.h"

#include "platform/feed.h"

namespace plat {

SavedGames::SavedGames(std::unique_ptr<Store> store, uint64_t build, std::function<void(const std::string&)> log)
    : store_(std::move(store)), build_(build), log_(std::move(log)) {
  if (!store_) store_ = std::make_unique<MemoryStore>();
  const std::optional<std::string> text = store_->get(kKey);
  if (!text || text->empty()) return;
  std::string why;
  earlier_ = PlayRecord::read(*text, build_, why);
  if (!earlier_) discard("the saved game cannot be continued: " + why);
}

void SavedGames::begins(bool replaying) {
  kept_ = true;
  if (replaying || !earlier_) return;
  earlier_.reset();
  discard("a new game began: the saved game of an earlier run is dropped");
}

void SavedGames::ends(bool replaying) {
  const bool was = kept_;
  kept_ = false;
  if (!replaying && was) discard("the game is over: its saved game is dropped");
}

std::optional<PlayRecord::Read> SavedGames::takeEarlier() {
  asked_ = false;
  // Moving out of an optional leaves it holding a value, so without the reset below canContinue
  // would go on offering an emptied record.
  std::optional<PlayRecord::Read> out = std::move(earlier_);
  earlier_.reset();
  return out;
}

void SavedGames::discard(const std::string& why) {
  if (log_) log_(why);
  store_->set(kKey, "");
  if (!store_->write() && log_) log_("the saved game's store could not be emptied");
  // All ones matches no count a record reaches, so the next save neither sees an unchanged record
  // nor waits out the idle second.
  writtenVersion_ = writtenInputs_ = ~0ull;
}

void SavedGames::newWorld() {
  kept_ = false;
  asked_ = false;
  failing_ = false;
  writtenVersion_ = writtenInputs_ = ~0ull;
  writtenAt_ = 0;
}

void SavedGames::save(const Feed& feed, bool force) {
  if (!kept_ || feed.replaying()) return;
  const PlayRecord& record = feed.record();
  if (record.full()) {
    kept_ = false;
    discard("the game under way has outgrown what a saved game keeps (" +
            std::to_string(PlayRecord::kMaxBytes / 1024) + " KB): a later run cannot continue it");
    return;
  }
  if (record.version() == writtenVersion_) return;
  const double now = feed.stage().now();
  if (!force && record.inputs() == writtenInputs_ && now - writtenAt_ < kIdleWriteMs) return;
  store_->set(kKey, record.text(feed.stateHash()));
  const bool written = store_->write();
  if (!written && !failing_ && log_) log_("the saved game could not be written: a later run may not continue it");
  failing_ = !written;
  // Noted even when the store refused: the next attempt comes only after the record has changed
  // again.
  writtenVersion_ = record.version();
  writtenInputs_ = record.inputs();
  writtenAt_ = now;
}

}  // namespace plat
