#include <gtest/gtest.h>

#include "render/ZelBlend.h"
#include "tests/render/BlitTestSupport.h"

namespace zel {
namespace {

using testing::BlitTest;
using testing::TRGB;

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

// One pixel blended over one pixel. The sub-pixel blits are drawn at an integer position, where
// all the weight (255) falls on the source pixel below-right, so their source is 2 x 2 of one
// colour, and their destination 2 x 2, of which they blend the top-left pixel. a < 0: a source
// without alpha plane.
struct BlendCase {
    Op op;
    std::uint8_t alpha;
    std::uint32_t color;
    std::uint8_t colorAlpha;
    int a;
    TRGB s, d, expected;
};

class BlendTable : public BlitTest {};

TEST_F(BlendTable, EveryVariantOfEveryOperationFollowsTheIntegerRules) {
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
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
        Make("S", real ? 2 : 1, real ? 2 : 1, c.s, c.a);
        TZelSurface& dest = Make("D", real ? 2 : 1, real ? 2 : 1, c.d, 77);
        switch (c.op) {
            case Op::Draw:
                engine_->Draw("S", "D", 0, 0, c.alpha, c.color, c.colorAlpha);
                break;
            case Op::DrawAdd:
                engine_->DrawAdd("S", "D", 0, 0, c.alpha, c.color, c.colorAlpha);
                break;
            case Op::DrawReal:
                engine_->DrawReal("S", "D", 0.0, 0.0, c.alpha, c.color, c.colorAlpha);
                break;
            case Op::DrawRealAdd:
                engine_->DrawRealAdd("S", "D", 0.0, 0.0, c.alpha, c.color, c.colorAlpha);
                break;
        }
        EXPECT_EQ(PixelAt(dest, 0, 0), c.expected)
            << Name(c.op) << " alpha " << int{c.alpha} << " tint " << int{c.colorAlpha} << " a " << c.a;
        EXPECT_EQ(*dest.Alpha, TPlane(dest.Alpha->size(), 77))
            << "the destination's alpha plane is not changed";
    }
    EXPECT_TRUE(log_.Take().empty());
}

TEST_F(BlendTable, RowsUseThePixelsFirstAlphaByteAcrossWholeGroups) {
    // 20 pixels: the first 16 form two whole groups of 8, one nearly transparent and one nearly
    // opaque; a group decides nothing for the pixel whose other alpha bytes differ.
    TZelSurface& src = Make("S", 20, 1, {10, 20, 30}, 0);
    TZelSurface& dest = Make("D", 20, 1, {200, 200, 200});
    for (int x = 8; x < 16; ++x) SetAlpha(src, x, 0, {255, 255, 255});
    SetAlpha(src, 3, 0, {0, 0, 9});
    SetAlpha(src, 12, 0, {255, 255, 254});
    SetAlpha(src, 16, 0, {128, 128, 128});
    SetAlpha(src, 17, 0, {255, 0, 0});
    SetAlpha(src, 18, 0, {0, 255, 255});
    SetAlpha(src, 19, 0, {255, 255, 255});
    engine_->Draw("S", "D", 0, 0, 255, 0, 0);
    for (int x = 0; x < 20; ++x) {
        TRGB expected = {200, 200, 200};
        if ((x >= 8 && x < 16) || x == 17 || x == 19) expected = {10, 20, 30};
        if (x == 16) expected = {104, 109, 114};
        EXPECT_EQ(PixelAt(dest, x, 0), expected) << "pixel " << x;
    }
}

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
        EXPECT_EQ(ChooseBlendArithmetic(c.family, c.mode, c.mmx, c.sse2, TBlendPath::Reference),
                  A::Reference);
    }
}

TEST(BlendChoice, SubPixelWeightsAreTruncatedProductsOfTheFractions) {
    struct Case {
        double fx, fy;
        TRealWeights expected;
    };
    const Case cases[] = {
        {0.0, 0.0, {0, 0, 0, 255}},   {0.5, 0.0, {0, 0, 127, 127}}, {0.75, 0.0, {0, 0, 191, 63}},
        {0.5, 0.5, {63, 63, 63, 63}}, {0.0, 0.25, {0, 63, 0, 191}},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeRealWeights(c.fx, c.fy), c.expected) << c.fx << " " << c.fy;
}

}  // namespace
}  // namespace zel
