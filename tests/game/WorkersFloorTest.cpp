// The heroine and the cleaner at work on the second boutique's floor, 16 ms frames: the game tick's
// part of the floor, then the cleaner's plan as the game tick makes it each frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/GameWorkers.h"
#include "tests/game/FloorFixture.h"

namespace zel {
namespace {

using testing::TFloorFixture;

// Zone IDs of the second boutique.
constexpr std::int32_t kBooth = 11, kGlasses = 12, kShoes = 13, kDesk = 15, kPlace2 = 16, kPlace3 = 17,
                       kRellHome = 95, kCleanerHome = 96, kBucketID = kVedroZoneID, kBurgerID = 41;

// The floor with a burger counter on the worker graph beside the heroine's place.
std::function<void(testing::TFloorFiles&)> WithBurger() {
    return [](testing::TFloorFiles& Files) {
        const std::string zone =
            "<Zone ID=\"41\" Type=\"Burger\" PosPicture=\"400,420\" PosRell=\"3\" Picture=\"i_vedro.png\" />";
        Files.Scene.insert(Files.Scene.find("</Zones>"), zone);
    };
}

struct TWorkersFloor : TFloorFixture {
    explicit TWorkersFloor(const std::function<void(testing::TFloorFiles&)>& Edit = {})
        : TFloorFixture(2, 42, Edit) {
        // The bucket at its place, as the level start leaves it.
        const std::int32_t bucket = ZoneIndex(kBucketID);
        const TZones& place = Zone(kBucketID);
        Game.Choice.Vedro = {bucket, place.Picture, place.PosRell, place.PosPicture, kVedroAtPlace};
    }

    tPerson& Rell() { return Game.People.Rell; }
    tPerson& Cleaner() { return Game.People.CharLady; }

