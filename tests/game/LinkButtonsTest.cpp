// The link buttons of "AddLogo.xml": the labels the loading sequence adds to the title from the
// fixture of tests/fixtures/addlogo, their links, a release that opens one, the per-user value
// references, and damaged files. The game runs in the test on the packed installation's data with
// the fixture beside the program; the system is the headless one, which records what it would open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameRuntime.h"
#include "game/shell/ZelLinkButtons.h"
#include "platform/ZelFiles.h"
#include "platform/ZelGameSystem.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessPlatform.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelLabel.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_ADDLOGO_PICTURES_DIR)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TCapturedLogIn;
using testing::TempFolder;
using testing::THeadless;

// Writes a temporary program folder, starts the game's engine on it with a headless platform, runs
// the loading sequence up to the title and then reads the labels, the links and the log. Clicks go
// in through the interface engine's mouse methods, and what they open or refuse ends up in the
// headless system's lists. The folders must be complete before the engine is created, and they
// outlive it. The test of the value references needs no game and calls the resolving function
// directly.
const fs::path kPackedBin = fs::path(ZEL_GAME_INSTALL_PACKED) / "bin";
const fs::path kFixture = fs::path(ZEL_FIXTURES_DIR) / "addlogo";
const fs::path kPictures = ZEL_ADDLOGO_PICTURES_DIR;

// A program folder with the packed installation's data (no splash list: the loading sequence runs
// at once), its game parameters writing every line, and AddLogo (the file's text, none when
// empty) with the generated logos beside it; a per-user folder with the fixture's values.
struct TLinkInstallation {
    // Declared first because the two paths below are made from it; when it goes, the folders go
    // with it. The paths end in a slash, since file names are simply appended to them.
    TempFolder Temp;
    std::string ProgramDir = Temp.Path("bin") + "/";
    std::string PrefDir = Temp.Path("user") + "/";

    explicit TLinkInstallation(const std::string& AddLogo) {
        ForceDirectories(ProgramDir);
        ForceDirectories(PrefDir);
        // The data are linked and not copied, as the tests just read them.
        fs::create_symlink(kPackedBin / "game.zxc", ProgramDir + "game.zxc");
        fs::create_directory_symlink(kPackedBin / "lng", ProgramDir + "lng");
        // The parameters are read and written anew instead of linked: writing through a link would
        // change the packed installation itself.
        std::string params = ReadWholeFileText((kPackedBin / "GameParams.xml").string());
        // 16 is the length of the opening tag, which is put back with the mode as its first child.
        // The tag must be in the file, because replace throws when find has found nothing.
        params.replace(params.find("<GamePlayParams>"), 16,
                       "<GamePlayParams><DetalizationMode>3</DetalizationMode>");
        WriteWholeFile(ProgramDir + "GameParams.xml", params);
        // An empty text means no file at all, which is a different case from a file without items.
        if (!AddLogo.empty()) WriteWholeFile(ProgramDir + "AddLogo.xml", AddLogo);
        for (const char* picture : {"LinkLogo.png", "LinkLogoOn.png", "LinkLogoDown.png"})
            fs::copy_file(kPictures / picture, ProgramDir + picture);
        fs::copy_file(kFixture / "UserValues.txt", PrefDir + std::string(kUserValuesFile));
    }
};

// The game started on the installation, its loading sequence run up to the title.
struct TLinkGame {
    // The order of the members matters: the engine is created from the log's runtime, the headless
    // platform and the folders, so these three come before it. They are destroyed in reverse
    // order, the folders last.
    TLinkInstallation Install;
    THeadless Headless;
    TCapturedLogIn<TZelGameRuntime> Log;
    // A reference to what the runtime has created.
    TZelGameEngine& Engine;

