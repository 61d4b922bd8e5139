// The scripted bindings: each interface of services.h as a class that logs the game's calls
// into the shared Impl and keeps the listeners the game set, so that handle() can raise events.
#include "platform/scripted_services.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace plat {

// State shared by the seven bindings below, each of which holds a plain reference to it, so a
// binding must not be used after the ScriptedServices that made it is gone. Calls from the game
// append to the logs and replace or add listeners; handle() changes the flags and then calls those
// listeners.
struct ScriptedServices::Impl {
  Support support;
  std::vector<std::string> calls, console;
  std::function<void(const std::string&)> consoleSink;
  bool online = true;

  AdNetwork::Listener ads;
  // Pending lasts from an accepted loadFullScreen until `ads receive` or `ads fail REASON full`.
  // Ready is set only by a receive that answers a pending load not asked to show itself.
  bool fullScreenPending = false, fullScreenShowWhenLoaded = false, fullScreenReady = false;
  // One-shot: `ads busy` sets it and the next loadFullScreen clears it.
  bool refuseNextLoad = false;

  std::function<void(const VideoAdNetwork::Event&)> video;
  // Raised before use, so the first advert gets 1; 0 is never handed out.
  int lastAdvertId = 0;
  std::optional<VideoAdNetwork::Advert> currentAdvert;  // last filled or shown

  PushService::Listener push;
  RatingService::Listener rating;

  // Callbacks are only ever added, and run in the order they were registered.
  std::vector<std::function<void()>> networkChange, activate, deactivate, display, launch;
  std::vector<std::string> opened;

  std::function<double()> clock;
  std::vector<ScriptedServices::PlayedSound> sounds;
  bool inBackground = false;
  // Without a clock every time is 0, so a sound starts at 0 and a stop cuts it back to 0.
  double now() const { return clock ? clock() : 0; }
  void stopSounds() {
    const double t = now();
    // The minimum leaves sounds that are already over alone: stopping at 300 turns an end of 500
    // into 300, while an end of 200 stays 200.
    for (auto& played : sounds) played.end = std::min(played.end, t);
  }

  void call(std::string line) { calls.push_back(std::move(line)); }
  static void fire(const std::vector<std::function<void()>>& fns) {
    // A callback may register another (which waits for the next event): call copies, by index.
    for (size_t i = 0, n = fns.size(); i < n; ++i) {
      // The copy keeps the running callback alive: if it registers another, the vector may
      // reallocate and destroy the element it was called from.
      std::function<void()> fn = fns[i];
      if (fn) fn();
    }
  }
};

