#include "render/ZelRotation.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

#include "render/ZelBlits.h"
#include "render/ZelFastBlend.h"
#include "render/ZelRotationKernels.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// Rounds an extended-precision value halves to even and saturates at the 32-bit limits; NaN gives 0.
std::int32_t RoundWideToInt32(long double v) {
    const long double r = std::nearbyintl(v);
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0L) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// A finite angle and a finite zoom of at least 0.001; anything else draws nothing.
bool Drawable(double Angle, double Zoom) {
    return std::isfinite(Angle) && std::isfinite(Zoom) && Zoom >= 0.001;
}

// A rectangle of a surface that may reach outside it (the source area the mapping works on, or the
// output square): its corner and size, and the part of it that lies on the surface, in the
// rectangle's own coordinates [XLo, XHi) x [YLo, YHi).
struct TArea {
    std::int64_t Left = 0, Top = 0;
    std::int32_t Width = 0, Height = 0;
    std::int64_t XLo = 0, XHi = 0, YLo = 0, YHi = 0;
    bool Empty() const { return XLo >= XHi || YLo >= YHi; }
};

TArea MakeArea(const TZelSurface& s, std::int64_t left, std::int64_t top, std::int32_t w, std::int32_t h) {
    TArea a;
    a.Left = left;
    a.Top = top;
    a.Width = w;
    a.Height = h;
    a.XLo = std::max<std::int64_t>(0, -left);
    a.XHi = std::min<std::int64_t>(w, s.Width - left);
    a.YLo = std::max<std::int64_t>(0, -top);
    a.YHi = std::min<std::int64_t>(h, s.Height - top);
    return a;
}

// a + floor((b - a) * f / 2^16) for a fraction f of 16 bits.
inline std::int32_t Lerp(std::int32_t a, std::int32_t b, std::int32_t f) { return a + (((b - a) * f) >> 16); }

