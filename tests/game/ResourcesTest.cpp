// The game window's resource operations on generated trees: pictures loaded once into named
// surfaces from the loose data tree or the archive, the loose tree's search and listing orders,
// the language files of the language code with their picture replacements, and the developer dumps.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FileFolder.h"
#include "core/ZelSound.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelResources.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// A picture of one colour, written by the engine's own writers.
std::string PngOf(int Width, int Height, std::uint8_t Value) {
    const TRgbPicture picture{Width, Height, Bytes(static_cast<std::size_t>(Width * Height * 3), Value)};
    Bytes out;
    EXPECT_TRUE(EncodePng(picture, nullptr, out));
    return {out.begin(), out.end()};
}
std::string JpegOf(int Width, int Height, std::uint8_t Value) {
    const TRgbPicture picture{Width, Height, Bytes(static_cast<std::size_t>(Width * Height * 3), Value)};
    Bytes out;
    EXPECT_TRUE(EncodeJpeg(picture, out));
    return {out.begin(), out.end()};
}
std::string Half(const std::string& Text) { return Text.substr(0, Text.size() / 2); }

// An archive as the engine reads it: the header, the directory, then the entries' bytes.
void WriteArchive(const std::string& Path, const std::vector<std::pair<std::string, std::string>>& Entries) {
    std::string out;
    const auto put = [&out](std::uint32_t Value, int Count) {
        for (int i = 0; i < Count; ++i) out += static_cast<char>((Value >> (8 * i)) & 0xFF);
    };
    const auto count = static_cast<std::uint32_t>(Entries.size());
    put(FolderLabelConst, 2);
    put(FolderVersionConst, 2);
    put(count, 2);
    put(count ^ 0xFFFFu, 2);
    std::uint32_t offset = 0;
    for (const auto& [name, bytes] : Entries) {
        out += static_cast<char>(name.size());
        out += name + std::string(MaxEntryNameLength - name.size(), '\0');
        put(offset, 4);
        put(static_cast<std::uint32_t>(bytes.size()), 4);
        put(0, 4);
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    for (const auto& entry : Entries) out += entry.second;
    WriteWholeFile(Path, out);
}

// The window with its program folder "bin/" beside the loose data tree "GameFolder/" in a fresh
// folder, a surface engine, and data read from the loose tree.
class ResourcesFixture : public ::testing::Test {
protected:
    ResourcesFixture() : engine(TGamePlatform{}, TGameFolders{}) {
        root = tmp.Dir().string() + "/";
        ForceDirectories(root + "bin");
        ForceDirectories(root + "prefs");
        engine.ProgramFolder = root + "bin/";
        engine.CurrentPrefDir = root + "prefs/";
        engine.FromFileFolder = false;
        engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
        // The loading window that list loading reports its progress to (empty here).
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
    }

    // Writes a file under the program folder's parent; its path.
    std::string Put(const std::string& Name, const std::string& Text) const {
        const std::string path = root + Name;
        ForceDirectories(std::filesystem::path(path).parent_path().string());
        WriteWholeFile(path, Text);
        return path;
    }
    // The surface's size as "width x height"; "none" when there is no such surface.
    std::string SizeOf(const std::string& Name) const {
        const TZelSurface* surface = engine.SurfaceEngine->FindSurface(Name);
        return surface ? std::to_string(surface->Width) + " x " + std::to_string(surface->Height) : "none";
    }
    std::size_t SurfaceCount() const { return engine.SurfaceEngine->Surfaces.size(); }

    testing::TCapturedLogIn<TZelUIRuntime> log;
    testing::TempFolder tmp;
    std::string root;
    TZelGameEngine engine;
};

// ---- Pictures into named surfaces

using ResourcesPictures = ResourcesFixture;

TEST_F(ResourcesPictures, OnePictureUnderTwoNamesGivesTwoSurfacesTwiceUnderOneNameOne) {
    Put("GameFolder/Data/Pictures/Interface/Button.png", PngOf(4, 3, 200));
    engine.LoadSurfFromFileOrFileFolder("Button.png", "");
    engine.LoadSurfFromFileOrFileFolder("Button.png", "Button.png");
    engine.LoadSurfFromFileOrFileFolder("Button.png", "Copy");
    EXPECT_EQ(SurfaceCount(), 2u);
    EXPECT_EQ(SizeOf("Button.png"), "4 x 3");
    EXPECT_EQ(SizeOf("Copy"), "4 x 3");
    // A picture that exists nowhere: no surface and no error, the hint all the same; an empty name
    // does nothing at all.
    engine.LoadSurfFromFileOrFileFolder("Nowhere.png", "");
    engine.LoadSurfFromFileOrFileFolder("", "Empty");
    EXPECT_EQ(SurfaceCount(), 2u);
    EXPECT_EQ(log.Errors(), Lines{});
    Lines done;
    for (const std::string& hint : log.Hints())
        if (hint.starts_with("TZelGameEngine.")) done.push_back(hint);
    EXPECT_EQ(done, (Lines{"TZelGameEngine.LoadSurfFromFileOrFileFolder (Button.png, Button.png) - Done",
                           "TZelGameEngine.LoadSurfFromFileOrFileFolder (Button.png, Copy) - Done",
                           "TZelGameEngine.LoadSurfFromFileOrFileFolder (Nowhere.png, Nowhere.png) - Done"}));
}

TEST_F(ResourcesPictures, ArchiveEntriesLoadByExtension) {
    WriteArchive(
        root + "bin/game.zxc",
        {{"Button.png", PngOf(2, 2, 10)}, {"Photo.JPG", JpegOf(3, 1, 90)}, {"Only._JPG", JpegOf(5, 2, 128)}});
    engine.Archive = std::make_unique<TFileFolder>(root + "bin/game.zxc");
    engine.FromFileFolder = true;
    engine.LoadSurfFromFileOrFileFolder("button.PNG", "Button");
    EXPECT_EQ(SizeOf("Button"), "2 x 2");
    // The list: the entries the archive holds, under their line's name; the rest, a colour entry
    // without its alpha entry too, is passed over without a word.
    // The loading window's two surfaces, which the list's progress redraws.
    engine.SurfaceEngine->CreateSurface("BackGroundProc", 800, 600, "", 0, false, 0);
    engine.SurfaceEngine->CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
    engine.CreateSurfaceFromFileOrFileFolderByString(
        "Photo.jpg\r\nMissing.png\r\nOnly.png\r\nButton.png\r\n");
    EXPECT_EQ(SizeOf("Photo.jpg"), "3 x 1");
    EXPECT_EQ(SizeOf("Button.png"), "2 x 2");
    EXPECT_EQ(SurfaceCount(), 5u);
    // Progress after a third and after two thirds of the list.
    const Lines hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "LoadSceneTimerProc(30)"), hints.end());
    EXPECT_NE(std::find(hints.begin(), hints.end(), "LoadSceneTimerProc(40)"), hints.end());
    EXPECT_EQ(log.Warnings(), Lines{});
    EXPECT_EQ(log.Errors(), Lines{});
}

