// The sound effects of the art and their playing by name.
//
// Any art file may hold "sounds": { "NAME": EFFECT, ... } beside its drawings and classes
// (platform/library.h); the names are one set across the files. EFFECT holds the numbers of
// platform/synth.h, each optional:
//
//   { "wave": "sine"|"triangle"|"square"|"saw"|"noise", "freq": HZ, "to": HZ,
//     "attack": S, "hold": S, "decay": S, "volume": 0..1, "noise": 0..1, "lowpass": HZ,
//     "notes": [SEMITONES, ...], "step": S }            (whole semitones)
//
// "to" defaults to "freq" (no sweep). Every effect is checked when the art loads, and a fault
// stops the load with one message naming the file, the sound and the field, like every fault
// of the art: pitches from kMinHz to kMaxHz (below half the sample rate, so nothing folds
// back), a volume above 0 and at most 1, a decay above 0, at most kMaxNotes notes of at most
// kMaxSemitones either way, and the whole effect at most kMaxSeconds long (a sound of the game
// is short).
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art_value.h"
#include "platform/services.h"
#include "platform/synth.h"

namespace plat {

class Library;

namespace art {
class Where;
inline constexpr int kMinHz = 20, kMaxHz = 10000, kMaxSeconds = 3, kMaxSemitones = 48, kMaxNotes = 16;
// One effect of a "sounds" map (the loader checks the names).
SoundEffect readSound(const Value& body, const Where& w);
}  // namespace art

// The library's effects played on a device by name, each rendered at its first play and kept.
// Switched off, it plays nothing, and switching it off stops what plays.
class SoundBank {
 public:
  SoundBank(const Library& library, Device& device) : library_(library), device_(device) {}
  // False when the bank is off or the library has no such effect.
  bool play(std::string_view name);
  void setOn(bool on);
  bool on() const { return on_; }
  // The samples of an effect (empty for a name the library lacks).
  const std::vector<float>& samples(std::string_view name);

 private:
  using Rendered = std::map<std::string, std::vector<float>, std::less<>>;
  Rendered::iterator entry(std::string_view name);  // rendered at the first asking
  const Library& library_;
  Device& device_;
  bool on_ = true;
  Rendered rendered_;
};

}  // namespace plat
