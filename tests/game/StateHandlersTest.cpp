/*
 * Checks the game window's dispatch table, a grid of method entries indexed by event kind and then
 * by game state, and the route an input event takes to a state's handler and to the interface's
 * widgets. The StateHandlersTable tests fill the grid, then compare it with lists of names or run
 * entries through ExecMethod. The InputDispatch tests put probe entries into the slots of one
 * state, show a form with a button and send mouse and key events. There calls records what reached
 * the handlers and the button's Received what reached the interface, so the two routes are judged
 * separately.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ZelSettings.h"
#include "game/shell/ZelGameEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/EngineFixture.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TEngineButton;

// Position is meaning here: entry k names row k of StateHandlers and is cast to TStateHandlerKind,
// so MouseDown must stay at 4 and MouseUp at 8. The tests also use these numbers directly, so
// reordering the list breaks them.
const std::vector<std::string> kKinds{"DrawMemorySurface",
                                      "TickTimer",
                                      "DrawBackGroundInGame",
                                      "DoPostChangeWindowMode",
                                      "MouseDown",
                                      "MouseMove",
                                      "KeyDown",
                                      "MouseWheel",
                                      "MouseUp",
                                      "FormDblClick"};
// Entry s names column s of StateHandlers and is cast to TGameState, so the order must follow that
// enum. Grot sits at 15, and the entries at 23 and 24 hold their places so that MiniGame stays at
// 25.
const std::vector<std::string> kStates{
    "Title",   "GamePlay",    "Menu",     "Lose",          "Complete",     "Map",
    "Dialog",  "AfterDialog", "PlayDemo", "gsInstruction", "gsBeforeGame", "gsBeforeLevel",
    "Upgrade", "Edit",        "Episode",  "Grot",          "Bonus",        "ChangeState",
    "Shop",    "Select",      "Vip",      "MenuBonus",     "Splash",       "",
    "",        "MiniGame",    "Prizes",   "Vitrine"};

// Every state handler of the game, by state: the kinds it has.
std::set<std::string> AllStateHandlers() {
    // The rows add up to 73 handlers. No row lists DrawBackGroundInGame or DoPostChangeWindowMode,
    // and a state such as Episode that has no row has no handler at all.
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows{
        {"Title", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseMove", "KeyDown"}},
        {"GamePlay",
         {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseMove", "MouseUp", "KeyDown", "FormDblClick"}},
        {"Menu", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseMove", "KeyDown"}},
        {"Lose", {"DrawMemorySurface"}},
        {"Complete", {"DrawMemorySurface", "TickTimer", "MouseDown", "KeyDown"}},
        {"Map", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseWheel"}},
        {"Dialog", {"DrawMemorySurface", "TickTimer", "MouseDown"}},
        {"AfterDialog", {"DrawMemorySurface", "TickTimer"}},
        {"PlayDemo", {"DrawMemorySurface", "TickTimer", "MouseDown"}},
        {"Upgrade", {"DrawMemorySurface", "TickTimer", "MouseDown"}},
        {"Edit", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseMove", "MouseUp", "KeyDown"}},
        {"Grot", {"KeyDown"}},
        {"Shop", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseWheel"}},
        {"Select", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseUp", "KeyDown", "MouseWheel"}},
        {"Vip", {"DrawMemorySurface", "TickTimer", "MouseDown", "KeyDown"}},
        {"MenuBonus", {"DrawMemorySurface", "KeyDown"}},
        {"Splash", {"DrawMemorySurface", "TickTimer", "MouseDown", "KeyDown"}},
        {"MiniGame", {"DrawMemorySurface", "TickTimer", "MouseDown", "MouseUp", "KeyDown"}},
        {"Prizes", {"DrawMemorySurface"}},
        {"Vitrine", {"DrawMemorySurface", "TickTimer", "MouseDown"}},
    };
    // Kind and state are joined in the form of the published method names: the row Grot with
    // KeyDown gives _KeyDown_Grot. The tests build names from kKinds and kStates in the same way,
    // so a spelling that differs between the lists would not match.
    std::set<std::string> names;
    for (const auto& [state, kinds] : rows)
        for (const std::string& kind : kinds) names.insert("_" + kind + "_" + state);
    return names;
}

// The state handlers built so far. Every other handler of the game is one to come: absent from
// the table, which passes its state over. The work that builds one moves it here.
const std::set<std::string> kBuiltStateHandlers{
    "_DrawMemorySurface_Title",
    "_TickTimer_Title",
    "_FormDblClick_GamePlay",
    "_KeyDown_Grot",
    "_TickTimer_Splash",
    "_DrawMemorySurface_Splash",
    "_MouseDown_Splash",
    "_KeyDown_Splash",
    "_TickTimer_GamePlay",
    // The title's daily bonus and keys; the result, the game menu and the bonus menu.
    "_MouseDown_Title",
    "_MouseMove_Title",
    "_KeyDown_Title",
    "_TickTimer_Complete",
    "_MouseDown_Complete",
    "_KeyDown_Complete",
    "_KeyDown_Menu",
    "_TickTimer_Menu",
    "_DrawMemorySurface_MenuBonus",
};
// The frames of the shop floor.
const std::set<std::string> kBuiltShopFloorHandlers{"_DrawMemorySurface_GamePlay", "_DrawMemorySurface_Menu",
                                                    "_DrawMemorySurface_Lose", "_DrawMemorySurface_Complete"};
// The player's hands on the shop floor.
const std::set<std::string> kBuiltFloorInputHandlers{"_MouseDown_GamePlay", "_MouseUp_GamePlay",
                                                     "_MouseMove_GamePlay", "_KeyDown_GamePlay"};

// The shop-upgrade screen between levels.
const std::set<std::string> kBuiltShopScreenHandlers{"_DrawMemorySurface_Shop", "_TickTimer_Shop",
                                                     "_MouseDown_Shop", "_MouseWheel_Shop"};

// Walks the whole grid and demands agreement in both directions: a listed built handler must have
// an entry, and a handler still to come must have none. Adding a handler to the engine therefore
// fails here until its name joins one of the built lists.
TEST(StateHandlersTable, TheBuiltHandlersAreThereAndTheOnesToComeAreNot) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.Game = std::make_unique<TGame>();
    engine.FillArrayOfAdressMetods();
    const std::set<std::string> all = AllStateHandlers();
    std::set<std::string> builtHandlers = kBuiltStateHandlers;
    builtHandlers.insert(kBuiltShopFloorHandlers.begin(), kBuiltShopFloorHandlers.end());
    builtHandlers.insert(kBuiltFloorInputHandlers.begin(), kBuiltFloorInputHandlers.end());
    builtHandlers.insert(kBuiltShopScreenHandlers.begin(), kBuiltShopScreenHandlers.end());
    // A built name outside the full list would be skipped by the grid walk below, so each one is
    // checked here first.
    for (const std::string& built : builtHandlers) EXPECT_TRUE(all.count(built)) << built;
    int toCome = 0;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        for (std::size_t s = 0; s < kStates.size(); ++s) {
            const std::string name = "_" + kKinds[k] + "_" + kStates[s];
            // Pairs the game has no handler for are left to the next test, which checks the name
            // of every filled slot.
            if (!all.count(name)) continue;
            const bool built = builtHandlers.count(name) > 0;
            EXPECT_EQ(engine.StateHandlers[k][s] != nullptr, built) << name;
            if (built) continue;
            ++toCome;
            // A state whose handler is to come is passed over without a line.
            engine.Game->Shell.GameState = static_cast<TGameState>(s);
            // The slot for this kind and state is null, so this call exercises the pass-over path.
            // The empty error and hint logs at the end prove that none of these calls wrote such a
            // line.
            engine.ExecMethod(static_cast<TStateHandlerKind>(k));
        }
    }
    // Catches names the walk never formed. With 73 handlers in all and 30 built, 43 must be
    // counted; a misspelt state in the rows would match no slot and leave the count short.
    EXPECT_EQ(toCome, static_cast<int>(all.size() - builtHandlers.size()));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Hints().empty());
}

// Goes from the filled slots back to the names, where the previous test goes from names to slots.
// No game object is created, so filling and freeing the table must work without one.
TEST(StateHandlersTable, EveryBuiltHandlerSitsWhereTheGameHasOne) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.FillArrayOfAdressMetods();
    ASSERT_TRUE(engine.StateHandlersBuilt);
    const std::set<std::string> expected = AllStateHandlers();
    int built = 0;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        for (std::size_t s = 0; s < kStates.size(); ++s) {
            const TZelMethodInfo* entry = engine.StateHandlers[k][s];
            if (!entry) continue;
            ++built;
            const std::string name = "_" + kKinds[k] + "_" + kStates[s];
            // The entry carries its own method name, so a method stored in the wrong row or column
            // shows up as a mismatch with the name computed from the indices.
            EXPECT_EQ(entry->Name(), name);
            EXPECT_TRUE(expected.count(name)) << name << " is no handler of the game";
        }
    }
    // The handlers of this shell's own file are there; nothing is found for the unused states or
    // for the kinds no state has.
    EXPECT_NE(engine.StateHandlers[6][15], nullptr);  // _KeyDown_Grot
    EXPECT_NE(engine.StateHandlers[9][1], nullptr);   // _FormDblClick_GamePlay
    // A lower bound, satisfied by the two slots named just above, so this test need not change as
    // more handlers are built.
    EXPECT_GE(built, 2);
    for (std::size_t s = 0; s < kStates.size(); ++s) {
        // Row 2 is DrawBackGroundInGame and row 3 is DoPostChangeWindowMode; both must stay null
        // in every state.
        EXPECT_EQ(engine.StateHandlers[2][s], nullptr) << kStates[s];
        EXPECT_EQ(engine.StateHandlers[3][s], nullptr) << kStates[s];
    }
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        EXPECT_EQ(engine.StateHandlers[k][23], nullptr);
        EXPECT_EQ(engine.StateHandlers[k][24], nullptr);
    }
    // Every published name shaped like a state handler is in the table (no misspelt name).
    for (const TZelMethodInfo& method : TZelGameEngine::StaticClass().Methods()) {
        // With a start position of 0, rfind can match only at the very beginning, so this skips
        // published methods without a leading underscore. A name with one must be in the full
        // list, which catches a misspelling that the table filling would simply not find.
        if (method.Name().rfind('_', 0) != 0) continue;
        EXPECT_TRUE(expected.count(method.Name())) << method.Name();
    }
    // Freeing must both drop the built flag and empty the slots; the Grot slot, seen filled above,
    // stands as the sample.
    engine.FreeArrayOfAdressMetods();
    EXPECT_FALSE(engine.StateHandlersBuilt);
    EXPECT_EQ(engine.StateHandlers[6][15], nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// Runs the same key event twice with only TestingMode changed between the calls. The stamp stays 0
// the first time and takes CurrentTick, 4321, the second, so the mode alone decides.
TEST(StateHandlersTable, GrotKeyStampsTheTickOnlyInTestingMode) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.Game = std::make_unique<TGame>();
    engine.FillArrayOfAdressMetods();
    engine.Game->Shell.GameState = TGameState::Grot;
    engine.CurrentTick = 4321;
    engine.Input.KeyCode = 112;
    engine.ExecMethod(TStateHandlerKind::KeyDown);
    EXPECT_EQ(engine.Game->Shell.GrotKeyTick, 0);
    engine.TestingMode = settings::TestingModeCode;
    engine.ExecMethod(TStateHandlerKind::KeyDown);
    EXPECT_EQ(engine.Game->Shell.GrotKeyTick, 4321);
}

// ExecMethod has to turn the failure into a log line, since an exception leaving it would fail the
// test. The number in brackets is the kind's index: MouseUp is entry 8 of kKinds.
TEST(StateHandlersTable, AFailingHandlerIsLoggedWithItsKind) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.FillArrayOfAdressMetods();
    // No game object: the handler of the current state cannot be chosen.
    engine.ExecMethod(TStateHandlerKind::MouseUp);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TZelGameEngine.ExecMethod (8)"});
}

// The game window with a game object, an interface engine whose top form has a button covering
// it, and probe handlers in the table that record what reached them.
class InputDispatch : public ::testing::Test {
protected:
    // Registering the button class comes first because Screen later asks for it by the name
    // TEngineButton.
    InputDispatch() {
        log.Runtime().Classes().RegisterClass(TEngineButton::StaticClass());
        engine.Game = std::make_unique<TGame>();
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.FillArrayOfAdressMetods();
        engine.InterfaceMouseOn = true;
        engine.CurrentTick = 100000;
        // The gap to CurrentTick is 50000 ms, far beyond the one-second wait after loading, so
        // clicks reach the interface unless a test moves the clock.
        engine.Input.InputGateTime = 50000;
        // All ten probes are made here, before Screen stores pointers to them in the table. Adding
        // one later could reallocate the vector and leave those pointers dangling.
        for (std::size_t k = 0; k < kKinds.size(); ++k)
            probes.emplace_back(kKinds[k], [this, k](TZelPersistent&) {
                calls.push_back(kKinds[k]);
                // Kind 4 is MouseDown. The flag is read when the probe runs, so a test can set it
                // after construction to act as a handler that keeps the click from the widgets.
                if (consumeClick && k == 4) engine.Game->Floor.PassClickToInterface = 0;
            });
    }
    // The interface objects are cleared while the engine, the probes and the log's runtime still
    // exist, since members are destroyed only after this body.
    ~InputDispatch() override { engine.InterfaceEngine->Clear(); }

    // The top form Form with its button; the state's handlers of the given kinds are probes.
    TEngineButton& Screen(TGameState State, const std::string& Form,
                          const std::vector<int>& Kinds = {4, 5, 6, 8}) {
        engine.Game->Shell.GameState = State;
        // The default kinds are MouseDown, MouseMove, KeyDown and MouseUp. A probe replaces
        // whatever the slot held, even null, so a state can record an event the game has no
        // handler for, such as MouseUp in Shop.
        for (int k : Kinds) engine.StateHandlers[k][StateByte(State)] = &probes[k];
        TZelInterfaceEngine& ui = *engine.InterfaceEngine;
        // AddObject gives the index of the new object, which is looked up at once. The reference
        // casts throw if the object has another class, so a wrong setup fails here and not later
        // in a test.
        auto& form = dynamic_cast<TZelForm&>(*ui.Objects().at(ui.AddObject(Form, "", "TZelForm")));
        form.SetWidth(200);
        form.SetHeight(200);
        auto& button =
            dynamic_cast<TEngineButton&>(*ui.Objects().at(ui.AddObject(Form + "_B", Form, "TEngineButton")));
        // Smaller than the form but large enough for the point 10, 10 that the Down, Move and Up
        // helpers send.
        button.SetWidth(100);
        button.SetHeight(100);
        button.SetVisible(true);
        // Linking waits until form and button both exist, because the button names its parent by
        // string. The children and the focus list are then gathered before the form is shown.
        ui.SetParents();
        form.CollectChildren();
        form.BuildFocusList();
        ui.ShowModal(Form);
        return button;
    }
    void Down(TMouseButton Button = TMouseButton::mbLeft) {
        engine.FormMouseDown(nullptr, Button, ssLeft, 10, 10);
    }
    void Move() { engine.FormMouseMove(nullptr, 0, 10, 10); }
    void Up() { engine.FormMouseUp(nullptr, TMouseButton::mbLeft, 0, 10, 10); }

    // Declared before the engine, so it is constructed first and destroyed last and captures
    // during the engine's whole life.
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
    std::vector<TZelMethodInfo> probes;
    std::vector<std::string> calls;
    bool consumeClick = false;
};

// Pins the limit as strictly greater than 1000 ms: at 1000 the button still gets nothing, at 1001
// it gets both events. The state's handlers run in all four cases, so the wait holds back the
// interface alone.
TEST_F(InputDispatch, TheInterfaceTakesClicksOnlyMoreThanASecondAfterLoading) {
    struct TCase {
        std::int32_t SinceLoading;
        bool Interface;
    };
    for (const TCase& c : {TCase{0, false}, TCase{999, false}, TCase{1000, false}, TCase{1001, true}}) {
        SCOPED_TRACE(c.SinceLoading);
        // Removes the previous case's form and button so that Screen can add the same names again.
        // The new button starts with an empty Received, while calls belongs to the fixture and is
        // cleared by hand.
        engine.InterfaceEngine->Clear();
        TEngineButton& button = Screen(TGameState::GamePlay, "WGame");
        calls.clear();
        engine.CurrentTick = engine.Input.InputGateTime + c.SinceLoading;
        Down();
        Up();
        EXPECT_EQ(calls, (std::vector<std::string>{"MouseDown", "MouseUp"}));
        const std::vector<std::string> expected =
            c.Interface ? std::vector<std::string>{"down", "up"} : std::vector<std::string>{};
        EXPECT_EQ(button.Received, expected);
    }
}

TEST_F(InputDispatch, AMouseUpReachesItsHandlerAfterTheDownWasConsumed) {
    TEngineButton& button = Screen(TGameState::Shop, "WShopUpgrade");
    consumeClick = true;
    Down();
    Up();
    EXPECT_EQ(calls, (std::vector<std::string>{"MouseDown", "MouseUp"}));
    // The press is missing but the release is there: clearing PassClickToInterface withholds only
    // the press, so a widget can see an up without a down.
    EXPECT_EQ(button.Received, std::vector<std::string>{"up"});
}

TEST_F(InputDispatch, AltEnterNeverReachesAKeyDownHandler) {
    TEngineButton& button = Screen(TGameState::GamePlay, "WGame");
    std::uint16_t key = VK_RETURN;
    engine.FormKeyDown(nullptr, key, ssAlt);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(button.Received.empty());
    // The key code is checked as well as the handlers, because code that reads Input later must
    // not see the Enter of Alt+Enter either.
    EXPECT_EQ(engine.Input.KeyCode, 0);
    // Enter alone is an ordinary key.
    engine.FormKeyDown(nullptr, key, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"KeyDown"});
    EXPECT_EQ(engine.Input.KeyCode, VK_RETURN);
}

// The time written is CurrentTick minus DemoRecordStart, here 2500. The right press at 99, 99
// comes out as MouseLDown at 30, 40, so button and position arguments of presses and releases do
// not reach the recording.
TEST_F(InputDispatch, TheRecorderWritesEveryPressInPlayAsALeftPress) {
    Screen(TGameState::GamePlay, "WGame");
    TGameDemo& demo = engine.Game->Demo;
    demo.DemoRecording = 1;
    demo.DemoRecordStart = engine.CurrentTick - 2500;
    engine.FormMouseMove(nullptr, 0, 30, 40);
    engine.FormMouseDown(nullptr, TMouseButton::mbRight, ssRight, 99, 99);  // the point of the last move
    engine.FormMouseUp(nullptr, TMouseButton::mbRight, 0, 99, 99);
    EXPECT_EQ(demo.DemoRecordLines,
              (std::vector<std::string>{"<MouseMove x=\"30\" y=\"40\" time=\"2500\" />",
                                        "<MouseLDown x=\"30\" y=\"40\" time=\"2500\" />",
                                        "<MouseUp x=\"30\" y=\"40\" time=\"2500\" />"}));
    // Outside play only moves are recorded.
    demo.DemoRecordLines.clear();
    // Only the state changes; the probes were placed for GamePlay, so these events meet the
    // table's own Title entries.
    engine.Game->Shell.GameState = TGameState::Title;
    Move();
    Down();
    Up();
    EXPECT_EQ(demo.DemoRecordLines,
              std::vector<std::string>{"<MouseMove x=\"10\" y=\"10\" time=\"2500\" />"});
}

TEST_F(InputDispatch, TheExceptionsWithholdTheirEventsFromTheInterface) {
    struct TCase {
        const char* Name;
        TGameState State;
        // E1 and the last case share the state Dialog and the form WDialog and differ only here:
        // coming from Shop withholds the clicks, coming from Map does not.
        TGameState Prev;
        const char* Form;
        bool Bubble;
        std::vector<std::string> Handlers;
        std::vector<std::string> Interface;
    };
    const std::vector<TCase> cases{
        // E1: a cut-scene from the shop screen; moves still go to the widgets.
        {"E1",
         TGameState::Dialog,
         TGameState::Shop,
         "WDialog",
         false,
         {"MouseDown", "MouseMove", "MouseUp"},
         {"move"}},
        // E2: demo playback under a choice window: the handlers run, the widgets get nothing.
        {"E2",
         TGameState::PlayDemo,
         TGameState::Title,
         "WSelectHat",
         false,
         {"MouseDown", "MouseMove", "MouseUp"},
         {}},
        // E3: the title's advice bubble: not even the move handler runs.
        {"E3", TGameState::Title, TGameState::Title, "WTitle", true, {"MouseDown", "MouseUp"}, {}},
        // None: everything goes everywhere.
        {"none",
         TGameState::Dialog,
         TGameState::Map,
         "WDialog",
         false,
         {"MouseDown", "MouseMove", "MouseUp"},
         {"down", "move", "up"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        engine.InterfaceEngine->Clear();
        // Empties the grid so that no handler from the filled table or an earlier case can run,
        // and keeps the flag set so that it still counts as built. This must precede Screen, which
        // writes the probes.
        engine.StateHandlers = {};
        engine.StateHandlersBuilt = true;
        TEngineButton& button = Screen(c.State, c.Form);
        if (c.Bubble) {
            TZelInterfaceEngine& ui = *engine.InterfaceEngine;
            // The bubble is added after Screen has linked and shown the form, and gets visibility
            // but no size here. Events are still judged by the form's first button, which must
            // receive nothing while the bubble shows.
            auto& bubble = dynamic_cast<TEngineButton&>(
                *ui.Objects().at(ui.AddObject("WTitle_LDialog1", "WTitle", "TEngineButton")));
            bubble.SetVisible(true);
        }
        // Set after Screen, which assigns only the current state, and before the first event,
        // whose routing depends on it.
        engine.Game->Shell.PrevGameState = c.Prev;
        calls.clear();
        Down();
        Move();
        Up();
        EXPECT_EQ(calls, c.Handlers);
        EXPECT_EQ(button.Received, c.Interface);
    }
}

// Without the developer code M leaves the overlay off; with it M turns the overlay on and key 109
// turns it off. All three presses are counted in calls, so acting on a developer key does not
// consume it.
TEST_F(InputDispatch, DeveloperKeysAnswerOnlyInDeveloperMode) {
    Screen(TGameState::GamePlay, "WGame");
    std::uint16_t key = 'M';
    engine.FormKeyDown(nullptr, key, 0);
    EXPECT_FALSE(engine.DebugOverlay);
    engine.DebugMode = settings::DeveloperModeCode;
    engine.FormKeyDown(nullptr, key, 0);
    EXPECT_TRUE(engine.DebugOverlay);
    key = 109;  // the keypad's minus
    engine.FormKeyDown(nullptr, key, 0);
    EXPECT_FALSE(engine.DebugOverlay);
    // The key goes on to the state all the same.
    EXPECT_EQ(calls, (std::vector<std::string>{"KeyDown", "KeyDown", "KeyDown"}));
}

}  // namespace
}  // namespace zel
