// The customers' arrivals on the second boutique's floor: entering, sitting, the stations, the
// cash desk and its payment, and the poses of standing persons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/play/GameArrivals.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawPeople.h"
#include "tests/game/FloorFixture.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel {
namespace {

using testing::TFloorFixture;
using namespace testing::scene2;

void Next(TFloorFixture& Floor) { Floor.RunFor(testing::kFloorFrameMs); }

// All three kinds of the boutique served: the next wish is to pay.
void ServeAll(TFloorFixture& Floor, tPerson& Person) {
    for (const tZoneTypes kind : WishKinds(Floor.Game)) Person.Served.push_back(kind);
}

// The heroine stands at zone ZoneID.
void RellAt(TFloorFixture& Floor, std::int32_t ZoneID) {
    tPerson& rell = Floor.Game.People.Rell;
    rell.TargetZone = ZoneID;
    rell.Walking = 0;
}

TEST(ArrivalActions, TheEdgeCasesOfTheDoorTheStationsAndTheDesk) {
    struct TRow {
        const char* Name;
        std::function<void(TFloorFixture&)> Run;
    };
    const std::vector<TRow> rows{
        {"a pair meeting one free seat is turned away whole",
         [](TFloorFixture& F) {
             F.Zone(kSeat1).Busy = F.Zone(kSeat2).Busy = 1;
             const std::int32_t a = F.AddPair("M1", "G1");
             F.ArriveAt(a, kActionEnter, kStreetDoor, 0);
             F.ArriveAt(a + 1, kActionEnter, kStreetDoor, 0);
             Next(F);
             for (const tPerson& p : F.Persons()) {
                 EXPECT_EQ(p.TurnedAway, 1);
                 EXPECT_EQ(p.Action, kActionNoPlace);
                 EXPECT_EQ(p.Walking, 1);
                 EXPECT_EQ(p.ToNode, F.Zone(kNoPlace).PosPers);
                 EXPECT_EQ(p.TargetZone, kStreetDoor);
             }
             EXPECT_EQ(F.Zone(kSlowSeat).Busy, 0);
             EXPECT_EQ(F.EventsOf("turned-away").size(), 2u);
         }},
        {"one seat is enough when the partner already walks to one",
         [](TFloorFixture& F) {
             F.Zone(kSeat1).Busy = F.Zone(kSeat2).Busy = 1;
             const std::int32_t a = F.AddPair("M1", "G1");
             F.Persons()[0].Action = kActionSit;
             F.Persons()[0].Wish = ztFootWears;
             F.ArriveAt(a + 1, kActionEnter, kStreetDoor, 0);
             Next(F);
             const tPerson& second = F.Persons()[1];
             EXPECT_EQ(second.TurnedAway, 0);
             EXPECT_EQ(second.Action, kActionSit);
             EXPECT_EQ(second.TargetZone, kSlowSeat);
             EXPECT_EQ(second.Graph, 1);
             EXPECT_EQ(F.Zone(kSlowSeat).Busy, 1);
             // A pair's first wish is the boutique's first kind, whatever the partner wished.
             EXPECT_EQ(second.Wish, WishKinds(F.Game)[0]);
         }},
        {"without an entry zone the customer is removed at the door",
         [](TFloorFixture& F) {
             F.Zone(kInsideDoor).ZoneType = ztNone;
             F.ArriveAt(F.AddCustomer("M1"), kActionEnter, kStreetDoor, 0);
             Next(F);
             EXPECT_TRUE(F.Persons().empty());
             EXPECT_EQ(F.EventsOf("removed pers=0").size(), 1u);
         }},
        {"a closed shop sends the customer back along the street",
         [](TFloorFixture& F) {
             F.Game.Timers.ShopClosed = 1;
             F.ArriveAt(F.AddCustomer("M1"), kActionEnter, kStreetDoor, 0);
             Next(F);
             const tPerson& p = F.Persons().at(0);
             EXPECT_EQ(p.Walking, 1);
             EXPECT_EQ(p.Graph, 0);
             EXPECT_EQ(p.Action, kActionPass);
             EXPECT_EQ(p.TargetZone, 0);
             EXPECT_TRUE(p.ToNode == F.Zone(kStreetEndLeft).PosPers ||
                         p.ToNode == F.Zone(kStreetEndRight).PosPers)
                 << p.ToNode;
             EXPECT_EQ(F.Zone(kSeat1).Busy + F.Zone(kSeat2).Busy + F.Zone(kSlowSeat).Busy, 0);
         }},
        {"the last wish done with every cash place taken waits at the station",
         [](TFloorFixture& F) {
             F.Zone(kDesk).Busy = F.Zone(kQueue1).Busy = F.Zone(kQueue2).Busy = 1;
             F.Zone(kBooth).Busy = 1;
             const std::int32_t c = F.AddCustomer("M1");
             ServeAll(F, F.Persons()[0]);
             F.Persons()[0].InService = 1;
             F.ArriveAt(c, kActionOutOfStation, kBooth);
             Next(F);
             const tPerson& p = F.Persons()[0];
             EXPECT_EQ(p.Wish, ztNone);
             EXPECT_EQ(p.WaitsForCashDesk, 1);
             EXPECT_EQ(p.Walking, 0);
             EXPECT_EQ(p.InService, 0);
             EXPECT_EQ(p.CurrentNode, F.Zone(kBooth).PosPers);
             EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{115, 330}));
             EXPECT_EQ(F.Zone(kBooth).Busy, 1);
             EXPECT_EQ(F.EventsOf("cash-wait pers=0 zone=11").size(), 1u);
         }},
        {"the desk reached while the heroine walks takes no payment",
         [](TFloorFixture& F) {
             RellAt(F, kDesk);
             // Her walk to the desk is long and still under way: her arrival there is still to come.
             F.Game.People.Rell.Walking = 1;
             F.Game.People.Rell.Action = kActionRellToStation;
             F.Game.People.Rell.WalkStart = F.Host.Frame;
             F.Game.People.Rell.PathLength = 100000;
             F.Zone(kDesk).Busy = 1;
             const std::int32_t c = F.AddCustomer("M1");
             F.Persons()[0].Bill = 50;
             F.ArriveAt(c, kActionCashDesk, kDesk);
             Next(F);
             const tPerson& p = F.Persons()[0];
             EXPECT_EQ(p.Done, 0);
             EXPECT_EQ(p.Walking, 0);
             EXPECT_EQ(p.WalkStart, 0);
             EXPECT_EQ(p.CurrentNode, F.Zone(kDesk).PosPers);
             EXPECT_EQ(F.Game.Progress.Player.LevelMoney, 0);
             EXPECT_TRUE(F.EventsOf("pay").empty());
         }},
        {"a camera service lasts a hundred times the station's time",
         [](TFloorFixture& F) {
             F.Zone(kBooth).ZoneType = ztKamera;
             const std::int32_t c = F.AddCustomer("M1");
             F.ArriveAt(c, kActionIntoStation, kBooth);
             Next(F);
             const tPerson& p = F.Persons()[0];
             EXPECT_EQ(F.Zone(kBooth).PersInZoneTime, 3000);
             EXPECT_EQ(p.ServiceTime, 300000);
             EXPECT_EQ(p.ServiceStart, F.Now());
             EXPECT_EQ(p.InService, 1);
             EXPECT_EQ(p.CurrentNode, F.Zone(kBooth).PosPersIn);
             EXPECT_EQ(F.Game.People.Rell.BusyUntil, F.Now() + 3000);
             EXPECT_EQ(F.Game.Floor.SelectTime, F.Now());
         }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TFloorFixture floor;
        row.Run(floor);
        EXPECT_EQ(floor.Errors(), std::vector<std::string>{});
    }
}

