// The customers' arrival: spawning at the street ends, the wishes, the shop door, the stations'
// effect lists and removing a person.
#include "game/play/GamePersons.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/GameWalk.h"

namespace zel {

namespace {

// The weight of a customer type before the customers of that type on the street halve it.
constexpr std::int32_t kTypeWeight = 100000000;
// The second of a pair starts this long after the first.
constexpr std::int32_t kPartnerDelay = 200;
// After the tutorial's steps 170 and 700 the next spawn comes this soon.
constexpr std::int32_t kTutorialNextSpawn = 500;
constexpr std::int32_t kTutorialSpawnAtOnce = -100;
// The tutorial steps the spawn and the wishes look at.
constexpr std::int32_t kStepFirstCustomer = 0;
constexpr std::int32_t kStepPair = 100;
constexpr std::int32_t kStepPress = 200;
constexpr std::int32_t kStepVip = 300;
// The door: per episode 0 to 6; any other episode takes what every boutique takes.
constexpr std::array<std::int32_t, 7> kDoorTimes{0, 750, 750, 750, 750, 750, 750};
constexpr std::int32_t kDoorTimeElsewhere = 750;
// A demo's customers wish for these kinds, whatever the boutique.
constexpr std::array<tZoneTypes, kShopWishCount> kDemoWishes{ztKabinka, ztHat, ztFootWears};
// The weight that makes a wish certain.
constexpr std::int32_t kCertain = 100;
// The customer type that never wishes glasses first, and the demo's two scripted types.
constexpr std::int32_t kNoGlassesType = 1;
constexpr std::int32_t kDemoTypeB = 5;
constexpr std::int32_t kDemoTypeC = 1;

const char* const kSpawnLine = "TGame.AddNewPersOut";
const char* const kWishLine = "TGame.GeneratePersTabl (Pers)";

bool InRange(std::int32_t Step, std::int32_t First, std::int32_t Last) {
    return Step >= First && Step <= Last;
}

std::string Flag(bool Value) { return Value ? "1" : "0"; }

// The k-th special customer (k counted from 0) of n is due after k + 1 slices of the day.
bool SpecialDue(const TGame& Game, std::size_t Spawned, std::size_t Count, TTick Now) {
    const std::int64_t slice =
        static_cast<std::int64_t>(Game.Run.Level.LevelTime) * 1000 / static_cast<std::int64_t>(Count + 2);
    return Passed(Game.Timers.LevelStartTime,
                  static_cast<std::int32_t>(static_cast<std::int64_t>(Spawned + 1) * slice), Now);
}

// The ID of the first zone of the kind, or Otherwise when there is none.
std::int32_t FirstZoneID(const tZonesArr& Zones, tZoneTypes Type, std::int32_t Otherwise) {
    for (const TZones& zone : Zones)
        if (zone.ZoneType == Type) return zone.ID;
    return Otherwise;
}

// The hearts, patience and street walk's start of a new person of its type.
void SetNewcomer(const TGame& Game, tPerson& Person, std::int32_t TargetZone, TTick Now) {
    const TPersonType& type = At(Game.Catalogue.PersonTypes, Person.TypeIndex);
    Person.Graph = 0;
    Person.TargetZone = TargetZone;
    Person.HideHearts = 1;
    Person.MaxHearts = type.IconCount + Game.Progress.Player.VitrineBonuses[1];
    Person.Hearts = Person.MaxHearts;
    Person.Patience = kFullPatience;
    Person.PatienceTick = Now;
}

// Names and creates the person's own effect list; Index is its place in the persons.
void CreatePersonList(const TPlay& Play, tPerson& Person, std::size_t Index, TTick Now) {
    const TPersonType& type = At(Play.Game.Catalogue.PersonTypes, Person.TypeIndex);
    Person.EffectList = "PersEffectList_" + type.BPic + "_" + UIntToStr(Index) + "_" + IntToStr(Now);
    Play.Host.Effects().AddList(Person.EffectList);
}

// A VIP or press customer: its marker with the two effects, and its type from the level's list.
void MakeSpecial(const TPlay& Play, tPerson& Person, const char* Marker, const char* OnCustomer,
                 const char* Stars, const TIntegers& Types, TIntegers& Spawned, TTick Now) {
    Person.MarkerEffect = Marker + IntToStr(Now);
    IHostEffects& effects = Play.Host.Effects();
    effects.Add(Person.EffectList, Person.MarkerEffect, OnCustomer, Now, TPoint{0, 0});
    effects.Add(Person.EffectList, Person.MarkerEffect + "Stars", Stars, Now, TPoint{0, 0});
    const std::int32_t type = At(Types, static_cast<std::int64_t>(Spawned.size()));
    Spawned.push_back(type);
    Person.TypeIndex = type;
}

bool ZoneActive(const tZonesArr& Zones, std::int32_t Index) { return At(Zones, Index).Active != 0; }

// One appended person of the spawn, for its trace line.
struct TSpawned {
    bool Enter = false;
    std::int32_t From = 0;  // zone IDs
    std::int32_t To = 0;
};

void TraceSpawn(const TPlay& Play, std::size_t Index, const TSpawned& Spawn, TTick Now) {
    const TGame& game = Play.Game;
    const tPerson& person = game.People.Persons[Index];
    TraceEvent(Play.Host.Trace(), Now, game, "spawn",
               {{"pers", UIntToStr(Index)},
                {"type", At(game.Catalogue.PersonTypes, person.TypeIndex).ID},
                {"enter", Flag(Spawn.Enter)},
                {"vip", Flag(person.Vip)},
                {"press", Flag(person.Press)},
                {"pair", Flag(person.Pair)},
                {"from", IntToStr(Spawn.From)},
                {"to", IntToStr(Spawn.To)}});
}

void SpawnPersons(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    TLevel& level = game.Run.Level;
    TGameFloor& floor = game.Floor;
    std::int32_t& step = game.Tutorial.TutorialStep;
    const tZonesArr& zones = game.Scene.Zones;
    tPersonArr& persons = game.People.Persons;
    const bool ultimate = game.Progress.UltimateMode != 0;
    // The street ends and the door.
    TIntegers ends;
    std::int32_t door = -1;
    for (std::size_t z = 0; z < zones.size(); ++z) {
        if (zones[z].ZoneType == ztOutSide) ends.push_back(static_cast<std::int32_t>(z));
        if (zones[z].ZoneType == ztOutSideIn) door = static_cast<std::int32_t>(z);
    }
    // Whether this one enters.
    bool enter = true;
    if (Passed(floor.LastEntryTick, level.EnterGap, Now)) {
        floor.LastEntryTick = Now;
        floor.ExtraSpawnTick = 0;
    } else {
        enter = false;
    }
    if (Armed(floor.ExtraSpawnTick) && Passed(floor.ExtraSpawnTick, kExtraSpawnDelay, Now)) {
        enter = true;
        floor.LastEntryTick = Now;
        floor.ExtraSpawnTick = 0;
    }
    if (game.Timers.ShopClosed) enter = false;
    // The route's ends.
    std::int32_t from = 0, to = 0;
    if (ends.size() >= 2) {
        const std::size_t first = static_cast<std::size_t>(RandomInt(static_cast<std::int32_t>(ends.size())));
        from = ends[first];
        ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(first));
        to = ends[static_cast<std::size_t>(RandomInt(static_cast<std::int32_t>(ends.size())))];
    } else if (ends.size() == 1) {
        from = to = ends[0];
    }
    // The new person, appended once the spawn is made.
    const std::size_t p = persons.size();
    tPerson person;
    person.PoseStart = Now;
    // The types' weights: each customer of a type on the street halves its weight.
    TIntegers weights(level.PersonIndexes.size(), kTypeWeight);
    for (const tPerson& other : persons) {
        const auto found = std::find(level.PersonIndexes.begin(), level.PersonIndexes.end(), other.TypeIndex);
        if (found != level.PersonIndexes.end()) weights[found - level.PersonIndexes.begin()] /= 2;
    }
    // The tutorial's steps that keep customers out.
    if (InRange(step, 1, 14) || InRange(step, 701, 719)) enter = false;
    // No types, or every weight halved away, raises here.
    std::int32_t slot = RandomWeightedIndex(weights);
    // The tutorial's first customers: the type's slot, and whether they enter.
    if (game.Progress.Player.CurrentEpisod == 1 && game.Progress.Player.CurrentLevel == 0 &&
        step == kStepFirstCustomer) {
        slot = 0;
        step = 1;
        enter = true;
    }
    bool soonAfter170 = false, atOnceAfter700 = false;
    if (step == 701) {
        slot = 1;
        step = 702;
        if (ZoneActive(zones, 1)) enter = true;
    }
    if (step == 700) {
        slot = 0;
        step = 701;
        atOnceAfter700 = true;
        if (ZoneActive(zones, 0)) enter = true;
    }
    person.TypeIndex = At(level.PersonIndexes, slot);
    // The tutorial's steps of the two stations' customers.
    if (InRange(step, 172, 179)) enter = false;
    if (step == 171) {
        step = 172;
        if (ZoneActive(zones, 1)) enter = true;
    }
    if (step == 170) {
        step = 171;
        soonAfter170 = true;
        if (ZoneActive(zones, 0)) enter = true;
    }
    // The level's new type comes with the first customer who enters.
    if (enter && !floor.NewPersSent && level.NewPersIndex >= 0 &&
        !IntegersContain(level.NewPersIndex, level.VipIndexes)) {
        floor.NewPersSent = 1;
        person.TypeIndex = level.NewPersIndex;
    }
    if (step == 172) person.TypeIndex = At(level.PersonIndexes, 2);
    // A customer who enters walks to the door, a street walker to the other end.
    const TZones& fromZone = At(zones, from);
    const TZones& endZone = At(zones, enter ? door : to);
    person.Action = kActionPass;
    SetNewcomer(game, person, At(zones, to).ID, Now);
    // A customer who enters: VIP, press or pair, then the walk to the door.
    std::vector<tPerson> partner;
    if (enter) {
        CreatePersonList(Play, person, p, Now);
        if (!ultimate && level.VipSpawned.size() < level.VipIndexes.size() &&
            (step == kStepVip || SpecialDue(game, level.VipSpawned.size(), level.VipIndexes.size(), Now))) {
            person.Vip = 1;
            MakeSpecial(Play, person, "VIP", "efVIPOnCustomer.xml", "efVIPStars.xml", level.VipIndexes,
                        level.VipSpawned, Now);
        }
        if (!ultimate && level.PressSpawned.size() < level.PressIndexes.size() &&
            (step == kStepPress ||
             SpecialDue(game, level.PressSpawned.size(), level.PressIndexes.size(), Now))) {
            person.Press = 1;
            MakeSpecial(Play, person, "Press", "efPRESSOnCustomer.xml", "efPRESSStars.xml",
                        level.PressIndexes, level.PressSpawned, Now);
        }
        const std::size_t pairs = level.ParaSpawned.size();
        if (!ultimate && !person.Vip && !person.Press && pairs + 1 < level.ParaIndexes.size() &&
            (step == kStepPair || SpecialDue(game, pairs, level.ParaIndexes.size(), Now))) {
            person.Pair = 1;
            person.PairLeader = 1;
            person.Partner = static_cast<std::int32_t>(p + 1);
            person.MarkerEffect = "Para" + IntToStr(Now);
            person.TypeIndex = level.ParaIndexes[pairs];
            level.ParaSpawned.push_back(level.ParaIndexes[pairs]);
            level.ParaSpawned.push_back(level.ParaIndexes[pairs + 1]);
            tPerson& q = partner.emplace_back();
            q.PoseStart = Now;
            q.TypeIndex = level.ParaIndexes[pairs + 1];
            SetNewcomer(game, q, At(zones, to).ID, Now);
            CreatePersonList(Play, q, p + 1, Now);
            q.Pair = 1;
            q.Partner = static_cast<std::int32_t>(p);
            q.Action = kActionEnter;
            q.TargetZone = FirstZoneID(zones, ztNoPlase, q.TargetZone);
            q.Walking = 0;
        }
        person.Action = kActionEnter;
        person.TargetZone = FirstZoneID(zones, ztNoPlase, person.TargetZone);
    }
    // The spawn is made: the persons join the list and start their walks, the partner first.
    person.Walking = 0;
    persons.push_back(std::move(person));
    TPlayer& player = game.Progress.Player;
    std::vector<TSpawned> traced{{enter, fromZone.ID, endZone.ID}};
    if (!partner.empty()) {
        persons.push_back(std::move(partner.front()));
        tPerson& q = persons[p + 1];
        MovePers(Play, q, fromZone.PosPers, endZone.PosPers, q.TargetZone, game.Scene.OutGraph, 0,
                 kActionEnter, {}, {}, kPartnerDelay);
        ++player.EnteredCount;
        traced.push_back({true, fromZone.ID, endZone.ID});
    }
    tPerson& made = persons[p];
    MovePers(Play, made, fromZone.PosPers, endZone.PosPers, made.TargetZone, game.Scene.OutGraph, 0,
             made.Action, {}, {}, 0);
    if (enter) ++player.EnteredCount;
    // The spawn clock.
    floor.LastSpawnTick = Now;
    if (soonAfter170) floor.LastSpawnTick = AddTicks(Now, kTutorialNextSpawn - level.SpawnInterval);
    if (atOnceAfter700) floor.LastSpawnTick = AddTicks(Now, kTutorialSpawnAtOnce - level.SpawnInterval);
    for (std::size_t i = 0; i < traced.size(); ++i) TraceSpawn(Play, p + i, traced[i], Now);
}

tZoneTypes WishOfCode(std::int32_t Code, const std::array<tZoneTypes, kShopWishCount>& Kinds) {
    if (Code >= 1 && Code <= kShopWishCount) return Kinds[static_cast<std::size_t>(Code - 1)];
    return Code == kShopWishCount + 1 ? ztAny : ztNone;
}

void UltimateWish(TGame& Game, tPerson& Person, bool NewRow,
                  const std::array<tZoneTypes, kShopWishCount>& Kinds) {
    Person.Wish = ztNone;
    const std::vector<TUltimatePers>& rows = Game.Catalogue.UltimatePers;
    if (NewRow) {
        if (rows.empty()) throw EZelError("no ultimate rows");
        Person.UltimateRow = Game.Progress.UltimateRowNext;
        Person.UltimateStep = 1;
        Game.Progress.UltimateRowNext =
            Game.Progress.UltimateRowNext + 1 >= static_cast<std::int32_t>(rows.size())
                ? 0
                : Game.Progress.UltimateRowNext + 1;
    }
    const TUltimatePers& row = At(rows, Person.UltimateRow);
    const std::span<const std::uint8_t> codes(row.Wishes);
    const std::int32_t code = Person.UltimateStep <= kShopWishCount ? At(codes, Person.UltimateStep - 1) : 0;
    Person.Wish = WishOfCode(code, Kinds);
    ++Person.UltimateStep;
}

void NormalWish(const TPlay& Play, tPerson& Person, const std::array<tZoneTypes, kShopWishCount>& Kinds) {
    TGame& game = Play.Game;
    Person.Wish = ztNone;
    const auto served = [&](tZoneTypes Kind) {
        return std::find(Person.Served.begin(), Person.Served.end(), Kind) != Person.Served.end();
    };
    const bool a = served(Kinds[0]), b = served(Kinds[1]), c = served(Kinds[2]);
    const int count = int(a) + int(b) + int(c);
    // The level's weights W0 to W7.
    const TIntegers& level = game.Run.Level.WishWeights;
    const auto levelWeight = [&](std::int64_t I) { return At(level, I); };
    const bool noGlasses = Person.TypeIndex == kNoGlassesType && Kinds[1] == ztGlass;
    TIntegers weights(5, 0);
    if (count == 0) {
        weights[1] = levelWeight(0);
        weights[2] = levelWeight(1);
        weights[3] = levelWeight(2);
        if (noGlasses) weights[2] = 0;
    } else if (count == 1) {
        if (a) {
            weights[2] = levelWeight(3);
            weights[3] = levelWeight(4);
            weights[0] = levelWeight(5);
            if (noGlasses) weights[2] = 0;
            if (game.Demo.DemoRunning && Person.TypeIndex == kDemoTypeB) weights = {0, 0, kCertain, 0, 0};
            if (game.Demo.DemoRunning && Person.TypeIndex == kDemoTypeC) weights = {0, 0, 0, kCertain, 0};
        }
        if (b) {
            weights[3] = levelWeight(6);
            weights[0] = levelWeight(7);
        }
        if (c) weights[0] = kCertain;
    } else if (count == 2) {
        if (a && b) {
            weights[3] = levelWeight(6);
            weights[0] = levelWeight(7);
        }
        if (c) weights[0] = kCertain;
    } else {
        weights[0] = kCertain;
    }
    std::int64_t sum = 0;
    for (const std::int32_t weight : weights) sum += weight;
    if (sum == 0) {
        LogError("not generate tablpers");
    } else {
        Person.Wish = WishOfCode(RandomWeightedIndex(weights), Kinds);
    }
    if ((Person.Vip || Person.Press) && count == 0) Person.Wish = Kinds[0];
    std::int32_t& step = game.Tutorial.TutorialStep;
    if (step == 110) {
        Person.Wish = Kinds[1];
        step = 111;
    }
    if (step == 120) {
        Person.Wish = Kinds[2];
        step = 121;
    }
    if (step == 125) {
        Person.Wish = Kinds[2];
        step = 126;
    }
    if (step == 131) Person.Wish = Kinds[1];
    if (step == 130) {
        Person.Wish = Kinds[0];
        step = 131;
    }
    if (step == 171 || step == 172 || InRange(step, 700, 719)) Person.Wish = Kinds[0];
}

// The persons of the list the door's users are counted in.
tPersonArr& DoorPersons(TGame& Game) {
    return Game.Shell.GameState == TGameState::PlayDemo ? Game.Demo.DemoPersons : Game.People.Persons;
}

// The station kinds whose effect lists run while the station is active.
bool HasStationEffects(tZoneTypes Type) {
    return InRange(Type, ztKabinka, ztFoto) || InRange(Type, ztGlass, ztBags) || Type == ztPreview ||
           Type == ztKamera;
}

}  // namespace

