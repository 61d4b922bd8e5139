// The views of the scene: frames 4 to 49 of the main timeline, addressed by label. Five room
// views and forty-one close-ups; each row says which arrows the view shows. One table, read by
// the lookups below and by the view scripts (shell/views_flow.cpp).
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "scene/arrows.h"

namespace escape {

enum class ViewKind { Room, CloseUp };

// A row covers frames first..last. A single frame carries `label`; a range of close-ups
// carries `label` followed by the number frame - 4 ("f5" on frame 9).
struct ViewRow {
  int first, last;
  const char* label;
  ViewKind kind;
  std::span<const Arrow> arrows;  // the arrows shown; every other arrow is hidden
};
std::span<const ViewRow> viewTable();

inline constexpr int kFirstViewFrame = 4, kLastViewFrame = 49;

// The label of view frame `frame` ("" outside 4..49).
std::string viewLabel(int frame);
// The row of a view label, or null.
const ViewRow* findView(std::string_view label);
// Every view label in frame order ("main", "f1", ..., "f45").
std::vector<std::string> viewLabels();

// The arrow part of a view's script: shows the row's arrows and hides the others; the shown
// ones get `onPress` attached under their handler's name (already attached: no change).
void setUpArrows(plat::Clip& main, const ViewRow& view,
                 const std::function<void(Arrow)>& onPress);

}  // namespace escape
