/*
 * Turns the description of a sound effect into a range-checked SoundEffect, and plays effects by
 * name. readSound reports bad input through the Where it is given. SoundBank finds an effect in
 * the library, renders it at first use and keeps the samples, so samples() and play() share one
 * cache, filled by entry(). The on/off switch gates play() alone: samples() still renders while
 * the sound is off.
 */
#include "platform/sounds.h"

#include "platform/art_fields.h"
#include "platform/library.h"

namespace plat {

namespace art {

namespace {

constexpr std::string_view kWaves[] = {"sine", "triangle", "square", "saw", "noise"};  // in Wave's order

// A number of the effect within [low, high]; `above` makes the low end open (a decay of 0
// would be no sound at all).
double within(const Value* v, std::string_view key, double fallback, int low, int high, const Where& w,
              bool above = false) {
  const double n = number(v, key, fallback, w);
  // Written as negated comparisons so that a NaN fails too. The fallback is checked as well and
  // must lie in range, because the message dereferences `v`.
  if (!(above ? n > low : n >= low) || !(n <= high))
    w.fail(quote(key) + " " + shortDump(*v) + " must be " + (above ? "above " : "from ") + std::to_string(low) +
           (above ? " and at most " : " to ") + std::to_string(high));
  return n;
}

}  // namespace

SoundEffect readSound(const Value& body, const Where& w) {
  checkObject(body, w, "a sound");
  static constexpr std::string_view kNames[] = {"wave", "freq", "to", "attack", "hold", "decay",
                                                "volume", "noise", "lowpass", "notes", "step"};
  // f[i] belongs to kNames[i], so a new name goes at the end or the indices below shift.
  const Value* f[std::size(kNames)];
  readFields(body, w, kNames, f);
  SoundEffect e;
  if (f[0]) {
    const std::string_view name = text(f[0], "wave", "", w);
    size_t i = 0;
    while (i < std::size(kWaves) && kWaves[i] != name) ++i;
    if (i == std::size(kWaves)) w.fail("\"wave\" " + quote(name) + " must be sine, triangle, square, saw or noise");
    e.wave = static_cast<SoundEffect::Wave>(i);
  }
  e.freq = within(f[1], "freq", e.freq, kMinHz, kMaxHz, w);
  // Without "to" the pitch stays at "freq", which therefore has to be read first.
  e.to = within(f[2], "to", e.freq, kMinHz, kMaxHz, w);
  e.attack = within(f[3], "attack", e.attack, 0, kMaxSeconds, w);
  e.hold = within(f[4], "hold", e.hold, 0, kMaxSeconds, w);
  e.decay = within(f[5], "decay", e.decay, 0, kMaxSeconds, w, true);
  e.volume = within(f[6], "volume", e.volume, 0, 1, w, true);
  e.noise = within(f[7], "noise", e.noise, 0, 1, w);
  e.lowpass = within(f[8], "lowpass", e.lowpass, 0, kMaxHz, w);
  if (f[9]) {
    const Value& notes = list(f[9], "notes", w);
    if (notes.size() == 0 || notes.size() > size_t(kMaxNotes))
      w.fail("\"notes\" must hold 1 to " + std::to_string(kMaxNotes) + " notes, not " + std::to_string(notes.size()));
    e.notes.clear();
    for (const Value& n : notes.items()) {
      const double semitones = within(&n, "notes", 0, -kMaxSemitones, kMaxSemitones, w);
      // The range check above keeps the cast within int. 2.5 becomes 2, differs and is refused.
      if (semitones != static_cast<int>(semitones)) w.fail("\"notes\" " + shortDump(n) + " must be a whole number of semitones");
      e.notes.push_back(static_cast<int>(semitones));
    }
  }
  e.step = within(f[10], "step", e.step, 0, kMaxSeconds, w);
  // Each note's pitch, raised or lowered, stays within the range too.
  for (int n : e.notes)
    for (double hz : {e.freq, e.to})
      if (hz * semitoneRatio(n) < kMinHz || hz * semitoneRatio(n) > kMaxHz)
        w.fail("the note " + std::to_string(n) + " takes the pitch outside " + std::to_string(kMinHz) + " to " +
               std::to_string(kMaxHz) + " Hz");
  // The limits above hold for single fields; together they can still add up to more.
  if (e.seconds() > kMaxSeconds)
    w.fail("the sound lasts longer than " + std::to_string(kMaxSeconds) + " s");
  return e;
}

}  // namespace art

const std::vector<float>& SoundBank::samples(std::string_view name) { return entry(name)->second; }

SoundBank::Rendered::iterator SoundBank::entry(std::string_view name) {
  auto it = rendered_.find(name);
  if (it != rendered_.end()) return it;
  std::string key(name);
  const SoundEffect* effect = library_.findSound(key);
  // An unknown name is stored with no samples, so play() returns false for it and the library is
  // not asked again.
  return rendered_.emplace(std::move(key), effect ? renderSound(*effect) : std::vector<float>{}).first;
}

bool SoundBank::play(std::string_view name) {
  if (!on_) return false;
  auto it = entry(name);
  if (it->second.empty()) return false;
  device_.playSound(it->first, it->second, kSoundRate);
  return true;
}

void SoundBank::setOn(bool on) {
  // Only the change from on to off stops what is playing.
  if (on_ && !on) device_.stopAllSound();
  on_ = on;
}

}  // namespace plat
