// The hint flow: the bulb `walk_btn` opens the dialog `watch_vid`; yes plays a ready video
// advert and the walkthrough page opens when it is closed; once one video has been watched in
// a game, later hints open the page at once. Also the set-up of the video-advert network and
// the one handler of all its events, which the play clock (an advert on screen holds it) and
// the advert break rely on. It works whatever `adFree` holds.
#include "shell/ads.h"
#include "shell/settings.h"

namespace escape {

using plat::PointerEventType;
using Video = plat::VideoAdNetwork;

namespace {

bool ourZone(const std::string& zone) {
  return zone == settings::android_video_zone || zone == settings::android_video_zone_sec;
}

// The decision after a yes: the first row whose condition holds acts; none, and the dialog
// stays open.
struct YesRow {
  bool (*when)(Ads&);
  void (*then)(Ads&);
};

const YesRow kYesRows[] = {
    // a video is ready: play it (offline, nothing happens); the closed event ends the flow
    {[](Ads& g) { return g.services().video->isSupported() && !g.myVar.screenDismiss && g.s.RequestFilled; },
     [](Ads& g) {
       if (!g.myVar.monVal && g.s.interstitialVideoAd) g.services().video->show(*g.s.interstitialVideoAd);
     }},
    // the network answered for our zone and has no video: straight to the walkthrough
    {[](Ads& g) {
       return !g.myVar.screenDismiss && g.myVar.Hint_clicked &&
              g.s.zoneStr == settings::android_video_zone && !g.s.RequestFilled;
     },
     [](Ads& g) {
       g.closeHintDialog();
       g.openWalkthrough();
     }},
    // a hint video was already watched in this game
    {[](Ads& g) { return g.myVar.screenDismiss; },
     [](Ads& g) {
       g.closeHintDialog();
       g.openWalkthrough();
     }},
};

const char* typeName(Video::EventType t) {
  switch (t) {
    case Video::EventType::Clicked: return "clicked";
    case Video::EventType::Closed: return "closed";
    case Video::EventType::Expiring: return "expiring";
    case Video::EventType::PurchaseNotice: return "in-advert purchase notice";
    case Video::EventType::LeftApplication: return "left the application";
    case Video::EventType::Opened: return "opened";
    case Video::EventType::RequestFilled: return "request filled";
    case Video::EventType::RequestNotFilled: return "request not filled";
  }
  return "unknown";
}

}  // namespace

void Ads::videoAdSetup() {
  Video& video = *services_.video;
  if (!video.isSupported()) return;
  video.setListener([this](const Video::Event& e) { handleInterstitialEvent(e); });
  video.configure("", std::string(settings::android_app_id), std::string(settings::android_video_zone),
                  std::string(settings::android_video_zone_sec));
}

void Ads::requestVideo() { services_.video->request(std::string(settings::android_video_zone), ""); }

void Ads::openWalkthrough() { services_.browser->open(std::string(settings::walkthroughAddress)); }

void Ads::closeHintDialog() {
  myVar.Hint_clicked = false;
  myVar.yes_Clicked = false;
  myVar.no_Clicked = false;
  if (plat::Clip* w = onMain("watch_vid")) w->visible = false;
}

void Ads::handleInterstitialEvent(const Video::Event& e) {
  if (e.advert) {
    s.zoneStr = e.advert->zone;
    if (ourZone(e.advert->zone)) s.interstitialVideoAd = e.advert;
  } else if (e.zone) {
    s.zoneStr = *e.zone;
  }
  switch (e.type) {
    case Video::EventType::RequestFilled:
      // Ready is not yet shown: the play clock counts on while the video waits (a network
      // that fills at once would otherwise hold it for the whole game).
      if (s.interstitialVideoAd) s.RequestFilled = true;
      break;
    case Video::EventType::RequestNotFilled:
      log("video advert: request not filled");
      s.RequestFilled = false;
      s.timeback = false;  // nothing is on screen after a refusal
      requestVideo();
      break;
    case Video::EventType::Opened:
      // On screen: the play clock holds until the closed event.
      log("video advert: opened");
      s.timeback = true;
      break;
    case Video::EventType::Closed:
      log("video advert: closed");
      s.timeback = false;
      s.RequestFilled = false;
      requestVideo();
      // Only a video shown from the hint dialog leads on to the walkthrough.
      if (!myVar.screenDismiss && myVar.Hint_clicked && s.zoneStr == settings::android_video_zone) {
        closeHintDialog();
        myVar.screenDismiss = true;
        openWalkthrough();
      }
      break;
    default:
      log(std::string("video advert: ") + typeName(e.type));
      break;
  }
}

void Ads::walk_fun() {
  myVar.Hint_clicked = true;  // the clock and the countdown hold from now on
  services_.device->stopAllSound();
  hintNote("");
  if (plat::Clip* w = onMain("watch_vid")) w->visible = true;
}

void Ads::playVideo() {
  if (myVar.yes_Clicked) {
    myVar.yes_Clicked = false;
    for (const YesRow& row : kYesRows)
      if (row.when(*this)) {
        row.then(*this);
        // a ready video does not play while the device is offline: the dialog says so
        if (&row == &kYesRows[0] && myVar.monVal) hintNote(kOfflineNote);
        return;
      }
    // no answer from the video network yet: the dialog stays, and says why
    hintNote("The video is not ready yet: try again soon.");
    return;
  }
  if (myVar.no_Clicked) closeHintDialog();  // yes_Clicked is already false here
}

void Ads::hintNote(const std::string& text) {
  if (plat::Clip* note = stage_.find("watch_vid.waitNote")) note->text = text;
}

void Ads::videoAdFun() {
  if (!myVar.monVal && services_.video->isSupported() && s.interstitialVideoAd)
    services_.video->show(*s.interstitialVideoAd);
}

void Ads::registerHintDialog() {
  stage_.addScript("Symbol2copy17_248", 1, [this](plat::Clip& dialog) {
    dialog.stop();
    bind(dialog.child("vid_Btn"), PointerEventType::Click, "yes", [this] {
      myVar.yes_Clicked = true;
      playVideo();
    });
    bind(dialog.child("vidNo_Btn"), PointerEventType::Click, "no", [this] {
      myVar.no_Clicked = true;
      playVideo();
    });
  });
}

}  // namespace escape
