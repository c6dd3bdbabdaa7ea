// The mini-game file of our own content in both built installations: the milliner's room loaded by
// the game window's host with its real surfaces, and saved back by the editor's writer into a copy
// of the installation. Beside them, the rules our scenes keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/ZelParser.h"
#include "core/ZelText.h"
#include "game/play/Game.h"
#include "game/play/GameEpisode.h"
#include "game/play/progress/MiniGameFile.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameRuntime.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessPlatform.h"
#include "tests/game/LooseCopy.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_CONTENT_SOURCE_DIR)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TCapturedLogIn;
using testing::TempFolder;
using testing::THeadless;

constexpr char kLady[] = "01_Lady.xml";

// A copy of a built installation that the writer may write into: the packed one's program folder
// made of links, the loose one's levels folder copied. Its game window is started and has loaded.
struct TInstalledCopy {
    TempFolder Temp;
    THeadless Headless;
    TCapturedLogIn<TZelGameRuntime> Log;
    TZelGameEngine* Engine = nullptr;

    explicit TInstalledCopy(const fs::path& Root) {
        const fs::path copy = Temp.Path("install");
        if (fs::exists(Root / "GameFolder")) {
            testing::CopyLooseInstallation(Root, copy, "XMLS_Levels");
        } else {
            fs::create_directories(copy / "bin");
            for (const auto& entry : fs::directory_iterator(Root / "bin"))
                fs::create_symlink(entry.path(), copy / "bin" / entry.path().filename());
        }
        Engine = &Log.Runtime().CreateEngine(Headless.Platform(),
                                             {(copy / "bin").string() + "/", Temp.Path("user") + "/", ""});
        std::string error;
        EXPECT_TRUE(Headless.Window.Create("Quenlow", 800, 600, error)) << error;
        Engine->RandomSeed = 1;
        Engine->FormCreate();
        Engine->RunGame();
        Engine->RunGameAfterSplash();
    }
    ~TInstalledCopy() { Engine->FormDestroy(); }
    TInstalledCopy(const TInstalledCopy&) = delete;
    TInstalledCopy& operator=(const TInstalledCopy&) = delete;

    std::string Folder() const { return Engine->ProgramFolder + kLevelsFolder; }
    std::string SavedPath() const { return ResolveGamePath(Folder() + kLady); }
    TSize Surface(const std::string& Name) const {
        const TZelSurface* surface = Engine->SurfaceEngine->FindSurface(Name);
        return surface ? TSize{surface->Width, surface->Height} : TSize{};
    }
};

TEST(MiniGameFileInstalled, TheMillinersRoomLoadsWhole) {
    for (const char* root : {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE}) {
        SCOPED_TRACE(root);
        TInstalledCopy game(root);
        ASSERT_EQ(game.Log.Errors(), std::vector<std::string>{}) << "while starting";
        LoadMiniGame(game.Engine->Play(), kLady, game.Folder());
        EXPECT_EQ(game.Log.Errors(), std::vector<std::string>{});
        const TMiniGame& m = game.Engine->Game->Progress.MiniGame;
        ASSERT_EQ(m.Pictures.size(), 11u);
        EXPECT_EQ(m.Goals.size(), 3u);
        EXPECT_EQ(m.Events.size(), 3u);
        EXPECT_EQ(m.Scripts.size(), 6u);
        EXPECT_EQ(m.GraphPoints.size(), 2u);
        EXPECT_EQ(game.Surface("MG01_Back.jpg"), (TSize{800, 635}));
        // Hat2 turned by 30 at 100 %: 60 + 10; Hat3 at 25 %: 90 / 4 = 22.5 goes to 22, + 10.
        EXPECT_EQ(game.Surface("MG_2_MG01_Hat2.png"), (TSize{70, 70}));
        EXPECT_EQ(game.Surface("MG_3_MG01_Hat3.png"), (TSize{32, 32}));
        EXPECT_EQ(m.Pictures[2].Rect, (TRect{520, 330, 590, 400}));
        EXPECT_EQ(m.Pictures[3].Rect, (TRect{380, 480, 412, 512}));
        EXPECT_EQ(m.Pictures[5].ID, "Vase");
        EXPECT_EQ(m.Pictures[5].GetItemIndex, 4);
        EXPECT_EQ(m.Pictures[7].ID, "Chest");
        EXPECT_EQ(m.Pictures[7].GetItemIndex, 6);
        // The glows: 60 × 40 and 48 × 48, each 32 larger.
        EXPECT_EQ(game.Surface("MG01_Hat1.pngFrame5"), (TSize{92, 72}));
        EXPECT_EQ(game.Surface("MG01_IconKey.pngFrame5"), (TSize{80, 80}));
        EXPECT_EQ(game.Engine->Game->Run.Level.LevelTime, 60);
        EXPECT_EQ(m.Pictures[10].ID, "Curtain");
        EXPECT_EQ(m.Pictures[10].A, 1);
        EXPECT_GE(m.Goals[1].CaptionIndex, 0);
        EXPECT_GE(m.Pers.at(0).TypeIndex, 0);
    }
}

