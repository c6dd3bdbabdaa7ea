// A level started and its day run by the headless runner on the installations the build lays out:
// what the level start set, the windows before the day clicked through by the mouse, the street's
// first walkers counted from the OK, and the runs whose data lack the street door or the heroine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"
#include "tests/game/LooseCopy.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::THeadlessRun;

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;

// The runner of Root, seeded 42, with the per-user folder User of Temp and, when given, the script.
THeadlessRun RunLevel(const fs::path& Root, const TempFolder& Temp, const std::string& User,
                      std::vector<std::string> Args, const std::string& Script = {}) {
    Args.insert(Args.begin(), {"--seed", "42"});
    if (!Script.empty()) {
        WriteWholeFile(Temp.Path(User + ".script"), Script);
        Args.push_back("--script");
        Args.push_back(Temp.Path(User + ".script"));
    }
    return testing::RunInstallation(Root, Temp.Path(User), Args, Temp.Path(User + ".out"),
                                    Temp.Path(User + ".err"));
}

// The trace lines of the day after its start, without their absolute tick: "day-ms=... event ...".
// A queued sound's start tick is told as its delay after the line's tick ("start=+500").
std::vector<std::string> DayEvents(const THeadlessRun& Run, std::int64_t Before) {
    std::vector<std::string> events;
    for (const std::string& line : Run.Starting("trace ")) {
        const std::size_t at = line.find("day-ms=");
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at);
        const std::int64_t ms = ParseInt64(rest.substr(7, rest.find(' ') - 7)).value_or(-1);
        if (ms < 0 || ms >= Before || rest.find(" level-start ") != std::string::npos) continue;
        const std::size_t start = rest.find(" start=");
        if (rest.find(" sound ") != std::string::npos && start != std::string::npos) {
            const std::int64_t tick = ParseInt64(line.substr(6, at - 7)).value_or(0);
            const std::int64_t when = ParseInt64(rest.substr(start + 7)).value_or(0);
            rest = rest.substr(0, start) + " start=+" + std::to_string(when - tick);
        }
        events.push_back(rest);
    }
    return events;
}

