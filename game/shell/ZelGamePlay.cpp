// The working day's screen: the GamePlay state's tick, its mouse and keys, and the OK buttons of
// the three windows before the day.
#include <cstdint>

#include "core/ZelGuard.h"
#include "core/ZelSettings.h"
#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "game/play/GameLevelStart.h"
#include "game/play/GameMoney.h"
#include "game/play/GameTick.h"
#include "game/play/GameTicks.h"
#include "game/play/LevelEnd.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelKeys.h"
#include "ui/ZelEventScript.h"

namespace zel {

namespace {

// The testers' won level counts this many customers served.
constexpr std::int32_t kTestWinServed = 10;
// The developer's F4 moves the level clock on this far.
constexpr std::int32_t kClockJumpMs = 10000;

void TickGamePlay(TZelGameEngine& E) { TickTimerGamePlay(E.Play()); }
void BeforeLevelOk(TZelGameEngine& E) { WBeforeLevel_BOk_MouseUp(E.Play()); }
void AboutCustomerOk(TZelGameEngine& E) { WAboutCustomer_BOK_MouseUp(E.Play()); }
void NewFeatureOk(TZelGameEngine& E) { WNewFeature_BOK_MouseUp(E.Play()); }

void MouseDownGamePlay(TZelGameEngine& E) {
    if (E.Input.MouseButton == TMouseButton::mbLeft)
        LeftMouseDownInGame(E.Play());
    else if (E.Input.MouseButton == TMouseButton::mbRight)
        RightMouseDownInGame(E.Play());
}

void MouseUpGamePlay(TZelGameEngine& E) {
    if (E.Input.MouseButton == TMouseButton::mbLeft) LeftUpInGame(E.Play());
}

void MouseMoveGamePlay(TZelGameEngine& E) { MouseMoveInGame(E.Play()); }

// The testers' won level: outside the ultimate mode with ten served and the extra goal's revenue.
void TestWin(TZelGameEngine& E) {
    TGame& game = *E.Game;
    if (!game.Progress.UltimateMode) {
        game.Progress.Player.LevelPersCount = kTestWinServed;
        game.Progress.Player.LevelMoney = game.Run.Level.ExGoal;
    }
    CreateCompleteEffect(E.Play());
}

// The developer's demo recorder on or off; switched on, it starts afresh now.
void ToggleDemoRecording(TZelGameEngine& E) {
    TGameDemo& demo = E.Game->Demo;
    demo.DemoRecording = demo.DemoRecording ? 0 : 1;
    if (demo.DemoRecording) {
        demo.DemoRecordStart = E.CurrentTick;
        demo.DemoRecordLines.clear();
    }
}

// Each row is tested on its own: rows whose keys coincide would all fire.
void KeyDownGamePlay(TZelGameEngine& E) {
    Guarded(
        [&] {
            const std::uint16_t key = E.Input.KeyCode;
            const bool testing = E.TestingMode == settings::TestingModeCode;
            const bool developer = E.DebugMode == settings::DeveloperModeCode;
            if (key == VK_ESCAPE) ExecFormMethod(&E, "WGame_BMenu_MouseUp");
            if (testing && (key == kKeyF1 || key == kKeyF8 || key == kKeyW)) TestWin(E);
            if (testing && (key == kKeyF2 || key == kKeyL || key == kKeyNumSeparator))
                CreateLoseLevelEvent(E.Play());
            if (developer && key == kKeyF4) ShiftTick(E.Game->Timers.LevelStartTime, -kClockJumpMs);
            if (developer && key == kKeyF5) {
                ++E.Game->Progress.Player.LevelPersCount;
                AddMoney(E.Play(), 0);
            }
            if (developer && key == kKeyF6) ToggleDemoRecording(E);
        },
        "TZelGameEngine._KeyDown_GamePlay");
}

}  // namespace

void PublishGamePlayHandlers(TGameHandlerBuilder& B) {
    B.Method("_TickTimer_GamePlay", &TickGamePlay)
        .Method("_MouseDown_GamePlay", &MouseDownGamePlay)
        .Method("_MouseUp_GamePlay", &MouseUpGamePlay)
        .Method("_MouseMove_GamePlay", &MouseMoveGamePlay)
        .Method("_KeyDown_GamePlay", &KeyDownGamePlay)
        .Method("WBeforeLevel_BOk_MouseUp", &BeforeLevelOk)
        .Method("WAboutCustomer_BOK_MouseUp", &AboutCustomerOk)
        .Method("WNewFeature_BOK_MouseUp", &NewFeatureOk);
}

}  // namespace zel
