// The controller's construction and the screen flow: start-up frame, title page,
// instructions page, entering play with the one-time set-up of a game, the final page and
// the replay.
#include "shell/ads.h"

#include "scene/fade.h"
#include "scene/next_views.h"
#include "puzzles/puzzles.h"
#include "scene/views.h"
#include "shell/entry.h"
#include "shell/resume.h"

namespace escape {

using plat::PointerEventType;

namespace {
constexpr const char* kStoreName = "adFreeQVR";
constexpr const char* kAdFreeKey = "adFree";
}  // namespace

Ads::Ads(plat::Stage& stage, plat::Services& services)
    : sound(stage.library(), *services.device),
      items(Controls{stage, s, [this] { DisabledFunc(); }, [this] { EnabledFunc(); },
                     [this](const std::string& line) { log(line); }, &sound}),
      stage_(stage),
      services_(services) {
  registerScripts();
  readAdFreeStore();
  readSoundStore();
  // `blockAds` is hidden by the start-up frame: the display tree is built after construction.
  if (!s.adFree) advertSetup();
  pushSetup();
  rateSetup();
  videoAdSetup();
}

std::unique_ptr<plat::Store> Ads::openStore(const std::string& name) {
  std::unique_ptr<plat::Store> store = services_.openStore ? services_.openStore(name) : nullptr;
  if (!store) return std::make_unique<plat::MemoryStore>();
  if (services_.console) store->reportTo([c = services_.console](const std::string& line) { c->log(line); });
  return store;
}

void Ads::readAdFreeStore() {
  store_ = openStore(kStoreName);
  const std::optional<bool> stored = store_->getBool(kAdFreeKey);
  if (!stored.value_or(false)) {
    store_->setBool(kAdFreeKey, false);
    store_->write();  // a refused write changes nothing: the flag is false either way
  }
  s.adFree = stored.value_or(false);
}

void Ads::registerScripts() {
  const std::string main = kMainTimeline;
  stage_.addScript(main, 1, [this](plat::Clip& c) { startUpFrame(c); });
  stage_.addScript(main, 2, [this](plat::Clip& c) { titlePage(c); });
  stage_.addScript(main, 3, [this](plat::Clip& c) { instructionsPage(c); });
  for (int f = kFirstViewFrame; f <= kLastViewFrame; ++f)
    stage_.addScript(main, f, [this, f](plat::Clip& c) { viewFrame(c, f); });
  stage_.addScript(main, 50, [this](plat::Clip& c) { finalPage(c); });

  registerFadeOverlay(stage_);
  registerSplash();
  registerPlayClockClips();
  registerAdvertClips();
  registerHintDialog();
  registerLinks();
  registerSceneClips();
  registerPuzzles(items.controls(), items);  // before the items: see puzzles/puzzles.h
  items.registerScripts();
  registerEndSequence();
  registerSoundSwitch();
  registerResume(*this);
}

// ---- frame 1: start-up ----------------------------------------------------------------------

void Ads::startUpFrame(plat::Clip& main) {
  // Every field of the launch path first, so that the network check below gives the verdict
  // that stands (the fields already hold these values just after construction).
  resetAtLaunch(s);
  if (auto list = services_.device->networkInterfaces())
    for (const plat::Device::NetworkInterface& n : *list)
      log("network interface " + n.name + " active: " + (n.active ? "true" : "false"));
  if (plat::Clip* p = onMain("popUp")) p->visible = false;
  isConnectionOn();  // play has not begun: an offline device gets no overlay here
  services_.device->onNetworkChange([this] { onNetwork_ChangeHandler(); });
  main.stop();
  // The front end scales the stage to fill the screen exactly, anchored top-left, and
  // delivers touches as single pointer events.
  services_.device->onDisplayActivate([this] { onResume(); });
  if (services_.device->architecture() == "ARM") {
    services_.device->onActivate([this] { handleActivate(); });
    services_.device->onDeactivate([this] { handleDeactivate(); });
  }
  if (s.adFree)
    if (plat::Clip* b = onMain("blockAds")) b->visible = false;
}

// ---- frames 2 and 3: title and instructions pages ------------------------------------------

void Ads::titlePage(plat::Clip& main) {
  main.stop();
  bindRateButton(onMain("rateBtn"));
  bind(onMain("play_btn"), PointerEventType::Press, "playNow1", [this] { playNow1(); });
}

void Ads::playNow1() {
  services_.saved->gameBegins();  // from here the game is kept; an earlier saved one is dropped
  mainTimeline().gotoAndStop(std::string_view("instrcutionpage"));
}

void Ads::instructionsPage(plat::Clip& main) {
  main.stop();
  bindRateButton(onMain("rateBtn"));
  bind(onMain("next_btns"), PointerEventType::Press, "nxtpage", [this] { nxtpage(); });
}

void Ads::nxtpage() {
  myVar.monopen = true;
  s.gametimeStart = true;
  if (!s.adFree) {
    initAds();
    showSmartBanner();
  }
  mainTimeline().gotoAndStop(std::string_view("main"));
}

// ---- the one-time set-up of a game (first entry of "main") ----------------------------------

void Ads::coomonfunscalls() {
  if (s.once) return;
  if (plat::Clip* p = onMain("popUp")) p->visible = false;
  isConnectionOn();  // `monopen` is true now: an offline device counts as offline during play
  if (plat::Clip* w = onMain("watch_vid")) w->visible = false;
  bind(onMain("walk_btn"), PointerEventType::Click, "walk_fun", [this] { walk_fun(); }, std::nullopt);
  for (const char* veil : {"WhiteTween", "BlackTween"})
    if (plat::Clip* c = onMain(veil)) c->visible = false;
  s.once = true;
  s.score = 0;
  if (plat::Clip* p = onMain("pauseBg")) p->visible = false;

  // Exactly one play clock: a clock left over from a game that ended without its end
  // animation (a test that jumps to the final page) must not tick twice.
  stage_.cancel(s.gid);
  s.gid = stage_.every(1000, [this] { gametimer(); });

  for (const ArrowInfo& b : arrowButtons())
    bind(onMain(b.instance), PointerEventType::Press, b.handler,
         [this, a = b.arrow] { arrowPressed(a); });
  bind(onMain("pause_btn"), PointerEventType::Press, "pauseGame", [this] { pauseGame(); });
  if (plat::Clip* bar = onMain("pannals")) {
    bar->buttonMode = true;
    bar->tabEnabled = false;
    if (plat::Clip* slider = bar->child("slider")) slider->tabEnabled = false;
  }
  if (plat::Clip* panel = onMain("panel"))
    if (plat::Clip* btn = panel->child("btn")) btn->tabEnabled = false;
  if (!s.adFree) showSmartBanner();
  inventrys();
}

// ---- frame 50: final page, and the replay ---------------------------------------------------

void Ads::finalPage(plat::Clip& main) {
  main.stop();
  services_.saved->gameEnds();
  cue(Cue::Final);
  bindRateButton(onMain("rateBtn"));
  EnabledFunc();
  stage_.setCursorVisible(true);
  s.gametimeStart = false;
  s.gameStatus = true;
  if (!s.adFree) destroyAd();
  if (plat::Clip* total = onMain("total_txt")) total->text = std::to_string(s.score);
  bind(onMain("again_btn"), PointerEventType::Press, "playNow", [this] { playNow(); });
}

void Ads::playNow() {
  s.gametimeStart = false;
  s.gameStatus = false;
  stage_.cancel(s.tInt);
  s.tInt = 0;
  if (!s.adFree) destroyAd();
  myVar.reset_fun();
  resetvaribl(s);
  mainTimeline().gotoAndStop(std::string_view("playpage"));
}

// ---- helpers ------------------------------------------------------------------------------

void Ads::bind(plat::Clip* clip, PointerEventType type, const std::string& id,
               std::function<void()> fn, std::optional<Cue> sound) {
  if (!clip) return;
  clip->buttonMode = true;
  clip->tabEnabled = false;
  clip->on(type, id, [this, fn = std::move(fn), sound](plat::PointerEvent&) {
    if (sound) cue(*sound);
    fn();
  });
}

void Ads::log(const std::string& line) { services_.console->log(line); }

// ---- plat::Game -------------------------------------------------------------------------------

bool Ads::getField(const std::string& name, std::string& value) const {
  return readField(s, myVar, name, value);
}

bool Ads::setField(const std::string& name, const std::string& value, std::string& error) {
  return writeField(s, myVar, name, value, error);
}

uint64_t Ads::stateHash() const { return hashState(s, myVar); }

std::vector<std::string> Ads::views() const { return viewLabels(); }
std::vector<std::string> Ads::nextViews() const {
  std::string label = stage_.root().currentLabel();
  // The title and instructions pages lead into the first room.
  if (label == "playpage" || label == "instrcutionpage") return {"main"};
  return escape::nextViews(label, s);
}

}  // namespace escape
