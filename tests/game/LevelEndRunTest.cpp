// The level's end run by the headless runner on the packed installation: the testers' won day
// (F1) and its result window's OK, and a lost day's game-over OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::THeadlessRun;

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;

// An options file with the testing code, so that F1 wins the day.
const std::string kTestingOptions =
    "<Root CurrentState=\"0\">\r\n\t<State Name=\"Options\">\r\n\t\t<Version>1</Version>\r\n"
    "\t\t<FromFileFolder>1</FromFileFolder>\r\n\t\t<DebugMode>0</DebugMode>\r\n"
    "\t\t<TestingMode>519862</TestingMode>\r\n\t\t<MusicVolume>70</MusicVolume>\r\n"
    "\t\t<SoundVolume>80</SoundVolume>\r\n\t\t<FullScreenMode>0</FullScreenMode>\r\n"
    "\t\t<BitsPerPixel>32</BitsPerPixel>\r\n\t\t<Player_id>2</Player_id>\r\n\t\t<Copy_n>0</Copy_n>\r\n"
    "\t</State>\r\n</Root>\r\n";

// Runs episode 2, level 2 with a fixed seed, so that the ticks and amounts expected below repeat
// from run to run. The script, the user folder and both output files live in the test's own
// temporary folder, and the script is written before the runner starts. Args are added after the
// common arguments.
THeadlessRun RunDay(const TempFolder& Temp, const std::vector<std::string>& Args, const std::string& Script) {
    WriteWholeFile(Temp.Path("run.script"), Script);
    std::vector<std::string> args{
        "--seed", "42", "--episode", "2", "--level", "2", "--trace", "--script", Temp.Path("run.script")};
    args.insert(args.end(), Args.begin(), Args.end());
    return testing::RunInstallation(kPacked, Temp.Path("user"), args, Temp.Path("run.out"),
                                    Temp.Path("run.err"));
}

// Looks for the text anywhere in a trace line, so a test can leave out the rest of the line.
bool Traced(const THeadlessRun& R, const std::string& Text) {
    for (const std::string& line : R.Starting("trace "))
        if (line.find(Text) != std::string::npos) return true;
    return false;
}

std::string Players(const TempFolder& Temp) { return ReadWholeFileText(Temp.Path("user") + "/Players.dat"); }

// The user folder has to exist before the options file can be written into it, and both must be
// there before the run, or F1 (key 112) would not win the day. The script dumps the result at
// 12300, before OK is pressed at 12400, so the values are those of the open window.
TEST(LevelEndRun, TheTestersWonDayShowsTheResultAndItsOkSavesTheDay) {
    TempFolder temp;
    ForceDirectories(temp.Path("user"));
    WriteWholeFile(temp.Path("user") + "/options.cfg", kTestingOptions);
    const THeadlessRun run = RunDay(temp, {"--max-ms", "13000"},
                                    "7200 key 112\n7250 keyup 112\n9300 state\n12300 dump result\n"
                                    "12400 exec WLevelComplete_BOk_MouseUp\n");
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Line("state 9312").find("Complete GamePlay top=WLevelComplete"), std::string::npos)
        << run.Line("state ");
    // The level's extra goal is 450: the expert's result, no Replay, one cup (the second) in the middle.
    EXPECT_EQ(run.Value("money"), "450");
    EXPECT_EQ(run.Value("total"), "450");
    EXPECT_EQ(run.Value("moods"), "0,0,0,0");
    // Written as cup number, then left edge: a single cup stands at 410.
    EXPECT_EQ(run.Value("cups"), "2@410");
    EXPECT_EQ(run.Value("replay"), "0");
    EXPECT_EQ(run.Value("diploma"), "1");
    EXPECT_TRUE(Traced(run, "level-next road=story-map"));
    // The profile is read after the run has ended. The day played was level 2, so CurrentLevel 3
    // shows that OK moved on, and the second number of Caps is the cup just won.
    const std::string players = Players(temp);
    for (const char* saved :
         {"<TotalCoins>450</TotalCoins>", "<CurrentCoins>450</CurrentCoins>", "<PersCount>10</PersCount>",
          "<CurrentLevel>3</CurrentLevel>", "<Caps>0 1 0 0 0 0 0 0 0 </Caps>", "0 0 0 0 0 0 0 0 0 1 0"})
        EXPECT_NE(players.find(saved), std::string::npos) << saved;
}

// No options file is needed, as the day is lost by idling: the shop closes at 150000 ms, and OK is
// pressed at 166400, when the game-over window is up.
TEST(LevelEndRun, ALostDaysOkRaisesTheLossAndGoesThroughTheShop) {
    TempFolder temp;
    const THeadlessRun run =
        RunDay(temp, {"--autoplay", "idle", "--max-ms", "167000"}, "166400 exec WGameOver_BOk_MouseUp\n");
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(Traced(run, "day-ms=150000 close"));
    EXPECT_TRUE(Traced(run, "level-end won=0"));
    EXPECT_TRUE(Traced(run, "level-next road=shop"));
    EXPECT_NE(Players(temp).find("<Loss>20</Loss>"), std::string::npos);
}

}  // namespace
}  // namespace zel

#endif
