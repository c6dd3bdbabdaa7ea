/*
 * Translates text attributes into enum and flag values, and finds catalogue entries and zones by
 * key. The lookups share one linear scan that returns a position in the list, not a pointer, so a
 * result fits only the list it was searched in. Zone lookups first pick the demo's or the scene's
 * list from the current game state.
 */
#include "game/play/GameRecords.h"

#include <array>
#include <utility>

#include "core/ZelLogEngine.h"
#include "game/play/Game.h"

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

// The index of the first entry whose key equals Key, -1 when none.
template <class TList, class TKey, class TField>
std::int32_t FirstIndex(const TList& List, const TKey& Key, TField Field) {
    // With duplicate keys the earliest entry wins.
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].*Field == Key) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace

// Matching is exact, including case, and the text can differ from the enum name: "Fitting" gives
// ztMakeUp.
tZoneTypes ZoneTypeFromText(std::string_view Text) {
    for (const auto& [text, type] : kZoneTypeTexts)
        if (text == Text) return type;
    return ztNone;
}

tZoneTypes ZoneTypeFromText(const std::optional<std::string_view>& Text) {
    return Text ? ZoneTypeFromText(*Text) : ztNone;
}

std::uint8_t InShopFromText(const std::optional<std::string_view>& Text) {
    // An absent attribute counts as black, while a present but unrecognised text falls through to
    // kInShopOther.
    if (!Text || *Text == kInShopBlack) return kInShopBlackValue;
    if (*Text == kInShopStars) return kInShopStarsValue;
    return kInShopOther;
}

// Edges have no direction: the pair (3, 7) joins 7 to 3 as well.
bool NodesJoined(const TPoints& Lines, std::int32_t A, std::int32_t B) {
    for (const TPoint& edge : Lines)
        if ((edge.X == A && edge.Y == B) || (edge.X == B && edge.Y == A)) return true;
    return false;
}

std::int32_t TGame::FindPersTypeByName(std::string_view ID) const {
    return FirstIndex(Catalogue.PersonTypes, ID, &TPersonType::ID);
}

std::int32_t TGame::FindKostumsTypeByName(std::string_view ID) const {
    return FirstIndex(Catalogue.Kostums, ID, &TKostum::ID);
}

std::int32_t TGame::FindIconByName(std::string_view Name) const {
    return FirstIndex(Catalogue.Icons, Name, &TIcon::Name);
}

std::int32_t TGame::FindPriceByZoneID(std::int32_t ZoneID) const {
    const std::int32_t found = FirstIndex(Catalogue.ZonePrices, ZoneID, &TZonePrice::ZoneID);
    if (found >= 0) return found;
    LogError("TGame.FindPriceByZoneID(" + std::to_string(ZoneID) + ") not found price");
    // Unlike the other lookups, a miss gives 0, which is also the first row's index; only the log
    // tells them apart.
    return 0;
}

// With zone IDs 4, 9, 12, asking for 9 gives 1; the index must be used with CurrentZones() in the
// same game state.
std::int32_t TGame::GetZoneByID(std::int32_t ID) const { return FirstIndex(CurrentZones(), ID, &TZones::ID); }

const tZonesArr& TGame::CurrentZones() const {
    return Shell.GameState == TGameState::PlayDemo ? Demo.DemoZones : Scene.Zones;
}

// Returns the list itself, so edits through it change the demo or scene zones directly.
tZonesArr& TGame::CurrentZones() {
    return Shell.GameState == TGameState::PlayDemo ? Demo.DemoZones : Scene.Zones;
}

}  // namespace zel
