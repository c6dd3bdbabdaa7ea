// The game tick's steps on the tiny shop: the windows that fall due wait for the shop floor, the
// tutorial's triggers, the extra goal's waiting effect, the drag cursor and the ambient effects.
#include "game/play/GameTickSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::HasLine;
using testing::TCapturedLogIn;
using testing::TFakeEffect;
using testing::TShopFixture;

// The shop floor on top, two customers, the day started at 10000, the frame at 12000.
class TTickShop : public TShopFixture {
public:
    TTickShop() {
        ForgetCallsToComeHints();
        Host.Frame = 12000;
        Host.System = 12000;
        Host.Modal = {"WGame"};
        for (const char* list : {"Coins", "High", "Basic"}) Host.EffectLists[list];
        Game.Timers.LevelStartTime = 10000;
        Game.Tutorial.TutorialStep = kNoTutorial;
        Game.People.Persons = {testing::MakeWalker(11000), testing::MakeWaiting(11000)};
        Game.People.Persons[0].PictureHeight = 151;
    }
};

std::size_t CountOf(const std::vector<std::string>& Lines, const std::string& Line) {
    return static_cast<std::size_t>(std::count(Lines.begin(), Lines.end(), Line));
}

// A due choice window waits while another window is on top or a customer is carried, and opens at
// the first tick without either; a stamp not yet passed waits too.
TEST(GameTickSteps, TheChoiceWindowWaitsForTheShopFloor) {
    TCapturedLogIn<TZelUIRuntime> log;
    TTickShop shop;
    shop.Host.Tracing = true;
    TGameFloor& floor = shop.Game.Floor;
    floor.SelectTime = 12000;
    floor.SelectPerson = 1;
    floor.SelectZone = 1;
    TickSelectWindow(shop.Play(), 12000);  // not before Now
    EXPECT_EQ(floor.SelectTime, 12000);
    shop.Host.Modal = {"WGame", "WGameMenu"};
    TickSelectWindow(shop.Play(), 12016);
    EXPECT_EQ(floor.SelectTime, 12000);
    shop.Host.Modal = {"WGame"};
    shop.Game.Carrying.DragPers1 = 0;
    TickSelectWindow(shop.Play(), 12032);
    EXPECT_EQ(floor.SelectTime, 12000);
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::GamePlay);
    shop.Game.Carrying.DragPers1 = -1;
    TickSelectWindow(shop.Play(), 12048);
    EXPECT_EQ(floor.SelectTime, -1);
    // The opening ran: the tiny shop's catalogue is empty, so the booth's window opens empty.
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Select);
    EXPECT_EQ(shop.Host.Modal.back(), "WSelectOutfits");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(HasLine(log.Hints(), "TGame.WSelectRole_BSelect_MouseUp - not there yet"));
    EXPECT_EQ(
        shop.Host.TraceLines,
        (std::vector<std::string>{"trace 12048 day-ms=2048 select-due pers=1 zone=1",
                                  "trace 12000 day-ms=2000 select-open window=WSelectOutfits pers=1 zone=1 "
                                  "partner=-1 variant=0 shown=- wanted=- score=0"}));
    // Once opened it is not opened again.
    TickSelectWindow(shop.Play(), 12064);
    EXPECT_EQ(shop.Host.TraceLines.size(), 2u);
}

// A make-up station takes the role result with button -1 at once.
TEST(GameTickSteps, AMakeUpStationTakesTheRoleResultAtOnce) {
    TCapturedLogIn<TZelUIRuntime> log;
    TTickShop shop;
    shop.Game.Scene.Zones[2].ZoneType = ztMakeUp;
    shop.Game.Floor.SelectTime = 11000;
    shop.Game.Floor.SelectPerson = 0;
    shop.Game.Floor.SelectZone = 2;
    const std::size_t servedBefore = shop.Game.People.Persons[0].Served.size();
    TickSelectWindow(shop.Play(), 12000);
    // The role result came at once: the customer's make-up is served and the selection cleared.
    EXPECT_EQ(shop.Game.People.Persons[0].Served.size(), servedBefore + 1);
    EXPECT_EQ(shop.Game.Floor.SelectPerson, -1);
    EXPECT_FALSE(HasLine(log.Hints(), "TGame.WSelectRole_BSelect_MouseUp - not there yet"));
    EXPECT_EQ(shop.Game.Floor.SelectTime, -1);
}

