// The frame loop, the focus and the window modes. One idle pass reads the tick once, ticks the
// widgets and the screen state, composes "MemorySurface" with the software cursor, lays the screen
// fade over it, converts it into the back buffer and presents it. Losing the focus takes the idle
// handler away and pauses game time; regaining it puts both back. Alt+Enter and the options window
// switch between window and full screen. Full screen keeps the desktop's resolution and shows the
// 800 x 600 frame scaled with black bars; the bit depth chooses the frame's format only.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelSettings.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/play/GameCounters.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTimers.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "platform/ZelClock.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

constexpr std::int32_t kFrameWidth = 800;
constexpr std::int32_t kFrameHeight = 600;
const std::string kMemorySurface = "MemorySurface";
const std::string kDefaultCursor = "Cursor.png";

// Debounces of the focus messages, in ms.
constexpr std::int64_t kActivateAfterDeactivateMs = 800;
constexpr std::int64_t kActivateAfterActivateMs = 100;
constexpr std::int64_t kDeactivateAfterActivateMs = 500;

// The fades of ShowMrak, in ms from its start.
constexpr std::int32_t kMrakOutEnd = 700;
constexpr std::int32_t kMrakInStart = 650;
constexpr std::int32_t kMrakInEnd = 1350;

// Height and colours of the developer overlay's text.
constexpr int kOverlayTextHeight = 24;
constexpr std::uint32_t kOverlayWhite = 0xFFFFFF;
constexpr std::uint32_t kOverlayBlack = 0x000000;

std::int32_t SystemTick() { return static_cast<std::int32_t>(GetTickCount()); }

std::uint8_t ClampAlpha(double Value) {
    return static_cast<std::uint8_t>(std::clamp(RoundToInt32(Value), 0, 255));
}

bool DisplayReady(const TZelGameEngine& Engine) {
    return Engine.DirectDraw && Engine.DirectDraw->GlobalDirectDraw != nullptr;
}

// " 00.00": a leading blank, at least two integer digits, exactly two fraction digits.
std::string AverageFpsText(double Average) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, Average, std::chars_format::fixed, 2);
    std::string text(digits, end.ec == std::errc() ? end.ptr : digits);
    const std::size_t point = text.find('.');
    if (point != std::string::npos && point < 2) text.insert(0, 2 - point, '0');
    return " " + text;
}

void DrawOverlayLine(TZelDirectDraw& DirectDraw, int X, int Y, const std::string& Text) {
    DirectDraw.OutTextToDDrawSurface(DirectDraw.Back, X + 2, Y + 2, Text, kOverlayTextHeight, kOverlayWhite);
    DirectDraw.OutTextToDDrawSurface(DirectDraw.Back, X, Y, Text, kOverlayTextHeight, kOverlayBlack);
}

// A black veil of alpha Alpha over the whole frame: each channel becomes (255 - Alpha) * p div 256.
// At alpha 0 nothing is drawn, so that a finished fade leaves the frame as it was.
void DrawFadeVeil(TZelSurfaceEngine& Surfaces, std::uint8_t Alpha) {
    if (Alpha == 0) return;
    const TRect whole{0, 0, kFrameWidth, kFrameHeight};
    Surfaces.DrawRectangle(kMemorySurface, &whole, 0x000000, Alpha);
}

}  // namespace