    explicit TLinkGame(const std::string& AddLogo)
        : Install(AddLogo),
          Engine(Log.Runtime().CreateEngine(Headless.Platform(), {Install.ProgramDir, Install.PrefDir, ""})) {
        ForgetCallsToComeHints();
        std::string error;
        // Expectations are used in this constructor because the asserting macros return from the
        // function, which a constructor does not allow.
        EXPECT_TRUE(Headless.Window.Create("Quenlow", 800, 600, error)) << error;
        // A fixed seed makes the runs repeatable.
        Engine.RandomSeed = 1;
        Engine.FormCreate();
        // A failed creation would end the engine here, and running the game after that would tell
        // nothing about the labels.
        EXPECT_FALSE(Engine.Ended);
        Engine.RunGame();
    }
    // Null when there is no such object or when it is not a label, so callers check before they
    // use it.
    TZelLabel* Label(const std::string& Name) {
        return dynamic_cast<TZelLabel*>(Engine.InterfaceEngine->GetObjectByName(Name));
    }
    // A press and release of the left button at the centre of the label, through the interface.
    void Click(const TZelLabel& Label) {
        // The position is asked for on the screen, as the mouse methods expect, and not within the
        // form. A label of 64 x 32 at (20, 520) is clicked at (52, 536).
        const TPoint at = Label.GetScreenPosition();
        const std::int32_t x = at.X + Label.Width / 2;
        const std::int32_t y = at.Y + Label.Height / 2;
        // The same order as with a real mouse; the link opens on the release, so the press alone
        // is not enough.
        Engine.InterfaceEngine->MouseMove(nullptr, 0, x, y);
        Engine.InterfaceEngine->MouseDown(nullptr, mbLeft, 0, x, y);
        Engine.InterfaceEngine->MouseUp(nullptr, mbLeft, 0, x, y);
    }
    std::vector<std::string> AddLogoLabels() const {
        std::vector<std::string> names;
        // Picks the labels by the start of their names and keeps the order in which the engine
        // holds its objects.
        for (const auto& object : Engine.InterfaceEngine->Objects())
            if (object->Name().rfind("AddLogo", 0) == 0) names.push_back(object->Name());
        return names;
    }
};

std::string FixtureFile() { return ReadWholeFileText((kFixture / "AddLogo.xml").string()); }