// The part [Lo, Hi) of k in [0, N) for which Lo <= S0 + Step * k < Hi, all in 64 bits.
struct TSpan {
    std::int64_t Lo = 0, Hi = 0;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

TSpan LinearSpan(std::int64_t s0, std::int64_t step, std::int64_t n, std::int64_t lo, std::int64_t hi) {
    TSpan span{0, n};
    if (step == 0) {
        if (s0 < lo || s0 >= hi) span.Hi = 0;
        return span;
    }
    if (step > 0) {
        span.Lo = -FloorDiv(s0 - lo, step);  // ceil((lo - s0) / step)
        span.Hi = -FloorDiv(s0 - hi, step);  // ceil((hi - s0) / step)
    } else {
        span.Lo = FloorDiv(s0 - hi, -step) + 1;
        span.Hi = FloorDiv(s0 - lo, -step) + 1;
    }
    span.Lo = std::clamp<std::int64_t>(span.Lo, 0, n);
    span.Hi = std::clamp<std::int64_t>(span.Hi, span.Lo, n);
    return span;
}

using rotation::kPrefetchAhead;

TSpan Intersect(TSpan a, TSpan b) {
    TSpan r{std::max(a.Lo, b.Lo), std::min(a.Hi, b.Hi)};
    if (r.Hi < r.Lo) r.Hi = r.Lo;
    return r;
}

// One loop for the four ways of drawing: nearest or bilinear sampling (Smooth), blending onto the
// destination colour or copying colour and alpha (Copy). Opaque255 stores a bilinear sample of
// alpha 255 as it is in blend mode; without it such a sample goes through the blend formula too.
// All mapping arithmetic is 32-bit unsigned with wrap-around.
//
// Fast clips each row to the pixels whose samples the turned source covers before walking it,
// and runs the bilinear samples that lie wholly inside the source four pixels at a time in the
// run loop Wide (AVX2 code, when given) and then two at a time in SSE2 code; the rest of each row,
// and every row without Fast, goes through the plain pixel rule, which the fast code matches byte
// for byte.
template <bool Smooth, bool Copy, bool Opaque255>
void RotoLoop(const TZelSurface& src, const TArea& a, TZelSurface& dst, const TArea& o, TRotoSteps steps,
              bool Fast, rotation::TBilinearRunFn Wide) {
    const std::uint8_t* sp = src.Pixels.data();
    const std::uint8_t* sa = src.AlphaBits();
    std::uint8_t* dp = dst.Pixels.data();
    std::uint8_t* da = dst.AlphaBits();
    const auto sRow = static_cast<std::int64_t>(src.RowBytes());
    const auto dRow = static_cast<std::int64_t>(dst.RowBytes());
    const auto sSize = static_cast<std::int64_t>(src.Pixels.size());
    const auto dSize = static_cast<std::int64_t>(dst.Pixels.size());
    // Byte offset of area pixel (0, 0); negative when the area starts left of or above the source.
    const std::int64_t sBase = a.Top * sRow + a.Left * 3;

    const auto cs = static_cast<std::uint32_t>(steps.CosStep);
    const auto sn = static_cast<std::uint32_t>(steps.SinStep);
    const std::uint32_t halfW = static_cast<std::uint32_t>(o.Width) >> 1;
    const std::uint32_t halfH = static_cast<std::uint32_t>(o.Height) >> 1;
    const auto half = [](std::uint32_t v) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(v) / 2);
    };
    const std::uint32_t offX =
        half((static_cast<std::uint32_t>(a.Width) << 16) - (static_cast<std::uint32_t>(o.Width) << 16));
    const std::uint32_t offY =
        half((static_cast<std::uint32_t>(a.Height) << 16) - (static_cast<std::uint32_t>(o.Height) << 16));
    const std::uint32_t rowU = (halfW << 16) - cs * halfW + offX;
    const std::uint32_t rowV = (halfH << 16) - sn * halfW + offY;

    const auto iLo = static_cast<std::uint32_t>(a.XLo), jLo = static_cast<std::uint32_t>(a.YLo);
    const auto iSpan = static_cast<std::uint32_t>(a.XHi - a.XLo),
               jSpan = static_cast<std::uint32_t>(a.YHi - a.YLo);
    const auto x0 = static_cast<std::uint32_t>(o.XLo);

    // The plain rule for one output pixel at byte offset off with mapping (u, v).
    const auto pixel = [&](std::int64_t off, std::uint32_t u, std::uint32_t v) {
        std::uint8_t* d = dp + off;
        std::int32_t alpha = 0;
        std::int32_t c[3];
        if constexpr (!Smooth) {
            const std::uint32_t i = u >> 16, j = v >> 16;
            if (i - iLo >= iSpan || j - jLo >= jSpan) return;
            const std::int64_t at =
                sBase + static_cast<std::int64_t>(j) * sRow + static_cast<std::int64_t>(i) * 3;
            alpha = sa ? sa[at] : 255;
            if (alpha == 0) return;
            const std::uint8_t* s = sp + at;
            if (Copy || alpha == 255) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
                if (Copy && da) da[off] = da[off + 1] = da[off + 2] = static_cast<std::uint8_t>(alpha);
                return;
            }
            const std::int32_t keep = 255 - alpha;
            for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * alpha + d[k] * keep) >> 8);
            return;
        } else {
            const std::int32_t i = static_cast<std::int16_t>(static_cast<std::uint16_t>(u >> 16));
            const std::int32_t j = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 16));
            if (i < -1 || j < -1 || i >= a.Width || j >= a.Height) return;
            const auto fx = static_cast<std::int32_t>(u & 0xFFFF), fy = static_cast<std::int32_t>(v & 0xFFFF);
            // The four samples; one off the area (or off the surface) takes the destination
            // pixel's colour and alpha 0.
            const std::uint8_t* px[4];
            std::int32_t pa[4];
            if (i >= a.XLo && i + 1 < a.XHi && j >= a.YLo && j + 1 < a.YHi) {
                const std::int64_t at = sBase + j * sRow + i * 3;
                px[0] = sp + at, px[1] = px[0] + 3, px[2] = px[0] + sRow, px[3] = px[2] + 3;
                if (sa) {
                    const std::uint8_t* q = sa + at;
                    pa[0] = q[0], pa[1] = q[3], pa[2] = q[sRow], pa[3] = q[sRow + 3];
                } else {
                    pa[0] = pa[1] = pa[2] = pa[3] = 255;
                }
            } else {
                for (int n = 0; n < 4; ++n) {
                    const std::int64_t ci = i + (n & 1), rj = j + (n >> 1);
                    if (ci >= a.XLo && ci < a.XHi && rj >= a.YLo && rj < a.YHi) {
                        const std::int64_t at = sBase + rj * sRow + ci * 3;
                        px[n] = sp + at;
                        pa[n] = sa ? sa[at] : 255;
                    } else {
                        px[n] = d;
                        pa[n] = 0;
                    }
                }
            }
            if ((pa[0] | pa[1] | pa[2] | pa[3]) == 0) return;
            alpha = Lerp(Lerp(pa[0], pa[1], fx), Lerp(pa[2], pa[3], fx), fy);
            if (alpha == 0) return;
            for (int k = 0; k < 3; ++k)
                c[k] = Lerp(Lerp(px[0][k], px[1][k], fx), Lerp(px[2][k], px[3][k], fx), fy);
            if (Copy || (Opaque255 && alpha == 255)) {
                for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(c[k]);
                if (Copy && da) da[off] = da[off + 1] = da[off + 2] = static_cast<std::uint8_t>(alpha);
                return;
            }
        }
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<std::uint8_t>((c[k] * alpha + d[k] * (255 - alpha)) >> 8);
    };

    const __m128i zero = _mm_setzero_si128();
    // Lerp on 16-bit lanes: a + floor((b - a) * f / 2^16) with f the lanes' 16-bit fractions as
    // stored; mulhi takes them as signed, so a fraction of 2^15 or more adds (b - a) back.
    const auto lerp16 = [](__m128i lo, __m128i hi, __m128i f) {
        const __m128i diff = _mm_sub_epi16(hi, lo);
        const __m128i high = _mm_mulhi_epi16(diff, f);
        return _mm_add_epi16(_mm_add_epi16(lo, high), _mm_and_si128(diff, _mm_srai_epi16(f, 15)));
    };

    for (std::int64_t y = o.YLo; y < o.YHi; ++y) {
        const std::uint32_t dy = halfH - static_cast<std::uint32_t>(y);
        const std::uint32_t u0 = sn * dy + rowU + cs * x0;
        const std::uint32_t v0 = rowV - cs * dy + sn * x0;
        const std::int64_t off0 = (o.Top + y) * dRow + (o.Left + o.XLo) * 3;
        const std::int64_t n = o.XHi - o.XLo;
        const auto plain = [&](std::int64_t from, std::int64_t to) {
            std::uint32_t u = u0 + cs * static_cast<std::uint32_t>(from);
            std::uint32_t v = v0 + sn * static_cast<std::uint32_t>(from);
            for (std::int64_t k = from; k < to; ++k, u += cs, v += sn) pixel(off0 + k * 3, u, v);
        };
        if (!Fast) {
            plain(0, n);
            continue;
        }
        // The mapping along the row without wrap-around: smooth sampling reads u and v as signed,
        // nearest as unsigned. A row on which it would wrap takes the plain rule throughout.
        const std::int64_t su = Smooth ? std::int64_t{static_cast<std::int32_t>(u0)} : std::int64_t{u0};
        const std::int64_t sv = Smooth ? std::int64_t{static_cast<std::int32_t>(v0)} : std::int64_t{v0};
        const std::int64_t du = static_cast<std::int32_t>(cs), dv = static_cast<std::int32_t>(sn);
        const std::int64_t lowest = Smooth ? std::numeric_limits<std::int32_t>::min() : 0;
        const std::int64_t highest =
            Smooth ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::uint32_t>::max();
        const std::int64_t endU = su + du * (n - 1), endV = sv + dv * (n - 1);
        if (std::min(su, endU) < lowest || std::max(su, endU) > highest || std::min(sv, endV) < lowest ||
            std::max(sv, endV) > highest) {
            plain(0, n);
            continue;
        }
        constexpr std::int64_t kOne = 65536;
        TSpan covered, inside;
        if constexpr (Smooth) {
            covered = Intersect(LinearSpan(su, du, n, -kOne, std::int64_t{a.Width} * kOne),
                                LinearSpan(sv, dv, n, -kOne, std::int64_t{a.Height} * kOne));
            inside = Intersect(covered, Intersect(LinearSpan(su, du, n, a.XLo * kOne, (a.XHi - 1) * kOne),
                                                  LinearSpan(sv, dv, n, a.YLo * kOne, (a.YHi - 1) * kOne)));
            if (inside.Lo >= inside.Hi) inside = {covered.Hi, covered.Hi};
        } else {
            covered = Intersect(LinearSpan(su, du, n, iLo * kOne, (std::int64_t{iLo} + iSpan) * kOne),
                                LinearSpan(sv, dv, n, jLo * kOne, (std::int64_t{jLo} + jSpan) * kOne));
            inside = covered;
        }
        plain(covered.Lo, inside.Lo);
        std::int64_t k = inside.Lo;
        if constexpr (Smooth) {
            if (Wide && k + 4 <= inside.Hi) {
                const rotation::TBilinearRow row{sp, sa, dp, da, sRow, sSize, sBase, off0, u0, v0, cs, sn};
                k = Wide(row, k, inside.Hi);
            }
            // Two pixels at a time wholly inside the source.
            for (; k + 2 <= inside.Hi; k += 2) {
                std::uint32_t u[2], v[2];
                std::int64_t at[2];
                for (int q = 0; q < 2; ++q) {
                    u[q] = u0 + cs * static_cast<std::uint32_t>(k + q);
                    v[q] = v0 + sn * static_cast<std::uint32_t>(k + q);
                    const std::int32_t i = static_cast<std::int32_t>(u[q]) >> 16;
                    const std::int32_t j = static_cast<std::int32_t>(v[q]) >> 16;
                    at[q] = sBase + j * sRow + i * 3;
                }
                {
                    // The samples of a pair some steps ahead are fetched now: the walk crosses the
                    // source's rows, which the processor does not foresee.
                    const std::uint32_t ua = u[0] + cs * kPrefetchAhead, va = v[0] + sn * kPrefetchAhead;
                    const std::int64_t ahead = sBase +
                                               std::int64_t{static_cast<std::int32_t>(va) >> 16} * sRow +
                                               std::int64_t{static_cast<std::int32_t>(ua) >> 16} * 3;
                    if (ahead >= 0 && ahead + sRow < sSize) {
                        __builtin_prefetch(sp + ahead);
                        __builtin_prefetch(sp + ahead + sRow);
                        if (sa) {
                            __builtin_prefetch(sa + ahead);
                            __builtin_prefetch(sa + ahead + sRow);
                        }
                    }
                }
                const std::int64_t off = off0 + k * 3;
                // Eight bytes are read at each sample row, four written at the second pixel.
                if (std::max(at[0], at[1]) + sRow + 8 > sSize || off + 3 + 4 > dSize) {
                    pixel(off, u[0], v[0]);
                    pixel(off + 3, u[1], v[1]);
                    continue;
                }
                // Both alphas of a sample row in one word: bytes 0 and 3.
                std::uint32_t al[2][2] = {{0xFF0000FFu, 0xFF0000FFu}, {0xFF0000FFu, 0xFF0000FFu}};
                if (sa) {
                    for (int q = 0; q < 2; ++q)
                        for (int r = 0; r < 2; ++r) std::memcpy(&al[q][r], sa + at[q] + r * sRow, 4);
                    if (((al[0][0] | al[0][1] | al[1][0] | al[1][1]) & 0xFF0000FFu) == 0) continue;
                }
                // Every sample opaque: both pixels come out opaque and, with Opaque255, are stored as
                // sampled; the alpha lanes are then not needed.
                const bool opaque =
                    !Copy && Opaque255 &&
                    (!sa || (al[0][0] & al[0][1] & al[1][0] & al[1][1] & 0xFF0000FFu) == 0xFF0000FFu);
                // Row r of the samples: lanes 0 to 3 the left sample of pixel 0 (R, G, B, A), lanes 4
                // to 7 that of pixel 1; right the same with the right samples.
                __m128i left[2], right[2];
                for (int r = 0; r < 2; ++r) {
                    __m128i row[2], next[2];
                    for (int q = 0; q < 2; ++q) {
                        const __m128i bytes =
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sp + at[q] + r * sRow));
                        row[q] = _mm_unpacklo_epi8(bytes, zero);
                        next[q] = _mm_srli_si128(row[q], 6);
                        row[q] = _mm_insert_epi16(row[q], static_cast<int>(al[q][r] & 0xFF), 3);
                        next[q] = _mm_insert_epi16(next[q], static_cast<int>(al[q][r] >> 24), 3);
                    }
                    left[r] = _mm_unpacklo_epi64(row[0], row[1]);
                    right[r] = _mm_unpacklo_epi64(next[0], next[1]);
                }
                // Each pixel's fraction in its four lanes.
                const auto fractions = [](std::uint32_t f0, std::uint32_t f1) {
                    const __m128i f = _mm_cvtsi32_si128(static_cast<int>((f0 & 0xFFFF) | (f1 << 16)));
                    const __m128i pairs = _mm_unpacklo_epi16(f, f);
                    return _mm_unpacklo_epi32(pairs, pairs);
                };
                const __m128i fx = fractions(u[0], u[1]);
                const __m128i fy = fractions(v[0], v[1]);
                const __m128i c = lerp16(lerp16(left[0], right[0], fx), lerp16(left[1], right[1], fx), fy);
                if (opaque) {
                    // Six bytes as one word and one half-word.
                    const std::uint64_t wc =
                        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(c, c)));
                    const auto first = static_cast<std::uint32_t>((wc & 0xFFFFFFu) | ((wc >> 32) << 24));
                    const auto rest = static_cast<std::uint16_t>(wc >> 40);
                    std::memcpy(dp + off, &first, 4);
                    std::memcpy(dp + off + 4, &rest, 2);
                    continue;
                }
                // Each pixel's alpha in all four of its lanes.
                const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
                std::uint32_t dw[2];
                std::memcpy(&dw[0], dp + off, 4);
                std::memcpy(&dw[1], dp + off + 3, 4);
                const __m128i under = _mm_unpacklo_epi8(
                    _mm_set_epi32(0, 0, static_cast<int>(dw[1]), static_cast<int>(dw[0])), zero);
                const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
                const __m128i mixed =
                    _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, alpha), _mm_mullo_epi16(under, keep)), 8);
                if constexpr (!Copy) {
                    // Per pixel: alpha 0 keeps the destination, an opaque sample (with Opaque255) is
                    // stored as it is, anything else blended; the fourth lane keeps the byte after
                    // the pixel, so that the first pixel is stored as one word.
                    const __m128i transparent = _mm_cmpeq_epi16(alpha, zero);
                    __m128i out = mixed;
                    if constexpr (Opaque255) {
                        const __m128i full = _mm_cmpeq_epi16(alpha, _mm_set1_epi16(255));
                        out = _mm_or_si128(_mm_and_si128(full, c), _mm_andnot_si128(full, out));
                    }
                    const __m128i fourth = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
                    const __m128i keepUnder = _mm_or_si128(transparent, fourth);
                    out = _mm_or_si128(_mm_and_si128(keepUnder, under), _mm_andnot_si128(keepUnder, out));
                    const std::uint64_t words =
                        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(out, out)));
                    // The second pixel is stored in two parts, so that the next pair's load of its
                    // destination does not overlap a store still in flight.
                    const auto first = static_cast<std::uint32_t>(words);
                    const auto second = static_cast<std::uint16_t>(words >> 32);
                    std::memcpy(dp + off, &first, 4);
                    std::memcpy(dp + off + 3, &second, 2);
                    dp[off + 5] = static_cast<std::uint8_t>(words >> 48);
                } else {
                    const std::uint64_t wc =
                        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(c, c)));
                    for (int q = 0; q < 2; ++q) {
                        const auto cw = static_cast<std::uint32_t>(wc >> (32 * q));
                        const std::uint32_t a8 = cw >> 24;
                        if (a8 == 0) continue;
                        std::uint8_t* d = dp + off + 3 * q;
                        d[0] = static_cast<std::uint8_t>(cw), d[1] = static_cast<std::uint8_t>(cw >> 8),
                        d[2] = static_cast<std::uint8_t>(cw >> 16);
                        if (da) {
                            const std::int64_t ao = off + 3 * q;
                            da[ao] = da[ao + 1] = da[ao + 2] = static_cast<std::uint8_t>(a8);
                        }
                    }
                }
            }
        } else {
            // Every pixel of the span samples inside the source: no bounds to test.
            std::uint32_t u = u0 + cs * static_cast<std::uint32_t>(k);
            std::uint32_t v = v0 + sn * static_cast<std::uint32_t>(k);
            for (; k < covered.Hi; ++k, u += cs, v += sn) {
                const std::int64_t at = sBase + static_cast<std::int64_t>(v >> 16) * sRow +
                                        static_cast<std::int64_t>(u >> 16) * 3;
                const std::int32_t alpha = sa ? sa[at] : 255;
                if (alpha == 0) continue;
                const std::int64_t off = off0 + k * 3;
                std::uint8_t* d = dp + off;
                const std::uint8_t* s = sp + at;
                if (Copy || alpha == 255) {
                    d[0] = s[0], d[1] = s[1], d[2] = s[2];
                    if (Copy && da) da[off] = da[off + 1] = da[off + 2] = static_cast<std::uint8_t>(alpha);
                    continue;
                }
                const std::int32_t keep = 255 - alpha;
                for (int m = 0; m < 3; ++m)
                    d[m] = static_cast<std::uint8_t>((s[m] * alpha + d[m] * keep) >> 8);
            }
        }
        plain(k, covered.Hi);
    }
}

