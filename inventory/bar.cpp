// The bar `pannals`: its set-up, taking an item with its flight, the re-layout and the removal
// step. Taking item n puts its icon at the front of the order list; the picture `called` flies
// from the pointer to the showcase point at three times its size, back to its size and into
// the bar (made items fly straight to the bar), with input locked for exactly the flight; then
// every held icon is laid out again, newest first, in the slots the markers "nn" K give.
#include <algorithm>

#include "inventory/inventory.h"
#include "inventory/items.h"

namespace escape {

using plat::PointerEventType;
using plat::TweenProp;

Inventory::Inventory(Controls controls) : c_(std::move(controls)), s(c_.s) {}
Inventory::~Inventory() = default;

plat::Clip* Inventory::content() const {
  plat::Clip* bar = c_.onMain("pannals");
  return bar ? bar->child("content") : nullptr;
}

plat::Clip* Inventory::icon(int n) const {
  plat::Clip* c = content();
  return c ? c->child(iconName(n)) : nullptr;
}

void Inventory::inventrys() {
  for (int n = 1; n <= s.total; ++n) {
    plat::Clip* ic = icon(n);
    if (!ic) continue;
    ic->tabEnabled = false;
    ic->tag = n;  // the icon's `id`
    // The count badge waits for the first count.
    if (countedKind(n))
      if (plat::Clip* badge = ic->child("txt")) badge->visible = false;
    ic->on(PointerEventType::Press, kIconHandler,
           [this](plat::PointerEvent& e) { pannalscontentclicks(*e.currentTarget); });
  }
  if (plat::Clip* panel = c_.onMain("panel"))
    if (plat::Clip* btn = panel->child("btn")) {
      btn->buttonMode = true;
      btn->tabEnabled = false;
      btn->on(PointerEventType::Press, "btncloserfuns", [this](plat::PointerEvent&) { btncloserfuns(); });
    }
  if (plat::Clip* pic = called()) {
    pic->mouseEnabled = false;  // a picture: the pointer acts on what lies beneath it
    pic->mouseChildren = false;
  }
}

void Inventory::landFlight() {
  // A landing may start the flight's next stage (the long path has three): land them all.
  while (landing_) {
    auto land = std::move(landing_);
    landing_ = nullptr;
    if (plat::Clip* pic = called()) c_.stage.cancelTweens(*pic);
    land();
  }
}

void Inventory::fly(double x, double y, double scale, double ms, plat::Ease ease,
                    std::function<void()> done) {
  landFlight();
  plat::Clip* pic = called();
  if (!pic) return;
  landing_ = std::move(done);
  plat::Stage& st = c_.stage;
  st.tween(*pic, TweenProp::X, x, ms, ease);
  st.tween(*pic, TweenProp::ScaleX, scale, ms, ease);
  st.tween(*pic, TweenProp::ScaleY, scale, ms, ease);
  // Completions run in the order the tweens started: the last one sees the flight ended.
  st.tween(*pic, TweenProp::Y, y, ms, ease, [this] {
    auto land = std::move(landing_);
    landing_ = nullptr;
    if (land) land();
  });
}

void Inventory::subtakeInv(int n) {
  plat::Clip* ic = icon(n);
  plat::Clip* pic = called();
  if (!ic || !pic) return;
  c_.sound(Cue::Take);
  landFlight();
  s.array.insert(s.array.begin(), ic->weak_from_this());
  ic->y = kNewIconY;
  pic->gotoAndStop(n);
  liftPicture(0);
  pic->x = c_.stage.pointer().x;
  pic->y = c_.stage.pointer().y;
  pic->alpha = 1;
  c_.lock();
  const ItemRow* row = item(n);
  if (row && row->kind == ItemKind::Made) {
    fly(kBarEntryX, kBarEntryY, pic->scaleX, 400, plat::Ease::Default, [this] { forloop2(); });
  } else {
    fly(kShowcaseX, kShowcaseY, 3, 400, plat::Ease::Default, [this] { zoomfun1(); });
  }
}

void Inventory::zoomfun1() {
  c_.lock();
  plat::Clip* pic = called();
  if (!pic) return;
  fly(pic->x, pic->y, 1, 200, plat::Ease::Default, [this] { zoomfun2(); });
}

void Inventory::zoomfun2() {
  c_.lock();
  fly(kBarEntryX, kBarEntryY, 1, 200, plat::Ease::SineIn, [this] { forloop2(); });
}

void Inventory::forloop2() {
  c_.unlock();
  if (plat::Clip* pic = called()) pic->x = kParkLeft;
  // The newest item is at the top: show it.
  if (scroll_) scroll_->scrollTo(0);
  funloop();
}

void Inventory::funloop() {
  plat::Clip* box = content();
  if (!box) return;
  std::erase_if(s.array, [](const ClipRef& r) { return r.expired(); });
  for (s.a = 0; s.a < int(s.array.size()); ++s.a) {
    auto ic = s.array[size_t(s.a)].lock();
    plat::Clip* marker = box->child("nn" + std::to_string(s.a));
    if (!marker) continue;  // more items than slots: the art test rules this out
    ic->x = marker->x;
    const bool last = s.a + 1 == int(s.array.size());
    c_.stage.tween(*ic, TweenProp::Y, marker->y, 500, plat::Ease::Default, [this, last] {
      if (last && scroll_) scroll_->refresh();  // the list's length once every icon has arrived
    });
  }
  if (scroll_) scroll_->refresh();
}

void Inventory::removeFromBar(plat::Clip& ic, double parkX) {
  ic.x = parkX;
  std::erase_if(s.array, [&](const ClipRef& r) {
    auto held = r.lock();
    return !held || held->name() == ic.name();
  });
  funloop();
}

}  // namespace escape
