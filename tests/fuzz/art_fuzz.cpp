// The art reader on any text: a library loads or fails with a message; one that loads starts
// on each of its first classes, ticks, is hit and measured without trouble.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  plat::Library::Result r = plat::Library::load({{"fuzz.json", text}});
  if (!r.library) {
    if (r.error.empty()) __builtin_trap();  // a fault always has a message
    return 0;
  }
  int started = 0;
  for (const auto& [name, cls] : r.library->classes()) {
    if (++started > 3) break;
    plat::Stage stage(r.library, name);
    if (!stage.start()) __builtin_trap();
    stage.advance(100);
    for (double x : {0.0, 100.0, 400.0}) stage.hitTest({x, x / 2});
    stage.root().stageBounds();
    stage.renderHash();
  }
  return 0;
}
