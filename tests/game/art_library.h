// The game's clip library for the tests that check the art against the code's tables: loaded
// once per test suite, with a lookup of the placement standing on a frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/library.h"

namespace escape {

class ArtLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = plat::Library::loadDirectory(ESCAPE_ROOM_ART_DIR);
    ASSERT_TRUE(loaded.library) << loaded.error;
    lib = loaded.library;
  }
  static void TearDownTestSuite() { lib.reset(); }

  // The placement of instance `name` in `c` that stands on `frame`, or null.
  static const plat::Placement* placed(const plat::ClipClass& c, const std::string& name, int frame) {
    for (const auto& layer : c.layers)
      for (const plat::Placement& p : layer)
        if (p.instance == name && p.spans(frame)) return &p;
    return nullptr;
  }

  static inline std::shared_ptr<const plat::Library> lib;
};

}  // namespace escape