// The tutorial's steps at the first choice windows: the hint each shows, the step it moves on to.
TEST(GameTickSteps, TheChoiceWindowsTutorialSteps) {
    struct TCase {
        std::int32_t Step;
        std::int32_t MiniGame;
        std::int32_t Hint;
        std::int32_t Next;
    };
    const TCase cases[] = {{4, 0, 3, 5},  {4, 1, 44, 5}, {4, 2, 45, 5}, {102, 0, 10, 103},
                           {7, 0, 46, 8}, {9, 0, 8, 10}, {5, 0, -1, 5}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Step);
        TCapturedLogIn<TZelUIRuntime> log;
        TTickShop shop;
        shop.Game.Tutorial.TutorialStep = c.Step;
        shop.Game.Progress.Player.MiniGames = {c.MiniGame, 0, 0};
        shop.Game.Floor.SelectTime = 11000;
        TickSelectWindow(shop.Play(), 12000);
        EXPECT_EQ(shop.Game.Tutorial.TutorialStep, c.Next);
        std::vector<std::string> shown;
        for (const std::string& line : log.Hints())
            if (line.rfind("TGame.ShowHints(", 0) == 0 && line.find(") start") != std::string::npos)
                shown.push_back(line);
        EXPECT_EQ(shown, c.Hint < 0 ? std::vector<std::string>{}
                                    : std::vector<std::string>{"TGame.ShowHints(" + std::to_string(c.Hint) +
                                                               ") start"});
    }
}

TEST(GameTickSteps, TheBurgerWindowWaitsForTheShopFloor) {
    TCapturedLogIn<TZelUIRuntime> log;
    TTickShop shop;
    shop.Game.Floor.BurgerWindowTime = 11000;
    shop.Host.Modal = {"WGame", "WSelectHat"};
    TickBurgerWindow(shop.Play(), 12000);
    EXPECT_EQ(shop.Game.Floor.BurgerWindowTime, 11000);
    shop.Host.Modal = {"WGame"};
    TickBurgerWindow(shop.Play(), 12016);
    EXPECT_EQ(shop.Game.Floor.BurgerWindowTime, -1);
    EXPECT_TRUE(HasLine(log.Hints(), "TGame.ShowSelectBurger - not there yet"));
}

// The result window waits for the shop floor too.
TEST(GameTickSteps, TheResultWindowWaitsForTheShopFloor) {
    TTickShop shop;
    shop.Game.Timers.LevelCompleteTime = 11990;
    shop.Host.Modal = {"WGame", "WGameMenu"};
    TickLevelComplete(shop.Play(), 12000);
    EXPECT_EQ(shop.Game.Timers.LevelCompleteTime, 11990);
    shop.Host.Modal = {"WGame"};
    TickLevelComplete(shop.Play(), 12016);
    EXPECT_EQ(shop.Game.Timers.LevelCompleteTime, 0);
    // The result window's event has run: the level is complete.
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Complete);
    EXPECT_EQ(shop.Game.Timers.LevelComplete, 1);
}

// The extra goal's effect and sound follow once the goal's effect has left "Coins".
TEST(GameTickSteps, TheExtraGoalFollowsTheGoalsEffect) {
    TTickShop shop;
    shop.Game.Run.ExGoalEffectPending = 1;
    TFakeEffect goal;
    goal.Name = "efGoal.xml";
    shop.Host.EffectLists["Coins"].push_back(goal);
    TickExGoalEffect(shop.Play(), 12000);
    EXPECT_EQ(shop.Game.Run.ExGoalEffectPending, 1);
    EXPECT_FALSE(HasLine(shop.Host.Calls, "Sound ExGoalRiached"));
    shop.Host.EffectLists["Coins"].clear();
    TickExGoalEffect(shop.Play(), 12016);
    EXPECT_EQ(shop.Game.Run.ExGoalEffectPending, 0);
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Effect Coins add efExGoal.xml at 0,0 tick 12016"));
    EXPECT_EQ(CountOf(shop.Host.Calls, "Sound ExGoalRiached"), 1u);
    TickExGoalEffect(shop.Play(), 12032);
    EXPECT_EQ(CountOf(shop.Host.Calls, "Sound ExGoalRiached"), 1u);
}

