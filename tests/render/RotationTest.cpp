#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/ZelRotation.h"
#include "tests/render/PictureTestSupport.h"

namespace zel {
namespace {

using testing::TRGB;

class Rotation : public testing::PictureTest {
protected:
    // A picture whose every pixel has its own colour and one of the alpha values 0, 255 and 128.
    TZelSurface& MakePattern(const std::string& name, int w, int h) {
        TZelSurface& s = Make(name, w, h, {0, 0, 0}, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SetPixel(s, x, y,
                         {static_cast<std::uint8_t>(10 + x * 20), static_cast<std::uint8_t>(5 + y * 30),
                          static_cast<std::uint8_t>(x * 7 + y * 11)});
                static const std::uint8_t kAlpha[] = {0, 255, 128};
                SetAlpha(s, x, y, kAlpha[(x + 2 * y) % 3]);
            }
        return s;
    }
    // Fills colour and alpha with values that differ from pixel to pixel.
    static void Scribble(TZelSurface& s) {
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                SetPixel(s, x, y,
                         {static_cast<std::uint8_t>(x * 3 + y), static_cast<std::uint8_t>(200 - x),
                          static_cast<std::uint8_t>(y * 5)});
                SetAlpha(s, x, y, static_cast<std::uint8_t>(x + y * 2));
            }
    }
};

struct Mode {
    bool smooth, copy, positioned;
};

std::string Describe(const Mode& m) {
    return std::string(m.positioned ? "positioned " : "centred ") + (m.smooth ? "bilinear " : "nearest ") +
           (m.copy ? "copy" : "blend");
}

const Mode kModes[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, false},
                       {false, false, true},  {false, true, true},  {true, false, true},  {true, true, true}};

// At angle 0 and zoom 1 every loop samples source pixel (x, y) for its output pixel (x, y), with
// fractions 0: copy mode stores the sampled colour and alpha where alpha is not 0; blend mode blends
// the sampled colour with its alpha, storing an opaque one as it is, except the positioned bilinear
// blend, which blends every alpha above 0.
TEST_F(Rotation, AngleZeroZoomOneSamplesEachSourcePixelInAllLoops) {
    const TRGB before = {200, 100, 50};
    const std::uint8_t beforeAlpha = 7;
    MakePattern("Src", 10, 6);
    for (const Mode& m : kModes) {
        // The positioned square of a 10 x 6 rectangle has side 12: the picture sits at (1, 3) in it.
        const int side = m.positioned ? 12 : 10, h = m.positioned ? 12 : 6;
        const int ox = m.positioned ? 2 + 1 : 0, oy = m.positioned ? 1 + 3 : 0;
        engine_->DeleteSurface("Dest");
        Make("Dest", side + (m.positioned ? 4 : 0), h + (m.positioned ? 4 : 0), before, beforeAlpha);
        if (m.positioned)
            engine_->RotoZoomSurfacePos("Src", "Dest", 2, 1, 0.0, 1.0, nullptr, m.smooth, m.copy, false);
        else
            engine_->RotoZoomSurface("Src", "Dest", 0.0, 1.0, m.smooth, m.copy);
        const TZelSurface& src = Get("Src");
        const TZelSurface& dest = Get("Dest");
        for (int y = 0; y < dest.Height; ++y)
            for (int x = 0; x < dest.Width; ++x) {
                const int sx = x - ox, sy = y - oy;
                TRGB colour = before;
                std::uint8_t alpha = beforeAlpha;
                if (sx >= 0 && sx < 10 && sy >= 0 && sy < 6 && AlphaAt(src, sx, sy) != 0) {
                    const TRGB s = PixelAt(src, sx, sy);
                    const int a = AlphaAt(src, sx, sy);
                    if (m.copy) {
                        colour = s;
                        alpha = static_cast<std::uint8_t>(a);
                    } else if (a == 255 && !(m.smooth && m.positioned)) {
                        colour = s;
                    } else {
                        for (int k = 0; k < 3; ++k)
                            colour[k] = static_cast<std::uint8_t>((s[k] * a + before[k] * (255 - a)) >> 8);
                    }
                }
                ASSERT_EQ(PixelAt(dest, x, y), colour) << Describe(m) << " at " << x << "," << y;
                ASSERT_EQ(AlphaBytes(dest, x, y), (TRGB{alpha, alpha, alpha}))
                    << Describe(m) << " at " << x << "," << y;
            }
    }
}

