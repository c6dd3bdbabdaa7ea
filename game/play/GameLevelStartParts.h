#pragma once
// The level start's small tables and the before-level windows' shared settings, for the level
// start and its windows' handlers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/Play.h"

namespace zel {

// The game panel's weekday labels, Monday to Sunday: the level start shows the day's.
inline constexpr std::array<std::string_view, 7> kWeekdayLabels{
    "WGame_TFStandart_LMon", "WGame_TFStandart_LTue", "WGame_TFStandart_LWed", "WGame_TFStandart_LThu",
    "WGame_TFStandart_LFri", "WGame_TFStandart_LSat", "WGame_TFStandart_LSun"};

// The door frames of boutique Episode: none for the fourth and fifth.
std::vector<std::string> DoorPictures(std::int32_t Episode);
// Money digit Index (0 to 9, then the dollar, euro and plus), or its VIP variant.
std::string DigitPicture(std::int32_t Index, bool Vip);
// The resource label of the weekday of level Level (0 Monday to 6 Sunday); empty outside.
std::string WeekdayResource(std::int32_t Level);
// The radio buttons Form + "_RB1" to "_RB9" checked by the player's three choice-game variants.
void CheckVariantButtons(const TPlay& Play, std::string_view Form);
// The group pictures Form + "_LPic1" to "_LPic3" by the boutique's three wish kinds.
void SetGroupPictures(const TPlay& Play, std::string_view Form);

}  // namespace zel
