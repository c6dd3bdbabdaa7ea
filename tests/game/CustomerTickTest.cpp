// The persons' tick on the second boutique's floor, 16 ms a frame: patience and hearts, the
// customers who leave dissatisfied, the end of services and their dirt, the cash queue, removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameCustomerTick.h"
#include "platform/ZelFiles.h"
#include "tests/game/FloorFixture.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel {
namespace {

using testing::TFloorFixture;
using namespace testing::scene2;

// A customer of "M1" (PatientKoef 100) whose patience clock last ran 5 s ago (its walk from the
// street took longer), seated on SeatID: its index. It sits at the fixture's Now.
std::int32_t SeatedCustomer(TFloorFixture& Floor, std::int32_t SeatID) {
    const std::int32_t c = Floor.AddCustomer("M1");
    Floor.Persons()[static_cast<std::size_t>(c)].PatienceTick = Floor.Now() - 5000;
    Floor.Seat(c, SeatID);
    return c;
}

// The first event of that head, with the day's ms it came at; -1 when none.
std::int32_t FirstAt(const TFloorFixture& Floor, const std::string& Head) {
    const std::vector<std::string> found = Floor.EventsOf(Head);
    return found.empty() ? -1 : std::stoi(found.front());
}

// A customer that sits at s loses its first tenth at the next frame, then one every 2016 ms (the
// first frame past 2000 ms): its first heart at s + 18160, its last at s + 58480, when it leaves.
TEST(CustomerTick, PatienceRunsOutHeartByHeartOnASeat) {
    TFloorFixture floor;
    const std::int32_t c = SeatedCustomer(floor, kSeat1);
    const tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
    const TTick s = floor.Now();
    ASSERT_EQ(floor.EventsOf("sit pers=0").size(), 1u);
    EXPECT_EQ(FirstAt(floor, "sit pers=0"), TFloorFixture::DayMs(s));
    EXPECT_EQ(p.Patience, 10);
    floor.RunUntil(s + 16);
    EXPECT_EQ(p.Patience, 9);
    floor.RunUntil(s + 16 + 2016 - 16);
    EXPECT_EQ(p.Patience, 9);
    floor.RunUntil(s + 16 + 2016);
    EXPECT_EQ(p.Patience, 8);
    floor.RunUntil(s + 18160 - 16);
    EXPECT_EQ(p.Hearts, 3);
    floor.RunUntil(s + 18160);
    EXPECT_EQ(p.Hearts, 2);
    EXPECT_EQ(p.Patience, 10);
    EXPECT_EQ(FirstAt(floor, "heart pers=0 hearts=2"), TFloorFixture::DayMs(s + 18160));
    // The heart falls from over the hearts' row, half a second later.
    EXPECT_EQ(p.FloatEffect, "efCustomerHeart-05_" + std::to_string(s + 18160) + "_0");
    floor.RunUntil(s + 58480 - 16);
    EXPECT_EQ(p.Done, 0);
    EXPECT_EQ(p.Hearts, 1);
    floor.RunUntil(s + 58480);
    EXPECT_EQ(p.Hearts, 0);
    EXPECT_EQ(p.Done, 1);
    EXPECT_EQ(FirstAt(floor, "gone pers=0"), TFloorFixture::DayMs(s + 58480));
    EXPECT_EQ(floor.Game.Progress.Player.GoneCount, 1);
    EXPECT_EQ(floor.Game.Floor.CupMarks[0], -1);
    EXPECT_EQ(floor.Game.Floor.CupMarks[1], -1);
    // Out through the inside door, the seat freed.
    EXPECT_EQ(p.Walking, 1);
    EXPECT_EQ(p.Action, kActionLeave);
    EXPECT_EQ(p.TargetZone, kInsideDoor);
    EXPECT_EQ(floor.Zone(kSeat1).Busy, 0);
    EXPECT_NE(floor.Host.FindEffect(kCoinsList, p.DissatisfiedEffect), nullptr);
    EXPECT_TRUE(floor.Errors().empty());
}

// Seat 35 halves the speed of patience: 4016 ms a tenth.
TEST(CustomerTick, PatienceRunsAtHalfSpeedOnTheSlowSeat) {
    TFloorFixture floor;
    const std::int32_t c = SeatedCustomer(floor, kSlowSeat);
    const tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
    const TTick s = floor.Now();
    floor.RunUntil(s + 116480 - 16);
    EXPECT_EQ(p.Done, 0);
    floor.RunUntil(s + 116480);
    EXPECT_EQ(p.Done, 1);
    EXPECT_EQ(FirstAt(floor, "gone pers=0"), TFloorFixture::DayMs(s + 116480));
}

// Carried, selected, walking or inside a station, or in a tutorial step that freezes patience: the
// customer loses nothing.
TEST(CustomerTick, NothingIsLostWhileTheCustomerIsBusyOrTheTutorialFreezes) {
    struct TRow {
        const char* Name;
        std::function<void(TFloorFixture&, tPerson&)> Set;
        std::int32_t Patience;  // after 10 s
    };
    const std::vector<TRow> rows{
        {"seated", [](TFloorFixture&, tPerson&) {}, 5},
        {"carried", [](TFloorFixture& F, tPerson&) { F.Game.Carrying.DragPers1 = 0; }, 10},
        {"carried third", [](TFloorFixture& F, tPerson&) { F.Game.Carrying.DragPers3 = 0; }, 10},
        {"selected", [](TFloorFixture& F, tPerson&) { F.Game.Floor.SelectPerson = 0; }, 10},
        {"selected partner", [](TFloorFixture& F, tPerson&) { F.Game.Floor.SelectPartner = 0; }, 10},
        {"walking",
         [](TFloorFixture& F, tPerson& P) {
             MovePers(F.Play(), P, 6, 21, kSlowSeat, F.Game.Scene.InGraph, 1, kActionSit, {}, {}, 60000);
         },
         10},
        {"in a station",
         [](TFloorFixture&, tPerson& P) {
             P.TargetZone = kBooth;
             P.InService = 1;
         },
         10},
        {"standing in front of a station",
         [](TFloorFixture&, tPerson& P) {
             P.TargetZone = kBooth;
             P.InService = 0;
         },
         5},
        {"tutorial step 105", [](TFloorFixture& F, tPerson&) { F.Game.Tutorial.TutorialStep = 105; }, 10},
        {"tutorial step 700", [](TFloorFixture& F, tPerson&) { F.Game.Tutorial.TutorialStep = 700; }, 10},
        {"tutorial step 106", [](TFloorFixture& F, tPerson&) { F.Game.Tutorial.TutorialStep = 106; }, 5},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TFloorFixture floor;
        const std::int32_t c = SeatedCustomer(floor, kSeat1);
        tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
        row.Set(floor, p);
        floor.RunFor(10000);
        EXPECT_EQ(p.Patience, row.Patience);
        EXPECT_EQ(p.Hearts, 3);
    }
}

// When one of a pair runs out of hearts both leave, and only the first counts as lost.
TEST(CustomerTick, APairLeavesTogetherAndCountsOnce) {
    TFloorFixture floor;
    const std::int32_t a = floor.AddPair("M1", "G1");
    floor.Seat(a, kSeat1);
    floor.Seat(a + 1, kSeat2);
    tPerson& first = floor.Persons()[0];
    tPerson& second = floor.Persons()[1];
    first.Hearts = 1;
    first.Patience = 1;
    floor.RunFor(2100);
    EXPECT_EQ(first.Done, 1);
    EXPECT_EQ(second.Done, 1);
    EXPECT_EQ(second.Hearts, 0);
    EXPECT_EQ(floor.Game.Progress.Player.GoneCount, 1);
    for (const tPerson& p : floor.Persons()) {
        EXPECT_EQ(p.Action, kActionLeave);
        EXPECT_EQ(p.TargetZone, kInsideDoor);
        EXPECT_NE(floor.Host.FindEffect(kCoinsList, p.DissatisfiedEffect), nullptr);
    }
    EXPECT_EQ(floor.Zone(kSeat1).Busy + floor.Zone(kSeat2).Busy, 0);
    EXPECT_EQ(floor.EventsOf("gone").size(), 1u);
}

// In the ultimate mode each loss starts a panel heart's effect; the fifth ends the game.
TEST(CustomerTick, TheFifthLossEndsTheUltimateGame) {
    TFloorFixture floor;
    floor.Game.Progress.UltimateMode = 1;
    TPlayer& player = floor.Game.Progress.Player;
    for (std::int32_t lost = 1; lost <= 5; ++lost) {
        floor.Game.Carrying.DragPers2 = 7;
        const std::int32_t c = SeatedCustomer(floor, kSeat1);
        floor.Persons()[static_cast<std::size_t>(c)].Hearts = 0;
        floor.RunFor(16);
        EXPECT_EQ(player.GoneCount, lost);
        const std::string heart = "efPanelHeart" + std::to_string(6 - lost) + ".xml";
        EXPECT_NE(floor.Host.FindEffect(kHighList, heart), nullptr) << heart;
        EXPECT_EQ(floor.Game.Timers.LevelCompleteTime, lost == 5 ? floor.Now() : 0) << lost;
        EXPECT_EQ(floor.Game.Carrying.DragPers2, lost == 5 ? -1 : 7);
        floor.Persons().clear();
        floor.Zone(kSeat1).Busy = 0;
    }
}

// A VIP sent out from the NoPlase spot comes again after the VIPs not yet sent.
TEST(CustomerTick, ATurnedAwayVipComesAgainLater) {
    TFloorFixture floor;
    TLevel& level = floor.Game.Run.Level;
    const std::int32_t c = floor.AddCustomer("Max");
    tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
    level.VipIndexes = {p.TypeIndex, 3, 5};
    level.VipSpawned = {p.TypeIndex};
    p.Vip = 1;
    p.Graph = 1;
    p.TurnedAway = 1;
    p.TurnedAwaySince = floor.Now();
    floor.RunFor(496);
    EXPECT_EQ(p.Walking, 0);
    EXPECT_EQ(floor.Game.Floor.DoorCloseTick, floor.Now() + 200);
    floor.RunFor(16);
    EXPECT_EQ(p.Walking, 1);
    EXPECT_EQ(p.Action, kActionLeave);
    EXPECT_EQ(p.ToNode, 0);
    EXPECT_EQ(p.TurnedAwaySince, 0);
    EXPECT_EQ(level.VipIndexes, (TIntegers{3, 5, p.TypeIndex}));
    EXPECT_TRUE(level.VipSpawned.empty());
}

// A service over: out of the station with action 7; PGarbage 100 leaves every clothes, footwear,
// hat, glove, jewellery and bag station dirty, never a glasses station.
TEST(CustomerTick, ServicesEndAndLeaveTheirStationsDirtyByTheLevelsChance) {
    struct TRow {
        tZoneTypes Kind;
        bool Dirty;
    };
    const std::vector<TRow> rows{{ztKabinka, true}, {ztFootWears, true}, {ztHat, true},    {ztGlove, true},
                                 {ztBiju, true},    {ztBags, true},      {ztGlass, false}, {ztMakeUp, false}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.Kind));
        TFloorFixture floor;
        floor.Game.Run.Level.PGarbage = 100;
        floor.Zone(kBooth).ZoneType = row.Kind;
        const TTick start = floor.Now();
        tPerson& p =
            floor.Persons()[static_cast<std::size_t>(floor.ServedCustomer("M1", kBooth, start, 3000))];
        floor.RunUntil(start + 2992);
        EXPECT_EQ(p.ServiceStart, start);
        floor.RunFor(16);
        EXPECT_EQ(p.ServiceStart, 0);
        EXPECT_EQ(p.Walking, 1);
        EXPECT_EQ(p.Action, kActionOutOfStation);
        EXPECT_EQ(floor.Zone(kBooth).Dirty, row.Dirty ? 1 : 0);
        EXPECT_EQ(floor.Zone(kBooth).DirtySince, row.Dirty ? floor.Now() : 0);
        EXPECT_EQ(floor.EventsOf("service-end pers=0 zone=11").size(), 1u);
    }
}

