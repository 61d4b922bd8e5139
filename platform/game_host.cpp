/*
 * Keeps one World at a time and replaces it whole: build() drops the old one, makes stage,
 * bindings, feed, wrapped services and game in that order, then starts the stage. A fresh start
 * and a continued game both go through build(), differing only in whether a record is handed in.
 * The saved games object lives outside the World, so it carries over from one build to the next.
 */
#include "platform/game_host.h"

#include <cstdio>
#include <utility>

#include "platform/code_version.h"

namespace plat {

namespace {

std::string hex(uint64_t v) {
  char out[20];
  // Sixteen digits and the closing zero take 17 of the 20 bytes.
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

}  // namespace

uint64_t buildId(const Library& library) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const char* c = codeVersion(); *c; ++c) {
    h ^= static_cast<unsigned char>(*c);
    h *= 0x100000001b3ULL;
  }
  // Multiplying by an odd number loses nothing modulo 2^64, so for one code version, different
  // source hashes give different ids.
  return h ^ (library.sourceHash() * 0x9e3779b97f4a7c15ULL);
}

// Declared in the order they are made: taken down the other way, the game first.
struct GameHost::World {
  Bindings bindings;
  std::unique_ptr<Stage> stage;
  std::unique_ptr<Feed> feed;
  Services services;  // what the game was given: the bindings, wrapped
  std::unique_ptr<Game> game;
};

GameHost::GameHost(Setup setup) : setup_(std::move(setup)) {
  if (setup_.savedStore)
    saved_ = std::make_shared<SavedGames>(std::move(setup_.savedStore), setup_.build,
                                          [this](const std::string& line) { log(line); });
}

// Defaulted here, where World is a complete type, as the unique_ptr needs to delete it.
GameHost::~GameHost() = default;

// These accessors need a built world, and the references they return end with the next build().
Stage& GameHost::stage() { return *world_->stage; }
Game* GameHost::game() { return world_->game.get(); }
Feed& GameHost::feed() { return *world_->feed; }
GameHost::Bindings& GameHost::bindings() { return world_->bindings; }

void GameHost::log(const std::string& line) {
  if (!world_ || !world_->bindings.services.console) {
    heldLines_.push_back(line);
    return;
  }
  world_->bindings.services.console->log(line);
}

bool GameHost::build(std::optional<PlayRecord::Read> replay, std::string& error) {
  // From here until the new world is stored, world_ is null, so log() holds its lines.
  world_.reset();
  if (saved_) saved_->newWorld();
  auto w = std::make_unique<World>();
  w->stage = std::make_unique<Stage>(setup_.library, setup_.rootClass, setup_.fps);
  w->bindings = setup_.bind(*w->stage);
  w->feed = std::make_unique<Feed>(*w->stage, w->bindings.feed, setup_.build);
  const bool replaying = replay.has_value();
  if (replaying) w->feed->beginReplay(std::move(*replay));
  w->services = w->feed->wrap(w->bindings.services, saved_, w->bindings.real);
  if (setup_.complete) setup_.complete(*w->stage, w->services);
  if (setup_.makeGame) w->game = setup_.makeGame(*w->stage, w->services);
  w->feed->setGame(w->game.get());
  world_ = std::move(w);
  ++builds_;
  // The list is emptied before the loop, since log() appends to it again when the bindings have no
  // console.
  for (const std::string& line : std::exchange(heldLines_, {})) log(line);
  if (!world_->stage->start()) {
    error = "the game cannot start: " + world_->stage->startError();
    return false;
  }
  if (replaying) return world_->feed->replay(error);
  if (setup_.launch) world_->feed->outside(Outside::Launch);
  return true;
}

bool GameHost::start(std::string& error, std::optional<PlayRecord::Read> replay) {
  return build(std::move(replay), error);
}

bool GameHost::continueSaved() {
  std::optional<PlayRecord::Read> earlier = saved_->takeEarlier();
  if (!earlier) return false;
  // Read before the record is moved into build().
  const size_t entries = earlier->entries.size();
  const uint64_t hash = earlier->endHash;
  std::string why;
  if (build(std::move(earlier), why)) {
    log("continued the saved game: " + std::to_string(entries) + " entries replayed to state hash " + hex(hash));
    if (setup_.refresh) setup_.refresh(feed());
    // At 30 fps this allows 10000 * 30 / 1000 = 300 frames.
    feed().land(int(kMaxLandingMs * setup_.fps / 1000));
    save(true);
    return true;
  }
  saved_->discard("the saved game cannot be continued: " + why);
  std::string error;
  if (!build(std::nullopt, error)) log(error);  // the same game and art started once already
  // True even after a failed continue, because the world the caller knew is gone.
  return true;
}

bool GameHost::settle() {
  if (!saved_ || !saved_->continueAsked()) return false;
  return continueSaved();
}

void GameHost::save(bool force) {
  if (saved_ && world_) saved_->save(*world_->feed, force);
}

}  // namespace plat
