#include "render/ZelBlend.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/ZelFastBlend.h"

namespace zel {

TBlendMode ChooseBlendMode(std::uint8_t Alpha, std::uint8_t ColorAlpha) {
    if (ColorAlpha != 0) return TBlendMode::Tinted;
    return Alpha == 255 ? TBlendMode::SourceAlpha : TBlendMode::GlobalAlpha;
}

TBlendArithmetic ChooseBlendArithmetic(TBlendFamily Family, TBlendMode Mode, bool HasMMX, bool HasSSE2,
                                       TBlendPath Path) {
    if (Path == TBlendPath::Reference) return TBlendArithmetic::Reference;
    if (Family == TBlendFamily::DrawReal && Mode == TBlendMode::SourceAlpha && HasSSE2)
        return TBlendArithmetic::SSE2;
    return HasMMX ? TBlendArithmetic::MMX : TBlendArithmetic::Reference;
}

TBlendArgs MakeBlendArgs(std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha) {
    TBlendArgs args;
    args.Alpha = Alpha;
    args.ColorAlpha = ColorAlpha;
    for (int c = 0; c < 3; ++c) args.Tint[c] = static_cast<std::uint8_t>(Color >> (8 * c));
    return args;
}

TRealWeights MakeRealWeights(double Fx, double Fy) {
    // Each product is taken as 255 x u, then times v, and cut to its integer part.
    const auto weight = [](double u, double v) { return static_cast<std::uint32_t>(255.0 * u * v); };
    return {weight(Fx, Fy), weight(1.0 - Fx, Fy), weight(Fx, 1.0 - Fy), weight(1.0 - Fx, 1.0 - Fy)};
}

namespace {

// The reference loops work byte by byte on rows of 3 x width bytes, so that every colour byte meets
// its pixel's alpha at its own position. The rules take one alpha per pixel, the first of its three
// alpha bytes: where a pixel's three bytes agree (as they do in every picture the engine makes) the
// alpha plane is read as it is, elsewhere the first byte is first spread over the three. Every
// product of two bytes is shifted right by 8 and every sum stays below 65536, so 16-bit vector lanes
// hold them exactly and the vector loops give the bytes the plain ones give.

// The arguments of a call as the byte rules use them, made once per call.
struct TRule {
    unsigned G = 255;            // global alpha
    unsigned NotT = 255;         // 255 - tint strength
    unsigned CT[3] = {0, 0, 0};  // tint byte times tint strength, per channel
#if defined(__SSE2__)
    // The same in 16-bit lanes; VCTLo[p] and VCTHi[p] hold the tint products of the 16 bytes of a
    // chunk that starts at a row offset leaving p when divided by 3.
    __m128i VG, VNotT, VCTLo[3], VCTHi[3];
#endif

    explicit TRule(const TBlendArgs& a) : G(a.Alpha), NotT(255u - a.ColorAlpha) {
        for (int c = 0; c < 3; ++c) CT[c] = unsigned{a.Tint[c]} * a.ColorAlpha;
#if defined(__SSE2__)
        VG = _mm_set1_epi16(static_cast<short>(G));
        VNotT = _mm_set1_epi16(static_cast<short>(NotT));
        for (int p = 0; p < 3; ++p) {
            alignas(16) std::uint16_t lanes[16];
            for (int j = 0; j < 16; ++j) lanes[j] = static_cast<std::uint16_t>(CT[(p + j) % 3]);
            VCTLo[p] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
            VCTHi[p] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 8));
        }
#endif
    }
};

template <TBlendMode M>
unsigned Tinted(unsigned s, unsigned ct, const TRule& r) {
    if constexpr (M == TBlendMode::Tinted) return (s * r.NotT + ct) >> 8;
    return s;
}

