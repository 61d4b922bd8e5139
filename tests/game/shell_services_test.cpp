// The services as the player meets them: the hint flow in each row of its decision, the
// advert events, push and rating debug lines, and the links of the title page.
#include "services/browser_ratings.h"
#include "services/stage_video_ads.h"
#include "shell/settings.h"
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

using testing::ShellGame;

const std::string kWalkthrough = "walkthrough.html";  // a page shipped with the game
const std::string kZone = "vz0000000example0001";

struct HintCase {
  const char* name;
  const char* before;  // scenario lines before the yes
  int videosShown;
  int pagesOpened;
  bool dialogStays;
  const char* note;  // what the dialog says under its buttons after the yes
};

const char kNotReady[] = "The video is not ready yet: try again soon.";
const HintCase kHints[] = {
    {"ready video plays", "service video filled vz0000000example0001", 1, 0, true, ""},
    {"ready video but offline", "service video filled vz0000000example0001\noffline", 0, 0, true,
     Ads::kOfflineNote},
    {"network answered without a video", "service video notfilled vz0000000example0001", 0, 1, false, ""},
    {"video already watched", "set screenDismiss true", 0, 1, false, ""},
    {"no answer yet", "", 0, 0, true, kNotReady},
    {"an answer for another zone", "service video notfilled otherzone", 0, 0, true, kNotReady},
};

TEST(ShellHint, YesTakesTheFirstRowThatHolds) {
  for (const HintCase& c : kHints) {
    ShellGame g;
    ASSERT_TRUE(g.toMain());
    ASSERT_TRUE(g.play(c.before)) << c.name;
    ASSERT_TRUE(g.play("tap walk_btn\ntap watch_vid.vid_Btn")) << c.name;
    int shown = 0;
    for (const std::string& call : g.services.calls()) shown += call.rfind("show 1 ", 0) == 0;
    EXPECT_EQ(shown, c.videosShown) << c.name;
    EXPECT_EQ(int(g.services.openedAddresses().size()), c.pagesOpened) << c.name;
    EXPECT_EQ(g.find("watch_vid")->visible, c.dialogStays) << c.name;
    EXPECT_EQ(g.field("Hint_clicked"), c.dialogStays ? "true" : "false") << c.name;
    // a yes that plays nothing says why, so the button is seen to answer
    EXPECT_EQ(g.find("watch_vid.waitNote")->text, c.note) << c.name;
    // "no" always closes it, opening nothing more; the next hint starts without the note
    if (c.dialogStays) {
      ASSERT_TRUE(g.play("tap watch_vid.vidNo_Btn\nexpect-visible watch_vid false\nexpect Hint_clicked false"));
      EXPECT_EQ(int(g.services.openedAddresses().size()), c.pagesOpened) << c.name;
      ASSERT_TRUE(g.play("tap walk_btn"));
      EXPECT_EQ(g.find("watch_vid.waitNote")->text, "") << c.name;
    }
  }
}

TEST(ShellHint, TheOfflineLineGoesWhenTheNetworkComesBackAndWatchThenPlays) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("service video filled " + kZone + "\noffline\ntap walk_btn\ntap watch_vid.vid_Btn"));
  EXPECT_EQ(g.find("watch_vid.waitNote")->text, Ads::kOfflineNote);
  ASSERT_TRUE(g.play("online\nwait 100"));
  EXPECT_EQ(g.find("watch_vid.waitNote")->text, "");
  ASSERT_TRUE(g.play("tap watch_vid.vid_Btn"));
  int shown = 0;
  for (const std::string& call : g.services.calls()) shown += call.rfind("show 1 ", 0) == 0;
  EXPECT_EQ(shown, 1) << "a tap on WATCH plays the video once online";
}

