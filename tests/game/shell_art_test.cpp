// The art carries what the shell's code addresses: the main timeline's frames and labels, the
// instances on its frames (the persistent ones as one placement over all the view frames),
// and the frames and children of the shell's clip classes.
#include "scene/views.h"
#include "tests/game/shell_harness.h"

namespace escape {
namespace {

// The placements of `instance` on the class, as frame spans.
std::vector<std::pair<int, int>> spans(const plat::ClipClass& c, const std::string& instance) {
  std::vector<std::pair<int, int>> out;
  for (const auto& layer : c.layers)
    for (const plat::Placement& p : layer)
      if (p.instance == instance) out.push_back({p.first, p.last});
  return out;
}

using Spans = std::vector<std::pair<int, int>>;

struct Instance {
  const char* name;
  Spans spans;
};

const Instance kOnMain[] = {
    {"blockAds", {{1, 1}}},       {"popUp", {{1, 50}}},         {"play_btn", {{2, 2}}},
    {"next_btns", {{3, 3}}},      {"again_btn", {{50, 50}}},    {"total_txt", {{50, 50}}},
    {"continue_btn", {{2, 2}}},
    {"rateBtn", {{2, 2}, {3, 3}, {50, 50}, {4, 4}}},
    // one object through every view: handlers attached to it stay attached
    {"timer_txt", {{4, 49}}},     {"walk_btn", {{4, 49}}},      {"pause_btn", {{4, 49}}},
    {"Right_btn", {{4, 49}}},     {"Left_btn", {{4, 49}}},      {"Up_btn", {{4, 49}}},
    {"Down_btn", {{4, 49}}},      {"watch_vid", {{4, 49}}},     {"pauseBg", {{4, 49}}},
    {"nMc", {{4, 49}}},           {"BlackTween", {{4, 49}}},
};

TEST(ShellArt, TheMainTimelineCarriesEveryFrameLabelAndInstance) {
  const plat::ClipClass* main = testing::artLibrary()->findClass(kMainTimeline);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->frames, 50);
  EXPECT_EQ(main->frameOf("playpage"), 2);
  EXPECT_EQ(main->frameOf("instrcutionpage"), 3);
  EXPECT_EQ(main->frameOf("finalpages"), 50);
  for (int f = kFirstViewFrame; f <= kLastViewFrame; ++f) EXPECT_EQ(main->frameOf(viewLabel(f)), f) << viewLabel(f);
  for (const Instance& i : kOnMain) {
    Spans got = spans(*main, i.name), want = i.spans;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << i.name;
  }
}

struct ClassNeeds {
  const char* cls;
  int minFrames;
  std::vector<const char*> children;
};

TEST(ShellArt, TheShellClassesHaveTheirFramesAndChildren) {
  const ClassNeeds needs[] = {
      {"Symbol3copy6_1", 274, {}},
      {"Symbol10_88", 5, {}},
      {"PauseOverlay", 1, {"pause_btn"}},
      {"PauseButton", 2, {}},
      {"Symbol2copy17_248", 1, {"vid_Btn", "vidNo_Btn"}},
      {"AdBreakHolder", 3, {"ins"}},
      {"Symbol69copy3_6", 122, {}},
      {"Symbol1copy10_7", 100, {}},
      {"morebg_7copy_8", 1, {"b1", "b2", "b3", "b4", "rateBtn", "yes", "no"}},
      {"Symbol109copy2_24", 1, {}},
      {"Symbol1copy11_3", 1, {"okBtn"}},
      {"OfflineOverlay", 40, {"retry", "recheck"}},
      {"Symbol6copy4_2", 1, {}},
      {"Symbol2copy3_729", 1, {}},
      {"Symbol34copy3_771", 1, {}},
      {"VideoAdCard", 1, {"closeBtn"}},
  };
  for (const ClassNeeds& n : needs) {
    const plat::ClipClass* c = testing::artLibrary()->findClass(n.cls);
    ASSERT_NE(c, nullptr) << n.cls;
    EXPECT_GE(c->frames, n.minFrames) << n.cls;
    for (const char* child : n.children) EXPECT_FALSE(spans(*c, child).empty()) << n.cls << " has no " << child;
  }
  const plat::ClipClass* holder = testing::artLibrary()->findClass("AdBreakHolder");
  EXPECT_EQ(holder->frameOf("adv"), 2);
  EXPECT_EQ(holder->frameOf("ends"), 3);
  EXPECT_EQ(testing::artLibrary()->findClass("Symbol10_88")->frames, 5);
  // the re-check clip stands on the overlay's last frame only, so each check makes it anew
  EXPECT_EQ(spans(*testing::artLibrary()->findClass("OfflineOverlay"), "recheck"), (Spans{{40, 40}}));
}

}  // namespace
}  // namespace escape
