#pragma once
// The keys of a player profile that the record TPlayer keeps: one table, walked by loading (the
// profile into the record) and by saving (the record into the profile), so that both always move
// the same keys.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/play/GameRecords.h"

namespace zel {

class TZelPropertyHolder;

enum class TProfileKeyType : std::uint8_t { Integer, IntegerList, Date };

struct TProfileKey {
    std::string_view Key;
    TProfileKeyType Type = TProfileKeyType::Integer;
    // The record's field, by type: one of the three is set.
    std::int32_t TPlayer::*Integer = nullptr;
    TIntegers TPlayer::*List = nullptr;
    TDateStamp TPlayer::*Date = nullptr;
    // Loading: a list shorter than this is lengthened with zeros.
    std::size_t MinLength = 0;
    // Loading: the field takes this value whatever the profile holds (LoadedAlways is set).
    bool LoadedAlways = false;
    std::int32_t LoadedValue = 0;
};

// In the order loading reads them; the date comes last, so that a date that cannot be read
// leaves every other key read.
extern const std::array<TProfileKey, 18> kProfileKeys;

// The holder's current profile into the record, key by key (the name is not a key). A missing
// key reads as the holder gives it (-1 with its warning). Throws when the date cannot be read;
// the record's date then stays as it was.
void LoadProfileKeys(TZelPropertyHolder& Players, TPlayer& Player);
// The record into the holder's current profile; the holder is not written to its file.
void SaveProfileKeys(TZelPropertyHolder& Players, const TPlayer& Player);

}  // namespace zel
