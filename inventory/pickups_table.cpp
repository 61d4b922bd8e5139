// The tables of the pickups: where each item is taken, the containers, the take-away rows.
#include <algorithm>

#include "inventory/pickups.h"

namespace escape {

namespace {

using S = GameState;
using T = TakeAway;
using namespace frame_rows;

// Rows in item order; the pieces of a counted kind share its item number.
const PickupRow kPickups[] = {
    {1, "rope", "hlhklhkl_737", "f16", "ropeFun", &S::ropeNum, 1},
    {2, "stick1", "Symbol256_736", "f16", "stick1Fun", &S::stick1Num, 1},
    {3, "shovel", "hlhkl_710", "f6", "shovelFun", &S::shovelNum, 1},
    {4, "hammer", "Symbol53_712", "f7", "hammerFun", &S::hammerNum, 25},
    {5, "bucket", "hjhg_41", "main", "bucketFun", &S::bucketNum, 1},
    {6, "hook", "Symbol253_43", "main", "hookFun", &S::hookNum, 1},
    {7, "stone1", nullptr, "main", "stone1Fun", &S::stone1Num, 1},
    {8, "keybox", "Symbol16copy2_709", "f5", "keyboxFun", &S::keyboxNum, 28},
    {9, "axe", "fjfj_45", "main", "axeFun", &S::axeNum, 1},
    {10, "key1", "Symbol103_182", "panel 2", "key1Fun", &S::key1Num, 47, T::Keybox},
    {11, "key2", "Symbol120copy_718", "f9", "key2Fun", &S::key2Num, 14},
    {12, "pyramid1", "Symbol76_730", "f10", "pyramid1Fun", &S::pyramid1Num, 25},
    {12, "pyramid2", "Symbol286_742", "f19", "pyramid2Fun", &S::pyramid2Num, 10},
    {12, "pyramid3", "Symbol156_784", "f41", "pyramid3Fun", &S::pyramid3Num, 12},
    {13, "square1", "Symbol221_733", "f14", "square1Fun", &S::square1Num, 12},
    {13, "square2", "hlkhljk_744", "f21", "square2Fun", &S::square2Num, 1},
    {13, "square3", "Symbol25copy4_766", "f33", "square3Fun", &S::square3Num, 10},
    {14, "knife", "Symbol151_735", "f15", "knifeFun", &S::knifeNum, 10},
    {15, "ladder", "Symbol269_493", "f2", "ladderFun", &S::ladderNum, 1},
    {16, "ladder1", "Symbol50_203", "panel 5", "ladder1Fun", &S::ladder1Num, 53, T::Stick},
    {17, "binocular", "Symbol262_740", "f17", "binocularFun", &S::binocularNum, 1},
    {18, "cone1", "Symbol82_741", "f18", "cone1Fun", &S::cone1Num, 13},
    {18, "cone2", "Symbol287_743", "f20", "cone2Fun", &S::cone2Num, 10},
    {18, "cone3", "Symbol224_767", "f35", "cone3Fun", &S::cone3Num, 10},
    {19, "book", nullptr, "f3", "bookFun", &S::bookNum, 1},
    {20, "pencil1", "Symbol152_745", "f22", "pencil1Fun", &S::pencil1Num, 22},
    {21, "jug", nullptr, "f4", "jugFun", &S::jugNum, 1},
    {22, "num7", "Symbol272_749", "f23", "num7Fun", &S::num7Num, 1},
    {23, "num9", "awwet_748", "f23", "num9Fun", &S::num9Num, 1},
    {24, "num5", "hgkj_750", "f23", "num5Fun", &S::num5Num, 1},
    {25, "whitepaper", "Symbol99_751", "f24", "whitepaperFun", &S::whitepaperNum, 10},
    {26, "stone2", "Symbol40_67", "main", "stone2Fun", &S::stone2Num, 1},
    {27, "lid", "Symbol113_752", "f25", "lidFun", &S::lidNum, 10},
    {28, "paper1", "Symbol155_754", "f26", "paper1Fun", &S::paper1Num, 10},
    {29, "blackpaper", "Symbol267_755", "f27", "blackpaperFun", &S::blackpaperNum, 11},
    {30, "num2", "Symbol275_506", "f2", "num2Fun", &S::num2Num, 1},
    {31, "paper2", "Symbol263_757", "f29", "paper2Fun", &S::paper2Num, 11},
    {32, "clockhand", "Symbol144_756", "f28", "clockhandFun", &S::clockhandNum, 10},
    {33, "num1", "klj_781", "f39", "num1Fun", &S::num1Num, 1},
    {34, "circle1", "fjhgk_780", "f39", "circle1Fun", &S::circle1Num, 1},
    {34, "circle2", "Symbol109copy_775", "f38", "circle2Fun", &S::circle2Num, 16},
    {34, "circle3", "jk_86", "main", "circle3Fun", &S::circle3Num, 1},
    {36, "card1", "Symbol249_688", "f4", "card1Fun", &S::card1Num, 1},
    {37, "round1", "Symbol101_764", "f31", "round1Fun", &S::round1Num, 11},
    {38, "lock1", "Symbol236_774", "f37", "lock1Fun", &S::lock1Num, 10},
    {39, "fruitstick1", "gjkjh_491", "f2", "fruitstick1Fun", &S::fruitstick1Num, 1},
    {39, "fruitstick2", "Symbol261_602", "f3", "fruitstick2Fun", &S::fruitstick2Num, 1},
    {41, "longstick", "Symbol63_213", "panel 7", "longstickFun", &S::longstickNum, 11, T::Fruitsticks},
    {42, "redapple1", "Symbol91_782", "f40", "redapple1Fun", &S::redapple1Num, 28},
    {42, "redapple2", "Symbol91_782", "f40", "redapple2Fun", &S::redapple2Num, 28},
    {43, "greenapple1", "Symbol91_782", "f40", "greenapple1Fun", &S::greenapple1Num, 28},
    {43, "greenapple2", "Symbol91_782", "f40", "greenapple2Fun", &S::greenapple2Num, 28},
    {45, "key3", "Symbol192_787", "f43", "key3Fun", &S::key3Num, 10},
    {46, "turner", "Symbol277_788", "f44", "turnerFun", &S::turnerNum, 25},
};

// One row for each operation except None. A row with one number leaves the second at 0, which
// takeAway() skips, so {1} removes the rope alone while {42, 43} removes two icons in that order.
// Loose pieces and the thing made from them are separate operations: Fruitstick removes item 39
// and Fruitsticks item 40, just as Apple removes 42 and 43 and Apples removes 44. The order of the
// rows is free because takeAwayRow() searches by `op`, but a new value of the enum needs its row
// here before it can be used.
const TakeAwayRow kTakeAways[] = {
    {T::Rope, "RopeTakeFun", {1}},           {T::Stick, "StickTakeFun", {2}},
    {T::Keybox, "KeyboxTakeFun", {8}},       {T::Pyramid, "PyramidTakeFun", {12}},
    {T::Square, "SquareTakeFun", {13}},      {T::Binocular, "BinocularTakeFun", {17}},
    {T::Cone, "ConeTakeFun", {18}},          {T::Book, "BookTakeFun", {19}},
    {T::Stone, "StoneTakeFun", {26}},        {T::Letter, "LetterTakeFun", {28}},
    {T::Circle, "CircleTakeFun", {34}},      {T::Number, "NumberTakeFun", {35}},
    {T::Card, "CardTakeFun", {36}},          {T::Fruitstick, "FruitstickTakeFun", {39}},
    {T::Fruitsticks, "FruitsticksTakeFun", {40}},
    // Two steps, each with its own removal and re-layout: the red apples, then the green.
    {T::Apple, "AppleTakeFun", {42, 43}},    {T::Apples, "ApplesTakeFun", {44}},
};

// ---- the containers --------------------------------------------------------------------------

constexpr StateFrame lock(int frame, const char* label = nullptr) {
  // The first frame of a container's animation, where input is locked so that no press interrupts
  // it. The label is what a jump can aim at to start the animation; it stays null where the row
  // gives none, as for frame 5 of the fruit sticks.
  return frame_rows::input(frame, InputStep::Lock, label);
}
// The last frame of an animation, so it takes no label. In each container it stands one frame
// before the next resting state: the hammer's box locks on 2, unlocks on 24 and offers on 25. Each
// lock row needs its unlock row later in the same container, or input would stay locked when the
// animation ends.
constexpr StateFrame unlock(int frame) { return frame_rows::input(frame, InputStep::Unlock); }

// Children of the container and the flags that show them. The flags are those for placing a stick
// in the panel, not for picking it up (`fruitstick1Num`), and they are the same pairs that
// panel.cpp uses for the pieces on icon 40.
const ShapeMarker kFruitstickSlots[] = {{"fs1", &S::fruitstick1_hitted}, {"fs2", &S::fruitstick2_hitted}};
// A named object at namespace scope because the container row below stores its address; a
// temporary would be gone before the row is read.
const MarkerSet kFruitstickSet{"", kFruitstickSlots};

// From frame 1 each state whose `when` flag is set passes on to its `next` label, which lies
// beyond the animation, so a view opened again does not replay it. In the well, with the rope and
// the bucket used but not the hook, a1 leads to a2 and a2 to a3, and the clip rests on frame 3;
// with the hook used too, a3 leads to a5 on frame 16, past the locked frames 4 to 15. The frame in
// offers() must equal the frame of the pickup row for the same class, here 28 for the keybox,
// because offer() compares the two.
const StateViewRow kContainers[] = {
    {"Symbol16copy2_709", "f5", "",  // the well: rope, bucket, hook and stone in turn
     {StateFrame{.frame = 1, .label = "a1", .when = &S::rope1_hitted, .next = "a2"},
      then(2, "a2", &S::bucket_hitted, "a3"), then(3, "a3", &S::hook_hitted, "a5"), lock(4, "a4"),
      unlock(15), then(16, "a5", &S::stone1_hitted, "a7"), lock(17, "a6"), unlock(27),
      offers(28, "a7")}},
    {"Symbol53_712", "f7", "",  // the hammer's box, dug out by the shovel
     {first(&S::shovel_hitted, "a3"), lock(2, "a2"), unlock(24), offers(25, "a3")}},
    {"Symbol103_182", "panel 2", "",  // the keybox, opened by the hammer
     {first(&S::hammer_hitted, "a3"), lock(2, "a2"), unlock(46),
      offers(47, "a3", {8, 2, &S::key1Num})}},
    {"Symbol50_203", "panel 5", "",  // the stick, cut by the axe and made a ladder
     {StateFrame{.frame = 1, .label = "a1", .when = &S::axe_hitted, .next = "a3"}, lock(2, "a2"),
      unlock(37),
      StateFrame{.frame = 38, .label = "a3", .icon = {2, 2}, .when = &S::ladder_hitted, .next = "a5"},
      lock(39, "a4"), unlock(52), offers(53, "a5", {2, 3, &S::ladder1Num})}},
    {"Symbol63_213", "panel 7", "",  // the fruit sticks, joined and tied with the rope
     {StateFrame{.frame = 1, .markers = &kFruitstickSet, .when = &S::Fruitsticks_hitted, .next = "a3"},
      lock(5), unlock(9),
      StateFrame{.frame = 10, .label = "a3", .icon = {40, 2}, .when = &S::rope2_hitted, .next = "a4"},
      offers(11, "a4", {40, 3, &S::longstickNum})}},
    {"Symbol76_730", "f10", "",  // the pyramid's box, opened by key 2
     {first(&S::key2_hitted, "a3"), lock(2, "a2"), unlock(24), offers(25, "a3")}},
    {"Symbol91_782", "f40", "",  // the apple tree, shaken by the long stick
     {first(&S::longstick_hitted, "a3"), lock(2, "a2"), unlock(27), offers(28, "a3")}},
    {"Symbol277_788", "f44", "",  // the turner's box, opened by key 3
     {first(&S::key3_hitted, "a3"), lock(2, "a2"), unlock(24), offers(25, "a3")}},
};

}  // namespace

// Inventory::offer() captures references to these rows in the handlers it attaches, so the span
// has to view the static table; rows copied into a local container would leave those handlers with
// dangling references.
std::span<const PickupRow> pickupTable() { return kPickups; }
// None has no row here, so a walk over the table meets only operations that remove something.
std::span<const TakeAwayRow> takeAwayTable() { return kTakeAways; }
// registerScripts() registers these rows before it walks the pickup table, so a resting frame
// already scripted from here is not given a second script there.
std::span<const StateViewRow> containerTable() { return kContainers; }

// `op` must have a row, since the search result is dereferenced unchecked. None has no row, which
// is why take() compares `row.first` with it before calling takeAway().
const TakeAwayRow& takeAwayRow(TakeAway op) {
  // The first match wins, so an operation can have only one effective row; a second one with the
  // same `op` would never be reached.
  return *std::find_if(std::begin(kTakeAways), std::end(kTakeAways),
                       [op](const TakeAwayRow& r) { return r.op == op; });
}

}  // namespace escape
