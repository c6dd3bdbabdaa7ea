#pragma once
// The level start: the loaded episode and level become a playable shop floor. StartLevel clears
// what the previous day left, applies the bought vitrine items and the day's choice-game variants,
// loads the day's pictures, activates the bought stations, places the heroine and a hired cleaner
// at the street door, arms the level clock and opens the game window with the before-level window
// in front; the OK of that window (and of the new-customer or new-feature window after it) starts
// the day's clock.
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

class TGame;
class IHostWidgets;

// The choice-game variant of wish group Group (0 to 2) at level Level (0 to 6); 0 outside the
// table.
std::int32_t ChoiceGameByLevel(std::int32_t Group, std::int32_t Level);

// The three vitrine bonuses of the bought items: the gap bonus (per cent), the heart bonus (at
// most 2) and the price level (100 + the third values).
void ApplyVitrineBonuses(TGame& Game);
// The entering gap shrunk by the gap bonus, never below 1000 ms.
std::int32_t ShrunkEnterGap(std::int32_t EnterGap, std::int32_t GapBonus);
// The level's wish weights by the price level: Prop2 at 110, Prop3 at 120, else Prop1.
void ChooseWishWeights(TGame& Game);
// Every zone's Active byte by the bought stations, and the customer's node of a shifted station
// moved to the bottom centre of its picture.
void ActivateZones(TGame& Game);

// The level start over the level loaded last. Log line "TGame.StartLevel".
void StartLevel(const TPlay& Play);

// Draws the episode's background picture onto "BackGround". Log line "DrawLevelBackGround".
void DrawLevelBackGround(const TPlay& Play);

// The OK of "WBeforeLevel": the new-customer window, else the new-feature window, else the day
// starts. Log line "TZelGameEngine.WBeforeLevel_BOk_MouseUp".
void WBeforeLevel_BOk_MouseUp(const TPlay& Play);
// The OK of "WAboutCustomer": the day starts.
void WAboutCustomer_BOK_MouseUp(const TPlay& Play);
// The OK of "WNewFeature": the day starts when it was opened before the level, else it closes.
// Log line "TZelGameEngine.WNewFeature_BOK_MouseUp".
void WNewFeature_BOK_MouseUp(const TPlay& Play);

// The values the level start set, one "name value" line each, widgets read through Widgets.
void DescribeLevelStart(const TGame& Game, IHostWidgets& Widgets, std::vector<std::string>& Lines);

}  // namespace zel
