// Reading dialog files: the macros, the event tags with their defaults and readings, the "Dialog"
// element, and the files that are missing or are no documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/shell/ZelDialog.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FakeGameHost.h"

namespace zel {
namespace {

using testing::CapturedLog;
using testing::TFakeGameHost;

// Checks how the text of a dialog file becomes a list of events. Load puts a text into the fake
// host's files and reads it through LoadFromFile, so it passes the macro expansion, the search for
// the Dialog element and the reading of attributes before a test looks at the events, the skip
// target or the log. Nothing is started here, so no event runs. The dialog is one member shared by
// the loads of a test; a test that loads several texts puts a new TDialog into it in between.
class DialogFile : public ::testing::Test {
protected:
    // Loads Text as "D.xml".
    TDialog& Load(const std::string& Text) {
        host.DataFiles["D.xml"] = Text;
        LoadFromFile(play, dialog, "D.xml", "bin/");
        return dialog;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const TDialogList& e : dialog.Events) ids.push_back(e.ID);
        return ids;
    }

    CapturedLog log;
    TGame game;
    TFakeGameHost host;
    TPlay play{game, host};
    TDialog dialog;
};

TEST_F(DialogFile, APatternBeforeAfterAndAsTheLastChildOfItsTemplateExpands) {
    Load(R"(<Dialog>
  <Pattern ID="a" V1="first" V2="f.png"/>
  <CreatePattern ID="a"><CreatePicture ID="%%1" FileName="%%2" Time="5"/><Pause Time="7"/></CreatePattern>
  <Pattern ID="a" V1="second" V2="s.png"/>
  <Pattern ID="b" V1="third"/>
  <CreatePattern ID="b"><PlaySound ID="%%1"/></CreatePattern>
</Dialog>)");
    ASSERT_EQ(dialog.Events.size(), 5u);
    // Each Pattern gives way to its template's children, with V1 and V2 put in for %%1 and %%2,
    // and the template itself leaves no event. The two uses of a give a picture and a pause each,
    // the use of b one sound: 2 + 2 + 1 = 5.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"first", "", "second", "", "third"}));
    EXPECT_EQ(dialog.Events[0].Kind, dekCreatePicture);
    EXPECT_EQ(dialog.Events[0].FileName, "f.png");
    EXPECT_EQ(dialog.Events[0].Time, 5);
    EXPECT_EQ(dialog.Events[1].Kind, dekPause);
    EXPECT_EQ(dialog.Events[1].Time, 7);
    EXPECT_EQ(dialog.Events[2].FileName, "s.png");
    EXPECT_EQ(dialog.Events[4].Kind, dekPlaySound);
    EXPECT_EQ(dialog.FileName, "D.xml");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DialogFile, APatternWithoutTemplateOrIdGivesNothing) {
    Load(R"(<Dialog><Pattern ID="none" V1="x"/><Pattern V1="y"/><Other ID="kept"/>
<CreatePattern ID="t"><CreatePicture ID="%%1"/></CreatePattern></Dialog>)");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"kept"}));
}

TEST_F(DialogFile, AValueWhoseParameterThePatternLacksStaysAsWritten) {
    Load(R"(<Dialog><CreatePattern ID="t"><CreatePicture ID="%%1" FileName="%%9"/></CreatePattern>
<Pattern ID="t" V9="nine.png"/></Dialog>)");
    ASSERT_EQ(dialog.Events.size(), 1u);
    // The number picks the parameter: %%9 takes V9, while %%1 finds no V1 and stays in the ID as
    // text.
    EXPECT_EQ(dialog.Events[0].ID, "%%1");
    EXPECT_EQ(dialog.Events[0].FileName, "nine.png");
}

TEST_F(DialogFile, TheRootsAttributesAndAChildsChildrenAreNotCopied) {
    // Only the direct children become events, with their own attributes: the root's 9 does not
    // reach the pause's Time, and the picture inside the pause is lost.
    Load(R"(<Dialog Time="9"><Pause Time="3"><CreatePicture ID="inner"/></Pause></Dialog>)");
    ASSERT_EQ(dialog.Events.size(), 1u);
    EXPECT_EQ(dialog.Events[0].Time, 3);
}

TEST_F(DialogFile, MouseDownRectCountsWhereverItStands) {
    // MouseDownRect begins with the same letters as Mouse, so both orders are tried: neither
    // attribute may be taken for the other, and Time must still be read.
    for (const char* text : {R"(<Dialog><Pause MouseDownRect="1,2,3,4" Mouse="Left" Time="1"/></Dialog>)",
                             R"(<Dialog><Pause Mouse="Left" Time="1" MouseDownRect="1,2,3,4"/></Dialog>)"}) {
        SCOPED_TRACE(text);
        dialog = TDialog();
        Load(text);
        ASSERT_EQ(dialog.Events.size(), 1u);
        EXPECT_EQ(dialog.Events[0].MouseDownRect, (TRect{1, 2, 3, 4}));
        EXPECT_EQ(dialog.Events[0].Time, 1);
        EXPECT_EQ(dialog.Events[0].Mouse, std::vector<TMouseButton>{TMouseButton::mbLeft});
    }
}

TEST_F(DialogFile, ABareTagKeepsTheDefaults) {
    Load("<Dialog><Pause/></Dialog>");
    ASSERT_EQ(dialog.Events.size(), 1u);
    const TDialogList& e = dialog.Events[0];
    EXPECT_EQ(e.Kind, dekPause);
    // The default -1 keeps a missing SelectOnFish apart from a written 0, with which a pause does
    // not take a mouse press.
    EXPECT_EQ(e.SelectOnFish, -1);
    EXPECT_TRUE(e.NextButton);
    EXPECT_EQ(e.MouseDownRect, (TRect{0, 0, 800, 600}));
    EXPECT_TRUE(e.Mouse.empty());
    EXPECT_FALSE(e.Visible);
    EXPECT_EQ(e.Time, 0);
    EXPECT_EQ(e.HasVisible + e.HasCaption + e.HasFileName + e.HasColor + e.HasMouseOverColor + e.HasEnabled +
                  e.HasTextShiftLeft,
              0);
}

TEST_F(DialogFile, TheMouseWordsAreCaseSensitiveAndTestedInOrder) {
    struct TCase {
        const char* Text;
        std::vector<TMouseButton> Buttons;
    };
    // The words are looked for anywhere in the text and tested as Left, Right, Middle. That order,
    // not the text's, is the order of the result, and MiddleRightLeft needs no spaces.
    const std::vector<TCase> cases = {
        {"Middle", {TMouseButton::mbMiddle}},
        {"left", {}},
        {"Right Left", {TMouseButton::mbLeft, TMouseButton::mbRight}},
        {"MiddleRightLeft", {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}},
        {"", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        dialog = TDialog();
        Load(std::string("<Dialog><Pause Mouse=\"") + c.Text + "\"/></Dialog>");
        ASSERT_EQ(dialog.Events.size(), 1u);
        EXPECT_EQ(dialog.Events[0].Mouse, c.Buttons);
    }
}

TEST_F(DialogFile, TheLastOfTwoEqualAttributesWins) {
    Load(R"(<Dialog><CreatePicture ID="a" Time="4" ID="b" Time="6" Mouse="Left" Mouse="Right"/></Dialog>)");
    ASSERT_EQ(dialog.Events.size(), 1u);
    EXPECT_EQ(dialog.Events[0].ID, "b");
    EXPECT_EQ(dialog.Events[0].Time, 6);
    EXPECT_EQ(dialog.Events[0].Mouse, std::vector<TMouseButton>{TMouseButton::mbRight});
}

TEST_F(DialogFile, AFailedStrictReadingDropsTheLaterAttributesOfThatTag) {
    Load(R"(<Dialog><CreatePicture ID="x" Visible="maybe" FileName="f.png"/><Pause Width="12px" Time="3"/>
<CreatePicture ID="next" Visible="TRUE" Enabled="0" Width="-5"/></Dialog>)");
    ASSERT_EQ(dialog.Events.size(), 3u);
    EXPECT_EQ(dialog.Events[0].ID, "x");
    // Visible fails on maybe, which ends the reading of this tag: the ID before it is kept, the
    // FileName after it is not. In the second tag Width fails on 12px and Time stays 0. The third
    // tag is read in full, so a failure stays within its own tag.
    EXPECT_EQ(dialog.Events[0].FileName, "");
    EXPECT_EQ(dialog.Events[0].HasFileName, 1);  // the presence bytes come first
    EXPECT_EQ(dialog.Events[1].Time, 0);
    EXPECT_TRUE(dialog.Events[2].Visible);
    EXPECT_FALSE(dialog.Events[2].Enabled);
    EXPECT_EQ(dialog.Events[2].Width, -5);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TDialog.GetDialogList", "TDialog.GetDialogList"}));
}

TEST_F(DialogFile, LenientReadingsTakeWhatTheyCan) {
    Load(
        R"(<Dialog><CreatePicture Time="12abc" Alpha="300" Pos="3" PosTo="4,x" KeyDown="1,x,3" SelectOnFish="z"
Size="7,8,9"/></Dialog>)");
    ASSERT_EQ(dialog.Events.size(), 1u);
    const TDialogList& e = dialog.Events[0];
    EXPECT_EQ(e.Time, 12);
    // The opacity is one byte, so 300 wraps to 44.
    EXPECT_EQ(e.Alpha, 300 - 256);
    // A point with one number takes it as Y and leaves X at 0. With two, a part that is no number
    // becomes 0, and a third number is ignored.
    EXPECT_EQ(e.Pos, (TPoint{0, 3}));
    EXPECT_EQ(e.PosTo, (TPoint{4, 0}));
    EXPECT_EQ(e.KeyDown, (TIntegers{1, 0, 3}));
    EXPECT_EQ(e.SelectOnFish, 0);
    EXPECT_EQ(e.Size, (TPoint{7, 8}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DialogFile, EveryTagGivesItsKindAndTheLastEndForSkipIsTheTarget) {
    Load(R"(<Dialog><CreatePicture/><ChangePicture/><PlaySound/><StopSound/><PlayMusic/><StopMusic/>
<CreateEffect/><DeleteEffect/><ChangeInterfaceObject/><Pause/><CreateButton/><SendMessage/><CreateBump/>
<DeleteBump/><EndForSkip/><createpicture/><EndForSkip/><Other/></Dialog>)");
    std::vector<int> kinds;
    for (const TDialogList& e : dialog.Events) kinds.push_back(e.Kind);
    // The kinds stand in file order, and 12 is not among them. Tag names are case sensitive, so
    // createpicture gives 0, as do EndForSkip and Other. The skip target is an index into the
    // events: EndForSkip stands at 14 and 16, and the later one wins.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 0, 0, 0, 0}));
    EXPECT_EQ(dialog.SkipTarget, 16);
}

TEST_F(DialogFile, TheDialogElementIsFoundInPreOrder) {
    // The root itself comes first: an inner "Dialog" is one of its events.
    Load(R"(<Dialog><Dialog ID="inner"/><Pause/></Dialog>)");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"inner", ""}));
    // Below another root the element is found, but the expansion kept none of its children.
    dialog = TDialog();
    Load(R"(<Scenes><Other/><Dialog ID="d"><Pause/></Dialog></Scenes>)");
    EXPECT_TRUE(dialog.Events.empty());
    dialog = TDialog();
    Load(R"(<Scenes><Pause/></Scenes>)");
    EXPECT_TRUE(dialog.Events.empty());
    // A file without a Dialog element is no error: the load ends as done, with no events.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(log.Hints().back(), "TDialog.LoadFromFile (D.xml, 0,...) - Done");
}

TEST_F(DialogFile, TheFileIsReadFromTheDialogFolderOrTheArchive) {
    Load("<Dialog><Pause/></Dialog>");
    EXPECT_EQ(host.Calls.front(), "Data document D.xml of bin/..\\GameFolder\\\\Data\\Dialogs\\");
    EXPECT_EQ(log.Hints().back(), "TDialog.LoadFromFile (D.xml, 0,...) - Done");
    host.Archive = true;
    dialog = TDialog();
    Load("<Dialog><Pause/></Dialog>");
    EXPECT_EQ(dialog.Events.size(), 1u);
    // The number in the message tells the source: 0 for the loose folder, -1 for the archive.
    EXPECT_EQ(log.Hints().back(), "TDialog.LoadFromFile (D.xml, -1,...) - Done");
}

TEST_F(DialogFile, AMissingFileIsWarnedOfAndGivesNoEvents) {
    for (const bool archive : {false, true}) {
        host.Archive = archive;
        LoadFromFile(play, dialog, "Dialog_Story_1.xml", "bin/");
        EXPECT_TRUE(dialog.Events.empty());
        // A missing file leaves FileName empty as well, so the name is not taken over before the
        // file is found.
        EXPECT_EQ(dialog.FileName, "");
    }
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "TDialog.LoadFromFile (Dialog_Story_1.xml, 0,...) - file not found",
                                  "TDialog.LoadFromFile (Dialog_Story_1.xml, -1,...) - file not found"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DialogFile, TextThatIsNoDocumentFailsTheLoad) {
    int file = 0;
    for (const char* text : {"no xml at all", "<Dialog><Pause/>", ""}) {
        SCOPED_TRACE(text);
        // A name of its own for each text tells the errors apart in the log. The host has the file
        // each time, so these are errors and not the warning of a missing file.
        const std::string name = "D" + std::to_string(++file) + ".xml";
        host.DataFiles[name] = text;
        dialog = TDialog();
        LoadFromFile(play, dialog, name, "bin/");
        EXPECT_TRUE(dialog.Events.empty());
    }
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TDialog.LoadFromFile (D1.xml, 0,...)",
                                                      "TDialog.LoadFromFile (D2.xml, 0,...)",
                                                      "TDialog.LoadFromFile (D3.xml, 0,...)"}));
}

