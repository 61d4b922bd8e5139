// The services a game calls: advert network, video-advert network, push, rating, opening an
// address, the device and the debug console. Each interface has an `unsupported` binding
// (every call does nothing, isSupported() is false), a scripted binding that tests and the
// runner drive (platform/scripted_services.h), and, where a front end can offer it, a real one.
// All calls and events happen on the one game thread.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/saved_game.h"
#include "platform/store.h"

namespace plat {

// ---- banner and full-screen adverts ------------------------------------------------------------
class AdNetwork {
 public:
  enum class BannerKind { Smart, Standard };
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Bottom };
  struct Listener {
    std::function<void(const std::string& reason, bool fullScreen)> failedToReceive;
    std::function<void()> received, presented, dismissed, leftApplication;
  };
  virtual ~AdNetwork() = default;
  virtual bool isSupported() { return false; }
  virtual void init(const std::string& bannerUnit) { (void)bannerUnit; }
  virtual void setListener(Listener l) { (void)l; }
  virtual void showBanner(BannerKind k, HAlign h, VAlign v) { (void)k; (void)h; (void)v; }
  virtual void destroyBanner() {}
  // false: the network cannot take a new request yet (the one refusal it raises)
  virtual bool loadFullScreen(const std::string& unit, bool showWhenLoaded) { (void)unit; (void)showWhenLoaded; return true; }
  virtual bool isFullScreenReady() { return false; }
  virtual void showFullScreen() {}
};

// ---- video adverts -----------------------------------------------------------------------------
class VideoAdNetwork {
 public:
  enum class EventType { Clicked, Closed, Expiring, PurchaseNotice, LeftApplication, Opened,
                         RequestFilled, RequestNotFilled };
  struct Advert { int id = 0; std::string zone; };
  struct Event {
    EventType type;
    std::optional<Advert> advert;      // events about an advert carry it...
    std::optional<std::string> zone;   // ...the others carry the zone
  };
  virtual ~VideoAdNetwork() = default;
  virtual bool isSupported() { return false; }
  virtual void setListener(std::function<void(const Event&)> l) { (void)l; }
  virtual void configure(const std::string& first, const std::string& appId,
                         const std::string& zone, const std::string& secondZone) {
    (void)first; (void)appId; (void)zone; (void)secondZone;
  }
  virtual void request(const std::string& zone, const std::string& second) { (void)zone; (void)second; }
  virtual void show(const Advert& advert) { (void)advert; }
};

// ---- push notifications ------------------------------------------------------------------------
class PushService {
 public:
  struct Notification { std::string type, payload, badge, title; };
  struct Listener {
    std::function<void(const std::string& alert)> alertDismissed;
    std::function<void(const Notification&)> notification, resumedFromNotification;
    std::function<void(const std::string& token)> tokenRegistered;
    std::function<void(const std::string& id, const std::string& message)> registrationFailed;
  };
  virtual ~PushService() = default;
  virtual bool isSupported() { return false; }
  virtual bool notificationsAvailable() { return false; }
  virtual void init(const std::string& appId, const std::string& sender, bool flag) { (void)appId; (void)sender; (void)flag; }
  virtual void setListener(Listener l) { (void)l; }
};

// ---- rating prompt -----------------------------------------------------------------------------
class RatingService {
 public:
  struct Prompt {
    std::string storeId, title, message, rateText, laterText, neverText;
    double condition1 = 0, condition2 = 0, condition3 = 0;
  };
  struct Listener {
    std::function<void()> didRate, declinedToRate, willNeverRate, notDisplayed, displayed;
  };
  virtual ~RatingService() = default;
  virtual bool isSupported() { return false; }
  virtual void create(const Prompt& p) { (void)p; }
  virtual void setListener(Listener l) { (void)l; }
  virtual void reportLaunch() {}
  virtual void openRatingsPage() {}
};

// ---- opening an address in the system browser, in a new window ----------------------------------
class Browser {
 public:
  virtual ~Browser() = default;
  virtual void open(const std::string& url) { (void)url; }
};

// ---- the device --------------------------------------------------------------------------------
class Device {
 public:
  struct NetworkInterface { std::string name; bool active = false; };
  virtual ~Device() = default;
  // nullopt: the list cannot be read on this device
  virtual std::optional<std::vector<NetworkInterface>> networkInterfaces() { return std::nullopt; }
  virtual void onNetworkChange(std::function<void()> fn) { (void)fn; }
  virtual void onActivate(std::function<void()> fn) { (void)fn; }         // application
  virtual void onDeactivate(std::function<void()> fn) { (void)fn; }
  virtual void onDisplayActivate(std::function<void()> fn) { (void)fn; }  // display
  virtual void onLaunch(std::function<void()> fn) { (void)fn; }           // launch notification
  virtual std::string architecture() { return "x86"; }
  virtual void keepAwake() {}
  virtual void quit() {}
  // Plays mono samples (-1 .. 1) at `rate` samples a second, mixed over whatever plays; `name`
  // names the effect they are (the samples of one name never change, so a binding may keep
  // them). A device in the background plays nothing, and going to the background stops what
  // plays.
  virtual void playSound(const std::string& name, std::span<const float> samples, int rate) {
    (void)name; (void)samples; (void)rate;
  }
  virtual void stopAllSound() {}  // every sound that plays stops at once
};

// ---- the debug console: every line behind one fixed tag; the player never sees it ---------------
class DebugConsole {
 public:
  static constexpr const char* kTag = "[escape-room]";
  virtual ~DebugConsole() = default;
  virtual void log(const std::string& line) { (void)line; }
};

// Everything a game is given by its front end.
struct Services {
  std::shared_ptr<AdNetwork> ads = std::make_shared<AdNetwork>();
  std::shared_ptr<VideoAdNetwork> video = std::make_shared<VideoAdNetwork>();
  std::shared_ptr<PushService> push = std::make_shared<PushService>();
  std::shared_ptr<RatingService> rating = std::make_shared<RatingService>();
  std::shared_ptr<Browser> browser = std::make_shared<Browser>();
  std::shared_ptr<Device> device = std::make_shared<Device>();
  std::shared_ptr<DebugConsole> console = std::make_shared<DebugConsole>();
  StoreOpener openStore;  // the front end's medium; null means memory
  std::shared_ptr<SavedGame> saved = std::make_shared<SavedGame>();
};

}  // namespace plat
