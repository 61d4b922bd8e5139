// The desktop window's service bindings: the store in files under the user's data folder,
// application activation from the window's focus, opening web addresses in the system browser,
// quitting, the processor architecture this program was built for, and the console on stderr.
// Adverts, push, rating and the network list stay unsupported.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace desktop {

// The store NAME lives in DIR/NAME.json; a name other than letters, digits, '_' and '-' gets a
// store whose writes fail and which reads as empty, so no name can steer the path.
plat::StoreOpener fileStoresIn(const std::string& dir);

class DesktopDevice : public plat::Device {
 public:
  void onActivate(std::function<void()> fn) override { activate_.push_back(std::move(fn)); }
  void onDeactivate(std::function<void()> fn) override { deactivate_.push_back(std::move(fn)); }
  void onDisplayActivate(std::function<void()> fn) override { display_.push_back(std::move(fn)); }
  void onLaunch(std::function<void()> fn) override { launch_.push_back(std::move(fn)); }
  std::string architecture() override;
  void quit() override;

  // The window gained (true) or lost focus; fires only on a change.
  void setActive(bool active);
  void launched();

 private:
  static void fire(const std::vector<std::function<void()>>& fns);
  std::vector<std::function<void()>> activate_, deactivate_, display_, launch_;
  bool active_ = true;
};

class DesktopBrowser : public plat::Browser {
 public:
  void open(const std::string& url) override;  // http and https only
};

class StderrConsole : public plat::DebugConsole {
 public:
  void log(const std::string& line) override;
};

}  // namespace desktop
