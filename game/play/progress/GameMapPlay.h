#pragma once
// Playing the current boutique from the map: its episode and level are loaded, a starting boutique
// gets its start zones, then the boutique-starts window opens or the level starts.
#include <cstdint>
#include <string>

#include "game/play/Play.h"

namespace zel {

class TGame;

// The shop upgrades the player can buy now: zones for sale, offered by the current level, not
// bought, whose AfterZone zones are all bought, priced above 0 and within the player's coins.
std::int32_t CountAffordableUpgrades(const TGame& Game);
// The vitrine items not bought, costing above 0 and within the player's coins.
std::int32_t CountAffordableDecorations(const TGame& Game);

// Plays the player's boutique and level from the map; Folder is the loose folder of the episode
// files (from the program folder). True when the level was loaded.
bool PlayFromMap(const TPlay& Play, const std::string& Folder);

}  // namespace zel
