#pragma once
// The vector loops of the bilinear rotation, shared between the rotation loop and the files built
// for newer processors. A run is a stretch of one output row whose four samples all lie inside the
// source; the loops give the same bytes as the plain pixel rule.
#include <cstdint>

namespace zel::rotation {

// One output row: the planes, the source byte offset of area pixel (0, 0), the destination byte
// offset of the row's first pixel, and the mapping (u, v) of that pixel with its per-pixel steps.
struct TBilinearRow {
    const std::uint8_t* Src = nullptr;
    const std::uint8_t* SrcAlpha = nullptr;  // null: every sample opaque
    std::uint8_t* Dest = nullptr;
    std::uint8_t* DestAlpha = nullptr;  // written only when copying, and only if there is one
    std::int64_t SrcRow = 0, SrcSize = 0, SrcBase = 0, DestOff = 0;
    std::uint32_t U0 = 0, V0 = 0, CosStep = 0, SinStep = 0;
};

// Draws pixels From, From + 4, ... of the row four at a time while four remain before To, and
// returns the first pixel not drawn. Copy stores colour and alpha; otherwise the samples blend onto
// the destination, an opaque one stored as it is when Opaque255. It may stop early, where a load
// would reach past the source; the caller draws the rest.
using TBilinearRunFn = std::int64_t (*)(const TBilinearRow& Row, std::int64_t From, std::int64_t To);

// The AVX2 loop for Copy and Opaque255; null where this build has none.
TBilinearRunFn BilinearRunAVX2(bool Copy, bool Opaque255);

// How many pixels ahead of the bilinear walk its source samples are fetched.
constexpr std::uint32_t kPrefetchAhead = 24;

}  // namespace zel::rotation