// A positive angle turns the picture counter-clockwise on the screen: at 90 degrees the source
// pixel below the centre lands right of the centre, and source (i, j) lands at (j, 4 - i).
TEST_F(Rotation, NinetyDegreesTurnsCounterClockwise) {
    TZelSurface& src = Make("Src", 5, 5, {0, 0, 0}, 255);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            SetPixel(src, x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9});
    for (const bool smooth : {false, true}) {
        engine_->DeleteSurface("Dest");
        Make("Dest", 5, 5, {0, 0, 0}, 0);
        engine_->RotoZoomSurface("Src", "Dest", 90.0, 1.0, smooth, true);
        const TZelSurface& dest = Get("Dest");
        EXPECT_EQ(PixelAt(dest, 3, 2), (TRGB{2, 3, 9})) << smooth;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(PixelAt(dest, j, 4 - i),
                          (TRGB{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j), 9}))
                    << smooth << " source " << i << "," << j;
    }
}

TEST_F(Rotation, ZoomBelowThresholdOrNonFiniteDrawsNothing) {
    struct Case {
        double angle, zoom;
        bool drawn;
    };
    Make("Src", 4, 4, {250, 250, 250}, 255);
    for (const Case c : {Case{0, 0.0005, false}, Case{0, 0.001, true}, Case{0, 0.0, false},
                         Case{0, -1.0, false}, Case{0, NAN, false}, Case{0, INFINITY, false},
                         Case{NAN, 1.0, false}, Case{INFINITY, 1.0, false}, Case{15, 1.0, true}}) {
        for (const bool positioned : {false, true}) {
            engine_->DeleteSurface("Dest");
            const TPlane blank = Make("Dest", 4, 4, {1, 1, 1}, 0).Pixels;
            int centre = 2;
            if (positioned) {
                engine_->RotoZoomSurfacePos("Src", "Dest", 0, 0, c.angle, c.zoom, nullptr, false, true,
                                            false);
                if (c.drawn) centre = RotoZoomPosSquare(4, 4, 0, 0, c.zoom, {0, 0, 4, 4}, false)->Side / 2;
            } else {
                engine_->RotoZoomSurface("Src", "Dest", c.angle, c.zoom, false, true);
            }
            // Any zoom from 0.001 up samples the source at the output's centre pixel.
            if (c.drawn)
                EXPECT_EQ(PixelAt(Get("Dest"), centre, centre), (TRGB{250, 250, 250}))
                    << c.angle << " " << c.zoom << " " << positioned;
            else
                EXPECT_EQ(Get("Dest").Pixels, blank) << c.angle << " " << c.zoom << " " << positioned;
        }
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(Rotation, PositionedSquareIsTheScaledDiagonalPlusOne) {
    struct Case {
        int srcW, srcH;
        TRect rect;
        double zoom;
        bool center;
        std::int64_t x, y;
        int side;
    };
    const Case cases[] = {
        {30, 40, {0, 0, 30, 40}, 1.0, false, 20, 30, 51},
        {30, 40, {0, 0, 30, 40}, 1.0, true, 20 - 10, 30 - 5, 51},
        // The centring uses the whole source's size and rounds toward zero: (51 - 60) div 2 = -4.
        {60, 50, {5, 5, 35, 45}, 1.0, true, 20 + 4, 30 + 0, 51},
        {30, 40, {0, 0, 30, 40}, 2.0, false, 20, 30, 101},
        {30, 40, {0, 0, 30, 40}, 0.5, false, 20, 30, 26},
    };
    for (const Case& c : cases) {
        const auto sq = RotoZoomPosSquare(c.srcW, c.srcH, 20, 30, c.zoom, c.rect, c.center);
        ASSERT_TRUE(sq.has_value());
        EXPECT_EQ(sq->Side, c.side) << c.zoom;
        EXPECT_EQ(sq->X, c.x) << c.srcW << " " << c.center;
        EXPECT_EQ(sq->Y, c.y) << c.srcW << " " << c.center;
    }
    EXPECT_FALSE(RotoZoomPosSquare(10, 10, 0, 0, 1e9, {0, 0, 10, 10}, false).has_value());

    // Drawing with Center at (20, 30) is drawing without it at (10, 25).
    MakePattern("Src", 30, 40);
    Scribble(Make("A", 80, 80, {0, 0, 0}, 255));
    Scribble(Make("B", 80, 80, {0, 0, 0}, 255));
    engine_->RotoZoomSurfacePos("Src", "A", 20, 30, 25.0, 1.0, nullptr, true, false, true);
    engine_->RotoZoomSurfacePos("Src", "B", 10, 25, 25.0, 1.0, nullptr, true, false, false);
    EXPECT_EQ(Get("A").Pixels, Get("B").Pixels);
}

// A square reaching past every edge of the destination writes only the destination's pixels, and
// those exactly as a destination large enough for the whole square gets them.
TEST_F(Rotation, ClippedSquareKeepsTheMappingOfTheWholeSquare) {
    MakePattern("Src", 30, 40);
    for (const Mode& m : kModes) {
        if (!m.positioned) continue;
        engine_->DeleteSurface("Big");
        engine_->DeleteSurface("Small");
        TZelSurface& big = Make("Big", 200, 200, {0, 0, 0}, 255);
        Scribble(big);
        // The small destination is the 40 x 30 part of Big at (80, 90); the square of side 88 at
        // (50, 60) of Big covers it with room on every side.
        TZelSurface& small = Make("Small", 40, 30, {0, 0, 0}, 255);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                SetPixel(small, x, y, PixelAt(big, 80 + x, 90 + y));
                SetAlpha(small, x, y, AlphaAt(big, 80 + x, 90 + y));
            }
        const TPlane initial = small.Pixels;
        ASSERT_EQ(RotoZoomPosSquare(30, 40, 50, 60, 1.75, {0, 0, 30, 40}, false)->Side, 88);
        engine_->RotoZoomSurfacePos("Src", "Big", 50, 60, 30.0, 1.75, nullptr, m.smooth, m.copy, false);
        engine_->RotoZoomSurfacePos("Src", "Small", 50 - 80, 60 - 90, 30.0, 1.75, nullptr, m.smooth, m.copy,
                                    false);
        const TZelSurface& b = Get("Big");
        const TZelSurface& s = Get("Small");
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(PixelAt(s, x, y), PixelAt(b, 80 + x, 90 + y))
                    << Describe(m) << " " << x << "," << y;
                ASSERT_EQ(AlphaBytes(s, x, y), AlphaBytes(b, 80 + x, 90 + y))
                    << Describe(m) << " " << x << "," << y;
            }
        EXPECT_NE(s.Pixels, initial) << Describe(m);
    }
}