void TZelGameEngine::AppIdle(bool& Done) {
    Guarded(
        [&] {
            if (SoundSystem) {
                if (WindowActive)
                    SoundSystem->Resume();
                else
                    SoundSystem->Pause();
            }
            CursorOffset = TPoint{0, 0};
            CursorPicture = kDefaultCursor;
            const std::int32_t now = SystemTick();
            CurrentTick = now;
            Done = false;
            if (!DisplayReady(*this)) return;
            TZelDirectDraw& directDraw = *DirectDraw;
            TGame& game = *Game;
            TZelInterfaceEngine* widgets = InterfaceEngine.get();
            TickInterfaceElement(Play(), now);
            if (game.Shell.GameState == TGameState::PlayDemo) {
                ExecMethod(TStateHandlerKind::TickTimer);
                if (widgets) widgets->UpDateObjects(static_cast<std::uint32_t>(now));
            } else {
                if (widgets) widgets->UpDateObjects(static_cast<std::uint32_t>(now));
                ExecMethod(TStateHandlerKind::TickTimer);
            }
            DrawToMemorySurface(true);

            TGameTimers& fade = game.Timers;
            if (fade.FadeOutStart < now && now < fade.FadeOutEnd) {
                const double span = static_cast<double>(fade.FadeOutEnd) - fade.FadeOutStart;
                const std::uint8_t a =
                    ClampAlpha((static_cast<double>(fade.FadeOutEnd) - now) * 255.0 / span);
                DrawFadeVeil(*SurfaceEngine, static_cast<std::uint8_t>(255 - a));
                directDraw.DrawToDDrawBack(kMemorySurface, 0, 0, nullptr);
            } else {
                if (now >= fade.FadeInEnd) fade.FadeInPending = 0;
                if (fade.FadeInPending && fade.FadeInStart < now && now < fade.FadeInEnd) {
                    const double span = static_cast<double>(fade.FadeInEnd) - fade.FadeInStart;
                    const std::uint8_t a =
                        ClampAlpha(255.0 - (static_cast<double>(fade.FadeInEnd) - now) * 255.0 / span);
                    DrawFadeVeil(*SurfaceEngine, static_cast<std::uint8_t>(255 - a));
                    directDraw.DrawToDDrawBack(kMemorySurface, 0, 0, nullptr);
                } else if (!fade.FadeInPending) {
                    directDraw.DrawToDDrawBack(kMemorySurface, 0, 0, nullptr);
                }
            }

            if (Timing) Timing->TickFPS(static_cast<std::uint32_t>(now));
            if (DebugMode == settings::DeveloperModeCode && DebugOverlay) {
                const std::string top = Host.Widgets().TopModal();
                if (!top.empty()) {
                    std::int32_t x = Input.MousePos.X;
                    if (top == "WMap") x += game.Progress.MapScrollX;
                    DrawOverlayLine(
                        directDraw, 20, 18,
                        "Mouse = (" + std::to_string(x) + ", " + std::to_string(Input.MousePos.Y) + ")");
                }
                const std::int32_t fps = Timing ? Timing->GetFPS() : 0;
                const double average = Timing ? Timing->GetAverageFPS() : 0.0;
                DrawOverlayLine(directDraw, 20, 48,
                                " FPS = " + std::to_string(fps) + " " + AverageFpsText(average));
            }
            directDraw.DDrawBackToPrimary(FullScreenMode ? 1 : 0);
            if (SoundSystem) SoundSystem->TickMusicTimer(static_cast<std::uint32_t>(now));
            LastPassTime = now;
        },
        [] { return std::string("AppIdle"); });
}

void TZelGameEngine::DrawToMemorySurface(bool DrawCursor) {
    Guarded(
        [&] {
            ExecMethod(TStateHandlerKind::DrawMemorySurface);
            PartOf(Platform.Window).ShowSystemCursor(false);
            if (!DrawCursor) return;
            if (Game->Shell.GameState != TGameState::GamePlay) {
                CursorOffset = TPoint{0, 0};
                CursorPicture = kDefaultCursor;
            }
            SurfaceEngine->Draw(CursorPicture, kMemorySurface, Input.MousePos.X + CursorOffset.X,
                                Input.MousePos.Y + CursorOffset.Y, 255, 0, 0);
        },
        [] { return std::string("TZelGameEngine.DrawToMemorySurface"); });
}

void TZelGameEngine::FormPaint() {
    Guarded(
        [&] {
            // Before the display is set up there is nothing to paint on.
            if (!DisplayReady(*this)) return;
            DrawToMemorySurface(true);
            DirectDraw->DrawToDDrawBack(kMemorySurface, 0, 0, nullptr);
            DirectDraw->DDrawBackToPrimary(FullScreenMode ? 1 : 0);
        },
        [] { return std::string("TZelGameEngine.FormPaint"); });
}

void TZelGameEngine::FormActivate() {
    Guarded(
        [&] {
            PartOf(Platform.Window).Post(kActivateMessage);
            if (!FirstActivationDone) {
                FirstActivationDone = true;
                RunGame();
            }
            LogHint("TZelGameEngine.FormActivate - Done");
        },
        [] { return std::string("TZelGameEngine.FormActivate"); });
}

void TZelGameEngine::AppActivate() {
    if (Platform.Window) Platform.Window->Post(kActivateMessage);
    LogHint("TZelGameEngine.AppActivate - Done");
}

