#pragma once
// The pause of game time: StopTimers notes when the pause began, ReInitTimers moves every running
// time stamp on by the pause's length, so that walks, services, patience and the level clock go
// on where they stood. Both read the system tick.
#include "game/play/Play.h"

namespace zel {

// Starts the pause unless one runs. Log line "TGame.StopTimers".
void StopTimers(const TPlay& Play);
// Ends the pause: every armed stamp (and some whatever their value) moves on by its length. Not
// paused: nothing. Log line "TGame.ReInitTimers".
void ReInitTimers(const TPlay& Play);

}  // namespace zel
