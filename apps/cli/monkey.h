// The monkey: seeded random games played from launch through the scenario language (taps and
// drags aimed mostly at what is pressable, presses, moves, waits, background and foreground,
// offline and online, service events), the game's invariants checked after every line and
// every frame of a wait. A game that breaks one is shortened to the fewest steps that still
// break it, and written out as a scenario.
//
// It knows a game only through plat::Game, the stage and the scripted services; what must
// hold is the business of an Invariants object (apps/cli/game_invariants.cpp for ours).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/scripted_services.h"
#include "platform/stage.h"

namespace cli {

struct Options;

// What must hold in a game, looked at after every line and between the frames of a wait.
class Invariants {
 public:
  virtual ~Invariants() = default;
  // "" while everything holds, else what broke as "KIND: details" (KIND names the invariant:
  // shortening keeps a game that breaks the same one). `betweenFrames`: a wait is under way
  // and only what time can change needs a look.
  virtual std::string check(plat::Stage& stage, plat::Game* game, bool betweenFrames) = 0;
  // A scenario line that fails just where the last broken invariant shows ("" when none can).
  virtual std::string expectation() const { return ""; }
  // Stops looking at the invariant KIND names, so that a game goes on after breaking it and
  // may break others.
  virtual void mute(const std::string& kind) { (void)kind; }
};

// One game from launch: what the monkey plays on.
class Playground {
 public:
  virtual ~Playground() = default;
  virtual plat::Stage& stage() = 0;
  virtual plat::Game* game() = 0;  // null for a bare clip library
  virtual plat::ScriptedServices& services() = 0;
};

class Monkey {
 public:
  using Open = std::function<std::unique_ptr<Playground>(std::string& error)>;
  using MakeInvariants = std::function<std::unique_ptr<Invariants>()>;
  Monkey(Open open, MakeInvariants invariants) : open_(std::move(open)), invariants_(std::move(invariants)) {}

  // A step is a few scenario lines that belong together (a tap, a drag, a wait).
  using Step = std::vector<std::string>;
  struct Outcome {
    std::string error;         // the game could not be opened, or a line was refused
    std::string failure;       // the broken invariant, "" when none broke
    std::string expectation;   // a line that shows it (see Invariants)
    std::vector<Step> steps;   // the steps played, up to and with the one that broke it
    uint64_t events = 0;       // lines run
    double frame = 0;          // the game's frame in ms (waits are whole frames)
    std::vector<std::string> broken;  // play: the kind of every invariant the game broke, in order
  };

  // Game `index` of `seed`: random steps until about `events` lines have run. An invariant
  // that breaks is muted and the game goes on; the outcome is that of the first one to break
  // (its steps up to there), with every kind that broke in `broken`.
  Outcome play(uint64_t seed, uint64_t index, uint64_t events);
  // The steps again on a fresh game.
  Outcome replay(const std::vector<Step>& steps);
  // The fewest steps, and the shortest waits, that still break the invariant `failure` names,
  // in at most `tries` replays.
  Outcome shrink(const Outcome& failed, int tries = 600);
  // The steps as a scenario file: a header saying what broke, the lines, the expectation.
  static std::string scenario(const Outcome& o, const std::string& header);

 private:
  Open open_;
  MakeInvariants invariants_;
};

// The failure's kind: the text before the first colon.
std::string failureKind(const std::string& failure);

// The runner's verb: --games games of --events lines from --seed, every one played; 0 when
// nothing broke, 1 when a game broke an invariant (the first game to break each kind shortened
// and written to --out, or to --out with "-KIND" added for the second kind on), 2 when the game
// cannot be played at all.
int runMonkey(const Options& opt);

// Our game's invariants (apps/cli/game_invariants.cpp).
std::unique_ptr<Invariants> gameInvariants();

}  // namespace cli