// Code Plain runs the plain rule throughout; SSE2 the fast loops; AVX2 adds the four-pixel run.
void RunRotoLoop(const TZelSurface& src, const TArea& a, TZelSurface& dst, const TArea& o, TRotoSteps steps,
                 bool smooth, bool copy, bool centred, TFastCode code) {
    if (a.Empty() || o.Empty()) return;
    // Turning a surface onto itself reads pixels written earlier in the same walk: only the plain
    // rule, one pixel after the other, keeps that order.
    const bool fast = code != TFastCode::Plain && &src != &dst;
    const bool opaque255 = copy || centred;
    const rotation::TBilinearRunFn wide = code == TFastCode::AVX2 && FastCodeAvailable(TFastCode::AVX2)
                                              ? rotation::BilinearRunAVX2(copy, opaque255)
                                              : nullptr;
    if (!smooth) {
        if (copy)
            RotoLoop<false, true, true>(src, a, dst, o, steps, fast, nullptr);
        else
            RotoLoop<false, false, true>(src, a, dst, o, steps, fast, nullptr);
    } else if (copy) {
        RotoLoop<true, true, true>(src, a, dst, o, steps, fast, wide);
    } else if (centred) {
        RotoLoop<true, false, true>(src, a, dst, o, steps, fast, wide);
    } else {
        RotoLoop<true, false, false>(src, a, dst, o, steps, fast, wide);
    }
}

