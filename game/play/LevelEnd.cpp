// The level's end and its result window.
#include "game/play/LevelEnd.h"

#include <cstddef>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/FloorShared.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameCounters.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStartParts.h"
#include "game/play/GamePersons.h"
#include "game/play/GameTicks.h"

namespace zel {

namespace {

// The ms between winning and the moment stored in LevelCompleteTime.
constexpr std::int32_t kCompleteDelay = 2000;
// The ms between losing and the game-over window.
constexpr std::int32_t kGameOverDelay = 500;
// A closed empty shop loses only this long after the level's start.
constexpr std::int32_t kLeastDay = 30000;
const std::string kClosedEffect = "efClosed.xml";
const std::string kResult = "WLevelComplete";

// A mark beyond the end of the list reads as 0, so callers need not know the list's length.
std::int32_t Mark(const TIntegers& Marks, std::size_t Index) {
    return Index < Marks.size() ? Marks[Index] : 0;
}

// Expert is judged by the money alone, whether the level was won or lost; reaching ExGoal exactly
// counts.
void TraceLevelEnd(const TPlay& Play, bool Won) {
    const TPlayer& player = Play.Game.Progress.Player;
    TraceFloor(
        Play, "level-end",
        {{"won", Won ? "1" : "0"}, {"expert", player.LevelMoney >= Play.Game.Run.Level.ExGoal ? "1" : "0"}});
}

// Someone is inside the shop or on the way in.
bool AnyoneInside(const TGame& Game) {
    for (const tPerson& person : Game.People.Persons)
        if (person.Graph == 1 || person.Action == kActionEnter) return true;
    return false;
}

// Label is the widget's name without its window prefix. The counter runs from From to To within
// Duration ms, beginning at Start, so callers chain counters by shifting Start.
void Count(const TPlay& Play, const char* Label, std::int32_t From, std::int32_t To, std::int32_t Duration,
           TTick Start, const char* Sound) {
    AddTickElement(Play, std::string("WLevelComplete_") + Label, From, To, Duration, Start, 100, "", Sound,
                   "");
}

}  // namespace

std::vector<std::int32_t> ShownCups(const TIntegers& Marks) {
    std::vector<std::int32_t> cups;
    // Cups 1 and 2 exclude each other, since mark 1 cannot be both -1 and 0. From mark 2 on, a
    // positive mark gives the cup one above its index: marks 0, -1, 3 give cups 1 and 3.
    if (Mark(Marks, 0) == 0 && Mark(Marks, 1) == -1) cups.push_back(1);
    if (Mark(Marks, 1) == 0) cups.push_back(2);
    for (std::size_t mark = 2; mark < kCupAwardSlots; ++mark)
        if (Mark(Marks, mark) > 0) cups.push_back(static_cast<std::int32_t>(mark) + 1);
    return cups;
}

std::int32_t CupLeft(std::int32_t Index, std::int32_t Count) {
    // Spreads the cups evenly with equal room at both ends. In a row 400 px wide, three cups stand
    // 100, 200 and 300 px from its left. The division comes first and drops its remainder, so all
    // steps are equal.
    return (Index + 1) * (kCupRowWidth / (Count + 1)) + kCupRowLeft;
}

void CheckEndLevel(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            const TTick now = Play.Host.Time().FrameTick();
            // The closing and the judging belong to the normal mode. The delayed game-over window
            // further down is handled in both modes.
            if (!game.Progress.UltimateMode) {
                TGameTimers& timers = game.Timers;
                const bool rellInside = game.People.Rell.Graph == 1;
                // The shop closes only with the heroine inside; if time runs out while she is
                // elsewhere, closing waits for her. ShopClosed is set at once, so the sound and
                // the trace come once.
                if (rellInside && !timers.ShopClosed && timers.TimeLeft <= 0) {
                    timers.ShopClosed = 1;
                    Play.Host.Sound().Event("ShopClose");
                    if (!Play.Host.Effects().Present(kHighList, kClosedEffect))
                        Play.Host.Effects().Add(kHighList, kClosedEffect, kClosedEffect, now, TPoint{0, 0});
                    TraceFloor(Play, "close");
                }
                // Closing and judging can happen in the same call, as ShopClosed may have been set
                // just above. LevelComplete keeps a level already won from being judged again.
                if (rellInside && timers.ShopClosed && !timers.LevelComplete && !AnyoneInside(game)) {
                    // Reaching the goal exactly wins. Below it, a closed and empty shop loses only
                    // after 30 s of the level; until then nothing happens and the next call tests
                    // again.
                    if (game.Progress.Player.LevelMoney >= game.Run.Level.Goal)
                        CreateCompleteEffect(Play);
                    else if (TickDiff(now, timers.LevelStartTime) > kLeastDay)
                        CreateLoseLevelEvent(Play);
                }
            }
            // Zero means that no loss is pending. It is a reference, so clearing it below clears
            // the stored time, and the window is not opened again by the next call.
            TTick& gameOver = game.Progress.GameOverTime;
            if (gameOver > 0 && gameOver < now) {
                gameOver = 0;
                // The old state is saved before it is overwritten; swapping these two lines would
                // lose it.
                game.Shell.PrevGameState = game.Shell.GameState;
                game.Shell.GameState = TGameState::Lose;
                Play.Host.Widgets().ShowModal("WGameOver");
                SaveStat(Play, 0);
            }
        },
        "TGame.CheckEndLevel");
}