TEST(LevelStartRun, TheSecondBoutiquesThirdDayStartsAlikeInBothInstallations) {
    std::vector<std::string> dumps[2];
    int i = 0;
    for (const fs::path& root : {kPacked, kLoose}) {
        SCOPED_TRACE(root.string());
        TempFolder temp;
        const THeadlessRun run = RunLevel(
            root, temp, "user", {"--episode", "2", "--level", "2", "--start-only", "--dump", "level-start"});
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Value("state"), "Menu");
        EXPECT_EQ(run.Value("top"), "WBeforeLevel");
        EXPECT_EQ(run.Value("game-window"), "1");
        EXPECT_EQ(run.Value("paused"), "1");
        EXPECT_EQ(run.Value("tutorial-step"), "100000");
        // The third day's variants 1, 2, 1, variant 2 offered from the second boutique on.
        EXPECT_EQ(run.Value("minigames"), "1 2 1");
        for (int n = 1; n <= 9; ++n) {
            const bool checked = n == 1 || n == 5 || n == 7;
            EXPECT_EQ(run.Value("WBeforeLevel_RB" + std::to_string(n)),
                      std::string("checked=") + (checked ? "True" : "False") + " enabled=True")
                << n;
        }
        EXPECT_EQ(run.Value("vitrine-bonuses"), "0 0 100");
        EXPECT_EQ(run.Value("wish-weights"), run.Value("prop1"));
        // The day lasts 150 s; a walker every 5000 ms, the first 1500 ms after the start; the
        // customers' gap is 1.5 times the game's 7000 ms.
        EXPECT_EQ(run.Value("time-left"), "150000");
        // Both from the level start's tick; the level clock's start is held at the frame's tick
        // since, while the window before the day is on top.
        const std::int64_t start = run.Number("last-spawn-tick") + 3500;
        EXPECT_EQ(run.Number("last-entry-tick"), start - 10500 + 100);
        EXPECT_GE(run.Number("level-start-time"), start);
        EXPECT_EQ(run.Value("shop-closed"), "1");
        EXPECT_EQ(run.Value("drag-wish"), "17");
        // The cleaner's hire level 201 is owned, never an active station itself.
        EXPECT_NE((" " + run.Value("upgrades") + " ").find(" 201 "), std::string::npos);
        EXPECT_EQ((" " + run.Value("active-zones") + " ").find(" 201 "), std::string::npos);
        EXPECT_EQ(run.Value("cleaner-hired"), "1 0 0");
        // The footwear station at 200,300, its picture 100 x 80, shifted 0,-5.
        EXPECT_EQ(run.Value("shifted-zone").rfind("13 active=1 in-node=4 at=250,375", 0), 0u);
        for (const char* worker : {"rell", "cleaner"}) {
            const std::string line = run.Value(worker);
            EXPECT_NE(line.find(" walking=1 action=2 target=92 "), std::string::npos) << line;
            // The street's node 2, the door, at 410,575.
            EXPECT_NE(line.find(" graph=0 node=2 at=410,575 "), std::string::npos) << line;
        }
        EXPECT_EQ(run.Value("weekday-shown"), "WGame_TFStandart_LWed");
        EXPECT_EQ(run.Value("WBeforeLevel_LDay"), "Wednesday");
        EXPECT_EQ(run.Value("WBeforeLevel_LPic1"), "Instr_Zona_clothes.png");
        EXPECT_EQ(run.Value("WBeforeLevel_LPic2"), "Instr_Zona_glasses.png");
        EXPECT_EQ(run.Value("WBeforeLevel_LPic3"), "Instr_Zona_boots.png");
        EXPECT_NE(run.Result().find("RESULT end=start-only "), std::string::npos) << run.Result();
        EXPECT_NE(run.Log.find("[ Errors : 0 ,"), std::string::npos) << run.Log;
        for (const std::string& line : run.Dumped())
            // Their own clocks: the loose data tree loads in other frames than the archive.
            if (line.find("tick") == std::string::npos && line.rfind("level-start-time", 0) != 0 &&
                line.rfind("rell ", 0) != 0 && line.rfind("cleaner ", 0) != 0)
                dumps[i].push_back(line);
        ++i;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(LevelStartRun, TheFirstTutorialDayIsPlayableAtOnce) {
    TempFolder temp;
    const THeadlessRun run = RunLevel(
        kLoose, temp, "user", {"--episode", "1", "--level", "0", "--start-only", "--dump", "level-start"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Value("state"), "GamePlay");
    EXPECT_EQ(run.Value("top"), "WGame");
    EXPECT_EQ(run.Value("tutorial-step"), "0");
    EXPECT_EQ(run.Value("paused"), "0");
}

// The windows before the third day clicked by the runner, then the street's walkers from the OK.
TEST(LevelStartRun, TheDayStartsAtTheLastOkAndItsWalkersCountFromThere) {
    TempFolder temp;
    std::string script;
    for (int ms = 3000; ms <= 9000; ms += 250) script += std::to_string(ms) + " state\n";
    const THeadlessRun run = RunLevel(
        kPacked, temp, "user",
        {"--episode", "2", "--level", "2", "--autoplay", "idle", "--trace", "--max-ms", "75000"}, script);
    EXPECT_EQ(run.Status, 0);
    // The states in order, each kept once.
    std::vector<std::string> seen;
    for (const std::string& line : run.Starting("state ")) {
        std::istringstream words(line);
        std::string state, ms, game, previous, top;
        words >> state >> ms >> game >> previous >> top;
        const std::string shown = game + " " + top;
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    }
    const std::vector<std::string> want{"Menu top=WBeforeLevel", "Menu top=WAboutCustomer",
                                        "GamePlay top=WGame"};
    ASSERT_GE(seen.size(), want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), seen.end() - static_cast<std::ptrdiff_t>(want.size())))
        << ::testing::PrintToString(seen);
    const std::vector<std::string> days = run.Starting("trace ");
    EXPECT_TRUE(std::any_of(days.begin(), days.end(), [](const std::string& Line) {
        return Line.find(" day-ms=0 day-start time-left=150000") != std::string::npos;
    }));
    // The first walker 1500 ms after the OK, the next every 5000 ms, each on the first frame of 16 ms
    // strictly after its time.
    std::vector<std::string> spawns;
    for (const std::string& event : DayEvents(run, 17000))
        if (event.find(" spawn ") != std::string::npos) spawns.push_back(event.substr(0, event.find(' ')));
    EXPECT_EQ(spawns,
              (std::vector<std::string>{"day-ms=1504", "day-ms=6512", "day-ms=11520", "day-ms=16528"}));
    // The clock counts down from the OK.
    const std::string result = run.Result();
    const std::size_t at = result.find(" day-ms=");
    ASSERT_NE(at, std::string::npos) << result;
    const std::int64_t dayMs =
        ParseInt64(result.substr(at + 8, result.find(' ', at + 1) - at - 8)).value_or(-1);
    EXPECT_NE(result.find(" time-left=" + std::to_string(150000 - dayMs) + " "), std::string::npos) << result;
    EXPECT_NE(result.find(" spawned="), std::string::npos) << result;
}

