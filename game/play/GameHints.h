#pragma once
// The tutorial's hints: one operation shows hint n from a table fixed in the program (a bubble on
// the shop floor, a bubble inside a choice window, or a text in one of the two advice windows),
// every write and caption read going through the host's widgets as text. The tutorial step that
// the shop-floor events move on starts here at the level start.
#include <cstdint>

#include "game/play/Play.h"

namespace zel {

// Shows hint Number: hides the shop floor's bubble and its pointer, then runs the hint's row, if it
// has one. ZoneID is read by hint 13 only, PersonIndex by hints 30 and 31 only (ignored outside the
// customer list); the two reserved arguments are not read. Sets HintTime to now on every call.
// Log lines "TGame.ShowHints(<n>) start" and "... done" (hints); failure "TGame.ShowHints (<n>)".
void ShowHints(const TPlay& Play, std::int32_t Number, std::int32_t Reserved1 = 0, std::int32_t Reserved2 = 0,
               std::int32_t ZoneID = -1, std::int32_t PersonIndex = -1);

// The advice window's "next" test that the screens' mouse-down handlers ask first: the click is
// never taken here.
bool WGrannyAdvice_BNext_MouseUp(const TPlay& Play);

// The tutorial step a level starts with: 0, 100, 200 and 300 at episode 1 levels 0 to 3, 700 at
// episode 2 level 1, kNoTutorial otherwise and always in ultimate mode.
std::int32_t TutorialStartStep(std::int32_t Episode, std::int32_t Level, bool Ultimate);

}  // namespace zel
