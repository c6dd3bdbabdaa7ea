// The font-sheet maker run as a program on DejaVu Sans, and the font it makes as the engine uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/MemoryStream.h"
#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/RunProgram.h"
#include "tests/render/FontFixture.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

const std::string kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The program's exit status, or -1 when it could not be started or did not exit.
int RunFontGen(const std::vector<std::string>& Args) { return testing::RunProgram(ZEL_FONTGEN_PATH, Args); }

// Draws glyph runs with the surface engine's blit, each inclusive rectangle made exclusive, the way
// the engine's own drawing interface does. Test-only.
class TSurfaceGraphic : public testing::TNullGraphic {
public:
    explicit TSurfaceGraphic(TZelSurfaceEngine& Engine) : engine_(Engine) {}

    // Rects and Points run in parallel: piece i of the sheet goes to point i. Spans of different
    // lengths draw nothing, since the loop indexes both by the length of Rects.
    void DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects, std::span<const TPoint> Points,
                    const std::string& Target, std::uint32_t Color, std::uint8_t ColorAlpha,
                    std::uint8_t Alpha) override {
        if (Picture.empty() || Rects.empty() || Rects.size() != Points.size()) return;
        for (std::size_t i = 0; i < Rects.size(); ++i) {
            // A glyph at X 11 and 10 wide arrives as 11 to 20; the blit needs 11 to 21, or the
            // last column and row would be lost.
            const TRect piece{Rects[i].Left, Rects[i].Top, Rects[i].Right + 1, Rects[i].Bottom + 1};
            engine_.Draw(Picture, Target, Points[i].X, Points[i].Y, Alpha, Color, ColorAlpha, &piece);
        }
    }

private:
    TZelSurfaceEngine& engine_;
};

class GeneratedFont : public testing::FontFixture {
protected:
    GeneratedFont() {
        // The leading :: reaches Google Test's namespace, because plain testing means zel::testing
        // here.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(ZEL_BINARY_DIR) / "test_fonts" / info->name();
        // Cleared before the test, so files of an earlier run cannot pass for new output; nothing
        // clears it afterwards, so the results stay on disk.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // Makes DejaVu Sans of 20 pixels into Folder; fails the test when the program fails.
    void Make(const fs::path& Folder) {
        // A failed ASSERT returns from Make only; the calling test is marked as failed but
        // continues.
        ASSERT_TRUE(fs::exists(kFace)) << kFace << " is missing: install fonts-dejavu-core";
        ASSERT_EQ(
            RunFontGen({"--face", kFace, "--height", "20", "--name", "Sans20", "--out", Folder.string()}), 0);
    }

    fs::path dir_;
};

TEST_F(GeneratedFont, DejaVuSansLoadsWithoutAMessageAndHoldsTheCharactersOfTheTexts) {
    Make(dir_);
    engine_.LoadFromFile((dir_ / "Sans20.xml").string());
    EXPECT_TRUE(log_.Lines().empty());
    const TZelFont* font = engine_.GetFontByName("Sans20");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Height, 20);
    EXPECT_EQ(font->Picture, "Sans20.png");

    // Printable ASCII, Latin-1 and the further characters of the 8-bit code page.
    std::u16string wanted = Cp1252ToWide(
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96"
        "\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    // With the 27 characters above, the 95 here and the 96 below make 218 without duplicates, so
    // equal sizes further down mean that the font holds nothing else.
    for (char16_t c = 32; c <= 126; ++c) wanted += c;
    for (char16_t c = 160; c <= 255; ++c) wanted += c;
    for (char16_t c : wanted) EXPECT_TRUE(font->HasChar(c)) << static_cast<int>(c);
    EXPECT_EQ(font->CharDescs().size(), wanted.size());
    // Missing characters are drawn with description zero, so the space must come first for them to
    // show as a gap.
    EXPECT_EQ(font->CharDescs()[0].Code, 32);

    // Every glyph cell lies on the sheet, apart from every other one; the sheet is white and
    // carries the glyphs in its alpha.
    TPngPicture sheet;
    ASSERT_TRUE(DecodePng(ReadWholeFile((dir_ / "Sans20.png").string()), sheet));
    ASSERT_EQ(sheet.ColorType, 6);
    EXPECT_TRUE(std::all_of(sheet.Rgb.begin(), sheet.Rgb.end(), [](std::uint8_t v) { return v == 255; }));
    // Holds for every pixel the index of the description whose cell covers it, or -1. It reveals
    // overlaps in this loop and pixels outside the cells in the last one.
    std::vector<int> owner(sheet.Alpha.size(), -1);
    const TCharDescs& descs = font->CharDescs();
    for (std::size_t j = 0; j < descs.size(); ++j) {
        const TCharDesc& d = descs[j];
        // Must stop the test on failure: the loops below rely on these bounds to index owner and
        // the alpha plane.
        ASSERT_TRUE(d.X >= 0 && d.Y >= 0 && d.Width > 0 && d.X + d.Width <= sheet.Width &&
                    d.Y + font->Height <= sheet.Height)
            << d.Code;
        int ink = 0;
        for (int y = d.Y; y < d.Y + font->Height; ++y)
            for (int x = d.X; x < d.X + d.Width; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.Width) + x;
                EXPECT_EQ(owner[at], -1) << d.Code << " overlaps " << descs[owner[at]].Code;
                owner[at] = static_cast<int>(j);
                ink += sheet.Alpha[at] > 0;
            }
        // The space and the no-break space have a cell with a width but no ink.
        if (d.Code == 32 || d.Code == 160)
            EXPECT_EQ(ink, 0) << d.Code;
        else
            EXPECT_GT(ink, 0) << d.Code;
    }
    for (std::size_t at = 0; at < owner.size(); ++at)
        if (owner[at] < 0) {
            ASSERT_EQ(sheet.Alpha[at], 0) << "outside every cell at " << at;
        }
}

