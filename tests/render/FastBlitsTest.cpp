// The blits on a processor that reports MMX and SSE2: the processor's arithmetic, in plain and in
// vector code, as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ZelRandom.h"
#include "tests/render/BlitTestSupport.h"

namespace zel {
namespace {

using testing::TRGB;

constexpr TBlendPath kFastPaths[] = {TBlendPath::Plain, TBlendPath::Simd};

const char* NameOf(TBlendPath path) { return path == TBlendPath::Plain ? "plain code" : "vector code"; }

class FastBlits : public testing::BlitTest {
protected:
    void SetUp() override {
        engine_->HasMMX = true;
        engine_->HasSSE2 = true;
    }

    static std::size_t Offset(const TZelSurface& s, int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Width) +
                static_cast<std::size_t>(x)) *
               3;
    }

    static void Scribble(TPlane& plane) {
        for (auto& b : plane) b = static_cast<std::uint8_t>(RandomBelow(256));
    }

    // The colour bytes of row y of a surface.
    static std::vector<std::uint8_t> Row(const TZelSurface& s, int y) {
        const auto from = s.Pixels.begin() + static_cast<std::ptrdiff_t>(Offset(s, 0, y));
        return {from, from + static_cast<std::ptrdiff_t>(s.RowBytes())};
    }
};

TEST_F(FastBlits, ARowOfTwoPixelsIsDoneOneByteAtATime) {
    // Six bytes make no whole group: the opaque pixels are blended with 255 / 256, not copied.
    for (const TBlendPath path : kFastPaths) {
        engine_->BlendPath = path;
        TZelSurface& src = Make("S", 2, 1, {10, 20, 30}, 255);
        SetPixel(src, 1, 0, {40, 1, 255});
        TZelSurface& dest = Make("D", 2, 1, {0, 0, 0});
        engine_->Draw("S", "D", 0, 0, 255, 0, 0);
        EXPECT_EQ(Row(dest, 0), (std::vector<std::uint8_t>{9, 19, 29, 39, 0, 254})) << NameOf(path);
        // Over a brighter destination s stays s.
        Make("D2", 2, 1, {255, 255, 255});
        engine_->Draw("S", "D2", 0, 0, 255, 0, 0);
        EXPECT_EQ(Row(Get("D2"), 0), (std::vector<std::uint8_t>{10, 20, 30, 40, 1, 255})) << NameOf(path);
        for (const char* name : {"S", "D", "D2"}) engine_->DeleteSurface(name);
    }
}

TEST_F(FastBlits, EachColourByteTakesItsOwnAlphaCopy) {
    // Alpha bytes 255, 0 and 128 in one pixel: red blended at 255 / 256, green left alone, blue at
    // 128 / 256 (the reference would use 255 for all three and copy the pixel).
    for (const TBlendPath path : kFastPaths) {
        engine_->BlendPath = path;
        TZelSurface& src = Make("S", 2, 1, {200, 200, 200}, 255);
        SetAlpha(src, 1, 0, {255, 0, 128});
        TZelSurface& dest = Make("D", 2, 1, {100, 100, 100});
        engine_->Draw("S", "D", 0, 0, 255, 0, 0);
        const std::uint8_t blended = 100 + (100 * 255) / 256, half = 100 + (100 * 128) / 256;
        EXPECT_EQ(PixelAt(dest, 1, 0), (TRGB{blended, 100, half})) << NameOf(path);
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
    }
}

TEST_F(FastBlits, AnOpaquePictureEightPixelsWideIsCopiedExactly) {
    SetRandSeed(5);
    for (const TBlendPath path : kFastPaths) {
        engine_->BlendPath = path;
        TZelSurface& src = Make("S", 8, 3, {0, 0, 0}, 255);
        Scribble(src.Pixels);
        TZelSurface& dest = Make("D", 20, 6, {0, 0, 0});
        Scribble(dest.Pixels);
        const TPlane before = dest.Pixels;
        // Groups are counted from the first byte of each clipped row, not of the destination row.
        engine_->Draw("S", "D", 5, 2, 255, 0, 0);
        TPlane want = before;
        for (int y = 0; y < 3; ++y)
            std::copy_n(src.Pixels.begin() + static_cast<std::ptrdiff_t>(Offset(src, 0, y)), 24,
                        want.begin() + static_cast<std::ptrdiff_t>(Offset(dest, 5, y + 2)));
        EXPECT_EQ(dest.Pixels, want) << NameOf(path);
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
    }
}

TEST_F(FastBlits, AnOpaquePictureThreePixelsWideOverBlackLosesOneStepInItsNinthByte) {
    for (const TBlendPath path : kFastPaths) {
        engine_->BlendPath = path;
        TZelSurface& src = Make("S", 3, 2, {200, 100, 50}, 255);
        SetPixel(src, 1, 0, {1, 255, 77});
        SetPixel(src, 2, 0, {128, 64, 9});
        SetPixel(src, 2, 1, {128, 64, 0});
        TZelSurface& dest = Make("D", 3, 2, {0, 0, 0});
        engine_->Draw("S", "D", 0, 0, 255, 0, 0);
        EXPECT_EQ(Row(dest, 0), (std::vector<std::uint8_t>{200, 100, 50, 1, 255, 77, 128, 64, 8}))
            << NameOf(path);
        EXPECT_EQ(Row(dest, 1), (std::vector<std::uint8_t>{200, 100, 50, 200, 100, 50, 128, 64, 0}))
            << NameOf(path);
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
    }
}

