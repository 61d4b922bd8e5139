// A game on the real art brought to a puzzle's close-up the way a player gets there: the room
// view shown, then a tap on the hotspot that opens the close-up. The puzzle tests then act with
// taps through the scenario verbs and look at the state, the clips and the input lock.
#pragma once
#include <string>
#include <string_view>

#include "scene/fade.h"
#include "tests/game/shell_harness.h"

namespace escape::testing {

struct CloseUpGame : ShellGame {
  const char* room = nullptr;
  const char* hotspot = nullptr;
  const char* closeUp = nullptr;

  CloseUpGame(const char* room_, const char* hotspot_, const char* closeUp_)
      : room(room_), hotspot(hotspot_), closeUp(closeUp_) {}

  GameState& s() { return ads->s; }
  plat::Clip& main() { return stage->root(); }
  bool locked() { return inputLocked(main()); }

  // From launch to the close-up: the room view entered afresh, then its hotspot tapped.
  ::testing::AssertionResult open() {
    if (auto r = toMain(); !r) return r;
    return enter();
  }
  ::testing::AssertionResult enter() {
    main().gotoAndStop(std::string_view("f5"));
    main().gotoAndStop(std::string_view(room));
    return play(std::string("tap ") + hotspot + "\nwait 300\nexpect-label " + closeUp);
  }
  // Back to the room by the down arrow and in again: the close-up's clips are made afresh.
  ::testing::AssertionResult reenter() {
    if (auto r = play("tap Down_btn\nwait 300\nexpect-label " + std::string(room)); !r) return r;
    return play(std::string("tap ") + hotspot + "\nwait 300\nexpect-label " + closeUp);
  }

  // Taps each child of `holder` named prefix + number, in order, waiting `ms` after each.
  ::testing::AssertionResult tapAll(const std::string& holder, const std::string& prefix,
                                    std::initializer_list<int> numbers, int ms = 0) {
    std::string script;
    for (int n : numbers) {
      script += "tap " + holder + "." + prefix + std::to_string(n) + "\n";
      if (ms) script += "wait " + std::to_string(ms) + "\n";
    }
    return play(script);
  }

  // Waits until `clip` rests on `frame` (at most `ms`), a frame at a time.
  ::testing::AssertionResult waitFor(const std::string& clip, int frame, int ms = 3000) {
    for (int t = 0; t <= ms; t += 33) {
      plat::Clip* c = find(clip);
      if (c && c->currentFrame() == frame && !c->isPlaying()) return ::testing::AssertionSuccess();
      if (auto r = play("wait 33"); !r) return r;
    }
    plat::Clip* c = find(clip);
    return ::testing::AssertionFailure() << clip << " is on frame " << (c ? c->currentFrame() : -1)
                                         << (c && c->isPlaying() ? " playing" : "") << ", not resting on " << frame;
  }

  // Whether the item's icon is in the bar.
  bool held(int item) {
    for (const ClipRef& c : s().array)
      if (auto k = c.lock(); k && k->name() == "md" + std::to_string(item)) return true;
    return false;
  }
};

}  // namespace escape::testing
