// The shop door opened for its users and closed by its tick, the stations' effect lists, and
// removing a person with every person index stored beside the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/GamePersons.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

// LevelStartTime is set to this tick, so a frame at kT0 + 1000 is traced as day-ms=1000.
constexpr TTick kT0 = 1000000;
// What DoorTime gives for episode 2, which the fixture plays. The opening and the closing each
// take this long.
constexpr std::int32_t kDoorMs = 750;

class TDoorShop : public TShopFixture {
public:
    TDoorShop() {
        Game.Progress.Player.CurrentEpisod = 2;
        Game.Timers.LevelStartTime = kT0;
        // Indexes 0 to 3 name persons and -1 the heroine, which makes 4 the first index outside
        // the list.
        Game.People.Persons.resize(4);
        Host.Tracing = true;
    }
    // OpenDoor takes its time from the host's frame, while TickDoor gets the tick as an argument.
    // TickAt therefore leaves Host.Frame where the last opening put it.
    void OpenAt(std::int32_t Ms, std::int32_t Index) {
        Host.Frame = kT0 + Ms;
        OpenDoor(Play(), Index);
    }
    void TickAt(std::int32_t Ms) { TickDoor(Play(), kT0 + Ms); }
    // Counts the whole call lines since the shop was built, so a later opening adds to the earlier
    // sounds.
    std::size_t Sounds(const std::string& Name) const {
        return static_cast<std::size_t>(std::count(Host.Calls.begin(), Host.Calls.end(), "Sound " + Name));
    }
};

// Person 2 is still in DoorUsers at 1400, before the closing at 1750, so the second call moves no
// tick and adds no user.
TEST(Door, OpeningTwiceForOnePersonGivesOneSoundAndTheSameClosing) {
    TDoorShop shop;
    shop.OpenAt(1000, 2);
    shop.OpenAt(1400, 2);
    EXPECT_EQ(shop.Sounds("DoorOpen"), 1U);
    EXPECT_EQ(shop.Game.Floor.DoorOpenStart, kT0 + 1000);
    EXPECT_EQ(shop.Game.Floor.DoorCloseTick, kT0 + 1000 + kDoorMs);
    EXPECT_EQ(shop.Game.Floor.DoorUsers, (TIntegers{2}));
    EXPECT_EQ(shop.Host.TraceLines,
              (std::vector<std::string>{"trace 1001000 day-ms=1000 door state=opening by=2"}));
}

// The closing counts from the newest user, 1300 + 750 = 2050, but the opening keeps its start at
// 1000. Users stand in the order they came.
TEST(Door, ASecondPersonPushesTheClosingBack) {
    TDoorShop shop;
    shop.OpenAt(1000, 0);
    shop.OpenAt(1300, -1);  // the heroine
    EXPECT_EQ(shop.Sounds("DoorOpen"), 2U);
    EXPECT_EQ(shop.Game.Floor.DoorOpenStart, kT0 + 1000);
    EXPECT_EQ(shop.Game.Floor.DoorCloseTick, kT0 + 1300 + kDoorMs);
    EXPECT_EQ(shop.Game.Floor.DoorUsers, (TIntegers{0, -1}));
    EXPECT_EQ(shop.Host.TraceLines.size(), 1U);  // only the opening is an event
}

// The two sounds are decided apart. DoorOpen is left out for a pair's member that does not lead,
// and VipCommin needs Vip together with Graph 0. The last row has both: a VIP who is the second of
// a pair is announced without a door sound.
TEST(Door, ThePairsSecondOpensSilentlyAndAVipOnTheStreetIsAnnounced) {
    struct TRow {
        std::uint8_t Pair, Leader, Vip;
        std::int32_t Graph;
        std::size_t DoorSounds, VipSounds;
    };
    const std::vector<TRow> rows{
        {1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 1, 1}, {0, 0, 1, 1, 1, 0}, {1, 0, 1, 0, 0, 1}};
    for (const TRow& row : rows) {
        TDoorShop shop;
        tPerson& person = shop.Game.People.Persons[1];
        person.Pair = row.Pair;
        person.PairLeader = row.Leader;
        person.Vip = row.Vip;
        person.Graph = row.Graph;
        shop.OpenAt(500, 1);
        EXPECT_EQ(shop.Sounds("DoorOpen"), row.DoorSounds);
        EXPECT_EQ(shop.Sounds("VipCommin"), row.VipSounds);
    }
}

