// The frames of the screens that show the boutique: the working day, the game menu over the shop
// and the game-over window, composed on "MemorySurface" in their fixed layer order.
#include "core/ZelGuard.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawPeople.h"
#include "game/play/GameFloorFrame.h"
#include "game/play/GameMoneyEffect.h"
#include "game/play/GameWorkers.h"
#include "game/play/Indicators.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// The surface name handed to the draw helpers below that take a target; a layer given another name
// would not land in this frame.
const std::string kFrame = "MemorySurface";
constexpr TTick kAllInstances = -1;
// Windows over the shop that hide parts of it.
const std::string kDecorations = "WDecorations";
const std::string kGrannyAdvice = "WGrannyAdvice";
const std::string kInstructions = "WInstructions";
// The closing animation of the instructions window, and the snapshot it plays over.
const std::string kDemoList = "Demo2";
const std::string kCloseSelect = "efCloseSelect.xml";
const std::string kOpenSelectBack = "OpenSelectBack";
// The decorations window scrolls its background down one pixel every 30 ms.
constexpr std::int32_t kDecorationsScrollMs = 30;

// The background and the episode's effects under everything.
void DrawBackground(TZelGameEngine& E, TTick Now) {
    // The background is copied in before anything else is drawn, so the later layers land on top
    // of it.
    E.SurfaceEngine->MoveBits("BackGround", kFrame);
    IHostEffects& effects = E.Host.Effects();
    // An episode without a "Basic" list skips this layer.
    if (effects.HasList("Basic")) effects.Draw("Basic", kFrame, Now, TPoint{0, 0});
}

// The balloon, the street's customers (and the workers on the street when WorkersOnStreet), the
// door and pictures, then the depth-ordered shop.
void DrawShopUnder(TZelGameEngine& E, const TPlay& Play, bool WorkersOnStreet) {
    TGame& game = *E.Game;
    DrawLift(Play, kFrame);
    // Customers on graph 0 come before the door and pictures, which therefore cover them where
    // they overlap; the depth-ordered pass at the end goes over both.
    DrawPersons(Play, kFrame, 0, game.People.Persons, game.Scene.Zones, -1, false, true, true);
    if (WorkersOnStreet) {
        // Each worker is drawn in this pass only while on graph 0. On another graph the street
        // pass leaves the worker out.
        if (game.People.Rell.Graph == 0) DrawRell(Play, kFrame, game.People.Rell);
        if (game.People.CharLady.Graph == 0) DrawCharLady(Play, kFrame);
    }
    DrawDoorAndPictures(Play, kFrame);
    DrawPersonsAndZones(Play, kFrame, game.People.Persons, game.Scene.Zones);
}

void DrawCoins(TZelGameEngine& E, TTick Now) {
    IHostEffects& effects = E.Host.Effects();
    if (effects.HasList("Coins")) effects.Draw("Coins", kFrame, Now, TPoint{0, 0});
}

// The walk graphs over the frame, for the developer.
void DrawDeveloperOverlay(TZelGameEngine& E, const TPlay& Play) {
    // The overlay needs both the developer mode and its own switch.
    if (E.DeveloperMode() && E.DebugOverlay) DrawAllPath(Play);
}

// The instructions window's closing animation over its snapshot; true when it plays.
bool DrawClosingInstructions(TZelGameEngine& E) {
    IHostEffects& effects = E.Host.Effects();
    // Both tests are needed, since the list may exist without holding this animation. On false
    // nothing has been drawn yet, and the caller composes its usual frame.
    if (!effects.HasList(kDemoList) || !effects.Present(kDemoList, kCloseSelect)) return false;
    // The snapshot goes in first because the animation is drawn over it, with no live shop
    // underneath.
    E.SurfaceEngine->MoveBits(kOpenSelectBack, kFrame);
    effects.Draw(kDemoList, kFrame, kAllInstances, TPoint{0, 0});
    return true;
}

void DrawRecordingMark(TZelGameEngine& E) {
    // The font engine is tested here because the next line reads its objects.
    if (!E.DeveloperMode() || !E.Game->Demo.DemoRecording || !E.FontEngine) return;
    const auto& fonts = E.FontEngine->Objects();
    // The first loaded font is used. An empty list or a first object of another type gives null,
    // and the mark is left out.
    auto* font = fonts.empty() ? nullptr : dynamic_cast<TZelFont*>(fonts.front().get());
    if (font) font->DrawText(100, 100, 255, 255, u"RecordDemo", kFrame, 0, 255, 0);
}

// Each call paints over the ones before it, so the order of the statements is the order of the
// layers; moving a call changes what covers what.
void DrawGamePlay(TZelGameEngine& E) {
    Guarded(
        [&] {
            // While the closing animation plays it is the whole frame: the shop, the interface and
            // the effects over them are all skipped.
            if (DrawClosingInstructions(E)) return;
            // The tick is read once, so the timed lists of one frame are drawn for the same
            // moment.
            const TTick now = E.CurrentTick;
            const TPlay play = E.Play();
            IHostEffects& effects = E.Host.Effects();
            DrawBackground(E, now);
            // Only the working day passes true here; the menu, game-over and result frames leave
            // out the workers on the street.
            DrawShopUnder(E, play, true);
            DrawVedro(play, kFrame);
            DrawCoins(E, now);
            DrawRellActionList(play, kFrame);
            DrawShadow(play, kFrame);
            DrawMoneyEffect(play, kFrame);
            DrawDeveloperOverlay(E, play);
            // The advice animation is drawn only while its window is the top one, and before the
            // interface, so the interface's own drawing lies over it.
            if (E.Host.Widgets().TopModal() == kGrannyAdvice && effects.HasList(kGrannyAdvice)) {
                effects.Update(kGrannyAdvice, now);
                effects.Draw(kGrannyAdvice, kFrame, now, TPoint{0, 0});
            }
            // Everything below this call appears above the windows: the progress, the person under
            // the mouse and the last effect lists.
            E.InterfaceEngine->Draw();
            DrawProgress(play);
            TGame& game = *E.Game;
            DrawPersonUnderMouse(play, kFrame, game.People.Persons, game.Scene.Zones);
            if (effects.HasList(kParaEffectList))
                effects.Draw(kParaEffectList, kFrame, kAllInstances, TPoint{0, 0});
            effects.Draw("High", kFrame, now, TPoint{0, 0});
            DrawRecordingMark(E);
        },
        "TZelGameEngine._DrawMemorySurface_GamePlay");
}

