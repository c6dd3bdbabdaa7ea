#pragma once
// The buttons of the level's end: the result window's OK saves the day's progress and chooses the
// next screen (the road), its Replay and the game-over OK start the level again from the profile as
// it was saved before the day.
#include <cstdint>
#include <string_view>

#include "game/play/Play.h"

namespace zel {

// Where the result window's OK or the game-over OK goes next.
enum class TLevelRoad : std::uint8_t { StoryMap, Map, MiniGame, Vip, Trophies, Shop, Restart };

// The road's name in the trace ("story-map", "map", "minigame", "vip", "trophies", "shop", "restart").
std::string_view LevelRoadName(TLevelRoad Road);

// The profile's "Levels" entry of a level (boutique from 1, level from 0).
std::int32_t LevelsEntry(std::int32_t Episode, std::int32_t Level);

// The result OK's first part outside the ultimate mode: the people and zone effects go, the day's
// money and counters are written into the profile and saved, the map music starts, and the press
// list keeps only the fully happy press customers (all of them in developer mode).
void SaveLevelResult(const TPlay& Play);
// The road after SaveLevelResult: the mini-game, the VIP level, the trophies screen, the map.
TLevelRoad NextLevelRoad(const TPlay& Play);
// Takes the road (after the shell's cross-fade for the roads that want one) and traces it.
void TakeLevelRoad(const TPlay& Play, TLevelRoad Road);
// The roads after the mini-game, the trophies and the map start with a cross-fade to black.
bool RoadFadesOut(TLevelRoad Road);

// The game-over OK: the profile as saved before the level, Loss raised by 20 and saved, the level
// loaded again and started (episode 1 levels 0 and 1) or the shop-upgrade screen first.
void GameOverOk(const TPlay& Play);
// The result's Replay: the won day is dropped and the level starts again.
void ReplayLevel(const TPlay& Play);

}  // namespace zel
