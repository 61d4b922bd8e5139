/*
 * Binds the game's platform services to files, SDL and the operating system. Two threads meet in
 * the sound code: the game's thread adds or clears voices under SDL's device lock, and SDL's audio
 * thread, which holds that lock during its callback, mixes and retires them. The network check
 * compares one listing with the remembered previous one, so it has to be called repeatedly to
 * notice a change. Stores and web pages both check the name or address they are given before using
 * it.
 */
#include "apps/desktop/desktop_services.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/synth.h"

#include "platform/store.h"
#include "services/own_pages.h"

namespace desktop {

namespace {

bool safeName(const std::string& name) {
  if (name.empty()) return false;
  // The unsigned char matters: isalnum is undefined for negative values, which plain char can
  // yield for non-ASCII bytes.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

// A store that holds nothing and refuses every write (a name that is not a plain word).
class RefusingStore : public plat::Store {
 protected:
  bool persist(const std::string&) override { return false; }
};

}  // namespace

plat::StoreOpener fileStoresIn(const std::string& dir) {
  return [dir](const std::string& name) -> std::unique_ptr<plat::Store> {
    if (!safeName(name)) return std::make_unique<RefusingStore>();
    // No separator is added, so dir must end with one: "./" and "save" give "./save.json".
    return std::make_unique<plat::FileStore>(dir + name + ".json");
  };
}

DesktopDevice::~DesktopDevice() {
  // main calls SDL_Quit before its device is destroyed; by then SDL has closed the audio itself,
  // hence the check.
  if (audio_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(audio_);
}

bool DesktopDevice::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = plat::kSoundRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 23 ms: a tap is heard as the finger lifts
  want.callback = &DesktopDevice::mix;
  want.userdata = this;
  // With no changes allowed, the callback can rely on mono floats at kSoundRate.
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device's own
  if (!audio_) return false;
  SDL_PauseAudioDevice(audio_, 0);
  return true;
}

void DesktopDevice::mix(void* self, unsigned char* out, int bytes) {
  auto& d = *static_cast<DesktopDevice*>(self);
  float* frame = reinterpret_cast<float*>(out);
  const size_t n = static_cast<size_t>(bytes) / sizeof(float);
  // SDL does not clear the buffer, and voices are added onto it.
  std::fill(frame, frame + n, 0.0f);
  for (Voice& v : d.voices_)
    for (size_t i = 0; i < n && v.at < v.samples.size(); ++i) frame[i] += v.samples[v.at++];
  // Overlapping voices can exceed full scale: 0.7 + 0.6 = 1.3 becomes 1.0.
  for (size_t i = 0; i < n; ++i) frame[i] = std::clamp(frame[i], -1.0f, 1.0f);
  std::erase_if(d.voices_, [](const Voice& v) { return v.at >= v.samples.size(); });
}

void DesktopDevice::playSound(const std::string&, std::span<const float> samples, int rate) {
  // The mixer does not resample, so another rate would play at the wrong pitch and is dropped.
  if (!audio_ || !active() || rate != plat::kSoundRate) return;
  SDL_LockAudioDevice(audio_);
  voices_.push_back({std::vector<float>(samples.begin(), samples.end()), 0});
  SDL_UnlockAudioDevice(audio_);
}

void DesktopDevice::stopAllSound() {
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  voices_.clear();
  SDL_UnlockAudioDevice(audio_);
}

std::string DesktopDevice::architecture() {
#if defined(__aarch64__) || defined(__arm__) || defined(_M_ARM64) || defined(_M_ARM)
  return "ARM";
#else
  return "x86";
#endif
}

void DesktopDevice::quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

std::optional<std::vector<plat::Device::NetworkInterface>> DesktopDevice::networkInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::vector<NetworkInterface> found;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name || (a->ifa_flags & IFF_LOOPBACK)) continue;
    // getifaddrs can list a name several times; one entry that is up, running and has an address
    // makes the whole row active.
    bool active = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && a->ifa_addr;
    auto same = [&](const NetworkInterface& n) { return n.name == a->ifa_name; };
    auto it = std::find_if(found.begin(), found.end(), same);  // one row per name, any address
    if (it == found.end()) found.push_back({a->ifa_name, active});
    else it->active = it->active || active;
  }
  freeifaddrs(list);
  return found;
}

bool DesktopDevice::networkMoved() {
  std::string names;
  if (auto list = networkInterfaces())
    for (const NetworkInterface& n : *list)
      if (n.active) names += n.name + " ";
  // A failed listing counts as no active names. Going from "en0 " to "en0 en1 " returns true.
  if (lastNetwork_ && names == *lastNetwork_) return false;
  const bool first = !lastNetwork_;
  lastNetwork_ = names;
  return !first;
}

void DesktopBrowser::open(const std::string& url) {
  std::string address = url;
  if (escape::isOwnPage(url)) {
    address = "file://" + pagesDir_ + "/" + url;
  } else if (!plat::isWebAddress(url)) {
    std::cerr << plat::DebugConsole::kTag << " refused to open a non-web address\n";
    return;
  }
  if (SDL_OpenURL(address.c_str()) != 0)
    std::cerr << plat::DebugConsole::kTag << " could not open " << url << ": " << SDL_GetError() << "\n";
}

void StderrConsole::log(const std::string& line) { std::cerr << kTag << " " << line << "\n"; }

}  // namespace desktop