// A street without ends: the customer turned back at a closed shop, and one leaving by the exit,
// can walk nowhere. Each writes the step's error line once and is removed.
TEST(ArrivalActions, WithoutStreetEndsTheCustomerIsRemovedWithOneLine) {
    struct TRow {
        std::int32_t Action;
        std::int32_t ZoneID;
        std::int32_t Graph;
    };
    for (const TRow& row : {TRow{kActionEnter, kStreetDoor, 0}, TRow{kActionLeave, kInsideDoor, 1}}) {
        SCOPED_TRACE(row.Action);
        TFloorFixture floor;
        floor.Game.Timers.ShopClosed = 1;
        floor.Zone(kStreetEndLeft).ZoneType = floor.Zone(kStreetEndRight).ZoneType = ztNone;
        floor.AddCustomer("M1");
        const std::int32_t c = floor.AddCustomer("G1");
        floor.ArriveAt(c, row.Action, row.ZoneID, row.Graph);
        floor.RunFor(160);
        ASSERT_EQ(floor.Persons().size(), 1u);
        EXPECT_EQ(floor.EventsOf("removed pers=1").size(), 1u);
        EXPECT_EQ(floor.Errors(), (std::vector<std::string>{"TGame.SetPersPos (G1.png, ...) Ex=" +
                                                            std::to_string(row.Action)}));
    }
}