std::array<tZoneTypes, kShopWishCount> WishKinds(const TGame& Game) {
    if (Game.Demo.DemoRunning) return kDemoWishes;
    const std::span<const tZoneTypes[kShopWishCount]> boutiques(Game.Catalogue.ShopZoneTypes);
    const auto& kinds = At(boutiques, Game.Progress.Player.CurrentEpisod - 1);
    return {kinds[0], kinds[1], kinds[2]};
}

void AddNewPersOut(const TPlay& Play) {
    const TTick now = Play.Host.Time().FrameTick();
    const bool made = Guarded(
        [&] {
            SpawnPersons(Play, now);
            return true;
        },
        kSpawnLine, false);
    // A spawn that failed waits for the next interval, as a made one does.
    if (!made) Play.Game.Floor.LastSpawnTick = now;
}

void GeneratePersTabl(const TPlay& Play, tPerson& Person, bool NewRow) {
    Guarded(
        [&] {
            Person.Wish = ztNone;
            const std::array<tZoneTypes, kShopWishCount> kinds = WishKinds(Play.Game);
            if (Play.Game.Progress.UltimateMode)
                UltimateWish(Play.Game, Person, NewRow, kinds);
            else
                NormalWish(Play, Person, kinds);
        },
        kWishLine);
}

