// The run and replay verbs: a scenario played on the game through its feed, the game kept as a
// saved game in the runner's stores (in memory, or in files with --store), so that a later run
// can continue it: a scenario that taps the title page's continue button goes on, from its next
// line, on the continued game. A saved game's record given in place of a scenario is replayed
// as it was played.
#pragma once
#include "apps/cli/options.h"

namespace cli {

// The exit code: 0 every expectation held, 1 the first failed one, 2 bad input.
int runScenario(const Options& opt);

}  // namespace cli
