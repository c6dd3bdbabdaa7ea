// The screens over and between levels on the game started in the test: the game menu's keys, the
// level's clock held under the window before the day, the bonus menu's skip on the first
// boutique's episode, the heroine's closing advice and the result screen's press and cups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "core/ZelSettings.h"
#include "game/play/GameCounters.h"
#include "game/play/GameEpisode.h"
#include "tests/game/TitleGame.h"

#if defined(ZEL_GAME_INSTALL_PACKED)

namespace zel {
namespace {

using testing::TTitleGame;

constexpr std::uint16_t kEscape = 27;
constexpr std::uint16_t kF4 = 115;

// Handlers are called by name and judged by what they leave behind: the window stack, the game
// state, the traced sounds, the profile file and the log's hints. A hint ending in "not there yet"
// or "not found" is the proof that a call was reached. GoogleTest builds a new fixture for each
// test, so no state passes from one test to another.
class Menus : public ::testing::Test {
protected:
    // The list is emptied first so that the stack is exactly Forms, with the last one on top; the
    // handlers under test decide by that top window.
    void Show(const std::vector<std::string>& Forms) {
        game.Engine.Host.Widgets().HideModalList();
        for (const std::string& form : Forms) game.Engine.Host.Widgets().ShowModal(form);
    }
    // The code has to be in Input before the call, as the handler gets no key of its own. A letter
    // converts to its character code, so 'T' arrives as 84.
    void Key(std::uint16_t Code, const char* Handler) {
        game.Engine.Input.KeyCode = Code;
        game.Call(Handler);
    }
    // The hints so far; a line of its own first writes out a repeat the log still holds back.
    std::vector<std::string> Hints() {
        // This line is among the hints returned, so tests look for a named hint instead of
        // comparing the whole list.
        LogHint("(read by the test)");
        return game.Log.Hints();
    }
    // The first boutique's episode read, the profile at Episode-Level and saved.
    void InScene1(std::int32_t Episode, std::int32_t Level) {
        // The failing ASSERT below would leave this helper but not the test that called it.
        // PrevGameState is set to MiniGame because the bonus menu's resume goes back to it.
        LoadEpisod(game.Engine.Play(), "Scene1.xml", game.Engine.ProgramFolder + kLevelsFolder);
        ASSERT_TRUE(EpisodeLoaded(*game.Engine.Game));
        game.Store(Episode, Level);
        game.Engine.Game->Shell.GameState = TGameState::MenuBonus;
        game.Engine.Game->Shell.PrevGameState = TGameState::MiniGame;
    }
    TGame& Game() { return *game.Engine.Game; }

