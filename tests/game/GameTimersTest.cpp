// The pause of game time, driven through the recording host: each case pauses at one tick,
// resumes at a later one and compares the stamp and the host calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/GameTimers.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FakeGameHost.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TFakeGameHost;

// Each case builds a new game and host, writes a stamp, stops the timers at one system tick and
// resumes them at another. StopTimers keeps the tick of the pause in PauseStart, and ReInitTimers
// moves the stamps by the time since then, according to each stamp's rule. The first test covers
// the rules with a fixed pause of 250 ms; the second covers the 32-bit wrap on a single stamp.
constexpr TTick kStart = 2000000;
constexpr TTick kSpan = 250;

// One row per rule of the pause shift: armed stamps move by the pause, the rest keep their value
// unless the stamp always moves.
TEST(GameTimers, ReInitTimersShiftsEachStampByItsRule) {
    TCapturedLogIn<TZelUIRuntime> log;
    struct TRow {
        const char* Name;
        // Returns a reference, so the same accessor writes Before into the game and later reads
        // the result.
        std::function<TTick&(TGame&)> Stamp;
        std::function<void(TGame&)> Prepare;
        TTick Before;
        TTick After;
    };
    const auto none = [](TGame&) {};
    // Sets every flag the conditional rows depend on, for all three walkers and for the service,
    // so one preparation serves them all. It needs Persons[0] to exist already.
    const auto walking = [](TGame& G) {
        G.People.Rell.Walking = 1;
        G.People.CharLady.Walking = 1;
        G.People.Persons[0].Walking = 1;
        G.People.Persons[0].InService = 1;
    };
    // The explicit return type is required: without it the lambda would return a copy, which
    // cannot bind to TTick&.
    const auto rell = [](TGame& G) -> TTick& { return G.People.Rell.WalkStart; };
    const auto customer = [](TGame& G) -> TTick& { return G.People.Persons[0].WalkStart; };
    // The values at or below 0 tell the rules apart. An unconditional stamp moves from 0 to 250
    // and from -5 to 245, while one that must be armed stays at 0 or -3. Walking stamps differ as
    // well: the heroine's 0 stays 0, but a walking customer's 0 becomes 250.
    const std::vector<TRow> rows{
        // always
        {"LevelStartTime", [](TGame& G) -> TTick& { return G.Timers.LevelStartTime; }, none, 0, kSpan},
        {"AutoHintStart", [](TGame& G) -> TTick& { return G.Tutorial.AutoHintStart; }, none, -5, -5 + kSpan},
        {"AddPictures.To", [](TGame& G) -> TTick& { return G.Progress.AddPictures[0].To; }, none, 0, kSpan},
        {"ShowSchedule.Due", [](TGame& G) -> TTick& { return G.Choice.ShowSchedule[0].Due; }, none, 0, kSpan},
        {"CarouselStart", [](TGame& G) -> TTick& { return G.Choice.CarouselStart; }, none, 0, kSpan},
        // when positive
        {"MapStartTime armed", [](TGame& G) -> TTick& { return G.Progress.MapStartTime; }, none, 900,
         900 + kSpan},
        {"MapStartTime none", [](TGame& G) -> TTick& { return G.Progress.MapStartTime; }, none, 0, 0},
        {"DemoRecordStart below 0", [](TGame& G) -> TTick& { return G.Demo.DemoRecordStart; }, none, -3, -3},
        {"TrailerStart", [](TGame& G) -> TTick& { return G.Shell.TrailerStart; }, none, 10, 10 + kSpan},
        {"HintTime none", [](TGame& G) -> TTick& { return G.Tutorial.HintTime; }, none, 0, 0},
        {"DoorCloseTick", [](TGame& G) -> TTick& { return G.Floor.DoorCloseTick; }, none, 7, 7 + kSpan},
        {"PaketTimes", [](TGame& G) -> TTick& { return G.Scene.Zones[0].PaketTimes[0]; }, none, 7, 7 + kSpan},
        {"customer PatienceTick none", [](TGame& G) -> TTick& { return G.People.Persons[0].PatienceTick; },
         none, 0, 0},
        {"customer ServiceStart in service",
         [](TGame& G) -> TTick& { return G.People.Persons[0].ServiceStart; }, walking, 40, 40 + kSpan},
        {"customer ServiceStart not in service",
         [](TGame& G) -> TTick& { return G.People.Persons[0].ServiceStart; }, none, 40, 40},
        // only when walking
        {"heroine walking", rell, walking, 60, 60 + kSpan},
        {"heroine standing", rell, none, 60, 60},
        {"heroine walking, none", rell, walking, 0, 0},
        {"customer walking, no sign test", customer, walking, 0, kSpan},
        {"customer standing", customer, none, 60, 60},
        {"cleaner walking", [](TGame& G) -> TTick& { return G.People.CharLady.WalkStart; }, walking, 5,
         5 + kSpan},
        // never
        {"FadeInStart", [](TGame& G) -> TTick& { return G.Timers.FadeInStart; }, none, 30, 30},
        {"SelectTime", [](TGame& G) -> TTick& { return G.Floor.SelectTime; }, none, 30, 30},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TGame game;
        TFakeGameHost host;
        const TPlay play{game, host};
        // The accessors and the walking preparation index element 0, so these lists must be filled
        // before either runs.
        game.Progress.AddPictures.resize(1);
        game.Choice.ShowSchedule.resize(1);
        game.People.Persons.resize(1);
        game.Scene.Zones.resize(1);
        game.Scene.Zones[0].PaketTimes = {0};
        row.Prepare(game);
        row.Stamp(game) = row.Before;
        host.System = kStart;
        StopTimers(play);
        // The second stop comes 250 ms after the first. Had it replaced PauseStart, the resume at
        // this same tick would find a pause of 0 ms and shift nothing.
        host.System = kStart + kSpan;
        StopTimers(play);  // a second stop changes nothing
        ReInitTimers(play);
        EXPECT_EQ(row.Stamp(game), row.After);
        EXPECT_EQ(game.Timers.Paused, 0);
        // Shifting again here would add a second 250 ms to the armed stamps, for example 900 to
        // 1400 instead of 1150.
        ReInitTimers(play);  // not paused: nothing moves
        EXPECT_EQ(row.Stamp(game), row.After);
        // The system tick is read once by the first stop and once by the resume, nothing else.
        EXPECT_EQ(host.Calls, (std::vector<std::string>{"Time system 2000000", "Time system 2000250"}));
    }
    // The capture spans all rows, so an error logged in any of them fails here.
    EXPECT_TRUE(log.Errors().empty());
}