namespace {

using Impl = ScriptedServices::Impl;

const char* flag(bool b) { return b ? "true" : "false"; }

class ScriptedAds : public AdNetwork {
 public:
  explicit ScriptedAds(Impl& s) : s_(s) {}
  bool isSupported() override { return s_.support.ads; }
  void init(const std::string& unit) override { s_.call("init " + unit); }
  void setListener(Listener l) override { s_.ads = std::move(l); }
  // The tables are indexed by the enumerators' numeric values, so their order must match the enums
  // in services.h, and a new enumerator needs a new string here.
  void showBanner(BannerKind k, HAlign h, VAlign v) override {
    static const char* kinds[] = {"Smart", "Standard"};
    static const char* hs[] = {"Left", "Center", "Right"};
    static const char* vs[] = {"Top", "Bottom"};
    s_.call(std::string("showBanner ") + kinds[int(k)] + " " + hs[int(h)] + " " + vs[int(v)]);
  }
  void destroyBanner() override { s_.call("destroyBanner"); }
  bool loadFullScreen(const std::string& unit, bool showWhenLoaded) override {
    // A refusal returns before the full-screen flags are touched, so an earlier request that is
    // still pending stays pending.
    if (s_.refuseNextLoad) {
      s_.refuseNextLoad = false;
      s_.call("loadFullScreen refused");
      return false;
    }
    s_.call("loadFullScreen " + unit + " " + flag(showWhenLoaded));
    s_.fullScreenPending = true;
    s_.fullScreenShowWhenLoaded = showWhenLoaded;
    // A new request drops the readiness of an advert loaded before it.
    s_.fullScreenReady = false;
    return true;
  }
  bool isFullScreenReady() override { return s_.fullScreenReady; }
  // Uses up the ready advert but raises nothing: the listener hears of the showing only when the
  // script says `ads present` and `ads dismiss`.
  void showFullScreen() override {
    s_.call("showFullScreen");
    s_.fullScreenReady = false;
  }
 private:
  Impl& s_;
};

class ScriptedVideo : public VideoAdNetwork {
 public:
  explicit ScriptedVideo(Impl& s) : s_(s) {}
  bool isSupported() override { return s_.support.video; }
  void setListener(std::function<void(const Event&)> l) override { s_.video = std::move(l); }
  void configure(const std::string& first, const std::string& appId, const std::string& zone,
                 const std::string& secondZone) override {
    s_.call("configure " + first + " " + appId + " " + zone + " " + secondZone);
  }
  void request(const std::string& zone, const std::string& second) override {
    s_.call("request " + zone + " " + second);
  }
  void show(const Advert& advert) override {
    s_.call("show " + std::to_string(advert.id) + " " + advert.zone);
    // Later video events follow the advert shown, not the newest one: after two fills (1 and 2),
    // showing 1 makes `video opened` carry advert 1.
    s_.currentAdvert = advert;
  }
 private:
  Impl& s_;
};

class ScriptedPush : public PushService {
 public:
  explicit ScriptedPush(Impl& s) : s_(s) {}
  bool isSupported() override { return s_.support.push; }
  bool notificationsAvailable() override { return s_.support.push; }
  // Only logs; registration succeeds or fails when the script sends `push token` or `push failed`.
  void init(const std::string& appId, const std::string& sender, bool f) override {
    s_.call("init " + appId + " " + sender + " " + flag(f));
  }
  void setListener(Listener l) override { s_.push = std::move(l); }
 private:
  Impl& s_;
};

class ScriptedRating : public RatingService {
 public:
  explicit ScriptedRating(Impl& s) : s_(s) {}
  bool isSupported() override { return s_.support.rating; }
  // Only the store id of the prompt reaches the log, and the player's answer comes from the
  // `rating` events.
  void create(const Prompt& p) override { s_.call("create " + p.storeId); }
  void setListener(Listener l) override { s_.rating = std::move(l); }
  void reportLaunch() override { s_.call("reportLaunch"); }
  void openRatingsPage() override { s_.call("openRatingsPage"); }
 private:
  Impl& s_;
};

class ScriptedBrowser : public Browser {
 public:
  explicit ScriptedBrowser(Impl& s) : s_(s) {}
  // Nothing is really opened. The address is kept twice: in the call log among the other calls,
  // and alone for openedAddresses().
  void open(const std::string& url) override {
    s_.call("open " + url);
    s_.opened.push_back(url);
  }
 private:
  Impl& s_;
};

class ScriptedDevice : public Device {
 public:
  explicit ScriptedDevice(Impl& s) : s_(s) {}
  // Two different answers: nullopt means the device cannot list its interfaces, while being
  // offline still lists one interface, with its flag false.
  std::optional<std::vector<NetworkInterface>> networkInterfaces() override {
    if (!s_.support.network) return std::nullopt;
    return std::vector<NetworkInterface>{{"wlan0", s_.online}};
  }
  void onNetworkChange(std::function<void()> fn) override { s_.networkChange.push_back(std::move(fn)); }
  void onActivate(std::function<void()> fn) override { s_.activate.push_back(std::move(fn)); }
  void onDeactivate(std::function<void()> fn) override { s_.deactivate.push_back(std::move(fn)); }
  void onDisplayActivate(std::function<void()> fn) override { s_.display.push_back(std::move(fn)); }
  void onLaunch(std::function<void()> fn) override { s_.launch.push_back(std::move(fn)); }
  std::string architecture() override { return s_.support.architecture; }
  void keepAwake() override { s_.call("keepAwake"); }
  void quit() override { s_.call("quit"); }
  void stopAllSound() override {
    s_.call("stopAllSound");
    s_.stopSounds();
  }
  void playSound(const std::string& name, std::span<const float> samples, int rate) override {
    s_.call("playSound " + name);
    // Checked after logging, so the call shows in the log even when no sound is kept. The rate
    // test also guards the division below.
    if (s_.inBackground || rate <= 0) return;
    const double start = s_.now();
    // The length in milliseconds is samples over rate times 1000: 22050 samples at 44100 started
    // at 1000 end at 1500. Each sample counts as one step in time.
    s_.sounds.push_back({name, start, start + 1000.0 * static_cast<double>(samples.size()) / rate});
  }
 private:
  Impl& s_;
};

class ScriptedConsole : public DebugConsole {
 public:
  explicit ScriptedConsole(Impl& s) : s_(s) {}
  void log(const std::string& line) override {
    // Stored before the sink runs, so a sink that reads consoleLines() already finds the line
    // there.
    s_.console.push_back(line);
    if (s_.consoleSink) s_.consoleSink(line);
  }
 private:
  Impl& s_;
};

// ---- the events of handle(): one row per (service, event) ------------------------------------
using Args = std::vector<std::string>;

// Listeners are called through a copy: a listener may replace itself while it runs.
template <class Fn, class... A>
void raise(const Fn& listener, A&&... args) {
  Fn fn = listener;
  // An event whose listener was never set does nothing, and its row still reports success.
  if (fn) fn(std::forward<A>(args)...);
}

// Joins the arguments from index `from` with single spaces: for `push failed 7 no network`, from 1
// gives "no network". Past the end it gives an empty string.
std::string joinFrom(const Args& a, size_t from) {
  std::string out;
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
  return out;
}

// Builds the event for both shapes: those about an advert carry `ad` and no zone, and an unfilled
// request carries only the zone.
void raiseVideo(Impl& s, VideoAdNetwork::EventType type, std::optional<VideoAdNetwork::Advert> ad,
                std::optional<std::string> zone) {
  raise(s.video, VideoAdNetwork::Event{type, std::move(ad), std::move(zone)});
}

// An event about the advert last filled or shown; an error when there is none.
bool advertEvent(Impl& s, VideoAdNetwork::EventType type, std::string& error) {
  // Nothing clears the current advert, so events are still accepted after `video closed` or `video
  // expiring`; only a script that has neither filled nor shown one gets the error.
  if (!s.currentAdvert) { error = "no video advert has been filled"; return false; }
  // Passed by value, so a listener that calls show() and replaces the current advert does not
  // change the event it is handling.
  raiseVideo(s, type, s.currentAdvert, std::nullopt);
  return true;
}

// findEvent() has checked the argument count before `run` is called, so a row may index up to
// minArgs without testing. A row that returns false must set `error`.
struct EventRow {
  const char* service;
  const char* event;
  size_t minArgs, maxArgs;   // maxArgs SIZE_MAX: the last argument takes the rest of the line
  // A plain function pointer, so the lambdas in the table cannot capture and must reach all state
  // through the Impl.
  bool (*run)(Impl&, const Args&, std::string& error);
};

constexpr size_t kRest = SIZE_MAX;
using VT = VideoAdNetwork::EventType;

// Each pair of service and event has one row. The search stops at the first match, so a second row
// for the same pair with another argument count would never be reached.
const EventRow kEvents[] = {
  {"ads", "fail", 1, 2, [](Impl& s, const Args& a, std::string& e) {
     bool full = a.size() == 2;
     // accepts() looks only at the count, so a wrong second word passes the script check and fails
     // here, when the line runs.
     if (full && a[1] != "full") { e = "ads fail: the second argument can only be \"full\""; return false; }
     // Cleared before the listener is told, because the listener may start a new load at once and
     // clearing afterwards would wipe that request.
     if (full) s.fullScreenPending = false;
     raise(s.ads.failedToReceive, a[0], full);
     return true; }},
  {"ads", "receive", 0, 0, [](Impl& s, const Args&, std::string&) {
     // With no load pending the flags stay as they are and only the listener is called, as for a
     // banner. The flags are settled first so that the listener sees isFullScreenReady() up to
     // date.
     if (s.fullScreenPending) {
       s.fullScreenPending = false;
       s.fullScreenReady = !s.fullScreenShowWhenLoaded;
     }
     raise(s.ads.received); return true; }},
  {"ads", "present", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.ads.presented); return true; }},
  {"ads", "dismiss", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.ads.dismissed); return true; }},
  {"ads", "leave", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.ads.leftApplication); return true; }},
  {"ads", "busy", 0, 0, [](Impl& s, const Args&, std::string&) { s.refuseNextLoad = true; return true; }},

  {"video", "filled", 1, 1, [](Impl& s, const Args& a, std::string&) {
     s.currentAdvert = VideoAdNetwork::Advert{++s.lastAdvertId, a[0]};
     raiseVideo(s, VT::RequestFilled, s.currentAdvert, std::nullopt); return true; }},
  {"video", "notfilled", 1, 1, [](Impl& s, const Args& a, std::string&) {
     // Leaves the current advert in place, so an advert filled earlier can still receive events.
     raiseVideo(s, VT::RequestNotFilled, std::nullopt, a[0]); return true; }},
  {"video", "opened", 0, 0, [](Impl& s, const Args&, std::string& e) { return advertEvent(s, VT::Opened, e); }},
  {"video", "closed", 0, 0, [](Impl& s, const Args&, std::string& e) { return advertEvent(s, VT::Closed, e); }},
  {"video", "clicked", 0, 0, [](Impl& s, const Args&, std::string& e) { return advertEvent(s, VT::Clicked, e); }},
  {"video", "expiring", 0, 0, [](Impl& s, const Args&, std::string& e) { return advertEvent(s, VT::Expiring, e); }},
  {"video", "purchase", 0, 0, [](Impl& s, const Args&, std::string& e) { return advertEvent(s, VT::PurchaseNotice, e); }},
  {"video", "left", 0, 0, [](Impl& s, const Args&, std::string& e) { return advertEvent(s, VT::LeftApplication, e); }},

  {"push", "token", 1, 1, [](Impl& s, const Args& a, std::string&) {
     raise(s.push.tokenRegistered, a[0]); return true; }},
  {"push", "failed", 2, kRest, [](Impl& s, const Args& a, std::string&) {
     raise(s.push.registrationFailed, a[0], joinFrom(a, 1)); return true; }},
  {"push", "notification", 2, 2, [](Impl& s, const Args& a, std::string&) {
     // A command gives only the type and payload; the other two fields are left empty.
     raise(s.push.notification, PushService::Notification{a[0], a[1], "", ""}); return true; }},
  {"push", "resumed", 2, 2, [](Impl& s, const Args& a, std::string&) {
     raise(s.push.resumedFromNotification, PushService::Notification{a[0], a[1], "", ""}); return true; }},
  {"push", "alert", 1, kRest, [](Impl& s, const Args& a, std::string&) {
     raise(s.push.alertDismissed, joinFrom(a, 0)); return true; }},

  {"rating", "rate", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.rating.didRate); return true; }},
  {"rating", "decline", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.rating.declinedToRate); return true; }},
  {"rating", "never", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.rating.willNeverRate); return true; }},
  {"rating", "notdisplayed", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.rating.notDisplayed); return true; }},
  {"rating", "displayed", 0, 0, [](Impl& s, const Args&, std::string&) { raise(s.rating.displayed); return true; }},

  {"device", "activate", 0, 0, [](Impl& s, const Args&, std::string&) { Impl::fire(s.activate); return true; }},
  {"device", "deactivate", 0, 0, [](Impl& s, const Args&, std::string&) { Impl::fire(s.deactivate); return true; }},
  {"device", "display", 0, 0, [](Impl& s, const Args&, std::string&) { Impl::fire(s.display); return true; }},
  {"device", "launch", 0, 0, [](Impl& s, const Args&, std::string&) { Impl::fire(s.launch); return true; }},
};

