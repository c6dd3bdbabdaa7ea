// The screens between and over levels: the level result (state Complete), the game menu over a
// level (state Menu), the menu over a bonus level (state MenuBonus) with its skip question, and
// the heroine's closing advice.
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameCounters.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameFloorFrame.h"
#include "game/play/GameHints.h"
#include "game/play/GameMoneyEffect.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTimers.h"
#include "game/play/Indicators.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelKeys.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

const std::string kFrame = "MemorySurface";
// The mini-game's effect lists are drawn with every instance: the tick -1 as unsigned.
constexpr TTick kAllInstances = -1;
constexpr std::int32_t kDiplomSoundDelayMs = 400;
constexpr std::int32_t kMenuClockJumpMs = 10000;
constexpr std::int32_t kFirstHintPage = 2;
constexpr std::int32_t kFirstAdviceHint = 40;
constexpr std::int32_t kLastHintPage = 3;
// The mini-game's background lies 35 px above the frame's top.
constexpr std::int32_t kMiniGameBackTop = -35;

std::string Line(const char* Handler) { return std::string("TZelGameEngine.") + Handler; }

// ---- The level result

// The cups come at their show ticks, each with the diploma's sound 400 ms later.
void TickComplete(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TTick now = E.CurrentTick;
            for (TCupAward& award : E.Game->Progress.CupAwards) {
                // A cup of 0 or less is an empty entry, and a ShowTick of 0 means nothing is due.
                // The comparison is strict: a cup set for tick 5000 comes at 5001 or later.
                if (award.Cup <= 0 || !(award.ShowTick > 0 && award.ShowTick < now)) continue;
                // Cleared before the widgets are touched, so each award is shown once, even if a
                // call below raises.
                award.ShowTick = 0;
                // Cup 3 runs the effect "WLevelComplete_IECap3". Its Left is set before Run, so
                // that it starts in its place.
                const std::string effect = "WLevelComplete_IECap" + IntToStr(award.Cup);
                E.Host.Widgets().Set(effect, "Left", IntToStr(award.Left));
                E.Host.Widgets().Set(effect, "Run", "True");
                E.Host.Sound().EventAt("GetDiplom", AddTicks(now, kDiplomSoundDelayMs));
            }
            IHostEffects& effects = E.Host.Effects();
            if (effects.HasList("Coins")) effects.Update("Coins", E.Host.Time().SystemTick());
        },
        [] { return Line("_TickTimer_Complete"); });
}

// The advice tutorial sees the press first; the first press of a level ends all counting.
void MouseDownComplete(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TPlay play = E.Play();
            // Called on every press, also after the counting has been ended; only the part below
            // is done once.
            WGrannyAdvice_BNext_MouseUp(play);
            TGameProgress& progress = E.Game->Progress;
            if (progress.ResultSkipped != 0) return;
            // Set before the stop, so a press after this one returns above even if the stop
            // raises.
            progress.ResultSkipped = 1;
            StopTickInterfaceElement(play);
        },
        [] { return Line("_MouseDown_Complete"); });
}

// The developer's layout keys of the invoice: a key moves one of its points by a pixel.
struct TLayoutKey {
    char Key;
    // A pointer to a member of the episode, which lets a single loop move whichever point a key
    // stands for.
    TPoint TGameEpisode::*Point;
    std::int32_t Dx;
    std::int32_t Dy;
};

// Six points with four keys each, in the order left, right, up, down. A letter must stand here
// only once, because KeyDownComplete does not stop at the first match and would move two points. Z
// is not in the table, as it saves the episode.
constexpr TLayoutKey kLayoutKeys[]{
    {'R', &TGameEpisode::PosOutfits, -1, 0},   {'T', &TGameEpisode::PosOutfits, 1, 0},
    {'Q', &TGameEpisode::PosOutfits, 0, -1},   {'A', &TGameEpisode::PosOutfits, 0, 1},
    {'F', &TGameEpisode::PosHats, -1, 0},      {'G', &TGameEpisode::PosHats, 1, 0},
    {'W', &TGameEpisode::PosHats, 0, -1},      {'S', &TGameEpisode::PosHats, 0, 1},
    {'V', &TGameEpisode::PosFoots, -1, 0},     {'B', &TGameEpisode::PosFoots, 1, 0},
    {'E', &TGameEpisode::PosFoots, 0, -1},     {'D', &TGameEpisode::PosFoots, 0, 1},
    {'X', &TGameEpisode::ShiftOutfits, -1, 0}, {'C', &TGameEpisode::ShiftOutfits, 1, 0},
    {'Y', &TGameEpisode::ShiftOutfits, 0, -1}, {'H', &TGameEpisode::ShiftOutfits, 0, 1},
    {'O', &TGameEpisode::ShiftHats, -1, 0},    {'P', &TGameEpisode::ShiftHats, 1, 0},
    {'U', &TGameEpisode::ShiftHats, 0, -1},    {'J', &TGameEpisode::ShiftHats, 0, 1},
    {'N', &TGameEpisode::ShiftFoots, -1, 0},   {'M', &TGameEpisode::ShiftFoots, 1, 0},
    {'I', &TGameEpisode::ShiftFoots, 0, -1},   {'K', &TGameEpisode::ShiftFoots, 0, 1},
};

