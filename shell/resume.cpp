// Continuing a saved game (platform/saved_game.h). A game is kept from the press on the play
// button that begins it until its final page; the title page's continue_btn shows while the
// saved game of an earlier run waits, and a press on it continues that game. Pressing play
// instead begins a new game and drops the saved one.
//
// What comes back: the record is replayed from the launch, so everything of the game and its
// stage is as it was - the view, the clock and the score, the bar and its icons, the panel, the
// hint dialog, every clip at its frame, a flight, a fade or a door part way, the video advert
// card and the advert break at the point they had reached, the offline overlay.
//
// What cannot come back, and how a continued game lands instead, so that the player finds it
// calm and playable:
//  - A finger that was down when the game stopped (a drag part way) is not down any more: it is
//    let go off the stage, where it touches nothing. A dragged item flies back to the bar;
//    nothing is dropped, used or opened.
//  - The player has been away: a game under way lands paused, the pause overlay up, a game
//    that was paused stays paused. The clock and the score stand where they were until the
//    player resumes with the pause button.
//  - Nothing is left moving: the clock runs on, paused, until input is no longer locked and no
//    flight or tween runs (a flight lands, a door finishes opening, a fade ends; the end
//    animation plays out to the final page), ten seconds at most.
//  - Adverts of an advert network are not shown again: a replay makes no calls on a real
//    network, so a full-screen advert that was showing is gone and the banner returns when the
//    game next asks for it. (The web page and the desktop window have no advert network; the
//    video advert card is drawn on the stage and comes back with the rest.)
//  - The outside is as it is now: the page is in front, and the network as the device reports
//    it, so a game that was offline comes back offline until the network returns.
#include "shell/resume.h"

#include "scene/fade.h"
#include "shell/ads.h"

namespace escape {

namespace {
constexpr const char* kContinueButton = "ContinueButton";
}  // namespace

void registerResume(Ads& game) {
  game.stage().addScript(kContinueButton, 1, [&game](plat::Clip& button) {
    button.visible = game.services().saved->canContinue();
    game.bind(&button, plat::PointerEventType::Press, "continueGame",
              [&game] { game.services().saved->continueGame(); });
  }, "resume");

  game.services().saved->onContinue(
      [&game] {
        const GameState& s = game.s;
        const bool underWay = s.once && s.gametimeStart && !s.gameStatus;
        if (underWay && !s.gametimePause) game.pauseGame();
      },
      [&game] { return !inputLocked(game.mainTimeline()) && game.stage().tweensRunning() == 0; });
}

}  // namespace escape
