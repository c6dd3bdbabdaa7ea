// The buttons of the level's end: the result window's OK, Replay and Quit, and the game-over OK.
#include "core/ZelGuard.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/LevelResult.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

namespace {

// Turns the level-end buttons into calls on the current play. OK splits by mode: ultimate play
// hands over to UltimateResultOk and stops, while the story saves its result, picks the next road,
// fades if that road asks for it, and only then takes it.
void LevelCompleteOk(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TPlay play = E.Play();
            if (E.Game->Progress.UltimateMode) {
                UltimateResultOk(play);
                return;
            }
            SaveLevelResult(play);
            const TLevelRoad road = NextLevelRoad(play);
            // The fade sits between choosing and taking the road, so the frame darkens before the
            // game moves on.
            if (RoadFadesOut(road)) E.FadeFrameToBlack();
            TakeLevelRoad(play, road);
        },
        "WLevelComplete_BOk_MouseUp");
}

// Only opens the abort window; the level isn't left here.
void LevelCompleteQuit(TZelGameEngine& E) {
    Guarded([&] { E.Host.Widgets().ShowModal("WAbortLevel"); }, "WLevelComplete_BQuit_MouseUp");
}

void LevelCompleteReplay(TZelGameEngine& E) { ReplayLevel(E.Play()); }
void GameOverOkButton(TZelGameEngine& E) { GameOverOk(E.Play()); }

}  // namespace

void PublishLevelEndHandlers(TGameHandlerBuilder& B) {
    B.Method("WLevelComplete_BOk_MouseUp", &LevelCompleteOk)
        .Method("WLevelComplete_BQuit_MouseUp", &LevelCompleteQuit)
        .Method("WLevelComplete_BReplay_MouseUp", &LevelCompleteReplay)
        .Method("WGameOver_BOk_MouseUp", &GameOverOkButton);
}

}  // namespace zel
