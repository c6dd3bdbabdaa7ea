// The mini-game file on the recording host: the pictures' surfaces, rectangles and links, the
// goals' checks, the sections a file may leave out, the failure lines, and the editor's writer.
#include "game/play/progress/MiniGameFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZelParser.h"
#include "game/play/Game.h"
#include "game/play/GameEpisode.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FakeGameHost.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TFakeGameHost;

// One name serves as the key of the loose file and of the archive entry, as the argument of load
// and save, and inside the expected failure lines. Several of those lines spell it out as a
// literal, so a new name has to be changed there too.
constexpr char kName[] = "Test.xml";

// A scene's parts, each replaceable by a test.
struct TSceneText {
    // The time of 90 is expected to give a level clock of 60, two thirds of it.
    std::string Params = R"(<Params BackGround="Back.jpg" Time="90" Music="m.wav"/>)";
    std::string Effects = R"(<Effects><E FileName="efDust.xml" Pos="4,5" Time="7"/></Effects>)";
    std::string Variables = R"(<Variables><V Name="Rings" Value="2"/><V Name="Lock" Value="1"/></Variables>)";
    // Order matters here: Key stands at index 2, before Chest, whose GetItemPict names it. Box
    // gives no Type, GoalID, Variable or alpha, so it shows what the reader fills in. Ring is the
    // one picture that is both turned and scaled.
    std::string Pictures =
        R"(<Pictures>)"
        R"(<P ID="Box" FileName="Box.png" Pos="10,20" Visible="True" Frame="Box.png"/>)"
        R"(<P ID="Ring" FileName="Ring.png" Pos="100,200" Type="Click" GoalID="G1" Variable="Rings" Angle="30" Scale="100"/>)"
        R"(<P ID="Key" FileName="Key.png" Pos="1,2" Rect="0,0,5,5" Type="Move" GoalID="G2"/>)"
        R"(<P ID="Chest" FileName="Box.png" Type="GetItem" GetItemPict="Key" Variable="Lock" PictureAlpha="90"/>)"
        R"(</Pictures>)";
    // G1 gives no ShiftPicture and G2 no Caption, so that the pair covers both the read value and
    // the value used without the attribute.
    std::string Goals =
        R"(<Goals><G ID="G1" Type="Collect" Variable="Rings" Picture="Icon.png" Caption="LCap"/>)"
        R"(<G ID="G2" Type="Move" Variable="Lock" Picture="Icon.png" MoveItemPicture="Key" ShiftPicture="3,4"/></Goals>)";
    std::string ActionRects = R"(<ActionRects><R Rect="1,2,3,4" Script="S" Visible="1"/></ActionRects>)";
    // The first event has no Script on purpose: the reader then takes the variable's name,
    // "Rings", as the script's.
    std::string Events =
        R"(<Events><E VariableName="Rings" Value="0"/><E VariableName="Lock" Value="0" Script="Open" RunScriptDelay="500"/></Events>)";
    std::string Pers =
        R"(<Pers><P pType="Tomas" ID="W" Pos="1" Visible="True" EnabledIfSelectPers="X"/></Pers>)";
    // A line holds the indices of its two points, so (0,1) joins the first point to the second.
    std::string Graph = R"(<Graph><Points>(60,500) (140,500)</Points><Lines>(0,1)</Lines></Graph>)";
    // Wait is the command the reader does not know. RunEffect carries a Pos and the others none,
    // which lets a test tell a given position from a missing one.
    std::string Scripts =
        R"(<Scripts><S Name="START"><RunEffect EffTemplate="ef.xml" Pos="3,4" ShiftPos="PictureCenter"/>)"
        R"(<Wait PictureID="Box"/><ChangeColor PictureID="Box" Value="65535" SetValue="80"/></S>)"
        R"(<S Name="Open"><MiniGameComplete Time="1000"/></S></Scripts>)";

    // A part set to the empty string leaves its section out altogether, which is how tests drop
    // one. Scripts go after the closing Start tag, as its sibling, so a load that ends inside
    // Start never gets to them.
    std::string Text() const {
        return "<MiniGame><Start>" + Params + Effects + Variables + Pictures + Goals + ActionRects + Events +
               Pers + Graph + "</Start>" + Scripts + "</MiniGame>";
    }
};

