// The runner's PNG output, through the Cairo backend's pictures of the tree.
#include "apps/cli/pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/cairo/cairo_canvas.h"
#include "platform/cairo/stage_pictures.h"
#include "platform/scripted_services.h"
#include "shell/entry.h"

namespace cli {

namespace {

constexpr double kMargin = 8;                // stage units around a class
constexpr double kMaxPixels = 16384;         // per side: beyond this Cairo gives up anyway
const plat::Color kNeutral{0.5, 0.5, 0.5, 1};  // behind a single class

}  // namespace

bool writeStagePng(const plat::Stage& stage, const std::string& file, double scale, std::string& error) {
  return plat::writePng(stage, file, scale, error);
}

// A class is framed by its own bounds at that frame, whatever its size and wherever its origin
// lies: a close-up's clip drawn about its centre shows whole, a room drawn in stage units shows
// where it stands on the stage.
bool writeClassPng(const std::shared_ptr<const plat::Library>& library, const std::string& className,
                   const std::string& frame, const std::string& file, double scale, std::string& error) {
  const plat::ClipClass* cls = library->findClass(className);
  if (!cls) { error = "the clip library has no class \"" + className + "\""; return false; }
  int n = 0;
  auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), n);
  if (ec != std::errc() || end != frame.data() + frame.size()) n = cls->frameOf(frame);
  if (n < 1 || n > cls->frames) {
    error = className + " has frames 1 to " + std::to_string(cls->frames) + " and no frame or label \"" + frame + "\"";
    return false;
  }
  if (!(scale > 0) || !std::isfinite(scale)) { error = "the scale must be a positive number"; return false; }
  if (className == escape::kMainTimeline) {
    // The main timeline is the game's stage: drawn as the game shows that frame, on a fresh
    // game that is online (its frame scripts hide what only shows in a state, such as the
    // offline overlay or the pause screen). A library without the game is drawn as it stands.
    plat::ScriptedServices services;
    plat::Stage game(library, className, escape::frameRate());
    auto running = escape::createGame(game, services.services());
    if (game.start()) {
      // A view is entered as a player first meets the views: through the first of them, which
      // sets up what lives through them all.
      const std::vector<std::string> views = running->views();
      const std::string label = cls->labelAt(n);
      if (!views.empty() && cls->frameOf(label) == n && std::find(views.begin(), views.end(), label) != views.end())
        game.root().gotoAndStop(std::string_view(views.front()));
      game.root().gotoAndStop(n);
      return plat::writePng(game, file, scale, error);
    }
  }
  plat::Stage stage(library, className);
  if (!stage.start()) { error = "cannot start class \"" + className + "\""; return false; }
  stage.root().gotoAndStop(n);

  plat::Rect b = stage.root().stageBounds();
  if (b.empty()) b = plat::Rect{0, 0, 0, 0};  // draws nothing: a small grey square
  // Whole units, so that a class's pixels line up the same at every frame.
  const double x0 = std::floor(b.x - kMargin), y0 = std::floor(b.y - kMargin);
  const double x1 = std::ceil(b.right() + kMargin), y1 = std::ceil(b.bottom() + kMargin);
  const double pw = std::ceil((x1 - x0) * scale - 1e-9), ph = std::ceil((y1 - y0) * scale - 1e-9);
  if (!(pw >= 1 && ph >= 1)) { error = "the scale is too small for a picture"; return false; }
  if (pw > kMaxPixels || ph > kMaxPixels) {
    error = "the picture would be too large (" + std::to_string(static_cast<long long>(pw)) + " x " +
            std::to_string(static_cast<long long>(ph)) + " pixels)";
    return false;
  }
  plat::CairoCanvas canvas(static_cast<int>(pw), static_cast<int>(ph), scale);
  if (!canvas.ok()) { error = "cannot make a picture of " + std::to_string(int(pw)) + " x " + std::to_string(int(ph)) + " pixels"; return false; }
  canvas.clear(kNeutral);
  canvas.save();
  canvas.transform(plat::Matrix{1, 0, 0, 1, -x0, -y0});
  stage.render(canvas);
  canvas.restore();
  if (!canvas.ok()) { error = "drawing failed"; return false; }
  return canvas.writePng(file, error);
}

}  // namespace cli