std::int32_t DoorTime(std::int32_t Episode) {
    if (Episode < 0 || Episode >= static_cast<std::int32_t>(kDoorTimes.size())) return kDoorTimeElsewhere;
    return kDoorTimes[static_cast<std::size_t>(Episode)];
}

void OpenDoor(const TPlay& Play, std::int32_t Index) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TGameFloor& floor = game.Floor;
            if (IntegersContain(Index, floor.DoorUsers)) return;
            const tPerson* person = Index >= 0 ? &At(DoorPersons(game), Index) : nullptr;
            if (!person || !person->Pair || person->PairLeader) Play.Host.Sound().Event("DoorOpen");
            if (person && person->Vip && person->Graph == 0) Play.Host.Sound().Event("VipCommin");
            floor.DoorUsers.push_back(Index);
            const TTick now = Play.Host.Time().FrameTick();
            const std::int32_t time = DoorTime(game.Progress.Player.CurrentEpisod);
            floor.DoorCloseTick = AddTicks(now, time);
            if (Armed(floor.DoorOpenStart)) return;
            floor.DoorOpenStart = now;
            TraceEvent(Play.Host.Trace(), now, game, "door", {{"state", "opening"}, {"by", IntToStr(Index)}});
        },
        "TGame.OpenDoor");
}

