// The working day's screen: the GamePlay state's tick and the OK buttons of the three windows
// before the day.
#include "game/play/GameLevelStart.h"
#include "game/play/GameTick.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

namespace {

void TickGamePlay(TZelGameEngine& E) { TickTimerGamePlay(E.Play()); }
void BeforeLevelOk(TZelGameEngine& E) { WBeforeLevel_BOk_MouseUp(E.Play()); }
void AboutCustomerOk(TZelGameEngine& E) { WAboutCustomer_BOK_MouseUp(E.Play()); }
void NewFeatureOk(TZelGameEngine& E) { WNewFeature_BOK_MouseUp(E.Play()); }

}  // namespace

void PublishGamePlayHandlers(TGameHandlerBuilder& B) {
    B.Method("_TickTimer_GamePlay", &TickGamePlay)
        .Method("WBeforeLevel_BOk_MouseUp", &BeforeLevelOk)
        .Method("WAboutCustomer_BOK_MouseUp", &AboutCustomerOk)
        .Method("WNewFeature_BOK_MouseUp", &NewFeatureOk);
}

}  // namespace zel
