/*
 * Maps timeline frames to labels and back from one table of frame ranges. Labels are built on
 * demand, not stored per frame, so the reverse lookup tries each frame until its label matches. A
 * row also decides which arrow buttons are shown and wired.
 */
#include "scene/views.h"

#include <algorithm>

namespace escape {

namespace {

constexpr Arrow kBoth[] = {Arrow::Right, Arrow::Left};
constexpr Arrow kLeftOnly[] = {Arrow::Left};
constexpr Arrow kDownOnly[] = {Arrow::Down};

const ViewRow kViews[] = {
    {4, 4, "main", ViewKind::Room, {}},  // no arrow: the way on is the first door
    {5, 5, "f1", ViewKind::Room, kBoth},
    {6, 6, "f2", ViewKind::Room, kBoth},
    {7, 7, "f3", ViewKind::Room, kBoth},
    {8, 8, "f4", ViewKind::Room, kLeftOnly},
    {9, 49, "f", ViewKind::CloseUp, kDownOnly},
};

const ViewRow* rowOfFrame(int frame) {
  for (const ViewRow& v : kViews)
    if (frame >= v.first && frame <= v.last) return &v;
  return nullptr;
}

}  // namespace

std::span<const ViewRow> viewTable() { return kViews; }

std::string viewLabel(int frame) {
  const ViewRow* v = rowOfFrame(frame);
  if (!v) return "";
  if (v->first == v->last) return v->label;
  // Frame 49 gives "f45"; the numbering carries on from the room view "f4" on frame 8, so no label
  // repeats.
  return v->label + std::to_string(frame - 4);
}

// Comparing built labels means the bare "f" of the close-up row finds nothing.
const ViewRow* findView(std::string_view label) {
  for (int f = kFirstViewFrame; f <= kLastViewFrame; ++f)
    if (viewLabel(f) == label) return rowOfFrame(f);
  return nullptr;
}

std::vector<std::string> viewLabels() {
  std::vector<std::string> out;
  for (int f = kFirstViewFrame; f <= kLastViewFrame; ++f) out.push_back(viewLabel(f));
  return out;
}

void setUpArrows(plat::Clip& main, const ViewRow& view,
                 const std::function<void(Arrow)>& onPress) {
  for (const ArrowInfo& b : arrowButtons()) {
    plat::Clip* button = main.child(b.instance);
    if (!button) continue;
    const bool shown = std::find(view.arrows.begin(), view.arrows.end(), b.arrow) != view.arrows.end();
    button->visible = shown;
    // A hidden button keeps any handler attached earlier; only its visibility changes here.
    if (!shown) continue;
    const Arrow arrow = b.arrow;
    button->on(plat::PointerEventType::Press, b.handler, [onPress, arrow](plat::PointerEvent&) { onPress(arrow); });
  }
}

}  // namespace escape
