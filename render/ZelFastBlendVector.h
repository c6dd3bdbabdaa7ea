#pragma once
// The vector row loops of the processor's blend arithmetic, written once over a small set of vector
// operations and compiled by two units: ZelFastBlendSSE2.cpp with 128-bit registers, and
// ZelFastBlendAVX2.cpp with 256-bit registers in functions built for AVX2, which run only where the
// processor reports it. Before including this file a unit defines ZEL_VECTOR_NS (the namespace of
// its loops), ZEL_VECTOR_FN (the attributes of every function here) and, for AVX2, ZEL_VECTOR_AVX2.
//
// Every byte is worked in its own 16-bit lane. A blend d + floor((x - d) * w / 256) is computed as
// (d * 256 + (x - d) * w) >> 8: the true value of the sum lies in 0 .. 65280, so the 16-bit lanes,
// which wrap, hold it exactly and a logical shift gives the floor. The source-alpha blend, whose
// weights are bytes, takes the high half of the signed product 2 (x - d) * 128 w instead: the same
// floor in one multiplication. Products of two bytes and the bilinear sums stay below 65536 as well;
// the shader's nine products are summed with saturation, which changes nothing below 65535 and
// still gives 255 at and above it.
#include <emmintrin.h>
#ifdef ZEL_VECTOR_AVX2
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

#include "render/ZelFastBlendRules.h"

// The work on one vector is always inlined into the loop over the row: a call per vector costs
// more than the work saves.
#define ZEL_VECTOR_STEP ZEL_VECTOR_FN __attribute__((always_inline)) inline

