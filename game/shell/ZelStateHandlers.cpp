// The state-handler table and the window's input events. Each screen state has published handlers
// named "_" + kind + "_" + state; the table finds them once by name in the window's class
// description, the same description that interface scripts reach with ExecMethod. The input events
// store the event for the handlers, call the state's handler and then, behind the input gate and
// the exceptions below, pass the event on to the interface engine.
#include <array>
#include <string>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelSettings.h"
#include "game/play/GameTicks.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelKeys.h"
#include "platform/ZelFiles.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {

namespace {

// How long after the end of loading the interface stays deaf to input.
constexpr std::int64_t kInputGateMs = 1000;

// The order must follow TStateHandlerKind, because the same number indexes this list, a row of
// StateHandlers and the kind passed to ExecMethod. A swapped pair would still compile but call the
// wrong handlers. For example "MouseDown" with the state name "Title" gives "_MouseDown_Title".
constexpr std::array<std::string_view, kStateHandlerKindCount> kKindNames{
    "DrawMemorySurface",
    "TickTimer",
    "DrawBackGroundInGame",
    "DoPostChangeWindowMode",
    "MouseDown",
    "MouseMove",
    "KeyDown",
    "MouseWheel",
    "MouseUp",
    "FormDblClick",
};

// Limits the recording of presses and releases to these two states; ExecMethod records moves in
// whatever state they come.
bool DemoRecordedState(TGameState State) {
    return State == TGameState::GamePlay || State == TGameState::Select;
}

// The position is the last one FormMouseMove stored, since press and release events do not store
// their own. The time counts from the start of the recording: started at tick 10000 and called at
// 12500, it writes time="2500".
std::string DemoLine(std::string_view Tag, const TZelGameEngine& Engine, const TGame& Game) {
    const std::int32_t t = TickDiff(Engine.CurrentTick, Game.Demo.DemoRecordStart);
    return "<" + std::string(Tag) + " x=\"" + std::to_string(Engine.Input.MousePos.X) + "\" y=\"" +
           std::to_string(Engine.Input.MousePos.Y) + "\" time=\"" + std::to_string(t) + "\" />";
}

// E1: a cut-scene opened from the shop screen.
bool FromShopDialog(const TGame& Game) {
    return Game.Shell.PrevGameState == TGameState::Shop && Game.Shell.GameState == TGameState::Dialog;
}

// E2: a demo plays with a choice window on top.
bool DemoUnderChoice(TZelGameEngine& Engine, const TGame& Game) {
    // The search matches the text anywhere in the window's name, so every window whose name
    // contains "WSelect" counts as a choice window.
    return Game.Shell.GameState == TGameState::PlayDemo &&
           Engine.Host.Widgets().TopModal().find("WSelect") != std::string::npos;
}

// E3: the title's advice bubble is visible.
bool TitleAdviceShown(const TZelGameEngine& Engine, const TGame& Game) {
    // The engine pointer is tested before the lookup, so the answer is false while there is no
    // interface engine.
    if (Game.Shell.GameState != TGameState::Title || !Engine.InterfaceEngine) return false;
    // A missing object, or one of another type, ends as a null pointer and counts as no bubble.
    const auto* bubble =
        dynamic_cast<const TZelInterfaceObject*>(Engine.InterfaceEngine->GetObjectByName("WTitle_LDialog1"));
    return bubble && bubble->Visible;
}

// Supplies only the closing bracket; each caller's text has already opened it, as in "(..., ..., "
// followed by "10, 20)".
std::string PointText(std::int32_t X, std::int32_t Y) {
    return std::to_string(X) + ", " + std::to_string(Y) + ")";
}

// Relies on FormKeyDown storing KeyCode before it calls the state's handler.
void KeyDownGrot(TZelGameEngine& Engine) {
    if (Engine.Input.KeyCode == kKeyF1 && Engine.TestingMode == settings::TestingModeCode)
        Engine.Game->Shell.GrotKeyTick = Engine.CurrentTick;
}

// Does nothing itself, but it is published, so the table has an entry for a double click during
// play.
void FormDblClickGamePlay(TZelGameEngine& /*Engine*/) {}

}  // namespace

void TZelGameEngine::FillArrayOfAdressMetods() {
    Guarded(
        [&] {
            // Clearing first removes pointers from an earlier fill and also drops
            // StateHandlersBuilt. If the loop below is cut short, ExecMethod therefore ignores the
            // half-filled table.
            FreeArrayOfAdressMetods();
            for (int k = 0; k < kStateHandlerKindCount; ++k) {
                for (int s = 0; s < kGameStateCount; ++s) {
                    const std::string_view state = GameStateName(static_cast<TGameState>(s));
                    // A state number without a name can have no handler; its slots stay null from
                    // the clearing above.
                    if (state.empty()) continue;
                    const std::string name = "_" + std::string(kKindNames[k]) + "_" + std::string(state);
                    StateHandlers[k][s] = MethodAddress(name);
                }
            }
            // Set last, because ExecMethod reads the table only once this flag is true.
            StateHandlersBuilt = true;
        },
        [] { return std::string("TZelGameEngine.FillArrayOfAdressMetods"); });
}

