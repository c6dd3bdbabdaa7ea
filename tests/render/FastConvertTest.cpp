// The processor's conversion of 24-bit rows for the presentation: every colour gives the word of
// the presentation's per-pixel rule, and only whole blocks at the start of a row are converted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/ZelDirectDraw.h"
#include "render/ZelFastConvert.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

TZelChannelLayout LayoutOf(int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return AnalyzePixelFormat(DDPixelFormatFrom(TDisplayFormat{bits, r, g, b, 0}));
}

struct Target {
    const char* name;
    std::uint32_t bits;
    TZelChannelLayout layout;
};

std::vector<Target> Targets() {
    return {{"B8G8R8", 32, LayoutOf(32, 0xFF0000, 0x00FF00, 0x0000FF)},
            {"R5G6B5", 16, LayoutOf(16, 0xF800, 0x07E0, 0x001F)},
            {"X1R5G5B5", 16, LayoutOf(16, 0x7C00, 0x03E0, 0x001F)},
            {"blue high", 16, LayoutOf(16, 0x001F, 0x07E0, 0xF800)},
            {"X4R4G4B4", 16, LayoutOf(16, 0x0F00, 0x00F0, 0x000F)}};
}

// The converter of a target; the number of pixels it converted.
std::size_t Convert(const Target& t, const Bytes& rgb, Bytes& out, std::size_t pixels) {
    return t.bits == 32 ? FastRGBToXRGB(rgb.data(), out.data(), pixels)
                        : FastRGBTo16(rgb.data(), out.data(), pixels, t.layout);
}

// The presentation's word of a pixel: (r << 16) | (g << 8) | b at 32 bits, the layout's shifts and
// bit counts at 16.
std::uint32_t Expected(const Target& t, const std::uint8_t* p) {
    if (t.bits == 32) return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return DDrawPixelValue(p[0], p[1], p[2], 16, t.layout);
}

std::uint32_t WordAt(const Bytes& out, std::size_t i, std::uint32_t bits) {
    if (bits == 16) return std::uint32_t{out[i * 2]} | (std::uint32_t{out[i * 2 + 1]} << 8);
    return std::uint32_t{out[i * 4]} | (std::uint32_t{out[i * 4 + 1]} << 8) |
           (std::uint32_t{out[i * 4 + 2]} << 16) | (std::uint32_t{out[i * 4 + 3]} << 24);
}

// Whether this processor has the byte shuffles (SSSE3); without them nothing is converted here.
bool HasShuffles() {
    const Bytes rgb(8 * 3);
    Bytes out(8 * 4);
    return FastRGBToXRGB(rgb.data(), out.data(), 8) > 0;
}

TEST(FastConvert, EveryColourGivesThePresentationsWord) {
    if (!HasShuffles()) GTEST_SKIP() << "no SSSE3";
    // One row per red value, every green and blue in it.
    constexpr std::size_t kRow = 65536;
    Bytes rgb(kRow * 3);
    for (const Target& t : Targets()) {
        Bytes out(kRow * 4);
        for (unsigned r = 0; r < 256; ++r) {
            for (std::size_t k = 0; k < kRow; ++k) {
                rgb[k * 3] = static_cast<std::uint8_t>(r);
                rgb[k * 3 + 1] = static_cast<std::uint8_t>(k >> 8);
                rgb[k * 3 + 2] = static_cast<std::uint8_t>(k);
            }
            const std::size_t done = Convert(t, rgb, out, kRow);
            ASSERT_GE(done, kRow - 8) << t.name << ": the processor's shuffles convert nearly the whole row";
            std::size_t wrong = 0;
            for (std::size_t k = 0; k < done; ++k)
                wrong += WordAt(out, k, t.bits) !=
                         DDrawPixelValue(rgb[k * 3], rgb[k * 3 + 1], rgb[k * 3 + 2], t.bits, t.layout);
            ASSERT_EQ(wrong, 0u) << t.name << ", red " << r;
        }
    }
}

TEST(FastConvert, OnlyWholeBlocksAtTheStartOfARowAreWritten) {
    if (!HasShuffles()) GTEST_SKIP() << "no SSSE3";
    for (const Target& t : Targets())
        for (std::size_t pixels = 0; pixels <= 40; ++pixels) {
            Bytes rgb(pixels * 3);
            for (std::size_t k = 0; k < rgb.size(); ++k) rgb[k] = static_cast<std::uint8_t>(k * 29 + 7);
            Bytes out(pixels * 4 + 8, 0xAB);
            const std::size_t done = Convert(t, rgb, out, pixels);
            const std::size_t block = t.bits == 32 ? 4 : 8;
            EXPECT_EQ(done % block, 0u) << t.name << ", " << pixels << " pixels";
            EXPECT_LE(done, pixels) << t.name;
            // Each load reads 16 bytes: the last block stops six pixels (eight at 16 bits) before the
            // row's end at the latest.
            EXPECT_GT(done + (t.bits == 32 ? 6 : 8), pixels) << t.name << ", " << pixels << " pixels";
            for (std::size_t k = 0; k < done; ++k)
                EXPECT_EQ(WordAt(out, k, t.bits), Expected(t, &rgb[k * 3])) << t.name << ", pixel " << k;
            for (std::size_t b = done * t.bits / 8; b < out.size(); ++b)
                ASSERT_EQ(out[b], 0xAB) << t.name << ", " << pixels << " pixels: byte " << b << " written";
        }
}

TEST(FastConvert, ChannelsWiderThanABytePassToTheCallersLoop) {
    TZelChannelLayout wide = LayoutOf(16, 0xF800, 0x07E0, 0x001F);
    wide.GBits = 9;
    const Bytes rgb(64 * 3, 200);
    Bytes out(64 * 2);
    EXPECT_EQ(FastRGBTo16(rgb.data(), out.data(), 64, wide), 0u);
}

}  // namespace
}  // namespace zel
