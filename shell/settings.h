// Build settings: the identifiers the services are given and the addresses the game opens.
// Placeholders of the right form; a release build replaces this one file, and
// services/settings_check.cpp holds any replacement to the same forms. Nothing here is a
// secret (the push token the service hands back is never kept or written).
#pragma once
#include <array>
#include <string_view>

namespace escape::settings {

// Banner and full-screen advert units: a publisher part and a unit number joined by "/".
inline constexpr std::string_view bta = "pub-000000000000000-example/1000000001";
inline constexpr std::string_view ita = "pub-000000000000000-example/1000000002";

// Video adverts: the application identifier and the zone (the second zone holds the same value).
inline constexpr std::string_view android_app_id = "app00000000example001";
inline constexpr std::string_view android_video_zone = "vz0000000example0001";
inline constexpr std::string_view android_video_zone_sec = android_video_zone;

// Push notifications: the application identifier (a UUID) and the sender's project number.
inline constexpr std::string_view pushAppId = "00000000-0000-4000-8000-00000000e5c0";
inline constexpr std::string_view pushSenderNumber = "1000000001";

// The store identifier of this game given to the rating service.
inline constexpr std::string_view rateAppId = "100001";

// Store listing pages of other games: host + path + "?id=" + storeAppPrefix + store name.
inline constexpr std::string_view storeHost = "https://store.example.com";
inline constexpr std::string_view storePath = "/store/apps/details";
inline constexpr std::string_view storeQueryKey = "id";
inline constexpr std::string_view storeAppPrefix = "com.example.";
// Entry 0 is never used; entries 1 to 4 belong to the more-games buttons b1 to b4.
inline constexpr std::array<std::string_view, 5> storeNames = {"", "keys", "gems", "lantern",
                                                               "puzzle"};

// The store page on which players rate this game: what a rate button opens where the device
// has no rating service of its own (services/browser_ratings.h).
inline constexpr std::string_view ratingsAddress = "https://store.example.com/store/apps/details?id=com.example.escape";

// Pages shipped with the game (pages/), by addresses relative to it: each front end opens them
// from where the game itself comes from, so they work offline and on any host.
inline constexpr std::string_view privacyAddress = "privacy.html";
inline constexpr std::string_view walkthroughAddress = "walkthrough.html";

}  // namespace escape::settings