void TZelGameEngine::FreeArrayOfAdressMetods() {
    Guarded(
        [&] {
            for (auto& row : StateHandlers) row.fill(nullptr);
            StateHandlersBuilt = false;
        },
        [] { return std::string("TZelGameEngine.FreeArrayOfAdressMetods"); });
}

// Runs the handler for one kind of event in the current state and afterwards, while a demo is
// being recorded, adds a line for mouse events. Other kinds, such as KeyDown or TickTimer, leave
// no line.
void TZelGameEngine::ExecMethod(TStateHandlerKind Kind) {
    const int kind = static_cast<int>(Kind);
    Guarded(
        [&] {
            TGame& game = *Game;
            // Read before the handler runs, because a handler may change the state. A press in
            // Select that leads elsewhere is still recorded as a press in Select.
            const TGameState state = game.Shell.GameState;
            const int s = StateByte(state);
            // An unbuilt table or a number out of range skips only the handler; the recording
            // below still takes place.
            if (StateHandlersBuilt && kind < kStateHandlerKindCount && s < kGameStateCount) {
                if (const TZelMethodInfo* handler = StateHandlers[kind][s]) handler->Call(*this);
            }
            // Tested after the handler, so an event whose handler switches recording on is itself
            // recorded, and one whose handler switches it off is not.
            if (!game.Demo.DemoRecording) return;
            if (Kind == TStateHandlerKind::MouseMove)
                game.Demo.DemoRecordLines.push_back(DemoLine("MouseMove", *this, game));
            else if (Kind == TStateHandlerKind::MouseDown && DemoRecordedState(state))
                game.Demo.DemoRecordLines.push_back(DemoLine("MouseLDown", *this, game));
            else if (Kind == TStateHandlerKind::MouseUp && DemoRecordedState(state))
                game.Demo.DemoRecordLines.push_back(DemoLine("MouseUp", *this, game));
        },
        [&] { return "TZelGameEngine.ExecMethod (" + std::to_string(kind) + ")"; });
}

// The comparison is strict: 1000 ms after InputGateTime the gate is still shut, at 1001 ms it is
// open.
bool TZelGameEngine::InputGateOpen() const {
    return TickDiff(CurrentTick, Input.InputGateTime) > kInputGateMs;
}

// X and Y are handed to the interface engine but not stored, so a state's press handler works with
// the position of the last mouse move.
void TZelGameEngine::FormMouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                   std::int32_t Y) {
    Guarded(
        [&] {
            TGame& game = *Game;
            Input.MouseButton = Button;
            Input.MouseSender = Sender;
            Input.MouseShift = Shift;
            // Set anew for each press, before the handler, so that a handler can clear it to keep
            // this press from the interface.
            game.Floor.PassClickToInterface = 1;
            ExecMethod(TStateHandlerKind::MouseDown);
            // All of this is judged after the handler has run, so a state change or a bubble
            // hidden by the handler already counts for the same press.
            if (game.Floor.PassClickToInterface && InputGateOpen() && !FromShopDialog(game) &&
                !DemoUnderChoice(*this, game) && !TitleAdviceShown(*this, game) && InterfaceMouseOn)
                InterfaceEngine->MouseDown(Sender, Button, Shift, X, Y);
        },
        [&] { return " TZelGameEngine.FormMouseDown (..., ..., ..., " + PointText(X, Y); });
}

void TZelGameEngine::FormMouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    Guarded(
        [&] {
            TGame& game = *Game;
            // Stored before any of the exits below, so the position stays current even when the
            // move goes no further.
            Input.MousePos = TPoint{X, Y};
            // With the gate shut the state's handler still gets the move; only the interface
            // engine is left out.
            if (!InputGateOpen()) {
                ExecMethod(TStateHandlerKind::MouseMove);
                return;
            }
            if (DemoUnderChoice(*this, game)) {
                ExecMethod(TStateHandlerKind::MouseMove);
                return;
            }
            // Here the handler is skipped as well as the interface, so a move under the advice
            // bubble leaves no demo line either.
            if (TitleAdviceShown(*this, game)) return;
            // For moves the interface engine comes before the state's handler, the reverse of
            // presses and releases.
            InterfaceEngine->MouseMove(Sender, Shift, X, Y);
            ExecMethod(TStateHandlerKind::MouseMove);
        },
        [&] { return " TZelGameEngine.FormMouseMove (..., ..., " + PointText(X, Y); });
}