// Out of a station: with a wish left the customer waits in front of it for the next drag; with
// none it walks to the first free cash place, freeing the station.
TEST(ArrivalActions, OutOfAStationToTheNextWishOrTheCashDesk) {
    for (const bool lastWish : {false, true}) {
        SCOPED_TRACE(lastWish ? "no wish left" : "a wish left");
        TFloorFixture floor;
        floor.Zone(kBooth).Busy = 1;
        floor.Zone(kDesk).Busy = 1;
        const std::int32_t c = floor.AddCustomer("M1");
        tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
        if (lastWish) ServeAll(floor, p);
        p.InService = 1;
        floor.ArriveAt(c, kActionOutOfStation, kBooth);
        floor.RunFor(16);
        EXPECT_EQ(p.InService, 0);
        if (lastWish) {
            EXPECT_EQ(p.Wish, ztNone);
            EXPECT_EQ(p.Walking, 1);
            EXPECT_EQ(p.Action, kActionCashDesk);
            EXPECT_EQ(p.TargetZone, kQueue1);
            EXPECT_EQ(floor.Zone(kBooth).Busy, 0);
            EXPECT_EQ(floor.Zone(kQueue1).Busy, 1);
        } else {
            EXPECT_NE(p.Wish, ztNone);
            EXPECT_EQ(p.Walking, 0);
            EXPECT_EQ(p.CurrentNode, floor.Zone(kBooth).PosPers);
            EXPECT_EQ(floor.Zone(kBooth).Busy, 1);
        }
    }
}

// A photo: the heroine holds the camera for the station's time and its flash goes off beside
// the station's picture; the photo is counted.
TEST(ArrivalActions, APhotoFlashesAndHoldsTheHeroinesCamera) {
    TFloorFixture floor;
    TZones& studio = floor.Zone(kBooth);
    studio.ZoneType = ztFoto;
    const std::int32_t c = floor.AddCustomer("G1");
    floor.ArriveAt(c, kActionIntoStation, kBooth);
    floor.RunFor(16);
    const tPerson& rell = floor.Game.People.Rell;
    EXPECT_EQ(rell.CameraUntil, floor.Now() + 3000);
    const std::string flash = "efFoto" + std::to_string(floor.ZoneIndex(kBooth));
    EXPECT_EQ(rell.ServiceEffect, flash);
    const testing::TFakeEffect* effect = floor.Host.FindEffect(kCoinsList, flash);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Template, "efCameraFlash.xml");
    EXPECT_EQ(effect->At,
              (TPoint{studio.PosPicture.X + studio.PictureSize.Width / 2 - 40, studio.PosPicture.Y}));
    EXPECT_EQ(floor.Persons()[0].InService, 1);
    EXPECT_EQ(floor.Game.Progress.Player.LevelCounters[kPhotoServicesCounter], 1);
}

