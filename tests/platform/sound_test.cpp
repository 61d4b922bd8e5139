// The synthesiser, the sounds of the art, the bank that plays them and the scenario verbs that
// hear them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "platform/sounds.h"
#include "tests/platform/inline_stage.h"

namespace plat {
namespace {

// Follows sound from synthesis to the scenario verbs. The Synth tests render a SoundEffect to
// float samples and judge them by measures such as length, peak, sign changes and steepest step,
// so no stored waveform is needed. The Sounds tests load JSON through Library::load, first for its
// error texts and then for the values it reads. The last two join a stage, a bank and a runner in
// Heard: what the bank plays reaches a scripted device, whose record the tests read directly or
// question through script lines.
float peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

// Sign changes in [from, to): twice the pitch of a tone over that stretch.
int crossings(const std::vector<float>& v, size_t from, size_t to) {
  int n = 0;
  // Zero counts as positive, so a tone that only touches zero from above adds nothing. Starting at
  // from + 1 keeps the look back inside the stretch.
  for (size_t i = from + 1; i < to; ++i) n += (v[i - 1] < 0) != (v[i] < 0);
  return n;
}

TEST(Synth, AnEffectIsItsLengthQuietUnderItsVolumeAndTheSameEachTime) {
  SoundEffect e;
  e.wave = SoundEffect::Wave::Triangle;
  e.freq = 500;
  e.attack = 0.01;
  e.hold = 0.02;
  e.decay = 0.07;
  e.volume = 0.25;
  std::vector<float> pcm = renderSound(e);
  // Attack, hold and decay add up to 0.01 + 0.02 + 0.07 = 0.1 s, and a part sample at the end is
  // rounded up to a whole one.
  EXPECT_EQ(pcm.size(), size_t(std::ceil(0.1 * kSoundRate)));
  EXPECT_LE(peak(pcm), 0.25f + 1e-6f);
  EXPECT_GT(peak(pcm), 0.2f) << "the hold reaches the volume";
  EXPECT_NEAR(pcm.back(), 0, 1e-3) << "the decay ends in silence, no click";
  EXPECT_NEAR(pcm.front(), 0, 1e-6) << "and the attack starts from it";
  EXPECT_EQ(pcm, renderSound(e));

  // Only the wave changes here, so the difference from pcm below can come from nothing else.
  e.wave = SoundEffect::Wave::Noise;
  EXPECT_EQ(renderSound(e), renderSound(e)) << "the noise is a fixed sequence";
  EXPECT_NE(renderSound(e), pcm);
}

TEST(Synth, PitchSweepsNotesAndFilterShapeTheSound) {
  SoundEffect e;
  e.freq = 400;
  e.to = 1600;
  e.attack = 0;
  e.hold = 1;
  e.decay = 0.01;
  std::vector<float> sweep = renderSound(e);
  const size_t tenth = kSoundRate / 10;
  // The windows cover 0.81 to 0.91 s and 0 to 0.1 s of a 1.01 s sound. Neither sits at an end
  // pitch throughout, so the bound is 3 and not the full 1600 / 400 = 4.
  EXPECT_GT(crossings(sweep, sweep.size() - 2 * tenth, sweep.size() - tenth),
            3 * crossings(sweep, 0, tenth)) << "the pitch rises about four times over the note";

  SoundEffect chord = e;
  // Ending on the starting pitch removes the sweep, which leaves the notes as the only change of
  // pitch.
  chord.to = chord.freq;
  chord.notes = {0, 12};
  chord.step = 0.5;
  std::vector<float> two = renderSound(chord);
  // The second note starts at 0.5 s and lasts 1 + 0.01 s, which gives 1.51 s.
  EXPECT_NEAR(double(two.size()) / kSoundRate, 1.51, 0.001) << "the second note starts half a second on";
  const size_t late = two.size() - kSoundRate / 4;
  // The late window is 1.16 to 1.26 s, after the first note's end at 1.01 s, so it holds 800 Hz
  // alone: about 160 crossings. The early one, 0.1 to 0.2 s, comes before the second note and
  // holds 400 Hz: about 80. The 3 allows for where the window edges fall in a wave.
  EXPECT_NEAR(crossings(two, late - tenth, late), 2 * crossings(two, tenth, 2 * tenth), 3)
      << "an octave up once the first note has ended";
  EXPECT_DOUBLE_EQ(semitoneRatio(12), 2.0);
  EXPECT_NEAR(semitoneRatio(-7), 1 / 1.4983070768766815, 1e-12);

  SoundEffect harsh = chord;
  harsh.notes = {0};
  harsh.wave = SoundEffect::Wave::Square;
  SoundEffect soft = harsh;
  soft.lowpass = 300;
  // The largest jump between neighbouring samples. A square wave makes its jump almost at once,
  // while a filtered one spreads it over many samples.
  auto steepest = [](const std::vector<float>& v) {
    float d = 0;
    for (size_t i = 1; i < v.size(); ++i) d = std::max(d, std::fabs(v[i] - v[i - 1]));
    return d;
  };
  EXPECT_LT(steepest(renderSound(soft)), 0.25f * steepest(renderSound(harsh))) << "the low-pass takes the edges off";
}

TEST(Synth, TheWavFileHoldsTheSamplesAs16BitMono) {
  const std::vector<float> pcm = {0.f, 0.5f, -1.f, 2.f};
  const std::string wav = wavFile(pcm, 8000);
  // A 44-byte header, then four samples of two bytes.
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, wav.data() + at, 4); return v; };
  auto i16 = [&](size_t at) { int16_t v; std::memcpy(&v, wav.data() + at, 2); return v; };
  // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
  EXPECT_EQ(u32(4), 44u);
  EXPECT_EQ(i16(22), 1) << "mono";
  EXPECT_EQ(u32(24), 8000u);
  EXPECT_EQ(i16(34), 16);
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(i16(44), 0);
  // Full scale is 32767, so 0.5 gives 16383.5, which rounds up, and -1 gives -32767 rather than
  // -32768.
  EXPECT_EQ(i16(46), 16384);
  EXPECT_EQ(i16(48), -32767);
  EXPECT_EQ(i16(50), 32767) << "past full scale is clamped";
}

