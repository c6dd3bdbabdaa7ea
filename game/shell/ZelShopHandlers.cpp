// The shop-upgrade screen's handlers: its state handlers, its buttons, the buy question and the
// item strip.
#include <string>

#include "core/ZelGuard.h"
#include "game/play/GameTrace.h"
#include "game/play/progress/BuyQuestion.h"
#include "game/play/progress/ShopScreen.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// The shop frame is drawn first and the interface after it, so widgets land on top. The guard
// covers only the interface's draw; DrawShopFrame runs outside it.
void DrawShop(TZelGameEngine& E) {
    DrawShopFrame(E.Play());
    Guarded([&] { E.InterfaceEngine->Draw(); }, "TZelGameEngine._DrawMemorySurface_Shop");
}
void TickShop(TZelGameEngine& E) { ShopTick(E.Play()); }
void MouseDownShop(TZelGameEngine& E) { ShopFloorClick(E.Play()); }
// The wheel step is not an argument but is read from the engine's input state, so it must be
// stored there before this handler runs.
void MouseWheelShop(TZelGameEngine& E) { ShopWheel(E.Play(), E.Input.WheelDelta); }

void WShopUpgrade_BContinue_MouseUp(TZelGameEngine& E) {
    const TPlay play = E.Play();
    // Traced before ContinueFromShop, so the event carries the tick and game state from before the
    // shop is left. E.Game must exist here, as it is dereferenced.
    TraceEvent(play.Host.Trace(), E.CurrentTick, *E.Game, "shop-continue", {{"by", "pressed"}});
    ContinueFromShop(play);
}
void WShopUpgrade_BVitrine_MouseUp(TZelGameEngine& E) { ShowVitrineOverShop(E.Play()); }
void WVitrine_BShopUpgrade_MouseUp(TZelGameEngine& E) { ShowShopFromVitrine(E.Play()); }
void WShopUpgrade_LTotalMoney_MouseUp(TZelGameEngine& E) { AddDeveloperCoins(E.Play()); }

// The hint windows, the question's Cancel and the not-enough-coins window close the top window.
template <const char* Line>
void CloseTop(TZelGameEngine& E) {
    // Hides whichever modal window is on top, without naming one, so it relies on the clicked
    // window being the top one. Line only supplies the guard's text.
    Guarded([&] { E.Host.Widgets().HideTopModal(); }, Line);
}
// Named arrays are used because a string literal cannot itself be a template argument. Each array
// gives CloseTop its own instantiation, with its own guard text.
constexpr char kHintOk[] = "TZelGameEngine.WShopUpgradeHint_BOK_MouseUp";
constexpr char kCleaningOk[] = "TZelGameEngine.WShopUpgrade_HintCleaning_BOK_MouseUp";
constexpr char kCancel[] = "TZelGameEngine.WBuyQuestion_BCancel_MouseUp";
constexpr char kNotEnoughOk[] = "TZelGameEngine.WNotEnoughMoney_BOk_MouseUp";

// A handler receives only the engine, so the slot number is fixed at compile time: the name ending
// in LUpgrade3 is bound to the instance with N = 3, which calls OpenBuyQuestion with 3.
template <std::int32_t N>
void WShopUpgrade_LUpgradeN_MouseUp(TZelGameEngine& E) {
    OpenBuyQuestion(E.Play(), N, true);
}

// No item number is passed, so the purchase depends on the selection already held in the play
// state. The question's Buy, Hire and Teach buttons all end here.
void WBuyQuestion_BBuy_MouseUp(TZelGameEngine& E) { BuySelectedUpgrade(E.Play()); }

void WShopUpgrade_BArrowLeft_MouseUp(TZelGameEngine& E) {
    // The step is -1 for left and 1 for right; the text names the calling handler, so it has to
    // differ between the two arrows.
    ScrollShopItems(E.Play(), -1, "TZelGameEngine.WShopUpgrade_BArrowLeft_MouseUp");
}
void WShopUpgrade_BArrowRight_MouseUp(TZelGameEngine& E) {
    ScrollShopItems(E.Play(), 1, "TZelGameEngine.WShopUpgrade_BArrowRight_MouseUp");
}
// The arrows' visibility is left as the interface file gives it.
void SetVisibleBArrow(TZelGameEngine& /*E*/) {}

}  // namespace

// Names and functions are not one to one: three buttons share the buy handler, and
// SetVisible_BArrow is published although its body is empty, so the name still resolves. A further
// upgrade slot needs its own line with its own N.
void PublishShopHandlers(TGameHandlerBuilder& B) {
    B.Method("_DrawMemorySurface_Shop", &DrawShop)
        .Method("_TickTimer_Shop", &TickShop)
        .Method("_MouseDown_Shop", &MouseDownShop)
        .Method("_MouseWheel_Shop", &MouseWheelShop)
        .Method("WShopUpgrade_BContinue_MouseUp", &WShopUpgrade_BContinue_MouseUp)
        .Method("WShopUpgrade_BVitrine_MouseUp", &WShopUpgrade_BVitrine_MouseUp)
        .Method("WVitrine_BShopUpgrade_MouseUp", &WVitrine_BShopUpgrade_MouseUp)
        .Method("WShopUpgrade_LTotalMoney_MouseUp", &WShopUpgrade_LTotalMoney_MouseUp)
        .Method("WShopUpgradeHint_BOK_MouseUp", &CloseTop<kHintOk>)
        .Method("WShopUpgrade_HintCleaning_BOK_MouseUp", &CloseTop<kCleaningOk>)
        .Method("WBuyQuestion_BCancel_MouseUp", &CloseTop<kCancel>)
        .Method("WNotEnoughMoney_BOk_MouseUp", &CloseTop<kNotEnoughOk>)
        .Method("WShopUpgrade_LUpgrade1_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<1>)
        .Method("WShopUpgrade_LUpgrade2_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<2>)
        .Method("WShopUpgrade_LUpgrade3_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<3>)
        .Method("WShopUpgrade_LUpgrade4_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<4>)
        .Method("WShopUpgrade_LUpgrade5_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<5>)
        .Method("WShopUpgrade_LUpgrade6_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<6>)
        .Method("WShopUpgrade_LUpgrade7_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<7>)
        .Method("WShopUpgrade_LUpgrade8_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<8>)
        .Method("WShopUpgrade_LUpgrade9_MouseUp", &WShopUpgrade_LUpgradeN_MouseUp<9>)
        .Method("WBuyQuestion_BBuy_MouseUp", &WBuyQuestion_BBuy_MouseUp)
        .Method("WBuyQuestion_BHire_MouseUp", &WBuyQuestion_BBuy_MouseUp)
        .Method("WBuyQuestion_BTeach_MouseUp", &WBuyQuestion_BBuy_MouseUp)
        .Method("WShopUpgrade_BArrowLeft_MouseUp", &WShopUpgrade_BArrowLeft_MouseUp)
        .Method("WShopUpgrade_BArrowRight_MouseUp", &WShopUpgrade_BArrowRight_MouseUp)
        .Method("SetVisible_BArrow", &SetVisibleBArrow);
}

}  // namespace zel
