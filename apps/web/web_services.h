// The browser's own service bindings: the store in localStorage, the device (network from
// navigator.onLine and the online/offline events, activation from page visibility, Screen Wake
// Lock, stop all sound, the processor architecture), opening addresses with window.open and
// "noopener", and the debug console. Adverts, push and rating stay unsupported.
// The page's JS (page/main.js, Module.page) does the browser side; events come back through
// the functions main.cpp exports.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/store.h"

namespace web {

// One store per name, under the localStorage key "escape-room:NAME". Storage that is full,
// disabled or holds something unreadable reads as missing and refuses writes; never a crash.
class LocalStorageStore : public plat::Store {
 public:
  explicit LocalStorageStore(std::string name);
 protected:
  bool persist(const std::string& encoded) override;
 private:
  std::string key_;
};

plat::StoreOpener localStorageStores();

class WebDevice : public plat::Device {
 public:
  std::optional<std::vector<NetworkInterface>> networkInterfaces() override;
  void onNetworkChange(std::function<void()> fn) override { network_.push_back(std::move(fn)); }
  void onActivate(std::function<void()> fn) override { activate_.push_back(std::move(fn)); }
  void onDeactivate(std::function<void()> fn) override { deactivate_.push_back(std::move(fn)); }
  void onDisplayActivate(std::function<void()> fn) override { display_.push_back(std::move(fn)); }
  void onLaunch(std::function<void()> fn) override { launch_.push_back(std::move(fn)); }
  std::string architecture() override;
  void keepAwake() override;
  void quit() override;
  void stopAllSound() override;

  // Called by the page's events. Activation only fires on a change (visibilitychange and
  // pagehide may both report one hiding).
  void networkChanged();
  void setActive(bool active);
  void launched();
  bool active() const { return active_; }

 private:
  static void fire(const std::vector<std::function<void()>>& fns);
  std::vector<std::function<void()>> network_, activate_, deactivate_, display_, launch_;
  bool active_ = true;
};

// window.open(url, "_blank", "noopener") for http and https addresses; anything else (a
// javascript: or data: address, say) is refused and logged.
class WebBrowser : public plat::Browser {
 public:
  void open(const std::string& url) override;
};
bool isWebAddress(const std::string& url);

class WebConsole : public plat::DebugConsole {
 public:
  void log(const std::string& line) override;
};

// The bindings of a real browser page.
plat::Services webServices(std::shared_ptr<WebDevice> device);

}  // namespace web
