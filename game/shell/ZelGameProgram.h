#pragma once
// The whole run of the game on a platform: the game's runtime scope, the window's creation, its
// first activation, the event loop until the window closes, the shutdown.
#include <cstdint>
#include <functional>

#include "game/shell/ZelGameEngine.h"
#include "platform/ZelClock.h"

namespace zel {

struct TGameRunOptions {
    // The clock the runtime installs as the program's clock (the headless runner's fake clock);
    // none: the real clock.
    IClock* Clock = nullptr;
    // When set, the window loop delivers its events to what this returns for the live engine (a
    // wrapper that forwards to the engine, such as the headless runner's script), not to the engine.
    std::function<IWindowEvents&(TZelGameEngine&)> Events;
    // The seed of the global random generator; none: taken from the monotonic clock.
    bool FixedSeed = false;
    std::uint32_t Seed = 0;
    // The main log in memory instead of the per-user folder's log file (tests).
    bool MemoryLog = false;
    // Called with the live engine before it starts (tests and the runner set members up here).
    std::function<void(TZelGameEngine&)> OnEngine;
    // Called with the live engine when its window loop has ended, before it shuts down (the
    // runner's last lines).
    std::function<void(TZelGameEngine&)> OnEnd;
};

// Runs the game; the program's exit status (0 after a normal end or a second copy).
int RunGameProgram(const TGamePlatform& Platform, const TGameFolders& Folders,
                   const TGameRunOptions& Options);

}  // namespace zel