    TTitleGame game;
};

TEST_F(Menus, EscapeOverTheGameMenuResumesAndClosesItButNotOverTheWindowBeforeTheDay) {
    // The game menu's own window comes with its buttons; a bare form of its name stands for it.
    game.AddBareForm("WGameMenu");
    Game().Shell.GameState = TGameState::Menu;
    Show({"WGame", "WGameMenu"});
    Key(kEscape, "_KeyDown_Menu");
    // The game menu's resume is called by name (it is not published yet).
    EXPECT_TRUE(game.Logged(Hints(), "WGameMenu_BResume_MouseUp - not found"));
    EXPECT_EQ(game.Stack(), std::vector<std::string>{"WGame"});

    // The state is still Menu, so the window on top is what makes this second Escape different.
    Show({"WGame", "WBeforeLevel"});
    Key(kEscape, "_KeyDown_Menu");
    EXPECT_EQ(game.Stack(), (std::vector<std::string>{"WGame", "WBeforeLevel"}));
    const std::vector<std::string> hints = Hints();
    // The first Escape's hint is still in the log, so the check is for a count of one, not for its
    // absence.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "WGameMenu_BResume_MouseUp - not found"), 1);
}

TEST_F(Menus, F4MovesTheLevelClockOnlyInDeveloperMode) {
    Show({"WGame"});
    Game().Timers.LevelStartTime = 500000;
    // Developer mode has not been set yet, so this press has to leave the start tick alone.
    Key(kF4, "_KeyDown_Menu");
    EXPECT_EQ(Game().Timers.LevelStartTime, 500000);
    game.Engine.DebugMode = settings::DeveloperModeCode;
    Key(kF4, "_KeyDown_Menu");
    // One press takes 10000 off the start tick: 500000 becomes 490000.
    EXPECT_EQ(Game().Timers.LevelStartTime, 490000);
    // Under the window before the day no key counts.
    Show({"WGame", "WBeforeLevel"});
    // Developer mode is still on, so the window before the day is the one thing that can stop the
    // key.
    Key(kF4, "_KeyDown_Menu");
    EXPECT_EQ(Game().Timers.LevelStartTime, 490000);
}

TEST_F(Menus, TheLevelClockWaitsUnderTheWindowBeforeTheDay) {
    Show({"WGame", "WBeforeLevel"});
    Game().Timers.LevelStartTime = 1;
    // Read before the handler runs, so the comparison holds however long the call takes. The start
    // value 1 lies far below and shows whether the handler wrote a new tick.
    const TTick before = game.Engine.Host.Time().SystemTick();
    game.Call("_TickTimer_Menu");
    EXPECT_GE(Game().Timers.LevelStartTime, before);
    Show({"WGame"});
    // Put back to 1 because the call above moved it; an unchanged 1 then means the clock was left
    // to run.
    Game().Timers.LevelStartTime = 1;
    game.Call("_TickTimer_Menu");
    EXPECT_EQ(Game().Timers.LevelStartTime, 1);
}

TEST_F(Menus, SkippingAMiniGameOfThePickerReturnsToTheTitleAndAsksForThePosters) {
    InScene1(1, 2);
    // This flag sends the skip to the title. The same episode and level without it ask for the
    // map, as the test of another bonus level shows.
    Game().Progress.MiniGame.PlayedFromMenu = 1;
    Show({"WGameMenuBonus", "WSkip"});
    game.Call("WSkip_BOk_MouseUp");
    EXPECT_EQ(Game().Shell.GameState, TGameState::Title);
    EXPECT_EQ(game.Top(), "WTitle");
    EXPECT_TRUE(game.Logged(Hints(), "WTitle_BStatistics_MouseUp - not found"));
}

TEST_F(Menus, SkippingALevelThatNeedsAnUpgradeOpensTheTrophies) {
    InScene1(1, 2);
    Game().Run.Level.NeedUpgrade = 1;
    game.Call("WSkip_BOk_MouseUp");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.ShowSkillUpgrade - not there yet"));
    // The trophies come in place of the map, not before it.
    EXPECT_FALSE(game.Logged(Hints(), "TGame.ShowMap - not there yet"));
}

TEST_F(Menus, SkippingTheLastBonusLevelMovesOnToTheNextBoutiqueAndSaves) {
    InScene1(1, 0);
    // Guards the next line: level 5 is the last one only while the episode has five levels.
    ASSERT_EQ(Game().Scene.LevelCount, 5);
    game.Store(1, 5);
    game.Player().CurrentCoins = 99999;  // not saved: the skip reads the profile again
    game.Call("WSkip_BOk_MouseUp");
    EXPECT_EQ(game.Player().CurrentEpisod, 2);
    EXPECT_EQ(game.Player().CurrentLevel, 0);
    EXPECT_NE(game.Player().CurrentCoins, 99999);
    EXPECT_EQ(Game().Shell.GameState, TGameState::Title);
    EXPECT_EQ(Game().Progress.MapStoryMode, 1);
    // The file is searched as well as the profile in memory, since the values above would look the
    // same had nothing been saved.
    EXPECT_NE(game.PlayersFile().find("<CurrentEpisod>2</CurrentEpisod>"), std::string::npos);
    EXPECT_NE(game.PlayersFile().find("<CurrentLevel>0</CurrentLevel>"), std::string::npos);
    EXPECT_EQ(game.Trace.With("sound name=VipLuck").size(), 1u);
    EXPECT_TRUE(game.Logged(Hints(), "TGame.ShowMap - not there yet"));
}

TEST_F(Menus, SkippingAnotherBonusLevelLeavesTheSavedProfileAsItWas) {
    InScene1(1, 2);
    // Taken before the coins change, so that a write of the altered profile would show as a
    // difference in the text.
    const std::string stored = game.PlayersFile();
    game.Player().CurrentCoins = 99999;
    game.Call("WSkip_BOk_MouseUp");
    EXPECT_EQ(game.PlayersFile(), stored);
    EXPECT_EQ(game.Player().CurrentLevel, 2);
    EXPECT_NE(game.Player().CurrentCoins, 99999);
    EXPECT_EQ(Game().Shell.GameState, TGameState::MenuBonus);
    EXPECT_TRUE(game.Logged(Hints(), "TGame.ShowMap - not there yet"));
}

TEST_F(Menus, TheBonusMenusResumeReturnsToThePreviousStateAndItsSkipAsksFirst) {
    InScene1(1, 2);
    Show({"WGameMenuBonus"});
    game.Call("WGameMenuBonus_BSkipBonusLevel_MouseUp");
    EXPECT_EQ(game.Top(), "WSkip");
    // Cancel closes the question alone and leaves the bonus menu under it open.
    game.Call("WSkip_BCancel_MouseUp");
    EXPECT_EQ(game.Top(), "WGameMenuBonus");
    game.Call("WGameMenuBonus_BResume_MouseUp");
    EXPECT_EQ(Game().Shell.GameState, TGameState::MiniGame);
    EXPECT_TRUE(game.Stack().empty());
}

TEST_F(Menus, TheAdvicePagesShowHintsFortyAndFortyOneThenTheGameCompleteWindow) {
    Show({"WMarwenAdvice"});
    // Three presses take the page from 1 to 4: the first asks for hints 40, the second for 41, and
    // the third opens the closing window instead of asking for 42.
    Game().Tutorial.AdvicePage = 1;
    game.Call("WMarwenAdvice_BContinue_MouseUp");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.ShowHints(40) start"));
    game.Call("WMarwenAdvice_BContinue_MouseUp");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.ShowHints(41) start"));
    // The advice is put on top again so that the last press is made with its window showing.
    game.Engine.Host.Widgets().ShowModal("WMarwenAdvice");
    game.Call("WMarwenAdvice_BContinue_MouseUp");
    EXPECT_EQ(Game().Tutorial.AdvicePage, 4);
    EXPECT_EQ(game.Top(), "WGameComplete");
    EXPECT_FALSE(game.Logged(Hints(), "TGame.ShowHints(42) start"));
}

TEST_F(Menus, TheFirstPressOnTheResultStopsEveryCounterAndASecondStopsNoneAddedLater) {
    const TPlay play = game.Engine.Play();
    Game().Shell.GameState = TGameState::Complete;
    // Two labels of the interface stand for the result window's.
    const std::string happy = "WContinue_LLevelCount";
    const std::string money = "WContinue_LMoneyCount";
    // The engine's tick and the counters' start come from one reading, so the press and the
    // counters measure from the same moment.
    const TTick now = game.Engine.CurrentTick = game.Engine.Host.Time().SystemTick();
    AddTickElement(play, happy, 0, 40, 5000, now, 100, "", "Click", "");
    // This counter starts 1000 ticks after the press, which shows that a counter still waiting is
    // brought to its end too.
    AddTickElement(play, money, 0, 900, 5000, now + 1000, 100, "", "Click", "");
    ASSERT_EQ(Game().Shell.TickElements.size(), 2u);
    game.Call("_MouseDown_Complete");
    EXPECT_EQ(Game().Progress.ResultSkipped, 1);
    TickInterfaceElement(play, now + 16);
    EXPECT_EQ(game.Property(happy.c_str(), "Caption"), "40");
    EXPECT_EQ(game.Property(money.c_str(), "Caption"), "900");
    // Counters brought to their end by the press make no counting sound.
    EXPECT_TRUE(game.Trace.With("sound name=Click").empty());

    AddTickElement(play, happy, 0, 40, 5000, now + 100, 100, "", "Click", "");
    game.Call("_MouseDown_Complete");
    // Index 2 is the counter just added, as the two finished ones keep their places. ResultSkipped
    // is already 1, so the second press leaves its start tick alone.
    EXPECT_EQ(Game().Shell.TickElements[2].StartTick, now + 100);
    TickInterfaceElement(play, now + 200);
    // At 100 ticks after its start the label reads 1 and not 40, so this counter is still running,
    // with its sound.
    EXPECT_EQ(game.Property(happy.c_str(), "Caption"), "1");
    EXPECT_EQ(game.Trace.With("sound name=Click").size(), 1u);
}

TEST_F(Menus, TheResultsCupsComeAtTheirTicksEachWithTheDiplomasSoundLater) {
    Game().Shell.GameState = TGameState::Complete;
    TCupAward* awards = Game().Progress.CupAwards;
    awards[0] = {1, 1000, 280};
    awards[1] = {2, 3000, 410};
    game.Engine.CurrentTick = 2000;
    game.Call("_TickTimer_Complete");
    // A cup that has come has its ShowTick set to 0, while the one due at 3000 keeps its tick at
    // 2000.
    EXPECT_EQ(awards[0].ShowTick, 0);
    EXPECT_EQ(awards[1].ShowTick, 3000);
    game.Engine.CurrentTick = 3001;
    game.Call("_TickTimer_Complete");
    // The sound starts 400 ticks after the current tick, not after the cup's own: 2000 + 400 =
    // 2400, and 3001 + 400 = 3401 for the cup due at 3000.
    EXPECT_EQ(game.Trace.With("sound name=GetDiplom start=2400").size(), 1u);
    EXPECT_EQ(game.Trace.With("sound name=GetDiplom start=3401").size(), 1u);
    // Both ticks are 0 by now, so another call at the same time adds no third sound.
    game.Call("_TickTimer_Complete");
    EXPECT_EQ(game.Trace.With("sound name=GetDiplom").size(), 2u);
}

TEST_F(Menus, TheBonusMenuIsDrawnInItsTwoOrdersWithoutAnError) {
    Show({"WGameMenuBonus"});
    Game().Shell.GameState = TGameState::MenuBonus;
    // The state the menu was opened from chooses what is drawn beneath it: the VIP figures and
    // progress, or the mini-game's pictures.
    Game().Shell.PrevGameState = TGameState::Vip;
    game.Call("_DrawMemorySurface_MenuBonus");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.DrawPersInVip - not there yet"));
    EXPECT_TRUE(game.Logged(Hints(), "TGame.DrawProgressVip - not there yet"));
    // Checked before the state changes, because hints stay in the log and the next drawing adds
    // this one.
    EXPECT_FALSE(game.Logged(Hints(), "TGame.DrawMiniGamePictures - not there yet"));
    Game().Shell.PrevGameState = TGameState::MiniGame;
    game.Call("_DrawMemorySurface_MenuBonus");
    game.Call("_DrawMemorySurface_MenuBonus");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.DrawMiniGamePictures - not there yet"));
    // A call made every frame writes its hint once.
    const std::vector<std::string> hints = Hints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "TGame.DrawPersInVip - not there yet"), 1);
    EXPECT_TRUE(game.Log.Errors().empty());
}

