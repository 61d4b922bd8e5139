/*
 * Calls listeners from copied lists, picks those lists by changes of the active flag, and tests an
 * address by comparing its lower-cased start with two schemes.
 */
#include "platform/device_events.h"

#include <cctype>

namespace plat {

void EventDevice::fire(const std::vector<std::function<void()>>& fns) {
  std::vector<std::function<void()>> copy = fns;  // a listener may register another
  for (auto& fn : copy)
    if (fn) fn();
}

void EventDevice::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    fire(activate_);
    fire(display_);
  } else {
    fire(deactivate_);
  }
}

void EventDevice::restart() {
  for (auto* list : {&network_, &activate_, &deactivate_, &display_, &launch_}) list->clear();
  active_ = true;
}

bool isWebAddress(const std::string& url) {
  auto starts = [&url](const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("https://") || starts("http://");
}

}  // namespace plat
