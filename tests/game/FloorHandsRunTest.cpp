// The player's hands on the second boutique's third day, played by the headless runner with the
// fixture profile (it owns the booth 21, the footwear station 31 and, in a copy that has it, the
// third booth 22; it holds three coupons): a double and a triple combo, a pair over
// the last free booth, the right button's cancel while the heroine walks, and the greedy bot. Two
// runs of one installation give the same trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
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

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;
const fs::path kFloor = fs::path(ZEL_FIXTURES_DIR) / "game" / "floor";
// The customers' heart cap on this day: their types' three hearts, no vitrine bonus.
constexpr int kHeartCap = 3;

// A run's trace, read by event.
struct TFloorRun : testing::THeadlessRun {
    // The trace lines of Event, without their tick and day time.
    std::vector<std::string> Events(const std::string& Event) const {
        std::vector<std::string> found;
        for (const std::string& line : Trace())
            if (line.rfind(Event + " ", 0) == 0) found.push_back(line);
        return found;
    }
    // Every trace line without its tick and day time, in order.
    std::vector<std::string> Trace() const {
        std::vector<std::string> found;
        for (const std::string& line : Starting("trace "))
            found.push_back(line.substr(line.find(' ', line.find("day-ms=")) + 1));
        return found;
    }
    // The position of the first trace line that holds Text, or the number of lines.
    std::size_t Where(const std::string& Text) const {
        const std::vector<std::string> trace = Trace();
        const auto it = std::find_if(trace.begin(), trace.end(),
                                     [&](const std::string& L) { return L.find(Text) != std::string::npos; });
        return static_cast<std::size_t>(it - trace.begin());
    }
};

// The runner of the installation Root on the day with the fixture profile, the script Script (a
// file of the fixture folder or a whole path, or none) and the extra arguments Extra.
TFloorRun RunFloor(const fs::path& Root, const std::string& Script, const std::vector<std::string>& Extra,
                   int MaxMs) {
    TempFolder temp;
    const fs::path prefs = temp.Dir() / "user";
    fs::create_directories(prefs);
    fs::copy_file(kFloor / "Players.dat", prefs / "Players.dat");
    std::vector<std::string> args{"--seed",  "42",       "--episode",          "2", "--level", "2",
                                  "--trace", "--max-ms", std::to_string(MaxMs)};
    if (!Script.empty()) {
        args.push_back("--script");
        args.push_back(fs::path(Script).is_absolute() ? Script : (kFloor / Script).string());
    }
    args.insert(args.end(), Extra.begin(), Extra.end());
    TFloorRun run;
    static_cast<testing::THeadlessRun&>(run) =
        testing::RunInstallation(Root, prefs.string(), args, temp.Path("out.txt"), temp.Path("err.txt"));
    return run;
}

// The hearts of customer Pers just before the trace line At: 3 at the start, then its last
// "heart" line.
int HeartsBefore(const TFloorRun& Run, const std::string& Pers, std::size_t At) {
    int hearts = kHeartCap;
    const std::vector<std::string> trace = Run.Trace();
    for (std::size_t i = 0; i < At && i < trace.size(); ++i)
        if (trace[i].rfind("heart pers=" + Pers + " hearts=", 0) == 0)
            hearts = std::stoi(trace[i].substr(trace[i].rfind('=') + 1));
    return hearts;
}

std::string Hearts(int Before) {
    return std::to_string(Before) + "->" + std::to_string(std::min(Before + 1, kHeartCap));
}

TEST(FloorHandsRun, TwoBoothCustomersPutDownWithOnePressAreADoubleCombo) {
    const TFloorRun packed = RunFloor(kPacked, "combo2.txt", {}, 47000);
    EXPECT_EQ(RunFloor(kPacked, "combo2.txt", {}, 47000).Trace(), packed.Trace());
    EXPECT_EQ(packed.Events("pick"), (std::vector<std::string>{"pick pers=0", "pick pers=2"}));
    const std::vector<std::string> drops = packed.Events("drop");
    ASSERT_EQ(drops.size(), 2u);
    // The first on the booth pressed, the second on the next free booth; a heart more each, capped.
    const std::size_t at = packed.Where("drop pers=0");
    EXPECT_EQ(drops[0], "drop pers=0 zone=11 hearts=" + Hearts(HeartsBefore(packed, "0", at)));
    EXPECT_EQ(drops[1], "drop pers=2 zone=21 hearts=" + Hearts(HeartsBefore(packed, "2", at)));
    EXPECT_EQ(packed.Events("combo"), std::vector<std::string>{"combo size=2"});
    EXPECT_NE(packed.Result().find(" combo2=1 combo3=0 "), std::string::npos) << packed.Result();
    // The profile's double-combo cup count (2 in the fixture) has grown by one.
    EXPECT_TRUE(packed.Has("caps 0,0,0,0,0,3,3,0,0")) << packed.Log;
    EXPECT_EQ(packed.Log.find("ERROR"), std::string::npos) << packed.Log;
}

