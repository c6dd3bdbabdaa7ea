// The working day's mouse and keys, through the game window's state handlers: the left press picks
// a customer up, its release only arms the put-down, the right press puts it back; the key table's
// rows with and without the testing and developer codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ZelSettings.h"
#include "core/ZelSound.h"
#include "game/play/GameTicks.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClock.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

// The frame tick and the fake clock both start at this value, so the frame and the audio agree on
// the time.
constexpr TTick kNow = 100000;
// Kept above the Goal of 300, so a revenue of 450 after a winning key shows that the extra goal
// was reached and not just the plain one.
constexpr std::int32_t kExGoal = 450;

// Builds a window with a game in the state GamePlay, engines for surfaces, interface and sound,
// and one customer at index 0 of Persons. No interface file is loaded, so handlers that look for
// widgets find none. Tests feed input through Mouse and Key and then read the game's records.
class GamePlayHandlers : public ::testing::Test {
protected:
    GamePlayHandlers() {
        engine.Game = std::make_unique<TGame>();
        engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>(TCPUInfo{});
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.SoundSystem = std::make_unique<TZelSound>(*audio);
        engine.FillArrayOfAdressMetods();
        engine.CurrentTick = kNow;
        TGame& game = *engine.Game;
        game.Shell.GameState = TGameState::GamePlay;
        game.Timers.DayStarted = 1;
        game.Timers.LevelStartTime = kNow - 5000;
        game.Run.Level.Goal = 300;
        game.Run.Level.ExGoal = kExGoal;
        game.Progress.Player.CurrentEpisod = 2;
        game.Progress.Player.CurrentLevel = 2;
        game.Scene.Zones = {testing::MakeZone(1, ztBegin, 0, 0, {20, 400}),
                            testing::MakeZone(13, ztFootWears, 0, 0, {500, 100})};
        game.Catalogue.PersonTypes = {testing::MakeCustomerType("Rosalind", 150, 100, 3)};
        tPerson customer;
        customer.Graph = 1;
        customer.X = 80;
        // The tests press at (80, 420), which is 80 above this Y and so less than the picture's
        // height of 120.
        customer.Y = 500;
        customer.TargetZone = 1;
        customer.InService = 1;
        // DragWish has to take over this value when the customer is picked up.
        customer.Wish = ztFootWears;
        customer.Hearts = 3;
        customer.PictureWidth = 60;
        customer.PictureHeight = 120;
        customer.EffectList = "PersonEffects0";
        // The customer names its effect list only by text, so a list under the same name is
        // created in the surface engine.
        engine.SurfaceEngine->AddEffectList(customer.EffectList);
        game.People.Persons = {customer};
    }
    ~GamePlayHandlers() override { engine.InterfaceEngine->Clear(); }

    // ExecMethod takes only the kind of event, so the position and the button must be in Input
    // before the call.
    void Mouse(TStateHandlerKind Kind, TMouseButton Button, TPoint At) {
        engine.Input.MousePos = At;
        engine.Input.MouseButton = Button;
        engine.ExecMethod(Kind);
    }
    void Key(std::uint16_t Code) {
        engine.Input.KeyCode = Code;
        engine.ExecMethod(TStateHandlerKind::KeyDown);
    }
    // Compares whole lines, so a hint that merely contains the text does not count.
    bool Hinted(const std::string& Line) const {
        const std::vector<std::string> hints = log.Hints();
        return std::find(hints.begin(), hints.end(), Line) != hints.end();
    }