// The dirt's draw is made only when the level has a chance of dirt: PGarbage 0 leaves the
// generator's seed as it was.
TEST(CustomerTick, NoDirtChanceDrawsNothing) {
    for (const std::int32_t garbage : {0, 20}) {
        TFloorFixture floor;
        floor.Game.Run.Level.PGarbage = garbage;
        const TTick start = floor.Now() - 5000;
        tPerson& p =
            floor.Persons()[static_cast<std::size_t>(floor.ServedCustomer("M1", kBooth, start, 3000))];
        const std::uint32_t seed = RandSeed();
        floor.RunFor(16);
        EXPECT_EQ(p.ServiceStart, 0);
        EXPECT_EQ(RandSeed() == seed, garbage == 0) << garbage;
    }
}

// The end of a photo frees the heroine's camera and flash and tells the game tick the time.
TEST(CustomerTick, APhotosEndFreesTheHeroine) {
    TFloorFixture floor;
    floor.Zone(kBooth).ZoneType = ztFoto;
    tPerson& rell = floor.Game.People.Rell;
    rell.CameraUntil = floor.Now() + 100000;
    rell.ServiceEffect = "efFoto3";
    const std::int32_t c = floor.ServedCustomer("G1", kBooth, floor.Now() - 4000, 3000);
    floor.Persons()[static_cast<std::size_t>(c)].Wish = ztFoto;
    floor.RunFor(16);
    EXPECT_EQ(rell.CameraUntil, 0);
    EXPECT_TRUE(rell.ServiceEffect.empty());
    EXPECT_EQ(floor.Game.Floor.SelectTime, floor.Now());
    EXPECT_EQ(floor.Persons()[0].Walking, 0);
}

