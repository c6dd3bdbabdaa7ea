// The street of the second boutique's third level over the first fifty seconds of its day: the
// customer types and the episode as the loose installation holds them, read by the real loaders;
// every 16 ms the door's tick, the walk step of every walking person and the spawn clock. The
// events are those of the runner's trace, walk starts left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameCatalogueLoad.h"
#include "game/play/GameEpisode.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GamePersons.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWalk.h"
#include "game/play/progress/GameShopZones.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FakeGameHost.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TFakeGameHost;

const fs::path kData = fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data";
constexpr TTick kT0 = 1000000;
constexpr std::int32_t kFrameMs = 16;

class TStreet {
public:
    TStreet() {
        host.DataFiles["Pers.xml"] = ReadWholeFileText((kData / "XMLS" / "Pers.xml").string());
        host.DataFiles["ZonesPrices.xml"] = ReadWholeFileText((kData / "XMLS" / "ZonesPrices.xml").string());
        host.DataFiles["Zones.xml"] = ReadWholeFileText((kData / "XMLS" / "Zones.xml").string());
        host.DataFiles["Scene2.xml"] = ReadWholeFileText((kData / "XMLS_Levels" / "Scene2.xml").string());
        host.Tracing = true;
        host.Recording = false;
        const TPlay play{game, host};
        const std::string folder = "..\\GameFolder\\Data\\XMLS\\";
        LoadPersons(play, "Pers.xml", folder);
        LoadZonesPrices(play, "ZonesPrices.xml", folder);
        LoadZonesInShop(play, "Zones.xml", folder);
        LoadEpisod(play, "Scene2.xml", kLevelsFolder);
        LoadLevel(play, 2);
        game.Shell.GameState = TGameState::GamePlay;
        game.Progress.Player.CurrentEpisod = 2;
        game.Progress.Player.CurrentLevel = 2;
        game.Tutorial.TutorialStep = kNoTutorial;
        // As the level start arms the clocks.
        game.Timers.LevelStartTime = kT0;
        game.Floor.LastSpawnTick = kT0 - 3500;
        game.Floor.LastEntryTick = kT0 - 10400;
    }

    // One frame at Now: the door, the walkers, the spawn clock.
    void Frame(TTick Now) {
        const TPlay play{game, host};
        host.Frame = Now;
        TickDoor(play, Now);
        tPersonArr& persons = game.People.Persons;
        for (std::size_t i = 0; i < persons.size(); ++i) {
            tPerson& person = persons[i];
            if (!person.Walking) continue;
            // A walk that is over walks no more: no arrival action follows it here.
            if (WalkStep(play, person, static_cast<std::int32_t>(i), PersonNodes(game, person)))
                person.Walking = 0;
        }
        TGameFloor& floor = game.Floor;
        if (Armed(floor.ExtraSpawnTick) && Passed(floor.ExtraSpawnTick, kExtraSpawnDelay, Now)) {
            AddNewPersOut(play);
            floor.ExtraSpawnTick = 0;
        }
        if (Armed(floor.LastSpawnTick) && Passed(floor.LastSpawnTick, game.Run.Level.SpawnInterval, Now))
            AddNewPersOut(play);
    }

    // The events as the runner prints them, from "day-ms=": the day's ms, then the event; walk
    // starts left out unless asked for.
    std::vector<std::string> Events(bool WalkStarts = false) const {
        std::vector<std::string> events;
        for (const std::string& line : host.TraceLines) {
            const std::size_t day = line.find("day-ms=");
            if (day == std::string::npos) continue;
            const std::string event = line.substr(day + 7);
            if (!WalkStarts && event.find(" walk-start ") != std::string::npos) continue;
            events.push_back(event);
        }
        return events;
    }

    // The loaders' lines about the interface's captions, which this host has none of, stay here.
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TRandSeedScope seed{7};
    TGame game;
    TFakeGameHost host;
};