// Used by both accepts() and handle(), so the check before a run and the run itself agree on names
// and counts. A null result comes with `error` set; on success `error` is untouched.
const EventRow* findEvent(const std::string& name, const std::string& event, size_t argCount,
                          std::string& error) {
  // Tells a misspelt event of a real service from an unknown service in the final message.
  bool knownName = false;
  for (const EventRow& row : kEvents) {
    if (name != row.service) continue;
    knownName = true;
    if (event != row.event) continue;
    if (argCount < row.minArgs || argCount > row.maxArgs) {
      // The wording follows the row's range: `ads fail` with three arguments reads "takes 1 to 2
      // arguments, found 3", and `push failed` with one reads "takes 2 or more arguments, found
      // 1".
      error = "service " + name + " " + event + ": takes " + std::to_string(row.minArgs) +
              (row.maxArgs == row.minArgs ? "" : row.maxArgs == kRest ? " or more"
                                                  : " to " + std::to_string(row.maxArgs)) +
              " arguments, found " + std::to_string(argCount);
      return nullptr;
    }
    return &row;
  }
  error = knownName ? "service " + name + ": unknown event \"" + event + "\""
                    : "unknown service \"" + name + "\" (ads, video, push, rating, device)";
  return nullptr;
}

// Called only after findEvent() has accepted the name, so the last return is for "device", which
// cannot be switched off.
bool supported(const Support& s, const std::string& name) {
  if (name == "ads") return s.ads;
  if (name == "video") return s.video;
  if (name == "push") return s.push;
  if (name == "rating") return s.rating;
  return true;
}

}  // namespace