// The opening ends 750 ms after its own start, at 1750, whatever the second user did. That user
// sets the closing to 1200 + 750 = 1950, and the door is shut another 750 ms later, at 2700. Each
// limit is tried one millisecond early and then on its own tick, where it already holds.
TEST(Door, TheTickEndsTheOpeningAndTheClosedDoorHasNoUsers) {
    TDoorShop shop;
    shop.OpenAt(1000, 0);
    shop.OpenAt(1200, 3);  // closing at 1950, closed at 2700
    shop.TickAt(1749);
    EXPECT_EQ(shop.Game.Floor.DoorOpenStart, kT0 + 1000);
    shop.TickAt(1750);
    EXPECT_EQ(shop.Game.Floor.DoorOpenStart, 0);
    shop.TickAt(2699);
    EXPECT_EQ(shop.Game.Floor.DoorCloseTick, kT0 + 1950);
    EXPECT_EQ(shop.Game.Floor.DoorUsers, (TIntegers{0, 3}));
    shop.TickAt(2700);
    EXPECT_EQ(shop.Game.Floor.DoorCloseTick, 0);
    EXPECT_TRUE(shop.Game.Floor.DoorUsers.empty());
    shop.TickAt(2716);  // closed: no second event
    EXPECT_EQ(shop.Host.TraceLines.back(), "trace 1002700 day-ms=2700 door state=closed");
    // One line for the opening and one for the closed door. The second user and the end of the
    // opening write none.
    EXPECT_EQ(shop.Host.TraceLines.size(), 2U);
    // The same person opens it again once it has closed.
    shop.OpenAt(3000, 0);
    // Two openings before the closing and one after it. Had person 0 stayed in DoorUsers, this
    // call would have been a silent repeat.
    EXPECT_EQ(shop.Sounds("DoorOpen"), 3U);
}

TEST(Door, EveryEpisodesDoorTakesItsTime) {
    EXPECT_EQ(DoorTime(0), 0);
    for (std::int32_t episode = 1; episode <= 6; ++episode) EXPECT_EQ(DoorTime(episode), 750);
    EXPECT_EQ(DoorTime(7), 750);  // outside the table: as every boutique
    EXPECT_EQ(DoorTime(-1), 750);
}

// The fixture has four persons, so 4 is one past the end. The call writes its name to the error
// log and changes neither the users nor the sounds.
TEST(Door, APersonOutsideTheListOpensNothing) {
    TCapturedLogIn<TZelUIRuntime> log;
    TDoorShop shop;
    shop.OpenAt(1000, 4);
    EXPECT_TRUE(shop.Game.Floor.DoorUsers.empty());
    EXPECT_EQ(shop.Sounds("DoorOpen"), 0U);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.OpenDoor"}));
}

TEST(Door, TheActiveStationsEffectListsAreUpdated) {
    TDoorShop shop;
    std::vector<TZones>& zones = shop.Game.Scene.Zones;
    zones[0].EffectList = "Begin";       // no station kind
    zones[1].EffectList = "Kabinka";     // updated
    zones[2].EffectList = "Hat";         // inactive
    zones[3].EffectList = "NoSuchList";  // a kind without stations' effects
    zones[2].Active = 0;
    zones.push_back(testing::MakeZone(7, ztKamera, 0, 0, {}));
    zones.back().EffectList = "Camera";
    // Indexing creates an empty list under the name. NoSuchList is left out, so the host holds
    // nothing for that zone.
    for (const char* list : {"Begin", "Kabinka", "Hat", "Camera"}) shop.Host.EffectLists[list];
    shop.Host.Calls.clear();
    TickZoneEffects(shop.Play(), kT0 + 40);
    std::vector<std::string> updates;
    // Keeps only the updates, in the order of the calls, which is the order of the zones.
    for (const std::string& call : shop.Host.Calls)
        if (call.find(" update ") != std::string::npos) updates.push_back(call);
    EXPECT_EQ(updates, (std::vector<std::string>{"Effect Kabinka update tick 1000040",
                                                 "Effect Camera update tick 1000040"}));
}

// ---- Removing a person

class TDeleteShop : public TShopFixture {
public:
    // Two pairs led by 0 and 1 and a single person 4. The ID keeps a person's first index, so a
    // test can tell who moved where after a removal.
    TDeleteShop() {
        tPersonArr& persons = Game.People.Persons;
        persons.resize(5);
        for (std::size_t i = 0; i < persons.size(); ++i) persons[i].ID = "P" + std::to_string(i);
        Pair(0, 3);
        Pair(1, 2);
    }
    // Each member stores the other's index, so removing a person below a partner must change the
    // link as well as the list.
    void Pair(std::int32_t Leader, std::int32_t Other) {
        tPersonArr& persons = Game.People.Persons;
        persons[Leader].Pair = persons[Other].Pair = 1;
        persons[Leader].PairLeader = 1;
        persons[Leader].Partner = Other;
        persons[Other].Partner = Leader;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const tPerson& person : Game.People.Persons) ids.push_back(person.ID);
        return ids;
    }
};

TEST(DeletePers, EveryStoredIndexBelowStaysAboveDropsAndEqualNamesNobody) {
    // Person 2 goes; each slot holds an index below, equal to or above it.
    struct TRow {
        std::int32_t Before;
        std::int32_t After;
    };
    const std::vector<TRow> rows{{-1, -1}, {0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, 3}};
    for (const TRow& row : rows) {
        SCOPED_TRACE("index " + std::to_string(row.Before));
        // A fresh shop for each row, because the removal shortens the list and renumbers what is
        // stored.
        TDeleteShop shop;
        TGame& game = shop.Game;
        game.Carrying.DragPers1 = game.Carrying.DragPers2 = game.Carrying.DragPers3 = row.Before;
        game.Floor.SelectPerson = game.Floor.SelectPartner = row.Before;
        game.Demo.DemoSelectPerson = row.Before;
        DeletePers(shop.Play(), game.People.Persons, 2);
        EXPECT_EQ(game.Carrying.DragPers1, row.After);
        EXPECT_EQ(game.Carrying.DragPers2, row.After);
        EXPECT_EQ(game.Carrying.DragPers3, row.After);
        EXPECT_EQ(game.Floor.SelectPerson, row.After);
        EXPECT_EQ(game.Floor.SelectPartner, row.After);
        EXPECT_EQ(game.Demo.DemoSelectPerson, row.Before) << "the demo's index counts the demo's persons";
    }
}

