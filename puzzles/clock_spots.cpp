// The clock and the spot search.
//
// The clock (Symbol109copy_775, `box1` of "f38") has no hands until `clockhand` is fitted
// (frame "a2"). A click on a hand turns it on by one 30-degree step; while it turns, the clock
// takes no other click. When both hands show the time of the time clue, and that clue has been
// seen, the clock opens on the circle piece.
//
// The spot search (Symbol28copy_717, "f9"): five hidden spots are found by clicking them; with
// the fifth the key box `box` opens on key 2, and from then on the search stays solved.
//
// Hand angles and found spots belong to one stay in the view.
#include <array>
#include <cmath>
#include <memory>

#include "puzzles/puzzle_clips.h"
#include "puzzles/puzzles.h"

namespace escape {

namespace {

using S = GameState;
using plat::Clip;
using plat::PointerEventType;
using namespace frame_rows;
using namespace puzzle;

// ---- the clock --------------------------------------------------------------------------------

struct Hand {
  const char* name;
  double target;  // the angle, in degrees, at which it shows the time
};

struct ClockPuzzle {
  const char* cls;
  std::array<Hand, 2> hands;
  double stepDeg;
  double turnMs;
  bool S::*clue;
  bool S::*done;
  double delayMs;      // from the solving turn to the open animation
  const char* fitted;  // the clock with its hands
  const char* opens;
  const char* open;
};

const ClockPuzzle kClock{"Symbol109copy_775", {{{"r1", 45.79930114746094}, {"r2", 13.195587158203125}}},
                         30, 500, &S::TimeClue, &S::TimeDone, 200, "a2", "a3", "a4"};
constexpr const char* kHandHandler = "MoveFun";

// Angles are kept in -180 .. 180: a turn past 180 goes on from -180.
double wrapped(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}

// A hand on its target's position is on its target, whatever the rounding of its turns.
bool sameAngle(double a, double b) { return std::fabs(wrapped(a - b)) < 1e-3; }

void forEachHand(Clip& clock, const std::function<void(Clip&)>& fn) {
  for (const Hand& h : kClock.hands)
    if (Clip* hand = clock.child(h.name)) fn(*hand);
}

// Done: the test after every turn, of both hands together.
void clockTurned(const Controls& c, Clip& clock) {
  ownInput(clock, true);
  for (const Hand& h : kClock.hands) {
    Clip* hand = clock.child(h.name);
    if (!hand || !sameAngle(hand->rotation, h.target)) return;
  }
  if (!(c.s.*kClock.clue)) return;
  c.s.*kClock.done = true;
  c.sound(Cue::Solve);
  c.lock();
  forEachHand(clock, [](Clip& hand) { disarm(hand, PointerEventType::Click, kHandHandler); });
  c.stage.after(clock, kClock.delayMs, [&clock] { clock.gotoAndPlay(std::string_view(kClock.opens)); });
}

// MoveFun: one step on, the clock deaf to clicks while the hand turns. The turn goes the short
// way forward; the angle is brought back into range when it ends.
void turnHand(const Controls& c, Clip& clock, Clip& hand) {
  c.sound(Cue::Press);
  ownInput(clock, false);
  c.stage.tween(hand, plat::TweenProp::Rotation, hand.rotation + kClock.stepDeg, kClock.turnMs,
                plat::Ease::Default, [c, &clock, &hand] {
                  hand.rotation = wrapped(hand.rotation);
                  clockTurned(c, clock);
                });
}

void clockEntry(const Controls& c, Clip& clock) {
  if (enteredSolved(clock, c.s.*kClock.done, kClock.open)) return;
  forEachHand(clock, [&](Clip& hand) {
    hand.gotoAndStop(1);
    arm(hand, PointerEventType::Click, kHandHandler, [c, &clock](Clip& turned) { turnHand(c, clock, turned); });
  });
}

// ---- the spot search --------------------------------------------------------------------------

struct SpotSearch {
  const char* cls;
  const char* spot;     // spots 1 .. spots
  int spots;
  int hidden;           // a spot's frame while hidden
  int foundFrom;        // its found animation starts here ...
  int found;            // ... and rests here
  const char* overlay;  // the wall over which the spots lie
  const char* box;      // the key box
  double delayMs;       // from the last spot found to the box's opening
  const char* boxOpens;
  const char* boxOpen;
  bool S::*done;        // set by the box once open
};

const SpotSearch kSpots{"Symbol28copy_717", "s", 5, 1, 2, 11, "spotmv", "box", 500, "a2", "a3", &S::Spot_Done};
constexpr const char* kKeyBox = "Symbol120copy_718";
constexpr int kKeyBoxOpenFrame = 14;
constexpr const char* kSpotHandler = "ClkFun";

struct Search {
  int count = 0;  // spots found in this stay
};

void forEachSpot(Clip& search, const std::function<void(Clip&)>& fn) {
  for (int n = 1; n <= kSpots.spots; ++n)
    if (Clip* spot = numberedChild(&search, kSpots.spot, n)) fn(*spot);
}

// ClkFun: a hidden spot is found; a found one adds nothing. The fifth opens the box.
void spotClicked(const Controls& c, Clip& search, Search& found, Clip& spot) {
  if (spot.currentFrame() != kSpots.hidden) return;
  ++found.count;
  spot.gotoAndPlay(kSpots.foundFrom);
  if (found.count != kSpots.spots) {
    c.sound(Cue::Press);
    return;
  }
  c.sound(Cue::Solve);
  c.lock();
  if (Clip* overlay = search.child(kSpots.overlay)) overlay->visible = false;
  forEachSpot(search, [](Clip& s) { disarm(s, PointerEventType::Click, kSpotHandler); });
  c.stage.after(search, kSpots.delayMs, [&search] {
    if (Clip* box = search.child(kSpots.box)) box->gotoAndPlay(std::string_view(kSpots.boxOpens));
  });
}

void searchEntry(const Controls& c, Clip& search) {
  search.stop();
  if (c.s.*kSpots.done) {
    if (Clip* overlay = search.child(kSpots.overlay)) overlay->visible = false;
    forEachSpot(search, [](Clip& spot) {
      spot.gotoAndStop(kSpots.found);
      spot.buttonMode = false;
    });
    if (Clip* box = search.child(kSpots.box)) box->gotoAndStop(std::string_view(kSpots.boxOpen));
    return;
  }
  // SpotFun: the wall shows a hand all over, so that the spots do not give themselves away.
  if (Clip* overlay = search.child(kSpots.overlay)) overlay->buttonMode = true;
  auto found = std::make_shared<Search>();
  forEachSpot(search, [&](Clip& spot) {
    spot.gotoAndStop(kSpots.hidden);
    arm(spot, PointerEventType::Click, kSpotHandler,
        [c, &search, found](Clip& clicked) { spotClicked(c, search, *found, clicked); });
  });
}

// The frames with nothing to decide: the clock follows its hand and offers circle2 when open,
// its open animation and the key box's opening lock input and unlock it near their end, a
// found spot rests on its found look.
const StateViewRow kClockSpotFrames[] = {
    {kClock.cls, "f38", "",
     {first(&S::clockhand_hitted, "a2"), input(3, InputStep::Lock, "a3"), input(15, InputStep::Unlock),
      offers(16, "a4")}},
    {kKeyBox, "f9", "", {first(&S::Spot_Done, "a3"), input(2, InputStep::Lock, "a2"), input(13, InputStep::Unlock)}},
    {"SpotMark", "f9", "", {rest(11, nullptr)}},
};

// The key box open: the search is solved from now on, and key 2 is offered.
constexpr StateFrame kKeyBoxOpen = offers(kKeyBoxOpenFrame, "a3");

}  // namespace

void registerClockAndSpots(const Controls& c, Inventory& items) {
  const FrameControls controls = items.frameControls();
  registerStateViews(c.stage, c.s, controls, kClockSpotFrames, "the clock and the spots");
  c.stage.addScript(kClock.cls, std::string_view(kClock.fitted), [c](Clip& clock) { clockEntry(c, clock); },
                    "the clock");
  c.stage.addScript(kSpots.cls, 1, [c](Clip& search) { searchEntry(c, search); }, "the spot search");
  c.stage.addScript(kKeyBox, kKeyBoxOpenFrame, [c, controls](Clip& box) {
    c.s.*kSpots.done = true;
    runStateFrame(kKeyBoxOpen, box, c.s, controls);
  }, "the spot search's key box");
}

}  // namespace escape
