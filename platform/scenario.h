// The scenario language: one command a line, `#` starts a comment. The cli runs scenario
// files with it and the web build offers the same verbs on `window.game`.
//
//   tap PATH | tap X Y          press and release at the centre of PATH's stage bounds (or at X Y)
//   press / release / move      the single pointer actions, by PATH or X Y
//   drag FROM TO                press at FROM's centre, move in steps, release at TO's centre
//   wait MS                     advance the virtual clock in steps of one frame
//   expect FIELD VALUE          a game-state field by its name
//   set FIELD VALUE             test set-up only: assigns a game-state field
//   expect-label LABEL          the main timeline's label
//   expect-frame PATH N         expect-visible PATH true|false    expect-text PATH TEXT
//   background | foreground     the application goes to the background and back (coming back
//                               activates the application, then the display)
//   offline | online            the device's network goes away and comes back
//   service NAME EVENT [ARGS]   drives a scripted service (platform/scripted_services.h)
//   screenshot FILE             renders the stage to a PNG through the front end
//   expect-sound NAME           the sound NAME began since the last sound expectation
//   expect-no-sound             no sound began since the last sound expectation, and none plays
//
// A PATH is instance names joined by dots from the main timeline. Acting on a PATH acts at
// the centre of its visible stage bounds (the nearest whole point, when that stays inside, so a
// touch that came through a browser lands on the same point) through the real hit testing, so a
// covered target is found out. Every input and time step can be recorded as a log in the same language (positions
// resolved to coordinates, no expectations); running the log replays the same game.
//
// Details of the runner:
//  - A token in double quotes may hold spaces or be empty (`expect-text label ""`); the VALUE
//    of expect/set and the TEXT of expect-text are the rest of the line, tokens joined by one
//    space. A `#` at the start of a token begins a comment.
//  - Every line is checked before any runs (verb, argument count, numbers, known game fields
//    and service events): a bad line is BadScript and nothing is run.
//  - `wait` advances in whole steps of one frame (1000/fps ms), then the rest of a frame if
//    any; MS is at most 3600000 (an hour) a line. A tap is a press and a release
//    at the same point; a drag presses at FROM, moves there in 8 steps with one frame's wait
//    before each, and releases at TO. A PATH that does not exist, is hidden (itself or an
//    ancestor) or has no bounds on the stage (masks and the stage edge cut them) fails the
//    line, as a failed expectation does.
//  - Sound expectations look at the sounds the scripted device played (by effect name). A run
//    of sound expectation lines looks at one span: the sounds begun since the run before it
//    (or since the runner started), so `tap X`, `expect-sound tap`, `expect-sound take` checks
//    two sounds of one tap. expect-no-sound also fails while a sound begun earlier still
//    plays (nothing stopped it and its length has not passed on the virtual clock).
//  - The log writes numbers in their shortest exact decimal form, so a replay is bit-identical.
//    A push token in a `service push token` line is logged as a placeholder: a log is a file
//    people pass around, and a token is a secret.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game.h"
#include "platform/stage.h"

namespace plat {

class Feed;
class ScriptedServices;
struct ScenarioCommand;

struct ScenarioResult {
  enum Code { Passed = 0, Failed = 1, BadScript = 2 };
  Code code = Passed;
  int line = 0;           // the line of the failure, 1-based (0 when passed)
  std::string message;    // "line 12: expected label "f1", found "main""
  // Passed so far, but the front end must build the game anew (a continue) before the lines
  // after this one: run them with run(text, stoppedAfter).
  int stoppedAfter = 0;
};

class ScenarioRunner {
 public:
  struct Hooks {
    // Renders the stage to a PNG file; false with a message on failure. Null: screenshots
    // are a bad script.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Where inputs, time, the outside's moments, service commands and set-ups go (and are
    // recorded); null: straight to the stage, the scripted services and the game.
    Feed* feed = nullptr;
    // Asked after every line: true stops the run there (ScenarioResult::stoppedAfter).
    std::function<bool()> stop;
  };

  // `game` may be null (a bare clip library): `expect`/`set` are then bad script lines.
  ScenarioRunner(Stage& stage, Game* game, ScriptedServices& services);
  ScenarioRunner(Stage& stage, Game* game, ScriptedServices& services, Hooks hooks);

  // Checks every line before running any; runs to the first failed expectation.
  // Lines before `from` are passed over (the rest of a run that stopped after line `from`),
  // and lines keep their numbers.
  ScenarioResult run(std::string_view text, int from = 0);
  // Only the check: Passed, or the first bad line as run() reports it; nothing runs.
  ScenarioResult check(std::string_view text);

  // The log of every input and time step run so far, as scenario text.
  void setRecording(bool on) { recording_ = on; }
  const std::string& log() const { return log_; }

  // The game's state hash combined with the runtime's.
  uint64_t stateHash() const;

 private:
  Stage& stage_;
  Game* game_;
  ScriptedServices& services_;
  Hooks hooks_;
  bool recording_ = false;
  std::string log_;
  size_t soundMark_ = 0;         // the first sound of the span the sound expectations check
  bool soundMarkMoves_ = false;  // a sound expectation ran: the next other command starts a span
  friend struct ScenarioExec;
  ScenarioResult prepare(std::string_view text, std::vector<ScenarioCommand>* out);
};

}  // namespace plat
