#pragma once
// The two surfaces of the drawing fuzz targets, made from the start of the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzReader.h"
#include "render/ZelSurfaceEngine.h"

// Creates the source "S" and the destination "D", each side read below MaxSide, with alpha planes
// as bits 0 (source) and 1 (destination) of the flags byte say; the destination's alpha is 7, the
// source's alpha bytes are read. Returns the flags byte for the target's own choices.
inline std::uint8_t MakeFuzzSurfaces(zel::TZelSurfaceEngine& engine, TFuzzReader& in, int MaxSide) {
    const int ws = in.Byte() % MaxSide, hs = in.Byte() % MaxSide, wd = in.Byte() % MaxSide,
              hd = in.Byte() % MaxSide;
    const std::uint8_t flags = in.Byte();
    engine.CreateSurface("S", ws, hs, "", 0, (flags & 1) != 0, 0);
    engine.CreateSurface("D", wd, hd, "", 0, (flags & 2) != 0, 7);
    zel::TZelSurface& src = *engine.FindSurface("S");
    if (src.Alpha)
        for (std::size_t i = 0; i < src.Alpha->size(); ++i) (*src.Alpha)[i] = in.Byte();
    return flags;
}
