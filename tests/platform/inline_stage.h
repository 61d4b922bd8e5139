// A stage over a small clip library written inline in a test, so each test shows its rule
// with the fewest clips.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/stage.h"

namespace plat::test {

inline std::shared_ptr<const Library> inlineLibrary(const std::string& json) {
  auto loaded = Library::load({{"inline.json", json}});
  EXPECT_TRUE(loaded.library) << loaded.error;
  return loaded.library;
}

// The stage is built but not started: register scripts first, then start().
inline std::unique_ptr<Stage> inlineStage(const std::string& json, double fps = 30,
                                          const std::string& root = "Main") {
  return std::make_unique<Stage>(inlineLibrary(json), root, fps);
}

}  // namespace plat::test
