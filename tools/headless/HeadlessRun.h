#pragma once
// One headless run of the game: the headless platform, the script read and scheduled, the game's
// own run on the fake clock.
#include "tools/headless/HeadlessEvents.h"
#include "tools/headless/HeadlessOptions.h"

namespace zel::headless {

// The exit status: the game's; 1 when a frame could not be written after a normal end; 2 for a
// script that cannot be read or a frames folder that cannot be made (the reasons go to
// Output.Error).
int RunHeadless(const TOptions& Options, const TRunOutput& Output);

}  // namespace zel::headless
