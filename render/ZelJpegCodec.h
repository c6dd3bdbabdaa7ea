#pragma once
// JPEG pictures to and from memory, through libjpeg. Every failure of the codec, damaged or hostile
// data included, is a false result; only a failed allocation raises (std::bad_alloc).
#include <cstdint>
#include <span>
#include <vector>

#include "render/ZelRgbPicture.h"

namespace zel {

// Colour and greyscale pictures decode to red, green and blue (grey gives red = green = blue);
// CMYK and other colour spaces, and data that the decoder finds corrupt, are refused.
bool DecodeJpeg(std::span<const std::uint8_t> Data, TRgbPicture& Picture);

// Baseline JPEG at quality 90, the codec's other settings at their defaults.
bool EncodeJpeg(const TRgbPicture& Picture, std::vector<std::uint8_t>& Out);

}  // namespace zel
