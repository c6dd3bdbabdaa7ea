/*
 * Drives the engine's frame loop on a headless window and display, with a fake clock that moves
 * only when a test moves it or gives it an automatic step. The fixture builds the engine by hand,
 * and most tests set the tick, set engine fields, call one handler or one idle pass, and then read
 * the engine's state, the log's hints or the last presented frame. Covered are the dark fade,
 * focus loss and return, the switch of window mode, the cross-fade between screens and the
 * window's own event loop. Times are offsets from one start tick, shared by the clock and the
 * engine's fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/play/GameTimers.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelWindowHeadless.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;

// Well above zero, so times before the start, such as Tick(-10000) = 1990000, stay positive in
// both the clock's unsigned and the engine's signed type.
constexpr std::uint32_t kStart = 2000000;

// The game window on the headless window and display, with the program's clock a fake one.
class FrameLoop : public ::testing::Test {
protected:
    // The order matters: the window and display are handed to the engine before use, and the
    // surface engine with its 800 x 600 MemorySurface exists before the DirectDraw object that is
    // built on it.
    FrameLoop() {
        SetClock(&clock);
        std::string error;
        window.Create("Quenlow", 800, 600, error);
        window.Show();
        engine.Platform.Window = &window;
        engine.Platform.Display = &display;
        engine.Game = std::make_unique<TGame>();
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
        engine.SurfaceEngine->CreateSurface("MemorySurface", 800, 600, "", -2, true, 255);
        engine.DirectDraw = std::make_unique<TZelDirectDraw>(*engine.SurfaceEngine, display);
        engine.DirectDraw->InitDirectDraw(&window, 800, 600, 32, 0, error);
        engine.DirectDraw->AnalyzePixelFormat();
        engine.FillArrayOfAdressMetods();
        // Focus changes long ago, so that the next one is taken.
        engine.LastActivateTime = static_cast<std::int32_t>(kStart - 10000);
        engine.LastDeactivateTime = static_cast<std::int32_t>(kStart - 10000);
    }
    // Runs before the members are destroyed, so the forms go while the whole engine still stands,
    // and the program's clock is unset before the fake one dies.
    ~FrameLoop() override {
        engine.InterfaceEngine->Clear();
        SetClock(nullptr);
    }

    // At moves the clock, while Tick only computes the signed value that the engine's time fields
    // should hold. Tick also takes negative offsets, for moments before the start.
    void At(std::uint32_t Ms) { clock.SetTick(kStart + Ms); }
    std::int32_t Tick(std::int32_t Ms) const { return static_cast<std::int32_t>(kStart) + Ms; }

    // One pass over a frame of one grey value; the red byte presented at the middle of the frame.
    int PassOver(std::uint8_t Grey) {
        // The grey goes into the surface the pass draws from, so a difference in the presented
        // byte comes from the fade. A pass that presents nothing gives back the byte of the
        // earlier frame, which the pending fade-in test relies on.
        engine.SurfaceEngine->FillSurfaceByValue("MemorySurface", Grey);
        bool done = true;
        engine.AppIdle(done);
        EXPECT_FALSE(done);
        const TDisplayFrame& frame = display.LastFrame();
        // Three bytes a pixel, row 300, column 400: at a width of 800 that is (240000 + 400) * 3 =
        // 721200. With no frame presented yet the result is -1, which matches no expected grey.
        const std::size_t at = (static_cast<std::size_t>(300) * frame.Width + 400) * 3;
        return at < frame.Pixels.size() ? frame.Pixels[at] : -1;
    }

    void ShowForm(const std::string& Name) {
        TZelInterfaceEngine& ui = *engine.InterfaceEngine;
        ui.AddObject(Name, "", "TZelForm");
        ui.ShowModal(Name);
    }

    TCapturedLogIn<TZelUIRuntime> log;
    TFakeClock clock{kStart};
    THeadlessWindow window{&clock};
    THeadlessDisplay display;
    // Declared last and so destroyed first, because it holds pointers to the window and the
    // display; the clock likewise stands before the window that takes its address.
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

TEST_F(FrameLoop, ShowMrakDarkensTheFrameAndBringsItBack) {
    At(0);
    engine.ShowMrak();
    struct TCase {
        std::uint32_t Ms;
        int Red;
    };
    // Half way down: veil 127; just before 700 ms black; from 700 ms the fade-in's veil of 237
    // leaves about 17; from 1350 ms the frame as it is.
    for (const TCase& c : {TCase{350, 127}, TCase{699, 0}, TCase{700, 17}, TCase{701, 18}, TCase{1349, 255},
                           TCase{1350, 255}, TCase{5000, 255}}) {
        // The cases share one engine and must stay in rising time order, since the fade's state
        // carries over from pass to pass. The tolerance of 1 absorbs rounding: at 350 ms the alpha
        // is 127.5 before it is rounded.
        SCOPED_TRACE(c.Ms);
        At(c.Ms);
        EXPECT_NEAR(PassOver(255), c.Red, 1);
    }
    // The passes themselves clear the flag once the fade-in is over; nothing in the test resets
    // it.
    EXPECT_EQ(engine.Game->Timers.FadeInPending, 0);
    EXPECT_EQ(engine.LastPassTime, Tick(5000));
    EXPECT_EQ(engine.CurrentTick, Tick(5000));
}

TEST_F(FrameLoop, ShowMrakIsReachedByNameAsTheScriptsCallIt) {
    At(30);
    ExecFormMethod(&engine, "ShowMrak");
    const TGameTimers& fade = engine.Game->Timers;
    // Called at 30, the fade-out lasts 700 ms, and the fade-in starts 650 ms after the call and
    // also lasts 700 ms. The two overlap from 680 to 730.
    EXPECT_EQ(fade.FadeOutStart, Tick(30));
    EXPECT_EQ(fade.FadeOutEnd, Tick(730));
    EXPECT_EQ(fade.FadeInStart, Tick(680));
    EXPECT_EQ(fade.FadeInEnd, Tick(1380));
    EXPECT_EQ(fade.FadeInPending, 1);
}

TEST_F(FrameLoop, AFadeAtAlphaZeroLeavesTheFrameUnchanged) {
    At(0);
    TGameTimers& fade = engine.Game->Timers;
    fade.FadeInPending = 1;
    fade.FadeInStart = Tick(-1000);
    fade.FadeInEnd = Tick(1);  // alpha Round(255 - 255 / 1001) = 255: a veil of 0
    // Compared exactly, without a tolerance: blending at alpha 255 as a * P div 256 would give 254
    // and 99 here, so the pass has to skip the veil.
    EXPECT_EQ(PassOver(255), 255);
    EXPECT_EQ(PassOver(100), 100);
}

TEST_F(FrameLoop, APendingFadeInKeepsTheLastFrameUntilItStarts) {
    At(0);
    EXPECT_EQ(PassOver(200), 200);
    TGameTimers& fade = engine.Game->Timers;
    fade.FadeInPending = 1;
    fade.FadeInStart = Tick(100);
    fade.FadeInEnd = Tick(800);
    At(50);
    // The surface already holds 90, yet the frame still shows 200, because the fade-in starts only
    // at 100.
    EXPECT_EQ(PassOver(90), 200);
    At(101);
    // One ms into the fade-in the alpha is 255 - 699 * 255 / 700, about 0.4, which rounds to 0:
    // black.
    EXPECT_LE(PassOver(90), 1);
}

TEST_F(FrameLoop, NoPassWithoutADisplay) {
    engine.DirectDraw->DDrawRelease();
    At(40);
    // A marker value: it survives only if the pass stops before recording its time, although the
    // current tick has already been updated.
    engine.LastPassTime = 7;
    bool done = true;
    engine.AppIdle(done);
    EXPECT_EQ(engine.CurrentTick, Tick(40));
    EXPECT_EQ(engine.LastPassTime, 7);
}

TEST_F(FrameLoop, DeactivationSoonAfterActivationIsIgnoredOnlyInAWindow) {
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        engine.FullScreenMode = fullScreen;
        // Both rounds share one engine, so the pause, the window and the idle handler are put back
        // before each.
        engine.Game->Timers.Paused = 0;
        window.Show();
        window.SetIdle(true);
        At(0);
        engine.LastActivateTime = Tick(-499);
        engine.WM_DIRECTX_DE_ACTIVATEProc();
        // In a window the loss 499 ms after activation changes nothing: idle stays on and the
        // timers run. In full screen the same loss is taken at once, which pauses the timers and
        // minimises the window.
        EXPECT_EQ(window.IdleOn(), !fullScreen);
        EXPECT_EQ(engine.Game->Timers.Paused, fullScreen ? 1 : 0);
        EXPECT_EQ(window.Minimised(), fullScreen);
        if (fullScreen) {
            EXPECT_EQ(engine.NeedShow, 0);
            EXPECT_EQ(engine.LastDeactivateTime, Tick(0));
            EXPECT_TRUE(window.CursorShown());
        }
    }
}

TEST_F(FrameLoop, ActivationIsTakenAfterEitherDebounce) {
    struct TCase {
        std::int32_t SinceActivation;
        std::int32_t SinceDeactivation;
        bool Taken;
    };
    // Either gap is enough, and both limits are exclusive: more than 100 ms since the last
    // activation or more than 800 ms since the last deactivation. So 100 with 800 is refused,
    // while 101 with 700 and 50 with 801 are taken.
    for (const TCase& c :
         {TCase{50, 700, false}, TCase{100, 800, false}, TCase{101, 700, true}, TCase{50, 801, true}}) {
        SCOPED_TRACE(std::to_string(c.SinceActivation) + " " + std::to_string(c.SinceDeactivation));
        window.SetIdle(false);
        At(5000);
        engine.LastActivateTime = Tick(5000 - c.SinceActivation);
        engine.LastDeactivateTime = Tick(5000 - c.SinceDeactivation);
        engine.WM_DIRECTX_ACTIVATEProc();
        EXPECT_EQ(window.IdleOn(), c.Taken);
        // A refused activation must not move the stored time, or a burst of them would keep
        // pushing the limit ahead.
        EXPECT_EQ(engine.LastActivateTime, c.Taken ? Tick(5000) : Tick(5000 - c.SinceActivation));
    }
}

TEST_F(FrameLoop, RegainingFocusUnderTheGameMenuKeepsTheTimersPaused) {
    struct TCase {
        const char* Top;
        bool Resumed;
    };
    // Of these four only WGame on top resumes the timers; with either menu, or with no form at
    // all, they stay paused.
    for (const TCase& c : {TCase{"WGameMenu", false}, TCase{"WGameMenuBonus", false}, TCase{"WGame", true},
                           TCase{"", false}}) {
        SCOPED_TRACE(c.Top);
        // Removes the form of the previous round, which would otherwise remain among the windows.
        engine.InterfaceEngine->Clear();
        if (*c.Top) ShowForm(c.Top);
        At(0);
        engine.Game->Timers.Paused = 0;
        // Stopped at 0 and reactivated at 3000, so the handler finds timers that are already
        // paused and has to decide whether to resume them.
        StopTimers(engine.Play());
        At(3000);
        engine.LastActivateTime = Tick(-10000);
        engine.WM_DIRECTX_ACTIVATEProc();
        EXPECT_EQ(engine.Game->Timers.Paused, c.Resumed ? 0 : 1);
    }
}

TEST_F(FrameLoop, FullScreenFocusLossMinimisesAndActivationBringsTheWindowBack) {
    engine.FullScreenMode = true;
    // Set beforehand, so that the 0 after the loss shows that the handler cleared it.
    engine.NeedShow = 1;
    At(0);
    engine.WM_DIRECTX_DE_ACTIVATEProc();
    EXPECT_TRUE(window.Minimised());
    EXPECT_EQ(engine.NeedShow, 0);
    At(2000);
    engine.WM_DIRECTX_ACTIVATEProc();
    EXPECT_FALSE(window.Minimised());
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(engine.NeedShow, 1);
    EXPECT_EQ(window.Queued(), 1u);  // the activation once more, with the window shown
    const auto hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "NeedShow = 1"), hints.end());
}

TEST_F(FrameLoop, FocusLossDuringPlayOpensTheGameMenuByName) {
    engine.Game->Shell.GameState = TGameState::GamePlay;
    At(0);
    engine.WM_DIRECTX_DE_ACTIVATEProc();
    const auto hints = log.Hints();
    // No such method is registered here, so the hint about the failed lookup is the proof that the
    // menu was asked for by name.
    EXPECT_NE(std::find(hints.begin(), hints.end(), "WGame_BMenu_MouseUp - not found"), hints.end());
}

TEST_F(FrameLoop, ChangeWindowModeFailingInBothDepthsEndsTheProgram) {
    // Makes the display refuse the mode, so the switch must end with an error, a nonzero exit
    // status, a terminated window and no DirectDraw object left.
    display.Options().FailMode = true;
    engine.ChangeWindowMode();
    EXPECT_EQ(log.Errors().back(), "Error in init DirectX mode FullScreen=True");
    EXPECT_NE(engine.ExitStatus, 0);
    EXPECT_TRUE(window.Terminated());
    EXPECT_EQ(engine.DirectDraw->GlobalDirectDraw, nullptr);
}

TEST_F(FrameLoop, ChangeWindowModeSwitchesToFullScreenAndAsksForActivation) {
    // With play running, the switch also asks for the game menu, seen below as the failed lookup
    // in the hints.
    engine.Game->Shell.GameState = TGameState::GamePlay;
    engine.ChangeWindowMode();
    EXPECT_TRUE(engine.FullScreenMode);
    EXPECT_TRUE(display.FullScreen());
    EXPECT_EQ(window.Style(), TWindowStyle::FullScreen);
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.Queued(), 1u);
    EXPECT_EQ(engine.BitsPerPixel, 32);
    EXPECT_EQ(engine.ExitStatus, 0);
    const auto hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "WGame_BMenu_MouseUp - not found"), hints.end());
    EXPECT_NE(std::find(hints.begin(), hints.end(), "TZelGameEngine.ChangeWindowMode - Done"), hints.end());
}

TEST_F(FrameLoop, TheCrossFadeRunsItsTimePumpingEventsWithoutHandlingThem) {
    TZelSurfaceEngine& surfaces = *engine.SurfaceEngine;
    for (const char* name : {"ChangeState1", "ChangeState2"})
        surfaces.CreateSurface(name, 800, 600, "", -2, true, 255);
    // Only the old screen is made white, so the brightness of a frame measures how much of it is
    // still showing.
    surfaces.FillSurfaceByValue("ChangeState1", 255);
    TWindowEvent click;
    click.Kind = TWindowEventKind::MouseDown;
    window.Push(click);
    // The cross-fade runs in a loop of its own until its 700 ms are over, so the clock has to
    // advance by itself while the test waits.
    clock.SetAutoStep(50);
    engine.DrawChangeState("ChangeState1", "ChangeState2", "ChangeState3", 700, false);
    clock.SetAutoStep(0);
    EXPECT_GE(window.Pumps(), 10u);
    // The click is still queued: events were pumped during the fade but not handled, so input is
    // kept for afterwards.
    EXPECT_EQ(window.Queued(), 1u);
    EXPECT_GE(display.Presents(), 10);
    EXPECT_EQ(surfaces.FindSurface("ChangeState1"), nullptr);
    EXPECT_EQ(surfaces.FindSurface("ChangeState2"), nullptr);
    // The last frame shows the new screen almost alone.
    const TDisplayFrame& frame = display.LastFrame();
    // Allows for a last frame with up to 60 of the 700 ms left: 255 * 60 / 700 = 21, plus 1 for
    // rounding.
    EXPECT_LE(frame.Pixels.at((300u * frame.Width + 400) * 3), 255 * 60 / 700 + 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FrameLoop, TheWindowsEventsDriveTheLoopUntilItCloses) {
    const auto event = [](TWindowEventKind Kind, int X = 0, int Y = 0) {
        TWindowEvent e;
        e.Kind = Kind;
        e.X = X;
        e.Y = Y;
        return e;
    };
    window.Push(event(TWindowEventKind::Activate));
    window.Push(event(TWindowEventKind::MouseMove, 5, 6));
    // Due 100 ms after the start, so with the clock stepping by 1 the loop has time for passes
    // between the activation and the close.
    window.Schedule(kStart + 100, event(TWindowEventKind::Close));
    window.MaxPasses = 1000;
    clock.SetAutoStep(1);
    window.Run(engine);
    clock.SetAutoStep(0);
    EXPECT_TRUE(engine.FirstActivationDone);
    EXPECT_TRUE(window.Terminated());
    EXPECT_EQ(engine.Input.MousePos.X, 5);
    EXPECT_EQ(engine.Input.MousePos.Y, 6);
    // The posted activation turned the idle handler on, and passes ran until the close.
    EXPECT_TRUE(window.IdleOn());
    EXPECT_GT(display.Presents(), 0);
    EXPECT_GT(engine.LastPassTime, 0);
    const auto hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "TZelGameEngine.FormActivate - Done"), hints.end());
}

}  // namespace
}  // namespace zel