// The workers' timers: the heroine's timed service ends and her next queued action follows; her
// cleaning ends after 1500 ms and the cleaner's after 3000, 2400 or 2100 ms by her hire level,
// the station clean and the worker walking back; an idle worker's clock restarts after 11 s.
TEST(CustomerTick, TheWorkersTimersEnd) {
    {
        TFloorFixture floor;
        TGame& game = floor.Game;
        tPerson& rell = game.People.Rell;
        rell.BusyUntil = floor.Now() + 100;
        rell.ServiceEffect = "efBusy";
        floor.Play().Host.Effects().Add(kCoinsList, "efBusy", "efCoin.xml", floor.Now(), {});
        game.People.RellActions = {TRellAction{0, 0, game.GetZoneByID(kBooth)}};
        floor.RunFor(96);
        EXPECT_EQ(rell.BusyUntil, floor.Now() + 4);
        EXPECT_EQ(rell.Walking, 0);
        floor.RunFor(16);
        EXPECT_EQ(rell.BusyUntil, 0);
        EXPECT_TRUE(rell.ServiceEffect.empty());
        EXPECT_EQ(floor.Host.FindEffect(kCoinsList, "efBusy"), nullptr);
        // The queued job follows at once: she walks to the booth.
        EXPECT_EQ(rell.Walking, 1);
        EXPECT_EQ(rell.TargetZone, kBooth);
    }

    struct TRow {
        bool Heroine;
        std::uint8_t Level;  // the cleaner's hire level, 1 to 3
        std::int32_t Ms;
        std::int32_t Action;
    };
    for (const TRow& row : {TRow{true, 0, 1500, 9}, TRow{false, 1, 3000, 91}, TRow{false, 2, 2400, 91},
                            TRow{false, 3, 2100, 91}}) {
        SCOPED_TRACE(row.Ms);
        TFloorFixture shop;
        tPerson& worker = row.Heroine ? shop.Game.People.Rell : shop.Game.People.CharLady;
        worker.IsCharlady = row.Level == 1;
        worker.IsCharladyO = row.Level == 2;
        worker.IsCharladyOO = row.Level == 3;
        if (!row.Heroine) {
            worker.TypeIndex = shop.Game.FindPersTypeByName("Charlady");
            worker.Graph = 1;
            shop.Game.People.CleanerJobs = {4, 6};
        }
        worker.TargetZone = kBooth;
        worker.InService = 1;
        worker.CleaningStart = shop.Now();
        shop.Zone(kBooth).Dirty = shop.Zone(kBooth).BeingCleaned = 1;
        shop.RunUntil(shop.Now() + row.Ms);
        EXPECT_EQ(worker.InService, 1);
        shop.RunFor(16);
        EXPECT_EQ(worker.CleaningStart, 0);
        EXPECT_EQ(worker.InService, 0);
        EXPECT_EQ(shop.Zone(kBooth).Dirty, 0);
        EXPECT_EQ(shop.Zone(kBooth).BeingCleaned, 0);
        EXPECT_EQ(worker.Walking, 1);
        EXPECT_EQ(worker.Action, row.Action);
        if (!row.Heroine) {
            EXPECT_EQ(shop.Game.People.CleanerJobs, (TIntegers{6}));
        }
    }

    {
        TFloorFixture idle;
        tPerson& heroine = idle.Game.People.Rell;
        idle.RunFor(16);
        const TTick since = idle.Now();
        EXPECT_EQ(heroine.IdleSince, since);
        idle.RunUntil(since + 10992);
        EXPECT_EQ(heroine.IdleSince, since);
        // The clock clears on the first frame past 11 s and starts again on the next.
        idle.RunFor(16);
        EXPECT_EQ(heroine.IdleSince, 0);
        idle.RunFor(16);
        EXPECT_EQ(heroine.IdleSince, since + 11024);
    }
}