// Each test gets a fresh host, game and log, but loads within one test share them: nothing here
// resets the model between two loads, so whatever a second load keeps or clears is the loader's
// own doing.
class MiniGameFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The host has no real pictures; these sizes are what the expected rectangles, glow frames
        // and turned squares are computed from.
        host.PictureFiles = {{"Back.jpg", {800, 635}}, {"Box.png", {100, 50}}, {"Ring.png", {60, 40}},
                             {"Key.png", {40, 20}},    {"Icon.png", {48, 48}}, {"Big.png", {90, 40}}};
        // Indexing alone creates the widget's entry; no property is needed for the goal's caption
        // to be found.
        host.WidgetProperties["LCap"];
        host.WidgetProperties["LOther"];
        // Tomas is put at index 1, not 0, so that a found type cannot be mistaken for a zeroed
        // field.
        game.Catalogue.PersonTypes.resize(2);
        game.Catalogue.PersonTypes[1].ID = "Tomas";
    }
    TPlay Play() { return TPlay{game, host}; }
    // Puts the text on the disk under the one test name, replacing what an earlier load or save
    // left there, and then reads it through the real loader.
    void Load(const std::string& Text) {
        host.DiskFiles[kName] = Text;
        LoadMiniGame(Play(), kName, kLevelsFolder);
    }
    // Matches a whole recorded line exactly and says nothing of order. The calls pile up through
    // the test unless it clears them.
    bool Called(const std::string& Call) const {
        return std::find(host.Calls.begin(), host.Calls.end(), Call) != host.Calls.end();
    }
    // The error lines since the last call; a hint between two loads keeps a repeated line apart.
    std::vector<std::string> NewErrors() {
        const std::vector<std::string> errors = log.Errors();
        // The slice starts at the number of errors already handed out, which works because the
        // captured list only grows during a test.
        std::vector<std::string> since(errors.begin() + static_cast<std::ptrdiff_t>(seen), errors.end());
        seen = errors.size();
        LogHint("next case");
        return since;
    }
    // The line expected when a load breaks off over a missing section or a bad value. A file that
    // is not found or is cut short has its own wording, and the writer's line names SaveMiniGame,
    // so those are spelled out where they are checked.
    std::string GenericLine() const {
        return std::string("TGame.LoadMiniGame (") + kName + ", ../GameFolder/Data/XMLS_Levels/)";
    }

    // Declared first, so the capture is in place before the host and the game are built and lasts
    // until both are gone.
    TCapturedLogIn<TZelUIRuntime> log;
    TFakeGameHost host;
    TGame game;
    // Bound to the model inside the game, so it shows each load's result without being fetched
    // again. It has to stay declared after the game, since members are initialised in order of
    // declaration.
    TMiniGame& m = game.Progress.MiniGame;
    // How many errors NewErrors has handed out. Reading the log directly does not move it, so a
    // test that mixes both calls NewErrors once to drop the lines it has already checked.
    std::size_t seen = 0;
};

