/*
 * Drives an EventDevice by hand and checks which listeners run, in what order and how often. A
 * separate table checks which strings isWebAddress accepts, with the scheme in either case.
 */
#include "platform/device_events.h"

#include <gtest/gtest.h>

namespace {

TEST(EventDevice, ActivationFiresOnlyOnAChangeAndBringsTheDisplayBack) {
  plat::EventDevice d;
  std::string seen;
  d.onActivate([&] { seen += "A"; });
  d.onDeactivate([&] { seen += "D"; });
  d.onDisplayActivate([&] { seen += "S"; });
  d.setActive(true);   // already active: nothing
  d.setActive(false);
  d.setActive(false);  // the page's second report of one hiding
  // One real return runs the activation listener first, then the display one: "A", "S".
  d.setActive(true);
  EXPECT_EQ(seen, "DAS");
}

TEST(EventDevice, AListenerMayRegisterAnotherWhileItRuns) {
  plat::EventDevice d;
  int calls = 0;
  d.onNetworkChange([&] {
    ++calls;
    d.onNetworkChange([&] { ++calls; });
  });
  d.networkChanged();
  EXPECT_EQ(calls, 1);
  // Two listeners run now, the first and the one it added, so 1 + 2 = 3.
  d.networkChanged();
  EXPECT_EQ(calls, 3);
}

TEST(EventDevice, OnlyWebAddressesMayBeOpened) {
  const struct { const char* url; bool ok; } cases[] = {
      {"https://example.com/privacy", true}, {"HTTP://example.com", true},
      {"https://", false}, {"http:/example.com", false}, {"javascript:alert(1)", false},
      {"data:text/html,x", false}, {"file:///etc/passwd", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::isWebAddress(c.url), c.ok) << c.url;
}

}  // namespace
