#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ZelFilters.h"
#include "tests/render/PictureTestSupport.h"

namespace zel {
namespace {

using testing::TRGB;

class Filters : public testing::PictureTest {
protected:
    // The alpha values of a surface, row by row.
    static std::vector<std::vector<int>> AlphaGrid(const TZelSurface& s) {
        std::vector<std::vector<int>> g(static_cast<std::size_t>(s.Height));
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) g[static_cast<std::size_t>(y)].push_back(AlphaAt(s, x, y));
        return g;
    }
    void ExpectNoTemporaries() {
        for (const char* name :
             {"__TempForBlurSrc", "__TempForBlurProc", "__TempForBlurFrame", "__TempForBlurFrameFrom"})
            EXPECT_EQ(engine_->GetSurfaceIndex(name), -1) << name;
    }
};

using Grid = std::vector<std::vector<int>>;

TEST_F(Filters, BlurAveragesTheFourNeighbours) {
    struct Case {
        int iterations;
        Grid want;
    };
    // A single 255 away from the edges: one pass gives 63 in its four neighbours and 0 in itself;
    // the second pass blurs that result again.
    const Case cases[] = {
        {1, {{0, 0, 0, 0, 0}, {0, 0, 63, 0, 0}, {0, 63, 0, 63, 0}, {0, 0, 63, 0, 0}, {0, 0, 0, 0, 0}}},
        {2, {{0, 0, 15, 0, 0}, {0, 31, 0, 31, 0}, {15, 0, 63, 0, 15}, {0, 31, 0, 31, 0}, {0, 0, 15, 0, 0}}},
    };
    for (const Case& c : cases) {
        engine_->DeleteSurface("Src");
        engine_->DeleteSurface("Dest");
        TZelSurface& src = Make("Src", 5, 5, {1, 2, 3}, 0);
        SetAlpha(src, 2, 2, 255);
        Make("Dest", 5, 5, {9, 9, 9}, 200);
        engine_->BlurAlphaChannel("Src", "Dest", c.iterations);
        EXPECT_EQ(AlphaGrid(Get("Dest")), c.want) << c.iterations;
        // All three alpha bytes of a pixel are written; colour planes are not touched.
        const auto v = static_cast<std::uint8_t>(c.want[1][2]);
        EXPECT_EQ(AlphaBytes(Get("Dest"), 2, 1), (TRGB{v, v, v}));
        EXPECT_EQ(PixelAt(Get("Dest"), 2, 2), (TRGB{9, 9, 9}));
        EXPECT_EQ(PixelAt(Get("Src"), 2, 2), (TRGB{1, 2, 3}));
        EXPECT_EQ(AlphaAt(Get("Src"), 2, 2), 255);
        ExpectNoTemporaries();
    }
}

TEST_F(Filters, BlurEdgesUniformPlanesAndSizes) {
    // At the corner a missing neighbour is the pixel itself: (0 + 255 + 255 + 0) >> 2 = 127.
    TZelSurface& corner = Make("Corner", 3, 3, {0, 0, 0}, 0);
    SetAlpha(corner, 0, 0, 255);
    Make("Out", 3, 3, {0, 0, 0}, 0);
    engine_->BlurAlphaChannel("Corner", "Out", 1);
    EXPECT_EQ(AlphaGrid(Get("Out")), (Grid{{127, 63, 0}, {63, 0, 0}, {0, 0, 0}}));

    // A uniform plane stays the same under any number of passes.
    Make("Flat", 6, 4, {0, 0, 0}, 77);
    Make("FlatOut", 6, 4, {0, 0, 0}, 0);
    engine_->BlurAlphaChannel("Flat", "FlatOut", 5);
    EXPECT_EQ(*Get("FlatOut").Alpha, TPlane(6 * 4 * 3, 77));

    // Only the overlap of the two sizes is written; Iterations 0 and a missing alpha plane do nothing.
    Make("Small", 2, 2, {0, 0, 0}, 40);
    engine_->BlurAlphaChannel("Flat", "Small", 1);
    EXPECT_EQ(*Get("Small").Alpha, TPlane(2 * 2 * 3, 77));
    engine_->BlurAlphaChannel("Corner", "Small", 0);
    engine_->BlurAlphaChannel("Corner", "Small", -3);
    Make("NoAlpha", 2, 2, {0, 0, 0});
    engine_->BlurAlphaChannel("NoAlpha", "Small", 1);
    EXPECT_EQ(*Get("Small").Alpha, TPlane(2 * 2 * 3, 77));
    engine_->BlurAlphaChannel("Corner", "NoAlpha", 1);
    EXPECT_FALSE(Get("NoAlpha").Alpha.has_value());
    EXPECT_TRUE(Warnings().empty());
    ExpectNoTemporaries();
}

TEST_F(Filters, BlackAndWhiteAveragesTheChannels) {
    TZelSurface& src = Make("Src", 3, 2, {10, 20, 30}, 90);
    SetPixel(src, 0, 0, {255, 0, 1});
    SetPixel(src, 1, 0, {255, 255, 255});
    SetPixel(src, 2, 0, {1, 1, 0});
    Make("Dest", 2, 3, {200, 200, 200}, 5);
    engine_->BlackAndWhite("Src", "Dest");
    const TZelSurface& d = Get("Dest");
    EXPECT_EQ(PixelAt(d, 0, 0), (TRGB{85, 85, 85}));
    EXPECT_EQ(PixelAt(d, 1, 0), (TRGB{255, 255, 255}));
    EXPECT_EQ(PixelAt(d, 0, 1), (TRGB{20, 20, 20}));
    // Outside the overlap of 3 x 2 and 2 x 3 Dest is unchanged; alpha planes are not touched.
    EXPECT_EQ(PixelAt(d, 0, 2), (TRGB{200, 200, 200}));
    EXPECT_EQ(*d.Alpha, TPlane(2 * 3 * 3, 5));
    EXPECT_EQ(PixelAt(Get("Src"), 0, 0), (TRGB{255, 0, 1}));
    ExpectNoTemporaries();
}

TEST_F(Filters, FrameRampRisesToPeakAndFalls) {
    struct Case {
        int low, peak, high, max;
        std::vector<std::pair<int, int>> values;  // u -> ramp[u]
    };
    const Case cases[] = {
        // 64 * 255 / 128 = 127.5 rounds to even 128.
        {0, 128, 255, 255, {{0, 0}, {64, 128}, {128, 255}, {255, 0}, {192, 126}}},
        {10, 50, 100, 200, {{9, 0}, {10, 0}, {30, 100}, {50, 200}, {75, 100}, {100, 0}, {101, 0}}},
        // Low = Peak: the entry at Low is MaxAlpha.
        {40, 40, 80, 200, {{39, 0}, {40, 200}, {60, 100}, {80, 0}}},
        {40, 40, 40, 200, {{39, 0}, {40, 200}, {41, 0}}},
        // Peak below Low or High below Peak: nothing.
        {50, 40, 80, 200, {{40, 0}, {45, 0}, {50, 0}}},
        {10, 50, 40, 200, {{10, 0}, {40, 0}, {50, 0}}},
    };
    for (const Case& c : cases) {
        const auto ramp = FrameRamp(static_cast<std::uint8_t>(c.low), static_cast<std::uint8_t>(c.peak),
                                    static_cast<std::uint8_t>(c.high), static_cast<std::uint8_t>(c.max));
        for (const auto& [u, v] : c.values)
            EXPECT_EQ(ramp[static_cast<std::size_t>(u)], v) << c.low << " " << u;
    }
}

// Radius 0 maps the unblurred shape through the ramp into a Dest of the picture's size plus a
// margin of one pixel, whose every pixel takes Color (red in the lowest byte).
TEST_F(Filters, FrameOfRadiusZeroMapsTheShape) {
    TZelSurface& src = Make("Src", 3, 2, {7, 7, 7}, 0);
    SetAlpha(src, 0, 0, 64);
    SetAlpha(src, 1, 0, 128);
    SetAlpha(src, 2, 1, 255);
    Make("Dest", 6, 5, {1, 1, 1}, 33);
    engine_->DrawFrame("Src", "Dest", 0xFF0000, 0, 0, 128, 255, 255, false);
    const TZelSurface& d = Get("Dest");
    // Wf x Hf = 5 x 4; the shape sits at (1, 1).
    EXPECT_EQ(AlphaGrid(d), (Grid{{0, 0, 0, 0, 0, 33},
                                  {0, 128, 255, 0, 0, 33},
                                  {0, 0, 0, 0, 0, 33},
                                  {0, 0, 0, 0, 0, 33},
                                  {33, 33, 33, 33, 33, 33}}));
    EXPECT_EQ(PixelAt(d, 0, 0), (TRGB{0, 0, 255}));
    EXPECT_EQ(PixelAt(d, 4, 3), (TRGB{0, 0, 255}));
    EXPECT_EQ(PixelAt(d, 5, 0), (TRGB{1, 1, 1}));
    EXPECT_EQ(PixelAt(d, 0, 4), (TRGB{1, 1, 1}));
    ExpectNoTemporaries();
}

// The halo of the game's highlight: Radius 5, Low 0, Peak 50, High 255 into a Dest 32 pixels larger.
// With KeepSource the picture sits in the middle, its alpha the larger of its own and the glow's.
TEST_F(Filters, FrameWithRadiusAndKeepSource) {
    TZelSurface& src = Make("Src", 4, 4, {200, 100, 50}, 255);
    Make("Halo", 36, 36, {0, 0, 0}, 0);
    Make("Kept", 36, 36, {0, 0, 0}, 0);
    engine_->DrawFrame("Src", "Halo", 0xFF0000, 5, 0, 50, 255, 255, false);
    engine_->DrawFrame("Src", "Kept", 0xFF0000, 5, 0, 50, 255, 255, true);
    const TZelSurface& halo = Get("Halo");
    const TZelSurface& kept = Get("Kept");
    // Wf = 4 + 12 = 16: the glow covers 16 x 16 pixels, the rest of Dest is untouched.
    EXPECT_EQ(PixelAt(halo, 15, 15), (TRGB{0, 0, 255}));
    EXPECT_EQ(PixelAt(halo, 16, 16), (TRGB{0, 0, 0}));
    // The glow is the ramp of the shape, with its margin, blurred five times; beyond the blur's reach
    // of five pixels it is 0.
    TZelSurface& shape = Make("Shape", 16, 16, {0, 0, 0}, 0);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) SetAlpha(shape, x, y, 255);
    Make("Blurred", 16, 16, {0, 0, 0}, 0);
    engine_->BlurAlphaChannel("Shape", "Blurred", 5);
    const auto ramp = FrameRamp(0, 50, 255, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(AlphaAt(halo, x, y), ramp[AlphaAt(Get("Blurred"), x, y)]) << x << "," << y;
    EXPECT_EQ(AlphaAt(halo, 0, 0), 0);
    EXPECT_GT(AlphaAt(halo, 4, 7), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 6 && x < 10 && y >= 6 && y < 10;
            EXPECT_EQ(PixelAt(kept, x, y), (inside ? PixelAt(src, x - 6, y - 6) : TRGB{0, 0, 255}))
                << x << "," << y;
            EXPECT_EQ(AlphaAt(kept, x, y), inside ? 255 : AlphaAt(halo, x, y)) << x << "," << y;
        }
    ExpectNoTemporaries();
}

TEST_F(Filters, FrameNeedsAnOrderedRampAndAlphaPlanes) {
    Make("Src", 3, 3, {0, 0, 0}, 255);
    Make("Dest", 8, 8, {5, 5, 5}, 9);
    Make("Plain", 8, 8, {5, 5, 5});
    const TZelSurface before = Get("Dest");
    engine_->DrawFrame("Src", "Dest", 0xFFFFFF, 1, 60, 50, 255, 255, false);
    engine_->DrawFrame("Src", "Dest", 0xFFFFFF, 1, 0, 50, 40, 255, false);
    engine_->DrawFrame("Plain", "Dest", 0xFFFFFF, 1, 0, 50, 255, 255, false);
    engine_->DrawFrame("Src", "Plain", 0xFFFFFF, 1, 0, 50, 255, 255, false);
    EXPECT_EQ(Get("Dest").Pixels, before.Pixels);
    EXPECT_EQ(Get("Dest").Alpha, before.Alpha);
    EXPECT_EQ(PixelAt(Get("Plain"), 0, 0), (TRGB{5, 5, 5}));
    EXPECT_TRUE(Warnings().empty());
    ExpectNoTemporaries();
}

TEST_F(Filters, MissingSurfacesAreWarned) {
    Make("A", 2, 2, {0, 0, 0}, 255);
    engine_->BlurAlphaChannel("X", "A", 3);
    engine_->BlurAlphaChannel("A", "Y", 3);
    engine_->BlackAndWhite("X", "A");
    engine_->BlackAndWhite("A", "Y");
    engine_->DrawFrame("X", "A", 0, 1, 0, 1, 2, 255, false);
    engine_->DrawFrame("A", "Y", 0, 1, 0, 1, 2, 255, false);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "TZelSurfaceEngine.BlurAlphaChannel(X,A,3) - Src Surface does not exists!",
                              "TZelSurfaceEngine.BlurAlphaChannel(A,Y,3) - Dest Surface does not exists!",
                              "TZelSurfaceEngine.BlackAndWhite(X,A) - Src Surface does not exists!",
                              "TZelSurfaceEngine.BlackAndWhite(A,Y) - Dest Surface does not exists!",
                              "TZelSurfaceEngine.DrawFrame(X,A,...) - Src Surface does not exists!",
                              "TZelSurfaceEngine.DrawFrame(A,Y,...) - Dest Surface does not exists!",
                          }));
    ExpectNoTemporaries();
}

}  // namespace
}  // namespace zel
