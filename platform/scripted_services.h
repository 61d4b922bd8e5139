// Scripted service bindings: what tests and the runner drive. Each keeps a log of the calls
// the game made ("showBanner Smart Center Bottom") and raises events on command:
//
//   service ads fail REASON [full] | ads receive | ads present | ads dismiss | ads leave
//                | ads busy                 (the next loadFullScreen is refused)
//   service video filled ZONE | video notfilled ZONE | video opened | video closed | video clicked
//                | video expiring | video purchase | video left
//   service push token TOKEN | push failed ID MESSAGE | push notification TYPE PAYLOAD
//                | push resumed TYPE PAYLOAD | push alert TEXT
//   service rating rate | rating decline | rating never | rating notdisplayed | rating displayed
//   service device activate | device deactivate | device display | device launch
//
// "ads receive" makes a requested full-screen advert ready (isFullScreenReady) unless it was
// asked to show when loaded. The video events after "filled" concern the advert last filled
// or shown; "filled" hands out adverts numbered 1, 2, ...
//
// "background"/"foreground" and "offline"/"online" of the scenario language go through the
// device binding too: "foreground" fires the application's activation and then the display's,
// as a device coming back does ("device activate" and "device display" fire one each). Which services report themselves supported is chosen at construction;
// an unsupported service still logs the calls the game makes on it but raises no events.
//
// The call log, one line a call (queries such as isSupported are not logged):
//   init UNIT | showBanner KIND H V | destroyBanner | loadFullScreen UNIT true|false
//   | loadFullScreen refused | showFullScreen                                  (adverts)
//   configure FIRST APP ZONE SECOND | request ZONE SECOND | show ID ZONE        (video)
//   init APP SENDER true|false                                                   (push)
//   create STORE_ID | reportLaunch | openRatingsPage                            (rating)
//   open URL | keepAwake | quit | stopAllSound | playSound NAME        (browser, device)
// The device also keeps the sounds it played with the virtual time each began and ended (its
// length, or an earlier stopAllSound or going to the background); in the background (from
// background() to foreground()) it plays nothing, though the game's call is logged.
// A push token is never written to the log or anywhere else.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace plat {

struct Support {
  bool ads = true, video = true, push = true, rating = true, network = true;
  std::string architecture = "ARM";
};

class ScriptedServices {
 public:
  explicit ScriptedServices(Support support = {});
  ~ScriptedServices();

  // The bindings a game is given (the store opener is the front end's business).
  Services& services() { return services_; }

  // What a log or a record writes in place of the token of `service push token TOKEN`: a token
  // is a secret, and logs and records are kept and passed around.
  static constexpr const char* kHiddenToken = "TOKEN";
  static bool holdsToken(const std::vector<std::string>& command) {
    return command.size() > 2 && command[0] == "push" && command[1] == "token";
  }

  // Runs one `service NAME EVENT ARGS` command; false with a message for an unknown name,
  // event or wrong arguments.
  bool handle(const std::string& name, const std::string& event,
              const std::vector<std::string>& args, std::string& error);
  // Whether `handle` knows the name and event and takes that many arguments (scripts are
  // checked before they run).
  static bool accepts(const std::string& name, const std::string& event, size_t argCount,
                      std::string& error);

  void background();   // deactivate
  void foreground();   // activate, then display: what a device fires when it comes back
  void setOnline(bool online);   // fires the network-change callbacks when it changes
  bool online() const;

  // Every call the game made on any binding, oldest first, and the debug console's lines.
  const std::vector<std::string>& calls() const;
  const std::vector<std::string>& consoleLines() const;
  std::vector<std::string> openedAddresses() const;
  // Also hands every console line to `sink` as it is logged (the runner's --verbose).
  void setConsoleSink(std::function<void(const std::string&)> sink);

  // The sounds played, oldest first, in milliseconds of the clock (0 without one).
  struct PlayedSound {
    std::string name;
    double start = 0, end = 0;
  };
  const std::vector<PlayedSound>& sounds() const;
  std::vector<std::string> soundsPlayingAt(double now) const;
  void setClock(std::function<double()> now);

  struct Impl;
 private:
  std::unique_ptr<Impl> impl_;
  Services services_;
};

}  // namespace plat
