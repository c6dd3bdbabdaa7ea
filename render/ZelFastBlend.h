#pragma once
// The processor's blend arithmetic, which the blits run when the processor reports MMX (and, for
// the source-alpha sub-pixel blend, SSE2). A row is a sequence of 3 x width colour bytes walked in
// step with the same bytes of the alpha plane, so each colour byte has its own alpha copy. The row
// is taken in groups of 8 bytes from its first byte (16 for the source-alpha sub-pixel blend of an
// SSE2 processor): a group whose alpha bytes are all 0 is left alone, one whose alpha bytes are all
// 255 is copied (or added in full) by the source-alpha blends, every other byte is blended as
// d + floor((x - d) * a / 256), with weights a and 256 - a where the reference uses a and 255 - a.
// The bytes after the last whole group are done one at a time. The results differ from the
// reference blends (ZelBlend.h) by design; every kind of code here gives the same bytes.
#include <cstddef>
#include <cstdint>

#include "render/ZelBlend.h"

namespace zel {

// The code that runs the processor's arithmetic: plain C++, or vector code of the processor.
enum class TFastCode : std::uint8_t { Plain, SSE2, AVX2 };

// Whether this processor runs that code.
bool FastCodeAvailable(TFastCode Code);
// The fastest vector code this processor runs.
TFastCode BestFastCode();

// The values of one call, made once per call.
struct TFastParams {
    unsigned G = 255;  // global alpha
    unsigned T = 0;    // tint strength
    // Byte k holds the tint byte of channel k mod 3, so that a vector of bytes that starts at a row
    // offset leaving p when divided by 3 reads its tint bytes from TintPattern + p.
    alignas(32) std::uint8_t TintPattern[48] = {};
    TRealWeights W;
};

TFastParams MakeFastParams(const TBlendArgs& Args, const TRealWeights& Weights = {});

// One row of an integer-position blend: Bytes colour bytes of the source, their alpha bytes and the
// destination bytes they meet.
struct TFastRow {
    const std::uint8_t* Src = nullptr;
    const std::uint8_t* Alpha = nullptr;
    std::uint8_t* Dest = nullptr;
    std::size_t Bytes = 0;
};

// One row of a sub-pixel blend: byte k is made from byte k and byte k + 3 of the source row and of
// the row below it, with the alpha bytes at the same positions.
struct TFastRealRow {
    const std::uint8_t* Src = nullptr;
    const std::uint8_t* SrcBelow = nullptr;
    const std::uint8_t* Alpha = nullptr;
    const std::uint8_t* AlphaBelow = nullptr;
    std::uint8_t* Dest = nullptr;
    std::size_t Bytes = 0;
};

// One row of the 3 x 3 shader filter: for every byte k < Bytes (a multiple of 8),
// Out[k] = min(255, (sum of Weights[j * PlaneBytes + k] * C_j[k] over j = 0 .. 8 + 254) >> 8), where
// C_j is the destination row of neighbour j: Centre + (j div 3 - 1) * RowBytes + (j mod 3 - 1) * 3.
struct TFastShaderRow {
    const std::uint8_t* Weights = nullptr;
    std::size_t PlaneBytes = 0;
    const std::uint8_t* Centre = nullptr;
    std::size_t RowBytes = 0;
    std::uint8_t* Out = nullptr;
    std::size_t Bytes = 0;
};

using TFastRowFn = void (*)(const TFastRow&, const TFastParams&);
// GroupBytes is 8 or 16.
using TFastRealRowFn = void (*)(const TFastRealRow&, std::size_t GroupBytes, const TFastParams&);
using TFastShaderRowFn = void (*)(const TFastShaderRow&);

// The row loops of one kind of code, by blend mode and by Add (additive rather than blended).
// The plain code has no shader row: the shader filter's own loop is its plain form.
struct TFastKernels {
    TFastRowFn Row[3][2] = {};
    TFastRealRowFn Real[3][2] = {};
    TFastShaderRowFn Shader = nullptr;

    TFastRowFn RowOf(TBlendMode Mode, bool Add) const { return Row[static_cast<int>(Mode)][Add ? 1 : 0]; }
    TFastRealRowFn RealOf(TBlendMode Mode, bool Add) const {
        return Real[static_cast<int>(Mode)][Add ? 1 : 0];
    }
};

// The loops of a kind of code; null when this processor does not run it.
const TFastKernels* FastKernels(TFastCode Code);

// A whole clipped integer-position blit in the processor's arithmetic (groups of 8 bytes). A
// source without alpha plane blends as opaque.
void FastBlendRows(TFastCode Code, TBlendMode Mode, bool Add, const TBlitRows& Rows, const TBlendArgs& Args);

// A whole clipped sub-pixel blit (rows as for BlendRealRows), row by row, in groups of GroupBytes.
void FastBlendRealRows(TFastCode Code, std::size_t GroupBytes, TBlendMode Mode, bool Add,
                       const TBlitRows& Rows, const TRealWeights& Weights, const TBlendArgs& Args);

// The code of the shader filter's rows: vector code when the processor reports MMX and the engine's
// switch allows it, none (the filter's own plain loop) otherwise.
const TFastKernels* FastShaderKernels(bool HasMMX, TBlendPath Path);

}  // namespace zel
