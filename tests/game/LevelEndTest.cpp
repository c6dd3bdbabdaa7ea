/*
 * Checks how a day ends: closing the shop, deciding between win and loss, opening the game-over or
 * result window, and running the counters in the result. CheckEndLevel is called again and again
 * like a frame's step; it reads the clocks, the money and the people, and leaves its decisions as
 * ticks that a later call compares with the time. The tests set this state in a fake shop and read
 * back the game's fields, the host's log of calls, its effects and its widget properties. The
 * result tests skip the waiting and create the window directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/GameCounters.h"
#include "game/play/LevelEnd.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

using testing::TShopFixture;

// Far from zero, because a GameOverTime of 0 means that no loss is pending.
constexpr TTick kStart = 1000000;

// Counts whole lines that are equal, not lines that contain the text: a sound with a start time is
// logged as "Sound GetDiplom at ..." and must be asked for with it.
std::size_t CountOf(const std::vector<std::string>& Lines, const std::string& Line) {
    return static_cast<std::size_t>(std::count(Lines.begin(), Lines.end(), Line));
}

// The tiny shop late in its day: the heroine inside, the clock run out, nobody in the shop; the
// goal 400, the extra goal 700.
class LevelEnd : public ::testing::Test {
protected:
    // 200 s into the day is well past the 30 s before which an empty closed shop does not lose.
    // With no money set, one Check from here both closes the shop and starts the loss.
    LevelEnd() {
        At(kStart + 200000);
        shop.Game.Timers.LevelStartTime = kStart;
        shop.Game.People.Rell.Graph = 1;
        shop.Game.Timers.TimeLeft = 0;
        shop.Host.EffectLists["High"];
        shop.Host.EffectLists["Coins"];
        shop.Host.Tracing = true;
    }
    void At(TTick Now) { shop.Host.Frame = shop.Host.System = Now; }
    void Money(std::int32_t Amount) { shop.Game.Progress.Player.LevelMoney = Amount; }
    void Check() { CheckEndLevel(shop.Play()); }
    std::size_t Calls(const std::string& Line) const { return CountOf(shop.Host.Calls, Line); }

    TShopFixture shop;
};

// The customer inside keeps the day from ending, so the close is the one trace line. The second
// Check proves that the closed shop is not closed again.
TEST_F(LevelEnd, TheRunOutClockClosesTheShopOnceWithItsSoundAndSign) {
    shop.Game.People.Persons.push_back(tPerson{});
    shop.Game.People.Persons[0].Graph = 1;
    Check();
    Check();
    EXPECT_EQ(shop.Game.Timers.ShopClosed, 1);
    EXPECT_EQ(Calls("Sound ShopClose"), 1u);
    ASSERT_NE(shop.Host.FindEffect("High", "efClosed.xml"), nullptr);
    EXPECT_EQ(shop.Host.FindEffect("High", "efClosed.xml")->Start, kStart + 200000);
    EXPECT_EQ(shop.Host.TraceLines.size(), 1u);
    EXPECT_NE(shop.Host.TraceLines[0].find(" close"), std::string::npos);
}

// Each half leaves one condition unmet while the other holds: first the clock has run out without
// the heroine, then she is inside with 1 ms left.
TEST_F(LevelEnd, TheShopDoesNotCloseWhileTheHeroineIsOutsideOrTimeIsLeft) {
    shop.Game.People.Rell.Graph = 0;
    Check();
    EXPECT_EQ(shop.Game.Timers.ShopClosed, 0);
    shop.Game.People.Rell.Graph = 1;
    shop.Game.Timers.TimeLeft = 1;
    Check();
    EXPECT_EQ(shop.Game.Timers.ShopClosed, 0);
}

// The goal counts as reached at exactly 400. The result is due 2000 ms after the check at kStart +
// 200000, and checking again neither repeats the sound nor starts over.
TEST_F(LevelEnd, RevenueEqualToTheGoalWinsAndTheResultComesTwoSecondsLater) {
    Money(400);
    Check();
    EXPECT_EQ(shop.Game.Timers.LevelComplete, 1);
    EXPECT_EQ(shop.Game.Timers.LevelCompleteTime, kStart + 202000);
    EXPECT_EQ(Calls("Sound LevelComplete"), 1u);
    Check();
    EXPECT_EQ(Calls("Sound LevelComplete"), 1u);
    EXPECT_NE(shop.Host.TraceLines.back().find("level-end won=1 expert=0"), std::string::npos);
}

// A person outside holds the day up only when walking in. The first Check waits for person 1, the
// second for person 0 inside, and the third finds both merely passing by.
TEST_F(LevelEnd, TheDayWaitsForEveryoneInsideOrOnTheWayIn) {
    Money(400);
    shop.Game.People.Persons.resize(2);
    shop.Game.People.Persons[0].Graph = 0;  // on the street, going by
    shop.Game.People.Persons[1].Graph = 0;
    shop.Game.People.Persons[1].Action = kActionEnter;
    Check();
    EXPECT_EQ(shop.Game.Timers.LevelComplete, 0);
    shop.Game.People.Persons[1].Action = 0;
    shop.Game.People.Persons[0].Graph = 1;
    Check();
    EXPECT_EQ(shop.Game.Timers.LevelComplete, 0);
    shop.Game.People.Persons[0].Graph = 0;
    Check();
    EXPECT_EQ(shop.Game.Timers.LevelComplete, 1);
}

// The limit is strict: at 30000 ms nothing happens, at 30001 the loss is set for 500 ms later,
// 30501. The revenue of 399 is one short of the goal.
TEST_F(LevelEnd, AClosedEmptyShopLosesOnlyThirtySecondsAfterTheStart) {
    Money(399);
    At(kStart + 30000);
    Check();
    EXPECT_EQ(shop.Game.Progress.GameOverTime, 0);
    At(kStart + 30001);
    Check();
    EXPECT_EQ(shop.Game.Progress.GameOverTime, kStart + 30501);
    EXPECT_NE(shop.Host.TraceLines.back().find("level-end won=0 expert=0"), std::string::npos);
}

TEST_F(LevelEnd, ASecondLoseEventChangesNothing) {
    // Naming a key creates its entry, which gives the fake host the labels that the lose event
    // fills in.
    shop.Host.WidgetProperties["WGameOver_LRevenueCount"];
    shop.Host.WidgetProperties["WGameOver_LGoalCount"];
    shop.Host.WidgetProperties["WGameOver_LExGoalCount"];
    Money(120);
    CreateLoseLevelEvent(shop.Play());
    At(kStart + 200100);
    // Taken as a new loss, this call would move the time to kStart + 200600 and play the sound
    // again.
    CreateLoseLevelEvent(shop.Play());
    EXPECT_EQ(Calls("Sound LevelFaled"), 1u);
    EXPECT_EQ(shop.Game.Progress.GameOverTime, kStart + 200500);
    EXPECT_EQ(shop.Host.WidgetProperties["WGameOver_LRevenueCount"]["Caption"], "120");
    EXPECT_EQ(shop.Host.WidgetProperties["WGameOver_LGoalCount"]["Caption"], "400");
    EXPECT_EQ(shop.Host.WidgetProperties["WGameOver_LExGoalCount"]["Caption"], "700");
}

// The loss at kStart + 200000 is due at 200500, and the window opens strictly after that tick.
// Opening it sets GameOverTime back to 0, so the next check finds nothing due.
TEST_F(LevelEnd, TheGameOverWindowOpensOnceItsTimeHasPassed) {
    Money(0);
    Check();
    shop.Game.Shell.GameState = TGameState::GamePlay;
    At(kStart + 200500);
    Check();
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::GamePlay);
    At(kStart + 200501);
    Check();
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Lose);
    EXPECT_EQ(shop.Game.Shell.PrevGameState, TGameState::GamePlay);
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WGameOver"}));
    EXPECT_EQ(shop.Game.Progress.GameOverTime, 0);
}

// The same empty shop without money loses at once in the normal mode; here the run-out clock
// neither closes it nor starts a loss.
TEST_F(LevelEnd, UltimateModeOnlyOpensADueGameOver) {
    shop.Game.Progress.UltimateMode = 1;
    Money(0);
    Check();
    EXPECT_EQ(shop.Game.Timers.ShopClosed, 0);
    EXPECT_EQ(shop.Game.Progress.GameOverTime, 0);
}

// Mark i stands for cup i + 1. The first two cups exclude each other: a second mark of 0 or more
// gives cup 2, otherwise a first mark of 0 or more gives cup 1, and -1 means not won. The other
// cups need a mark above 0. An empty list counts as all zeros and so gives cup 2.
TEST(LevelEndCups, TheTableOfMarks) {
    struct Case {
        TIntegers Marks;
        std::vector<std::int32_t> Cups;
    };
    for (const Case& c : {Case{{0, -1, 0, 0, 0, 0, 0, 0, 0}, {1}}, Case{{0, 0, 0, 0, 0, 0, 0, 0, 0}, {2}},
                          Case{{-1, -1, 0, 0, 0, 0, 0, 0, 0}, {}},
                          Case{{-1, 0, 1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 5, 6, 7, 8, 9}},
                          Case{{0, -1, 2, 0, 0, 1, 0, 0, 3}, {1, 3, 6, 9}}, Case{{}, {2}}})
        EXPECT_EQ(ShownCups(c.Marks), c.Cups);
}

// The row is centred on 410: nine cups reach four steps to each side, so the first is at 410 - 4 x
// 26 = 306 and the last at 410 + 104 = 514.
TEST(LevelEndCups, OneCupStandsAt410AndNineFrom306In26PixelSteps) {
    EXPECT_EQ(CupLeft(0, 1), 410);
    std::vector<std::int32_t> lefts;
    for (std::int32_t i = 0; i < 9; ++i) lefts.push_back(CupLeft(i, 9));
    EXPECT_EQ(lefts, (std::vector<std::int32_t>{306, 332, 358, 384, 410, 436, 462, 488, 514}));
}

// The result window of a won day at the frame and system tick kStart.
class LevelEndResult : public LevelEnd {
protected:
    // The base constructor has already set a late tick, so the clock is put back to kStart, from
    // which the times below are counted. Every label gets a Left of 10, the place a shaken counter
    // must return to.
    LevelEndResult() {
        At(kStart);
        const char* labels[] = {"LHappyCount", "LPleasedCount",    "LSullenCount", "LGoneCount",
                                "LMoneyCount", "LTotalMoneyCount", "BReplay",      "TFNoCaps",
                                "TFCaps",      "TFBoutique2"};
        for (const char* label : labels)
            shop.Host.WidgetProperties[std::string("WLevelComplete_") + label]["Left"] = "10";
        TPlayer& player = shop.Game.Progress.Player;
        player.CurrentEpisod = 2;
        player.CurrentLevel = 2;
        // The day's name is taken from this resource label. A text that differs from the widget's
        // name shows that the caption is copied and not built in.
        shop.Host.WidgetProperties["WResource_LWednesday"]["Caption"] = "Mittwoch";
        shop.Host.WidgetProperties["WLevelComplete_LDayCount"];
        player.CurrentCoins = 50;
        player.HappyCount = 4;
        player.Caps.assign(9, 0);
        shop.Game.Floor.CupMarks.assign(9, 0);
        shop.Game.Shell.GameState = TGameState::GamePlay;
    }
    std::string Property(const std::string& Widget, const std::string& Name) {
        return shop.Host.WidgetProperties["WLevelComplete_" + Widget][Name];
    }
    void Result() { CreateCompleteLevelEvent(shop.Play()); }
};

// Revenue equal to the extra goal of 700 is enough for the expert's result. The flash is found
// under its own name, efFlash_Ex, though its template is efVIPFlash.xml.
TEST_F(LevelEndResult, AnExpertDayShowsTheDiplomaAndNoReplay) {
    Money(700);
    Result();
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Complete);
    EXPECT_EQ(shop.Game.Shell.PrevGameState, TGameState::GamePlay);
    EXPECT_EQ(Property("BReplay", "Visible"), "False");
    EXPECT_NE(shop.Host.FindEffect("High", "efInvoiceExpert.xml"), nullptr);
    ASSERT_NE(shop.Host.FindEffect("High", "efFlash_Ex"), nullptr);
    EXPECT_EQ(shop.Host.FindEffect("High", "efFlash_Ex")->Template, "efVIPFlash.xml");
    EXPECT_EQ(shop.Host.FindEffect("High", "efFlash_Ex")->At, (TPoint{128, 126}));
    EXPECT_EQ(Calls("Sound GetDiplom at " + std::to_string(kStart + 1400)), 1u);
    EXPECT_EQ(Property("TFBoutique2", "Visible"), "True");
    // Level 2 is the Wednesday.
    EXPECT_EQ(Property("LDayCount", "Caption"), "Mittwoch");
    EXPECT_EQ(shop.Host.Modal.back(), "WLevelComplete");
}

TEST_F(LevelEndResult, BelowTheExtraGoalOffersReplay) {
    Money(699);
    Result();
    EXPECT_EQ(Property("BReplay", "Visible"), "True");
    EXPECT_EQ(shop.Host.FindEffect("High", "efInvoiceExpert.xml"), nullptr);
}

TEST_F(LevelEndResult, OneCupAtItsPlaceAndItsProfileCount) {
    Money(500);
    Result();
    // Mark 1 = 0: cup 2, counted in the profile by the window.
    EXPECT_EQ(shop.Game.Progress.Player.LevelCupCount, 1);
    EXPECT_EQ(shop.Game.Progress.CupAwards[0].Cup, 2);
    EXPECT_EQ(shop.Game.Progress.CupAwards[0].Left, 410);
    EXPECT_EQ(shop.Game.Progress.CupAwards[0].ShowTick, kStart + 1800);
    // A Cup of 0 marks the end of the awards in use.
    EXPECT_EQ(shop.Game.Progress.CupAwards[1].Cup, 0);
    EXPECT_EQ(shop.Game.Progress.Player.Caps[1], 1);
    EXPECT_EQ(shop.Game.Progress.Player.Caps[0], 0);
    EXPECT_EQ(Property("TFCaps", "Visible"), "True");
    // An empty value means that the window never set the property, so the other frame is left as
    // the content has it.
    EXPECT_EQ(Property("TFNoCaps", "Visible"), "");
}

// These marks give eight cups, 1 and 3 to 9, in slots 0 to 7. The last one appears at 1800 + 7 x
// 500 = 5300 ms.
TEST_F(LevelEndResult, NineCupsAreShownOneByOneEvery500Ms) {
    shop.Game.Floor.CupMarks = {0, -1, 1, 1, 1, 1, 1, 1, 1};
    Money(500);
    Result();
    const TCupAward* awards = shop.Game.Progress.CupAwards;
    EXPECT_EQ(awards[0].Cup, 1);
    EXPECT_EQ(awards[7].Cup, 9);
    EXPECT_EQ(awards[8].Cup, 0);
    EXPECT_EQ(awards[7].ShowTick, kStart + 1800 + 7 * 500);
    EXPECT_EQ(shop.Game.Progress.Player.Caps[0], 1);
}

TEST_F(LevelEndResult, NoCupShowsTheNoCupsFrame) {
    shop.Game.Floor.CupMarks = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    Money(500);
    Result();
    EXPECT_EQ(shop.Game.Progress.Player.LevelCupCount, 0);
    EXPECT_EQ(Property("TFNoCaps", "Visible"), "True");
    EXPECT_EQ(Property("TFCaps", "Visible"), "");
}

// The total starts from the 50 coins already owned and ends at 50 + 300 = 350. At 2200 ms the
// money is halfway, 150, and the total with it, 50 + 150 = 200. The happy count is over by then,
// so its label is back at its Left of 10.
TEST_F(LevelEndResult, TheCountersRunFromTheirStartsAndEndOnTheirNumbers) {
    Money(300);
    Result();
    EXPECT_EQ(Property("LHappyCount", "Caption"), "0");
    EXPECT_EQ(Property("LTotalMoneyCount", "Caption"), "50");
    // 250 ms into the happy count of 4 over 500 ms: 2; the money has not started.
    TickInterfaceElement(shop.Play(), kStart + 250);
    EXPECT_EQ(Property("LHappyCount", "Caption"), "2");
    EXPECT_EQ(Property("LMoneyCount", "Caption"), "0");
    TickInterfaceElement(shop.Play(), kStart + 2200);
    EXPECT_EQ(Property("LHappyCount", "Caption"), "4");
    EXPECT_EQ(Property("LHappyCount", "Left"), "10");
    EXPECT_EQ(Property("LMoneyCount", "Caption"), "150");
    EXPECT_EQ(Property("LTotalMoneyCount", "Caption"), "200");
    TickInterfaceElement(shop.Play(), kStart + 2700);
    EXPECT_EQ(Property("LMoneyCount", "Caption"), "300");
    EXPECT_EQ(Property("LTotalMoneyCount", "Caption"), "350");
    EXPECT_EQ(Property("LMoneyCount", "Left"), "10");
}

// With nothing to count, the first tick after the start finishes the counter, although its 500 ms
// have hardly begun. The element stays in the list and is merely inactive.
TEST(LevelEndCounters, AFromToTheSameShowsAtOnceWithoutSoundOrShake) {
    TShopFixture shop;
    shop.Host.WidgetProperties["L"]["Left"] = "7";
    AddTickElement(shop.Play(), "L", 0, 0, 500, 100, 100, "", "Click", "");
    shop.Host.Calls.clear();
    TickInterfaceElement(shop.Play(), 101);
    EXPECT_EQ(shop.Host.WidgetProperties["L"]["Caption"], "0");
    for (const std::string& line : shop.Host.Calls) EXPECT_EQ(line.find("Sound"), std::string::npos) << line;
    EXPECT_EQ(shop.Host.WidgetProperties["L"]["Left"], "7");
    EXPECT_EQ(shop.Game.Shell.TickElements[0].Active, 0);
}

// The count runs from 1000 to 1500. Without the 100 ms interval, each of the 31 frames from 1016
// to 1496 could play the sound. The shake moves Left by at most 2 pixels around 100.
TEST(LevelEndCounters, TheTickSoundPlaysAtMostEveryIntervalAndTheLabelShakes) {
    TShopFixture shop;
    shop.Host.WidgetProperties["L"]["Left"] = "100";
    shop.Host.WidgetProperties["L"]["Top"] = "200";
    AddTickElement(shop.Play(), "L", 0, 100, 500, 1000, 100, "", "Click", "");
    std::int32_t sounds = 0;
    for (TTick now = 1016; now < 1500; now += 16) {
        shop.Host.Calls.clear();
        TickInterfaceElement(shop.Play(), now);
        sounds += static_cast<std::int32_t>(CountOf(shop.Host.Calls, "Sound Click"));
        const std::int32_t left = StrToIntVal(shop.Host.WidgetProperties["L"]["Left"]);
        EXPECT_GE(left, 98);
        EXPECT_LE(left, 102);
    }
    // The first at 1016, then one per 100 ms: 1132, 1248, 1364, 1480.
    EXPECT_EQ(sounds, 5);
    // The final tick shows the exact end value and puts the label back where it stood before the
    // shaking.
    TickInterfaceElement(shop.Play(), 1500);
    EXPECT_EQ(shop.Host.WidgetProperties["L"]["Caption"], "100");
    EXPECT_EQ(shop.Host.WidgetProperties["L"]["Left"], "100");
    EXPECT_EQ(shop.Host.WidgetProperties["L"]["Top"], "200");
}

TEST(LevelEndCounters, ALongCountOverALongTimeStaysRight) {
    TShopFixture shop;
    shop.Host.WidgetProperties["L"];
    // 3,000,000 x 1,000,000 overflows 32 bits.
    AddTickElement(shop.Play(), "L", 0, 3000000, 2000000, 1, 100, "", "", "");
    // The count started at tick 1, so half of its 2000000 ms have passed and half of 3000000 is
    // due.
    TickInterfaceElement(shop.Play(), 1000001);
    EXPECT_EQ(shop.Host.WidgetProperties["L"]["Caption"], "1500000");
}

// The label was never given an entry in the host's widgets. The log is captured before the call so
// that its one error can be read, and no element is added that a later tick would try to update.
TEST(LevelEndCounters, AMissingLabelIsAnErrorAndNoCounter) {
    testing::CapturedLog log;
    TShopFixture shop;
    AddTickElement(shop.Play(), "WLevelComplete_LNone", 0, 5, 500, 1, 100, "", "", "");
    EXPECT_TRUE(shop.Game.Shell.TickElements.empty());
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AddTickElement not found WLevelComplete_LNone"), std::string::npos);
}

}  // namespace
}  // namespace zel