// The level start drops the archive's in-memory pictures through the host; a picture first
// loaded after that reads its entry again.
TEST_F(ResourcesPictures, AnArchivePictureWhoseMemoryWasDroppedStillLoads) {
    WriteArchive(root + "bin/game.zxc", {{"Early.png", PngOf(2, 2, 10)}, {"Later.png", PngOf(6, 4, 30)}});
    engine.Archive = std::make_unique<TFileFolder>(root + "bin/game.zxc");
    engine.FromFileFolder = true;
    engine.LoadSurfFromFileOrFileFolder("Early.png", "");
    IHostData& data = engine.Host.Data();
    EXPECT_EQ(data.ArchiveEntryNames(), (Lines{"Early.png", "Later.png"}));
    for (std::int32_t entry : {0, 1}) data.FreeArchiveEntry(entry);
    EXPECT_EQ(engine.Archive->MemFiles[0].Stream.Size(), 0);
    engine.LoadSurfFromFileOrFileFolder("Later.png", "");
    EXPECT_EQ(SizeOf("Later.png"), "6 x 4");
    EXPECT_EQ(log.Errors(), Lines{});
}

TEST_F(ResourcesPictures, ADamagedPictureIsLoggedAndLoadsNothing) {
    Put("GameFolder/Data/Pictures/Broken.png", Half(PngOf(8, 8, 1)));
    Put("GameFolder/Data/Pictures/Broken.jpg", Half(JpegOf(16, 16, 1)));
    engine.LoadSurfFromFileOrFileFolder("Broken.png", "");
    engine.LooseFiles.clear();
    engine.CreateFullPathStringList(engine.LooseFiles, root + "GameFolder/");
    engine.CreateSurfaceFromFileOrFileFolderByString("Broken.jpg");
    EXPECT_EQ(SurfaceCount(), 0u);
    const Lines errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("TZelSurfaceEngine.CreateSurfaceByPNGFromFile(Broken.png,"))
        << errors[0];
    EXPECT_TRUE(errors[0].ends_with(") - Error loading file!")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("TZelSurfaceEngine.CreateSurfaceByJPGFromFile(Broken.jpg,"))
        << errors[1];
}

