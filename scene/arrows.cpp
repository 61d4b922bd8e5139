#include "scene/arrows.h"

namespace escape {

namespace {

constexpr ArrowInfo kButtons[] = {
    {Arrow::Right, "Right_btn", "Right_btnFun"},
    {Arrow::Left, "Left_btn", "Left_btnFun"},
    {Arrow::Up, "Up_btn", "Up_btnFun"},
    {Arrow::Down, "Down_btn", "Down_btnFun"},
};

constexpr Arrow R = Arrow::Right, L = Arrow::Left, D = Arrow::Down;

// "main" <- "f1" <-> "f2" <-> "f3" <-> "f4"; the way from "main" into "f1" is the first door.
constexpr ArrowMove kMoves[] = {
    {R, "f1", "f2"}, {R, "f2", "f3"}, {R, "f3", "f4"},
    {L, "f4", "f3"}, {L, "f3", "f2"}, {L, "f2", "f1"}, {L, "f1", "main"},
    // back to "main"
    {D, "f5", "main"}, {D, "f6", "main"}, {D, "f7", "main"}, {D, "f8", "main"},
    {D, "f16", "main"}, {D, "f17", "main"}, {D, "f36", "main"}, {D, "f40", "main"},
    // back to "f1"
    {D, "f9", "f1"}, {D, "f12", "f1"}, {D, "f15", "f1"}, {D, "f19", "f1"},
    {D, "f27", "f1"}, {D, "f29", "f1"}, {D, "f34", "f1"}, {D, "f43", "f1"},
    // back to "f2"
    {D, "f10", "f2"}, {D, "f14", "f2"}, {D, "f18", "f2"}, {D, "f22", "f2"},
    {D, "f37", "f2"}, {D, "f44", "f2"}, {D, "f45", "f2"},
    // back to "f3"
    {D, "f11", "f3"}, {D, "f13", "f3"}, {D, "f20", "f3"}, {D, "f21", "f3"}, {D, "f23", "f3"},
    {D, "f24", "f3"}, {D, "f25", "f3"}, {D, "f26", "f3"}, {D, "f28", "f3"}, {D, "f30", "f3"},
    {D, "f31", "f3"}, {D, "f32", "f3"}, {D, "f42", "f3"},
    // back to "f4"
    {D, "f33", "f4"}, {D, "f35", "f4"}, {D, "f38", "f4"}, {D, "f39", "f4"}, {D, "f41", "f4"},
};

}  // namespace

std::span<const ArrowInfo> arrowButtons() { return kButtons; }
std::span<const ArrowMove> arrowMoves() { return kMoves; }

const char* arrowTarget(Arrow arrow, std::string_view label) {
  for (const ArrowMove& m : kMoves)
    if (m.arrow == arrow && label == m.from) return m.to;
  return nullptr;
}

}  // namespace escape
