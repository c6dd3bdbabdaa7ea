#pragma once
// The player profiles' own seam, beside the window's operations in ZelProfiles.cpp.
#include <functional>
#include <string>

namespace zel {

class TZelGameEngine;

// The file of every profile: the per-user folder + "Players.dat".
std::string PlayersFilePath(const TZelGameEngine& Engine);

// Runs between writing the temporary copy of "Players.dat" and renaming it over the old file, at
// every save of the profiles; none by default. Tests stop a save there.
void SetPlayersBeforeRename(std::function<void()> BeforeRename);

}  // namespace zel
