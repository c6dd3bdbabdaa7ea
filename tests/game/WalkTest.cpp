// Persons walking the graphs: the walk step run through SetPersPos on the shop fixture with the
// second boutique's street and customers' graph, customers of the type "M1" (150 px/s, a frame
// every 9 px sideways and 8 px up or down, four frames a direction), and the recording host.
#include "game/play/GameWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/GameCallsToCome.h"
#include "game/play/GamePersPos.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::MakeM1;
using testing::MakeWalkingType;
using testing::Scene2Customers;
using testing::Scene2Street;
using testing::TCapturedLogIn;
using testing::TShopFixture;

constexpr TTick kStart = 1000000;
constexpr std::int32_t kM1 = 2;  // the index of "M1" among the fixture's types
constexpr std::int32_t kStreet = 0;
constexpr std::int32_t kShop = 1;
// The fixture's zone of ID 3 stands on node 2 of every graph: the street's middle node.
constexpr std::int32_t kZoneOnNode2 = 3;

class TWalkShop : public TShopFixture {
public:
    TWalkShop() {
        Game.Scene.OutGraph = Scene2Street();
        Game.Scene.InGraph = Scene2Customers();
        Game.Catalogue.PersonTypes.push_back(MakeM1());
        Game.People.Persons.resize(1);
        Customer().TypeIndex = kM1;
        Host.Frame = kStart;
    }
    tPerson& Customer() { return Game.People.Persons[0]; }
    // Starts Person's walk at the frame's tick.
    void Walk(tPerson& Person, std::int32_t From, std::int32_t To, std::int32_t Graph,
              std::int32_t Action = 1, std::int32_t Delay = 0, std::int32_t Zone = kZoneOnNode2) {
        const TWalkGraph& graph = Graph == kStreet ? Game.Scene.OutGraph : Game.Scene.InGraph;
        MovePers(Play(), Person, From, To, Zone, graph, Graph, Action, {}, "", Delay);
    }
    // One step of Person (the customer at index 0 unless told) at kStart + Ms.
    void StepAt(std::int32_t Ms, tPerson* Person = nullptr) {
        Host.Frame = kStart + Ms;
        tPerson& person = Person ? *Person : Customer();
        const std::int32_t index = Person ? -1 : 0;
        SetPersPos(Play(), person, Game.People.Persons, index, Game.Scene.Zones);
    }
};

// 1000 ms after the start (150 px) on the street and in the shop: position, direction and the
// frame Round(d / step) mod 4, whose name and size the person takes.
TEST(Walk, CustomersOfTypeM1OnTheSecondBoutiquesGraphs) {
    struct TRow {
        std::int32_t Graph, From, To, Ms;
        std::int32_t X, Y, Direction;
        const char* Picture;
        std::int32_t Width;
    };
    const std::vector<TRow> rows{
        // Leftwards shows the "_R" frames: 150 / 9 rounds to 17, frame 1.
        {kStreet, 1, 2, 1000, 710, 575, 2, "M1_R2.png", 52},
        // Rightwards the "_L" frames, along the first of two segments.
        {kStreet, 0, 1, 1000, 90, 575, 1, "M1_L2.png", 52},
        // Down the shop: 45 px at 8 px a frame round to 6, frame 2.
        {kShop, 2, 0, 300, 410, 485, 3, "M1_D3.png", 53},
        // Up: 30 / 8 rounds to 4, frame 0.
        {kShop, 3, 4, 200, 250, 390, 4, "M1_U1.png", 51},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.From) + " to " + std::to_string(row.To));
        TWalkShop shop;
        shop.Walk(shop.Customer(), row.From, row.To, row.Graph);
        shop.StepAt(row.Ms);
        const tPerson& person = shop.Customer();
        EXPECT_EQ(person.X, row.X);
        EXPECT_EQ(person.Y, row.Y);
        EXPECT_EQ(person.Direction, row.Direction);
        EXPECT_EQ(person.Picture, row.Picture);
        EXPECT_EQ(person.PictureWidth, row.Width);
        EXPECT_EQ(person.PictureHeight, 150);
        EXPECT_EQ(person.Walking, 1);
    }
}

