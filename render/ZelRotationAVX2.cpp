// The bilinear rotation run in AVX2 code: four output pixels at a time, each sample pixel's colour
// and alpha in four 16-bit lanes. Only these functions are built for AVX2, and they run only where
// the processor reports it.
#include "render/ZelRotationKernels.h"

#if defined(__SSE2__)
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#define ZEL_AVX2 __attribute__((target("avx2")))

namespace zel::rotation {

namespace {

// Eight bytes at each of the four pixels' offsets, pixels 0 and 1 in the low half.
ZEL_AVX2 inline __m256i Load4(const std::uint8_t* Base, const std::int64_t* At, std::int64_t Add) {
    const __m128i lo = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Base + At[0] + Add))),
                     reinterpret_cast<const double*>(Base + At[1] + Add)));
    const __m128i hi = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Base + At[2] + Add))),
                     reinterpret_cast<const double*>(Base + At[3] + Add)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// a + floor((b - a) * f / 2^16) on 16-bit lanes, f the 16-bit fractions as stored: mulhi takes them
// as signed, so a fraction of 2^15 or more adds (b - a) back.
ZEL_AVX2 inline __m256i Lerp16(__m256i Lo, __m256i Hi, __m256i F) {
    const __m256i diff = _mm256_sub_epi16(Hi, Lo);
    const __m256i high = _mm256_mulhi_epi16(diff, F);
    return _mm256_add_epi16(_mm256_add_epi16(Lo, high), _mm256_and_si256(diff, _mm256_srai_epi16(F, 15)));
}

// Each pixel's 16-bit fraction (the low half of its mapping) in its four lanes.
ZEL_AVX2 inline __m256i Fractions(__m128i Mapping) {
    const __m256i wide = _mm256_cvtepu32_epi64(Mapping);
    return _mm256_shuffle_epi8(wide, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0,
                                                      1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9));
}

// The four pixels' RGBA bytes (16) as twelve colour bytes at D.
ZEL_AVX2 inline void StoreColour(std::uint8_t* D, __m128i Rgba) {
    const __m128i rgb =
        _mm_shuffle_epi8(Rgba, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(D), rgb);
    const auto last = static_cast<std::uint32_t>(_mm_extract_epi32(rgb, 2));
    std::memcpy(D + 8, &last, 4);
}

// 16-bit lanes (pixels 0 and 1 in the low half) packed to the four pixels' RGBA bytes.
ZEL_AVX2 inline __m128i PackPixels(__m256i Lanes) {
    const __m256i bytes = _mm256_packus_epi16(Lanes, Lanes);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08));
}