// A customer standing at a queue place moves up to the front-most free place.
TEST(CustomerTick, TheQueueMovesUpToTheFrontMostFreePlace) {
    TFloorFixture floor;
    const std::int32_t c = floor.AddCustomer("M1");
    tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
    p.Graph = 1;
    p.TargetZone = kQueue2;
    floor.Zone(kQueue2).Busy = 1;
    floor.RunFor(16);
    EXPECT_EQ(p.Walking, 1);
    EXPECT_EQ(p.Action, kActionCashDesk);
    EXPECT_EQ(p.TargetZone, kDesk);
    EXPECT_EQ(p.ToNode, floor.Zone(kDesk).PosPers);
    EXPECT_EQ(floor.Zone(kDesk).Busy, 1);
    EXPECT_EQ(floor.Zone(kQueue1).Busy, 0);
    EXPECT_EQ(floor.Zone(kQueue2).Busy, 0);
}

// Two customers waiting for a cash place when the queue's last place frees: the one earlier in
// the list takes it; the other waits on.
TEST(CustomerTick, TheEarlierOfTwoWaitingCustomersTakesTheFreedPlace) {
    TFloorFixture floor;
    for (const std::int32_t station : {kGlasses, kBooth}) {
        const std::int32_t c = floor.AddCustomer("M1");
        tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
        p.Graph = 1;
        p.TargetZone = station;
        p.WaitsForCashDesk = 1;
        floor.Zone(station).Busy = 1;
    }
    floor.Zone(kDesk).Busy = floor.Zone(kQueue1).Busy = floor.Zone(kQueue2).Busy = 1;
    floor.RunFor(160);
    EXPECT_EQ(floor.Persons()[0].WaitsForCashDesk, 1);
    floor.Zone(kQueue2).Busy = 0;
    floor.RunFor(16);
    const tPerson& first = floor.Persons()[0];
    const tPerson& second = floor.Persons()[1];
    EXPECT_EQ(first.WaitsForCashDesk, 0);
    EXPECT_EQ(first.TargetZone, kQueue2);
    EXPECT_EQ(first.Action, kActionCashDesk);
    EXPECT_EQ(floor.Zone(kGlasses).Busy, 0);
    EXPECT_EQ(second.WaitsForCashDesk, 1);
    EXPECT_EQ(second.TargetZone, kBooth);
    EXPECT_EQ(floor.Zone(kBooth).Busy, 1);
    EXPECT_EQ(floor.Zone(kQueue2).Busy, 1);
}