// ---- The loose data tree

// GameFolder/ holds Alpha.txt, Data/ and readme.txt; Data/ holds a/deep/y.png, B/y.png, B/z.png,
// Pictures/x.png and x.png, and a link back up to GameFolder/.
class ResourcesLooseTree : public ResourcesFixture {
protected:
    ResourcesLooseTree() {
        Put("GameFolder/Alpha.txt", "a");
        Put("GameFolder/readme.txt", "r");
        Put("GameFolder/Data/x.png", PngOf(1, 1, 1));
        Put("GameFolder/Data/Pictures/x.png", PngOf(2, 2, 2));
        Put("GameFolder/Data/a/deep/y.png", PngOf(3, 3, 3));
        Put("GameFolder/Data/B/y.png", PngOf(4, 4, 4));
        Put("GameFolder/Data/B/z.png", PngOf(5, 5, 5));
        std::filesystem::create_directory_symlink(root + "GameFolder", root + "GameFolder/Data/up");
        loose = root + "GameFolder/";
    }
    std::string loose;
};

TEST_F(ResourcesLooseTree, ASearchTakesTheDirectHitThenSubfoldersDepthFirstInSortedOrder) {
    const struct {
        std::string FileName;
        std::string Found;  // under GameFolder/; empty when nothing is found
    } cases[] = {
        {"x.png", "Data/x.png"},         // the shallower one, though Pictures/ lists before it
        {"Y.PNG", "Data/a/deep/y.png"},  // "a" before "B" with case ignored, its subfolder first
        {"Z.png", "Data/B/z.png"},
        {"Data/Pictures/X.png", "Data/Pictures/x.png"},
        {"missing.png", ""},  // the link up the tree is walked once
    };
    for (const auto& c : cases) {
        std::string path = "unchanged";
        const bool found = engine.FindFileInFolder(loose, c.FileName, path);
        EXPECT_EQ(found, !c.Found.empty()) << c.FileName;
        EXPECT_EQ(path, found ? loose + c.Found : "unchanged") << c.FileName;
    }
    std::string path;
    EXPECT_FALSE(engine.FindFileInFolder(root + "NoSuchFolder/", "x.png", path));
    // The surface of a name comes from the first file found.
    engine.LoadSurfFromFileOrFileFolder("y.png", "");
    EXPECT_EQ(SizeOf("y.png"), "3 x 3");
    EXPECT_EQ(log.Errors(), Lines{});
}

TEST_F(ResourcesLooseTree, TheFileListKeepsEachFoldersFilesInPlaceAndNamesAreFoundIgnoringCase) {
    engine.CreateFullPathStringList(engine.LooseFiles, loose);
    const Lines expected{loose + "Alpha.txt",    loose + "Data/a/deep/y.png",   loose + "Data/B/y.png",
                         loose + "Data/B/z.png", loose + "Data/Pictures/x.png", loose + "Data/x.png",
                         loose + "readme.txt"};
    EXPECT_EQ(engine.LooseFiles, expected);
    // A folder that does not exist adds nothing.
    engine.CreateFullPathStringList(engine.LooseFiles, root + "Elsewhere/");
    EXPECT_EQ(engine.LooseFiles, expected);

    std::string path;
    EXPECT_TRUE(engine.FindFullPathByFileName("X.PNG", path));
    EXPECT_EQ(path, loose + "Data/Pictures/x.png");  // the first in the list
    EXPECT_FALSE(engine.FindFullPathByFileName("deep", path));
    EXPECT_EQ(path, "");

    // The bulk load finds its lines in the list.
    engine.CreateSurfaceFromFileOrFileFolderByString("x.png\r\nnone.png\r\nY.png");
    EXPECT_EQ(SizeOf("x.png"), "2 x 2");
    EXPECT_EQ(SizeOf("Y.png"), "3 x 3");
    EXPECT_EQ(SurfaceCount(), 2u);
    EXPECT_EQ(log.Errors(), Lines{});
}

