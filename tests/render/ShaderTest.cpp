#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/ZelShader.h"
#include "tests/render/PictureTestSupport.h"

namespace zel {
namespace {

using testing::TRGB;
using Kernel = std::array<std::uint8_t, 9>;

class Shader : public testing::PictureTest {
protected:
    // Colour bytes that differ from pixel to pixel and channel to channel, with 254 and 255 among them.
    static void Scribble(TZelSurface& s) {
        for (std::size_t i = 0; i < s.Pixels.size(); ++i)
            s.Pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    }
};

TEST_F(Shader, KernelsOfShaderPixels) {
    struct Case {
        TRGB pixel;
        Kernel want;
    };
    const Case cases[] = {
        // Blue 0: every point weighs 1, normalised to 28 each (sum 252).
        {{0, 0, 0}, {28, 28, 28, 28, 28, 28, 28, 28, 28}},
        {{200, 17, 0}, {28, 28, 28, 28, 28, 28, 28, 28, 28}},
        // Blue 255 keeps only a point at distance 0.
        {{128, 128, 255}, {0, 0, 0, 0, 255, 0, 0, 0, 0}},
        {{0, 0, 255}, {255, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Not on a grid point: no weight at all, so the centre alone.
        {{100, 100, 255}, {0, 0, 0, 0, 255, 0, 0, 0, 0}},
        // Blue 128 weighs 1 - d / 128; the weights 127.5 - epsilon round down in extended precision.
        {{128, 128, 128}, {0, 42, 1, 42, 84, 43, 1, 43, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeShaderKernel(c.pixel[0], c.pixel[1], c.pixel[2]), c.want)
            << int(c.pixel[0]) << "," << int(c.pixel[1]) << "," << int(c.pixel[2]);
    EXPECT_EQ(ShaderDistance(255, 0, 128, 128), 127);
    EXPECT_EQ(ShaderWeight(2.0L, 128), 0.0L);
}

TEST_F(Shader, CreateShaderFillsNinePlanesThreeBytesEach) {
    TZelSurface& s = Make("Pic", 2, 1, {0, 0, 0}, 255);
    SetPixel(s, 1, 0, {0, 0, 255});
    engine_->CreateShaderOfSurface("Pic");
    ASSERT_TRUE(s.Shader.has_value());
    ASSERT_EQ(s.Shader->size(), 2u * 27);
    EXPECT_EQ(s.ShaderWork->size(), 2u * 3);
    for (std::size_t k = 0; k < 9; ++k) {
        const std::uint8_t* plane = s.Shader->data() + k * 6;
        EXPECT_EQ((TRGB{plane[0], plane[1], plane[2]}), (TRGB{28, 28, 28})) << k;
        const std::uint8_t w = k == 0 ? 255 : 0;
        EXPECT_EQ((TRGB{plane[3], plane[4], plane[5]}), (TRGB{w, w, w})) << k;
    }
    // A second call replaces the kernels from the picture as it is now.
    SetPixel(s, 0, 0, {128, 128, 255});
    engine_->CreateShaderOfSurface("Pic");
    EXPECT_EQ((*s.Shader)[4 * 6], 255);
    EXPECT_EQ((*s.Shader)[0], 0);
}

// A centre-only kernel leaves channels up to 254 as they are and turns 255 into 254; it shows
// which pixels are filtered: columns X + 1 .. X + N with N the width less 2 cut to a multiple of 8,
// rows Y + 1 .. Y + H - 2.
TEST_F(Shader, FilteredAreaIsInsideTheRingInGroupsOfEight) {
    struct Case {
        int w, h;
        int columns, rows;
    };
    for (const Case c :
         {Case{12, 4, 8, 2}, Case{9, 4, 0, 0}, Case{10, 5, 8, 3}, Case{18, 3, 16, 1}, Case{12, 2, 0, 0}}) {
        engine_->DeleteSurface("Sh");
        engine_->DeleteSurface("D");
        Make("Sh", c.w, c.h, {128, 128, 255}, 255);
        engine_->CreateShaderOfSurface("Sh");
        Make("D", 30, 12, {255, 254, 0}, 255);
        engine_->DrawShader("Sh", "D", 3, 2, 255, nullptr, true, 1);
        const TZelSurface& d = Get("D");
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 30; ++x) {
                const bool filtered = x >= 4 && x < 4 + c.columns && y >= 3 && y < 3 + c.rows;
                ASSERT_EQ(PixelAt(d, x, y), (filtered ? TRGB{254, 254, 0} : TRGB{255, 254, 0}))
                    << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

// The box kernel of (0, 0, 0): every filtered channel becomes Min(255, (28 * sum of the nine
// neighbours as they were + 254) >> 8), blended over the old value when Alpha is below 255.
TEST_F(Shader, BoxKernelFiltersFromTheUnfilteredPicture) {
    Make("Sh", 12, 5, {0, 0, 0}, 255);
    engine_->CreateShaderOfSurface("Sh");
    for (const int alpha : {255, 128}) {
        engine_->DeleteSurface("D");
        TZelSurface& d = Make("D", 16, 9, {0, 0, 0}, 255);
        Scribble(d);
        const TZelSurface before = d;
        engine_->DrawShader("Sh", "D", 2, 1, static_cast<std::uint8_t>(alpha));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 16; ++x) {
                TRGB want = PixelAt(before, x, y);
                if (x >= 3 && x <= 10 && y >= 2 && y <= 4)
                    for (std::size_t ch = 0; ch < 3; ++ch) {
                        int sum = 0;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) sum += PixelAt(before, x + dx, y + dy)[ch];
                        const int out = std::min(255, (28 * sum + 254) >> 8);
                        want[ch] = static_cast<std::uint8_t>(
                            alpha == 255 ? out : (out * alpha + want[ch] * (255 - alpha)) >> 8);
                    }
                ASSERT_EQ(PixelAt(d, x, y), want) << alpha << " at " << x << "," << y;
            }
        EXPECT_EQ(d.Alpha, before.Alpha);
    }
}

TEST_F(Shader, DrawShaderFailures) {
    Make("Plain", 12, 4, {0, 0, 0}, 255);
    Make("D", 20, 10, {50, 50, 50}, 255);
    const TPlane before = Get("D").Pixels;
    // Alpha 0: nothing at all, not even a look-up.
    engine_->DrawShader("Nowhere", "Nobody", 0, 0, 0);
    EXPECT_TRUE(Warnings().empty());
    engine_->DrawShader("Nowhere", "D", 0, 0, 255);
    engine_->DrawShader("Plain", "Nobody", 0, 0, 255);
    engine_->DrawShader("Plain", "D", 0, 0, 255);
    engine_->CreateShaderOfSurface("Nowhere");
    engine_->ConvertSurfaceToNormalMap("Nowhere");
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "TZelSurfaceEngine.DrawShader(Nowhere,D,...) - Src Surface does not exists!",
                  "TZelSurfaceEngine.DrawShader(Plain,Nobody,...) - Dest Surface does not exists!",
                  "TZelSurfaceEngine.DrawShader(Plain,D,...) - Src Surface has no shader!",
                  "TZelSurfaceEngine.CreateShaderOfSurface(Nowhere) - Surface does not exists!",
                  "TZelSurfaceEngine.ConvertSurfaceToNormalMap(Nowhere) - Surface does not exists!",
              }));
    EXPECT_EQ(Get("D").Pixels, before);
}

TEST_F(Shader, NormalMapHoldsSignedHeightDifferences) {
    // Heights (blue) of a 4 x 3 picture.
    const int heights[3][4] = {{0, 10, 200, 0}, {0, 50, 128, 128}, {0, 30, 100, 0}};
    TZelSurface& s = Make("N", 4, 3, {0, 0, 0}, 255);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(s, x, y, {99, 99, static_cast<std::uint8_t>(heights[y][x])});
    engine_->ConvertSurfaceToNormalMap("N");
    // (1, 1): 0 - 128 = -128 is stored as 129; 10 - 30 = -20 is 236.
    // (2, 1): 50 - 128 = -78 is 178; 200 - 100 = 100.
    std::map<std::pair<int, int>, std::pair<int, int>> inner = {{{1, 1}, {129, 236}}, {{2, 1}, {178, 100}}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto it = inner.find({x, y});
            const auto [nx, ny] = it == inner.end() ? std::pair{0, 0} : it->second;
            EXPECT_EQ(PixelAt(s, x, y), (TRGB{static_cast<std::uint8_t>(nx), static_cast<std::uint8_t>(ny),
                                              static_cast<std::uint8_t>(heights[y][x])}))
                << x << "," << y;
        }
    // A flat picture gives 0 everywhere.
    Make("Flat", 5, 5, {7, 8, 77}, 255);
    engine_->ConvertSurfaceToNormalMap("Flat");
    EXPECT_EQ(PixelAt(Get("Flat"), 2, 2), (TRGB{0, 0, 77}));
}

class Bump : public Shader {
protected:
    void SetUp() override {
        Shader::SetUp();
        // A 9 x 7 light picture whose pixel (x, y) is (x, y, 200).
        TZelSurface& light = Make("Light", 9, 7, {0, 0, 0}, 255);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                SetPixel(light, x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200});
        // A flat 4 x 3 normal map.
        Make("Bump", 4, 3, {0, 0, 0}, 255);
    }
    void FreshDest() {
        engine_->DeleteSurface("Dest");
        Make("Dest", 10, 10, {111, 111, 111}, 44);
    }
    // Dest pixels expected to take light pixels; every other pixel keeps (111, 111, 111).
    using Copies = std::map<std::pair<int, int>, std::pair<int, int>>;  // dest -> light
    void ExpectCopies(const Copies& copies, const std::string& what) {
        const TZelSurface& d = Get("Dest");
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const auto it = copies.find({x, y});
                const TRGB want = it == copies.end()
                                      ? TRGB{111, 111, 111}
                                      : TRGB{static_cast<std::uint8_t>(it->second.first),
                                             static_cast<std::uint8_t>(it->second.second), 200};
                ASSERT_EQ(PixelAt(d, x, y), want) << what << " at " << x << "," << y;
            }
        EXPECT_EQ(*d.Alpha, TPlane(10 * 10 * 3, 44)) << what;
    }
};

// Over a flat normal map the light around (LightX, LightY) is copied one to one: bump pixel (bx, by)
// at Dest (2 + bx, 3 + by) takes light (bx + 2 - LightX + 4, by + 3 - LightY + 3). The bump's last row
// is never drawn, nor anything from the light's first column, first row or last row.
TEST_F(Bump, FlatNormalMapCopiesTheLight) {
    struct Case {
        int lightX, lightY;
        Copies want;
    };
    const Case cases[] = {
        {3,
         4,
         {{{2, 3}, {3, 2}},
          {{3, 3}, {4, 2}},
          {{4, 3}, {5, 2}},
          {{5, 3}, {6, 2}},
          {{2, 4}, {3, 3}},
          {{3, 4}, {4, 3}},
          {{4, 4}, {5, 3}},
          {{5, 4}, {6, 3}}}},
        // Light column 0 for bx = 0; light row 6 (the last) for by = 1.
        {6, 1, {{{3, 3}, {1, 5}}, {{4, 3}, {2, 5}}, {{5, 3}, {3, 5}}}},
        // Light row 0 for by = 0; light column 9, outside the picture, for bx = 3.
        {0, 6, {{{2, 4}, {6, 1}}, {{3, 4}, {7, 1}}, {{4, 4}, {8, 1}}}},
    };
    for (const Case& c : cases)
        for (const bool flat : {false, true}) {
            FreshDest();
            if (flat)
                engine_->DrawBumpFlat("Bump", "Light", "Dest", 2, 3, c.lightX, c.lightY);
            else
                engine_->DrawBump("Bump", "Light", "Dest", 2, 3, c.lightX, c.lightY);
            ExpectCopies(c.want,
                         std::to_string(c.lightX) + "," + std::to_string(c.lightY) + (flat ? " flat" : ""));
        }
}

// The normal map's signed bytes move the light position; DrawBump skips bump pixels of alpha below
// 9, DrawBumpFlat reads no alpha, and a bump picture without alpha plane counts as opaque.
TEST_F(Bump, NormalsAndBumpAlpha) {
    TZelSurface& bump = Get("Bump");
    SetPixel(bump, 1, 0, {2, 0xFF, 0});  // nx = 2, ny = -1
    SetAlpha(bump, 2, 0, 8);
    SetAlpha(bump, 3, 0, 9);
    const Copies all = {{{2, 3}, {3, 2}}, {{3, 3}, {6, 1}}, {{4, 3}, {5, 2}}, {{5, 3}, {6, 2}},
                        {{2, 4}, {3, 3}}, {{3, 4}, {4, 3}}, {{4, 4}, {5, 3}}, {{5, 4}, {6, 3}}};
    Copies skipped = all;
    skipped.erase({4, 3});
    FreshDest();
    engine_->DrawBump("Bump", "Light", "Dest", 2, 3, 3, 4);
    ExpectCopies(skipped, "bump");
    FreshDest();
    engine_->DrawBumpFlat("Bump", "Light", "Dest", 2, 3, 3, 4);
    ExpectCopies(all, "flat");
    bump.Alpha.reset();
    FreshDest();
    engine_->DrawBump("Bump", "Light", "Dest", 2, 3, 3, 4);
    ExpectCopies(all, "no alpha");
}

// A light picture of 700 rows is used down to its row 698.
TEST_F(Bump, TallLightPicture) {
    TZelSurface& light = Make("Tall", 3, 700, {0, 0, 0}, 255);
    SetPixel(light, 1, 689, {5, 6, 7});
    SetPixel(light, 1, 698, {8, 9, 10});
    Make("One", 1, 2, {0, 0, 0}, 255);
    Make("Spot", 1, 2, {0, 0, 0}, 255);
    // ly = 0 - LightY + 699 div 2: LightY -340 gives row 689, -349 row 698, -350 the last row (skipped).
    for (const auto& [lightY, want] :
         std::vector<std::pair<int, TRGB>>{{-340, {5, 6, 7}}, {-349, {8, 9, 10}}}) {
        engine_->DrawBumpFlat("One", "Tall", "Spot", 0, 0, 0, lightY);
        EXPECT_EQ(PixelAt(Get("Spot"), 0, 0), want) << lightY;
    }
    SetPixel(Get("Spot"), 0, 0, {1, 1, 1});
    engine_->DrawBumpFlat("One", "Tall", "Spot", 0, 0, 0, -350);
    EXPECT_EQ(PixelAt(Get("Spot"), 0, 0), (TRGB{1, 1, 1}));
}

}  // namespace
}  // namespace zel