// The later rule wins: a slope of exactly 45 degrees is sideways, a steeper one up or down.
TEST(Walk, DirectionFollowsTheSteeperAxisAndDiagonalsAreSideways) {
    struct TRow {
        TPoint From, To;
        std::int32_t Direction;
    };
    const std::vector<TRow> rows{
        {{0, 0}, {100, 100}, 1}, {{100, 100}, {0, 0}, 2}, {{100, 0}, {0, 100}, 2}, {{0, 0}, {99, 100}, 3},
        {{0, 100}, {99, 0}, 4},  {{0, 0}, {0, 100}, 3},   {{0, 0}, {100, -99}, 1}, {{100, 0}, {0, -99}, 2},
    };
    for (const TRow& row : rows) {
        TWalkShop shop;
        shop.Game.Scene.OutGraph = {{row.From, row.To}, {{0, 1}}};
        shop.Walk(shop.Customer(), 0, 1, kStreet);
        shop.StepAt(100);
        EXPECT_EQ(shop.Customer().Direction, row.Direction)
            << row.From.X << "," << row.From.Y << " to " << row.To.X << "," << row.To.Y;
    }
}

// Only the heroine walks faster, by 30 % of her speed for each walking upgrade.
TEST(Walk, TheHeroineWalksFasterWithEachWalkingUpgrade) {
    struct TRow {
        TIntegers Upgrades;
        bool Heroine;
        std::int32_t X;  // from -60 after 1000 ms
    };
    const std::vector<TRow> rows{
        {{}, true, 90},          {{111}, true, 135}, {{112}, true, 135}, {{5, 111, 112}, true, 180},
        {{111, 112}, false, 90},
    };
    for (const TRow& row : rows) {
        TWalkShop shop;
        shop.Game.Progress.Player.Upgrades = row.Upgrades;
        tPerson& rell = shop.Game.People.Rell;
        rell.IsRell = 1;
        rell.TypeIndex = kM1;
        tPerson& walker = row.Heroine ? rell : shop.Customer();
        shop.Walk(walker, 0, 1, kStreet);
        shop.StepAt(1000, row.Heroine ? &rell : nullptr);
        EXPECT_EQ(walker.X, row.X) << row.Upgrades.size() << (row.Heroine ? " heroine" : " customer");
        EXPECT_EQ(walker.Y, 575);
    }
}

// Until WalkStart the person stands on the first node in the first frame of the first segment's
// direction; then it walks from there.
TEST(Walk, ADelayedWalkStandsOnItsFirstNodeUntilItStarts) {
    TWalkShop shop;
    tPerson& person = shop.Customer();
    person.Picture = "Before.png";
    shop.Walk(person, 1, 0, kStreet, 1, 500);
    EXPECT_EQ(person.WalkStart, kStart + 500);
    for (const std::int32_t ms : {0, 100, 500}) {
        shop.StepAt(ms);
        EXPECT_EQ(person.X, 860) << ms;
        EXPECT_EQ(person.Y, 575) << ms;
        EXPECT_EQ(person.Direction, 2) << ms;
        EXPECT_EQ(person.Picture, "M1_R1.png") << ms;
    }
    shop.StepAt(1500);
    EXPECT_EQ(person.X, 710);
}

// A pause holds the walk where it was and lets it go on from there at the first tick after it.
TEST(Walk, APauseResumesWhereTheWalkStopped) {
    TWalkShop shop;
    tPerson& person = shop.Customer();
    shop.Walk(person, 0, 1, kStreet);
    shop.StepAt(400);
    EXPECT_EQ(person.X, 0);
    PausePers(shop.Play(), person, 1000);
    EXPECT_EQ(person.PauseUntil, kStart + 1400);
    EXPECT_EQ(person.PausedWalkTime, 400);
    for (const std::int32_t ms : {900, 1400, 1416}) {
        shop.StepAt(ms);
        EXPECT_EQ(person.X, 0) << ms;
    }
    EXPECT_EQ(person.PauseUntil, 0);
    EXPECT_EQ(person.PausedWalkTime, 0);
    EXPECT_EQ(person.WalkStart, kStart + 1016);
    // 1000 ms after the pause's end: 150 px on.
    shop.StepAt(2416);
    EXPECT_EQ(person.X, 150);
}

TEST(Walk, APauseBegunBeforeTheWalkStartsHoldsNothing) {
    TWalkShop shop;
    tPerson& person = shop.Customer();
    shop.Walk(person, 0, 1, kStreet, 1, 1000);
    shop.Host.Frame = kStart + 100;
    PausePers(shop.Play(), person, 500);
    EXPECT_EQ(person.PausedWalkTime, -900);
    shop.StepAt(300);
    EXPECT_EQ(person.WalkStart, kStart + 1000);
    shop.StepAt(700);
    EXPECT_EQ(person.PauseUntil, 0);
    // As the walk without the pause: 1000 ms after its start.
    shop.StepAt(2000);
    EXPECT_EQ(person.X, 90);
}

