#pragma once
// What every fuzz target of the effect, property and sound readers sets up before an input: the
// engine's runtime scope (made once, with a log that writes nothing) and a fixed random seed, so
// that an input runs the same way each time.
#include <cstdint>
#include <string>

#include <unistd.h>

#include "core/ZelRandom.h"
#include "platform/ZelFiles.h"
#include "render/ZelRenderRuntime.h"

namespace zel::fuzzing {

inline void PrepareInput() {
    static const TZelRenderRuntime runtime(TZelRuntimeSetup{.Log = TRuntimeLog::Discard});
    SetRandSeed(255);
}

// A path for a file the target writes its input to (memory-backed where there is /dev/shm), one
// per process and Name.
inline std::string ScratchPath(const std::string& Name) {
    static const std::string folder = DirectoryExists("/dev/shm") ? "/dev/shm" : "/tmp";
    return folder + "/" + Name + "_" + std::to_string(::getpid());
}

}  // namespace zel::fuzzing
