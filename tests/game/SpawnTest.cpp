// Customers and street walkers sent from the street: the type's weights, the entering gap, VIPs,
// press and pairs, the tutorial's own spawns and the spawns that cannot be made, on the shop
// fixture with two street ends, the door and the no-place spot added, and the recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/GamePersons.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::MakeCustomerType;
using testing::MakeZone;
using testing::TCapturedLogIn;
using testing::TShopFixture;

constexpr TTick kT0 = 1000000;
// The zones added to the fixture's four: the street ends on the street's end nodes, the door on
// its middle node, the spot where the turned-away wait.
constexpr std::int32_t kEndLeft = 90;
constexpr std::int32_t kEndRight = 91;
constexpr std::int32_t kDoor = 92;
constexpr std::int32_t kNoPlase = 94;
constexpr std::size_t kEndRightIndex = 5;  // its index in the zones
constexpr std::int32_t kWeight = 100000000;

class TSpawnShop : public TShopFixture {
public:
    TSpawnShop() {
        Game.Scene.Zones.push_back(MakeZone(kEndLeft, ztOutSide, 0, 0, {0, 560}));
        Game.Scene.Zones.push_back(MakeZone(kEndRight, ztOutSide, 0, 2, {800, 560}));
        Game.Scene.Zones.push_back(MakeZone(kDoor, ztOutSideIn, 0, 1, {380, 560}));
        Game.Scene.Zones.push_back(MakeZone(kNoPlase, ztNoPlase, 0, 3, {380, 480}));
        Game.Catalogue.PersonTypes.push_back(MakeCustomerType("Mira", 150, 100, 2));
        for (TPersonType& type : Game.Catalogue.PersonTypes) type.BPic = type.ID + "B";
        Game.Run.Level.NewPersIndex = -1;
        Game.Timers.LevelStartTime = kT0;
        Game.Tutorial.TutorialStep = kNoTutorial;
        Game.Progress.Player.CurrentEpisod = 2;
        Game.Progress.Player.CurrentLevel = 1;
    }
    // A spawn at kT0 + Ms.
    void SpawnAt(std::int32_t Ms) {
        Host.Frame = kT0 + Ms;
        AddNewPersOut(Play());
    }
    // The next spawn at kT0 + Ms enters: the entering gap has passed.
    void EnteringSpawnAt(std::int32_t Ms) {
        Game.Floor.LastEntryTick = kT0 + Ms - Game.Run.Level.EnterGap - 1;
        SpawnAt(Ms);
    }
    // Only one street end: the routes are known without a draw.
    void OneStreetEnd() { Game.Scene.Zones[kEndRightIndex].ZoneType = ztPicture; }
    tPersonArr& Persons() { return Game.People.Persons; }
    std::vector<std::string> SpawnLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : Host.TraceLines)
            if (line.find(" spawn ") != std::string::npos) lines.push_back(line);
        return lines;
    }
};

tPerson OfType(std::int32_t Type) {
    tPerson person;
    person.TypeIndex = Type;
    return person;
}

// The type drawn with the weights, as the generator gives it from Seed after the two route draws of
// two street ends.
std::int32_t SlotAfterRoute(std::uint32_t Seed, const TIntegers& Weights) {
    TRandSeedScope seed(Seed);
    RandomInt(2);
    RandomInt(1);
    std::int32_t sum = 0;
    for (const std::int32_t weight : Weights) sum += weight;
    const std::int32_t r = RandomInt(sum);
    std::int32_t running = 0;
    for (std::size_t i = 0; i < Weights.size(); ++i) {
        running += Weights[i];
        if (running > r) return static_cast<std::int32_t>(i);
    }
    return -1;
}

