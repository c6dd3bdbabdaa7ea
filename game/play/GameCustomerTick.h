#pragma once
// The shop floor's tick of the persons: the workers' timed jobs, the instructions opened once, the
// cash-desk queue, planned walks, turned-away customers, patience and hearts, dissatisfied
// departures, the end of services and their dirt, the wait for a cash-desk place, every
// customer's and the cleaner's step, the removal of customers gone, and the spawn clock.
#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// One tick at the frame's tick Now. Failure "TGame.TickPers": the rest of the tick is skipped.
void TickPers(const TPlay& Play, TTick Now);

}  // namespace zel
