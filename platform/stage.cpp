// The stage: the root clip, the frame-script registry and the two hashes. Time is in clock.cpp,
// pointer input in pointer.cpp.
#include "platform/stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace plat {

// Guards nest: a callback that re-enters the stage raises the count to 2, and the inner guard's
// end only brings it back to 1, so a clip removed meanwhile stays valid for the outer call.
Stage::Busy::~Busy() {
  if (--s.depth_ == 0) s.graveyard_.clear();
}

// The test is written as fps > 0 so that zero, a negative rate and NaN all fall back to 30.
Stage::Stage(std::shared_ptr<const Library> library, std::string rootClass, double fps)
    : library_(std::move(library)), rootClass_(std::move(rootClass)), fps_(fps > 0 ? fps : 30) {}

Stage::~Stage() {
  // Callbacks may hold clips; the clips must go before the stage they point at.
  timers_.clear();
  for (auto& list : tweens_) list.clear();
  tweensDone_.clear();
  stageRelease_.clear();
  stageMove_.clear();
  graveyard_.clear();
  // Reset by hand because members are destroyed in reverse order of declaration: plans_, which the
  // clips are made from, would otherwise go before root_.
  root_.reset();
}

namespace {
std::string who(const std::string& by) { return by.empty() ? std::string("an unnamed script") : by; }
}  // namespace

// A bad registration is not thrown but noted in scriptFaults_, so that start() can report all of
// them in one message.
void Stage::addScript(const std::string& className, int frame, FrameScript script, std::string by) {
  const ClipClass* cls = library_ ? library_->findClass(className) : nullptr;
  if (!cls) {
    scriptFaults_.push_back("a frame script for class \"" + className + "\", which the art does not have (" + who(by) + ")");
    return;
  }
  // A class that gives 0 frames counts as having one, so frame 1 can be scripted on it.
  if (frame < 1 || frame > std::max(1, cls->frames)) {
    scriptFaults_.push_back("class \"" + className + "\" has " + std::to_string(std::max(1, cls->frames)) +
                            " frames, but " + who(by) + " scripts frame " + std::to_string(frame));
    return;
  }
  // try_emplace leaves an existing entry untouched, so the first script stays and its `by` is
  // still there for the message.
  auto [it, fresh] = scripts_.try_emplace({className, frame});
  if (!fresh) {
    scriptFaults_.push_back("frame " + std::to_string(frame) + " of class \"" + className + "\" is scripted twice: by " +
                            who(it->second.by) + " and by " + who(by));
    return;
  }
  it->second = Registered{std::move(script), std::move(by)};
  // Classes already in use see the new script (the plans hold pointers to the map's nodes).
  for (auto& [c, plan] : plans_)
    if (c == cls && frame <= int(plan->scripts.size())) plan->scripts[frame - 1] = &it->second.fn;
}

void Stage::addScript(const std::string& className, std::string_view label, FrameScript script,
                      std::string by) {
  const ClipClass* cls = library_ ? library_->findClass(className) : nullptr;
  const int frame = cls ? cls->frameOf(std::string(label)) : 0;
  // An unknown class passes this test with frame 0 and goes on to the other overload, which looks
  // for the class before the frame and so reports the class, not the label.
  if (cls && frame == 0) {
    scriptFaults_.push_back("class \"" + className + "\" has no label \"" + std::string(label) + "\" (" + who(by) + ")");
    return;
  }
  addScript(className, frame, std::move(script), std::move(by));
}

// An entry registered with an empty function gives null, like a frame with no script, so a
// non-null result can be called.
const FrameScript* Stage::script(const std::string& className, int frame) const {
  auto it = scripts_.find({className, frame});
  return it == scripts_.end() || !it->second.fn ? nullptr : &it->second.fn;
}

// Both checks come before the old root is touched: a failed start leaves the running tree as it
// was.
bool Stage::start() {
  Busy busy(*this);
  const ClipClass* cls = library_ ? library_->findClass(rootClass_) : nullptr;
  if (!cls) {
    startError_ = "the clip library has no class \"" + rootClass_ + "\"";
    return false;
  }
  if (!scriptFaults_.empty()) {
    startError_ = "frame scripts do not match the art: " + scriptFaults_.front();
    for (size_t i = 1; i < scriptFaults_.size(); ++i) startError_ += "; " + scriptFaults_[i];
    return false;
  }
  startError_.clear();
  // On a restart the old tree goes to the graveyard, where `busy` keeps it at least until this
  // call returns; a script of the old tree may be the caller.
  if (root_) {
    root_->markRemoved();
    graveyard_.push_back(std::move(root_));
  }
  root_ = Clip::create(*this, plan(cls), "");
  // root_ is set before frame 1 is entered, so the frame-1 scripts can already use root() and
  // find().
  root_->enterFrame(1, true);
  return true;
}

// The weak pointer still locks for a removed clip waiting in the graveyard, hence the second test
// for being attached.
Clip* Stage::pressTarget() const {
  auto p = pressed_.lock();
  return p && p->attached() ? p.get() : nullptr;
}

// ---- hashes ---------------------------------------------------------------------------------

