#pragma once
// The costume catalogue and the small tables read once at start-up: cups, zone prices, the
// ultimate mode's scripted customers, icons, roles and films.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"

namespace zel {

// ---- The costume catalogue --------------------------------------------------------------------

struct TKostumPart {
    TStrings Names;
    std::vector<TSize> Sizes;
    TPoints Pos;
};

struct TKostum {
    std::int32_t Type = 0;   // kKostumOutfit ... kKostumJewellery
    std::int32_t Scale = 0;  // per cent of the "S_" copies; 0 = none
    std::string ID;
    std::string Pers;
    TIntegers PersIndexes;
    TIntegers Shops;
    std::int32_t PartCount = 0;
    std::string ExtraItem;
    std::vector<TKostumPart> Parts;
    std::vector<TKostumPart> Parts2;
};

// ---- Small tables -----------------------------------------------------------------------------

struct TCup {
    std::string Picture;
    TSize Size{};  // of the picture, and so of its small copy
};

struct TZonePrice {
    std::int32_t ZoneID = 0;
    std::int32_t Value = 0;  // base price
    std::string ShopCaption;
};

// One scripted customer of the ultimate mode: three wish codes.
struct TUltimatePers {
    std::uint8_t Wishes[kUltimateWishes]{};
};

// Nothing fills the icon, role and film tables; lookups in them find nothing.
struct TIcon {
    std::string Name;
    std::string Picture;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t ID = 0;
};
using TIcons = std::vector<TIcon>;

struct TRole {
    std::string Name;
    std::int32_t Number = 0;
    std::string Picture;
    TSize Size{};
};
using TRoles = std::vector<TRole>;

struct TFilm {};
using TFilms = std::vector<TFilm>;

}  // namespace zel
