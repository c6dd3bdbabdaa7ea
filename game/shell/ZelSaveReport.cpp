/*
 * Builds the texts shown when progress cannot be saved and passes a text to the message box, where
 * one flag in the engine's user-file state lets only the first call through, whatever its text.
 */
#include "game/shell/ZelSaveReport.h"

#include "game/shell/ZelGameEngine.h"
#include "platform/ZelGameSystem.h"

namespace zel {

std::string SaveFailedMessage(const std::string& Folder) {
    return "Your progress could not be saved in " + Folder +
           ". Check that the folder can be written and that the disk has room.";
}

std::string DamagedNotKeptMessage(const std::string& Folder) {
    return "The player file in " + Folder +
           " is damaged and no copy of it could be made, so it is left as it is. Your progress "
           "cannot be saved in this game.";
}

void TellPlayerOnce(TZelGameEngine& Engine, const std::string& Text) {
    if (Engine.UserFiles.PlayerTold) return;
    // Set before the box opens, and even without a system layer, so later calls return at once.
    Engine.UserFiles.PlayerTold = true;
    if (Engine.Platform.System) Engine.Platform.System->ShowMessage(Engine.Product, Text);
}

}  // namespace zel
