// The scenario runner: a table of verbs, a checker that reads every line into commands before
// anything runs, and one function that executes a command against the stage, the game and the
// scripted services.
#include "platform/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/feed.h"
#include "platform/scripted_services.h"

namespace plat {

namespace {

enum class Op {
  Tap, Press, Release, Move, Drag, Wait, Expect, Set, ExpectLabel, ExpectFrame, ExpectVisible,
  ExpectText, Background, Foreground, Offline, Online, Service, Screenshot, ExpectSound, ExpectNoSound
};

// What the arguments of a verb look like.
enum class ArgShape {
  Target,      // PATH | X Y
  TwoPaths,    // FROM TO
  Millis,      // MS (a number >= 0)
  FieldValue,  // FIELD VALUE... (needs a game)
  Word,        // LABEL
  PathInt,     // PATH N
  PathBool,    // PATH true|false
  PathText,    // PATH TEXT...
  Nothing,
  ServiceCall, // NAME EVENT ARGS...
  File,        // FILE (needs the screenshot hook)
  Name,        // NAME
};

struct Verb { const char* name; Op op; ArgShape shape; };

// The shape picks the case in check and the op the case in exec, so a new verb needs a row here
// and an op that exec handles; a new shape also needs its case in check.
const Verb kVerbs[] = {
  {"tap", Op::Tap, ArgShape::Target},
  {"press", Op::Press, ArgShape::Target},
  {"release", Op::Release, ArgShape::Target},
  {"move", Op::Move, ArgShape::Target},
  {"drag", Op::Drag, ArgShape::TwoPaths},
  {"wait", Op::Wait, ArgShape::Millis},
  {"expect", Op::Expect, ArgShape::FieldValue},
  {"set", Op::Set, ArgShape::FieldValue},
  {"expect-label", Op::ExpectLabel, ArgShape::Word},
  {"expect-frame", Op::ExpectFrame, ArgShape::PathInt},
  {"expect-visible", Op::ExpectVisible, ArgShape::PathBool},
  {"expect-text", Op::ExpectText, ArgShape::PathText},
  {"background", Op::Background, ArgShape::Nothing},
  {"foreground", Op::Foreground, ArgShape::Nothing},
  {"offline", Op::Offline, ArgShape::Nothing},
  {"online", Op::Online, ArgShape::Nothing},
  {"service", Op::Service, ArgShape::ServiceCall},
  {"screenshot", Op::Screenshot, ArgShape::File},
  {"expect-sound", Op::ExpectSound, ArgShape::Name},
  {"expect-no-sound", Op::ExpectNoSound, ArgShape::Nothing},
};

// exec asks this first, because these two verbs must not move the sound mark that every other verb
// may move.
bool soundExpectation(Op op) { return op == Op::ExpectSound || op == Op::ExpectNoSound; }

constexpr int kDragSteps = 8;
constexpr double kMaxWait = 3600000;  // one hour of play a line

}  // namespace

// One checked line.
struct ScenarioCommand {
  // Counted from 1, with blank and comment lines included, so that it matches the script's text
  // and can be compared with the `from` of run.
  int line = 0;
  // Points into kVerbs, which lives as long as the program, so copying or moving a command keeps
  // it valid.
  const Verb* verb = nullptr;
  std::vector<std::string> args;
  bool byPath = false;   // Target: PATH rather than X Y
  double x = 0, y = 0;   // Target coordinates, or the MS of wait
  int n = 0;             // expect-frame
  bool flag = false;     // expect-visible
  std::string value;     // expect/set VALUE, expect-text TEXT
};
using Command = ScenarioCommand;

namespace {

// Splits a line into tokens: whitespace separates, "..." keeps spaces, # starts a comment.
bool tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    if (c == '"') {
      // A quote opens a token only at its start and has no escapes: the next quote closes it,
      // whatever stands between, a # included. An empty pair gives an empty token, which still
      // counts as an argument.
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) { error = "a quote is not closed"; return false; }
      out.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // Only whitespace ends a bare word. A # or a quote inside it is an ordinary character, so a#b
    // is one token while a #b is the token a and a comment.
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

std::optional<double> number(const std::string& s) {
  double v = 0;
#if defined(__EMSCRIPTEN__)
  // The wasm toolchain's library has no floating-point from_chars: strtod, held to the same
  // plain decimal form (no sign '+', no hex, no spaces).
  if (s.empty() || s.find_first_of("+xXpP \t") != std::string::npos) return std::nullopt;
  char* stop = nullptr;
  v = std::strtod(s.c_str(), &stop);
  if (stop != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
#else
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so 12px is refused although it starts with a number. The
  // finite check is needed because from_chars also reads inf and nan.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#endif
  return v;
}

std::optional<int> integer(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A fraction such as 3.5 stops at the point and is refused, as is a number too large for an int.
  // A minus sign is accepted.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string joinFrom(const std::vector<std::string>& a, size_t from) {
  std::string out;
  // The tokens are joined with one space each, so a run of spaces between bare words shrinks to
  // one; a value that needs them must stand in quotes.
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
  return out;
}

// The shortest decimal text that reads back as exactly `v`.
std::string exact(double v) {
  char buf[64];
#if defined(__EMSCRIPTEN__)
  // No floating-point to_chars in the wasm toolchain: the fewest digits that read back exactly.
  for (int digits = 1; digits <= 17; ++digits) {
    // Seventeen significant digits bring back any finite double, so the loop ends with an exact
    // text at the latest on its last pass.
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#else
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  // to_chars writes no closing zero, so the string is built from the range it filled and not from
  // the buffer as a C string.
  return std::string(buf, end);
#endif
}

// A token as the log writes it: quoted when it would not read back as one token.
std::string quoted(const std::string& t) {
  // An empty text must be quoted as well: written bare it would vanish, and the logged line would
  // be an argument short.
  if (!t.empty() && t.find_first_of(" \t\r#\"") == std::string::npos) return t;
  return "\"" + t + "\"";
}

// For messages, where quotes show exactly where a value starts and ends, even an empty one; the
// log uses quoted instead.
std::string quote(const std::string& s) { return "\"" + s + "\""; }

Rect intersect(const Rect& a, const Rect& b) {
  if (a.empty() || b.empty()) return {};
  double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  // Rectangles that merely touch pass this test and give one of zero width or height.
  if (x1 < x0 || y1 < y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Runs checked commands; a friend of the runner so it can reach the stage, game and log.
struct ScenarioExec {
  ScenarioRunner& r;

  void record(const std::string& line) {
    // Lines are written in the script's own form, with paths already turned into points, so a
    // logged press does not depend on finding its clip again.
    if (r.recording_) r.log_ += line + "\n";
  }

  // Checks one line; false with `error` for a bad one. Blank and comment lines give no command.
  bool check(std::string_view text, int lineNo, std::optional<Command>& out, std::string& error) {
    std::vector<std::string> tok;
    if (!tokenize(text, tok, error)) return false;
    // Success with `out` left empty is how prepare tells a blank or comment line from a command.
    if (tok.empty()) return true;
    Command c;
    c.line = lineNo;
    for (const Verb& v : kVerbs)
      if (tok[0] == v.name) c.verb = &v;
    if (!c.verb) { error = "unknown command \"" + tok[0] + "\""; return false; }
    c.args.assign(tok.begin() + 1, tok.end());
    const std::string verb = tok[0];
    const size_t n = c.args.size();
    // Sets the message and returns false, so that a case can return it directly as the result of
    // the check.
    auto want = [&](const char* form) { error = verb + " takes " + form; return false; };

    switch (c.verb->shape) {
      case ArgShape::Target:
        // A lone argument is a path even when it looks like a number: tap 5 looks for a clip
        // called 5.
        if (n == 1) { c.byPath = true; break; }
        if (n != 2) return want("PATH or X Y");
        {
          auto x = number(c.args[0]), y = number(c.args[1]);
          if (!x || !y) return want("PATH or X Y (X and Y numbers)");
          c.x = *x; c.y = *y;
        }
        break;
      case ArgShape::TwoPaths:
        if (n != 2) return want("FROM_PATH TO_PATH");
        break;
      case ArgShape::Millis: {
        auto ms = n == 1 ? number(c.args[0]) : std::nullopt;
        // The upper bound also limits how many frames one line can make wait count through.
        if (!ms || *ms < 0 || *ms > kMaxWait) return want("MS (a number of milliseconds from 0 to 3600000)");
        c.x = *ms;
        break;
      }
      case ArgShape::FieldValue: {
        if (n < 2) return want("FIELD VALUE");
        if (!r.game_) { error = verb + ": there is no game to hold fields (a bare clip library)"; return false; }
        std::string ignored;
        // Only whether the field exists matters here; its value is dropped. exec relies on this
        // check and on the one for a game above, since it reads the field without testing either
        // again.
        if (!r.game_->getField(c.args[0], ignored)) { error = "no game field \"" + c.args[0] + "\""; return false; }
        c.value = joinFrom(c.args, 1);
        break;
      }
      case ArgShape::Word:
        if (n != 1) return want("one LABEL");
        break;
      case ArgShape::Name:
        if (n != 1) return want("one NAME");
        break;
      case ArgShape::PathInt: {
        auto f = n == 2 ? integer(c.args[1]) : std::nullopt;
        if (!f) return want("PATH N (N a whole number)");
        c.n = *f;
        break;
      }
      case ArgShape::PathBool:
        if (n != 2 || (c.args[1] != "true" && c.args[1] != "false")) return want("PATH true|false");
        c.flag = c.args[1] == "true";
        break;
      case ArgShape::PathText:
        if (n < 1) return want("PATH TEXT");
        // With PATH alone the joined value is empty, which is how a script expects a clip to hold
        // no text.
        c.value = joinFrom(c.args, 1);
        break;
      case ArgShape::Nothing:
        if (n != 0) return want("no arguments");
        break;
      case ArgShape::ServiceCall:
        if (n < 2) return want("NAME EVENT [ARGS]");
        // NAME and EVENT are not counted among the arguments, hence n - 2; `accepts` fills in the
        // error itself.
        if (!ScriptedServices::accepts(c.args[0], c.args[1], n - 2, error)) return false;
        break;
      case ArgShape::File:
        if (n != 1) return want("one FILE");
        // Tested before anything runs, so exec can call the hook without asking whether it is set.
        if (!r.hooks_.screenshot) { error = "screenshots are not available here"; return false; }
        break;
    }
    out = std::move(c);
    return true;
  }

  // The point a PATH acts at: the centre of its visible bounds on the stage (a whole point).
  bool locate(const std::string& path, Point& at, std::string& why) {
    Clip* clip = r.stage_.find(path);
    if (!clip) { why = "there is no clip " + quote(path); return false; }
    // A hidden ancestor hides the clip too, so the walk goes up to the root and names the first
    // hidden one it meets.
    for (Clip* p = clip; p; p = p->parent()) {
      if (p->visible) continue;
      why = quote(path) + (p == clip        ? " is hidden"
                           : !p->parent() ? " is inside the hidden main timeline"
                                          : " is inside hidden " + quote(p->path()));
      return false;
    }
    Rect b = intersect(clip->stageBounds(), {0, 0, Stage::kWidth, Stage::kHeight});
    // Masks on the clip and on each of its ancestors cut the area in turn. For a clip partly off
    // the stage or partly masked, the point therefore comes from the part that is left, not from
    // its full bounds.
    for (Clip* p = clip; p && !b.empty(); p = p->parent())
      if (Clip* m = p->mask()) b = intersect(b, m->stageBounds());
    if (b.empty()) { why = quote(path) + " has no visible bounds on the stage"; return false; }
    // Other clips lying over this point are not considered: the press goes to whatever the stage's
    // hit test finds there.
    at = b.touchPoint();
    return true;
  }

  // Whole frames, counted, then what is left of the last one: the count ends however large
  // the wait is against a frame, and n waits of one frame make the same steps as one wait of
  // n frames.
  void wait(double ms) {
    if (r.hooks_.feed) return r.hooks_.feed->wait(ms);
    const double frame = 1000.0 / r.stage_.fps();
    // The small slack lets a quotient that rounding left just under a whole number count as that
    // number. At 40 frames a second a frame is 25 ms, so a wait of 60 ms gives two frames and a
    // rest of 10 ms.
    const double whole = std::floor(ms / frame + 1e-9);  // ms is at most kMaxWait
    for (double i = 0; i < whole; ++i) r.stage_.advance(frame);
    const double rest = ms - whole * frame;
    // Because of the slack, the rest can come out as a tiny positive or negative number; such a
    // remainder must not become a step of its own.
    if (rest > 1e-9) r.stage_.advance(rest);
  }

  void pointer(Op op, Point p) {
    std::string at = " " + exact(p.x) + " " + exact(p.y);
    Feed* f = r.hooks_.feed;
    switch (op) {
      case Op::Press: f ? f->pointerDown(p.x, p.y) : r.stage_.pointerDown(p.x, p.y); record("press" + at); break;
      case Op::Release: f ? f->pointerUp(p.x, p.y) : r.stage_.pointerUp(p.x, p.y); record("release" + at); break;
      case Op::Move: f ? f->pointerMove(p.x, p.y) : r.stage_.pointerMove(p.x, p.y); record("move" + at); break;
      // Tap and Drag never come here as such: exec splits them into presses, moves and releases,
      // and those are what the log shows.
      default: break;
    }
  }

  // The application's and the network's moments: through the feed when there is one.
  void outside(Outside moment) {
    // The feed takes the moment in place of the services, so it must not also be passed on below.
    if (Feed* f = r.hooks_.feed) return f->outside(moment);
    switch (moment) {
      case Outside::Background: r.services_.background(); break;
      case Outside::Foreground: r.services_.foreground(); break;
      case Outside::Offline: r.services_.setOnline(false); break;
      case Outside::Online: r.services_.setOnline(true); break;
      // No verb sends this one; without a feed there is nothing to tell the services.
      case Outside::Launch: break;
    }
  }

  ScenarioResult fail(const Command& c, ScenarioResult::Code code, const std::string& what) {
    // The line goes in twice, as a number for the caller and in the text for the reader.
    return {code, c.line, "line " + std::to_string(c.line) + ": " + what};
  }

  // For expectations that ran and did not hold. A command that could not be carried out is
  // reported through fail, often as BadScript.
  ScenarioResult expected(const Command& c, const std::string& what, const std::string& found) {
    return fail(c, ScenarioResult::Failed, "expected " + what + ", found " + found);
  }

  // The sounds begun since the last run of sound expectations, joined for a message.
  std::string soundsBegun() const {
    std::string out;
    const auto& played = r.services_.sounds();
    for (size_t i = r.soundMark_; i < played.size(); ++i) out += (out.empty() ? "" : ", ") + played[i].name;
    return out.empty() ? "none" : out;
  }

  ScenarioResult expectSound(const Command& c) {
    const auto& played = r.services_.sounds();
    // The mark moves only when another kind of command follows, so several sound expectations in a
    // row look at the same span. If the mark is 0 and a tap begins two sounds, two expect-sound
    // lines can each find theirs; the next wait then moves the mark to 2.
    r.soundMarkMoves_ = true;
    if (c.verb->op == Op::ExpectSound) {
      // Any sound of the span will do: neither the order nor the number of times it was begun
      // matters.
      for (size_t i = r.soundMark_; i < played.size(); ++i)
        if (played[i].name == c.args[0]) return {};
      return expected(c, "the sound " + quote(c.args[0]), soundsBegun());
    }
    if (played.size() > r.soundMark_) return expected(c, "no sound", soundsBegun());
    std::string playing;
    // Silence needs more than no new sound: one begun before the span and still going at the
    // stage's present time fails the expectation too.
    for (const std::string& name : r.services_.soundsPlayingAt(r.stage_.now()))
      playing += (playing.empty() ? "" : ", ") + name;
    if (!playing.empty()) return expected(c, "no sound", playing + " still playing");
    return {};
  }

  // Runs one command; Passed (line 0) when it held.
  ScenarioResult exec(const Command& c) {
    const auto& a = c.args;
    std::string why;
    if (soundExpectation(c.verb->op)) return expectSound(c);
    if (r.soundMarkMoves_) {  // a new span of sounds begins with the first other command
      // Done before the command runs, so that the sounds it begins itself fall into the new span.
      r.soundMark_ = r.services_.sounds().size();
      r.soundMarkMoves_ = false;
    }
    switch (c.verb->op) {
      case Op::Tap: case Op::Press: case Op::Release: case Op::Move: {
        Point p{c.x, c.y};
        // Paths are looked up now and not in check, because clips come, go and move while the
        // script runs.
        if (c.byPath && !locate(a[0], p, why)) return fail(c, ScenarioResult::Failed, c.verb->name + (": " + why));
        if (c.verb->op == Op::Tap) {
          // Both halves use the point found before the press. If the press moves the clip, the
          // release still lands where the press did.
          pointer(Op::Press, p);
          pointer(Op::Release, p);
        } else {
          pointer(c.verb->op, p);
        }
        break;
      }
      case Op::Drag: {
        Point from, to;
        // Both ends are found before the press, so a missing target fails the line without leaving
        // the pointer down. The end point stays fixed even if its clip moves during the drag.
        if (!locate(a[0], from, why) || !locate(a[1], to, why))
          return fail(c, ScenarioResult::Failed, "drag: " + why);
        pointer(Op::Press, from);
        const double frame = 1000.0 / r.stage_.fps();
        // A frame passes before each move, so the game runs between the points. A drag from x 0 to
        // x 80 moves to 10, 20 and so on up to 80; at 40 frames a second it takes 200 ms.
        for (int i = 1; i <= kDragSteps; ++i) {
          wait(frame);
          // wait logs nothing itself, so each caller does; pointer writes its own line.
          record("wait " + exact(frame));
          double t = double(i) / kDragSteps;
          pointer(Op::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        pointer(Op::Release, to);
        break;
      }
      case Op::Wait:
        wait(c.x);
        record("wait " + exact(c.x));
        break;
      case Op::Expect: {
        std::string got;
        r.game_->getField(a[0], got);
        // Compared as text, so 1 and 1.0 are different values.
        if (got != c.value) return expected(c, a[0] + " " + quote(c.value), quote(got));
        break;
      }
      case Op::Set:
        // A value that is refused counts as a bad script, not a failed expectation, although it
        // shows only when the line runs.
        if (!(r.hooks_.feed ? r.hooks_.feed->set(a[0], c.value, why) : r.game_->setField(a[0], c.value, why)))
          return fail(c, ScenarioResult::BadScript, "set " + a[0] + ": " + why);
        record("set " + a[0] + " " + quoted(c.value));
        break;
      case Op::ExpectLabel: {
        // Labels are read from the main timeline only; the verb has no way to name another clip.
        std::string got = r.stage_.root().currentLabel();
        if (got != a[0]) return expected(c, "label " + quote(a[0]), quote(got));
        break;
      }
      case Op::ExpectFrame: case Op::ExpectVisible: case Op::ExpectText: {
        Clip* clip = r.stage_.find(a[0]);
        if (!clip) return fail(c, ScenarioResult::Failed, c.verb->name + (": there is no clip " + quote(a[0])));
        if (c.verb->op == Op::ExpectFrame && clip->currentFrame() != c.n)
          return expected(c, "frame " + std::to_string(c.n) + " of " + a[0], std::to_string(clip->currentFrame()));
        if (c.verb->op == Op::ExpectVisible) {
          bool shown = true;
          // A clip counts as visible only if it and all its ancestors are. Unlike locate, this
          // ignores masks and the edges of the stage.
          for (Clip* p = clip; p; p = p->parent()) shown = shown && p->visible;
          if (shown != c.flag)
            return expected(c, a[0] + " visible " + a[1], shown ? "true" : "false");
        }
        if (c.verb->op == Op::ExpectText && clip->text != c.value)
          return expected(c, "text " + quote(c.value) + " in " + a[0], quote(clip->text));
        break;
      }
      case Op::Background: outside(Outside::Background); record("background"); break;
      case Op::Foreground: outside(Outside::Foreground); record("foreground"); break;
      case Op::Offline: outside(Outside::Offline); record("offline"); break;
      case Op::Online: outside(Outside::Online); record("online"); break;
      case Op::Service: {
        // The services take the arguments without NAME and EVENT, while the feed takes the whole
        // list. check has made sure that there are at least two.
        std::vector<std::string> rest(a.begin() + 2, a.end());
        const bool done = r.hooks_.feed ? r.hooks_.feed->service(a, why) : r.services_.handle(a[0], a[1], rest, why);
        if (!done) return fail(c, ScenarioResult::BadScript, why);
        std::string line = "service";
        for (size_t i = 0; i < a.size(); ++i) {
          // When the call holds a token, its third argument is replaced in the log; the service
          // has already been given the real one above.
          bool token = i == 2 && ScriptedServices::holdsToken(a);
          line += " " + (token ? std::string(ScriptedServices::kHiddenToken) : quoted(a[i]));
        }
        record(line);
        break;
      }
      case Op::Screenshot:
        // A screenshot leaves no line in the log, as it changes nothing in the game's input.
        if (!r.hooks_.screenshot(a[0], why))
          return fail(c, ScenarioResult::BadScript, "screenshot " + a[0] + ": " + why);
        break;
      case Op::ExpectSound: case Op::ExpectNoSound: break;  // above
    }
    return {};
  }
};

ScenarioRunner::ScenarioRunner(Stage& stage, Game* game, ScriptedServices& services)
    : ScenarioRunner(stage, game, services, Hooks()) {}

ScenarioRunner::ScenarioRunner(Stage& stage, Game* game, ScriptedServices& services, Hooks hooks)
    : stage_(stage), game_(game), services_(services), hooks_(std::move(hooks)) {
  // The clock keeps a reference to the stage, so the stage must outlive every use the services
  // make of it.
  services_.setClock([&stage] { return stage.now(); });
  soundMark_ = services_.sounds().size();  // what played before the runner is no scenario's
}

// A script is checked against this runner's game and hooks, so the same text may pass with one
// runner and not with another.
ScenarioResult ScenarioRunner::check(std::string_view text) { return prepare(text, nullptr); }

ScenarioResult ScenarioRunner::run(std::string_view text, int from) {
  std::vector<Command> commands;
  // The whole script is checked first, including lines up to `from`, so a mistake near the end
  // stops the run before any command has acted.
  ScenarioResult checked = prepare(text, &commands);
  if (checked.code != ScenarioResult::Passed) return checked;
  ScenarioExec ex{*this};
  for (const Command& c : commands) {
    if (c.line <= from) continue;
    ScenarioResult res = ex.exec(c);
    if (res.code != ScenarioResult::Passed) return res;
    if (hooks_.stop && hooks_.stop()) {
      // The code stays Passed; only this line number shows that the run stopped early. Given back
      // as `from`, it continues with the command after it.
      res.stoppedAfter = c.line;
      return res;
    }
  }
  return {};
}

ScenarioResult ScenarioRunner::prepare(std::string_view text, std::vector<Command>* out) {
  ScenarioExec ex{*this};
  std::vector<Command> commands;
  int lineNo = 0;
  size_t pos = 0;
  // The test is <= so that an empty text, or what follows a final newline, is still read as one
  // blank line. At the last line, end is the text's size, and the step past it ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++lineNo;
    std::optional<Command> c;
    std::string error;
    if (!ex.check(text.substr(pos, end - pos), lineNo, c, error))
      return {ScenarioResult::BadScript, lineNo, "line " + std::to_string(lineNo) + ": " + error};
    if (c) commands.push_back(std::move(*c));
    pos = end + 1;
  }
  // Filled only once every line has passed, so a caller never gets part of a script.
  if (out) *out = std::move(commands);
  return {};
}

// The qualified name is needed: inside the class, a bare stateHash would find this member and not
// the free function.
uint64_t ScenarioRunner::stateHash() const { return plat::stateHash(stage_, game_); }

}  // namespace plat