TEST(GameTickSteps, TheDragCursorRaisedByHalfTheCustomer) {
    TTickShop shop;
    TickDragCursor(shop.Play());
    EXPECT_EQ(shop.Host.CursorPicture, "");
    shop.Game.Carrying.DragPers1 = 0;
    TickDragCursor(shop.Play());
    EXPECT_EQ(shop.Host.CursorPicture, "CursorDrag.png");
    EXPECT_EQ(shop.Host.CursorOffset, (TPoint{0, -75}));
}

// An ambient effect starts at its time into the day and starts again once it has finished.
TEST(GameTickSteps, AmbientEffectsStartAtTheirTimeAndAgainAfterTheyEnd) {
    TTickShop shop;
    shop.Host.Tracing = true;
    shop.Game.Scene.EpisodeEffects = {{"efShopLamp.xml", 400, 20, 0, "Basic"},
                                      {"efWindowGlint.xml", 600, 90, 20000, "Basic"}};
    TickEpisodeEffects(shop.Play(), 10016);
    EXPECT_EQ(shop.EffectNames("Basic"), (std::vector<std::string>{"efShopLamp.xml"}));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Effect Basic add efShopLamp.xml at 400,20 tick 10016"));
    TickEpisodeEffects(shop.Play(), 29999);
    EXPECT_EQ(shop.EffectNames("Basic"), (std::vector<std::string>{"efShopLamp.xml"}));
    TickEpisodeEffects(shop.Play(), 30000);
    EXPECT_EQ(shop.EffectNames("Basic"), (std::vector<std::string>{"efShopLamp.xml", "efWindowGlint.xml"}));
    shop.Host.EffectLists["Basic"].erase(shop.Host.EffectLists["Basic"].begin() + 1);
    TickEpisodeEffects(shop.Play(), 38000);
    EXPECT_EQ(
        shop.Host.TraceLines,
        (std::vector<std::string>{"trace 10016 day-ms=16 effect list=Basic name=efShopLamp.xml",
                                  "trace 30000 day-ms=20000 effect list=Basic name=efWindowGlint.xml",
                                  "trace 38000 day-ms=28000 effect list=Basic name=efWindowGlint.xml"}));
}

// Steps 702 and 704 wait for exactly two persons standing.
TEST(GameTickSteps, TheTutorialWaitsForTwoStandingPersons) {
    TTickShop shop;
    shop.Game.Tutorial.TutorialStep = 702;
    TickTutorialStanding(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 702);  // one walks
    shop.Game.People.Persons[0].Walking = 0;
    TickTutorialStanding(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 703);
    shop.Game.Tutorial.TutorialStep = 704;
    shop.Game.People.Persons.push_back(tPerson{});
    TickTutorialStanding(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 704);  // three stand
    shop.Game.People.Persons.pop_back();
    TickTutorialStanding(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 705);
    // Not in ultimate mode.
    shop.Game.Tutorial.TutorialStep = 702;
    shop.Game.Progress.UltimateMode = 1;
    TickTutorialStanding(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 702);
}

// Step 104 points at the first dirty free station and puts a carried customer back; step 12 moves
// on with its hint.
TEST(GameTickSteps, TheTutorialsCleaningAndChoiceHints) {
    TCapturedLogIn<TZelUIRuntime> log;
    TTickShop shop;
    shop.Game.Tutorial.TutorialStep = 104;
    shop.Game.Scene.Zones[1].Dirty = 1;
    shop.Game.Carrying.DragPers1 = 0;
    TickTutorialHints(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 105);
    // The carried customer went back.
    EXPECT_EQ(shop.Game.Carrying.DragPers1, -1);
    shop.Game.Tutorial.TutorialStep = 12;
    TickTutorialHints(shop.Play());
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 13);
}

}  // namespace
}  // namespace zel
