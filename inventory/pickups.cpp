// Offering and taking the objects of the pickup table, the take-away operations and the item
// part of the end-of-game teardown.
#include "inventory/pickups.h"

#include "inventory/inventory.h"
#include "inventory/items.h"

namespace escape {

using plat::PointerEventType;

void Inventory::offer(plat::Clip& clip, int frame) {
  for (const PickupRow& row : pickupTable()) {
    if (!row.cls || clip.className() != row.cls || frame != row.frame) continue;
    plat::Clip* object = clip.child(row.object);
    if (!object) continue;  // the art test makes sure every object is placed
    if (s.*row.taken == 1) {
      object->visible = false;
      continue;
    }
    object->tabEnabled = false;
    object->buttonMode = true;
    const bool piece = countedKind(row.item) != nullptr;
    object->on(piece ? PointerEventType::Press : PointerEventType::Click, row.handler,
               [this, &row](plat::PointerEvent& e) { take(row, *e.currentTarget); });
  }
}

void Inventory::take(const PickupRow& row, plat::Clip& object) {
  s.*row.taken = 1;
  object.buttonMode = false;
  object.visible = false;
  object.off(PointerEventType::Click, row.handler);
  object.off(PointerEventType::Press, row.handler);
  if (const CountedKind* k = countedKind(row.item)) {
    // The counter-piece rule: the first piece enters the bar showing 1, a further one only
    // raises the count after its own short flight.
    const bool first = s.*k->count <= 0;
    s.*k->count += 1;
    if (first) {
      showCount(*k);
      subtakeInv(row.item);
    } else {
      showcaseFlight(*k);
    }
    return;
  }
  if (row.first != TakeAway::None) takeAway(row.first);  // the new item replaces it
  subtakeInv(row.item);
}

void Inventory::takeAway(TakeAway op) {
  for (int n : takeAwayRow(op).items) {
    if (n == 0) continue;
    const CountedKind* k = countedKind(n);
    if (k && !kindUsedUp(*k, s)) continue;
    if (plat::Clip* ic = icon(n)) removeFromBar(*ic, kParkRight);
  }
}

void Inventory::endOfGame() {
  for (int n = 1; n <= s.total; ++n) {
    plat::Clip* ic = icon(n);
    if (!ic) continue;
    ic->buttonMode = false;
    ic->off(PointerEventType::Press, kIconHandler);
  }
  c_.stage.offStageRelease(kDropHandler);
}

}  // namespace escape
