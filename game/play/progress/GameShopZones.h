#pragma once
// The boutiques' featured station kinds ("Zones.xml"), the trophies' file, and the player's bought
// stations at the start of a boutique.
#include <string>
#include <string_view>

#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// The zone kind named by a "ZType" text of "Zones.xml", with its "zt" prefix; ztNone for a text
// that is not one of the seven wish kinds.
tZoneTypes ShopZoneTypeFromText(std::string_view Text);

// Reads "Zones.xml" into the game's ShopZoneTypes: child s of the root is boutique s + 1, its
// children in order give the boutique's three kinds. A slot whose child has no known "ZType"
// keeps its value; children past the table's six boutiques and three kinds are not read.
void LoadZonesInShop(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// The trophies' file is named at start-up; nothing is read from it.
void LoadUpgrades(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// The player's bought stations become the episode's start zones.
void SetStartShopUpgrade(const TPlay& Play);

}  // namespace zel
