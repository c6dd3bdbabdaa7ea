// The heroine's queue and jobs, the workers' arrivals and the cleaner's plan, on the tiny shop with
// the workers' zones added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "game/play/GameWalk.h"
#include "game/play/GameWorkers.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::MakeZone;
using testing::TCapturedLogIn;
using testing::TShopFixture;

// Zone indexes of the shop below (0 is a seat, 4 and 5 the heroine's and the cleaner's homes).
constexpr std::int32_t kBooth = 1, kHats = 2, kDesk = 3, kBucket = 6, kBurger = 7, kMakeup = 8;

// The tiny shop with the heroine's place, the cleaner's home, the bucket, a burger counter and a
// make-up station on the worker graph (nodes 4 to 8 around node 0), the day begun, the heroine at
// her place and a cleaner of the first level at home.
struct TWorkersShop : TShopFixture {
    // The order of the pushes gives each zone its index, and the constants above depend on it: the
    // heroine's home becomes 4 and the make-up station 8. A zone inserted in between would shift
    // every constant after it.
    TWorkersShop() {
        TGameEpisode& scene = Game.Scene;
        for (const TPoint node :
             {TPoint{450, 350}, TPoint{100, 500}, TPoint{60, 320}, TPoint{700, 350}, TPoint{500, 200}})
            scene.RellGraph.Points.push_back(node);
        // Each new node is joined to node 0 alone, so a walk between two of them, say from the
        // heroine's home 4 to the bucket 6, passes through 0.
        for (std::int32_t n = 4; n <= 8; ++n) scene.RellGraph.Lines.push_back({0, n});
        scene.Zones.push_back(MakeZone(95, ztRell, 4, 0, {420, 300}));
        scene.Zones.push_back(MakeZone(96, ztNone, 5, 0, {60, 460}));
        scene.Zones.push_back(MakeZone(kVedroZoneID, ztVedro, 6, 0, {20, 280}));
        scene.Zones.push_back(MakeZone(22, ztBurger, 7, 0, {660, 280}));
        scene.Zones.push_back(MakeZone(5, ztMakeUp, 8, 2, {470, 120}));
        scene.Zones[kBucket].PictureSize = {40, 50};
        // The two home positions are zone IDs, not indexes into Zones; so is the TargetZone of a
        // person below.
        scene.StartRellPos = 95;
        scene.CharLadyPos = 96;
        Game.Timers.DayStarted = 1;
        // The bucket's own record repeats its zone's index, node and picture position, so it
        // starts out lying at its place.
        Game.Choice.Vedro = {kBucket, "i_vedro.png", 6, scene.Zones[kBucket].PosPicture, kVedroAtPlace};
        tPerson& rell = Game.People.Rell;
        rell.IsRell = 1;
        rell.Graph = 1;
        rell.TargetZone = 95;
        rell.CurrentNode = 4;
        tPerson& cleaner = Game.People.CharLady;
        cleaner.IsCharlady = 1;
        cleaner.Graph = 1;
        cleaner.TargetZone = 96;
        cleaner.CurrentNode = 5;
        // Both clocks stand still at 500000 unless a test moves them. The times expected below,
        // such as 500500 for a sound half a second later, are counted from here.
        Host.Frame = Host.System = 500000;
    }

    tPerson& Rell() { return Game.People.Rell; }
    tPerson& Cleaner() { return Game.People.CharLady; }
    // Takes an index, while TargetZone and the trace lines carry IDs: the booth has index 1 and ID
    // 2, the hats index 2 and ID 3.
    TZones& Zone(std::int32_t Index) { return Game.Scene.Zones[static_cast<std::size_t>(Index)]; }
    // Appends entries without starting a job; a test calls ActionRell itself to set her walking.
    // The point of an entry is just the zone index twice.
    void Queue(std::initializer_list<std::int32_t> Zones) {
        for (const std::int32_t zone : Zones) PushRellAction(Game.People.RellActions, {zone, zone}, zone);
    }
    std::vector<std::int32_t> QueuedZones() const {
        std::vector<std::int32_t> zones;
        for (const TRellAction& entry : Game.People.RellActions) zones.push_back(entry.Zone);
        return zones;
    }
    // A smaller Since means older dirt, which is what the cleaner's choice goes by.
    void Dirty(std::int32_t Index, TTick Since) {
        Zone(Index).Dirty = 1;
        Zone(Index).DirtySince = Since;
    }
    // The worker arrives at the end of her walk, as the person step does when the walk is over.
    void Arrive(tPerson& Worker) {
        // The workers are kept outside Persons, so there is no index to pass and -1 stands in its
        // place. No time passes here: the arrival acts on whatever Action the worker holds at the
        // moment.
        WorkerArrivalAction(Play(), Worker, Game.People.Persons, -1, Game.Scene.Zones);
    }
};

// ---- The queue ----------------------------------------------------------------------------------

