#pragma once
// What the drawing routines of customers and stations share: how they draw and the questions
// they ask of a customer's station.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ZelNumbers.h"
#include "game/play/Game.h"

namespace zel {

inline constexpr std::uint8_t kOpaque = 255;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// The white tint of what the mouse can act on.
inline constexpr std::uint8_t kHighlight = 100;
// The time limit of an effect list that draws every instance (the largest unsigned value).
inline constexpr TTick kAllInstances = -1;
// The heart pictures in the order of the day's HeartSizes, which the level start measures.
inline constexpr std::size_t kHeartEmptyIndex = 0;
inline constexpr std::size_t kHeartFullIndex = 1;
inline const std::string kHeartEmpty = "HeartEmpty.png";
inline const std::string kHeartFull = "HeartFull.png";
inline const std::array<std::string, kHeartPictureCount> kHeartPictures{kHeartEmpty, kHeartFull,
                                                                        "HeartHalf.png", "HeartBigPlus.png"};

// The kind of the zone the customer walks to or stands at; ztNone when there is none.
inline tZoneTypes TargetZoneType(const TGame& Game, const tPerson& Person) {
    const std::int32_t zone = Game.GetZoneByID(Person.TargetZone);
    return zone < 0 ? ztNone : Game.CurrentZones()[static_cast<std::size_t>(zone)].ZoneType;
}

// A point as the effects' path scripts write it: "(X,Y)".
inline std::string PathPoint(TPoint P) { return "(" + IntToStr(P.X) + "," + IntToStr(P.Y) + ")"; }

// A customer served at a station of these kinds shows no hearts.
inline bool StationHidesHearts(tZoneTypes Type) {
    switch (Type) {
        case ztKabinka:
        case ztFootWears:
        case ztHat:
        case ztMakeUp:
        case ztFoto:
        case ztGlove:
        case ztBiju:
        case ztBags:
            return true;
        default:
            return false;
    }
}

// The customer's station, or its partner's, already carries an action of the heroine's queue.
bool ZoneQueued(const TGame& Game, const tPerson& Person);
bool PartnerZoneQueued(const TGame& Game, const tPerson& Person);

}  // namespace zel