// The plain rule throughout when the engine is told to run plain or reference code; otherwise the
// engine's choice of vector code.
TFastCode RotationCodeOf(const TZelSurfaceEngine& engine) {
    if (engine.BlendPath == TBlendPath::Plain || engine.BlendPath == TBlendPath::Reference)
        return TFastCode::Plain;
    return engine.RotationCode;
}

}  // namespace

TRotoSteps RotoZoomSteps(double Angle, double Zoom) {
    const long double theta = static_cast<long double>(Angle) * kPi / 180.0L;
    const long double scale = 1.0L / static_cast<long double>(Zoom);
    return {RoundWideToInt32(std::cos(theta) * scale * 65536.0L),
            RoundWideToInt32(std::sin(theta) * scale * 65536.0L)};
}

std::optional<TRotoSquare> RotoZoomPosSquare(std::int32_t SrcWidth, std::int32_t SrcHeight, std::int32_t X,
                                             std::int32_t Y, double Zoom, const TRect& R, bool Center) {
    const long double w = static_cast<long double>(std::int64_t{R.Right} - R.Left) * Zoom;
    const long double h = static_cast<long double>(std::int64_t{R.Bottom} - R.Top) * Zoom;
    const long double side = std::trunc(std::sqrt(w * w + h * h)) + 1.0L;
    if (!(side <= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))) return std::nullopt;
    TRotoSquare sq;
    sq.Side = static_cast<std::int32_t>(side);
    sq.X = X;
    sq.Y = Y;
    if (Center) {
        sq.X -= (std::int64_t{sq.Side} - SrcWidth) / 2;
        sq.Y -= (std::int64_t{sq.Side} - SrcHeight) / 2;
    }
    return sq;
}

