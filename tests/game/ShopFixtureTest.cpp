// The tiny shop that the rules' tests and the benchmarks stand on.
#include "tests/game/ShopFixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/play/GameTimers.h"

namespace zel {
namespace {

using testing::TShopFixture;

// Every station stands on a node of its graph, and the shop's graph reaches it from the door.
TEST(ShopFixture, ZonesStandOnTheNodesOfTheirGraphs) {
    TShopFixture shop;
    const TWalkGraph& rell = shop.Game.CurrentGraph(TWalkGraphKind::Rell);
    const TWalkGraph& in = shop.Game.CurrentGraph(TWalkGraphKind::In);
    ASSERT_EQ(shop.Game.Scene.Zones.size(), 4u);
    for (const TZones& zone : shop.Game.Scene.Zones) {
        SCOPED_TRACE(zone.ID);
        EXPECT_LT(static_cast<std::size_t>(zone.PosRell), rell.Points.size());
        EXPECT_LT(static_cast<std::size_t>(zone.PosPers), in.Points.size());
        EXPECT_TRUE(zone.PosPers == 0 || NodesJoined(in, 0, zone.PosPers));
        EXPECT_EQ(shop.Game.GetZoneByID(zone.ID), zone.ID - 1);
    }
    EXPECT_EQ(shop.Game.FindPersTypeByName("Tomas"), 1);
    for (const std::int32_t node : shop.Game.Scene.SofitRoute)
        EXPECT_LT(static_cast<std::size_t>(node), shop.Game.Scene.SofitGraph.Points.size());
}

// The seeded generator gives every fixture the same floor.
TEST(ShopFixture, TheSameSeedGivesTheSameCustomers) {
    // The fields the generator fills, compared one by one.
    const auto fields = [](const tPerson& Person) {
        return std::make_tuple(Person.WalkStart, Person.ServiceStart, Person.PatienceTick, Person.Walking,
                               Person.InService);
    };
    std::vector<decltype(fields(tPerson{}))> first;
    {
        TShopFixture shop;
        shop.AddCustomers(9, 100000);
        for (const tPerson& person : shop.Game.People.Persons) first.push_back(fields(person));
    }
    TShopFixture shop;
    shop.AddCustomers(9, 100000);
    ASSERT_EQ(shop.Game.People.Persons.size(), 9u);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(fields(shop.Game.People.Persons[i]), first[i]) << i;
}

// A pause over a full floor moves every customer's running stamp on by its length.
TEST(ShopFixture, ThePauseMovesTheWholeFloorOn) {
    TShopFixture shop;
    shop.AddCustomers(30, 100000);
    const std::vector<tPerson> before = shop.Game.People.Persons;
    shop.Host.System = 100000;
    StopTimers(shop.Play());
    shop.Host.System = 104000;
    ReInitTimers(shop.Play());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const tPerson& was = before[i];
        const tPerson& now = shop.Game.People.Persons[i];
        EXPECT_EQ(now.WalkStart, was.Walking ? was.WalkStart + 4000 : was.WalkStart) << i;
        EXPECT_EQ(now.ServiceStart, was.InService ? was.ServiceStart + 4000 : was.ServiceStart) << i;
        EXPECT_EQ(now.PatienceTick, was.PatienceTick > 0 ? was.PatienceTick + 4000 : 0) << i;
    }
}

}  // namespace
}  // namespace zel