TEST_F(ResourcesLooseTree, FontsOfTheLooseTreeAreFoundByTheirFileName) {
    Put("GameFolder/Data/Fonts/small.XML",
        "<ZelFont Name=\"Small\" Height=\"9\" Picture=\"Small.png\" "
        "Metrics=\"32:0:0:0:6:1,65:7:0:1:10:1\"/>");
    engine.CreateFullPathStringList(engine.LooseFiles, loose);
    engine.FontEngine = std::make_unique<TZelFontEngine>();
    engine.LoadFontsFromLooseFiles("Small\r\nMissing");
    ASSERT_NE(engine.FontEngine->GetFontByName("Small"), nullptr);
    EXPECT_EQ(engine.FontEngine->GetPicturesList(), "Small.png");
    EXPECT_EQ(log.Errors(), (Lines{"TZelFontEngine.LoadFonts(Missing.xml) - File not found"}));
}

TEST_F(ResourcesLooseTree, TheIndexAnswersEveryNameAsTheSearchOfTheTreeDoes) {
    // Names that differ in letter case only: in one folder and in two.
    Put("GameFolder/Data/B/Y.png", PngOf(6, 6, 6));
    Put("GameFolder/Data/B/Case.PNG", PngOf(1, 2, 1));
    Put("GameFolder/Data/a/case.png", PngOf(2, 1, 1));
    Put("GameFolder/Data/Pictures/X.PNG", PngOf(7, 7, 7));
    Put("GameFolder/Data/w.png", PngOf(1, 1, 8));
    Put("GameFolder/Data/W.png", PngOf(1, 1, 9));
    const std::string key = engine.ProgramFolder + "../GameFolder/";
    const Lines names{"x.png",     "X.PNG",      "X.png",       "y.png",    "Y.png", "Y.PNG", "z.png",
                      "Z.png",     "case.png",   "Case.PNG",    "CASE.png", "w.png", "W.png", "W.PNG",
                      "Alpha.txt", "readme.TXT", "missing.png", "deep",     "B",     ""};
    std::vector<std::pair<bool, std::string>> searched;
    for (const std::string& name : names) {
        std::string path;
        const bool found = engine.FindFileInFolder(key, name, path);
        searched.emplace_back(found, path);
    }
    engine.RebuildLooseIndex();
    ASSERT_EQ(engine.LooseIndex.Key(), key);
    EXPECT_EQ(engine.LooseIndex.Files(), 13u);  // the link up the tree is walked once
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string path;
        const bool found = engine.FindFileInFolder(key, names[i], path);
        EXPECT_EQ(std::make_pair(found, path), searched[i]) << names[i];
    }
    // The exact name first within a folder; the first folder that holds the name in any case
    // before the exact name in a later or deeper one.
    std::string path;
    ASSERT_TRUE(engine.FindFileInFolder(key, "W.png", path));
    EXPECT_EQ(path, key + "Data/W.png");
    ASSERT_TRUE(engine.FindFileInFolder(key, "w.png", path));
    EXPECT_EQ(path, key + "Data/w.png");
    ASSERT_TRUE(engine.FindFileInFolder(key, "Y.png", path));
    EXPECT_EQ(path, key + "Data/a/deep/y.png");
    ASSERT_TRUE(engine.FindFileInFolder(key, "X.PNG", path));
    EXPECT_EQ(path, key + "Data/x.png");
    // A name with a folder part is still searched.
    ASSERT_TRUE(engine.FindFileInFolder(key, "Data/Pictures/X.PNG", path));
    EXPECT_EQ(path, key + "Data/Pictures/X.PNG");
    EXPECT_EQ(log.Errors(), Lines{});
}