// Reads the full scene once and checks each section: values taken from the text, values filled in
// where an attribute is missing, and the indices that link pictures, goals and person types to
// each other.
TEST_F(MiniGameFile, TheWholeSceneIsReadWithItsSurfacesAndLinks) {
    Load(TSceneText().Text());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(m.BackGround, "Back.jpg");
    EXPECT_TRUE(host.Surfaces.count("Back.jpg"));
    EXPECT_EQ(m.Music, "m.wav");
    EXPECT_EQ(game.Run.Level.LevelTime, 60);
    ASSERT_EQ(m.Effects.size(), 1u);
    EXPECT_EQ(m.Effects[0].FileName, "efDust.xml");
    EXPECT_EQ(m.Effects[0].X, 4);
    EXPECT_EQ(m.Effects[0].Time, 7);
    ASSERT_EQ(m.Variables.size(), 2u);
    EXPECT_EQ(m.Variables[0].StartValue, 2);
    ASSERT_EQ(m.Pictures.size(), 4u);
    const TMiniGamePicture& box = m.Pictures[0];
    EXPECT_EQ(box.Surface, "Box.png");
    // The corner comes from Pos and the far side from the file's size: 10 + 100 = 110 and 20 + 50
    // = 70.
    EXPECT_EQ(box.Rect, (TRect{10, 20, 110, 70}));
    EXPECT_EQ(box.Visible, 1);
    EXPECT_EQ(box.PictureAlpha, 255);
    // Without the attributes, the picture's own ID stands in for both the variable and the goal.
    // No goal is called "Box", so the index stays -1, and for a picture without a type that is no
    // error.
    EXPECT_EQ(box.Variable, "Box");
    EXPECT_EQ(box.GoalID, "Box");
    EXPECT_EQ(box.GoalIndex, -1);
    // The glow: the frame's surface 32 larger each way, red, radius 5, ramp 0/50/255, cap 255.
    EXPECT_EQ(box.FrameSize, (TSize{132, 82}));
    EXPECT_EQ(host.Surfaces.at("Box.pngFrame5"), (TSize{132, 82}));
    EXPECT_TRUE(
        Called("Surface Box.pngFrame5 glow of Box.png colour 16711680 radius 5 ramp 0/50/255 max 255"));
    // Turned by 30 and kept at 100 %: a square of 60 + 10.
    const TMiniGamePicture& ring = m.Pictures[1];
    // A turned or scaled picture gets a surface of its own, named with its index in the list, so
    // two pictures of the same file do not share one.
    EXPECT_EQ(ring.Surface, "MG_1_Ring.png");
    EXPECT_TRUE(Called("Surface MG_1_Ring.png create 70x70"));
    EXPECT_TRUE(Called("Surface MG_1_Ring.png turn Ring.png by 30 zoom 1"));
    EXPECT_EQ(ring.Size, (TSize{70, 70}));
    // The rectangle uses the turned surface's size, not the file's 60x40: 100 + 70 and 200 + 70.
    EXPECT_EQ(ring.Rect, (TRect{100, 200, 170, 270}));
    EXPECT_EQ(ring.Type, TMiniGamePictureKind::Click);
    EXPECT_EQ(ring.GoalIndex, 0);
    // A given Rect is taken as it stands, over both Pos (1,2) and the file's 40x20.
    EXPECT_EQ(m.Pictures[2].Rect, (TRect{0, 0, 5, 5}));
    EXPECT_EQ(m.Pictures[2].GoalIndex, 1);
    EXPECT_EQ(m.Pictures[3].GetItemIndex, 2);
    EXPECT_EQ(m.Pictures[3].PictureAlpha, 90);
    ASSERT_EQ(m.Goals.size(), 2u);
    EXPECT_EQ(m.Goals[0].CaptionIndex, 0);
    // The shift a goal gets when the file names none.
    EXPECT_EQ(m.Goals[0].ShiftPicture, (TPoint{20, 0}));
    EXPECT_EQ(m.Goals[0].PictureWidth, 48);
    EXPECT_EQ(m.Goals[1].ShiftPicture, (TPoint{3, 4}));
    EXPECT_EQ(m.Goals[1].MoveItemIndex, 2);
    EXPECT_EQ(m.Goals[1].CaptionIndex, -1);
    // The goal's icon gets the same glow as a picture's frame: 48 + 32 = 80 each way.
    EXPECT_EQ(host.Surfaces.at("Icon.pngFrame5"), (TSize{80, 80}));
    ASSERT_EQ(m.ActionRects.size(), 1u);
    EXPECT_EQ(m.ActionRects[0].Rect, (TRect{1, 2, 3, 4}));
    ASSERT_EQ(m.Events.size(), 2u);
    // The event without a Script runs the one named like its variable.
    EXPECT_EQ(m.Events[0].Script, "Rings");
    EXPECT_EQ(m.Events[1].Script, "Open");
    EXPECT_EQ(m.Events[1].RunScriptDelay, 500);
    ASSERT_EQ(m.Pers.size(), 1u);
    EXPECT_EQ(m.Pers[0].TypeIndex, 1);
    EXPECT_EQ(m.Pers[0].Graph, 1);
    EXPECT_EQ(m.Pers[0].CurrentNode, 1);
    EXPECT_EQ(m.Pers[0].EnabledIfSelectPers, "X");
    EXPECT_EQ(m.Pers[0].IconIndex, -1);
    EXPECT_EQ(m.GraphPoints, (TPoints{{60, 500}, {140, 500}}));
    EXPECT_EQ(m.GraphLines, (TPoints{{0, 1}}));
    ASSERT_EQ(m.Scripts.size(), 2u);
    ASSERT_EQ(m.Scripts[0].Commands.size(), 3u);
    const TMiniGameCommand& run = m.Scripts[0].Commands[0];
    EXPECT_EQ(run.Kind, TMiniGameCommandKind::RunEffect);
    EXPECT_EQ(run.HasPos, 1);
    EXPECT_EQ(run.Pos, (TPoint{3, 4}));
    EXPECT_EQ(run.PictureCenter, 1);
    // An unknown command runs as ChangePicture.
    EXPECT_EQ(m.Scripts[0].Commands[1].Kind, TMiniGameCommandKind::ChangePicture);
    EXPECT_EQ(m.Scripts[0].Commands[1].HasPos, 0);
    EXPECT_EQ(m.Scripts[0].Commands[2].Kind, TMiniGameCommandKind::ChangeColor);
    EXPECT_EQ(m.Scripts[0].Commands[2].SetValue, 80);
    EXPECT_EQ(m.Scripts[1].Commands[0].Kind, TMiniGameCommandKind::MiniGameComplete);
    // The searches return an index into the model's list, or -1 for no match, and they tell upper
    // from lower case.
    EXPECT_EQ(FindPictureByIDInMiniGame(Play(), "Key"), 2);
    EXPECT_EQ(FindPictureByIDInMiniGame(Play(), "key"), -1);
    EXPECT_EQ(FindGoalByIDInMiniGame(Play(), "G2"), 1);
    EXPECT_EQ(FindVariableByNameInMiniGame(Play(), "Lock"), 1);
    EXPECT_EQ(FindVariableByNameInMiniGame(Play(), "None"), -1);
}

