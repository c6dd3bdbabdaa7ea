/*
 * Checks how loose PNG and JPEG files become engine surfaces: exact pixels for PNG, near ones for
 * JPEG, refusal of damaged or oversized pictures, and the memory a load may take. Pictures are
 * encoded in memory, stored with Put and loaded by path, after which the surface is compared along
 * with the log lines, which Take returns and clears. Small builders wrap a PNG layout to add a
 * palette, transparency or gamma. The memory checks read the process's own figures under /proc and
 * are left out where the peak cannot be measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/ZelSurfaceEngine.h"
#include "tests/render/SurfaceFixture.h"

namespace zel {
namespace {

using testing::TPngLayout;
using testing::WriteBlackPng;
using testing::WriteBytes;
using testing::WriteJpeg;
using testing::WritePng;
using testing::WritePngHeader;
using testing::WriteTransparentPng;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Every pixel's alpha in all three of its bytes.
TPlane Spread(const Bytes& alpha) {
    TPlane out;
    // Appends the value three times, so {0, 128} becomes 0, 0, 0, 128, 128, 128, the layout of a
    // surface's alpha plane.
    for (std::uint8_t a : alpha) out.insert(out.end(), 3, a);
    return out;
}

using PictureTest = testing::SurfaceFixture;

// Samples are listed channel by channel, row by row. Four pixels therefore need 4 values for grey
// or palette indices, 8 for grey with alpha, 12 for colour and 16 for colour with alpha.
TPngLayout Png2x2(int colorType, int bitDepth, std::vector<std::uint16_t> samples) {
    return testing::PngLayout(2, 2, colorType, bitDepth, std::move(samples));
}

// Works on its own copy, so the builders can be nested. What trns holds depends on the colour
// type: one grey sample, one red, green and blue triple, or alphas for the first palette entries,
// where entries beyond the list count as opaque.
TPngLayout WithTransparency(TPngLayout s, std::vector<std::uint16_t> trns) {
    s.Transparency = std::move(trns);
    return s;
}

TPngLayout WithGamma(TPngLayout s, double gamma) {
    s.Gamma = gamma;
    return s;
}

// The palette is a flat list of red, green and blue, so entry n starts at byte 3·n.
TPngLayout WithPalette(TPngLayout s, Bytes palette) {
    s.Palette = std::move(palette);
    return s;
}

// The text in what labels the trace and also becomes part of the surface name, which keeps the
// surfaces of the cases apart in the one engine that holds them all.
struct PngCase {
    const char* what;
    TPngLayout layout;
    Bytes rgb;    // red, green, blue of the four pixels
    Bytes alpha;  // alpha of the four pixels
};

// Expected wherever the colour type has no alpha channel, even with a tRNS chunk: the grey 77 that
// such a chunk marks as transparent still loads with alpha 255.
const Bytes kOpaque{255, 255, 255, 255};

TEST_F(PictureTest, PngOfEveryColourTypeBecomesEightBitColourWithAlphaOnlyFromItsAlphaChannel) {
    const Bytes palette{250, 0, 0, 0, 240, 0, 0, 0, 230, 9, 8, 7};
    // Depths below 8 are scaled to the full range: a 2-bit 1 becomes 1·255/3 = 85 and a 4-bit 10
    // becomes 10·255/15 = 170. Samples of 16 bits keep their high byte without rounding, so 0xABCD
    // gives 0xAB and 0x00FF gives 0. Palette indices are not scaled but looked up: in "palette 2"
    // the first index 3 gives 9, 8, 7.
    const PngCase cases[] = {
        {"grey 8",
         Png2x2(0, 8, {0, 77, 200, 255}),
         {0, 0, 0, 77, 77, 77, 200, 200, 200, 255, 255, 255},
         kOpaque},
        {"grey 1", Png2x2(0, 1, {0, 1, 1, 0}), {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}, kOpaque},
        {"grey 2", Png2x2(0, 2, {0, 1, 2, 3}), {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}, kOpaque},
        {"grey 4",
         Png2x2(0, 4, {0, 5, 10, 15}),
         {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255},
         kOpaque},
        {"grey 16",
         Png2x2(0, 16, {0x1234, 0xABCD, 0x00FF, 0xFF00}),
         {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB, 0, 0, 0, 0xFF, 0xFF, 0xFF},
         kOpaque},
        {"grey 8 with tRNS",
         WithTransparency(Png2x2(0, 8, {0, 77, 200, 255}), {77}),
         {0, 0, 0, 77, 77, 77, 200, 200, 200, 255, 255, 255},
         kOpaque},
        {"colour 8",
         Png2x2(2, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}),
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120},
         kOpaque},
        {"colour 16",
         Png2x2(2, 16,
                {0x0102, 0x0304, 0x0506, 0xF0F1, 0xE0E1, 0xD0D1, 0, 0xFFFF, 0x8000, 0x7FFF, 0x0A00, 0x0BFF}),
         {1, 3, 5, 0xF0, 0xE0, 0xD0, 0, 0xFF, 0x80, 0x7F, 0x0A, 0x0B},
         kOpaque},
        {"colour 8 with tRNS",
         WithTransparency(Png2x2(2, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}), {10, 20, 30}),
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120},
         kOpaque},
        {"colour 8 with a gamma of 1.0",
         WithGamma(Png2x2(2, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}), 1.0),
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120},
         kOpaque},
        {"palette 8 with tRNS",
         WithTransparency(WithPalette(Png2x2(3, 8, {0, 1, 2, 3}), palette), {0, 128, 7}),
         {250, 0, 0, 0, 240, 0, 0, 0, 230, 9, 8, 7},
         kOpaque},
        {"palette 2",
         WithPalette(Png2x2(3, 2, {3, 2, 1, 0}), palette),
         {9, 8, 7, 0, 0, 230, 0, 240, 0, 250, 0, 0},
         kOpaque},
        {"palette 4",
         WithPalette(Png2x2(3, 4, {1, 1, 3, 2}), palette),
         {0, 240, 0, 0, 240, 0, 9, 8, 7, 0, 0, 230},
         kOpaque},
        {"grey with alpha 8",
         Png2x2(4, 8, {10, 0, 20, 100, 30, 200, 40, 255}),
         {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40},
         {0, 100, 200, 255}},
        {"grey with alpha 16",
         Png2x2(4, 16, {0x1011, 0x0000, 0x2021, 0x6400, 0x3031, 0xC8FF, 0x4041, 0xFFFF}),
         {0x10, 0x10, 0x10, 0x20, 0x20, 0x20, 0x30, 0x30, 0x30, 0x40, 0x40, 0x40},
         {0, 100, 200, 255}},
        {"colour with alpha 8",
         Png2x2(6, 8, {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {0, 64, 128, 255}},
        {"colour with alpha 16",
         Png2x2(6, 16,
                {0x0100, 0x0200, 0x0300, 0x0000, 0x0400, 0x0500, 0x0600, 0x4000, 0x0700, 0x0800, 0x0900,
                 0x8000, 0x0A00, 0x0B00, 0x0C00, 0xFF00}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {0, 64, 128, 255}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so it has to be loaded before the next one is
        // written.
        const std::string path = Put("p.png", WritePng(c.layout));
        const std::string name = std::string("P ") + c.what;
        ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFile(name, path));
        EXPECT_EQ(Take(),
                  Lines{" TZelSurfaceEngine.CreateSurfaceByPNGFromFile(" + name + "," + path + ") - Done"});
        const TZelSurface& s = Get(name);
        EXPECT_EQ(s.Width, 2);
        EXPECT_EQ(s.Height, 2);
        EXPECT_EQ(s.Tag, -1);
        EXPECT_EQ(s.Source, path);
        EXPECT_EQ(s.Pixels, c.rgb);
        // Stops the test before the next line dereferences an alpha plane that is not there.
        ASSERT_TRUE(s.HasAlpha());
        EXPECT_EQ(*s.Alpha, Spread(c.alpha));
        EXPECT_FALSE(s.Shader.has_value());
    }
}

TEST_F(PictureTest, InterlacedPngGivesTheSamePixelsAsAPlainOne) {
    // Interlacing works on blocks of 8 x 8 pixels. Neither 9 nor 7 is a multiple of 8, so the
    // passes meet incomplete blocks at the right and bottom edges.
    TPngLayout layout;
    layout.Width = 9;
    layout.Height = 7;
    layout.ColorType = 6;
    // The 9·7·4 = 252 samples all differ, because 37 is odd and the values repeat only after 256
    // steps. A sample put in the wrong place therefore cannot match by chance.
    for (int i = 0; i < 9 * 7 * 4; ++i) layout.Samples.push_back(static_cast<std::uint16_t>((i * 37) % 256));
    Bytes rgb, alpha;
    for (int i = 0; i < 9 * 7; ++i) {
        for (int k = 0; k < 3; ++k) rgb.push_back(static_cast<std::uint8_t>(layout.Samples[i * 4 + k]));
        alpha.push_back(static_cast<std::uint8_t>(layout.Samples[i * 4 + 3]));
    }
    // Set after the expected planes are taken from the samples, which stay in plain row order;
    // just the order in which the file stores them changes.
    layout.Interlaced = true;
    ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFile("I", Put("i.png", WritePng(layout))));
    EXPECT_EQ(Get("I").Pixels, rgb);
    EXPECT_EQ(*Get("I").Alpha, Spread(alpha));

    // A palette with a tRNS chunk is read with four samples a pixel too; its alpha is not kept.
    TPngLayout palette = WithTransparency(
        WithPalette(testing::PngLayout(9, 7, 3, 8, {}), {10, 20, 30, 40, 50, 60, 70, 80, 90}), {0, 128, 255});
    Bytes colours;
    for (int i = 0; i < 9 * 7; ++i) {
        palette.Samples.push_back(static_cast<std::uint16_t>(i % 3));
        // Palette entry n holds 10·(3n + 1), 10·(3n + 2) and 10·(3n + 3). Pixel 4 uses entry 4 % 3
        // = 1 and so expects 40, 50, 60.
        for (int k = 0; k < 3; ++k) colours.push_back(static_cast<std::uint8_t>(10 * (3 * (i % 3) + k + 1)));
    }
    palette.Interlaced = true;
    ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFile("P", Put("p.png", WritePng(palette))));
    EXPECT_EQ(Get("P").Pixels, colours);
    EXPECT_EQ(*Get("P").Alpha, TPlane(9 * 7 * 3, 255));
}

TEST_F(PictureTest, JpegBecomesColourTopRowFirstWithOpaqueAlpha) {
    // 16 x 32: the top half white, the bottom half one colour; flat blocks survive compression
    // within a few levels.
    Bytes samples;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            // The colours meet at row 16, a multiple of both 8 and 16, so no compression block has
            // to hold both and blur the edge. A picture read from the bottom up would swap the
            // halves and fail.
            const Bytes px = y < 16 ? Bytes{255, 255, 255} : Bytes{200, 100, 50};
            samples.insert(samples.end(), px.begin(), px.end());
        }
    const std::string path = Put("c.jpg", WriteJpeg(16, 32, 3, samples));
    ASSERT_TRUE(engine_->CreateSurfaceByJPGFromFile("C", path));
    EXPECT_EQ(Take(), Lines{" TZelSurfaceEngine.CreateSurfaceByJPGFromFile(C," + path + ") - Done"});
    const TZelSurface& s = Get("C");
    EXPECT_EQ(s.Width, 16);
    EXPECT_EQ(s.Height, 32);
    EXPECT_EQ(s.Tag, -1);
    EXPECT_EQ(s.Source, path);
    // The sizes must agree before the loop indexes both arrays.
    ASSERT_EQ(s.Pixels.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(s.Pixels[i], samples[i], 4) << i;
    EXPECT_EQ(*s.Alpha, TPlane(16 * 32 * 3, 255));
}

TEST_F(PictureTest, GreyscaleJpegGivesEqualRedGreenAndBlue) {
    const std::string path = Put("g.jpg", WriteJpeg(8, 8, 1, Bytes(64, 123)));
    ASSERT_TRUE(engine_->CreateSurfaceByJPGFromFile("G", path));
    const TZelSurface& s = Get("G");
    ASSERT_EQ(s.Pixels.size(), 8u * 8 * 3);
    for (std::size_t i = 0; i < 64; ++i) {
        // Compression may shift the grey by a level, so red is compared with a tolerance. Green
        // and blue must then equal red exactly, since one decoded sample supplies all three.
        EXPECT_NEAR(s.Pixels[i * 3], 123, 1);
        EXPECT_EQ(s.Pixels[i * 3 + 1], s.Pixels[i * 3]);
        EXPECT_EQ(s.Pixels[i * 3 + 2], s.Pixels[i * 3]);
    }
}

TEST_F(PictureTest, BadPicturesFailWithTheErrorLineAndAddNothing) {
    TPngLayout colour = Png2x2(2, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    Bytes png = WritePng(colour);
    Bytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    Bytes badCrc = png;
    // The file ends with the 12 bytes of the end chunk, preceded by the 4-byte checksum of the
    // image data, so 20 bytes from the end is still data. The xor is certain to change the byte,
    // and the stored checksum no longer fits.
    badCrc[png.size() - 20] ^= 0x55;  // inside the image data chunk
    // Noise, so that the compressed data runs well past the cut.
    Bytes noise(64 * 64 * 3);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 % 251);
    Bytes jpeg = WriteJpeg(64, 64, 3, noise);
    Bytes truncatedJpeg(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    const Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};

    // The flag png selects the loader and the file extension, not the real format of the bytes;
    // "JPEG as PNG" has it set.
    struct Case {
        const char* what;
        bool png;
        Bytes bytes;
    };
    // 8193·8193 = 67,125,249 is just above 64·1024·1024 = 67,108,864 while both sides are below
    // 16384, so that case tests the pixel count alone. The 16385 x 1 picture has few pixels and
    // tests the side alone.
    const Case cases[] = {
        {"truncated PNG", true, truncatedPng},
        {"PNG with a damaged chunk", true, badCrc},
        {"empty PNG", true, {}},
        {"text as PNG", true, text},
        {"JPEG as PNG", true, jpeg},
        {"PNG wider than 16384", true, WriteBlackPng(16385, 1)},
        {"PNG of more than 64 megapixels", true, WriteBlackPng(8193, 8193)},
        {"truncated JPEG", false, truncatedJpeg},
        {"CMYK JPEG", false, WriteJpeg(8, 8, 4, Bytes(8 * 8 * 4, 40))},
        {"empty JPEG", false, {}},
        {"PNG as JPEG", false, png},
        {"JPEG taller than 16384", false, WriteJpeg(1, 16385, 1, Bytes(16385, 7))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Put(c.png ? "bad.png" : "bad.jpg", c.bytes);
        const std::string call = c.png ? "CreateSurfaceByPNGFromFile" : "CreateSurfaceByJPGFromFile";
        const bool made = c.png ? engine_->CreateSurfaceByPNGFromFile("Bad", path)
                                : engine_->CreateSurfaceByJPGFromFile("Bad", path);
        EXPECT_FALSE(made);
        EXPECT_EQ(Take(),
                  Lines{"ERROR !!! TZelSurfaceEngine." + call + "(Bad," + path + ") - Error loading file!"});
        // A refused picture must leave no record behind, not even an empty one.
        EXPECT_TRUE(engine_->Surfaces.empty());
        // Two identical error lines in a row would fold into one: a hint in between keeps them apart.
        LogHint("next");
        Take();
    }
    // The largest side that is allowed still loads.
    EXPECT_TRUE(engine_->CreateSurfaceByPNGFromFile("Wide", Put("wide.png", WriteBlackPng(16384, 1))));
    EXPECT_TRUE(engine_->CreateSurfaceByJPGFromFile(
        "Tall", Put("tall.jpg", WriteJpeg(1, 16384, 1, Bytes(16384, 7)))));
}

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
std::int64_t StatusKilobytes(const std::string& Field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes sure that the whole field name matches. The number parser skips the blanks
    // before the figure and stops at the unit after it. A missing file or field ends in -1, which
    // PeakGrowth treats as not measurable.
    while (std::getline(status, line))
        if (line.rfind(Field + ":", 0) == 0) return std::stoll(line.substr(Field.size() + 1));
    return -1;
}

// How far the resident memory rose above what it was before Body ran, in bytes, with the kernel's
// peak reset first; none where the peak cannot be reset.
std::optional<std::int64_t> PeakGrowth(const std::function<void()>& Body) {
    // Taken before the reset and before Body, so that it is the level the later peak is compared
    // with.
    const std::int64_t before = StatusKilobytes("VmRSS");
    {
        std::ofstream reset("/proc/self/clear_refs");
        // Writing 5 to this file makes the kernel lower the recorded peak to the current resident
        // size. The flush forces the write now, so a refusal is noticed here instead of being lost
        // when the stream closes.
        if (!reset || !(reset << "5" << std::flush) || before < 0) return std::nullopt;
    }
    Body();
    const std::int64_t peak = StatusKilobytes("VmHWM");
    if (peak < 0) return std::nullopt;
    // The figures are in kilobytes, hence the factor.
    return (peak - before) * 1024;
}

// A JPEG whose frame header declares Width x Height, cut off a few bytes into its compressed data.
Bytes CutJpegDeclaring(std::uint16_t Width, std::uint16_t Height) {
    // Noise, so that the compressed data runs well past the cut.
    Bytes noise(64 * 64 * 3);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 % 251);
    Bytes jpeg = WriteJpeg(64, 64, 3, noise);
    // Walks to the two markers that matter; the bound keeps i + 8, the furthest byte patched
    // below, inside the data.
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the FF C0 marker come two bytes of length and one of precision, so the height
            // starts at i + 5 and the width at i + 7, high byte first. A height of 4096 is 0x1000
            // and is written as 0x10, 0x00.
            jpeg[i + 5] = static_cast<std::uint8_t>(Height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(Height);
            jpeg[i + 7] = static_cast<std::uint8_t>(Width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(Width);
        }
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            // FF DA starts the scan header. Its length counts its own two bytes but not the
            // marker, so the compressed data begins at i + 2 + header.
            const std::size_t header = (std::size_t{jpeg[i + 2]} << 8) | jpeg[i + 3];
            // Makes sure that more than 64 bytes of compressed data are there, so that keeping 16
            // of them really cuts the picture short.
            EXPECT_GT(jpeg.size(), i + 2 + header + 64);
            jpeg.resize(i + 2 + header + 16);
            break;
        }
    }
    return jpeg;
}

// A 1 x 1 PNG header followed by a text chunk that claims Length bytes and holds Held.
Bytes TextChunkClaiming(std::uint32_t Length, const std::string& Held) {
    Bytes png = WritePngHeader(1, 1);
    // The length goes out with its high byte first: the shifts 24, 16, 8 and 0 turn 0x7F00000A
    // into 7F 00 00 0A.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(Length >> shift));
    // Iterating over the string rather than up to a terminator keeps a zero byte inside Held, such
    // as the one between Title and Shop. No checksum follows, so the file ends with the last byte
    // of Held.
    for (const char c : "tEXt" + Held) png.push_back(static_cast<std::uint8_t>(c));
    return png;
}

TEST_F(PictureTest, PicturesDeclaredTooLargeOrCutAreRefusedBeforeTheirPixelsAreAllocated) {
    struct Case {
        const char* what;
        bool png;
        Bytes bytes;
    };
    // The sizes fail for different reasons: 16384 x 16384 has allowed sides but 268,435,456
    // pixels, while 1 x 67108864 has exactly 64 megapixels but one side far too long. The JPEG of
    // 16384 x 4096 also has exactly 64 megapixels with sides of an allowed length, so what is
    // wrong with it is the missing data.
    const Case cases[] = {
        {"PNG of 100000 x 100000", true, WritePngHeader(100000, 100000)},
        {"PNG of 16384 x 16384", true, WritePngHeader(16384, 16384)},
        {"PNG of 1 x 67108864", true, WritePngHeader(1, 67108864)},
        {"cut JPEG of 16384 x 4096", false, CutJpegDeclaring(16384, 4096)},
        {"PNG whose text chunk claims 2 GB", true,
         TextChunkClaiming(0x7F00000A, std::string("Title\0Shop", 10))},
        {"PNG that ends after a chunk's length and type", true, TextChunkClaiming(0x7A494441, "")},
    };
    // Far below the 192 MB of colour alone that any of them declares.
    constexpr std::int64_t kFewMegabytes = 32ll << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Put(c.png ? "big.png" : "big.jpg", c.bytes);
        // Starts as true, so the check for False passes only if the loader really ran and refused
        // the picture.
        bool made = true;
        const auto growth = PeakGrowth([&] {
            made = c.png ? engine_->CreateSurfaceByPNGFromFile("Big", path)
                         : engine_->CreateSurfaceByJPGFromFile("Big", path);
        });
        EXPECT_FALSE(made);
        const std::string call = c.png ? "CreateSurfaceByPNGFromFile" : "CreateSurfaceByJPGFromFile";
        EXPECT_EQ(Take(),
                  Lines{"ERROR !!! TZelSurfaceEngine." + call + "(Big," + path + ") - Error loading file!"});
        EXPECT_TRUE(engine_->Surfaces.empty());
        // Where the peak cannot be measured, the refusal and its log line are still checked and
        // just the memory bound is left out.
        if (growth) {
            EXPECT_LT(*growth, kFewMegabytes);
        }
        LogHint("next");
        Take();
    }
}

TEST_F(PictureTest, TransparentPngAtThePixelLimitLoadsWithinItsSurfacesMemory) {
    // 16384·4096 = 67,108,864 pixels: both the widest side and the largest pixel count that are
    // accepted.
    constexpr int kWidth = 16384, kHeight = 4096;
    const std::string path = Put("clear.png", WriteTransparentPng(kWidth, kHeight));
    bool made = false;
    const auto growth = PeakGrowth([&] { made = engine_->CreateSurfaceByPNGFromFile("Clear", path); });
    ASSERT_TRUE(made);
    const TZelSurface& s = *engine_->FindSurface("Clear");
    EXPECT_EQ(s.Width, kWidth);
    EXPECT_EQ(s.Height, kHeight);
    ASSERT_TRUE(s.HasAlpha());
    // Samples at the ends of the planes stand in for a full comparison, which would need another
    // plane of 192 MB to compare with.
    EXPECT_EQ((*s.Alpha)[0], 0);
    EXPECT_EQ(s.Alpha->back(), 0);
    EXPECT_EQ(s.Pixels.back(), 0);
    // The surface keeps six bytes a pixel; decoding may add one more, not a four-sample copy.
    if (!growth) GTEST_SKIP() << "the peak resident memory cannot be measured here";
    // Seven bytes a pixel come to 469,762,048 bytes. Six for the surface plus a decoded copy of
    // four samples would be ten a pixel and exceed the bound.
    EXPECT_LE(*growth, 7ll * kWidth * kHeight);
}

TEST_F(PictureTest, FileLoaderChoosesByTheLowerCasedExtension) {
    const Bytes png = WritePng(Png2x2(2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const std::string upper = Put("a.PNG", png);
    const std::string mixed = Put("b.Jpg", WriteJpeg(8, 8, 3, Bytes(8 * 8 * 3, 60)));
    // The bytes are a valid PNG in this file and in the one without an extension, so their refusal
    // shows that the choice rests on the name and not on the content.
    const std::string bmp = Put("c.bmp", png);
    const std::string none = Put("noext", png);

    EXPECT_TRUE(engine_->CreateSurfaceFromFile("A", upper));
    EXPECT_EQ(Take(), Lines{" TZelSurfaceEngine.CreateSurfaceByPNGFromFile(A," + upper + ") - Done"});
    EXPECT_TRUE(engine_->CreateSurfaceFromFile("B", mixed));
    EXPECT_EQ(Take(), Lines{" TZelSurfaceEngine.CreateSurfaceByJPGFromFile(B," + mixed + ") - Done"});
    EXPECT_FALSE(engine_->CreateSurfaceFromFile("C", bmp));
    EXPECT_FALSE(engine_->CreateSurfaceFromFile("D", none));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine_->Surfaces.size(), 2u);

    // A name in use: False, nothing logged, the surface kept.
    EXPECT_FALSE(engine_->CreateSurfaceFromFile("B", upper));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine_->Surfaces.size(), 2u);
    EXPECT_EQ(Get("B").Width, 8);

    // Loose files are found without regard to case, also through a path with backslashes.
    std::filesystem::create_directories(Dir() / "sub");
    const std::string inSub = (Dir() / "sub" / "pic.png").string();
    WriteBytes(inSub, png);
    // The directory part stays as it is; the tail differs from the stored file in case and
    // separators. Source is expected to keep this spelling, not the path that was found.
    const std::string asWritten = Dir().string() + "\\SUB\\Pic.PNG";
    EXPECT_TRUE(engine_->CreateSurfaceFromFile("Sub", asWritten));
    EXPECT_EQ(Get("Sub").Source, asWritten);
    EXPECT_EQ(Get("Sub").Pixels, Get("A").Pixels);
}

TEST_F(PictureTest, MissingFilesWarn) {
    const std::string path = PathOf("missing.png");
    // The three lines differ in the name of the loader, so the folding of identical lines in the
    // log does not merge them.
    EXPECT_FALSE(engine_->CreateSurfaceFromFile("M", path));
    EXPECT_FALSE(engine_->CreateSurfaceByPNGFromFile("M", path));
    EXPECT_FALSE(engine_->CreateSurfaceByJPGFromFile("M", path));
    EXPECT_EQ(
        Take(),
        (Lines{
            "Warning! TZelSurfaceEngine.CreateSurfaceFromFile(M," + path + ") - File does not exists!",
            "Warning! TZelSurfaceEngine.CreateSurfaceByPNGFromFile(M," + path + ") - File does not exists!",
            "Warning! TZelSurfaceEngine.CreateSurfaceByJPGFromFile(M," + path +
                ") - File does not exists!"}));
    EXPECT_TRUE(engine_->Surfaces.empty());
}

TEST_F(PictureTest, DirectLoadersDoNotTestTheNameAndTheLaterRecordWins) {
    const std::string first = Put("first.png", WritePng(Png2x2(0, 8, {1, 1, 1, 1})));
    const std::string second = Put("second.png", WritePng(Png2x2(0, 8, {2, 2, 2, 2})));
    // CreateSurfaceFromFile refuses a name in use, but the direct loaders append a second record
    // under it. Lookup by name then returns the newer one, while the older stays at index 0 and is
    // reachable just by position.
    ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFile("Twice", first));
    ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFile("Twice", second));
    ASSERT_EQ(engine_->Surfaces.size(), 2u);
    EXPECT_EQ(Get("Twice").Source, second);
    EXPECT_EQ(engine_->Surfaces[0]->Source, first);
}

}  // namespace
}  // namespace zel
