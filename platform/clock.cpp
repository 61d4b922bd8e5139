// The one virtual clock: timers, tweens and timeline ticks, in the order written at the top
// of stage.h.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/stage.h"

namespace plat {

namespace {

// Event times this close count as one: a front end's sum of 1000/fps steps lands a hair
// before or after the tick it means.
constexpr double kEps = 1e-6;
constexpr double kMinPeriod = 1;

// The property each tween drives, by pointer to member.
double Clip::* const kProp[] = {&Clip::x, &Clip::y, &Clip::scaleX, &Clip::scaleY,
                                &Clip::rotation, &Clip::alpha};

}  // namespace

double applyEase(Ease ease, double t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::Default: return t * (2 - t);  // quadratic out
    case Ease::SineIn: {
      // 1 - cos(x) = 2 sin(x / 2)^2 with x = t * pi / 2, the sine by its series (Horner in y^2,
      // terms 1/1!, -1/3!, ... 1/13!): plain arithmetic, so the native and the web build agree
      // to the bit where their libm's cos may not.
      static constexpr double c[] = {1.0, -0.16666666666666666, 0.008333333333333333,
                                     -0.0001984126984126984, 2.7557319223985893e-06,
                                     -2.505210838544172e-08, 1.6059043836821613e-10};
      double y = t * M_PI / 4, y2 = y * y, s = c[6];
      for (int k = 5; k >= 0; --k) s = s * y2 + c[k];
      s *= y;
      return 2 * s * s;
    }
    case Ease::BackOut: {
      // Overshoots by about 10% near t = 0.6, then settles on 1.
      constexpr double s = 1.70158;
      double u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
  }
  return t;
}

// ---- timers ---------------------------------------------------------------------------------

TimerId Stage::addTimer(double ms, bool repeat, std::function<void()> fn, const Clip* owner) {
  if (!(ms >= 0)) ms = 0;  // negative and NaN delays: at once
  Timer t{nextTimer_++, now_ + (repeat ? std::max(ms, kMinPeriod) : ms), std::max(ms, kMinPeriod), repeat,
          std::move(fn), {}, false};
  if (owner) {
    t.owner = const_cast<Clip*>(owner)->weak_from_this();
    t.owned = true;
  }
  timers_.push_back(std::move(t));
  return timers_.back().id;
}

TimerId Stage::after(double ms, std::function<void()> fn) { return addTimer(ms, false, std::move(fn), nullptr); }
TimerId Stage::every(double ms, std::function<void()> fn) { return addTimer(ms, true, std::move(fn), nullptr); }
TimerId Stage::after(const Clip& owner, double ms, std::function<void()> fn) {
  return addTimer(ms, false, std::move(fn), &owner);
}
TimerId Stage::every(const Clip& owner, double ms, std::function<void()> fn) {
  return addTimer(ms, true, std::move(fn), &owner);
}

void Stage::cancel(TimerId id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool Stage::timerLive(const Timer& t) const {
  if (!t.owned) return true;
  auto o = t.owner.lock();
  return o && o->attached();
}

bool Stage::isRunning(TimerId id) const {
  for (const Timer& t : timers_)
    if (t.id == id) return timerLive(t);
  return false;
}

void Stage::fireTimers(double t) {
  for (;;) {
    // The earliest due timer, by due time and then creation (ids grow with creation).
    size_t best = timers_.size();
    for (size_t i = 0; i < timers_.size(); ++i) {
      const Timer& c = timers_[i];
      if (c.due > t + kEps) continue;
      if (best == timers_.size() || c.due < timers_[best].due ||
          (c.due == timers_[best].due && c.id < timers_[best].id))
        best = i;
    }
    if (best == timers_.size()) return;
    Timer& timer = timers_[best];
    if (!timerLive(timer)) {
      timers_.erase(timers_.begin() + best);
      continue;
    }
    std::function<void()> fn;
    if (timer.repeat) {
      timer.due += timer.period;  // re-armed before its callback, which may cancel it
      fn = timer.fn;
    } else {
      fn = std::move(timer.fn);
      timers_.erase(timers_.begin() + best);
    }
    if (fn) fn();
  }
}

// ---- tweens ---------------------------------------------------------------------------------

void Stage::tween(Clip& clip, TweenProp prop, double to, double ms, Ease ease, std::function<void()> done) {
  if (!clip.attached()) return;
  // The running tween of this clip and property, if any, gives way without its callback.
  int& at = clip.tweenAt_[int(prop)];
  if (at >= 0) tweens_[at].target = nullptr;
  if (!(ms > 0)) ms = 0;
  Tween t{&clip, prop, ease, clip.*kProp[int(prop)], to, now_, now_ + ms - kEps, ms > 0 ? 1 / ms : 0,
          ms, std::move(done), tweenOrder_++};
  if (ms == 0) clip.*kProp[int(prop)] = to;
  at = int(tweens_.size());
  tweens_.push_back(std::move(t));
}

void Stage::dropTweens(const Clip& clip) {
  Clip& c = const_cast<Clip&>(clip);
  for (int& at : c.tweenAt_) {
    if (at >= 0) tweens_[at].target = nullptr;
    at = -1;
  }
}

void Stage::cancelTweens(Clip& clip) { dropTweens(clip); }

bool Stage::isTweening(const Clip& clip) const { return clip.tweening(); }

void Stage::runTweens(double t) {
  if (tweens_.empty()) return;
  std::vector<std::function<void()>> done;
  size_t dead = 0;
  for (Tween& tw : tweens_) {
    if (!tw.target) {  // finished, replaced or dropped
      ++dead;
      continue;
    }
    double& value = tw.target->*kProp[int(tw.prop)];
    if (t < tw.end) {
      value = tw.from + (tw.to - tw.from) * applyEase(tw.ease, (t - tw.start) * tw.inv);
      continue;
    }
    value = tw.to;
    tw.target->tweenAt_[int(tw.prop)] = -1;
    tw.target = nullptr;
    if (tw.done) done.push_back(std::move(tw.done));
    ++dead;
  }
  // Finished ones stay in place as blanks (so places held by clips stay valid) until they
  // are the larger part of the list.
  if (dead > 16 && dead * 2 > tweens_.size()) {
    std::erase_if(tweens_, [](const Tween& tw) { return !tw.target; });
    for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i].target->tweenAt_[int(tweens_[i].prop)] = int(i);
  }
  // Finished tweens call back in the order they were started (the list keeps that order).
  for (auto& fn : done) fn();
}

// ---- the timeline tick ----------------------------------------------------------------------

void Stage::tickTimeline() {
  if (!root_) return;
  // The clips that may advance, parents before children, lower before upper; the list is
  // rebuilt only when the tree changed. Clips created during the tick are not in it; removed
  // ones stay alive in the graveyard meanwhile and are skipped.
  std::vector<Clip*>& list = tickList_;
  if (tickListVersion_ != treeVersion_) {
    tickListVersion_ = treeVersion_;
    list.clear();
    std::vector<Clip*>& stack = tickStack_;
    stack.assign(1, root_.get());
    while (!stack.empty()) {
      Clip* c = stack.back();
      stack.pop_back();
      if (c->kind_ == Clip::Kind::Timeline && c->totalFrames() > 1) list.push_back(c);
      for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it)
        if ((*it)->kind_ == Clip::Kind::Timeline || !(*it)->children_.empty()) stack.push_back(it->get());
    }
  }
  const double t = now_;
  for (size_t i = 0; i < list.size(); ++i) {
    Clip* c = list[i];
    if (c->removed_ || c->enteredAt_ == t) continue;
    c->tick();
  }
}

// ---- advance --------------------------------------------------------------------------------

void Stage::advance(double ms) {
  if (!(ms >= 0) || advancing_) return;  // negative, NaN, or from inside a callback
  Busy busy(*this);
  advancing_ = true;
  const double target = now_ + ms;
  const double period = 1000.0 / fps_;
  for (;;) {
    const double tickAt = double(ticks_ + 1) * period;
    double at = tickAt;
    for (const Timer& tm : timers_) at = std::min(at, tm.due);
    if (at > target + kEps) break;
    now_ = std::max(now_, std::min(at, target));
    runTweens(now_);
    fireTimers(now_);
    if (tickAt <= now_ + kEps) {
      ++ticks_;
      tickTimeline();
    }
  }
  now_ = target;
  runTweens(now_);
  advancing_ = false;
}

}  // namespace plat