// In the demo every service lasts one second, whatever the station.
TEST(ArrivalActions, InTheDemoEveryServiceLastsOneSecond) {
    TFloorFixture floor;
    TGame& game = floor.Game;
    game.Demo.DemoZones = game.Scene.Zones;
    game.Demo.DemoInGraph = game.Scene.InGraph;
    game.Demo.DemoRellGraph = game.Scene.RellGraph;
    game.Demo.DemoOutGraph = game.Scene.OutGraph;
    const std::int32_t c = floor.AddCustomer("M1");
    floor.ArriveAt(c, kActionIntoStation, kFootwear);
    game.Shell.GameState = TGameState::PlayDemo;
    floor.Frame(floor.Now() + 16);
    const tPerson& p = floor.Persons()[0];
    EXPECT_EQ(p.ServiceTime, 1000);
    EXPECT_EQ(p.CurrentNode,
              game.Demo.DemoZones[static_cast<std::size_t>(floor.ZoneIndex(kFootwear))].PosPersIn);
    EXPECT_EQ(game.Progress.Player.LevelCounters[kFootwearServicesCounter], 1);
}

// A customer entering with seats free walks to the first free one and sits down there.
TEST(ArrivalActions, AnEnteringCustomerWalksToTheFirstFreeSeatAndSits) {
    TFloorFixture floor;
    floor.Zone(kSeat1).Busy = 1;
    const std::int32_t c = floor.AddCustomer("G1");
    floor.ArriveAt(c, kActionEnter, kStreetDoor, 0);
    floor.RunFor(16);
    const tPerson& p = floor.Persons()[0];
    ASSERT_EQ(p.Action, kActionSit);
    EXPECT_EQ(p.TargetZone, kSeat2);
    EXPECT_EQ(p.PoseStart, floor.Now());
    EXPECT_NE(p.Wish, ztNone);
    floor.RunFor(5000);
    EXPECT_EQ(p.Walking, 0);
    EXPECT_EQ(p.InService, 1);
    EXPECT_EQ(p.HideHearts, 0);
    EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{160, 510}));
    EXPECT_EQ(floor.EventsOf("sit pers=0 zone=2").size(), 1u);
    // Seated, it shows its wish: the second boutique's wishes all have pictograms.
    EXPECT_EQ(p.PictogramEffect, "efPictogramMove0");
    EXPECT_EQ(p.PictogramPicture, WishPictogram(p.Wish, p.TypeIndex));
    EXPECT_FALSE(p.PictogramPicture.empty());
}

struct TPayRow {
    std::int32_t Bill;
    std::int32_t Hearts;
    std::int32_t MaxHearts;
    std::int32_t Tip;
    const char* Mood;
    std::int32_t Satisfaction;
};