namespace {

struct Hasher {
  uint64_t h = 0x84222325cbf29ce4ull;
  // Each step depends on the h before it, so the same values in another order give another hash.
  void mix(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  void num(double d) {
    if (d == 0) d = 0;  // -0 and 0 draw the same
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    mix(bits);
  }
  void str(const std::string& s) {
    uint64_t v = 1469598103934665603ull;
    // Read as unsigned char, so bytes above 127 hash alike whether or not plain char is signed.
    for (unsigned char c : s) v = (v ^ c) * 1099511628211ull;
    mix(v ^ s.size());
  }
};

// The numbers of a glow that is off are left out: changing its colour then changes neither hash.
void hashGlow(Hasher& h, const Glow& g) {
  h.mix(g.on);
  if (!g.on) return;
  h.num(g.color.r); h.num(g.color.g); h.num(g.color.b); h.num(g.color.a);
  h.num(g.blur); h.num(g.strength);
}

void hashTransform(Hasher& h, const Clip& c) {
  h.num(c.x); h.num(c.y); h.num(c.scaleX); h.num(c.scaleY); h.num(c.rotation); h.num(c.alpha);
}

// What is drawn: invisible subtrees and masks count only as "not drawn".
void hashDrawn(Hasher& h, const Clip& c, uint64_t key) {
  // Mixed before the return, so hiding or showing a clip changes the hash by itself.
  h.mix(c.visible && !c.isMask());
  if (!c.visible || c.isMask()) return;
  h.mix(key);
  hashTransform(h, c);
  hashGlow(h, c.glow);
  if (c.kind() == Clip::Kind::Text) {
    const TextStyle& s = *c.textStyle();
    h.str(c.text);
    h.num(s.size); h.mix(s.bold); h.mix(int(s.align));
    h.num(s.color.r); h.num(s.color.g); h.num(s.color.b); h.num(s.color.a);
    h.num(s.box.x); h.num(s.box.y); h.num(s.box.w); h.num(s.box.h);
  }
  // The mask counts here by its stage bounds alone; its own visit in the walk adds just the "not
  // drawn" flag.
  if (Clip* m = c.mask()) {
    Rect r = m->stageBounds();
    h.num(r.x); h.num(r.y); h.num(r.w); h.num(r.h);
  }
  // The count fixes the shape of the tree: a root with children A and B gives 2, 0, 0, while A
  // holding B gives 1, 1, 0.
  h.mix(c.children().size());
}

}  // namespace

uint64_t Stage::renderHash() const {
  Hasher h;
  if (!root_) return h.h;
  // An explicit stack: deep trees cost no recursion, and the walk is the draw order.
  std::vector<const Clip*> stack{root_.get()};
  while (!stack.empty()) {
    const Clip* c = stack.back();
    stack.pop_back();
    hashDrawn(h, *c, c->shapeKey_);
    if (!c->visible || c->isMask()) continue;
    // Pushed last to first, so the lowest child is popped first and its whole subtree is hashed
    // before the next sibling.
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) stack.push_back(it->get());
  }
  return h.h;
}

uint64_t Stage::stateHash() const {
  Hasher h;
  h.num(now_);
  h.mix(ticks_);
  h.mix(nextTimer_);
  h.mix(serial_);
  h.mix(cursorVisible_);
  // The tree, in pre-order; clips are named in timers and tweens by their place in that order.
  std::vector<const Clip*> clips;
  std::unordered_map<const Clip*, uint64_t> order;
  if (root_) {
    std::vector<const Clip*> stack{root_.get()};
    while (!stack.empty()) {
      const Clip* c = stack.back();
      stack.pop_back();
      order.emplace(c, clips.size());
      clips.push_back(c);
      for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) stack.push_back(it->get());
    }
  }
  // Addresses differ from run to run, so a clip is hashed by its place: the root is 0, and null or
  // a clip outside the tree is ~0.
  auto place = [&](const Clip* c) -> uint64_t {
    auto it = order.find(c);
    return it == order.end() ? ~0ull : it->second;
  };
  for (const Clip* c : clips) {
    h.mix(int(c->kind()));
    h.str(c->name());
    h.str(c->className());
    h.mix(c->shapeKey_);
    h.mix(uint64_t(c->currentFrame()));
    h.mix(c->isPlaying());
    hashTransform(h, *c);
    h.mix(c->visible);
    h.mix(c->mouseEnabled);
    h.mix(c->mouseChildren);
    h.mix(c->buttonMode);
    h.mix(c->tabEnabled);
    h.mix(uint64_t(int64_t(c->tag)));
    hashGlow(h, c->glow);
    h.str(c->text);
    h.mix(place(c->mask()));
    // A std::function has no value to hash, so handlers count by type and id, in their order.
    for (auto& hd : c->handlers()) {
      h.mix(int(hd.type));
      h.str(hd.id);
    }
    h.mix(c->children().size());
  }
  for (const Timer& t : timers_) {
    if (!timerLive(t)) continue;
    h.mix(t.id); h.num(t.due); h.num(t.period); h.mix(t.repeat);
    // ~1 marks a timer made without an owner, apart from the ~0 of an owner no longer found in the
    // tree.
    h.mix(t.owned ? place(t.owner.lock().get()) : ~1ull);
  }
  // Running tweens in the order they were started.
  std::vector<const Tween*> tweens;
  // A list's own order will not do: when a tween leaves, the last one takes its place.
  for (const auto& list : tweens_)
    for (const Tween& t : list) tweens.push_back(&t);
  std::sort(tweens.begin(), tweens.end(), [](const Tween* a, const Tween* b) { return a->order < b->order; });
  for (const Tween* tp : tweens) {
    const Tween& t = *tp;
    h.mix(place(t.target)); h.mix(int(t.prop));
    h.num(t.from); h.num(t.to); h.num(t.start); h.num(t.ms); h.mix(int(t.ease));
    // Only whether there is a callback counts: two tweens differing just in what it does hash
    // alike.
    h.mix(bool(t.done));
  }
  for (auto& [id, fn] : stageRelease_) h.str(id);
  for (auto& [id, fn] : stageMove_) h.str(id);
  h.mix(place(dragged()));
  h.mix(place(pressTarget()));
  return h.h;
}

}  // namespace plat
