#include "services/stage_video_ads.h"

namespace escape {

StageVideoAds::StageVideoAds(plat::Stage& stage, double fillDelayMs, double closeAfterMs)
    : stage_(stage), fillDelayMs_(fillDelayMs), closeAfterMs_(closeAfterMs) {}

void StageVideoAds::send(EventType type, const Advert& advert) {
  if (listener_) listener_(Event{type, advert, std::nullopt});
}

void StageVideoAds::request(const std::string& zone, const std::string&) {
  // One advert at a time: a request while one is pending or ready changes nothing.
  if (requestPending_ || ready_) return;
  requestPending_ = true;
  stage_.after(fillDelayMs_, [this, zone] {
    requestPending_ = false;
    ready_ = Advert{++lastId_, zone};
    send(EventType::RequestFilled, *ready_);
  });
}

void StageVideoAds::show(const Advert& advert) {
  if (showing_ || !ready_ || ready_->id != advert.id) return;  // nothing ready to show
  plat::Clip* card = stage_.root().addChild(kCardClass, kCardName);
  if (!card) return;
  showing_ = ready_;
  ready_.reset();
  plat::Clip* button = card->child(kCloseName);
  if (button) button->visible = false;
  // The bar runs from its width in the art to full, in the time the close button waits.
  if (plat::Clip* bar = card->child(kProgressName))
    stage_.tween(*bar, plat::TweenProp::ScaleX, 1, closeAfterMs_, plat::Ease::Linear);
  send(EventType::Opened, *showing_);
  std::weak_ptr<plat::Clip> weak = card->weak_from_this();
  stage_.after(closeAfterMs_, [this, weak] {
    auto c = weak.lock();
    plat::Clip* b = c ? c->child(kCloseName) : nullptr;
    if (!b) return;
    b->visible = true;
    if (plat::Clip* t = c->child(kHeadlineName)) t->text = kEndedHeadline;
    if (plat::Clip* t = c->child(kSublineName)) t->text = kEndedSubline;
    b->buttonMode = true;
    b->tabEnabled = false;
    // The card goes away after the click has been delivered, not inside its own handler.
    b->on(plat::PointerEventType::Click, "close",
          [this](plat::PointerEvent&) { stage_.after(0, [this] { close(); }); });
  });
}

void StageVideoAds::close() {
  if (!showing_) return;
  if (plat::Clip* card = stage_.root().child(kCardName)) stage_.root().removeChild(*card);
  const Advert closed = *showing_;
  showing_.reset();
  send(EventType::Closed, closed);
}

}  // namespace escape
