// Pointer input: hit testing by the rules at the top of clip.h, press/release/click dispatch
// with bubbling, stage-wide listeners and the dragged clip.
#include <algorithm>

#include "platform/stage.h"

namespace plat {

namespace {

struct Hit {
  Clip* target = nullptr;  // the clip that takes the event
  bool any = false;        // something in the subtree lies under the point
};

bool isShapeOfParent(const Clip& c) {
  return c.kind() != Clip::Kind::Timeline && c.name().empty();
}

Hit hitIn(Clip& c, Point p, const Matrix& parent) {
  if (!c.visible || c.isMask()) return {};
  if (Clip* m = c.mask(); m && m->attached() && !m->stageBounds().contains(p)) return {};
  const Matrix m = parent * c.localMatrix();
  bool any = false, ownShape = false;
  // Children first, top-most first: they lie over the clip's own drawing.
  const auto& kids = c.children();
  for (size_t i = kids.size(); i-- > 0;) {
    Clip& k = *kids[i];
    Hit h = hitIn(k, p, m);
    if (!h.any) continue;
    if (h.target == &k && isShapeOfParent(k)) {
      ownShape = true;  // an anonymous drawing or text is this clip's own shape
      break;
    }
    any = true;
    if (!c.mouseChildren) break;        // the whole subtree counts as this clip
    if (h.target) return {h.target, true};
    // Hit but not taken (switched off): the point goes on to what lies below.
  }
  if (!ownShape && c.kind() != Clip::Kind::Timeline) ownShape = c.hitsOwnShape(m.inverse().apply(p));
  if (ownShape || (any && !c.mouseChildren)) return {c.mouseEnabled ? &c : nullptr, true};
  return {nullptr, any};
}

}  // namespace

Clip* Stage::hitTest(Point p) {
  if (!root_) return nullptr;
  return hitIn(*root_, p, Matrix{}).target;
}

void Stage::dispatch(Clip& target, PointerEventType type) {
  // The bubbling path is fixed before any handler runs; the graveyard keeps it alive.
  std::vector<Clip*> path;
  for (Clip* c = &target; c; c = c->parent()) path.push_back(c);
  PointerEvent ev{type, &target, nullptr, pointer_};
  std::vector<std::string> ids;
  for (Clip* c : path) {
    if (!c->attached()) continue;  // an earlier handler removed it
    ids.clear();
    for (auto& h : c->handlers_)
      if (h.type == type) ids.push_back(h.id);
    for (auto& id : ids) {
      // Look the handler up again: an earlier one may have taken it off (or the clip away).
      if (!c->attached()) break;
      auto it = std::find_if(c->handlers_.begin(), c->handlers_.end(),
                             [&](const Clip::Handler& h) { return h.type == type && h.id == id; });
      if (it == c->handlers_.end() || !it->fn) continue;
      PointerHandler fn = it->fn;  // a copy: the handler may remove itself while it runs
      ev.currentTarget = c;
      fn(ev);
    }
  }
}

void Stage::runListeners(const Listeners& list, Point p) {
  std::vector<std::string> ids;
  for (auto& [id, fn] : list) ids.push_back(id);
  for (auto& id : ids) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& l) { return l.first == id; });
    if (it == list.end() || !it->second) continue;
    auto fn = it->second;
    fn(p);
  }
}

void Stage::followDrag() {
  Clip* d = dragged();
  if (!d) return;
  Point at = d->parent() ? d->parent()->stageMatrix().inverse().apply(pointer_) : pointer_;
  d->x = at.x;
  d->y = at.y;
}

void Stage::pointerDown(double x, double y) {
  Busy busy(*this);
  pointer_ = {x, y};
  followDrag();
  Clip* t = hitTest(pointer_);
  pressed_ = t ? t->weak_from_this() : std::weak_ptr<Clip>{};
  if (t) dispatch(*t, PointerEventType::Press);
}

void Stage::pointerMove(double x, double y) {
  Busy busy(*this);
  pointer_ = {x, y};
  followDrag();
  runListeners(stageMove_, pointer_);
}

void Stage::pointerUp(double x, double y) {
  Busy busy(*this);
  pointer_ = {x, y};
  followDrag();
  Clip* t = hitTest(pointer_);
  Clip* pressed = pressTarget();
  pressed_.reset();
  if (t) dispatch(*t, PointerEventType::Release);
  runListeners(stageRelease_, pointer_);
  if (t && t == pressed && t->attached()) dispatch(*t, PointerEventType::Click);
}

namespace {

// Stage-wide listeners have an identity, as clip handlers do: adding an id already there
// changes nothing.
void addListener(std::vector<std::pair<std::string, std::function<void(Point)>>>& list, std::string id,
                 std::function<void(Point)> fn) {
  for (auto& l : list)
    if (l.first == id) return;
  list.emplace_back(std::move(id), std::move(fn));
}

void removeListener(std::vector<std::pair<std::string, std::function<void(Point)>>>& list,
                    std::string_view id) {
  std::erase_if(list, [&](auto& l) { return l.first == id; });
}

}  // namespace

void Stage::onStageRelease(std::string id, std::function<void(Point)> fn) {
  addListener(stageRelease_, std::move(id), std::move(fn));
}
void Stage::offStageRelease(std::string_view id) { removeListener(stageRelease_, id); }

void Stage::onStageMove(std::string id, std::function<void(Point)> fn) {
  addListener(stageMove_, std::move(id), std::move(fn));
}
void Stage::offStageMove(std::string_view id) { removeListener(stageMove_, id); }

void Stage::startDrag(Clip& clip) {
  dragged_ = clip.weak_from_this();
  followDrag();
}

void Stage::stopDrag() { dragged_.reset(); }

Clip* Stage::dragged() const {
  auto d = dragged_.lock();
  return d && d->attached() ? d.get() : nullptr;
}

}  // namespace plat
