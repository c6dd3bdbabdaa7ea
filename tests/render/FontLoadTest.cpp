/*
 * Checks the ways fonts get into the font engine: from paths on disk, from a stream, from an
 * archive and through a callback that turns a file name into a path. A test writes small font
 * files into its temporary folder, runs a load, then compares the names of the engine's objects
 * and the log with exact, ordered lists. A refused font costs only its own entry in a list load,
 * while loading one file directly throws. Fonts loaded earlier in a test stay in the engine and so
 * appear in its later lists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "tests/core/TempFolder.h"
#include "tests/render/FontFixture.h"
#include "tests/render/TestPictures.h"

namespace zel {
namespace {

using testing::FontXml;

// Two descriptions, for codes 32 and 65, hence the expected CharDescs() size of 2. A comma added
// at the end turns this into a text the loader refuses.
const std::string kMetrics = "32:0:0:0:6:1,65:7:0:1:10:1";

std::vector<std::uint8_t> Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }

class FontLoadTest : public testing::FontFixture {
protected:
    std::string Put(const std::string& Name, const std::string& Text) const {
        return folder_.Write(Name, Text);
    }

    std::vector<std::string> FontNames() const {
        std::vector<std::string> names;
        for (const auto& object : engine_.Objects()) names.push_back(object->Name());
        return names;
    }

    testing::TempFolder folder_;
};

TEST_F(FontLoadTest, FilesMustHoldAZelFontElement) {
    Put("Small.xml", FontXml("Small", kMetrics));
    Put("Other.xml", "<NotAFont Name=\"Other\" Height=\"9\"/>");
    // List entries are separated by CR LF and carry no extension; the engine adds .xml. Other.xml
    // is well-formed but its element is no ZelFont, so it is passed over without an exception or a
    // log line.
    engine_.LoadFonts(folder_.Path("Small") + "\r\n" + folder_.Path("Other") + "\r\n");
    EXPECT_EQ(FontNames(), (std::vector<std::string>{"Small"}));
    EXPECT_EQ(engine_.GetFontByName("Small")->CharDescs().size(), 2u);
    EXPECT_THROW(engine_.LoadFromFile(folder_.Path("Missing.xml")), EFileError);
    EXPECT_TRUE(log_.Lines().empty());

    // A stream's first element is taken whatever its name.
    Load("<Glyphs Name=\"Streamed\" Height=\"9\" Metrics=\"" + kMetrics + "\"/>");
    EXPECT_EQ(FontNames(), (std::vector<std::string>{"Small", "Streamed"}));
}

TEST_F(FontLoadTest, FifosAndDevicesInTheFontsFolderAreSkippedWithAWarning) {
    Put("Small.xml", FontXml("Small", kMetrics));
    ASSERT_EQ(::mkfifo(folder_.Path("Pipe.xml").c_str(), 0600), 0);
    // Both names match *.xml, so only a check of the file type can keep them out of the list.
    std::filesystem::create_symlink("/dev/zero", folder_.Dir() / "Zero.xml");
    const std::string fonts = folder_.Dir().string() + "/";
    const std::string listed = GetFileListByMask(fonts, "*.xml");
    EXPECT_EQ(listed, "Small.xml\r\n");
    // The message puts a backslash and a comma after the folder as given, so /tmp/x/ appears as
    // (/tmp/x/\,*.xml).
    const std::string head = "Warning! GetFileListByMask(" + fonts + "\\,*.xml) - ";
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{head + "Pipe.xml is not a regular file, skipped",
                                                     head + "Zero.xml is not a regular file, skipped"}));
    engine_.LoadFonts(folder_.Path("Small") + "\r\n");
    EXPECT_EQ(FontNames(), (std::vector<std::string>{"Small"}));
    // Named directly, they are refused rather than waited on or read without end.
    EXPECT_THROW(engine_.LoadFromFile(folder_.Path("Pipe.xml")), EFileError);
    EXPECT_THROW(engine_.LoadFromFile(folder_.Path("Zero.xml")), EFileError);
    EXPECT_EQ(FontNames(), (std::vector<std::string>{"Small"}));
}

TEST_F(FontLoadTest, ArchiveLoadsLogEachFontsOutcome) {
    const std::string archive = folder_.Path("game.zxc");
    testing::WriteArchive(archive, {{"Small.xml", Bytes(FontXml("Small", kMetrics))},
                                    {"Comma.xml", Bytes(FontXml("Comma", kMetrics + ","))},
                                    {"Odd.xml", Bytes(FontXml("Odd", kMetrics, " Colour=\"1\""))}});
    TFileFolder folder(archive);
    // Drops anything logged so far; the list below must hold only the lines of this load.
    TakeLines();
    // The lookup ignores case: SMALL finds Small.xml, and the log repeats the spelling asked for.
    // The last name needs no line end.
    engine_.LoadFontsFromFileFolder("SMALL\r\nComma\r\nOdd\r\nMissing", &folder);
    EXPECT_EQ(TakeLines(),
              (std::vector<std::string>{
                  " TZelFontEngine.LoadFromFileFolder(SMALL.xml,..) - Done",
                  "ERROR !!! TZelFontEngine.LoadFromFileFolder(Comma.xml) - Error loading file!",
                  "ERROR !!! TZelFontEngine.LoadFromFileFolder(Odd.xml) - Error loading file!",
                  "ERROR !!! TZelFontEngine.LoadFromFileFolder(Missing.xml) - File do not exists in folder!",
              }));
    ASSERT_NE(engine_.GetFontByName("Small"), nullptr);
    EXPECT_EQ(engine_.GetFontByName("Small")->CharDescs().size(), 2u);

    // A blank list loads nothing and says nothing.
    const std::size_t fonts = engine_.Objects().size();
    engine_.LoadFontsFromFileFolder(" \r\n ", &folder);
    EXPECT_EQ(engine_.Objects().size(), fonts);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(FontLoadTest, ResolvedLoadsLogEachFontsOutcome) {
    const std::string small = Put("Small.xml", FontXml("Small", kMetrics));
    const std::string comma = Put("Comma.xml", FontXml("Comma", kMetrics + ","));
    std::vector<std::string> asked;
    const auto resolve = [&](const std::string& FileName) -> std::string {
        // Names are compared exactly here, so the recorded list shows that the engine keeps the
        // spelling it was given, adds .xml and asks once per name, in order.
        asked.push_back(FileName);
        if (FileName == "SMALL.xml") return small;
        if (FileName == "Comma.xml") return comma;
        // An empty path means not found and gives a different log line from a file that was found
        // but refused.
        return {};
    };
    TakeLines();
    engine_.LoadFonts("SMALL\r\nComma\r\nMissing\r\n", resolve);
    EXPECT_EQ(asked, (std::vector<std::string>{"SMALL.xml", "Comma.xml", "Missing.xml"}));
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                               " TZelFontEngine.LoadFonts(SMALL.xml) - Done",
                               "ERROR !!! TZelFontEngine.LoadFonts(Comma.xml) - Error loading file!",
                               "ERROR !!! TZelFontEngine.LoadFonts(Missing.xml) - File not found",
                           }));
    ASSERT_NE(engine_.GetFontByName("Small"), nullptr);
    EXPECT_EQ(engine_.GetFontByName("Small")->CharDescs().size(), 2u);
    // No resolver finds nothing.
    engine_.LoadFonts("Small", {});
    EXPECT_EQ(TakeLines(),
              (std::vector<std::string>{"ERROR !!! TZelFontEngine.LoadFonts(Small.xml) - File not found"}));
}

TEST_F(FontLoadTest, PicturesAreListedInFontOrder) {
    EXPECT_EQ(engine_.GetPicturesList(), "");
    Load("<ZelFont Name=\"A\" Picture=\"Fonts\\A.png\"/>");
    Load("<ZelFont Name=\"B\"/>");
    Load("<ZelFont Name=\"C\" Picture=\"Fonts\\C.png\"/>");
    // B has no picture and adds no empty line; the names are joined by CR LF with none at the end.
    EXPECT_EQ(engine_.GetPicturesList(), "Fonts\\A.png\r\nFonts\\C.png");
}

}  // namespace
}  // namespace zel
