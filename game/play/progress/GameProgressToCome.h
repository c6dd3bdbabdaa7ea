#pragma once
// The progression screens' operations that the built code calls and later work builds: each writes
// "TGame.<name> - not there yet" once per run and does nothing else (GameCallsToCome.h).
#include <cstdint>
#include <string>

#include "game/play/Play.h"

namespace zel {

// The data files read once by the loading sequence, by file name and loose folder.
void LoadVipKostums(const TPlay& Play, const std::string& FileName, const std::string& Folder);
void LoadMapPoints(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// The map of boutiques.
void ShowMap(const TPlay& Play, bool ShowHint, bool Centre, bool SkipNewBoutique);
// The new-boutique window for boutique Boutique as it starts; its Continue starts the level.
void ShowNewBoutique(const TPlay& Play, std::int32_t Boutique);
// The shop-upgrade screen over the loaded level.
void ShowShop(const TPlay& Play);
// The trophies screen.
void ShowSkillUpgrade(const TPlay& Play);
// The VIP bonus level.
void ShowVip(const TPlay& Play);
// The mini-game Name.
void StartMiniGame(const TPlay& Play, const std::string& Name);
// The VIP level's queue and clock, drawn onto "MemorySurface".
void DrawPersInVip(const TPlay& Play);
void DrawProgressVip(const TPlay& Play);
// The testing picker of the mini-games' levels.
void ShowSelectMiniGameLevel(const TPlay& Play);
// A line of the testing statistics (kind 0: the level).
void SaveStat(const TPlay& Play, std::int32_t Kind);
// The sales invoice of the level result, drawn onto Surface.
void DrawSurfInvoice(const TPlay& Play, const std::string& Surface);

}  // namespace zel
