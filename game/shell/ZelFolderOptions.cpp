/*
 * Reads the folder and language options from a command line, one argument per call.
 * TakeFolderOption either leaves an argument that is not its own to the caller, stores the value
 * that follows it, or refuses it with a text in Error.
 */
#include "game/shell/ZelFolderOptions.h"

namespace zel {

const char* const kFolderOptionsUsage =
    "  --program-dir DIR   the game's folder (its data and archive; default: the program's folder)\n"
    "  --pref-dir DIR      the per-user folder (options, profiles, \"Quenlow.log\")\n"
    "  --lang CODE         the three-letter language code, in place of the saved one\n";

// An empty path stays empty, as a lone "/" would mean the root folder; "data" becomes "data/".
std::string AsFolder(std::string Path) {
    if (!Path.empty() && Path.back() != '/') Path += '/';
    return Path;
}

namespace {

bool IsLanguageCode(const std::string& Code) {
    bool ok = Code.size() == 3;
    for (const char c : Code) ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    return ok;
}

}  // namespace

TFolderOption TakeFolderOption(const std::vector<std::string>& Args, std::size_t& At, TGameFolders& Folders,
                               std::string& Error) {
    const std::string& arg = Args[At];
    // The pointer picks the field to fill and later tells the language from the folders.
    std::string* target = arg == "--program-dir" ? &Folders.ProgramDir
                          : arg == "--pref-dir"  ? &Folders.PrefDir
                          : arg == "--lang"      ? &Folders.Language
                                                 : nullptr;
    if (!target) return TFolderOption::NotOne;
    // A following option is not taken as a value, so "--lang --pref-dir" is refused.
    if (At + 1 >= Args.size() || Args[At + 1].empty() || Args[At + 1].rfind("--", 0) == 0) {
        Error = arg + " needs a value";
        return TFolderOption::Refused;
    }
    // At now stands on the value, so a caller that steps on by one reaches the next option.
    const std::string& value = Args[++At];
    if (target == &Folders.Language) {
        if (!IsLanguageCode(value)) {
            Error = arg + ": \"" + value + "\" is not a valid value";
            return TFolderOption::Refused;
        }
        *target = value;
    } else {
        *target = AsFolder(value);
    }
    return TFolderOption::Taken;
}

}  // namespace zel
