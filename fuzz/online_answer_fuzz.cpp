// Hands arbitrary bytes to the online client as the server's answer: a score answer, scrambled as
// the server sends it (or, now and then, the raw bytes taken as scrambled text), or a plain news
// answer. Nothing may crash, hang or leak; an answer within the size limit is taken (a score answer
// fills exactly its table, a news answer reaches the shell once), a longer one changes nothing;
// and the copy number follows the answer's "copy_number" only when that is a whole decimal number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ZelNumbers.h"
#include "core/ZelOnlineScore.h"
#include "platform/ZelHttpFake.h"
#include "tests/core/FakeGameServices.h"
#include "tests/core/FakeShellServices.h"

namespace {

constexpr std::size_t kLimit = 32768;
constexpr std::int32_t kOldCopyNumber = 42;

struct TWorld {
    TWorld() {
        zel::TZelPropertyHolder& options = Shell.OptionsHolder();
        options.AddProperty("Version", zel::ptInteger, "3");
        options.AddProperty("Copy_n", zel::ptInteger, "42");
        options.SetDefault();
        options.AddState("Options");
        Game.Player = {"Anna", "Anna", "", 7};
        Config.Host = "fuzz.invalid";
        Config.ResendPauseMs = 0;
        Config.MaxAnswerBytes = kLimit;
    }
    zel::testing::TFakeShellServices Shell;
    zel::testing::TFakeGameServices Game;
    zel::TOnlineConfig Config;
};

void Check(bool Condition) {
    if (!Condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TWorld world;
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool news = (choice & 1) != 0;
    const bool rawHex = (choice & 2) != 0;
    const std::int32_t mode = (choice >> 2) & 7;
    const std::int32_t period = (choice >> 5) & 3;
    static constexpr const char* kPeriods[] = {"Day", "Week", "Month", "All"};

    world.Shell.OptionsHolder().SetInteger("Copy_n", kOldCopyNumber, -1);
    world.Shell.NewsAnswers.clear();
    std::string sent = body;
    if (!news && !rawHex) sent = zel::ScrambleText(body, world.Config.KeyStart);
    Check(news || rawHex || zel::UnscrambleText(sent, world.Config.KeyStart) == body);

    zel::TFakeHttpTransport http;
    http.Answers = {{200, true, sent}};
    zel::TOnlineScoreEx client(http, world.Shell, world.Game, world.Config);
    client.NewsMode = news;
    client.Connection({mode}, kPeriods[period], false, true);
    client.Wait();
    client.Terminate();
    client.DecodeXMLData();

    const bool taken = sent.size() <= kLimit;
    Check(client.Sent && client.Received == taken);
    const std::size_t index = static_cast<std::size_t>(mode * 4 + period);
    for (std::size_t i = 0; i < client.Tables.size(); ++i)
        Check((client.Tables[i] != nullptr) == (!news && taken && i == index));
    Check(world.Shell.NewsAnswers.size() == (news && taken ? 1u : 0u));
    if (news || !taken) {
        Check(client.CopyNumber == kOldCopyNumber);
        return 0;
    }
    const zel::TZelXMLTag* first = client.Tables[index]->GetTag(0);
    const zel::TZelParserAttribute* copy = first ? first->FindAttribute("copy_number") : nullptr;
    const auto number = copy ? zel::ParseInt32(zel::TrimBlanks(copy->Value())) : std::nullopt;
    Check(client.CopyNumber == number.value_or(kOldCopyNumber));
    Check(world.Shell.OptionsHolder().GetInteger("Copy_n", -1) == client.CopyNumber);
    return 0;
}