    // The order of these members matters: the audio is created from the clock, and the engine's
    // sound system is given the audio. Members are destroyed in reverse, so the engine goes first
    // while the audio, the clock and the log still exist.
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TFakeClock clock{kNow};
    std::unique_ptr<IZelAudio> audio = CreateSilentAudio(clock);
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

// The names join the event and the state, as in _KeyDown_GamePlay; FindMethod gives null for a
// name the class does not publish, so renaming a handler fails here.
TEST_F(GamePlayHandlers, AreFoundByTheStateTable) {
    const TZelClassInfo& window = TZelGameEngine::StaticClass();
    for (const char* name :
         {"_MouseDown_GamePlay", "_MouseUp_GamePlay", "_MouseMove_GamePlay", "_KeyDown_GamePlay"})
        EXPECT_NE(window.FindMethod(name), nullptr) << name;
}

TEST_F(GamePlayHandlers, ALeftClickPicksTheCustomerUpAndTheRightPressPutsItBack) {
    const TPoint body{80, 420};
    Mouse(TStateHandlerKind::MouseMove, TMouseButton::mbLeft, body);
    Mouse(TStateHandlerKind::MouseDown, TMouseButton::mbLeft, body);
    // Held by reference, so each later check reads the state left by the latest event.
    const TGameCarrying& carrying = engine.Game->Carrying;
    // 0 is the customer's index in Persons; -1 would mean that nobody is carried.
    EXPECT_EQ(carrying.DragPers1, 0);
    EXPECT_EQ(carrying.DragWish, ztFootWears);
    EXPECT_EQ(carrying.DropOnRelease, 0);
    // The release of the picking press only arms the put-down: the customer stays carried.
    Mouse(TStateHandlerKind::MouseUp, TMouseButton::mbLeft, body);
    EXPECT_EQ(carrying.DragPers1, 0);
    EXPECT_EQ(carrying.DropOnRelease, 1);
    // A right release does nothing; the right press puts the customer back where it sat.
    Mouse(TStateHandlerKind::MouseUp, TMouseButton::mbRight, body);
    EXPECT_EQ(carrying.DragPers1, 0);
    Mouse(TStateHandlerKind::MouseDown, TMouseButton::mbRight, body);
    EXPECT_EQ(carrying.DragPers1, -1);
    EXPECT_EQ(carrying.DragWish, ztAny);
    const tPerson& customer = engine.Game->People.Persons[0];
    EXPECT_EQ(customer.TargetZone, 1);
    EXPECT_EQ(customer.X, 80);
    EXPECT_EQ(customer.Y, 500);
}

// The move and the point are those of the left click that does pick the customer up, so only the
// button can account for the -1.
TEST_F(GamePlayHandlers, TheMiddleButtonPicksNothingUp) {
    Mouse(TStateHandlerKind::MouseMove, TMouseButton::mbLeft, {80, 420});
    Mouse(TStateHandlerKind::MouseDown, TMouseButton::mbMiddle, {80, 420});
    EXPECT_EQ(engine.Game->Carrying.DragPers1, -1);
}

// With no interface loaded the menu button's handler cannot be found, and the hint naming it is
// the evidence that Escape asked for it.
TEST_F(GamePlayHandlers, EscapeOpensTheGameMenuByName) {
    Key(VK_ESCAPE);
    EXPECT_TRUE(Hinted("WGame_BMenu_MouseUp - not found"));
}

// Key, Testing, Developer and Ultimate set a row up; the fields after them are what the game must
// show once the key was handled.
struct TKeyCase {
    const char* Name;
    std::uint16_t Key;
    bool Testing;
    bool Developer;
    bool Ultimate;
    bool Won;
    bool Lost;
    // The distance between the level's start time before and after the key; 0 where the key leaves
    // the clock alone.
    std::int32_t ClockMovedMs;
    std::int32_t Served;  // the customers served after the key (0 before)
    std::int32_t Money;   // the revenue after the key (0 before)
    bool Recording;
};

// Keys: F1 112, F2 113, F4 115, F5 116, F6 117, F8 119, W 87, L 76, the keypad's separator 108.
const TKeyCase kKeyCases[] = {
    {"F1 testing", 112, true, false, false, true, false, 0, 10, kExGoal, false},
    {"F8 testing", 119, true, false, false, true, false, 0, 10, kExGoal, false},
    {"W testing", 87, true, false, false, true, false, 0, 10, kExGoal, false},
    {"F1 testing ultimate", 112, true, false, true, true, false, 0, 0, 0, false},
    {"F1 without the code", 112, false, true, false, false, false, 0, 0, 0, false},
    {"F2 testing", 113, true, false, false, false, true, 0, 0, 0, false},
    {"L testing", 76, true, false, false, false, true, 0, 0, 0, false},
    {"separator testing", 108, true, false, false, false, true, 0, 0, 0, false},
    {"F2 without the code", 113, false, true, false, false, false, 0, 0, 0, false},
    {"F4 developer", 115, false, true, false, false, false, 10000, 0, 0, false},
    {"F4 testing only", 115, true, false, false, false, false, 0, 0, 0, false},
    {"F5 developer", 116, false, true, false, false, false, 0, 1, 0, false},
    {"F6 developer", 117, false, true, false, false, false, 0, 0, 0, true},
    {"F6 without the code", 117, true, false, false, false, false, 0, 0, 0, false},
};

// All rows share one engine, so everything a key may change is reset before each press. Otherwise
// the win of the first row would still show in the rows that expect none.
TEST_F(GamePlayHandlers, KeysOfTheDayActOnlyWithTheirCodes) {
    for (const TKeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.Name);
        TGame& game = *engine.Game;
        game.Timers.LevelComplete = 0;
        game.Progress.GameOverTime = 0;
        game.Timers.LevelStartTime = kNow - 5000;
        game.Progress.Player.LevelPersCount = 0;
        game.Progress.Player.LevelMoney = 0;
        game.Progress.UltimateMode = c.Ultimate ? 1 : 0;
        game.Demo.DemoRecording = 0;
        // One old line is put in so that the F6 row can show that starting a recording empties the
        // list.
        game.Demo.DemoRecordLines = {"<MouseMove x=\"1\" y=\"1\" time=\"5\" />"};
        // The modes are compared with a code and are not plain flags, so a row switches one on by
        // storing its code and off by storing 0.
        engine.TestingMode = c.Testing ? settings::TestingModeCode : 0;
        engine.DebugMode = c.Developer ? settings::DeveloperModeCode : 0;
        Key(c.Key);
        EXPECT_EQ(game.Timers.LevelComplete != 0, c.Won);
        EXPECT_EQ(game.Progress.GameOverTime != 0, c.Lost);
        // The reset start is 95000; in the F4 developer row the start must end up 10000 ms away
        // from it, in the other rows it must still be 95000.
        EXPECT_EQ(TickDiff(kNow - 5000, game.Timers.LevelStartTime), c.ClockMovedMs);
        EXPECT_EQ(game.Progress.Player.LevelPersCount, c.Served);
        EXPECT_EQ(game.Progress.Player.LevelMoney, c.Money);
        EXPECT_EQ(game.Demo.DemoRecording != 0, c.Recording);
        if (c.Recording) {
            EXPECT_EQ(game.Demo.DemoRecordStart, kNow);
            EXPECT_TRUE(game.Demo.DemoRecordLines.empty());
        }
    }
}

// The line is added after the first F6, because starting the recorder empties the list. The tick
// moves on by 500 before the second press, so a recorder that started again instead of stopping
// would show 100500 as its start.
TEST_F(GamePlayHandlers, TheSecondF6StopsTheRecorderAndKeepsItsLines) {
    engine.DebugMode = settings::DeveloperModeCode;
    Key(117);
    engine.Game->Demo.DemoRecordLines.push_back("<MouseLDown x=\"5\" y=\"5\" time=\"10\" />");
    engine.CurrentTick = kNow + 500;
    Key(117);
    EXPECT_EQ(engine.Game->Demo.DemoRecording, 0);
    EXPECT_EQ(engine.Game->Demo.DemoRecordStart, kNow);
    EXPECT_EQ(engine.Game->Demo.DemoRecordLines.size(), 1u);
}

}  // namespace
}  // namespace zel
