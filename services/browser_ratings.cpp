/*
 * Passes a ratings request on to the browser service, with the page address fixed at construction.
 */
#include "services/browser_ratings.h"

#include "shell/settings.h"

namespace escape {

BrowserRatings::BrowserRatings(std::shared_ptr<plat::Browser> browser, std::string page)
    : browser_(std::move(browser)), page_(std::move(page)) {}

void BrowserRatings::openRatingsPage() {
  // Without a browser the call does nothing.
  if (browser_) browser_->open(page_);
}

std::string BrowserRatings::defaultPage() { return std::string(settings::ratingsAddress); }

}  // namespace escape
