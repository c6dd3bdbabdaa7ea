// The generator draws the people, stations and decorations that the data files name: a type added
// to "Pers.xml" has its frames drawn without a line of the generator changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "tests/core/TempFolder.h"

#if defined(ZEL_CONTENTGEN_PATH) && defined(ZEL_CONTENT_FACE_DIR)

namespace zel {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(ZEL_FIXTURES_DIR) / "game" / "contentgen";

// The generator's output for the data folder Data; the names of the files under Folder of it.
std::set<std::string> Generate(const fs::path& Data, const fs::path& Out, const std::string& Folder) {
    const std::string command = std::string("'") + ZEL_CONTENTGEN_PATH + "' game '" + Out.string() + "' '" +
                                ZEL_CONTENT_FACE_DIR + "' '" + Data.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> names;
    if (fs::is_directory(Out / Folder))
        for (const auto& entry : fs::directory_iterator(Out / Folder))
            names.insert(entry.path().filename().string());
    return names;
}

// Width and height of a PNG file; (0, 0) when it does not decode.
std::pair<int, int> SizeOf(const fs::path& Path) {
    TPngPicture picture;
    if (!fs::is_regular_file(Path) || !DecodePng(ReadWholeFile(Path.string()), picture)) return {0, 0};
    return {picture.Width, picture.Height};
}

TEST(ContentPeople, ATypeAddedToTheDataFileHasItsFramesDrawn) {
    testing::TempFolder folder;
    const fs::path data = folder.Dir() / "Data";
    fs::copy(kFixture, data, fs::copy_options::recursive);
    const std::string persons = "Data/Pictures/Persons";
    const std::set<std::string> before = Generate(data, folder.Dir() / "before", persons);
    EXPECT_EQ(before, (std::set<std::string>{"Pers_shadow.png", "Walker.png", "Walker_R1.png",
                                             "Walker_R2.png", "Walker_R3.png", "Walker_D1.png",
                                             "Walker_D2.png", "Walker_U1.png", "Walker_U2.png"}));

    // A type with its own standing picture, an emotion and a pose; a cleaner's upgrade, whose
    // frames carry the cleaner's base name.
    std::string pers = ReadWholeFileText((data / "XMLS" / "Pers.xml").string());
    const std::size_t end = pers.find("</Persons>");
    ASSERT_NE(end, std::string::npos);
    pers.insert(end,
                "\t<Pers ID=\"Visitor\" BPic=\"VisitorB\">\n"
                "\t\t<Anime LengthAnime_U=\"1\" LengthAnime_R=\"2\" LengthAnime_D=\"1\" />\n"
                "\t\t<Emotions E1=\"Visitor_Glad.png\" />\n"
                "\t\t<Pictures Face=\"Visitor_Face.png\">\n"
                "\t\t\t<PictureSit Pictures=\"Visitor_Sit1.png;Visitor_Sit2.png\" />\n"
                "\t\t</Pictures>\n"
                "\t</Pers>\n"
                "\t<Pers ID=\"CharladyO\">\n"
                "\t\t<Anime LengthAnime_U=\"1\" LengthAnime_R=\"1\" LengthAnime_D=\"1\" />\n"
                "\t</Pers>\n");
    WriteWholeFile((data / "XMLS" / "Pers.xml").string(), pers);
    const fs::path out = folder.Dir() / "after";
    const std::set<std::string> after = Generate(data, out, persons);

    std::set<std::string> added;
    for (const std::string& name : after)
        if (!before.count(name)) added.insert(name);
    EXPECT_EQ(added, (std::set<std::string>{"VisitorB.png", "Visitor.png", "Visitor_R1.png", "Visitor_R2.png",
                                            "Visitor_D1.png", "Visitor_U1.png", "Visitor_Glad.png",
                                            "Visitor_Face.png", "Visitor_Sit1.png", "Visitor_Sit2.png",
                                            "CharladyO.png", "Charlady.png", "Charlady_R1.png",
                                            "Charlady_D1.png", "Charlady_U1.png"}));
    // A face is a close-up, an emotion a bubble; the figures stand 160 pixels tall.
    for (const std::string& name : added) {
        const std::pair<int, int> size = name == "Visitor_Face.png"   ? std::make_pair(48, 48)
                                         : name == "Visitor_Glad.png" ? std::make_pair(45, 45)
                                                                      : std::make_pair(64, 160);
        EXPECT_EQ(SizeOf(out / persons / name), size) << name;
    }
    // Two frames of a walk are two pictures.
    EXPECT_TRUE(ReadWholeFileText((out / persons / "Visitor_R1.png").string()) !=
                ReadWholeFileText((out / persons / "Visitor_R2.png").string()));
}

TEST(ContentPeople, TheEpisodesStationsAndDecorationsAreDrawnOnceEach) {
    testing::TempFolder folder;
    const fs::path data = folder.Dir() / "Data";
    fs::copy(kFixture, data, fs::copy_options::recursive);
    const std::set<std::string> shop = Generate(data, folder.Dir() / "out", "Data/Pictures/Shop");
    // The background, the four frames of the first boutique's door, the stations and decorations.
    EXPECT_EQ(shop, (std::set<std::string>{"FixtureShop.jpg", "Shop1_D1.png", "Shop1_D2.png", "Shop1_D3.png",
                                           "Shop1_D4.png", "FixtureRack.png", "FixtureRackFull.png",
                                           "FixtureDesk.jpg", "FixturePalm.png"}));
    EXPECT_EQ(SizeOf(folder.Dir() / "out" / "Data/Pictures/Shop/FixtureRack.png"), std::make_pair(120, 100));
    EXPECT_EQ(SizeOf(folder.Dir() / "out" / "Data/Pictures/Shop/FixturePalm.png"), std::make_pair(80, 100));
    // A frame holds both wings of the door, each as wide as the wider of the two (40 and 44).
    EXPECT_EQ(SizeOf(folder.Dir() / "out" / "Data/Pictures/Shop/Shop1_D1.png"), std::make_pair(88, 100));
    EXPECT_TRUE(ReadWholeFileText((folder.Dir() / "out" / "Data/Pictures/Shop/Shop1_D1.png").string()) !=
                ReadWholeFileText((folder.Dir() / "out" / "Data/Pictures/Shop/Shop1_D4.png").string()));
}

}  // namespace
}  // namespace zel

#endif
