#pragma once
// Test support: a tiny shop built in code, on the recording host. Four zones (the entrance, a
// fitting room, a hat station and the cash desk) stand on the nodes of the four walk graphs; two
// customer types; one level; the global generator seeded for the fixture's life. The builders
// make the records a test adds; AddCustomers fills the floor for the rules and the benchmarks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameMoneyEffect.h"
#include "game/play/Play.h"
#include "tests/game/FakeGameHost.h"

namespace zel::testing {

inline constexpr std::uint32_t kShopSeed = 20261219;

// A zone of Type whose stations stand on node RellNode of the heroine's graph and PersNode of the
// shop's graph.
inline TZones MakeZone(std::int32_t ID, tZoneTypes Type, std::int32_t RellNode, std::int32_t PersNode,
                       TPoint Picture) {
    TZones zone;
    zone.ID = ID;
    zone.ZoneType = Type;
    zone.PosRell = RellNode;
    zone.PosRellIn = RellNode;
    zone.PosPers = PersNode;
    zone.PosPersIn = PersNode;
    zone.PosPicture = Picture;
    zone.Picture = "Zone" + std::to_string(ID) + ".png";
    zone.PictureSize = TSize{120, 90};
    zone.ClickRect = TRect{Picture.X, Picture.Y, Picture.X + 120, Picture.Y + 90};
    zone.PersInZoneTime = kDefaultPersInZoneTime;
    zone.Active = 1;
    zone.Buy = 1;
    return zone;
}

// A zone for sale with its picture of Size at At (its small copy named), at Price, not bought.
inline TZones MakeSaleZone(std::int32_t ID, TPoint At, TSize Size, std::int32_t Price) {
    TZones zone = MakeZone(ID, ztHat, 0, 0, At);
    zone.PictureSize = Size;
    zone.SmallPicture = "S_" + zone.Picture;
    zone.Price = Price;
    zone.Active = 0;
    return zone;
}

inline TPersonType MakeCustomerType(std::string ID, std::int32_t Speed, std::int32_t PatientKoef,
                                    std::int32_t IconCount) {
    TPersonType type;
    type.ID = std::move(ID);
    type.PictureName = type.ID + ".png";
    type.Size = TSize{60, 160};
    type.Speed = Speed;
    type.PatientKoef = PatientKoef;
    type.IconCount = IconCount;
    type.HeartCap = kHeartCapWithPatience;
    type.HeartsShift = kHeartsShift;
    type.PictogramShift = kPictogramShift;
    return type;
}

// A type that walks: Frames walking frames for each direction, named ID + "_L" + n + ".png" (and
// "_R", "_D", "_U"), frame n of every list of the size (50 + n) x 150, so that a frame is known by
// its width too.
inline TPersonType MakeWalkingType(std::string ID, std::int32_t Speed, std::int32_t SpeedAnimeH,
                                   std::int32_t SpeedAnimeV, std::int32_t Frames) {
    TPersonType type = MakeCustomerType(std::move(ID), Speed, kDefaultPatientKoef, kDefaultIconCount);
    type.SpeedAnimeH = SpeedAnimeH;
    type.SpeedAnimeV = SpeedAnimeV;
    type.LengthAnime_R = type.LengthAnime_D = type.LengthAnime_U = Frames;
    const char* letters[kWalkDirections] = {"_L", "_R", "_D", "_U"};  // by TWalkDirection
    for (int d = 0; d < kWalkDirections; ++d)
        for (std::int32_t n = 1; n <= Frames; ++n)
            type.Walk[d].push_back({type.ID + letters[d] + std::to_string(n) + ".png", TSize{50 + n, 150}});
    return type;
}

// The customer type "M1" of the game's own "Pers.xml": 150 px/s, a frame every 9 px sideways and
// 8 px up or down, four frames a direction.
inline TPersonType MakeM1() { return MakeWalkingType("M1", 150, 9, 8, 4); }

// The street and the customers' graph of the second boutique, as its episode file gives them.
inline TWalkGraph Scene2Street() { return {{{-60, 575}, {860, 575}, {410, 575}}, {{0, 2}, {2, 1}}}; }
inline TWalkGraph Scene2Customers() {
    return {{{410, 500}, {330, 500}, {410, 440}, {250, 420}, {250, 380}}, {{0, 1}, {0, 2}, {2, 3}, {3, 4}}};
}

// A grid of Across x Down nodes 50 px apart, numbered row by row, its edges listed node by node:
// the right neighbour, then the one below.
inline TWalkGraph MakeGrid(std::int32_t Across, std::int32_t Down) {
    TWalkGraph grid;
    for (std::int32_t y = 0; y < Down; ++y)
        for (std::int32_t x = 0; x < Across; ++x) grid.Points.push_back({x * 50, y * 50});
    for (std::int32_t n = 0; n < Across * Down; ++n) {
        if (n % Across + 1 < Across) grid.Lines.push_back({n, n + 1});
        if (n + Across < Across * Down) grid.Lines.push_back({n, n + Across});
    }
    return grid;
}

// A customer walking since WalkStart, one being served since ServiceStart, one waiting with its
// last patience step at PatienceTick.
inline tPerson MakeWalker(TTick WalkStart) {
    tPerson person;
    person.Walking = 1;
    person.WalkStart = WalkStart;
    return person;
}

inline tPerson MakeServed(TTick ServiceStart) {
    tPerson person;
    person.InService = 1;
    person.ServiceStart = ServiceStart;
    return person;
}

inline tPerson MakeWaiting(TTick PatienceTick) {
    tPerson person;
    person.PatienceTick = PatienceTick;
    person.IdleSince = PatienceTick;
    return person;
}

// The money digits' sizes as the level start measures the game's pictures: "$" 16, "1" 10, the
// other digits 14, "+" 12, all 20 high.
inline void SetDigitSizes(TSize (&Sizes)[kDigitPictureCount]) {
    for (TSize& size : Sizes) size = TSize{14, 20};
    Sizes[1].Width = 10;
    Sizes[kDigitDollar].Width = 16;
    Sizes[kDigitPlus].Width = 12;
}

// Line is one of Lines (recorded calls, log lines).
inline bool HasLine(const std::vector<std::string>& Lines, const std::string& Line) {
    return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

class TShopFixture {
public:
    TShopFixture() {
        TGameEpisode& scene = Game.Scene;
        scene.RellGraph = {{{400, 300}, {200, 250}, {600, 250}, {400, 450}}, {{0, 1}, {0, 2}, {0, 3}}};
        scene.InGraph = {{{400, 560}, {200, 320}, {600, 320}, {400, 480}},
                         {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
        scene.OutGraph = {{{-50, 580}, {400, 590}, {850, 580}}, {{0, 1}, {1, 2}}};
        scene.SofitGraph = {{{100, 50}, {400, 40}, {700, 50}}, {{0, 1}, {1, 2}}};
        scene.SofitRoute = {0, 1, 2, 1};
        scene.Zones = {MakeZone(1, ztBegin, 0, 0, {340, 500}), MakeZone(2, ztKabinka, 1, 1, {140, 200}),
                       MakeZone(3, ztHat, 2, 2, {540, 200}), MakeZone(4, ztKassa, 3, 3, {340, 400})};
        scene.StartZones = {1, 2, 3, 4};
        TGameCatalogue& catalogue = Game.Catalogue;
        catalogue.PersonTypes = {
            MakeCustomerType("Rosalind", kDefaultSpeed, kDefaultPatientKoef, kDefaultIconCount),
            MakeCustomerType("Tomas", 120, 80, 4)};
        catalogue.ZonePrices = {{2, 30, ""}, {3, 20, ""}, {4, 0, ""}};
        TLevel& level = Game.Run.Level;
        level.Persons = "Rosalind;Tomas";
        level.PersonIndexes = {0, 1};
        level.WishWeights = TIntegers(kWishWeightCount, 1);
        level.LevelTime = 180;
        level.Goal = 400;
        level.ExGoal = 700;
        level.SpawnInterval = kSpawnInterval;
        level.EnterGap = 1500;
        level.PGarbage = 20;
        level.PersDelay = kDefaultPersDelay;
        Game.Shell.GameState = TGameState::GamePlay;
    }

    TPlay Play() { return TPlay{Game, Host}; }

    // The names of the instances in the effect list, in order; none for a list that is not there.
    std::vector<std::string> EffectNames(const std::string& List) const {
        std::vector<std::string> names;
        const auto list = Host.EffectLists.find(List);
        if (list != Host.EffectLists.end())
            for (const TFakeEffect& effect : list->second) names.push_back(effect.Name);
        return names;
    }

    // Count customers, walking, served and waiting in turn, their ticks drawn from the seeded
    // generator within a minute before Now (at least 1, so that every stamp is armed).
    void AddCustomers(std::size_t Count, TTick Now) {
        for (std::size_t i = 0; i < Count; ++i) {
            const TTick tick = std::max<TTick>(1, Now - static_cast<TTick>(RandomBelow(60000)));
            switch (i % 3) {
                case 0:
                    Game.People.Persons.push_back(MakeWalker(tick));
                    break;
                case 1:
                    Game.People.Persons.push_back(MakeServed(tick));
                    break;
                default:
                    Game.People.Persons.push_back(MakeWaiting(tick));
                    break;
            }
        }
    }

    TRandSeedScope Seed{kShopSeed};
    TGame Game;
    TFakeGameHost Host;
};

}  // namespace zel::testing
