#pragma once
// The new-boutique window's rules: going on from it.
#include "game/play/Play.h"

namespace zel {

// The continue button: the vitrine's picture and effect list go, the window closes; then the level
// starts, or, when the window was opened from the map of boutiques, the map's animation restarts
// (boutiques 1 to 6).
void ContinueFromNewBoutique(const TPlay& Play);

}  // namespace zel
