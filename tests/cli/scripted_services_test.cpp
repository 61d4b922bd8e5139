// The scripted bindings as a game meets them: listeners set through the Services interfaces,
// events raised by `service` lines of a scenario, and the log of the game's calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "apps/cli/store_opener.h"
#include "platform/scenario.h"
#include "platform/scripted_services.h"

namespace {

using plat::ScenarioResult;

std::shared_ptr<const plat::Library> basic() {
  static auto lib = plat::Library::loadDirectory(std::string(FIXTURE_DIR) + "/basic");
  EXPECT_TRUE(lib.library) << lib.error;
  return lib.library;
}

// Listens on every service and writes down what it heard, as a game would react.
struct Listening {
  plat::ScriptedServices scripted;
  // This refers into scripted and so must be declared after it. The listeners below capture this,
  // so a Listening has to stay where it was built.
  plat::Services& s = scripted.services();
  std::vector<std::string> heard;

  explicit Listening(plat::Support support = {}) : scripted(support) {
    // Makes a listener that notes a fixed text. The text is captured by value because the listener
    // is called long after say() has returned.
    auto say = [this](std::string what) { return [this, what] { heard.push_back(what); }; };
    // The callbacks are matched by position: failed, received, presented, dismissed, left.
    // Swapping two of the same type would still compile and only show in what is heard.
    s.ads->setListener({[this](const std::string& reason, bool full) {
                          heard.push_back("ad failed " + reason + (full ? " full" : ""));
                        },
                        say("ad received"), say("ad presented"), say("ad dismissed"), say("ad left")});
    s.video->setListener([this](const plat::VideoAdNetwork::Event& e) {
      // Indexed by the number of the event's type, so the names must stay in the order of that
      // enum; type 6 reads as "filled".
      static const char* names[] = {"clicked", "closed", "expiring", "purchase", "left", "opened",
                                    "filled", "notfilled"};
      std::string line = std::string("video ") + names[int(e.type)];
      // An event may carry an advert, a zone or neither. A filled one reads "video filled #1 z1",
      // while one that was not filled has no advert to number and reads "video notfilled zone z2".
      if (e.advert) line += " #" + std::to_string(e.advert->id) + " " + e.advert->zone;
      if (e.zone) line += " zone " + *e.zone;
      heard.push_back(line);
    });
    // For the token only its arrival is noted, never its text, so a failing comparison cannot
    // print it. An empty token is noted as none.
    s.push->setListener({[this](const std::string& alert) { heard.push_back("alert " + alert); },
                         [this](const plat::PushService::Notification& n) { heard.push_back("note " + n.type + " " + n.payload); },
                         [this](const plat::PushService::Notification& n) { heard.push_back("resumed " + n.type); },
                         [this](const std::string& token) { heard.push_back(token.empty() ? "no token" : "token registered"); },
                         [this](const std::string& id, const std::string& m) { heard.push_back("push failed " + id + ": " + m); }});
    s.rating->setListener({say("rated"), say("declined"), say("never"), say("not displayed"), say("displayed")});
    s.device->onActivate(say("activate"));
    s.device->onDeactivate(say("deactivate"));
    s.device->onDisplayActivate(say("display"));
    s.device->onLaunch(say("launch"));
    // The change event carries no state, so the listener asks for the interfaces again. No list,
    // or an empty one, counts as down.
    s.device->onNetworkChange([this] {
      auto list = s.device->networkInterfaces();
      heard.push_back(std::string("network ") + (list && !list->empty() && (*list)[0].active ? "up" : "down"));
    });
  }
};

// The stage and the runner last only for this call, while the Listening belongs to the caller, who
// can look at what was heard and called afterwards. The game is null, so scripts here cannot use
// fields.
ScenarioResult runOn(Listening& l, const std::string& script, std::string* log = nullptr) {
  plat::Stage stage(basic(), "Main", 30);
  EXPECT_TRUE(stage.start());
  plat::ScenarioRunner runner(stage, nullptr, l.scripted);
  runner.setRecording(true);
  ScenarioResult r = runner.run(script);
  if (log) *log = runner.log();
  return r;
}

TEST(ScriptedServices, ServiceLinesRaiseTheEventsTheGameListensTo) {
  Listening l;
  std::string log;
  // Adverts are numbered as they are filled, and later events concern the latest: closed goes to
  // #1, clicked to #2 once z2 is filled. In the push lines the first word is the type or the error
  // id and the rest is the payload or message. The second "offline" changes nothing, so only one
  // "network down" is heard.
  ScenarioResult r = runOn(l,
      "service ads fail NoFill full\nservice ads receive\nservice ads present\n"
      "service ads dismiss\nservice ads leave\n"
      "service video notfilled z2\nservice video filled z1\nservice video opened\n"
      "service video closed\nservice video filled z2\nservice video clicked\n"
      "service push token secret-42\nservice push failed 7 no network here\n"
      "service push notification sale 10%\nservice push resumed sale 10%\nservice push alert Come back\n"
      "service rating rate\nservice rating decline\nservice rating never\n"
      "service rating notdisplayed\nservice rating displayed\n"
      "service device display\nservice device launch\n"
      "background\nforeground\noffline\noffline\nonline\n", &log);
  ASSERT_EQ(r.message, "");
  EXPECT_EQ(l.heard, (std::vector<std::string>{
      "ad failed NoFill full", "ad received", "ad presented", "ad dismissed", "ad left",
      "video notfilled zone z2", "video filled #1 z1", "video opened #1 z1", "video closed #1 z1",
      "video filled #2 z2", "video clicked #2 z2",
      "token registered", "push failed 7: no network here", "note sale 10%", "resumed sale",
      "alert Come back", "rated", "declined", "never", "not displayed", "displayed",
      "display", "launch",
      "deactivate", "activate", "display",  // the foreground: the application, then the display
      "network down", "network up"}));
  // The token reached the game, and no log holds it.
  EXPECT_EQ(log.find("secret-42"), std::string::npos) << log;
  EXPECT_NE(log.find("service push token TOKEN\n"), std::string::npos) << log;
  for (const std::string& call : l.scripted.calls()) EXPECT_EQ(call.find("secret-42"), std::string::npos);
}

TEST(ScriptedServices, CallsAreLoggedAndFullScreenAdvertsFollowTheScript) {
  Listening l;
  plat::Services& s = l.s;
  s.ads->init("unit-1");
  s.ads->showBanner(plat::AdNetwork::BannerKind::Smart, plat::AdNetwork::HAlign::Center,
                    plat::AdNetwork::VAlign::Bottom);
  // With false the advert is held once it has loaded, until showFullScreen() is called; with true
  // it is shown on arrival.
  EXPECT_TRUE(s.ads->loadFullScreen("unit-2", false));
  // A granted request is not yet an advert: it becomes ready only when the script says it was
  // received.
  EXPECT_FALSE(s.ads->isFullScreenReady());
  std::string error;
  ASSERT_TRUE(l.scripted.handle("ads", "receive", {}, error)) << error;
  EXPECT_TRUE(s.ads->isFullScreenReady());
  s.ads->showFullScreen();
  // Showing uses the advert up, so another one has to be loaded first.
  EXPECT_FALSE(s.ads->isFullScreenReady());
  // "busy" turns down one request only: the next load is refused and the one after it goes
  // through.
  ASSERT_TRUE(l.scripted.handle("ads", "busy", {}, error));
  EXPECT_FALSE(s.ads->loadFullScreen("unit-2", true));
  EXPECT_TRUE(s.ads->loadFullScreen("unit-2", true));
  ASSERT_TRUE(l.scripted.handle("ads", "receive", {}, error));
  EXPECT_FALSE(s.ads->isFullScreenReady()) << "shown when loaded: nothing waits to be shown";
  s.video->request("z1", "z2");
  // No advert has been filled here; the number 3 is simply what the caller passes, and the closed
  // event at the end must bring it back.
  s.video->show({3, "z1"});
  s.push->init("app", "123", true);
  s.rating->create({"store-id", "t", "m", "r", "l", "n"});
  s.rating->openRatingsPage();
  s.browser->open("https://example.com/walkthrough");
  s.device->keepAwake();
  s.device->stopAllSound();
  s.device->quit();
  s.console->log("hello");
  // Calls are listed in the order made. Questions such as isFullScreenReady() and the events
  // raised through handle() leave no entry, and console text has a list of its own.
  EXPECT_EQ(l.scripted.calls(), (std::vector<std::string>{
      "init unit-1", "showBanner Smart Center Bottom", "loadFullScreen unit-2 false", "showFullScreen",
      "loadFullScreen refused", "loadFullScreen unit-2 true", "request z1 z2", "show 3 z1",
      "init app 123 true", "create store-id", "openRatingsPage", "open https://example.com/walkthrough",
      "keepAwake", "stopAllSound", "quit"}));
  EXPECT_EQ(l.scripted.openedAddresses(), std::vector<std::string>{"https://example.com/walkthrough"});
  EXPECT_EQ(l.scripted.consoleLines(), std::vector<std::string>{"hello"});
  // An event about a shown advert concerns the one shown.
  ASSERT_TRUE(l.scripted.handle("video", "closed", {}, error));
  EXPECT_EQ(l.heard.back(), "video closed #3 z1");
}

TEST(ScriptedServices, SwitchedOffServicesAndTheDevice) {
  plat::Support off;
  off.ads = off.video = off.push = off.rating = off.network = false;
  off.architecture = "x86";
  Listening l(off);
  plat::Services& s = l.s;
  EXPECT_FALSE(s.ads->isSupported());
  EXPECT_FALSE(s.video->isSupported());
  EXPECT_FALSE(s.push->isSupported());
  EXPECT_FALSE(s.rating->isSupported());
  // No value at all, as opposed to an empty list, is how a device says that it cannot list its
  // interfaces.
  EXPECT_EQ(s.device->networkInterfaces(), std::nullopt);
  EXPECT_EQ(s.device->architecture(), "x86");
  ScenarioResult r = runOn(l, "offline\nonline\nservice ads receive\n");
  // A line for a service that is switched off counts as an error in the script, not as a failed
  // expectation.
  EXPECT_EQ(r.code, ScenarioResult::BadScript);
  EXPECT_EQ(r.message, "line 3: service ads is switched off on this device");
  EXPECT_TRUE(l.heard.empty()) << "a device that cannot list interfaces tells no changes";

  Listening on;
  EXPECT_TRUE(on.s.ads->isSupported());
  EXPECT_EQ(on.s.device->architecture(), "ARM");
  auto list = on.s.device->networkInterfaces();
  ASSERT_TRUE(list && list->size() == 1);
  EXPECT_TRUE((*list)[0].active);
  // Going offline keeps the interface in the list and only clears its active flag, which is why
  // at(0) still finds it. The list taken earlier is a snapshot, so it is asked for again.
  on.scripted.setOnline(false);
  EXPECT_FALSE(on.s.device->networkInterfaces()->at(0).active);
  std::string error;
  // A closed event needs an advert to be about, and this device has neither filled nor shown one.
  EXPECT_FALSE(on.scripted.handle("video", "closed", {}, error));
  EXPECT_EQ(error, "no video advert has been filled");
}

TEST(RunnerStores, MemoryKeepsWhatWasWrittenAndFilesAreOnePerName) {
  // Each call opens the named store afresh and sees only what write() has put there; values that
  // were set but not written stay with the object that holds them.
  auto memory = cli::memoryStores();
  auto a = memory("adFree");
  a->setBool("adFree", false);
  EXPECT_FALSE(memory("adFree")->get("adFree")) << "not written yet";
  ASSERT_TRUE(a->write());
  // The result is an optional, and an empty one does not equal false, so this tells a stored false
  // from a missing key.
  EXPECT_EQ(memory("adFree")->getBool("adFree"), false);
  EXPECT_FALSE(memory("other")->get("adFree"));

  // The process number keeps test runs going on at the same time out of each other's directories.
  auto dir = std::filesystem::temp_directory_path() / ("escape-room-stores-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The path is the beginning of a file name, not a directory: the store's name is added after a
  // dot, giving "save.adFree".
  auto files = cli::fileStores((dir / "save").string());
  auto f = files("adFree");
  f->setBool("adFree", true);
  ASSERT_TRUE(f->write());
  EXPECT_TRUE(std::filesystem::exists(dir / "save.adFree"));
  EXPECT_EQ(files("adFree")->getBool("adFree"), true);
  // A name that contains a path still yields a store object that accepts values; the refusal comes
  // from write(), and no file appears.
  auto sneaky = files("../escaped");
  sneaky->set("k", "v");
  EXPECT_FALSE(sneaky->write());
  EXPECT_FALSE(std::filesystem::exists(dir / "escaped"));
  std::filesystem::remove_all(dir);
}

}  // namespace
