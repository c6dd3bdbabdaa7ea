#pragma once
// The player profiles' own seam, beside the window's operations in ZelProfiles.cpp.
#include <functional>
#include <string>

namespace zel {

class TZelGameEngine;

// The file of every profile: the per-user folder + "Players.dat".
std::string PlayersFilePath(const TZelGameEngine& Engine);

// Reads "Players.dat" into the players holder. A file that holds bytes but no profile the holder
// can read is damaged: before anything can overwrite it, it is copied aside once as
// "Players.dat.damaged" (then "-2", "-3"..., never replacing an earlier copy) with a warning line,
// and the game goes on without profiles.
void LoadPlayersFile(TZelGameEngine& Engine);

// Runs between writing the temporary copy of "Players.dat" and renaming it over the old file, at
// every save of the profiles; none by default. Tests stop a save there.
void SetPlayersBeforeRename(std::function<void()> BeforeRename);

}  // namespace zel
