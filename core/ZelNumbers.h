#pragma once
// Locale-free number text and the system's rounding rules.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// Rounds to the nearest integer, halves to even (the default rounding mode).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// Float to 32-bit integer by truncation, saturating at the limits; NaN gives 0.
std::int32_t SaturatingToInt32(double v);
std::int64_t SaturatingToInt64(double v);
// Rounds halves to even, then saturates.
inline std::int32_t RoundToInt32(double v) { return SaturatingToInt32(RoundHalfEven(v)); }
// A 64-bit integer held at the 32-bit limits.
constexpr std::int32_t ClampToInt32(std::int64_t v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
}

std::string IntToStr(std::int64_t v);
std::string UIntToStr(std::uint64_t v);

// Whole decimal text with an optional sign ("+" or "-"), nothing else, in range: the value.
std::optional<std::int32_t> ParseInt32(std::string_view s);
std::optional<std::int64_t> ParseInt64(std::string_view s);
std::optional<std::uint32_t> ParseUInt32(std::string_view s);

// Decimal float: optional sign, digits, optional "." fraction, optional exponent; "." whatever the
// locale. No blanks, no ",", no "inf"/"nan". At least one digit before or after the ".".
std::optional<double> ParseFloat(std::string_view s);

// Fixed notation with the given decimals and "." as separator; a negative zero is written unsigned.
std::string FloatToStrFixed(double v, int decimals);
// Shortest text that reads back to the same double.
std::string FloatToStr(double v);

// Removes characters of code 32 or less at both ends. Inline: the XML reader trims every name.
inline std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

}  // namespace zel