TEST_F(GeneratedFont, TheSameInputGivesTheSameBytes) {
    // Neither folder exists yet, so the program has to create it. As their names differ, a path
    // written into the output would show up as a difference.
    Make(dir_ / "first");
    Make(dir_ / "second");
    for (const char* file : {"Sans20.xml", "Sans20.png"})
        EXPECT_EQ(ReadWholeFile((dir_ / "first" / file).string()),
                  ReadWholeFile((dir_ / "second" / file).string()))
            << file;
}

TEST_F(GeneratedFont, RefusedInputWritesNothing) {
    // Each list breaks one thing: a missing face, a height that is no number, a range ending above
    // 0xFFFF, and no --out.
    const std::vector<std::vector<std::string>> refused = {
        {"--face", (dir_ / "NoSuchFace.ttf").string(), "--height", "20", "--name", "Bad", "--out",
         dir_.string()},
        {"--face", kFace, "--height", "tall", "--name", "Bad", "--out", dir_.string()},
        {"--face", kFace, "--height", "20", "--name", "Bad", "--out", dir_.string(), "--chars", "32-0x1FFFF"},
        {"--face", kFace, "--height", "20", "--name", "Bad"},
    };
    for (const auto& args : refused) {
        EXPECT_NE(RunFontGen(args), 0) << args[1] << " " << args[3];
        EXPECT_FALSE(fs::exists(dir_ / "Bad.xml"));
        EXPECT_FALSE(fs::exists(dir_ / "Bad.png"));
    }
}

TEST_F(GeneratedFont, TextDrawnWithItIsWrittenAsAPicture) {
    Make(dir_);
    engine_.LoadFromFile((dir_ / "Sans20.xml").string());
    TZelFont& font = *engine_.GetFontByName("Sans20");

    TZelSurfaceEngine surfaces;
    // The surface must carry the name in the font's Picture, as DrawGlyphs passes that name to the
    // blit.
    ASSERT_TRUE(surfaces.CreateSurfaceByPNGFromFile("Sans20.png", (dir_ / "Sans20.png").string()));
    surfaces.CreateSurface("Page", 420, 150, "", 0, false, 0);
    surfaces.FillSurfaceByValue("Page", 255);
    engine_.Graphic = std::make_shared<TSurfaceGraphic>(surfaces);
    TakeLines();

    // The literal is split after \xDF because a hex escape takes in all the hex digits that
    // follow, and the next letter, e, is one.
    const std::u16string text = Cp1252ToWide(
        "The quick brown fox jumps over the lazy dog. \xC4pfel, \xD6l und Stra\xDF"
        "e \x96 caf\xE9, na\xEFve, 12,50 \x80!");
    const std::u16string wrapped = engine_.WrapText("Sans20", 400, text);
    std::vector<std::u16string> lines;
    // Cuts at each CR LF; the piece after the last one ends the loop.
    for (std::size_t from = 0;;) {
        const std::size_t end = wrapped.find(u"\r\n", from);
        lines.push_back(
            wrapped.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from));
        if (end == std::u16string::npos) break;
        from = end + 2;
    }
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A wrapped line may keep its trailing blank, which can run past 400 by less than its own
        // width.
        EXPECT_LT(font.GetTextWidth(lines[i]), 400 + font.GetTextWidth(u" ")) << i;
        // The sheet is white like the page, so the text shows only through Color at a ColorAlpha
        // of 255. A width of 0 sets no limit.
        font.DrawText(10, 10 + static_cast<std::int32_t>(i) * font.Height, 0x000000, 255, lines[i], "Page", 0,
                      255, 0);
    }

    // Ink only within each line's box: from its pen start to its width (a glyph may reach a pixel
    // or two beyond its advance), one line height tall.
    const TZelSurface& page = *surfaces.FindSurface("Page");
    std::vector<int> inkPerLine(lines.size(), 0);
    for (int y = 0; y < page.Height; ++y)
        for (int x = 0; x < page.Width; ++x) {
            // Three bytes a pixel; black on white is grey in all channels, so the first one will
            // do. Values above 128 are paper or faint glyph edges.
            if (page.Pixels[static_cast<std::size_t>(y) * page.RowBytes() + static_cast<std::size_t>(x) * 3] >
                128)
                continue;
            // Division rounds towards zero, so y = 3 gives -7 / 20 = 0, the first line; y >= 10 is
            // therefore tested separately. The check of line against the size must come before
            // lines[line] is read.
            const int line = (y - 10) / font.Height;
            const bool inBox = y >= 10 && line < static_cast<int>(lines.size()) && x >= 10 - 2 &&
                               x < 10 + font.GetTextWidth(lines[static_cast<std::size_t>(line)]) + 2;
            ASSERT_TRUE(inBox) << "ink at " << x << "," << y;
            ++inkPerLine[static_cast<std::size_t>(line)];
        }
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_GT(inkPerLine[i], 100) << i;

    TMemoryStream png;
    surfaces.SaveSurfaceAsPNGToStream("Page", png);
    ASSERT_GT(png.Size(), 0);
    WriteWholeFile(
        (dir_ / "FontSample.png").string(),
        std::string_view(reinterpret_cast<const char*>(png.Memory()), static_cast<std::size_t>(png.Size())));
    EXPECT_TRUE(TakeLines().empty());
}

}  // namespace
}  // namespace zel