// The top window decides the layers. Under the decorations or the advice the shop floor is left
// out, though background, coins and money effect are still drawn; under the instructions the floor
// stays, but the progress and the "High" list go.
void DrawMenu(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TTick now = E.CurrentTick;
            const TPlay play = E.Play();
            IHostWidgets& widgets = E.Host.Widgets();
            const std::string top = widgets.TopModal();
            const bool shopShown = top != kDecorations && top != kGrannyAdvice;
            DrawBackground(E, now);
            if (shopShown) {
                DrawShopUnder(E, play, false);
                DrawVedro(play, kFrame);
            }
            DrawCoins(E, now);
            if (shopShown) DrawRellActionList(play, kFrame);
            DrawMoneyEffect(play, kFrame);
            // This asks about the decorations window itself and not about the top one, so its
            // backdrop does not depend on it being topmost. Drawn after the shop, the backdrop
            // covers it.
            if (widgets.IsModal(kDecorations)) {
                // Whole steps of 30 ms are counted modulo 600, so the offset runs from 0 to 599
                // and starts again after 18 seconds: at tick 17970 it is 599, at 18000 it is 0.
                E.SurfaceEngine->DrawFlatTile("DecorationsBack.jpg", kFrame, 0,
                                              (now / kDecorationsScrollMs) % 600);
                E.SurfaceEngine->Draw("DecorationsTop.png", kFrame, 0, 0, 255, 0, 0);
            }
            E.InterfaceEngine->Draw();
            if (shopShown && top != kInstructions) DrawProgress(play);
            DrawDeveloperOverlay(E, play);
            if (top != kDecorations && top != kInstructions)
                E.Host.Effects().Draw("High", kFrame, now, TPoint{0, 0});
        },
        "TZelGameEngine._DrawMemorySurface_Menu");
}

// The state before the loss picks the scene: a lost mini-game shows its own pictures, any other
// loss the shop floor without coins or money effect.
void DrawLose(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TTick now = E.CurrentTick;
            const TPlay play = E.Play();
            const bool miniGame = E.Game->Shell.PrevGameState == TGameState::MiniGame;
            if (miniGame) {
                // The failed mini-game's layers come with the mini-games.
                DrawMiniGamePictures(play, false);
                IHostEffects& effects = E.Host.Effects();
                if (effects.HasList("MiniGame")) {
                    // The list is brought up to the current tick first, because the draw below
                    // gets kAllInstances in place of a time.
                    effects.Update("MiniGame", now);
                    effects.Draw("MiniGame", kFrame, kAllInstances, TPoint{0, 0});
                }
                if (E.DeveloperMode() && E.DebugOverlay) DrawMiniGameAllPath(play);
            } else {
                DrawBackground(E, now);
                DrawShopUnder(E, play, false);
                DrawRellActionList(play, kFrame);
                DrawVedro(play, kFrame);
            }
            E.InterfaceEngine->Draw();
            DrawProgress(play);
            // The second pass of the mini-game pictures, with true, comes after the interface and
            // lies over the window; the first, with false, lies under it.
            if (miniGame) DrawMiniGamePictures(play, true);
        },
        "TZelGameEngine._DrawMemorySurface_Lose");
}

// The frozen shop floor under the result window, the result's picture and the "High" list.
void DrawComplete(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TTick now = E.CurrentTick;
            const TPlay play = E.Play();
            DrawBackground(E, now);
            DrawShopUnder(E, play, false);
            DrawVedro(play, kFrame);
            DrawCoins(E, now);
            DrawRellActionList(play, kFrame);
            E.InterfaceEngine->Draw();
            DrawProgress(play);
            // The invoice drawn depends on the mode, and either one lies over the interface and
            // the progress.
            if (E.Game->Progress.UltimateMode)
                DrawGraphInvoice(play, kFrame);
            else
                DrawSurfInvoice(play, kFrame);
            IHostEffects& effects = E.Host.Effects();
            // The decorations window on top suppresses the list. When shown, it is updated here
            // before it is drawn, unlike in the menu frame.
            if (effects.HasList("High") && E.Host.Widgets().TopModal() != kDecorations) {
                effects.Update("High", now);
                effects.Draw("High", kFrame, now, TPoint{0, 0});
            }
        },
        "TZelGameEngine._DrawMemorySurface_Complete");
}

}  // namespace

void PublishGamePlayDrawHandlers(TGameHandlerBuilder& B) {
    // Each published name is also the label its handler gives to Guarded, after the class prefix,
    // so renaming one means changing both.
    B.Method("_DrawMemorySurface_GamePlay", &DrawGamePlay)
        .Method("_DrawMemorySurface_Menu", &DrawMenu)
        .Method("_DrawMemorySurface_Lose", &DrawLose)
        .Method("_DrawMemorySurface_Complete", &DrawComplete);
}

}  // namespace zel
