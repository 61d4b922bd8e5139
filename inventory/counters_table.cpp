/*
 * Ties each counted item to its count, the slots it fills and its take-away step. An item number
 * leads through the item table to a row here, and the used-up test then reads the live game state
 * through that row's member pointers.
 */
#include "inventory/counters.h"

#include "inventory/items.h"

namespace escape {

namespace {

using S = GameState;

// Row order must follow the counter column of the item table: item 18 has counter 2 and so reads
// the third row. The showcase flight's callbacks hold a reference to a row, which stays valid
// because this array is static.
const CountedKind kKinds[] = {
    {12, "pyramids", &S::PyramidCount, {&S::shape7_hitted, &S::shape8_hitted, &S::shape9_hitted}, TakeAway::Pyramid,
     "PtextFun", "PyramidCountFun1", "PyramidCountFun2", "PyramidStartFun1", "PyramidStartTween1", "PyramidStartTween2"},
    {13, "squares", &S::SquareCount, {&S::shape1_hitted, &S::shape2_hitted, &S::shape3_hitted}, TakeAway::Square,
     "StextFun", "SquareCountFun1", "SquareCountFun2", "SquareStartFun1", "SquareStartTween1", "SquareStartTween2"},
    {18, "cones", &S::ConeCount, {&S::shape4_hitted, &S::shape5_hitted, &S::shape6_hitted}, TakeAway::Cone,
     "CtextFun", "ConeCountFun1", "ConeCountFun2", "ConeStartFun1", "ConeStartTween1", "ConeStartTween2"},
    {34, "circles", &S::CircleCount, {&S::shape10_hitted, &S::shape11_hitted, &S::shape12_hitted}, TakeAway::Circle,
     "RctextFun", "CircleCountFun1", "CircleCountFun2", "CircleStartFun1", "CircleStartTween1", "CircleStartTween2"},
    {39, "fruit sticks", &S::FruitstickCount, {&S::fruitstick1_hitted, &S::fruitstick2_hitted}, TakeAway::Fruitstick,
     "RtextFun", "FruitstickCountFun1", "FruitstickCountFun2", "FruitstickStartFun1", "FruitstickStartTween1", "FruitstickStartTween2"},
    {42, "red apples", &S::RedappleCount, {&S::apple1_hitted, &S::apple2_hitted}, TakeAway::Apple,
     "RatextFun", "RedappleCountFun1", "RedappleCountFun2", "RedappleStartFun1", "RedappleStartTween1", "RedappleStartTween2"},
    {43, "green apples", &S::GreenappleCount, {&S::apple3_hitted, &S::apple4_hitted}, TakeAway::Apple,
     "GatextFun", "GreenappleCountFun1", "GreenappleCountFun2", "GreenappleStartFun1", "GreenappleStartTween1", "GreenappleStartTween2"},
};

}  // namespace

std::span<const CountedKind> countedKinds() { return kKinds; }

const CountedKind* countedKind(int n) {
  // Out-of-range numbers give a null row, and items with counter -1 are not counted.
  const ItemRow* row = item(n);
  return row && row->counter >= 0 ? &kKinds[row->counter] : nullptr;
}

bool kindUsedUp(const CountedKind& k, const GameState& s) {
  // Zero held is enough, even with slots still empty.
  if (s.*k.count == 0) return true;
  // Two-slot kinds leave a null third entry, which must be skipped before dereferencing.
  for (bool S::*slot : k.slots)
    if (slot && !(s.*slot)) return false;
  return true;
}

}  // namespace escape
