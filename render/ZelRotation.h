#pragma once
// Turning and scaling of pictures by inverse mapping in 16.16 fixed point, and mirroring. The
// operations themselves are members of TZelSurfaceEngine; this header holds their geometry.
#include <cstdint>
#include <optional>

#include "core/SFunctions.h"

namespace zel {

// Per-pixel steps of the inverse mapping: Round(cos(Angle) / Zoom * 2^16) and the same with sin,
// computed in extended precision, halves to even.
struct TRotoSteps {
    std::int32_t CosStep = 0;
    std::int32_t SinStep = 0;
};
TRotoSteps RotoZoomSteps(double Angle, double Zoom);

// The output square of the positioned copy of rectangle R of a SrcWidth x SrcHeight source: its
// side is the scaled diagonal of R, truncated, plus one; with Center the corner moves by half of
// what the square exceeds the whole source. None when the side does not fit in 32 bits.
struct TRotoSquare {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    std::int32_t Side = 0;
};
std::optional<TRotoSquare> RotoZoomPosSquare(std::int32_t SrcWidth, std::int32_t SrcHeight, std::int32_t X,
                                             std::int32_t Y, double Zoom, const TRect& R, bool Center);

}  // namespace zel