ScriptedServices::ScriptedServices(Support support) : impl_(std::make_unique<Impl>()) {
  impl_->support = std::move(support);
  // The Impl is allocated separately and never replaced, so the references the bindings take here
  // stay valid for this object's lifetime.
  Impl& s = *impl_;
  services_.ads = std::make_shared<ScriptedAds>(s);
  services_.video = std::make_shared<ScriptedVideo>(s);
  services_.push = std::make_shared<ScriptedPush>(s);
  services_.rating = std::make_shared<ScriptedRating>(s);
  services_.browser = std::make_shared<ScriptedBrowser>(s);
  services_.device = std::make_shared<ScriptedDevice>(s);
  services_.console = std::make_shared<ScriptedConsole>(s);
}

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
ScriptedServices::~ScriptedServices() = default;

// Needs no instance and so ignores which services are supported: a command for a switched-off
// service passes this check and fails in handle().
bool ScriptedServices::accepts(const std::string& name, const std::string& event, size_t argCount,
                               std::string& error) {
  return findEvent(name, event, argCount, error) != nullptr;
}

bool ScriptedServices::handle(const std::string& name, const std::string& event,
                              const std::vector<std::string>& args, std::string& error) {
  const EventRow* row = findEvent(name, event, args.size(), error);
  if (!row) return false;
  // Comes after the lookup, so a misspelt event is reported as such even when its service is
  // switched off.
  if (!supported(impl_->support, name)) {
    error = "service " + name + " is switched off on this device";
    return false;
  }
  return row->run(*impl_, args, error);
}