// Each row is one picture's extra attributes. The kind's name must match in case, as "click" gives
// None. Without Scale or Angle the size is the file's own; otherwise the surface is a square on
// the longer side, and its side does not depend on the angle.
TEST_F(MiniGameFile, LayerKindAndScaledSides) {
    struct Case {
        std::string Attributes;
        std::uint8_t Layer;
        TMiniGamePictureKind Kind;
        TSize Size;
    };
    for (const Case& c : {
             Case{R"(A="1")", 1, TMiniGamePictureKind::None, {90, 40}},
             Case{R"(A="True")", 0, TMiniGamePictureKind::None, {90, 40}},
             Case{R"(A="2")", 0, TMiniGamePictureKind::None, {90, 40}},
             Case{R"(Type="click")", 0, TMiniGamePictureKind::None, {90, 40}},
             Case{R"(Type="Drag")", 0, TMiniGamePictureKind::Drag, {90, 40}},
             Case{R"(Type="Press")", 0, TMiniGamePictureKind::Press, {90, 40}},
             // 90 × 25 / 100 = 22.5 goes to 22, + 10.
             Case{R"(Scale="25")", 0, TMiniGamePictureKind::None, {32, 32}},
             // 90 × 150 / 100 = 135, + 10.
             Case{R"(Scale="150" Angle="-45")", 0, TMiniGamePictureKind::None, {145, 145}},
         }) {
        SCOPED_TRACE(c.Attributes);
        TSceneText scene;
        scene.Pictures = R"(<Pictures><P ID="P" FileName="Big.png" )" + c.Attributes + "/></Pictures>";
        // Goal G2 names the picture Key, which this scene lacks; left in, it would break the check
        // at the end that no error was logged.
        scene.Goals = "";
        // The scaled rows all use the name MG_0_Big.png, so the surface of the row before has to
        // go for each row to start alike.
        host.Surfaces.clear();
        Load(scene.Text());
        ASSERT_EQ(m.Pictures.size(), 1u);
        EXPECT_EQ(m.Pictures[0].A, c.Layer);
        EXPECT_EQ(m.Pictures[0].Type, c.Kind);
        EXPECT_EQ(m.Pictures[0].Size, c.Size);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// For example 100 x 2 / 3 = 66.7 gives 67, 1 gives 0.7 and so 1, and 2 gives 1.3 and so 1.
TEST_F(MiniGameFile, TheLevelClockIsTwoThirdsOfTheTimeToTheNearest) {
    for (const auto& [time, clock] : std::vector<std::pair<std::string, std::int32_t>>{
             {"90", 60}, {"100", 67}, {"1", 1}, {"2", 1}, {"0", 0}}) {
        SCOPED_TRACE(time);
        TSceneText scene;
        scene.Params = R"(<Params Time=")" + time + R"("/>)";
        // A value no row expects, so a load that left the clock alone would show.
        game.Run.Level.LevelTime = 999;
        Load(scene.Text());
        EXPECT_EQ(game.Run.Level.LevelTime, clock);
    }
    // The rows above name no background, so the whole scene is loaded to give the next load
    // something to keep.
    Load(TSceneText().Text());
    TSceneText scene;
    scene.Params = "<Params/>";
    // Without Time the clock must stay at 999; it is not set to 0.
    game.Run.Level.LevelTime = 999;
    Load(scene.Text());
    EXPECT_EQ(game.Run.Level.LevelTime, 999);
    EXPECT_EQ(m.BackGround, "Back.jpg") << "kept from the load before";
}

// The link is looked up among the pictures read so far. Chest at 0 comes before Key at 1 and finds
// nothing, Door names a picture that is not there, and Self is not yet in the list when its own
// link is looked up.
TEST_F(MiniGameFile, AnAcceptedItemMustStandBeforeItsTarget) {
    TSceneText scene;
    scene.Pictures =
        R"(<Pictures><P ID="Chest" Type="GetItem" GetItemPict="Key" Variable="Lock"/><P ID="Key"/>)"
        R"(<P ID="Door" Type="GetItem" GetItemPict="Nothing" Variable="Lock"/><P ID="Self" GetItemPict="Self"/></Pictures>)";
    Load(scene.Text());
    ASSERT_EQ(m.Pictures.size(), 4u);
    EXPECT_EQ(m.Pictures[0].GetItemIndex, -1);
    EXPECT_EQ(m.Pictures[2].GetItemIndex, -1);
    EXPECT_EQ(m.Pictures[3].GetItemIndex, -1);
}

// The checks depend on the type: a Move goal needs its item picture, a Move picture its goal, a
// GetItem picture its variable. Picture D has the same wrong names but the type Drag, and gets no
// line.
TEST_F(MiniGameFile, TheConsistencyLinesAndWhatTheyDoNotStop) {
    TSceneText scene;
    scene.Goals =
        R"(<Goals><G ID="Rings" Type="Collect"/><G Type="Collect"/><G ID="M" Type="Move" Variable="Lock"/>)"
        R"(<G ID="C" Type="Collect" Variable="Lock"/></Goals>)";
    scene.Pictures =
        R"(<Pictures><P ID="A" Type="Click" GoalID="Rings" Variable="Rings"/><P ID="B" Type="Move" GoalID="X"/>)"
        R"(<P ID="C" Type="GetItem" Variable="Nope"/><P ID="D" Type="Drag" GoalID="X" Variable="Nope"/></Pictures>)";
    Load(scene.Text());
    // The lines for goals come before those for pictures, although Pictures stands first in the
    // text. The brackets hold the ID, empty for goal 1, and the texts are compared to the last
    // trailing blank.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "MiniGame.Goals[1]().Varible = empty ", "MiniGame.Goals[2](M).MoveItemPictureIndex = -1 ",
                  "MiniGame.Pictures[1](B).GoalIndex = -1", "MiniGame.Pictures[2](C).Varible = -1 "}));
    // A goal without "Variable" counts the variable named like it.
    EXPECT_EQ(m.Goals[0].Variable, "Rings");
    // Events stand after the goals and pictures in the file, so finding both proves that the
    // failed checks ended nothing.
    EXPECT_EQ(m.Events.size(), 2u) << "the load went on";
}

