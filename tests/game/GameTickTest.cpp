// The working day's tick on the tiny shop: the lights, the level clock and its tutorial holds, the
// pause, and the effect lists the GamePlay tick updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/GameTick.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TShopFixture;

// Ticks a small shop whose day began at tick 10000, with the frame clock at 20000 and the system
// clock 16 ms ahead, then reads back the timers, trace lines and host calls. Two tests hand
// TickGame a tick directly; the other two go through TickTimerGamePlay, which takes its times from
// the host. The 16 ms gap lets a recorded call show which clock it was given.
class GameTick : public ::testing::Test {
protected:
    GameTick() {
        shop.Game.Timers.LevelStartTime = 10000;
        shop.Game.Tutorial.TutorialStep = kNoTutorial;
        shop.Host.Frame = 20000;
        shop.Host.System = 20016;
    }
    bool Called(const std::string& Line) const {
        return std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), Line) != shop.Host.Calls.end();
    }
    // Declared before the shop, so it is constructed first and destroyed last and the capture
    // spans the shop's whole life.
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
};

TEST_F(GameTick, ALightComesOnOnceItsTimeHasPassed) {
    TGameTimers& timers = shop.Game.Timers;
    timers.LightTimes[0] = 19984;  // passed
    timers.LightTimes[1] = 20000;  // due this very frame: not yet
    timers.LightTimes[2] = 0;      // none
    timers.LightTimes[3] = 30000;
    shop.Host.Tracing = true;
    TickGame(shop.Play(), 20000);
    EXPECT_EQ(timers.LightsOn[0], 1);
    EXPECT_EQ(timers.LightTimes[0], 0);
    EXPECT_EQ(timers.LightsOn[1], 0);
    EXPECT_EQ(timers.LightTimes[1], 20000);
    EXPECT_EQ(timers.LightsOn[2], 0);
    EXPECT_EQ(timers.LightsOn[3], 0);
    // One trace line proves that just one light was switched; its day-ms is the tick less
    // LevelStartTime, 20000 - 10000.
    EXPECT_EQ(shop.Host.TraceLines, (std::vector<std::string>{"trace 20000 day-ms=10000 light light=1"}));
}

TEST_F(GameTick, TheClockRunsOrStandsByTheTutorialStep) {
    struct TRow {
        std::int32_t Step;
        bool Held;
    };
    const std::vector<TRow> rows{{0, true},   {14, true},   {15, false},  {109, false},        {110, true},
                                 {112, true}, {113, false}, {122, true},  {124, false},        {125, true},
                                 {136, true}, {137, false}, {170, true},  {179, true},         {180, false},
                                 {700, true}, {719, true},  {720, false}, {kNoTutorial, false}};
    // The rows share one shop, so a running row after a held one passes only if TimeLeft is worked
    // out anew from the day's start: 180000 - (20000 - 10000) = 170000, whatever the previous row
    // left behind.
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Step);
        shop.Game.Tutorial.TutorialStep = row.Step;
        TickGame(shop.Play(), 20000);
        // The fixture's day is 180 s, started 10 s ago.
        EXPECT_EQ(shop.Game.Timers.TimeLeft, row.Held ? 180000 : 170000);
        EXPECT_EQ(ClockHeldByTutorial(row.Step), row.Held);
    }
}

TEST_F(GameTick, APausedDayDoesNothing) {
    shop.Game.Timers.Paused = 1;
    // A running tick would overwrite this 5 with 170000, so its survival shows the clock was not
    // touched.
    shop.Game.Timers.TimeLeft = 5;
    shop.Host.Calls.clear();
    TickTimerGamePlay(shop.Play());
    EXPECT_TRUE(shop.Host.Calls.empty());
    EXPECT_EQ(shop.Game.Timers.TimeLeft, 5);
}

TEST_F(GameTick, TheEffectListsFollowTheirClocks) {
    for (const char* list : {"Basic", "Coins", "High", "EffectListPara"}) shop.Host.EffectLists[list];
    shop.Game.Day.ParaEffectList = "EffectListPara";
    TickTimerGamePlay(shop.Play());
    EXPECT_TRUE(Called("Effect EffectListPara update tick 20000"));
    EXPECT_TRUE(Called("Effect Basic update tick 20000"));
    EXPECT_TRUE(Called("Effect Coins update tick 20016"));
    EXPECT_TRUE(Called("Effect High update tick 20016"));
    EXPECT_FALSE(Called("Effect Upper update tick 20016"));
    EXPECT_FALSE(Called("Effect Demo2 update tick 20016"));
    // Counted from the frame tick; the system tick 20016 would have given 169984.
    EXPECT_EQ(shop.Game.Timers.TimeLeft, 170000);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace zel