std::string library(const std::string& sounds) { return R"({"sounds": )" + sounds + "}"; }

TEST(Sounds, TheArtNamesEveryFaultOfASound) {
  struct Case { const char* sounds; const char* message; };
  const Case cases[] = {
      {R"({"a": []})", R"(s.json: sound "a": must be a sound)"},
      {R"({"a": {"wav": "sine"}})", R"(s.json: sound "a": unknown key "wav")"},
      {R"({"a": {"wave": "hum"}})", R"(s.json: sound "a": "wave" "hum" must be sine, triangle, square, saw or noise)"},
      {R"({"a": {"freq": 12000}})", R"(s.json: sound "a": "freq" 12000 must be from 20 to 10000)"},
      {R"({"a": {"freq": "high"}})", R"(s.json: sound "a": "freq" must be a number)"},
      {R"({"a": {"decay": 0}})", R"(s.json: sound "a": "decay" 0 must be above 0 and at most 3)"},
      {R"({"a": {"volume": 1.5}})", R"(s.json: sound "a": "volume" 1.5 must be above 0 and at most 1)"},
      {R"({"a": {"noise": -0.1}})", R"(s.json: sound "a": "noise" -0.1 must be from 0 to 1)"},
      {R"({"a": {"notes": []}})", R"(s.json: sound "a": "notes" must hold 1 to 16 notes, not 0)"},
      {R"({"a": {"notes": [0, 3.5]}})", R"(s.json: sound "a": "notes" 3.5 must be a whole number of semitones)"},
      {R"({"a": {"freq": 5000, "notes": [0, 12]}})", R"(s.json: sound "a": the note 12 takes the pitch outside 20 to 10000 Hz)"},
      {R"({"a": {"hold": 2, "decay": 2}})", R"(s.json: sound "a": the sound lasts longer than 3 s)"},
      {R"({"a": {"notes": [0, 0, 0], "step": 1.5}})", R"(s.json: sound "a": the sound lasts longer than 3 s)"},
      {R"({"": {}})", R"(s.json: sound "": a sound needs a name)"},
      {R"([1])", R"(s.json: "sounds": must be a map of sounds by name)"},
  };
  for (const Case& c : cases) {
    Library::Result r = Library::load({{"s.json", library(c.sounds)}});
    EXPECT_FALSE(r.library) << c.sounds;
    // Only the start of the error is compared, so a message may go on after the part listed.
    EXPECT_EQ(r.error.substr(0, std::strlen(c.message)), c.message) << c.sounds;
  }
  // Each file is valid alone; the fault is the shared name, reported against the later file.
  Library::Result twice = Library::load({{"a.json", library(R"({"x": {}})")}, {"b.json", library(R"({"x": {}})")}});
  EXPECT_EQ(twice.error, R"(b.json: sound "x": the sound name is already used in a.json)");
}

