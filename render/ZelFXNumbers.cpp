/*
 * Converts text and doubles to the effect layer's Single and 32-bit values, throwing on unreadable
 * text and holding numbers that are too large at the nearest limit.
 */
#include "render/ZelFXNumbers.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"

namespace zel {

float ToSingle(double V) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // NaN must be caught first: both comparisons below are false for it, and it would reach the
    // final cast.
    if (std::isnan(V)) return 0;
    if (V > kMax) return static_cast<float>(kMax);
    if (V < -kMax) return static_cast<float>(-kMax);
    return static_cast<float>(V);
}

float StrToSingle(std::string_view Text) {
    const std::optional<double> value = ParseFloat(TrimBlanks(Text));
    if (!value) throw EZelError("'" + std::string(Text) + "' is not a valid floating point value");
    return ToSingle(*value);
}

std::int32_t StrToInt32(std::string_view Text) {
    const std::optional<std::int32_t> value = ParseInt32(TrimBlanks(Text));
    if (!value) throw EZelError("'" + std::string(Text) + "' is not a valid integer value");
    return *value;
}

std::uint32_t RoundToUInt32(double V) {
    const double r = RoundHalfEven(V);
    // Written as a negation so that NaN lands here together with zero and negatives; "r <= 0"
    // would let it through.
    if (!(r > 0)) return 0;
    if (r >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(r);
}

}  // namespace zel