// Two customers side by side whose street walks are over go in the same tick; the spawn clock
// stays where it was.
TEST(CustomerTick, FinishedWalkersGoTogetherAndTheSpawnClockStays) {
    TFloorFixture floor;
    const std::int32_t stays = floor.AddCustomer("M1");
    floor.Persons()[static_cast<std::size_t>(stays)].Graph = 1;
    floor.Persons()[static_cast<std::size_t>(stays)].TargetZone = kSeat1;
    for (int n = 0; n < 2; ++n) floor.Persons()[static_cast<std::size_t>(floor.AddCustomer("G1"))].Action = 1;
    const std::int32_t last = floor.AddCustomer("Men");
    floor.Persons()[static_cast<std::size_t>(last)].Graph = 1;
    floor.Persons()[static_cast<std::size_t>(last)].TargetZone = kSeat2;
    floor.Spawning();
    const TTick spawnClock = floor.Game.Floor.LastSpawnTick;
    floor.RunFor(16);
    ASSERT_EQ(floor.Persons().size(), 2u);
    EXPECT_EQ(floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(floor.Persons()[1].TypeIndex)].ID,
              "Men");
    EXPECT_EQ(floor.EventsOf("removed").size(), 2u);
    EXPECT_EQ(floor.Game.Floor.LastSpawnTick, spawnClock);
    // The next spawn comes when it would have come without the removals: the first frame past
    // the spawn interval.
    floor.RunUntil(spawnClock + 5000);
    EXPECT_TRUE(floor.EventsOf("spawn").empty());
    floor.RunFor(16);
    EXPECT_EQ(FirstAt(floor, "spawn"), TFloorFixture::DayMs(spawnClock + 5008));
}

