#pragma once
// The end of a level: the shop closes when the clock has run out, and once the last customer
// inside has gone the revenue wins the level (at least the goal) or loses it; then the result
// window with its counting labels and cups, or the game-over window.
#include <cstdint>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/Play.h"

namespace zel {

// Result-window layout: the cups share the 260 px between 280 and 540.
inline constexpr std::int32_t kCupRowWidth = 260;
inline constexpr std::int32_t kCupRowLeft = 280;

// The end test of every tick of the day: closing, the day's end, the game-over window when due.
void CheckEndLevel(const TPlay& Play);
// A won level: the fanfare, and the result window 2000 ms later.
void CreateCompleteEffect(const TPlay& Play);
// A lost level, once: the game-over window 500 ms later with the revenue, goal and extra goal.
void CreateLoseLevelEvent(const TPlay& Play);
// Builds and shows the result window "WLevelComplete": the state Complete, the counters, the
// diploma for an expert, the cups won.
void CreateCompleteLevelEvent(const TPlay& Play);

// The cups (1 to 9) the result window shows for these marks, in order; a mark not in the list is 0.
std::vector<std::int32_t> ShownCups(const TIntegers& Marks);
// The left position of the cup Index (from 0) of Count shown cups.
std::int32_t CupLeft(std::int32_t Index, std::int32_t Count);

}  // namespace zel
