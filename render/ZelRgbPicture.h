#pragma once
// A decoded or to-be-encoded picture of 8-bit red, green and blue samples, and the size limits of
// pictures that come from outside.
#include <cstdint>
#include <vector>

namespace zel {

struct TRgbPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Width * Height * 3 bytes, rows top to bottom, red, green, blue.
    std::vector<std::uint8_t> Rgb;
};

// Decoders refuse a picture larger than this before they allocate anything for it.
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

constexpr bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace zel
