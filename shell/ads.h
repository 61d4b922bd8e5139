// The controller `Ads`: created once, it owns the main timeline's frame scripts, the game
// state, `MyVar`, the two repeating timers (play clock and advert countdown) and every call to
// the platform's services. Clips own no state; their scripts, registered here, call back into
// the controller. Its operations keep the names the rest of the game knows them by.
//
// The operations live in files by subject:
//   shell/ads.cpp          construction, frame scripts of the pages, screen flow, replay
//   shell/play_clock.cpp   play clock, pause, background and foreground, network watch
//   shell/splash.cpp       the splash clip
//   shell/views_flow.cpp   the scripts of the views (frames 4 to 49): arrows, hotspots
//   services/adverts.cpp   banner, full-screen adverts, advert countdown and break
//   services/hint_video.cpp   video adverts, hint dialog, walkthrough page
//   services/push_rating.cpp  push registration, rating prompt, rate buttons
//   services/more_games.cpp   more-games panel, privacy link, quit button
//   shell/end_sequence.cpp the exit's end sequence and the end-of-game teardown
//   shell/sound.cpp        the sounds of the moments of play and the pause overlay's switch
//   inventory/             the items: bar, counted kinds, pickups, panel, drag and drops
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/inventory.h"
#include "platform/game.h"
#include "platform/services.h"
#include "platform/sounds.h"
#include "platform/stage.h"
#include "platform/store.h"
#include "scene/arrows.h"
#include "shell/game_state.h"

namespace escape {

struct DialPuzzleRow;

class Ads : public plat::Game {
 public:
  // Registers every frame script on `stage`, reads the persisted store and sets up the
  // services. The stage has not started yet: the display tree does not exist until start().
  Ads(plat::Stage& stage, plat::Services& services);

  GameState s;
  MyVar myVar;

  plat::Stage& stage() { return stage_; }
  plat::Services& services() { return services_; }
  plat::Clip& mainTimeline() { return stage_.root(); }
  // An instance on the main timeline's current frame (null when that frame has none).
  plat::Clip* onMain(std::string_view name) { return stage_.root().child(name); }

  // ---- screen flow -------------------------------------------------------------------------
  void startUpFrame(plat::Clip& main);    // frame 1
  void titlePage(plat::Clip& main);       // frame 2, "playpage"
  void instructionsPage(plat::Clip& main);  // frame 3, "instrcutionpage"
  void finalPage(plat::Clip& main);       // frame 50, "finalpages"
  void playNow1();                        // play_btn
  void nxtpage();                         // next_btns: play begins
  void coomonfunscalls();                 // one-time set-up of a game, first entry of "main"
  void playNow();                         // again_btn: a new game from the title page

  // ---- play clock, pause, lifecycle, network ------------------------------------------------
  void gametimer();
  void pauseGame();
  void handleDeactivate();
  void onResume();
  void handleActivate();
  void isConnectionOn();
  void onNetwork_ChangeHandler() { isConnectionOn(); }
  bool breakRunning();  // `nMc` shows "adv"
  // Whether a tick of the play clock or of the advert countdown counts now (the hold table).
  enum class Counter { PlayClock, AdvertCountdown };
  bool counts(Counter which);

  // ---- views and arrows ------------------------------------------------------------------
  void viewFrame(plat::Clip& main, int frame);  // script of frames 4 to 49
  void DisabledFunc();
  void EnabledFunc();
  void fadeMove(const std::string& label);
  void arrowPressed(Arrow arrow);  // Right_btnFun, Left_btnFun, Down_btnFun, Up_btnFun

  // The sounds of play, before the items, which are heard through it.
  plat::SoundBank sound;

  // ---- items (inventory/inventory.h holds the operations) ------------------------------------
  Inventory items;
  void inventrys() { items.inventrys(); }
  void subtakeInv(int n) { items.subtakeInv(n); }
  void funloop() { items.funloop(); }
  void pannalscontentclicks(plat::Clip& icon) { items.pannalscontentclicks(icon); }
  void btncloserfuns() { items.btncloserfuns(); }
  void hitfunscheck() { items.hitfunscheck(); }
  void takeAway(TakeAway op) { items.takeAway(op); }
  // The end of a game: the play clock stopped, arrows, pause button and icons inert.
  void allremovedfuns();

