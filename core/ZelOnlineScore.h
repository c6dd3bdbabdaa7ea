#pragma once
// The online score and news client: builds the score and news requests, takes their answers, and
// keeps the score answers of the 8 modes and 4 periods as a cache for the game shell.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ZelGameServices.h"
#include "core/ZelOnlineCore.h"
#include "core/ZelParser.h"
#include "core/ZelShellServices.h"

namespace zel {

inline constexpr int kOnlineModeCount = 8;
inline constexpr int kOnlinePeriodCount = 4;

// Text without its runs from a "<" to the next ">".
std::string StripTags(std::string_view Text);

class TOnlineScoreEx : public TInternetCore {
public:
    TOnlineScoreEx(IHttpTransport& Transport, IZelShellServices& Shell, IZelGameServices& Game,
                   TOnlineConfig Config = {});

    // News (NewsMode) or scores for Modes (each 0 to 7, at least one) and the period Extract ("Day",
    // "Week", "Month" or "All", any letter case). Nothing is built for another period, no modes or
    // a mode outside 0 to 7.
    bool FormXMLTabl(const TIntegers& Modes, const std::string& Extract) override;
    // Takes the answer of the last exchange, when one arrived: news go to the shell, a score answer
    // replaces the table CurrentMode x 4 + CurrentPeriod. Without an answer nothing changes.
    void DecodeXMLData() override;

    void FreeTables();
    bool LoadCopyNumber();
    bool SaveCopyNumber();
    void SetBirthmark(const std::string& A, const std::string& B, const std::string& C);

    std::int32_t CopyNumber = 0;
    std::int32_t BettaMark = 0;
    std::string Birthmark;
    // The score answers, index mode x 4 + period; empty where none arrived.
    std::array<std::unique_ptr<TZelParser>, kOnlineModeCount * kOnlinePeriodCount> Tables;
    std::int32_t CurrentMode = 0;
    // 0 Day, 1 Week, 2 Month, 3 All.
    std::int32_t CurrentPeriod = 0;

private:
    void FormNewsRequest();
    void FormScoreRequest(const TIntegers& Modes, const std::string& Extract, std::int32_t Period);
    void AddPlayers(TZelXMLTag& Mode, std::int32_t ModeNumber, const TOnlinePlayer& Player);
    // The "id" of an entry: the Player_id element of the profile state with that name; -1 for none.
    std::int32_t ProfileId(const std::string& Name);
    // A document parsed from Data; an empty one for an empty Data.
    std::unique_ptr<TZelParser> ParseAnswer();
    void DecodeNews();
    void DecodeScores();
    // Data := the document's text; in the developer mode the document is also saved as FileName.
    void TakeRequest(TZelParser& Doc, const std::string& FileName);
    std::string ProgramFile(const std::string& Name);

    IZelShellServices& shell_;
    IZelGameServices& game_;
};

}  // namespace zel
