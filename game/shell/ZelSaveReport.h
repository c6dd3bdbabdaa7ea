#pragma once
// What a run knows of writing the per-user files, and the texts that tell the player when a save
// cannot be made. Every text shown to the player about saving is kept here.
#include <string>

namespace zel {

class TZelGameEngine;

struct TUserFileState {
    // A damaged file whose copy could not be made: never written in this run.
    bool PlayersRefused = false;
    bool OptionsRefused = false;
    // "HighScores.dat" is damaged and no copy of it could be made.
    bool HighScoresRefused = false;
    // The last SaveOptions wrote "options.cfg".
    bool OptionsSaved = false;
    // The player was told that saving fails; told once a run.
    bool PlayerTold = false;
};

// A save of the profiles or the options failed.
std::string SaveFailedMessage(const std::string& Folder);
// "Players.dat" is damaged and no copy of it could be made, so it is never written.
std::string DamagedNotKeptMessage(const std::string& Folder);

// Shows Text in the platform's message box, with the product name as its caption, unless the
// player was told once already in this run.
void TellPlayerOnce(TZelGameEngine& Engine, const std::string& Text);

}  // namespace zel
