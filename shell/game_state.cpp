/*
 * Gives every plain state field a text name and drives resets, reads, writes and hashing from that
 * one table. Each row pairs the name with a member pointer held in a variant, and std::visit
 * recovers the member's type, so the text and parse overloads are picked at compile time. Lookups
 * try the state table first, then the flag table, then the read-only special names. A scalar field
 * without a row here would be skipped by all four operations.
 */
#include "shell/game_state.h"

#include <charconv>

namespace escape {

namespace {

using S = GameState;

// The text name is made from the member's own identifier, so the two cannot drift apart. The
// initial value is left out and therefore 0 or false.
#define ESCAPE_GAME_INT(name) {#name, &S::name, Reset::Game},
#define ESCAPE_GAME_BOOL(name) {#name, &S::name, Reset::Game},

// Row order matters to hashState, which mixes the rows as they stand: moving, adding or renaming
// one changes the hash of an otherwise equal state.
const StateField kFields[] = {
    ESCAPE_TAKEN_FLAGS(ESCAPE_GAME_INT)
    ESCAPE_COUNTERS(ESCAPE_GAME_INT)
    ESCAPE_CLUE_FLAGS(ESCAPE_GAME_BOOL)
    ESCAPE_SOLVED_FLAGS(ESCAPE_GAME_BOOL)
    ESCAPE_DOOR_FLAGS(ESCAPE_GAME_BOOL)
    ESCAPE_USED_FLAGS(ESCAPE_GAME_BOOL)
    {"total", &S::total, Reset::Game, 46},
    // inventory and selection
    {"coomonboo", &S::coomonboo, Reset::Game},
    {"abcdefgh", &S::abcdefgh, Reset::Game},
    {"DragClip", &S::DragClip, Reset::Never},
    {"ans", &S::ans, Reset::Game},
    {"valx", &S::valx, Reset::Launch},
    {"valy", &S::valy, Reset::Launch},
    {"i", &S::i, Reset::Game},
    {"a", &S::a, Reset::Game},
    // play clock and score
    {"timerunss", &S::timerunss, Reset::Game},
    {"score", &S::score, Reset::Game},
    {"min", &S::min, Reset::Never},
    {"sec", &S::sec, Reset::Never},
    // control
    {"once", &S::once, Reset::Game},
    {"gametimeStart", &S::gametimeStart, Reset::Launch},
    {"gametimePause", &S::gametimePause, Reset::Launch},
    {"gameStatus", &S::gameStatus, Reset::Launch},
    {"timeCnt", &S::timeCnt, Reset::Launch},
    {"timedeactive", &S::timedeactive, Reset::Launch},
    {"timeback", &S::timeback, Reset::Launch},
    {"adStatus", &S::adStatus, Reset::Never},
    {"hasWifi", &S::hasWifi, Reset::Launch},
    // adverts
    {"adFree", &S::adFree, Reset::Never},
    {"zoneStr", &S::zoneStr, Reset::Never},
    {"RequestFilled", &S::RequestFilled, Reset::Never},
};

const FlagField kMyVar[] = {
    {"Hint_clicked", &MyVar::Hint_clicked}, {"yes_Clicked", &MyVar::yes_Clicked},
    {"no_Clicked", &MyVar::no_Clicked},     {"screenDismiss", &MyVar::screenDismiss},
    {"monopen", &MyVar::monopen},           {"monVal", &MyVar::monVal},
};

// The visitor is compiled for each member type in the variant, so the string case needs its own
// constexpr branch: an int initial value cannot be cast to std::string.
template <class F>
void resetWhere(GameState& s, F wanted) {
  for (const StateField& f : kFields) {
    if (!wanted(f.reset)) continue;
    std::visit(
        [&](auto m) {
          using T = std::remove_reference_t<decltype(s.*m)>;
          if constexpr (std::is_same_v<T, std::string>) s.*m = std::string();
          else s.*m = static_cast<T>(f.initial);
        },
        f.member);
  }
}

std::string text(int v) { return std::to_string(v); }
std::string text(bool v) { return v ? "true" : "false"; }
std::string text(const std::string& v) { return v; }

// The number must fill the whole text: "-5" passes, while "12x", " 5", "+5", an empty text and a
// value too large for int are refused.
bool parse(const std::string& in, int& out) {
  auto [end, ec] = std::from_chars(in.data(), in.data() + in.size(), out);
  return ec == std::errc() && end == in.data() + in.size();
}
bool parse(const std::string& in, bool& out) {
  if (in != "true" && in != "false") return false;
  out = in == "true";
  return true;
}
bool parse(const std::string& in, std::string& out) {
  out = in;
  return true;
}

const StateField* findField(const std::string& name) {
  for (const StateField& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}
const FlagField* findFlag(const std::string& name) {
  for (const FlagField& f : kMyVar)
    if (name == f.name) return &f;
  return nullptr;
}

// A reference never set and one whose clip is gone both read as "none".
std::string clipName(const ClipRef& ref) {
  auto c = ref.lock();
  return c ? c->name() : "none";
}

// The fields that are not plain values, shown for reading only.
bool readSpecial(const GameState& s, const std::string& name, std::string& out) {
  // Joined in bar order with commas; an icon that no longer exists keeps its place, as in
  // "md3,none".
  if (name == "array") {
    out.clear();
    for (const ClipRef& icon : s.array) out += (out.empty() ? "" : ",") + clipName(icon);
    return true;
  }
  if (name == "anothermov") return out = clipName(s.anothermov), true;
  if (name == "dummymovieclip") return out = clipName(s.dummymovieclip), true;
  if (name == "gid") return out = std::to_string(s.gid), true;
  if (name == "tInt") return out = std::to_string(s.tInt), true;
  if (name == "interstitialVideoAd") {
    out = s.interstitialVideoAd ? std::to_string(s.interstitialVideoAd->id) : "none";
    return true;
  }
  return false;
}

}  // namespace

std::span<const StateField> stateFields() { return kFields; }
std::span<const FlagField> myVarFields() { return kMyVar; }

// The icon list has no table row, so it is cleared by hand. The timer handles, the two clip
// references and the advert handle keep their values.
void resetvaribl(GameState& s) {
  resetWhere(s, [](Reset r) { return r == Reset::Game; });
  s.array.clear();
}

void resetAtLaunch(GameState& s) {
  resetWhere(s, [](Reset r) { return r != Reset::Never; });
  s.array.clear();
}

// When no table knows the name, the result is false and `out` is left as it was.
bool readField(const GameState& s, const MyVar& v, const std::string& name, std::string& out) {
  if (const StateField* f = findField(name)) {
    std::visit([&](auto m) { out = text(s.*m); }, f->member);
    return true;
  }
  if (const FlagField* f = findFlag(name)) return out = text(v.*(f->member)), true;
  return readSpecial(s, name, out);
}

bool writeField(GameState& s, MyVar& v, const std::string& name, const std::string& value,
                std::string& error) {
  bool ok = false;
  if (const StateField* f = findField(name)) {
    std::visit([&](auto m) { ok = parse(value, s.*m); }, f->member);
  } else if (const FlagField* f = findFlag(name)) {
    ok = parse(value, v.*(f->member));
  } else {
    std::string ignored;
    // Called only to learn whether the name exists; the text it produces is dropped.
    error = readSpecial(s, name, ignored) ? "the field " + name + " is read-only"
                                          : "no field " + name;
    return false;
  }
  if (!ok) error = "\"" + value + "\" is not a value for " + name;
  return ok;
}

// The "=" and ";" marks keep neighbouring names and values from running together. The timer
// handles gid and tInt are not mixed in, so states differing only in those hash alike.
uint64_t hashState(const GameState& s, const MyVar& v) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over "name=value;" of every field
  auto mix = [&](const std::string& t) {
    for (unsigned char c : t) h = (h ^ c) * 1099511628211ull;
  };
  std::string value;
  for (const StateField& f : kFields) {
    readField(s, v, f.name, value);
    mix(std::string(f.name) + "=" + value + ";");
  }
  for (const FlagField& f : kMyVar) mix(std::string(f.name) + "=" + text(v.*(f.member)) + ";");
  for (const char* special : {"array", "anothermov", "dummymovieclip", "interstitialVideoAd"}) {
    readSpecial(s, special, value);
    mix(std::string(special) + "=" + value + ";");
  }
  return h;
}

}  // namespace escape