TEST_F(MiniGameFile, AngleWithoutScaleIsKeptWithAWarning) {
    TSceneText scene;
    scene.Pictures = R"(<Pictures><P ID="T" FileName="Big.png" Angle="30"/></Pictures>)";
    Load(scene.Text());
    EXPECT_TRUE(Called("Surface MG_0_Big.png turn Big.png by 30 zoom 0"));
    // A missing Scale counts as 0, so the side is 90 x 0 / 100 + 10 = 10.
    EXPECT_EQ(m.Pictures[0].Size, (TSize{10, 10}));
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"MiniGame.Pictures[0](T).Angle without Scale: zoom 0"}));
}

TEST_F(MiniGameFile, OptionalSectionsMayBeLeftOut) {
    TSceneText scene;
    scene.Goals = scene.ActionRects = scene.Pers = scene.Graph = scene.Scripts = "";
    // The default pictures refer to the goals dropped above, and Key, of type Move, would be
    // logged for its missing goal; one plain picture avoids that.
    scene.Pictures = R"(<Pictures><P ID="Box" FileName="Box.png"/></Pictures>)";
    Load(scene.Text());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(m.Pictures.size(), 1u);
    EXPECT_EQ(m.Events.size(), 2u);
    EXPECT_TRUE(m.Goals.empty());
    EXPECT_TRUE(m.Scripts.empty());
    EXPECT_TRUE(m.GraphPoints.empty());
}

// The counts tell how far the load came before the gap. With Variables missing, for instance, the
// one effect is read, but no variable and no picture.
TEST_F(MiniGameFile, ARequiredSectionLeftOutEndsTheLoadThereKeepingWhatWasRead) {
    struct Case {
        // A pointer to a member, so that a row can say which part of the scene to blank.
        std::string TSceneText::*Section;
        const char* Name;
        std::size_t Effects, Variables, Pictures;
    };
    for (const Case& c :
         {Case{&TSceneText::Params, "Params", 0, 0, 0}, Case{&TSceneText::Effects, "Effects", 0, 0, 0},
          Case{&TSceneText::Variables, "Variables", 1, 0, 0},
          Case{&TSceneText::Pictures, "Pictures", 1, 2, 0}, Case{&TSceneText::Events, "Events", 1, 2, 4}}) {
        SCOPED_TRACE(c.Name);
        TSceneText scene;
        scene.*c.Section = "";
        // Called for its side effect: it drops earlier errors and logs the hint, so this row's
        // line is seen as a new one though it reads the same as the last row's.
        NewErrors();
        Load(scene.Text());
        EXPECT_EQ(NewErrors(), std::vector<std::string>{GenericLine()});
        EXPECT_EQ(m.Effects.size(), c.Effects);
        EXPECT_EQ(m.Variables.size(), c.Variables);
        EXPECT_EQ(m.Pictures.size(), c.Pictures);
        // Events are the last of the required sections, so no row gets any; the scripts, read
        // later still, stay empty too.
        EXPECT_TRUE(m.Events.empty());
        EXPECT_TRUE(m.Scripts.empty());
    }
}

