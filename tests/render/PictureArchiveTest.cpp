/*
 * Checks how picture entries of an archive become engine surfaces, both through the general loader
 * that chooses by extension and through the direct PNG, JPEG and pair loaders. The fixture writes
 * one archive of good, mismatched and damaged entries and opens it as a folder; the tests load
 * entries by name and compare the surfaces and the log. Take returns the lines logged since its
 * previous call, so where it stands among the loads matters. A picture name without a PNG entry of
 * its own can still be served by a colour JPEG and a grey PNG that share its stem.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/render/SurfaceFixture.h"

namespace zel {
namespace {

using testing::PngLayout;
using testing::TArchiveEntry;
using testing::WriteJpeg;
using testing::WritePng;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// 2 x 2 pictures: a colour PNG, a flat JPEG for the colour of every pair, and the grey alpha PNGs.
const Bytes kColourPng = WritePng(PngLayout(2, 2, 2, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
// A flat picture survives the lossy compression almost unchanged, so its pixels can be checked
// against 128 with a tolerance of 3.
const Bytes kJpeg = WriteJpeg(2, 2, 3, Bytes(2 * 2 * 3, 128));
// Four different samples, so an alpha plane with swapped rows or columns would not match.
const Bytes kGrey = WritePng(PngLayout(2, 2, 0, 8, {0, 60, 120, 255}));
// Samples alternate grey and alpha. The alphas are 0, so reading the wrong channel would give a
// plane of zeros instead of 5, 6, 7, 8.
const Bytes kGreyAlpha = WritePng(PngLayout(2, 2, 4, 8, {5, 0, 6, 0, 7, 0, 8, 0}));

Bytes Half(const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)); }

// gtest builds a new fixture for each test, so surfaces and emptied streams do not carry over from
// one test to the next.
class PictureArchiveTest : public testing::SurfaceFixture {
protected:
    PictureArchiveTest() {
        // Entries with the same stem form pairs. The pairs pair and ga are usable; colourpair,
        // size, depth and broken each spoil one requirement on the PNG half, and only has no PNG
        // half.
        const std::vector<TArchiveEntry> entries = {
            {"Colour.png", kColourPng},
            {"Photo.jpg", kJpeg},
            {"picture.bmp", kColourPng},
            {"pair._jpg", kJpeg},
            {"PAIR._png", kGrey},
            {"ga._JPG", kJpeg},
            {"ga._PNG", kGreyAlpha},
            {"colourpair._JPG", kJpeg},
            {"colourpair._PNG", kColourPng},
            {"size._JPG", kJpeg},
            {"size._PNG", WritePng(PngLayout(2, 3, 0, 8, {1, 2, 3, 4, 5, 6}))},
            {"depth._JPG", kJpeg},
            {"depth._PNG", WritePng(PngLayout(2, 2, 0, 16, {1, 2, 3, 4}))},
            {"broken._JPG", kJpeg},
            {"broken._PNG", Half(kGrey)},
            {"only._JPG", kJpeg},
            {"Trunc.png", Half(kColourPng)},
            {"Trunc.jpg", Half(kJpeg)},
            {"Lost.png", kColourPng, 100000},
        };
        const std::string path = PathOf("game.zxc");
        testing::WriteArchive(path, entries);
        folder_ = std::make_unique<TFileFolder>(path);
        // Drops anything logged during the setup, so a test's first Take holds just the lines of
        // its own loads.
        Take();
    }

    // Held by pointer because the archive has to be written in the constructor body before a
    // folder can be opened on it.
    std::unique_ptr<TFileFolder> folder_;
};

TEST_F(PictureArchiveTest, EntriesAreFoundWithoutRegardToCaseAndChosenByExtension) {
    // The effect name leaves no trace in the line of a load that succeeds; it is appended to the
    // warning when the picture is not found.
    EXPECT_TRUE(engine_->CreateSurfaceFromFileFolder("C", "colour.PNG", *folder_, "efCoin"));
    EXPECT_TRUE(engine_->CreateSurfaceFromFileFolder("J", "PHOTO.Jpg", *folder_));
    EXPECT_EQ(Take(), (Lines{" TZelSurfaceEngine.CreateSurfaceByPNGFromFileFolder(C,colour.PNG,..) - Done",
                             " TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(J,PHOTO.Jpg,..) - Done"}));
    const TZelSurface& c = Get("C");
    EXPECT_EQ(c.Source, "colour.PNG");
    EXPECT_EQ(c.Tag, -1);
    EXPECT_EQ(c.Pixels, (TPlane{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    // The alpha plane has three bytes a pixel like the colour, so 2 x 2 pixels give 12, filled
    // with 255 because this PNG has no alpha channel.
    EXPECT_EQ(*c.Alpha, TPlane(12, 255));
    const TZelSurface& j = Get("J");
    EXPECT_EQ(j.Width, 2);
    for (std::uint8_t v : j.Pixels) EXPECT_NEAR(v, 128, 3);
    EXPECT_EQ(*j.Alpha, TPlane(12, 255));

    // Other extensions and names in use: False without a line.
    EXPECT_FALSE(engine_->CreateSurfaceFromFileFolder("B", "picture.bmp", *folder_));
    EXPECT_FALSE(engine_->CreateSurfaceFromFileFolder("C", "Photo.jpg", *folder_));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine_->Surfaces.size(), 2u);
    EXPECT_EQ(Get("C").Source, "colour.PNG");
}

TEST_F(PictureArchiveTest, AMissingPngFallsBackToTheColourAndAlphaPair) {
    // The archive has no Pair.png, so the loader tries the stem with ._JPG and ._PNG, which match
    // pair._jpg and PAIR._png without regard to case. The lines come from the inside out: colour
    // loader, pair loader, general loader.
    ASSERT_TRUE(engine_->CreateSurfaceFromFileFolder("P", "Pair.png", *folder_));
    EXPECT_EQ(
        Take(),
        (Lines{" TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(P,Pair._JPG,..) - Done",
               " TZelSurfaceEngine.CreateSurfaceByJPGPNGFromFileFolder(P,Pair._JPG,Pair._PNG,..) - Done",
               " TZelSurfaceEngine.CreateSurfaceByConvolveFromFileFolder(P,Pair.png,..) - Done"}));
    const TZelSurface& p = Get("P");
    // Source names the colour entry, not the picture that was asked for.
    EXPECT_EQ(p.Source, "Pair._JPG");
    // Each grey sample is repeated over the three alpha bytes of its pixel, so 60 becomes 60, 60,
    // 60.
    EXPECT_EQ(*p.Alpha, (TPlane{0, 0, 0, 60, 60, 60, 120, 120, 120, 255, 255, 255}));
    for (std::uint8_t v : p.Pixels) EXPECT_NEAR(v, 128, 3);

    // Grey with alpha: the grey samples are the alpha, the PNG's own alpha is not.
    ASSERT_TRUE(engine_->CreateSurfaceFromFileFolder("GA", "ga.png", *folder_));
    EXPECT_EQ(*Get("GA").Alpha, (TPlane{5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8}));
}

TEST_F(PictureArchiveTest, EachPairFailureLeavesAnOpaqueColourSurface) {
    struct Case {
        const char* file;
        const char* failure;
    };
    const Case cases[] = {
        {"colourpair.png", "PNG should be Greyscale!"},
        {"size.png", "Sizes of PNG and JPG should be equal!"},
        {"depth.png", "Bitdepth of PNG should be 8 bit!"},
        {"broken.png", "Error loading PNG!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cuts the four characters of ".png", so size.png gives size, from which the surface name
        // and both entry names in the expected lines are built.
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        const std::string name = "S" + stem;
        // False does not mean that nothing was added here: the colour surface exists afterwards
        // and its name is taken.
        EXPECT_FALSE(engine_->CreateSurfaceFromFileFolder(name, c.file, *folder_));
        EXPECT_EQ(Take(), (Lines{" TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(" + name + "," + stem +
                                     "._JPG,..) - Done",
                                 "ERROR !!! TZelSurfaceEngine.CreateSurfaceByJPGPNGFromFileFolder(" + name +
                                     "," + stem + "._JPG," + stem + "._PNG,..) - " + c.failure,
                                 " TZelSurfaceEngine.CreateSurfaceByConvolveFromFileFolder(" + name + "," +
                                     c.file + ",..) - Done"}));
        const TZelSurface& s = Get(name);
        EXPECT_EQ(s.Width, 2);
        // The colour load had already made the alpha opaque, and a PNG that is refused must leave
        // it that way.
        EXPECT_EQ(*s.Alpha, TPlane(12, 255));
    }

    // Called directly with a PNG entry the archive does not hold.
    EXPECT_FALSE(engine_->CreateSurfaceByJPGPNGFromFileFolder("D", "only._JPG", *folder_, "only._PNG"));
    EXPECT_EQ(
        Take(),
        (Lines{" TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(D,only._JPG,..) - Done",
               "ERROR !!! TZelSurfaceEngine.CreateSurfaceByJPGPNGFromFileFolder(D,only._JPG,only._PNG,..) - "
               "PNG does not exists in Folder!"}));
    EXPECT_EQ(*Get("D").Alpha, TPlane(12, 255));

    // Without its colour entry nothing is made and only the colour loader's line is written.
    EXPECT_FALSE(engine_->CreateSurfaceByJPGPNGFromFileFolder("E", "none._JPG", *folder_, "pair._PNG"));
    EXPECT_EQ(Take(),
              Lines{"Warning! TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(E,none._JPG,..) - File does "
                    "not exists in folder!"});
    EXPECT_EQ(engine_->GetSurfaceIndex("E"), -1);
}

TEST_F(PictureArchiveTest, NeitherEntryNorPairWarnsAndNamesTheEffect) {
    EXPECT_FALSE(engine_->CreateSurfaceFromFileFolder("N", "none.png", *folder_));
    // The colour half of this pair exists, but the general loader makes nothing without the alpha
    // half, whereas the pair loader called directly keeps the colour surface. Reusing N shows that
    // a failed load does not occupy the name.
    EXPECT_FALSE(engine_->CreateSurfaceFromFileFolder("N", "only.png", *folder_, "efCoin"));
    EXPECT_EQ(Take(),
              (Lines{"Warning! TZelSurfaceEngine.CreateSurfaceFromFileFolder(N,none.png,..) - File does not "
                     "exists in folder! ",
                     "Warning! TZelSurfaceEngine.CreateSurfaceFromFileFolder(N,only.png,..) - File does not "
                     "exists in folder! EffName=efCoin"}));
    EXPECT_TRUE(engine_->Surfaces.empty());
}

TEST_F(PictureArchiveTest, DirectLoadersWarnOnMissingEntriesAndFailOnBadOnes) {
    // An entry that is not in the folder gives a warning, while one that is found but cannot be
    // decoded gives an error line. Neither adds a surface.
    EXPECT_FALSE(engine_->CreateSurfaceByPNGFromFileFolder("X", "missing.png", *folder_));
    EXPECT_FALSE(engine_->CreateSurfaceByJPGFromFileFolder("X", "missing.jpg", *folder_));
    EXPECT_FALSE(engine_->CreateSurfaceByPNGFromFileFolder("X", "trunc.png", *folder_));
    EXPECT_FALSE(engine_->CreateSurfaceByJPGFromFileFolder("X", "trunc.jpg", *folder_));
    EXPECT_EQ(
        Take(),
        (Lines{
            "Warning! TZelSurfaceEngine.CreateSurfaceByPNGFromFileFolder(X,missing.png,..) - File does not "
            "exists in folder!",
            "Warning! TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(X,missing.jpg,..) - File does not "
            "exists in folder!",
            "ERROR !!! TZelSurfaceEngine.CreateSurfaceByPNGFromFileFolder(X,trunc.png,..) - Error loading "
            "file!",
            "ERROR !!! TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(X,trunc.jpg,..) - Error loading "
            "file!"}));
    // An entry whose bytes lie beyond the end of the archive.
    EXPECT_FALSE(engine_->CreateSurfaceByPNGFromFileFolder("X", "Lost.png", *folder_));
    // Just the last line is compared, so lines logged earlier while the bytes are fetched do not
    // matter. The assertion keeps back() from being called on an empty list.
    const Lines lost = Take();
    ASSERT_FALSE(lost.empty());
    EXPECT_EQ(
        lost.back(),
        "ERROR !!! TZelSurfaceEngine.CreateSurfaceByPNGFromFileFolder(X,Lost.png,..) - Error loading file!");
    EXPECT_TRUE(engine_->Surfaces.empty());
}

TEST_F(PictureArchiveTest, AnEntryWhoseStreamWasEmptiedIsReadAgain) {
    ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFileFolder("A", "Colour.png", *folder_));
    // Empties the bytes held in memory for this entry after its first load. A loader that decoded
    // the held stream as it is would find no picture, so B succeeds only if the entry is fetched
    // from the archive again.
    folder_->MemFiles[static_cast<std::size_t>(folder_->IndexOf("Colour.png"))].Stream.Clear();
    ASSERT_TRUE(engine_->CreateSurfaceByPNGFromFileFolder("B", "Colour.png", *folder_));
    EXPECT_EQ(Get("B").Pixels, Get("A").Pixels);
}

}  // namespace
}  // namespace zel
