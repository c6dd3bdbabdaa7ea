#pragma once
// The command-line options that choose the game's folders and its language, read the same way by
// the program and by the headless runner: --program-dir DIR, --pref-dir DIR, --lang CODE.
#include <cstddef>
#include <string>
#include <vector>

#include "game/shell/ZelGameEngine.h"

namespace zel {

enum class TFolderOption : std::uint8_t {
    NotOne,   // the argument is none of the three: nothing read
    Taken,    // the option and its value were read
    Refused,  // the option lacks its value or the value is not valid: Error says which
};

// Reads Args[At] when it is one of the three options, with its value; At then stands on the value.
// A folder gets its closing "/"; a language code is three letters.
TFolderOption TakeFolderOption(const std::vector<std::string>& Args, std::size_t& At, TGameFolders& Folders,
                               std::string& Error);

// The path with a closing "/" (none added to an empty one).
std::string AsFolder(std::string Path);

// The options' lines of a usage text, each ending in a line end.
extern const char* const kFolderOptionsUsage;

}  // namespace zel
