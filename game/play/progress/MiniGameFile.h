#pragma once
// The mini-game file: LoadMiniGame reads it into TGame.Progress.MiniGame (the pictures measured,
// turned and scaled, their glow outlines made, every cross reference looked up), SaveMiniGame
// writes the level editor's changes back into it, FreeMiniGame empties the model, and the lookups
// find pictures, goals and variables by name.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// Reads Name (with ".xml") from the loose Folder when it is there, else from the archive. A name
// that is a path reads nothing. Every failure writes one line; what was read before it stays.
void LoadMiniGame(const TPlay& Play, const std::string& Name, const std::string& Folder);
// Empties the lists; the background, the music, the name, the counters and the completion time
// keep their values.
void FreeMiniGame(const TPlay& Play);
// Reads the file again as the mode reads it, puts each picture's place, angle, scale and layer and
// the walk graph's texts into it and writes it whole to the loose Folder.
void SaveMiniGame(const TPlay& Play, const std::string& Name, const std::string& Folder);

// The index of the first picture, goal or variable of that ID or name, -1 when none.
std::int32_t FindPictureByIDInMiniGame(const TPlay& Play, std::string_view ID);
std::int32_t FindGoalByIDInMiniGame(const TPlay& Play, std::string_view ID);
std::int32_t FindVariableByNameInMiniGame(const TPlay& Play, std::string_view Name);

// The glow outline of Source as the surface Source + "Frame5", 32 pixels larger each way than
// Source; gives that size.
TSize MakeGlowFrame(const TPlay& Play, const std::string& Source);

}  // namespace zel