TEST(WorkersQueue, PopMovesEveryLaterEntryDownAndAnEmptyQueueStaysEmpty) {
    tRellActionList queue;
    // Popping an empty queue must do nothing, since removing the front of an empty vector would be
    // undefined.
    PopRellAction(queue);
    EXPECT_TRUE(queue.empty());
    PushRellAction(queue, {10, 20}, 3);
    PushRellAction(queue, {30, 40}, 5);
    // Zone 3 is queued a second time on purpose: the queue keeps repeats, and the pop must take
    // the first entry by position, not each entry for that zone.
    PushRellAction(queue, {50, 60}, 3);
    PopRellAction(queue);
    EXPECT_EQ(queue, (tRellActionList{{30, 40, 5}, {50, 60, 3}}));
}

// The pop of an arrival removes the head only when the head names the zone she arrived at.
TEST(WorkersQueue, AnArrivalPopsOnlyAHeadOfItsOwnZone) {
    TWorkersShop shop;
    struct TRow {
        std::int32_t ArrivedID;
        bool Popped;
    };
    // The arrival is given as an ID while the queue holds indexes. ID 2 is the booth at the head
    // and pops; ID 3 is the hats, queued but second, so nothing is removed; 95 is not queued at
    // all.
    for (const TRow row : {TRow{2, true}, TRow{3, false}, TRow{95, false}}) {
        tRellActionList queue{{0, 0, kBooth}, {0, 0, kHats}};
        EXPECT_EQ(PopArrivedRellAction(queue, shop.Game.Scene.Zones, row.ArrivedID), row.Popped)
            << row.ArrivedID;
        EXPECT_EQ(queue.size(), row.Popped ? 1u : 2u) << row.ArrivedID;
    }
    tRellActionList empty;
    EXPECT_FALSE(PopArrivedRellAction(empty, shop.Game.Scene.Zones, 2));
}

TEST(WorkersQueue, TheDemoPlaysOnItsOwnQueue) {
    TWorkersShop shop;
    // The addresses are compared because both lists are empty here and would be equal by value.
    EXPECT_EQ(&CurrentRellActions(shop.Game), &shop.Game.People.RellActions);
    shop.Game.Shell.GameState = TGameState::PlayDemo;
    EXPECT_EQ(&CurrentRellActions(shop.Game), &shop.Game.People.DemoRellActions);
}

// ---- Starting a job -----------------------------------------------------------------------------

// A click while a make-up service holds her: the job waits, she stays.
TEST(Workers, ABusyHeroineStaysUntilHerTimerEnds) {
    TWorkersShop shop;
    // Two separate timers can hold her, BusyUntil and CameraUntil; each pass sets one of them 3000
    // ms ahead.
    for (const bool camera : {false, true}) {
        tPerson& rell = shop.Rell();
        (camera ? rell.CameraUntil : rell.BusyUntil) = shop.Host.Frame + 3000;
        // She is put in the middle of a walk so that the refusal is seen to stop it: both fields
        // must go back to 0.
        rell.Walking = 1;
        rell.WalkStart = 123;
        shop.Queue({kBooth});
        ActionRell(shop.Play(), kBooth);
        EXPECT_EQ(rell.Walking, 0);
        EXPECT_EQ(rell.WalkStart, 0);
        EXPECT_EQ(rell.TargetZone, 95);
        // The queue is not emptied between the passes and a held job stays in it, so the second
        // pass finds two entries.
        EXPECT_EQ(shop.QueuedZones().size(), camera ? 2u : 1u);
        // Both timers are cleared so that neither pass affects the next one, nor the call after
        // the loop.
        rell.BusyUntil = rell.CameraUntil = 0;
    }
    // The same call that was refused above now starts the walk, which shows that the timers alone
    // held her back.
    ActionRell(shop.Play(), kBooth);
    EXPECT_EQ(shop.Rell().Walking, 1);
    EXPECT_EQ(shop.Rell().TargetZone, 2);
}