void TZelSurfaceEngine::RotoZoomSurface(const std::string& Src, const std::string& Dest, double Angle,
                                        double Zoom, bool Smooth, bool CopyAlpha) {
    const auto pair = FindPair(*this, "RotoZoomSurface", Src, Dest);
    if (!pair || !Drawable(Angle, Zoom)) return;
    const TZelSurface* src = pair->Src;
    TZelSurface* dest = pair->Dest;
    RunRotoLoop(*src, MakeArea(*src, 0, 0, src->Width, src->Height), *dest,
                MakeArea(*dest, 0, 0, dest->Width, dest->Height), RotoZoomSteps(Angle, Zoom), Smooth,
                CopyAlpha, true, RotationCodeOf(*this));
}

void TZelSurfaceEngine::RotoZoomSurfacePos(const std::string& Src, const std::string& Dest, std::int32_t X,
                                           std::int32_t Y, double Angle, double Zoom, const TRect* SrcRect,
                                           bool Smooth, bool CopyAlpha, bool Center) {
    const auto pair = FindPair(*this, "RotoZoomSurfacePos", Src, Dest);
    if (!pair || !Drawable(Angle, Zoom)) return;
    const TZelSurface* src = pair->Src;
    TZelSurface* dest = pair->Dest;
    const TRect r = SrcRect ? *SrcRect : TRect{0, 0, src->Width, src->Height};
    const std::int64_t aw = std::int64_t{r.Right} - r.Left, ah = std::int64_t{r.Bottom} - r.Top;
    if (aw <= 0 || ah <= 0 || aw > std::numeric_limits<std::int32_t>::max() ||
        ah > std::numeric_limits<std::int32_t>::max())
        return;
    const auto sq = RotoZoomPosSquare(src->Width, src->Height, X, Y, Zoom, r, Center);
    if (!sq) return;
    // The mapping is that of the whole rectangle and the whole square; only the parts that lie on
    // the two surfaces are read and written.
    RunRotoLoop(*src,
                MakeArea(*src, r.Left, r.Top, static_cast<std::int32_t>(aw), static_cast<std::int32_t>(ah)),
                *dest, MakeArea(*dest, sq->X, sq->Y, sq->Side, sq->Side), RotoZoomSteps(Angle, Zoom), Smooth,
                CopyAlpha, false, RotationCodeOf(*this));
}

void TZelSurfaceEngine::FlipHorizontal(const std::string& Name) {
    TZelSurface* s = FindOrWarn(*this, "FlipHorizontal", Name, "");
    if (!s) return;
    if (s->Width <= 0) return;
    const std::size_t row = s->RowBytes();
    const auto mirror = [&](std::uint8_t* plane) {
        for (std::int32_t y = 0; y < s->Height; ++y) {
            std::uint8_t* left = plane + static_cast<std::size_t>(y) * row;
            std::uint8_t* right = left + row - 3;
            for (; left < right; left += 3, right -= 3) std::swap_ranges(left, left + 3, right);
        }
    };
    mirror(s->Pixels.data());
    if (s->Alpha) mirror(s->Alpha->data());
}

}  // namespace zel
