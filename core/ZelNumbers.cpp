/*
 * Turns doubles into saturated integers and converts numbers to and from text with std::to_chars
 * and std::from_chars, which ignore the locale. The integer parsers share one template that takes
 * the whole text or nothing, while the float parser checks the grammar by hand before it converts.
 * No state is kept, and a refused text comes back as an empty optional.
 */
#include "core/ZelNumbers.h"

#include <charconv>
#include <limits>

namespace zel {

std::int32_t SaturatingToInt32(double v) {
    if (std::isnan(v)) return 0;
    // The range is tested before the cast, since casting a double that does not fit is undefined.
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int64_t SaturatingToInt64(double v) {
    if (std::isnan(v)) return 0;
    // The literal has no exact double and becomes 2^63, so this catches just the values that do
    // not fit; the next double below is 2^63 - 1024, which does.
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::string IntToStr(std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string UIntToStr(std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view s) {
    // from_chars takes "-" but no "+", so the plus is dropped here; without the second test "+-5"
    // would be read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view s) { return ParseWhole<std::int32_t>(s); }
std::optional<std::int64_t> ParseInt64(std::string_view s) { return ParseWhole<std::int64_t>(s); }
std::optional<std::uint32_t> ParseUInt32(std::string_view s) {
    if (!s.empty() && s.front() == '-') return std::nullopt;
    return ParseWhole<std::uint32_t>(s);
}

std::optional<double> ParseFloat(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t body = i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // from_chars would also take "inf" and "nan"; asking for a digit keeps them out, along with a
    // lone "." or sign.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t expDigits = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j == expDigits) return std::nullopt;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    // from_chars takes no leading "+"; the sign is applied here.
    const bool negative = body > 0 && s[0] == '-';
    double value = 0;
    auto r = std::from_chars(s.data() + body, s.data() + s.size(), value, std::chars_format::general);
    if (r.ptr != s.data() + s.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is refused.
        bool anyNonZero = false;
        for (std::size_t k = body; k < s.size() && s[k] != 'e' && s[k] != 'E'; ++k)
            if (s[k] >= '1' && s[k] <= '9') anyNonZero = true;
        if (anyNonZero && value != 0) return std::nullopt;
        value = 0;
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FloatToStrFixed(double v, int decimals) {
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string out(buf, r.ptr);
    // "-0.000000" is written without its sign.
    if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

// Unlike in FloatToStrFixed, infinities and NaN are not replaced by 0, and ParseFloat refuses the
// text they give.
std::string FloatToStr(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace zel
