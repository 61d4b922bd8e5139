/*
 * Plays random input on a game, checks its invariants along the way, and cuts a failing run down
 * to a short scenario. play opens a game and has randomStep choose each step from the game's
 * present state, while Player runs the lines and logs the ones that took effect. shrink works from
 * that log alone: it replays shorter versions on newly opened games and keeps those that break the
 * same kind of invariant. The draws come from one generator started from seed and index, so adding
 * or reordering draws changes what a given seed plays.
 */
#include "apps/cli/monkey.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

#include "apps/cli/messages.h"
#include "platform/scenario.h"

namespace cli {

namespace {

// SplitMix64: the same numbers on every machine and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A bound of 0 gives 0 without drawing, so the sequence does not advance.
  uint64_t below(uint64_t n) { return n ? next() % n : 0; }
  // The top 53 bits divided by 2^53: at least 0 and always below 1, with no rounding in the
  // conversion.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  bool chance(double p) { return unit() < p; }

 private:
  uint64_t s_;
};

// The shortest decimal that reads back as the same double, in any locale, so a logged wait replays
// at its exact length. to_chars writes no terminator, hence the string built from two pointers.
std::string exact(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

plat::Rect intersect(const plat::Rect& a, const plat::Rect& b) {
  if (a.empty() || b.empty()) return {};
  double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  if (x1 < x0 || y1 < y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Where a player could touch each visible pressable clip: its bounds on the stage, cut by the
// masks above it.
std::vector<plat::Rect> pressables(plat::Stage& stage) {
  // An invisible clip or a mask is dropped together with its children. The walk order is fixed,
  // which matters because targets are later picked by index. Clips lying on top are not
  // considered, so a tap aimed at a rectangle may reach something else.
  std::vector<plat::Rect> out;
  std::vector<plat::Clip*> todo{&stage.root()};
  while (!todo.empty()) {
    plat::Clip* c = todo.back();
    todo.pop_back();
    if (!c->visible || c->isMask()) continue;
    if (c->buttonMode || !c->handlers().empty()) {
      plat::Rect b = intersect(c->stageBounds(), {0, 0, plat::Stage::kWidth, plat::Stage::kHeight});
      // The clip's own mask counts as well as those of its ancestors, and the loop stops once
      // nothing is left to touch.
      for (plat::Clip* p = c; p && !b.empty(); p = p->parent())
        if (plat::Clip* m = p->mask()) b = intersect(b, m->stageBounds());
      if (!b.empty()) out.push_back(b);
    }
    for (const auto& k : c->children()) todo.push_back(k.get());
  }
  return out;
}

// The service events a device may raise at any time, with made-up arguments; video zones are
// those the game asked for.
std::vector<std::string> serviceEvents(const plat::ScriptedServices& services) {
  // The zone is the fourth word of a configure call and the second of a request. Repeats stay in
  // the list, so a zone named often is drawn more often.
  std::vector<std::string> zones;
  for (const std::string& call : services.calls()) {
    std::istringstream words(call);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.size() >= 4 && w[0] == "configure") zones.push_back(w[3]);
    if (w.size() >= 2 && w[0] == "request") zones.push_back(w[1]);
  }
  // Before the game has named a zone, the video events still need an argument.
  if (zones.empty()) zones.push_back("zone");
  std::vector<std::string> out = {
      "ads receive", "ads fail nofill", "ads fail nofill full", "ads present", "ads dismiss", "ads leave", "ads busy",
      "video opened", "video closed", "video clicked", "video expiring", "video purchase", "video left",
      "push token monkey", "push failed 3 refused", "push notification alert hello", "push resumed alert hello",
      "push alert hello", "rating rate", "rating decline", "rating never", "rating notdisplayed", "rating displayed",
      "device activate", "device deactivate", "device display", "device launch"};
  for (const std::string& z : zones) {
    out.push_back("video filled " + z);
    out.push_back("video notfilled " + z);
  }
  return out;
}

// Runs steps on one game, checking after every line and between the frames of every wait.
class Player {
 public:
  Player(Playground& ground, Invariants& invariants)
      : ground_(ground), invariants_(invariants), runner_(ground.stage(), ground.game(), ground.services()),
        frame_(1000.0 / ground.stage().fps()) {}

  double frame() const { return frame_; }

  // Runs `step`, keeping the lines that ran (a service event the device refuses now does
  // nothing and is left out); false when an invariant broke.
  bool run(const Monkey::Step& step, Monkey::Outcome& o) {
    // Works on copies of the lines, because a wait that breaks an invariant is logged at the
    // length it really ran. On a failure the rest of the step is skipped but the part that ran is
    // still logged; on an error nothing of the step is.
    Monkey::Step ran;
    for (const std::string& line : step) {
      std::string done = line;
      bool ok = line.rfind("wait ", 0) == 0 ? wait(done, o) : once(line, o);
      if (!o.error.empty()) return false;
      if (ok) ran.push_back(done);
      if (!o.failure.empty()) break;
    }
    if (!ran.empty()) o.steps.push_back(std::move(ran));
    return o.failure.empty();
  }

 private:
  Playground& ground_;
  Invariants& invariants_;
  plat::ScenarioRunner runner_;
  double frame_;

  bool check(Monkey::Outcome& o, bool betweenFrames) {
    o.failure = invariants_.check(ground_.stage(), ground_.game(), betweenFrames);
    // Taken at once, since the expectation belongs to the latest check and a later one may replace
    // it.
    if (!o.failure.empty()) o.expectation = invariants_.expectation();
    return o.failure.empty();
  }

  bool once(const std::string& line, Monkey::Outcome& o) {
    plat::ScenarioResult r = runner_.run(line);
    ++o.events;
    // Only service lines may be refused, as their events are drawn without asking whether the
    // device can raise them now. Any other refused line means randomStep wrote bad syntax, which
    // ends the run as an error.
    if (r.code == plat::ScenarioResult::BadScript && line.rfind("service ", 0) != 0)
      o.error = "the monkey wrote a line the runner refuses: " + r.message + " (" + line + ")";
    bool ran = r.code == plat::ScenarioResult::Passed;
    // The check runs after a refused line too, and as a full one, not one between frames.
    check(o, false);
    return ran;
  }

  // A wait of n frames is n waits of one frame (the same steps, see the scenario runner). One
  // that breaks an invariant on the way ends there: `line` becomes the wait that ran.
  bool wait(std::string& line, Monkey::Outcome& o) {
    double ms = std::strtod(line.c_str() + 5, nullptr);
    // The small addition keeps a whole number of frames from rounding down: 3 frames written as
    // milliseconds may divide back to just under 3.
    double frames = std::floor(ms / frame_ + 1e-9);
    const std::string one = "wait " + exact(frame_);
    // A wait counts as one event however many frames it lasts.
    ++o.events;
    for (double i = 0; i < frames; ++i) {
      runner_.run(one);
      // Every frame but the last whole one is checked as between frames; the last gets the full
      // check. A break at the third of ten frames turns the line into a wait of three.
      if (!check(o, i + 1 < frames)) {
        line = "wait " + exact((i + 1) * frame_);
        return true;
      }
    }
    // What is left after the whole frames runs as its own shorter wait. A wait of 0 runs nothing
    // but is still checked once.
    if (ms - frames * frame_ > 1e-9) {
      runner_.run("wait " + exact(ms - frames * frame_));
      check(o, false);
    } else if (frames == 0) {
      check(o, false);
    }
    return true;
  }
};

// One random step on the game as it stands.
Monkey::Step randomStep(Playground& ground, Rng& rng, double frame) {
  plat::Stage& stage = ground.stage();
  std::vector<plat::Rect> targets = pressables(stage);
  // Braces evaluate left to right, so x is always drawn before y.
  auto anywhere = [&] { return plat::Point{rng.unit() * plat::Stage::kWidth, rng.unit() * plat::Stage::kHeight}; };
  auto at = [&](const plat::Rect& r) {
    if (rng.chance(0.7)) return r.centre();
    return plat::Point{r.x + rng.unit() * r.w, r.y + rng.unit() * r.h};
  };
  // About one aim in seven ignores the targets, to reach places where nothing is pressable.
  auto aimed = [&] { return targets.empty() || rng.chance(0.15) ? anywhere() : at(targets[rng.below(targets.size())]); };
  // Rounded to half units to keep the log short: 12.3 becomes 12.5.
  auto xy = [](plat::Point p) { return exact(std::round(p.x * 2) / 2) + " " + exact(std::round(p.y * 2) / 2); };
  auto waitFrames = [&](uint64_t n) { return "wait " + exact(static_cast<double>(n) * frame); };

  // The limits below are running totals in thousandths: taps get 450, drags 110, single pointer
  // events 40, and so on, with the last 50 left for service events.
  const uint64_t roll = rng.below(1000);
  if (roll < 450) return {"tap " + xy(aimed())};
  if (roll < 560) {  // a drag from something pressable to somewhere, in frame steps
    plat::Point from = aimed(), to = aimed();
    Monkey::Step s{"press " + xy(from)};
    const int moves = 2 + static_cast<int>(rng.below(8));
    // The last move has t = 1 and so lands on the release point: four moves from x 0 to 100 pass
    // 25, 50, 75 and 100.
    for (int i = 1; i <= moves; ++i) {
      double t = static_cast<double>(i) / moves;
      s.push_back(waitFrames(1));
      s.push_back("move " + xy({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    s.push_back("release " + xy(to));
    return s;
  }
  if (roll < 600) {
    // One pointer event without its partner, so a press may stay down across later steps or a
    // release may come with nothing pressed.
    const char* verbs[] = {"press", "release", "move"};
    return {std::string(verbs[rng.below(3)]) + " " + xy(aimed())};
  }
  if (roll < 820) return {waitFrames(1 + rng.below(rng.chance(0.8) ? 15 : 90))};
  if (roll < 850) return {waitFrames(90 + rng.below(1710))};  // 3 to 60 seconds
  if (roll < 890) return {"background", waitFrames(rng.below(300)), "foreground"};
  // Unpaired on purpose of coverage: the game may stay in this state until a later step, or be
  // told of a state it is already in.
  if (roll < 900) return {rng.chance(0.5) ? "background" : "foreground"};
  if (roll < 940) return {"offline", waitFrames(rng.below(150)), "online"};
  if (roll < 950) return {rng.chance(0.5) ? "offline" : "online"};
  std::vector<std::string> events = serviceEvents(ground.services());
  return {"service " + events[rng.below(events.size())]};
}

}  // namespace

// The part before the first colon, as "score" in "score: the score is 8"; a text without a colon
// is returned whole.
std::string failureKind(const std::string& failure) { return failure.substr(0, failure.find(':')); }

Monkey::Outcome Monkey::play(uint64_t seed, uint64_t index, uint64_t events) {
  Outcome o;
  std::unique_ptr<Playground> ground = open_(o.error);
  if (!ground) return o;
  std::unique_ptr<Invariants> inv = invariants_();
  Player player(*ground, *inv);
  o.frame = player.frame();
  Rng rng(seed * 0x100000001b3ull + index * 0x9e3779b97f4a7c15ull + 1);
  // A game that is broken as soon as it opens returns here with no steps.
  o.failure = inv->check(ground->stage(), ground->game(), false);
  if (!o.failure.empty()) {
    o.broken.push_back(failureKind(o.failure));
    return o;
  }
  Outcome first;
  // Steps run whole, so the count can pass the limit: a drag with four moves is ten events.
  while (o.events < events) {
    if (player.run(randomStep(*ground, rng, player.frame()), o)) continue;
    if (!o.error.empty()) return o;
    const std::string kind = failureKind(o.failure);
    o.broken.push_back(kind);
    // Only the first failure keeps its steps, copied here before the run goes on. Its kind is then
    // muted so that the rest of the run can show other kinds.
    if (first.failure.empty()) first = o;
    inv->mute(kind);
    o.failure.clear();
    o.expectation.clear();
  }
  if (first.failure.empty()) return o;
  // The first failure is returned, but with the event count and broken kinds of the whole run.
  first.events = o.events;
  first.broken = o.broken;
  return first;
}

Monkey::Outcome Monkey::replay(const std::vector<Step>& steps) {
  Outcome o;
  std::unique_ptr<Playground> ground = open_(o.error);
  if (!ground) return o;
  std::unique_ptr<Invariants> inv = invariants_();
  Player player(*ground, *inv);
  o.frame = player.frame();
  // The invariants are new and nothing is muted, so a replay ends at the first break of any kind.
  o.failure = inv->check(ground->stage(), ground->game(), false);
  for (const Step& s : steps)
    if (!o.failure.empty() || !player.run(s, o)) break;
  return o;
}

Monkey::Outcome Monkey::shrink(const Outcome& failed, int tries) {
  const std::string kind = failureKind(failed.failure);
  Outcome best = failed;
  // One attempt costs one replay. A candidate that breaks another kind first is rejected. An
  // accepted one is replaced by the log of its replay, which ends at the break and may be shorter
  // than what was tried, so the loops below measure best.steps again each time.
  auto attempt = [&](const std::vector<Step>& steps) {
    if (tries <= 0) return false;
    --tries;
    Outcome o = replay(steps);
    if (!o.error.empty() || failureKind(o.failure) != kind || o.failure.empty()) return false;
    best = std::move(o);
    return true;
  };
  // Waits side by side made one: the same frames, so it is kept when it shows the same.
  auto mergeWaits = [&] {
    auto waitFrames = [&](const Step& s) {
      // Gives -1 for anything but a lone wait, so waits inside a longer step are not merged. Waits
      // of 3 and 5 frames side by side become one of 8.
      return s.size() == 1 && s[0].rfind("wait ", 0) == 0 && best.frame > 0
                 ? std::floor(std::strtod(s[0].c_str() + 5, nullptr) / best.frame + 1e-9) : -1.0;
    };
    std::vector<Step> merged;
    for (const Step& s : best.steps) {
      double here = waitFrames(s), before = merged.empty() ? -1 : waitFrames(merged.back());
      if (here > 0 && before > 0) merged.back()[0] = "wait " + exact((here + before) * best.frame);
      else merged.push_back(s);
    }
    if (merged.size() < best.steps.size()) attempt(merged);
  };
  mergeWaits();
  // Chunks of steps left out, halving the chunk when none can go.
  size_t chunks = 2;
  while (best.steps.size() > 1 && tries > 0) {
    // The size rounds up: ten steps in four chunks are cut as 3, 3, 3 and 1. With at least two
    // steps and two chunks, a candidate is never empty.
    const size_t n = best.steps.size(), size = (n + chunks - 1) / chunks;
    bool cut = false;
    for (size_t from = 0; from < n && !cut; from += size) {
      std::vector<Step> fewer(best.steps.begin(), best.steps.begin() + static_cast<ptrdiff_t>(from));
      fewer.insert(fewer.end(), best.steps.begin() + static_cast<ptrdiff_t>(std::min(n, from + size)), best.steps.end());
      cut = attempt(fewer);
    }
    // After a cut the chunks stay about as large as before. Once each chunk is a single step and
    // none can go, the search is over.
    if (cut) chunks = std::max<size_t>(2, chunks - 1);
    else if (chunks >= n) break;
    else chunks = std::min(n, chunks * 2);
  }
  mergeWaits();
  // Lines left out of the steps that remain, then waits shortened.
  for (size_t s = 0; s < best.steps.size() && tries > 0; ++s)
    for (size_t l = 0; best.steps.size() > s && best.steps[s].size() > 1 && l < best.steps[s].size() && tries > 0;) {
      std::vector<Step> fewer = best.steps;
      fewer[s].erase(fewer[s].begin() + static_cast<ptrdiff_t>(l));
      // After a successful cut the next line has moved into place l, so l advances only on a
      // refusal. A step keeps at least one line.
      if (!attempt(fewer)) ++l;
    }
  for (size_t s = 0; s < best.steps.size() && tries > 0; ++s)
    for (size_t l = 0; s < best.steps.size() && l < best.steps[s].size() && tries > 0; ++l) {
      if (best.steps[s][l].rfind("wait ", 0) != 0 || !(best.frame > 0)) continue;
      double frames = std::floor(std::strtod(best.steps[s][l].c_str() + 5, nullptr) / best.frame + 1e-9);
      // Halves while the failure still shows, as 7, 3, 1, and leaves the wait at the last length
      // that worked.
      while (frames > 1 && tries > 0 && s < best.steps.size() && l < best.steps[s].size()) {
        frames = std::floor(frames / 2);
        std::vector<Step> quicker = best.steps;
        quicker[s][l] = "wait " + exact(frames * best.frame);
        if (!attempt(quicker)) break;
      }
    }
  return best;
}

std::string Monkey::scenario(const Outcome& o, const std::string& header) {
  std::string out = header;
  for (const Step& s : o.steps)
    for (const std::string& line : s) out += line + "\n";
  // The expectation comes last, so it is tested in the state where the invariant broke. Some
  // failures have none, and the scenario then ends with its last step.
  if (!o.expectation.empty()) out += o.expectation + "\n";
  return out;
}

}  // namespace cli
