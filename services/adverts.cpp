// Banner and full-screen adverts, the advert countdown and the advert break. Every call asks
// the network whether it is supported first and does nothing when it is not; the countdown
// and the break run all the same.
#include "shell/ads.h"
#include "shell/settings.h"

namespace escape {

using Net = plat::AdNetwork;

namespace {
constexpr int kBreakEverySeconds = 600;
const std::string kRefused = "Can't load right now- did you wait for the old interstitial to finish?";
}  // namespace

void Ads::advertSetup() {
  Net& ads = *services_.ads;
  if (!ads.isSupported()) {
    log("advert network is not supported on this device");
    return;
  }
  log("advert network is supported");
  log("initialising the advert network");
  ads.init(std::string(settings::bta));
  Net::Listener l;
  l.failedToReceive = [this](const std::string& reason, bool full) { onFailedReceiveAd(reason, full); };
  l.received = [this] { onReceiveAd(); };
  l.presented = [this] { onScreenPresented(); };
  l.dismissed = [this] { onScreenDismissed(); };
  l.leftApplication = [this] { onLeaveApplication(); };
  ads.setListener(std::move(l));
}

// ---- banner -------------------------------------------------------------------------------

void Ads::showSmartBanner() {
  if (services_.ads->isSupported())
    services_.ads->showBanner(Net::BannerKind::Smart, Net::HAlign::Left, Net::VAlign::Bottom);
}

void Ads::showAdBottomCenter() {
  if (services_.ads->isSupported())
    services_.ads->showBanner(Net::BannerKind::Standard, Net::HAlign::Center, Net::VAlign::Bottom);
}

void Ads::destroyAd() {
  if (!services_.ads->isSupported()) return;
  log("removing the banner");
  services_.ads->destroyBanner();
}

void Ads::banner_new() {
  if (s.gametimeStart) showSmartBanner();
}

// ---- full screen --------------------------------------------------------------------------

void Ads::showInterstitialAd() {
  if (services_.ads->isSupported() && !services_.ads->loadFullScreen(std::string(settings::ita), true))
    log(kRefused);
}

void Ads::preloadInterstitialAd() {
  if (services_.ads->isSupported() && !services_.ads->loadFullScreen(std::string(settings::ita), false))
    log(kRefused);
}

void Ads::showPendingInterstitial() {
  if (!services_.ads->isSupported()) return;
  if (services_.ads->isFullScreenReady())
    services_.ads->showFullScreen();
  else
    log("The interstitial is not yet preloaded!");
}

// ---- events -------------------------------------------------------------------------------

void Ads::onFailedReceiveAd(const std::string& reason, bool fullScreen) {
  log("advert failed to arrive: " + reason);
  if (fullScreen)
    preloadInterstitialAd();
  else if (s.gametimeStart)
    showAdBottomCenter();
}

void Ads::onReceiveAd() { log("advert arrived"); }
void Ads::onScreenPresented() { log("full-screen advert is showing"); }

void Ads::onScreenDismissed() {
  log("full-screen advert was closed");
  if (!s.adFree) preloadInterstitialAd();
}

void Ads::onLeaveApplication() { log("the player left through an advert"); }

// ---- countdown and break ------------------------------------------------------------------

void Ads::initAds() {
  s.timeCnt = kBreakEverySeconds;
  restartCountdown();
}

void Ads::restartCountdown() {
  stage_.cancel(s.tInt);  // exactly one countdown timer at any time
  s.tInt = stage_.every(1000, [this] { timerFun(); });
}

void Ads::timerFun() {
  if (!counts(Counter::AdvertCountdown)) return;
  s.timeCnt -= 1;
  if (s.timeCnt > 0) return;
  s.timeCnt = kBreakEverySeconds;
  if (plat::Clip* holder = onMain("nMc")) holder->gotoAndStop(std::string_view("adv"));
  restartCountdown();
}

void Ads::registerAdvertClips() {
  // The holder rests where it is put: empty before the first break and after each.
  for (int f : {1, 2, 3}) stage_.addScript("AdBreakHolder", f, [](plat::Clip& c) { c.stop(); });

  // The break clips end the break by moving their holder to "ends"; that removes the clip,
  // so it is the last thing their script does.
  stage_.addScript("Symbol69copy3_6", 122, [this](plat::Clip& ins) {
    showInterstitialAd();
    restartCountdown();
    if (plat::Clip* holder = ins.parent()) holder->gotoAndStop(std::string_view("ends"));
  });
  stage_.addScript("Symbol1copy10_7", 97, [this](plat::Clip&) { videoAdFun(); });
  stage_.addScript("Symbol1copy10_7", 100, [](plat::Clip& ins) {
    if (plat::Clip* holder = ins.parent()) holder->gotoAndStop(std::string_view("ends"));
  });
}

}  // namespace escape