// Paying at the desk with the heroine there: the tip is a tenth of the bill per heart, halves to
// even; the mood by the hearts left; the satisfaction in per cent of the hearts.
TEST(ArrivalActions, PaymentAtTheDeskWithTheHeroineThere) {
    const std::vector<TPayRow> rows{
        {120, 3, 3, 36, "happy", 100}, {120, 4, 3, 48, "pleased", 133}, {120, 2, 3, 24, "sullen", 67},
        {25, 1, 3, 2, "sullen", 33},   {35, 1, 3, 4, "sullen", 33},     {40, 1, 0, 4, "sullen", 0},
    };
    for (const TPayRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.Bill) + " with " + std::to_string(row.Hearts) + " of " +
                     std::to_string(row.MaxHearts));
        TFloorFixture floor;
        RellAt(floor, kDesk);
        floor.Zone(kDesk).Busy = 1;
        const std::int32_t c = floor.AddCustomer("M1");
        tPerson& p = floor.Persons()[0];
        p.Bill = row.Bill;
        p.Hearts = row.Hearts;
        p.MaxHearts = row.MaxHearts;
        floor.ArriveAt(c, kActionCashDesk, kDesk);
        floor.RunFor(16);
        const TTick paid = floor.Now();
        const TPlayer& player = floor.Game.Progress.Player;
        EXPECT_EQ(p.Done, 1);
        EXPECT_EQ(player.LevelMoney, row.Bill + row.Tip);
        EXPECT_EQ(player.LevelCounters[kTipsCounter], row.Tip);
        EXPECT_EQ(player.LevelPersCount, 1);
        const std::string mood = row.Mood;
        EXPECT_EQ(player.HappyCount, mood == "happy" ? 1 : 0);
        EXPECT_EQ(player.PleasedCount, mood == "pleased" ? 1 : 0);
        EXPECT_EQ(player.SullenCount, mood == "sullen" ? 1 : 0);
        EXPECT_EQ(player.HeartCounts[std::min(5, row.Hearts)], 1);
        EXPECT_EQ(floor.Game.Progress.StageScoreSum, row.Satisfaction);
        EXPECT_EQ(floor.Game.Progress.StageScoreCount, 1);
        // One customer at the desk: the heroine is busy for 800 ms plus 800 ms.
        EXPECT_EQ(floor.Game.People.Rell.BusyUntil, paid + 1600);
        const std::vector<std::string> pays = floor.EventsOf("pay pers=0 ");
        ASSERT_EQ(pays.size(), 1u);
        EXPECT_NE(pays[0].find("bill=" + std::to_string(row.Bill) + " tip=" + std::to_string(row.Tip) +
                               " hearts=" + std::to_string(row.Hearts) + " mood=" + mood),
                  std::string::npos)
            << pays[0];
        // The customer leaves a second later along the desk's points, and the desk frees.
        EXPECT_EQ(p.Walking, 0);
        EXPECT_EQ(p.WalkStart, paid + 1000);
        EXPECT_EQ(p.Action, kActionLeave);
        EXPECT_EQ(p.NextTargetZone, kInsideDoor);
        floor.RunFor(1000);
        EXPECT_EQ(p.Walking, 0);
        floor.RunFor(16);
        EXPECT_EQ(p.Walking, 1);
        EXPECT_EQ(p.TargetZone, kInsideDoor);
        EXPECT_EQ(floor.Zone(kDesk).Busy, 0);
        EXPECT_TRUE(floor.Errors().empty());
    }
}

// The cup marks of a payment: any heart lost clears mark 0; mark 1 is cleared whenever the
// customer has no more hearts than it came with.
TEST(ArrivalActions, PaymentClearsTheCupMarksByTheHearts) {
    struct TRow {
        std::int32_t Hearts;
        std::int32_t Mark0;
        std::int32_t Mark1;
    };
    for (const TRow& row : {TRow{2, -1, -1}, TRow{3, 0, -1}, TRow{4, 0, 0}}) {
        TFloorFixture floor;
        RellAt(floor, kDesk);
        const std::int32_t c = floor.AddCustomer("M1");
        floor.Persons()[0].Hearts = row.Hearts;
        floor.ArriveAt(c, kActionCashDesk, kDesk);
        floor.RunFor(16);
        EXPECT_EQ(floor.Game.Floor.CupMarks[0], row.Mark0) << row.Hearts;
        EXPECT_EQ(floor.Game.Floor.CupMarks[1], row.Mark1) << row.Hearts;
    }
}