TEST_F(Menus, TheResultsLayoutKeysMoveTheInvoicePointsInDeveloperModeAndZSavesTheEpisode) {
    InScene1(1, 0);
    Game().Shell.GameState = TGameState::Complete;
    // Copies, not references, so they keep the positions from before the keys.
    const TPoint outfits = Game().Scene.PosOutfits;
    const TPoint hats = Game().Scene.ShiftHats;
    Key('T', "_KeyDown_Complete");
    EXPECT_EQ(Game().Scene.PosOutfits.X, outfits.X);
    game.Engine.DebugMode = settings::DeveloperModeCode;
    Key('T', "_KeyDown_Complete");
    Key('Q', "_KeyDown_Complete");
    Key('J', "_KeyDown_Complete");
    // The three developer presses move by one each: the outfits' X up and Y down, the hats' Y up.
    EXPECT_EQ(Game().Scene.PosOutfits.X, outfits.X + 1);
    EXPECT_EQ(Game().Scene.PosOutfits.Y, outfits.Y - 1);
    EXPECT_EQ(Game().Scene.ShiftHats.Y, hats.Y + 1);
    // Shows that the layout keys do not save, so the hint found after Z comes from Z.
    EXPECT_FALSE(game.Logged(Hints(), "TGame.SaveEpisod - not there yet"));
    Key('Z', "_KeyDown_Complete");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.SaveEpisod - not there yet"));
    EXPECT_TRUE(game.Log.Errors().empty());
}