// 450 px at 150 px/s: walking at 2999 ms, over at 3000 ms, where a street walker (code 1) stands at
// its target zone's node; the trace has the start and the end, once.
TEST(Walk, TheWalkEndsAtTheTickWhereItsDistanceReachesThePathLength) {
    TWalkShop shop;
    shop.Host.Tracing = true;
    shop.Game.Timers.LevelStartTime = kStart - 5000;
    tPerson& person = shop.Customer();
    shop.Walk(person, 1, 2, kStreet, 1);
    EXPECT_EQ(person.PathLength, 450);
    shop.StepAt(2999);
    EXPECT_EQ(person.Walking, 1);
    EXPECT_EQ(person.X, 410);  // 860 - 449.85, rounded
    shop.Customer().X = 0;
    shop.StepAt(3000);
    EXPECT_EQ(person.Walking, 0);
    EXPECT_EQ(person.WalkStart, 0);
    EXPECT_EQ(person.CurrentNode, 2);
    EXPECT_EQ(person.X, 410);
    EXPECT_EQ(person.Y, 575);
    shop.StepAt(3016);
    EXPECT_EQ(
        shop.Host.TraceLines,
        (std::vector<std::string>{
            "trace 1000000 day-ms=5000 walk-start pers=0 graph=0 from=1 to=2 zone=3 action=1 length=450 "
            "start=5000",
            "trace 1003000 day-ms=8000 walk-end pers=0 node=2 zone=3 action=1"}));
}

// Codes 0, 1 and any code without an action of its own stand at the target zone: the heroine on
// the zone's heroine node, everyone else on its customer node; a zone that is missing leaves the
// node, and a node outside the list leaves the position.
TEST(Walk, ArrivalWithoutAnActionOfItsOwnStandsAtTheTargetZone) {
    struct TRow {
        std::int32_t Action;
        bool Heroine;
        std::int32_t Zone;
        std::int32_t PosRell, PosPers;  // set into the zone of ID 3
        std::int32_t Node, X;
    };
    const std::vector<TRow> rows{
        {0, false, kZoneOnNode2, 1, 0, 0, -60},
        {1, false, kZoneOnNode2, 1, 2, 2, 410},
        {33, false, kZoneOnNode2, 0, 1, 1, 860},
        {0, true, kZoneOnNode2, 1, 0, 1, 860},
        {1, false, 99, 0, 0, 7, 555},
        {1, false, kZoneOnNode2, 0, 9, 9, 555},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.Action) + (row.Heroine ? " heroine" : ""));
        TWalkShop shop;
        shop.Game.Scene.Zones[2].PosRell = row.PosRell;
        shop.Game.Scene.Zones[2].PosPers = row.PosPers;
        tPerson& rell = shop.Game.People.Rell;
        rell.IsRell = 1;
        rell.TypeIndex = kM1;
        tPerson& person = row.Heroine ? rell : shop.Customer();
        person.CurrentNode = 7;
        person.X = 555;
        shop.Walk(person, 1, 2, kStreet, row.Action, 0, row.Zone);
        shop.StepAt(3000, row.Heroine ? &rell : nullptr);
        EXPECT_EQ(person.Walking, 0);
        EXPECT_EQ(person.CurrentNode, row.Node);
        EXPECT_EQ(person.X, row.X);
    }
}

// A figure that is no worker but walks with a worker's arrival code stands at its zone when the
// walk is over, as with any code without an action of its own. Its walk-end is traced once.
TEST(Walk, AWorkersArrivalCodeStandsAnyOtherFigure) {
    TCapturedLogIn<TZelUIRuntime> log;
    TWalkShop shop;
    shop.Host.Tracing = true;
    tPerson& person = shop.Customer();
    shop.Walk(person, 0, 2, kStreet, 3);
    shop.StepAt(2000);
    shop.StepAt(4000);
    shop.StepAt(5000);
    EXPECT_EQ(person.Walking, 0);
    EXPECT_EQ(person.WalkStart, 0);
    EXPECT_EQ(
        std::count_if(shop.Host.TraceLines.begin(), shop.Host.TraceLines.end(),
                      [](const std::string& Line) { return Line.find(" walk-end ") != std::string::npos; }),
        1);
    EXPECT_TRUE(log.Errors().empty());
}