bool Contains(const std::vector<std::string>& Lines, const std::string& Line) {
    return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

TEST(LinkButtons, TheFixtureBuildsFourLabelsOnTheTitleWithTheirLinks) {
    TLinkGame game(FixtureFile());
    // The message is put together only on a failure, so front is not called on an empty list.
    EXPECT_TRUE(game.Log.Errors().empty()) << game.Log.Errors().front();
    // The number in a name is the item's place in the file. Item 1 gives no label, and the others
    // keep their numbers instead of closing the gap.
    EXPECT_EQ(game.AddLogoLabels(),
              (std::vector<std::string>{"AddLogo0", "AddLogo2", "AddLogo3", "AddLogo4"}));
    // There is an entry for item 1 too, an empty one, so that a label's number finds its link:
    // AddLogo3 belongs to entry 3. Leaving the entry out would shift the links of the labels after
    // it.
    EXPECT_EQ(game.Engine.Game->Shell.LogoUrls,
              (std::vector<std::string>{"https://example.invalid/zero", "", "https://example.invalid/two",
                                        "https://example.invalid/shop", "file:///secret.txt"}));

    // The labels are children of the title, after its own.
    auto* title = dynamic_cast<TZelForm*>(game.Engine.InterfaceEngine->GetObjectByName("WTitle"));
    ASSERT_NE(title, nullptr);
    ASSERT_GE(title->Children.size(), 4u);
    // The new labels are appended, so the last item of the file is the title's last child.
    EXPECT_EQ(title->Children.back()->Name(), "AddLogo4");

    // The picture: the surface's name is the text in lower case, its file the name as written,
    // found beside the program without regard to case; the label takes the picture's size.
    TZelLabel* logo = game.Label("AddLogo0");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Picture, "linklogo.png");
    EXPECT_EQ(logo->MouseOverPicture, "LinkLogoOn.png");
    EXPECT_EQ(logo->MouseDownPicture, "LinkLogoDown.png");
    EXPECT_EQ(logo->Width, 64);
    EXPECT_EQ(logo->Height, 32);
    EXPECT_EQ(logo->Left, 20);
    EXPECT_EQ(logo->Top, 520);
    EXPECT_EQ(logo->Alpha, 255);
    EXPECT_EQ(logo->PictureAlpha, 255);
    EXPECT_TRUE(logo->Visible);
    EXPECT_EQ(logo->Color, 16777215);
    EXPECT_EQ(logo->MouseOverColor, 65535);
    // The release is bound by a line of script that names a method of the game, not by a function
    // pointer.
    EXPECT_EQ(logo->OnMouseUp, "ExecMethod Method=\"AddLogoMouseUp\";");
    // Surfaces are found by their exact name, so the lower-case form is there and the spelling
    // with another case is not.
    EXPECT_NE(game.Engine.SurfaceEngine->FindSurface("linklogo.png"), nullptr);
    EXPECT_EQ(game.Engine.SurfaceEngine->FindSurface("LinkLogo.PNG"), nullptr);
    const std::vector<std::string> hints = game.Log.Hints();
    // The surface and the file differ in case for the normal picture, while the one for the
    // pointer above the label keeps its spelling in both.
    EXPECT_TRUE(Contains(hints, "TZelSurfaceEngine.CreateSurfaceByPNGFromFile(linklogo.png," +
                                    game.Install.ProgramDir + "LinkLogo.png) - Done"));
    EXPECT_TRUE(Contains(hints, "TZelSurfaceEngine.CreateSurfaceByPNGFromFile(LinkLogoOn.png," +
                                    game.Install.ProgramDir + "LinkLogoOn.png) - Done"));

    // A caption alone: as wide as its text in the labels' font and as high as the font.
    TZelLabel* two = game.Label("AddLogo2");
    ASSERT_NE(two, nullptr);
    const TZelFont* font = game.Engine.FontEngine->GetFontByName("ZelUnicode");
    ASSERT_NE(font, nullptr);
    // Without this a font that failed to load could make the comparison of the heights pass with
    // zero on both sides.
    EXPECT_GT(font->Height, 0);
    EXPECT_EQ(two->FontName, "ZelUnicode");
    // Measured with the engine's own font instead of a fixed number, so the test holds when the
    // font's widths change.
    EXPECT_EQ(two->Width, font->GetTextWidth(u"Example two"));
    EXPECT_EQ(two->Height, font->Height);
    EXPECT_EQ(two->Picture, "");
    EXPECT_EQ(two->GetCaption(), "Example two");
}

TEST(LinkButtons, AReleaseOpensTheLinkOfItsOwnItem) {
    TLinkGame game(FixtureFile());
    // Input goes to the top window, so the title has to be there or the clicks would not reach its
    // labels.
    ASSERT_EQ(game.Engine.InterfaceEngine->TopModal()->Name(), "WTitle");
    TZelLabel* two = game.Label("AddLogo2");
    TZelLabel* shop = game.Label("AddLogo3");
    TZelLabel* secret = game.Label("AddLogo4");
    ASSERT_TRUE(two && shop && secret);
    game.Click(*two);
    EXPECT_EQ(game.Headless.System.OpenedUrls, (std::vector<std::string>{"https://example.invalid/two"}));
    game.Click(*shop);
    game.Click(*secret);
    // The third click adds nothing here: its link names a local file, which the system puts into
    // the refused list instead.
    EXPECT_EQ(game.Headless.System.OpenedUrls,
              (std::vector<std::string>{"https://example.invalid/two", "https://example.invalid/shop"}));
    EXPECT_EQ(game.Headless.System.RefusedUrls, (std::vector<std::string>{"file:///secret.txt"}));
    // A refusal is logged as a warning that names the link, and the list of errors stays empty.
    EXPECT_TRUE(Contains(game.Log.Warnings(), "TZelGameEngine.OpenUrl - refused (file:///secret.txt)"));
    EXPECT_TRUE(game.Log.Errors().empty());
}

