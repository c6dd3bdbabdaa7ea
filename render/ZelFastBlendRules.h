#pragma once
// The per-byte rules of the processor's blend arithmetic, shared by the plain row loops and by the
// one-at-a-time bytes at the end of the vector rows. Internal to the fast blend loops.
#include <algorithm>
#include <cstdint>

#include "render/ZelFastBlend.h"

namespace zel::fastblend {

// x blended over d with weight w (0 to 256): d + floor((x - d) * w / 256). The shift of a negative
// int is arithmetic, so it rounds toward minus infinity.
inline unsigned Mix(unsigned x, unsigned d, unsigned w) {
    return static_cast<unsigned>(static_cast<int>(d) +
                                 ((static_cast<int>(x) - static_cast<int>(d)) * static_cast<int>(w) >> 8));
}

// x added to d with weight w, saturating: min(255, d + (x * w >> 8)).
inline unsigned AddSat(unsigned x, unsigned d, unsigned w) { return std::min(255u, d + ((x * w) >> 8)); }

// The weight of a byte of alpha a under the global alpha G: (G * a) >> 8.
inline unsigned Scaled(unsigned G, unsigned a) { return (G * a) >> 8; }

// One colour byte at an integer position: source s with alpha a over d; c is its channel's tint.
template <TBlendMode M, bool Add>
inline std::uint8_t Byte(unsigned s, unsigned a, unsigned d, unsigned c, const TFastParams& p) {
    // The tint moves the source toward c with the tint strength, in the same form as a blend.
    const unsigned x = M == TBlendMode::Tinted ? Mix(c, s, p.T) : s;
    const unsigned w = M == TBlendMode::SourceAlpha ? a : Scaled(p.G, a);
    return static_cast<std::uint8_t>(Add ? AddSat(x, d, w) : Mix(x, d, w));
}

// One colour byte at a sub-pixel position from the weighted colour L and weighted alpha K.
template <TBlendMode M, bool Add>
inline std::uint8_t RealByte(unsigned L, unsigned K, unsigned d, unsigned c, const TFastParams& p) {
    const unsigned x = M == TBlendMode::Tinted ? Mix(c, L, p.T) : L;
    const unsigned w = M == TBlendMode::SourceAlpha ? K : Scaled(p.G, K);
    return static_cast<std::uint8_t>(Add ? AddSat(x, d, w) : Mix(x, d, w));
}

// The bytes after the last whole group of an integer row, from byte `from` on: a byte whose alpha
// is 0 is left alone, every other one takes the per-byte rule (an opaque byte is not copied).
template <TBlendMode M, bool Add>
inline void RowTail(const TFastRow& r, std::size_t from, const TFastParams& p) {
    for (std::size_t k = from; k < r.Bytes; ++k) {
        if (r.Alpha[k] == 0) continue;
        r.Dest[k] = Byte<M, Add>(r.Src[k], r.Alpha[k], r.Dest[k], p.TintPattern[k % 3], p);
    }
}

// The bytes after the last whole group of a sub-pixel row: left alone where the alpha of the
// top-left sample is 0, whatever the other three samples hold.
template <TBlendMode M, bool Add>
inline void RealTail(const TFastRealRow& r, std::size_t from, const TFastParams& p) {
    for (std::size_t k = from; k < r.Bytes; ++k) {
        if (r.Alpha[k] == 0) continue;
        const unsigned L = Bilinear(r.Src, r.SrcBelow, k, p.W), K = Bilinear(r.Alpha, r.AlphaBelow, k, p.W);
        r.Dest[k] = RealByte<M, Add>(L, K, r.Dest[k], p.TintPattern[k % 3], p);
    }
}

// The vector loops, each in its own translation unit.
const TFastKernels& SSE2Kernels();
const TFastKernels& AVX2Kernels();

}  // namespace zel::fastblend
