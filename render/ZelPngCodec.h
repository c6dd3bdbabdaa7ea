#pragma once
// PNG pictures to and from memory, through libpng. Every failure of the codec, damaged or hostile
// data included, is a false result; only a failed allocation raises (std::bad_alloc).
#include <cstdint>
#include <span>
#include <vector>

#include "render/ZelRgbPicture.h"

namespace zel {

struct TPngPicture : TRgbPicture {
    // As stored in the file: 0 grey, 2 colour, 3 palette, 4 grey with alpha, 6 colour with alpha.
    int ColorType = 0;
    int BitDepth = 0;
    // One sample per pixel, for colour types 4 and 6 only; empty for the others (a tRNS chunk
    // gives no alpha).
    std::vector<std::uint8_t> Alpha;
};

// Palettes become colour, grey becomes red = green = blue, every sample 8 bits; interlaced pictures
// are put together; no gamma is applied.
bool DecodePng(std::span<const std::uint8_t> Data, TPngPicture& Picture);

// An 8-bit colour PNG; with alpha (one sample per pixel) of colour type 6, else of type 2.
// Default compression and filters.
bool EncodePng(const TRgbPicture& Picture, const std::uint8_t* Alpha, std::vector<std::uint8_t>& Out);

}  // namespace zel
