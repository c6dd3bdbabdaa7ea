// The title screen: opening it (the one way back to the title from every screen), its frame, tick,
// mouse and key handlers and the daily bonus on its clothes strip.
#include "core/ZelGuard.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/play/DateStamp.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameMoveEffect.h"
#include "game/play/GameTicks.h"
#include "game/play/Indicators.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelKeys.h"
#include "platform/ZelClock.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// Serves both as the effect's name in the "Title" list and as its file, so TickTitle can delete it
// by the same text.
constexpr std::string_view kIdeaEffect = "efTitle_MarwenIdea.xml";
// The daily bonus: its coins, where the piece flies and how long, when the coins sound.
constexpr std::int32_t kTitleBonusCoins = 1000;
// Also times what follows the flight: the idea effect is removed and the coin effect starts when
// these 300 ms are over.
constexpr std::int32_t kBonusFlightMs = 300;
// Counted from the press, not from the landing, so the coins sound 200 ms after the flight ends.
constexpr std::int32_t kBonusSoundDelayMs = 500;
// Counted from the opening of the title to the moment the marked piece is announced and can be
// pressed.
constexpr std::int32_t kBonusDelayMs = 1000;

// Decides for the title's effects and the clothes strip alike, so the two disappear and return
// together.
bool HighScoreWindow(const std::string& Name) {
    return Name == "WHighScores" || Name == "WClearHighScores" || Name == "WPlayerComments";
}

// The three parts are switched together. Hiding WTitle_LDialog1 also gives mouse input back to the
// interface, because TitleAdviceShown looks at that object's visibility.
void HideTitleHint(IHostWidgets& Widgets) {
    for (const char* name : {"WHint_OnTitle_InterfaceEffect1", "WTitle_LDialog1", "WTitle_LDialog1Arrow"})
        Widgets.Set(name, "Visible", "False");
}

// From here on the mouse is kept from the interface on the title, until HideTitleHint runs or the
// bubble is hidden otherwise.
void ShowTitleHint(IHostWidgets& Widgets) {
    for (const char* name : {"WHint_OnTitle_InterfaceEffect1", "WTitle_LDialog1", "WTitle_LDialog1Arrow"})
        Widgets.Set(name, "Visible", "True");
}

// Builds the frame from back to front on MemorySurface: background, interface, effects, clothes
// strip, bubble and arrow. Moving a step changes what covers what.
void DrawTitle(TZelGameEngine& E) {
    Guarded(
        [&] {
            const std::int32_t now = E.CurrentTick;
            E.SurfaceEngine->MoveBits("BackGround", "MemorySurface");
            // Waits until more than five seconds after InputGateTime, then stops trying once
            // SpeedCalibrated answers true.
            if (TickDiff(now, E.Input.InputGateTime) > 5000 && E.Timing && !E.Timing->SpeedCalibrated())
                E.Timing->CalibrateSpeed();
            E.InterfaceEngine->Draw();
            IHostEffects& effects = E.Host.Effects();
            const std::string top = E.Host.Widgets().TopModal();
            if (!HighScoreWindow(top) && effects.HasList("Title"))
                effects.Draw("Title", "MemorySurface", now, TPoint{0, 0});
            // Both the window and the list are needed; the high-score effects are not drawn over
            // the other two high-score windows.
            if (top == "WHighScores" && effects.HasList("HighScores"))
                effects.Draw("HighScores", "MemorySurface", now, TPoint{0, 0});
            // The high-score windows hide the strip as they hide the title's effects.
            if (!HighScoreWindow(top)) DrawTitleClothes(E.Play(), "MemorySurface");
            // The speech bubble stays above the effects.
            if (E.Game->Shell.GameState != TGameState::Title) return;
            auto* bubble =
                dynamic_cast<TZelInterfaceObject*>(E.InterfaceEngine->GetObjectByName("WTitle_LDialog1"));
            // A missing or hidden bubble ends the frame here, so the arrow is never drawn here on
            // its own.
            if (!bubble || !bubble->Visible) return;
            bubble->Draw("");
            if (auto* arrow = dynamic_cast<TZelInterfaceObject*>(
                    E.InterfaceEngine->GetObjectByName("WTitle_LDialog1Arrow")))
                arrow->Draw("");
        },
        [] { return std::string("TZelGameEngine._DrawMemorySurface_Title"); });
}

