/*
 * Turns the command words into an Options by table lookup. The first word picks a verb row, which
 * fixes how many operands must follow; each later word starting with "--" picks an option row,
 * which says whether the verb takes it and whether a value follows, and whose apply writes the
 * result into Options. The remaining words gather as operands and are counted last. Parsing stops
 * at the first refusal with a message in error, leaving Options partly filled, so a caller should
 * use it only after true.
 */
#include "apps/cli/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

namespace cli {

const char* const kUsage =
    "usage: escape-room run SCENARIO [--print-hash] [--record LOG] [--scale S]\n"
    "       escape-room replay LOG [--print-hash]     LOG: a run's --record, or a saved game's record\n"
    "       escape-room render CLASS FRAME|LABEL OUT.png [--scale S]\n"
    "       escape-room gallery DIR [--scale S]\n"
    "       escape-room monkey [--seed S] [--games N] [--events N] [--out FILE]\n"
    "options: --art DIR       the clip library (default: the game's art)\n"
    "         --root CLASS    play a bare clip library with CLASS as the main timeline (no game)\n"
    "         --arch ARM|x86  the device's processor (default ARM)\n"
    "         --store FILE    keep each store NAME in the file FILE.NAME (default: in memory)\n"
    "         --no-ads --no-video --no-push --no-rating --no-network   services the device lacks\n"
    "         --verbose       debug console lines and service calls on stderr\n"
    "monkey:  plays N seeded random games of about --events steps each (default 1 game, 1000),\n"
    "         checks the game's invariants after every step and writes the shortest scenario\n"
    "         that breaks one to --out (default monkey-failure.scn)\n";

namespace {

// The operand count is exact, not a minimum: render takes three, monkey none.
struct VerbRow { const char* name; size_t operands; };
const VerbRow kVerbs[] = {{"run", 1}, {"replay", 1}, {"render", 3}, {"gallery", 1}, {"monkey", 0}};

// A whole number from 0 to `most` for an option.
bool count(const std::string& option, const std::string& v, uint64_t most, uint64_t& out, std::string& e) {
  // from_chars reads no sign or leading blank for an unsigned type, so "-1" and " 5" fail at once,
  // as does an empty value. "12x" reads 12 but ends before the last character, and a number past
  // 64 bits sets ec; both are refused too. out keeps its default unless the whole text passes.
  uint64_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n > most) {
    e = option + " takes a whole number from 0 to " + std::to_string(most) + ", not \"" + v + "\"";
    return false;
  }
  out = n;
  return true;
}

// One row per option: which verbs take it, and what it does with its value (if it takes one).
struct OptionRow {
  const char* name;
  bool takesValue;
  const char* verbs;  // the verbs it applies to, space separated; null: every verb
  // Gets an empty value when takesValue is false. It must fill error before returning false, since
  // parseOptions passes that result on without adding a message.
  std::function<bool(Options&, const std::string& value, std::string& error)> apply;
};

// Returns true so that a flag's row can return the call directly as its success.
bool setFlag(bool Options::*field, bool value, Options& o) { o.*field = value; return true; }

// Built on the first call and kept until the program ends, so the row pointers parseOptions takes
// stay valid.
const std::vector<OptionRow>& optionRows() {
  static const std::vector<OptionRow> rows = {
    {"--print-hash", false, "run replay", [](Options& o, const std::string&, std::string&) { return setFlag(&Options::printHash, true, o); }},
    {"--record", true, "run", [](Options& o, const std::string& v, std::string&) { o.record = v; return true; }},
    {"--art", true, nullptr, [](Options& o, const std::string& v, std::string&) { o.art = v; return true; }},
    {"--root", true, nullptr, [](Options& o, const std::string& v, std::string&) { o.root = v; return true; }},
    {"--seed", true, "monkey", [](Options& o, const std::string& v, std::string& e) { return count("--seed", v, UINT64_MAX, o.seed, e); }},
    {"--games", true, "monkey", [](Options& o, const std::string& v, std::string& e) { return count("--games", v, 100000000, o.games, e); }},
    {"--events", true, "monkey", [](Options& o, const std::string& v, std::string& e) { return count("--events", v, 100000000, o.events, e); }},
    {"--out", true, "monkey", [](Options& o, const std::string& v, std::string&) { o.out = v; return true; }},
    {"--store", true, "run replay", [](Options& o, const std::string& v, std::string&) { o.store = v; return true; }},
    {"--arch", true, nullptr, [](Options& o, const std::string& v, std::string& e) {
       if (v != "ARM" && v != "x86") { e = "--arch takes ARM or x86, not \"" + v + "\""; return false; }
       o.support.architecture = v; return true; }},
    {"--scale", true, "run render gallery", [](Options& o, const std::string& v, std::string& e) {
       double s = 0;
       auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
       // from_chars also accepts "inf" and "nan". A NaN would slip through both comparisons, since
       // each is false for it, so isfinite has to catch it.
       if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) || s <= 0 || s > 16) {
         e = "--scale takes a number above 0 and at most 16, not \"" + v + "\""; return false;
       }
       o.scale = s; return true; }},
    {"--no-ads", false, nullptr, [](Options& o, const std::string&, std::string&) { o.support.ads = false; return true; }},
    {"--no-video", false, nullptr, [](Options& o, const std::string&, std::string&) { o.support.video = false; return true; }},
    {"--no-push", false, nullptr, [](Options& o, const std::string&, std::string&) { o.support.push = false; return true; }},
    {"--no-rating", false, nullptr, [](Options& o, const std::string&, std::string&) { o.support.rating = false; return true; }},
    {"--no-network", false, nullptr, [](Options& o, const std::string&, std::string&) { o.support.network = false; return true; }},
    {"--verbose", false, nullptr, [](Options& o, const std::string&, std::string&) { return setFlag(&Options::verbose, true, o); }},
  };
  return rows;
}