// The door opens near the end of walks into and out of the shop, tested on every tick.
TEST(Walk, TheDoorOpensNearTheEndOfWalksThroughIt) {
    enum TKind { kCustomer, kHeroine, kCleaner, kCleanerO, kCleanerOO };
    struct TRow {
        TKind Kind;
        std::int32_t Action;
        bool Closed;
        std::int32_t Ms;  // on a walk of 450 px at 150 px/s
        bool Door;
    };
    const std::vector<TRow> rows{
        {kCustomer, 2, false, 2400, true},   // 90 px left
        {kCustomer, 2, false, 2300, false},  // 105 px left
        {kCustomer, 2, true, 2400, false},  {kHeroine, 2, true, 2400, true},
        {kCleaner, 2, true, 2720, true},  // 0.907 of the walk
        {kCleaner, 2, true, 2690, false},   {kCleanerO, 2, true, 2720, true},
        {kCleanerOO, 2, true, 2120, true},  // 0.707 of the walk
        {kCleanerOO, 2, true, 2080, false}, {kCustomer, 5, true, 2400, true},
        {kCustomer, 5, false, 2300, false}, {kCustomer, 1, false, 2900, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(row.Kind) + " code " + std::to_string(row.Action) + " at " +
                     std::to_string(row.Ms));
        TWalkShop shop;
        shop.Game.Timers.ShopClosed = row.Closed ? 1 : 0;
        tPerson& person = row.Kind == kCustomer ? shop.Customer() : shop.Game.People.Rell;
        person.TypeIndex = kM1;
        person.IsRell = row.Kind == kHeroine;
        person.IsCharlady = row.Kind == kCleaner;
        person.IsCharladyO = row.Kind == kCleanerO;
        person.IsCharladyOO = row.Kind == kCleanerOO;
        shop.Walk(person, 1, 2, kStreet, row.Action);
        shop.StepAt(row.Ms, row.Kind == kCustomer ? nullptr : &person);
        const TIntegers opener{row.Kind == kCustomer ? 0 : -1};
        EXPECT_EQ(shop.Game.Floor.DoorUsers, row.Door ? opener : TIntegers{});
        EXPECT_EQ(person.Walking, 1);
    }
}

// A following effect moves with the person while its instance lives, and is forgotten after.
TEST(Walk, TheFollowingEffectMovesWithThePersonUntilItsInstanceIsGone) {
    TWalkShop shop;
    testing::TFakeEffect heart;
    heart.Name = "Heart1";
    heart.Template = "efHeart.xml";
    shop.Host.EffectLists["Coins"].push_back(heart);
    tPerson& person = shop.Customer();
    person.FloatEffect = "Heart1";
    person.FloatDX = 10;
    person.FloatDY = -150;
    shop.Walk(person, 1, 2, kStreet);
    shop.StepAt(1000);
    const testing::TFakeEffect* moved = shop.Host.FindEffect("Coins", "Heart1");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->At, (TPoint{720, 425}));
    EXPECT_EQ(person.FloatEffect, "Heart1");
    shop.Host.EffectLists["Coins"].clear();
    shop.StepAt(1100);
    EXPECT_EQ(person.FloatEffect, "");
    EXPECT_EQ(person.X, 695);
}

// A type with a walking speed of 0 walks at 150 px/s with 9 px (sideways) or 8 px (up, down) a
// frame, warned of once per type; a type without frames keeps the picture it has.
TEST(Walk, ZeroSpeedsFallBackWithOneWarningPerType) {
    TCapturedLogIn<TZelUIRuntime> log;
    TWalkShop shop;
    shop.Game.Catalogue.PersonTypes.push_back(MakeWalkingType("Slow", 0, 0, 8, 4));
    shop.Game.Catalogue.PersonTypes.push_back(MakeWalkingType("Bare", 150, 9, 0, 0));
    shop.Game.People.Persons.resize(3);
    tPersonArr& persons = shop.Game.People.Persons;
    persons[0].TypeIndex = 3;
    persons[1].TypeIndex = 3;
    persons[2].TypeIndex = 4;
    persons[2].Picture = "Bare.png";
    for (tPerson& person : persons) shop.Walk(person, 1, 2, kStreet);
    for (const std::int32_t ms : {1000, 1100}) {
        shop.Host.Frame = kStart + ms;
        for (std::size_t i = 0; i < persons.size(); ++i)
            SetPersPos(shop.Play(), persons[i], persons, static_cast<std::int32_t>(i), shop.Game.Scene.Zones);
    }
    EXPECT_EQ(persons[0].X, 695);
    EXPECT_EQ(persons[1].X, 695);
    // 165 px at 9 px a frame: 18, frame 2.
    EXPECT_EQ(persons[0].Picture, "Slow_R3.png");
    EXPECT_EQ(persons[2].X, 695);
    EXPECT_EQ(persons[2].Picture, "Bare.png");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"TGame.SetPersPos (Slow) Speed=0 taken as 150, "
                                                        "SpeedAnimeH=0 taken as 9",
                                                        "TGame.SetPersPos (Bare) SpeedAnimeV=0 taken as 8"}));
    EXPECT_TRUE(log.Errors().empty());
}

