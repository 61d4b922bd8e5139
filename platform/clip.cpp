// The display tree: children, paths, masks, pointer handlers and geometry of a clip. The
// timeline (frames, placements, scripts) lives in timeline.cpp.
#include "platform/clip.h"

#include <algorithm>

#include "platform/stage.h"

namespace plat {

Clip::Clip(Stage& stage, Kind kind, std::string name) : kind_(kind), stage_(&stage), name_(std::move(name)) {}

Clip::~Clip() {
  if (Clip* m = mask_.lock().get()) --m->maskUsers_;
  // Children someone else still holds must not point at a freed parent.
  for (auto& c : children_) c->parent_ = nullptr;
}

const std::string& Clip::className() const {
  static const std::string none;
  return class_ ? class_->name : none;
}

bool Clip::attached() const {
  const Clip* top = this;
  for (const Clip* p = this; p; p = p->parent_) {
    if (p->removed_) return false;
    top = p;
  }
  return stage_->root_.get() == top;
}

Clip* Clip::child(std::string_view name) const {
  if (name.empty()) return nullptr;  // clips without an instance name are not found by name
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Clip* Clip::find(std::string_view path) const {
  const Clip* at = this;  // the empty path names the clip itself
  while (at && !path.empty()) {
    size_t dot = path.find('.');
    at = at->child(path.substr(0, dot));
    if (dot == std::string_view::npos) break;
    path = path.substr(dot + 1);
    if (path.empty()) return nullptr;  // "a." names nothing
  }
  return const_cast<Clip*>(at);
}

std::string Clip::path() const {
  std::vector<const Clip*> chain;
  for (const Clip* p = this; p && p->parent_; p = p->parent_) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '.';
    out += (*it)->name_;
  }
  return out;
}

Clip* Clip::addChild(const std::string& className, const std::string& instanceName) {
  const ClipClass* cls = stage_->library().findClass(className);
  if (!cls) return nullptr;
  auto c = create(*stage_, stage_->plan(cls), instanceName);
  Clip* raw = c.get();
  insertChild(std::move(c), -1);
  raw->enterFrame(1, true);
  return raw;
}

void Clip::insertChild(std::shared_ptr<Clip> c, int slot) {
  ++stage_->treeVersion_;
  c->parent_ = this;
  c->slot_ = slot;
  // A placement-made child goes just above the top-most placement-made child of a lower or
  // the same place in the plan (scripts may have reordered the children, so that one need not
  // be the last of a run), and below the code-made ones (slot -1) that stand above it.
  size_t at = children_.size();
  if (slot >= 0) {
    at = 0;
    for (size_t i = children_.size(); i-- > 0;)
      if (children_[i]->slot_ >= 0 && children_[i]->slot_ <= slot) {
        at = i + 1;
        break;
      }
  }
  children_.insert(children_.begin() + at, std::move(c));
}

void Clip::removeChild(Clip& c) {
  if (c.parent_ == this) c.detach();
}

void Clip::markRemoved() {
  // The whole subtree, through a list rather than the call stack.
  std::vector<Clip*> todo{this};
  while (!todo.empty()) {
    Clip* c = todo.back();
    todo.pop_back();
    ++stage_->treeVersion_;
    c->removed_ = true;
    if (c->tweening()) stage_->dropTweens(*c);
    for (auto k = c->children_.rbegin(); k != c->children_.rend(); ++k) todo.push_back(k->get());  // in order
  }
}

void Clip::detach() {
  if (removed_ && !parent_) return;
  markRemoved();
  Clip* p = parent_;
  if (!p) return;
  for (size_t i = 0; i < p->children_.size(); ++i) {
    if (p->children_[i].get() != this) continue;
    // Freed only when the outermost stage call returns: code up the stack may still use it.
    stage_->graveyard_.push_back(std::move(p->children_[i]));
    p->children_.erase(p->children_.begin() + i);
    break;
  }
  parent_ = nullptr;
}

void Clip::setChildIndex(Clip& c, size_t index) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() != &c) continue;
    index = std::min(index, children_.size() - 1);
    auto keep = std::move(children_[i]);
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, std::move(keep));
    ++stage_->treeVersion_;
    return;
  }
}

void Clip::setMask(Clip* mask) {
  // A mask may serve several clips: it stays a mask while one of them still uses it.
  if (Clip* old = mask_.lock().get()) --old->maskUsers_;
  mask_.reset();
  if (!mask || mask == this) return;
  mask_ = mask->weak_from_this();
  ++mask->maskUsers_;
}

// ---- pointer handlers ------------------------------------------------------------------------

void Clip::on(PointerEventType type, std::string id, PointerHandler handler) {
  if (has(type, id)) return;
  handlers_.push_back({type, std::move(id), std::move(handler)});
}

void Clip::off(PointerEventType type, std::string_view id) {
  std::erase_if(handlers_, [&](const Handler& h) { return h.type == type && h.id == id; });
}

bool Clip::has(PointerEventType type, std::string_view id) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const Handler& h) { return h.type == type && h.id == id; });
}

void Clip::offAll() { handlers_.clear(); }

// ---- geometry -------------------------------------------------------------------------------

Matrix Clip::stageMatrix() const {
  Matrix m = localMatrix();
  for (const Clip* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Rect Clip::localBounds() const {
  // Each clip's own shape with its visible children's bounds brought into its coordinates,
  // children first: a walk with a stack of its own, so a deep tree costs no recursion.
  auto own = [](const Clip& c) {
    Rect r;
    if (c.kind_ == Kind::Drawing && c.drawing_) r.add(c.drawing_->bounds);
    if (c.kind_ == Kind::Text) r.add(c.textStyle_.box);
    return r;
  };
  if (children_.empty()) return own(*this);
  struct Open { const Clip* clip; size_t next; Rect bounds; };
  std::vector<Open> open{{this, 0, own(*this)}};
  for (;;) {
    Open& at = open.back();
    if (at.next < at.clip->children_.size()) {
      const Clip& c = *at.clip->children_[at.next++];
      if (c.visible && !c.isMask()) open.push_back({&c, 0, own(c)});
      continue;
    }
    const Open done = at;
    open.pop_back();
    if (open.empty()) return done.bounds;
    open.back().bounds.add(done.clip->localMatrix().apply(done.bounds));
  }
}

Rect Clip::stageBounds() const { return stageMatrix().apply(localBounds()); }

bool Clip::hitsOwnShape(Point local) const {
  if (kind_ == Kind::Drawing) return drawing_ && drawing_->contains(local);
  if (kind_ == Kind::Text) return textStyle_.box.contains(local);
  return false;
}

const TextStyle* Clip::textStyle() const { return kind_ == Kind::Text ? &textStyle_ : nullptr; }

}  // namespace plat
