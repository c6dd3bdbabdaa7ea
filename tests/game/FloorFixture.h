#pragma once
// Test support: the shop floor of the second boutique as a working day finds it. The customer
// types, prices, boutiques' kinds and the episode are those of the built loose installation, read
// by the real loaders into the recording host; the profile's stations are active and the effect
// lists made as the level start makes them; the generator is seeded for the fixture's life. Frame
// runs, per 16 ms frame, what the game tick runs on the floor: the door, the heroine's step and
// the persons' tick. Customers are added as the street sends them and brought to their arrivals.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameCatalogueLoad.h"
#include "game/play/GameCustomerTick.h"
#include "game/play/GameEpisode.h"
#include "game/play/GamePersPos.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GamePersons.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWalk.h"
#include "game/play/progress/GameShopZones.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FakeGameHost.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel::testing {

// The second boutique's zones by ID: seats, stations, the desk with its queue, the doors.
namespace scene2 {
inline constexpr std::int32_t kSeat1 = 1;
inline constexpr std::int32_t kSeat2 = 2;
inline constexpr std::int32_t kSlowSeat = 35;  // patience runs at half speed here
inline constexpr std::int32_t kBooth = 11;
inline constexpr std::int32_t kGlasses = 12;
inline constexpr std::int32_t kFootwear = 13;
inline constexpr std::int32_t kDesk = 15;
inline constexpr std::int32_t kQueue1 = 16;
inline constexpr std::int32_t kQueue2 = 17;
inline constexpr std::int32_t kStreetEndLeft = 90;
inline constexpr std::int32_t kStreetEndRight = 91;
inline constexpr std::int32_t kStreetDoor = 92;
inline constexpr std::int32_t kInsideDoor = 93;
inline constexpr std::int32_t kNoPlace = 94;
}  // namespace scene2

inline constexpr TTick kFloorStart = 1000000;  // the level's start tick
inline constexpr std::int32_t kFloorFrameMs = 16;

// The floor's data files as the loose installation holds them; a test may change one's text.
struct TFloorFiles {
    std::string Pers;
    std::string ZonesPrices;
    std::string Zones;
    std::string Scene;
};

inline TFloorFiles InstalledFloorFiles() {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data";
    return {ReadWholeFileText((data / "XMLS" / "Pers.xml").string()),
            ReadWholeFileText((data / "XMLS" / "ZonesPrices.xml").string()),
            ReadWholeFileText((data / "XMLS" / "Zones.xml").string()),
            ReadWholeFileText((data / "XMLS_Levels" / "Scene2.xml").string())};
}

class TFloorFixture {
public:
    // Level Level of the second boutique, the generator seeded with Seed. Edit, when given, changes
    // the files before they are read. No spawn clock runs until Spawning is called.
    explicit TFloorFixture(std::int32_t Level = 2, std::uint32_t Seed = 42,
                           const std::function<void(TFloorFiles&)>& Edit = {})
        : seed_(Seed) {
        TFloorFiles files = InstalledFloorFiles();
        if (Edit) Edit(files);
        Host.DataFiles["Pers.xml"] = files.Pers;
        Host.DataFiles["ZonesPrices.xml"] = files.ZonesPrices;
        Host.DataFiles["Zones.xml"] = files.Zones;
        Host.DataFiles["Scene2.xml"] = files.Scene;
        Host.Tracing = true;
        Host.Recording = false;
        Host.Frame = Host.System = kFloorStart;
        const TPlay play = Play();
        const std::string folder = "..\\GameFolder\\Data\\XMLS\\";
        TPlayer& player = Game.Progress.Player;
        player.CurrentEpisod = 2;
        player.CurrentLevel = Level;
        LoadPersons(play, "Pers.xml", folder);
        LoadZonesPrices(play, "ZonesPrices.xml", folder);
        LoadZonesInShop(play, "Zones.xml", folder);
        LoadEpisod(play, "Scene2.xml", kLevelsFolder);
        LoadLevel(play, Level);
        StartDay();
        loadLines_ = Log.Lines().size();
    }

    TPlay Play() { return TPlay{Game, Host}; }
    tZonesArr& Zones() { return Game.Scene.Zones; }
    tPersonArr& Persons() { return Game.People.Persons; }
    TTick Now() const { return now_; }