namespace zel::fastblend::ZEL_VECTOR_NS {

struct TV128 {
    using T = __m128i;
    static constexpr std::size_t kBytes = 16;
    static constexpr unsigned kAll = 0xFFFFu;
    ZEL_VECTOR_FN static T Load(const std::uint8_t* At) {
        return _mm_loadu_si128(reinterpret_cast<const T*>(At));
    }
    ZEL_VECTOR_FN static void Store(std::uint8_t* At, T Lanes) {
        _mm_storeu_si128(reinterpret_cast<T*>(At), Lanes);
    }
    // Eight bytes, the upper eight lanes 0.
    ZEL_VECTOR_FN static T LoadHalf(const std::uint8_t* At) {
        return _mm_loadl_epi64(reinterpret_cast<const T*>(At));
    }
    ZEL_VECTOR_FN static void StoreHalf(std::uint8_t* At, T Lanes) {
        _mm_storel_epi64(reinterpret_cast<T*>(At), Lanes);
    }
    ZEL_VECTOR_FN static T Zero() { return _mm_setzero_si128(); }
    ZEL_VECTOR_FN static T Ones() { return _mm_set1_epi8(-1); }
    ZEL_VECTOR_FN static T Set16(unsigned Lanes) { return _mm_set1_epi16(static_cast<short>(Lanes)); }
    // Bytes to 16-bit lanes: Lo and Hi zero-extend, Wide* repeats each byte into both halves.
    ZEL_VECTOR_FN static T Lo(T Lanes) { return _mm_unpacklo_epi8(Lanes, Zero()); }
    ZEL_VECTOR_FN static T Hi(T Lanes) { return _mm_unpackhi_epi8(Lanes, Zero()); }
    ZEL_VECTOR_FN static T WideLo(T Lanes) { return _mm_unpacklo_epi8(Lanes, Lanes); }
    ZEL_VECTOR_FN static T WideHi(T Lanes) { return _mm_unpackhi_epi8(Lanes, Lanes); }
    ZEL_VECTOR_FN static T Pack(T Low, T High) { return _mm_packus_epi16(Low, High); }
    ZEL_VECTOR_FN static T Mul(T A, T B) { return _mm_mullo_epi16(A, B); }
    ZEL_VECTOR_FN static T Add(T A, T B) { return _mm_add_epi16(A, B); }
    ZEL_VECTOR_FN static T Sub(T A, T B) { return _mm_sub_epi16(A, B); }
    ZEL_VECTOR_FN static T Shr8(T A) { return _mm_srli_epi16(A, 8); }
    ZEL_VECTOR_FN static T Shl8(T A) { return _mm_slli_epi16(A, 8); }
    ZEL_VECTOR_FN static T Shl7(T A) { return _mm_slli_epi16(A, 7); }
    ZEL_VECTOR_FN static T MulHi(T A, T B) { return _mm_mulhi_epi16(A, B); }
    // The bytes of A where Mask is all ones, of B elsewhere.
    ZEL_VECTOR_FN static T Select(T Mask, T A, T B) {
        return _mm_or_si128(_mm_and_si128(Mask, A), _mm_andnot_si128(Mask, B));
    }
    ZEL_VECTOR_FN static T AddSat8(T A, T B) { return _mm_adds_epu8(A, B); }
    ZEL_VECTOR_FN static T AddSat16(T A, T B) { return _mm_adds_epu16(A, B); }
    ZEL_VECTOR_FN static T Or(T A, T B) { return _mm_or_si128(A, B); }
    ZEL_VECTOR_FN static T And(T A, T B) { return _mm_and_si128(A, B); }
    ZEL_VECTOR_FN static T Eq(T A, T B) { return _mm_cmpeq_epi8(A, B); }
    ZEL_VECTOR_FN static unsigned Mask(T Lanes) { return static_cast<unsigned>(_mm_movemask_epi8(Lanes)); }
    // All ones in each 8-byte group whose bytes of Equal are all ones, else 0.
    ZEL_VECTOR_FN static T WholeGroups(T Equal) {
        const T words = _mm_cmpeq_epi32(Equal, Ones());
        return _mm_and_si128(words, _mm_shuffle_epi32(words, _MM_SHUFFLE(2, 3, 0, 1)));
    }
};

#ifdef ZEL_VECTOR_AVX2
// Lo, Hi, Wide* and Pack work within each 128-bit half, so unpacking and packing again keeps the
// order of the bytes.
struct TV256 {
    using T = __m256i;
    static constexpr std::size_t kBytes = 32;
    static constexpr unsigned kAll = 0xFFFFFFFFu;
    ZEL_VECTOR_FN static T Load(const std::uint8_t* At) {
        return _mm256_loadu_si256(reinterpret_cast<const T*>(At));
    }
    ZEL_VECTOR_FN static void Store(std::uint8_t* At, T Lanes) {
        _mm256_storeu_si256(reinterpret_cast<T*>(At), Lanes);
    }
    ZEL_VECTOR_FN static T Zero() { return _mm256_setzero_si256(); }
    ZEL_VECTOR_FN static T Ones() { return _mm256_set1_epi8(-1); }
    ZEL_VECTOR_FN static T Set16(unsigned Lanes) { return _mm256_set1_epi16(static_cast<short>(Lanes)); }
    ZEL_VECTOR_FN static T Lo(T Lanes) { return _mm256_unpacklo_epi8(Lanes, Zero()); }
    ZEL_VECTOR_FN static T Hi(T Lanes) { return _mm256_unpackhi_epi8(Lanes, Zero()); }
    ZEL_VECTOR_FN static T WideLo(T Lanes) { return _mm256_unpacklo_epi8(Lanes, Lanes); }
    ZEL_VECTOR_FN static T WideHi(T Lanes) { return _mm256_unpackhi_epi8(Lanes, Lanes); }
    ZEL_VECTOR_FN static T Pack(T Low, T High) { return _mm256_packus_epi16(Low, High); }
    ZEL_VECTOR_FN static T Mul(T A, T B) { return _mm256_mullo_epi16(A, B); }
    ZEL_VECTOR_FN static T Add(T A, T B) { return _mm256_add_epi16(A, B); }
    ZEL_VECTOR_FN static T Sub(T A, T B) { return _mm256_sub_epi16(A, B); }
    ZEL_VECTOR_FN static T Shr8(T A) { return _mm256_srli_epi16(A, 8); }
    ZEL_VECTOR_FN static T Shl8(T A) { return _mm256_slli_epi16(A, 8); }
    ZEL_VECTOR_FN static T Shl7(T A) { return _mm256_slli_epi16(A, 7); }
    ZEL_VECTOR_FN static T MulHi(T A, T B) { return _mm256_mulhi_epi16(A, B); }
    ZEL_VECTOR_FN static T Select(T Mask, T A, T B) { return _mm256_blendv_epi8(B, A, Mask); }
    ZEL_VECTOR_FN static T AddSat8(T A, T B) { return _mm256_adds_epu8(A, B); }
    ZEL_VECTOR_FN static T AddSat16(T A, T B) { return _mm256_adds_epu16(A, B); }
    ZEL_VECTOR_FN static T Or(T A, T B) { return _mm256_or_si256(A, B); }
    ZEL_VECTOR_FN static T And(T A, T B) { return _mm256_and_si256(A, B); }
    ZEL_VECTOR_FN static T Eq(T A, T B) { return _mm256_cmpeq_epi8(A, B); }
    ZEL_VECTOR_FN static unsigned Mask(T Lanes) { return static_cast<unsigned>(_mm256_movemask_epi8(Lanes)); }
    ZEL_VECTOR_FN static T WholeGroups(T Equal) { return _mm256_cmpeq_epi64(Equal, Ones()); }
};
#endif

// A whole vector, or (Half, 128-bit only) its lower eight bytes.
template <class V, bool Half>
ZEL_VECTOR_FN inline typename V::T Get(const std::uint8_t* At) {
    if constexpr (Half)
        return V::LoadHalf(At);
    else
        return V::Load(At);
}

template <class V, bool Half>
ZEL_VECTOR_FN inline void Put(std::uint8_t* At, typename V::T Lanes) {
    if constexpr (Half)
        V::StoreHalf(At, Lanes);
    else
        V::Store(At, Lanes);
}

// The values of a call in 16-bit lanes.
template <class V>
struct TConsts {
    typename V::T Zero, Ones, G, Strength, W00, W10, W01, W11;
    ZEL_VECTOR_FN explicit TConsts(const TFastParams& Call)
        : Zero(V::Zero()),
          Ones(V::Ones()),
          G(V::Set16(Call.G)),
          Strength(V::Set16(Call.T)),
          W00(V::Set16(Call.W.W00)),
          W10(V::Set16(Call.W.W10)),
          W01(V::Set16(Call.W.W01)),
          W11(V::Set16(Call.W.W11)) {}
};

// X over D with weight W, in 16-bit lanes: D + floor((X - D) * W / 256).
template <class V>
ZEL_VECTOR_FN inline typename V::T MixLanes(typename V::T X, typename V::T D, typename V::T W) {
    return V::Shr8(V::Add(V::Shl8(D), V::Mul(V::Sub(X, D), W)));
}

// X over D with weight A (0 to 255), in 16-bit lanes, with one multiplication that keeps the high
// half: D + (2 (X - D) * 128 A >> 16), both factors within a signed 16-bit lane.
template <class V>
ZEL_VECTOR_FN inline typename V::T MixByAlpha(typename V::T X, typename V::T D, typename V::T A) {
    const typename V::T difference = V::Sub(X, D);
    return V::Add(D, V::MulHi(V::Add(difference, difference), V::Shl7(A)));
}

// X (XLo, XHi) in 16-bit lanes with weight W (WLo, WHi), blended over the bytes D or added to
// them with saturation.
template <class V, bool Add>
ZEL_VECTOR_FN inline typename V::T Finish(typename V::T D, typename V::T XLo, typename V::T XHi,
                                          typename V::T WLo, typename V::T WHi) {
    if constexpr (Add)
        return V::AddSat8(D, V::Pack(V::Shr8(V::Mul(XLo, WLo)), V::Shr8(V::Mul(XHi, WHi))));
    else
        return V::Pack(MixLanes<V>(XLo, V::Lo(D), WLo), MixLanes<V>(XHi, V::Hi(D), WHi));
}

// The tint moves the source lanes toward TintBytes with the tint strength.
template <class V, bool Half, TBlendMode M>
ZEL_VECTOR_FN inline void Tint(typename V::T& XLo, typename V::T& XHi, const std::uint8_t* TintBytes,
                               const TConsts<V>& Consts) {
    if constexpr (M == TBlendMode::Tinted) {
        const typename V::T c = Get<V, Half>(TintBytes);
        XLo = MixLanes<V>(V::Lo(c), XLo, Consts.Strength);
        XHi = MixLanes<V>(V::Hi(c), XHi, Consts.Strength);
    }
}

// Source alpha S over the destination at byte At, the bytes of alpha A taken as weights and the
// groups whose alpha bytes are all 255 (Full) given the source, as the weight 256 would.
template <class V, bool Half>
ZEL_VECTOR_STEP void SourceAlphaStep(const TFastRow& Row, std::size_t At, typename V::T A, typename V::T S,
                                     typename V::T Full) {
    const typename V::T d = Get<V, Half>(Row.Dest + At);
    const typename V::T mixed =
        V::Pack(MixByAlpha<V>(V::Lo(S), V::Lo(d), V::Lo(A)), MixByAlpha<V>(V::Hi(S), V::Hi(d), V::Hi(A)));
    Put<V, Half>(Row.Dest + At, V::Select(V::WholeGroups(Full), S, mixed));
}

// One vector (or half vector) of an integer-position row at byte At.
template <class V, bool Half, TBlendMode M, bool Add>
ZEL_VECTOR_STEP void RowStep(const TFastRow& Row, std::size_t At, const std::uint8_t* TintBytes,
                             const TConsts<V>& Consts) {
    using T = typename V::T;
    const T a = Get<V, Half>(Row.Alpha + At);
    // Every group transparent: nothing changes.
    if (V::Mask(V::Eq(a, Consts.Zero)) == V::kAll) return;
    const T s = Get<V, Half>(Row.Src + At);
    T wLo, wHi;
    if constexpr (M == TBlendMode::SourceAlpha) {
        const T full = V::Eq(a, Consts.Ones);
        if (!Half && V::Mask(full) == V::kAll) {
            Put<V, Half>(Row.Dest + At, Add ? V::AddSat8(Get<V, Half>(Row.Dest + At), s) : s);
            return;
        }
        if constexpr (!Add) {
            SourceAlphaStep<V, Half>(Row, At, a, s, full);
            return;
        }
        // A group whose alpha bytes are all 255 takes the weight 256: copied, or added in full.
        const T whole = V::WholeGroups(full);
        wLo = V::Sub(V::Lo(a), V::WideLo(whole));
        wHi = V::Sub(V::Hi(a), V::WideHi(whole));
    } else {
        wLo = V::Shr8(V::Mul(V::Lo(a), Consts.G));
        wHi = V::Shr8(V::Mul(V::Hi(a), Consts.G));
    }
    T xLo = V::Lo(s), xHi = V::Hi(s);
    Tint<V, Half, M>(xLo, xHi, TintBytes, Consts);
    Put<V, Half>(Row.Dest + At, Finish<V, Add>(Get<V, Half>(Row.Dest + At), xLo, xHi, wLo, wHi));
}

// The four bilinear samples at byte At of a row and the row below.
template <class V>
struct TSamples {
    typename V::T P00, P10, P01, P11;
};

template <class V, bool Half>
ZEL_VECTOR_FN inline TSamples<V> GetSamples(const std::uint8_t* Top, const std::uint8_t* Below,
                                            std::size_t At) {
    return {Get<V, Half>(Top + At), Get<V, Half>(Top + At + 3), Get<V, Half>(Below + At),
            Get<V, Half>(Below + At + 3)};
}

// The samples weighted and shifted right by 8, in 16-bit lanes.
template <class V>
ZEL_VECTOR_FN inline void BilinearLanes(const TSamples<V>& Taken, const TConsts<V>& Consts,
                                        typename V::T& Low, typename V::T& High) {
    const typename V::T p00 = Taken.P00, p10 = Taken.P10, p01 = Taken.P01, p11 = Taken.P11;
    Low = V::Shr8(V::Add(V::Add(V::Mul(V::Lo(p00), Consts.W00), V::Mul(V::Lo(p10), Consts.W10)),
                         V::Add(V::Mul(V::Lo(p01), Consts.W01), V::Mul(V::Lo(p11), Consts.W11))));
    High = V::Shr8(V::Add(V::Add(V::Mul(V::Hi(p00), Consts.W00), V::Mul(V::Hi(p10), Consts.W10)),
                          V::Add(V::Mul(V::Hi(p01), Consts.W01), V::Mul(V::Hi(p11), Consts.W11))));
}

template <class V, bool Half, TBlendMode M, bool Add>
ZEL_VECTOR_STEP void RealStep(const TFastRealRow& Row, std::size_t At, const std::uint8_t* TintBytes,
                              const TConsts<V>& Consts) {
    using T = typename V::T;
    const TSamples<V> alpha = GetSamples<V, Half>(Row.Alpha, Row.AlphaBelow, At);
    // No alpha in any of the four samples: K is 0 for every byte and nothing changes.
    if (V::Mask(V::Eq(V::Or(V::Or(alpha.P00, alpha.P10), V::Or(alpha.P01, alpha.P11)), Consts.Zero)) ==
        V::kAll)
        return;
    T xLo, xHi, wLo, wHi;
    BilinearLanes<V>(GetSamples<V, Half>(Row.Src, Row.SrcBelow, At), Consts, xLo, xHi);
    BilinearLanes<V>(alpha, Consts, wLo, wHi);
    if constexpr (M != TBlendMode::SourceAlpha) {
        wLo = V::Shr8(V::Mul(wLo, Consts.G));
        wHi = V::Shr8(V::Mul(wHi, Consts.G));
    }
    Tint<V, Half, M>(xLo, xHi, TintBytes, Consts);
    Put<V, Half>(Row.Dest + At, Finish<V, Add>(Get<V, Half>(Row.Dest + At), xLo, xHi, wLo, wHi));
}

template <class V, bool Half>
ZEL_VECTOR_STEP void ShaderStep(const TFastShaderRow& ShaderRow, std::size_t At, const TConsts<V>& Consts) {
    using T = typename V::T;
    T lo = Consts.Zero, hi = Consts.Zero;
    const auto row = static_cast<std::ptrdiff_t>(ShaderRow.RowBytes);
    for (int j = 0; j < 9; ++j) {
        const T w = Get<V, Half>(ShaderRow.Weights + static_cast<std::size_t>(j) * ShaderRow.PlaneBytes + At);
        const T c = Get<V, Half>(ShaderRow.Centre + (j / 3 - 1) * row + (j % 3 - 1) * 3 +
                                 static_cast<std::ptrdiff_t>(At));
        lo = V::AddSat16(lo, V::Mul(V::Lo(w), V::Lo(c)));
        hi = V::AddSat16(hi, V::Mul(V::Hi(w), V::Hi(c)));
    }
    const T round = V::Set16(254);
    Put<V, Half>(ShaderRow.Out + At,
                 V::Pack(V::Shr8(V::AddSat16(lo, round)), V::Shr8(V::AddSat16(hi, round))));
}

// Walks the first `Whole` bytes of a row (a multiple of 8) with the widest vectors, then one
// 128-bit vector and one half vector as they fit. Step(At, Consts) handles the vector at byte At.
template <class V, class Steps>
ZEL_VECTOR_FN inline void Walk(std::size_t Whole, const TFastParams& Call, Steps& Stepper) {
    std::size_t o = 0;
    const TConsts<V> k(Call);
    if constexpr (Steps::kPairs) {
        for (; o + 2 * V::kBytes <= Whole; o += 2 * V::kBytes) Stepper.template Pair<V>(o, k);
    }
    for (; o + V::kBytes <= Whole; o += V::kBytes) Stepper.template Step<V, false>(o, k);
    if constexpr (V::kBytes > TV128::kBytes) {
        if (o + TV128::kBytes <= Whole) {
            Stepper.template Step<TV128, false>(o, TConsts<TV128>(Call));
            o += TV128::kBytes;
        }
    }
    if (o + 8 <= Whole) Stepper.template Step<TV128, true>(o, TConsts<TV128>(Call));
}

// The steps hold copies of their rows: a vector store may alias anything, so through a reference
// every step would load the row's pointers again.
template <TBlendMode M, bool Add>
struct TRowSteps {
    // Source-alpha blends look at two vectors at once: sprites are mostly wide runs of transparent
    // or opaque pixels, and one test for both halves the branches taken over such runs.
    static constexpr bool kPairs = M == TBlendMode::SourceAlpha && !Add;
    const TFastRow R;
    const TFastParams& P;
    template <class V, bool Half>
    ZEL_VECTOR_STEP void Step(std::size_t At, const TConsts<V>& Consts) {
        RowStep<V, Half, M, Add>(R, At, P.TintPattern + At % 3, Consts);
    }
    // How far ahead of the pair the three rows are asked into the cache. With three rows read at
    // once the processor's own prefetching falls behind; asking ahead makes a frame about a tenth
    // faster.
    static constexpr std::size_t kAhead = 512;
    template <class V>
    ZEL_VECTOR_STEP void Pair(std::size_t At, const TConsts<V>& Consts) {
        if (At + kAhead < R.Bytes) {
            _mm_prefetch(reinterpret_cast<const char*>(R.Alpha + At + kAhead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(R.Src + At + kAhead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(R.Dest + At + kAhead), _MM_HINT_T0);
        }
        const typename V::T a0 = V::Load(R.Alpha + At), a1 = V::Load(R.Alpha + At + V::kBytes);
        if (V::Mask(V::Eq(V::Or(a0, a1), Consts.Zero)) == V::kAll) return;
        if (V::Mask(V::Eq(V::And(a0, a1), Consts.Ones)) == V::kAll) {
            V::Store(R.Dest + At, V::Load(R.Src + At));
            V::Store(R.Dest + At + V::kBytes, V::Load(R.Src + At + V::kBytes));
            return;
        }
        // Both vectors blended without testing each again: the edges of sprites, where the pairs
        // are mixed, change from one kind of vector to another too often for a branch to guess.
        SourceAlphaStep<V, false>(R, At, a0, V::Load(R.Src + At), V::Eq(a0, Consts.Ones));
        SourceAlphaStep<V, false>(R, At + V::kBytes, a1, V::Load(R.Src + At + V::kBytes),
                                  V::Eq(a1, Consts.Ones));
    }
};

template <TBlendMode M, bool Add>
struct TRealSteps {
    static constexpr bool kPairs = false;
    const TFastRealRow R;
    const TFastParams& P;
    template <class V, bool Half>
    ZEL_VECTOR_STEP void Step(std::size_t At, const TConsts<V>& Consts) {
        RealStep<V, Half, M, Add>(R, At, P.TintPattern + At % 3, Consts);
    }
};

struct TShaderSteps {
    static constexpr bool kPairs = false;
    const TFastShaderRow R;
    template <class V, bool Half>
    ZEL_VECTOR_STEP void Step(std::size_t At, const TConsts<V>& Consts) {
        ShaderStep<V, Half>(R, At, Consts);
    }
};

template <class V, TBlendMode M, bool Add>
ZEL_VECTOR_FN void VectorRow(const TFastRow& Row, const TFastParams& Call) {
    const std::size_t whole = Row.Bytes - Row.Bytes % 8;
    TRowSteps<M, Add> steps{Row, Call};
    Walk<V>(whole, Call, steps);
    RowTail<M, Add>(steps.R, whole, Call);
}

template <class V, TBlendMode M, bool Add>
ZEL_VECTOR_FN void VectorRealRow(const TFastRealRow& Row, std::size_t Group, const TFastParams& Call) {
    const std::size_t whole = Row.Bytes - Row.Bytes % Group;
    TRealSteps<M, Add> steps{Row, Call};
    Walk<V>(whole, Call, steps);
    RealTail<M, Add>(steps.R, whole, Call);
}

template <class V>
ZEL_VECTOR_FN void VectorShaderRow(const TFastShaderRow& Row) {
    TShaderSteps steps{Row};
    Walk<V>(Row.Bytes - Row.Bytes % 8, TFastParams{}, steps);
}

template <class V, TBlendMode M>
void PutVector(TFastKernels& Kernels) {
    const int m = static_cast<int>(M);
    Kernels.Row[m][0] = VectorRow<V, M, false>;
    Kernels.Row[m][1] = VectorRow<V, M, true>;
    Kernels.Real[m][0] = VectorRealRow<V, M, false>;
    Kernels.Real[m][1] = VectorRealRow<V, M, true>;
}

template <class V>
TFastKernels MakeVectorKernels() {
    TFastKernels k;
    PutVector<V, TBlendMode::SourceAlpha>(k);
    PutVector<V, TBlendMode::GlobalAlpha>(k);
    PutVector<V, TBlendMode::Tinted>(k);
    k.Shader = VectorShaderRow<V>;
    return k;
}

}  // namespace zel::fastblend::ZEL_VECTOR_NS

#undef ZEL_VECTOR_STEP