void KeyDownComplete(TZelGameEngine& E) {
    Guarded(
        [&] {
            if (!E.DeveloperMode()) return;
            TGameEpisode& scene = E.Game->Scene;
            const std::uint16_t key = E.Input.KeyCode;
            for (const TLayoutKey& k : kLayoutKeys) {
                // The table's letters are capitals, so their character codes can be compared with
                // the key code directly.
                if (key != static_cast<std::uint16_t>(k.Key)) continue;
                (scene.*k.Point).X += k.Dx;
                (scene.*k.Point).Y += k.Dy;
            }
            // The episode is written where it is read from.
            if (key == kKeyZ)
                SaveEpisod(E.Play(), EpisodeFileName(E.Game->Progress.Player.CurrentEpisod),
                           E.ProgramFolder + kLevelsFolder);
            IHostWidgets& widgets = E.Host.Widgets();
            // The window's position is read as text; one that is not a number counts as 0, and the
            // labels are still placed.
            const std::int32_t left = TryStrToInt(widgets.Get("WLevelComplete", "Left").ToText()).value_or(0);
            const std::int32_t top = TryStrToInt(widgets.Get("WLevelComplete", "Top").ToText()).value_or(0);
            const auto place = [&](const char* Label, TPoint Pos, TPoint Shift) {
                // The episode's points are screen positions while a label's Left and Top count
                // from its window. A point at 300 with a shift of 12 in a window at 100 gives 212.
                // The sum is made in 64 bits, so that it cannot overflow.
                widgets.Set(Label, "Left", IntToStr(std::int64_t{Pos.X} + Shift.X - left));
                widgets.Set(Label, "Top", IntToStr(std::int64_t{Pos.Y} + Shift.Y - top));
            };
            // The labels are placed after any key in developer mode, not just after a layout key,
            // from the points as they stand after the move.
            place("WLevelComplete_LClothesCount", scene.PosOutfits, scene.ShiftOutfits);
            place("WLevelComplete_LHatsCount", scene.PosHats, scene.ShiftHats);
            place("WLevelComplete_LBootsCount", scene.PosFoots, scene.ShiftFoots);
        },
        [] { return Line("_KeyDown_Complete"); });
}

// ---- The game menu over a level

void KeyDownMenu(TZelGameEngine& E) {
    IHostWidgets& widgets = E.Host.Widgets();
    const std::string top = widgets.TopModal();
    // While one of these two windows is on top, no key below has an effect, neither Escape nor F4.
    if (top == "WBeforeLevel" || top == "WDecorations") return;
    const std::uint16_t key = E.Input.KeyCode;
    if (key == kKeyEscape && top == "WGameMenu") {
        // Escape takes the same way as the Resume button by running its handler.
        widgets.RunHandler("WGameMenu_BResume_MouseUp");
        // The top window is asked for again, because the handler may have closed the menu already;
        // hiding it without the test could then act on a menu that is no longer shown.
        if (widgets.TopModal() == "WGameMenu") widgets.HideModal("WGameMenu");
    }
    // Moving the start 10 seconds into the past makes the level's elapsed time 10 seconds longer.
    if (key == kKeyF4 && E.DeveloperMode()) ShiftTick(E.Game->Timers.LevelStartTime, -kMenuClockJumpMs);
}