TEST(Spawn, EachCustomerOfATypeOnTheStreetHalvesItsWeight) {
    struct TRow {
        std::vector<std::int32_t> OnStreet;  // the types of the persons there
        TIntegers Weights;                   // of the types 0 and 1
    };
    const std::vector<TRow> rows{
        {{}, {kWeight, kWeight}},
        {{0}, {kWeight / 2, kWeight}},
        {{0, 0}, {kWeight / 4, kWeight}},  // two on screen: a quarter, 25 000 000
        {{0, 1, 1, 1}, {kWeight / 2, kWeight / 8}},
        {{2, 2}, {kWeight, kWeight}},  // a type not in the level's list halves nothing
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("on the street: " + std::to_string(row.OnStreet.size()));
        int zeros = 0;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            TSpawnShop shop;
            for (const std::int32_t type : row.OnStreet) shop.Persons().push_back(OfType(type));
            SetRandSeed(seed);
            shop.SpawnAt(5000);
            ASSERT_EQ(shop.Persons().size(), row.OnStreet.size() + 1);
            const std::int32_t expected = SlotAfterRoute(seed, row.Weights);
            EXPECT_EQ(shop.Persons().back().TypeIndex, expected) << "seed " << seed;
            zeros += expected == 0;
        }
        // The draws do separate the weights.
        if (row.Weights[0] == kWeight / 4 && row.Weights[1] == kWeight) {
            EXPECT_GT(zeros, 20);
            EXPECT_LT(zeros, 60);
        }
    }
}

TEST(Spawn, AStreetWalkerWalksBetweenTwoEndsAndACustomerToTheDoor) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        TSpawnShop shop;
        shop.Game.Floor.LastEntryTick = kT0;  // within the entering gap
        SetRandSeed(seed);
        shop.SpawnAt(1000);
        // The route's draws: From among both ends, To among the one left.
        TRandSeedScope replay(seed);
        const std::int32_t from = RandomInt(2) == 0 ? 0 : 2;
        const tPerson& walker = shop.Persons().at(0);
        EXPECT_EQ(walker.Action, 1);
        EXPECT_EQ(walker.TargetZone, from == 0 ? kEndRight : kEndLeft);
        EXPECT_EQ(walker.Walking, 1);
        EXPECT_EQ(walker.Graph, 0);
        EXPECT_EQ(walker.Path, (TPoints{{from, 1}, {1, 2 - from}}));
        EXPECT_EQ(walker.HideHearts, 1);
        EXPECT_EQ(walker.EffectList, "");
        EXPECT_EQ(shop.Game.Floor.LastSpawnTick, kT0 + 1000);
        EXPECT_EQ(shop.Game.Progress.Player.EnteredCount, 0);
    }
    TSpawnShop shop;
    shop.Game.Progress.Player.VitrineBonuses[1] = 2;
    shop.Host.Tracing = true;
    shop.OneStreetEnd();
    shop.Game.Run.Level.PersonIndexes = {1};
    shop.EnteringSpawnAt(3000);
    const tPerson& customer = shop.Persons().at(0);
    EXPECT_EQ(customer.Action, 2);
    EXPECT_EQ(customer.TargetZone, kNoPlase);
    EXPECT_EQ(customer.Path, (TPoints{{0, 1}}));
    EXPECT_EQ(customer.MaxHearts, 4 + 2);
    EXPECT_EQ(customer.Hearts, 6);
    EXPECT_EQ(customer.Patience, 10);
    EXPECT_EQ(customer.PatienceTick, kT0 + 3000);
    EXPECT_EQ(customer.PoseStart, kT0 + 3000);
    EXPECT_EQ(customer.EffectList, "PersEffectList_TomasB_0_1003000");
    EXPECT_TRUE(shop.Host.EffectLists.count("PersEffectList_TomasB_0_1003000"));
    EXPECT_EQ(shop.Game.Floor.LastEntryTick, kT0 + 3000);
    EXPECT_EQ(shop.Game.Progress.Player.EnteredCount, 1);
    EXPECT_EQ(shop.SpawnLines(),
              (std::vector<std::string>{"trace 1003000 day-ms=3000 spawn pers=0 type=Tomas "
                                        "enter=1 vip=0 press=0 pair=0 from=90 to=92"}));
}

