// The play clock and the score, the pause, the application's background and foreground, and
// the network watch with its offline overlay `popUp`.
#include "shell/ads.h"

namespace escape {

using plat::PointerEventType;

namespace {

// Why a tick would not count. The play clock and the advert countdown share the reasons but
// for two each: only the clock holds while a video advert is on screen, only the countdown
// stops for good at the end of a game and never runs for a player free of adverts.
struct HoldRow {
  bool (*holds)(Ads&);
  bool playClock, countdown;
};

const HoldRow kHolds[] = {
    {[](Ads& g) { return !g.s.gametimeStart; }, true, true},   // not begun, or over
    {[](Ads& g) { return g.s.timeback; }, true, false},        // a video advert is on screen
    {[](Ads& g) { return g.s.timedeactive; }, true, true},     // in the background
    {[](Ads& g) { return g.s.gametimePause; }, true, true},    // paused
    {[](Ads& g) { return g.myVar.monVal; }, true, true},       // offline during play
    {[](Ads& g) { return g.myVar.Hint_clicked; }, true, true}, // the hint dialog is open
    {[](Ads& g) { return g.breakRunning(); }, true, true},     // an advert break runs
    {[](Ads& g) { return g.s.gameStatus; }, false, true},      // the game is over
    {[](Ads& g) { return g.s.adFree; }, false, true},          // no adverts at all
};

std::string twoDigits(int n) {
  std::string t = std::to_string(n);
  return t.size() < 2 ? "0" + t : t;
}

}  // namespace

bool Ads::breakRunning() {
  plat::Clip* holder = onMain("nMc");
  return holder && holder->atLabel("adv");
}

bool Ads::counts(Counter which) {
  for (const HoldRow& h : kHolds) {
    const bool applies = which == Counter::PlayClock ? h.playClock : h.countdown;
    if (applies && h.holds(*this)) return false;
  }
  return true;
}

// ---- play clock -----------------------------------------------------------------------------

void Ads::gametimer() {
  if (!counts(Counter::PlayClock)) return;  // the timer runs on; the text holds
  s.timerunss += 1;
  s.min = twoDigits(s.timerunss / 60);  // minutes are not capped: "100:00" after 100 minutes
  s.sec = twoDigits(s.timerunss % 60);
  s.score += 7;
  if (plat::Clip* t = onMain("timer_txt")) t->text = s.min + ":" + s.sec;
}

void Ads::pauseGame() {
  plat::Clip* overlay = onMain("pauseBg");
  plat::Clip* button = onMain("pause_btn");
  if (!s.gametimePause) {
    if (overlay) overlay->visible = true;
    s.gametimePause = true;
    if (button) button->gotoAndStop(2);
  } else {
    s.gametimePause = false;
    if (button) button->gotoAndStop(1);
    if (overlay) overlay->visible = false;
  }
}

// ---- background and foreground --------------------------------------------------------------

void Ads::handleDeactivate() {
  services_.device->stopAllSound();
  if (breakRunning()) {
    plat::Clip* ins = onMain("nMc")->child("ins");
    if (ins && ins->currentFrame() >= 2 && ins->currentFrame() <= 88) {
      s.adStatus = true;
      ins->stop();  // the break animation freezes where it is
    }
  }
  if (s.gametimeStart) s.timedeactive = true;
}

void Ads::onResume() {
  if (breakRunning() && s.adStatus) {
    s.adStatus = false;
    if (plat::Clip* ins = onMain("nMc")->child("ins")) ins->play();
  }
  s.timedeactive = false;
}

void Ads::handleActivate() { services_.device->keepAwake(); }

// ---- network watch ------------------------------------------------------------------------

void Ads::isConnectionOn() {
  // The first active interface decides; an empty list keeps the previous verdict. A device
  // that cannot list its interfaces at all cannot tell offline from online, and is not held
  // offline for a whole game on that account: it counts as online.
  if (auto list = services_.device->networkInterfaces()) {
    for (const plat::Device::NetworkInterface& n : *list) {
      s.hasWifi = n.active;
      if (n.active) break;
    }
  } else {
    s.hasWifi = true;
  }
  const bool playBegun = s.once || myVar.monopen;
  if (s.hasWifi) {
    if (plat::Clip* p = onMain("popUp")) p->visible = false;
    // Back online after an offline spell: the clocks count again. The banner is renewed only
    // for a player who sees adverts.
    if (playBegun && myVar.monVal) {
      myVar.monVal = false;
      if (plat::Clip* note = stage_.find("watch_vid.waitNote"); note && note->text == kOfflineNote) hintNote("");
      if (!s.adFree && s.gametimeStart) {
        destroyAd();
        banner_new();
      }
    }
    return;
  }
  if (!playBegun) return;  // offline on the splash, title or instructions page: nothing
  myVar.monVal = true;
  // The overlay goes up only if the network is still away when the delay ends: a drop shorter
  // than the delay, or a retry just before the network came back, leaves the game uncovered.
  stage_.after(2000, [this] {
    if (s.hasWifi) return;  // a later check found the network
    services_.device->stopAllSound();
    if (plat::Clip* p = onMain("popUp")) p->visible = true;
  });
}

// ---- clips of this part ---------------------------------------------------------------------

void Ads::registerPlayClockClips() {
  // The pause button shows the running state until a pause moves it; left playing, its two
  // frames would flicker between the two states.
  stage_.addScript("PauseButton", 1, [](plat::Clip& c) { c.stop(); });

  // The pause overlay's own button resumes too.
  stage_.addScript("PauseOverlay", 1, [this](plat::Clip& overlay) {
    bind(overlay.child("pause_btn"), PointerEventType::Press, "pauseGame", [this] { pauseGame(); });
  });

  // The offline overlay rests on frame 1; its retry button plays the short check (frames 2 to
  // 40) that ends with the re-check clip.
  stage_.addScript("OfflineOverlay", 1, [this](plat::Clip& overlay) {
    overlay.stop();
    std::weak_ptr<plat::Clip> weak = overlay.weak_from_this();
    bind(overlay.child("retry"), PointerEventType::Press, "retry", [weak] {
      if (auto o = weak.lock()) o->gotoAndPlay(2);
    });
  });
  stage_.addScript("OfflineOverlay", 40, [](plat::Clip& overlay) { overlay.gotoAndStop(1); });

  // The re-check clip runs the network check each time it shows its first frame.
  stage_.addScript("Symbol6copy4_2", 1, [this](plat::Clip& c) {
    c.stop();
    isConnectionOn();
  });
  // The two pointer switches.
  stage_.addScript("Symbol2copy3_729", 1, [](plat::Clip& c) {
    c.mouseEnabled = true;
    c.mouseChildren = true;
  });
  stage_.addScript("Symbol34copy3_771", 1, [](plat::Clip& c) {
    c.mouseEnabled = false;
    c.mouseChildren = false;
  });
}

}  // namespace escape