TEST_F(FastBlits, AddingOpaqueWhiteOverBlackGives255InWholeGroupsAnd254Elsewhere) {
    for (const TBlendPath path : kFastPaths) {
        engine_->BlendPath = path;
        // 30 bytes a row: three whole groups and six bytes left over.
        Make("S", 10, 2, {255, 255, 255}, 255);
        TZelSurface& dest = Make("D", 10, 2, {0, 0, 0});
        engine_->DrawAdd("S", "D", 0, 0, 255, 0, 0);
        std::vector<std::uint8_t> want(30, 255);
        std::fill(want.begin() + 24, want.end(), 254);
        EXPECT_EQ(Row(dest, 0), want) << NameOf(path);
        EXPECT_EQ(Row(dest, 1), want) << NameOf(path);
        engine_->DeleteSurface("S");
        engine_->DeleteSurface("D");
    }
}

TEST_F(FastBlits, SubPixelBytesLeftOverAreSkippedWhereTheTopLeftSampleIsTransparent) {
    // At a whole position all the weight (255) falls on the sample below-right. The top row of the
    // source is transparent, the row below opaque, so every byte has K = 254 but a top-left alpha of
    // 0. A destination row of 5 pixels is 15 bytes: one group of 8 and 7 bytes left over in groups
    // of 8, all 15 left over in the SSE2 groups of 16.
    const unsigned blended = 0 + (((199 - 0) * 254) >> 8);  // L = 200 * 255 >> 8 = 199 over 0
    for (const TBlendPath path : kFastPaths)
        for (const bool sse2 : {false, true}) {
            engine_->BlendPath = path;
            engine_->HasSSE2 = sse2;
            TZelSurface& src = Make("S", 6, 2, {200, 200, 200}, 255);
            for (int x = 0; x < 6; ++x) SetAlpha(src, x, 0, {0, 0, 0});
            // The destination has the source's size: its last column and row stay untouched.
            TZelSurface& dest = Make("D", 6, 2, {0, 0, 0});
            engine_->DrawReal("S", "D", 0.0, 0.0, 255, 0, 0);
            std::vector<std::uint8_t> want(18, 0);
            if (!sse2) std::fill(want.begin(), want.begin() + 8, static_cast<std::uint8_t>(blended));
            EXPECT_EQ(Row(dest, 0), want) << NameOf(path) << (sse2 ? ", SSE2" : ", MMX only");
            EXPECT_EQ(Row(dest, 1), std::vector<std::uint8_t>(18, 0));
            engine_->DeleteSurface("S");
            engine_->DeleteSurface("D");
        }
}

TEST_F(FastBlits, ASourceWithoutAlphaPlaneBlendsAsAnOpaqueOne) {
    // A narrow source first, then wider ones: each blit has opaque alpha for its whole row.
    SetRandSeed(11);
    for (const TBlendPath path : kFastPaths)
        for (const int width : {3, 41, 9, 70}) {
            engine_->BlendPath = path;
            TZelSurface& bare = Make("Bare", width, 3, {0, 0, 0});
            Scribble(bare.Pixels);
            Make("Opaque", width, 3, {0, 0, 0}, 255).Pixels = bare.Pixels;
            TPlane got[2];
            for (int k = 0; k < 2; ++k) {
                const char* src = k == 0 ? "Bare" : "Opaque";
                TZelSurface& dest = Make("D", width + 4, 5, {90, 160, 30});
                engine_->Draw(src, "D", 1, 0, 255, 0, 0);
                engine_->DrawAdd(src, "D", 2, 1, 200, 0x40FF10, 70);
                engine_->DrawReal(src, "D", 0.5, 1.25, 255, 0, 0);
                engine_->DrawRealAdd(src, "D", 1.75, 0.5, 160, 0, 0);
                got[k] = dest.Pixels;
            }
            EXPECT_EQ(got[0], got[1]) << NameOf(path) << ", " << width << " pixels wide";
            for (const char* name : {"Bare", "Opaque", "D"}) engine_->DeleteSurface(name);
        }
}

