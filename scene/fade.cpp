#include "scene/fade.h"

namespace escape {

void lockInput(plat::Clip& main) {
  main.mouseEnabled = false;
  main.mouseChildren = false;
}

void unlockInput(plat::Clip& main) {
  main.mouseEnabled = true;
  main.mouseChildren = true;
}

bool inputLocked(const plat::Clip& main) { return !main.mouseEnabled && !main.mouseChildren; }

void fadeMove(plat::Stage& stage, const std::string& label) {
  plat::Clip& main = stage.root();
  lockInput(main);
  // After the first move the overlay rests clear on its frame 5, so showing it again changes
  // nothing on screen until its fade replays with the new view.
  if (plat::Clip* overlay = main.child("BlackTween")) overlay->visible = true;
  stage.after(kFadeDelayMs, [&stage, label] {
    plat::Clip& main = stage.root();
    unlockInput(main);
    if (plat::Clip* overlay = main.child("BlackTween")) overlay->gotoAndPlay(2);
    main.gotoAndStop(std::string_view(label));
  });
}

void registerFadeOverlay(plat::Stage& stage) {
  stage.addScript("Symbol10_88", 1, [](plat::Clip& c) {
    c.mouseEnabled = false;
    c.mouseChildren = false;
    c.stop();
  });
  stage.addScript("Symbol10_88", 5, [](plat::Clip& c) { c.stop(); });
}

}  // namespace escape
