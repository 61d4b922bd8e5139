// The browser's own service bindings: the store in localStorage, the device (network from
// navigator.onLine and the online/offline events, activation from page visibility, Screen Wake
// Lock, playing sounds through Web Audio and stopping them, the processor architecture), opening addresses with window.open and
// "noopener", and the debug console. Adverts and push stay unsupported; main.cpp gives the rate
// buttons the store's page (services/browser_ratings.h) and the hint its stand-in video adverts.
// The page's JS (page/main.js, Module.page) does the browser side; events come back through
// the functions main.cpp exports.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_events.h"
#include "platform/services.h"
#include "platform/store.h"

namespace web {

// One store per name, under the localStorage key "escape-room:NAME". Storage that is full or
// disabled reads as missing and refuses writes; never a crash. Content that cannot be read
// reads as missing and is kept under KEY.unreadable by the first write.
class LocalStorageStore : public plat::Store {
 public:
  explicit LocalStorageStore(std::string name);
 protected:
  bool persist(const std::string& encoded) override;
 private:
  std::string key_;
  std::optional<std::string> unreadable_;
};

plat::StoreOpener localStorageStores();

// The page's events reach the game through EventDevice's networkChanged, setActive and launched.
// A page cannot close its own tab: quit asks the browser to close the window (it does for an
// installed game's window) and otherwise puts up the page's closing screen.
class WebDevice : public plat::EventDevice {
 public:
  std::optional<std::vector<NetworkInterface>> networkInterfaces() override;
  std::string architecture() override;
  void keepAwake() override;
  void quit() override;
  void playSound(const std::string& name, std::span<const float> samples, int rate) override;
  void stopAllSound() override;
};

// window.open(url, "_blank", "noopener") for http and https addresses and for the game's own
// pages (services/own_pages.h), which open from the game's own folder; anything else (a
// javascript: or data: address, say) is refused and logged.
class WebBrowser : public plat::Browser {
 public:
  void open(const std::string& url) override;
};

class WebConsole : public plat::DebugConsole {
 public:
  void log(const std::string& line) override;
};

// The bindings of a real browser page.
plat::Services webServices(std::shared_ptr<WebDevice> device);

}  // namespace web