TEST_F(ResourcesLooseTree, AFileAddedLaterIsFoundOnceTheReloadHasIndexedTheTreeAgain) {
    engine.RebuildLooseIndex();
    Put("GameFolder/Data/Pictures/Late.png", PngOf(2, 3, 9));
    const std::string key = engine.ProgramFolder + "../GameFolder/";
    std::string path;
    EXPECT_FALSE(engine.FindFileInFolder(key, "late.png", path));
    engine.FontEngine = std::make_unique<TZelFontEngine>();
    engine.ReLoadSurfaceFromFolder();
    ASSERT_TRUE(engine.FindFileInFolder(key, "late.png", path));
    EXPECT_EQ(path, key + "Data/Pictures/Late.png");
    engine.LoadSurfFromFileOrFileFolder("Late.png", "");
    EXPECT_EQ(SizeOf("Late.png"), "2 x 3");
}

TEST_F(ResourcesLooseTree, TheListsIndexFollowsTheListWhenItIsClearedAndFilledAgain) {
    engine.CreateFullPathStringList(engine.LooseFiles, loose);
    std::string path;
    ASSERT_TRUE(engine.FindFullPathByFileName("readme.txt", path));
    engine.LooseFiles.clear();
    EXPECT_FALSE(engine.FindFullPathByFileName("readme.txt", path));
    engine.LooseFiles.push_back(loose + "Data/B/z.png");
    ASSERT_TRUE(engine.FindFullPathByFileName("Z.PNG", path));
    EXPECT_EQ(path, loose + "Data/B/z.png");
}

// ---- Language files

const std::string kInterface = R"(<ZelInterface>
<o c="TZelForm"><p n="Name">WLoading</p><p n="ParentName">Screen</p></o>
<o c="TZelLabel"><p n="Name">WLoading_Label1</p><p n="ParentName">WLoading</p><p n="Caption">Loading</p></o>
<o c="TZelForm"><p n="Name">WTitle</p><p n="ParentName">Screen</p></o>
<o c="TZelLabel"><p n="Name">WTitle_BPlay</p><p n="ParentName">WTitle</p><p n="Caption">Play</p><p n="Picture">Play.png</p></o>
<o c="TZelForm"><p n="Name">WLanguage</p><p n="ParentName">Screen</p></o>
<o c="TZelRadioButton"><p n="Name">WLanguage_RBENU</p><p n="ParentName">WLanguage</p></o>
<o c="TZelRadioButton"><p n="Name">WLanguage_RBDEU</p><p n="ParentName">WLanguage</p></o>
</ZelInterface>)";

// A language file: the caption for the play button and, when Picture is given, its picture.
std::string LanguageFile(const std::string& Caption, const std::string& Picture = "") {
    std::string text =
        "<ZelModificator><o><p n=\"Name\">WTitle_BPlay</p><p n=\"Caption\">" + Caption + "</p>";
    if (!Picture.empty()) text += "<p n=\"Picture\">" + Picture + "</p>";
    text += "</o></ZelModificator>";
    if (Picture.empty()) return text;
    // The picture replacement; the defaults block in front is passed over, its malformed entry too.
    return text +
           "<ZelInterface><o c=\"TZelDefaults\"><p n=\"DefLine\" x=\"1\">TZelLabel;Visible;true</p></o>" +
           "<o><p n=\"Name\">WTitle_BPlay</p><p n=\"Picture\">" + Picture + "</p></o></ZelInterface>";
}

class ResourcesLanguage : public ResourcesFixture {
protected:
    ResourcesLanguage() {
        Put("GameFolder/Data/Pictures/Play.png", PngOf(2, 2, 7));
        engine.CreateFullPathStringList(engine.LooseFiles, root + "GameFolder/");
        engine.FontEngine = std::make_unique<TZelFontEngine>();
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.InterfaceEngine->SetGraphic(engine.SurfaceEngine->Methods);
        engine.InterfaceEngine->SetFontEngine(engine.FontEngine.get());
        engine.InterfaceEngine->LoadFromFile(Put("bin/Quenlow.li", kInterface));
    }
    ~ResourcesLanguage() override { engine.InterfaceEngine->Clear(); }

