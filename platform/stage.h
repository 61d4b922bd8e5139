// The stage: the root of the display tree, the frame-script registry, the one virtual clock
// with its timers, tweens and timeline ticks, and pointer dispatch.
//
// Order of work inside advance(ms) (tested in tests/platform/clock_test.cpp):
//   The clock walks from event time to event time; the event times are the due times of
//   timers and of timeline ticks (every 1000/fps ms from the start). At each such time T:
//     1. every running tween is brought to T; those that end at or before T finish and run
//        their completion callbacks, in the order they were started;
//     2. every timer due at or before T fires, in order of due time, then of creation; a
//        repeating timer is re-armed for its next period before its callback runs;
//     3. if a timeline tick is due at T, the timeline ticks: every playing clip advances one
//        frame, parents before children, lower before upper; clips created during the tick
//        wait for the next one.
//   Finally the clock stands at now + ms and tweens are brought there.
//   Timers created by a callback at time T with delay 0 fire at T, after those already due.
//   A clip whose frame code changed at time T (a timer's gotoAndPlay, say) does not advance in
//   a tick at that same T: the frame it went to is shown for a whole frame before it moves on.
//   Event times closer than a millionth of a millisecond count as one (sums of 1000/fps steps).
//   Repeating periods below 1 ms count as 1 ms. advance() called from inside a callback does
//   nothing (the clock is already walking).
//
// Clips leaving the tree: their tweens stop at once (no callback); timers made with an owner
// clip are cancelled when the owner leaves. Removed clips are freed when the outermost call
// into the stage (advance, a pointer event, start) returns, so code running inside a handler
// or script may still touch a clip it has just removed.
//
// Pointer events: pointerDown hits the target and runs its Press handlers (bubbling);
// pointerUp runs Release on the clip under the pointer (bubbling), then the stage release
// listeners (always, even with the tree's pointer switches off), then Click (bubbling) when
// the clip under the pointer took the down and is still in the tree. Handlers of clips that
// an earlier handler removed do not run; a dragged clip follows every pointer position
// (down, move, up) before the event is dispatched.
//
// Nothing here reads the wall clock: the same inputs at the same times give the same tree.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/library.h"

namespace plat {

class Canvas;

using FrameScript = std::function<void(Clip&)>;
using TimerId = uint64_t;  // 0 is never a valid id

enum class Ease { Default, SineIn, BackOut, Linear };
// Default is a quadratic ease-out; BackOut overshoots the target (by about 10%) and settles.
double applyEase(Ease ease, double t);  // t in [0, 1]; every easing gives 0 at 0 and 1 at 1

enum class TweenProp { X, Y, ScaleX, ScaleY, Rotation, Alpha };

// What the timeline needs of a class, worked out once per stage when the class is first
// used: its frame scripts by frame, its placements in order (layers bottom first) with the
// transform each gives on every frame of its span, and which frames have the same
// placements alive (so that a frame change among them need not look for new children).
struct ClassPlan {
  struct Entry {
    const Placement* placement;
    int first, last;                 // the span
    bool animated;                   // sets the child's transform on every frame of the span
    size_t keys;                     // into ClassPlan::keys: the transform on `first`, then on
                                     // each later frame of the span (animated only)
    // Kind::Class: the plan of the placed class, made when the first such child is (a game
    // starts with the plans of what it shows, not of every class its timeline reaches).
    mutable const ClassPlan* child;
    // Kind::Drawing: found when the first such child is made (a library may build its drawings
    // only when they are first asked for).
    mutable const Drawing* drawing;
    uint64_t shapeKey;               // what the child draws of its own, for the render hash
    bool spans(int f) const { return f >= first && f <= last; }
  };
  const ClipClass* cls = nullptr;
  int frames = 1;             // at least 1
  bool animated = false;      // some placement is animated
  uint64_t shapeKey = 0;
  std::vector<const FrameScript*> scripts;  // by frame - 1
  std::vector<Entry> entries;
  std::vector<Keyframe> keys;
  std::vector<int> aliveSet;  // by frame - 1: equal numbers, equal placements alive
  const Keyframe& keyAt(const Entry& e, int frame) const { return keys[e.keys + size_t(e.animated ? frame - e.first : 0)]; }
};

class Stage {
 public:
  static constexpr double kWidth = 800, kHeight = 480;

  Stage(std::shared_ptr<const Library> library, std::string rootClass, double fps = 30);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const Library& library() const { return *library_; }
  double fps() const { return fps_; }

  // ---- frame scripts: register before start() ---------------------------------------------
  // A script names its frame by number or by label; `by` says who registered it, for the
  // start-up faults. Each registration is checked against the library at once: a class or
  // label that does not exist, a frame outside the class, or a second script on a frame that
  // already has one is a fault that start() reports (the first script of a frame stays).
  void addScript(const std::string& className, int frame, FrameScript script, std::string by = {});
  void addScript(const std::string& className, std::string_view label, FrameScript script,
                 std::string by = {});
  const FrameScript* script(const std::string& className, int frame) const;
  const std::vector<std::string>& scriptFaults() const { return scriptFaults_; }

  // Builds the root clip at its frame 1 (running the frame-1 scripts). False, with the reason
  // in startError(), if the root class does not exist or a script registration is faulty.
  bool start();
  const std::string& startError() const { return startError_; }
  Clip& root() { return *root_; }
  const Clip& root() const { return *root_; }
  Clip* find(std::string_view dottedPath) { return root_ ? root_->find(dottedPath) : nullptr; }

