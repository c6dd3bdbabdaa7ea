#pragma once
// A test double of the game shell's services.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZelPropertyHolder.h"
#include "core/ZelShellServices.h"

namespace zel::testing {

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

}  // namespace zel::testing
