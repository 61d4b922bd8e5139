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

std::shared_ptr<Clip> Clip::create(Stage& stage, const ClipClass* cls, std::string name) {
  auto c = std::make_shared<Clip>(stage, Kind::Timeline, std::move(name));
  c->class_ = cls;
  if (cls) {
    size_t n = 0;
    for (auto& layer : cls->layers) n += layer.size();
    c->made_.assign(n, 0);
    c->scripts_ = stage.scriptTable(cls);
    c->shapeKey_ = hashName(cls->name, 1);
  }
  return c;
}

void Clip::applyKey(const Placement& p, int frame) {
  Keyframe k = p.at(frame);
  x = k.x; y = k.y; scaleX = k.scaleX; scaleY = k.scaleY; rotation = k.rotation; alpha = k.alpha;
}

std::shared_ptr<Clip> Clip::makeChild(const Placement& p, int frame) {
  std::shared_ptr<Clip> c;
  switch (p.kind) {
    case Placement::Kind::Class:
      c = create(*stage_, stage_->library().findClass(p.ref), p.instance);
      break;
    case Placement::Kind::Drawing:
      c = std::make_shared<Clip>(*stage_, Kind::Drawing, p.instance);
      c->drawing_ = stage_->library().findDrawing(p.ref);
      c->shapeKey_ = hashName(p.ref, 2);
      break;
    case Placement::Kind::Text:
      c = std::make_shared<Clip>(*stage_, Kind::Text, p.instance);
      c->text = p.textValue;
      c->textStyle_ = p.text;
      c->shapeKey_ = 3;
      break;
  }
  c->applyKey(p, frame);
  return c;
}

int Clip::totalFrames() const { return class_ ? std::max(1, class_->frames) : 1; }

std::string Clip::currentLabel() const { return class_ ? class_->labelAt(frame_) : std::string(); }

void Clip::enterFrame(int frame, bool runScript) {
  frame = std::clamp(frame, 1, totalFrames());
  frame_ = frame;
  built_ = true;
  enteredAt_ = stage_->now();
  const uint64_t entry = ++entry_;

  if (class_) {
    // Rule 1 and 6: children whose placement left the frame go; animated ones follow their keys.
    for (size_t i = 0; i < children_.size();) {
      const Slot s = slots_[i];
      if (s.layer < 0) { ++i; continue; }
      const Placement& p = placementOf(s);
      if (!p.spans(frame)) {
        children_[i]->detach();  // erases entry i
        continue;
      }
      if (p.animated()) children_[i]->applyKey(p, frame);
      ++i;
    }
    // Rule 1 and 2: placements entering their span make a fresh child, fully built. A
    // placement whose span was left (even by a child that code removed) may make one again.
    size_t flat = 0;
    for (int l = 0; l < int(class_->layers.size()); ++l) {
      const auto& layer = class_->layers[l];
      for (int k = 0; k < int(layer.size()); ++k, ++flat) {
        const Placement& p = layer[k];
        if (!p.spans(frame)) {
          made_[flat] = 0;
          continue;
        }
        if (made_[flat]) continue;
        made_[flat] = 1;
        auto c = makeChild(p, frame);
        Clip* raw = c.get();
        insertChild(std::move(c), Slot{l, k});
        if (raw->kind_ == Kind::Timeline) raw->enterFrame(1, true);
        if (entry_ != entry || removed_) return;  // a script moved or removed this clip meanwhile
      }
    }
  }

  // Rule 3: the frame's own script, after its children are alive.
  if (runScript && scripts_ && size_t(frame) <= scripts_->size())
    if (const FrameScript* script = (*scripts_)[frame - 1]) (*script)(*this);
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