// One colour byte at an integer position: s over d with the pixel's alpha e.
template <TBlendMode M, bool Add>
std::uint8_t BlendByte(unsigned s, unsigned e, unsigned d, unsigned ct, const TRule& r) {
    if (e == 0) return static_cast<std::uint8_t>(d);
    if constexpr (M == TBlendMode::SourceAlpha && !Add) {
        if (e == 255) return static_cast<std::uint8_t>(s);
    }
    const unsigned k = M == TBlendMode::SourceAlpha ? e : (r.G * e) >> 8;
    // The global-alpha blend goes on with a weight of 0 and darkens by one step.
    if constexpr (Add || M == TBlendMode::Tinted) {
        if (k == 0) return static_cast<std::uint8_t>(d);
    }
    const unsigned x = Tinted<M>(s, ct, r);
    if constexpr (Add) return static_cast<std::uint8_t>(std::min(255u, d + ((x * k) >> 8)));
    if constexpr (M == TBlendMode::Tinted) return static_cast<std::uint8_t>((x * k + (255u - k) * d) >> 8);
    return static_cast<std::uint8_t>(((x * k) >> 8) + ((d * (255u - k)) >> 8));
}

// One colour byte at a sub-pixel position: the weighted sums l of the colour and K of the alpha.
template <TBlendMode M, bool Add>
std::uint8_t RealByte(unsigned l, unsigned K, unsigned d, unsigned ct, const TRule& r) {
    if (K == 0) return static_cast<std::uint8_t>(d);
    const unsigned k = M == TBlendMode::SourceAlpha ? K : (r.G * K) >> 8;
    const unsigned x = Tinted<M>(l, ct, r);
    if constexpr (Add) return static_cast<std::uint8_t>(std::min(255u, d + ((x * k) >> 8)));
    return static_cast<std::uint8_t>((x * k + (255u - k) * d) >> 8);
}

#if defined(__SSE2__)

// The vector helpers are forced inline: a call per 16 bytes would cost more than their work.

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bit j set when byte j of a 16-byte chunk at byte (16 x chunk) of a pixel-aligned block of 48 bytes
// must equal the byte after it: the first and second byte of every pixel.
constexpr int SameAsNextMask(int chunk) {
    int m = 0;
    for (int j = 0; j < 16; ++j)
        if ((16 * chunk + j) % 3 != 2) m |= 1 << j;
    return m;
}

template <int Chunk>
[[gnu::always_inline]] inline bool SameAsNext(__m128i v, __m128i next) {
    constexpr int need = SameAsNextMask(Chunk);
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, next)) & need) == need;
}

// True when the three alpha bytes of each of the 16 pixels in v0, v1, v2 agree.
[[gnu::always_inline]] inline bool CopiesEqual(__m128i v0, __m128i v1, __m128i v2) {
    const __m128i n0 = _mm_or_si128(_mm_srli_si128(v0, 1), _mm_slli_si128(v1, 15));
    const __m128i n1 = _mm_or_si128(_mm_srli_si128(v1, 1), _mm_slli_si128(v2, 15));
    const __m128i n2 = _mm_srli_si128(v2, 1);
    return SameAsNext<0>(v0, n0) && SameAsNext<1>(v1, n1) && SameAsNext<2>(v2, n2);
}

#endif

// E[3i .. 3i + 2] := A[3i] for the first count pixels. Blocks of 16 pixels whose three alpha bytes
// agree everywhere, as every loaded picture's do, are copied whole.
void SpreadAlpha(const std::uint8_t* A, std::uint8_t* E, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        const std::uint8_t* a = A + 3 * i;
        if (CopiesEqual(Load(a), Load(a + 16), Load(a + 32))) {
            std::memcpy(E + 3 * i, a, 48);
            continue;
        }
        for (std::size_t p = i; p < i + 16; ++p) std::memset(E + 3 * p, A[3 * p], 3);
    }
#endif
    for (; i < count; ++i) std::memset(E + 3 * i, A[3 * i], 3);
}

#if defined(__SSE2__)

inline __m128i Mul8(__m128i a, __m128i b) { return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8); }
inline __m128i Lo(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}
inline bool All(__m128i v, __m128i value) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, value)) == 0xFFFF; }

template <TBlendMode M>
[[gnu::always_inline]] inline __m128i TintedLanes(__m128i s, __m128i ct, const TRule& r) {
    if constexpr (M == TBlendMode::Tinted)
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, r.VNotT), ct), 8);
    return s;
}

// Eight bytes in 16-bit lanes. With Add, the amount to add; otherwise the blended value. Joint is
// the one-sum form (x k + (255 - k) d) >> 8, else each product is shifted on its own.
template <TBlendMode M, bool Add, bool Joint>
[[gnu::always_inline]] inline __m128i MixLanes(__m128i x, __m128i k, __m128i d) {
    if constexpr (Add) return Mul8(x, k);
    const __m128i notK = _mm_sub_epi16(_mm_set1_epi16(255), k);
    if constexpr (Joint)
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, k), _mm_mullo_epi16(notK, d)), 8);
    return _mm_add_epi16(Mul8(x, k), Mul8(d, notK));
}