// Spaces are put around both the list and the verb so that only whole words match: in " run replay
// " the verb "run" is found, while a verb "play" would not match inside "replay".
bool appliesTo(const OptionRow& row, const std::string& verb) {
  if (!row.verbs) return true;
  std::string list = std::string(" ") + row.verbs + " ";
  return list.find(" " + verb + " ") != std::string::npos;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& argv, Options& out, std::string& error) {
  if (argv.empty()) { error = "no command given"; return false; }
  // Operands are appended and fields not named keep their values, so out should come in freshly
  // constructed.
  out.verb = argv[0];
  const VerbRow* verb = nullptr;
  for (const VerbRow& v : kVerbs)
    if (out.verb == v.name) verb = &v;
  if (!verb) { error = "unknown command \"" + out.verb + "\""; return false; }

  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // Only two leading dashes mark an option: "-" and "-x" count as operands, while a bare "--"
    // goes on to be refused as unknown.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) { out.operands.push_back(arg); continue; }
    const OptionRow* row = nullptr;
    for (const OptionRow& r : optionRows())
      if (arg == r.name) row = &r;
    if (!row) { error = "unknown option " + arg; return false; }
    // Checked before the value is taken, so "run x --seed" complains that --seed does not apply
    // rather than that its value is missing.
    if (!appliesTo(*row, out.verb)) { error = arg + " does not apply to " + out.verb; return false; }
    std::string value;
    if (row->takesValue) {
      if (i + 1 >= argv.size()) { error = arg + " needs a value"; return false; }
      // The next word is taken whatever it looks like, so "--out --seed" names a file "--seed".
      // Advancing i keeps the loop from reading the value again as an operand or option. When a
      // value option is repeated, the last one wins.
      value = argv[++i];
    }
    if (!row->apply(out, value, error)) return false;
  }
  // Counted only after the loop because operands and options may be mixed in any order.
  if (out.operands.size() != verb->operands) {
    error = out.verb + " takes " + std::to_string(verb->operands) + " operand" +
            (verb->operands == 1 ? "" : "s") + ", found " + std::to_string(out.operands.size());
    return false;
  }
  return true;
}

}  // namespace cli
