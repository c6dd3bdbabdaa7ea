#pragma once
// The command line of quenlow-headless: the game's folders and language, the script, where frames
// go, how long the run lasts and how far each pass moves the clock, the local date, the seed, the
// trace, the end state and the dump at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/GameState.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelClock.h"

namespace zel::headless {

struct TOptions {
    TGameFolders Folders;  // the folders end in "/"
    std::string ScriptFile;
    std::string FramesOut;  // empty: the current folder
    bool HasMaxMs = false;
    std::uint32_t MaxMs = 0;
    std::uint32_t FrameMs = 16;
    bool HasDate = false;
    DateTime Date;
    std::uint32_t Seed = 0;  // the game's random generator at start-up
    bool Trace = false;
    std::string TraceFile;  // empty: standard output
    bool HasUntilState = false;
    TGameState UntilState = TGameState::Title;
    bool HasEpisode = false;  // --episode and --level, given together
    std::int32_t Episode = 0;
    std::int32_t Level = 0;
    bool StartOnly = false;
    std::string Autoplay;           // with --episode: what plays the day after its windows; empty: idle
    std::vector<std::string> Dump;  // the topics dumped at the end of the run
    // Every present converts its frame at once, as before frames were converted on demand: only
    // for measuring what that costs.
    bool EagerFrames = false;
    bool Help = false;
};

// Reads the command line (without the program's name); false with Error set for a bad one.
bool ParseOptions(const std::vector<std::string>& Args, TOptions& Options, std::string& Error);

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" as a local date and time with its day of the week; false
// for any other text or a date that does not exist.
bool ParseDateTime(const std::string& Text, DateTime& Out);

// The state whose name GameStateName gives as Name (case as written there).
bool ParseStateName(const std::string& Name, TGameState& State);

// The usage text, with every option, script command, dump topic and trace event.
std::string Usage();

}  // namespace zel::headless
