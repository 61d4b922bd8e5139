// The sound synthesiser: every effect is made from a few numbers, the same samples on every
// front end. An effect is one voice, or a short run of notes of that voice:
//
//   oscillator  a waveform (sine, triangle, square, saw, or noise alone) whose pitch glides
//               from `freq` to `to` over each note (a straight sweep in Hz)
//   noise       white noise mixed in, 0 (none) to 1 (noise only); the noise is made by a fixed
//               generator, so an effect always renders the same samples
//   envelope    linear rise over `attack`, full for `hold`, then a fall to silence over `decay`
//               (the fall is a square curve: quick at first, soft at the end)
//   filter      a one-pole (RC) low-pass at `lowpass` Hz (0: none), to take the edge off
//   notes       pitches in whole semitones above `freq` (or below), one note each `step`
//               seconds, each with the whole envelope (overlapping notes add up)
//   volume      the peak of one note, 0 to 1 of full scale
//
// The samples are mono floats in -1 .. 1 at kSoundRate; rendering clamps what overlapping notes
// would push past full scale.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

inline constexpr int kSoundRate = 22050;

struct SoundEffect {
  enum class Wave { Sine, Triangle, Square, Saw, Noise };
  Wave wave = Wave::Sine;
  double freq = 440;   // Hz at the start of each note
  double to = 440;     // Hz at its end (the same: no sweep)
  double attack = 0.005, hold = 0, decay = 0.1;  // seconds
  double volume = 0.2;
  double noise = 0;
  double lowpass = 0;  // Hz; 0: no filter
  std::vector<int> notes{0};  // semitones above freq, one note each
  double step = 0;     // seconds between the starts of two notes

  double noteSeconds() const { return attack + hold + decay; }
  double seconds() const { return step * static_cast<double>(notes.size() - 1) + noteSeconds(); }
};

// The ratio of frequencies `semitones` apart (2 for 12).
double semitoneRatio(int semitones);

// The effect's samples at `rate` (kSoundRate unless a test asks otherwise).
std::vector<float> renderSound(const SoundEffect& effect, int rate = kSoundRate);

// A WAV file (16-bit mono PCM) holding the samples.
std::string wavFile(std::span<const float> samples, int rate = kSoundRate);

}  // namespace plat