// Where each kind of job sends her, and with which arrival.
TEST(Workers, EachJobWalksToItsNodeWithItsArrival) {
    struct TRow {
        const char* What;
        std::int32_t Zone;
        // A lambda without captures converts to this plain function pointer; each one changes a
        // fresh shop before the job starts.
        void (*Set)(TWorkersShop&);
        std::int32_t ToNode, Action;
    };
    const TRow rows[] = {
        {"a clean station", kBooth, [](TWorkersShop&) {}, 1, 3},
        {"a dirty free station: inside", kHats,
         [](TWorkersShop& S) {
             S.Dirty(kHats, 1);
             // The inside node is moved to 8 so that it differs from the node in front, 2; the
             // expected 8 then shows which of the two was used.
             S.Zone(kHats).PosRellIn = 8;
         },
         8, 8},
        {"a dirty station a customer holds", kHats,
         [](TWorkersShop& S) {
             S.Dirty(kHats, 1);
             // A customer at the station outweighs the dirt: she goes to the front node 2 with the
             // ordinary arrival 3, although the inside node is set to 8.
             S.Zone(kHats).Busy = 1;
             S.Zone(kHats).PosRellIn = 8;
         },
         2, 3},
        {"the desk", kDesk, [](TWorkersShop&) {}, 3, 3},
        {"the burger counter", kBurger, [](TWorkersShop&) {}, 7, 21},
        {"the burger counter with a burger taken", kBurger, [](TWorkersShop& S) { S.Rell().BurgerTaken = 1; },
         7, 22},
        {"the bucket", kBucket, [](TWorkersShop&) {}, 6, 19},
        {"the bucket she carries", kBucket, [](TWorkersShop& S) { S.Rell().CarriesBucket = 1; }, 6, 20},
        {"the bucket held by her", kBucket,
         [](TWorkersShop& S) { S.Game.Choice.Vedro.State = kVedroWithRell; }, 6, 20},
    };
    for (const TRow& row : rows) {
        TWorkersShop shop;
        row.Set(shop);
        // IdleSince starts out non-zero, so the check for 0 below proves that starting a job
        // resets it.
        shop.Rell().IdleSince = 400000;
        ActionRell(shop.Play(), row.Zone);
        EXPECT_EQ(shop.Rell().Walking, 1) << row.What;
        EXPECT_EQ(shop.Rell().ToNode, row.ToNode) << row.What;
        EXPECT_EQ(shop.Rell().Action, row.Action) << row.What;
        EXPECT_EQ(shop.Rell().TargetZone, shop.Zone(row.Zone).ID) << row.What;
        EXPECT_EQ(shop.Rell().IdleSince, 0) << row.What;
    }
}

TEST(Workers, AJobTraced) {
    TWorkersShop shop;
    shop.Host.Tracing = true;
    ActionRell(shop.Play(), kHats);
    ASSERT_FALSE(shop.Host.TraceLines.empty());
    // The line names the zone by its ID, 3 for the hats, although the call was given index 2.
    // Action 3 is the visit to a clean station.
    EXPECT_EQ(shop.Host.TraceLines.back(), "trace 500000 day-ms=- job zone=3 action=3");
}

// A job for a zone she cannot start from writes the operation's line and changes nothing.
TEST(Workers, AJobFromNoZoneWritesItsLine) {
    TCapturedLogIn<TZelUIRuntime> log;
    TWorkersShop shop;
    // Her place names a zone the shop does not have, so there is no point to walk from and the job
    // must end in one error line.
    shop.Rell().TargetZone = 77;
    ActionRell(shop.Play(), kBooth);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.ActionRell"}));
    EXPECT_EQ(shop.Rell().Walking, 0);
}

// ---- The cleaner's plan -------------------------------------------------------------------------

TEST(Workers, TheCleanerTakesTheOldestDirtStationNobodyHolds) {
    struct TRow {
        const char* What;
        void (*Set)(TWorkersShop&);
        std::int32_t Zone;  // -1: she stays
    };
    const TRow rows[] = {
        {"the oldest first",
         [](TWorkersShop& S) {
             S.Dirty(kBooth, 2000);
             S.Dirty(kHats, 1000);
         },
         kHats},
        {"a tie goes to the first in zone order",
         [](TWorkersShop& S) {
             // The hats are marked first, yet the booth wins: with equal times the position in
             // Zones decides, not the order of marking.
             S.Dirty(kHats, 1000);
             S.Dirty(kBooth, 1000);
         },
         kBooth},
        {"a station a customer holds is skipped",
         [](TWorkersShop& S) {
             S.Dirty(kBooth, 2000);
             S.Dirty(kHats, 1000);
             // The hats are older but taken, so the plan must fall through to the newer booth
             // rather than give up.
             S.Zone(kHats).Busy = 1;
         },
         kBooth},
        {"a station being cleaned is skipped",
         [](TWorkersShop& S) {
             S.Dirty(kBooth, 2000);
             S.Dirty(kHats, 1000);
             S.Zone(kHats).BeingCleaned = 1;
         },
         kBooth},
        {"nothing dirty: at home she stays", [](TWorkersShop&) {}, -1},
        {"walking",
         [](TWorkersShop& S) {
             S.Dirty(kBooth, 1);
             // She is already under way, so the dirty booth must wait for a later plan instead of
             // replacing her walk.
             S.Cleaner().Walking = 1;
         },
         -1},
        {"cleaning",
         [](TWorkersShop& S) {
             S.Dirty(kBooth, 1);
             S.Cleaner().InService = 1;
         },
         -1},
        {"no cleaner hired",
         [](TWorkersShop& S) {
             S.Dirty(kBooth, 1);
             S.Cleaner().IsCharlady = 0;
             S.Cleaner().TargetZone = 0;
         },
         -1},
    };
    for (const TRow& row : rows) {
        TWorkersShop shop;
        row.Set(shop);
        // The state is copied before the plan because staying means unchanged, not standing: in
        // the walking row Walking is 1 before and must still be 1 after.
        const tPerson before = shop.Cleaner();
        GenerateCharLadyPath(shop.Play());
        if (row.Zone < 0) {
            EXPECT_EQ(shop.Cleaner().Walking, before.Walking) << row.What;
            EXPECT_EQ(shop.Cleaner().TargetZone, before.TargetZone) << row.What;
            EXPECT_TRUE(shop.Game.People.CleanerJobs.empty()) << row.What;
            continue;
        }
        EXPECT_EQ(shop.Cleaner().Walking, 1) << row.What;
        EXPECT_EQ(shop.Cleaner().Action, 8) << row.What;
        EXPECT_EQ(shop.Cleaner().TargetZone, shop.Zone(row.Zone).ID) << row.What;
        // She is sent to the inside node at once, not to the one in front where customers are
        // served.
        EXPECT_EQ(shop.Cleaner().ToNode, shop.Zone(row.Zone).PosRellIn) << row.What;
        // CleanerJobs holds zone indexes, unlike TargetZone two lines up, which is an ID.
        EXPECT_EQ(shop.Game.People.CleanerJobs, (TIntegers{row.Zone})) << row.What;
    }
}