void CreateCompleteEffect(const TPlay& Play) {
    Guarded(
        [&] {
            Play.Host.Sound().Event("LevelComplete");
            // Won at tick 10000, the stored time is 12000. LevelComplete is set now rather than
            // then, so that CheckEndLevel does not start the win again during the delay.
            Play.Game.Timers.LevelCompleteTime = AddTicks(Play.Host.Time().FrameTick(), kCompleteDelay);
            Play.Game.Timers.LevelComplete = 1;
            TraceLevelEnd(Play, true);
        },
        "TGame.CreateCompleteEffect");
}

void CreateLoseLevelEvent(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            // While a loss is pending, CheckEndLevel may call this on each frame; leaving early
            // keeps the delay from being pushed on and the sound from repeating.
            if (game.Progress.GameOverTime != 0) return;
            // A loss at tick 10000 stores 10500, and CheckEndLevel opens the window at the first
            // tick after that.
            game.Progress.GameOverTime = AddTicks(Play.Host.Time().FrameTick(), kGameOverDelay);
            Play.Host.Sound().Event("LevelFaled");
            IHostWidgets& widgets = Play.Host.Widgets();
            // The captions are filled now, so they are ready when the window opens.
            widgets.Set("WGameOver_LRevenueCount", "Caption", IntToStr(game.Progress.Player.LevelMoney));
            widgets.Set("WGameOver_LGoalCount", "Caption", IntToStr(game.Run.Level.Goal));
            widgets.Set("WGameOver_LExGoalCount", "Caption", IntToStr(game.Run.Level.ExGoal));
            TraceLevelEnd(Play, false);
        },
        "TGame.CreateLoseLevelEvent");
}

