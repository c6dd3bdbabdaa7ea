#pragma once
// What the game asks of the system beyond the window: one running copy per player, a message box,
// the per-user data folder and the per-user values ("registry") kept in a small file there.
#include <string>

namespace zel {

class IGameSystem {
public:
    virtual ~IGameSystem() = default;
    // Takes the per-user single-instance lock for PrefDir (held until the process ends; nothing
    // is written). True when another running copy already holds it.
    virtual bool AnotherCopyRuns(const std::string& PrefDir) = 0;
    // A message with an OK button; returns when the player has closed it (headless: at once).
    virtual void ShowMessage(const std::string& Caption, const std::string& Text) = 0;
};

// The per-user data folder of the product: $XDG_DATA_HOME, or ~/.local/share when that is not
// set, + Maker + "/" + Product + "/", native and ending in "/". Empty when neither variable is
// set. The folder is not created.
std::string PerUserDataFolder(const std::string& Maker, const std::string& Product);

}  // namespace zel