// The level's clock waits while the window before the day is shown.
void TickMenu(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TTick tick = E.Host.Time().SystemTick();
            // Set to the present at every tick, so the elapsed time stays at zero until that
            // window leaves the top.
            if (E.Host.Widgets().TopModal() == "WBeforeLevel") E.Game->Timers.LevelStartTime = tick;
            IHostEffects& effects = E.Host.Effects();
            if (effects.HasList("High")) effects.Update("High", tick);
        },
        [] { return Line("_TickTimer_Menu"); });
}

// ---- The menu over a bonus level

void DrawList(IHostEffects& Effects, const std::string& List, TTick Now) {
    // A list that does not exist is passed over, so the drawing code can name lists that a level
    // may not have.
    if (Effects.HasList(List)) Effects.Draw(List, kFrame, Now, TPoint{0, 0});
}

// Draws the form again over everything when it is in the window stack.
void DrawFormOnTop(TZelGameEngine& E, const std::string& Name) {
    // The form has its usual place in the interface's own drawing; this is a second drawing over
    // whatever came after it. Empty entries of the stack are skipped.
    for (TZelForm* form : E.InterfaceEngine->ModalList())
        if (form && form->Name() == Name) form->Draw("");
}

// Paints the halted bonus level with the menu over it. The level has two layouts, one for the Vip
// state and one for the mini-game, and in both the order of the calls decides what covers what.
void DrawMenuBonus(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TPlay play = E.Play();
            TGame& game = *E.Game;
            const TTick now = E.CurrentTick;
            IHostEffects& effects = E.Host.Effects();
            E.SurfaceEngine->FillSurfaceByValue(kFrame, 0);
            // The current state is the menu's own, so the state before it tells which kind of
            // level lies beneath.
            if (game.Shell.PrevGameState == TGameState::Vip) {
                E.SurfaceEngine->MoveBits("BackGround", kFrame);
                // The interface is drawn early here, below the persons, the coins and the money,
                // and that puts the open menu windows below them too. The loop at the end of this
                // branch draws those windows again on top.
                E.InterfaceEngine->Draw();
                DrawList(effects, "Basic", now);
                DrawPersInVip(play);
                DrawProgressVip(play);
                DrawAddPicture(play, kFrame);
                DrawList(effects, "Coins", now);
                DrawMoneyEffect(play, kFrame);
                // From the bottom up: the menu first, then the windows listed after it. Names that
                // are not in the window stack draw nothing.
                for (const char* form : {"WGameMenuBonus", "WSkip", "WAbortLevel", "WOptions", "WCredits"})
                    DrawFormOnTop(E, form);
                return;
            }
            DrawProgress(play);
            const std::string& back = game.Progress.MiniGame.BackGround;
            // A mini-game may have no background, or one whose surface is not loaded; the black
            // fill from above then stays.
            if (!back.empty() && E.SurfaceEngine->FindSurface(back))
                E.SurfaceEngine->DrawFlat(back, kFrame, 0, kMiniGameBackTop);
            DrawList(effects, "MiniBack", kAllInstances);
            // Called twice: with false before the persons and zones, so those pictures lie behind
            // them, and with true further down, so those lie in front.
            DrawMiniGamePictures(play, false);
            DrawPersonsAndZones(play, kFrame, game.People.Persons, game.Scene.Zones);
            if (E.DeveloperMode() && E.DebugOverlay) DrawMiniGameAllPath(play);
            DrawList(effects, "MiniGame", kAllInstances);
            DrawMiniGamePictures(play, true);
            // In this layout the interface comes after the scene, so its windows need no second
            // drawing; the panel effects, the persons and the packets still go over it.
            E.InterfaceEngine->Draw();
            DrawList(effects, "MiniGamePanel", kAllInstances);
            DrawPersInVip(play);
            DrawPakets(play, kFrame);
        },
        [] { return Line("_DrawMemorySurface_MenuBonus"); });
}

void WGameMenuBonus_BResume_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            // The timers are set up again before the state changes back, so the resumed level does
            // not run with the old ones.
            ReInitTimers(E.Play());
            E.Game->Shell.GameState = E.Game->Shell.PrevGameState;
            // Hidden only when it is on top, so that no other window is touched.
            if (E.Host.Widgets().TopModal() == "WGameMenuBonus") E.Host.Widgets().HideModal("WGameMenuBonus");
        },
        [] { return Line("WGameMenuBonus_BResume"); });
}

void WGameMenuBonus_BSkipBonusLevel_MouseUp(TZelGameEngine& E) {
    // Only asks the question: the level is not changed until WSkip_BOk_MouseUp.
    Guarded([&] { E.Host.Widgets().ShowModal("WSkip"); },
            [] { return Line("WGameMenuBonus_BSkipBonusLevel_MouseUp"); });
}

