// Push registration and the rating prompt, both set up once at construction, and the rate
// buttons. Neither service changes any game state; their events only write debug lines. The
// push token the service hands back is a secret: it is never written anywhere.
#include "shell/ads.h"
#include "shell/settings.h"

namespace escape {

void Ads::pushSetup() {
  plat::PushService& push = *services_.push;
  if (!push.isSupported()) {
    log("push notifications are not supported on this device");
    return;
  }
  if (!push.notificationsAvailable()) {
    log("Notifications are not available!");
    return;
  }
  log("registering for push notifications");
  push.init(std::string(settings::pushAppId), std::string(settings::pushSenderNumber), true);
  log("push notifications initialised");
  plat::PushService::Listener l;
  l.alertDismissed = [this](const std::string& alert) { log("dismissed alert " + alert); };
  auto onNotification = [this](const plat::PushService::Notification& n) {
    log(n.type + "=" + n.payload + "," + n.badge + "," + n.title);
  };
  l.notification = onNotification;
  l.resumedFromNotification = onNotification;
  l.tokenRegistered = [this](const std::string&) { log("push token registered"); };
  l.registrationFailed = [this](const std::string& id, const std::string& message) {
    log("reg failed: " + id + "=" + message);
  };
  push.setListener(std::move(l));
}

void Ads::rateSetup() {
  plat::RatingService& rating = *services_.rating;
  if (!rating.isSupported()) {
    log("the rating prompt is not supported on this device");
    return;
  }
  plat::RatingService::Prompt p;
  p.storeId = std::string(settings::rateAppId);
  p.title = "Rate This App";
  p.message = "If you like this app, please rate it!";
  p.rateText = "Rate Now";
  p.laterText = "Ask Me Later";
  p.neverText = "Don't ask again";
  p.condition1 = 0;
  p.condition2 = 3;
  p.condition3 = 0;
  rating.create(p);
  // Each launch is reported; the service decides from its conditions whether to prompt.
  services_.device->onLaunch([this] { onInvoke(); });
  plat::RatingService::Listener l;
  l.didRate = [this] { log("User did rate!"); };
  l.declinedToRate = [this] { log("user declined to rate."); };
  l.willNeverRate = [this] { log("user will never rate!"); };
  l.notDisplayed = [this] { log("Prompt could not be shown (internet connection?)"); };
  l.displayed = [this] { log("Prompt is showing"); };
  rating.setListener(std::move(l));
}

void Ads::onInvoke() { services_.rating->reportLaunch(); }

void Ads::rateBtnFun() { showRatingsPageNow(); }

void Ads::bindRateButton(plat::Clip* rateBtn) {
  bind(rateBtn, plat::PointerEventType::Press, "rateBtnFun", [this] { rateBtnFun(); });
}

void Ads::showRatingsPageNow() {
  log("Showing ratings page now...");
  services_.rating->openRatingsPage();
}

}  // namespace escape