void TZelGameEngine::AppDeactivate() {
    if (Platform.Window) Platform.Window->Post(kDeactivateMessage);
    LogHint("TZelGameEngine.DeAppActivate - Done");
}

void TZelGameEngine::AppMessage(int Code) {
    if (Code == kActivateMessage)
        WM_DIRECTX_ACTIVATEProc();
    else if (Code == kDeactivateMessage)
        WM_DIRECTX_DE_ACTIVATEProc();
}

void TZelGameEngine::WM_DIRECTX_ACTIVATEProc() {
    Guarded(
        [&] {
            const std::int64_t t = SystemTick();
            if (!(LastDeactivateTime + kActivateAfterDeactivateMs < t ||
                  LastActivateTime + kActivateAfterActivateMs < t))
                return;
            IWindow& window = PartOf(Platform.Window);
            window.SetIdle(true);
            if (DirectDraw) {
                if (DirectDraw->Primary) DirectDraw->Primary->Restore();
                if (DirectDraw->Back) DirectDraw->Back->Restore();
            }
            const std::string top = Host.Widgets().TopModal();
            if (!top.empty() && top != "WGameMenu" && top != "WGameMenuBonus") ReInitTimers(Play());
            // In full screen a lost focus minimised the window (NeedShow 0): bring it back, raised
            // and focused; the first time, activate once more with the window shown.
            if (FullScreenMode && (!window.Visible() || NeedShow == 0)) {
                window.Show();
                if (NeedShow == 0) window.Post(kActivateMessage);
                ++NeedShow;
                LogHint("NeedShow = " + std::to_string(NeedShow));
            }
            LastActivateTime = SystemTick();
            LogHint("WM_DIRECTX_ACTIVATEProc");
        },
        [] { return std::string("TZelGameEngine.WM_DIRECTX_ACTIVATEProc"); });
}

void TZelGameEngine::WM_DIRECTX_DE_ACTIVATEProc() {
    Guarded(
        [&] {
            const std::int64_t t = SystemTick();
            if (!FullScreenMode && t - LastActivateTime < kDeactivateAfterActivateMs) return;
            IWindow& window = PartOf(Platform.Window);
            window.SetIdle(false);
            StopTimers(Play());
            PauseToMenu();
            if (SoundSystem) SoundSystem->Pause();
            window.ShowSystemCursor(true);
            // Minimised rather than hidden, so that the player finds it on the desktop again.
            if (FullScreenMode) {
                window.Minimise();
                NeedShow = 0;
            }
            LastDeactivateTime = SystemTick();
            LogHint("WM_DIRECTX_DE_ACTIVATEProc");
        },
        [] { return std::string("TZelGameEngine.WM_DIRECTX_DE_ACTIVATEProc"); });
}

void TZelGameEngine::WMMove() {
    if (!FullScreenMode && DirectDraw) DirectDraw->UpdateWindowRect(Platform.Window, 0);
}

void TZelGameEngine::ChangeWindowAccordingDirectDrawMode() {
    Guarded(
        [&] {
            PartOf(Platform.Window)
                .SetStyle(FullScreenMode ? TWindowStyle::FullScreen : TWindowStyle::Windowed, WindowLeft,
                          WindowTop);
            LogHint("TZelGameEngine.ChangeWindowAccordingDirectDrawMode - Done");
        },
        [] { return std::string("TZelGameEngine.ChangeWindowAccordingDirectDrawMode"); });
}

void TZelGameEngine::ChangeWindowMode() {
    Guarded(
        [&] {
            TZelDirectDraw& directDraw = *DirectDraw;
            IWindow& window = PartOf(Platform.Window);
            FullScreenMode = !FullScreenMode;
            directDraw.DDrawRelease();
            ChangeWindowAccordingDirectDrawMode();
            const int fullScreen = FullScreenMode ? 1 : 0;
            std::string errorText;
            if (!directDraw.InitDirectDraw(&window, kFrameWidth, kFrameHeight, BitsPerPixel, fullScreen,
                                           errorText) &&
                !directDraw.InitDirectDraw(&window, kFrameWidth, kFrameHeight, 16, fullScreen, errorText)) {
                // Nothing can be shown in either depth: the program ends, saying why.
                directDraw.DDrawRelease();
                LogError(std::string("Error in init DirectX mode FullScreen=") +
                         (FullScreenMode ? "True" : "False"));
                ExitStatus = 1;
                window.Terminate();
                return;
            }
            directDraw.AnalyzePixelFormat();
            if (!directDraw.GlobalDirectDraw) return;
            PostChangeWindowMode();
            // The window stays shown: hiding it would make the desktop report a focus loss after
            // the activation posted here, and that loss would minimise the new full screen.
            window.Post(kActivateMessage);
            SaveOptions();
            LogHint("TZelGameEngine.ChangeWindowMode - Done");
        },
        [] { return std::string("TZelGameEngine.ChangeWindowMode"); });
}