TEST(ShellHint, ClosingTheHintVideoOpensTheWalkthroughOnceAndLaterHintsGoStraightThere) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  const size_t from = g.mark();
  ASSERT_TRUE(g.play("service video filled " + kZone + "\ntap walk_btn"));
  EXPECT_EQ(g.countSince(from, "stopAllSound"), 1) << "the hint button stops all sound";
  ASSERT_TRUE(g.play("tap watch_vid.vid_Btn\nservice video closed\nexpect screenDismiss true"));
  EXPECT_EQ(g.services.openedAddresses(), std::vector<std::string>{kWalkthrough});
  EXPECT_EQ(g.count("request " + kZone + " "), 2) << "a new video is asked for after the close";
  ASSERT_TRUE(g.play("tap walk_btn\ntap watch_vid.vid_Btn\nexpect-visible watch_vid false"));
  EXPECT_EQ(g.services.openedAddresses().size(), 2u);
  // a video shown by the advert break and closed opens nothing
  ASSERT_TRUE(g.play("service video filled " + kZone));
  g.ads->videoAdFun();
  ASSERT_TRUE(g.play("service video closed"));
  EXPECT_EQ(g.services.openedAddresses().size(), 2u);
  // after a replay the first hint offers the video again
  g.stage->root().gotoAndStop(std::string_view("finalpages"));
  ASSERT_TRUE(g.play("tap again_btn\ntap play_btn\ntap next_btns\nexpect screenDismiss false\n"
                     "service video filled " + kZone + "\ntap walk_btn\ntap watch_vid.vid_Btn\n"
                     "expect-visible watch_vid true"));
}

TEST(ShellHint, ANotFilledAnswerIsAskedAgainAtOnceAndALaterHintOffersTheVideoAgain) {
  ShellGame g;
  EXPECT_EQ(g.count("configure  app00000000example001 " + kZone + " " + kZone), 1);
  const int before = g.count("request " + kZone + " ");
  ASSERT_TRUE(g.play("service video notfilled " + kZone + "\nexpect zoneStr " + kZone + "\nexpect RequestFilled false"));
  EXPECT_EQ(g.count("request " + kZone + " "), before + 1);
  // yes goes straight to the walkthrough, but that does not count as a watched video
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("tap walk_btn\ntap watch_vid.vid_Btn\nexpect-visible watch_vid false\nexpect screenDismiss false"));
  EXPECT_EQ(g.services.openedAddresses(), std::vector<std::string>{kWalkthrough});
  ASSERT_TRUE(g.play("service video filled " + kZone + "\ntap walk_btn\ntap watch_vid.vid_Btn\n"
                     "expect-visible watch_vid true"));
  EXPECT_EQ(g.count("show 1 " + kZone), 1);
  EXPECT_EQ(g.services.openedAddresses().size(), 1u);
}

TEST(ShellAdverts, EventsAndRefusalsGiveTheirCallsAndLines) {
  ShellGame g;
  size_t from = g.mark();
  ASSERT_TRUE(g.play("wait 10500\nservice ads fail nofill"));
  EXPECT_EQ(g.countSince(from, "showBanner Standard Center Bottom"), 0) << "no banner before play";
  ASSERT_TRUE(g.play("tap play_btn\ntap next_btns\nexpect-label main"));
  from = g.mark();
  ASSERT_TRUE(g.play("service ads fail nofill"));
  EXPECT_EQ(g.countSince(from, "showBanner Standard Center Bottom"), 1) << "a failed banner during play";
  EXPECT_TRUE(g.logged("advert failed to arrive: nofill"));
  from = g.mark();
  ASSERT_TRUE(g.play("service ads fail nofill full"));
  EXPECT_EQ(g.countSince(from, "loadFullScreen pub-000000000000000-example/1000000002 false"), 1);
  from = g.mark();
  ASSERT_TRUE(g.play("service ads dismiss"));
  EXPECT_EQ(g.countSince(from, "loadFullScreen pub-000000000000000-example/1000000002 false"), 1);
  // a refused request is written and not retried
  from = g.mark();
  ASSERT_TRUE(g.play("service ads busy\nset timeCnt 1\nwait 1000\nwait 2500\nexpect-frame nMc 3"));
  EXPECT_EQ(g.countSince(from, "loadFullScreen refused"), 1);
  EXPECT_TRUE(g.logged("Can't load right now- did you wait for the old interstitial to finish?"));
  ASSERT_TRUE(g.play("wait 1000\nexpect timeCnt 599"));  // the break restarted the countdown
  // the end of the next break asks for a full-screen advert shown once it has loaded
  from = g.mark();
  ASSERT_TRUE(g.play("set timeCnt 1\nwait 1000\nwait 2500\nexpect-frame nMc 3"));
  EXPECT_EQ(g.countSince(from, "loadFullScreen pub-000000000000000-example/1000000002 true"), 1);
}