TEST(Sounds, ASoundReadsItsNumbersAndDefaults) {
  Library::Result r = Library::load({{"s.json", library(R"({
      "knock": {"wave": "saw", "freq": 300, "to": 150, "attack": 0.01, "hold": 0.02, "decay": 0.2,
                "volume": 0.3, "noise": 0.25, "lowpass": 900, "notes": [0, -5], "step": 0.1},
      "plain": {}})")}});
  ASSERT_TRUE(r.library) << r.error;
  const SoundEffect* k = r.library->findSound("knock");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->wave, SoundEffect::Wave::Saw);
  EXPECT_EQ(k->to, 150);
  EXPECT_EQ(k->notes, (std::vector<int>{0, -5}));
  // The last note starts one step in, at 0.1 s, and lasts 0.01 + 0.02 + 0.2 = 0.23 s.
  EXPECT_DOUBLE_EQ(k->seconds(), 0.1 + 0.23);
  const SoundEffect* p = r.library->findSound("plain");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->to, p->freq) << "no sweep unless asked";
  EXPECT_FALSE(r.library->findSound("knocks"));
}

// A library with two sounds and a clip, the bank over a scripted device, and a runner.
struct Heard {
  std::unique_ptr<Stage> stage = test::inlineStage(R"({
      "classes": {"Main": {}},
      "sounds": {"short": {"decay": 0.1}, "long": {"hold": 0.5, "decay": 0.1}}})");
  ScriptedServices services;
  // The bank is built from the stage's library and the services' device, so both must be declared
  // above it; members are also destroyed in reverse order, the bank before either.
  SoundBank bank{stage->library(), *services.services().device};
  ScenarioRunner runner{*stage, nullptr, services};
  Heard() { EXPECT_TRUE(stage->start()); }
  // An empty message means that the script passed. Tests that need the result code call the runner
  // directly.
  std::string run(const std::string& text) { return runner.run(text).message; }
};

TEST(Sounds, TheBankPlaysByNameAndSwitchedOffPlaysNothingAndStopsWhatPlays) {
  Heard h;
  EXPECT_TRUE(h.bank.play("short"));
  EXPECT_FALSE(h.bank.play("nothing")) << "a name the art lacks is silent";
  // The art gives 0.5 + 0.1 s; the other 0.005 s is the attack of a sound that names none. Asking
  // for samples plays nothing, as the single recorded sound below shows.
  EXPECT_EQ(h.bank.samples("long").size(), size_t(std::ceil(0.605 * kSoundRate)));
  h.bank.setOn(false);
  EXPECT_FALSE(h.bank.play("short"));
  h.bank.setOn(true);
  const auto& calls = h.services.calls();
  // The play refused while the bank was off never reached the device.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "playSound short"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopAllSound"), 1) << "switching off stops what plays";
  EXPECT_EQ(h.services.sounds().size(), 1u);
}

TEST(Sounds, ScenariosHearWhatBeganAndWhatStillPlays) {
  Heard h;
  // The callbacks run while later scripts wait, and time carries over from one run to the next:
  // the waits end at about 40, 240, 260 and 760 ms.
  h.stage->after(100, [&h] { h.bank.play("long"); });
  h.stage->after(200, [&h] { h.bank.play("short"); });
  EXPECT_EQ(h.run("expect-no-sound"), "");
  EXPECT_EQ(h.run("wait 40\nexpect-sound long"), "line 2: expected the sound \"long\", found none");
  // One run of sound lines checks one span; the next command starts a new one.
  EXPECT_EQ(h.run("wait 200\nexpect-sound long\nexpect-sound short"), "");
  // Nothing new began in these 20 ms, yet a sound begun earlier and still playing also fails the
  // line. The long one runs from about 100 to 705 ms, so it has ended by the next check.
  EXPECT_EQ(h.run("wait 20\nexpect-no-sound"), "line 2: expected no sound, found long, short still playing");
  EXPECT_EQ(h.run("wait 500\nexpect-no-sound"), "");
  h.stage->after(10, [&h] { h.bank.play("long"); });
  EXPECT_EQ(h.run("wait 40\nexpect-sound short"), "line 2: expected the sound \"short\", found long");
  // The background stops it and plays nothing until the foreground.
  h.stage->after(10, [&h] { h.bank.play("short"); });
  // The long sound begun just above is still playing when the background comes. The second check
  // shows that returning to the foreground neither resumes it nor plays the short one late.
  EXPECT_EQ(h.run("background\nwait 40\nexpect-no-sound\nforeground\nexpect-no-sound"), "");
  // The first verb needs a name and the second takes none; either mistake is a bad script, not a
  // failed expectation.
  EXPECT_EQ(h.runner.run("expect-sound").code, ScenarioResult::BadScript);
  EXPECT_EQ(h.runner.run("expect-no-sound now").code, ScenarioResult::BadScript);
}

}  // namespace
}  // namespace plat