// The pause and the stamps wrap with the 32-bit tick counter.
TEST(GameTimers, APauseAcrossTheCounterWrapShiftsByItsLength) {
    struct TCase {
        const char* Name;
        TTick PauseAt;
        TTick ResumeAt;
        TTick Stamp;
        TTick Shifted;
    };
    constexpr TTick kTop = 2147483647;
    constexpr TTick kBottom = -2147483647 - 1;
    // In the first case the pause takes 99 steps to kTop, one to kBottom and 150 more, 250 in all.
    // In the second the stamp needs 9 steps to kTop and one to kBottom, leaving 90 of the 100.
    // That pause also begins at tick 0 and still shifts, so a PauseStart of 0 must count as a
    // valid start.
    for (const TCase& c : {TCase{"the counter wraps during the pause", kTop - 99, kBottom + 150, 1000, 1250},
                           TCase{"the stamp wraps", 0, 100, kTop - 9, kBottom + 90},
                           TCase{"no time passed", 500, 500, 700, 700}}) {
        SCOPED_TRACE(c.Name);
        TGame game;
        TFakeGameHost host;
        const TPlay play{game, host};
        game.Floor.LastEntryTick = c.Stamp;
        host.System = c.PauseAt;
        StopTimers(play);
        // Checked between stop and resume, to pin down the start from which the shift is measured.
        EXPECT_EQ(game.Timers.PauseStart, c.PauseAt);
        host.System = c.ResumeAt;
        ReInitTimers(play);
        EXPECT_EQ(game.Floor.LastEntryTick, c.Shifted);
    }
}

}  // namespace
}  // namespace zel
