// The scrolling list: see scroll_list.h for its behaviour.
#include "platform/scroll_list.h"

#include <algorithm>

#include "platform/stage.h"

namespace plat {

namespace {

// A clip's bounds in its parent's coordinates.
Rect inParent(const Clip& c) { return c.localMatrix().apply(c.localBounds()); }

}  // namespace

struct ScrollList::State {
  Stage* stage;
  std::weak_ptr<Clip> content, mask, track, slider;
  std::string id;         // names the handlers and stage listeners of this list
  double top = 0;         // content's y at scroll 0
  double scroll = 0, max = 0;
  bool dragging = false;
  double grab = 0;        // pointer's distance below the slider's top at the press

  bool alive() const {
    for (auto* w : {&content, &mask, &track, &slider}) {
      auto c = w->lock();
      if (!c || !c->attached()) return false;
    }
    return true;
  }

  void measure() {
    auto c = content.lock();
    Rect window = inParent(*mask.lock());
    double bottom = -1e300;
    // The content as it stands at scroll 0: children in content's coordinates, then content's
    // transform with y at the top position.
    Matrix at = Matrix::compose(c->x, top, c->scaleX, c->scaleY, c->rotation);
    for (auto& k : c->children()) {
      if (!k->visible || k->isMask()) continue;
      Rect r = at.apply(k->localMatrix().apply(k->localBounds()));
      if (r.empty() || r.right() < window.x || r.x > window.right()) continue;
      bottom = std::max(bottom, r.bottom());
    }
    max = std::max(0.0, bottom - window.bottom());
    slider.lock()->visible = max > 0;
  }

  // Puts content and slider where `scroll` says.
  void apply() {
    scroll = std::clamp(scroll, 0.0, max);
    auto c = content.lock(), s = slider.lock();
    c->y = top - scroll;
    Rect t = inParent(*track.lock()), r = inParent(*s);
    double travel = std::max(0.0, t.h - r.h);
    double f = max > 0 ? scroll / max : 0;
    s->y += t.y + f * travel - r.y;
  }

  // The slider's top goes to `sliderTop` (parent coordinates) as far as the track allows.
  void dragTo(double sliderTop) {
    Rect t = inParent(*track.lock()), r = inParent(*slider.lock());
    double travel = t.h - r.h;
    double f = travel > 0 ? std::clamp((sliderTop - t.y) / travel, 0.0, 1.0) : 0;
    scroll = f * max;
    apply();
  }

  double pointerY(Point stagePoint) const {
    auto s = slider.lock();
    Clip* parent = s->parent();
    return parent ? parent->stageMatrix().inverse().apply(stagePoint).y : stagePoint.y;
  }

  static void begin(const std::weak_ptr<State>& weak, Point at, bool onSlider) {
    auto self = weak.lock();
    if (!self || self->dragging || !self->alive()) return;
    self->measure();
    if (self->max <= 0) return;
    Rect r = inParent(*self->slider.lock());
    double y = self->pointerY(at);
    self->grab = onSlider ? y - r.y : r.h / 2;
    self->dragging = true;
    if (!onSlider) self->dragTo(y - self->grab);
    self->stage->onStageMove(self->id, [weak](Point p) {
      auto s = weak.lock();
      if (s && s->dragging && s->alive()) s->dragTo(s->pointerY(p) - s->grab);
    });
    self->stage->onStageRelease(self->id, [weak](Point) {
      if (auto s = weak.lock()) s->end();
    });
  }

  void end() {
    dragging = false;
    stage->offStageMove(id);
    stage->offStageRelease(id);
  }
};

ScrollList::ScrollList(Clip& content, Clip& mask, Clip& track, Clip& slider)
    : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.stage = &content.stage();
  s.content = content.weak_from_this();
  s.mask = mask.weak_from_this();
  s.track = track.weak_from_this();
  s.slider = slider.weak_from_this();
  s.id = "scroll-list:" + std::to_string(s.stage->serial());
  s.top = content.y;
  content.setMask(&mask);
  std::weak_ptr<State> weak = state_;
  slider.on(PointerEventType::Press, s.id, [weak](PointerEvent& e) { State::begin(weak, e.stage, true); });
  track.on(PointerEventType::Press, s.id, [weak](PointerEvent& e) { State::begin(weak, e.stage, false); });
  if (s.alive()) {
    s.measure();
    s.apply();
  }
}

ScrollList::~ScrollList() {
  State& s = *state_;
  if (auto c = s.slider.lock()) c->off(PointerEventType::Press, s.id);
  if (auto c = s.track.lock()) c->off(PointerEventType::Press, s.id);
  // The listeners exist only during a drag, and then the stage is alive.
  if (s.dragging) s.end();
}

void ScrollList::refresh() {
  if (!state_->alive()) return;
  state_->measure();
  state_->apply();
}

void ScrollList::scrollTo(double offset) {
  if (!state_->alive()) return;
  state_->measure();
  state_->scroll = offset;
  state_->apply();
}

double ScrollList::scroll() const { return state_->scroll; }
double ScrollList::maxScroll() const { return state_->max; }
bool ScrollList::dragging() const { return state_->dragging; }

}  // namespace plat