TEST(ShellAdverts, WithoutTheNetworkTheBreakStillRunsButNothingIsShown) {
  plat::Support noAds;
  noAds.ads = false;
  ShellGame g(noAds);
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("set timeCnt 1\nwait 1000\nexpect-frame nMc 2\nwait 2500\nexpect-frame nMc 3"));
  for (const std::string& call : g.services.calls()) EXPECT_EQ(call.rfind("loadFullScreen", 0), std::string::npos);
  EXPECT_TRUE(g.logged("advert network is not supported on this device"));
}

// The other break clip, which the art does not place: put in as the break's `ins`, it shows
// the ready video on its frame 97 and ends the break on its frame 100; closing that video
// opens no walkthrough page.
TEST(ShellAdverts, TheVideoBreakClipShowsTheReadyVideoAndEndsTheBreak) {
  ShellGame g;
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("service video filled " + kZone + "\nset timeCnt 1\nwait 1000\nexpect-frame nMc 2"));
  plat::Clip* holder = g.find("nMc");
  holder->removeChild(*holder->child("ins"));
  plat::Clip* ins = holder->addChild("Symbol1copy10_7", "ins");
  ASSERT_NE(ins, nullptr);
  const std::string shown = "show 1 " + kZone;
  ASSERT_TRUE(g.play("wait 1900"));  // 95 frames at 50 a second: on frame 96
  EXPECT_EQ(g.count(shown), 0);
  ASSERT_TRUE(g.play("wait 20\nexpect-frame nMc 2"));
  EXPECT_EQ(g.count(shown), 1) << "frame 97 shows the ready video";
  ASSERT_TRUE(g.play("wait 40\nexpect-frame nMc 2\nwait 20\nexpect-frame nMc 3"));
  holder->removeChild(*ins);  // a code-made child outlives its holder's frame
  ASSERT_TRUE(g.play("service video closed\nexpect timeback false\nexpect RequestFilled false"));
  EXPECT_TRUE(g.services.openedAddresses().empty());
}

TEST(ShellPushRating, DebugLinesKeepTheTokenSecret) {
  ShellGame g;
  EXPECT_EQ(g.count("init 00000000-0000-4000-8000-00000000e5c0 1000000001 true"), 1);
  EXPECT_EQ(g.count("create 100001"), 1);
  ASSERT_TRUE(g.play("service push token SECRET-TOKEN-42\nservice push failed 7 timeout\n"
                     "service push alert hello\nservice push notification msg data\n"
                     "service rating rate\nservice rating decline\nservice rating never\n"
                     "service rating notdisplayed\nservice rating displayed"));
  for (const char* line : {"reg failed: 7=timeout", "dismissed alert hello", "User did rate!",
                           "user declined to rate.", "user will never rate!",
                           "Prompt could not be shown (internet connection?)", "Prompt is showing"})
    EXPECT_TRUE(g.logged(line)) << line;
  bool notification = false;
  for (const std::string& l : g.services.consoleLines()) {
    EXPECT_EQ(l.find("SECRET-TOKEN-42"), std::string::npos) << l;
    notification |= l.rfind("msg=data,", 0) == 0;
  }
  EXPECT_TRUE(notification);
  for (const std::string& c : g.services.calls()) EXPECT_EQ(c.find("SECRET-TOKEN-42"), std::string::npos) << c;
}

TEST(ShellPushRating, UnsupportedServicesAreNotSetUp) {
  plat::Support none;
  none.push = false;
  none.rating = false;
  none.video = false;
  ShellGame g(none);
  EXPECT_EQ(g.count("create 100001"), 0);
  EXPECT_EQ(g.count("configure  app00000000example001 " + kZone + " " + kZone), 0);
  ASSERT_TRUE(g.play("wait 10500\nservice device launch\ntap rateBtn"));
  EXPECT_EQ(g.count("reportLaunch"), 0) << "launches are not reported without the rating service";
  EXPECT_EQ(g.count("openRatingsPage"), 1) << "a rate button asks the service all the same";
  EXPECT_EQ(g.count("request " + kZone + " "), 1) << "the splash asks for a video all the same";
  EXPECT_EQ(g.count("init 00000000-0000-4000-8000-00000000e5c0 1000000001 true"), 0);
  EXPECT_TRUE(g.logged("push notifications are not supported on this device"));
}

