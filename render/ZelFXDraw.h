#pragma once
// Drawing particle effects onto surfaces. The drawing routine itself, DrawEffectToSurface, is a
// member of TZelSurfaceEngine; this header holds the geometry it works out per particle.
#include <cstdint>
#include <optional>

#include "core/SFunctions.h"

namespace zel {

// The source rectangle of one animation frame and the half sizes that centre it on the particle.
struct TParticleFrame {
    // Absent: the whole picture.
    std::optional<TRect> Rect;
    // The size of one frame cell (the whole picture without frames).
    std::int32_t CellW = 0;
    std::int32_t CellH = 0;
    std::int32_t HalfW = 0;
    std::int32_t HalfH = 0;
};

// Frame Frame of a Width x Height picture holding FrameCount frames. Without FramePerLine the frames
// stand side by side in one row; with it they fill rows of FramePerLine cells, each rectangle leaving
// out its cell's last column and row. A FramePerLine below 1 counts as absent.
TParticleFrame ParticleFrame(std::int32_t Width, std::int32_t Height, std::uint32_t FrameCount,
                             std::int32_t Frame, std::optional<std::int32_t> FramePerLine);

// The square a turned or scaled particle is rendered into: Side pixels, D its unrounded size.
struct TParticleSquare {
    std::int64_t Side = 0;
    double D = 0;
};

// For a whole picture (Frames false) the side is made odd when Scale is below 1 and even otherwise;
// for frames it is the scaled diagonal of the cell, truncated, plus one.
TParticleSquare ParticleSquare(std::int32_t CellW, std::int32_t CellH, double Scale, bool Frames);

}  // namespace zel
