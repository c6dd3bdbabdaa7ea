/*
 * Moves a player's record to and from the current profile by walking one constant table. Each
 * table entry pairs a key's name with a pointer to the TPlayer member it fills, and the entry's
 * type tells which of the three member pointers to follow. Loading and saving differ only in
 * direction, except that loading also applies the entry's minimum length or fixed value. A new key
 * therefore needs one table entry and no change to either loop.
 */
#include "game/play/PlayerKeys.h"

#include <optional>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/DateStamp.h"

namespace zel {

namespace {

// The type and the matching member pointer are set together here, and the other two pointers stay
// null. Both loops follow the pointer the type names without testing it.
constexpr TProfileKey IntegerKey(std::string_view Key, std::int32_t TPlayer::*Field) {
    TProfileKey key;
    key.Key = Key;
    key.Type = TProfileKeyType::Integer;
    key.Integer = Field;
    return key;
}

constexpr TProfileKey ListKey(std::string_view Key, TIntegers TPlayer::*Field, std::size_t MinLength = 0) {
    TProfileKey key;
    key.Key = Key;
    key.Type = TProfileKeyType::IntegerList;
    key.List = Field;
    key.MinLength = MinLength;
    return key;
}

constexpr TProfileKey DateKey(std::string_view Key, TDateStamp TPlayer::*Field) {
    TProfileKey key;
    key.Key = Key;
    key.Type = TProfileKeyType::Date;
    key.Date = Field;
    return key;
}

// Saved as the record holds it; loaded as Value whatever the profile holds.
constexpr TProfileKey FixedOnLoad(TProfileKey Key, std::int32_t Value) {
    // Key is a copy, so the changed entry is returned and the one passed in stays as it was.
    Key.LoadedAlways = true;
    Key.LoadedValue = Value;
    return Key;
}

}  // namespace

// The size is part of the type and has to follow the number of entries. One entry too few would
// leave a default one at the end, an Integer key with a null member pointer that both loops would
// follow.
const std::array<TProfileKey, 18> kProfileKeys{
    IntegerKey("CurrentLevel", &TPlayer::CurrentLevel),
    IntegerKey("CurrentEpisod", &TPlayer::CurrentEpisod),
    IntegerKey("TotalCoins", &TPlayer::TotalCoins),
    IntegerKey("VipCount", &TPlayer::VipCount),
    IntegerKey("PressCount", &TPlayer::PressCount),
    IntegerKey("ParaCount", &TPlayer::ParaCount),
    IntegerKey("CurrentCoins", &TPlayer::CurrentCoins),
    IntegerKey("Discount", &TPlayer::Discount),
    IntegerKey("Discount2", &TPlayer::Discount2),
    IntegerKey("Player_id", &TPlayer::Player_id),
    IntegerKey("Loss", &TPlayer::Loss),
    ListKey("Upgrades", &TPlayer::Upgrades),
    ListKey("VitrineUpgrades", &TPlayer::VitrineUpgrades),
    ListKey("MiniGames", &TPlayer::MiniGames, kMiniGameGroups),
    ListKey("Caps", &TPlayer::Caps),
    ListKey("MG", &TPlayer::MG),
    FixedOnLoad(IntegerKey("Trays", &TPlayer::Trays), 1),
    DateKey("DataTitleSelect", &TPlayer::DataTitleSelect),
};

void LoadProfileKeys(TZelPropertyHolder& Players, TPlayer& Player) {
    for (const TProfileKey& key : kProfileKeys) {
        const std::string name(key.Key);
        switch (key.Type) {
            case TProfileKeyType::Integer:
                // A fixed key does not ask the holder at all: Trays becomes 1 even if another
                // number was saved.
                Player.*key.Integer = key.LoadedAlways ? key.LoadedValue : Players.GetInteger(name, -1);
                break;
            case TProfileKeyType::IntegerList: {
                TIntegers& list = Player.*key.List;
                list = Players.GetIntegerArray(name);
                // Lists only grow here. With a minimum of 3, a saved {2} becomes {2,0,0}, while a
                // list of four keeps all its values.
                if (list.size() < key.MinLength) list.resize(key.MinLength, 0);
                break;
            }
            case TProfileKeyType::Date: {
                std::string text = Players.GetString(name, -1);
                // An empty text takes the default date, so a profile without a date still loads; a
                // text that is present but unreadable throws below, before the field is assigned.
                if (text.empty()) text = kDefaultBonusDate;
                const std::optional<TDateStamp> date = DateStampFromText(text);
                if (!date) throw EZelError("unreadable date " + text);
                Player.*key.Date = *date;
                break;
            }
        }
    }
}

void SaveProfileKeys(TZelPropertyHolder& Players, const TPlayer& Player) {
    for (const TProfileKey& key : kProfileKeys) {
        const std::string name(key.Key);
        switch (key.Type) {
            case TProfileKeyType::Integer:
                // LoadedAlways plays no part in saving, so Trays is written with the record's own
                // value.
                Players.SetInteger(name, Player.*key.Integer, -1);
                break;
            case TProfileKeyType::IntegerList:
                Players.SetIntegerArray(name, Player.*key.List);
                break;
            case TProfileKeyType::Date:
                Players.SetString(name, DateStampToText(Player.*key.Date), -1);
                break;
        }
    }
}

}  // namespace zel