void ScriptedServices::background() {
  // Set before the callbacks, so a sound the game starts while deactivating is logged but not
  // kept. `service device deactivate` fires the same callbacks without this flag or the cut, so
  // sounds go on there.
  impl_->inBackground = true;
  impl_->stopSounds();
  Impl::fire(impl_->deactivate);
}
// As a device comes back: the application's activation, then the display's.
void ScriptedServices::foreground() {
  // Cleared first, so that sounds started by the activation callbacks are kept.
  impl_->inBackground = false;
  Impl::fire(impl_->activate);
  Impl::fire(impl_->display);
}

void ScriptedServices::setOnline(bool online) {
  // Repeating the current state fires nothing: a second `offline` in a row is not a change.
  if (online == impl_->online) return;
  // Stored before the callbacks run, because they may ask networkInterfaces() and must see the new
  // state.
  impl_->online = online;
  // A device that cannot list its interfaces cannot tell of their changes either.
  if (impl_->support.network) Impl::fire(impl_->networkChange);
}

bool ScriptedServices::online() const { return impl_->online; }
// The reference is to the live log, which grows with later calls; copy it to compare before and
// after.
const std::vector<std::string>& ScriptedServices::calls() const { return impl_->calls; }
const std::vector<std::string>& ScriptedServices::consoleLines() const { return impl_->console; }
std::vector<std::string> ScriptedServices::openedAddresses() const { return impl_->opened; }
const std::vector<ScriptedServices::PlayedSound>& ScriptedServices::sounds() const { return impl_->sounds; }
// The start counts and the end does not: a sound from 1000 to 1500 plays at 1000 but not at 1500,
// and one stopped at the moment it began never plays.
std::vector<std::string> ScriptedServices::soundsPlayingAt(double now) const {
  std::vector<std::string> out;
  for (const PlayedSound& p : impl_->sounds)
    if (p.start <= now && now < p.end) out.push_back(p.name);
  return out;
}
// Times already stored are not converted, so set the clock before the first sound is played.
void ScriptedServices::setClock(std::function<double()> now) { impl_->clock = std::move(now); }
void ScriptedServices::setConsoleSink(std::function<void(const std::string&)> sink) {
  impl_->consoleSink = std::move(sink);
}

}  // namespace plat
