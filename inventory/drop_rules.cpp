// The 50 drop rules in the order they are tried, and the completion checks.
#include "inventory/drop_rules.h"

#include <algorithm>

namespace escape {

namespace {

using S = GameState;
using E = Ending;

// A scene rule with no guard but its view; a panel rule with no guard but its frame.
constexpr DropRule scene(int item, const char* view, bool S::*sets, Move m, const char* label) {
  return {item, view, 0, "", nullptr, nullptr, nullptr, sets, m, label, E::Consume};
}
constexpr DropRule panel(int item, int frame, const char* at, bool S::*sets, Move m, const char* label) {
  return {item, nullptr, frame, "", at, nullptr, nullptr, sets, m, label, E::Consume};
}
// A scene rule that needs its target at a label and its own flag still false.
constexpr DropRule staged(int item, const char* view, const char* at, bool S::*flag, Move m,
                          const char* label, Ending e) {
  return {item, view, 0, "", at, flag, nullptr, flag, m, label, e};
}
// A piece going into the first empty slot of its kind.
constexpr DropRule slot(int item, const char* view, int frame, const char* name, bool S::*flag,
                        Ending e, Pieces pieces, Check check) {
  return {item, view, frame, "", nullptr, flag, name, flag, Move::Goto, nullptr, e, pieces, check};
}
constexpr DropRule shape(int item, const char* name, bool S::*flag) {
  return slot(item, "f43", 0, name, flag, E::Slot, Pieces::None, Check::Shapes);
}
constexpr DropRule number(int item, const char* name, bool S::*flag) {
  return slot(item, nullptr, 3, name, flag, E::Consume, Pieces::Numbers, Check::Numbers);
}

const DropRule kRules[] = {
    scene(3, "f7", &S::shovel_hitted, Move::Play, "a2"),  // the shovel digs out the hammer's box
    // The well takes the rope, the bucket, the hook and the stone, each only at its own stage.
    staged(1, "f5", "a1", &S::rope1_hitted, Move::Goto, "a2", E::Rope),
    staged(5, "f5", "a2", &S::bucket_hitted, Move::Goto, "a3", E::Consume),
    staged(6, "f5", "a3", &S::hook_hitted, Move::Play, "a4", E::Consume),
    staged(7, "f5", "a5", &S::stone1_hitted, Move::Play, "a6", E::Consume),
    panel(4, 2, nullptr, &S::hammer_hitted, Move::Play, "a2"),  // the hammer opens the keybox
    scene(10, "f8", &S::key1_hitted, Move::Play, "a2"),         // key 1 opens door 1
    scene(11, "f10", &S::key2_hitted, Move::Play, "a2"),        // key 2 opens the pyramid's box
    panel(9, 5, "a1", &S::axe_hitted, Move::Play, "a2"),        // the axe cuts the stick
    panel(15, 5, "a3", &S::ladder_hitted, Move::Play, "a4"),    // the ladder makes it a ladder
    scene(16, "f17", &S::ladder1_hitted, Move::Play, "a2"),
    scene(21, "f23", &S::jug_hitted, Move::Play, "a2"),
    panel(25, 8, "a1", &S::whitepaper_hitted, Move::Play, "a2"),  // the rubbing of the stone
    panel(20, 8, "a3", &S::pencil1_hitted, Move::Play, "a4"),
    panel(31, 10, nullptr, &S::paper2_hitted, Move::Play, "a2"),
    {27, "f39", 0, "box2.box3", nullptr, nullptr, nullptr, &S::lid_hitted, Move::Play, "a2", E::Consume},
    // The number paper: each piece into its own slot.
    number(22, "nu1", &S::num1_hitted),
    number(23, "nu2", &S::num2_hitted),
    number(24, "nu3", &S::num3_hitted),
    number(33, "nu4", &S::num4_hitted),
    number(30, "nu5", &S::num5_hitted),
    {17, "f36", 0, "", nullptr, nullptr, nullptr, &S::binocular_hitted, Move::Play, "a2", E::Binocular},
    {37, "f30", 0, "", "a1", nullptr, nullptr, &S::round1_hitted, Move::Play, "a2", E::Consume},
    {29, "f30", 0, "", "a3", nullptr, nullptr, &S::blackpaper_hitted, Move::Play, "a4", E::Consume},
    scene(32, "f38", &S::clockhand_hitted, Move::Goto, "a2"),
    // The fruit sticks fill fs1, then fs2.
    slot(39, nullptr, 7, "fs1", &S::fruitstick1_hitted, E::Slot, Pieces::Fruitsticks, Check::Fruitsticks),
    slot(39, nullptr, 7, "fs2", &S::fruitstick2_hitted, E::Slot, Pieces::Fruitsticks, Check::Fruitsticks),
    {1, nullptr, 7, "", "a3", &S::rope2_hitted, nullptr, &S::rope2_hitted, Move::Goto, "a4", E::Rope},
    scene(41, "f40", &S::longstick_hitted, Move::Play, "a2"),
    // The apples: red into ra1 then ra2, green into ra3 then ra4.
    slot(42, nullptr, 9, "ra1", &S::apple1_hitted, E::Slot, Pieces::Apples, Check::Apples),
    slot(42, nullptr, 9, "ra2", &S::apple2_hitted, E::Slot, Pieces::Apples, Check::Apples),
    slot(43, nullptr, 9, "ra3", &S::apple3_hitted, E::Slot, Pieces::Apples, Check::Apples),
    slot(43, nullptr, 9, "ra4", &S::apple4_hitted, E::Slot, Pieces::Apples, Check::Apples),
    panel(14, 9, "a2", &S::knife_hitted, Move::Play, "a3"),
    // The shape board: each kind fills its own three slots in order, wherever it is dropped.
    shape(13, "sh1", &S::shape1_hitted), shape(13, "sh2", &S::shape2_hitted), shape(13, "sh3", &S::shape3_hitted),
    shape(18, "sh4", &S::shape4_hitted), shape(18, "sh5", &S::shape5_hitted), shape(18, "sh6", &S::shape6_hitted),
    shape(12, "sh7", &S::shape7_hitted), shape(12, "sh8", &S::shape8_hitted), shape(12, "sh9", &S::shape9_hitted),
    shape(34, "sh10", &S::shape10_hitted), shape(34, "sh11", &S::shape11_hitted), shape(34, "sh12", &S::shape12_hitted),
    {38, "f43", 0, "", nullptr, nullptr, "lk1", &S::lock1_hitted, Move::Goto, nullptr, E::Consume, Pieces::None, Check::Shapes},
    scene(45, "f44", &S::key3_hitted, Move::Play, "a2"),
    // The exit: the rope over the winch, then the turner, which ends the game.
    {1, "f45", 0, "", "a1", &S::rope3_hitted, nullptr, &S::rope3_hitted, Move::Play, "a2", E::Rope},
    {46, "f45", 0, "", "a3", nullptr, nullptr, &S::turner_hitted, Move::Play, "a4", E::Consume},
};
static_assert(std::size(kRules) == 50);

constexpr bool S::*kNumbers[] = {&S::num1_hitted, &S::num2_hitted, &S::num3_hitted, &S::num4_hitted, &S::num5_hitted};
constexpr bool S::*kFruitsticks[] = {&S::fruitstick1_hitted, &S::fruitstick2_hitted};
constexpr bool S::*kApples[] = {&S::apple1_hitted, &S::apple2_hitted, &S::apple3_hitted, &S::apple4_hitted};
constexpr bool S::*kShapes[] = {
    &S::shape1_hitted, &S::shape2_hitted, &S::shape3_hitted,  &S::shape4_hitted,  &S::shape5_hitted,
    &S::shape6_hitted, &S::shape7_hitted, &S::shape8_hitted,  &S::shape9_hitted,  &S::shape10_hitted,
    &S::shape11_hitted, &S::shape12_hitted, &S::lock1_hitted};

const CheckRow kChecks[] = {
    {Check::Numbers, "NumFun", 200, kNumbers, &S::Nums_hitted, 3, nullptr, Move::Play, false},
    {Check::Fruitsticks, "Fruitstick_Fun", 100, kFruitsticks, &S::Fruitsticks_hitted, 7, nullptr, Move::Play, false},
    {Check::Apples, "Apple_Fun", 100, kApples, &S::Apples_hitted, 9, nullptr, Move::Goto, true},
    {Check::Shapes, "Allhitted_Fun", 100, kShapes, &S::Shapes_hitted, 0, "f43", Move::Goto, false},
};

}  // namespace

std::span<const DropRule> dropRules() { return kRules; }

const CheckRow& checkRow(Check c) {
  return *std::find_if(std::begin(kChecks), std::end(kChecks), [c](const CheckRow& r) { return r.check == c; });
}

}  // namespace escape
