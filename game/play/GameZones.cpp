// The zone kinds' texts and the walk graphs' edges.
#include "game/play/GameZones.h"

#include <array>
#include <utility>

namespace zel {

namespace {

// The "Type" texts of the zone kinds that have one.
constexpr std::array<std::pair<std::string_view, tZoneTypes>, 22> kZoneTypeTexts{{
    {"Begin", ztBegin},     {"Kabinka", ztKabinka},     {"FootWears", ztFootWears},
    {"Hat", ztHat},         {"Fitting", ztMakeUp},      {"Foto", ztFoto},
    {"OutSide", ztOutSide}, {"OutSideIn", ztOutSideIn}, {"InSideOut", ztInSideOut},
    {"Kassa", ztKassa},     {"Picture", ztPicture},     {"Lift", ztLift},
    {"Glass", ztGlass},     {"Glove", ztGlove},         {"Biju", ztBiju},
    {"Bag", ztBags},        {"NoPlase", ztNoPlase},     {"Preview", ztPreview},
    {"Kamera", ztKamera},   {"Vedro", ztVedro},         {"Burger", ztBurger},
    {"Rell", ztRell},
}};

}  // namespace

tZoneTypes ZoneTypeFromText(std::string_view Text) {
    // A plain scan of the table's 22 rows; each text occurs once, so the order of the rows does
    // not matter. The text and the enum name can differ: "Fitting" gives ztMakeUp.
    for (const auto& [text, type] : kZoneTypeTexts)
        if (text == Text) return type;
    return ztNone;
}

std::string_view ZoneTypeText(tZoneTypes Type) {
    for (const auto& [text, type] : kZoneTypeTexts)
        if (type == Type) return text;
    return {};
}

tZoneTypes ZoneTypeFromText(const std::optional<std::string_view>& Text) {
    return Text ? ZoneTypeFromText(*Text) : ztNone;
}

std::uint8_t InShopFromText(const std::optional<std::string_view>& Text) {
    // The missing attribute is tested first, so the optional is not read while empty.
    if (!Text || *Text == kInShopBlack) return kInShopBlackValue;
    if (*Text == kInShopStars) return kInShopStarsValue;
    return kInShopOther;
}

std::int32_t FirstZoneOfType(const tZonesArr& Zones, tZoneTypes Type) {
    for (std::size_t i = 0; i < Zones.size(); ++i)
        if (Zones[i].ZoneType == Type) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t LastZoneOfType(const tZonesArr& Zones, tZoneTypes Type) {
    // The index is tested before it is lowered, which keeps the unsigned counter from wrapping:
    // three zones are visited as 2, 1, 0, and an empty list goes straight to -1.
    for (std::size_t i = Zones.size(); i-- > 0;)
        if (Zones[i].ZoneType == Type) return static_cast<std::int32_t>(i);
    return -1;
}

bool NodesJoined(const TWalkGraph& Graph, std::int32_t A, std::int32_t B) {
    // X and Y of an edge are node indexes here, not coordinates.
    for (const TPoint& edge : Graph.Lines)
        if ((edge.X == A && edge.Y == B) || (edge.X == B && edge.Y == A)) return true;
    return false;
}

TPoint ShiftedStationNode(const TZones& Zone) {
    // Y grows downwards, so adding the height reaches the bottom edge. The half width is an
    // integer: a picture at X 200, 101 wide, with a shift of 5 gives 200 + 50 + 5 = 255.
    return TPoint{Zone.PosPicture.X + Zone.PictureSize.Width / 2 + Zone.PosPersShift.X,
                  Zone.PosPicture.Y + Zone.PictureSize.Height + Zone.PosPersShift.Y};
}

}  // namespace zel
