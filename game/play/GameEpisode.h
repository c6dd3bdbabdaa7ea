#pragma once
// The episode file: one boutique's shop picture and doors, its zones, walk graphs, decoration
// pictures and effects, its vitrine and its levels. LoadEpisod reads the whole file into the game
// object and keeps the parsed document, from which LoadLevel reads one level. A missing attribute
// or tag keeps the value of the episode or level loaded before, unless it has a default.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/play/GameRecords.h"
#include "game/play/Play.h"

namespace zel {

class TZelXMLTag;

// The loose folder of the episode and mini-game files, as the game writes it.
inline constexpr char kLevelsFolder[] = "..\\GameFolder\\Data\\XMLS_Levels\\";

// "Scene" + Episode + ".xml".
std::string EpisodeFileName(std::int32_t Episode);

// Reads the episode file FileName: the archive entry in archive mode, else Folder + FileName.
void LoadEpisod(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// Reads a "Zones" tag into Zones; with MoveNodes the customers' in-zone nodes of the player's
// bought zones are placed from the zone pictures. A missing tag changes nothing.
void LoadZonesFromTag(const TPlay& Play, const TZelXMLTag* Tag, tZonesArr& Zones, bool MoveNodes);
// Reads a "Pictures" tag into Pictures, reusing its entries. A missing tag changes nothing.
void LoadPicturesFromTag(const TPlay& Play, const TZelXMLTag* Tag, PicturesArr& Pictures);
// An episode file has been read: the episode document has a root element.
bool EpisodeLoaded(const TGame& Game);
// Drops the episode document and the episode's effects.
void FreeEpisode(const TPlay& Play);

// Loads child Index of the episode's "Levels" into the level; true when the index was valid.
bool LoadLevel(const TPlay& Play, std::int32_t Index);
// Empties the level's lists, removes every customer and ends the running dialog.
void FreeLevel(const TPlay& Play);
// Does nothing; the level starts call it just before the level begins.
void PreStartLevel(const TPlay& Play);

// A mini-game name names a file of the levels folder, never a path: no "/", "\\" or "..".
bool IsPlainName(std::string_view Name);

// The effect names a mini-game uses, each line ended by CR LF: of the mini-game MiniGame, or, when
// it is empty, of the one that level LevelIndex of episode Episode names. Empty on any failure.
// Folder is the levels folder of the loose tree (under the program folder), read when the data do
// not come from the archive.
std::string GetAllEffectsInAllMinigames(const TPlay& Play, std::int32_t Episode, std::int32_t LevelIndex,
                                        const std::string& MiniGame, const std::string& Folder);

}  // namespace zel
