// The new-boutique window's handlers.
#include "core/ZelGuard.h"
#include "game/play/progress/GameNewBoutique.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

namespace {

void WNewBoutique_BContinue_MouseUp(TZelGameEngine& Engine) {
    // An engine error raised while continuing is caught here and logged under this handler's name.
    Guarded([&] { ContinueFromNewBoutique(Engine.Play()); }, "TZelGameEngine.WNewBoutique_BContinue_MouseUp");
}

}  // namespace

// The handler has internal linkage, so other files can reach it only through this registration.
void PublishNewBoutiqueHandlers(TGameHandlerBuilder& B) {
    B.Method("WNewBoutique_BContinue_MouseUp", &WNewBoutique_BContinue_MouseUp);
}

}  // namespace zel
