/*
 * Clips blits between named surfaces and hands the remaining rows to the blend, copy or bump
 * routines. The public drawing methods are thin: each names its operation and passes on to a
 * shared helper, which looks up the surfaces, clips and then runs the pixel work. Clipping must
 * come before any pointer is formed, because the row loops do no bounds checks of their own.
 * Missing surfaces end a call with a logged warning, while a blit with nothing left to draw ends
 * silently. Planes hold three bytes per pixel, and right and bottom edges are exclusive
 * throughout.
 */
#include "render/ZelBlits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

// The strict comparisons follow from exclusive edges: rectangles that only touch do not intersect,
// so 0..10 and 10..20 give false because 10 < 10 fails.
bool RectsIntersect(const TRect& A, const TRect& B) {
    return A.Left < B.Right && A.Top < B.Bottom && B.Left < A.Right && B.Top < A.Bottom;
}

// Disjoint inputs are not rejected but give an inverted result: 0..5 and 8..12 yield Left 8 and
// Right 5. Callers must therefore test for a width or height of zero or less before using it.
TRect IntersectRects(const TRect& A, const TRect& B) {
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
}

namespace {

// A rectangle in 64 bits, so that moving it by any 32-bit position cannot overflow.
struct TWideRect {
    std::int64_t Left, Top, Right, Bottom;
    std::int64_t Width() const { return Right - Left; }
    std::int64_t Height() const { return Bottom - Top; }
};

TWideRect Widen(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// A null SrcRect stands for the whole source surface. A given rectangle is returned as it is,
// possibly reaching outside the source, so callers still intersect it with the surface bounds.
TRect SourceRect(std::int32_t Ws, std::int32_t Hs, const TRect* SrcRect) {
    return SrcRect ? *SrcRect : TRect{0, 0, Ws, Hs};
}

// Cuts the right and bottom edges so that the rectangle ends inside the destination from (X, Y).
void LimitToDest(TWideRect& r, std::int64_t X, std::int64_t Y, std::int64_t Wd, std::int64_t Hd) {
    // With a width of 10 at X = 95 in a destination 100 wide, Right becomes Left + 5. An exact fit
    // also enters the branch but gets the same edge back. The new width Wd - X never exceeds the
    // old one, so this cannot widen a rectangle, and it turns zero or negative when X is at or
    // past the destination's edge.
    if (r.Width() + X + 1 > Wd) r.Right = Wd + r.Left - X;
    if (r.Height() + Y + 1 > Hd) r.Bottom = Hd + r.Top - Y;
}

// Every value of a rectangle left to draw lies between 0 and a plane's size.
TRect Narrow(const TWideRect& r) {
    return {static_cast<std::int32_t>(r.Left), static_cast<std::int32_t>(r.Top),
            static_cast<std::int32_t>(r.Right), static_cast<std::int32_t>(r.Bottom)};
}

// Truncation goes toward zero, so the result keeps the sign of v: -2.25 gives -0.25. That is why
// ClipRealBlit adds 1 to it for negative positions.
double Frac(double v) { return v - std::trunc(v); }

}  // namespace

// Returns the source rectangle to read and the destination pixel where it starts, or nullopt when
// nothing is visible. Parts of SrcRect outside the source are dropped without moving X or Y; only
// a negative position shifts the rectangle's left or top edge.
std::optional<TBlitClip> ClipBlit(std::int32_t Ws, std::int32_t Hs, std::int32_t Wd, std::int32_t Hd,
                                  std::int32_t X, std::int32_t Y, const TRect* SrcRect) {
    // The rectangle as requested, before it is cut to the source, is used only for the early
    // rejection below. The sums with x and y need the 64 bits, since both operands may be near the
    // 32-bit limits.
    const TWideRect asked = Widen(SourceRect(Ws, Hs, SrcRect));
    std::int64_t x = X, y = Y;
    if (!(x < Wd && y < Hd && asked.Width() + x > 0 && asked.Height() + y > 0 && asked.Left < Ws &&
          asked.Top < Hs))
        return std::nullopt;
    TWideRect r = Widen(IntersectRects(SourceRect(Ws, Hs, SrcRect), TRect{0, 0, Ws, Hs}));
    // Pixels left of the destination are skipped in the source instead: X = -3 moves Left from 0
    // to 3 and starts at column 0. This must precede LimitToDest, which measures the room from the
    // adjusted x.
    if (x < 0) {
        r.Left -= x;
        x = 0;
    }
    if (y < 0) {
        r.Top -= y;
        y = 0;
    }
    LimitToDest(r, x, y, Wd, Hd);
    // The rectangle may be inverted as well as empty.
    if (r.Width() <= 0 || r.Height() <= 0) return std::nullopt;
    // Narrowing is lossless here: the edges were cut to the source's bounds, and x and y are at
    // least 0 and below the destination's size.
    return TBlitClip{Narrow(r), static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// Works like ClipBlit for fractional positions, and also returns the fractions from which the
// bilinear weights are made. The rectangle still includes the extra column and row that serve as
// neighbours, so a caller must draw one fewer of each.
std::optional<TRealClip> ClipRealBlit(std::int32_t Ws, std::int32_t Hs, std::int32_t Wd, std::int32_t Hd,
                                      std::int32_t ScreenW, std::int32_t ScreenH, double X, double Y,
                                      const TRect* SrcRect) {
    // NaN and the infinities have no pixel position and would spread into the fractions, so they
    // draw nothing.
    if (!std::isfinite(X) || !std::isfinite(Y)) return std::nullopt;
    std::int64_t xi = SaturatingToInt32(X), yi = SaturatingToInt32(Y);
    // The start is compared with the screen, not with the destination. A start past a smaller
    // destination is caught later: at xi = 300 with Wd = 100 and a screen 800 wide, LimitToDest
    // leaves a width of -200 and the call returns nullopt.
    if (!(Ws + xi > 0 && Hs + yi > 0 && xi < ScreenW && yi < ScreenH)) return std::nullopt;
    TWideRect r = Widen(IntersectRects(SourceRect(Ws, Hs, SrcRect), TRect{0, 0, Ws, Hs}));
    double x = X, y = Y;
    // The whole part moves the source edge and the fraction moves into the positive range: X =
    // -2.25 gives x = 0.75. A whole X = -2 gives x = 1, one column beyond the xi = 0 that
    // LimitToDest uses; the row still ends inside the destination because BlendRealAt draws one
    // column fewer than the clipped width.
    if (xi < 0) {
        r.Left -= xi;
        xi = 0;
        x = Frac(X) + 1;
    }
    if (yi < 0) {
        r.Top -= yi;
        yi = 0;
        y = Frac(Y) + 1;
    }
    if (r.Right < r.Left || r.Bottom < r.Top) return std::nullopt;
    LimitToDest(r, xi, yi, Wd, Hd);
    if (r.Width() <= 0 || r.Height() <= 0) return std::nullopt;
    // Positions between -1 and 0 have no whole pixel to skip, yet their fraction must not stay
    // negative or the weights would be wrong. X = -0.25 becomes 0.75, giving column 0 and Fx =
    // 0.75.
    if (X > -1 && X < 0) x = X + 1;
    if (Y > -1 && Y < 0) y = Y + 1;
    // x and y now lie in 0 .. the destination's size, so truncating them cannot overflow.
    return TRealClip{Narrow(r), static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), Frac(x), Frac(y)};
}

// Turns a clipped rectangle into row pointers and strides. It checks no bounds, so R, X and Y must
// already be clipped. The pointers lead into the surfaces' own planes and hold only as long as
// those buffers are not reallocated.
TBlitRows PrepareBlitPointers(const TZelSurface& Src, TZelSurface& Dest, const TRect& R, std::int32_t X,
                              std::int32_t Y, std::int32_t Width, std::int32_t Height) {
    TBlitRows rows;
    // Rows are packed, so the offset counts whole rows of pixels: Top 1 and Left 2 in a surface 10
    // wide give (10 + 2) * 3 = 36 bytes. The same offset serves the alpha plane, which shares the
    // layout.
    const std::size_t srcStart = (static_cast<std::size_t>(R.Top) * Src.Width + R.Left) * 3;
    const std::size_t destStart = (static_cast<std::size_t>(Y) * Dest.Width + X) * 3;
    rows.Src = Src.Pixels.data() + srcStart;
    rows.SrcAlpha = Src.HasAlpha() ? Src.AlphaBits() + srcStart : nullptr;
    rows.Dest = Dest.Pixels.data() + destStart;
    // A negative size would become a huge count when converted to size_t, so it is raised to 0 and
    // no row is drawn.
    rows.Width = static_cast<std::size_t>(std::max(Width, 0));
    rows.Height = static_cast<std::size_t>(std::max(Height, 0));
    rows.SrcStride = Src.RowBytes();
    rows.DestStride = Dest.RowBytes();
    return rows;
}

// Yields a pair only when both surfaces exist, so callers may dereference both pointers. If both
// are missing, the warning names only Src. Rest is appended after the two names in the logged
// call.
std::optional<TSurfacePair> FindPair(TZelSurfaceEngine& engine, const char* operation, const std::string& Src,
                                     const std::string& Dest, std::string_view Rest) {
    TSurfacePair pair{engine.FindSurface(Src), engine.FindSurface(Dest)};
    if (pair.Src && pair.Dest) return pair;
    LogWarning(std::string("TZelSurfaceEngine.") + operation + "(" + Src + "," + Dest + std::string(Rest) +
               ") - " + (pair.Src ? "Dest" : "Src") + " Surface does not exists!");
    return std::nullopt;
}

// The single-surface counterpart of FindPair: the warning is already logged when null comes back,
// so a caller only has to stop.
TZelSurface* FindOrWarn(TZelSurfaceEngine& engine, const char* operation, const std::string& Name,
                        std::string_view Rest) {
    TZelSurface* s = engine.FindSurface(Name);
    if (!s)
        LogWarning(std::string("TZelSurfaceEngine.") + operation + "(" + Name + std::string(Rest) +
                   ") - Surface does not exists!");
    return s;
}

namespace {

std::int32_t Width(const TRect& r) { return r.Right - r.Left; }
std::int32_t Height(const TRect& r) { return r.Bottom - r.Top; }

// Shared body of Draw and DrawAdd. The mode is chosen before the arithmetic because the arithmetic
// depends on it, and the family also decides whether the blend adds.
void BlendAt(TZelSurfaceEngine& engine, TBlendFamily family, const char* operation, const std::string& Src,
             const std::string& Dest, std::int32_t X, std::int32_t Y, std::uint8_t Alpha, std::uint32_t Color,
             std::uint8_t ColorAlpha, const TRect* SrcRect) {
    // A global alpha of 0 draws nothing, whatever the tint strength. Returning before the lookup
    // also means that missing surfaces log no warning in this case.
    if (Alpha == 0) return;
    const auto pair = FindPair(engine, operation, Src, Dest);
    if (!pair) return;
    const auto clip =
        ClipBlit(pair->Src->Width, pair->Src->Height, pair->Dest->Width, pair->Dest->Height, X, Y, SrcRect);
    if (!clip) return;
    const TBlendMode mode = ChooseBlendMode(Alpha, ColorAlpha);
    const TBlitRows rows = PrepareBlitPointers(*pair->Src, *pair->Dest, clip->R, clip->X, clip->Y,
                                               Width(clip->R), Height(clip->R));
    // BlendPath is passed twice: once to choose the arithmetic, and once so that BlendRows can
    // choose between plain and vector code for it.
    BlendRows(ChooseBlendArithmetic(family, mode, engine.HasMMX, engine.HasSSE2, engine.BlendPath), mode,
              family == TBlendFamily::DrawAdd, rows, MakeBlendArgs(Alpha, Color, ColorAlpha),
              engine.BlendPath);
}

// Shared body of DrawReal and DrawRealAdd, with the same order of steps as BlendAt. A clipped
// rectangle of 10 x 10 produces 9 x 9 pixels, and one that is a single pixel wide or high produces
// none.
void BlendRealAt(TZelSurfaceEngine& engine, TBlendFamily family, const char* operation,
                 const std::string& Src, const std::string& Dest, double X, double Y, std::uint8_t Alpha,
                 std::uint32_t Color, std::uint8_t ColorAlpha, const TRect* SrcRect) {
    if (Alpha == 0) return;
    const auto pair = FindPair(engine, operation, Src, Dest);
    if (!pair) return;
    const auto clip = ClipRealBlit(pair->Src->Width, pair->Src->Height, pair->Dest->Width, pair->Dest->Height,
                                   engine.ScreenWidth, engine.ScreenHeight, X, Y, SrcRect);
    if (!clip) return;
    const TBlendMode mode = ChooseBlendMode(Alpha, ColorAlpha);
    // One column and one row fewer than the rectangle: each pixel reads its right and lower neighbours.
    const TBlitRows rows = PrepareBlitPointers(*pair->Src, *pair->Dest, clip->R, clip->X, clip->Y,
                                               Width(clip->R) - 1, Height(clip->R) - 1);
    // The clip's fractions become the weights, one set for the whole blit. Fx = 0.75 and Fy = 0
    // give W01 = 191 and W11 = 63, with W00 and W10 at 0.
    BlendRealRows(ChooseBlendArithmetic(family, mode, engine.HasMMX, engine.HasSSE2, engine.BlendPath), mode,
                  family == TBlendFamily::DrawRealAdd, rows, MakeRealWeights(clip->Fx, clip->Fy),
                  MakeBlendArgs(Alpha, Color, ColorAlpha), engine.BlendPath);
}

// Copies the clipped rows of one plane of the source onto the same plane of the destination.
void CopyRows(const TZelSurface& src, TZelSurface& dest, const TPlane& from, TPlane& to, std::int32_t X,
              std::int32_t Y, const TRect* SrcRect) {
    // Clipping uses the surface sizes, not the planes, so both planes must hold Width x Height
    // pixels of three bytes.
    const auto clip = ClipBlit(src.Width, src.Height, dest.Width, dest.Height, X, Y, SrcRect);
    if (!clip) return;
    const std::size_t rowBytes = static_cast<std::size_t>(Width(clip->R)) * 3;
    const std::size_t srcStride = src.RowBytes(), destStride = dest.RowBytes();
    const std::uint8_t* s =
        from.data() + (static_cast<std::size_t>(clip->R.Top) * src.Width + clip->R.Left) * 3;
    std::uint8_t* d = to.data() + (static_cast<std::size_t>(clip->Y) * dest.Width + clip->X) * 3;
    // memmove rather than memcpy, because Src and Dest may name the same surface and a row may
    // then overlap its own target.
    for (std::int32_t j = 0; j < Height(clip->R); ++j, s += srcStride, d += destStride)
        std::memmove(d, s, rowBytes);
}

// Replaces the colour bytes without blending; the destination's alpha plane is left as it was.
void FlatCopy(const TZelSurface& src, TZelSurface& dest, std::int32_t X, std::int32_t Y,
              const TRect* SrcRect) {
    CopyRows(src, dest, src.Pixels, dest.Pixels, X, Y, SrcRect);
}

// Shared body of DrawBump and DrawBumpFlat. The Bump surface plays the source's part in clipping,
// so SrcRect is measured in its pixels; the Light surface's size and position do not affect the
// clip.
void BumpAt(TZelSurfaceEngine& engine, const char* operation, bool flat, const std::string& Bump,
            const std::string& Light, const std::string& Dest, std::int32_t X, std::int32_t Y,
            std::int32_t LightX, std::int32_t LightY, const TRect* SrcRect) {
    TBumpBlit blit{
        engine.FindSurface(Bump), engine.FindSurface(Light), engine.FindSurface(Dest), {}, LightX, LightY};
    // The first missing surface in the order Bump, Light, Dest is the one reported.
    const char* missing = !blit.Bump ? "Bump" : !blit.Light ? "Light" : !blit.Dest ? "Dest" : nullptr;
    if (missing) {
        LogWarning(std::string("TZelSurfaceEngine.") + operation + "(" + Bump + "," + Light + "," + Dest +
                   ",...) - " + missing + " Surface does not exists!");
        return;
    }
    const auto clip =
        ClipBlit(blit.Bump->Width, blit.Bump->Height, blit.Dest->Width, blit.Dest->Height, X, Y, SrcRect);
    if (!clip) return;
    // The clip is filled in only now, so BumpRule receives three existing surfaces and a rectangle
    // that is not empty.
    blit.Clip = *clip;
    BumpRule(blit, flat);
}

}  // namespace

void TZelSurfaceEngine::Draw(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                             std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha,
                             const TRect* SrcRect, bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    BlendAt(*this, TBlendFamily::Draw, "Draw", Src, Dest, X, Y, Alpha, Color, ColorAlpha, SrcRect);
}

void TZelSurfaceEngine::DrawAdd(const std::string& Src, const std::string& Dest, std::int32_t X,
                                std::int32_t Y, std::uint8_t Alpha, std::uint32_t Color,
                                std::uint8_t ColorAlpha, const TRect* SrcRect, bool /*UpdateFlag*/,
                                std::uint8_t /*Mask*/) {
    BlendAt(*this, TBlendFamily::DrawAdd, "DrawAdd", Src, Dest, X, Y, Alpha, Color, ColorAlpha, SrcRect);
}

void TZelSurfaceEngine::DrawReal(const std::string& Src, const std::string& Dest, double X, double Y,
                                 std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha,
                                 const TRect* SrcRect, bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    BlendRealAt(*this, TBlendFamily::DrawReal, "DrawReal", Src, Dest, X, Y, Alpha, Color, ColorAlpha,
                SrcRect);
}

void TZelSurfaceEngine::DrawRealAdd(const std::string& Src, const std::string& Dest, double X, double Y,
                                    std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha,
                                    const TRect* SrcRect, bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    BlendRealAt(*this, TBlendFamily::DrawRealAdd, "DrawRealAdd", Src, Dest, X, Y, Alpha, Color, ColorAlpha,
                SrcRect);
}

void TZelSurfaceEngine::DrawFlat(const std::string& Src, const std::string& Dest, std::int32_t X,
                                 std::int32_t Y, const TRect* SrcRect, bool /*UpdateFlag*/,
                                 std::uint8_t /*Mask*/) {
    if (const auto pair = FindPair(*this, "DrawFlat", Src, Dest))
        FlatCopy(*pair->Src, *pair->Dest, X, Y, SrcRect);
}

// Draws the source shifted by the offsets, with the parts pushed past the right and bottom edges
// wrapping round to the left and top. Pixels are copied without blending.
void TZelSurfaceEngine::DrawFlatTile(const std::string& Src, const std::string& Dest, std::int32_t OffsetX,
                                     std::int32_t OffsetY, bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    const auto pair = FindPair(*this, "DrawFlatTile", Src, Dest);
    if (!pair) return;
    const TZelSurface& s = *pair->Src;
    TZelSurface& d = *pair->Dest;
    // Four copies, each clipped on its own; the sums are taken in 64 bits and cut as the rectangle's
    // 32-bit fields take them.
    const auto edge = [](std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(a - b); };
    // These are the source column and row where the wrap begins. For a source and destination of
    // 100 x 80 and offsets 30 and 20 they are 70 and 60: columns 0..70 go to x = 30 and columns
    // 70..100 go to x = 0. With both offsets 0, the last three tiles are empty and ClipBlit drops
    // them.
    const std::int32_t right = edge(d.Width, OffsetX), bottom = edge(d.Height, OffsetY);
    const TRect tiles[4] = {{0, 0, right, bottom},
                            {0, bottom, right, s.Height},
                            {right, 0, s.Width, bottom},
                            {right, bottom, s.Width, s.Height}};
    const std::int32_t at[4][2] = {{OffsetX, OffsetY}, {OffsetX, 0}, {0, OffsetY}, {0, 0}};
    for (int k = 0; k < 4; ++k) FlatCopy(s, d, at[k][0], at[k][1], &tiles[k]);
}

void TZelSurfaceEngine::CopyAlphaChannel(const std::string& Src, const std::string& Dest, std::int32_t X,
                                         std::int32_t Y, const TRect* SrcRect) {
    const auto pair = FindPair(*this, "CopyAlphaChannel", Src, Dest);
    // A pair in which either surface lacks an alpha plane is skipped without a warning; no plane
    // is created for the destination.
    if (!pair || !pair->Src->Alpha || !pair->Dest->Alpha) return;
    // The surfaces supply the sizes for clipping while the alpha planes supply the bytes, so the
    // colours of both stay untouched.
    CopyRows(*pair->Src, *pair->Dest, *pair->Src->Alpha, *pair->Dest->Alpha, X, Y, SrcRect);
}

void TZelSurfaceEngine::DrawBump(const std::string& Bump, const std::string& Light, const std::string& Dest,
                                 std::int32_t X, std::int32_t Y, std::int32_t LightX, std::int32_t LightY,
                                 const TRect* SrcRect, bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    BumpAt(*this, "DrawBump", false, Bump, Light, Dest, X, Y, LightX, LightY, SrcRect);
}

void TZelSurfaceEngine::DrawBumpFlat(const std::string& Bump, const std::string& Light,
                                     const std::string& Dest, std::int32_t X, std::int32_t Y,
                                     std::int32_t LightX, std::int32_t LightY, const TRect* SrcRect,
                                     bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    BumpAt(*this, "DrawBumpFlat", true, Bump, Light, Dest, X, Y, LightX, LightY, SrcRect);
}

}  // namespace zel