// Bindings that report what the game set up: a rating service that keeps the prompt it was
// given, and a push service that is supported but has no notifications.
struct PromptKeeper : plat::RatingService {
  std::optional<Prompt> prompt;
  bool isSupported() override { return true; }
  void create(const Prompt& p) override { prompt = p; }
};
struct NoNotifications : plat::PushService {
  int inits = 0, listeners = 0;
  bool isSupported() override { return true; }
  bool notificationsAvailable() override { return false; }
  void init(const std::string&, const std::string&, bool) override { ++inits; }
  void setListener(Listener) override { ++listeners; }
};

TEST(ShellPushRating, ThePromptHasItsTextsAndConditionsAndPushStopsWithoutNotifications) {
  auto rating = std::make_shared<PromptKeeper>();
  auto push = std::make_shared<NoNotifications>();
  ShellGame g({}, {}, [&](plat::Stage&, plat::Services& s) {
    s.rating = rating;
    s.push = push;
  });
  ASSERT_TRUE(rating->prompt.has_value());
  const plat::RatingService::Prompt& p = *rating->prompt;
  EXPECT_EQ(p.storeId, "100001");
  EXPECT_EQ(p.title, "Rate This App");
  EXPECT_EQ(p.message, "If you like this app, please rate it!");
  EXPECT_EQ(p.rateText, "Rate Now");
  EXPECT_EQ(p.laterText, "Ask Me Later");
  EXPECT_EQ(p.neverText, "Don't ask again");
  EXPECT_EQ(std::vector<double>({p.condition1, p.condition2, p.condition3}), std::vector<double>({0, 3, 0}));
  EXPECT_TRUE(g.logged("Notifications are not available!"));
  EXPECT_EQ(push->inits + push->listeners, 0) << "no registration without notifications";
}

TEST(ShellLinks, MoreGamesPrivacyAndQuit) {
  ShellGame g;
  ASSERT_TRUE(g.play("wait 10500\ntap more.b3"));
  EXPECT_EQ(g.services.openedAddresses(),
            std::vector<std::string>{"https://store.example.com/store/apps/details?id=com.example.lantern"});
  ASSERT_TRUE(g.play("tap more.b1\ntap more.b4\ntap more.b2"));
  const std::string page = "https://store.example.com/store/apps/details?id=com.example.";
  EXPECT_EQ(g.services.openedAddresses(),
            std::vector<std::string>({page + "lantern", page + "keys", page + "puzzle", page + "gems"}));

  // the panel's rate button rates and springs; presses in a row spring back to the same scale
  plat::Clip* rate = g.find("more.rateBtn");
  const double base = rate->scaleX;
  ASSERT_TRUE(g.play("tap more.rateBtn"));
  EXPECT_EQ(g.count("openRatingsPage"), 1);
  EXPECT_NEAR(rate->scaleX, base - 0.3, 1e-9);
  ASSERT_TRUE(g.play("expect-text more.question \"Enjoying the house?\"\nwait 40\ntap more.rateBtn\nwait 40\n"
                     "tap more.no"));
  EXPECT_EQ(g.find("more.question")->text, Ads::kAnswerNo) << "an answer is seen to be heard";
  ASSERT_TRUE(g.play("tap more.yes\nwait 400"));
  EXPECT_EQ(g.find("more.question")->text, Ads::kAnswerYes);
  EXPECT_NEAR(rate->scaleX, base, 1e-9);
  EXPECT_NEAR(g.find("more.no")->scaleY, 1, 1e-9);
  EXPECT_EQ(g.services.openedAddresses().size(), 4u) << "yes and no open nothing";

  ASSERT_TRUE(g.play("press privacy"));
  EXPECT_EQ(g.services.openedAddresses().back(), "privacy.html");
  ASSERT_TRUE(g.play("release privacy\npress quit.okBtn"));
  EXPECT_EQ(g.count("quit"), 0) << "the quit button acts on click";
  ASSERT_TRUE(g.play("release quit.okBtn"));
  EXPECT_EQ(g.count("quit"), 1);
}

