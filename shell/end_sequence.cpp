// The exit of close-up "f45" (`box1`, class Symbol279_789) and the end of a game. The exit
// takes the rope over its winch (plays from "a2"), then the turner (plays from "a4"): the end
// animation locks input, stops both clocks and tears the game's handlers down, and its last
// frame moves on to the final page.
#include "scene/arrows.h"
#include "scene/state_views.h"
#include "shell/ads.h"

namespace escape {

namespace {

using S = GameState;
using namespace frame_rows;

constexpr const char* kExit = "Symbol279_789";

// The frames that only follow the state and lock input; frames 8 and 50 end the game.
const StateViewRow kExitFrames[] = {
    {kExit, "f45", "",
     {StateFrame{.frame = 1, .label = "a1", .when = &S::rope3_hitted, .next = "a3"},
      input(2, InputStep::Lock, "a2"), input(6, InputStep::Unlock),
      then(7, "a3", &S::turner_hitted, "a5"), input(49, InputStep::Unlock)}},
};

}  // namespace

void Ads::registerEndSequence() {
  registerStateViews(stage_, s, FrameControls{[this] { DisabledFunc(); }, [this] { EnabledFunc(); }, {}, {}},
                     kExitFrames, "the exit");
  stage_.addScript(kExit, std::string_view("a4"), [this](plat::Clip&) {
    cue(Cue::Exit);
    DisabledFunc();
    if (plat::Clip* down = onMain("Down_btn")) down->visible = false;
    stage_.cancel(s.tInt);
    s.tInt = 0;
    s.gameStatus = true;
    allremovedfuns();
  }, "the exit's end animation");
  stage_.addScript(kExit, 50, [this](plat::Clip& exit) {
    exit.stop();
    allremovedfuns();
    mainTimeline().gotoAndStop(std::string_view("finalpages"));
  }, "the exit's last frame");
}

void Ads::allremovedfuns() {
  stage_.cancel(s.gid);
  s.gid = 0;
  for (const ArrowInfo& b : arrowButtons())
    if (plat::Clip* arrow = onMain(b.instance)) arrow->off(plat::PointerEventType::Press, b.handler);
  if (plat::Clip* pause = onMain("pause_btn")) pause->off(plat::PointerEventType::Press, "pauseGame");
  items.endOfGame();
}

}  // namespace escape