TEST(Workers, WithNothingDirtyTheCleanerGoesHome) {
    TWorkersShop shop;
    // She stands at the booth, ID 2, with nothing left to clean; anywhere but home, an empty plan
    // must start a walk.
    shop.Cleaner().TargetZone = 2;
    GenerateCharLadyPath(shop.Play());
    EXPECT_EQ(shop.Cleaner().Walking, 1);
    EXPECT_EQ(shop.Cleaner().Action, 0);
    EXPECT_EQ(shop.Cleaner().TargetZone, 96);
    EXPECT_EQ(shop.Cleaner().ToNode, 5);
    // The walk home carries action 0 and is not recorded as a job, so the list stays empty while
    // she walks.
    EXPECT_TRUE(shop.Game.People.CleanerJobs.empty());
}

// A dirty station whose inside node the worker graph does not have: the line on each plan, no job,
// she stays home.
TEST(Workers, AStationOutsideTheWorkerGraphIsNeverPlanned) {
    TCapturedLogIn<TZelUIRuntime> log;
    TWorkersShop shop;
    shop.Dirty(kBooth, 1);
    // The worker graph here has nodes 0 to 8, so no path to 40 exists.
    shop.Zone(kBooth).PosRellIn = 40;
    for (int plan = 0; plan < 3; ++plan) {
        GenerateCharLadyPath(shop.Play());
        shop.Host.Frame += 16;
        // A line between the plans keeps the log from folding their lines into one.
        LogHint("frame");
    }
    // Three plans give three lines: a failed plan is tried afresh on each call and reported each
    // time.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>(3, "TGame.GenerateCharLadyPath")));
    // The station must not be left in the list after a failed plan, as no walk was started for it.
    EXPECT_TRUE(shop.Game.People.CleanerJobs.empty());
    EXPECT_EQ(shop.Cleaner().Walking, 0);
    EXPECT_EQ(shop.Cleaner().TargetZone, 96);
}

// ---- Cleaning -----------------------------------------------------------------------------------

TEST(Workers, CleaningTimeAndEffectFollowTheWorker) {
    struct TRow {
        const char* What;
        std::uint8_t Rell, O1, O2, O3;
        std::int32_t Ms;
        const char* Speed;
    };
    // The last row owns all three levels at once and gets 2100 ms, the time of the highest level,
    // not a sum or the first flag found.
    for (const TRow& row :
         {TRow{"the heroine", 1, 0, 0, 0, 1500, "Fast"}, TRow{"Charlady", 0, 1, 0, 0, 3000, "Low"},
          TRow{"CharladyO", 0, 0, 1, 0, 2400, "Med"}, TRow{"CharladyOO", 0, 0, 0, 1, 2100, "Fast"},
          TRow{"all three levels owned", 0, 1, 1, 1, 2100, "Fast"}}) {
        tPerson worker;
        worker.IsRell = row.Rell;
        worker.IsCharlady = row.O1;
        worker.IsCharladyO = row.O2;
        worker.IsCharladyOO = row.O3;
        EXPECT_EQ(CleaningTime(worker), row.Ms) << row.What;
        // The station type picks the kind in the name and the worker the speed. The heroine and
        // the third level share the Fast effects although one cleans 1500 ms and the other 2100.
        EXPECT_EQ(CleaningEffect(worker, ztKabinka), std::string("efCleaningOutfits") + row.Speed + ".xml")
            << row.What;
        EXPECT_EQ(CleaningEffect(worker, ztBags), std::string("efCleaningBoots") + row.Speed + ".xml")
            << row.What;
        EXPECT_EQ(CleaningEffect(worker, ztGlove), std::string("efCleaningHat") + row.Speed + ".xml")
            << row.What;
        // The desk has no cleaning effect, which is reported as an empty name rather than an
        // error.
        EXPECT_EQ(CleaningEffect(worker, ztKassa), "") << row.What;
    }
}

