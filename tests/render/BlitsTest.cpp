/*
 * Runs the engine's blits on small named surfaces and compares the destination bytes with values
 * worked out in the test. The tests share one pattern: Make puts surfaces into the fixture's
 * engine, a blit finds them by name, and the references from Make are read afterwards to see the
 * result. Those references must stay valid while further surfaces are made, and end with
 * DeleteSurface. Warnings gather in the fixture until Take collects them, so an expected list
 * covers just the calls since the previous Take, and an empty one shows that a blit declined
 * silently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "render/ZelBlits.h"
#include "tests/render/BlitTestSupport.h"

namespace zel {
namespace {

using testing::BlitTest;
using testing::TRGB;
using Lines = std::vector<std::string>;

// Bytes 1, 2, 3, ... so that every byte of a small plane is told apart from every other.
void Count(TPlane& plane) {
    // The values stay within 1 to 240, so a counted byte can't be mistaken for the fills 250 and
    // 251 or for 0. They repeat after 240 bytes; the largest planes counted here have 90 (30 x 1
    // or 6 x 5 pixels of 3 bytes).
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint8_t>(1 + i % 240);
}

// One placement of a ws x hs source on a wd x hd destination. Rectangles are half-open: Right and
// Bottom are the first column and row outside.
struct ClipCase {
    const char* what;
    int ws, hs, wd, hd, x, y;
    // Empty means that a null rectangle is passed, which selects the whole source.
    std::optional<TRect> srcRect;
    // The destination pixels drawn, and the source pixel that meets their top-left one.
    std::optional<TRect> drawn;
    // Read only where drawn has a value; the cases that draw nothing put 0 here.
    int sx, sy;
};

class Clipping : public BlitTest {};

TEST_F(Clipping, IntegerBlitsDrawTheClippedRectangleOnly) {
    // A negative position skips source pixels: at (-2, -1) the 6 x 4 source loses two columns and
    // one row, so source (2, 1) meets destination (0, 0). A source rectangle is cut to the source
    // while the position stays put: columns -2 to 3 become 0 to 3 and still start at x = 1. At x =
    // -7 the left edge 0 moves to 7 while the right edge 10 is cut to 6, and such an inverted
    // rectangle must draw nothing. The last case uses the ends of int, so the clipping must
    // survive sums that would overflow.
    const ClipCase cases[] = {
        {"inside, down to the bottom edge", 6, 4, 8, 5, 1, 1, {}, TRect{1, 1, 7, 5}, 0, 0},
        {"negative position", 6, 4, 8, 5, -2, -1, {}, TRect{0, 0, 4, 3}, 2, 1},
        {"past the right and bottom edges", 6, 4, 8, 5, 5, 3, {}, TRect{5, 3, 8, 5}, 0, 0},
        {"last column and row", 6, 4, 8, 5, 7, 4, {}, TRect{7, 4, 8, 5}, 0, 0},
        {"30 wide at -10", 30, 1, 40, 1, -10, 0, {}, TRect{0, 0, 20, 1}, 10, 0},
        {"source rectangle inside", 6, 4, 8, 5, 2, 1, TRect{1, 1, 3, 3}, TRect{2, 1, 4, 3}, 1, 1},
        {"source rectangle partly right of the source", 6, 4, 8, 5, 0, 0, TRect{4, 2, 9, 7},
         TRect{0, 0, 2, 2}, 4, 2},
        {"source rectangle partly left: cut, not moved", 6, 4, 8, 5, 1, 1, TRect{-2, 0, 3, 2},
         TRect{1, 1, 4, 3}, 0, 0},
        {"source rectangle wholly right of the source", 6, 4, 8, 5, 0, 0, TRect{6, 0, 8, 4}, {}, 0, 0},
        {"source rectangle wholly left of the source", 6, 4, 8, 5, 0, 0, TRect{-5, 0, -1, 4}, {}, 0, 0},
        {"source rectangle inverted as passed", 6, 4, 8, 5, 0, 0, TRect{4, 1, 2, 3}, {}, 0, 0},
        {"inverted after the negative position", 6, 4, 8, 5, -7, 0, TRect{0, 0, 10, 4}, {}, 0, 0},
        {"at the destination's width", 6, 4, 8, 5, 8, 0, {}, {}, 0, 0},
        {"at the destination's height", 6, 4, 8, 5, 0, 5, {}, {}, 0, 0},
        {"wholly left of the destination", 6, 4, 8, 5, -6, 0, {}, {}, 0, 0},
        {"far outside",
         6,
         4,
         8,
         5,
         std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(),
         {},
         {},
         0,
         0},
    };
    enum class Op { DrawFlat, Draw, CopyAlphaChannel };
    for (const ClipCase& c : cases) {
        // The three operations must clip alike. With an opaque source and global alpha 255, Draw
        // has to give the same exact copy as DrawFlat, so one expectation serves for all.
        for (const Op op : {Op::DrawFlat, Op::Draw, Op::CopyAlphaChannel}) {
            // Both surfaces are made afresh for each operation, so that pixels left by the
            // previous one can't pass for a correct result.
            engine_->DeleteSurface("S");
            engine_->DeleteSurface("D");
            TZelSurface& src = Make("S", c.ws, c.hs, {0, 0, 0}, 255);
            TZelSurface& dest = Make("D", c.wd, c.hd, {250, 250, 250}, 251);
            const bool alphaCopy = op == Op::CopyAlphaChannel;
            // The counted bytes go into the plane that the operation reads. For Draw the alpha
            // plane has to stay at 255, or the result would be a mixture instead of a copy.
            Count(alphaCopy ? *src.Alpha : src.Pixels);
            const TRect* rect = c.srcRect ? &*c.srcRect : nullptr;
            switch (op) {
                case Op::DrawFlat:
                    engine_->DrawFlat("S", "D", c.x, c.y, rect);
                    break;
                case Op::Draw:
                    engine_->Draw("S", "D", c.x, c.y, 255, 0, 0, rect);
                    break;
                case Op::CopyAlphaChannel:
                    engine_->CopyAlphaChannel("S", "D", c.x, c.y, rect);
                    break;
            }
            const TPlane& from = alphaCopy ? *src.Alpha : src.Pixels;
            const TPlane& to = alphaCopy ? *dest.Alpha : dest.Pixels;
            // The plane the operation must leave alone: the pixels for an alpha copy, the alpha
            // plane for the two drawing calls.
            const TPlane& other = alphaCopy ? dest.Pixels : *dest.Alpha;
            for (int y = 0; y < c.hd; ++y)
                for (int x = 0; x < c.wd; ++x) {
                    // With no drawn rectangle this is false everywhere, so the whole destination
                    // must keep its fill.
                    const bool in = c.drawn && x >= c.drawn->Left && x < c.drawn->Right &&
                                    y >= c.drawn->Top && y < c.drawn->Bottom;
                    for (int k = 0; k < 3; ++k) {
                        const std::size_t o = (static_cast<std::size_t>(y) * c.wd + x) * 3 + k;
                        // Steps from the drawn corner are added to (sx, sy). For the inner source
                        // rectangle, destination (3, 2) is one step right and down from (2, 1), so
                        // it takes source (2, 2), whose first byte is at (2 * 6 + 2) * 3 = 42 and
                        // holds 43.
                        const int expected =
                            in ? from[(static_cast<std::size_t>(c.sy + y - c.drawn->Top) * c.ws + c.sx + x -
                                       c.drawn->Left) *
                                          3 +
                                      k]
                               : (alphaCopy ? 251 : 250);
                        ASSERT_EQ(to[o], expected) << c.what << ", op " << int(op) << " at " << x << "," << y;
                    }
                }
            EXPECT_EQ(other, TPlane(other.size(), alphaCopy ? 250 : 251)) << c.what << ", op " << int(op);
        }
    }
    EXPECT_TRUE(Take().empty());
}

// If either surface lacks an alpha plane the copy does nothing and gives no warning; in particular
// it doesn't create a plane on the destination.
TEST_F(Clipping, CopyAlphaChannelNeedsBothAlphaPlanes) {
    Make("S", 4, 4, {1, 2, 3}, 9);
    Make("NoAlpha", 4, 4, {4, 5, 6});
    TZelSurface& dest = Make("D", 4, 4, {7, 8, 9}, 200);
    engine_->CopyAlphaChannel("NoAlpha", "D", 0, 0);
    EXPECT_EQ(*dest.Alpha, TPlane(48, 200));
    engine_->CopyAlphaChannel("S", "NoAlpha", 0, 0);
    EXPECT_FALSE(engine_->FindSurface("NoAlpha")->HasAlpha());
    EXPECT_TRUE(Take().empty());
}

TEST(BlitRects, TouchingRectanglesDoNotIntersectAndTheIntersectionMayBeInverted) {
    // Column 9 and row 9 belong to both rectangles, so a single shared pixel counts. In the next
    // two checks an edge at 10 is outside the first rectangle.
    EXPECT_TRUE(RectsIntersect({0, 0, 10, 10}, {9, 9, 20, 20}));
    EXPECT_FALSE(RectsIntersect({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_FALSE(RectsIntersect({0, 0, 10, 10}, {0, 10, 10, 20}));
    EXPECT_EQ(IntersectRects({0, 0, 10, 10}, {5, -5, 20, 8}), (TRect{5, 0, 10, 8}));
    // The larger left and top are paired with the smaller right and bottom, so rectangles apart
    // from each other give Left 6 and Right 4. A caller must check for that before taking a width
    // or height from the result.
    EXPECT_EQ(IntersectRects({0, 0, 4, 4}, {6, 6, 9, 9}), (TRect{6, 6, 4, 4}));
}

// The failure line of each blit; names not in use are "Gone".
struct FailCase {
    // Takes the engine, the source name and the destination name, so that blits with different
    // parameter lists fit in one table.
    std::function<void(TZelSurfaceEngine&, const std::string&, const std::string&)> call;
    const char* name;
};

// Look-ups go in argument order and stop at the first failure: with both names missing there is
// one warning, about the source. The message repeats the names as passed.
TEST_F(Clipping, AMissingSurfaceIsAWarningNamingTheFirstOneMissing) {
    Make("S", 2, 2, {1, 1, 1}, 255);
    Make("D", 2, 2, {2, 2, 2}, 255);
    const FailCase cases[] = {
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.Draw(s, d, 0, 0, 255, 0, 0); }, "Draw"},
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.DrawAdd(s, d, 0, 0, 255, 0, 0); }, "DrawAdd"},
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.DrawReal(s, d, 0, 0, 255, 0, 0); }, "DrawReal"},
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.DrawRealAdd(s, d, 0, 0, 255, 0, 0); }, "DrawRealAdd"},
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.DrawFlat(s, d, 0, 0); }, "DrawFlat"},
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.DrawFlatTile(s, d, 0, 0); }, "DrawFlatTile"},
        {[](TZelSurfaceEngine& e, auto& s, auto& d) { e.CopyAlphaChannel(s, d, 0, 0); }, "CopyAlphaChannel"},
    };
    for (const FailCase& c : cases) {
        const std::string op = std::string("Warning! TZelSurfaceEngine.") + c.name;
        c.call(*engine_, "Gone", "D");
        c.call(*engine_, "S", "Gone");
        c.call(*engine_, "Gone", "Gone");
        EXPECT_EQ(Take(), (Lines{op + "(Gone,D,...) - Src Surface does not exists!",
                                 op + "(S,Gone,...) - Dest Surface does not exists!",
                                 op + "(Gone,Gone,...) - Src Surface does not exists!"}));
    }
    EXPECT_EQ(engine_->FindSurface("D")->Pixels, TPlane(12, 2));

    // The bump blits take three names and so don't fit FailCase. Their order is bump, light,
    // destination, and again one warning comes from each failing call.
    for (const bool flat : {false, true}) {
        const auto bump = [&](const char* b, const char* l, const char* d) {
            if (flat)
                engine_->DrawBumpFlat(b, l, d, 0, 0, 0, 0);
            else
                engine_->DrawBump(b, l, d, 0, 0, 0, 0);
        };
        bump("Gone", "S", "D");
        bump("S", "Gone", "D");
        bump("S", "S", "Gone");
        bump("Gone", "Gone", "Gone");
        const std::string op =
            flat ? "Warning! TZelSurfaceEngine.DrawBumpFlat(" : "Warning! TZelSurfaceEngine.DrawBump(";
        EXPECT_EQ(Take(), (Lines{op + "Gone,S,D,...) - Bump Surface does not exists!",
                                 op + "S,Gone,D,...) - Light Surface does not exists!",
                                 op + "S,S,Gone,...) - Dest Surface does not exists!",
                                 op + "Gone,Gone,Gone,...) - Bump Surface does not exists!"}));
    }
}

// A global alpha of 0 returns before the names are looked up, so even "Gone" brings no warning.
// The other arguments vary from call to call to show that they don't matter then.
TEST_F(Clipping, GlobalAlphaZeroDoesNothingBeforeAnyLookUp) {
    TZelSurface& dest = Make("D", 2, 2, {2, 2, 2}, 255);
    Make("S", 2, 2, {9, 9, 9}, 255);
    for (const char* src : {"S", "Gone"}) {
        engine_->Draw(src, "D", 0, 0, 0, 0, 0);
        engine_->DrawAdd(src, "D", 0, 0, 0, 0x00FFFFFF, 255);
        engine_->DrawReal(src, "D", 0.5, 0, 0, 0, 0);
        engine_->DrawRealAdd(src, "D", 0, 0, 0, 0, 0);
    }
    engine_->Draw("Gone", "Gone", 0, 0, 0, 0, 0);
    EXPECT_EQ(dest.Pixels, TPlane(12, 2));
    EXPECT_TRUE(Take().empty());
}

class SubPixel : public BlitTest {};

// DrawReal blends neighbouring source pixels, so a 4 x 4 source yields 3 x 3 pixels, and source
// (1, 1) lands on the position itself, (10, 5), where Draw puts it at (11, 6).
TEST_F(SubPixel, AnIntegerPositionLandsOnePixelUpAndLeftOfDraw) {
    TZelSurface& src = Make("S", 4, 4, {0, 0, 0}, 255);
    SetPixel(src, 1, 1, {200, 100, 50});
    TZelSurface& real = Make("Real", 20, 20, {100, 100, 100});
    TZelSurface& whole = Make("Whole", 20, 20, {100, 100, 100});
    engine_->DrawReal("S", "Real", 10.0, 5.0, 255, 0, 0);
    engine_->Draw("S", "Whole", 10, 5, 255, 0, 0);
    EXPECT_EQ(PixelAt(whole, 11, 6), (TRGB{200, 100, 50}));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Three columns and rows of the 4 x 4 source: source column and row 0 are not shown.
            TRGB expected = {100, 100, 100};
            if (x >= 10 && x < 13 && y >= 5 && y < 8) expected = {0, 0, 0};
            // An opaque source isn't copied exactly: 200, 100 and 50 times 253 / 256, rounded
            // down, are 197, 98 and 49.
            if (x == 10 && y == 5) expected = {197, 98, 49};
            EXPECT_EQ(PixelAt(real, x, y), expected) << x << "," << y;
        }
}

TEST_F(SubPixel, AQuarterPixelLeftMixesColumnsZeroAndOneOfTheRowBelow) {
    // Row 0 is grey and row 1 has no blue, so a blue of 0 in the results shows that row 0 took no
    // part.
    TZelSurface& src = Make("S", 4, 2, {50, 50, 50}, 255);
    for (int x = 0; x < 4; ++x) SetPixel(src, x, 1, {0, 0, 0});
    SetPixel(src, 0, 1, {255, 0, 0});
    SetPixel(src, 1, 1, {0, 255, 0});
    TZelSurface& dest = Make("D", 10, 10, {20, 20, 20});
    engine_->DrawReal("S", "D", -0.25, 0.0, 255, 0, 0);
    // Weights 191 and 63; K = 253 from two opaque samples.
    EXPECT_EQ(PixelAt(dest, 0, 0), (TRGB{187, 61, 0}));
    // Green column 1 now has the large weight and black column 2 the small one, hence 187 where
    // the pixel to the left had 61.
    EXPECT_EQ(PixelAt(dest, 1, 0), (TRGB{0, 187, 0}));
    // A 2-row source blends one row.
    EXPECT_EQ(PixelAt(dest, 0, 1), (TRGB{20, 20, 20}));
}

TEST_F(SubPixel, PositionsAreTestedAgainstTheScreenAndThinRectanglesDrawNothing) {
    Make("S", 4, 4, {255, 255, 255}, 255);
    // The surface is taller than the screen: row 650 exists on it but is refused, while row 550 is
    // drawn. The limit therefore doesn't come from the destination's height.
    TZelSurface& tall = Make("Tall", 800, 800, {0, 0, 0});
    engine_->DrawReal("S", "Tall", 10.0, 650.0, 255, 0, 0);
    EXPECT_EQ(tall.Pixels, TPlane(tall.Pixels.size(), 0));
    engine_->DrawReal("S", "Tall", 10.0, 550.0, 255, 0, 0);
    EXPECT_EQ(PixelAt(tall, 10, 550), (TRGB{252, 252, 252}));

    TZelSurface& dest = Make("D", 10, 10, {7, 7, 7});
    // Blending uses up one column and one row, so a rectangle one pixel wide or high leaves
    // nothing to draw.
    const TRect oneWide{1, 0, 2, 4}, oneHigh{0, 2, 4, 3};
    engine_->DrawReal("S", "D", 2.0, 2.0, 255, 0, 0, &oneWide);
    engine_->DrawRealAdd("S", "D", 2.0, 2.0, 255, 0, 0, &oneHigh);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Converting an infinity, a NaN or a value beyond int's range to int is undefined in C++, so
    // such positions must be turned away before any conversion. The finite 1e300 below tests the
    // range.
    for (const double bad : {inf, -inf, nan}) {
        engine_->DrawReal("S", "D", bad, 1.0, 255, 0, 0);
        engine_->DrawRealAdd("S", "D", 1.0, bad, 255, 0, 0);
    }
    engine_->DrawReal("S", "D", -1e300, 1e300, 255, 0, 0);
    EXPECT_EQ(dest.Pixels, TPlane(300, 7));
    EXPECT_TRUE(Take().empty());
}

TEST_F(SubPixel, ANegativeWholePositionMovesIntoTheRectangleAndStartsOneColumnIn) {
    // X = -3 gives X' = 1: destination column 1 takes source column 4 (3 moved in, 1 for the shift).
    TZelSurface& src = Make("S", 8, 2, {0, 0, 0}, 255);
    // By the shift of whole positions alone, column 4 would land at -3 + 4 - 1 = 0. A negative
    // position puts it one column further right.
    SetPixel(src, 4, 1, {255, 255, 255});
    TZelSurface& dest = Make("D", 10, 2, {0, 0, 0});
    engine_->DrawReal("S", "D", -3.0, 0.0, 255, 0, 0);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(PixelAt(dest, x, 0), (x == 1 ? TRGB{252, 252, 252} : TRGB{0, 0, 0})) << x;
}

class FlatTile : public BlitTest {};

// The source has no alpha plane and needs none here. It has the destination's size, so each source
// pixel appears once, and pixels pushed past one edge return at the opposite one.
TEST_F(FlatTile, OffsetsShiftTheSourceWithWrapAround) {
    for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{3, 2}}) {
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
        TZelSurface& src = Make("S", 6, 5, {0, 0, 0});
        Count(src.Pixels);
        TZelSurface& dest = Make("D", 6, 5, {250, 250, 250}, 251);
        engine_->DrawFlatTile("S", "D", ox, oy);
        // Adding 6 and 5 keeps the operands of % from going negative, since C++ would then give a
        // negative remainder. With offset (3, 2), destination (0, 0) takes source (3, 3).
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(PixelAt(dest, x, y), PixelAt(src, (x - ox + 6) % 6, (y - oy + 5) % 5))
                    << "offset " << ox << "," << oy << " at " << x << "," << y;
        EXPECT_EQ(*dest.Alpha, TPlane(90, 251));
    }
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace zel