// Once the working day has begun, a tick with the instructions not yet shown opens them over the
// game menu, pausing the game, and marks them shown: the next tick opens nothing.
TEST(CustomerTick, TheInstructionsOpenOnceWhenTheDayHasBegun) {
    TFloorFixture floor;
    floor.Game.Shell.InstructionsShown = 0;
    floor.Host.Recording = true;
    floor.Host.Calls.clear();
    floor.RunFor(16);
    const std::vector<std::string>& calls = floor.Host.Calls;
    EXPECT_EQ(floor.Game.Shell.InstructionsShown, 1);
    EXPECT_EQ(floor.Game.Shell.GameState, TGameState::Menu);
    EXPECT_EQ(floor.Game.Shell.PrevGameState, TGameState::GamePlay);
    EXPECT_EQ(floor.Game.Shell.ReturnMode, 7);
    EXPECT_EQ(floor.Game.Timers.Paused, 1);
    const auto at = [&](const std::string& Call) {
        return std::find(calls.begin(), calls.end(), Call) - calls.begin();
    };
    EXPECT_LT(at("Modal show WGameMenu"), at("Handler WGameMenu_BInstructions_MouseUp"));
    EXPECT_LT(at("Handler WGameMenu_BInstructions_MouseUp"),
              at("Widget WInstructions_TFPage8_BNext Enabled = False skipped"));
    EXPECT_LT(at("Widget WGame_IENext Visible = False skipped"), static_cast<std::ptrdiff_t>(calls.size()));
    floor.Host.Calls.clear();
    floor.RunFor(16);
    EXPECT_EQ(std::count(floor.Host.Calls.begin(), floor.Host.Calls.end(), "Modal show WGameMenu"), 0);
}

