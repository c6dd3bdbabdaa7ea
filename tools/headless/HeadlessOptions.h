#pragma once
// The command line of quenlow-headless: the game's folders and language, the script, where frames
// go, how long the run lasts and how far each pass moves the clock, and the local date.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZelClock.h"

namespace zel::headless {

struct TOptions {
    std::string ProgramDir;  // ending in "/"
    std::string PrefDir;     // ending in "/"
    std::string ScriptFile;
    std::string FramesOut;  // empty: the current folder
    bool HasMaxMs = false;
    std::uint32_t MaxMs = 0;
    std::uint32_t FrameMs = 16;
    std::string Language;
    bool HasDate = false;
    DateTime Date;
    bool Help = false;
};

// Reads the command line (without the program's name); false with Error set for a bad one.
bool ParseOptions(const std::vector<std::string>& Args, TOptions& Options, std::string& Error);

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" as a local date and time with its day of the week; false
// for any other text or a date that does not exist.
bool ParseDateTime(const std::string& Text, DateTime& Out);

extern const char* const kUsage;

}  // namespace zel::headless