// Arriving inside a dirty station she starts cleaning it; the cleaner takes the heroine's job for
// it off the queue; whoever comes second walks back out without cleaning.
TEST(Workers, TheSecondAtADirtyStationWalksBackWithoutCleaning) {
    TWorkersShop shop;
    shop.Host.Tracing = true;
    // Indexing creates the empty list under this name, so the cleaning effect has a list to be
    // added to.
    shop.Host.EffectLists["Coins"];
    shop.Dirty(kBooth, 1000);
    shop.Queue({kBooth, kHats});
    ActionRell(shop.Play(), kBooth);
    // The heroine is already on her way to the booth, but walking there does not reserve it:
    // BeingCleaned is set on arrival, so the cleaner still plans the same station.
    GenerateCharLadyPath(shop.Play());
    shop.Arrive(shop.Cleaner());
    EXPECT_EQ(shop.Cleaner().CleaningStart, 500000);
    EXPECT_EQ(shop.Cleaner().InService, 1);
    EXPECT_EQ(shop.Cleaner().Walking, 0);
    EXPECT_EQ(shop.Zone(kBooth).BeingCleaned, 1);
    // The entry removed is the heroine's, though the cleaner arrived: otherwise the heroine would
    // be sent again to a station already being cleaned.
    EXPECT_EQ(shop.QueuedZones(), (std::vector<std::int32_t>{kHats}));
    // The effect is named after the time it started, which keeps the names of cleanings begun at
    // different times apart.
    const testing::TFakeEffect* effect = shop.Host.FindEffect("Coins", "Clear500000");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Template, "efCleaningOutfitsLow.xml");
    // The sums give (170, 215).
    EXPECT_EQ(effect->At, (TPoint{140 + 60 - 30, 200 + 45 - 30}));
    EXPECT_NE(std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), "Sound Garbage"),
              shop.Host.Calls.end());
    // The heroine comes second: her head (the hats) is not her zone and stays.
    shop.Arrive(shop.Rell());
    // A CleaningStart of 0 means she is not cleaning; the booth is marked BeingCleaned, so she
    // turns round with action 9 to the node in front.
    EXPECT_EQ(shop.Rell().CleaningStart, 0);
    EXPECT_EQ(shop.Rell().Walking, 1);
    EXPECT_EQ(shop.Rell().Action, 9);
    EXPECT_EQ(shop.Rell().ToNode, shop.Zone(kBooth).PosRell);
    EXPECT_EQ(shop.QueuedZones(), (std::vector<std::int32_t>{kHats}));
    // Back in front of the booth she goes on to the hats.
    shop.Arrive(shop.Rell());
    EXPECT_EQ(shop.Rell().Walking, 1);
    EXPECT_EQ(shop.Rell().Action, 3);
    EXPECT_EQ(shop.Rell().TargetZone, 3);
    // The whole trace is searched, since the heroine's later steps have added lines after this
    // one.
    EXPECT_NE(std::find(shop.Host.TraceLines.begin(), shop.Host.TraceLines.end(),
                        "trace 500000 day-ms=- clean-start pers=cleaner zone=2"),
              shop.Host.TraceLines.end());
}

TEST(Workers, TheHeroineCleansAndPopsHerJob) {
    TWorkersShop shop;
    shop.Dirty(kHats, 1000);
    shop.Queue({kHats, kBooth});
    ActionRell(shop.Play(), kHats);
    shop.Arrive(shop.Rell());
    EXPECT_EQ(shop.Rell().CleaningStart, 500000);
    EXPECT_EQ(shop.Rell().InService, 1);
    EXPECT_EQ(shop.Rell().Walking, 0);
    // Her job leaves the queue when the cleaning starts, not when it ends, and the booth behind it
    // waits until she is free.
    EXPECT_EQ(shop.QueuedZones(), (std::vector<std::int32_t>{kBooth}));
}

// ---- Back, bucket, burger -------------------------------------------------------------------------

TEST(Workers, BackWithTheBucketAndNothingQueuedSheTakesItBack) {
    TWorkersShop shop;
    // The end of a walk back from a station is set up by hand: action 9, the booth as her zone,
    // and the bucket in her hand.
    shop.Rell().CarriesBucket = 1;
    shop.Rell().TargetZone = 2;
    shop.Rell().Walking = 1;
    shop.Rell().Action = 9;
    shop.Arrive(shop.Rell());
    // She queues this job herself, with no click: the point is the bucket's picture position and
    // the zone its index. Action 20 then takes the bucket back.
    EXPECT_EQ(shop.Game.People.RellActions, (tRellActionList{{20, 280, kBucket}}));
    EXPECT_EQ(shop.Rell().Walking, 1);
    EXPECT_EQ(shop.Rell().Action, 20);
}

