#pragma once
// Whole-picture operations that prepare pictures: a blur of the alpha plane, a grey copy and a glow
// frame around a picture's shape. The operations are members of TZelSurfaceEngine; this header
// holds the glow's alpha ramp.
#include <array>
#include <cstdint>

namespace zel {

// Maps a blurred alpha u to the glow's alpha: 0 below Low and above High, rising from 0 at Low to
// MaxAlpha at Peak, falling back to 0 at High, each value rounded halves to even. With Low = Peak
// the entry at Low is MaxAlpha. Peak below Low or High below Peak gives the empty ramp (all 0).
std::array<std::uint8_t, 256> FrameRamp(std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                                        std::uint8_t MaxAlpha);

}  // namespace zel
