#pragma once
// The working day's tick: the GamePlay state's tick and the shop floor's one step per frame, in
// its fixed order of steps.
#include <cstdint>

#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// The GamePlay state's tick at the frame's tick: nothing while paused, else the shop floor's step,
// the scheduled labels and the effect lists. Log line "TZelGameEngine._TickTimer_GamePlay".
void TickTimerGamePlay(const TPlay& Play);

// One step of the shop floor at Now, the frame's tick. Log line "TGame.TickGame".
void TickGame(const TPlay& Play, TTick Now);

// The tutorial steps during which the level clock stands at full.
bool ClockHeldByTutorial(std::int32_t Step);

}  // namespace zel