// A rectangle reaching outside the source reads only the source: it draws as the same rectangle
// of a larger source whose extra pixels are transparent and of the destination's colour.
TEST_F(Rotation, SourceRectangleOutsideTheSourceIsClipped) {
    const TRGB ground = {60, 70, 80};
    TZelSurface& src = MakePattern("Src", 30, 40);
    TZelSurface& padded = Make("Padded", 50, 60, ground, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) {
            SetPixel(padded, 10 + x, 5 + y, PixelAt(src, x, y));
            SetAlpha(padded, 10 + x, 5 + y, AlphaAt(src, x, y));
        }
    const TRect outside = {-10, -5, 35, 42};
    const TRect inPadded = {0, 0, 45, 47};
    for (const Mode& m : kModes) {
        if (!m.positioned) continue;
        engine_->DeleteSurface("A");
        engine_->DeleteSurface("B");
        Make("A", 90, 90, ground, 3);
        Make("B", 90, 90, ground, 3);
        engine_->RotoZoomSurfacePos("Src", "A", 5, 5, 40.0, 1.3, &outside, m.smooth, m.copy, false);
        engine_->RotoZoomSurfacePos("Padded", "B", 5, 5, 40.0, 1.3, &inPadded, m.smooth, m.copy, false);
        EXPECT_EQ(Get("A").Pixels, Get("B").Pixels) << Describe(m);
        EXPECT_EQ(*Get("A").Alpha, *Get("B").Alpha) << Describe(m);
        EXPECT_NE(Get("A").Pixels, Make("Blank", 90, 90, ground, 255).Pixels) << Describe(m);
        engine_->DeleteSurface("Blank");
    }
    // A rectangle wholly outside the source draws nothing.
    const TRect far = {100, 100, 130, 140};
    engine_->RotoZoomSurfacePos("Src", "A", 0, 0, 0.0, 1.0, &far, false, true, false);
    EXPECT_EQ(Get("A").Pixels, Get("B").Pixels);
}

// A 2 x 2 opaque picture into a 3 x 3 destination samples at half-pixel fractions: the output's
// border mixes the picture with the previous destination colour and gets alpha between 0 and 255.
TEST_F(Rotation, BilinearCopyGivesSoftBorders) {
    Make("Src", 2, 2, {200, 100, 40}, 255);
    Make("Dest", 3, 3, {10, 20, 30}, 5);
    engine_->RotoZoomSurface("Src", "Dest", 0.0, 1.0, true, true);
    const TZelSurface& d = Get("Dest");
    struct Expect {
        int x, y;
        TRGB colour;
        std::uint8_t alpha;
    };
    // Corner: Lerp(10, Lerp(10, 200, 1/2), 1/2) = 57 and so on; alpha Lerp(0, Lerp(0, 255, 1/2), 1/2).
    for (const Expect e :
         {Expect{0, 0, {57, 40, 32}, 63}, Expect{2, 2, {57, 40, 32}, 63}, Expect{1, 0, {105, 60, 35}, 127},
          Expect{0, 1, {105, 60, 35}, 127}, Expect{1, 1, {200, 100, 40}, 255}}) {
        EXPECT_EQ(PixelAt(d, e.x, e.y), e.colour) << e.x << "," << e.y;
        EXPECT_EQ(AlphaAt(d, e.x, e.y), e.alpha) << e.x << "," << e.y;
    }
}