// A test scene: sprites with soft edges, random alpha, opaque and without alpha plane, drawn with
// every blend at clipped and sub-pixel positions, and two shader passes; the composed frame.
TPlane DrawScene(TBlendPath path, bool mmx, bool sse2) {
    TRandSeedScope seed(42);
    TZelSurfaceEngine e;
    e.HasMMX = mmx;
    e.HasSSE2 = sse2;
    e.BlendPath = path;
    const auto make = [&](const char* name, int w, int h, bool alpha) -> TZelSurface& {
        e.CreateSurface(name, w, h, "", 0, alpha, 255);
        TZelSurface& s = *e.FindSurface(name);
        for (auto& b : s.Pixels) b = static_cast<std::uint8_t>(RandomBelow(256));
        return s;
    };
    make("MemorySurface", 120, 90, true);
    TZelSurface& disc = make("Disc", 37, 29, true);
    for (int y = 0; y < disc.Height; ++y)
        for (int x = 0; x < disc.Width; ++x) {
            const double edge = (13.0 - std::hypot(x - 18, y - 14)) * 60.0;
            const auto a = static_cast<std::uint8_t>(std::clamp(edge, 0.0, 255.0));
            std::fill_n(disc.Alpha->begin() + static_cast<std::ptrdiff_t>((y * disc.Width + x) * 3), 3, a);
        }
    TZelSurface& noise = make("Noise", 23, 17, true);
    for (std::size_t i = 0; i < noise.Alpha->size(); i += 3)
        std::fill_n(noise.Alpha->begin() + static_cast<std::ptrdiff_t>(i), 3,
                    static_cast<std::uint8_t>(RandomBelow(256)));
    make("Opaque", 16, 9, true);
    make("Bare", 11, 7, false);
    make("Shade", 40, 30, true);
    e.CreateShaderOfSurface("Shade");

    e.Draw("Disc", "MemorySurface", -5, -3, 255, 0, 0);
    e.Draw("Noise", "MemorySurface", 50, 40, 160, 0, 0);
    e.Draw("Disc", "MemorySurface", 30, 50, 255, 0x3080FF, 120);
    e.Draw("Opaque", "MemorySurface", 60, 10, 255, 0, 0);
    e.Draw("Bare", "MemorySurface", 5, 60, 255, 0, 0);
    e.DrawAdd("Noise", "MemorySurface", 100, 70, 255, 0, 0);
    e.DrawAdd("Opaque", "MemorySurface", 2, 75, 200, 0, 0);
    e.DrawAdd("Disc", "MemorySurface", 85, 5, 230, 0xFF00FF, 60);
    e.DrawReal("Disc", "MemorySurface", 70.25, 20.5, 255, 0, 0);
    e.DrawReal("Noise", "MemorySurface", -3.5, 60.75, 100, 0, 0);
    e.DrawReal("Opaque", "MemorySurface", 40.5, 70.0, 255, 0x00FF00, 200);
    e.DrawRealAdd("Disc", "MemorySurface", 10.5, 10.25, 255, 0x2040FF, 90);
    e.DrawRealAdd("Noise", "MemorySurface", 40.3, 0.6, 255, 0, 0);
    e.DrawRealAdd("Bare", "MemorySurface", 111.5, 80.5, 128, 0, 0);
    e.DrawShader("Shade", "MemorySurface", 20, 30, 255);
    e.DrawShader("Shade", "MemorySurface", 90, 65, 150);
    return e.FindSurface("MemorySurface")->Pixels;
}

TEST_F(FastBlits, ASceneDiffersFromTheReferenceAndIsTheSameInPlainAndVectorCode) {
    const TPlane reference = DrawScene(TBlendPath::Reference, true, true);
    for (const bool sse2 : {false, true}) {
        const TPlane plain = DrawScene(TBlendPath::Plain, true, sse2);
        EXPECT_NE(plain, reference) << "the processor's arithmetic differs from the reference";
        EXPECT_EQ(DrawScene(TBlendPath::Simd, true, sse2), plain) << (sse2 ? "SSE2" : "MMX only");
        EXPECT_EQ(DrawScene(TBlendPath::Auto, true, sse2), plain) << (sse2 ? "SSE2" : "MMX only");
    }
    // Neither flag: every path gives the reference.
    for (const TBlendPath path : {TBlendPath::Auto, TBlendPath::Plain, TBlendPath::Simd})
        EXPECT_EQ(DrawScene(path, false, false), reference) << static_cast<int>(path);
}

TEST_F(FastBlits, TheShaderFilterGivesTheSameBytesInPlainAndVectorCode) {
    SetRandSeed(9);
    // Random kernels sum far beyond 255, so the sums pass 16 bits and the results saturate.
    TZelSurface& shade = Make("Shade", 45, 21, {0, 0, 0}, 255);
    engine_->CreateShaderOfSurface("Shade");
    Scribble(*shade.Shader);
    TZelSurface& dest = Make("D", 50, 25, {0, 0, 0});
    Scribble(dest.Pixels);
    const TPlane before = dest.Pixels;
    TPlane results[2];
    for (int i = 0; i < 2; ++i) {
        dest.Pixels = before;
        engine_->BlendPath = kFastPaths[i];
        engine_->DrawShader("Shade", "D", 3, 2, 255);
        engine_->DrawShader("Shade", "D", -7, 9, 200);
        results[i] = dest.Pixels;
    }
    EXPECT_NE(results[0], before);
    EXPECT_EQ(results[1], results[0]);
}

}  // namespace
}  // namespace zel
