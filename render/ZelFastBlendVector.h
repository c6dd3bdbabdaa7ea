#pragma once
// The vector row loops of the processor's blend arithmetic, written once over a small set of vector
// operations and compiled by two units: ZelFastBlendSSE2.cpp with 128-bit registers, and
// ZelFastBlendAVX2.cpp with 256-bit registers in functions built for AVX2, which run only where the
// processor reports it. Before including this file a unit defines ZEL_VECTOR_NS (the namespace of
// its loops), ZEL_VECTOR_FN (the attributes of every function here) and, for AVX2, ZEL_VECTOR_AVX2.
//
// Every byte is worked in its own 16-bit lane. A blend d + floor((x - d) * w / 256) is computed as
// (d * 256 + (x - d) * w) >> 8: the true value of the sum lies in 0 .. 65280, so the 16-bit lanes,
// which wrap, hold it exactly and a logical shift gives the floor. Products of two bytes and the
// bilinear sums stay below 65536 as well; the shader's nine products are summed with saturation,
// which changes nothing below 65535 and still gives 255 at and above it.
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

struct V128 {
    using T = __m128i;
    static constexpr std::size_t kBytes = 16;
    static constexpr unsigned kAll = 0xFFFFu;
    ZEL_VECTOR_FN static T Load(const std::uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const T*>(p));
    }
    ZEL_VECTOR_FN static void Store(std::uint8_t* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
    // Eight bytes, the upper eight lanes 0.
    ZEL_VECTOR_FN static T LoadHalf(const std::uint8_t* p) {
        return _mm_loadl_epi64(reinterpret_cast<const T*>(p));
    }
    ZEL_VECTOR_FN static void StoreHalf(std::uint8_t* p, T v) {
        _mm_storel_epi64(reinterpret_cast<T*>(p), v);
    }
    ZEL_VECTOR_FN static T Zero() { return _mm_setzero_si128(); }
    ZEL_VECTOR_FN static T Ones() { return _mm_set1_epi8(-1); }
    ZEL_VECTOR_FN static T Set16(unsigned v) { return _mm_set1_epi16(static_cast<short>(v)); }
    // Bytes to 16-bit lanes: Lo and Hi zero-extend, Wide* repeats each byte into both halves.
    ZEL_VECTOR_FN static T Lo(T v) { return _mm_unpacklo_epi8(v, Zero()); }
    ZEL_VECTOR_FN static T Hi(T v) { return _mm_unpackhi_epi8(v, Zero()); }
    ZEL_VECTOR_FN static T WideLo(T v) { return _mm_unpacklo_epi8(v, v); }
    ZEL_VECTOR_FN static T WideHi(T v) { return _mm_unpackhi_epi8(v, v); }
    ZEL_VECTOR_FN static T Pack(T lo, T hi) { return _mm_packus_epi16(lo, hi); }
    ZEL_VECTOR_FN static T Mul(T a, T b) { return _mm_mullo_epi16(a, b); }
    ZEL_VECTOR_FN static T Add(T a, T b) { return _mm_add_epi16(a, b); }
    ZEL_VECTOR_FN static T Sub(T a, T b) { return _mm_sub_epi16(a, b); }
    ZEL_VECTOR_FN static T Shr8(T a) { return _mm_srli_epi16(a, 8); }
    ZEL_VECTOR_FN static T Shl8(T a) { return _mm_slli_epi16(a, 8); }
    ZEL_VECTOR_FN static T AddSat8(T a, T b) { return _mm_adds_epu8(a, b); }
    ZEL_VECTOR_FN static T AddSat16(T a, T b) { return _mm_adds_epu16(a, b); }
    ZEL_VECTOR_FN static T Or(T a, T b) { return _mm_or_si128(a, b); }
    ZEL_VECTOR_FN static T And(T a, T b) { return _mm_and_si128(a, b); }
    ZEL_VECTOR_FN static T Eq(T a, T b) { return _mm_cmpeq_epi8(a, b); }
    ZEL_VECTOR_FN static unsigned Mask(T v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
    // All ones in each 8-byte group whose bytes of eq are all ones, else 0.
    ZEL_VECTOR_FN static T WholeGroups(T eq) {
        const T words = _mm_cmpeq_epi32(eq, Ones());
        return _mm_and_si128(words, _mm_shuffle_epi32(words, _MM_SHUFFLE(2, 3, 0, 1)));
    }
};

#ifdef ZEL_VECTOR_AVX2
// Lo, Hi, Wide* and Pack work within each 128-bit half, so unpacking and packing again keeps the
// order of the bytes.
struct V256 {
    using T = __m256i;
    static constexpr std::size_t kBytes = 32;
    static constexpr unsigned kAll = 0xFFFFFFFFu;
    ZEL_VECTOR_FN static T Load(const std::uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const T*>(p));
    }
    ZEL_VECTOR_FN static void Store(std::uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
    ZEL_VECTOR_FN static T Zero() { return _mm256_setzero_si256(); }
    ZEL_VECTOR_FN static T Ones() { return _mm256_set1_epi8(-1); }
    ZEL_VECTOR_FN static T Set16(unsigned v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    ZEL_VECTOR_FN static T Lo(T v) { return _mm256_unpacklo_epi8(v, Zero()); }
    ZEL_VECTOR_FN static T Hi(T v) { return _mm256_unpackhi_epi8(v, Zero()); }
    ZEL_VECTOR_FN static T WideLo(T v) { return _mm256_unpacklo_epi8(v, v); }
    ZEL_VECTOR_FN static T WideHi(T v) { return _mm256_unpackhi_epi8(v, v); }
    ZEL_VECTOR_FN static T Pack(T lo, T hi) { return _mm256_packus_epi16(lo, hi); }
    ZEL_VECTOR_FN static T Mul(T a, T b) { return _mm256_mullo_epi16(a, b); }
    ZEL_VECTOR_FN static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
    ZEL_VECTOR_FN static T Sub(T a, T b) { return _mm256_sub_epi16(a, b); }
    ZEL_VECTOR_FN static T Shr8(T a) { return _mm256_srli_epi16(a, 8); }
    ZEL_VECTOR_FN static T Shl8(T a) { return _mm256_slli_epi16(a, 8); }
    ZEL_VECTOR_FN static T AddSat8(T a, T b) { return _mm256_adds_epu8(a, b); }
    ZEL_VECTOR_FN static T AddSat16(T a, T b) { return _mm256_adds_epu16(a, b); }
    ZEL_VECTOR_FN static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    ZEL_VECTOR_FN static T And(T a, T b) { return _mm256_and_si256(a, b); }
    ZEL_VECTOR_FN static T Eq(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
    ZEL_VECTOR_FN static unsigned Mask(T v) { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
    ZEL_VECTOR_FN static T WholeGroups(T eq) { return _mm256_cmpeq_epi64(eq, Ones()); }
};
#endif

// A whole vector, or (Half, 128-bit only) its lower eight bytes.
template <class V, bool Half>
ZEL_VECTOR_FN inline typename V::T Get(const std::uint8_t* p) {
    if constexpr (Half)
        return V::LoadHalf(p);
    else
        return V::Load(p);
}

template <class V, bool Half>
ZEL_VECTOR_FN inline void Put(std::uint8_t* p, typename V::T v) {
    if constexpr (Half)
        V::StoreHalf(p, v);
    else
        V::Store(p, v);
}

// The values of a call in 16-bit lanes.
template <class V>
struct Consts {
    typename V::T Zero, Ones, G, Strength, W00, W10, W01, W11;
    ZEL_VECTOR_FN explicit Consts(const TFastParams& p)
        : Zero(V::Zero()),
          Ones(V::Ones()),
          G(V::Set16(p.G)),
          Strength(V::Set16(p.T)),
          W00(V::Set16(p.W.W00)),
          W10(V::Set16(p.W.W10)),
          W01(V::Set16(p.W.W01)),
          W11(V::Set16(p.W.W11)) {}
};

// x over d with weight w, in 16-bit lanes: d + floor((x - d) * w / 256).
template <class V>
ZEL_VECTOR_FN inline typename V::T MixLanes(typename V::T x, typename V::T d, typename V::T w) {
    return V::Shr8(V::Add(V::Shl8(d), V::Mul(V::Sub(x, d), w)));
}

// x in 16-bit lanes with weight w, blended over the bytes d or added to them with saturation.
template <class V, bool Add>
ZEL_VECTOR_FN inline typename V::T Finish(typename V::T d, typename V::T xLo, typename V::T xHi,
                                          typename V::T wLo, typename V::T wHi) {
    if constexpr (Add)
        return V::AddSat8(d, V::Pack(V::Shr8(V::Mul(xLo, wLo)), V::Shr8(V::Mul(xHi, wHi))));
    else
        return V::Pack(MixLanes<V>(xLo, V::Lo(d), wLo), MixLanes<V>(xHi, V::Hi(d), wHi));
}

// The tint moves the source lanes toward the tint bytes c with the tint strength.
template <class V, bool Half, TBlendMode M>
ZEL_VECTOR_FN inline void Tint(typename V::T& xLo, typename V::T& xHi, const std::uint8_t* tint,
                               const Consts<V>& k) {
    if constexpr (M == TBlendMode::Tinted) {
        const typename V::T c = Get<V, Half>(tint);
        xLo = MixLanes<V>(V::Lo(c), xLo, k.Strength);
        xHi = MixLanes<V>(V::Hi(c), xHi, k.Strength);
    }
}

// One vector (or half vector) of an integer-position row at byte o.
template <class V, bool Half, TBlendMode M, bool Add>
ZEL_VECTOR_STEP void RowStep(const TFastRow& r, std::size_t o, const std::uint8_t* tint, const Consts<V>& k) {
    using T = typename V::T;
    const T a = Get<V, Half>(r.Alpha + o);
    // Every group transparent: nothing changes.
    if (V::Mask(V::Eq(a, k.Zero)) == V::kAll) return;
    const T s = Get<V, Half>(r.Src + o);
    T wLo, wHi;
    if constexpr (M == TBlendMode::SourceAlpha) {
        const T full = V::Eq(a, k.Ones);
        if (!Half && V::Mask(full) == V::kAll) {
            Put<V, Half>(r.Dest + o, Add ? V::AddSat8(Get<V, Half>(r.Dest + o), s) : s);
            return;
        }
        // A group whose alpha bytes are all 255 takes the weight 256: copied, or added in full.
        const T whole = V::WholeGroups(full);
        wLo = V::Sub(V::Lo(a), V::WideLo(whole));
        wHi = V::Sub(V::Hi(a), V::WideHi(whole));
    } else {
        wLo = V::Shr8(V::Mul(V::Lo(a), k.G));
        wHi = V::Shr8(V::Mul(V::Hi(a), k.G));
    }
    T xLo = V::Lo(s), xHi = V::Hi(s);
    Tint<V, Half, M>(xLo, xHi, tint, k);
    Put<V, Half>(r.Dest + o, Finish<V, Add>(Get<V, Half>(r.Dest + o), xLo, xHi, wLo, wHi));
}

// The four bilinear samples at byte o of a row and the row below.
template <class V>
struct Samples {
    typename V::T P00, P10, P01, P11;
};

template <class V, bool Half>
ZEL_VECTOR_FN inline Samples<V> GetSamples(const std::uint8_t* top, const std::uint8_t* below,
                                           std::size_t o) {
    return {Get<V, Half>(top + o), Get<V, Half>(top + o + 3), Get<V, Half>(below + o),
            Get<V, Half>(below + o + 3)};
}

// The samples weighted and shifted right by 8, in 16-bit lanes.
template <class V>
ZEL_VECTOR_FN inline void BilinearLanes(const Samples<V>& q, const Consts<V>& k, typename V::T& lo,
                                        typename V::T& hi) {
    const typename V::T p00 = q.P00, p10 = q.P10, p01 = q.P01, p11 = q.P11;
    lo = V::Shr8(V::Add(V::Add(V::Mul(V::Lo(p00), k.W00), V::Mul(V::Lo(p10), k.W10)),
                        V::Add(V::Mul(V::Lo(p01), k.W01), V::Mul(V::Lo(p11), k.W11))));
    hi = V::Shr8(V::Add(V::Add(V::Mul(V::Hi(p00), k.W00), V::Mul(V::Hi(p10), k.W10)),
                        V::Add(V::Mul(V::Hi(p01), k.W01), V::Mul(V::Hi(p11), k.W11))));
}

template <class V, bool Half, TBlendMode M, bool Add>
ZEL_VECTOR_STEP void RealStep(const TFastRealRow& r, std::size_t o, const std::uint8_t* tint,
                              const Consts<V>& k) {
    using T = typename V::T;
    const Samples<V> alpha = GetSamples<V, Half>(r.Alpha, r.AlphaBelow, o);
    // No alpha in any of the four samples: K is 0 for every byte and nothing changes.
    if (V::Mask(V::Eq(V::Or(V::Or(alpha.P00, alpha.P10), V::Or(alpha.P01, alpha.P11)), k.Zero)) == V::kAll)
        return;
    T xLo, xHi, wLo, wHi;
    BilinearLanes<V>(GetSamples<V, Half>(r.Src, r.SrcBelow, o), k, xLo, xHi);
    BilinearLanes<V>(alpha, k, wLo, wHi);
    if constexpr (M != TBlendMode::SourceAlpha) {
        wLo = V::Shr8(V::Mul(wLo, k.G));
        wHi = V::Shr8(V::Mul(wHi, k.G));
    }
    Tint<V, Half, M>(xLo, xHi, tint, k);
    Put<V, Half>(r.Dest + o, Finish<V, Add>(Get<V, Half>(r.Dest + o), xLo, xHi, wLo, wHi));
}

template <class V, bool Half>
ZEL_VECTOR_STEP void ShaderStep(const TFastShaderRow& r, std::size_t o, const Consts<V>& k) {
    using T = typename V::T;
    T lo = k.Zero, hi = k.Zero;
    const auto row = static_cast<std::ptrdiff_t>(r.RowBytes);
    for (int j = 0; j < 9; ++j) {
        const T w = Get<V, Half>(r.Weights + static_cast<std::size_t>(j) * r.PlaneBytes + o);
        const T c =
            Get<V, Half>(r.Centre + (j / 3 - 1) * row + (j % 3 - 1) * 3 + static_cast<std::ptrdiff_t>(o));
        lo = V::AddSat16(lo, V::Mul(V::Lo(w), V::Lo(c)));
        hi = V::AddSat16(hi, V::Mul(V::Hi(w), V::Hi(c)));
    }
    const T round = V::Set16(254);
    Put<V, Half>(r.Out + o, V::Pack(V::Shr8(V::AddSat16(lo, round)), V::Shr8(V::AddSat16(hi, round))));
}

// Walks the first `whole` bytes of a row (a multiple of 8) with the widest vectors, then one
// 128-bit vector and one half vector as they fit. Step(o, k) handles the vector at byte o.
template <class V, class Steps>
ZEL_VECTOR_FN inline void Walk(std::size_t whole, const TFastParams& p, Steps& steps) {
    std::size_t o = 0;
    const Consts<V> k(p);
    if constexpr (Steps::kPairs) {
        for (; o + 2 * V::kBytes <= whole; o += 2 * V::kBytes) steps.template Pair<V>(o, k);
    }
    for (; o + V::kBytes <= whole; o += V::kBytes) steps.template Step<V, false>(o, k);
    if constexpr (V::kBytes > V128::kBytes) {
        if (o + V128::kBytes <= whole) {
            steps.template Step<V128, false>(o, Consts<V128>(p));
            o += V128::kBytes;
        }
    }
    if (o + 8 <= whole) steps.template Step<V128, true>(o, Consts<V128>(p));
}

// The steps hold copies of their rows: a vector store may alias anything, so through a reference
// every step would load the row's pointers again.
template <TBlendMode M, bool Add>
struct RowSteps {
    // Source-alpha blends look at two vectors at once: sprites are mostly wide runs of transparent
    // or opaque pixels, and one test for both halves the branches taken over such runs.
    static constexpr bool kPairs = M == TBlendMode::SourceAlpha && !Add;
    const TFastRow R;
    const TFastParams& P;
    template <class V, bool Half>
    ZEL_VECTOR_STEP void Step(std::size_t o, const Consts<V>& k) {
        RowStep<V, Half, M, Add>(R, o, P.TintPattern + o % 3, k);
    }
    template <class V>
    ZEL_VECTOR_STEP void Pair(std::size_t o, const Consts<V>& k) {
        const typename V::T a0 = V::Load(R.Alpha + o), a1 = V::Load(R.Alpha + o + V::kBytes);
        if (V::Mask(V::Eq(V::Or(a0, a1), k.Zero)) == V::kAll) return;
        if (V::Mask(V::Eq(V::And(a0, a1), k.Ones)) == V::kAll) {
            V::Store(R.Dest + o, V::Load(R.Src + o));
            V::Store(R.Dest + o + V::kBytes, V::Load(R.Src + o + V::kBytes));
            return;
        }
        RowStep<V, false, M, Add>(R, o, P.TintPattern + o % 3, k);
        RowStep<V, false, M, Add>(R, o + V::kBytes, P.TintPattern + (o + V::kBytes) % 3, k);
    }
};

template <TBlendMode M, bool Add>
struct RealSteps {
    static constexpr bool kPairs = false;
    const TFastRealRow R;
    const TFastParams& P;
    template <class V, bool Half>
    ZEL_VECTOR_STEP void Step(std::size_t o, const Consts<V>& k) {
        RealStep<V, Half, M, Add>(R, o, P.TintPattern + o % 3, k);
    }
};

struct ShaderSteps {
    static constexpr bool kPairs = false;
    const TFastShaderRow R;
    template <class V, bool Half>
    ZEL_VECTOR_STEP void Step(std::size_t o, const Consts<V>& k) {
        ShaderStep<V, Half>(R, o, k);
    }
};

template <class V, TBlendMode M, bool Add>
ZEL_VECTOR_FN void VectorRow(const TFastRow& r, const TFastParams& p) {
    const std::size_t whole = r.Bytes - r.Bytes % 8;
    RowSteps<M, Add> steps{r, p};
    Walk<V>(whole, p, steps);
    RowTail<M, Add>(steps.R, whole, p);
}

template <class V, TBlendMode M, bool Add>
ZEL_VECTOR_FN void VectorRealRow(const TFastRealRow& r, std::size_t group, const TFastParams& p) {
    const std::size_t whole = r.Bytes - r.Bytes % group;
    RealSteps<M, Add> steps{r, p};
    Walk<V>(whole, p, steps);
    RealTail<M, Add>(steps.R, whole, p);
}

template <class V>
ZEL_VECTOR_FN void VectorShaderRow(const TFastShaderRow& r) {
    ShaderSteps steps{r};
    Walk<V>(r.Bytes - r.Bytes % 8, TFastParams{}, steps);
}

template <class V, TBlendMode M>
void PutVector(TFastKernels& k) {
    const int m = static_cast<int>(M);
    k.Row[m][0] = VectorRow<V, M, false>;
    k.Row[m][1] = VectorRow<V, M, true>;
    k.Real[m][0] = VectorRealRow<V, M, false>;
    k.Real[m][1] = VectorRealRow<V, M, true>;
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