// The built-in video adverts of the web and desktop builds, with the game: a request fills
// after a short delay and the clock counts on while the video waits; showing covers the game
// and holds the clock, the close button comes after a few seconds, closing ends the hint.
TEST(ShellStageVideoAds, TheClockCountsWhileAVideoWaitsAndHoldsWhileOneIsShown) {
  std::shared_ptr<StageVideoAds> video;
  ShellGame g({}, {}, [&](plat::Stage& stage, plat::Services& s) {
    video = std::make_shared<StageVideoAds>(stage);
    s.video = video;
  });
  ASSERT_TRUE(g.toMain());
  ASSERT_TRUE(g.play("expect RequestFilled true\nexpect timeback false"));  // filled during the splash
  ASSERT_TRUE(g.play("wait 60000\nexpect-text timer_txt 01:00\nexpect score 420"));
  ASSERT_TRUE(g.play("tap walk_btn\ntap watch_vid.vid_Btn\nexpect-visible videoAd true\n"
                     "expect-visible videoAd.closeBtn false\nexpect timeback true\n"
                     "expect-text videoAd.headline \"Your video is playing\"\nwait 2000"));
  EXPECT_TRUE(video->showing());
  // its bar fills once, in the time the close button waits, and then stays full
  ASSERT_NE(g.find("videoAd.progress"), nullptr);
  EXPECT_NEAR(g.find("videoAd.progress")->scaleX, 0.02 + 0.98 * 2000 / 5000, 0.02);
  // the card covers the game: the pause button under it takes no tap
  ASSERT_TRUE(g.play("tap 764 30\nexpect gametimePause false\nwait 3000\nexpect-visible videoAd.closeBtn true"));
  EXPECT_DOUBLE_EQ(g.find("videoAd.progress")->scaleX, 1);
  // and the card says that the video has ended, and how to go on
  EXPECT_EQ(g.find("videoAd.headline")->text, StageVideoAds::kEndedHeadline);
  EXPECT_EQ(g.find("videoAd.subline")->text, StageVideoAds::kEndedSubline);
  ASSERT_TRUE(g.play("wait 4000"));
  EXPECT_DOUBLE_EQ(g.find("videoAd.progress")->scaleX, 1);
  ASSERT_TRUE(g.play("expect timerunss 60"));
  ASSERT_TRUE(g.play("tap videoAd.closeBtn\nwait 20\nexpect screenDismiss true\nexpect-visible watch_vid false\n"
                     "expect timeback false"));
  EXPECT_EQ(g.find("videoAd"), nullptr) << "the card is gone";
  EXPECT_EQ(g.services.openedAddresses(), std::vector<std::string>{kWalkthrough});
  // the game asked for the next video at once; it fills after the short delay, and the clock
  // counts on through it
  ASSERT_TRUE(g.play("wait 1500\nexpect RequestFilled true\nexpect timeback false\nwait 1500\n"
                     "expect-text timer_txt 01:03"));
}

// Where the device has no rating service (the web page, the desktop window), the rate buttons
// open the store's ratings page of this game in a new window, and no prompt is ever set up.
TEST(ShellBrowserRatings, EveryRateButtonOpensTheRatingsPageWithoutAPrompt) {
  ShellGame g({}, {}, [](plat::Stage&, plat::Services& s) {
    s.rating = std::make_shared<BrowserRatings>(s.browser);
  });
  const std::vector<std::string> once{std::string(settings::ratingsAddress)};
  ASSERT_TRUE(g.play("wait 10500\nexpect-label playpage\ntap rateBtn"));
  EXPECT_EQ(g.services.openedAddresses(), once);
  ASSERT_TRUE(g.play("tap more.rateBtn\ntap play_btn\ntap rateBtn\ntap next_btns\ntap rateBtn"));
  EXPECT_EQ(g.services.openedAddresses(), std::vector<std::string>(4, once[0]))
      << "the title page, the more-games panel, the instructions and the first room";
  EXPECT_TRUE(g.logged("the rating prompt is not supported on this device"));
}

}  // namespace
}  // namespace escape
