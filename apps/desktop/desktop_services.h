// The desktop window's service bindings: the store in files under the user's data folder,
// application activation from the window's focus, opening web addresses and the game's own
// pages in the system browser, quitting, the processor architecture this program was built
// for, the network list from the operating system, and the console on stderr. Adverts and push
// stay unsupported; the rate buttons open the store's page (services/browser_ratings.h).
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_events.h"
#include "platform/services.h"

namespace desktop {

// The store NAME lives in DIR/NAME.json; a name other than letters, digits, '_' and '-' gets a
// store whose writes fail and which reads as empty, so no name can steer the path.
plat::StoreOpener fileStoresIn(const std::string& dir);

// The window's focus reaches the game through EventDevice's setActive and launched.
class DesktopDevice : public plat::EventDevice {
 public:
  ~DesktopDevice() override;
  // Opens the audio device at the synthesiser's rate; false (and no sound) without one.
  bool openAudio();
  // Mixed over what plays; nothing while the window is in the background.
  void playSound(const std::string& name, std::span<const float> samples, int rate) override;
  void stopAllSound() override;
  std::string architecture() override;
  void quit() override;
  // The machine's interfaces other than loopback; active when up and running.
  std::optional<std::vector<NetworkInterface>> networkInterfaces() override;

  // Called now and then by the window's loop: whether the set of active interfaces differs
  // from the last look (the first look only remembers). The loop feeds the change.
  bool networkMoved();

 private:
  std::optional<std::string> lastNetwork_;  // names of the active interfaces at the last look

  struct Voice {
    std::vector<float> samples;
    size_t at = 0;
  };
  static void mix(void* self, unsigned char* out, int bytes);  // the audio thread's callback
  unsigned audio_ = 0;          // SDL's device id; 0: none
  std::vector<Voice> voices_;   // shared with the audio thread: touched under its lock
};

// Web addresses go to the system browser as they are; a page of the game's own (a file name
// such as "privacy.html") is opened from `pagesDir` as a file address. Anything else is refused.
class DesktopBrowser : public plat::Browser {
 public:
  explicit DesktopBrowser(std::string pagesDir) : pagesDir_(std::move(pagesDir)) {}
  void open(const std::string& url) override;

 private:
  std::string pagesDir_;
};

class StderrConsole : public plat::DebugConsole {
 public:
  void log(const std::string& line) override;
};

}  // namespace desktop