// A loose copy whose second boutique has the fixture's third booth after the booth 21.
fs::path CopyWithThirdBooth(const TempFolder& Temp) {
    const fs::path copy = Temp.Dir() / "install";
    testing::CopyLooseInstallation(kLoose, copy, "XMLS_Levels");
    const fs::path scene = copy / "GameFolder" / "Data" / "XMLS_Levels" / "Scene2.xml";
    std::string text = ReadWholeFileText(scene.string());
    const std::size_t booth = text.find("<Zone ID=\"21\"");
    EXPECT_NE(booth, std::string::npos);
    text.insert(text.find('\n', booth) + 1, ReadWholeFileText((kFloor / "Scene2-third-booth.xml").string()));
    WriteWholeFile(scene.string(), text);
    return copy;
}

TEST(FloorHandsRun, ThreeBoothCustomersPutDownWithOnePressAreATripleCombo) {
    TempFolder temp;
    const fs::path copy = CopyWithThirdBooth(temp);
    const TFloorRun run = RunFloor(copy, "combo3.txt", {}, 78000);
    EXPECT_EQ(RunFloor(copy, "combo3.txt", {}, 78000).Trace(), run.Trace());
    EXPECT_EQ(run.Events("discount").size(), 2u);
    const std::vector<std::string> picks = run.Events("pick");
    ASSERT_EQ(picks.size(), 4u);
    const std::size_t at = run.Where("drop pers=0 ");
    // The first two gain two hearts each, the third two, each capped; on the three booths in order.
    const auto twoMore = [&](const std::string& Pers) {
        const int before = HeartsBefore(run, Pers, at);
        return std::to_string(before) + "->" + std::to_string(std::min(before + 2, kHeartCap));
    };
    EXPECT_EQ(run.Events("drop"), (std::vector<std::string>{"drop pers=1 zone=13 hearts=3->3",
                                                            "drop pers=0 zone=11 hearts=" + twoMore("0"),
                                                            "drop pers=2 zone=21 hearts=" + twoMore("2"),
                                                            "drop pers=3 zone=22 hearts=" + twoMore("3")}));
    EXPECT_EQ(run.Events("combo"), std::vector<std::string>{"combo size=3"});
    EXPECT_NE(run.Result().find(" combo2=0 combo3=1 discounts=2"), std::string::npos) << run.Result();
    // The profile's triple-combo cup count (3 in the fixture) has grown by one.
    EXPECT_TRUE(run.Has("caps 0,0,0,0,0,2,4,0,0"));
}

TEST(FloorHandsRun, PressesBeforeTheWindowBeforeTheDayIsClosedDoNothing) {
    TempFolder temp;
    // The window before the day is on top from the level start (4.7 s) until its OK (5.7 s).
    WriteWholeFile(temp.Path("early.txt"),
                   "5000 move 80 420\n5016 down left 80 420\n5032 up left 80 420\n"
                   "5100 move 700 100\n5116 down right 700 100\n5132 up right 700 100\n"
                   "5200 state\n");
    const TFloorRun run = RunFloor(kPacked, temp.Path("early.txt"), {}, 9000);
    EXPECT_NE(run.Line("state 5200 ").find(" top=WBeforeLevel "), std::string::npos) << run.Line("state ");
    for (const char* event : {"pick", "queue", "putback", "cancel", "discount"})
        EXPECT_TRUE(run.Events(event).empty()) << event;
    EXPECT_EQ(run.Log.find("ERROR"), std::string::npos) << run.Log;
}

TEST(FloorHandsRun, WithoutTheMarkEffectTheCombosTraceIsTheSameAndTheEffectEngineWarns) {
    TempFolder temp;
    const fs::path copy = temp.Dir() / "install";
    testing::CopyLooseInstallation(kLoose, copy, "Effects");
    fs::remove(copy / "GameFolder" / "Data" / "Effects" / "efSparkleFrame.xml");
    const TFloorRun whole = RunFloor(kLoose, "combo2.txt", {}, 47000);
    const TFloorRun without = RunFloor(copy, "combo2.txt", {}, 47000);
    EXPECT_EQ(without.Trace(), whole.Trace());
    EXPECT_NE(without.Log.find("efSparkleFrame"), std::string::npos);
    EXPECT_EQ(whole.Log.find("efSparkleFrame.xml"), std::string::npos);
}