// The positioned copy handles source areas of any height (here 700 rows).
TEST_F(Rotation, PositionedCopyOfATallArea) {
    TZelSurface& src = Make("Src", 2, 700, {1, 2, 3}, 255);
    SetPixel(src, 0, 699, {90, 91, 92});
    SetPixel(src, 1, 699, {93, 94, 95});
    Make("Dest", 701, 701, {0, 0, 0}, 0);
    engine_->RotoZoomSurfacePos("Src", "Dest", 0, 0, 0.0, 1.0, nullptr, false, true, false);
    // Side 701: the columns sit at 350 and 351, row j at j + 1.
    const TZelSurface& d = Get("Dest");
    EXPECT_EQ(PixelAt(d, 350, 700), (TRGB{90, 91, 92}));
    EXPECT_EQ(PixelAt(d, 351, 700), (TRGB{93, 94, 95}));
    EXPECT_EQ(PixelAt(d, 350, 1), (TRGB{1, 2, 3}));
    EXPECT_EQ(AlphaAt(d, 350, 0), 0);
}

TEST_F(Rotation, FlipMirrorsColourAndAlphaRows) {
    for (const int w : {4, 5}) {
        engine_->DeleteSurface("P");
        TZelSurface& p = Make("P", w, 2, {0, 0, 0}, 255);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < w; ++x) {
                SetPixel(p, x, y, {static_cast<std::uint8_t>('A' + x), static_cast<std::uint8_t>(y), 7});
                SetAlpha(p, x, y, static_cast<std::uint8_t>(100 + x));
            }
        const TZelSurface before = p;
        engine_->FlipHorizontal("P");
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(PixelAt(p, x, y), PixelAt(before, w - 1 - x, y)) << w << " " << x;
                EXPECT_EQ(AlphaBytes(p, x, y), AlphaBytes(before, w - 1 - x, y)) << w << " " << x;
            }
        // A B C D gives D C B A; A B C D E gives E D C B A.
        EXPECT_EQ(PixelAt(p, 0, 0)[0], 'A' + w - 1);
        EXPECT_EQ(PixelAt(p, w - 1, 1)[0], 'A');
        engine_->FlipHorizontal("P");
        EXPECT_EQ(p.Pixels, before.Pixels);
        EXPECT_EQ(p.Alpha, before.Alpha);
    }
    // Without an alpha plane only the colour is mirrored.
    TZelSurface& plain = Make("Plain", 3, 1, {0, 0, 0});
    SetPixel(plain, 0, 0, {1, 1, 1});
    engine_->FlipHorizontal("Plain");
    EXPECT_EQ(PixelAt(plain, 2, 0), (TRGB{1, 1, 1}));
}

TEST_F(Rotation, MissingSurfacesAreWarnedAndNothingIsDrawn) {
    Make("S", 4, 4, {9, 9, 9}, 255);
    Make("D", 4, 4, {1, 1, 1}, 255);
    const TZelSurface before = Get("D");
    engine_->RotoZoomSurface("X", "D", 0, 1, false, true);
    engine_->RotoZoomSurface("S", "Y", 0, 1, false, true);
    engine_->RotoZoomSurface("X", "Y", 0, 1, false, true);
    engine_->RotoZoomSurfacePos("X", "D", 0, 0, 0, 1, nullptr, false, true, false);
    engine_->RotoZoomSurfacePos("S", "Y", 0, 0, 0, 1, nullptr, false, true, false);
    engine_->FlipHorizontal("Z");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "TZelSurfaceEngine.RotoZoomSurface(X,D,...) - Src Surface does not exists!",
                              "TZelSurfaceEngine.RotoZoomSurface(S,Y,...) - Dest Surface does not exists!",
                              "TZelSurfaceEngine.RotoZoomSurface(X,Y,...) - Src Surface does not exists!",
                              "TZelSurfaceEngine.RotoZoomSurfacePos(X,D,...) - Src Surface does not exists!",
                              "TZelSurfaceEngine.RotoZoomSurfacePos(S,Y,...) - Dest Surface does not exists!",
                              "TZelSurfaceEngine.FlipHorizontal(Z) - Surface does not exists!",
                          }));
    EXPECT_EQ(Get("D").Pixels, before.Pixels);
}

}  // namespace
}  // namespace zel
