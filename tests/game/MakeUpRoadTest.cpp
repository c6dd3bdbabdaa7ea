// A make-up service ends without a window: served, its price on the bill, into the station, the
// heroine on to her next job, and play goes on.
#include <gtest/gtest.h>

#include "game/play/GameArrivals.h"
#include "game/play/GameWorkers.h"
#include "game/play/choice/GameRole.h"
#include "tests/game/CarryFixture.h"

namespace zel {
namespace {

namespace scene2 = testing::scene2;

// The glasses station made a make-up station, with a customer of Hearts hearts served there.
struct TMakeUpFloor : testing::TCarryFloor {
    explicit TMakeUpFloor(std::int32_t Hearts) {
        Zone(scene2::kGlasses).ZoneType = ztMakeUp;
        Zone(scene2::kGlasses).Busy = 1;
        Customer = AddCustomer("M1");
        tPerson& p = P(Customer);
        p.Graph = 1;
        p.Wish = ztMakeUp;
        p.TargetZone = scene2::kGlasses;
        p.CurrentNode = Zone(scene2::kGlasses).PosPers;
        p.Hearts = Hearts;
        p.Bill = 7;
        p.PictogramEffect = "Pictogram1";
        Host.Effects().Add(kCoinsList, "Pictogram1", "efPictogram.xml", Now(), {0, 0});
        Game.Shell.GameState = TGameState::Select;
        Game.Shell.PrevGameState = TGameState::gsBeforeLevel;  // stale: no window stored it
        Game.Floor.SelectPerson = Customer;
    }
    void Serve() {
        WSelectRole_BSelect_MouseUp(Play(), -1, Persons(), Zones(), Customer, ZoneIndex(scene2::kGlasses));
    }
    std::int32_t Customer = -1;
};

TEST(MakeUpRoad, TheCustomerPaysThePriceAndWalksIntoTheStationAndPlayGoesOn) {
    TMakeUpFloor floor(2);
    const TZones& station = floor.Zone(scene2::kGlasses);
    ASSERT_GT(station.Money, 0);
    floor.Game.People.RellActions = {{5, 5, floor.ZoneIndex(scene2::kBooth)}};
    floor.Zone(scene2::kBooth).Dirty = 1;
    floor.Serve();
    const tPerson& p = floor.P(floor.Customer);
    EXPECT_EQ(p.Bill, 7 + station.Money);
    EXPECT_EQ(p.Served, std::vector<tZoneTypes>{ztMakeUp});
    EXPECT_EQ(p.WaitsRell, 0);
    EXPECT_EQ(p.InService, 1);
    EXPECT_EQ(p.Walking, 1);
    EXPECT_EQ(p.Action, kActionIntoStation);
    EXPECT_EQ(p.Hearts, 2) << "no score, no heart change";
    EXPECT_TRUE(p.PictogramEffect.empty());
    EXPECT_FALSE(floor.Host.FindEffect(kCoinsList, "Pictogram1"));
    EXPECT_EQ(floor.Game.Shell.GameState, TGameState::GamePlay);
    EXPECT_EQ(floor.Game.Floor.SelectPerson, -1);
    EXPECT_EQ(floor.Game.People.Rell.TargetZone, scene2::kBooth) << "she goes on to her next job";
}

TEST(MakeUpRoad, ACustomerWithoutHeartsNeitherPaysNorWalks) {
    TMakeUpFloor floor(0);
    floor.Serve();
    const tPerson& p = floor.P(floor.Customer);
    EXPECT_EQ(p.Bill, 7);
    EXPECT_EQ(p.Walking, 0);
    EXPECT_EQ(p.Served, std::vector<tZoneTypes>{ztMakeUp});
    EXPECT_EQ(floor.Game.Shell.GameState, TGameState::GamePlay);
}

}  // namespace
}  // namespace zel