    std::string Value(const std::string& Object, const std::string& Property) const {
        return engine.InterfaceEngine->GetObjectValue(Object, Property).ToText();
    }
    // The language radio buttons that are checked.
    Lines Checked() const {
        Lines checked;
        for (const char* button : {"WLanguage_RBENU", "WLanguage_RBDEU"})
            if (SameText(Value(button, "Checked"), "True")) checked.emplace_back(button);
        return checked;
    }
};

TEST_F(ResourcesLanguage, TheFilesOfTheCodeAreAppliedWithTheirPictures) {
    Put("bin/lng/DEU_10.lng", LanguageFile("Spielen", "PlayDeu.png"));
    Put("bin/lng/deu_levels.lng", LanguageFile("Levels"));
    Put("bin/lng/ENU_1.lng", LanguageFile("Play now"));
    Put("bin/lng/PlayDeu.png", PngOf(3, 2, 9));
    engine.Language = "deu";
    engine.ChangeLanguage();
    EXPECT_EQ(engine.Language, "deu");
    EXPECT_EQ(Value("WTitle_BPlay", "Caption"), "Spielen");
    EXPECT_EQ(Value("WTitle_BPlay", "Picture"), "PlayDeu.png");
    EXPECT_EQ(Value("WLoading_Label1", "Caption"), "");
    // The interface pictures were loaded first; the one the file replaces is gone.
    EXPECT_EQ(SizeOf("PlayDeu.png"), "3 x 2");
    EXPECT_EQ(SizeOf("Play.png"), "none");
    EXPECT_EQ(Checked(), (Lines{"WLanguage_RBDEU"}));
    EXPECT_EQ(log.Errors(), Lines{});
}

TEST_F(ResourcesLanguage, NoFileForTheCodeFallsBackToEnu) {
    const struct {
        std::string Code;
        bool EnuFile;
        std::string Caption;
    } cases[] = {
        {"fra", true, "Play now"},
        {"", false, "Play"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root + "bin/lng");
        Put("bin/lng/DEU_10.lng", LanguageFile("Spielen"));
        if (c.EnuFile) Put("bin/lng/Enu_1.LNG", LanguageFile("Play now"));
        engine.Language = c.Code;
        engine.ChangeLanguage();
        EXPECT_EQ(engine.Language, "ENU") << c.Code;
        EXPECT_EQ(Value("WTitle_BPlay", "Caption"), c.Caption) << c.Code;
        EXPECT_EQ(Checked(), (Lines{"WLanguage_RBENU"})) << c.Code;
    }
    EXPECT_EQ(log.Errors(), Lines{});
}

TEST_F(ResourcesLanguage, WithoutTheLanguageFolderNothingHappens) {
    engine.Language = "deu";
    engine.ChangeLanguage();
    EXPECT_EQ(engine.Language, "deu");
    EXPECT_EQ(Value("WLoading_Label1", "Caption"), "Loading");
    EXPECT_EQ(Checked(), Lines{});
    EXPECT_EQ(SurfaceCount(), 0u);
}

