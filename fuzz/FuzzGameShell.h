#pragma once
// What the fuzz targets of the game shell's readers share: the toolkit's runtime scope with a log
// that writes nothing (made once), a fixed random seed, and a scratch installation made afresh for
// each input: "<root>bin/" as the program folder beside "<root>GameFolder/", and "<root>prefs/"
// as the per-user folder. The window under test gets only the parts its reader needs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "core/ZelRandom.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelFiles.h"
#include "ui/ZelUIRuntime.h"

namespace zel::fuzzing {

// The content's own templates and data files (the seeds' and the templates' source).
inline std::string ContentFile(const std::string& Name) { return std::string(ZEL_CONTENT_DIR) + "/" + Name; }

inline void PrepareShellInput() {
    static const TZelUIRuntime runtime(TZelRuntimeSetup{.Log = TRuntimeLog::Discard});
    SetRandSeed(255);
}

// The scratch installation of this process (memory-backed where there is /dev/shm).
class TScratchInstall {
public:
    TScratchInstall() {
        const std::string base = DirectoryExists("/dev/shm") ? "/dev/shm" : "/tmp";
        root_ = base + "/quenlow_fuzz_" + std::to_string(::getpid()) + "/";
    }
    ~TScratchInstall() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TScratchInstall(const TScratchInstall&) = delete;
    TScratchInstall& operator=(const TScratchInstall&) = delete;

    // Empties the installation and makes its folders again.
    void Reset() const {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        ForceDirectories(Bin());
        ForceDirectories(Prefs());
    }
    const std::string& Root() const { return root_; }
    std::string Bin() const { return root_ + "bin/"; }
    std::string Prefs() const { return root_ + "prefs/"; }
    // Writes Bytes to Root() + Name, making its folders; the path.
    std::string Put(const std::string& Name, std::string_view Bytes) const {
        const std::string path = root_ + Name;
        ForceDirectories(std::filesystem::path(path).parent_path().string());
        WriteWholeFile(path, Bytes);
        return path;
    }
    // A window with the installation's folders and nothing else.
    void Place(TZelGameEngine& Engine) const {
        Engine.ProgramFolder = Bin();
        Engine.CurrentPrefDir = Prefs();
        Engine.FromFileFolder = false;
    }

private:
    std::string root_;
};

inline TScratchInstall& Scratch() {
    static TScratchInstall scratch;
    return scratch;
}

// The input after its first byte, which the targets use to choose the reader.
inline std::string_view Rest(const std::uint8_t* Data, std::size_t Size) {
    return Size == 0 ? std::string_view()
                     : std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1);
}

// A broken oracle, named by What: the input is kept as the crash.
inline void Check(bool Holds, const char* What) {
    if (Holds) return;
    std::fprintf(stderr, "broken oracle: %s\n", What);
    std::abort();
}

}  // namespace zel::fuzzing