template <int H>
inline __m128i Half(__m128i v) {
    if constexpr (H == 0) return Lo(v);
    return Hi(v);
}

// BlendByte for the low (H = 0) or high 8 of 16 bytes; weightZero tells the lanes of weight 0.
template <TBlendMode M, bool Add, int H>
[[gnu::always_inline]] inline __m128i BlendHalf(__m128i s, __m128i e, __m128i d, int phase, const TRule& r,
                                                __m128i& weightZero) {
    const __m128i e16 = Half<H>(e);
    const __m128i k = M == TBlendMode::SourceAlpha ? e16 : Mul8(r.VG, e16);
    weightZero = _mm_cmpeq_epi16(k, _mm_setzero_si128());
    const __m128i x = TintedLanes<M>(Half<H>(s), H ? r.VCTHi[phase] : r.VCTLo[phase], r);
    return MixLanes<M, Add, M == TBlendMode::Tinted>(x, k, Half<H>(d));
}

// BlendByte for 16 bytes starting at a row offset that leaves phase when divided by 3.
template <TBlendMode M, bool Add>
[[gnu::always_inline]] inline __m128i BlendVec(__m128i s, __m128i e, __m128i d, int phase, const TRule& r) {
    const __m128i zero = _mm_setzero_si128();
    __m128i zeroLo, zeroHi;
    const __m128i lo = BlendHalf<M, Add, 0>(s, e, d, phase, r, zeroLo);
    const __m128i hi = BlendHalf<M, Add, 1>(s, e, d, phase, r, zeroHi);
    const __m128i v = _mm_packus_epi16(lo, hi);
    // A weight of 0 adds 0, so the additive rules need no selection.
    if constexpr (Add) return _mm_adds_epu8(d, v);
    __m128i out = v;
    if constexpr (M == TBlendMode::SourceAlpha) out = Select(_mm_cmpeq_epi8(e, _mm_set1_epi8(-1)), s, out);
    if constexpr (M == TBlendMode::Tinted) out = Select(_mm_packs_epi16(zeroLo, zeroHi), d, out);
    return Select(_mm_cmpeq_epi8(e, zero), d, out);
}

struct TVecWeights {
    __m128i W00, W10, W01, W11;
    explicit TVecWeights(const TRealWeights& w)
        : W00(_mm_set1_epi16(static_cast<short>(w.W00))),
          W10(_mm_set1_epi16(static_cast<short>(w.W10))),
          W01(_mm_set1_epi16(static_cast<short>(w.W01))),
          W11(_mm_set1_epi16(static_cast<short>(w.W11))) {}
};

// The four samples of 16 bytes from byte k: top, its right neighbour, below, and its right neighbour.
struct TSamples {
    __m128i P00, P10, P01, P11;
    TSamples(const std::uint8_t* top, const std::uint8_t* below, std::size_t k)
        : P00(Load(top + k)), P10(Load(top + k + 3)), P01(Load(below + k)), P11(Load(below + k + 3)) {}
    bool AllZero() const {
        return All(_mm_or_si128(_mm_or_si128(P00, P10), _mm_or_si128(P01, P11)), _mm_setzero_si128());
    }
    // The weighted sum shifted right by 8, in 16-bit lanes, of the low (H = 0) or high 8 bytes.
    template <int H>
    [[gnu::always_inline]] __m128i Weighted(const TVecWeights& w) const {
        __m128i sum = _mm_mullo_epi16(Half<H>(P00), w.W00);
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(Half<H>(P10), w.W10));
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(Half<H>(P01), w.W01));
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(Half<H>(P11), w.W11));
        return _mm_srli_epi16(sum, 8);
    }
};

