// The game tick of a day run by the headless runner on the installations the build lays out: the
// level clock counting down from the OK, no money without service, the empty star bar, the
// episode's ambient effects starting again once they end, and the first tutorial day whose clock
// waits for the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::THeadlessRun;

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;

THeadlessRun RunDay(const fs::path& Root, const TempFolder& Temp, int Episode, int Level, int Ms) {
    return testing::RunInstallation(
        Root, Temp.Path("user"),
        {"--seed", "42", "--episode", std::to_string(Episode), "--level", std::to_string(Level), "--autoplay",
         "idle", "--trace", "--max-ms", std::to_string(Ms), "--dump", "level-start"},
        Temp.Path("out.txt"), Temp.Path("err.txt"));
}

// The number after " Key=" in Line, -1 when none.
std::int64_t Field(const std::string& Line, const std::string& Key) {
    const std::size_t at = Line.find(" " + Key + "=");
    if (at == std::string::npos) return -1;
    const std::size_t from = at + Key.size() + 2;
    return ParseInt64(Line.substr(from, Line.find(' ', from) - from)).value_or(-1);
}

TEST(GameTickRun, TheThirdDaysClockRunsFromTheOkWithoutMoneyInBothInstallations) {
    for (const fs::path& root : {kPacked, kLoose}) {
        SCOPED_TRACE(root.string());
        TempFolder temp;
        const THeadlessRun run = RunDay(root, temp, 2, 2, 120000);
        EXPECT_EQ(run.Status, 0);
        const std::string result = run.Result();
        const std::int64_t dayMs = Field(result, "day-ms");
        ASSERT_GT(dayMs, 0) << result;
        EXPECT_EQ(Field(result, "time-left"), run.Number("level-time") * 1000 - dayMs) << result;
        // Nobody is served without the player: no money, the revenue label at 0 and the star bar
        // the empty 10 x 10 surface.
        EXPECT_EQ(Field(result, "revenue"), 0) << result;
        EXPECT_EQ(run.Value("WGame_TFStandart_LRevenueCount"), "0");
        EXPECT_EQ(run.Value("stars-surf"), "10x10 shown=0");
        // The lamp starts with the day; the glint 20000 ms into the day, then again each time it
        // has ended.
        std::vector<std::int64_t> glints;
        bool lamp = false;
        for (const std::string& line : run.Starting("trace ")) {
            if (line.find(" effect list=Basic name=efShopLamp.xml") != std::string::npos)
                lamp = lamp || Field(line, "day-ms") == 0;
            if (line.find(" effect list=Basic name=efWindowGlint.xml") != std::string::npos)
                glints.push_back(Field(line, "day-ms"));
        }
        EXPECT_TRUE(lamp);
        ASSERT_GE(glints.size(), 3u);
        EXPECT_EQ(glints[0], 20000);
        // Its life is 6 s: it starts again on the first 16 ms frame after it ended.
        for (std::size_t i = 1; i < glints.size(); ++i) {
            EXPECT_GE(glints[i] - glints[i - 1], 6000) << i;
            EXPECT_LE(glints[i] - glints[i - 1], 6016) << i;
        }
    }
}

TEST(GameTickRun, TheFirstTutorialDaysClockWaitsForThePlayer) {
    TempFolder temp;
    const THeadlessRun run = RunDay(kPacked, temp, 1, 0, 60000);
    EXPECT_EQ(run.Status, 0);
    const std::string result = run.Result();
    EXPECT_GT(Field(result, "day-ms"), 50000) << result;
    EXPECT_EQ(Field(result, "time-left"), run.Number("level-time") * 1000) << result;
    EXPECT_EQ(run.Value("tutorial-step"), "2");
}

}  // namespace
}  // namespace zel

#endif
