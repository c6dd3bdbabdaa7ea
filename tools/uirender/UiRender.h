#pragma once
// uirender: loads an interface file with its fonts and pictures, applies language overlays, shows
// forms, replays a timed input script on a fake clock and writes the composed frame as PNG, with a
// trace of what the interface did.
#include <cstdint>
#include <string>
#include <vector>

namespace zel::uirender {

// One step of the overlay sequence, in command-line order.
struct TOverlayStep {
    bool Restore = false;  // RestoreModProps; otherwise LoadModificator(File)
    std::string File;
};

struct TOptions {
    std::string DataDir;
    std::string InterfaceFile;
    std::vector<TOverlayStep> Overlays;
    std::vector<std::string> ShowForms;
    std::string EventsFile;
    int Frames = 1;
    std::uint32_t FrameMs = 16;
    std::string OutPng;
    bool Trace = false;
    bool List = false;
    std::vector<std::string> DumpProps;
    bool Window = false;
    // UTF-8 text put on the in-memory clipboard before the run (the window's own clipboard serves
    // with --window).
    std::string Clipboard;
};

// Reads the command line; false with Error set for a bad one.
bool ParseOptions(const std::vector<std::string>& Args, TOptions& Options, std::string& Error);
extern const char* const kUsage;

// Runs one render; the exit status (0 done, 1 a failure of the run, 2 a bad events file).
int Run(const TOptions& Options);

}  // namespace zel::uirender
