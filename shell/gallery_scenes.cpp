// The gallery's scenes of the item system: the inspection panel open on each of its frames
// with the item it shows in the bar, and the bar holding more items than it shows, at the top
// and scrolled to its end. Each starts from a fresh game in room view "main".
#include "inventory/items.h"
#include "shell/ads.h"

namespace escape {

namespace {

// The item each panel frame inspects.
constexpr std::pair<int, int> kPanelItems[] = {{2, 8}, {3, 35}, {4, 36}, {5, 2}, {6, 19},
                                               {7, 40}, {8, 26}, {9, 44}, {10, 28}};
// A bar of ten items, more than it shows at once.
constexpr int kFullBar[] = {5, 6, 7, 9, 26, 1, 2, 3, 4, 17};

}  // namespace

std::vector<std::string> Ads::galleryScenes() const {
  std::vector<std::string> out;
  for (auto [frame, n] : kPanelItems) out.push_back("panel-" + std::to_string(frame));
  out.push_back("bar-full");
  out.push_back("bar-scrolled");
  return out;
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
  if (name != "bar-full" && name != "bar-scrolled") return false;
  for (int n : kFullBar) take(n);
  if (name == "bar-scrolled" && items.scrollList()) items.scrollList()->scrollTo(1e9);
  return true;
}

}  // namespace escape