TEST(Spawn, VipsArriveAfterTheirSlicesOfTheDay) {
    // Two VIPs in a day of 180 s: slices of 180 000 / 4 = 45 000 ms.
    TSpawnShop shop;
    shop.Game.Run.Level.VipIndexes = {2, 1};
    shop.EnteringSpawnAt(45000);  // the first slice has not passed yet
    EXPECT_EQ(shop.Persons().back().Vip, 0);
    shop.EnteringSpawnAt(45001);
    const tPerson& first = shop.Persons().back();
    EXPECT_EQ(first.Vip, 1);
    EXPECT_EQ(first.TypeIndex, 2);
    EXPECT_EQ(first.MarkerEffect, "VIP1045001");
    const testing::TFakeEffect* marker = shop.Host.FindEffect(first.EffectList, "VIP1045001");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Template, "efVIPOnCustomer.xml");
    EXPECT_EQ(marker->Start, kT0 + 45001);
    const testing::TFakeEffect* stars = shop.Host.FindEffect(first.EffectList, "VIP1045001Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Template, "efVIPStars.xml");
    EXPECT_EQ(shop.Game.Run.Level.VipSpawned, (TIntegers{2}));
    shop.EnteringSpawnAt(90000);  // the second is due after two slices
    EXPECT_EQ(shop.Persons().back().Vip, 0);
    shop.EnteringSpawnAt(90001);
    EXPECT_EQ(shop.Persons().back().Vip, 1);
    EXPECT_EQ(shop.Persons().back().TypeIndex, 1);
    shop.EnteringSpawnAt(170000);  // all came
    EXPECT_EQ(shop.Persons().back().Vip, 0);
    EXPECT_EQ(shop.Game.Run.Level.VipSpawned, (TIntegers{2, 1}));
}

TEST(Spawn, TwoVipsDueAtOnceComeOnePerEnteringSpawn) {
    TSpawnShop shop;
    shop.Game.Run.Level.VipIndexes = {2, 1};
    shop.EnteringSpawnAt(100000);
    EXPECT_EQ(shop.Persons().back().Vip, 1);
    EXPECT_EQ(shop.Persons().back().TypeIndex, 2);
    shop.SpawnAt(100500);  // within the entering gap: a street walker, no VIP
    EXPECT_EQ(shop.Persons().back().Action, 1);
    EXPECT_EQ(shop.Persons().back().Vip, 0);
    shop.EnteringSpawnAt(105000);
    EXPECT_EQ(shop.Persons().back().Vip, 1);
    EXPECT_EQ(shop.Persons().back().TypeIndex, 1);
    // The ultimate mode has no VIPs.
    TSpawnShop ultimate;
    ultimate.Game.Progress.UltimateMode = 1;
    ultimate.Game.Run.Level.VipIndexes = {2};
    ultimate.EnteringSpawnAt(100000);
    EXPECT_EQ(ultimate.Persons().back().Vip, 0);
}

TEST(Spawn, ACustomerDueSevenSecondsAfterTheExtraTickEntersWithinTheGap) {
    struct TRow {
        std::int32_t SinceExtra;  // ms from ExtraSpawnTick to the spawn
        bool Closed;
        bool Enters;
    };
    const std::vector<TRow> rows{{7001, false, true}, {7000, false, false}, {7001, true, false}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.SinceExtra) + (row.Closed ? " closed" : " open"));
        TSpawnShop shop;
        shop.Game.Timers.ShopClosed = row.Closed;
        shop.Game.Floor.LastEntryTick = kT0 + 20000 - 100;  // within the gap of 1500 ms
        shop.Game.Floor.ExtraSpawnTick = kT0 + 20000 - row.SinceExtra;
        shop.SpawnAt(20000);
        EXPECT_EQ(shop.Persons().back().Action, row.Enters ? 2 : 1);
        EXPECT_EQ(shop.Game.Floor.ExtraSpawnTick, row.SinceExtra > 7000 ? 0 : kT0 + 20000 - row.SinceExtra);
        EXPECT_EQ(shop.Game.Floor.LastEntryTick, row.SinceExtra > 7000 ? kT0 + 20000 : kT0 + 19900);
    }
    // A gap that has passed clears the extra tick.
    TSpawnShop shop;
    shop.Game.Floor.ExtraSpawnTick = kT0 + 19000;
    shop.EnteringSpawnAt(20000);
    EXPECT_EQ(shop.Game.Floor.ExtraSpawnTick, 0);
    EXPECT_EQ(shop.Persons().back().Action, 2);
}