// Each picture tag of a mini-game document as its other attributes in order, then the four the
// editor owns with their values (the file's defaults when absent), then whether those four close
// the tag in the writer's order; the graph's texts last.
std::vector<std::string> Described(const std::string& Path) {
    TZelParser document;
    document.LoadFromFile(Path);
    std::vector<std::string> lines;
    const TZelXMLTag* start = document.FirstElement()->FindTag("Start");
    const TZelXMLTag* pictures = start->FindTag("Pictures");
    const std::vector<std::string> owned{"Angle", "Pos", "Scale", "A"};
    for (int i = 0; i < pictures->TagCount(); ++i) {
        const TZelXMLTag& tag = *pictures->GetTag(i);
        std::string line, tail;
        for (int a = 0; a < tag.AttributeCount(); ++a) {
            const TZelParserAttribute& attribute = *tag.GetAttribute(a);
            const bool mine = std::find(owned.begin(), owned.end(), attribute.Name()) != owned.end();
            if (mine)
                tail += attribute.Name() + " ";
            else
                line += attribute.Name() + "=" + attribute.Value() + " ";
        }
        line += "|";
        for (const std::string& name : owned) {
            const TZelParserAttribute* attribute = tag.FindAttribute(name);
            line += " " + name + "=" + (attribute ? attribute->Value() : name == "Pos" ? "0,0" : "0");
        }
        lines.push_back(line + (tail == "Angle Pos Scale A " ? " last" : ""));
    }
    for (const char* child : {"Points", "Lines"})
        lines.push_back(start->FindTag("Graph")->FindTag(child)->Value());
    return lines;
}

TEST(MiniGameFileInstalled, TheEditorsWriterChangesOnlyWhatItOwnsAndWritesWhole) {
    const std::string source = std::string(ZEL_CONTENT_SOURCE_DIR) + "/game/Data/XMLS_Levels/" + kLady;
    for (const char* root : {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE}) {
        SCOPED_TRACE(root);
        TInstalledCopy game(root);
        LoadMiniGame(game.Engine->Play(), kLady, game.Folder());
        TMiniGame& m = game.Engine->Game->Progress.MiniGame;
        m.Pictures[1].Pos.X += 10;
        m.Pictures[1].Scale = 150;
        m.Pictures[1].A = 1;
        SaveMiniGame(game.Engine->Play(), kLady, game.Folder());
        EXPECT_EQ(game.Log.Errors(), std::vector<std::string>{});
        // The packed installation read its archive and wrote the loose folder, made for it.
        ASSERT_TRUE(FileExists(game.SavedPath()));
        std::vector<std::string> expected = Described(source);
        const std::vector<std::string> saved = Described(game.SavedPath());
        ASSERT_EQ(saved.size(), expected.size());
        // Every picture's four attributes now close its tag; Hat1 carries its new values.
        for (std::size_t i = 0; i < 11; ++i)
            if (!expected[i].ends_with(" last")) expected[i] += " last";
        expected[1] =
            "ID=Hat1 FileName=MG01_Hat1.png Visible=True Enabled=True Type=Click GoalID=G1 Variable=Hats "
            "Value=-1 UnVisibleOnClick=True Frame=MG01_Hat1.png LightIfOverPicture=True | Angle=0 "
            "Pos=130,200 "
            "Scale=150 A=1 last";
        EXPECT_EQ(saved, expected);
        const std::string written = ReadWholeFileText(game.SavedPath());
        // A write stopped before its rename leaves the file as it was.
        m.Pictures[1].Pos.X += 10;
        game.Engine->Host.BeforeRename = [] { throw EZelError("stopped"); };
        SaveMiniGame(game.Engine->Play(), kLady, game.Folder());
        game.Engine->Host.BeforeRename = nullptr;
        EXPECT_EQ(ReadWholeFileText(game.SavedPath()), written);
        EXPECT_EQ(game.Log.Errors().size(), 1u);
        // The loose installation reads the file it wrote; the packed one the same, from the disk.
        LoadMiniGame(game.Engine->Play(), kLady, game.Folder());
        EXPECT_EQ(m.Pictures[1].Pos, (TPoint{130, 200}));
        EXPECT_EQ(m.Pictures[1].Scale, 150);
    }
}

