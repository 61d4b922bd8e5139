/*
 * Describes the items as one constant table, indexed by item number, with lookups by number and
 * the name of an item's bar icon. A row joins an item to the rest of the game in one of two ways:
 * single and made items point to their own member of the game state, while counted items leave
 * that pointer null and carry an index into the table of counted kinds. Code that follows the
 * member pointer must therefore allow for null. The two closing texts of a row tell where an item
 * comes from and where it is used; the lookups here do not read them.
 */
#include "inventory/items.h"

namespace escape {

namespace {

using S = GameState;
using K = ItemKind;

// Rows in item order: row n - 1 is item n.
const ItemRow kItemRows[] = {
    {1, "rope", K::Single, &S::ropeNum, -1, "close-up f16", "the well (f5), the joined sticks (panel 7), the exit (f45)"},
    {2, "stick1", K::Single, &S::stick1Num, -1, "close-up f16", "worked in panel 5; leaves when ladder1 is taken"},
    {3, "shovel", K::Single, &S::shovelNum, -1, "close-up f6", "the mound (f7)"},
    {4, "hammer", K::Single, &S::hammerNum, -1, "the hammer's box (f7)", "the keybox (panel 2)"},
    {5, "bucket", K::Single, &S::bucketNum, -1, "room main", "the well (f5)"},
    {6, "hook", K::Single, &S::hookNum, -1, "room main", "the well (f5)"},
    {7, "stone1", K::Single, &S::stone1Num, -1, "room main", "the well (f5)"},
    {8, "keybox", K::Single, &S::keyboxNum, -1, "the well (f5)", "inspected in panel 2; leaves when key1 is taken"},
    {9, "axe", K::Single, &S::axeNum, -1, "room main", "the stick (panel 5)"},
    {10, "key1", K::Single, &S::key1Num, -1, "the keybox (panel 2)", "door 1 (f8)"},
    {11, "key2", K::Single, &S::key2Num, -1, "the spot puzzle's box (f9)", "the pyramid's box (f10)"},
    {12, "pyramid", K::Counted, nullptr, 0, "f10, f19, f41", "the shape board (f43)"},
    {13, "square", K::Counted, nullptr, 1, "f14, f21, f33", "the shape board (f43)"},
    {14, "knife", K::Single, &S::knifeNum, -1, "door 2 (f15)", "the apples (panel 9)"},
    {15, "ladder", K::Single, &S::ladderNum, -1, "room f2", "the stick (panel 5)"},
    {16, "ladder1", K::Single, &S::ladder1Num, -1, "the stick (panel 5)", "the shelf (f17)"},
    {17, "binocular", K::Single, &S::binocularNum, -1, "close-up f17", "the window (f36), again and again"},
    {18, "cone", K::Counted, nullptr, 2, "f18, f20, f35", "the shape board (f43)"},
    {19, "book", K::Single, &S::bookNum, -1, "room f3", "inspected in panel 6; leaves when the book puzzle is solved"},
    {20, "pencil1", K::Single, &S::pencil1Num, -1, "door 6 (f22)", "the stone (panel 8)"},
    {21, "jug", K::Single, &S::jugNum, -1, "room f4", "the plant (f23)"},
    {22, "num7", K::Single, &S::num7Num, -1, "close-up f23", "slot nu1 of the number paper (panel 3)"},
    {23, "num9", K::Single, &S::num9Num, -1, "close-up f23", "slot nu2 (panel 3)"},
    {24, "num5", K::Single, &S::num5Num, -1, "close-up f23", "slot nu3 (panel 3)"},
    {25, "whitepaper", K::Single, &S::whitepaperNum, -1, "door 7 (f24)", "the stone (panel 8)"},
    {26, "stone2", K::Single, &S::stone2Num, -1, "room main", "inspected in panel 8; leaves when the symbol puzzle is solved"},
    {27, "lid", K::Single, &S::lidNum, -1, "the symbol puzzle (f25)", "the box (f39)"},
    {28, "paper1", K::Single, &S::paper1Num, -1, "door 8 (f26)", "inspected in panel 10; leaves when the letter puzzle is solved"},
    {29, "blackpaper", K::Single, &S::blackpaperNum, -1, "door 9 (f27)", "the time clue (f30)"},
    {30, "num2", K::Single, &S::num2Num, -1, "room f2", "slot nu5 (panel 3)"},
    {31, "paper2", K::Single, &S::paper2Num, -1, "door 10 (f29)", "the letter paper (panel 10)"},
    {32, "clockhand", K::Single, &S::clockhandNum, -1, "the letter puzzle (f28)", "the clock (f38)"},
    {33, "num1", K::Single, &S::num1Num, -1, "close-up f39", "slot nu4 (panel 3)"},
    {34, "circle", K::Counted, nullptr, 3, "f39, f38, room main", "the shape board (f43)"},
    {35, "number paper", K::Made, &S::numsNum, -1, "made in panel 3", "inspected in panel 3; leaves when the letter puzzle is solved"},
    {36, "card1", K::Single, &S::card1Num, -1, "room f4", "inspected in panel 4; leaves when the card puzzle is solved"},
    {37, "round1", K::Single, &S::round1Num, -1, "the card puzzle (f31)", "the time clue (f30)"},
    {38, "lock1", K::Single, &S::lock1Num, -1, "the binocular puzzle (f37)", "lock slot lk1 of the shape board (f43)"},
    {39, "fruit stick", K::Counted, nullptr, 4, "rooms f2 and f3", "slots fs1, fs2 (panel 7)"},
    {40, "joined fruit sticks", K::Made, &S::fruitsticksNum, -1, "made in panel 7", "inspected in panel 7; leaves when longstick is taken"},
    {41, "longstick", K::Single, &S::longstickNum, -1, "the joined sticks (panel 7)", "the apple tree (f40)"},
    {42, "red apple", K::Counted, nullptr, 5, "the apple tree (f40)", "slots ra1, ra2 (panel 9)"},
    {43, "green apple", K::Counted, nullptr, 6, "the apple tree (f40)", "slots ra3, ra4 (panel 9)"},
    {44, "apple set", K::Made, &S::applesNum, -1, "made in panel 9", "inspected in panel 9; leaves when the apple puzzle is solved"},
    {45, "key3", K::Single, &S::key3Num, -1, "the shape board (f43)", "the turner's box (f44)"},
    {46, "turner", K::Single, &S::turnerNum, -1, "the turner's box (f44)", "the exit (f45); ends the game"},
};
// The array takes its size from its rows, so a forgotten or extra row stops the build here instead
// of shifting the lookup or letting it read past the end. Only the number of rows is checked: two
// swapped rows would still compile, and each number would then return the other item's row.
static_assert(std::size(kItemRows) == kItems);

}  // namespace

// The span views the static array without copying it, so it and pointers to its rows stay valid
// for the whole run. Walking it visits the items in ascending number, starting at 1.
std::span<const ItemRow> itemTable() { return kItemRows; }

// Numbers start at 1 and the array at 0, so item 12 reads index 11, the pyramid. Zero, negative
// numbers and anything above kItems give null, which callers must test before use; countedKind
// relies on this to turn an unknown number into null as well.
const ItemRow* item(int n) { return n >= 1 && n <= kItems ? &kItemRows[n - 1] : nullptr; }

// Item 12 gives "md12". The number is not checked against the table, so an unknown one still
// yields a name.
std::string iconName(int n) { return "md" + std::to_string(n); }

}  // namespace escape