// The same day clicked through by a script 9 s later than the runner clicks: the day's events
// count from its own OK and come out the same.
TEST(LevelStartRun, AScriptsLaterClicksGiveTheSameDay) {
    TempFolder temp;
    const THeadlessRun runner =
        RunLevel(kPacked, temp, "runner",
                 {"--episode", "2", "--level", "2", "--autoplay", "idle", "--trace", "--max-ms", "35000"});
    // The before-level window at 150,80 with its OK at 190,380 (160 x 40); the new customer's window
    // at 200,110 with its OK at 120,320.
    const std::string script =
        "15000 move 420 480\n15000 down left 420 480\n15000 up left 420 480\n"
        "15500 move 400 450\n15500 down left 400 450\n15500 up left 400 450\n";
    const THeadlessRun scripted =
        RunLevel(kPacked, temp, "script",
                 {"--episode", "2", "--level", "2", "--start-only", "--trace", "--max-ms", "45000"}, script);
    EXPECT_EQ(runner.Status, 0);
    EXPECT_EQ(scripted.Status, 0);
    const std::vector<std::string> first = DayEvents(runner, 25000);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(DayEvents(scripted, 25000), first);
}

TEST(LevelStartRun, TheNewStationOfTheFirstDayIsShownZoomed) {
    TempFolder temp;
    const THeadlessRun run = RunLevel(kLoose, temp, "user",
                                      {"--episode", "2", "--level", "0", "--autoplay", "idle", "--max-ms",
                                       "20000", "--dump", "level-start"});
    EXPECT_EQ(run.Status, 0);
    // The second fitting room's picture is 150 high, the label 100.
    EXPECT_EQ(run.Value("WNewFeature_LFeaturePic"), "PictZoneBeforeLevel");
    EXPECT_EQ(run.Value("state"), "GamePlay");
    EXPECT_EQ(run.Value("top"), "WGame");
}

// A copy of the loose installation whose data file Name (under Data) is rewritten by Edit.
fs::path EditedInstallation(const TempFolder& Temp, const std::string& Folder, const std::string& Name,
                            const std::function<void(std::string&)>& Edit) {
    const fs::path copy = Temp.Path("copy");
    testing::CopyLooseInstallation(kLoose, copy, Folder);
    const std::string path = (copy / "GameFolder" / "Data" / Folder / Name).string();
    std::string text = ReadWholeFileText(path);
    Edit(text);
    WriteWholeFile(path, text);
    return copy;
}

TEST(LevelStartRunBadData, AShopWithoutAStreetDoorLetsTheWalkersPassBy) {
    TempFolder temp;
    const fs::path copy = EditedInstallation(temp, "XMLS_Levels", "Scene2.xml", [](std::string& Text) {
        const std::size_t door = Text.find("<Zone ID=\"92\" Type=\"OutSideIn\"");
        ASSERT_NE(door, std::string::npos);
        Text.erase(door, Text.find('\n', door) - door);
    });
    const THeadlessRun run = RunLevel(copy, temp, "user",
                                      {"--episode", "2", "--level", "1", "--autoplay", "idle", "--max-ms",
                                       "30000", "--dump", "level-start"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Value("rell").find(" walking=0 "), std::string::npos) << run.Value("rell");
    EXPECT_NE(run.Value("cleaner").find(" walking=0 "), std::string::npos) << run.Value("cleaner");
    EXPECT_NE(run.Result().find(" entered=0 "), std::string::npos) << run.Result();
    EXPECT_EQ(run.Result().find(" spawned=0 "), std::string::npos) << run.Result();
}

TEST(LevelStartRunBadData, NoHeroineInTheTypesIsToldAndTheDayStarts) {
    TempFolder temp;
    const fs::path copy = EditedInstallation(temp, "XMLS", "Pers.xml", [](std::string& Text) {
        const std::size_t from = Text.find("<Pers ID=\"Marwen\">");
        ASSERT_NE(from, std::string::npos);
        const std::size_t to = Text.find("</Pers>", from);
        Text.erase(from, to + 7 - from);
    });
    const THeadlessRun run = RunLevel(
        copy, temp, "user", {"--episode", "2", "--level", "1", "--start-only", "--dump", "level-start"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Log.find("TGame.StartLevel no person type Marwen for the heroine"), std::string::npos);
    EXPECT_EQ(run.Value("state"), "Menu");
    EXPECT_EQ(run.Value("top"), "WBeforeLevel");
}

}  // namespace
}  // namespace zel

#endif
