// The sounds of play as the game asks for them: every moment's effect is in the art, and the
// pause overlay's switch turns them off and on, remembered in a store of its own.
#include <map>
#include <set>

#include "shell/sound_cues.h"
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

TEST(ShellSound, EveryMomentHasItsEffectInTheArtAndEveryEffectAMoment) {
  std::set<std::string> used;
  int row = 0;
  for (const CueRow& c : cueTable()) {
    EXPECT_EQ(static_cast<int>(c.cue), row++) << c.effect << ": the rows follow the moments";
    EXPECT_TRUE(testing::artLibrary()->findSound(c.effect)) << c.effect;
    used.insert(c.effect);
  }
  for (const auto& [name, effect] : testing::artLibrary()->sounds()) {
    EXPECT_TRUE(used.count(name)) << name << " is made by no moment";
    EXPECT_LE(effect.seconds(), 1.6) << name << ": short";
    EXPECT_LE(effect.volume, 0.3) << name << ": quiet";
  }
}

// Stores by name, kept for the test to read; `soundOn` is what the sound store holds at launch.
struct Stores {
  std::map<std::string, plat::MemoryStore*> byName;
  std::optional<std::string> soundOn;
  std::function<void(plat::Stage&, plat::Services&)> binding() {
    return [this](plat::Stage&, plat::Services& s) {
      s.openStore = [this](const std::string& name) {
        auto st = std::make_unique<plat::MemoryStore>();
        if (name == "sound" && soundOn) st->set("soundOn", *soundOn);
        byName[name] = st.get();
        return std::unique_ptr<plat::Store>(std::move(st));
      };
    };
  }
};

TEST(ShellSound, ThePauseSwitchTurnsTheSoundOffAndOnAndItsOwnStoreRemembersIt) {
  Stores stores;
  ShellGame g({}, {}, stores.binding());
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("tap pause_btn\nexpect-sound tap\nexpect-frame pauseBg.sound_btn 1"));
  ASSERT_TRUE(g.play("tap pauseBg.sound_btn\nexpect-no-sound\nexpect-frame pauseBg.sound_btn 2"));
  EXPECT_EQ(stores.byName.at("sound")->get("soundOn"), "false");
  EXPECT_NE(stores.byName.at("sound")->lastWritten, "");
  EXPECT_FALSE(stores.byName.at("adFreeQVR")->get("soundOn")) << "never in the advert flag's store";
  // Off: nothing plays, the game's calls go on otherwise.
  const size_t from = g.mark();
  ASSERT_TRUE(g.play("tap pauseBg.pause_btn\nexpect-no-sound\ntap stone1\nwait 1400\nexpect-no-sound\nexpect stone1Num 1"));
  EXPECT_EQ(g.countSince(from, "playSound take"), 0);
  // On again: the switch's own tap is heard.
  ASSERT_TRUE(g.play("tap pause_btn\nwait 100\ntap pauseBg.sound_btn\nexpect-sound tap\nexpect-frame pauseBg.sound_btn 1"));
  EXPECT_EQ(stores.byName.at("sound")->get("soundOn"), "true");
}

TEST(ShellSound, ASoundSwitchedOffStaysOffAtTheNextLaunch) {
  for (const char* stored : {"false", "true", "maybe"}) {
    Stores stores;
    stores.soundOn = stored;
    ShellGame g({}, {}, stores.binding());
    ASSERT_TRUE(g.toMain());
    const bool on = std::string(stored) != "false";
    EXPECT_TRUE(g.play(std::string("tap pause_btn\nexpect-frame pauseBg.sound_btn ") + (on ? "1" : "2"))) << stored;
    EXPECT_EQ(g.count("playSound tap") > 0, on) << stored << ": what cannot be read leaves the sound on";
  }
}

}  // namespace
}  // namespace escape