    // The zone of that ID; the test fails at once when there is none.
    TZones& Zone(std::int32_t ID) {
        const std::int32_t index = Game.GetZoneByID(ID);
        if (index < 0) throw EZelError("no zone " + IntToStr(ID));
        return Zones()[static_cast<std::size_t>(index)];
    }
    std::int32_t ZoneIndex(std::int32_t ID) { return Game.GetZoneByID(ID); }

    // The spawn clock runs from now on, as the level start arms it.
    void Spawning() { Game.Floor.LastSpawnTick = now_; }

    // One frame at Now: the door, the heroine's step, the persons' tick.
    void Frame(TTick Now) {
        now_ = Now;
        Host.Frame = Host.System = Now;
        const TPlay play = Play();
        TickDoor(play, Now);
        SetPersPos(play, Game.People.Rell, Persons(), -1, Zones());
        TickPers(play, Now);
    }
    // Frames every 16 ms after the last one until End (included when it falls on a frame).
    void RunUntil(TTick End) {
        while (TickDiff(End, AddTicks(now_, kFloorFrameMs)) >= 0) Frame(AddTicks(now_, kFloorFrameMs));
    }
    void RunFor(std::int32_t Ms) { RunUntil(AddTicks(now_, Ms)); }

    // A customer of type TypeID as the street sends it (hearts, patience from now), standing at
    // the street's door; its index.
    std::int32_t AddCustomer(const std::string& TypeID) {
        const std::int32_t type = Game.FindPersTypeByName(TypeID);
        if (type < 0) throw EZelError("no type " + TypeID);
        tPerson person;
        person.TypeIndex = type;
        const TPersonType& record = Game.Catalogue.PersonTypes[static_cast<std::size_t>(type)];
        person.Picture = record.PictureName;
        person.PictureWidth = record.Size.Width;
        person.PictureHeight = record.Size.Height;
        person.MaxHearts = person.Hearts = record.IconCount;
        person.Patience = kFullPatience;
        person.PatienceTick = now_;
        person.HideHearts = 1;
        person.Graph = 0;
        person.CurrentNode = 2;
        Persons().push_back(person);
        return static_cast<std::int32_t>(Persons().size()) - 1;
    }
    // Two customers of a pair, the first the leader; the first's index.
    std::int32_t AddPair(const std::string& Leader, const std::string& Second) {
        const std::int32_t a = AddCustomer(Leader), b = AddCustomer(Second);
        tPerson& first = Persons()[static_cast<std::size_t>(a)];
        tPerson& second = Persons()[static_cast<std::size_t>(b)];
        first.Pair = second.Pair = 1;
        first.PairLeader = 1;
        first.Partner = b;
        second.Partner = a;
        return a;
    }
    // The customer's walk ends at the next frame with the arrival Action at zone ZoneID, on the
    // graph Graph (0 the street, 1 the shop).
    void ArriveAt(std::int32_t Index, std::int32_t Action, std::int32_t ZoneID, std::int32_t Graph = 1) {
        tPerson& person = Persons()[static_cast<std::size_t>(Index)];
        person.Walking = 1;
        person.WalkStart = now_;
        person.Path.clear();
        person.PathLength = 0;
        person.Action = Action;
        person.TargetZone = ZoneID;
        person.Graph = Graph;
    }
    // A customer of type TypeID inside station ZoneID, its service of ServiceTime ms begun at
    // ServiceStart, wishing for a booth; its index.
    std::int32_t ServedCustomer(const std::string& TypeID, std::int32_t ZoneID, TTick ServiceStart,
                                std::int32_t ServiceTime) {
        const std::int32_t c = AddCustomer(TypeID);
        tPerson& p = Persons()[static_cast<std::size_t>(c)];
        p.Graph = 1;
        p.Wish = ztKabinka;
        p.TargetZone = ZoneID;
        p.InService = 1;
        p.ServiceStart = ServiceStart;
        p.ServiceTime = ServiceTime;
        return c;
    }
    // Puts the customer on seat SeatID as its arrival there leaves it, the seat taken.
    void Seat(std::int32_t Index, std::int32_t SeatID) {
        Zone(SeatID).Busy = 1;
        ArriveAt(Index, kActionSit, SeatID);
        Frame(AddTicks(now_, kFloorFrameMs));
    }