// RealByte for the low or high 8 of 16 bytes; none tells the lanes whose weighted alpha is 0.
template <TBlendMode M, bool Add, int H>
[[gnu::always_inline]] inline __m128i RealHalf(const TSamples& alpha, const TSamples& colour, __m128i d,
                                               int phase, const TVecWeights& w, const TRule& r,
                                               __m128i& none) {
    const __m128i K = alpha.Weighted<H>(w);
    none = _mm_cmpeq_epi16(K, _mm_setzero_si128());
    const __m128i k = M == TBlendMode::SourceAlpha ? K : Mul8(r.VG, K);
    const __m128i x = TintedLanes<M>(colour.Weighted<H>(w), H ? r.VCTHi[phase] : r.VCTLo[phase], r);
    return MixLanes<M, Add, true>(x, k, Half<H>(d));
}

// Chunk P of a block of 48 bytes from byte k, with its alpha bytes e.
template <TBlendMode M, bool Add, int P>
[[gnu::always_inline]] inline void BlendChunk(const std::uint8_t* s, std::uint8_t* d, std::size_t k,
                                              __m128i e, const TRule& r) {
    std::uint8_t* at = d + k + 16 * P;
    Store(at, BlendVec<M, Add>(Load(s + k + 16 * P), e, Load(at), P, r));
}

#endif

// One row of pixels: a points at the source's alpha bytes, or is null for an opaque source.
template <TBlendMode M, bool Add>
void BlendRow(const std::uint8_t* s, const std::uint8_t* a, std::uint8_t* d, std::size_t pixels,
              const TRule& r) {
    constexpr bool copiesOpaque = M == TBlendMode::SourceAlpha && !Add;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Blocks of 16 pixels, 48 bytes: three vector chunks, the first starting at a pixel.
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    alignas(16) std::uint8_t spread[48];
    for (; i + 16 <= pixels; i += 16) {
        const std::size_t k = 3 * i;
        __m128i e0 = ones, e1 = ones, e2 = ones;
        if (a) {
            e0 = Load(a + k);
            e1 = Load(a + k + 16);
            e2 = Load(a + k + 32);
            // All alpha bytes 0 or all 255 decide every pixel whatever byte it reads.
            if (All(_mm_or_si128(_mm_or_si128(e0, e1), e2), zero)) continue;
            if (!CopiesEqual(e0, e1, e2)) {
                SpreadAlpha(a + k, spread, 16);
                e0 = Load(spread);
                e1 = Load(spread + 16);
                e2 = Load(spread + 32);
            }
        }
        if (copiesOpaque && All(_mm_and_si128(_mm_and_si128(e0, e1), e2), ones)) {
            std::memmove(d + k, s + k, 48);
            continue;
        }
        BlendChunk<M, Add, 0>(s, d, k, e0, r);
        BlendChunk<M, Add, 1>(s, d, k, e1, r);
        BlendChunk<M, Add, 2>(s, d, k, e2, r);
    }
#endif
    // The rest (all of the row without vectors), 16 pixels at a time.
    std::uint8_t e[48];
    for (; i < pixels; i += 16) {
        const std::size_t n = std::min<std::size_t>(16, pixels - i), k0 = 3 * i;
        if (a)
            SpreadAlpha(a + k0, e, n);
        else
            std::memset(e, 255, 3 * n);
        for (std::size_t k = 0; k < 3 * n; ++k)
            d[k0 + k] = BlendByte<M, Add>(s[k0 + k], e[k], d[k0 + k], r.CT[k % 3], r);
    }
}

template <TBlendMode M, bool Add>
void RealRow(const std::uint8_t* s0, const std::uint8_t* s1, const std::uint8_t* e0, const std::uint8_t* e1,
             std::uint8_t* d, std::size_t bytes, const TRealWeights& w, const TRule& r) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const TVecWeights wv(w);
    for (int phase = 0; k + 16 <= bytes; k += 16, phase = phase == 2 ? 0 : phase + 1) {
        const TSamples alpha(e0, e1, k);
        // Every weighted alpha 0: every byte stays.
        if (alpha.AllZero()) continue;
        const TSamples colour(s0, s1, k);
        const __m128i dv = Load(d + k);
        __m128i noneLo, noneHi;
        const __m128i lo = RealHalf<M, Add, 0>(alpha, colour, dv, phase, wv, r, noneLo);
        const __m128i hi = RealHalf<M, Add, 1>(alpha, colour, dv, phase, wv, r, noneHi);
        const __m128i v = _mm_packus_epi16(lo, hi);
        Store(d + k, Add ? _mm_adds_epu8(dv, v) : Select(_mm_packs_epi16(noneLo, noneHi), dv, v));
    }
