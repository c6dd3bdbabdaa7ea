// Quenlow's entry point: the game on the desktop (an SDL window and display, SDL audio and
// clipboard, the curl transport). Command line:
//   --program-dir DIR   the folder of "game.zxc" and "GameParams.xml" (default: the executable's)
//   --pref-dir DIR      the per-user folder (default: $XDG_DATA_HOME/Zelmora/Quenlow/)
//   --lang CODE         the language code, in place of the per-user value
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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
    std::fprintf(To,
                 "Usage: Quenlow [--program-dir DIR] [--pref-dir DIR] [--lang CODE]\n"
                 "  --program-dir DIR  folder of the game's data (default: the program's folder)\n"
                 "  --pref-dir DIR     per-user folder for the options, profiles and log\n"
                 "  --lang CODE        language code (three letters), in place of the saved one\n");
}

// False (with the usage printed) for an option that is not known or lacks its value.
bool ParseArguments(int Argc, char** Argv, zel::TGameFolders& Folders, bool& Help) {
    for (int i = 1; i < Argc; ++i) {
        const std::string_view arg = Argv[i];
        if (arg == "--help" || arg == "-h") {
            Help = true;
            return true;
        }
        std::string* target = arg == "--program-dir" ? &Folders.ProgramDir
                              : arg == "--pref-dir"  ? &Folders.PrefDir
                              : arg == "--lang"      ? &Folders.Language
                                                     : nullptr;
        if (!target || i + 1 >= Argc) {
            std::fprintf(stderr, "Quenlow: %s option \"%s\"\n", target ? "no value for the" : "unknown",
                         Argv[i]);
            return false;
        }
        *target = Argv[++i];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    zel::TGameFolders folders;
    bool help = false;
    if (!ParseArguments(argc, argv, folders, help)) {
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
