// A game on the real art for the puzzle tests: the player is in the house, goes to a view by its
// hotspot (or straight to a view the hotspot no longer opens), holds items in the bar, and
// watches a clip play frame by frame with the input lock.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "scene/fade.h"
#include "tests/game/shell_harness.h"

namespace escape::testing {

struct PuzzleGame : ShellGame {
  PuzzleGame() { EXPECT_TRUE(toMain()); }

  GameState& s() { return ads->s; }
  plat::Clip& main() { return stage->root(); }
  bool locked() { return inputLocked(stage->root()); }

  // Straight into `view`, entered afresh (a room view's hotspots wired, a close-up's clips new).
  void enter(const std::string& view) {
    main().gotoAndStop(std::string_view(view == "f1" ? "f2" : "f1"));
    main().gotoAndStop(std::string_view(view));
  }
  // Into a close-up as a player goes: its room, then a tap on its hotspot and the fade.
  ::testing::AssertionResult walkTo(const std::string& room, const std::string& hotspot) {
    enter(room);
    return play("tap " + hotspot + "\nwait 300");
  }
  ::testing::AssertionResult leave() { return play("tap Down_btn\nwait 300"); }

  // Item n in the bar, as if just taken (its flight over).
  void hold(int n) {
    ads->subtakeInv(n);
    EXPECT_TRUE(play("wait 1400"));
  }
  bool holds(int n) {
    const std::string icon = "md" + std::to_string(n);
    for (const auto& ref : s().array)
      if (auto c = ref.lock(); c && c->name() == icon) return true;
    return false;
  }

  void frame() { stage->advance(1000.0 / stage->fps()); }

  // Plays `clip` on, one frame at a time, until it stops (at most `limit` frames): the frames
  // it showed with input locked, in order.
  std::vector<int> lockedFramesUntilRest(plat::Clip& clip, int limit = 400) {
    std::vector<int> out;
    for (int i = 0; i < limit && clip.isPlaying(); ++i) {
      if (locked()) out.push_back(clip.currentFrame());
      frame();
    }
    EXPECT_FALSE(clip.isPlaying()) << clip.path() << " still plays";
    return out;
  }
};

// Frames first .. last, for comparing with lockedFramesUntilRest.
inline std::vector<int> span(int first, int last) {
  std::vector<int> out;
  for (int f = first; f <= last; ++f) out.push_back(f);
  return out;
}

}  // namespace escape::testing