TEST(LinkButtons, WithoutTheFileNothingIsBuiltAndNothingLogged) {
    TLinkGame game("");
    EXPECT_TRUE(game.AddLogoLabels().empty());
    EXPECT_TRUE(game.Engine.Game->Shell.LogoUrls.empty());
    // A missing file is a normal case, so the log must not even mention the step that would read
    // it.
    for (const std::string& line : game.Log.Lines())
        EXPECT_EQ(line.find("LoadAdditionalButtons"), std::string::npos) << line;
    EXPECT_TRUE(game.Log.Errors().empty());
}

// Damaged files: the logged lines or nothing, no label, the title shown, no other error.
TEST(LinkButtons, DamagedFilesBuildNothingAndTheTitleComesUp) {
    // Many well-formed items whose parent does not exist. Their links are still stored, 10000
    // entries, but no label is built and nothing is logged for them.
    std::string manyItems = "<Logos>";
    for (int i = 0; i < 10000; ++i)
        manyItems +=
            "<Logo><Position x=\"1\" y=\"2\"/><Parent>WNoSuchForm</Parent><URL>https://example.invalid/"
            "x</URL></Logo>";
    manyItems += "</Logos>";
    struct TCase {
        const char* Label;
        std::string File;
        // The expected number of stored links, which can be above zero though no label was made.
        std::size_t Urls;
        // Just the warnings about the link file, without the folder in front; the errors below are
        // compared as a whole, so one from elsewhere fails the case.
        std::vector<std::string> Warnings;
        std::vector<std::string> Errors;
    };
    const std::string noTags = "XML file does not has tags!";
    const std::vector<TCase> cases{
        {"not XML",
         "this is not a document {{{",
         0,
         {"AddLogo.xml" + noTags},
         {"TZelGameEngine.LoadAdditionalButtons!"}},
        {"a root without children", "<Logos></Logos>", 0, {}, {}},
        {"10 000 items naming a missing parent", manyItems, 10000, {}, {}},
    };
    for (const TCase& c : cases) {
        TLinkGame game(c.File);
        EXPECT_TRUE(game.AddLogoLabels().empty()) << c.Label;
        EXPECT_EQ(game.Engine.Game->Shell.LogoUrls.size(), c.Urls) << c.Label;
        std::vector<std::string> warnings;
        // A copy, because the folder is cut off it below.
        for (std::string line : game.Log.Warnings()) {
            // The warning names the file by its full path.
            const std::size_t at = line.find(game.Install.ProgramDir);
            // The temporary folder differs from run to run, so it is removed to leave a text that
            // can be compared. A path further inside the line is left alone.
            if (at == 0) line.erase(0, game.Install.ProgramDir.size());
            if (line.find("AddLogo") != std::string::npos) warnings.push_back(line);
        }
        EXPECT_EQ(warnings, c.Warnings) << c.Label;
        EXPECT_EQ(game.Log.Errors(), c.Errors) << c.Label;
        // Damaged data must not stop the loading sequence, so the title still has to come up as
        // the top window.
        ASSERT_NE(game.Engine.InterfaceEngine->TopModal(), nullptr) << c.Label;
        EXPECT_EQ(game.Engine.InterfaceEngine->TopModal()->Name(), "WTitle") << c.Label;
        EXPECT_TRUE(Contains(game.Log.Hints(), "Run")) << c.Label;
    }
}

