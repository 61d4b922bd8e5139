// Pictures of the stage and of single clip classes through the Cairo backend.
#include "platform/cairo/stage_pictures.h"

#include <cmath>
#include <memory>

#include "platform/cairo/cairo_canvas.h"

namespace plat {

namespace {

constexpr int kMaxPixels = 16384;              // per side: beyond this Cairo gives up anyway
constexpr double kClassMargin = 8;             // stage units around a cropped class picture
const Color kNeutral{0.5, 0.5, 0.5, 1};        // behind a single class
const Color kBlack{0, 0, 0, 1};                // behind the stage, as in the front ends

// A canvas showing `area` (stage units) at `scale`, with the stage drawn on `background`.
std::unique_ptr<CairoCanvas> draw(const Stage& stage, const Rect& area, double scale, const Color& background,
                                  std::string& error) {
  // Written as a negated comparison so that a NaN scale fails too; infinity passes `> 0` and needs
  // the second test.
  if (!(scale > 0) || !std::isfinite(scale)) {
    error = "the scale must be a positive number";
    return nullptr;
  }
  // A partly covered last pixel still counts, but rounding noise must not add one: 800 * 1.1 comes
  // out just above 880, and without the 1e-9 the picture would be 881 wide.
  double pw = std::ceil(area.w * scale - 1e-9), ph = std::ceil(area.h * scale - 1e-9);
  if (!(pw >= 1 && ph >= 1)) {
    error = "the scale is too small for a picture";
    return nullptr;
  }
  // Compared while still doubles, because casting a value beyond int's range is undefined. The
  // 800-unit stage fits at scale 20 (16000 pixels) but not at 21 (16800).
  if (pw > kMaxPixels || ph > kMaxPixels) {
    error = "the picture would be too large (" + std::to_string(static_cast<long long>(pw)) + " x " +
            std::to_string(static_cast<long long>(ph)) + " pixels)";
    return nullptr;
  }
  auto canvas = std::make_unique<CairoCanvas>(static_cast<int>(pw), static_cast<int>(ph), scale);
  if (!canvas->ok()) {
    error = "cannot make a picture of " + std::to_string(static_cast<int>(pw)) + " x " +
            std::to_string(static_cast<int>(ph)) + " pixels";
    return nullptr;
  }
  canvas->clear(background);
  canvas->save();
  // Brings the area's top-left corner to pixel (0, 0): with area.x = -5, everything moves 5 units
  // right.
  canvas->transform(Matrix{1, 0, 0, 1, -area.x, -area.y});
  stage.render(*canvas);
  canvas->restore();
  if (!canvas->ok()) {
    error = "drawing failed";
    return nullptr;
  }
  return canvas;
}

const Rect kWholeStage{0, 0, Stage::kWidth, Stage::kHeight};

}  // namespace

RgbaImage::Px RgbaImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // In a picture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool renderStage(const Stage& stage, double scale, RgbaImage& out, std::string& error, const Color& background) {
  auto canvas = draw(stage, kWholeStage, scale, background, error);
  // `out` is written only after drawing succeeded, so a failure leaves the caller's image as it
  // was.
  if (!canvas) return false;
  out.width = canvas->width();
  out.height = canvas->height();
  out.pixels = canvas->rgba();
  return true;
}

bool writePng(const Stage& stage, const std::string& file, double scale, std::string& error) {
  auto canvas = draw(stage, kWholeStage, scale, kBlack, error);
  // On a null canvas the message from draw() is already in `error`.
  return canvas && canvas->writePng(file, error);
}

bool renderClassToPng(std::shared_ptr<const Library> library, const std::string& className, int frame,
                      const std::string& file, double scale, std::string& error) {
  const ClipClass* cls = library ? library->findClass(className) : nullptr;
  if (!cls) {
    error = "no clip class \"" + className + "\"";
    return false;
  }
  if (frame < 1 || frame > cls->frames) {
    error = "class \"" + className + "\" has frames 1 to " + std::to_string(cls->frames) + ", not " +
            std::to_string(frame);
    return false;
  }
  // `library` is moved from here, so the class look-up and frame check come first.
  Stage stage(std::move(library), className);
  if (!stage.start()) {
    error = "cannot start class \"" + className + "\"";
    return false;
  }
  // Must come before measuring, as the bounds depend on which children this frame shows.
  stage.root().gotoAndStop(frame);

  // Invisible children and masks don't count towards these bounds, so they don't widen the crop.
  Rect bounds = stage.root().stageBounds();
  Rect area;
  if (bounds.empty()) {
    area = Rect{-kClassMargin, -kClassMargin, 2 * kClassMargin, 2 * kClassMargin};  // draws nothing
  } else if (bounds.w > Stage::kWidth / 2 || bounds.h > Stage::kHeight / 2) {
    area = kWholeStage;
  } else {
    // Whole units, so that a class's pixels line up the same at every frame.
    double x0 = std::floor(bounds.x - kClassMargin), y0 = std::floor(bounds.y - kClassMargin);
    // With x = 3.4 and w = 20.3, x0 is floor(-4.6) = -5 and x1 is ceil(31.7) = 32, giving 37
    // units.
    double x1 = std::ceil(bounds.right() + kClassMargin), y1 = std::ceil(bounds.bottom() + kClassMargin);
    area = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  auto canvas = draw(stage, area, scale, kNeutral, error);
  return canvas && canvas->writePng(file, error);
}

}  // namespace plat
