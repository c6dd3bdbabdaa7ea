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

// The shell as tests see it: two holders of its own and facts set by the test; SaveOptions counts
// its calls and, when OptionsFile is set, saves the options holder there; news answers are kept as
// their text.
class TFakeShellServices final : public IZelShellServices {
public:
    TZelPropertyHolder& OptionsHolder() override { return options_; }
    TZelPropertyHolder& PlayerHolder() override { return players_; }
    void SaveOptions() override {
        ++SaveOptionsCalls;
        if (!OptionsFile.empty()) options_.SaveToFile(OptionsFile);
    }
    std::string ProductName() override { return Product; }
    std::string LanguageCode() override { return Language; }
    std::string ProgramDir() override { return ProgramFolder; }
    bool DeveloperMode() override { return Developer; }
    TIntegers NewsIds() override { return NewsItemIds; }
    std::int32_t HighScoreMode() override { return ShownMode; }
    void FromParserToNewsArray(TZelParser& Parser) override {
        std::string text;
        for (const auto& tag : Parser.Tags()) text += tag->GetText(0);
        NewsAnswers.push_back(text);
    }

    std::string OptionsFile;
    int SaveOptionsCalls = 0;
    std::string Product = "Quenlow";
    std::string Language;
    std::string ProgramFolder;
    bool Developer = false;
    TIntegers NewsItemIds;
    std::int32_t ShownMode = 0;
    std::vector<std::string> NewsAnswers;

private:
    TZelPropertyHolder options_;
    TZelPropertyHolder players_;
};

}  // namespace zel