void TickDoor(const TPlay& Play, TTick Now) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TGameFloor& floor = game.Floor;
            const std::int32_t time = DoorTime(game.Progress.Player.CurrentEpisod);
            if (TickDiff(Now, AddTicks(floor.DoorOpenStart, time)) >= 0) floor.DoorOpenStart = 0;
            if (TickDiff(Now, AddTicks(floor.DoorCloseTick, time)) < 0) return;
            floor.DoorCloseTick = 0;
            if (floor.DoorUsers.empty()) return;
            floor.DoorUsers.clear();
            TraceEvent(Play.Host.Trace(), Now, game, "door", {{"state", "closed"}});
        },
        "TGame.TickDoor");
}

void TickZoneEffects(const TPlay& Play, TTick Now) {
    Guarded(
        [&] {
            IHostEffects& effects = Play.Host.Effects();
            for (const TZones& zone : Play.Game.Scene.Zones)
                if (zone.Active && HasStationEffects(zone.ZoneType) && !zone.EffectList.empty() &&
                    effects.HasList(zone.EffectList))
                    effects.Update(zone.EffectList, Now);
        },
        "");
}

void DeletePers(const TPlay& Play, tPersonArr& Persons, std::int32_t Index) {
    Guarded(
        [&] {
            if (Index < 0 || Index >= static_cast<std::int32_t>(Persons.size())) return;
            TGame& game = Play.Game;
            const bool demo = &Persons == &game.Demo.DemoPersons;
            // The lists lose the removed person's entries; -1 (the workers) stays.
            if (!demo) {
                for (TIntegers* list : {&game.Floor.DoorUsers, &game.Floor.LiftQueue})
                    list->erase(std::remove(list->begin(), list->end(), Index), list->end());
            }
            // Indexes above drop by one; one that named the removed person names nobody.
            ForEachPersonIndex(game, [&](std::string_view Name, std::int32_t& Stored) {
                if ((Name == "DemoSelectPerson") != demo) return;
                if (Stored > Index)
                    --Stored;
                else if (Stored == Index)
                    Stored = -1;
            });
            for (tPerson& other : Persons) {
                if (!other.Pair) continue;
                if (other.Partner > Index) {
                    --other.Partner;
                } else if (other.Partner == Index) {
                    other.Pair = 0;
                    other.PairLeader = 0;
                    other.Partner = 0;
                }
            }
            tPerson& person = Persons[static_cast<std::size_t>(Index)];
            person.Path.clear();
            person.Served.clear();
            person.BurgerOrder.clear();
            IHostEffects& effects = Play.Host.Effects();
            if (!person.EffectList.empty() && effects.HasList(person.EffectList))
                effects.DeleteList(person.EffectList);
            Persons.erase(Persons.begin() + Index);
        },
        [&] { return "TGame.DeletePers (" + IntToStr(Index) + ")"; });
}

}  // namespace zel