TEST(Spawn, VipAndPressBothDueGivesAPressType) {
    TSpawnShop shop;
    shop.Game.Run.Level.VipIndexes = {1};
    shop.Game.Run.Level.PressIndexes = {2};
    shop.EnteringSpawnAt(90000);
    const tPerson& both = shop.Persons().back();
    EXPECT_EQ(both.Vip, 1);
    EXPECT_EQ(both.Press, 1);
    EXPECT_EQ(both.TypeIndex, 2);
    EXPECT_EQ(both.MarkerEffect, "Press1090000");
    ASSERT_EQ(shop.Host.EffectLists[both.EffectList].size(), 4U);
    EXPECT_EQ(shop.Host.FindEffect(both.EffectList, "Press1090000")->Template, "efPRESSOnCustomer.xml");
    EXPECT_EQ(shop.Host.FindEffect(both.EffectList, "Press1090000Stars")->Template, "efPRESSStars.xml");
    EXPECT_EQ(shop.Game.Run.Level.VipSpawned, (TIntegers{1}));
    EXPECT_EQ(shop.Game.Run.Level.PressSpawned, (TIntegers{2}));
    EXPECT_EQ(both.Pair, 0);
}

TEST(Spawn, APairComesTwoByTwoFromItsList) {
    TSpawnShop shop;
    shop.Host.Tracing = true;
    shop.OneStreetEnd();
    shop.Game.Run.Level.ParaIndexes = {1, 2, 0};  // an odd list: its last type makes no pair
    shop.EnteringSpawnAt(50000);                  // after the first of five slices of 36 000
    ASSERT_EQ(shop.Persons().size(), 2U);
    const tPerson& leader = shop.Persons()[0];
    const tPerson& partner = shop.Persons()[1];
    EXPECT_EQ(leader.TypeIndex, 1);
    EXPECT_EQ(leader.Pair, 1);
    EXPECT_EQ(leader.PairLeader, 1);
    EXPECT_EQ(leader.Partner, 1);
    EXPECT_EQ(leader.MarkerEffect, "Para1050000");
    EXPECT_EQ(partner.TypeIndex, 2);
    EXPECT_EQ(partner.Pair, 1);
    EXPECT_EQ(partner.PairLeader, 0);
    EXPECT_EQ(partner.Partner, 0);
    EXPECT_EQ(partner.Action, 2);
    EXPECT_EQ(partner.TargetZone, kNoPlase);
    EXPECT_EQ(partner.WalkStart, kT0 + 50000 + 200);
    EXPECT_EQ(partner.EffectList, "PersEffectList_MiraB_1_1050000");
    EXPECT_EQ(partner.MaxHearts, 2);
    EXPECT_EQ(shop.Game.Run.Level.ParaSpawned, (TIntegers{1, 2}));
    EXPECT_EQ(shop.Game.Progress.Player.EnteredCount, 2);
    EXPECT_EQ(
        shop.SpawnLines(),
        (std::vector<std::string>{
            "trace 1050000 day-ms=50000 spawn pers=0 type=Tomas enter=1 vip=0 press=0 pair=1 from=90 to=92",
            "trace 1050000 day-ms=50000 spawn pers=1 type=Mira enter=1 vip=0 press=0 pair=1 from=90 to=92"}));
    // Due again, the odd entry left makes no pair.
    shop.EnteringSpawnAt(170000);
    ASSERT_EQ(shop.Persons().size(), 3U);
    EXPECT_EQ(shop.Persons()[2].Pair, 0);
    EXPECT_EQ(shop.Game.Run.Level.ParaSpawned, (TIntegers{1, 2}));
}