void TickTitle(TZelGameEngine& E) {
    Guarded(
        [&] {
            TGameShell& shell = E.Game->Shell;
            const std::int32_t now = E.CurrentTick;
            IHostEffects& effects = E.Host.Effects();
            IHostWidgets& widgets = E.Host.Widgets();
            const std::string idea(kIdeaEffect);
            // Zero means that no end is pending. It is written back after the deletion, so the
            // effect is removed once and not on every tick.
            if (shell.TitleIdeaEndTime > 0 && now > shell.TitleIdeaEndTime) {
                effects.Delete("Title", idea);
                shell.TitleIdeaEndTime = 0;
            }
            const std::string top = widgets.TopModal();
            // The bonus waits for the bare title. If another window is on top when the time comes,
            // the time stays set and the first later tick with WTitle on top announces it.
            if (top == "WTitle" && shell.TitleBonusTime > 0 && now > shell.TitleBonusTime) {
                effects.Add("Title", idea, idea, now, TPoint{0, 0});
                // The effect shows the piece to look for: TitleBonusItem 3 gives "Idia_3.png".
                effects.SetResource("Title", idea, "Picture",
                                    "Idia_" + std::to_string(shell.TitleBonusItem) + ".png");
                shell.TitleBonusTime = 0;
                // From this moment MouseDownTitle reacts to presses on the strip.
                shell.TitleBonusReady = 1;
            }
            // Asks for a name when CurrentState is negative, but only two seconds after
            // InputGateTime. Once WYourName is on top, the test for WTitle fails, so later ticks
            // do not open it again.
            if (top == "WTitle" && TickDiff(now, E.Input.InputGateTime) > 2000 && E.Players &&
                E.Players->CurrentState < 0) {
                widgets.ShowModal("WYourName");
                widgets.Set("WYourName_EYourName", "Caption", "");
            }
            // Effects are advanced by the system tick read here, while DrawTitle draws them by
            // CurrentTick.
            const TTick tick = E.Host.Time().SystemTick();
            if (effects.HasList("Title")) effects.Update("Title", tick);
            if (effects.HasList("HighScores")) effects.Update("HighScores", tick);
        },
        [] { return std::string("TZelGameEngine._TickTimer_Title"); });
}

// The daily bonus: a press on the marked piece of the strip pays it once; a press on another
// piece only sounds. The press goes on to the interface all the same.
void MouseDownTitle(TZelGameEngine& E) {
    Guarded(
        [&] {
            TGameShell& shell = E.Game->Shell;
            // Before the announcement and after the payment, presses on the strip do nothing here,
            // not even sound.
            if (shell.TitleBonusReady != 1) return;
            const TPoint at = E.Input.MousePos;
            const TTick now = E.CurrentTick;
            for (std::size_t i = 0; i < shell.TitleClothes.size(); ++i) {
                TTitleClothes& piece = shell.TitleClothes[i];
                // Pieces are placed relative to the strip, the mouse is not, so the strip's corner
                // is added before comparing.
                const std::int32_t left = piece.X + kTitleStripLeft;
                const std::int32_t top = piece.Y + kTitleStripTop;
                // Both edges count as hits: a piece 40 wide with its left edge at 110 takes X from
                // 110 to 150.
                if (!piece.Visible || at.X < left || at.X > left + piece.Width || at.Y < top ||
                    at.Y > top + piece.Height)
                    continue;
                // TitleBonusItem counts from 1 and the loop from 0, so item 3 is index 2. After a
                // wrong piece the search goes on, so where pieces overlap the marked one can still
                // be found.
                if (static_cast<std::int32_t>(i) + 1 != shell.TitleBonusItem) {
                    E.Host.Sound().Event("NoItem");
                    continue;
                }
                // The flight starts from the centre of the piece, which is then hidden so that it
                // is not seen in both places.
                CreateMoveEffect(E.Play(), "TitleMove", "Title", "efMove.xml", piece.Picture,
                                 left + piece.Width / 2, top + piece.Height / 2, 50, 50, kBonusFlightMs, now,
                                 1.0, 1.0);
                piece.Visible = 0;
                // Cleared at payment, so a second press cannot pay again.
                shell.TitleBonusReady = 0;
                shell.TitleIdeaEndTime = AddTicks(now, kBonusFlightMs);
                // The tick is part of the name to set this coin effect apart from one added at
                // another time.
                E.Host.Effects().Add("Title", "efCoin.xml" + std::to_string(now), "efCoin.xml",
                                     AddTicks(now, kBonusFlightMs), TPoint{0, 0});
                TPlayer& player = E.Game->Progress.Player;
                // The stamp and the coins must be set before SavePlayer. A saved stamp of today
                // keeps ShowTitle from arming the bonus again; a bonus left unclaimed does not
                // move the stamp.
                player.DataTitleSelect = DateStampOf(Clock().Now());
                player.CurrentCoins += kTitleBonusCoins;
                player.TotalCoins += kTitleBonusCoins;
                E.Host.Sound().EventAt("PersonCash", AddTicks(now, kBonusSoundDelayMs));
                E.SavePlayer();
                // Hiding the bubble here lets this same press reach the interface, since
                // FormMouseDown checks for it only after this handler.
                HideTitleHint(E.Host.Widgets());
            }
        },
        [] { return std::string("TZelGameEngine._MouseDown_Title"); });
}