// ---- The rules our scenes keep, read from the source tree ------------------------------------------

std::vector<std::string> MiniGameFiles() {
    std::vector<std::string> files;
    const std::string folder = std::string(ZEL_CONTENT_SOURCE_DIR) + "/game/Data/XMLS_Levels/";
    for (const TFolderEntry& entry : ListFolder(folder))
        if (entry.Kind == TEntryKind::File && !AsciiLowerCase(entry.Name).starts_with("scene"))
            files.push_back(folder + entry.Name);
    return files;
}

bool PlainName(const std::string& Name) {
    return !Name.empty() && std::all_of(Name.begin(), Name.end(), [](char C) {
        return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
    });
}

std::string Attribute(const TZelXMLTag& Tag, const char* Name) {
    const TZelParserAttribute* a = Tag.FindAttribute(Name);
    return a ? a->Value() : std::string();
}

TEST(MiniGameFileContent, OurScenesKeepTheRulesThePlayNeeds) {
    // What the play looks for by itself in its tutorial scene: a script and two pictures.
    const std::set<std::string> tutorial{"MatchComplete", "i_herb3.png", "p_match.png"};
    const std::vector<std::string> files = MiniGameFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        TZelParser document;
        document.LoadFromFile(path);
        ASSERT_TRUE(document.LoadedWhole());
        const TZelXMLTag* start = document.FirstElement()->FindTag("Start");
        ASSERT_NE(start, nullptr);
        const TZelXMLTag& pictures = *start->FindTag("Pictures");
        std::set<std::string> goals, seen;
        if (const TZelXMLTag* list = start->FindTag("Goals"))
            for (int i = 0; i < list->TagCount(); ++i) goals.insert(Attribute(*list->GetTag(i), "ID"));
        for (int i = 0; i < pictures.TagCount(); ++i) {
            const TZelXMLTag& p = *pictures.GetTag(i);
            const std::string id = Attribute(p, "ID"), type = Attribute(p, "Type");
            EXPECT_TRUE(PlainName(id)) << id;
            EXPECT_FALSE(tutorial.count(id) || tutorial.count(Attribute(p, "FileName"))) << id;
            if (type == "Click" || type == "Move") {
                const std::string goal = p.FindAttribute("GoalID") ? Attribute(p, "GoalID") : id;
                EXPECT_TRUE(goals.count(goal)) << id << " counts for no goal";
            }
            if (type == "GetItem") {
                EXPECT_TRUE(seen.count(Attribute(p, "GetItemPict"))) << id << " accepts a later picture";
            }
            EXPECT_FALSE(p.FindAttribute("Angle") && !p.FindAttribute("Scale")) << id << " turned to nothing";
            seen.insert(id);
        }
        // An event fires every tick while its variable holds the value: its script moves it off.
        const TZelXMLTag& events = *start->FindTag("Events");
        const TZelXMLTag* scripts = document.FirstElement()->FindTag("Scripts");
        for (int i = 0; i < events.TagCount(); ++i) {
            const TZelXMLTag& e = *events.GetTag(i);
            const std::string variable = Attribute(e, "VariableName");
            const std::string name = e.FindAttribute("Script") ? Attribute(e, "Script") : variable;
            EXPECT_TRUE(PlainName(name));
            EXPECT_FALSE(tutorial.count(name)) << name;
            bool moved = false;
            for (int s = 0; scripts && s < scripts->TagCount(); ++s) {
                const TZelXMLTag& script = *scripts->GetTag(s);
                if (Attribute(script, "Name") != name) continue;
                for (int c = 0; c < script.TagCount(); ++c) {
                    const TZelXMLTag& command = *script.GetTag(c);
                    if (command.Name() != "ChangeVariable" || Attribute(command, "Variable") != variable)
                        continue;
                    const std::int32_t set =
                        StrToInt(command.FindAttribute("SetValue") ? Attribute(command, "SetValue") : "0");
                    const std::int32_t add =
                        StrToInt(command.FindAttribute("Value") ? Attribute(command, "Value") : "0");
                    const std::int32_t value = StrToInt(Attribute(e, "Value"));
                    moved = moved || (set != 0 ? set : value) + add != value;
                }
            }
            EXPECT_TRUE(moved) << name << " leaves " << variable << " at its event's value";
        }
    }
}

}  // namespace
}  // namespace zel

#endif