TEST(Workers, TheBucketIsKeptForADirtyJobAndPutBackOtherwise) {
    struct TRow {
        const char* What;
        bool NextDirty;
        std::uint8_t Carries;
        std::int32_t Action;
    };
    for (const TRow& row : {TRow{"next job dirty", true, 1, 8}, TRow{"next job clean", false, 0, 3}}) {
        TWorkersShop shop;
        // The station is made dirty before the first trip, but that trip does not depend on it: in
        // both rows she fetches the bucket with an otherwise empty queue.
        if (row.NextDirty) shop.Dirty(kBooth, 1);
        shop.Queue({kBucket});
        ActionRell(shop.Play(), kBucket);
        shop.Arrive(shop.Rell());
        EXPECT_EQ(shop.Rell().CarriesBucket, 1) << row.What;
        EXPECT_EQ(shop.Game.Choice.Vedro.State, kVedroWithRell) << row.What;
        EXPECT_TRUE(shop.Game.People.RellActions.empty()) << row.What;
        // Queued again to put it back, with a job after it.
        shop.Queue({kBucket, kBooth});
        ActionRell(shop.Play(), kBucket);
        // Both rows set out with 20; whether the bucket is really put down is decided on arrival,
        // from the job next in the queue.
        EXPECT_EQ(shop.Rell().Action, 20) << row.What;
        shop.Arrive(shop.Rell());
        EXPECT_EQ(shop.Rell().CarriesBucket, row.Carries) << row.What;
        EXPECT_EQ(shop.Game.Choice.Vedro.State, row.Carries ? kVedroWithRell : kVedroAtPlace) << row.What;
        // The bucket's entry is removed in either case. If it stayed when she keeps the bucket,
        // she would be sent back to the same place and never reach the booth.
        EXPECT_EQ(shop.QueuedZones(), (std::vector<std::int32_t>{kBooth})) << row.What;
        // With the bucket kept she goes inside the dirty booth with 8; with it put back she visits
        // the clean one with 3.
        EXPECT_EQ(shop.Rell().Action, row.Action) << row.What;
        EXPECT_EQ(shop.Rell().TargetZone, 2) << row.What;
    }
}

TEST(Workers, TheBucketPutBackWithNothingQueuedSendsHerToTheCleanersHome) {
    TWorkersShop shop;
    shop.Host.Tracing = true;
    shop.Rell().CarriesBucket = 1;
    // Her flag and the bucket's state are set together, as they are after a real fetch.
    shop.Game.Choice.Vedro.State = kVedroWithRell;
    // The bucket is moved away from its place so that the check of Pos below can show it
    // returning.
    shop.Game.Choice.Vedro.Pos = {300, 300};
    shop.Queue({kBucket});
    ActionRell(shop.Play(), kBucket);
    shop.Arrive(shop.Rell());
    EXPECT_EQ(shop.Rell().CarriesBucket, 0);
    EXPECT_EQ(shop.Game.Choice.Vedro.State, kVedroAtPlace);
    EXPECT_EQ(shop.Game.Choice.Vedro.Pos, shop.Zone(kBucket).PosPicture);
    EXPECT_TRUE(shop.Game.People.RellActions.empty());
    EXPECT_EQ(shop.Rell().Walking, 1);
    EXPECT_EQ(shop.Rell().TargetZone, 96);
    // Action 9 is the arrival after which she looks for the next job, so a click made during this
    // walk is picked up at its end.
    EXPECT_EQ(shop.Rell().Action, 9);
    EXPECT_NE(std::find(shop.Host.TraceLines.begin(), shop.Host.TraceLines.end(),
                        "trace 500000 day-ms=- bucket state=put-back"),
              shop.Host.TraceLines.end());
}

TEST(Workers, TheBurgerCounterWithNothingElseQueuedPutsTheBurgerDownAtOnce) {
    TWorkersShop shop;
    shop.Queue({kBurger});
    ActionRell(shop.Play(), kBurger);
    shop.Arrive(shop.Rell());
    // Fetching and putting down happen within the single arrival above, so both burger fields are
    // 0 again when it returns.
    EXPECT_EQ(shop.Rell().BurgerTaken, 0);
    EXPECT_EQ(shop.Rell().CarriesBurger, 0);
    EXPECT_EQ(shop.Rell().Walking, 0);
    EXPECT_TRUE(shop.Game.People.RellActions.empty());
    // With a job after it she carries the burger on.
    shop.Queue({kBurger, kBooth});
    ActionRell(shop.Play(), kBurger);
    shop.Arrive(shop.Rell());
    EXPECT_EQ(shop.Rell().BurgerTaken, 1);
    EXPECT_EQ(shop.Rell().CarriesBurger, 1);
    EXPECT_EQ(shop.QueuedZones(), (std::vector<std::int32_t>{kBooth}));
    EXPECT_EQ(shop.Rell().TargetZone, 2);
}

// ---- Hearts ---------------------------------------------------------------------------------------

