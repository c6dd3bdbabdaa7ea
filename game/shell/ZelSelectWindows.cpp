// The item-choice windows' OK buttons: each closes its window's service.
#include "game/play/choice/ChoiceResult.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

namespace {

// The handlers of this group differ only in the TSelectOk value they hand to SelectOk; nothing is
// kept here between clicks.
void WSelectOutfits_BOk_MouseUp(TZelGameEngine& Engine) { SelectOk(Engine.Play(), TSelectOk::Outfits); }
// The podium's OK is the booth's.
void WSelectOutfits2_BOk_MouseUp(TZelGameEngine& Engine) { WSelectOutfits_BOk_MouseUp(Engine); }
void WSelectHat_BOk_MouseUp(TZelGameEngine& Engine) { SelectOk(Engine.Play(), TSelectOk::Hat); }
void WSelectFootWears_BOk_MouseUp(TZelGameEngine& Engine) { SelectOk(Engine.Play(), TSelectOk::FootWears); }
void WSelectFoot_BOk_MouseUp(TZelGameEngine& Engine) { SelectOk(Engine.Play(), TSelectOk::Foot); }

}  // namespace

// The handlers have internal linkage, so other files reach them only through this table. The
// compiler checks the function but not the text beside it, so a misspelt name builds without
// complaint.
void PublishSelectWindowsHandlers(TGameHandlerBuilder& B) {
    B.Method("WSelectOutfits_BOk_MouseUp", &WSelectOutfits_BOk_MouseUp)
        .Method("WSelectOutfits2_BOk_MouseUp", &WSelectOutfits2_BOk_MouseUp)
        .Method("WSelectHat_BOk_MouseUp", &WSelectHat_BOk_MouseUp)
        .Method("WSelectFootWears_BOk_MouseUp", &WSelectFootWears_BOk_MouseUp)
        .Method("WSelectFoot_BOk_MouseUp", &WSelectFoot_BOk_MouseUp);
}

}  // namespace zel