// The two Scale values fail by the side they lead to: -200 gives 90 x -2 + 10 = -170, and 100000
// gives 90010. The other two are texts that are no truth value and no whole number.
TEST_F(MiniGameFile, BadValuesEndTheLoadWithTheGenericLine) {
    for (const std::string pictures :
         {R"(<P ID="X" FileName="Big.png" Scale="-200"/>)", R"(<P ID="X" Visible="yes"/>)",
          R"(<P ID="X" Value="1x"/>)", R"(<P ID="X" FileName="Big.png" Scale="100000"/>)"}) {
        SCOPED_TRACE(pictures);
        TSceneText scene;
        scene.Pictures = "<Pictures>" + pictures + "</Pictures>";
        NewErrors();
        host.Surfaces.clear();
        Load(scene.Text());
        EXPECT_EQ(NewErrors(), std::vector<std::string>{GenericLine()});
        // The side must be refused before a surface is created, so nothing is left on the host.
        // The surfaces were cleared above so that this speaks of the present row alone.
        EXPECT_FALSE(host.Surfaces.count("MG_0_Big.png"));
        EXPECT_TRUE(m.Events.empty());
    }
    TSceneText scene;
    // An effect must have a Pos, whereas a picture without one is read and stands at 0,0.
    scene.Effects = R"(<Effects><E FileName="ef.xml"/></Effects>)";
    NewErrors();
    Load(scene.Text());
    EXPECT_EQ(NewErrors(), std::vector<std::string>{GenericLine()}) << "an effect without Pos";
    // A person whose reading stopped names no type and no icon.
    TSceneText person;
    person.Pers = R"(<Pers><P pType="Tomas" Pos="x"/></Pers>)";
    Load(person.Text());
    EXPECT_EQ(NewErrors(), std::vector<std::string>{GenericLine()});
    // The half-read person stays in the list, with the type's index 1 and the icon's still -1.
    ASSERT_EQ(m.Pers.size(), 1u);
    EXPECT_EQ(m.Pers[0].TypeIndex, 1);
    EXPECT_EQ(m.Pers[0].IconIndex, -1);
    person.Pers = R"(<Pers><P pType="Tomas" Visible="maybe"/></Pers>)";
    Load(person.Text());
    // The errors of this load are dropped unchecked; only the icon's index matters here.
    NewErrors();
    EXPECT_EQ(m.Pers.at(0).IconIndex, -1);
    TSceneText script;
    script.Scripts = R"(<Scripts><S><Script/></S></Scripts>)";
    NewErrors();
    Load(script.Text());
    EXPECT_EQ(NewErrors(), std::vector<std::string>{GenericLine()}) << "a script without Name";
    // The nameless script keeps its entry, but its commands are not read.
    EXPECT_TRUE(m.Scripts.size() == 1u && m.Scripts[0].Commands.empty());
}

// Name, ClickCount and CompleteTime survive any load here, as the file does not set them;
// BackGround and Music survive only because the second Params leaves them out. The lists and the
// pending scripts start anew.
TEST_F(MiniGameFile, ASecondLoadReplacesAllButTheKeptFields) {
    Load(TSceneText().Text());
    m.Name = "Test";
    m.ClickCount = 5;
    m.CompleteTime = 1234;
    m.PendingScripts.push_back({"S", 1});
    TSceneText other;
    // Params and, further down, Events are left empty but not dropped: both are required, and
    // without them the load would end early with an error.
    other.Params = "<Params/>";
    other.Pictures = R"(<Pictures><P ID="Only"/></Pictures>)";
    other.Goals = other.ActionRects = other.Pers = other.Graph = other.Scripts = "";
    other.Events = "<Events/>";
    Load(other.Text());
    EXPECT_EQ(m.Name, "Test");
    EXPECT_EQ(m.ClickCount, 5);
    EXPECT_EQ(m.CompleteTime, 1234);
    EXPECT_EQ(m.BackGround, "Back.jpg");
    EXPECT_EQ(m.Music, "m.wav");
    EXPECT_TRUE(m.PendingScripts.empty());
    EXPECT_EQ(m.Pictures.size(), 1u);
    // One effect and not two: the list is replaced, not added to.
    EXPECT_EQ(m.Effects.size(), 1u);
    EXPECT_TRUE(m.Goals.empty() && m.ActionRects.empty() && m.Pers.empty() && m.Events.empty());
    EXPECT_TRUE(m.GraphPoints.empty() && m.GraphLines.empty() && m.Scripts.empty());
}