void TZelGameEngine::FormMouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                 std::int32_t Y) {
    Guarded(
        [&] {
            TGame& game = *Game;
            Input.MouseButton = Button;
            ExecMethod(TStateHandlerKind::MouseUp);
            if (InputGateOpen() && !FromShopDialog(game) && InterfaceMouseOn) {
                // Leaving here skips the reset of InterfaceMouseOn below, which changes nothing:
                // this branch is entered only when it is already true.
                if (TitleAdviceShown(*this, game)) return;
                if (!DemoUnderChoice(*this, game)) InterfaceEngine->MouseUp(Sender, Button, Shift, X, Y);
            }
            // While InterfaceMouseOn is false the interface gets neither press nor release; the
            // release that ends this stretch turns it on for the next press.
            InterfaceMouseOn = true;
        },
        [&] { return " TZelGameEngine.FormMouseUp (..., ..., ..., " + PointText(X, Y); });
}

void TZelGameEngine::FormMouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t Delta,
                                    TPoint EventPos, bool& Handled) {
    Guarded(
        [&] {
            Input.WheelDelta = Delta;
            ExecMethod(TStateHandlerKind::MouseWheel);
            // The interface gets the stored WheelDelta, so a handler may alter it first, and the
            // stored mouse position. EventPos serves only the error text.
            if (InputGateOpen())
                InterfaceEngine->MouseWheel(Sender, Shift, Input.WheelDelta, Input.MousePos, Handled);
        },
        [&] {
            return " TZelGameEngine.FormMouseWheel (..., ..., " + std::to_string(Delta) + ", " +
                   PointText(EventPos.X, EventPos.Y);
        });
}

void TZelGameEngine::FormKeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    // Key is a reference that the interface engine also receives, so a copy is kept for the error
    // text to name the key that arrived.
    const std::uint16_t key = Key;
    Guarded(
        [&] {
            // These developer keys do not end the event; they still go on to the state's handler
            // and the interface.
            if (DebugMode == settings::DeveloperModeCode) {
                if (Key == kKeyF5) {
                    const std::string file = ResolveGamePath(ProgramFolder + "lng\\enu_10.lng");
                    if (FileExists(file)) {
                        InterfaceEngine->RestoreModProps();
                        InterfaceEngine->LoadModificator(file);
                    }
                } else if (Key == kKeyF9) {
                    WriteInfoCurrentSurfacesInLog();
                } else if (Key == kKeyM || Key == kKeyNumMinus) {
                    DebugOverlay = !DebugOverlay;
                }
            }
            // Alt+Enter is used up here: no handler sees it and Input.KeyCode keeps the previous
            // key.
            if (Key == VK_RETURN && (Shift & ssAlt) != 0) {
                ChangeWindowMode();
                return;
            }
            Input.KeyCode = Key;
            // Keys and presses share this one field, while a release does not write it. A handler
            // run on release thus sees the modifiers of the latest press or key.
            Input.MouseShift = Shift;
            ExecMethod(TStateHandlerKind::KeyDown);
            if (InputGateOpen()) InterfaceEngine->KeyDown(Sender, Key, Shift);
        },
        [&] { return "TZelGameEngine.FormKeyDown (..., " + std::to_string(key) + ")"; });
}

// Typed characters reach the interface without the input gate and without a state handler.
void TZelGameEngine::FormKeyPress(TZelObject* Sender, char16_t& Key) {
    Guarded([&] { InterfaceEngine->KeyPress(Sender, Key); },
            [] { return std::string("TZelGameEngine.FormKeyPress"); });
}

void TZelGameEngine::FormKeyUp(TZelObject* /*Sender*/, std::uint16_t& /*Key*/, TShiftState /*Shift*/) {}

// A double click goes to the state's handler only; the interface engine is not called from here.
void TZelGameEngine::FormDblClick(TZelObject* /*Sender*/) {
    Guarded([&] { ExecMethod(TStateHandlerKind::FormDblClick); },
            [] { return std::string(" TZelGameEngine.FormDblClick"); });
}

// Pauses by running the menu button's own handler, as if it had been clicked. In a mini-game this
// works only while WMiniGame itself is on top; in other states nothing happens.
void TZelGameEngine::PauseToMenu() {
    if (!Game) return;
    const TGameState state = Game->Shell.GameState;
    if (state == TGameState::GamePlay)
        ExecFormMethod(this, "WGame_BMenu_MouseUp");
    else if (state == TGameState::MiniGame && Host.Widgets().TopModal() == "WMiniGame")
        ExecFormMethod(this, "WMiniGame_BMenu_MouseUp");
}

// The names must fit the table's pattern exactly. They are looked up only when the table is
// filled, so a name published later needs another fill.
void PublishStateHandlers(TGameHandlerBuilder& B) {
    B.Method("_KeyDown_Grot", &KeyDownGrot).Method("_FormDblClick_GamePlay", &FormDblClickGamePlay);
}

}  // namespace zel