// Bad data: a customer type without "Patient" has no hearts; its customers count as lost at once,
// pay nothing and leave.
TEST(CustomerTick, ACustomerTypeWithoutPatienceIsLostAtOnce) {
    TFloorFixture floor(2, 42, [](testing::TFloorFiles& Files) {
        const std::size_t type = Files.Pers.find("<Pers ID=\"M1\">");
        const std::size_t patient = Files.Pers.find("<Patient ", type);
        ASSERT_NE(patient, std::string::npos);
        Files.Pers.erase(patient, Files.Pers.find("/>", patient) + 2 - patient);
    });
    TGame& game = floor.Game;
    ASSERT_EQ(game.Catalogue.PersonTypes[static_cast<std::size_t>(game.FindPersTypeByName("M1"))].IconCount,
              0);
    game.People.Rell.TargetZone = kDesk;
    const std::int32_t c = floor.AddCustomer("M1");
    floor.Persons()[static_cast<std::size_t>(c)].Bill = 50;
    floor.ArriveAt(c, kActionEnter, kStreetDoor, 0);
    floor.RunFor(16);
    EXPECT_EQ(floor.Persons().at(0).Done, 1);
    EXPECT_EQ(game.Progress.Player.GoneCount, 1);
    floor.RunFor(20000);
    EXPECT_TRUE(floor.Persons().empty());
    EXPECT_EQ(game.Progress.Player.LevelMoney, 0);
    EXPECT_EQ(game.Progress.Player.GoneCount, 1);
    EXPECT_TRUE(floor.EventsOf("pay").empty());
    EXPECT_EQ(floor.EventsOf("removed pers=0").size(), 1u);
    EXPECT_EQ(floor.Errors(), std::vector<std::string>{});
}

// Bad data: a customers' graph of one node has no walk from the NoPlase spot to the door. The
// turned-away customer is removed with one error line; the seated customer goes on losing
// patience.
TEST(CustomerTick, AOneNodeCustomersGraphRemovesTheTurnedAwayCustomer) {
    TFloorFixture floor(2, 42, [](testing::TFloorFiles& Files) {
        std::string& scene = Files.Scene;
        const std::size_t points = scene.find("<InPoints>");
        scene.replace(points, scene.find("</InLines>") + 10 - points,
                      "<InPoints>(410,500)</InPoints><InLines></InLines>");
    });
    ASSERT_EQ(floor.Game.Scene.InGraph.Points.size(), 1u);
    const std::int32_t seated = SeatedCustomer(floor, kSeat1);
    floor.Zone(kSeat2).Busy = floor.Zone(kSlowSeat).Busy = 1;
    const std::int32_t away = floor.AddCustomer("G1");
    floor.ArriveAt(away, kActionEnter, kStreetDoor, 0);
    floor.RunFor(32);
    ASSERT_EQ(floor.Persons().at(1).TurnedAway, 1);
    floor.RunFor(600);
    ASSERT_EQ(floor.Persons().size(), 1u);
    EXPECT_EQ(floor.EventsOf("removed pers=1").size(), 1u);
    EXPECT_EQ(floor.Errors(), std::vector<std::string>{"TGame.TickPers"});
    floor.RunFor(3000);
    EXPECT_LT(floor.Persons()[static_cast<std::size_t>(seated)].Patience, 10);
    EXPECT_EQ(floor.Errors().size(), 1u);
}

// The day's trace of a run of the fixture: the third level of the second boutique over 120 s,
// seed 42, the spawn clock running, nobody serving.
std::string DayTrace() {
    TFloorFixture floor(2, 42);
    floor.Spawning();
    floor.RunFor(120000);
    EXPECT_EQ(floor.Errors(), std::vector<std::string>{});
    std::string text;
    for (const std::string& line : floor.Host.TraceLines) text += line + "\n";
    return text;
}

// The day with nobody serving is the checked-in trace, and a second run gives the same bytes. A
// differing trace is written beside the golden as "<name>.actual" for inspection.
TEST(CustomerTick, ADayWithNobodyServingIsTheGoldenTrace) {
    const std::string first = DayTrace();
    EXPECT_EQ(DayTrace(), first);
    const std::string golden = std::string(ZEL_FIXTURES_DIR) + "/game/floor-day-scene2-level2.trace";
    const std::string want = FileExists(golden) ? ReadWholeFileText(golden) : std::string();
    if (want != first) WriteWholeFile(golden + ".actual", first);
    EXPECT_TRUE(want == first) << "the day's trace differs from " << golden;
    // What a day without service is: every customer who sat down leaves dissatisfied, 58480 ms
    // after sitting on a plain seat, and nobody pays.
    EXPECT_EQ(first.find(" pay "), std::string::npos);
    EXPECT_NE(first.find(" sit "), std::string::npos);
    EXPECT_NE(first.find(" gone "), std::string::npos);
}

}  // namespace
}  // namespace zel

#endif
