// A rating service for a device that has none of its own (the web page, the desktop window):
// no prompt (it reports itself unsupported, so the game creates none and reports no launch),
// and opening the ratings page opens the store's page of this game in a new window through the
// browser service, as a device's own rating service would.
#pragma once
#include <memory>
#include <string>

#include "platform/services.h"

namespace escape {

class BrowserRatings : public plat::RatingService {
 public:
  // `page`: the store's ratings page of this game (settings::ratingsAddress by default).
  explicit BrowserRatings(std::shared_ptr<plat::Browser> browser, std::string page = defaultPage());

  void openRatingsPage() override;

  static std::string defaultPage();

 private:
  std::shared_ptr<plat::Browser> browser_;
  std::string page_;
};

}  // namespace escape
