// A video-advert network that needs no outside network, for the web build: a request is filled
// after a short delay; showing the advert covers the whole game with a card (class
// `VideoAdCard`, added on top of the main timeline as `videoAd`) whose progress bar fills once
// over a few seconds, after which its close button appears; closing it sends the closed event.
// Everything runs on the stage's virtual clock, so it behaves the same in a test as in a browser.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/services.h"
#include "platform/stage.h"

namespace escape {

class StageVideoAds : public plat::VideoAdNetwork {
 public:
  static constexpr const char* kCardClass = "VideoAdCard";
  static constexpr const char* kCardName = "videoAd";
  static constexpr const char* kCloseName = "closeBtn";
  static constexpr const char* kProgressName = "progress";
  static constexpr const char* kHeadlineName = "headline", *kSublineName = "subline";
  static constexpr const char* kEndedHeadline = "The video has ended";
  static constexpr const char* kEndedSubline = "Tap the cross at the top right to go on.";

  explicit StageVideoAds(plat::Stage& stage, double fillDelayMs = 1500, double closeAfterMs = 5000);

  bool isSupported() override { return true; }
  void setListener(std::function<void(const Event&)> l) override { listener_ = std::move(l); }
  void configure(const std::string&, const std::string&, const std::string&,
                 const std::string&) override {}
  void request(const std::string& zone, const std::string& second) override;
  void show(const Advert& advert) override;

  bool showing() const { return showing_.has_value(); }

 private:
  void send(EventType type, const Advert& advert);
  void close();

  plat::Stage& stage_;
  double fillDelayMs_, closeAfterMs_;
  std::function<void(const Event&)> listener_;
  int lastId_ = 0;
  bool requestPending_ = false;
  std::optional<Advert> ready_;    // filled and not yet shown
  std::optional<Advert> showing_;  // on screen now
};

}  // namespace escape