TEST_F(MiniGameFile, MissingDamagedAndPathNames) {
    // Gives the model contents, so that a failed load can be seen to leave them or clear them.
    Load(TSceneText().Text());
    LoadMiniGame(Play(), "X.xml", kLevelsFolder);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"TGame.LoadMiniGame (X.xml)  File not found in FileFolder"}));
    EXPECT_EQ(m.Pictures.size(), 4u) << "the model untouched";
    NewErrors();
    // Cut off inside Effects, with a background of its own that must not reach the model.
    host.DiskFiles["Half.xml"] = R"(<MiniGame><Start><Params BackGround="Other.jpg"/><Effects>)";
    LoadMiniGame(Play(), "Half.xml", kLevelsFolder);
    EXPECT_EQ(NewErrors(),
              (std::vector<std::string>{
                  "TGame.LoadMiniGame (Half.xml, ../GameFolder/Data/XMLS_Levels/) Incorrect file"}));
    // Unlike a file that is not found, a damaged one has already cost the model its lists; the
    // background is still the old one, so nothing of the damaged text was taken.
    EXPECT_TRUE(m.Pictures.empty() && m.Effects.empty() && m.Events.empty());
    EXPECT_EQ(m.BackGround, "Back.jpg");
    // The disk before the archive.
    host.DataFiles[kName] = R"(<M><Start><Params Music="archive.wav"/></Start></M>)";
    Load(TSceneText().Text());
    EXPECT_EQ(m.Music, "m.wav");
    // With the loose file gone the archive's text is read. It has only Params, so the load ends at
    // the missing Effects, but Music is already set by then. Its root tag has another name, which
    // the loader accepts.
    host.DiskFiles.clear();
    LoadMiniGame(Play(), kName, kLevelsFolder);
    EXPECT_EQ(m.Music, "archive.wav");
    // A path reads nothing.
    NewErrors();
    // Cleared so that the check below can show that a name with a slash, a backslash or a parent
    // folder is refused before the host is called at all.
    host.Calls.clear();
    for (const std::string name : {"../x", "a/b.xml", "a\\b.xml"}) {
        LoadMiniGame(Play(), name, kLevelsFolder);
        SaveMiniGame(Play(), name, kLevelsFolder);
    }
    EXPECT_TRUE(host.Calls.empty());
    const std::vector<std::string> errors = NewErrors();
    // Three names, each tried by the loader and the writer in turn.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "TGame.LoadMiniGame (../x, ../GameFolder/Data/XMLS_Levels/)");
    EXPECT_EQ(errors[1], "TGame.SaveMiniGame (../x, ../GameFolder/Data/XMLS_Levels/)");
}

// The attributes of picture tag Index of the document Text, "name=value" each in order.
std::vector<std::string> PictureAttributes(const std::string& Text, int Index) {
    TZelParser document;
    TMemoryStream stream;
    stream.Assign(Text.data(), Text.size());
    document.LoadFromStream(stream);
    std::vector<std::string> attributes;
    // The lookups are chained without checks, so the text must hold Start and Pictures, and the
    // index must be that of an existing picture.
    const TZelXMLTag* tag = document.FirstElement()->FindTag("Start")->FindTag("Pictures")->GetTag(Index);
    for (int i = 0; i < tag->AttributeCount(); ++i)
        attributes.push_back(tag->GetAttribute(i)->Name() + "=" + tag->GetAttribute(i)->Value());
    return attributes;
}

std::string GraphText(const std::string& Text, const char* Child) {
    TZelParser document;
    TMemoryStream stream;
    stream.Assign(Text.data(), Text.size());
    document.LoadFromStream(stream);
    const TZelXMLTag* tag = document.FirstElement()->FindTag("Start")->FindTag("Graph")->FindTag(Child);
    return tag ? tag->Value() : "<none>";
}

