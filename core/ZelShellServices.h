#pragma once
// What the engine core reads and calls in the game shell: the options holder, the player holder,
// saving the options, and the facts and hooks of the online client (product, language, program
// folder, developer mode, news list, shown high-score mode). The game shell implements it; engine
// services (the online client) hold a reference and never include the shell itself.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"

namespace zel {

class IZelShellServices {
public:
    virtual ~IZelShellServices() = default;

    // The options ("options.cfg"): one state "Options". Integer properties such as "Version" and
    // "Copy_n" are read and written with the index -1.
    virtual TZelPropertyHolder& OptionsHolder() = 0;
    // The player profiles ("Players.dat"): one state per player, named after the player in UTF-8.
    virtual TZelPropertyHolder& PlayerHolder() = 0;
    // Writes the shell's option values into the options holder and saves it; failures are logged,
    // never passed on.
    virtual void SaveOptions() = 0;

    virtual std::string ProductName() = 0;
    // The three-letter language code; may be empty.
    virtual std::string LanguageCode() = 0;
    // The program folder, native; developer-mode copies of online messages are written there.
    virtual std::string ProgramDir() = 0;
    // The developer mode: the option "DebugMode" holds the developer-mode code.
    virtual bool DeveloperMode() = 0;
    // The ids of the news items that the game holds, in the order of its news list.
    virtual TIntegers NewsIds() = 0;
    // The mode (0 the normal game, 1 to 6 the ultimate boutiques) of the high-score table shown.
    virtual std::int32_t HighScoreMode() = 0;
    // Takes a parsed news answer; the caller keeps the document and frees it afterwards. Failures
    // are logged, never passed on.
    virtual void FromParserToNewsArray(TZelParser& Parser) = 0;
};

}  // namespace zel
