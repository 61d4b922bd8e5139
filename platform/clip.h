// The display tree: clips with timelines, children by instance name, pointer handlers.
//
// Timeline rules (tested one by one in tests/platform/timeline_test.cpp):
//  1. Entering frame N keeps each child whose placement spans both the old frame and N (the same
//     object, with whatever code did to it), removes the children whose placement does not
//     span N, and creates the children whose placement starts to span N, each fresh at its
//     frame 1.
//  2. A created child is fully built (its own children created, its frame-1 script run) before
//     the parent's frame script runs, so that script sees it alive.
//  3. A frame's script runs every time the frame is shown: when a tick enters it, and at once,
//     inside the call, when a script goes to it. Going to the frame the clip already shows
//     changes nothing but playing/stopped and runs no script.
//  4. A playing clip advances one frame per timeline tick (the document frame rate); at its
//     last frame it goes on to frame 1. A clip with one frame stays where it is.
//  5. A clip is "at label X" when its current frame carries X or follows the last frame that
//     does (and no later label intervenes).
//  6. An animated placement (more than one keyframe) sets its child's transform on every frame
//     of its span; a placement with one keyframe sets it only when the child is created, so
//     code may move such a child freely.
//  7. Clips are created playing, like every timeline; frame scripts stop them.
//
// Children are drawn in placement order (layers bottom first, placements of a layer in their
// order) with code-made children (addChild) on top. Code may reorder them (setChildIndex); a
// child that a frame creates afterwards goes just above the top-most child of a lower or equal
// placement, so it is never drawn below a lower layer. A child that code removes while its
// placement still spans the frame stays removed until the placement's span is left and entered
// again. A clip that a script moves while it is still building its frame (a child's frame-1
// script sends its parent elsewhere, say) finishes that move; the interrupted one stops there.
//
// Pointer rules:
//  - The target of a pointer event is the top-most clip under the point, found through the
//    drawings' shapes: invisible clips are skipped; a clip whose `mouseChildren` is false takes
//    hits on any of its descendants as its own (if its `mouseEnabled` is true) or lets them
//    through to what lies below (if false); a hit on a clip's own drawing goes to the clip if
//    its `mouseEnabled` is true and lies below otherwise.
//  - Events bubble: the handlers of the target run first, then those of each ancestor.
//  - Press fires on pointer down; Release on pointer up over a clip; Click on pointer up when
//    the target is the clip that took the down.
//  - A drawing or text without an instance name is part of its parent's own shape: a hit on it
//    is a hit on the parent's drawing (so a button made of a plate and a caption takes the down
//    and the up as one clip). Named drawings and texts are targets of their own.
//  - A masked clip takes hits only inside its mask's stage bounds; a mask clip takes none.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/library.h"

namespace plat {

class Stage;
class Clip;
struct ClassPlan;

enum class PointerEventType { Press, Click, Release };

struct PointerEvent {
  PointerEventType type;
  Clip* target = nullptr;         // the clip that was hit
  Clip* currentTarget = nullptr;  // the clip whose handler runs
  Point stage;                    // pointer position in stage coordinates
};

using PointerHandler = std::function<void(PointerEvent&)>;

struct Glow {
  bool on = false;
  Color color{1, 1, 0.6, 1};
  double blur = 8;       // radius in stage units
  double strength = 2;   // alpha multiplier of the halo
};

class Clip : public std::enable_shared_from_this<Clip> {
 public:
  enum class Kind { Timeline, Drawing, Text };

  // ---- plain properties: read and write freely -------------------------------------------
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  bool mouseEnabled = true;   // this clip can be the target of pointer events
  bool mouseChildren = true;  // pointer events reach the children
  bool buttonMode = false;    // pressable: a hand cursor over it
  bool tabEnabled = true;     // in the keyboard focus order
  Glow glow;
  std::string text;           // Kind::Text: the shown text
  int tag = 0;                // a number code may give the clip (a button's index, say)

  // A mask: when set, this clip is drawn and hit only inside the mask clip's stage bounds
  // (the inventory bar's content behind its mask). The mask itself is not drawn.
  void setMask(Clip* mask);
  Clip* mask() const { return mask_.lock().get(); }
  bool isMask() const { return maskUsers_ > 0; }  // a mask of some clip: not drawn, takes no hits

  // ---- identity and tree -------------------------------------------------------------------
  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  const ClipClass* clipClass() const { return class_; }   // null for drawings and texts
  const std::string& className() const;                   // "" for drawings and texts
  Clip* parent() const { return parent_; }
  Stage& stage() const { return *stage_; }
  bool attached() const;                 // still in the tree of its stage
  Clip* child(std::string_view name) const;   // direct child by instance name, or null
  Clip* find(std::string_view dottedPath) const;  // "content.md10"
  const std::vector<std::shared_ptr<Clip>>& children() const { return children_; }
  std::string path() const;              // dotted path from the root ("" for the root)