TEST(Workers, AHeartGainNeverLowersHearts) {
    struct TRow {
        std::int32_t Hearts, Gain, Cap, After;
    };
    // The gain is cut at the cap, but the cap does not take hearts away: 3 + 1 under 3 stays 3,
    // and 4 + 1 under 3 stays 4 instead of falling to 3. With room left, 1 + 2 under 5 gives 3.
    for (const TRow row :
         {TRow{2, 1, 3, 3}, TRow{3, 1, 3, 3}, TRow{4, 1, 3, 4}, TRow{1, 2, 5, 3}, TRow{0, 1, 0, 0}})
        EXPECT_EQ(HeartsAfterGain(row.Hearts, row.Gain, row.Cap), row.After)
            << row.Hearts << " + " << row.Gain << " capped at " << row.Cap;
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// ---- The heroine at a busy station ----------------------------------------------------------------

// The heroine reaching a station where a customer waits: by the customer's wish the choice window
// is scheduled (a make-up service holds her and starts its effect), the burger window is, or a
// carried burger is delivered with a heart that never passes the cap.
TEST(Workers, AtABusyStationTheWishDecidesWhatHappens) {
    struct TRow {
        const char* What;
        std::int32_t Zone;
        tZoneTypes Wish;
        std::uint8_t CarriesBurger;
        std::int32_t Hearts, HeartsAfter;
    };
    for (const TRow& row :
         {TRow{"a hat wish", kHats, ztHat, 0, 2, 2}, TRow{"make-up", kMakeup, ztMakeUp, 0, 2, 2},
          TRow{"a burger wish", kBooth, ztBurger, 0, 2, 2},
          TRow{"a burger delivered", kBooth, ztBurger, 1, 2, 3},
          TRow{"a burger delivered above the cap", kBooth, ztBurger, 1, 4, 4}}) {
        TWorkersShop shop;
        shop.Host.EffectLists["Coins"];
        // The second list is the customer's own, where the pictogram is kept; make-up and heart
        // effects are looked for in the first.
        shop.Host.EffectLists["Mine"];
        TZones& zone = shop.Zone(row.Zone);
        zone.Busy = 1;
        // This is how long a service at the station takes: for make-up it becomes her BusyUntil,
        // 500000 + 3000 = 503000.
        zone.PersInZoneTime = 3000;
        // Another person with the same zone who does not wait for her. He comes first in the list,
        // so picking by zone alone would serve index 0 instead of 1.
        tPerson other;
        other.TargetZone = zone.ID;
        tPerson customer;
        customer.TargetZone = zone.ID;
        customer.WaitsRell = 1;
        customer.Wish = row.Wish;
        // The wish to go back to once the burger has been delivered.
        customer.SavedWish = ztHat;
        customer.Hearts = row.Hearts;
        customer.EffectList = "Mine";
        customer.PictogramEffect = "pict";
        customer.X = 300;
        customer.Y = 400;
        testing::TFakeEffect pictogram;
        // The name must match the customer's PictogramEffect, by which the effect is tied to the
        // customer.
        pictogram.Name = "pict";
        shop.Host.EffectLists["Mine"].push_back(pictogram);
        shop.Game.Catalogue.PersonTypes[0].Luck = "RosalindLuck";
        shop.Game.People.Persons = {other, customer};
        shop.Rell().CarriesBurger = row.CarriesBurger;
        shop.Rell().BurgerTaken = row.CarriesBurger;
        shop.Queue({row.Zone});
        ActionRell(shop.Play(), row.Zone);
        shop.Arrive(shop.Rell());
        // Taken after the arrival, from the list itself: the local customer was copied into
        // Persons and does not see the changes.
        const tPerson& served = shop.Game.People.Persons[1];
        const TTick now = 500000;
        EXPECT_EQ(shop.Rell().Walking, 0) << row.What;
        EXPECT_EQ(shop.Rell().CurrentNode, zone.PosRell) << row.What;
        EXPECT_TRUE(shop.Game.People.RellActions.empty()) << row.What;
        EXPECT_EQ(served.Hearts, row.HeartsAfter) << row.What;
        if (row.Wish != ztBurger) {
            EXPECT_EQ(shop.Game.Floor.SelectPerson, 1) << row.What;
            EXPECT_EQ(shop.Game.Floor.SelectZone, row.Zone) << row.What;
            EXPECT_EQ(shop.Game.Floor.SelectTime, now) << row.What;
            EXPECT_EQ(served.WaitsRell, 0) << row.What;
            EXPECT_TRUE(served.PictogramEffect.empty()) << row.What;
            const bool makeup = row.Wish == ztMakeUp;
            // A hat wish leaves the timer at 0, so she can take her next job while the choice is
            // open.
            EXPECT_EQ(shop.Rell().BusyUntil, makeup ? now + 3000 : 0) << row.What;
            const testing::TFakeEffect* effect = shop.Host.FindEffect("Coins", "efMakeup8");
            EXPECT_EQ(effect != nullptr, makeup) << row.What;
            if (effect) {
                // The effect stands 30 to the right of the station's picture position (470, 120),
                // at (500, 120).
                EXPECT_EQ(effect->At, (TPoint{470 + 30, 120})) << row.What;
            }
        } else if (!row.CarriesBurger) {
            EXPECT_EQ(shop.Game.Floor.BurgerWindowTime, now) << row.What;
            EXPECT_EQ(shop.Game.Floor.SelectPerson, 1) << row.What;
            // Without a burger in her hand the customer goes on waiting for her; the wish is met
            // only by a delivery, as in the branch below.
            EXPECT_EQ(served.WaitsRell, 1) << row.What;
        } else {
            // The burger wish gives way to the saved one, so the customer goes on to want a hat.
            EXPECT_EQ(served.Wish, ztHat) << row.What;
            EXPECT_EQ(served.WaitsRell, 0) << row.What;
            EXPECT_EQ(shop.Rell().CarriesBurger, 0) << row.What;
            EXPECT_EQ(shop.Rell().BurgerTaken, 0) << row.What;
            EXPECT_NE(
                std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), "Sound RosalindLuck at 500500"),
                shop.Host.Calls.end())
                << row.What;
            // The name carries the time of the arrival, 500000, not the later start at 500500.
            const testing::TFakeEffect* heart = shop.Host.FindEffect("Coins", "efCustomerHeart_500000");
            ASSERT_NE(heart, nullptr) << row.What;
            EXPECT_EQ(heart->Template, "efCustomerHeart+1.xml") << row.What;
            EXPECT_EQ(heart->Start, now + 500) << row.What;
            EXPECT_EQ(heart->At, (TPoint{300, 400})) << row.What;
        }
    }
}

