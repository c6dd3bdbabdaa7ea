#pragma once
// The player profiles' own seam, beside the window's operations in ZelProfiles.cpp.
#include <functional>
#include <string>
#include <string_view>

namespace zel {

class TZelGameEngine;

// The file of every profile: the per-user folder + "Players.dat".
std::string PlayersFilePath(const TZelGameEngine& Engine);

// An edit's caption as wide text; a widget holding 8-bit text carries UTF-8. Empty for a widget
// that is not there.
std::u16string EditText(TZelGameEngine& E, std::string_view Edit);

// Reads "Players.dat" into the players holder. A file that holds bytes the holder cannot read
// whole is damaged: before anything can overwrite it, it is copied aside once as
// "Players.dat.damaged" (then "-2", "-3"..., never replacing an earlier copy) with a warning line,
// and the game goes on with the profiles that were read (none: the first-name window). When the
// copy cannot be made, "Players.dat" is not written in this run. A profile holding the id of an
// earlier one gets a fresh id, with a warning.
void LoadPlayersFile(TZelGameEngine& Engine);

// Runs between writing the temporary copy of "Players.dat" and renaming it over the old file, at
// every save of the profiles; none by default. Tests stop a save there.
void SetPlayersBeforeRename(std::function<void()> BeforeRename);

// Runs when a new profile has been saved, before the options' id counter is saved; none by
// default. Tests stop there (by throwing) as a crash between the two saves would.
void SetBeforeIdCounterSave(std::function<void()> BeforeSave);

}  // namespace zel