  // A fresh instance of a library class added on top of the children (code-made clips such
  // as inventory icons). Null if the class does not exist.
  Clip* addChild(const std::string& className, const std::string& instanceName);
  void removeChild(Clip& c);
  void setChildIndex(Clip& c, size_t index);  // draw order; the last child is on top

  // ---- timeline ----------------------------------------------------------------------------
  int currentFrame() const { return frame_; }
  int totalFrames() const;
  std::string currentLabel() const;      // label of the last labelled frame <= current, "" if none
  bool atLabel(std::string_view label) const { return currentLabel() == label; }
  bool isPlaying() const { return playing_; }
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void nextFrame();                       // goes one frame on and stops (stays on the last)
  void prevFrame();                       // goes one frame back and stops (stays on 1)
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  // Unknown labels change nothing and return false.
  bool gotoAndStop(std::string_view label);
  bool gotoAndPlay(std::string_view label);

  // ---- pointer handlers (one per id and type; adding an id already there changes nothing) ---
  void on(PointerEventType type, std::string id, PointerHandler handler);
  void off(PointerEventType type, std::string_view id);
  bool has(PointerEventType type, std::string_view id) const;
  void offAll();

  // ---- geometry ----------------------------------------------------------------------------
  Matrix localMatrix() const { return Matrix::compose(x, y, scaleX, scaleY, rotation); }
  Matrix stageMatrix() const;            // local to stage coordinates
  Rect localBounds() const;              // own drawing and visible descendants, in own coordinates
  Rect stageBounds() const;              // the same in stage coordinates
  bool hitsOwnShape(Point local) const;  // own drawing (Kind::Drawing) or text box (Kind::Text)
  const Drawing* drawing() const { return drawing_; }
  const TextStyle* textStyle() const;

  // Internal: used by the stage and the timeline implementation.
  struct Handler { PointerEventType type; std::string id; PointerHandler fn; };
  const std::vector<Handler>& handlers() const { return handlers_; }
  void enterFrame(int frame, bool runScript);  // the frame change of rule 1 to 3
  void tick();                                  // rule 4
  void detach();

  Clip(Stage& stage, Kind kind, std::string name);
  ~Clip();

 private:
  friend class Stage;
  // What a timeline tick reads and writes, together at the front.
  Kind kind_;
  bool playing_ = true;
  bool removed_ = false;
  bool built_ = false;         // a frame has been entered at least once
  int frame_ = 1;
  int slot_ = -1;              // the placement that made this clip, as its place in the parent's
                               // plan (the draw order of placements); -1: made by code
  double enteredAt_ = -1;      // the clock time of the last frame entry (see Stage::advance)
  uint64_t entry_ = 0;         // counts frame entries: a nested entry ends the outer one
  Stage* stage_;
  Clip* parent_ = nullptr;
  const ClassPlan* plan_ = nullptr;  // of class_: scripts, placements, their transforms
  std::vector<std::shared_ptr<Clip>> children_;
  // Per placement of the plan: its object was made in this span (a bit each for the first 64).
  uint64_t madeBits_ = 0;
  std::vector<char> madeMore_;
  bool made(size_t i) const { return i < 64 ? (madeBits_ >> i) & 1 : madeMore_[i - 64] != 0; }
  void setMade(size_t i, bool v) {
    if (i < 64) madeBits_ = v ? madeBits_ | (1ull << i) : madeBits_ & ~(1ull << i);
    else madeMore_[i - 64] = v;
  }

  std::string name_;
  const ClipClass* class_ = nullptr;
  const Drawing* drawing_ = nullptr;
  TextStyle textStyle_;
  std::vector<Handler> handlers_;
  std::weak_ptr<Clip> mask_;
  int maskUsers_ = 0;  // clips masked by this one

  // A fresh clip of a library class (not yet built: enterFrame(1, true) builds it).
  static std::shared_ptr<Clip> create(Stage& stage, const ClassPlan* plan, std::string name);
  std::shared_ptr<Clip> makeChild(int slot, int frame);
  void insertChild(std::shared_ptr<Clip> c, int slot);
  // The children's part of entering `frame` when the placements alive change: false when a
  // script moved or removed this clip meanwhile (entry `entry` is over).
  bool changeChildren(int frame, uint64_t entry);
  void applyKey(const Keyframe& k) {
    x = k.x; y = k.y; scaleX = k.scaleX; scaleY = k.scaleY; rotation = k.rotation; alpha = k.alpha;
  }
  void markRemoved();
  int tweenAt_[6] = {-1, -1, -1, -1, -1, -1};  // per tweened property: its place in the stage's lists
  bool tweening() const {
    for (int i : tweenAt_) if (i >= 0) return true;
    return false;
  }
  uint64_t shapeKey_ = 0;      // what the clip draws of its own, for the render hash
};

}  // namespace plat