    // A cleaner of the hire levels given (1 to 3) at her home, the type of the last one.
    void Hire(std::initializer_list<std::int32_t> Levels) {
        tPerson& c = Cleaner();
        for (const std::int32_t level : Levels) {
            (level == 1 ? c.IsCharlady : level == 2 ? c.IsCharladyO : c.IsCharladyOO) = 1;
            c.TypeIndex = Game.FindPersTypeByName(level == 1   ? kCleanerTypeID
                                                  : level == 2 ? kCleanerTypeIDO
                                                               : kCleanerTypeIDOO);
        }
        c.Graph = 1;
        c.TargetZone = kCleanerHome;
        c.CurrentNode = Zone(kCleanerHome).PosRell;
    }
    // The player clicks zone ID: the job is queued, and started when it is the only one.
    void Click(std::int32_t ID) {
        tRellActionList& queue = Game.People.RellActions;
        PushRellAction(queue, {0, 0}, ZoneIndex(ID));
        if (queue.size() == 1) ActionRell(Play(), ZoneIndex(ID));
    }
    void Dirty(std::int32_t ID, TTick Since) {
        Zone(ID).Dirty = 1;
        Zone(ID).DirtySince = Since;
    }
    // Frames until End, each followed by the cleaner's plan.
    void Work(std::int32_t Ms) {
        const TTick end = AddTicks(Now(), Ms);
        while (TickDiff(end, AddTicks(Now(), testing::kFloorFrameMs)) >= 0) {
            Frame(AddTicks(Now(), testing::kFloorFrameMs));
            GenerateCharLadyPath(Play());
        }
    }
    // The day's ms of the first event beginning with Head, -1 when none.
    std::int32_t FirstAt(const std::string& Head) const {
        const std::vector<std::string> found = EventsOf(Head);
        return found.empty() ? -1 : std::stoi(found.front());
    }
    std::vector<std::int32_t> Queued() const {
        std::vector<std::int32_t> ids;
        for (const TRellAction& entry : Game.People.RellActions)
            ids.push_back(Game.Scene.Zones[static_cast<std::size_t>(entry.Zone)].ID);
        return ids;
    }
};

// A click while a make-up service holds her: the queue grows, she stays, and walks on the first
// frame after the service's end (3000 ms: the frame at 3008, the first past it).
TEST(WorkersFloor, AClickWhileAServiceHoldsHerWaitsForItsEnd) {
    TWorkersFloor floor;
    floor.Rell().BusyUntil = AddTicks(floor.Now(), 3000);
    floor.Click(kGlasses);
    EXPECT_EQ(floor.Queued(), (std::vector<std::int32_t>{kGlasses}));
    EXPECT_EQ(floor.Rell().Walking, 0);
    floor.Work(2992);
    EXPECT_EQ(floor.Rell().Walking, 0);
    EXPECT_EQ(floor.Rell().TargetZone, kRellHome);
    floor.Work(16);
    EXPECT_EQ(floor.Rell().Walking, 1);
    EXPECT_EQ(floor.Rell().TargetZone, kGlasses);
    EXPECT_EQ(floor.FirstAt("job zone=12 action=3"), 3008);
}

// Queue [dirty booth, glasses] and the cleaner at the booth first: the heroine comes to the booth,
// walks back with 9 and then serves the glasses; the glasses' job is never lost.
TEST(WorkersFloor, AJobBehindAStationTheCleanerTookIsKept) {
    TWorkersFloor floor;
    floor.Hire({1});
    floor.Dirty(kBooth, floor.Now());
    floor.Work(1000);
    ASSERT_EQ(floor.Cleaner().TargetZone, kBooth);
    floor.Click(kBooth);
    floor.Click(kGlasses);
    floor.Work(6000);
    const std::int32_t cleanerThere = floor.FirstAt("clean-start pers=cleaner zone=11");
    ASSERT_GT(cleanerThere, 0);
    const std::vector<std::string> back =
        floor.EventsOf("walk-start pers=rell graph=1 from=11 to=1 zone=11 action=9");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_GT(std::stoi(back.front()), cleanerThere);
    EXPECT_TRUE(floor.EventsOf("clean-start pers=rell").empty());
    EXPECT_EQ(floor.EventsOf("job zone=12 action=3").size(), 1u);
    EXPECT_EQ(floor.Rell().TargetZone, kGlasses);
    EXPECT_EQ(floor.Rell().Walking, 0);
    EXPECT_TRUE(floor.Queued().empty());
}

// A burger entry left at the head while she walks to a station survives her arrival there, and she
// goes on to the burger counter.
TEST(WorkersFloor, ABurgerEntryAtTheHeadSurvivesHerArrivalAtAStation) {
    TWorkersFloor floor(WithBurger());
    floor.Click(kGlasses);
    floor.Game.People.RellActions.front() = {0, 0, floor.ZoneIndex(kBurgerID)};
    floor.Work(4000);
    EXPECT_EQ(floor.EventsOf("job zone=41 action=21").size(), 1u);
    EXPECT_EQ(floor.Rell().TargetZone, kBurgerID);
}

// The burger counter with nothing else queued: she fetches a burger and puts it down at once.
TEST(WorkersFloor, TheBurgerCounterAloneFetchesAndPutsDown) {
    TWorkersFloor floor(WithBurger());
    floor.Click(kBurgerID);
    floor.Work(3000);
    EXPECT_EQ(floor.Rell().TargetZone, kBurgerID);
    EXPECT_EQ(floor.Rell().Walking, 0);
    EXPECT_EQ(floor.Rell().BurgerTaken, 0);
    EXPECT_EQ(floor.Rell().CarriesBurger, 0);
    EXPECT_TRUE(floor.Queued().empty());
}

// The heroine cleans 1500 ms (the first frame past it, 1504 ms after the start), then walks back.
TEST(WorkersFloor, TheHeroineCleansFifteenHundredMilliseconds) {
    TWorkersFloor floor;
    floor.Dirty(kGlasses, floor.Now());
    floor.Click(kGlasses);
    floor.Work(6000);
    const std::int32_t start = floor.FirstAt("clean-start pers=rell zone=12");
    const std::int32_t end = floor.FirstAt("clean-end pers=rell zone=12");
    ASSERT_GT(start, 0);
    EXPECT_EQ(end - start, 1504);
    EXPECT_EQ(floor.Zone(kGlasses).Dirty, 0);
    EXPECT_EQ(floor.EventsOf("walk-start pers=rell graph=1 from=12 to=2 zone=12 action=9").size(), 1u);
    EXPECT_EQ(floor.Rell().Walking, 0);
}

// The cleaner cleans by her hire level, the first 16 ms frame past it; then she walks back with 91
// and plans again: the next dirty station, then home.
TEST(WorkersFloor, TheCleanerCleansByHerLevelAndPlansAgain) {
    struct TRow {
        const char* What;
        std::initializer_list<std::int32_t> Levels;
        std::int32_t Ms;
    };
    for (const TRow& row : {TRow{"Charlady", {1}, 3008}, TRow{"CharladyO", {2}, 2416},
                            TRow{"CharladyOO", {3}, 2112}, TRow{"all three owned", {1, 2, 3}, 2112}}) {
        TWorkersFloor floor;
        floor.Hire(row.Levels);
        floor.Dirty(kShoes, floor.Now());
        floor.Dirty(kBooth, AddTicks(floor.Now(), 10));
        floor.Work(20000);
        const std::int32_t start = floor.FirstAt("clean-start pers=cleaner zone=13");
        const std::int32_t end = floor.FirstAt("clean-end pers=cleaner zone=13");
        ASSERT_GT(start, 0) << row.What;
        EXPECT_EQ(end - start, row.Ms) << row.What;
        EXPECT_EQ(floor.EventsOf("walk-start pers=cleaner graph=1 from=13 to=3 zone=13 action=91").size(), 1u)
            << row.What;
        const std::int32_t second = floor.FirstAt("clean-start pers=cleaner zone=11");
        EXPECT_GT(second, end) << row.What;
        EXPECT_EQ(floor.Zone(kShoes).Dirty, 0) << row.What;
        EXPECT_EQ(floor.Zone(kBooth).Dirty, 0) << row.What;
        EXPECT_EQ(floor.Cleaner().TargetZone, kCleanerHome) << row.What;
        EXPECT_TRUE(floor.Game.People.CleanerJobs.empty()) << row.What;
    }
}

// The bucket: fetched with 19, kept for the dirty station, taken back with 20 once she is back
// with nothing queued, and then she walks to the cleaner's home.
TEST(WorkersFloor, TheBucketGoesToTheDirtyStationAndBack) {
    TWorkersFloor floor;
    floor.Dirty(kGlasses, floor.Now());
    floor.Click(kBucketID);
    floor.Click(kGlasses);
    floor.Work(15000);
    const std::vector<std::string> jobs = floor.EventsOf("job");
    ASSERT_GE(jobs.size(), 3u);
    EXPECT_NE(jobs[0].find("job zone=251 action=19"), std::string::npos);
    EXPECT_NE(jobs[1].find("job zone=12 action=8"), std::string::npos);
    EXPECT_NE(jobs[2].find("job zone=251 action=20"), std::string::npos);
    EXPECT_EQ(floor.EventsOf("bucket state=taken").size(), 1u);
    EXPECT_EQ(floor.EventsOf("bucket state=put-back").size(), 1u);
    EXPECT_LT(floor.FirstAt("bucket state=taken"), floor.FirstAt("clean-start pers=rell zone=12"));
    EXPECT_GT(floor.FirstAt("bucket state=put-back"), floor.FirstAt("clean-end pers=rell zone=12"));
    EXPECT_EQ(floor.Rell().CarriesBucket, 0);
    EXPECT_EQ(floor.Game.Choice.Vedro.State, kVedroAtPlace);
    EXPECT_EQ(floor.Rell().TargetZone, kCleanerHome);
    EXPECT_EQ(floor.Rell().Walking, 0);
}

// At the desk with customers on both queue places behind it: only the one at the desk pays, she is
// busy 2 x 800 + 800 ms, and 4 of 3 hearts is happy here.
TEST(WorkersFloor, AtTheDeskOnlyTheFirstPays) {
    TWorkersFloor floor;
    for (const std::int32_t place : {kDesk, kPlace2, kPlace3}) {
        const std::int32_t c = floor.AddCustomer("M1");
        tPerson& p = floor.Persons()[static_cast<std::size_t>(c)];
        p.TargetZone = place;
        p.Graph = 1;
        p.CurrentNode = floor.Zone(place).PosPers;
        p.Bill = 40;
        floor.Zone(place).Busy = 1;
    }
    floor.Persons()[0].Hearts = 4;
    floor.Click(kDesk);
    floor.Work(3000);
    const std::vector<std::string> paid = floor.EventsOf("pay");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_NE(paid.front().find("pay pers=0 "), std::string::npos);
    EXPECT_NE(paid.front().find("mood=happy"), std::string::npos);
    EXPECT_EQ(floor.Persons()[0].Done, 1);
    EXPECT_EQ(floor.Persons()[1].Done, 0);
    EXPECT_EQ(floor.Persons()[2].Done, 0);
    EXPECT_EQ(floor.Game.Progress.Player.HappyCount, 1);
    EXPECT_EQ(TFloorFixture::DayMs(floor.Rell().BusyUntil), std::stoi(paid.front()) + 2 * 800 + 800);
}

// A dirty station whose inside node is not on the worker graph: the plan's line (the log folds its repeats),
// no job, and the cleaner stays home.
TEST(WorkersFloor, AStationInsideOffTheWorkerGraphLeavesTheCleanerHome) {
    TWorkersFloor floor([](testing::TFloorFiles& Files) {
        const std::string from = "PosRellIn=\"12\"";
        Files.Scene.replace(Files.Scene.find(from), from.size(), "PosRellIn=\"40\"");
    });
    floor.Hire({1});
    floor.Dirty(kGlasses, floor.Now());
    floor.Work(160);
    EXPECT_EQ(floor.Errors(), std::vector<std::string>(1, "TGame.GenerateCharLadyPath"));
    EXPECT_TRUE(floor.Game.People.CleanerJobs.empty());
    EXPECT_EQ(floor.Cleaner().TargetZone, kCleanerHome);
    EXPECT_EQ(floor.Cleaner().Walking, 0);
}

}  // namespace
}  // namespace zel
