// The title screen on a fake date: the daily bonus on the clothes strip and its hint, the Play
// button's roads and the windows it opens, the testing label and Quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "game/play/DateStamp.h"
#include "game/play/Indicators.h"
#include "tests/game/TitleGame.h"

#if defined(ZEL_GAME_INSTALL_PACKED)

namespace zel {
namespace {

using testing::Day;
using testing::TTitleGame;

// Drives the title inside the test process by calling the engine's handlers by name, then reads
// the game's state, widgets, trace and saved file. The bonus goes through three steps in order:
// ShowTitle arms TitleBonusTime, a tick past that time sets TitleBonusReady, and a press on the
// right piece pays. The fixture's helpers stand for these steps. The fake date is 11 March 2024,
// so the day given for the last bonus decides whether one is due. The TitlePlay tests build their
// own game and follow the stack of modal windows.
class TitleBonus : public ::testing::Test {
protected:
    // The profile's last bonus on the given day; the title opened as a return to it does.
    void OpenTitleAfterBonusOn(const DateTime& Taken, bool ShowHint = true) {
        // The date has to be in the player's record before ShowTitle, which decides whether to arm
        // the bonus.
        game.Player().DataTitleSelect = DateStampOf(Taken);
        game.Engine.SavePlayer();
        game.Engine.ShowTitle(false, false, ShowHint);
    }
    // Ticks the title at Now.
    void TickAt(TTick Now) {
        // The handler is called directly, with no frame around it, so the tick it works with is
        // set by hand.
        game.Engine.CurrentTick = Now;
        game.Call("_TickTimer_Title");
    }
    // A press on piece I (from 0) of the strip, at its centre.
    void PressPiece(std::size_t I) {
        const TTitleClothes& piece = game.Shell().TitleClothes.at(I);
        // Pieces are placed relative to the strip, so its left and top are added to get the mouse
        // position.
        game.Engine.Input.MousePos = {piece.X + piece.Width / 2 + kTitleStripLeft,
                                      piece.Y + piece.Height / 2 + kTitleStripTop};
        game.Call("_MouseDown_Title");
    }
    // TitleBonusItem counts from 1. Without a chosen item the subtraction would give a huge index,
    // at which PressPiece's at() throws.
    std::size_t BonusPiece() { return static_cast<std::size_t>(game.Shell().TitleBonusItem - 1); }
    bool HintShown() { return game.Property("WTitle_LDialog1", "Visible") == "True"; }
    std::int32_t HintKey() { return game.Engine.Players->GetInteger("WHint_OnTitle", -1); }

