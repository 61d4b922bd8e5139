/*
 * Turns a SoundEffect into samples and packs samples into a WAV file. renderSound sizes one buffer
 * of doubles for the whole effect, addNote adds each note into it, and the sum is clamped as it
 * becomes floats. Within a note, each sample goes from oscillator through noise mix, low-pass and
 * envelope. Phase, filter and noise state start afresh with each note, so notes share only the
 * buffer.
 */
#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

// The noise generator: a fixed linear congruential sequence, the same on every machine.
struct Noise {
  uint32_t state = 0x2545F491u;
  double next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits give 0 to just under 2 after the division, so 1 itself is never reached.
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;  // -1 .. 1
  }
};

double oscillator(SoundEffect::Wave wave, double phase) {  // phase in cycles, 0 .. 1
  switch (wave) {
    case SoundEffect::Wave::Sine: return std::sin(2 * std::numbers::pi * phase);
    case SoundEffect::Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case SoundEffect::Wave::Square: return phase < 0.5 ? 1 : -1;
    case SoundEffect::Wave::Saw: return 2 * phase - 1;
    case SoundEffect::Wave::Noise: return 0;
  }
  return 0;
}

// A zero attack or decay is never divided by, since its comparison settles the case first. Halfway
// through the decay the level is 0.5 squared, 0.25.
double envelope(const SoundEffect& e, double t) {
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.hold) return 1;
  t -= e.hold;
  if (t >= e.decay) return 0;
  const double left = 1 - t / e.decay;
  return left * left;
}

// One note added into `out` from sample `start`.
void addNote(const SoundEffect& e, int semitones, size_t start, int rate, std::vector<double>& out) {
  const double shift = semitoneRatio(semitones);
  const size_t length = static_cast<size_t>(std::ceil(e.noteSeconds() * rate));
  const double rc = 2 * std::numbers::pi * e.lowpass / rate;
  // An alpha of 1 makes `filtered` equal `raw`, which turns the filter off.
  const double alpha = e.lowpass > 0 ? rc / (rc + 1) : 1;
  const double noiseMix = e.wave == SoundEffect::Wave::Noise ? 1 : e.noise;
  Noise noise;
  double phase = 0, filtered = 0;
  // Start and length are rounded separately, so a last note may reach past the buffer; the second
  // test cuts it there.
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = shift * (e.freq + (e.to - e.freq) * t / e.noteSeconds());
    const double tone = oscillator(e.wave, phase);
    // Summing the phase step by step keeps the wave continuous while the pitch glides; dropping
    // whole cycles keeps it in the range oscillator expects.
    phase += hz / rate;
    phase -= std::floor(phase);
    const double raw = (1 - noiseMix) * tone + noiseMix * noise.next();
    filtered += alpha * (raw - filtered);
    out[start + i] += e.volume * envelope(e, t) * filtered;
  }
}

void putLittle(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

double semitoneRatio(int semitones) {
  constexpr double kSemitone = 1.0594630943592953;  // the twelfth root of 2
  double r = 1;
  for (int i = 0; i < semitones; ++i) r *= kSemitone;
  for (int i = 0; i > semitones; --i) r /= kSemitone;
  return r;
}

std::vector<float> renderSound(const SoundEffect& e, int rate) {
  const size_t total = static_cast<size_t>(std::ceil(e.seconds() * rate));
  std::vector<double> mix(total, 0.0);
  for (size_t n = 0; n < e.notes.size(); ++n)
    addNote(e, e.notes[n], static_cast<size_t>(std::llround(e.step * static_cast<double>(n) * rate)), rate, mix);
  std::vector<float> out(total);
  std::transform(mix.begin(), mix.end(), out.begin(),
                 [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); });
  return out;
}

std::string wavFile(std::span<const float> samples, int rate) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 100 samples make 200 data bytes and a size of 236.
  putLittle(out, 36 + data, 4);
  out += "WAVEfmt ";
  putLittle(out, 16, 4);         // the format block's size
  putLittle(out, 1, 2);          // PCM
  putLittle(out, 1, 2);          // mono
  putLittle(out, static_cast<uint32_t>(rate), 4);
  putLittle(out, static_cast<uint32_t>(rate) * 2, 4);  // bytes a second
  putLittle(out, 2, 2);          // bytes a sample
  putLittle(out, 16, 2);         // bits a sample
  out += "data";
  putLittle(out, data, 4);
  for (float s : samples) {
    // Scaling by 32767 both ways keeps 1.0 within 16 bits; -1.0 becomes -32767.
    const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
    putLittle(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
  }
  return out;
}

}  // namespace plat
