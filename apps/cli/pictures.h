// PNG output of the runner: the whole stage, one clip class at one frame, and the gallery.
#pragma once
#include <memory>
#include <string>

#include "apps/cli/options.h"
#include "platform/library.h"
#include "platform/stage.h"

namespace cli {

bool writeStagePng(const plat::Stage& stage, const std::string& file, double scale, std::string& error);

// FRAME is a frame number or one of the class's labels. The class is framed by its own bounds
// at that frame with a margin, on grey; the main timeline is drawn as a fresh game shows that
// frame, online, on the whole stage.
bool writeClassPng(const std::shared_ptr<const plat::Library>& library, const std::string& className,
                   const std::string& frame, const std::string& file, double scale, std::string& error);

// Every class at frame 1 (CLASS.png) and at each labelled frame (CLASS@LABEL.png); with a game,
// every view it lists (view-LABEL.png). Returns false after reporting each failure on stderr.
bool writeGallery(const Options& opt, const std::string& dir);

}  // namespace cli
