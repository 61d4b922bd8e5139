// The sounds of play and the pause overlay's sound switch. The switch is remembered in a store
// of its own ("sound", key "soundOn"), on until the player turns it off; a store that cannot be
// read or written leaves the sound on.
#include "shell/ads.h"

namespace escape {

namespace {
constexpr const char* kSoundStore = "sound";
constexpr const char* kSoundOnKey = "soundOn";
constexpr const char* kSwitch = "SoundSwitch";
}  // namespace

void Ads::cue(Cue moment) { playCue(&sound, moment); }

void Ads::readSoundStore() {
  soundStore_ = openStore(kSoundStore);
  sound.setOn(soundStore_->getBool(kSoundOnKey).value_or(true));
}

void Ads::soundSwitch() {
  sound.setOn(!sound.on());
  soundStore_->setBool(kSoundOnKey, sound.on());
  if (!soundStore_->write()) log("the sound switch could not be stored");
  if (plat::Clip* overlay = onMain("pauseBg"))
    if (plat::Clip* sw = overlay->child("sound_btn")) sw->gotoAndStop(sound.on() ? 1 : 2);
  cue(Cue::Control);  // heard only when the switch turned the sound on
}

void Ads::registerSoundSwitch() {
  stage_.addScript(kSwitch, 1, [this](plat::Clip& sw) {
    sw.gotoAndStop(sound.on() ? 1 : 2);
    bind(&sw, plat::PointerEventType::Press, "soundSwitch", [this] { soundSwitch(); }, std::nullopt);
  }, "the sound switch");
}

}  // namespace escape