void MouseMoveTitle(TZelGameEngine& /*E*/) {}

// F1 in testing mode over the bare title: the mini-game test picker.
void KeyDownTitle(TZelGameEngine& E) {
    if (E.Input.KeyCode == kKeyF1 && E.TestingMode == settings::TestingModeCode &&
        E.Host.Widgets().TopModal() == "WTitle")
        ShowSelectMiniGameLevel(E.Play());
}

}  // namespace

// Rebuilds the title from any state. The profile is loaded first, because the buttons, the bonus
// date and the hint further down depend on it.
void TZelGameEngine::ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Host.Widgets();
            HideTitleHint(widgets);
            LoadPlayer();
            if (!SurfaceEngine->FindSurface("Title.jpg"))
                LoadSurfFromFileOrFileFolder("Title.jpg", "Title.jpg");
            // Looked up again because the load may have failed; BackGround then keeps what it
            // held.
            if (SurfaceEngine->FindSurface("Title.jpg"))
                SurfaceEngine->DrawFlat("Title.jpg", "BackGround", 0, 0);
            Game->Shell.GameState = TGameState::Title;
            widgets.HideModalList();
            widgets.ShowModal("WTitle");
            UpdateTitleButtons();
            if (!Params.MusicInTitle.empty() && SoundSystem) {
                LoadTitleMusic();
                // With KeepMusic the title's music is loaded but whatever is playing goes on.
                // Otherwise PlayMusicNow chooses between a direct start and a change from the
                // current music.
                if (!KeepMusic) {
                    if (PlayMusicNow)
                        SoundSystem->PlayMusic(Params.MusicInTitle, GlobalMusicVolume, GlobalSoundVolume, 1,
                                               true);
                    else
                        SoundSystem->ChangeMusic(Params.MusicInTitle, 1000, 1000, 0, 1000);
                }
            }
            IHostEffects& effects = Host.Effects();
            // The list is made afresh, so an idea or coin effect from an earlier visit does not
            // show up again.
            if (effects.HasList("Title")) effects.DeleteList("Title");
            effects.AddList("Title");
            TGameShell& shell = Game->Shell;
            shell.TitleBonusTime = 0;
            const TDateStamp today = DateStampOf(Clock().Now());
            GenerateTitleEff(Play());
            // Takes back a mark left from an earlier visit; the bonus must be announced again by
            // TickTitle before it can be claimed.
            shell.TitleBonusReady = 0;
            // The bonus is armed once a calendar day; the bubble comes a second after the title.
            if (IsEarlierDay(Game->Progress.Player.DataTitleSelect, today))
                shell.TitleBonusTime = AddTicks(Host.Time().SystemTick(), kBonusDelayMs);
            // The hint needs an armed bonus and a stored value of 0. The value becomes 1 and is
            // saved before the bubble is shown, so later openings fail this test.
            if (ShowHint && shell.TitleBonusTime > 0 && Players->GetInteger("WHint_OnTitle", -1) == 0) {
                Players->SetInteger("WHint_OnTitle", 1, -1);
                SavePlayer();
                ShowTitleHint(widgets);
            }
        },
        [] { return std::string("TZelGameEngine.ShowTitle"); });
}

// Each name joins a handler kind and the state name "Title", which is how the state table finds
// these functions.
void PublishTitleHandlers(TGameHandlerBuilder& B) {
    B.Method("_DrawMemorySurface_Title", &DrawTitle)
        .Method("_TickTimer_Title", &TickTitle)
        .Method("_MouseDown_Title", &MouseDownTitle)
        .Method("_MouseMove_Title", &MouseMoveTitle)
        .Method("_KeyDown_Title", &KeyDownTitle);
}

}  // namespace zel