TEST_F(Menus, ThePickersRowPlaysItsBoutiquesMiniGameFromTheMenuOrWithCtrlItsVipLevel) {
    game.Engine.DebugMode = settings::DeveloperModeCode;
    // The profile stands at episode 2, so the 1 found after the Ctrl press must come from the
    // chosen row.
    game.Store(2, 1);
    game.Call("WTitle_BPlay_MouseUp");
    // The title's play button has brought the picker in developer mode; the double clicks below
    // need its grid.
    ASSERT_NE(Game().Shell.PickerGrid, nullptr);
    game.Call("WContinue_GMiniGames_DblClick");  // the first row, "01"
    EXPECT_TRUE(game.Logged(Hints(), "TGame.StartMiniGame - not there yet"));
    EXPECT_EQ(Game().Progress.MiniGame.PlayedFromMenu, 1);
    EXPECT_EQ(Game().Run.Level.MiniGame, "01");
    EXPECT_EQ(Game().Run.Level.PressIndexes, (TIntegers{1, 2, 3, 4, 5}));
    EXPECT_EQ(Game().Run.LevelIndex, 0);

    // Ctrl held is the one change of input between the two double clicks on the same row.
    game.Engine.Input.MouseShift = ssCtrl;
    game.Call("WContinue_GMiniGames_DblClick");
    EXPECT_TRUE(game.Logged(Hints(), "TGame.ShowVip - not there yet"));
    EXPECT_EQ(game.Player().CurrentEpisod, 1);
    // The number of indexes and their range from 1 to 8 are checked, but not their order or
    // whether one repeats.
    ASSERT_EQ(Game().Run.Level.VipIndexes.size(), 8u);
    for (const std::int32_t vip : Game().Run.Level.VipIndexes) {
        EXPECT_GE(vip, 1);
        EXPECT_LE(vip, 8);
    }
    // The first two places share a row at Y 75 and lie 150 apart: 645 + 150 = 795.
    EXPECT_EQ(Game().Run.Level.PosVip[0], (TPoint{645, 75}));
    EXPECT_EQ(Game().Run.Level.PosVip[1], (TPoint{795, 75}));
    EXPECT_TRUE(game.Log.Errors().empty());
}

}  // namespace
}  // namespace zel

#endif
