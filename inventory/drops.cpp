// The release of a drag: the drop rules tried in order, their effects and endings, the return
// flight of an item that matched nothing, and the checks that complete a group of slots.
//
// Endings: consume (the item leaves the bar), quiet (the picture vanishes where it is; the rope,
// the binocular and the pieces go on from there), return (the picture flies back to the point
// of the press and the bar shows every icon again). A latch keeps a second release from being
// handled for 300 ms after a rule matched, 100 ms after none did.
#include "inventory/inventory.h"

namespace escape {

namespace {

bool overlaps(const plat::Clip& a, const plat::Clip& b) {
  plat::Rect ra = a.stageBounds(), rb = b.stageBounds();
  return !ra.empty() && !rb.empty() && ra.intersects(rb);
}

}  // namespace

bool Inventory::matches(const DropRule& r, plat::Clip*& target, plat::Clip*& slot) const {
  if (r.item != s.ans) return false;
  plat::Clip* box1 = nullptr;
  if (r.view) {
    if (s.DragClip || c_.main().currentLabel() != r.view) return false;
    box1 = c_.onMain("box1");
  } else {
    plat::Clip* panel = c_.onMain("panel");
    if (!panel || panel->currentFrame() != r.panelFrame) return false;
    box1 = panel->child("box1");
  }
  if (!box1) return false;
  target = *r.target ? box1->find(r.target) : box1;
  plat::Clip* hit = target ? target->child("mchit1") : nullptr;
  plat::Clip* pic = called();
  if (!hit || !pic || !overlaps(*pic, *hit)) return false;
  if (r.at && !target->atLabel(r.at)) return false;
  if (r.unused && s.*r.unused) return false;
  slot = nullptr;
  if (r.slot) {
    plat::Clip* holder = r.view ? box1->child(kShapeSlotHolder) : box1;
    slot = holder ? holder->child(r.slot) : nullptr;
    if (!slot || slot->currentFrame() != 1) return false;
  }
  return true;
}

void Inventory::hitfunscheck() {
  if (s.abcdefgh) return;  // the latch: the picture keeps following the pointer
  for (const DropRule& r : dropRules()) {
    plat::Clip *target = nullptr, *slot = nullptr;
    if (!matches(r, target, slot)) continue;
    apply(r, *target, slot);
    return;
  }
  if (const CountedKind* k = countedKind(s.ans)) raiseCount(*k);
  c_.sound(Cue::Return);
  allhidefun();
  s.abcdefgh = true;
  c_.stage.after(100, [this] { s.abcdefgh = false; });  // boolabcdstru
}

void Inventory::apply(const DropRule& r, plat::Clip& target, plat::Clip* slot) {
  s.abcdefgh = true;
  c_.stage.after(300, [this] { s.abcdefgh = false; });  // boolabcdstru
  c_.sound(Cue::Place);
  if (r.ending != Ending::Consume) quietEnding();
  s.*r.sets = true;
  if (slot) {
    slot->gotoAndStop(2);
  } else if (r.move == Move::Play) {
    target.gotoAndPlay(std::string_view(r.label));
  } else {
    target.gotoAndStop(std::string_view(r.label));
  }
  switch (r.ending) {
    case Ending::Consume: coomonremo(); break;
    case Ending::Rope: RopeFun(); break;
    case Ending::Binocular: c_.stage.after(5700, [this] { BinocularFun(); }); break;
    case Ending::Slot:
      allhidefun();
      takeAway(countedKind(r.item)->takeAway);
      break;
  }
  if (r.pieces != Pieces::None) showPieces(r.pieces);
  if (r.check != Check::None) {
    const Check c = r.check;
    c_.stage.after(checkRow(c).delayMs, [this, c] { runCheck(c); });
  }
}

void Inventory::endDrag() {
  c_.stage.setCursorVisible(true);
  c_.stage.stopDrag();
  c_.stage.offStageRelease(kDropHandler);
}

void Inventory::liftPicture(double dy) {
  if (plat::Clip* pic = called())
    for (const auto& drawing : pic->children()) drawing->y = dy;
}

void Inventory::quietEnding() {
  endDrag();
  if (plat::Clip* pic = called()) pic->alpha = 0;
}

void Inventory::coomonremo() {
  endDrag();
  if (plat::Clip* pic = called()) pic->x = kParkRight;
  liftPicture(0);
  s.coomonboo = false;
  if (auto ic = s.anothermov.lock()) removeFromBar(*ic, kParkLeft);
}

void Inventory::allhidefun() {
  endDrag();
  s.coomonboo = false;  // at once, not at the end of the flight
  plat::Clip* pic = called();
  if (!pic) return;
  fly(s.valx, s.valy, pic->scaleX, 300, plat::Ease::SineIn, [this] { showobjects(); });
}

void Inventory::showobjects() {
  if (plat::Clip* pic = called()) pic->x = kParkRight;
  liftPicture(0);
  for (int n = 1; n <= s.total; ++n)
    if (plat::Clip* ic = icon(n)) ic->visible = true;
}

void Inventory::RopeFun() {
  if (s.rope1_hitted && s.rope2_hitted && s.rope3_hitted) {
    s.coomonboo = false;
    takeAway(TakeAway::Rope);
  } else {
    allhidefun();
  }
}

void Inventory::BinocularFun() {
  // The binocular left the screen quietly; an item taken meanwhile may have used the picture.
  landFlight();
  if (plat::Clip* pic = called()) pic->alpha = 0;
  allhidefun();
}

void Inventory::runCheck(Check c) {
  const CheckRow& row = checkRow(c);
  for (bool GameState::*f : row.flags)
    if (!(s.*f)) return;
  if (row.releasesPress) s.coomonboo = false;
  s.*row.sets = true;
  // The group's clip moves on only while it is still shown; otherwise it shows the finished
  // state at its next showing, from the group flag.
  plat::Clip* box1 = nullptr;
  if (row.view) {
    if (c_.main().currentLabel() == row.view) box1 = c_.onMain("box1");
  } else if (plat::Clip* panel = c_.onMain("panel"); panel && panel->currentFrame() == row.panelFrame) {
    box1 = panel->child("box1");
  }
  if (!box1) return;
  if (row.move == Move::Play) box1->gotoAndPlay(std::string_view("a2"));
  else box1->gotoAndStop(std::string_view("a2"));
}

}  // namespace escape
