#pragma once
// The per-byte rules of the processor's blend arithmetic, shared by the plain row loops and by the
// one-at-a-time bytes at the end of the vector rows. Internal to the fast blend loops.
#include <algorithm>
#include <cstdint>

#include "render/ZelFastBlend.h"

namespace zel::fastblend {

// X blended over D with weight W (0 to 256): D + floor((X - D) * W / 256). The shift of a negative
// int is arithmetic, so it rounds toward minus infinity.
inline unsigned Mix(unsigned X, unsigned D, unsigned W) {
    return static_cast<unsigned>(static_cast<int>(D) +
                                 ((static_cast<int>(X) - static_cast<int>(D)) * static_cast<int>(W) >> 8));
}

// X added to D with weight W, saturating: min(255, D + (X * W >> 8)).
inline unsigned AddSat(unsigned X, unsigned D, unsigned W) { return std::min(255u, D + ((X * W) >> 8)); }

// The weight of a byte of alpha A under the global alpha G: (G * A) >> 8.
inline unsigned Scaled(unsigned G, unsigned A) { return (G * A) >> 8; }

// One colour byte at an integer position: source S with alpha A over D; C is its channel's tint.
template <TBlendMode M, bool Add>
inline std::uint8_t Byte(unsigned S, unsigned A, unsigned D, unsigned C, const TFastParams& P) {
    // The tint moves the source toward C with the tint strength, in the same form as a blend.
    const unsigned x = M == TBlendMode::Tinted ? Mix(C, S, P.T) : S;
    const unsigned w = M == TBlendMode::SourceAlpha ? A : Scaled(P.G, A);
    return static_cast<std::uint8_t>(Add ? AddSat(x, D, w) : Mix(x, D, w));
}

// One colour byte at a sub-pixel position from the weighted colour L and weighted alpha K.
template <TBlendMode M, bool Add>
inline std::uint8_t RealByte(unsigned L, unsigned K, unsigned D, unsigned C, const TFastParams& P) {
    const unsigned x = M == TBlendMode::Tinted ? Mix(C, L, P.T) : L;
    const unsigned w = M == TBlendMode::SourceAlpha ? K : Scaled(P.G, K);
    return static_cast<std::uint8_t>(Add ? AddSat(x, D, w) : Mix(x, D, w));
}

// The bytes after the last whole group of an integer row, from byte `From` on: a byte whose alpha
// is 0 is left alone, every other one takes the per-byte rule (an opaque byte is not copied).
template <TBlendMode M, bool Add>
inline void RowTail(const TFastRow& Row, std::size_t From, const TFastParams& P) {
    for (std::size_t k = From; k < Row.Bytes; ++k) {
        if (Row.Alpha[k] == 0) continue;
        Row.Dest[k] = Byte<M, Add>(Row.Src[k], Row.Alpha[k], Row.Dest[k], P.TintPattern[k % 3], P);
    }
}

// The bytes after the last whole group of a sub-pixel row: left alone where the alpha of the
// top-left sample is 0, whatever the other three samples hold.
template <TBlendMode M, bool Add>
inline void RealTail(const TFastRealRow& Row, std::size_t From, const TFastParams& P) {
    for (std::size_t k = From; k < Row.Bytes; ++k) {
        if (Row.Alpha[k] == 0) continue;
        const unsigned colour = Bilinear(Row.Src, Row.SrcBelow, k, P.W),
                       alpha = Bilinear(Row.Alpha, Row.AlphaBelow, k, P.W);
        Row.Dest[k] = RealByte<M, Add>(colour, alpha, Row.Dest[k], P.TintPattern[k % 3], P);
    }
}

// The vector loops, each in its own translation unit.
const TFastKernels& SSE2Kernels();
const TFastKernels& AVX2Kernels();

}  // namespace zel::fastblend
