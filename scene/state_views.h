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
#include <string>
#include <vector>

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

// Two-frame markers or slots that rest on frame 2 (placed) when their flag is true and on
// frame 1 (empty) otherwise; `holder` is the child that holds them ("" for the clip itself).
struct ShapeMarker {
  const char* child;
  bool GameState::* placed;
};
struct MarkerSet {
  const char* holder;
  std::span<const ShapeMarker> markers;
};

// A bar icon sent to a frame by a clip's frame (the keybox opened: its icon shows the key).
// With `whileNotTaken`, only while that item is still on offer.
struct IconFrame {
  int item = 0;  // 0: none
  int frame = 1;
  int GameState::* whileNotTaken = nullptr;
};

// The script of one frame of a state view.
struct StateFrame {
  int frame = 0;                        // 0: an unused entry at the tail of a row
  const char* label = nullptr;          // the label this frame carries in the art (null: none)
  bool stop = true;                     // false only on the lock and unlock frames of an animation
  InputStep input = InputStep::None;
  const MarkerSet* markers = nullptr;   // markers set from their flags
  std::array<HideWhenTaken, 4> hide{};  // items this frame holds
  IconFrame icon{};
  bool offer = false;                   // offers what the pickup table places on this frame
  bool GameState::* when = nullptr;     // go on to `next` and stop there when true
  const char* next = nullptr;
};

struct StateViewRow {
  const char* cls;          // clip class of the state view
  const char* view;         // view label it stands in (a room view; a close-up for drop targets)
  const char* closeUpClip;  // the close-up clip it mirrors ("" for the drop targets themselves)
  std::array<StateFrame, 10> frames;  // frames with a script, frame 1 first
};

// Builders of the rows' frames, shared by every table of frames of this kind.
namespace frame_rows {
using S = GameState;
// Frame 1: stop, and jump to `to` when `flag` is true.
constexpr StateFrame first(bool S::*flag, const char* to) {
  return StateFrame{.frame = 1, .when = flag, .next = to};
}
// A later state: stop on `frame` (carrying `label`), then go on to `to` when `flag` is true.
constexpr StateFrame then(int frame, const char* label, bool S::*flag, const char* to) {
  return StateFrame{.frame = frame, .label = label, .when = flag, .next = to};
}
// A state that holds an item child, hidden once taken.
constexpr StateFrame holds(int frame, const char* label, const char* child, int S::*taken) {
  return StateFrame{.frame = frame, .label = label, .hide = {{{child, taken}}}};
}
// A last state with nothing to do but stop.
constexpr StateFrame rest(int frame, const char* label) {
  return StateFrame{.frame = frame, .label = label};
}
// A one-frame view of an item lying in the open.
constexpr StateFrame only(const char* child, int S::*taken) {
  return StateFrame{.frame = 1, .hide = {{{child, taken}}}};
}
// An animation frame that locks or unlocks input and plays on.
constexpr StateFrame input(int frame, InputStep step, const char* label = nullptr) {
  return StateFrame{.frame = frame, .label = label, .stop = false, .input = step};
}
// A resting frame that offers the pickups placed on it; `icon` is the bar icon it sets.
constexpr StateFrame offers(int frame, const char* label, IconFrame icon = {}) {
  return StateFrame{.frame = frame, .label = label, .icon = icon, .offer = true};
}
}  // namespace frame_rows

std::span<const StateViewRow> stateViewTable();

// The markers of the shape board: children of its `box2`, each resting on its frame 2 (the
// piece in place) when its flag is true and on its frame 1 (empty) otherwise.
std::span<const ShapeMarker> shapeMarkerTable();
inline constexpr const char* kShapeMarkerHolder = "box2";
const MarkerSet& shapeMarkerSet();

// What the frames need of the controller: its input lock (the drop targets' and containers'
// animations), the offer of the pickups on a frame, and the frame of a bar icon. Empty
// functions are skipped.
struct FrameControls {
  std::function<void()> disable, enable;
  std::function<void(plat::Clip& clip, int frame)> offer;
  std::function<void(int item, int frame)> iconFrame;
};

// Runs one frame's script on `clip` (the rule; also usable by the close-up clips that show the
// same states).
void runStateFrame(const StateFrame& f, plat::Clip& clip, const GameState& state,
                   const FrameControls& controls);

// The copies of a class that the art places at other scales than its own ("CLASS~S", each with
// its outlines drawn for its scale: tools/artgen/strokes.py), by name.
std::vector<std::string> copiesOf(const plat::Library& library, const std::string& cls);

// Registers the script of every frame of every row of `rows` on the stage (the state views by
// default; the containers of the pickups are rows of the same kind). A copy of a row's class
// (the room as a close-up shows it, around its object) shows the same state, and does nothing
// else: no input lock, no offer, no bar icon.
void registerStateViews(plat::Stage& stage, const GameState& state, FrameControls controls,
                        std::span<const StateViewRow> rows = stateViewTable(),
                        const char* by = "the state view");

}  // namespace escape
