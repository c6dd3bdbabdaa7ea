#pragma once
// The processor's byte shuffles for the presentation's conversion of 24-bit red, green, blue
// pixels: to 32-bit words (r << 16) | (g << 8) | b with a top byte of 0, and to 16-bit words through
// the shifts and bit counts of a channel layout. Each function converts the first pixels of a row
// and returns how many it converted, 0 on a processor without SSSE3; the caller's own loop
// converts the rest with the same rule.
#include <cstddef>
#include <cstdint>

namespace zel {

struct TZelChannelLayout;

// Pixels pixels of 3 bytes at Rgb into little-endian 32-bit words at Out; a multiple of 4 of them.
std::size_t FastRGBToXRGB(const std::uint8_t* Rgb, std::uint8_t* Out, std::size_t Pixels);

// Into little-endian 16-bit words ((r >> (8 - RBits)) << RShift) + ((g >> (8 - GBits)) << GShift) +
// ((b >> (8 - BBits)) << BShift), cut to 16 bits; a multiple of 8 of them. Layouts with a bit count
// above 8 or a shift above 15 are left to the caller.
std::size_t FastRGBTo16(const std::uint8_t* Rgb, std::uint8_t* Out, std::size_t Pixels,
                        const TZelChannelLayout& Layout);

}  // namespace zel
