// Pictures of the display tree through the Cairo backend: the stage or one clip class at one
// frame, as RGBA pixels or PNG files (the runner's render and gallery commands, the tests, the
// web backend's pixel comparison).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/stage.h"

namespace plat {

// A rendered picture as straight RGBA bytes, row by row.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  // The pixel at (x, y): {r, g, b, a}, each 0..255. Outside the picture: all zero.
  struct Px { int r = 0, g = 0, b = 0, a = 0; };
  Px at(int x, int y) const;
};

// The whole stage (800 x 480 units) at `scale` pixels a unit, on `background` (transparent by
// default). False and a message when the scale gives no picture or too large a one.
bool renderStage(const Stage& stage, double scale, RgbaImage& out, std::string& error,
                 const Color& background = Color{0, 0, 0, 0});

// The stage as a PNG file on an opaque black background (what the front ends clear to).
bool writePng(const Stage& stage, const std::string& file, double scale, std::string& error);

// One clip class at one frame, stopped there, as a PNG: a throwaway stage whose root is the
// class (no frame scripts run) on a neutral grey background. A class that reaches beyond half
// the stage in either direction is shown on the whole 800 x 480 stage (rooms and screens are
// drawn in stage coordinates); a smaller one is cropped to its bounds with a margin.
bool renderClassToPng(std::shared_ptr<const Library> library, const std::string& className, int frame,
                      const std::string& file, double scale, std::string& error);

}  // namespace plat