// Edits a loaded scene as the editor would, saves it and looks at the raw attributes: the four
// written ones, Angle, Pos, Scale and A, end up last and in that order, while the others keep
// their place and value.
TEST_F(MiniGameFile, TheWriterMovesOnlyTheEditedAttributesAndTheGraph) {
    const std::string original = TSceneText().Text();
    Load(original);
    m.Pictures[1].Pos.X += 10;
    m.Pictures[1].Scale = 150;
    m.Pictures[1].A = 1;
    m.GraphPoints.push_back({200, 300});
    SaveMiniGame(Play(), kName, kLevelsFolder);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    const std::string saved = host.DiskFiles.at(kName);
    EXPECT_EQ(PictureAttributes(saved, 1),
              (std::vector<std::string>{"ID=Ring", "FileName=Ring.png", "Type=Click", "GoalID=G1",
                                        "Variable=Rings", "Angle=30", "Pos=110,200", "Scale=150", "A=1"}));
    // This picture had none of the four in the file and was not edited, yet it gains them all with
    // the value 0.
    EXPECT_EQ(PictureAttributes(saved, 3),
              (std::vector<std::string>{"ID=Chest", "FileName=Box.png", "Type=GetItem", "GetItemPict=Key",
                                        "Variable=Lock", "PictureAlpha=90", "Angle=0", "Pos=0,0", "Scale=0",
                                        "A=0"}));
    EXPECT_EQ(GraphText(saved, "Points"), "(60,500) (140,500) (200,300)");
    EXPECT_EQ(GraphText(saved, "Lines"), "(0,1)");
    // Read back, the scene is the one edited.
    Load(saved);
    EXPECT_EQ(m.Pictures[1].Pos, (TPoint{110, 200}));
    // The new scale is applied on reading back: 60 x 150 / 100 + 10 = 100.
    EXPECT_EQ(m.Pictures[1].Size, (TSize{100, 100}));
    EXPECT_EQ(m.GraphPoints.size(), 3u);
    // The editor changed no script, and those of the file come through the save.
    EXPECT_EQ(m.Scripts.size(), 2u);
}

// The writer fills in Points and Lines under a Graph tag that exists, but does not create the tag:
// without it the model's points are left out of the file.
TEST_F(MiniGameFile, AGraphWithoutPointsGainsOneAndAFileWithoutGraphGainsNone) {
    TSceneText scene;
    scene.Graph = "<Graph/>";
    Load(scene.Text());
    m.GraphPoints = {{1, 2}};
    SaveMiniGame(Play(), kName, kLevelsFolder);
    EXPECT_EQ(GraphText(host.DiskFiles.at(kName), "Points"), "(1,2)");
    EXPECT_EQ(GraphText(host.DiskFiles.at(kName), "Lines"), "");
    scene.Graph = "";
    Load(scene.Text());
    m.GraphPoints = {{1, 2}};
    SaveMiniGame(Play(), kName, kLevelsFolder);
    // Searching the whole text is enough, as no other part of the scene contains this word.
    EXPECT_EQ(host.DiskFiles.at(kName).find("Graph"), std::string::npos);
}

// Saving starts from the file's present text, not from the model alone, so a source that is not
// found or is cut short stops it before anything is written.
TEST_F(MiniGameFile, TheWriterReadsAsTheModeReadsAndWritesOnlyAWholeFile) {
    Load(TSceneText().Text());
    host.DiskFiles.clear();
    SaveMiniGame(Play(), kName, kLevelsFolder);
    // Switches the host to its archive mode, where the same missing file gives a differently
    // worded line.
    host.Archive = true;
    SaveMiniGame(Play(), kName, kLevelsFolder);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "TGame.SaveMiniGame (Test.xml, ../GameFolder/Data/XMLS_Levels/)  File not found",
                  "TGame.SaveMiniGame (Test.xml)  File not found in FileFolder"}));
    // From the archive, into the loose folder.
    host.DataFiles[kName] = TSceneText().Text();
    SaveMiniGame(Play(), kName, kLevelsFolder);
    // The original text of this picture does not end so; the attribute proves that the writer's
    // output was stored, not a plain copy.
    EXPECT_EQ(PictureAttributes(host.DiskFiles.at(kName), 0).back(), "A=0");
    // A file cut short is not written over.
    NewErrors();
    // Out of archive mode, with no loose file, the writer still falls back to the archive's text,
    // here the damaged one.
    host.Archive = false;
    host.DataFiles[kName] = "<MiniGame><Start><Pictures><P ID=\"A\"/>";
    host.DiskFiles.clear();
    SaveMiniGame(Play(), kName, kLevelsFolder);
    EXPECT_EQ(NewErrors(),
              (std::vector<std::string>{
                  "TGame.SaveMiniGame (Test.xml, ../GameFolder/Data/XMLS_Levels/) Incorrect file"}));
    // The loose files were emptied before the save, so even a partly written file would be found
    // here.
    EXPECT_FALSE(host.DiskFiles.count(kName));
    // A write that fails gives the generic line.
    NewErrors();
    host.DataFiles[kName] = TSceneText().Text();
    // The source is whole again, so the only thing left to fail is the write itself.
    host.WriteFails = true;
    SaveMiniGame(Play(), kName, kLevelsFolder);
    EXPECT_EQ(NewErrors(),
              (std::vector<std::string>{"TGame.SaveMiniGame (Test.xml, ../GameFolder/Data/XMLS_Levels/)"}));
}

}  // namespace
}  // namespace zel
