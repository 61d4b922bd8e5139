// The forms of the build settings, checked when the game is built: a release settings file
// with a value of the wrong form fails to build instead of failing on a device.
#include <string_view>

#include "services/own_pages.h"
#include "shell/settings.h"

namespace escape::settings {
namespace {

constexpr bool allDigits(std::string_view t) {
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return !t.empty();
}
constexpr bool uuidForm(std::string_view t) {  // 8-4-4-4-12 hexadecimal digits
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}
// The game opens only web addresses and pages of its own (the front ends refuse anything else
// without a word).
constexpr bool webAddress(std::string_view t) {
  return (t.starts_with("https://") && t.size() > 8) || (t.starts_with("http://") && t.size() > 7);
}

static_assert(bta.size() == 38 && ita.size() == 38, "advert units are 38 characters");
static_assert(bta.substr(0, bta.find('/')) == ita.substr(0, ita.find('/')),
              "both advert units share the publisher part");
static_assert(android_app_id.size() == 21 && android_video_zone.size() == 20);
static_assert(android_video_zone_sec == android_video_zone, "the second zone holds the same value");
static_assert(uuidForm(pushAppId), "the push application identifier is a UUID");
static_assert(pushSenderNumber.size() == 10 && allDigits(pushSenderNumber), "the sender number is 10 digits");
static_assert(rateAppId.size() == 6 && allDigits(rateAppId), "the store identifier is 6 digits");
static_assert(webAddress(storeHost) && webAddress(ratingsAddress), "the store's pages are web addresses");
static_assert(isOwnPage(privacyAddress) && isOwnPage(walkthroughAddress),
              "the privacy and walkthrough pages are pages shipped with the game");
static_assert(storeNames[0].empty(), "entry 0 of the store list is never used");

}  // namespace
}  // namespace escape::settings
