#include "shell/sound_cues.h"

namespace escape {

namespace {

// Rows in the order of Cue.
const CueRow kCues[] = {
    {Cue::Control, "tap"},  // a press on a button of the shell: arrows, pause, hint, pages
    {Cue::Fade, "fade"},  // a hotspot's fade into its close-up
    {Cue::Take, "take"},  // an item taken into the bar, or a further counted piece shown
    {Cue::Place, "place"},  // an item dropped where a rule takes it
    {Cue::Return, "return"},  // a drop that matched nothing flies back
    {Cue::Open, "open"},  // a door, lid or cover opens
    {Cue::Press, "press"},  // a move on a puzzle: a tile slides, a pair swaps, a hand turns, a spot shows, a reset
    {Cue::Solve, "solve"},  // a puzzle is solved
    {Cue::Clue, "clue"},  // a clue is found for the first time in a game
    {Cue::Exit, "exit"},  // the exit's end sequence
    {Cue::Final, "final"},  // the final page
};

}  // namespace

std::span<const CueRow> cueTable() { return kCues; }

const char* effectOf(Cue cue) { return kCues[static_cast<int>(cue)].effect; }

}  // namespace escape