    // The events of the trace from "day-ms=" on: the day's ms, then the event.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : Host.TraceLines) {
            const std::size_t day = line.find("day-ms=");
            if (day != std::string::npos) events.push_back(line.substr(day + 7));
        }
        return events;
    }
    // The events that begin with Head after the day's ms ("heart pers=0", "pay pers=1").
    std::vector<std::string> EventsOf(const std::string& Head) const {
        std::vector<std::string> found;
        for (const std::string& event : Events()) {
            const std::size_t blank = event.find(' ');
            if (blank != std::string::npos && event.compare(blank + 1, Head.size(), Head) == 0)
                found.push_back(event);
        }
        return found;
    }
    // The ms of the day at the tick.
    static std::int32_t DayMs(TTick Tick) { return TickDiff(Tick, kFloorStart); }

    // The log's lines since the day began (the loaders' lines left out), all or of one kind.
    std::vector<std::string> DayLines() const {
        const std::vector<std::string> lines = Log.Lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(loadLines_, lines.size())), lines.end()};
    }
    std::vector<std::string> Errors() const { return LinesOfKind(DayLines(), kErrorLabel); }
    std::vector<std::string> Hints() const { return LinesOfKind(DayLines(), kHintLabel); }

    // The loaders' lines about the interface's captions, which this host has none of, stay here.
    TCapturedLogIn<TZelUIRuntime> Log;
    TGame Game;
    TFakeGameHost Host;

private:
    // As the level start leaves the floor once the heroine has switched the lights on.
    void StartDay() {
        const TPlay play = Play();
        Game.Shell.GameState = TGameState::GamePlay;
        Game.Tutorial.TutorialStep = kNoTutorial;
        Game.Shell.InstructionsShown = 1;
        Game.Timers.DayStarted = 1;
        Game.Timers.ShopClosed = 0;
        Game.Timers.LevelStartTime = kFloorStart;
        Game.Timers.TimeLeft = Game.Run.Level.LevelTime * 1000;
        Game.Run.Level.WishWeights = Game.Scene.Prop1;
        Game.Floor.CupMarks.assign(kCupAwardSlots, 0);
        Game.Progress.Player.Caps.assign(kCupAwardSlots, 0);
        SetDigitSizes(Game.Day.DigitSizes);
        SetDigitSizes(Game.Day.VipDigitSizes);
        SetStartShopUpgrade(play);
        const TIntegers& upgrades = Game.Progress.Player.Upgrades;
        for (TZones& zone : Zones()) {
            zone.Active = IntegersContain(zone.ID, upgrades) && (zone.ID < 201 || zone.ID > 203);
            for (const std::int32_t successor : zone.UnVisibleIfZone)
                if (zone.ID != 151 && IntegersContain(successor, upgrades)) zone.Active = 0;
        }
        for (const char* list : {kParaEffectList, kHighList, "Basic", kCoinsList, "Upper"})
            play.Host.Effects().AddList(list);
        for (std::size_t i = 0; i < Zones().size(); ++i) {
            TZones& zone = Zones()[i];
            const tZoneTypes kind = zone.ZoneType;
            const bool station = kind == ztKabinka || kind == ztFootWears || kind == ztHat ||
                                 kind == ztGlass || kind == ztGlove || kind == ztBiju || kind == ztBags ||
                                 kind == ztKamera;
            if (!zone.Active || !station) continue;
            zone.EffectList = "ZonesEffectList_" + UIntToStr(i);
            play.Host.Effects().AddList(zone.EffectList);
        }
        // The heroine stands at her place.
        tPerson& rell = Game.People.Rell;
        rell.IsRell = 1;
        rell.Graph = 1;
        rell.TypeIndex = Game.FindPersTypeByName(kHeroineTypeID);
        rell.TargetZone = Game.Scene.StartRellPos;
        const std::int32_t place = Game.GetZoneByID(rell.TargetZone);
        if (place >= 0) rell.CurrentNode = Zones()[static_cast<std::size_t>(place)].PosRell;
        now_ = kFloorStart;
    }

    TRandSeedScope seed_;
    TTick now_ = kFloorStart;
    std::size_t loadLines_ = 0;
};

}  // namespace zel::testing

#endif
