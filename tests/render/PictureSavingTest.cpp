/*
 * Saves small surfaces as PNG or JPEG into a memory stream and checks both the raw file bytes and
 * the picture that loads back. A test fills a surface, has the engine encode it, reads header
 * bytes at fixed offsets, then reloads the stream under a second name so that original and copy
 * exist side by side. PNG has to match exactly, while JPEG is lossy and is compared within a
 * tolerance. The remaining tests cover where in the stream the savers write and the cases in which
 * they must write nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/render/SurfaceFixture.h"

namespace zel {
namespace {

using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

const Bytes kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

class PictureSavingTest : public testing::SurfaceFixture {
protected:
    // A 3 x 2 surface of distinct colours and, when withAlpha, distinct alpha values.
    TZelSurface& Make(const std::string& name, bool withAlpha) {
        engine_->CreateSurface(name, 3, 2, "", 0, withAlpha, 0);
        TZelSurface& s = *engine_->FindSurface(name);
        // Three bytes per pixel give 18 values, from 5 to 17 * 13 + 5 = 226, so none wraps and a
        // swapped channel or pixel shows.
        for (std::size_t i = 0; i < s.Pixels.size(); ++i) s.Pixels[i] = static_cast<std::uint8_t>(i * 13 + 5);
        // i / 3 gives the three alpha bytes of a pixel one value: 0, 50, 100 and so on to 250. The
        // first pixel is fully transparent, so the exact comparison also proves that its colour
        // survives.
        if (withAlpha)
            for (std::size_t i = 0; i < s.Alpha->size(); ++i)
                (*s.Alpha)[i] = static_cast<std::uint8_t>((i / 3) * 50);
        return s;
    }
    // The stream's bytes written to a file and loaded back under name.
    void Reload(const TMemoryStream& stream, const std::string& file, const std::string& name) {
        ASSERT_TRUE(engine_->CreateSurfaceFromFile(name, Put(file, stream.Bytes())));
    }
};

TEST_F(PictureSavingTest, PngKeepsColourAndAlphaExactly) {
    const TZelSurface& original = Make("A", true);
    TMemoryStream stream;
    engine_->SaveSurfaceAsPNGToStream("A", stream);
    // The signature takes 8 bytes and the IHDR chunk 25, so the header bytes read below exist.
    ASSERT_GT(stream.Size(), 33);
    EXPECT_EQ(Bytes(stream.Bytes().begin(), stream.Bytes().begin() + 8), kPngSignature);
    EXPECT_EQ(stream.Bytes()[24], 8) << "bit depth";
    EXPECT_EQ(stream.Bytes()[25], 6) << "colour type: colour with alpha";
    Reload(stream, "a.png", "A2");
    EXPECT_EQ(Get("A2").Width, 3);
    EXPECT_EQ(Get("A2").Height, 2);
    EXPECT_EQ(Get("A2").Pixels, original.Pixels);
    EXPECT_EQ(Get("A2").Alpha, original.Alpha);
}

TEST_F(PictureSavingTest, PngOfASurfaceWithoutAlphaHasNoAlphaChannel) {
    const TZelSurface& original = Make("B", false);
    TMemoryStream stream;
    engine_->SaveSurfaceAsPNGToStream("B", stream);
    ASSERT_GT(stream.Size(), 33);
    EXPECT_EQ(stream.Bytes()[25], 2) << "colour type: colour";
    Reload(stream, "b.png", "B2");
    EXPECT_EQ(Get("B2").Pixels, original.Pixels);
    // The loaded surface gets an alpha plane even though the file has none, filled as opaque.
    EXPECT_EQ(*Get("B2").Alpha, TPlane(3 * 2 * 3, 255));
}

TEST_F(PictureSavingTest, SaversWriteFromTheStreamPosition) {
    Make("A", true);
    for (bool png : {true, false}) {
        TMemoryStream stream;
        stream.Write("XYZ");
        // Writing must start over the Y: the X before the position stays, and Y and Z are replaced
        // by the first two bytes of the picture.
        stream.SetPosition(1);
        png ? engine_->SaveSurfaceAsPNGToStream("A", stream) : engine_->SaveSurfaceAsJPGToStream("A", stream);
        ASSERT_GT(stream.Size(), 10);
        EXPECT_EQ(stream.Bytes()[0], 'X');
        EXPECT_EQ(stream.Bytes()[1], png ? 0x89 : 0xFF);
        EXPECT_EQ(stream.Bytes()[2], png ? 'P' : 0xD8);
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST_F(PictureSavingTest, JpegIsBaselineAtQuality90WithoutAlpha) {
    engine_->CreateSurface("J", 16, 16, "", 0, true, 0);
    for (std::size_t i = 0; i < 16 * 16; ++i) {
        TZelSurface& s = *engine_->FindSurface("J");
        s.Pixels[i * 3] = 10;
        s.Pixels[i * 3 + 1] = 200;
        s.Pixels[i * 3 + 2] = 90;
    }
    TMemoryStream stream;
    engine_->SaveSurfaceAsJPGToStream("J", stream);
    const Bytes& b = stream.Bytes();
    ASSERT_GT(b.size(), 4u);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xD8);
    // Find the markers: a baseline frame (C0), no progressive one (C2), and the first quantisation
    // table, whose first entries at quality 90 are the standard luminance table 16, 11, 12, 14
    // scaled by 20 %: 3, 2, 2, 3.
    bool baseline = false, progressive = false;
    Bytes quant;
    // Starts behind the two-byte start marker. A segment's big-endian length counts its own two
    // bytes but not the marker, hence the step of 2 + length: a length of 67 moves i by 69.
    for (std::size_t i = 2; i + 3 < b.size() && b[i] == 0xFF;) {
        const std::uint8_t marker = b[i + 1];
        const std::size_t length = static_cast<std::size_t>(b[i + 2]) << 8 | b[i + 3];
        if (marker == 0xC0) baseline = true;
        if (marker == 0xC2) progressive = true;
        // Skips marker, length and the precision/identifier byte. Integer scaling gives (16 * 20 +
        // 50) / 100 = 3 and (11 * 20 + 50) / 100 = 2.
        if (marker == 0xDB && quant.empty()) quant.assign(b.begin() + i + 5, b.begin() + i + 9);
        // Entropy-coded data follows the scan header, so segment lengths no longer lead from
        // marker to marker.
        if (marker == 0xDA) break;
        i += 2 + length;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    EXPECT_EQ(quant, (Bytes{3, 2, 2, 3}));

    Reload(stream, "j.jpg", "J2");
    const TZelSurface& back = Get("J2");
    ASSERT_EQ(back.Pixels.size(), 16u * 16 * 3);
    for (std::size_t i = 0; i < 16 * 16; ++i) {
        EXPECT_NEAR(back.Pixels[i * 3], 10, 4);
        EXPECT_NEAR(back.Pixels[i * 3 + 1], 200, 4);
        EXPECT_NEAR(back.Pixels[i * 3 + 2], 90, 4);
    }
    EXPECT_EQ(*back.Alpha, TPlane(16 * 16 * 3, 255));
}

TEST_F(PictureSavingTest, MissingOrEmptySurfacesWriteNothing) {
    TMemoryStream stream;
    engine_->SaveSurfaceAsPNGToStream("X", stream);
    engine_->SaveSurfaceAsJPGToStream("X", stream);
    EXPECT_EQ(
        Take(),
        (Lines{"Warning! TZelSurfaceEngine.SaveSurfaceAsPNGToStream(X,..) - Surface does not exists!",
               "Warning! TZelSurfaceEngine.SaveSurfaceAsJPGToStream(X,..) - Surface does not exists!"}));
    // A surface made with a side of 0 has no picture to encode.
    engine_->CreateSurface("Empty", 0, 5, "", 0, true, 255);
    engine_->SaveSurfaceAsPNGToStream("Empty", stream);
    engine_->SaveSurfaceAsJPGToStream("Empty", stream);
    // All four calls share this stream, so one size check covers them.
    EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
}  // namespace zel