    TTitleGame game;
};

TEST_F(TitleBonus, ABonusTakenTodayArmsNoBubble) {
    // Taken at 8:00 and looked at from 15:00 on the same day.
    OpenTitleAfterBonusOn(Day(2024, 3, 11, 8));
    EXPECT_EQ(game.Shell().TitleBonusTime, 0);
    // Five seconds is well past the one-second delay, so an armed bubble would have shown by now.
    TickAt(game.Engine.Host.Time().SystemTick() + 5000);
    EXPECT_EQ(game.Shell().TitleBonusReady, 0);
    EXPECT_FALSE(HintShown());
}

TEST_F(TitleBonus, YesterdaysBonusShowsTheBubbleASecondLaterAndTheHintOncePerProfile) {
    // Reading the clock moves it on, so the exact tick of arming can't be known. It must lie
    // between this reading and a later one, each plus 1000 ms.
    const TTick before = game.Engine.Host.Time().SystemTick();
    // From 23:00 to 15:00 is only 16 hours: the calendar day counts, not a full 24 hours.
    OpenTitleAfterBonusOn(Day(2024, 3, 10, 23));
    const TTick armed = game.Shell().TitleBonusTime;
    EXPECT_GE(armed, before + 1000);
    EXPECT_LE(armed, game.Engine.Host.Time().SystemTick() + 1000);
    // The hint comes with it, once, and the profile keeps that it came.
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(HintKey(), 1);
    EXPECT_NE(game.PlayersFile().find("<WHint_OnTitle>1</WHint_OnTitle>"), std::string::npos);

    // The bubble needs a tick later than the armed one. The armed tick itself still shows nothing,
    // and one more makes it ready and clears the time.
    TickAt(armed);
    EXPECT_EQ(game.Shell().TitleBonusReady, 0);
    TickAt(armed + 1);
    EXPECT_EQ(game.Shell().TitleBonusReady, 1);
    EXPECT_EQ(game.Shell().TitleBonusTime, 0);

    // The next return to the title arms the bonus again without the hint.
    game.Engine.ShowTitle(false, false, true);
    EXPECT_GT(game.Shell().TitleBonusTime, 0);
    EXPECT_FALSE(HintShown());
}

TEST_F(TitleBonus, StartUpNeverShowsTheHintButArmsTheBubble) {
    // Opened without the hint, so the profile's single showing is still unused when the start-up
    // call follows.
    OpenTitleAfterBonusOn(Day(2024, 3, 10), false);
    game.Engine.ShowTitle(true, true, false);
    EXPECT_GT(game.Shell().TitleBonusTime, 0);
    EXPECT_FALSE(HintShown());
    // A hint not yet shown reads as 0, and staying so leaves it for a later return to the title.
    EXPECT_EQ(HintKey(), 0);
}

TEST_F(TitleBonus, TheBubbleWaitsWhileAnotherWindowIsOnTop) {
    OpenTitleAfterBonusOn(Day(2024, 3, 10));
    game.Engine.Host.Widgets().ShowModal("WOptions");
    // The time has passed, but the covered title keeps it armed instead of dropping it. That is
    // why the later tick can still be counted from TitleBonusTime.
    TickAt(game.Shell().TitleBonusTime + 100);
    EXPECT_EQ(game.Shell().TitleBonusReady, 0);
    game.Engine.Host.Widgets().HideTopModal();
    TickAt(game.Shell().TitleBonusTime + 200);
    EXPECT_EQ(game.Shell().TitleBonusReady, 1);
}

TEST_F(TitleBonus, AWrongPieceSoundsNoItemAndTheRightOnePaysOnceThoughPressedTwice) {
    OpenTitleAfterBonusOn(Day(2024, 3, 10));
    TickAt(game.Shell().TitleBonusTime + 1);
    ASSERT_EQ(game.Shell().TitleBonusReady, 1);
    const std::int32_t coins = game.Player().CurrentCoins;
    const std::int32_t total = game.Player().TotalCoins;

    // Picks a piece that is surely not the bonus: piece 0, or piece 1 when the bonus is piece 0.
    PressPiece(BonusPiece() == 0 ? 1 : 0);
    EXPECT_EQ(game.Trace.With("sound name=NoItem").size(), 1u);
    EXPECT_EQ(game.Player().CurrentCoins, coins);

    // The presses don't move CurrentTick, so the expected end of the idea (300 ms on) and start of
    // the sound (500 ms on) are counted from here.
    const TTick now = game.Engine.CurrentTick;
    PressPiece(BonusPiece());
    // The first press cleared TitleBonusReady, so this one neither pays again nor counts as a
    // wrong piece. The NoItem count below stays at the one from the earlier press.
    PressPiece(BonusPiece());
    EXPECT_EQ(game.Player().CurrentCoins, coins + 1000);
    EXPECT_EQ(game.Player().TotalCoins, total + 1000);
    EXPECT_EQ(game.Shell().TitleBonusReady, 0);
    // The paid piece is taken off the strip, while TitleBonusItem still names it.
    EXPECT_EQ(game.Shell().TitleClothes[BonusPiece()].Visible, 0);
    EXPECT_EQ(game.Shell().TitleIdeaEndTime, now + 300);
    EXPECT_EQ(game.Trace.With("sound name=PersonCash start=" + std::to_string(now + 500)).size(), 1u);
    EXPECT_EQ(game.Trace.With("sound name=NoItem").size(), 1u);
    // Stored with today's date and time: no bonus again today.
    EXPECT_NE(game.PlayersFile().find("11.03.2024 15:00:00"), std::string::npos);
    // The payment stored today's date, so a return to the title on the same day arms nothing.
    game.Engine.ShowTitle(false, false, true);
    EXPECT_EQ(game.Shell().TitleBonusTime, 0);
}

TEST_F(TitleBonus, TheHighScoresWindowHidesTheStripWhichOtherwiseMovesOnEachFrame) {
    game.AddBareForm("WHighScores");
    game.Engine.ShowTitle(false, false, false);
    // The strip's own tick shows whether a frame moved it: it stays behind under the window and
    // catches up once the window is gone.
    const TTick shown = game.Shell().TitleStripTick;
    game.Engine.Host.Widgets().ShowModal("WHighScores");
    game.Engine.CurrentTick = shown + 300;
    game.Call("_DrawMemorySurface_Title");
    EXPECT_EQ(game.Shell().TitleStripTick, shown);
    game.Engine.Host.Widgets().HideTopModal();
    // The same frame tick as before, so the closed window is the sole difference between the two
    // draws.
    game.Call("_DrawMemorySurface_Title");
    EXPECT_EQ(game.Shell().TitleStripTick, shown + 300);
    EXPECT_TRUE(game.Log.Errors().empty());
}

TEST(TitlePlay, WithoutAProfilePlayDoesNothing) {
    // Leaves out the first-name window, so the game has no profile.
    TTitleGame game(false);
    const std::vector<std::string> stack = game.Stack();
    game.Call("WTitle_BPlay_MouseUp");
    EXPECT_EQ(game.Engine.Game->Shell.GameState, TGameState::Title);
    EXPECT_EQ(game.Stack(), stack);
    EXPECT_EQ(game.Property("WLoading", "Left"), "180");
}

TEST(TitlePlay, AFinishedStoryAsksFirstAndASavedGameOffersToContinue) {
    TTitleGame game;
    // The mark of a finished story, together with a profile at the very start (1, 0), leads to the
    // question before playing.
    game.Engine.Players->SetInteger("WinGame", 1, -1);
    game.Store(1, 0);
    game.Call("WTitle_BPlay_MouseUp");
    EXPECT_EQ(game.Top(), "WOnceMorePlay");
    game.Call("WOnceMorePlay_BCancel_MouseUp");
    EXPECT_EQ(game.Top(), "WTitle");

    // WinGame is still set, yet a profile further on is offered the saved game instead.
    game.Store(3, 0);
    // Set after the save, so the window takes its sum from the record in memory.
    game.Player().CurrentCoins = 250;
    game.Call("WTitle_BPlay_MouseUp");
    EXPECT_EQ(game.Top(), "WContinue");
    // Levels are stored from 0 and shown from 1: episode 3, level 0 reads "3-1".
    EXPECT_EQ(game.Property("WContinue_LLevelCount", "Caption"), "3-1");
    EXPECT_EQ(game.Property("WContinue_LMoneyCount", "Caption"), "250");
    // The mini-game grid stays hidden here and appears when DebugMode is set, as the picker's test
    // shows.
    EXPECT_EQ(game.Property("WContinue_GMiniGames", "Visible"), "False");
    game.Call("WContinue_BNewGame_MouseUp");
    EXPECT_EQ(game.Top(), "WPlayNewGame");
    game.Call("WPlayNewGame_BCancel_MouseUp");
    // Cancel closes one window and returns to the one below, not to the title.
    EXPECT_EQ(game.Top(), "WContinue");
}

TEST(TitlePlay, ANewGameResetsTheProfileAndRestsInTheStorysDialogOverTheGameWindow) {
    TTitleGame game;
    // A profile well into the game, so that the return to episode 1, level 0 can be seen.
    game.Store(3, 2);
    game.Call("WContinue_BNewGame_MouseUp");
    game.Call("WPlayNewGame_BPlay_MouseUp");
    const TGame& g = *game.Engine.Game;
    EXPECT_EQ(g.Shell.GameState, TGameState::Dialog);
    EXPECT_EQ(g.Shell.PrevGameState, TGameState::Title);
    // The title and the windows over it have left the stack.
    EXPECT_EQ(game.Stack(), std::vector<std::string>{"WGame"});
    // Stops the test here if there is no dialog, since the next lines read through the pointer.
    ASSERT_NE(g.Run.Level.Dialog, nullptr);
    EXPECT_EQ(g.Run.Level.Dialog->Name, "Dialog_Story_1");
    EXPECT_EQ(g.Run.Level.Dialog->Kind, 2);
    EXPECT_EQ(g.Progress.Player.CurrentEpisod, 1);
    EXPECT_EQ(g.Progress.Player.CurrentLevel, 0);
    EXPECT_EQ(g.Progress.Player.Upgrades, g.Scene.StartZones);
    // Guards the comparison above against passing on two empty lists.
    EXPECT_FALSE(g.Scene.StartZones.empty());
    EXPECT_NE(game.PlayersFile().find("<CurrentEpisod>1</CurrentEpisod>"), std::string::npos);
}

TEST(TitlePlay, TheTestingLabelWrapsTheEpisodeAndWithCtrlTheLevelAndSavesNothing) {
    TTitleGame game;
    game.Store(6, 6);
    // Taken after Store, so the file already holds 6 and 6. The label's changes must stay in
    // memory and leave this text as it is.
    const std::string stored = game.PlayersFile();
    game.Call("WContinue_LLevel_MouseUp");  // not in testing mode: nothing
    EXPECT_EQ(game.Player().CurrentEpisod, 6);
    game.Engine.TestingMode = settings::TestingModeCode;
    game.Call("WContinue_LLevel_MouseUp");
    // The label steps the episode from 6 round to 1 and keeps the level, so the caption is "1-7".
    EXPECT_EQ(game.Player().CurrentEpisod, 1);
    EXPECT_EQ(game.Player().CurrentLevel, 6);
    EXPECT_EQ(game.Property("WContinue_LLevelCount", "Caption"), "1-7");
    // With Ctrl held the label steps the level instead, here from 6 round to 0, and the episode
    // stays.
    game.Engine.Input.MouseShift = ssCtrl;
    game.Call("WContinue_LLevel_MouseUp");
    EXPECT_EQ(game.Player().CurrentEpisod, 1);
    EXPECT_EQ(game.Player().CurrentLevel, 0);
    EXPECT_EQ(game.Property("WContinue_LLevelCount", "Caption"), "1-1");
    EXPECT_EQ(game.PlayersFile(), stored);
}

TEST(TitlePlay, ThePickerWithoutAChosenRowWritesItsErrorAndPlaysNothing) {
    TTitleGame game;
    game.Engine.DebugMode = settings::DeveloperModeCode;
    game.Store(2, 1);
    game.Call("WTitle_BPlay_MouseUp");
    EXPECT_EQ(game.Property("WContinue_GMiniGames", "Visible"), "True");
    // Takes the grid away after the window has opened, so the double click has no row to read. The
    // handler then logs its own name as an error and the game stays on the title.
    game.Engine.Game->Shell.PickerGrid = nullptr;
    game.Call("WContinue_GMiniGames_DblClick");
    EXPECT_EQ(game.Log.Errors(), std::vector<std::string>{"TZelGameEngine.WContinue_GMiniGames_DblClick"});
    EXPECT_EQ(game.Engine.Game->Shell.GameState, TGameState::Title);
}

TEST(TitlePlay, F1InTestingModeOpensTheMiniGamePickerOnlyOverTheBareTitle) {
    TTitleGame game;
    // 112 is the key code of F1.
    game.Engine.Input.KeyCode = 112;
    game.Call("_KeyDown_Title");
    // This log line is the sign that the key got as far as the picker. Hints are written because
    // the fixture sets DetalizationMode to 3.
    const std::string hint = "TGame.ShowSelectMiniGameLevel - not there yet";
    EXPECT_FALSE(game.Logged(game.Log.Hints(), hint));
    game.Engine.TestingMode = settings::TestingModeCode;
    // Testing mode is now on, so the window on top is what holds the key back.
    game.Engine.Host.Widgets().ShowModal("WOptions");
    game.Call("_KeyDown_Title");
    EXPECT_FALSE(game.Logged(game.Log.Hints(), hint));
    game.Engine.Host.Widgets().HideTopModal();
    game.Call("_KeyDown_Title");
    EXPECT_TRUE(game.Logged(game.Log.Hints(), hint));
}

}  // namespace
}  // namespace zel

#endif