// The tenth VIP of the player's game starts the VIP cup's effect and marks the cup.
TEST(ArrivalActions, TheTenthVipWinsTheVipCup) {
    ForgetCallsToComeHints();
    TFloorFixture floor;
    RellAt(floor, kDesk);
    TPlayer& player = floor.Game.Progress.Player;
    player.VipCount = 8;
    for (int n = 0; n < 2; ++n) {
        const std::int32_t c = floor.AddCustomer("Max");
        floor.Persons()[static_cast<std::size_t>(c)].Vip = 1;
        floor.ArriveAt(c, kActionCashDesk, kDesk);
        floor.RunFor(16);
        const std::vector<std::string> hints = floor.Hints();
        EXPECT_EQ(std::count(hints.begin(), hints.end(), "TGame.CreateCupEffect - not there yet"), n);
        EXPECT_EQ(floor.Game.Floor.CupMarks[3], n == 1 ? 1 : 0);
        floor.Persons().clear();
        floor.Zone(kDesk).Busy = 0;
    }
    EXPECT_EQ(player.LevelVipCount, 2);
    EXPECT_EQ(player.Caps[3], 1);
    // A VIP who paid with every heart is remembered for the VIP level.
    EXPECT_EQ(floor.Game.Run.Level.VipHappy.size(), 2u);
}

// A pose's frame: |elapsed div frame time| mod frames, the division truncating toward zero.
TEST(ArrivalActions, APosesFrameCountsFromItsStart) {
    struct TRow {
        std::int32_t Elapsed;
        std::int32_t Frame;
    };
    for (const TRow& row : {TRow{0, 0}, TRow{399, 0}, TRow{400, 1}, TRow{799, 1}, TRow{800, 0}, TRow{1200, 1},
                            TRow{-399, 0}, TRow{-400, 1}, TRow{-800, 0}})
        EXPECT_EQ(PoseFrame(row.Elapsed, 400, 2), row.Frame) << row.Elapsed;
    EXPECT_EQ(PoseFrame(2500, 400, 3), 0);
    EXPECT_THROW(PoseFrame(100, 0, 2), EZelError);
}

// A customer in service at a footwear station sits, changing pictures every 400 ms; one who
// waits for the heroine keeps the standing picture.
TEST(ArrivalActions, AServedCustomerShowsThePoseOfItsStation) {
    TFloorFixture floor;
    const std::int32_t c = floor.AddCustomer("M1");
    tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
    p.Graph = 1;
    p.TargetZone = kFootwear;
    p.InService = 1;
    p.PoseStart = floor.Now();
    floor.RunFor(400);
    EXPECT_EQ(p.Picture, "M1_Sit2.png");
    EXPECT_EQ(p.AnimFrame, 1);
    floor.RunFor(400);
    EXPECT_EQ(p.Picture, "M1_Sit1.png");
    EXPECT_EQ(p.CurrentNode, floor.Zone(kFootwear).PosPersIn);
    // On its inner node (250,380), shifted by the pose's entry for the second boutique.
    EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{250, 386}));
    p.WaitsRell = 1;
    floor.RunFor(400);
    EXPECT_EQ(p.AnimFrame, 1);
    EXPECT_EQ(p.Picture, "M1.png");
}

// The make-up station's VIPs of the make-up types stand a little aside: one way at a VIP station,
// another at a plain one.
TEST(ArrivalActions, MakeUpVipsOfTheMakeUpTypesStandAside) {
    struct TRow {
        const char* Picture;
        bool VipStation;
        TPoint At;
    };
    // The booth's inner node is (115,300).
    const std::vector<TRow> rows{{"Men3.png", true, {124, 295}},
                                 {"Girl3.png", true, {120, 300}},
                                 {"Men3.png", false, {110, 295}},
                                 {"Girl3.png", false, {115, 305}},
                                 {"Men.png", true, {115, 300}}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Picture) + (row.VipStation ? " at a VIP station" : " at a plain one"));
        TFloorFixture floor;
        floor.Zone(kBooth).ZoneType = ztMakeUp;
        floor.Zone(kBooth).VIP = row.VipStation ? 1 : 0;
        const std::int32_t c = floor.AddCustomer("Max");
        floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(floor.Persons()[0].TypeIndex)].PictureName =
            row.Picture;
        tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
        p.Graph = 1;
        p.Vip = 1;
        p.TargetZone = kBooth;
        p.InService = 1;
        floor.RunFor(16);
        EXPECT_EQ((TPoint{p.X, p.Y}), row.At);
    }
}

}  // namespace
}  // namespace zel

#endif
