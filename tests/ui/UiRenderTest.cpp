/*
 * Runs the renderer program as a child process on a scratch folder and judges it from outside, by
 * its exit status, its standard output and the PNG frame it writes. The fixture fills that folder
 * with a copied interface file and one-colour pictures, so a single pixel of the decoded frame
 * tells which picture lies on top there. Between them the tests cover a scene driven by events,
 * overlays applied in command-line order, and the same scene read from an archive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "render/ZelRgbPicture.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

namespace zel::testing {
namespace {

struct TColour {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TColour&, const TColour&) = default;
};

// A picture of one colour, written with the engine's PNG writer.
void WritePicture(const std::string& Path, std::int32_t Width, std::int32_t Height, TColour Colour) {
    TRgbPicture picture;
    picture.Width = Width;
    picture.Height = Height;
    for (std::int32_t i = 0; i < Width * Height; ++i)
        picture.Rgb.insert(picture.Rgb.end(), {Colour.R, Colour.G, Colour.B});
    std::vector<std::uint8_t> png;
    // ASSERT leaves only this function; the failure it records in the fixture's constructor makes
    // GoogleTest skip the test body.
    ASSERT_TRUE(EncodePng(picture, nullptr, png));
    WriteWholeFile(Path, std::string(png.begin(), png.end()));
}

// Rows lie one after another, three bytes a pixel: in a frame 800 wide, (10, 10) starts at byte
// (10 * 800 + 10) * 3 = 24030. X and Y are not checked, so they must lie inside the picture.
TColour PixelAt(const TPngPicture& Picture, int X, int Y) {
    const std::size_t at = (static_cast<std::size_t>(Y) * static_cast<std::size_t>(Picture.Width) +
                            static_cast<std::size_t>(X)) *
                           3;
    return {Picture.Rgb[at], Picture.Rgb[at + 1], Picture.Rgb[at + 2]};
}

const TColour kPage{0, 200, 0};
const TColour kButtonOver{200, 100, 0};

// The basic interface file with its three pictures in a data folder.
class UiRender : public ::testing::Test {
protected:
    UiRender() {
        WriteWholeFile(folder.Path("basic.li"),
                       ReadWholeFileText(std::string(ZEL_FIXTURES_DIR) + "/ui/basic.li"));
        // The sizes set the edges that the pixel checks probe: a page 160 wide from column 220
        // ends at 379, a button 120 wide at 339.
        WritePicture(folder.Path("title.png"), 400, 300, {200, 0, 0});
        WritePicture(folder.Path("page.png"), 160, 100, kPage);
        WritePicture(folder.Path("menu.png"), 200, 120, {0, 0, 200});
        WritePicture(folder.Path("button.png"), 120, 40, {200, 200, 0});
        WritePicture(folder.Path("button_over.png"), 120, 40, kButtonOver);
    }

    // Runs the renderer on Dir with the basic scene; its standard output.
    std::string Render(const std::string& Dir, const std::string& Png) {
        const std::string out = folder.Path("trace.txt");
        const int status = RunProgram(ZEL_UIRENDER_PATH,
                                      {"--data", Dir, "--li", "basic.li", "--show", "WTitle", "--events",
                                       std::string(ZEL_FIXTURES_DIR) + "/ui/basic.events", "--frames", "4",
                                       "--frame-ms", "16", "--out", Png, "--trace"},
                                      out, folder.Path("errors.txt"));
        EXPECT_EQ(status, 0) << ReadWholeFileText(folder.Path("errors.txt"));
        return FileExists(out) ? ReadWholeFileText(out) : "";
    }

    TempFolder folder;
};

TEST_F(UiRender, BasicSceneGivesTheExpectedTraceAndFrame) {
    const std::string png = folder.Path("frame.png");
    EXPECT_EQ(Render(folder.Dir().string(), png),
              ReadWholeFileText(std::string(ZEL_FIXTURES_DIR) + "/ui/basic.trace"));
    TPngPicture frame;
    const std::vector<std::uint8_t> bytes = ReadWholeFile(png);
    ASSERT_TRUE(DecodePng(bytes, frame));
    ASSERT_EQ(frame.Width, 800);
    ASSERT_EQ(frame.Height, 600);
    // Nothing outside the forms; the first page and the play button (hovered) opaque on the
    // centred title form, whose own picture and that of the menu the button showed are drawn with their
    // alphas over black; the second page is hidden.
    EXPECT_EQ(PixelAt(frame, 10, 10), TColour{});
    // The page spans 220..379 x 190..289; the menu (100..299 x 80..199) covers its top left.
    EXPECT_EQ(PixelAt(frame, 220, 200), kPage);
    // The page's last column and row, then one pixel beyond its right and left edges; (220, 190)
    // is the page's own corner, but the menu reaches down to row 199 and hides it.
    EXPECT_EQ(PixelAt(frame, 379, 289), kPage);
    EXPECT_NE(PixelAt(frame, 380, 240), kPage);
    EXPECT_NE(PixelAt(frame, 219, 240), kPage);
    EXPECT_NE(PixelAt(frame, 220, 190), kPage);
    // (500, 400) is clear of page, menu and button. A partly transparent 200 over black gives a
    // red strictly between 0 and 200, so the alpha itself need not be known.
    const TColour title = PixelAt(frame, 500, 400);
    EXPECT_GT(title.R, 0);
    EXPECT_LT(title.R, 200);
    EXPECT_EQ(title.G, 0);
    const TColour menu = PixelAt(frame, 150, 100);
    EXPECT_GT(menu.B, 0);
    EXPECT_LT(menu.B, 200);
    // Two points of the bare title must match, which shows that nothing else is drawn at this spot
    // right of the first page.
    EXPECT_EQ(PixelAt(frame, 450, 240), PixelAt(frame, 500, 400));
    // The button spans 220..339 x 350..389; the pointer is still on it.
    EXPECT_EQ(PixelAt(frame, 220, 350), kButtonOver);
    EXPECT_EQ(PixelAt(frame, 339, 389), kButtonOver);
    EXPECT_EQ(PixelAt(frame, 340, 389), PixelAt(frame, 500, 400));
}

TEST_F(UiRender, OverlaysApplyInTheirOrderAndTheObjectsAreListed) {
    const std::string fixtures = std::string(ZEL_FIXTURES_DIR) + "/ui/";
    const std::string png = folder.Path("wide.png");
    const std::string out = folder.Path("list.txt");
    ASSERT_EQ(RunProgram(ZEL_UIRENDER_PATH,
                         {"--data",
                          folder.Dir().string(),
                          "--li",
                          "basic.li",
                          "--lng",
                          fixtures + "overlay_a.lng",
                          "--restore",
                          "--lng",
                          fixtures + "overlay_b.lng",
                          "--show",
                          "WMenu",
                          "--frames",
                          "2",
                          "--out",
                          png,
                          "--list",
                          "--dump-props",
                          "WMenu",
                          "--dump-props",
                          "WTitle"},
                         out, folder.Path("errors.txt")),
              0);
    const std::string text = ReadWholeFileText(out);
    // The object list writes the menu's name with a space after it, so the first "WMenu." is where
    // the property dump begins, and the text before it is the whole list.
    EXPECT_EQ(text.substr(0, text.find("WMenu.")),
              "0 TZelForm WTitle \n1 TZelTabForm WTitle_Page1 WTitle\n2 TZelTabForm WTitle_Page2 WTitle\n"
              "3 TZelLabel WTitle_BPlay WTitle\n4 TZelForm WMenu \n");
    // Overlay A was restored before overlay B widened the menu.
    EXPECT_NE(text.find("\nWMenu.Width=260\n"), std::string::npos);
    EXPECT_NE(text.find("\nWTitle.Picture=title\n"), std::string::npos);
    TPngPicture frame;
    ASSERT_TRUE(DecodePng(ReadWholeFile(png), frame));
    // Only the menu is shown.
    EXPECT_GT(PixelAt(frame, 150, 100).B, 0);
    EXPECT_EQ(PixelAt(frame, 400, 300), TColour{});
}

TEST_F(UiRender, ArchiveGivesTheSameTraceAndFrameAsLooseFiles) {
    const std::string loose = folder.Path("loose.png");
    // Both runs write the same trace.txt, so the first trace is held in a string before the second
    // run replaces it.
    const std::string looseTrace = Render(folder.Dir().string(), loose);
    const std::string packed = folder.Path("packed");
    ForceDirectories(packed);
    ASSERT_EQ(RunProgram(ZEL_ZXCPACK_PATH, {"build", packed + "/game.zxc", folder.Dir().string()},
                         folder.Path("pack.txt"), folder.Path("pack-errors.txt")),
              0);
    const std::string fromArchive = folder.Path("archive.png");
    // This data folder holds nothing but the archive, so the interface file and the pictures can
    // come only from it.
    EXPECT_EQ(Render(packed, fromArchive), looseTrace);
    EXPECT_EQ(ReadWholeFile(fromArchive), ReadWholeFile(loose));
}

}  // namespace
}  // namespace zel::testing