#endif
    for (; k < bytes; ++k)
        d[k] = RealByte<M, Add>(Bilinear(s0, s1, k, w), Bilinear(e0, e1, k, w), d[k], r.CT[k % 3], r);
}

template <TBlendMode M, bool Add>
void Rows(const TBlitRows& r, const TBlendArgs& args) {
    const TRule rule(args);
    if (!r.SrcAlpha && M == TBlendMode::SourceAlpha && !Add) {
        for (std::size_t j = 0; j < r.Height; ++j)
            std::memmove(r.Dest + j * r.DestStride, r.Src + j * r.SrcStride, r.Width * 3);
        return;
    }
    for (std::size_t j = 0; j < r.Height; ++j)
        BlendRow<M, Add>(r.Src + j * r.SrcStride, r.SrcAlpha ? r.SrcAlpha + j * r.SrcStride : nullptr,
                         r.Dest + j * r.DestStride, r.Width, rule);
}

template <TBlendMode M, bool Add>
void RealRows(const TBlitRows& r, const TRealWeights& w, const TBlendArgs& args) {
    const TRule rule(args);
    // Each destination row reads two source rows, each one pixel wider than it, with their alpha
    // spread over the colour positions; each spread row serves twice. An opaque source has 255.
    const std::size_t pixels = r.Width + 1;
    std::vector<std::uint8_t> top(pixels * 3, 255), below(pixels * 3, 255);
    if (r.SrcAlpha) SpreadAlpha(r.SrcAlpha, below.data(), pixels);
    for (std::size_t j = 0; j < r.Height; ++j) {
        top.swap(below);
        if (r.SrcAlpha) SpreadAlpha(r.SrcAlpha + (j + 1) * r.SrcStride, below.data(), pixels);
        const std::uint8_t* s0 = r.Src + j * r.SrcStride;
        RealRow<M, Add>(s0, s0 + r.SrcStride, top.data(), below.data(), r.Dest + j * r.DestStride,
                        r.Width * 3, w, rule);
    }
}

template <bool Add>
void ReferenceOfMode(TBlendMode mode, const TBlitRows& r, const TRealWeights* w, const TBlendArgs& args) {
    switch (mode) {
        case TBlendMode::SourceAlpha:
            return w ? RealRows<TBlendMode::SourceAlpha, Add>(r, *w, args)
                     : Rows<TBlendMode::SourceAlpha, Add>(r, args);
        case TBlendMode::GlobalAlpha:
            return w ? RealRows<TBlendMode::GlobalAlpha, Add>(r, *w, args)
                     : Rows<TBlendMode::GlobalAlpha, Add>(r, args);
        case TBlendMode::Tinted:
            return w ? RealRows<TBlendMode::Tinted, Add>(r, *w, args)
                     : Rows<TBlendMode::Tinted, Add>(r, args);
    }
}

void Blend(TBlendArithmetic arithmetic, TBlendMode mode, bool add, const TBlitRows& rows,
           const TRealWeights* w, const TBlendArgs& args, TBlendPath path) {
    if (rows.Width == 0 || rows.Height == 0) return;
    if (arithmetic != TBlendArithmetic::Reference) {
        const TFastCode code = path == TBlendPath::Plain ? TFastCode::Plain : BestFastCode();
        if (w)
            FastBlendRealRows(code, arithmetic == TBlendArithmetic::SSE2 ? 16 : 8, mode, add, rows, *w, args);
        else
            FastBlendRows(code, mode, add, rows, args);
        return;
    }
    if (add)
        ReferenceOfMode<true>(mode, rows, w, args);
    else
        ReferenceOfMode<false>(mode, rows, w, args);
}

}  // namespace

void BlendRows(TBlendArithmetic Arithmetic, TBlendMode Mode, bool Add, const TBlitRows& Rows,
               const TBlendArgs& Args, TBlendPath Path) {
    Blend(Arithmetic, Mode, Add, Rows, nullptr, Args, Path);
}

void BlendRealRows(TBlendArithmetic Arithmetic, TBlendMode Mode, bool Add, const TBlitRows& Rows,
                   const TRealWeights& Weights, const TBlendArgs& Args, TBlendPath Path) {
    Blend(Arithmetic, Mode, Add, Rows, &Weights, Args, Path);
}

}  // namespace zel
