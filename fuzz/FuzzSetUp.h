#pragma once
// What every fuzz target of the effect, property and sound readers sets up before an input: the
// global objects the engine expects and a fixed random seed, so that an input runs the same way
// each time. The one place to change when the engine gains a start-up scope of its own.
#include <cstdint>
#include <string>

#include <unistd.h>

#include "core/FileUtils.h"
#include "core/ZelRandom.h"
#include "render/ZelFXMorph.h"

namespace zel::fuzzing {

inline void PrepareInput() {
    static const bool once = [] {
        CreateGlobalMorphLibraries();
        return true;
    }();
    (void)once;
    SetRandSeed(255);
}

// A path for a file the target writes its input to (memory-backed where there is /dev/shm), one
// per process and Name.
inline std::string ScratchPath(const std::string& Name) {
    static const std::string folder = DirectoryExists("/dev/shm") ? "/dev/shm" : "/tmp";
    return folder + "/" + Name + "_" + std::to_string(::getpid());
}

}  // namespace zel::fuzzing
