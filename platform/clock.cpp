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

// The easings on (0, 1); applyEase clamps. Each is its own function so that a tween step
// over one easing's list is a loop without a switch.
template <Ease E>
inline double easeInside(double t) {
  if constexpr (E == Ease::Linear) {
    return t;
  } else if constexpr (E == Ease::Default) {
    return t * (2 - t);  // quadratic out
  } else if constexpr (E == Ease::SineIn) {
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
  } else {
    // BackOut: overshoots by about 10% near t = 0.6, then settles on 1.
    constexpr double s = 1.70158;
    double u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
  }
}

template <Ease E>
inline double easeClamped(double t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return easeInside<E>(t);
}

}  // namespace

double applyEase(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return easeClamped<Ease::Linear>(t);
    case Ease::Default: return easeClamped<Ease::Default>(t);
    case Ease::SineIn: return easeClamped<Ease::SineIn>(t);
    case Ease::BackOut: return easeClamped<Ease::BackOut>(t);
  }
  return easeClamped<Ease::Linear>(t);  // not an easing: linear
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
  if (!dueStale_) nextDue_ = std::min(nextDue_, t.due);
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
  if (std::erase_if(timers_, [id](const Timer& t) { return t.id == id; })) dueStale_ = true;
}

double Stage::nextDue() {
  if (dueStale_) {
    nextDue_ = std::numeric_limits<double>::infinity();
    for (const Timer& tm : timers_) nextDue_ = std::min(nextDue_, tm.due);
    dueStale_ = false;
  }
  return nextDue_;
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
  if (nextDue() > t + kEps) return;
  for (;;) {
    // The earliest due timer, by due time and then creation (ids grow with creation); the
    // scan that finds none due also gives the next due time.
    size_t best = timers_.size();
    double low = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < timers_.size(); ++i) {
      const Timer& c = timers_[i];
      low = std::min(low, c.due);
      if (c.due > t + kEps) continue;
      if (best == timers_.size() || c.due < timers_[best].due ||
          (c.due == timers_[best].due && c.id < timers_[best].id))
        best = i;
    }
    if (best == timers_.size()) {
      nextDue_ = low;
      dueStale_ = false;
      return;
    }
    dueStale_ = true;  // the fired one leaves or moves on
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
  if (clip.tweenAt_[int(prop)] >= 0) removeTween(clip.tweenAt_[int(prop)]);
  if (!(ms > 0)) ms = 0;
  double& value = clip.*kProp[int(prop)];
  Tween t{&value, value, to - value, now_, ms > 0 ? 1 / ms : 0, now_ + ms - kEps,
          &clip, prop, ease, to, ms, tweenOrder_++, std::move(done)};
  if (ms == 0) value = to;
  // A value that is no easing steps as linear, as applyEase does.
  const int kind = int(ease) >= 0 && int(ease) < kEases ? int(ease) : int(Ease::Linear);
  auto& list = tweens_[kind];
  clip.tweenAt_[int(prop)] = int(list.size()) * kEases + kind;
  list.push_back(std::move(t));
}

// Takes the tween at `at` (index * kEases + easing) out of its list; the last one of the list
// fills its place.
void Stage::removeTween(int at) {
  auto& list = tweens_[at % kEases];
  const size_t i = size_t(at / kEases);
  list[i].target->tweenAt_[int(list[i].prop)] = -1;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i].target->tweenAt_[int(list[i].prop)] = at;
  }
  list.pop_back();
}

void Stage::dropTweens(const Clip& clip) {
  for (int at : clip.tweenAt_)
    if (at >= 0) removeTween(at);
}

void Stage::cancelTweens(Clip& clip) { dropTweens(clip); }

bool Stage::isTweening(const Clip& clip) const { return clip.tweening(); }

// One step of the tweens of easing E: running ones take their value at t, those that end
// at or before t take their end value and leave, their callbacks collected in `done`.
template <Ease E>
void Stage::stepTweens(double t, std::vector<std::pair<uint64_t, std::function<void()>>>& done) {
  auto& list = tweens_[int(E)];
  Tween* at = list.data();
  Tween* end = at + list.size();
  while (at != end) {
    Tween& tw = *at;
    if (t < tw.end) {
      *tw.value = tw.from + tw.delta * easeClamped<E>((t - tw.start) * tw.inv);
      ++at;
      continue;
    }
    *tw.value = tw.to;
    if (tw.done) done.emplace_back(tw.order, std::move(tw.done));
    const size_t i = size_t(at - list.data());
    removeTween(int(i) * kEases + int(E));  // the last one moves to i: look at i again
    at = list.data() + i;
    end = list.data() + list.size();
  }
}

void Stage::runTweens(double t) {
  auto& done = tweensDone_;
  stepTweens<Ease::Default>(t, done);
  stepTweens<Ease::SineIn>(t, done);
  stepTweens<Ease::BackOut>(t, done);
  stepTweens<Ease::Linear>(t, done);
  if (done.empty()) return;
  // Finished tweens call back in the order they were started.
  std::vector<std::pair<uint64_t, std::function<void()>>> run;
  run.swap(done);
  std::sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, fn] : run) fn();
  run.clear();
  if (done.empty()) done.swap(run);  // keep the storage for the next time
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
    // Most clips stand stopped: they are passed over here, without a call.
    if (c->removed_ || !c->playing_ || c->enteredAt_ == t) continue;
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
    const double at = std::min(tickAt, nextDue());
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