TEST(FloorHandsRun, APairOverTheLastFreeBoothGoesBackWhole) {
    const TFloorRun run = RunFloor(kPacked, "pair-back.txt", {}, 59500);
    const std::vector<std::string> picks = run.Events("pick");
    ASSERT_EQ(picks.size(), 3u);
    // The third press picked a pair: both go back, and nobody more is put down.
    EXPECT_EQ(run.Events("putback").size(), 2u);
    EXPECT_EQ(run.Events("drop").size(), 2u);
    const std::size_t pick = run.Where(picks[2]);
    EXPECT_LT(pick, run.Where("putback"));
    EXPECT_EQ(run.Events("combo"), std::vector<std::string>{});
}

TEST(FloorHandsRun, TheRightButtonEmptiesTheQueueWhileTheHeroineWalksAndPutsTheCarriedBack) {
    const TFloorRun run = RunFloor(kPacked, "cancel.txt", {}, 62000);
    EXPECT_EQ(run.Events("queue"),
              (std::vector<std::string>{"queue zone=11", "queue zone=13", "queue zone=21"}));
    EXPECT_EQ(run.Events("cancel"), std::vector<std::string>{"cancel left=0"});
    const std::size_t cancel = run.Where("cancel left=0");
    EXPECT_LT(run.Where("job zone=11 action=3"), cancel);
    EXPECT_LT(run.Where("putback"), cancel);
    // Her walk to the first station goes on: she arrives after the cancel and serves its customer.
    EXPECT_GT(run.Where("walk-end pers=rell node=1 zone=11 action=3"), cancel);
    EXPECT_GT(run.Where("select-due pers=0 zone="), cancel);
    EXPECT_LT(run.Where("select-due pers=0 zone="), run.Trace().size());
    EXPECT_EQ(run.Events("job").size(), 1u);
}

TEST(FloorHandsRun, TheGreedyBotPicksDropsAndQueuesTheSameWayTwiceAndIdleEarnsNothing) {
    const std::vector<std::string> greedy{"--autoplay", "greedy"};
    const TFloorRun first = RunFloor(kPacked, "", greedy, 40000);
    const TFloorRun second = RunFloor(kPacked, "", greedy, 40000);
    EXPECT_EQ(first.Trace(), second.Trace());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_FALSE(first.Events("pick").empty());
    EXPECT_FALSE(first.Events("drop").empty());
    EXPECT_FALSE(first.Events("queue").empty());
    // Every drop follows its pick, every queued station has a customer put down on it.
    EXPECT_LT(first.Where("pick"), first.Where("drop"));
    for (const std::string& queue : first.Events("queue")) {
        const std::string zone = queue.substr(queue.find('=') + 1);
        EXPECT_LT(first.Where("zone=" + zone + " hearts="), first.Where(queue)) << queue;
    }
    const std::string result = first.Result();
    for (const char* key :
         {" goal=300 ", " happy=", " pleased=", " sullen=", " combo2=", " combo3=", " discounts="})
        EXPECT_NE(result.find(key), std::string::npos) << result << " lacks " << key;
    const TFloorRun idle = RunFloor(kPacked, "", {"--autoplay", "idle"}, 40000);
    EXPECT_NE(idle.Result().find(" revenue=0 "), std::string::npos) << idle.Result();
    EXPECT_TRUE(idle.Events("pick").empty());
}

// The number after "Key=" in Line, 0 when there is none.
std::int64_t Field(const std::string& Line, const std::string& Key) {
    const std::size_t at = Line.find(" " + Key + "=");
    if (at == std::string::npos) return 0;
    const std::size_t from = at + Key.size() + 2;
    return ParseInt64(Line.substr(from, Line.find(' ', from) - from)).value_or(0);
}

// The greedy bot wins the day once the services' choice windows answer: until then every service
// but make-up waits for its window and the day earns nothing. The day's 150 s and 60 s more.
TEST(FloorHandsRun, DISABLED_TheGreedyBotEarnsTheGoalWithinTheDay) {
    const std::vector<std::string> greedy{"--autoplay", "greedy"};
    const TFloorRun run = RunFloor(kPacked, "", greedy, 210000);
    EXPECT_EQ(RunFloor(kPacked, "", greedy, 210000).Trace(), run.Trace());
    const std::string result = run.Result();
    EXPECT_GE(Field(result, "revenue"), Field(result, "goal")) << result;
    ASSERT_EQ(run.Events("goal").size(), 1u);
    std::int64_t paid = 0;
    for (const std::string& pay : run.Events("pay")) paid += Field(pay, "bill") + Field(pay, "tip");
    EXPECT_EQ(paid, Field(result, "revenue"));
    EXPECT_EQ(Field(result, "served"),
              Field(result, "happy") + Field(result, "pleased") + Field(result, "sullen"));
    std::int64_t pairs = 0, triples = 0;
    for (const std::string& combo : run.Events("combo")) (Field(combo, "size") == 3 ? triples : pairs) += 1;
    EXPECT_EQ(Field(result, "combo2"), pairs);
    EXPECT_EQ(Field(result, "combo3"), triples);
}

}  // namespace
}  // namespace zel

#endif
