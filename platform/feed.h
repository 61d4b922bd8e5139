// The feed: the one place where a front end hands a game what comes from outside it - the
// passing of real time, the pointer, the moments of the outside (the application in front or
// behind, the network, the launch), a scripted service's events and a test's set-up - and where
// each is written into the play record (platform/play_record.h) before the game hears it.
// The answers the game gets from outside (the network interfaces, the processor architecture,
// the stores as they open, whether a saved game waits) are written there too, by the services
// the feed wraps around the front end's.
//
// A replay feeds a record back, from the launch, through the same calls: the game is built on
// a fresh stage with the feed replaying, asks its questions and gets the record's answers, and
// every input comes at its frame. It ends where the record ends, at the record's state hash;
// the record it writes meanwhile is the record replayed, so the game goes on from there as if
// it had never stopped.
//
// Time: real time moves the stage in whole frames (1000/fps ms), the rest waiting for the next
// call, so that a record counts frames; a scripted wait moves it by exactly what it asks.
//
// While a replay runs, the calls the game makes on the front end's device and browser are held
// back when the bindings are real ones (no sound, no window opens, no quit); scripted bindings
// get every call, since what they answer later depends on them. The debug console says nothing
// during a replay: its lines were said when the game was played.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/play_record.h"
#include "platform/services.h"
#include "platform/stage.h"

namespace plat {

// The moments of the outside a front end reports.
enum class Outside : uint8_t { Foreground, Background, Online, Offline, Launch };

class EventDevice;
class SavedGames;
class ScriptedServices;

// The state hash of a game on its stage: the runtime's and the game's (`game` may be null).
uint64_t stateHash(const Stage& stage, const Game* game);

class Feed {
 public:
  // How the front end's bindings take what is fed.
  struct Bindings {
    std::function<void(Outside)> outside;
    // NAME EVENT ARGS of a scripted service; false with a message. Null: there is none.
    std::function<bool(const std::vector<std::string>& command, std::string& error)> service;
  };
  // What scripted services make of them: coming back and going behind, the network's coming
  // and going, their service commands (they have no launch of their own).
  static Bindings of(ScriptedServices& services);
  // What a device of the front end's own events makes of the moments: coming back and going
  // behind, a change of the network (the device reads it itself), the launch; no service commands.
  static Bindings of(EventDevice& device);

  Feed(Stage& stage, Bindings bindings, uint64_t build = 0);
  ~Feed();
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;

  // The services to give the game: `outside`'s, with their answers recorded (and taken from
  // the record in a replay) and `saved` (may be null: nothing is kept) behind the saved-game
  // binding. `real`: the bindings are real ones, whose calls a replay holds back.
  Services wrap(const Services& outside, std::shared_ptr<SavedGames> saved, bool real);
  void setGame(Game* game) { game_ = game; }  // once it is built: for `set` and the hash

  // ---- what a front end feeds --------------------------------------------------------------
  void elapsed(double ms);  // real time: whole frames now, the rest with the next call
  void wait(double ms);     // exactly `ms`: whole frames, then the rest of one
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  void outside(Outside moment);
  bool service(const std::vector<std::string>& command, std::string& error);
  bool set(const std::string& field, const std::string& value, std::string& error);

  Stage& stage() { return stage_; }
  const Stage& stage() const { return stage_; }
  const PlayRecord& record() const { return record_; }
  uint64_t stateHash() const { return plat::stateHash(stage_, game_); }

  // ---- replay ------------------------------------------------------------------------------
  // Makes the feed replay `read` from the launch: call before the game is built (building
  // it asks the record's first questions), then replay() once the stage has started.
  void beginReplay(PlayRecord::Read read);
  // Feeds every entry of the record; false with the reason when the game does not follow it
  // (it asks what the record does not answer, a service command fails, it ends elsewhere
  // than the record's hash or the record written on the way is another).
  bool replay(std::string& why);
  bool replaying() const { return replay_ != nullptr; }

  // The game's landing after a replay (set through the saved-game binding).
  void setLanding(std::function<void()> land, std::function<bool()> calm);
  // Lands a continued game: a press the record left down is let go off the stage, where it
  // touches nothing; the landing runs (noted in the record, so that a later replay runs it at
  // the same point); then frames pass until the game is calm, `maxFrames` at most.
  void land(int maxFrames);

  // Where a press left down is let go.
  static constexpr double kOffStage = -100;

 private:
  struct Replay;
  friend class RecordedDevice;
  friend class RecordedSavedGame;
  friend class RecordedStores;
  // An answer of the outside: `ask`'s (noted in the record), or in a replay the record's.
  std::string answer(PlayEntry::Kind kind, const std::function<std::string()>& ask);
  void note(const PlayEntry& e) { record_.add(e); }
  void frame();
  void pointer(PlayEntry::Kind kind, double x, double y);
  bool feedEntry(const PlayEntry& e, std::string& why);
  void diverged(const std::string& why);

  Stage& stage_;
  Bindings bindings_;
  Game* game_ = nullptr;
  PlayRecord record_;
  double pending_ = 0;   // real time not yet a whole frame
  bool down_ = false;    // a press not yet let go
  bool real_ = false;
  std::function<void()> land_;
  std::function<bool()> calm_;
  std::unique_ptr<Replay> replay_;
};

}  // namespace plat
