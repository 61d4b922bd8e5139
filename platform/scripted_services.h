// Scripted service bindings: what tests and the runner drive. Each keeps a log of the calls
// the game made ("showBanner Smart Center Bottom") and raises events on command:
//
//   service ads fail REASON [full] | ads receive | ads present | ads dismiss | ads leave
//   service video filled ZONE | video notfilled ZONE | video opened | video closed | video clicked
//                | video expiring | video purchase | video left
//   service push token TOKEN | push failed ID MESSAGE | push notification TYPE PAYLOAD
//                | push resumed TYPE PAYLOAD | push alert TEXT
//   service rating rate | rating decline | rating never | rating notdisplayed | rating displayed
//   service device activate | device deactivate | device display | device launch
//
// "background"/"foreground" and "offline"/"online" of the scenario language go through the
// device binding too. Which services report themselves supported is chosen at construction.
#pragma once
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

  // Runs one `service NAME EVENT ARGS` command; false with a message for an unknown name,
  // event or wrong arguments.
  bool handle(const std::string& name, const std::string& event,
              const std::vector<std::string>& args, std::string& error);

  void background();   // deactivate
  void foreground();   // activate
  void setOnline(bool online);

  // Every call the game made on any binding, oldest first, and the debug console's lines.
  const std::vector<std::string>& calls() const;
  const std::vector<std::string>& consoleLines() const;
  std::vector<std::string> openedAddresses() const;

  struct Impl;
 private:
  std::unique_ptr<Impl> impl_;
  Services services_;
};

}  // namespace plat
