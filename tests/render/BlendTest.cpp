/*
 * Checks the four blits, plain and additive, at whole and sub-pixel positions, against exact
 * integer results. One test uses hand-worked values, one the alpha bytes at block borders, and one
 * compares large pictures with a plain per-channel rule. The blits read surface "S" and write
 * surface "D", which are deleted and made anew for each case so that no result carries over. The
 * remaining tests check how the blend, its arithmetic and the sub-pixel weights are chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/ZelBlend.h"
#include "tests/render/BlitTestSupport.h"

namespace zel {
namespace {

using testing::BlitTest;
using testing::TRGB;

// The order is free: the values only select a case in Name and Blit.
enum class Op { Draw, DrawAdd, DrawReal, DrawRealAdd };

const char* Name(Op op) {
    switch (op) {
        case Op::Draw:
            return "Draw";
        case Op::DrawAdd:
            return "DrawAdd";
        case Op::DrawReal:
            return "DrawReal";
        case Op::DrawRealAdd:
            return "DrawRealAdd";
    }
    return "";
}

// "S" onto "D": the integer blits at (0, 0), the sub-pixel ones at (x, y).
void Blit(TZelSurfaceEngine& e, Op op, double x, double y, std::uint8_t alpha, std::uint32_t color,
          std::uint8_t colorAlpha) {
    // The integer blits ignore x and y, so a caller can pass the same position for all four
    // operations.
    switch (op) {
        case Op::Draw:
            return e.Draw("S", "D", 0, 0, alpha, color, colorAlpha);
        case Op::DrawAdd:
            return e.DrawAdd("S", "D", 0, 0, alpha, color, colorAlpha);
        case Op::DrawReal:
            return e.DrawReal("S", "D", x, y, alpha, color, colorAlpha);
        case Op::DrawRealAdd:
            return e.DrawRealAdd("S", "D", x, y, alpha, color, colorAlpha);
    }
}

// A row of 19 equal pixels blended over 19 equal pixels: long enough for every byte position of
// the vector loops and a remainder done byte by byte. The sub-pixel blits are drawn at an integer
// position, where all the weight (255) falls on the source pixel below-right, from a 20 x 2 source of
// one colour onto 20 x 2, of which they blend the first 19 pixels of row 0. a < 0: a source without
// alpha plane.
struct BlendCase {
    Op op;
    std::uint8_t alpha;
    std::uint32_t color;
    std::uint8_t colorAlpha;
    // An int rather than a byte, so that -1 can stand beside the alphas 0 to 255.
    int a;
    TRGB s, d, expected;
};

class BlendTable : public BlitTest {};

TEST_F(BlendTable, EveryVariantOfEveryOperationFollowsTheIntegerRules) {
    // The first row by hand, with alpha 128: source 200 over 100 gives 200 x 128 >> 8 = 100 plus
    // 100 x 127 >> 8 = 49, so 149. In the first sub-pixel row, source 200 becomes 200 x 255 >> 8 =
    // 199, and over 0 that gives 199 x 254 >> 8 = 197.
    const BlendCase cases[] = {
        // Source alpha: the two products truncated separately; 128 over 255 with s = 0 gives 126.
        {Op::Draw, 255, 0, 0, 128, {0, 200, 255}, {255, 100, 0}, {126, 149, 127}},
        {Op::Draw, 255, 0, 0, 255, {77, 0, 255}, {1, 2, 3}, {77, 0, 255}},
        {Op::Draw, 255, 0, 0, 0, {77, 0, 255}, {1, 2, 3}, {1, 2, 3}},
        {Op::Draw, 255, 0, 0, 1, {255, 255, 255}, {255, 255, 255}, {253, 253, 253}},
        {Op::Draw, 255, 0, 0, -1, {77, 0, 255}, {1, 2, 3}, {77, 0, 255}},
        // Global alpha: a' = 127 for 128 x 255; a' = 0 still darkens by one step.
        {Op::Draw, 128, 0, 0, 255, {200, 0, 0}, {100, 255, 0}, {149, 127, 0}},
        {Op::Draw, 128, 0, 0, -1, {200, 0, 0}, {100, 255, 0}, {149, 127, 0}},
        {Op::Draw, 1, 0, 0, 200, {255, 255, 255}, {100, 0, 255}, {99, 0, 254}},
        {Op::Draw, 128, 0, 0, 0, {200, 0, 0}, {100, 255, 0}, {100, 255, 0}},
        // Tint: h = 254 for alpha 255 and 255, so an opaque fully tinted pixel keeps a trace of the
        // destination (198 over 255, where 0 would give 197); 0x6400C8 is red 200, green 0, blue 100.
        {Op::Draw, 255, 0x6400C8, 255, 255, {50, 50, 50}, {255, 255, 0}, {198, 0, 98}},
        {Op::Draw, 255, 0x0000FF, 128, 255, {0, 100, 200}, {0, 0, 0}, {126, 48, 98}},
        {Op::Draw, 1, 0x0000FF, 128, 200, {0, 100, 200}, {100, 100, 100}, {100, 100, 100}},
        // Additive: white at 255 adds 254, never beyond 255.
        {Op::DrawAdd, 255, 0, 0, 255, {255, 255, 255}, {0, 1, 200}, {254, 255, 255}},
        {Op::DrawAdd, 255, 0, 0, -1, {255, 255, 255}, {0, 1, 200}, {254, 255, 255}},
        {Op::DrawAdd, 255, 0, 0, 128, {100, 255, 0}, {10, 200, 77}, {60, 255, 77}},
        {Op::DrawAdd, 255, 0, 0, 0, {100, 255, 0}, {10, 200, 77}, {10, 200, 77}},
        {Op::DrawAdd, 128, 0, 0, 255, {200, 255, 1}, {10, 250, 5}, {109, 255, 5}},
        {Op::DrawAdd, 1, 0, 0, 200, {200, 255, 1}, {10, 250, 5}, {10, 250, 5}},
        {Op::DrawAdd, 255, 0x0000FF, 128, 255, {0, 100, 200}, {10, 10, 10}, {136, 58, 108}},
        {Op::DrawAdd, 1, 0x0000FF, 128, 200, {0, 100, 200}, {10, 10, 10}, {10, 10, 10}},
        // Sub-pixel: K = 254 and L = s x 255 >> 8 from the one weight of 255.
        {Op::DrawReal, 255, 0, 0, 255, {200, 0, 255}, {0, 255, 0}, {197, 0, 252}},
        {Op::DrawReal, 255, 0, 0, -1, {200, 0, 255}, {0, 255, 0}, {197, 0, 252}},
        {Op::DrawReal, 255, 0, 0, 0, {200, 0, 255}, {0, 255, 0}, {0, 255, 0}},
        {Op::DrawReal, 1, 0, 0, 255, {200, 0, 255}, {100, 255, 0}, {99, 254, 0}},
        {Op::DrawReal, 128, 0, 0, 255, {200, 0, 0}, {100, 0, 255}, {148, 0, 127}},
        {Op::DrawReal, 255, 0x6400C8, 255, 255, {50, 50, 50}, {255, 255, 0}, {198, 1, 97}},
        {Op::DrawRealAdd, 255, 0, 0, 255, {255, 255, 255}, {0, 1, 200}, {252, 253, 255}},
        {Op::DrawRealAdd, 1, 0, 0, 255, {255, 255, 255}, {0, 1, 200}, {0, 1, 200}},
        {Op::DrawRealAdd, 128, 0, 0, 255, {200, 0, 0}, {10, 10, 10}, {108, 10, 10}},
        {Op::DrawRealAdd, 255, 0x0000FF, 128, 255, {0, 100, 200}, {10, 10, 10}, {135, 58, 106}},
    };
    for (const BlendCase& c : cases) {
        const bool real = c.op == Op::DrawReal || c.op == Op::DrawRealAdd;
        // The surfaces change size between integer and sub-pixel rows, and the destination must
        // start from its own colour each time.
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
        Make("S", real ? 20 : 19, real ? 2 : 1, c.s, c.a);
        // The destination gets an alpha plane of 77, a value the blends have no reason to write,
        // so that any change to it shows.
        TZelSurface& dest = Make("D", real ? 20 : 19, real ? 2 : 1, c.d, 77);
        Blit(*engine_, c.op, 0.0, 0.0, c.alpha, c.color, c.colorAlpha);
        // The whole destination is looked at. For the sub-pixel blits, column 19 and row 1 must
        // keep their colour, since the source has no neighbour to the right of or below them.
        for (int x = 0; x < dest.Width; ++x)
            for (int y = 0; y < dest.Height; ++y)
                EXPECT_EQ(PixelAt(dest, x, y), (x < 19 && y == 0 ? c.expected : c.d))
                    << Name(c.op) << " alpha " << int{c.alpha} << " tint " << int{c.colorAlpha} << " a "
                    << c.a << " at " << x << "," << y;
        EXPECT_EQ(*dest.Alpha, TPlane(dest.Alpha->size(), 77))
            << "the destination's alpha plane is not changed";
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(BlendTable, RowsUseThePixelsFirstAlphaByteAcrossWholeBlocks) {
    // 50 pixels: a transparent block of 16 with one pixel whose other alpha bytes are not 0, an
    // opaque block, a mixed block with pixels whose three alpha bytes differ, and two more pixels.
    TZelSurface& src = Make("S", 50, 1, {10, 20, 30}, 255);
    TZelSurface& dest = Make("D", 50, 1, {200, 200, 200});
    // A pixel is three bytes, so 16 pixels fill 48 bytes, a whole number of 8-byte and 16-byte
    // registers. Pixels 0 to 15 are transparent by their first alpha byte.
    for (int x = 0; x < 16; ++x) SetAlpha(src, x, 0, {0, 0, 0});
    // The first alpha byte is 0, so the pixel stays transparent, but a test of the whole block for
    // zero would find the 9.
    SetAlpha(src, 3, 0, {0, 0, 9});
    // Pixel 32 lies in the mixed block; 48 and 49 come after the last whole block, so the
    // remainder must give the same result.
    for (const int x : {32, 48, 49}) SetAlpha(src, x, 0, {128, 128, 128});
    // Opaque by its first byte: the pixel is copied whole, although its other two bytes are 0.
    SetAlpha(src, 33, 0, {255, 0, 0});
    // The reverse: the first byte is 0, so the destination stays in all three channels.
    SetAlpha(src, 34, 0, {0, 255, 255});
    // The 254 in the last byte must not turn this copy into a blend.
    SetAlpha(src, 35, 0, {255, 255, 254});
    engine_->Draw("S", "D", 0, 0, 255, 0, 0);
    for (int x = 0; x < 50; ++x) {
        TRGB expected = {10, 20, 30};
        if (x < 16 || x == 34) expected = {200, 200, 200};
        // For alpha 128, each source byte is halved and 200 x 127 >> 8 = 99 is added: 5 + 99, 10 +
        // 99 and 15 + 99.
        if (x == 32 || x == 48 || x == 49) expected = {104, 109, 114};
        EXPECT_EQ(PixelAt(dest, x, 0), expected) << "pixel " << x;
    }
}

// The per-pixel rules written out plainly, for one channel: x is the value blended in (the
// source byte, or its weighted sum at a sub-pixel position) and a its alpha (or weighted alpha).
int Rule(Op op, int G, int T, int c, int a, int x, int d) {
    const bool add = op == Op::DrawAdd || op == Op::DrawRealAdd;
    const bool real = op == Op::DrawReal || op == Op::DrawRealAdd;
    // A transparent source leaves the destination exact. Without this, the last formula would turn
    // 100 into 100 x 255 >> 8 = 99.
    if (a == 0) return d;
    // With no tint and full global alpha, the source alpha is used as it is. Otherwise it is
    // scaled, which loses a step even at full strength: 255 x 255 >> 8 = 254.
    const int k = T == 0 && G == 255 ? a : (G * a) >> 8;
    // The tint mixes the colour in before the alpha applies: x = 50, c = 200 and T = 255 give
    // 51000 >> 8 = 199.
    const int v = T ? (x * (255 - T) + c * T) >> 8 : x;
    // The product is truncated before the addition, and the sum is held at 255.
    if (add) return std::min(255, d + ((v * k) >> 8));
    // Both products are added before the one shift. There is no exception for k = 0, so a global
    // alpha of 1 still turns a destination of 100 into 99.
    if (real) return (v * k + (255 - k) * d) >> 8;
    // The tinted integer blit also shifts once, but unlike the untinted one it keeps the
    // destination exact when the scaled alpha drops to 0, as with G = 1 and a = 200.
    if (T) return k == 0 ? d : (v * k + (255 - k) * d) >> 8;
    // An opaque pixel is copied; the formula below would make 254 of 255.
    if (G == 255 && a == 255) return x;
    // Two shifts can lose more than one: x = d = 255 with k = 1 gives 0 + 253 = 253, where a
    // single shift would give 254.
    return ((v * k) >> 8) + ((d * (255 - k)) >> 8);
}

TEST_F(BlendTable, WholePicturesFollowThePerPixelRules) {
    // Every source byte meets every alpha in each row of a 259 x 256 picture, over varied bytes.
    struct Case {
        Op op;
        std::uint8_t alpha;
        std::uint32_t color;
        std::uint8_t colorAlpha;
    };
    const Case cases[] = {
        {Op::Draw, 255, 0, 0},
        {Op::Draw, 128, 0, 0},
        {Op::Draw, 3, 0, 0},
        {Op::Draw, 255, 0x3080F0, 77},
        {Op::Draw, 90, 0x3080F0, 200},
        {Op::DrawAdd, 255, 0, 0},
        {Op::DrawAdd, 128, 0, 0},
        {Op::DrawAdd, 200, 0x3080F0, 77},
        {Op::DrawReal, 255, 0, 0},
        {Op::DrawReal, 100, 0, 0},
        {Op::DrawReal, 255, 0x3080F0, 77},
        {Op::DrawRealAdd, 255, 0, 0},
        {Op::DrawRealAdd, 60, 0, 0},
        {Op::DrawRealAdd, 255, 0x3080F0, 150},
    };
    // More than 256 columns are needed for all alphas to occur in a row. The width also leaves
    // three pixels after 16 blocks of 16, so the remainder is covered too.
    const int w = 259, h = 256;
    // The shift of 37 a row moves each alpha to other columns, and so to other places within a
    // block.
    const auto alphaAt = [](int x, int y) { return (x + 37 * y) & 255; };
    // Channel 0 is constant along a row and channel 1 is its complement, so over 256 rows each
    // source byte meets each alpha. Channel 2 varies along the row, which gives the sub-pixel sums
    // unequal neighbours on both axes.
    const auto sourceAt = [](int x, int y, int k) {
        return k == 0 ? y : k == 1 ? 255 - y : (5 * x + y) & 255;
    };
    const auto destAt = [](int x, int y, int k) {
        return k == 0 ? (7 * x + 3 * y) & 255 : k == 1 ? (11 * x + 5 * y) & 255 : (x ^ y) & 255;
    };
    for (const Case& c : cases) {
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
        TZelSurface& src = Make("S", w, h, {0, 0, 0}, 0);
        TZelSurface& dest = Make("D", w, h, {0, 0, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto a = static_cast<std::uint8_t>(alphaAt(x, y));
                SetAlpha(src, x, y, {a, a, a});
                for (int k = 0; k < 3; ++k) {
                    // Rows are packed without padding, three bytes a pixel.
                    src.Pixels[(y * w + x) * 3 + k] = static_cast<std::uint8_t>(sourceAt(x, y, k));
                    dest.Pixels[(y * w + x) * 3 + k] = static_cast<std::uint8_t>(destAt(x, y, k));
                }
            }
        const bool real = c.op == Op::DrawReal || c.op == Op::DrawRealAdd;
        // The weights come from the same function the last test checks by itself, at the position
        // passed to Blit, so the rule and the blit start from equal fractions.
        const TRealWeights wt = MakeRealWeights(0.3, 0.6);
        Blit(*engine_, c.op, 0.3, 0.6, c.alpha, c.color, c.colorAlpha);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    // Byte k of the colour belongs to channel k: 0x3080F0 tints channel 0 with
                    // 240, channel 1 with 128 and channel 2 with 48.
                    const int tint = static_cast<int>((c.color >> (8 * k)) & 255);
                    // Sub-pixel blits keep this value in the last column and the last row, where a
                    // neighbour is missing.
                    int expected = destAt(x, y, k);
                    if (!real) {
                        expected = Rule(c.op, c.alpha, c.colorAlpha, tint, alphaAt(x, y), sourceAt(x, y, k),
                                        expected);
                    } else if (x < w - 1 && y < h - 1) {
                        // Adds the four weighted neighbours first and shifts once. Shifting each
                        // product would lose up to a step for each of them.
                        const auto sum = [&](auto at) {
                            return (at(x, y) * wt.W00 + at(x + 1, y) * wt.W10 + at(x, y + 1) * wt.W01 +
                                    at(x + 1, y + 1) * wt.W11) >>
                                   8;
                        };
                        // Alpha and colour are weighted separately; the colour sum is not
                        // multiplied by the alpha of each neighbour.
                        const int K = static_cast<int>(sum(alphaAt));
                        const int L = static_cast<int>(sum([&](int u, int v) { return sourceAt(u, v, k); }));
                        expected = Rule(c.op, c.alpha, c.colorAlpha, tint, K, L, expected);
                    }
                    const int got = dest.Pixels[(y * w + x) * 3 + k];
                    // The counter rises only on a mismatch, and only the first three are printed,
                    // so a broken blend does not flood the log with some 199000 bytes. The total
                    // is checked after the picture.
                    if (got != expected && ++wrong <= 3)
                        ADD_FAILURE()
                            << Name(c.op) << " alpha " << int{c.alpha} << " tint " << int{c.colorAlpha}
                            << " at " << x << "," << y << " byte " << k << ": " << got << " not " << expected;
                }
        EXPECT_EQ(wrong, 0) << Name(c.op) << " alpha " << int{c.alpha} << " tint " << int{c.colorAlpha};
    }
}

// A tint of 1 is enough to choose the tinted blend, and it does so even when the global alpha is
// below 255. Without a tint, only a global alpha of 255 keeps the plain source alpha.
TEST(BlendChoice, TheBlendFollowsTintThenGlobalAlpha) {
    EXPECT_EQ(ChooseBlendMode(255, 0), TBlendMode::SourceAlpha);
    EXPECT_EQ(ChooseBlendMode(254, 0), TBlendMode::GlobalAlpha);
    EXPECT_EQ(ChooseBlendMode(1, 0), TBlendMode::GlobalAlpha);
    EXPECT_EQ(ChooseBlendMode(255, 1), TBlendMode::Tinted);
    EXPECT_EQ(ChooseBlendMode(100, 255), TBlendMode::Tinted);
}

TEST(BlendChoice, TheArithmeticFollowsTheProcessorFlagsUnlessTheReferenceIsForced) {
    using A = TBlendArithmetic;
    using F = TBlendFamily;
    using M = TBlendMode;
    struct Case {
        F family;
        M mode;
        bool mmx, sse2;
        A expected;
    };
    // In these rows SSE2 serves only DrawReal with source alpha, where it goes before MMX. The
    // other combinations take MMX if it is there, and fall back to the reference even when SSE2 is
    // present.
    const Case cases[] = {
        {F::DrawReal, M::SourceAlpha, true, true, A::SSE2},
        {F::DrawReal, M::SourceAlpha, false, true, A::SSE2},
        {F::DrawReal, M::SourceAlpha, true, false, A::MMX},
        {F::DrawReal, M::SourceAlpha, false, false, A::Reference},
        {F::DrawReal, M::GlobalAlpha, true, true, A::MMX},
        {F::DrawReal, M::Tinted, false, true, A::Reference},
        {F::DrawRealAdd, M::SourceAlpha, true, true, A::MMX},
        {F::DrawRealAdd, M::SourceAlpha, false, true, A::Reference},
        {F::Draw, M::SourceAlpha, true, true, A::MMX},
        {F::Draw, M::SourceAlpha, false, true, A::Reference},
        {F::DrawAdd, M::Tinted, true, false, A::MMX},
        {F::DrawAdd, M::GlobalAlpha, false, false, A::Reference},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseBlendArithmetic(c.family, c.mode, c.mmx, c.sse2, TBlendPath::Auto), c.expected)
            << int(c.family) << " " << int(c.mode) << " " << c.mmx << c.sse2;
        // Forcing the reference must win over any processor flags, so each row is asked a second
        // time.
        EXPECT_EQ(ChooseBlendArithmetic(c.family, c.mode, c.mmx, c.sse2, TBlendPath::Reference),
                  A::Reference);
    }
}

TEST(BlendChoice, SubPixelWeightsAreTruncatedProductsOfTheFractions) {
    struct Case {
        double fx, fy;
        TRealWeights expected;
    };
    // Each product is scaled by 255 and truncated by itself, so the weights can sum to less than
    // 255: 0.75 gives 191 and 63, together 254, and the middle position gives four times 63,
    // together 252.
    const Case cases[] = {
        {0.0, 0.0, {0, 0, 0, 255}},   {0.5, 0.0, {0, 0, 127, 127}}, {0.75, 0.0, {0, 0, 191, 63}},
        {0.5, 0.5, {63, 63, 63, 63}}, {0.0, 0.25, {0, 63, 0, 191}},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeRealWeights(c.fx, c.fy), c.expected) << c.fx << " " << c.fy;
}

}  // namespace
}  // namespace zel
