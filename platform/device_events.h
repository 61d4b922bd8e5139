// A device whose notifications come from the front end's own events (a window's focus, a
// page's visibility, the network's online and offline events): it keeps the game's listeners
// and fires them. Activation fires only on a change, so two reports of one hiding (a page's
// visibilitychange and pagehide, say) make one deactivation. Listeners may register further
// listeners while they run.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace plat {

class EventDevice : public Device {
 public:
  void onNetworkChange(std::function<void()> fn) override { network_.push_back(std::move(fn)); }
  void onActivate(std::function<void()> fn) override { activate_.push_back(std::move(fn)); }
  void onDeactivate(std::function<void()> fn) override { deactivate_.push_back(std::move(fn)); }
  void onDisplayActivate(std::function<void()> fn) override { display_.push_back(std::move(fn)); }
  void onLaunch(std::function<void()> fn) override { launch_.push_back(std::move(fn)); }

  // Called by the front end. Coming back active fires the application's and the display's
  // activation, in that order.
  void networkChanged() { fire(network_); }
  void setActive(bool active);
  void launched() { fire(launch_); }
  bool active() const { return active_; }
  // A game built anew on this device (a saved game continued): the listeners of the one taken
  // down go, and the device stands as at a launch, active.
  void restart();

 private:
  static void fire(const std::vector<std::function<void()>>& fns);
  std::vector<std::function<void()>> network_, activate_, deactivate_, display_, launch_;
  bool active_ = true;
};

// True for an http or https address with something after the scheme (any letter case): the
// only addresses the game may open. A javascript: or data: address is not one.
bool isWebAddress(const std::string& url);

}  // namespace plat