void WSkip_BCancel_MouseUp(TZelGameEngine& E) {
    // Closes whichever window is on top, which is the question itself while its button can be
    // pressed.
    Guarded([&] { E.Host.Widgets().HideTopModal(); }, [] { return Line("WSkip_BCancel_MouseUp"); });
}

// Skipping the bonus level: back to the title from a mini-game of the picker, to the trophies
// when the level asks for an upgrade, else to the map without the bonus level's progress (the
// episode's last level moves on to the next boutique).
void WSkip_BOk_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TPlay play = E.Play();
            TGame& game = *E.Game;
            if (game.Progress.MiniGame.PlayedFromMenu) {
                // The title has to be shown first; the handler of its button is then run as if the
                // player had pressed it.
                E.ShowTitle(false, false, true);
                E.Host.Widgets().RunHandler("WTitle_BStatistics_MouseUp");
                return;
            }
            // Leaves before the player is loaded again, so on this way the progress in memory is
            // kept.
            if (game.Run.Level.NeedUpgrade) {
                ShowSkillUpgrade(play);
                return;
            }
            // Reads the saved player back, which drops what the bonus level changed in memory. It
            // must come before the level test below, which relies on the loaded CurrentLevel.
            E.LoadPlayer();
            E.Host.Sound().Event("VipLuck");
            E.Host.Widgets().Set("WMap_TFStory", "Visible", "True");
            game.Progress.MapStoryMode = 1;
            TPlayer& player = game.Progress.Player;
            // Levels count from 0: with a LevelCount of 10, level 9 is still played in this
            // episode, while 10 is past the end and leads to level 0 of the next one.
            if (player.CurrentLevel > game.Scene.LevelCount - 1) {
                game.Shell.GameState = TGameState::Title;
                player.CurrentLevel = 0;
                ++player.CurrentEpisod;
                // Saved at once, so that the next LoadPlayer finds the new episode and not the
                // finished one.
                E.SavePlayer();
            }
            ShowMap(play, false, true, false);
        },
        [] { return Line("WSkip_BOk_MouseUp"); });
}

// ---- The heroine's closing advice

void WMarwenAdvice_BContinue_MouseUp(TZelGameEngine& E) {
    // The page moves on before anything can fail.
    const std::int32_t page = ++E.Game->Tutorial.AdvicePage;
    Guarded(
        [&] {
            if (page >= kFirstHintPage && page <= kLastHintPage) {
                // Page 2 shows hint 40 and page 3 shows hint 41.
                ShowHints(E.Play(), kFirstAdviceHint + page - kFirstHintPage);
                return;
            }
            // A page before the hints leaves the windows as they are. From page 4 on, the advice
            // is closed and the closing window opened in its place.
            if (page < kFirstHintPage) return;
            E.Host.Widgets().HideTopModal();
            E.Host.Widgets().ShowModal("WGameComplete");
        },
        [] { return Line("WMarwenAdvice_BContinue_MouseUp"); });
}

}  // namespace

// State handlers are named by event and state, button handlers by form, button and event.
// RunHandler calls use such names as well, so changing a text here also means changing the places
// that run it.
void PublishMenuHandlers(TGameHandlerBuilder& B) {
    B.Method("_TickTimer_Complete", &TickComplete)
        .Method("_MouseDown_Complete", &MouseDownComplete)
        .Method("_KeyDown_Complete", &KeyDownComplete)
        .Method("_KeyDown_Menu", &KeyDownMenu)
        .Method("_TickTimer_Menu", &TickMenu)
        .Method("_DrawMemorySurface_MenuBonus", &DrawMenuBonus)
        .Method("WGameMenuBonus_BResume_MouseUp", &WGameMenuBonus_BResume_MouseUp)
        .Method("WGameMenuBonus_BSkipBonusLevel_MouseUp", &WGameMenuBonus_BSkipBonusLevel_MouseUp)
        .Method("WSkip_BOk_MouseUp", &WSkip_BOk_MouseUp)
        .Method("WSkip_BCancel_MouseUp", &WSkip_BCancel_MouseUp)
        .Method("WMarwenAdvice_BContinue_MouseUp", &WMarwenAdvice_BContinue_MouseUp);
}

}  // namespace zel
