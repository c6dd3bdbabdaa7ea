#pragma once
// The run-time text and number routines that widgets and scripts use on texts they hold (apart
// from the conversions of published properties, which have their own stricter rules), and the
// clamping 1-based copy, delete and insert of the widgets' text walks. The UTF-8 and UTF-16
// conversions live in the lowest layer and are offered here too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ZelUtf.h"

namespace zel {

// An optional "+" or "-", then decimal digits within the signed 32-bit range, or "$" and one to
// eight hexadecimal digits taken as a 32-bit pattern (negated after a "-"). Nothing else: no
// blanks, no other characters, no empty text.
std::optional<std::int32_t> TryStrToInt(std::string_view Text);
// The same; EZelError naming the text for one that is not a number.
std::int32_t StrToInt(std::string_view Text);

// "true" or "false" in any case, or a number by TryStrToInt (any value but 0 is true).
std::optional<bool> TryStrToBool(std::string_view Text);
// The same; EZelError naming the text for anything else.
bool StrToBool(std::string_view Text);

// 1-based text walks that never fail: positions and counts are clamped to the text.

// Up to Count characters from position Index; an Index below 1 counts from 1, a Count below 1 or
// an Index past the end gives the empty text.
template <class Str>
Str CopyText(const Str& Text, std::int64_t Index, std::int64_t Count) {
    if (Index < 1) Index = 1;
    const auto size = static_cast<std::int64_t>(Text.size());
    if (Count < 1 || Index > size) return Str();
    if (Count > size - Index + 1) Count = size - Index + 1;
    return Text.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

// Removes up to Count characters from position Index; an Index outside 1 to the length or a Count
// below 1 removes nothing.
template <class Str>
void DeleteText(Str& Text, std::int64_t Index, std::int64_t Count) {
    const auto size = static_cast<std::int64_t>(Text.size());
    if (Index < 1 || Index > size || Count < 1) return;
    if (Count > size - Index + 1) Count = size - Index + 1;
    Text.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

// Puts Piece before position Index; an Index below 1 inserts at the front, one past the end
// appends.
template <class Str>
void InsertText(const Str& Piece, Str& Text, std::int64_t Index) {
    const auto size = static_cast<std::int64_t>(Text.size());
    if (Index < 1) Index = 1;
    if (Index > size + 1) Index = size + 1;
    Text.insert(static_cast<std::size_t>(Index - 1), Piece);
}

}  // namespace zel
