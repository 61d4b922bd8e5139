// Pressing an icon in the bar: the inspection panel opens on the item's frame, or the item's
// picture is dragged. Closing the panel makes the number paper, the joined fruit sticks or the
// apple set once their first piece is placed; their icons show the pieces placed.
#include <algorithm>
#include <array>

#include "inventory/inventory.h"
#include "inventory/items.h"

namespace escape {

namespace {

using S = GameState;

// Which presses open the panel, tried in order. A row `closedOnly` opens only a closed panel
// and only while none of its `noneOf` flags is set (a loose piece before the first is placed);
// the others also re-open their own frame.
struct InspectRow {
  std::array<int, 5> items;
  int frame;
  bool closedOnly = false;
  std::array<bool S::*, 5> noneOf{};
};

const InspectRow kInspect[] = {
    {{8}, 2},
    {{2}, 5},
    {{19}, 6},
    {{26}, 8},
    {{28}, 10},
    {{22, 23, 24, 33, 30}, 3, true,
     {&S::num1_hitted, &S::num2_hitted, &S::num3_hitted, &S::num4_hitted, &S::num5_hitted}},
    {{35}, 3},
    {{36}, 4},
    {{39}, 7, true, {&S::fruitstick1_hitted, &S::fruitstick2_hitted}},
    {{40}, 7},
    {{42, 43}, 9, true, {&S::apple1_hitted, &S::apple2_hitted, &S::apple3_hitted, &S::apple4_hitted}},
    {{44}, 9},
};

// The frame the press of item n opens while the panel shows `shown`, or 0: a drag.
int inspectFrame(int n, int shown, const GameState& s) {
  for (const InspectRow& r : kInspect) {
    if (std::find(r.items.begin(), r.items.end(), n) == r.items.end()) continue;
    const bool closed = shown == 1;
    if (r.closedOnly) {
      bool placed = false;
      for (bool S::*f : r.noneOf) placed = placed || (f && s.*f);
      if (!closed || placed) continue;
    } else if (!closed && shown != r.frame) {
      continue;
    }
    return r.frame;
  }
  return 0;
}

// The made items: made when their panel frame is closed after the first piece was placed,
// their icon's children showing the pieces, until the item is worked further.
constexpr ShapeMarker kNumberPieces[] = {{"nu1", &S::num1_hitted}, {"nu2", &S::num2_hitted},
                                         {"nu3", &S::num3_hitted}, {"nu4", &S::num4_hitted},
                                         {"nu5", &S::num5_hitted}};
constexpr ShapeMarker kFruitstickPieces[] = {{"fs1", &S::fruitstick1_hitted}, {"fs2", &S::fruitstick2_hitted}};
constexpr ShapeMarker kApplePieces[] = {{"ra1", &S::apple1_hitted}, {"ra2", &S::apple2_hitted},
                                        {"ra3", &S::apple3_hitted}, {"ra4", &S::apple4_hitted}};

struct MadeItemRow {
  Pieces pieces;
  const char* vis;       // the operation's name
  int item;
  int frame;             // the panel frame it is made in
  std::span<const ShapeMarker> parts;
  int S::* made;
  bool S::* doneWhen;    // no longer made or shown once this is set ...
  int S::* doneTaken;    // ... or this item taken
  bool S::* showUntil;   // the pieces are shown until this is set
};

const MadeItemRow kMade[] = {
    {Pieces::Numbers, "NumVis", 35, 3, kNumberPieces, &S::numsNum, &S::LetterNumberDone, nullptr, nullptr},
    {Pieces::Fruitsticks, "FruitstickVis", 40, 7, kFruitstickPieces, &S::fruitsticksNum, nullptr,
     &S::longstickNum, &S::rope2_hitted},
    {Pieces::Apples, "AppleVis", 44, 9, kApplePieces, &S::applesNum, &S::AppleDone, nullptr, &S::knife_hitted},
};

}  // namespace

void Inventory::pannalscontentclicks(plat::Clip& ic) {
  if (s.coomonboo) return;
  // The picture may still be flying back from the last drop: land it first, so that its
  // landing (every icon shown, the picture parked) does not undo this press.
  landFlight();
  plat::Clip* pic = called();
  plat::Clip* panel = c_.onMain("panel");
  if (!pic || !panel) return;
  const int n = ic.tag;
  s.coomonboo = true;
  s.anothermov = ic.weak_from_this();
  s.ans = n;
  s.valx = int(c_.stage.pointer().x);
  s.valy = int(c_.stage.pointer().y);
  s.dummymovieclip = pic->weak_from_this();
  pic->tag = n;
  pic->gotoAndStop(n);
  liftPicture(0);
  c_.log("item pressed: " + std::to_string(n));

  if (int frame = inspectFrame(n, panel->currentFrame(), s)) {
    if (plat::Clip* veil = c_.onMain("WhiteTween")) veil->visible = true;
    s.DragClip = true;
    panel->x = kPanelOpenX;
    panel->y = kPanelOpenY;
    panel->gotoAndStop(frame);
    s.coomonboo = false;
    return;
  }

  if (const CountedKind* k = countedKind(n)) {
    if (s.*k->count >= 1) {
      lowerCount(*k);
      ic.visible = s.*k->count > 0;
    }
  } else {
    ic.visible = false;
  }
  c_.stage.setCursorVisible(false);
  liftPicture(-kDragLift);  // where the player can see it, above the finger
  pic->alpha = 1;
  pic->x = c_.stage.pointer().x;
  pic->y = c_.stage.pointer().y;
  c_.stage.startDrag(*pic);
  c_.stage.onStageRelease(kDropHandler, [this](plat::Point) { hitfunscheck(); });
}

void Inventory::btncloserfuns() {
  plat::Clip* panel = c_.onMain("panel");
  if (!panel) return;
  for (const MadeItemRow& m : kMade) {
    if (panel->currentFrame() != m.frame) continue;
    if ((m.doneWhen && s.*m.doneWhen) || (m.doneTaken && s.*m.doneTaken != 0)) continue;
    bool placed = false;
    for (const ShapeMarker& p : m.parts) placed = placed || s.*p.placed;
    if (placed && s.*m.made == 0) {
      s.*m.made = 1;
      subtakeInv(m.item);  // the short flight, from the close button into the bar
    }
    if (s.*m.made == 1 && !(m.showUntil && s.*m.showUntil)) showPieces(m.pieces);
  }
  if (plat::Clip* veil = c_.onMain("WhiteTween")) veil->visible = false;
  s.DragClip = false;
  panel->x = kPanelParkX;
  panel->y = kPanelParkY;
  panel->gotoAndStop(1);
}

void Inventory::showPieces(Pieces p) {
  for (const MadeItemRow& m : kMade) {
    if (m.pieces != p) continue;
    plat::Clip* ic = icon(m.item);
    if (!ic) return;
    for (const ShapeMarker& part : m.parts)
      if (plat::Clip* child = ic->child(part.child)) child->visible = s.*part.placed;
  }
}

}  // namespace escape
