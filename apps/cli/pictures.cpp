// The runner's PNG output, through the Cairo backend's pictures of the tree.
#include "apps/cli/pictures.h"

#include <charconv>

#include "platform/cairo/stage_pictures.h"

namespace cli {

bool writeStagePng(const plat::Stage& stage, const std::string& file, double scale, std::string& error) {
  return plat::writePng(stage, file, scale, error);
}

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
  return plat::renderClassToPng(library, className, n, file, scale, error);
}

}  // namespace cli