TEST_F(ResourcesLanguage, ADamagedLanguageFileOrPictureIsLoggedAndLoadsNothing) {
    // A file beyond the largest text file read: refused before it is read.
    const std::string unreadable = Put("bin/lng/DEU_1.lng", "");
    std::filesystem::resize_file(unreadable, kMaxTextFileBytes + 1);
    // A malformed object entry ends the picture replacement; the captions still apply.
    Put("bin/lng/DEU_2.lng",
        "<ZelModificator><o><p n=\"Name\">WTitle_BPlay</p><p n=\"Caption\">Zwei</p></o>"
        "</ZelModificator><ZelInterface><o><p n=\"Name\">WTitle_BPlay</p><q/>"
        "<p n=\"Picture\">Other.png</p></o></ZelInterface>");
    Put("bin/lng/Other.png", PngOf(1, 1, 1));
    // A damaged replacement picture.
    Put("bin/lng/DEU_3.lng", LanguageFile("Drei", "Broken.png"));
    Put("bin/lng/Broken.png", Half(PngOf(6, 6, 3)));
    engine.Language = "deu";
    engine.ChangeLanguage();
    EXPECT_EQ(SizeOf("Other.png"), "none");
    EXPECT_EQ(SizeOf("Broken.png"), "none");
    EXPECT_EQ(Value("WTitle_BPlay", "Caption"), "Drei");
    const Lines errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "TZelGameEngine.ReLoadSurfaceByModificators(" + root + "bin/lng/DEU_1.lng)");
    EXPECT_EQ(errors[1], "Exception error in [TZelInterfaceEngine.LoadModificator]");
    EXPECT_TRUE(errors[2].starts_with("TZelSurfaceEngine.CreateSurfaceByPNGFromFile(Broken.png,"))
        << errors[2];
    EXPECT_TRUE(errors[2].ends_with(") - Error loading file!")) << errors[2];
    EXPECT_EQ(Checked(), (Lines{"WLanguage_RBDEU"}));
}

TEST(ResourcesLanguageFiles, NamesAreMatchedByCodeAndEnding) {
    const struct {
        const char* Name;
        const char* Code;
        bool Matches;
    } cases[] = {
        {"DEU_10.lng", "deu", true},  {"deu_levels.lng", "deu", false}, {"DEU_LEVELS2.LNG", "DEU", false},
        {"deu.LNG", "DEU", true},     {"deu_10.xml", "deu", false},     {"deu_10.lng", "", false},
        {"enumenu.lng", "ENU", true}, {"fra_1.lng", "deu", false},      {"de.lng", "de", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLanguageFileOf(c.Name, c.Code), c.Matches) << c.Name << " " << c.Code;
}

// ---- Developer dumps

TEST(ResourcesDumps, SizesAreWrittenInGroupsOfThreeDigits) {
    const struct {
        std::int64_t Value;
        const char* Text;
    } cases[] = {
        {0, "0"},
        {6, "6"},
        {999, " 999"},
        {1000, "1 000"},
        {123456, " 123 456"},
        {1234567, "1 234 567"},
        {2880000, "2 880 000"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupedDigits(c.Value), c.Text) << c.Value;
}

TEST_F(ResourcesPictures, TheDumpsListSurfacesAndSoundsInThePerUserFolder) {
    engine.SurfaceEngine->CreateSurface("MemorySurface", 800, 600, "", 0, true, 255);
    engine.SurfaceEngine->CreateSurface("Cursor.png", 10, 20, "Cursor.png", 0, false, 0);
    TFakeClock clock{1000000};
    TZelAudioSilent audio(clock);
    engine.SoundSystem = std::make_unique<TZelSound>(audio);
    TOneMusic click;
    click.Name = "Click.ogg";
    click.Size = 1000;
    engine.SoundSystem->MusicList.push_back(std::move(click));
    TOneMusic title;
    title.Name = "Title.ogg";
    title.Size = 999;
    engine.SoundSystem->MusicList.push_back(std::move(title));

    engine.WriteInfoCurrentSurfacesInLog();
    const std::string rule = std::string(98, '-') + " \r\n";
    EXPECT_EQ(ReadWholeFileText(root + "prefs/CurrentSurfaces.log"),
              " Name                     Size(Height*Width*6)        SourceName\r\n"
              "\r\n"
              "  1   0  MemorySurface                            2 880 000        \r\n"
              "  2   1  Cursor.png                                   1 200        Cursor.png\r\n" +
                  rule + " Total                                     2 881 200 \r\n");
    EXPECT_EQ(ReadWholeFileText(root + "prefs/CurrentMusicAndSounds.log"),
              " Name                     Size\r\n"
              "\r\n"
              "  1  Click.ogg                                    1 000\r\n"
              "  2  Title.ogg                                      999\r\n" +
                  rule + " Total                                        1 999     \r\n");
    EXPECT_FALSE(FileExists(root + "bin/CurrentSurfaces.log"));
    EXPECT_EQ(log.Errors(), Lines{});
    engine.SoundSystem.reset();  // before the audio layer it plays on
}

}  // namespace
}  // namespace zel
