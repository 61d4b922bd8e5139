// Continuing the saved game of an earlier run: the title page's continue button and how a
// continued game lands (shell/resume.cpp says what comes back and what does not).
#pragma once

namespace escape {

class Ads;

// Registers the continue button's script and the game's landing; called from the controller's
// construction, with the other registrations.
void registerResume(Ads& game);

}  // namespace escape
