#pragma once
// The runtime scope of the game: the interface toolkit's scope (see core/ZelRuntime.h for the
// layers), then the game window, which owns the game's objects and creates and frees them in the
// order of its start-up and shutdown. The window goes before the steps below it are undone.
//
// The log: until the window opens the product's log ("Quenlow.log" in the per-user folder), the
// main log keeps its lines in memory, so that nothing is written to disk before then (a second
// copy writes nothing). A scope whose log is kept in memory (tests) keeps the product's log there
// too.
#include <memory>
#include <string>

#include "game/shell/ZelGameEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {

struct TLogLines;
class TLogFile;

class TZelGameRuntime : public TZelUIRuntime {
public:
    explicit TZelGameRuntime(const TZelRuntimeSetup& Setup);
    ~TZelGameRuntime() override;

    // Creates the game window on the platform, owned by the scope (one at a time).
    TZelGameEngine& CreateEngine(const TGamePlatform& Platform, const TGameFolders& Folders);
    // Frees the window now (after its shutdown).
    void FreeEngine();
    TZelGameEngine* Engine() const { return engine_.get(); }

    // The lines logged before the product's log opened, while they are held (file logs only).
    std::shared_ptr<TLogLines> EarlyLines() const { return early_; }
    void DropEarlyLines() { early_.reset(); }

private:
    std::shared_ptr<TLogLines> early_;
    std::unique_ptr<TZelGameEngine> engine_;
};

// Registers Path as a log file of the global log engine, makes it the main log with the detail
// level given and returns it. In a scope that keeps its log in memory, the file writes to the same
// lines in the same form; otherwise it is a file, and the errors and warnings held from before it
// opened (all lines at detail level 3) are written into it first.
TLogFile* OpenProductLog(const std::string& Path, std::uint8_t DetalizationMode);

}  // namespace zel
