/*
 * Paints filled rectangles, anti-aliased lines and corner boxes onto surfaces that are looked up
 * by name, and draws nothing when the lookup fails. Rectangles and lines write straight into the
 * three colour bytes of each pixel. Both line operations share one walk along the line, which
 * decides the pixels and their weights, and differ only in the blend they hand to it. The corner
 * box touches no pixels itself: it works out four source pieces and their positions and passes
 * them to Draw.
 */
#include "render/ZelLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "render/ZelBlits.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// Byte k of a colour value meets byte k of a pixel: red is the lowest byte.
inline std::uint32_t ColorByte(std::uint32_t color, int k) { return (color >> (8 * k)) & 0xFF; }

// Draws a line on the colour plane, each pixel blended by blend(d, c, a) with a = Round(Alpha * w).
template <class Blend>
void DrawWuLine(TZelSurface& s, std::uint8_t Alpha, double X1, double Y1, double X2, double Y2,
                std::uint32_t Color, Blend blend) {
    const std::uint32_t c[3] = {ColorByte(Color, 0), ColorByte(Color, 1), ColorByte(Color, 2)};
    std::uint8_t* bits = s.Pixels.data();
    const std::size_t row = s.RowBytes();
    WalkWuLine(X1, Y1, X2, Y2, s.Width, s.Height, [&](std::int32_t x, std::int32_t y, double w) {
        // The weight lies in 0 to 1, so a never exceeds Alpha and 255 - a in the blends cannot
        // wrap below zero. With Alpha 200 and weight 0.25, a is 50.
        const auto a = static_cast<std::uint32_t>(std::nearbyint(Alpha * w));
        // No bounds check is needed here, because the walk only reports columns and rows inside
        // the size passed to it.
        std::uint8_t* p = bits + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(blend(p[k], c[k], a));
    });
}

}  // namespace

void TZelSurfaceEngine::DrawRectangle(const std::string& Name, const TRect* Rect, std::uint32_t Color,
                                      std::uint8_t Alpha) {
    // Alpha 0 must leave here: the blend below divides by 256, so it would still turn a byte of
    // 200 into 255 * 200 >> 8 = 199.
    if (!Rect || Alpha == 0) return;
    TZelSurface* s = FindOrWarn(*this, "DrawRectangle", Name, ",...");
    if (!s) return;
    // Clipping keeps the row pointers below inside the pixel block; a rectangle wholly outside
    // comes out empty and is dropped by the next test.
    const TRect r = IntersectRects(*Rect, TRect{0, 0, s->Width, s->Height});
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    // The colour's share is the same for every pixel, so it is multiplied once. Colour 200 at
    // Alpha 128 over a byte of 100 gives (25600 + 127 * 100) >> 8 = 149.
    const std::uint32_t c[3] = {ColorByte(Color, 0) * Alpha, ColorByte(Color, 1) * Alpha,
                                ColorByte(Color, 2) * Alpha};
    const std::uint32_t keep = 255u - Alpha;
    const std::size_t row = s->RowBytes();
    for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
        std::uint8_t* p =
            s->Pixels.data() + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(r.Left) * 3;
        for (std::int32_t x = r.Left; x < r.Right; ++x, p += 3)
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((c[k] + keep * p[k]) >> 8);
    }
}

void TZelSurfaceEngine::DrawLine(const std::string& Name, std::uint8_t Alpha, double X1, double Y1, double X2,
                                 double Y2, std::uint32_t Color) {
    TZelSurface* s = FindOrWarn(*this, "DrawLine", Name, ",...");
    if (!s) return;
    DrawWuLine(*s, Alpha, X1, Y1, X2, Y2, Color, [](std::uint32_t d, std::uint32_t c, std::uint32_t a) {
        return (c * a + (255 - a) * d) >> 8;
    });
}

void TZelSurfaceEngine::DrawLineAdd(const std::string& Name, std::uint8_t Alpha, double X1, double Y1,
                                    double X2, double Y2, std::uint32_t Color) {
    TZelSurface* s = FindOrWarn(*this, "DrawLineAdd", Name, ",...");
    if (!s) return;
    DrawWuLine(*s, Alpha, X1, Y1, X2, Y2, Color, [](std::uint32_t d, std::uint32_t c, std::uint32_t a) {
        // The sum is capped so that bright pixels stay at 255 instead of wrapping: 200 plus (255 *
        // 128) >> 8 = 127 gives 255, not 71.
        return std::min(255u, d + ((c * a) >> 8));
    });
}

void TZelSurfaceEngine::DrawCorners(const std::string& Src, const std::string& Dest, std::int32_t X,
                                    std::int32_t Y, std::int32_t Width, std::int32_t Height,
                                    std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha,
                                    bool UpdateFlag, std::uint8_t Mask) {
    const auto pair = FindPair(*this, "DrawCorners", Src, Dest);
    if (!pair || Width <= 1 || Height <= 1) return;
    // Halves round down, so an odd size loses its last column or row: Width 101 gives two pieces
    // of 50. Sizes of 1 or less were refused above because their halves would be empty.
    const std::int32_t hw = Width / 2, hh = Height / 2;
    const std::int32_t ws = pair->Src->Width, hs = pair->Src->Height;
    // A position past the 32-bit range lies right of or below every destination.
    const auto after = [](std::int32_t p, std::int32_t d) {
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{p} + d, std::numeric_limits<std::int32_t>::max()));
    };
    // Each piece is anchored to its own corner of the source picture, in the same order as the
    // positions in at.
    const TRect corners[4] = {
        {0, 0, hw, hh}, {ws - hw, 0, ws, hh}, {0, hs - hh, hw, hs}, {ws - hw, hs - hh, ws, hs}};
    const std::int32_t at[4][2] = {
        {X, Y}, {after(X, hw), Y}, {X, after(Y, hh)}, {after(X, hw), after(Y, hh)}};
    for (int k = 0; k < 4; ++k)
        Draw(Src, Dest, at[k][0], at[k][1], Alpha, Color, ColorAlpha, &corners[k], UpdateFlag, Mask);
}

}  // namespace zel