// A node or a type outside its list stops the step with the operation's line, the arrival code
// in it once the arrival began; the person keeps what it had.
TEST(Walk, AnIndexOutsideItsListGivesTheStepsLine) {
    struct TRow {
        const char* Name;
        void (*Break)(TWalkShop& Shop);
        const char* Line;
    };
    const std::vector<TRow> rows{
        {"node",
         [](TWalkShop& Shop) {
             Shop.Customer().Path = {{1, 7}};
         },
         "TGame.SetPersPos (M1_R1.png, ...) Ex=-1"},
        {"type", [](TWalkShop& Shop) { Shop.Customer().TypeIndex = 9; },
         "TGame.SetPersPos (M1_R1.png, ...) Ex=-1"},
        {"zone list", [](TWalkShop& Shop) { Shop.Game.Scene.Zones.resize(2); },
         "TGame.SetPersPos (M1_R1.png, ...) Ex=1"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCapturedLogIn<TZelUIRuntime> log;
        TWalkShop shop;
        tPerson& person = shop.Customer();
        shop.Walk(person, 1, 2, kStreet);
        person.Picture = "M1_R1.png";
        person.X = 555;
        // The zone list the step is handed is short; the game's lookup still finds zone 3.
        tZonesArr zones = shop.Game.Scene.Zones;
        row.Break(shop);
        std::swap(zones, shop.Game.Scene.Zones);
        shop.Host.Frame = kStart + (std::string(row.Name) == "zone list" ? 3000 : 1000);
        SetPersPos(shop.Play(), person, shop.Game.People.Persons, 0, zones);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{row.Line});
        EXPECT_EQ(person.X, 555);
    }
}

// The node list of each kind of person in each state.
TEST(Walk, TheNodeListFollowsTheStateThePersonAndItsGraph) {
    enum TKind { kCustomer, kHeroine, kCleaner };
    struct TRow {
        TGameState State;
        bool MiniGameMode;
        bool DayStarted;
        TKind Kind;
        std::int32_t Graph;
        const TPoints& (*Want)(const TGame& Game);
    };
    const auto mini = [](const TGame& G) -> const TPoints& { return G.Progress.MiniGame.GraphPoints; };
    const auto out = [](const TGame& G) -> const TPoints& { return G.Scene.OutGraph.Points; };
    const auto in = [](const TGame& G) -> const TPoints& { return G.Scene.InGraph.Points; };
    const auto rell = [](const TGame& G) -> const TPoints& { return G.Scene.RellGraph.Points; };
    const auto sofit = [](const TGame& G) -> const TPoints& { return G.Scene.SofitGraph.Points; };
    const auto demoOut = [](const TGame& G) -> const TPoints& { return G.Demo.DemoOutGraph.Points; };
    const auto demoIn = [](const TGame& G) -> const TPoints& { return G.Demo.DemoInGraph.Points; };
    const auto demoRell = [](const TGame& G) -> const TPoints& { return G.Demo.DemoRellGraph.Points; };
    using S = TGameState;
    const std::vector<TRow> rows{
        {S::MiniGame, false, true, kCustomer, kShop, mini},
        {S::MiniGame, false, true, kHeroine, kStreet, mini},
        {S::Edit, true, true, kCustomer, kShop, mini},
        {S::Edit, false, true, kCustomer, kShop, in},
        {S::GamePlay, true, true, kCustomer, kStreet, out},
        {S::GamePlay, false, true, kCustomer, kShop, in},
        {S::GamePlay, false, false, kHeroine, kShop, sofit},
        {S::GamePlay, false, true, kHeroine, kShop, rell},
        {S::GamePlay, false, false, kCleaner, kShop, rell},
        {S::GamePlay, false, false, kHeroine, kStreet, out},
        {S::PlayDemo, false, true, kCustomer, kStreet, demoOut},
        {S::PlayDemo, false, true, kCustomer, kShop, demoIn},
        {S::PlayDemo, false, false, kHeroine, kShop, demoRell},
        {S::PlayDemo, false, true, kCleaner, kStreet, demoOut},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRow& row = rows[i];
        TGame game;
        game.Shell.GameState = row.State;
        game.Editing.Editor.MiniGameMode = row.MiniGameMode;
        game.Timers.DayStarted = row.DayStarted;
        tPerson person;
        person.Graph = row.Graph;
        person.IsRell = row.Kind == kHeroine;
        person.IsCharladyOO = row.Kind == kCleaner;
        EXPECT_EQ(&PersonNodes(game, person), &row.Want(game)) << "row " << i;
    }
}

}  // namespace
}  // namespace zel
