// The splash clip Symbol3copy6_1 on the start-up frame: it waits 5000 ms on its frame 1,
// plays its animation, shows the preloaded full-screen advert near the end and leads to the
// title page. Nothing on the start-up frame takes a tap.
#include "shell/ads.h"

namespace escape {

namespace {
constexpr const char* kSplash = "Symbol3copy6_1";
constexpr double kSplashWaitMs = 5000;
}  // namespace

void Ads::registerSplash() {
  stage_.addScript(kSplash, 1, [this](plat::Clip& splash) {
    splash.stop();
    // The first video request goes out whether or not the network says it is supported.
    requestVideo();
    if (!s.adFree) preloadInterstitialAd();
    std::weak_ptr<plat::Clip> weak = splash.weak_from_this();
    stage_.after(kSplashWaitMs, [weak] {
      if (auto c = weak.lock(); c && c->attached()) c->gotoAndPlay(2);
    });
  });
  stage_.addScript(kSplash, 256, [this](plat::Clip&) {
    if (!s.adFree) showPendingInterstitial();
  });
  stage_.addScript(kSplash, 274, [this](plat::Clip& splash) {
    splash.stop();
    mainTimeline().gotoAndStop(std::string_view("playpage"));
  });
}

}  // namespace escape
