#pragma once
// The effect layer's strict number readers: text that is not a number raises the conversion error
// (EZelError) instead of reading as 0.
#include <cstdint>
#include <string_view>

namespace zel {

// The value of a number text as a Single: out-of-range values are held at the largest Single, NaN
// becomes 0.
float ToSingle(double V);
// A decimal number with "." as separator, blanks at both ends allowed, as a Single (out-of-range
// values held at the largest Single). Raises "'Text' is not a valid floating point value".
float StrToSingle(std::string_view Text);
// A whole decimal number with an optional sign, blanks at both ends allowed. Raises
// "'Text' is not a valid integer value".
std::int32_t StrToInt32(std::string_view Text);
// Rounds halves to even and holds the result within 0 to 2^32 − 1; NaN gives 0.
std::uint32_t RoundToUInt32(double V);

}  // namespace zel
