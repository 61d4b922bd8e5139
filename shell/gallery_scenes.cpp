// The gallery's scenes: the inspection panel open on each of its frames with the item it shows
// in the bar; the bar holding more items than it shows, at the top and scrolled to its end;
// every dial puzzle at its start, part way, just solved and at its reward; the other puzzles at
// their start and solved. Each starts from a fresh game in room view "main".
#include <array>

#include "inventory/items.h"
#include "puzzles/dials.h"
#include "shell/ads.h"

namespace escape {

namespace {

// The item each panel frame inspects.
constexpr std::pair<int, int> kPanelItems[] = {{2, 8}, {3, 35}, {4, 36}, {5, 2}, {6, 19},
                                               {7, 40}, {8, 26}, {9, 44}, {10, 28}};
// A bar of ten items, more than it shows at once.
constexpr int kFullBar[] = {5, 6, 7, 9, 26, 1, 2, 3, 4, 17};

using S = GameState;

// The puzzles that are not dial rows: their view, what they need first, their done flag.
struct PuzzleScene {
  const char* name;
  const char* view;
  std::array<bool S::*, 3> before;
  bool S::* done;
};
const PuzzleScene kPuzzles[] = {
    {"grid-keypad", "f33", {&S::BabyClue}, &S::BabyDone},
    {"path-keypad", "f43", {&S::Shapes_hitted, &S::ShapeClue}, &S::ShapeDone},
    {"tile-wheel", "f14", {&S::MatDone}, &S::Mat_Done},
    {"flower-row", "f12", {&S::FlowerDone, &S::MatClue}, &S::MatDone},
    {"clock", "f38", {&S::clockhand_hitted, &S::TimeClue}, &S::TimeDone},
    {"spots", "f9", {}, &S::Spot_Done},
};
const char* const kDialStages[] = {"start", "partway", "solved", "reward"};

}  // namespace

std::vector<std::string> Ads::galleryScenes() const {
  std::vector<std::string> out;
  for (auto [frame, n] : kPanelItems) out.push_back("panel-" + std::to_string(frame));
  out.push_back("bar-full");
  out.push_back("bar-scrolled");
  for (const DialPuzzleRow& d : dialPuzzleTable())
    for (const char* stage : kDialStages) out.push_back(std::string("dial-") + d.name + "-" + stage);
  for (const PuzzleScene& p : kPuzzles) {
    out.push_back(std::string("puzzle-") + p.name + "-start");
    out.push_back(std::string("puzzle-") + p.name + "-solved");
  }
  return out;
}

// A dial puzzle with its clues found: turned by taps on its dials, as a player turns them.
bool Ads::showDialScene(const DialPuzzleRow& d, const std::string& stage) {
  for (bool S::*clue : d.clues)
    if (clue) s.*clue = true;
  mainTimeline().gotoAndStop(std::string_view(d.view));
  plat::Clip* puzzle = nullptr;
  for (const auto& c : mainTimeline().children())
    if (c->className() == d.cls) puzzle = c.get();
  if (!puzzle) return false;
  auto turnTo = [&](const DialTarget& t, int frame) {
    plat::Clip* dial = puzzle->child(t.dial);
    for (int i = 0; dial && dial->currentFrame() < frame && i < 20; ++i) {
      plat::Rect b = dial->stageBounds();
      stage_.pointerDown(b.x + b.w / 2, b.y + b.h / 2);
      stage_.pointerUp(b.x + b.w / 2, b.y + b.h / 2);
      stage_.advance(50);
    }
  };
  if (stage == "start") return true;
  size_t count = 0;
  for (const DialTarget& t : d.dials) count += t.dial ? 1 : 0;
  const size_t turned = stage == "partway" ? count / 2 : count;
  for (size_t i = 0; i < turned; ++i) turnTo(d.dials[i], d.dials[i].frames[0]);
  if (stage == "reward") stage_.advance(4000);
  return true;
}

bool Ads::showGalleryScene(const std::string& name) {
  mainTimeline().gotoAndStop(std::string_view("main"));
  auto take = [this](int n) {
    if (const ItemRow* row = item(n); row && row->taken) s.*row->taken = 1;
    subtakeInv(n);
    stage_.advance(1400);  // the flight and the re-layout
  };
  for (auto [frame, n] : kPanelItems) {
    if (name != "panel-" + std::to_string(frame)) continue;
    take(n);
    if (plat::Clip* veil = onMain("WhiteTween")) veil->visible = true;
    s.DragClip = true;
    if (plat::Clip* panel = onMain("panel")) {
      panel->x = kPanelOpenX;
      panel->y = kPanelOpenY;
      panel->gotoAndStop(frame);
    }
    stage_.advance(100);
    return true;
  }
  for (const DialPuzzleRow& d : dialPuzzleTable())
    for (const char* stage : kDialStages)
      if (name == std::string("dial-") + d.name + "-" + stage) return showDialScene(d, stage);
  for (const PuzzleScene& p : kPuzzles) {
    const std::string base = std::string("puzzle-") + p.name + "-";
    if (name != base + "start" && name != base + "solved") continue;
    for (bool S::*f : p.before)
      if (f) s.*f = true;
    if (name == base + "solved") s.*p.done = true;
    mainTimeline().gotoAndStop(std::string_view(p.view));
    stage_.advance(100);
    return true;
  }
  if (name != "bar-full" && name != "bar-scrolled") return false;
  for (int n : kFullBar) take(n);
  if (name == "bar-scrolled" && items.scrollList()) items.scrollList()->scrollTo(1e9);
  return true;
}

}  // namespace escape