TEST(Spawn, WithoutCustomerTypesOneLineAndNothingAppended) {
    struct TRow {
        const char* Name;
        TIntegers Types;
        std::size_t OnStreet;  // customers of type 0 already there
        bool Made;
    };
    const std::vector<TRow> rows{
        {"no types", {}, 0, false},
        {"every weight halved to 0", {0}, 27, false},
        {"a weight of 1 left", {0}, 26, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCapturedLogIn<TZelUIRuntime> log;
        TSpawnShop shop;
        shop.Game.Run.Level.PersonIndexes = row.Types;
        for (std::size_t i = 0; i < row.OnStreet; ++i) shop.Persons().push_back(OfType(0));
        shop.SpawnAt(8000);
        EXPECT_EQ(shop.Persons().size(), row.OnStreet + (row.Made ? 1 : 0));
        EXPECT_EQ(log.Errors(),
                  row.Made ? std::vector<std::string>{} : std::vector<std::string>{"TGame.AddNewPersOut"});
        // The clock restarts: the next try waits a whole interval.
        EXPECT_EQ(shop.Game.Floor.LastSpawnTick, kT0 + 8000);
    }
}

TEST(Spawn, WithoutStreetEndsPersonsStartAndEndAtTheFirstZone) {
    TSpawnShop shop;
    shop.Host.Tracing = true;
    for (TZones& zone : shop.Game.Scene.Zones)
        if (zone.ZoneType == ztOutSide) zone.ZoneType = ztPicture;
    shop.Game.Floor.LastEntryTick = kT0;
    SetRandSeed(99);
    shop.SpawnAt(1000);
    // No route draw: the type's draw is the first.
    TRandSeedScope replay(99);
    const std::int32_t r = RandomInt(2 * kWeight);
    const tPerson& walker = shop.Persons().at(0);
    EXPECT_EQ(walker.TypeIndex, r < kWeight ? 0 : 1);
    EXPECT_EQ(walker.TargetZone, 1);  // the ID of zone 0
    EXPECT_TRUE(walker.Path.empty());
    ASSERT_EQ(shop.SpawnLines().size(), 1U);
    EXPECT_NE(shop.SpawnLines()[0].find(" from=1 to=1"), std::string::npos);
    // An entering customer needs the door.
    TCapturedLogIn<TZelUIRuntime> log;
    TSpawnShop doorless;
    for (TZones& zone : doorless.Game.Scene.Zones)
        if (zone.ZoneType == ztOutSideIn) zone.ZoneType = ztPicture;
    doorless.EnteringSpawnAt(3000);
    EXPECT_TRUE(doorless.Persons().empty());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.AddNewPersOut"}));
}

TEST(Spawn, ASceneWithoutZonesHasNoFirstZoneToStartAt) {
    TCapturedLogIn<TZelUIRuntime> log;
    TSpawnShop empty;
    empty.Game.Scene.Zones.clear();
    empty.Game.Floor.LastEntryTick = kT0;
    empty.SpawnAt(1000);
    EXPECT_TRUE(empty.Persons().empty());
    EXPECT_EQ(empty.Game.Floor.LastSpawnTick, kT0 + 1000);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.AddNewPersOut"}));
}

TEST(Spawn, TheTutorialsOwnSpawns) {
    struct TRow {
        std::int32_t Step;
        bool ZoneActive;  // zone index 0 for steps 0, 170 and 700, index 1 for 171 and 701
        std::int32_t StepAfter;
        bool Enters;
        std::int32_t Type;
        std::int32_t NextSpawnIn;  // ms from the spawn to the next one by the clock
    };
    constexpr std::int32_t kInterval = 5000;
    const std::vector<TRow> rows{
        {0, false, 1, true, 0, kInterval},       // the first level's first customer
        {170, true, 171, true, -1, 500},         //
        {170, false, 171, false, -1, 500},       //
        {171, true, 172, true, 2, kInterval},    // the third type of the level
        {171, false, 172, false, 2, kInterval},  //
        {172, true, 172, false, 2, kInterval},   // steps 172 to 179 send nobody in
        {700, true, 701, true, 0, -100},         // the next spawn at once
        {700, false, 701, false, 0, -100},       //
        {701, true, 702, true, 1, kInterval},    //
        {701, false, 702, false, 1, kInterval},  // steps 701 to 719 send nobody in by themselves
        {705, true, 705, false, -1, kInterval},  //
        {5, true, 5, false, -1, kInterval},      // nor do steps 1 to 14
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.Step) + (row.ZoneActive ? " active" : " not active"));
        TSpawnShop shop;
        shop.Game.Run.Level.PersonIndexes = {0, 1, 2};
        shop.Game.Progress.Player.CurrentEpisod = 1;
        shop.Game.Progress.Player.CurrentLevel = row.Step == 0 ? 0 : 3;
        shop.Game.Tutorial.TutorialStep = row.Step;
        const std::size_t zone = row.Step == 171 || row.Step == 701 ? 1 : 0;
        shop.Game.Scene.Zones[zone].Active = row.ZoneActive;
        shop.Game.Scene.Zones[1 - zone].Active = !row.ZoneActive;
        shop.Game.Floor.LastEntryTick = kT0 + 30000;  // within the gap: only the tutorial sends in
        shop.SpawnAt(30000);
        ASSERT_EQ(shop.Persons().size(), 1U);
        EXPECT_EQ(shop.Game.Tutorial.TutorialStep, row.StepAfter);
        EXPECT_EQ(shop.Persons()[0].Action, row.Enters ? 2 : 1);
        if (row.Type >= 0) {
            EXPECT_EQ(shop.Persons()[0].TypeIndex, row.Type);
        }
        EXPECT_EQ(shop.Game.Floor.LastSpawnTick, kT0 + 30000 + row.NextSpawnIn - kInterval);
    }
    // Step 172 takes the level's third type: a level of two cannot make that spawn.
    TCapturedLogIn<TZelUIRuntime> log;
    TSpawnShop shop;
    shop.Game.Tutorial.TutorialStep = 172;
    shop.SpawnAt(30000);
    EXPECT_TRUE(shop.Persons().empty());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.AddNewPersOut"}));
}

TEST(Spawn, TheLevelsNewTypeComesWithTheFirstCustomerWhoEnters) {
    TSpawnShop shop;
    shop.Game.Run.Level.NewPersIndex = 2;
    shop.Game.Floor.LastEntryTick = kT0 + 1000;
    shop.SpawnAt(1000);  // a street walker: not yet
    EXPECT_NE(shop.Persons().back().TypeIndex, 2);
    EXPECT_EQ(shop.Game.Floor.NewPersSent, 0);
    shop.EnteringSpawnAt(4000);
    EXPECT_EQ(shop.Persons().back().TypeIndex, 2);
    EXPECT_EQ(shop.Game.Floor.NewPersSent, 1);
    // A new type that is one of the level's VIPs comes as a VIP only.
    TSpawnShop vip;
    vip.Game.Run.Level.NewPersIndex = 2;
    vip.Game.Run.Level.VipIndexes = {2};
    vip.Game.Run.Level.PersonIndexes = {0};
    vip.EnteringSpawnAt(4000);
    EXPECT_EQ(vip.Persons().back().TypeIndex, 0);
    EXPECT_EQ(vip.Game.Floor.NewPersSent, 0);
}

}  // namespace
}  // namespace zel
