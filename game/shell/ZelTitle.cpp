// The title screen: opening it (the one way back to the title from every screen) and its frame
// and tick handlers.
#include "core/ZelGuard.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/play/GameTicks.h"
#include "game/play/Indicators.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "platform/ZelClock.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

constexpr std::string_view kIdeaEffect = "efTitle_MarwenIdea.xml";

bool HighScoreWindow(const std::string& Name) {
    return Name == "WHighScores" || Name == "WClearHighScores" || Name == "WPlayerComments";
}

void HideTitleHint(IHostWidgets& Widgets) {
    for (const char* name : {"WHint_OnTitle_InterfaceEffect1", "WTitle_LDialog1", "WTitle_LDialog1Arrow"})
        Widgets.Set(name, "Visible", "False");
}

void DrawTitle(TZelGameEngine& E) {
    Guarded(
        [&] {
            const std::int32_t now = E.CurrentTick;
            E.SurfaceEngine->MoveBits("BackGround", "MemorySurface");
            if (TickDiff(now, E.Input.InputGateTime) > 5000 && E.Timing && !E.Timing->SpeedCalibrated())
                E.Timing->CalibrateSpeed();
            E.InterfaceEngine->Draw();
            DrawTitleClothes(E.Play(), "MemorySurface");
            IHostEffects& effects = E.Host.Effects();
            const std::string top = E.Host.Widgets().TopModal();
            if (!HighScoreWindow(top) && effects.HasList("Title"))
                effects.Draw("Title", "MemorySurface", now, TPoint{0, 0});
            if (top == "WHighScores" && effects.HasList("HighScores"))
                effects.Draw("HighScores", "MemorySurface", now, TPoint{0, 0});
            // The speech bubble stays above the effects.
            if (E.Game->Shell.GameState != TGameState::Title) return;
            auto* bubble =
                dynamic_cast<TZelInterfaceObject*>(E.InterfaceEngine->GetObjectByName("WTitle_LDialog1"));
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
            if (shell.TitleIdeaEndTime > 0 && now > shell.TitleIdeaEndTime) {
                effects.Delete("Title", idea);
                shell.TitleIdeaEndTime = 0;
            }
            const std::string top = widgets.TopModal();
            if (top == "WTitle" && shell.TitleBonusTime > 0 && now > shell.TitleBonusTime) {
                effects.Add("Title", idea, idea, now, TPoint{0, 0});
                effects.SetResource("Title", idea, "Picture",
                                    "Idia_" + std::to_string(shell.TitleBonusItem) + ".png");
                shell.TitleBonusTime = 0;
                shell.TitleBonusReady = 1;
            }
            if (top == "WTitle" && TickDiff(now, E.Input.InputGateTime) > 2000 && E.Players &&
                E.Players->CurrentState < 0) {
                widgets.ShowModal("WYourName");
                widgets.Set("WYourName_EYourName", "Caption", "");
            }
            const TTick tick = E.Host.Time().SystemTick();
            if (effects.HasList("Title")) effects.Update("Title", tick);
            if (effects.HasList("HighScores")) effects.Update("HighScores", tick);
        },
        [] { return std::string("TZelGameEngine._TickTimer_Title"); });
}

}  // namespace

void TZelGameEngine::ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Host.Widgets();
            HideTitleHint(widgets);
            LoadPlayer();
            if (!SurfaceEngine->FindSurface("Title.jpg"))
                LoadSurfFromFileOrFileFolder("Title.jpg", "Title.jpg");
            if (SurfaceEngine->FindSurface("Title.jpg"))
                SurfaceEngine->DrawFlat("Title.jpg", "BackGround", 0, 0);
            Game->Shell.GameState = TGameState::Title;
            widgets.HideModalList();
            widgets.ShowModal("WTitle");
            UpdateTitleButtons();
            if (!Params.MusicInTitle.empty() && SoundSystem) {
                LoadTitleMusic();
                if (!KeepMusic) {
                    if (PlayMusicNow)
                        SoundSystem->PlayMusic(Params.MusicInTitle, GlobalMusicVolume, GlobalSoundVolume, 1,
                                               true);
                    else
                        SoundSystem->ChangeMusic(Params.MusicInTitle, 1000, 1000, 0, 1000);
                }
            }
            IHostEffects& effects = Host.Effects();
            if (effects.HasList("Title")) effects.DeleteList("Title");
            effects.AddList("Title");
            Game->Shell.TitleBonusTime = 0;
            Game->Shell.TitleBonusReady = 0;
            GenerateTitleEff(Play());
            // The daily bonus and its hint come with the title screen's own work.
            (void)ShowHint;
        },
        [] { return std::string("TZelGameEngine.ShowTitle"); });
}

void PublishTitleHandlers(TGameHandlerBuilder& B) {
    B.Method("_DrawMemorySurface_Title", &DrawTitle).Method("_TickTimer_Title", &TickTitle);
}

}  // namespace zel
