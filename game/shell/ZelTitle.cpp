// The title screen: opening it (the one way back to the title from every screen) and its frame
// and tick handlers.
#include "core/ZelGuard.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "platform/ZelClock.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

constexpr std::string_view kIdeaEffect = "efTitle_MarwenIdea.xml";

std::string TopWindow(const TZelGameEngine& E) {
    const TZelForm* top = E.InterfaceEngine ? E.InterfaceEngine->TopModal() : nullptr;
    return top ? top->Name() : std::string();
}

bool HighScoreWindow(const std::string& Name) {
    return Name == "WHighScores" || Name == "WClearHighScores" || Name == "WPlayerComments";
}

void HideTitleHint(TZelInterfaceEngine& Interface) {
    for (const char* name : {"WHint_OnTitle_InterfaceEffect1", "WTitle_LDialog1", "WTitle_LDialog1Arrow"})
        Interface.SetObjectProperty(name, "Visible", "False");
}

void DrawTitle(TZelGameEngine& E) {
    Guarded(
        [&] {
            const std::int32_t now = E.CurrentTick;
            E.SurfaceEngine->MoveBits("BackGround", "MemorySurface");
            if (now - E.Input.InputGateTime > 5000 && E.Timing && !E.Timing->SpeedCalibrated())
                E.Timing->CalibrateSpeed();
            E.InterfaceEngine->Draw();
            const std::string top = TopWindow(E);
            const auto time = static_cast<std::uint32_t>(now);
            if (!HighScoreWindow(top) && E.SurfaceEngine->GetEffectListIndex("Title") >= 0)
                E.SurfaceEngine->DrawEffectList("Title", "MemorySurface", time, 0, 0);
            if (top == "WHighScores" && E.SurfaceEngine->GetEffectListIndex("HighScores") >= 0)
                E.SurfaceEngine->DrawEffectList("HighScores", "MemorySurface", time, 0, 0);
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
            TZelSurfaceEngine& surfaces = *E.SurfaceEngine;
            if (shell.TitleIdeaEndTime > 0 && now > shell.TitleIdeaEndTime) {
                surfaces.DeleteEffectFromList(std::string(kIdeaEffect), "Title");
                shell.TitleIdeaEndTime = 0;
            }
            const std::string top = TopWindow(E);
            if (top == "WTitle" && shell.TitleBonusTime > 0 && now > shell.TitleBonusTime) {
                surfaces.AddEffectToList(std::string(kIdeaEffect), "Title", std::string(kIdeaEffect),
                                         static_cast<std::uint32_t>(now), 0, 0);
                surfaces.SetResourceForEffectFromList(
                    std::string(kIdeaEffect), "Title", "Picture",
                    "Idia_" + std::to_string(shell.TitleBonusItem) + ".png");
                shell.TitleBonusTime = 0;
                shell.TitleBonusReady = 1;
            }
            if (top == "WTitle" && now - E.Input.InputGateTime > 2000 && E.Players &&
                E.Players->CurrentState < 0) {
                E.InterfaceEngine->ShowModal("WYourName");
                E.InterfaceEngine->SetObjectProperty("WYourName_EYourName", "Caption", "");
            }
            const auto tick = GetTickCount();
            if (surfaces.GetEffectListIndex("Title") >= 0) surfaces.UpdateEffectList("Title", tick);
            if (surfaces.GetEffectListIndex("HighScores") >= 0) surfaces.UpdateEffectList("HighScores", tick);
        },
        [] { return std::string("TZelGameEngine._TickTimer_Title"); });
}

}  // namespace

void TZelGameEngine::ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) {
    Guarded(
        [&] {
            HideTitleHint(*InterfaceEngine);
            LoadPlayer();
            if (!SurfaceEngine->FindSurface("Title.jpg"))
                LoadSurfFromFileOrFileFolder("Title.jpg", "Title.jpg");
            if (SurfaceEngine->FindSurface("Title.jpg"))
                SurfaceEngine->DrawFlat("Title.jpg", "BackGround", 0, 0);
            Game->Shell.GameState = TGameState::Title;
            InterfaceEngine->HideModalList();
            InterfaceEngine->ShowModal("WTitle");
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
            if (SurfaceEngine->GetEffectListIndex("Title") >= 0) SurfaceEngine->DeleteEffectList("Title");
            SurfaceEngine->AddEffectList("Title");
            Game->Shell.TitleBonusTime = 0;
            Game->Shell.TitleBonusReady = 0;
            // The clothes strip, the daily bonus and its hint come with the title's strip.
            (void)ShowHint;
        },
        [] { return std::string("TZelGameEngine.ShowTitle"); });
}

void PublishTitleHandlers(TGameHandlerBuilder& B) {
    B.Method("_DrawMemorySurface_Title", &DrawTitle).Method("_TickTimer_Title", &TickTitle);
}

}  // namespace zel