  // ---- time ----------------------------------------------------------------------------------
  double now() const { return now_; }
  void advance(double ms);
  TimerId after(double ms, std::function<void()> fn);   // one-shot
  TimerId every(double ms, std::function<void()> fn);   // repeating
  void cancel(TimerId id);                               // unknown or finished ids: no effect
  bool isRunning(TimerId id) const;
  // The same, cancelled when `owner` leaves the tree (a clip's own delays).
  TimerId after(const Clip& owner, double ms, std::function<void()> fn);
  TimerId every(const Clip& owner, double ms, std::function<void()> fn);

  // A new tween of the same clip and property replaces the running one (which does not
  // finish and runs no callback). The tween starts from the property's current value.
  void tween(Clip& clip, TweenProp prop, double to, double ms, Ease ease = Ease::Default,
             std::function<void()> done = {});
  void cancelTweens(Clip& clip);
  bool isTweening(const Clip& clip) const;
  size_t tweensRunning() const {
    size_t n = 0;
    for (const auto& list : tweens_) n += list.size();
    return n;
  }

  // ---- pointer input, in stage coordinates --------------------------------------------------
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  Point pointer() const { return pointer_; }
  Clip* hitTest(Point stagePoint);            // the target rule of clip.h
  // Release anywhere on the stage; runs even while the tree's pointer switches are off.
  void onStageRelease(std::string id, std::function<void(Point)> fn);
  void offStageRelease(std::string_view id);
  // Pointer moves anywhere on the stage (the scroll list's handle drag); the same identity rule.
  void onStageMove(std::string id, std::function<void(Point)> fn);
  void offStageMove(std::string_view id);
  // One clip may follow the pointer with its origin on it.
  void startDrag(Clip& clip);
  void stopDrag();
  Clip* dragged() const;
  void setCursorVisible(bool v) { cursorVisible_ = v; }
  bool cursorVisible() const { return cursorVisible_; }

  // ---- drawing ------------------------------------------------------------------------------
  void render(Canvas& canvas) const;   // draws the tree in stage units
  // Changes whenever anything that is drawn changes: front ends skip a frame when it is equal.
  uint64_t renderHash() const;
  // Everything that makes the runtime's state (tree, frames, properties, timers, tweens, clock).
  uint64_t stateHash() const;

  // Internal: clips report their creation and removal.
  Clip* pressTarget() const;
  // A fresh number on every call, the same in every run: for names that must not collide
  // (the handler ids of two components over the same clip).
  uint64_t serial() { return ++serial_; }

 private:
  struct Timer {
    TimerId id; double due, period; bool repeat; std::function<void()> fn;
    std::weak_ptr<Clip> owner; bool owned = false;
  };
  struct Tween {
    // The fields read on every step first, so that one cache line holds them.
    double* value;                            // the driven property of target
    double from, delta, start, inv, end;      // delta = to - from, end = start + ms, inv = 1 / ms
    Clip* target; TweenProp prop; Ease ease;  // valid while the tween runs (a leaving clip drops its tweens)
    double to, ms; uint64_t order; std::function<void()> done;
  };
  static constexpr int kEases = 4;
  using Listeners = std::vector<std::pair<std::string, std::function<void(Point)>>>;
  friend class Clip;
  void runTweens(double t);
  template <Ease E>
  void stepTweens(double t, std::vector<std::pair<uint64_t, std::function<void()>>>& done);
  void removeTween(int at);
  void fireTimers(double t);
  void tickTimeline();
  TimerId addTimer(double ms, bool repeat, std::function<void()> fn, const Clip* owner);
  bool timerLive(const Timer& t) const;
  void dropTweens(const Clip& clip);
  void dispatch(Clip& target, PointerEventType type);
  void runListeners(const Listeners& list, Point p);
  void followDrag();
  const ClassPlan* plan(const ClipClass* cls);  // null for null
  // Entry points hold one of these: removed clips are freed when the outermost one ends.
  struct Busy {
    Stage& s;
    explicit Busy(Stage& st) : s(st) { ++s.depth_; }
    ~Busy();
  };

  std::shared_ptr<const Library> library_;
  std::string rootClass_;
  double fps_;
  struct Registered { FrameScript fn; std::string by; };
  std::map<std::pair<std::string, int>, Registered> scripts_;
  std::vector<std::string> scriptFaults_;
  std::string startError_;
  std::shared_ptr<Clip> root_;
  double now_ = 0;
  uint64_t ticks_ = 0;
  TimerId nextTimer_ = 1;
  std::vector<Timer> timers_;
  double nextDue_ = std::numeric_limits<double>::infinity();  // the earliest due of timers_ ...
  bool dueStale_ = false;       // ... unless this is set: worked out again when asked
  double nextDue();
  // Running tweens, one list per easing so that each step is one tight loop; a clip's
  // tweenAt_ holds index * kEases + easing. Finished, replaced and dropped tweens leave at
  // once (the last one takes their place); the order they were started in is `order`.
  std::vector<Tween> tweens_[kEases];
  std::vector<std::pair<uint64_t, std::function<void()>>> tweensDone_;  // reused by runTweens
  uint64_t tweenOrder_ = 0;
  Point pointer_;
  std::weak_ptr<Clip> pressed_;
  std::weak_ptr<Clip> dragged_;
  bool cursorVisible_ = true;
  std::vector<std::pair<std::string, std::function<void(Point)>>> stageRelease_;
  Listeners stageMove_;
  std::map<const ClipClass*, std::unique_ptr<ClassPlan>> plans_;
  std::vector<std::shared_ptr<Clip>> graveyard_;  // removed clips, freed at the outermost exit
  int depth_ = 0;
  bool advancing_ = false;
  uint64_t serial_ = 0;
  std::vector<Clip*> tickList_, tickStack_;  // reused by tickTimeline
  uint64_t treeVersion_ = 0, tickListVersion_ = ~0ull;  // the tick list is kept while the tree stays
};

}  // namespace plat
