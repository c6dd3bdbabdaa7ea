/*
 * Holds trace lines and described game state to exact texts, on TGame objects made fresh in each
 * test with a few fields set by hand. The trace tests move outward: first the text of one line,
 * then TraceEvent deciding whether a sink gets it, then the runner's sink writing lines to a file.
 * The describe tests ask DescribeGame for a topic and look its values up by name through ValueOf.
 * The tick is an argument of both calls, so expected times are plain differences from
 * LevelStartTime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameDescribe.h"
#include "game/play/GameTrace.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tools/headless/HeadlessTrace.h"

namespace zel {
namespace {

class TRecordingTrace final : public IGameTrace {
public:
    bool TraceOn() const override { return On; }
    // Records even while On is false, so an empty Lines proves that TraceEvent held the line back,
    // not this sink. The view is copied, as its text need not outlive the call.
    void TraceLine(std::string_view Line) override { Lines.emplace_back(Line); }
    bool On = true;
    std::vector<std::string> Lines;
};

TEST(GameTrace, TheLineCarriesTheTickTheDayTimeTheEventAndItsFields) {
    struct TCase {
        // Ticks are signed 32-bit here, so a start just before the wrap is negative: 4294967280
        // reads as -16, and 16 - (-16) gives the 32 ms of the last case.
        std::int32_t Start;
        std::int32_t Now;
        std::string Want;
    };
    const std::vector<TCase> cases{
        // No level has started: no day time.
        {0, 1000500, "trace 1000500 day-ms=- customer-in type=Lady zone=-"},
        {1000000, 1000500, "trace 1000500 day-ms=500 customer-in type=Lady zone=-"},
        // The tick counter wraps between the start and now.
        {-16, 16, "trace 16 day-ms=32 customer-in type=Lady zone=-"},
    };
    for (const TCase& c : cases) {
        TGame game;
        game.Timers.LevelStartTime = c.Start;
        // The empty zone must print as "-", so that a field keeps its key=value form without a
        // value.
        EXPECT_EQ(TraceLineText(c.Now, game, "customer-in", {{"type", "Lady"}, {"zone", ""}}), c.Want);
    }
    // With no fields the line ends at the event's name, with no space after it.
    TGame game;
    EXPECT_EQ(TraceLineText(7, game, "tick", {}), "trace 7 day-ms=- tick");
}

TEST(GameTrace, NothingGoesToASinkThatIsOffOrMissing) {
    TGame game;
    TRecordingTrace sink;
    sink.On = false;
    // An absent sink is as valid as one that is off; callers need no check of their own.
    TraceEvent(&sink, 10, game, "door-open");
    TraceEvent(nullptr, 10, game, "door-open");
    EXPECT_TRUE(sink.Lines.empty());
    sink.On = true;
    TraceEvent(&sink, 10, game, "door-open", {{"side", "left"}});
    EXPECT_EQ(sink.Lines, (std::vector<std::string>{"trace 10 day-ms=- door-open side=left"}));
}

TEST(GameTrace, TheRunnersSinkWritesWholeLinesToItsFile) {
    zel::testing::TempFolder folder;
    const std::string path = folder.Path("run.trace");
    {
        // The inner block destroys the sink before the file is read, so the check does not depend
        // on when lines are flushed.
        headless::THeadlessTrace sink(nullptr);
        EXPECT_FALSE(sink.TraceOn());
        ASSERT_TRUE(sink.OpenFile(path));
        EXPECT_TRUE(sink.TraceOn());
        sink.TraceLine("trace 1 day-ms=- a");
        sink.TraceLine("trace 2 day-ms=- b k=v");
    }
    EXPECT_EQ(ReadWholeFileText(path), "trace 1 day-ms=- a\ntrace 2 day-ms=- b k=v\n");
    headless::THeadlessTrace sink(nullptr);
    // The parent folder does not exist: OpenFile reports failure and does not make it.
    EXPECT_FALSE(sink.OpenFile(folder.Path("missing/run.trace")));
}

// The value of the line "Name value" of Lines; "?" when there is none.
std::string ValueOf(const std::vector<std::string>& Lines, const std::string& Name) {
    // The space added to Name keeps a longer name from matching: "day " does not start "day-ms 5".
    // A value may hold spaces, as "Ann Lee" does.
    for (const std::string& line : Lines)
        if (line.rfind(Name + " ", 0) == 0) return line.substr(Name.size() + 1);
    return "?";
}

TEST(GameDescribe, EveryTopicGivesNameValueLinesAndAnUnknownOneNothing) {
    TGame game;
    game.Shell.GameState = TGameState::Shop;
    // 24 has no state name, so its number is what the topic must print.
    game.Shell.PrevGameState = static_cast<TGameState>(24);
    game.Timers.LevelStartTime = 5000;
    game.Timers.TimeLeft = 90000;
    game.Progress.Player.Name = "Ann Lee";
    game.Progress.Player.Upgrades = {1, 0, 2};
    game.Progress.Player.TotalCoins = 1250;
    // The expected rand-seed comes from this scope, not from a field of the game.
    const TRandSeedScope seed(12345);

    for (const std::string_view topic : DescribeTopics()) {
        std::vector<std::string> lines;
        ASSERT_TRUE(DescribeGame(game, topic, 7500, lines)) << topic;
        EXPECT_FALSE(lines.empty()) << topic;
        std::vector<std::string> names;
        for (const std::string& line : lines) {
            const std::size_t space = line.find(' ');
            ASSERT_NE(space, std::string::npos) << line;
            // At least one character must follow the space, which is why an empty list such as
            // vitrine-upgrades prints "-".
            ASSERT_LT(space + 1, line.size()) << line;
            names.push_back(line.substr(0, space));
        }
        // A name stands once in its topic.
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        // Sorting brings equal names together for adjacent_find. A repeated name would hide its
        // second value from ValueOf, which stops at the first match.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << topic;
    }
    std::vector<std::string> object, clock, profile, none;
    DescribeGame(game, "game-object", 7500, object);
    DescribeGame(game, "clock", 7500, clock);
    DescribeGame(game, "profile", 7500, profile);
    EXPECT_EQ(ValueOf(object, "state"), "Shop");
    EXPECT_EQ(ValueOf(object, "prev-state"), "24");
    EXPECT_EQ(ValueOf(object, "rand-seed"), "12345");
    EXPECT_EQ(ValueOf(clock, "now"), "7500");
    // 7500 - 5000, the tick passed in less LevelStartTime.
    EXPECT_EQ(ValueOf(clock, "day-ms"), "2500");
    EXPECT_EQ(ValueOf(clock, "time-left"), "90000");
    EXPECT_EQ(ValueOf(profile, "name"), "Ann Lee");
    EXPECT_EQ(ValueOf(profile, "upgrades"), "1,0,2");
    EXPECT_EQ(ValueOf(profile, "vitrine-upgrades"), "-");
    EXPECT_EQ(ValueOf(profile, "total-coins"), "1250");
    // Topic names are matched by case. A refused topic leaves the list as it was, so one list
    // serves both calls.
    EXPECT_FALSE(DescribeGame(game, "Clock", 7500, none));
    EXPECT_FALSE(DescribeGame(game, "", 7500, none));
    EXPECT_TRUE(none.empty());
}

TEST(GameDescribe, TheSameGameIsDescribedTheSameAndAMovedClockOnlyInItsValues) {
    TGame game;
    std::vector<std::string> first, second, later;
    DescribeGame(game, "clock", 100, first);
    DescribeGame(game, "clock", 100, second);
    DescribeGame(game, "clock", 200, later);
    EXPECT_EQ(first, second);
    // The number of lines may not depend on the time; only values change.
    ASSERT_EQ(first.size(), later.size());
    EXPECT_EQ(ValueOf(first, "day-ms"), "-");
    EXPECT_EQ(ValueOf(later, "now"), "200");
}

}  // namespace
}  // namespace zel