// The morning at the shop door: the heroine switches the four lights on one by one and goes to
// her place; the cleaner greets and goes home.
TEST(Workers, TheMorningWalksBringTheWorkersToTheirPlaces) {
    TWorkersShop shop;
    shop.Host.Tracing = true;
    shop.Game.Timers.DayStarted = 0;
    shop.Game.Timers.ShopClosed = 1;
    // The door zone is appended last so that the indexes of the other zones stay as the constants
    // give them.
    shop.Game.Scene.Zones.push_back(MakeZone(92, ztOutSideIn, 0, 0, {400, 560}));
    // The heroine arrives first, and the order of the two trace lines at the end rests on that.
    for (tPerson* worker : {&shop.Rell(), &shop.Cleaner()}) {
        worker->TargetZone = 92;
        worker->Action = 2;
        shop.Arrive(*worker);
    }
    EXPECT_EQ(shop.Game.Timers.DayStarted, 1);
    EXPECT_EQ(shop.Game.Timers.ShopClosed, 0);
    for (int k = 0; k < kCeilingLights; ++k) {
        // The switching times are 500 ms apart, 500000, 500500 and so on, while LightsOn is
        // already 1 for each light straight after the arrival.
        EXPECT_EQ(shop.Game.Timers.LightTimes[k], 500000 + 500 * k) << k;
        EXPECT_EQ(shop.Game.Timers.LightsOn[k], 1) << k;
    }
    EXPECT_EQ(shop.Rell().Walking, 1);
    EXPECT_EQ(shop.Rell().TargetZone, 95);
    // The heroine walks to her place with 9, after which queued jobs are looked at; the cleaner
    // goes home with 0, as in her plan with nothing dirty.
    EXPECT_EQ(shop.Rell().Action, 9);
    EXPECT_EQ(shop.Cleaner().Walking, 1);
    EXPECT_EQ(shop.Cleaner().TargetZone, 96);
    EXPECT_EQ(shop.Cleaner().Action, 0);
    EXPECT_NE(std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), "Sound goodmorning"),
              shop.Host.Calls.end());
    // The arrivals trace other events too, so the morning lines are picked out before the exact
    // comparison.
    std::vector<std::string> mornings;
    for (const std::string& line : shop.Host.TraceLines)
        if (line.find(" morning ") != std::string::npos) mornings.push_back(line);
    EXPECT_EQ(mornings, (std::vector<std::string>{"trace 500000 day-ms=- morning pers=rell",
                                                  "trace 500000 day-ms=- morning pers=cleaner"}));
}

// In a demo the demo's heroine walks the demo's zones and graph; the shop's heroine stays.
TEST(Workers, TheDemosHeroineWalksTheDemosFloor) {
    TWorkersShop shop;
    shop.Game.Demo.DemoZones = shop.Game.Scene.Zones;
    // The demo's booth is given node 5 while the shop's booth keeps node 1, so reaching 5 proves
    // that the demo's zones were read.
    shop.Game.Demo.DemoZones[kBooth].PosRell = 5;
    // The demo needs a graph of its own as well; the copy makes node 5 reachable from her place.
    shop.Game.Demo.DemoRellGraph = shop.Game.Scene.RellGraph;
    shop.Game.Shell.GameState = TGameState::PlayDemo;
    tPerson& demo = shop.Game.People.DemoRell;
    demo.IsRell = 1;
    demo.TargetZone = 95;
    ActionRellDemo(shop.Play(), kBooth);
    EXPECT_EQ(demo.Walking, 1);
    EXPECT_EQ(demo.ToNode, 5);
    EXPECT_EQ(demo.Action, 3);
    // The shop's heroine shares the zone IDs but must not be moved by a job of the demo.
    EXPECT_EQ(shop.Rell().Walking, 0);
}

}  // namespace
}  // namespace zel
