#pragma once
// Steps of the shop floor's game tick beside the walks and the clock: the tutorial's triggers, the
// extra goal's waiting effect, the drag cursor, the episode's ambient effects, the windows that
// fall due when the heroine reaches a customer, and the result window once the level is complete.
// TickGame runs them in its order, each at the frame's tick Now.
#include <cstdint>

#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// Outside ultimate mode, with exactly two persons standing (not walking): step 702 shows hint 29,
// step 704 hint 30 on the first person bound for zone 1 or 51.
void TickTutorialStanding(const TPlay& Play);

// The extra goal's effect once the goal's has left "Coins".
void TickExGoalEffect(const TPlay& Play, TTick Now);

// While a customer is carried: the drag cursor, raised by half the customer's height.
void TickDragCursor(const TPlay& Play);

// Each episode effect whose Time has come (counted from the level's start) and whose instance is
// not in its list starts there at Now: an ambient effect that has finished starts again. Trace
// event effect.
void TickEpisodeEffects(const TPlay& Play, TTick Now);

// The burger window once it is due, the shop floor is the top window and nothing is carried.
void TickBurgerWindow(const TPlay& Play, TTick Now);

// Tutorial step 104: hint 13 on the first dirty free station, a carried customer put back; step 12:
// hint 7.
void TickTutorialHints(const TPlay& Play);

// The item-choice window once it is due, the shop floor is the top window and nothing is carried:
// the window (a make-up station takes the role result at once, without one), the tutorial's hints
// of the first choice windows. Trace event select-due.
void TickSelectWindow(const TPlay& Play, TTick Now);

// The result window once the level is complete and the shop floor is the top window.
void TickLevelComplete(const TPlay& Play, TTick Now);

}  // namespace zel
