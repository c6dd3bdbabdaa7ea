#pragma once
// Playing the current boutique from the map: its episode and level are loaded, a starting boutique
// gets its start zones, then the shop-upgrade screen, the boutique-starts window or the level opens.
#include <cstdint>
#include <string>

#include "game/play/Play.h"

namespace zel {

class TGame;

// Plays the player's boutique and level from the map; Folder is the loose folder of the episode
// files (from the program folder). True when the level was loaded.
bool PlayFromMap(const TPlay& Play, const std::string& Folder);

}  // namespace zel