// In these lists the removed person's entry is taken out, not set to -1, since -1 stands for the
// heroine. Of {0, 2, 3, -1, 4} the 2 goes, 3 becomes 2 and 4 becomes 3, so the 2 that is left is
// the former person 3.
TEST(DeletePers, TheDoorAndTheLiftLoseTheRemovedAndRenumberTheRest) {
    TDeleteShop shop;
    TGame& game = shop.Game;
    game.Floor.DoorUsers = {0, 2, 3, -1, 4};
    game.Floor.LiftQueue = {-1, 2, 1};
    DeletePers(shop.Play(), game.People.Persons, 2);
    EXPECT_EQ(game.Floor.DoorUsers, (TIntegers{0, 2, -1, 3}));
    EXPECT_EQ(game.Floor.LiftQueue, (TIntegers{-1, 1}));
}

TEST(DeletePers, PartnersFollowAndTheSurvivorOfAPairIsSingle) {
    TDeleteShop shop;
    tPersonArr& persons = shop.Game.People.Persons;
    DeletePers(shop.Play(), persons, 2);
    EXPECT_EQ(shop.Ids(), (std::vector<std::string>{"P0", "P1", "P3", "P4"}));
    // 0 and 3 stay a pair, 3 now at 2.
    EXPECT_EQ(persons[0].Partner, 2);
    EXPECT_EQ(persons[0].PairLeader, 1);
    EXPECT_EQ(persons[2].Partner, 0);
    EXPECT_EQ(persons[2].Pair, 1);
    // 1 lost its partner.
    EXPECT_EQ(persons[1].Pair, 0);
    EXPECT_EQ(persons[1].PairLeader, 0);
    // Partner 0 is the cleared value here and names nobody, because Pair is 0. For persons[2]
    // above the same 0 is a real link.
    EXPECT_EQ(persons[1].Partner, 0);
    // Removing the leader below its partner.
    DeletePers(shop.Play(), persons, 0);
    EXPECT_EQ(shop.Ids(), (std::vector<std::string>{"P1", "P3", "P4"}));
    EXPECT_EQ(persons[1].Pair, 0);
    EXPECT_EQ(persons[1].Partner, 0);
}

TEST(DeletePers, ThePersonsEffectListGoesAndAnIndexOutsideChangesNothing) {
    TCapturedLogIn<TZelUIRuntime> log;
    TDeleteShop shop;
    tPersonArr& persons = shop.Game.People.Persons;
    persons[4].EffectList = "PersEffectList_X_4_1";
    persons[3].EffectList = "PersEffectList_X_3_1";
    shop.Host.EffectLists["PersEffectList_X_4_1"];
    shop.Host.EffectLists["PersEffectList_X_3_1"];
    shop.Game.Floor.SelectPerson = 3;
    DeletePers(shop.Play(), persons, 4);
    EXPECT_FALSE(shop.Host.EffectLists.count("PersEffectList_X_4_1"));
    EXPECT_TRUE(shop.Host.EffectLists.count("PersEffectList_X_3_1"));
    // Four persons are left, so 4 is now just past the end. An outside index is ignored without an
    // error line, unlike in OpenDoor.
    for (const std::int32_t outside : {-1, 4, 40}) DeletePers(shop.Play(), persons, outside);
    EXPECT_EQ(shop.Ids(), (std::vector<std::string>{"P0", "P1", "P2", "P3"}));
    EXPECT_EQ(shop.Game.Floor.SelectPerson, 3);
    EXPECT_TRUE(log.Errors().empty());
}

// The list handed to DeletePers decides which indexes follow. Removing 1 from the demo's three
// persons turns its selected 2 into 1, while the shop's selection and door users keep their 2.
TEST(DeletePers, TheDemosPersonsRenumberTheDemosIndexOnly) {
    TDeleteShop shop;
    TGame& game = shop.Game;
    game.Demo.DemoPersons.resize(3);
    game.Demo.DemoSelectPerson = 2;
    game.Floor.SelectPerson = 2;
    game.Floor.DoorUsers = {2};
    DeletePers(shop.Play(), game.Demo.DemoPersons, 1);
    EXPECT_EQ(game.Demo.DemoPersons.size(), 2U);
    EXPECT_EQ(game.Demo.DemoSelectPerson, 1);
    EXPECT_EQ(game.Floor.SelectPerson, 2);
    EXPECT_EQ(game.Floor.DoorUsers, (TIntegers{2}));
}

}  // namespace
}  // namespace zel
