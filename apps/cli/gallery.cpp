// The gallery: every sound effect as a WAV file with a list of them (sounds.txt: name,
// length, peak), every clip class at frame 1 and at each of its labels, then every view the
// game lists, each to its own PNG in one folder.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/synth.h"

#include "apps/cli/messages.h"
#include "apps/cli/pictures.h"
#include "apps/cli/session.h"

namespace cli {

namespace {

// Class and label names come from the art files: keep them from steering the path.
std::string fileSafe(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '@';
    out += ok ? c : '_';
  }
  return out.empty() ? "_" : out;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// sound-NAME.wav for each effect, and the list; false when a file could not be written.
bool writeSounds(const plat::Library& library, const std::filesystem::path& folder,
                 const std::function<void(const std::string&)>& report) {
  std::string list;
  bool written = true;
  for (const auto& [name, effect] : library.sounds()) {
    const std::vector<float> pcm = plat::renderSound(effect);
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::fabs(v));
    char line[160];
    std::snprintf(line, sizeof line, "%-12s %.3f s  peak %.3f\n", name.c_str(),
                  static_cast<double>(pcm.size()) / plat::kSoundRate, static_cast<double>(peak));
    list += line;
    const std::string file = "sound-" + fileSafe(name) + ".wav";
    if (!writeFile(folder / file, plat::wavFile(pcm))) {
      report("sound \"" + name + "\": " + file + " cannot be written");
      written = false;
    }
  }
  if (!writeFile(folder / "sounds.txt", list)) {
    report("sounds.txt cannot be written");
    written = false;
  }
  return written;
}

}  // namespace

bool writeGallery(const Options& opt, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    cli::report("cannot make the folder " + dir + ": " + ec.message());
    return false;
  }
  const std::filesystem::path folder(dir);
  bool allWritten = true;
  // Each picture that fails is named by what it shows: the class and frame, the view, the scene.
  auto report = [&](const std::string& error) {
    cli::report("gallery: " + error);
    allWritten = false;
  };

  std::shared_ptr<const plat::Library> library;
  std::string error;
  if (!loadLibrary(opt, library, error)) { report(error); return false; }
  if (!writeSounds(*library, folder, report)) allWritten = false;
  for (const auto& [name, cls] : library->classes()) {
    if (!writeClassPng(library, name, "1", (folder / (fileSafe(name) + ".png")).string(), opt.scale, error))
      report("class \"" + name + "\" at frame 1: " + error);
    for (const auto& [label, frame] : cls.labels) {
      std::string file = (folder / (fileSafe(name + "@" + label) + ".png")).string();
      if (!writeClassPng(library, name, std::to_string(frame), file, opt.scale, error))
        report("class \"" + name + "\" at label \"" + label + "\": " + error);
    }
  }

  if (!opt.root.empty()) return allWritten;   // a bare library has no views
  Session session;
  if (!openSession(opt, session, error)) { report(error); return false; }
  for (const std::string& view : session.game->views()) {
    plat::Clip& main = session.stage->root();
    if (!main.gotoAndStop(view)) { report("the main timeline has no label \"" + view + "\""); continue; }
    std::string file = (folder / ("view-" + fileSafe(view) + ".png")).string();
    if (!writeStagePng(*session.stage, file, opt.scale, error)) report("view \"" + view + "\": " + error);
  }
  // The game's own scenes, each on a fresh game.
  for (const std::string& scene : session.game->galleryScenes()) {
    Session fresh;
    if (!openSession(opt, fresh, error)) { report(error); return false; }
    if (!fresh.game->showGalleryScene(scene)) { report("the game cannot show the scene \"" + scene + "\""); continue; }
    std::string file = (folder / ("scene-" + fileSafe(scene) + ".png")).string();
    if (!writeStagePng(*fresh.stage, file, opt.scale, error)) report("scene \"" + scene + "\": " + error);
  }
  return allWritten;
}

}  // namespace cli
