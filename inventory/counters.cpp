// The counted kinds' operations: the count on the icon, lowering it for a drag and raising it
// after a drop that matched nothing, the showcase flight of a further piece, and taking a
// piece (the first enters the bar, a further one only raises the count).
#include "inventory/counters.h"

#include "inventory/inventory.h"

namespace escape {

using plat::TweenProp;

void Inventory::showCount(const CountedKind& k) {
  plat::Clip* ic = icon(k.item);
  if (!ic) return;
  ic->gotoAndPlay(2);  // the icon's pulse
  if (plat::Clip* badge = ic->child("txt")) {
    badge->visible = true;
    if (plat::Clip* text = badge->child("stext")) text->text = std::to_string(s.*k.count);
  }
}

void Inventory::lowerCount(const CountedKind& k) {
  s.*k.count -= 1;
  showCount(k);
}

void Inventory::raiseCount(const CountedKind& k) {
  s.*k.count += 1;
  showCount(k);
}

void Inventory::showcaseFlight(const CountedKind& k) {
  plat::Clip* pic = called();
  if (!pic) return;
  c_.sound(Cue::Take);
  landFlight();
  c_.lock();
  pic->alpha = 1;
  pic->x = c_.stage.pointer().x;
  pic->y = c_.stage.pointer().y;
  pic->gotoAndStop(k.item);
  liftPicture(0);
  fly(kPieceShowX, kPieceShowY, 3, 500, plat::Ease::Default, [this, &k] {
    plat::Clip* p = called();
    if (!p) return;
    fly(p->x, p->y, 1, 200, plat::Ease::Default, [this, &k] {
      if (plat::Clip* q = called()) q->x = kParkLeft;
      showCount(k);
      c_.unlock();
    });
  });
}

}  // namespace escape
