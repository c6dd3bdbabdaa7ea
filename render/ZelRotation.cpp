#include "render/ZelRotation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

#include "render/ZelBlits.h"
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

// One loop for the four ways of drawing: nearest or bilinear sampling (Smooth), blending onto the
// destination colour or copying colour and alpha (Copy). Opaque255 stores a bilinear sample of
// alpha 255 as it is in blend mode; without it such a sample goes through the blend formula too.
// All mapping arithmetic is 32-bit unsigned with wrap-around.
template <bool Smooth, bool Copy, bool Opaque255>
void RotoLoop(const TZelSurface& src, const TArea& a, TZelSurface& dst, const TArea& o, TRotoSteps steps) {
    const std::uint8_t* sp = src.Pixels.data();
    const std::uint8_t* sa = src.AlphaBits();
    std::uint8_t* dp = dst.Pixels.data();
    std::uint8_t* da = dst.AlphaBits();
    const auto sRow = static_cast<std::int64_t>(src.RowBytes());
    const auto dRow = static_cast<std::int64_t>(dst.RowBytes());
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

    for (std::int64_t y = o.YLo; y < o.YHi; ++y) {
        const std::uint32_t dy = halfH - static_cast<std::uint32_t>(y);
        std::uint32_t u = sn * dy + rowU + cs * x0;
        std::uint32_t v = rowV - cs * dy + sn * x0;
        std::int64_t off = (o.Top + y) * dRow + (o.Left + o.XLo) * 3;
        for (std::int64_t x = o.XLo; x < o.XHi; ++x, off += 3, u += cs, v += sn) {
            std::uint8_t* d = dp + off;
            std::int32_t alpha = 0;
            std::int32_t c[3];
            if constexpr (!Smooth) {
                const std::uint32_t i = u >> 16, j = v >> 16;
                if (i - iLo >= iSpan || j - jLo >= jSpan) continue;
                const std::int64_t at =
                    sBase + static_cast<std::int64_t>(j) * sRow + static_cast<std::int64_t>(i) * 3;
                alpha = sa ? sa[at] : 255;
                if (alpha == 0) continue;
                const std::uint8_t* s = sp + at;
                if (Copy || alpha == 255) {
                    d[0] = s[0], d[1] = s[1], d[2] = s[2];
                    if (Copy && da) da[off] = da[off + 1] = da[off + 2] = static_cast<std::uint8_t>(alpha);
                    continue;
                }
                const std::int32_t keep = 255 - alpha;
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<std::uint8_t>((s[k] * alpha + d[k] * keep) >> 8);
                continue;
            } else {
                const std::int32_t i = static_cast<std::int16_t>(static_cast<std::uint16_t>(u >> 16));
                const std::int32_t j = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 16));
                if (i < -1 || j < -1 || i >= a.Width || j >= a.Height) continue;
                const auto fx = static_cast<std::int32_t>(u & 0xFFFF),
                           fy = static_cast<std::int32_t>(v & 0xFFFF);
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
                if ((pa[0] | pa[1] | pa[2] | pa[3]) == 0) continue;
                alpha = Lerp(Lerp(pa[0], pa[1], fx), Lerp(pa[2], pa[3], fx), fy);
                if (alpha == 0) continue;
                for (int k = 0; k < 3; ++k)
                    c[k] = Lerp(Lerp(px[0][k], px[1][k], fx), Lerp(px[2][k], px[3][k], fx), fy);
                if (Copy || (Opaque255 && alpha == 255)) {
                    for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(c[k]);
                    if (Copy && da) da[off] = da[off + 1] = da[off + 2] = static_cast<std::uint8_t>(alpha);
                    continue;
                }
            }
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<std::uint8_t>((c[k] * alpha + d[k] * (255 - alpha)) >> 8);
        }
    }
}

void RunRotoLoop(const TZelSurface& src, const TArea& a, TZelSurface& dst, const TArea& o, TRotoSteps steps,
                 bool smooth, bool copy, bool centred) {
    if (a.Empty() || o.Empty()) return;
    if (!smooth) {
        if (copy)
            RotoLoop<false, true, true>(src, a, dst, o, steps);
        else
            RotoLoop<false, false, true>(src, a, dst, o, steps);
    } else if (copy) {
        RotoLoop<true, true, true>(src, a, dst, o, steps);
    } else if (centred) {
        RotoLoop<true, false, true>(src, a, dst, o, steps);
    } else {
        RotoLoop<true, false, false>(src, a, dst, o, steps);
    }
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
                CopyAlpha, true);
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
                CopyAlpha, false);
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