// A template of two events used Uses times.
std::string Bomb(int Uses) {
    std::string text = R"(<Dialog><CreatePattern ID="t"><Pause/><CreatePicture ID="%%1"/></CreatePattern>)";
    for (int i = 0; i < Uses; ++i) text += R"(<Pattern ID="t" V1="p"/>)";
    return text + "</Dialog>";
}

TEST_F(DialogFile, AnExpansionPastTenThousandEventsFailsAndTheFileIsReadUnexpanded) {
    // Half the limit in uses, at two events each, gives exactly the limit, which is still allowed.
    // One use more would exceed it by 2, so the tags are read as they stand: one template and
    // kMaxDialogEvents / 2 + 1 patterns, together kMaxDialogEvents / 2 + 2.
    Load(Bomb(kMaxDialogEvents / 2));
    EXPECT_EQ(dialog.Events.size(), static_cast<std::size_t>(kMaxDialogEvents));
    EXPECT_TRUE(log.Errors().empty());
    dialog = TDialog();
    Load(Bomb(kMaxDialogEvents / 2 + 1));
    // The macro tags themselves become empty events.
    ASSERT_EQ(dialog.Events.size(), static_cast<std::size_t>(kMaxDialogEvents / 2 + 2));
    EXPECT_EQ(dialog.Events[0].Kind, dekNone);
    EXPECT_EQ(dialog.Events[1].ID, "t");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TDialog.CreatePatterns"});
}

}  // namespace
}  // namespace zel
