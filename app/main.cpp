// Quenlow's entry point: the game on the desktop (an SDL window and display, SDL audio and
// clipboard, the curl transport). Command line:
//   --program-dir DIR   the folder of "game.zxc" and "GameParams.xml" (default: the executable's)
//   --pref-dir DIR      the per-user folder (default: $XDG_DATA_HOME/Zelmora/Quenlow/)
//   --lang CODE         the language code, in place of the per-user value
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/ZelFolderOptions.h"
#include "game/shell/ZelGameProgram.h"
#include "platform/ZelAudio.h"
#include "platform/ZelAudioSDL.h"
#include "platform/ZelClipboard.h"
#include "platform/ZelDisplaySDL.h"
#include "platform/ZelGameSystem.h"
#include "platform/ZelHttpCurl.h"
#include "platform/ZelWindowSDL.h"

namespace {

void PrintUsage(std::FILE* To) {
    std::fprintf(To, "Usage: Quenlow [--program-dir DIR] [--pref-dir DIR] [--lang CODE]\n%s",
                 zel::kFolderOptionsUsage);
}

// False (with the reason printed) for an option that is not known, lacks its value or has a bad one.
bool ParseArguments(const std::vector<std::string>& Args, zel::TGameFolders& Folders, bool& Help) {
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (Args[i] == "--help" || Args[i] == "-h") {
            Help = true;
            return true;
        }
        std::string error;
        const zel::TFolderOption taken = zel::TakeFolderOption(Args, i, Folders, error);
        if (taken == zel::TFolderOption::Taken) continue;
        if (taken == zel::TFolderOption::NotOne) error = "unknown option \"" + Args[i] + "\"";
        std::fprintf(stderr, "Quenlow: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    zel::TGameFolders folders;
    bool help = false;
    if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), folders, help)) {
        PrintUsage(stderr);
        return 2;
    }
    if (help) {
        PrintUsage(stdout);
        return 0;
    }
    zel::TSDLWindow window;
    zel::TSDLDisplay display;
    const std::unique_ptr<zel::IZelAudio> audio = zel::CreateSDLAudio();
    zel::TSDLClipboard clipboard;
    zel::TDesktopGameSystem system;
    zel::TCurlHttpTransport http;
    const zel::TGamePlatform platform{.Window = &window,
                                      .Display = &display,
                                      .Audio = audio.get(),
                                      .Clipboard = &clipboard,
                                      .System = &system,
                                      .Http = &http};
    return zel::RunGameProgram(platform, folders, zel::TGameRunOptions{});
}