template <bool Copy, bool Opaque255>
ZEL_AVX2 std::int64_t Run(const TBilinearRow& Row, std::int64_t From, std::int64_t To) {
    const TBilinearRow r = Row;
    const std::uint8_t* sp = r.Src;
    const std::uint8_t* sa = r.SrcAlpha;
    // Loads of eight bytes from a sample's row and the row below stay inside the planes.
    const std::int64_t lastAt = r.SrcSize - r.SrcRow - 8;
    // Row bytes 0-2 of each pixel to lanes 0-2, 3-5 to lanes 0-2 of the right sample; lane 3 from
    // the alpha plane's bytes 0 and 3.
    const __m256i leftColour = _mm256_setr_epi8(0, -1, 1, -1, 2, -1, -1, -1, 8, -1, 9, -1, 10, -1, -1, -1, 0,
                                                -1, 1, -1, 2, -1, -1, -1, 8, -1, 9, -1, 10, -1, -1, -1);
    const __m256i rightColour = _mm256_setr_epi8(3, -1, 4, -1, 5, -1, -1, -1, 11, -1, 12, -1, 13, -1, -1, -1,
                                                 3, -1, 4, -1, 5, -1, -1, -1, 11, -1, 12, -1, 13, -1, -1, -1);
    const __m256i leftAlpha = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1, 8, -1,
                                               -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1, 8, -1);
    const __m256i rightAlpha =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1, 11, -1, -1, -1, -1, -1, -1,
                         -1, 3, -1, -1, -1, -1, -1, -1, -1, 11, -1);
    // Bytes 0 and 3 of each pixel's eight: the two alpha samples of a sample row.
    const __m256i alphaBytes = _mm256_set1_epi64x(0x00000000FF0000FFll);
    const __m256i opaqueLane = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i cs4 = _mm_set1_epi32(static_cast<int>(r.CosStep * 4));
    const __m128i sn4 = _mm_set1_epi32(static_cast<int>(r.SinStep * 4));
    __m128i uv =
        _mm_add_epi32(_mm_set1_epi32(static_cast<int>(r.U0 + r.CosStep * static_cast<std::uint32_t>(From))),
                      _mm_mullo_epi32(steps, _mm_set1_epi32(static_cast<int>(r.CosStep))));
    __m128i vv =
        _mm_add_epi32(_mm_set1_epi32(static_cast<int>(r.V0 + r.SinStep * static_cast<std::uint32_t>(From))),
                      _mm_mullo_epi32(steps, _mm_set1_epi32(static_cast<int>(r.SinStep))));
    std::uint32_t u = r.U0 + r.CosStep * static_cast<std::uint32_t>(From);
    std::uint32_t v = r.V0 + r.SinStep * static_cast<std::uint32_t>(From);
    std::int64_t k = From;
    for (; k + 4 <= To; k += 4, uv = _mm_add_epi32(uv, cs4), vv = _mm_add_epi32(vv, sn4)) {
        std::int64_t at[4];
        std::int64_t highest = 0;
        for (int q = 0; q < 4; ++q, u += r.CosStep, v += r.SinStep) {
            at[q] = r.SrcBase + std::int64_t{static_cast<std::int32_t>(v) >> 16} * r.SrcRow +
                    std::int64_t{static_cast<std::int32_t>(u) >> 16} * 3;
            highest = std::max(highest, at[q]);
        }
        if (highest > lastAt) {
            u -= 4 * r.CosStep, v -= 4 * r.SinStep;
            break;
        }
        {
            // The samples some steps ahead are fetched now: the walk crosses the source's rows,
            // which the processor does not foresee.
            const std::uint32_t ua = u + r.CosStep * (kPrefetchAhead - 4);
            const std::uint32_t va = v + r.SinStep * (kPrefetchAhead - 4);
            const std::int64_t ahead = r.SrcBase +
                                       std::int64_t{static_cast<std::int32_t>(va) >> 16} * r.SrcRow +
                                       std::int64_t{static_cast<std::int32_t>(ua) >> 16} * 3;
            if (ahead >= 0 && ahead <= lastAt) {
                __builtin_prefetch(sp + ahead);
                __builtin_prefetch(sp + ahead + r.SrcRow);
                if (sa) {
                    __builtin_prefetch(sa + ahead);
                    __builtin_prefetch(sa + ahead + r.SrcRow);
                }
            }
        }
        std::uint8_t* d = r.Dest + r.DestOff + k * 3;
        bool opaque = !Copy && Opaque255;
        __m256i left[2], right[2];
        if (sa) {
            const __m256i a0 = Load4(sa, at, 0), a1 = Load4(sa, at, r.SrcRow);
            const __m256i both = _mm256_and_si256(_mm256_or_si256(a0, a1), alphaBytes);
            if (_mm256_testz_si256(both, both)) continue;
            if (opaque) {
                const __m256i all = _mm256_and_si256(_mm256_and_si256(a0, a1), alphaBytes);
                opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi64(all, alphaBytes)) == -1;
            }
            const __m256i a[2] = {a0, a1};
            for (int s = 0; s < 2; ++s) {
                const __m256i c = Load4(sp, at, s * r.SrcRow);
                left[s] =
                    _mm256_or_si256(_mm256_shuffle_epi8(c, leftColour), _mm256_shuffle_epi8(a[s], leftAlpha));
                right[s] = _mm256_or_si256(_mm256_shuffle_epi8(c, rightColour),
                                           _mm256_shuffle_epi8(a[s], rightAlpha));
            }
        } else {
            for (int s = 0; s < 2; ++s) {
                const __m256i c = Load4(sp, at, s * r.SrcRow);
                left[s] = _mm256_or_si256(_mm256_shuffle_epi8(c, leftColour), opaqueLane);
                right[s] = _mm256_or_si256(_mm256_shuffle_epi8(c, rightColour), opaqueLane);
            }
        }
        const __m256i fx = Fractions(uv), fy = Fractions(vv);
        const __m256i c = Lerp16(Lerp16(left[0], right[0], fx), Lerp16(left[1], right[1], fx), fy);
        if (opaque) {
            StoreColour(d, PackPixels(c));
            continue;
        }
        // Each pixel's alpha in all four of its lanes.
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
        if constexpr (Copy) {
            alignas(16) std::uint32_t words[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(words), PackPixels(c));
            for (int q = 0; q < 4; ++q) {
                const std::uint32_t a8 = words[q] >> 24;
                if (a8 == 0) continue;
                std::uint8_t* p = d + 3 * q;
                p[0] = static_cast<std::uint8_t>(words[q]), p[1] = static_cast<std::uint8_t>(words[q] >> 8),
                p[2] = static_cast<std::uint8_t>(words[q] >> 16);
                if (r.DestAlpha) {
                    std::uint8_t* pa = r.DestAlpha + (p - r.Dest);
                    pa[0] = pa[1] = pa[2] = static_cast<std::uint8_t>(a8);
                }
            }
        } else {
            std::uint64_t lo = 0;
            std::uint32_t hi = 0;
            std::memcpy(&lo, d, 8);
            std::memcpy(&hi, d + 8, 4);
            const __m128i packed =
                _mm_shuffle_epi8(_mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo)),
                                 _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
            const __m256i under = _mm256_cvtepu8_epi16(packed);
            const __m256i keep = _mm256_sub_epi16(full, alpha);
            __m256i out = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(c, alpha), _mm256_mullo_epi16(under, keep)), 8);
            // Per pixel: alpha 0 keeps the destination, an opaque sample (with Opaque255) is stored
            // as it is, anything else blended.
            if constexpr (Opaque255) out = _mm256_blendv_epi8(out, c, _mm256_cmpeq_epi16(alpha, full));
            out = _mm256_blendv_epi8(out, under, _mm256_cmpeq_epi16(alpha, zero));
            StoreColour(d, PackPixels(out));
        }
    }
    return k;
}

}  // namespace

TBilinearRunFn BilinearRunAVX2(bool Copy, bool Opaque255) {
    if (Copy) return &Run<true, true>;
    return Opaque255 ? &Run<false, true> : &Run<false, false>;
}

}  // namespace zel::rotation

#else

namespace zel::rotation {
TBilinearRunFn BilinearRunAVX2(bool, bool) { return nullptr; }
}  // namespace zel::rotation

#endif
