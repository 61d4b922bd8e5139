// State views: display-only clips that show, in a room view, the state of what a close-up
// holds (a door open or shut, an item lying there or gone, a puzzle solved or not). Each is
// created afresh at its frame 1 whenever its room view is entered; the script of frame 1
// reads the game state and jumps, without animation, along a chain of labels to the frame of
// the current state, where it hides an item child that has been taken.
//
// The same rows also drive three clips that stand in close-ups as drop targets without
// handlers (the ladder, jug and lid places): they follow the same frame-1 rule, and the frames
// of their drop animation lock and unlock input.
//
// One table (stateViewTable), one rule (runStateFrame), registered as frame scripts.
#pragma once
#include <array>
#include <functional>
#include <span>

#include "platform/clip.h"
#include "platform/stage.h"
#include "shell/game_state.h"

namespace escape {

// An item child hidden once its taken flag is 1. An empty child name stands for the clip
// itself (the single-apple clips hide themselves as a whole).
struct HideWhenTaken {
  const char* child = nullptr;
  int GameState::* taken = nullptr;
};

enum class InputStep { None, Lock, Unlock };

// The script of one frame of a state view.
struct StateFrame {
  int frame = 0;                        // 0: an unused entry at the tail of a row
  const char* label = nullptr;          // the label this frame carries in the art (null: none)
  bool stop = true;                     // false only on the lock and unlock frames of an animation
  InputStep input = InputStep::None;
  bool shapeMarkers = false;            // the shape board's markers (kShapeMarkers)
  std::array<HideWhenTaken, 4> hide{};  // items this frame holds
  bool GameState::* when = nullptr;     // go on to `next` and stop there when true
  const char* next = nullptr;
};

struct StateViewRow {
  const char* cls;          // clip class of the state view
  const char* view;         // view label it stands in (a room view; a close-up for drop targets)
  const char* closeUpClip;  // the close-up clip it mirrors ("" for the drop targets themselves)
  std::array<StateFrame, 5> frames;  // frames with a script, frame 1 first
};

std::span<const StateViewRow> stateViewTable();

// The markers of the shape board: children of its `box2`, each resting on its frame 2 (the
// piece in place) when its flag is true and on its frame 1 (empty) otherwise.
struct ShapeMarker {
  const char* child;
  bool GameState::* placed;
};
std::span<const ShapeMarker> shapeMarkerTable();
inline constexpr const char* kShapeMarkerHolder = "box2";

// The controller's input lock, used by the drop targets' animations.
struct InputLock {
  std::function<void()> disable, enable;
};

// Runs one frame's script on `clip` (the rule; also usable by the close-up clips that show the
// same states).
void runStateFrame(const StateFrame& f, plat::Clip& clip, const GameState& state,
                   const InputLock& lock);

// Registers the script of every frame of every row on the stage.
void registerStateViews(plat::Stage& stage, const GameState& state, InputLock lock);

}  // namespace escape