void CreateCompleteLevelEvent(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostWidgets& widgets = Play.Host.Widgets();
            IHostEffects& effects = Play.Host.Effects();
            game.Timers.LevelComplete = 1;
            game.Shell.PrevGameState = game.Shell.GameState;
            game.Shell.GameState = TGameState::Complete;
            widgets.Set(kResult, "OpeningEffectName", "efOpen2.xml");
            // The level's pop-ups and coupons disappear.
            effects.DeleteList(kCoinsList);
            // The list is made again empty, because later effects, such as the coupon hint, are
            // added to it by name.
            effects.AddList(kCoinsList);
            // The ultimate invoice comes with the ultimate mode.
            if (!game.Progress.UltimateMode) {
                TPlayer& player = game.Progress.Player;
                // Clears the cups of the previous result, since fewer may be won this time. Widget
                // names count from 1 and the array from 0.
                for (std::int32_t k = 1; k <= kCupAwardSlots; ++k) {
                    widgets.Set("WLevelComplete_IECap" + IntToStr(k), "Run", "False");
                    game.Progress.CupAwards[k - 1].Cup = 0;
                }
                const TIntegers& marks = game.Floor.CupMarks;
                // Makes room for the two counters raised below; values already there are kept.
                if (player.Caps.size() < 2) player.Caps.resize(2, 0);
                // These are the conditions by which ShownCups picks cups 1 and 2, so a change
                // there belongs here too. At most one of the two counters rises per level.
                if (Mark(marks, 0) == 0 && Mark(marks, 1) == -1) ++player.Caps[0];
                if (Mark(marks, 1) == 0) ++player.Caps[1];
                // The counters run on the system tick, while the effects and cups further down
                // start from the frame tick.
                TTick r = Play.Host.Time().SystemTick();
                widgets.Set("WLevelComplete_TFBoutique" + IntToStr(player.CurrentEpisod), "Visible", "True");
                for (std::int32_t k = 1; k <= kShopWishCount; ++k)
                    widgets.Set("WLevelComplete_LCount" + IntToStr(k), "Caption",
                                IntToStr(player.ShopTypeCounts[k - 1]));
                widgets.Set("WLevelComplete_LTotalSuccessCount", "Caption", "0%");
                // The counters follow one another: they start at 0, 500, 1000 and 1500 ms, then
                // both money counters run together from 1700 to 2700. Only the second of these has
                // a sound, so the click is not doubled.
                Count(Play, "LHappyCount", 0, player.HappyCount, 500, r, "Click");
                Count(Play, "LPleasedCount", 0, player.PleasedCount, 500, AddTicks(r, 500), "Click");
                Count(Play, "LSullenCount", 0, player.SullenCount, 500, AddTicks(r, 1000), "Click");
                Count(Play, "LGoneCount", 0, player.GoneCount, 200, AddTicks(r, 1500), "Click");
                Count(Play, "LMoneyCount", 0, player.LevelMoney, 1000, AddTicks(r, 1700), "");
                // With 300 coins and 120 earned it counts from 300 to 420. Only the display moves;
                // CurrentCoins is not changed here.
                Count(Play, "LTotalMoneyCount", player.CurrentCoins, player.CurrentCoins + player.LevelMoney,
                      1000, AddTicks(r, 1700), "Click");
                // Each label gets its starting value at once, as its counter may begin later and
                // would show the previous level's number until then.
                for (const char* label :
                     {"LHappyCount", "LPleasedCount", "LSullenCount", "LGoneCount", "LMoneyCount"})
                    widgets.Set(std::string("WLevelComplete_") + label, "Caption", "0");
                widgets.Set("WLevelComplete_LTotalMoneyCount", "Caption", IntToStr(player.CurrentCoins));
                widgets.Set("WLevelComplete_LDayCount", "Caption",
                            widgets.Get(WeekdayResource(player.CurrentLevel), "Caption").ToText());
                // The variable is used anew: from here it is the start of the invoice and cup
                // show, one second after this frame.
                r = AddTicks(Play.Host.Time().FrameTick(), 1000);
                // A replay is offered only below the expert goal. Otherwise the expert invoice
                // comes at r, its sound 400 ms later and the flash at 500 ms.
                if (player.LevelMoney < game.Run.Level.ExGoal) {
                    widgets.Set("WLevelComplete_BReplay", "Visible", "True");
                } else {
                    effects.Add(kHighList, "efInvoiceExpert.xml", "efInvoiceExpert.xml", r, TPoint{0, 0});
                    effects.Add(kHighList, "efFlash_Ex", "efVIPFlash.xml", AddTicks(r, 500),
                                TPoint{128, 126});
                    Play.Host.Sound().EventAt("GetDiplom", AddTicks(r, 400));
                    widgets.Set("WLevelComplete_BReplay", "Visible", "False");
                }
                const std::vector<std::int32_t> cups = ShownCups(marks);
                // Set before the loop, where CupLeft needs the full number of cups to space them.
                player.LevelCupCount = static_cast<std::int32_t>(cups.size());
                if (cups.empty()) {
                    widgets.Set("WLevelComplete_TFNoCaps", "Visible", "True");
                } else {
                    for (std::size_t i = 0; i < cups.size(); ++i) {
                        // The index stays within the array: cups 1 and 2 are never shown together,
                        // so there are at most kCupAwardSlots - 1 cups.
                        TCupAward& award = game.Progress.CupAwards[i];
                        award.Cup = cups[i];
                        award.Left = CupLeft(static_cast<std::int32_t>(i), player.LevelCupCount);
                        // The cups appear one by one, 500 ms apart. With the frame at tick 10000,
                        // r is 11000 and three cups show at 11800, 12300 and 12800.
                        award.ShowTick = AddTicks(r, 800);
                        r = AddTicks(r, 500);
                    }
                    widgets.Set("WLevelComplete_TFCaps", "Visible", "True");
                }
                // Opened last, when the captions, cups and button are set.
                widgets.ShowModal(kResult);
            }
            // Stored in the ultimate mode too, where no window is opened here.
            game.Progress.ResultTime = Play.Host.Time().SystemTick();
        },
        "TGame.CreateCompleteLevelEvent");
}

}  // namespace zel