  // ---- banner and full-screen adverts ------------------------------------------------------
  void advertSetup();
  void showSmartBanner();
  void showAdBottomCenter();
  void destroyAd();
  void banner_new();
  void showInterstitialAd();
  void preloadInterstitialAd();
  void showPendingInterstitial();
  void initAds();
  void restartCountdown();
  void timerFun();
  void onFailedReceiveAd(const std::string& reason, bool fullScreen);
  void onReceiveAd();
  void onScreenPresented();
  void onScreenDismissed();
  void onLeaveApplication();

  // ---- hint video and walkthrough ----------------------------------------------------------
  void videoAdSetup();
  void handleInterstitialEvent(const plat::VideoAdNetwork::Event& e);
  void walk_fun();
  void playVideo();
  void videoAdFun();
  void requestVideo();
  void openWalkthrough();
  void closeHintDialog();  // Hint_clicked, yes_Clicked and no_Clicked false, dialog hidden
  void hintNote(const std::string& text);  // the dialog's line under its buttons ("" clears it)
  // The line of a yes while offline; the network coming back clears it.
  static constexpr const char* kOfflineNote = "Offline: tap WATCH again once you are back online.";
  // The more-games panel's answers to "Enjoying the house?".
  static constexpr const char* kAnswerYes = "Glad you like it! Tap the star.";
  static constexpr const char* kAnswerNo = "Thank you: we will make it better.";

  // ---- push and rating -------------------------------------------------------------------
  void pushSetup();
  void rateSetup();
  void onInvoke();
  void rateBtnFun();
  void bindRateButton(plat::Clip* rateBtn);  // on press: rateBtnFun
  void showRatingsPageNow();

  // ---- sound ------------------------------------------------------------------------------
  void cue(Cue moment);   // the moment's effect, unless the sound is switched off
  void soundSwitch();     // sound_btn: off, or on again; remembered across launches
  bool soundOn() const { return sound.on(); }

  // A debug line behind the console's fixed tag; the player never sees it.
  void log(const std::string& line);

  // Marks `clip` pressable, takes it out of the focus order and attaches `fn` under `id`
  // (attaching an id already there changes nothing). A null clip is skipped.
  // The control taps as it acts (`sound` none: the action has its own, or stops all sound).
  void bind(plat::Clip* clip, plat::PointerEventType type, const std::string& id,
            std::function<void()> fn, std::optional<Cue> sound = Cue::Control);

  // ---- plat::Game --------------------------------------------------------------------------
  bool getField(const std::string& name, std::string& value) const override;
  bool setField(const std::string& name, const std::string& value, std::string& error) override;
  uint64_t stateHash() const override;
  std::vector<std::string> views() const override;
  std::vector<std::string> nextViews() const override;
  std::vector<std::string> galleryScenes() const override;  // shell/gallery_scenes.cpp
  bool showGalleryScene(const std::string& name) override;
  bool showDialScene(const DialPuzzleRow& d, const std::string& stage);

 private:
  void registerScripts();
  void registerPlayClockClips();
  void registerSplash();
  void registerAdvertClips();
  void registerHintDialog();
  void registerLinks();
  void registerSceneClips();  // state views and drop targets of the rooms
  void registerEndSequence(); // the exit of close-up "f45"
  void readAdFreeStore();
  void readSoundStore();
  // One of the game's stores from the front end's medium (memory when it has none), with what
  // the store has to say about it (content it could not read and kept aside, a file it
  // refused) written as debug lines.
  std::unique_ptr<plat::Store> openStore(const std::string& name);
  void registerSoundSwitch();

  plat::Stage& stage_;
  plat::Services& services_;
  std::unique_ptr<plat::Store> store_;
  std::unique_ptr<plat::Store> soundStore_;  // a store of its own: never the advert flag's
};

}  // namespace escape