void TZelGameEngine::PostChangeWindowMode() {
    ExecMethod(TStateHandlerKind::DoPostChangeWindowMode);
    PauseToMenu();
}

void TZelGameEngine::DrawChangeState(const std::string& FromSurface, const std::string& ToSurface,
                                     const std::string& ThirdSurface, std::int32_t Duration,
                                     bool SecondPhase) {
    Guarded(
        [&] {
            TZelSurfaceEngine& surfaces = *SurfaceEngine;
            TZelDirectDraw& directDraw = *DirectDraw;
            // One phase: Over drawn on Under with the alpha that Alpha gives for the elapsed ms.
            const auto phase = [&](const std::string& Over, auto Alpha) {
                const std::int32_t t0 = SystemTick();
                for (std::int32_t elapsed = 0; elapsed < Duration; elapsed = TickDiff(SystemTick(), t0)) {
                    surfaces.MoveBits(ToSurface, kMemorySurface);
                    surfaces.Draw(Over, kMemorySurface, 0, 0, Alpha(elapsed), 0, 0);
                    directDraw.DrawToDDrawBack(kMemorySurface, 0, 0, nullptr);
                    directDraw.DDrawBackToPrimary(FullScreenMode ? 1 : 0);
                    PumpEvents();
                }
            };
            phase(FromSurface, [&](std::int32_t Elapsed) {
                return ClampAlpha((static_cast<double>(Duration) - Elapsed) * 255.0 / Duration);
            });
            if (SecondPhase)
                phase(ThirdSurface, [&](std::int32_t Elapsed) {
                    return ClampAlpha(static_cast<double>(Elapsed) * 255.0 / Duration);
                });
            for (const std::string* name : {&FromSurface, &ToSurface, &ThirdSurface})
                if (surfaces.FindSurface(*name)) surfaces.DeleteSurface(*name);
        },
        [] { return std::string("TZelGameEngine.DrawChangeState"); });
}

void TZelGameEngine::FadeFrameToBlack(std::int32_t Ms) {
    Guarded(
        [&] {
            TZelSurfaceEngine& surfaces = *SurfaceEngine;
            // A surface that exists is kept by the copy, so last fade's snapshots go first.
            for (const char* name : {"ChangeState1", "ChangeState2", "ChangeState3"})
                if (surfaces.FindSurface(name)) surfaces.DeleteSurface(name);
            surfaces.CreateSurfaceAsCopy("ChangeState1", kMemorySurface);
            surfaces.CreateSurfaceAsCopy("ChangeState2", "BackGround");
            surfaces.FillSurfaceByValue("ChangeState2", 0);
            surfaces.CreateSurfaceAsCopy("ChangeState3", kMemorySurface);
            DrawChangeState("ChangeState1", "ChangeState2", "ChangeState3", Ms, false);
        },
        [] { return std::string("TZelGameEngine.FadeFrameToBlack"); });
}

void TZelGameEngine::ShowMrak() {
    Guarded(
        [&] {
            TGameTimers& fade = Game->Timers;
            const std::int32_t now = SystemTick();
            fade.FadeOutStart = now;
            fade.FadeOutEnd = AddTicks(now, kMrakOutEnd);
            fade.FadeInPending = 1;
            fade.FadeInStart = AddTicks(now, kMrakInStart);
            fade.FadeInEnd = AddTicks(now, kMrakInEnd);
        },
        [] { return std::string("TZelGameEngine.ShowMrak"); });
}

void TZelGameEngine::PumpEvents() {
    if (Platform.Window) Platform.Window->PumpEvents();
}

// The darkening is also reached by name, as the cut-scenes' messages and the scripts reach it.
void PublishFrameLoopHandlers(TGameHandlerBuilder& B) { B.Method("ShowMrak", &TZelGameEngine::ShowMrak); }

}  // namespace zel