TEST(LinkButtons, TheWindowLogsWhatTheSystemRefusesOrCannotStart) {
    TLinkGame game("");
    // The line break makes the address unacceptable. The system's list keeps the raw text, while
    // the log writes the break as \x0A so that the entry stays on one line.
    game.Engine.OpenUrl("https://example.invalid/a\nb");
    game.Engine.OpenUrl("");
    EXPECT_EQ(game.Headless.System.RefusedUrls,
              (std::vector<std::string>{"https://example.invalid/a\nb", ""}));
    // The desktop's system with no "xdg-open" in PATH.
    TempFolder empty;
    // Kept to be put back below, since the search path belongs to the whole test process and later
    // tests would otherwise run with the empty folder.
    std::string oldPath;
    if (const char* old = std::getenv("PATH")) oldPath = old;
    ::setenv("PATH", empty.Dir().string().c_str(), 1);
    TDesktopGameSystem desktop;
    // The engine holds a plain pointer, so the headless system has to be put back before this
    // local object is destroyed.
    game.Engine.Platform.System = &desktop;
    // This address is acceptable, so it gets past the refusal and fails at starting the program,
    // which has its own warning.
    game.Engine.OpenUrl("https://example.invalid/");
    game.Engine.Platform.System = &game.Headless.System;
    ::setenv("PATH", oldPath.c_str(), 1);
    std::vector<std::string> warnings;
    for (const std::string& line : game.Log.Warnings())
        if (line.rfind("TZelGameEngine.OpenUrl", 0) == 0) warnings.push_back(line);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"TZelGameEngine.OpenUrl - refused (https://example.invalid/a\\x0Ab)",
                                        "TZelGameEngine.OpenUrl - refused ()",
                                        "TZelGameEngine.OpenUrl - xdg-open not started"}));
    EXPECT_TRUE(game.Log.Errors().empty());
}

TEST(LinkButtons, AReferenceNamesAValueOfTheProductsKey) {
    // The two long values lie on both sides of the length limit: 254 bytes come back whole, 300
    // give an empty link instead of a shortened one.
    const TUserValues values{{"ShopLink", "https://example.invalid/shop"},
                             {"X", "https://example.invalid/x"},
                             {"Long", std::string(300, 'a')},
                             {"Fits", std::string(254, 'b')}};
    const std::string key = "Software\\Zelmora\\Quenlow";
    struct TCase {
        const char* Label;
        const char* Reference;
        std::string Link;
    };
    // A reference has a backslash and a dot somewhere after it; text lacking either comes back
    // unchanged. The first such dot parts the key from the value's name, so Zel.mora ends the key
    // at Zel, which matches nothing. Keys are compared without regard to case and with slashes
    // taken as backslashes, but the value's name has to match exactly.
    const std::vector<TCase> cases{
        {"the product's key", "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow.ShopLink",
         "https://example.invalid/shop"},
        {"the key in another case, with slashes", "HKEY_CURRENT_USER\\software/ZELMORA/quenlow.X",
         "https://example.invalid/x"},
        {"a dot in the key cuts it: another key", "HKEY_CURRENT_USER\\Software\\Zel.mora\\Quenlow.X", ""},
        {"another key", "HKEY_CURRENT_USER\\Software\\Other\\Quenlow.X", ""},
        {"a missing value", "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow.Missing", ""},
        {"the value's name is case-sensitive", "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow.shoplink", ""},
        {"a value of 300 bytes", "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow.Long", ""},
        {"a value of 254 bytes", "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow.Fits", std::string(254, 'b')},
        {"no backslash", "https://example.invalid/plain", "https://example.invalid/plain"},
        {"no dot after the backslash", "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow",
         "HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow"},
    };
    // The key is passed without the root that the references begin with. A key or a value that is
    // not found gives an empty link, not the reference's own text.
    for (const TCase& c : cases)
        EXPECT_EQ(ResolveLinkReference(c.Reference, key, &values), c.Link) << c.Label;
    // Without a values file every reference with a key is empty.
    EXPECT_EQ(ResolveLinkReference("HKEY_CURRENT_USER\\Software\\Zelmora\\Quenlow.ShopLink", key, nullptr),
              "");
}

}  // namespace
}  // namespace zel

#endif
