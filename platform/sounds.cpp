#include "platform/sounds.h"

#include <cmath>

#include "platform/art_fields.h"
#include "platform/library.h"

namespace plat {

namespace art {

namespace {

struct WaveName {
  std::string_view name;
  SoundEffect::Wave wave;
};
constexpr WaveName kWaves[] = {{"sine", SoundEffect::Wave::Sine},
                               {"triangle", SoundEffect::Wave::Triangle},
                               {"square", SoundEffect::Wave::Square},
                               {"saw", SoundEffect::Wave::Saw},
                               {"noise", SoundEffect::Wave::Noise}};

std::string shown(double v) {
  std::string t = std::to_string(v);
  t.erase(t.find_last_not_of('0') + 1);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

// A number of the effect within [low, high]; `above` makes the low end open (a decay of 0
// would be no sound at all).
double within(const Value* v, std::string_view key, double fallback, double low, double high, const Where& w,
              bool above = false) {
  const double n = number(v, key, fallback, w);
  if (!(above ? n > low : n >= low) || !(n <= high))
    w.fail(quote(key) + " " + shortDump(*v) + " must be " + (above ? "above " : "from ") + shown(low) +
           (above ? " and at most " : " to ") + shown(high));
  return n;
}

}  // namespace

SoundEffect readSound(const Value& body, const Where& w) {
  checkObject(body, w, "a sound");
  static constexpr std::string_view kNames[] = {"wave", "freq", "to", "attack", "hold", "decay",
                                                "volume", "noise", "lowpass", "notes", "step"};
  const Value* f[std::size(kNames)];
  readFields(body, w, kNames, f);
  SoundEffect e;
  if (f[0]) {
    const std::string_view name = text(f[0], "wave", "", w);
    bool known = false;
    for (const WaveName& k : kWaves)
      if (k.name == name) { e.wave = k.wave; known = true; }
    if (!known) w.fail("\"wave\" " + quote(name) + " must be sine, triangle, square, saw or noise");
  }
  e.freq = within(f[1], "freq", e.freq, kMinHz, kMaxHz, w);
  e.to = within(f[2], "to", e.freq, kMinHz, kMaxHz, w);
  e.attack = within(f[3], "attack", e.attack, 0, kMaxSeconds, w);
  e.hold = within(f[4], "hold", e.hold, 0, kMaxSeconds, w);
  e.decay = within(f[5], "decay", e.decay, 0, kMaxSeconds, w, true);
  e.volume = within(f[6], "volume", e.volume, 0, 1, w, true);
  e.noise = within(f[7], "noise", e.noise, 0, 1, w);
  e.lowpass = within(f[8], "lowpass", e.lowpass, 0, kMaxHz, w);
  if (e.lowpass != 0 && e.lowpass < kMinHz) w.fail("\"lowpass\" " + shortDump(*f[8]) + " must be 0 (none) or from " + shown(kMinHz) + " to " + shown(kMaxHz));
  if (f[9]) {
    const Value& notes = list(f[9], "notes", w);
    if (notes.size() == 0 || notes.size() > kMaxNotes)
      w.fail("\"notes\" must hold 1 to " + std::to_string(kMaxNotes) + " notes, not " + std::to_string(notes.size()));
    e.notes.clear();
    for (const Value& n : notes.items()) e.notes.push_back(within(&n, "notes", 0, -kMaxSemitones, kMaxSemitones, w));
  }
  e.step = within(f[10], "step", e.step, 0, kMaxSeconds, w);
  // Each note's pitch, raised or lowered, stays within the range too.
  for (double n : e.notes) {
    const double shift = std::pow(2.0, n / 12.0);
    for (double hz : {e.freq * shift, e.to * shift})
      if (hz < kMinHz || hz > kMaxHz)
        w.fail("the note " + shown(n) + " takes the pitch to " + shown(std::round(hz)) + " Hz, outside " + shown(kMinHz) +
               " to " + shown(kMaxHz));
  }
  if (e.seconds() > kMaxSeconds)
    w.fail("the sound lasts " + shown(e.seconds()) + " s: at most " + shown(kMaxSeconds) + " s");
  return e;
}

}  // namespace art

const std::vector<float>& SoundBank::samples(const std::string& name) {
  auto it = rendered_.find(name);
  if (it != rendered_.end()) return it->second;
  const SoundEffect* effect = library_.findSound(name);
  return rendered_.emplace(name, effect ? renderSound(*effect) : std::vector<float>{}).first->second;
}

bool SoundBank::play(const std::string& name) {
  if (!on_) return false;
  const std::vector<float>& pcm = samples(name);
  if (pcm.empty()) return false;
  device_.playSound(name, pcm, kSoundRate);
  return true;
}

void SoundBank::setOn(bool on) {
  if (on_ && !on) device_.stopAllSound();
  on_ = on;
}

}  // namespace plat
