/*
 * Checks the passes that turn an interface document into objects, on a bare engine with two probe
 * classes. Create parses a text and runs the object pass, which makes and names the objects and
 * writes the default values into the document itself. SetPropByTag then reads that same document
 * and fills the properties, so it has to come second. Most checks compare the complete log,
 * because malformed input is reported there and not thrown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelBaseClasses.h"
#include "core/ZelLogEngine.h"
#include "core/ZelParser.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/ProbeObjects.h"
#include "ui/ZelInterfaceFile.h"

namespace zel {
namespace {

using testing::CapturedLog;
using testing::TProbePanel;
using testing::TProbeSubPanel;
using Lines = std::vector<std::string>;

// Reads Text into Doc from its first byte. Doc can be used again: the next call puts a new
// document in the place of the old one.
void Parse(TZelParser& Doc, const std::string& Text) {
    TMemoryStream stream;
    stream.Write(Text);
    stream.SetPosition(0);
    Doc.LoadFromStream(stream);
}

// A log and a class registry with the probe classes, for one test.
class InterfaceFilePass : public ::testing::Test {
protected:
    // The object pass finds classes by name in the registry of the log's runtime, so the probe
    // classes have to be there before Create is called. A class that is not registered yields a
    // hint and no object.
    InterfaceFilePass() {
        TZelClassReg& registry = log.Runtime().Classes();
        registry.RegisterClass(TProbePanel::StaticClass());
        registry.RegisterClass(TProbeSubPanel::StaticClass());
    }

    // Runs the object pass on Text; the names of the objects made.
    Lines Create(const std::string& Text) {
        // The document stays in doc after the pass, with the defaults worked in, for a later
        // property pass. The engine is not emptied, so the names include objects of earlier calls.
        Parse(doc, Text);
        CreateInterfaceObjects(engine, doc);
        Lines names;
        for (const auto& o : engine.Objects()) names.push_back(o->Name());
        return names;
    }
    TProbePanel& Panel(const std::string& Name) {
        // For names that exist, as the pointer is dereferenced unchecked. An object of an
        // unrelated class makes the cast throw.
        return dynamic_cast<TProbePanel&>(*engine.GetObjectByName(Name));
    }

    // Declared first, so it is built before the engine and the parser and destroyed after them.
    CapturedLog log;
    TZelEngine engine;
    TZelParser doc;
};

// Gives the object both names the object pass asks for. No object F is made in these tests: the
// pass wants the attribute and does not look for the parent.
std::string Object(const std::string& Class, const std::string& Name, const std::string& Rest = {}) {
    return "<o c=\"" + Class + "\"><p n=\"Name\">" + Name + "</p><p n=\"ParentName\">F</p>" + Rest + "</o>";
}

const std::string kPass = "[TZelInterfaceEngine.CreateInterfaceObjects] ";
const std::string kNoNames = "Attribute <n> does not has Name: \"ParentName\" or \"Name\"!";

// Most faults are logged and read past: a wrong root or tag name, a surplus attribute, or an
// attribute with the wrong name, whose value is used all the same. An element without any
// attribute is different and ends the pass. A bare o keeps the objects made before it, so A stays
// and C is never reached; a bare p also costs the object being read, so nothing is left.
TEST_F(InterfaceFilePass, ObjectPassLogsEachMalformedElementAndGoesOn) {
    struct {
        std::string Text;
        Lines Names;
        Lines Errors;
    } const cases[] = {
        {"", {}, {kPass + "XML file does not has tags!"}},
        {"<Root>" + Object("TProbePanel", "A") + "</Root>",
         {"A"},
         {kPass + "XML file does not has \"ZelInterface\" tag!"}},
        {"<Root />", {}, {}},
        {"<ZelInterface><x c=\"TProbePanel\"><p n=\"Name\">A</p><p n=\"ParentName\">F</p></x></ZelInterface>",
         {"A"},
         {kPass + "ZelInterface XML file contains wrong tag!"}},
        {"<ZelInterface><o c=\"TProbePanel\" d=\"1\"><p n=\"Name\">A</p><p "
         "n=\"ParentName\">F</p></o></ZelInterface>",
         {"A"},
         {kPass + "Tag <o> has wrong number of attributes!"}},
        {"<ZelInterface><o k=\"TProbePanel\"><p n=\"Name\">A</p><p n=\"ParentName\">F</p></o></ZelInterface>",
         {"A"},
         {kPass + "Tag <o> does not has \"c\" attribute!"}},
        {"<ZelInterface><o c=\"TProbePanel\" />" + Object("TProbePanel", "B") + "</ZelInterface>",
         {"", "B"},
         {kPass + "Tag <o> does not has subtags!", kPass + "[ClassName:TProbePanel] " + kNoNames}},
        {"<ZelInterface>" + Object("TProbePanel", "A") + "<o><p n=\"Name\">B</p></o>" +
             Object("TProbePanel", "C") + "</ZelInterface>",
         {"A"},
         {kPass + "Tag <o> has wrong number of attributes!"}},
        {"<ZelInterface><o c=\"TProbePanel\"><q n=\"Name\">A</q><p m=\"ParentName\">F</p><p n=\"Width\" "
         "x=\"1\">3</p>"
         "</o></ZelInterface>",
         {"A"},
         {kPass + "[ClassName:TZelInterfaceEngine] Tag <o> contains wrong subtag!",
          kPass + "[ClassName:TZelInterfaceEngine] Tag <p> does not has \"n\" attribute!",
          kPass + "[ClassName:TZelInterfaceEngine] Tag <p> has wrong number of attributes!"}},
        {"<ZelInterface><o c=\"TProbePanel\"><p n=\"Name\">A</p><p>F</p></o>" + Object("TProbePanel", "B") +
             "</ZelInterface>",
         {},
         {kPass + "[ClassName:TZelInterfaceEngine] Tag <p> has wrong number of attributes!"}},
        {"<ZelInterface><o c=\"TProbePanel\"><p n=\"Name\">A</p></o></ZelInterface>",
         {"A"},
         {kPass + "[ClassName:TProbePanel] " + kNoNames}},
        {"<ZelInterface>" + Object("TZelNothing", "A") + Object("TProbePanel", "B") + "</ZelInterface>",
         {"B"},
         {}},
    };
    for (const auto& c : cases) {
        const std::size_t mark = log.Errors().size();
        // Create lists all objects of the engine, so those of the case before have to go.
        engine.Clear();
        EXPECT_EQ(Create(c.Text), c.Names) << c.Text;
        // A different message writes out a repeat the log still holds back.
        LogMessage("end of case");
        // One copy, so that both iterators below belong to the same vector. The log itself keeps
        // growing from case to case, hence the mark.
        const Lines errors = log.Errors();
        EXPECT_EQ(Lines(errors.begin() + static_cast<std::ptrdiff_t>(mark), errors.end()), c.Errors)
            << c.Text;
    }
}

TEST_F(InterfaceFilePass, UnknownClassCreatesNothingWithTheRegistryHint) {
    // An unknown class is no error to the object pass. The one trace is the hint from the
    // registry.
    EXPECT_EQ(Create("<ZelInterface>" + Object("TZelNothing", "A") + "</ZelInterface>"), Lines{});
    EXPECT_EQ(log.Hints(), Lines{"ZelObjectClass \"TZelNothing\" not found! [TZelClassReg.GetClassByName]"});
}

// The first two pieces are trimmed and the third is taken as it stands: " a;b " keeps its spaces
// and its semicolon. A missing semicolon gives a shorter list, so the caller has to check for
// three pieces.
TEST(InterfaceFileDefaults, LinesSplitAtTheFirstTwoSemicolons) {
    struct {
        const char* Line;
        Lines Pieces;
        int Errors;
    } const cases[] = {
        {"TZelLabel;FontName;Arial", {"TZelLabel", "FontName", "Arial"}, 0},
        {" TZelLabel ; Caption ; a;b ", {"TZelLabel", "Caption", " a;b "}, 0},
        {"TZelLabel;;", {"TZelLabel", "", ""}, 0},
        {"TZelLabel;FontName", {"TZelLabel", "FontName"}, 1},
        {"TZelLabel", {"TZelLabel"}, 2},
    };
    for (const auto& c : cases) {
        // A new log for each line, so that the first error found belongs to this case.
        CapturedLog log;
        EXPECT_EQ(DefLinePars(c.Line), c.Pieces) << c.Line;
        // Identical consecutive lines fold into one line with a repeat count.
        const Lines errors = log.Errors();
        const std::string first = errors.empty() ? "" : errors.front();
        EXPECT_EQ(first, c.Errors ? "[TZelInterfaceEngine.DefLinePars] \";\" not found!" : "") << c.Line;
    }
}

TEST_F(InterfaceFilePass, DefaultLinesFillOnlyObjectsOfTheExactClassThatLackTheProperty) {
    // Own already has a Caption and keeps it, but takes the Width. Plain gets both, and the
    // subclass object gets nothing. The tag named Other is reported and its line still used, while
    // the line with two parts is dropped.
    Create("<ZelInterface>" + Object("TProbePanel", "Own", "<p n=\"Caption\">mine</p>") +
           "<o c=\"TZelDefaults\"><p n=\"DefLine\">TProbePanel;Caption;base</p><p "
           "n=\"Other\">TProbePanel;Width;7</p>"
           "<p n=\"DefLine\">TProbePanel;Color</p></o>" +
           Object("TProbePanel", "Plain") + Object("TProbeSubPanel", "Button") +
           "<o c=\"TProbePanel\" /></ZelInterface>");
    EXPECT_EQ(
        log.Errors(),
        (Lines{kPass + "[ClassName:TZelDefaults] Tag <p> has wrong \"n\" attribute value!",
               "[TZelInterfaceEngine.DefLinePars] \";\" not found!",
               "[TZelInterfaceEngine.ApplyDefaultLine] DefLine does not have 3 parameters!",
               kPass + "Tag <o> does not has subtags!", kPass + "[ClassName:TProbePanel] " + kNoNames}));
    // The defaults edit the document: the pass after it sets them (the block stands second here,
    // so the first object is skipped).
    SetPropByTag(engine, doc);
    // Empty although the document says "mine", because this is the object that was skipped.
    EXPECT_EQ(Panel("Own").Caption, "");
    EXPECT_EQ(Panel("Plain").Caption, "base");
    EXPECT_EQ(Panel("Plain").Width, 7);
    EXPECT_EQ(Panel("Button").Caption, "");
    const TZelXMLTag* own = doc.FindTag("ZelInterface")->GetTag(0);
    // Name, ParentName, the object's own Caption and the added Width make four. A fifth would mean
    // that the default had been added beside the existing Caption.
    ASSERT_EQ(own->TagCount(), 4);
    EXPECT_EQ(own->GetTag(2)->Value(), "mine");
    EXPECT_EQ(own->GetTag(3)->FindAttribute("n")->Value(), "Width");
}

TEST_F(InterfaceFilePass, DefaultLineForTheDefaultsClassAddsToTheBlockBeingRead) {
    // The first line adds a tag to the very block whose tags are being read. The loop must not go
    // on to it: as its name is not DefLine, reading it would log an error, and the log has to stay
    // empty.
    Create(
        "<ZelInterface><o c=\"TZelDefaults\"><p n=\"DefLine\">TZelDefaults;Extra;x</p>"
        "<p n=\"DefLine\">TProbePanel;Width;3</p></o>" +
        Object("TProbePanel", "A") + "</ZelInterface>");
    const TZelXMLTag* block = doc.FindTag("ZelInterface")->GetTag(0);
    ASSERT_EQ(block->TagCount(), 3);
    EXPECT_EQ(block->GetTag(2)->FindAttribute("n")->Value(), "Extra");
    // Here the block does stand first, so the skipped object is the block itself and A gets its
    // width.
    SetPropByTag(engine, doc);
    EXPECT_EQ(Panel("A").Width, 3);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(InterfaceFilePass, PropertyPassSetsInDocumentOrderAndLogsRefusedValues) {
    // Property names and enumeration values match without regard to case, as width and PACENTER
    // show. A refused value is logged and leaves the property alone, and the next one is still
    // set: Visible after Color, Caption after NoSuch.
    Create(
        "<ZelInterface>" +
        Object("TProbePanel", "A", "<p n=\"width\">5</p><p n=\"Color\">$FF</p><p n=\"Visible\">true</p>") +
        Object("TProbePanel", "B", "<p n=\"Align\">PACENTER</p><p n=\"NoSuch\">1</p><p n=\"Caption\">x</p>") +
        "</ZelInterface>");
    SetPropByTag(engine, doc);
    EXPECT_EQ(Panel("A").Width, 5);
    EXPECT_EQ(Panel("A").Color, 0);
    EXPECT_TRUE(Panel("A").Visible);
    EXPECT_EQ(Panel("B").Align, testing::TProbeAlign::paCenter);
    EXPECT_EQ(Panel("B").Caption, "x");
    EXPECT_EQ(Panel("B").ParentName, "F");
    EXPECT_EQ(
        log.Errors(),
        (Lines{
            "Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:A] [Property:Color] [Value:$FF]",
            "Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:B] [Property:NoSuch] [Value:1]"}));
}

TEST_F(InterfaceFilePass, PropertyPassEndsSilentlyAtTheFirstMalformedObject) {
    std::string text = "<ZelInterface>";
    for (const char* name : {"A", "B", "C", "D"}) text += Object("TProbePanel", name, "<p n=\"Width\">4</p>");
    // The second attribute on the Width tag makes E malformed. The property pass stops there, so G
    // after it gets nothing although it is well formed itself.
    text +=
        "<o c=\"TProbePanel\"><p n=\"Name\">E</p><p n=\"ParentName\">F</p><p n=\"Width\" x=\"2\">4</p></o>";
    text += Object("TProbePanel", "G", "<p n=\"Width\">4</p>") + "</ZelInterface>";
    Create(text);
    // The object pass has already reported the bad tag. Comparing with this copy shows that the
    // property pass adds no line of its own.
    const Lines objectPassLines = log.Errors();
    SetPropByTag(engine, doc);
    for (const char* name : {"A", "B", "C", "D"}) EXPECT_EQ(Panel(name).Width, 4) << name;
    EXPECT_EQ(Panel("E").Width, 0);
    EXPECT_EQ(Panel("G").Width, 0);
    EXPECT_EQ(log.Errors(), objectPassLines);
}

TEST_F(InterfaceFilePass, PropertyPassFindsItsTargetByTheLastNameAndSkipsUnknownNames) {
    Create("<ZelInterface>" + Object("TProbePanel", "A") + Object("TProbePanel", "B") + "</ZelInterface>");
    // The engine keeps A and B while the document is exchanged, so the property pass meets names
    // that do not fit its objects.
    Parse(doc,
          "<ZelInterface><o c=\"TProbePanel\"><p n=\"Width\">3</p><p n=\"Name\">Missing</p><p "
          "n=\"Name\">B</p></o>"
          "<o c=\"TProbePanel\"><p n=\"Name\">Nobody</p><p n=\"Width\">9</p></o></ZelInterface>");
    // The target is settled before anything is set. That is why the Width in front of both names
    // still reaches B, and why the object called Nobody is passed over and not created.
    SetPropByTag(engine, doc);
    EXPECT_EQ(Panel("A").Width, 0);
    // The first Name renames B on the way; the last one names it back.
    EXPECT_EQ(Panel("B").Width, 3);
    EXPECT_EQ(engine.Objects().size(), 2u);
}

}  // namespace
}  // namespace zel
