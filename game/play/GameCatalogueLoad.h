#pragma once
// The catalogue's start-up loaders: the costume catalogue "Kostums.xml" with its silhouettes and
// scaled copies, the cups "Cups.xml" with their small copies, the zone prices "ZonesPrices.xml" and
// the ultimate mode's scripted customers "PersUltimate.txt"; and the role pictures of a level.
#include <cstdint>
#include <string>

#include "game/play/Play.h"

namespace zel {

// Each XML loader reads its file (from the archive in archive mode, else from the loose Folder) into
// its table, resized first to the number of the root's children.
void LoadKostums(const TPlay& Play, const std::string& FileName, const std::string& Folder);
void LoadCups(const TPlay& Play, const std::string& FileName, const std::string& Folder);
void LoadZonesPrices(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// "PersUltimate.txt" of the archive, or of the loose Folder: one row of three wish codes per line,
// from its first, third and fifth characters.
void LoadUltimatePers(const TPlay& Play, const std::string& Folder);
// The role Number's picture is loaded, every other role's deleted.
void LoadRolePicture(const TPlay& Play, std::int32_t Number);

}  // namespace zel
