// The timeline of a clip: entering frames (placements kept, removed and created), frame
// scripts, play and stop, go-to by frame or label. The rules are written at the top of clip.h.
#include <algorithm>
#include <cstring>

#include "platform/clip.h"
#include "platform/stage.h"

namespace plat {

namespace {

uint64_t hashName(const std::string& s, uint64_t kind) {
  uint64_t h = 1469598103934665603ull ^ kind;
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
  return h;
}

}  // namespace

const ClassPlan* Stage::plan(const ClipClass* cls) {
  if (!cls) return nullptr;
  auto& slot = plans_[cls];
  if (slot) return slot.get();
  slot = std::make_unique<ClassPlan>();
  ClassPlan& out = *slot;
  out.cls = cls;
  out.shapeKey = hashName(cls->name, 1);
  const int frames = out.frames = std::max(1, cls->frames);
  out.scripts.assign(size_t(frames), nullptr);
  for (int f = 1; f <= frames; ++f) out.scripts[f - 1] = script(cls->name, f);
  for (const auto& layer : cls->layers)
    for (const Placement& p : layer) {
      ClassPlan::Entry e{&p, p.first, p.last, p.animated(), out.keys.size(), nullptr, nullptr, 0};
      // The transform on each frame of an animated span; a still placement's on its first.
      for (int f = p.first; f <= (e.animated ? p.last : p.first); ++f) out.keys.push_back(p.at(f));
      switch (p.kind) {
        case Placement::Kind::Class: break;  // the child's plan waits for the first child
        case Placement::Kind::Drawing:
          e.drawing = nullptr;
          e.shapeKey = hashName(p.ref, 2);
          break;
        case Placement::Kind::Text: e.shapeKey = 3; break;
      }
      out.animated = out.animated || e.animated;
      out.entries.push_back(e);
    }
  // Frames with the same placements alive share a number.
  std::map<std::vector<bool>, int> sets;
  out.aliveSet.resize(size_t(frames));
  for (int f = 1; f <= frames; ++f) {
    std::vector<bool> alive;
    for (const auto& e : out.entries) alive.push_back(e.spans(f));
    out.aliveSet[f - 1] = sets.try_emplace(std::move(alive), int(sets.size())).first->second;
  }
  return &out;
}

std::shared_ptr<Clip> Clip::create(Stage& stage, const ClassPlan* plan, std::string name) {
  auto c = std::make_shared<Clip>(stage, Kind::Timeline, std::move(name));
  if (plan) {
    c->class_ = plan->cls;
    c->plan_ = plan;
    if (plan->entries.size() > 64) c->madeMore_.assign(plan->entries.size() - 64, 0);
    c->shapeKey_ = plan->shapeKey;
  }
  return c;
}

std::shared_ptr<Clip> Clip::makeChild(int slot, int frame) {
  const ClassPlan::Entry& e = plan_->entries[size_t(slot)];
  const Placement& p = *e.placement;
  std::shared_ptr<Clip> c;
  switch (p.kind) {
    case Placement::Kind::Class:
      if (!e.child) e.child = stage_->plan(stage_->library_->findClass(p.ref));
      c = create(*stage_, e.child, p.instance);
      break;
    case Placement::Kind::Drawing:
      c = std::make_shared<Clip>(*stage_, Kind::Drawing, p.instance);
      if (!e.drawing) e.drawing = stage_->library_->findDrawing(p.ref);
      c->drawing_ = e.drawing;
      c->shapeKey_ = e.shapeKey;
      break;
    case Placement::Kind::Text:
      c = std::make_shared<Clip>(*stage_, Kind::Text, p.instance);
      c->text = p.textValue;
      c->textStyle_ = p.text;
      c->shapeKey_ = e.shapeKey;
      break;
  }
  c->applyKey(plan_->keyAt(e, frame));
  return c;
}

int Clip::totalFrames() const { return plan_ ? plan_->frames : 1; }

std::string Clip::currentLabel() const { return class_ ? class_->labelAt(frame_) : std::string(); }

void Clip::enterFrame(int frame, bool runScript) {
  frame = std::clamp(frame, 1, totalFrames());
  const int before = frame_;
  const bool wasBuilt = built_;
  frame_ = frame;
  built_ = true;
  enteredAt_ = stage_->now();
  const uint64_t entry = ++entry_;

  if (plan_) {
    if (wasBuilt && plan_->aliveSet[size_t(before - 1)] == plan_->aliveSet[size_t(frame - 1)]) {
      // The same placements alive as on the frame before: no child leaves, and each of
      // them made its child then (or code removed it since), so none is made. Animated
      // ones follow their keys (rule 6).
      if (plan_->animated)
        for (const auto& c : children_)
          if (c->slot_ >= 0 && plan_->entries[size_t(c->slot_)].animated)
            c->applyKey(plan_->keyAt(plan_->entries[size_t(c->slot_)], frame));
    } else if (!changeChildren(frame, entry)) {
      return;  // a script moved or removed this clip meanwhile
    }
  }

  // Rule 3: the frame's own script, after its children are alive.
  if (runScript && plan_)
    if (const FrameScript* script = plan_->scripts[size_t(frame - 1)]) (*script)(*this);
}

bool Clip::changeChildren(int frame, uint64_t entry) {
  const auto& entries = plan_->entries;
  // Rule 1 and 6: children whose placement left the frame go; animated ones follow their keys.
  for (size_t i = 0; i < children_.size();) {
    const int s = children_[i]->slot_;
    if (s < 0) { ++i; continue; }
    const ClassPlan::Entry& e = entries[size_t(s)];
    if (!e.spans(frame)) {
      children_[i]->detach();  // erases entry i
      continue;
    }
    if (e.animated) children_[i]->applyKey(plan_->keyAt(e, frame));
    ++i;
  }
  // Rule 1 and 2: placements entering their span make a fresh child, fully built. A
  // placement whose span was left (even by a child that code removed) may make one again.
  for (size_t flat = 0; flat < entries.size(); ++flat) {
    if (!entries[flat].spans(frame)) {
      setMade(flat, false);
      continue;
    }
    if (made(flat)) continue;
    setMade(flat, true);
    auto c = makeChild(int(flat), frame);
    Clip* raw = c.get();
    insertChild(std::move(c), int(flat));
    if (raw->kind_ == Kind::Timeline) raw->enterFrame(1, true);
    if (entry_ != entry || removed_) return false;
  }
  return true;
}

void Clip::tick() {
  if (!playing_ || kind_ != Kind::Timeline) return;
  const int total = totalFrames();
  if (total <= 1) return;
  enterFrame(frame_ < total ? frame_ + 1 : 1, true);
}

void Clip::nextFrame() {
  playing_ = false;
  if (frame_ < totalFrames()) enterFrame(frame_ + 1, true);
}

void Clip::prevFrame() {
  playing_ = false;
  if (frame_ > 1) enterFrame(frame_ - 1, true);
}

void Clip::gotoAndStop(int frame) {
  playing_ = false;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != frame_ || !built_) enterFrame(frame, true);
}

void Clip::gotoAndPlay(int frame) {
  playing_ = true;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != frame_ || !built_) enterFrame(frame, true);
}

bool Clip::gotoAndStop(std::string_view label) {
  int f = class_ ? class_->frameOf(std::string(label)) : 0;
  if (f <= 0) return false;
  gotoAndStop(f);
  return true;
}

bool Clip::gotoAndPlay(std::string_view label) {
  int f = class_ ? class_->frameOf(std::string(label)) : 0;
  if (f <= 0) return false;
  gotoAndPlay(f);
  return true;
}

}  // namespace plat