// The position of the first event at or after From that begins with Head, or npos.
std::size_t Find(const std::vector<std::string>& Events, const std::string& Head, std::size_t From) {
    for (std::size_t i = From; i < Events.size(); ++i)
        if (Events[i].rfind(Head, 0) == 0) return i;
    return std::string::npos;
}

TEST(StreetScenario, TheSecondBoutiquesStreetOverFiftySeconds) {
    TStreet street;
    ASSERT_FALSE(street.game.Catalogue.PersonTypes.empty());
    ASSERT_EQ(street.game.Run.Level.PersonIndexes.size(), 4U);
    for (std::int32_t ms = 0; ms <= 51000; ms += kFrameMs) street.Frame(kT0 + ms);
    const std::vector<std::string> events = street.Events();
    // The beginning, event by event.
    const std::vector<std::string> first{
        "1504 spawn pers=0 type=Girl enter=1 vip=0 press=0 pair=0 from=90 to=92",
        "3984 door state=opening by=0",
        "4640 walk-end pers=0 node=2 zone=94 action=2",
        "5488 door state=closed",
        "6512 spawn pers=1 type=M1 enter=0 vip=0 press=0 pair=0 from=91 to=90",
        "11520 spawn pers=2 type=Men enter=0 vip=0 press=0 pair=0 from=90 to=91",
        "12656 walk-end pers=1 node=0 zone=90 action=1",
        "16528 spawn pers=3 type=Men enter=1 vip=0 press=0 pair=0 from=90 to=92",
        "17664 walk-end pers=2 node=1 zone=91 action=1",
        "19008 door state=opening by=3",
        "19664 walk-end pers=3 node=2 zone=94 action=2",
        "20512 door state=closed",
    };
    ASSERT_GE(events.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + first.size()), first);
    // Then, in this order among the rest.
    const std::vector<std::string> later{
        "21536 spawn pers=4 type=Men enter=0 vip=0 press=0 pair=0 ",
        "26544 spawn pers=5 type=M1 enter=0 vip=0 press=0 pair=0 ",
        "31552 spawn pers=6 type=Men enter=1 vip=0 press=0 pair=0 from=91 to=92",
        "33888 door state=opening by=6",
        "35392 door state=closed",
        "36560 spawn pers=7 type=G1 enter=0 vip=0 press=0 pair=0 ",
        "41568 spawn pers=8 type=Girl enter=0 vip=0 press=0 pair=0 ",
        "46576 spawn pers=9 type=M1 enter=1 vip=0 press=0 pair=1 from=90 to=92",
        "46576 spawn pers=10 type=G1 enter=1 vip=0 press=0 pair=1 from=90 to=92",
        "49056 door state=opening by=9",
        "49712 walk-end pers=9 ",
        "49920 walk-end pers=10 ",
        "50752 door state=closed",
    };
    std::size_t at = first.size();
    for (const std::string& head : later) {
        const std::size_t found = Find(events, head, at);
        EXPECT_NE(found, std::string::npos) << head;
        if (found != std::string::npos) at = found + 1;
    }
    // No other person enters and the door opens for no one else.
    std::size_t doors = 0, entering = 0;
    for (const std::string& event : events) {
        doors += event.find(" door state=opening") != std::string::npos;
        entering += event.find(" enter=1 ") != std::string::npos;
    }
    EXPECT_EQ(doors, 4U);
    EXPECT_EQ(entering, 5U);
    // The pair's second starts its walk 200 ms after its leader.
    const std::vector<std::string> all = street.Events(true);
    const std::size_t partner = Find(all, "46576 walk-start pers=10 ", 0);
    ASSERT_NE(partner, std::string::npos);
    EXPECT_NE(all[partner].find(" start=46776"), std::string::npos) << all[partner];
    // Every spawn was made.
    for (const std::string& error : street.log.Errors())
        EXPECT_EQ(error.find("AddNewPersOut"), std::string::npos);
}

}  // namespace
}  // namespace zel

#endif
