/*
 * Checks how a language overlay, the text of a ZelModificator document, changes the properties of
 * named objects in an engine and how the changes are taken back. Each test starts from two panels
 * with known captions and widths, and Apply parses a text and hands it to SetPropByTagOverlay. The
 * values found before the first change collect in modProps, which stays the same list through all
 * the calls of one test, and RestoreModProps writes them back from there. The captured log tells
 * refused changes, which are reported, from skipped ones, which are not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelBaseClasses.h"
#include "core/ZelParser.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/ProbeObjects.h"
#include "ui/ZelLanguage.h"

namespace zel {
namespace {

using testing::CapturedLog;
using testing::TProbePanel;
using Lines = std::vector<std::string>;

// An engine with the panels X and Y, as an interface file left them.
class LanguageOverlay : public ::testing::Test {
protected:
    LanguageOverlay() {
        for (const char* name : {"X", "Y"}) {
            auto panel = std::make_unique<TProbePanel>();
            panel->SetName(name);
            panel->Caption = std::string("base ") + name;
            panel->Width = 100;
            panel->SetEngine(&engine);
            // The move leaves panel empty, so everything set through it has to come before.
            engine.AddObject(std::move(panel));
        }
    }

    void Apply(const std::string& Text) {
        TZelParser doc;
        TMemoryStream stream;
        stream.Write(Text);
        // Loading has to begin at the first byte just written, hence the rewind.
        stream.SetPosition(0);
        doc.LoadFromStream(stream);
        SetPropByTagOverlay(engine, doc, modProps);
    }
    // The name must belong to a panel in the engine: the lookup gives null for an unknown one, and
    // the result is dereferenced without a check.
    TProbePanel& Panel(const std::string& Name) {
        return dynamic_cast<TProbePanel&>(*engine.GetObjectByName(Name));
    }
    // Each remembered value as Object.Prop=value.
    Lines Remembered() const {
        Lines out;
        // Walks the tags in list order, so the expectations also check the order in which values
        // were first remembered.
        for (const auto& entry : modProps.Tags())
            out.push_back(entry->FindAttribute("Object")->Value() + "." +
                          entry->FindAttribute("Prop")->Value() + "=" + entry->Value());
        return out;
    }

    // Members are destroyed in reverse order, so the log outlives the engine and the list.
    CapturedLog log;
    TZelEngine engine;
    TZelXMLTag modProps{"ModProps"};
};

std::string Overlay(const std::string& Objects) { return "<ZelModificator>" + Objects + "</ZelModificator>"; }
// Props is pasted in as raw markup after the Name entry that picks the target.
std::string Change(const std::string& Name, const std::string& Props) {
    return "<o c=\"TProbePanel\"><p n=\"Name\">" + Name + "</p>" + Props + "</o>";
}

TEST_F(LanguageOverlay, RestoreReturnsToTheBaseWhateverWasAppliedBetween) {
    const std::string a = Overlay(Change("X", "<p n=\"Caption\">A caption</p>"));
    const std::string b = Overlay(Change("X", "<p n=\"Width\">250</p>"));
    Apply(a);
    EXPECT_EQ(Panel("X").Caption, "A caption");
    RestoreModProps(engine, modProps);
    Apply(b);
    // The second overlay sets only Width, so the base caption can only come from the restore
    // before it.
    EXPECT_EQ(Panel("X").Caption, "base X");
    EXPECT_EQ(Panel("X").Width, 250);
    RestoreModProps(engine, modProps);
    EXPECT_EQ(Panel("X").Caption, "base X");
    EXPECT_EQ(Panel("X").Width, 100);
    // Restoring keeps the list.
    EXPECT_EQ(Remembered(), (Lines{"X.Caption=base X", "X.Width=100"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LanguageOverlay, RememberedValueIsTheOneBeforeTheFirstOverlay) {
    // The second change spells the property in lower case and still adds no second entry.
    Apply(Overlay(Change("X", "<p n=\"Caption\">one</p>") + Change("X", "<p n=\"caption\">two</p>")));
    Apply(Overlay(Change("X", "<p n=\"Caption\">three</p>")));
    EXPECT_EQ(Panel("X").Caption, "three");
    EXPECT_EQ(Remembered(), (Lines{"X.Caption=base X"}));
    RestoreModProps(engine, modProps);
    EXPECT_EQ(Panel("X").Caption, "base X");
}

TEST_F(LanguageOverlay, NeverRenamesAndSkipsWhatNamesNoWidget) {
    // In the last object the target is X, the last value under the exact spelling "Name"; it is
    // settled before Caption is written, although Caption stands between the names. "NAME" neither
    // picks a target nor renames X.
    Apply(Overlay("<o c=\"TZelDefaults\"><p n=\"DefLine\">TProbePanel;Caption;x</p></o>" +
                  Change("Nobody", "<p n=\"Caption\">lost</p>") +
                  "<o><p n=\"Name\">Y</p><p n=\"Caption\">y</p><p n=\"Name\">Z</p><p n=\"Name\">X</p>"
                  "<p n=\"NAME\">Renamed</p></o>"));
    EXPECT_EQ(Panel("X").Caption, "y");
    EXPECT_EQ(Panel("Y").Caption, "base Y");
    EXPECT_EQ(engine.GetObjectByName("Z"), nullptr);
    EXPECT_EQ(engine.GetObjectByName("Renamed"), nullptr);
    EXPECT_EQ(Remembered(), (Lines{"X.Caption=base X"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LanguageOverlay, FilesWithoutModificatorChangeNothing) {
    // The root element decides: the same change under ZelInterface is ignored without a log line.
    Apply("<ZelInterface>" + Change("X", "<p n=\"Caption\">no</p>") + "</ZelInterface>");
    Apply("");
    EXPECT_EQ(Panel("X").Caption, "base X");
    EXPECT_TRUE(log.Lines().empty());
    RestoreModProps(engine, modProps);
    EXPECT_EQ(Panel("X").Caption, "base X");
}

TEST_F(LanguageOverlay, RefusedValueIsLoggedAndItsOldValueRemembered) {
    // A refused value costs only its own property. Width stays 100 and is remembered all the same,
    // and the pass goes on to Caption.
    Apply(Overlay(Change("X", "<p n=\"Width\">wide</p><p n=\"Caption\">after</p>")));
    EXPECT_EQ(
        log.Errors(),
        (Lines{
            "Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:X] [Property:Width] [Value:wide]"}));
    EXPECT_EQ(Panel("X").Caption, "after");
    EXPECT_EQ(Remembered(), (Lines{"X.Width=100", "X.Caption=base X"}));
}

TEST_F(LanguageOverlay, UnknownOrUnreadablePropertyEndsThePass) {
    for (const char* prop : {"NoSuch", "Secret"}) {
        // The log grows over both rounds, so only the errors after this mark belong to the current
        // one.
        const std::size_t mark = log.Errors().size();
        modProps.ClearTags();
        Apply(Overlay(Change("X", "<p n=\"Caption\">kept</p><p n=\"" + std::string(prop) +
                                      "\">v</p><p n=\"Width\">1</p>") +
                      Change("Y", "<p n=\"Caption\">never</p>")));
        const Lines errors = log.Errors();
        EXPECT_EQ(Lines(errors.begin() + static_cast<std::ptrdiff_t>(mark), errors.end()),
                  (Lines{"Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:X] [Property:" +
                         std::string(prop) + "] [Value:v]"}));
        EXPECT_EQ(Panel("X").Caption, "kept");
        EXPECT_EQ(Panel("X").Width, 100);
        EXPECT_EQ(Panel("Y").Caption, "base Y");
        // Only Caption was remembered: the failing property adds no entry, and neither Width nor
        // panel Y is reached.
        EXPECT_EQ(Remembered().size(), 1u);
    }
}

TEST_F(LanguageOverlay, MalformedObjectEndsThePassSilently) {
    // The extra attribute m spoils the second object. What the first one changed stays, but the
    // third is not reached, so Width keeps its 100.
    Apply(Overlay(Change("X", "<p n=\"Caption\">x</p>") +
                  "<o><p n=\"Name\">Y</p><p n=\"Caption\" m=\"1\">y</p></o>" +
                  Change("X", "<p n=\"Width\">7</p>")));
    EXPECT_EQ(Panel("X").Caption, "x");
    EXPECT_EQ(Panel("X").Width, 100);
    EXPECT_EQ(Panel("Y").Caption, "base Y");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LanguageOverlay, AddModPropNeverReplacesAndRestoreGoesOnPastRefusals) {
    EXPECT_TRUE(AddModProp(modProps, "X", "Width", "oops"));
    // The first value for an object and property wins, even one that cannot be written back later.
    EXPECT_FALSE(AddModProp(modProps, "X", "Width", "12"));
    EXPECT_TRUE(AddModProp(modProps, "Y", "Width", "12"));
    EXPECT_TRUE(AddModProp(modProps, "X", "Caption", "restored"));
    RestoreModProps(engine, modProps);
    EXPECT_EQ(log.Errors(), (Lines{"Exception error in [TZelInterfaceEngine.RestoreModProps] [Name:X] "
                                   "[Property:Width] [Value:oops]"}));
    EXPECT_EQ(Panel("X").Caption, "restored");
    EXPECT_EQ(Panel("Y").Width, 12);
    // The refused entry stays in the list too.
    EXPECT_EQ(modProps.TagCount(), 3);
    EXPECT_EQ(modProps.GetTag(0)->GetAttribute(0)->Name(), "Object");
    EXPECT_EQ(modProps.GetTag(0)->GetAttribute(1)->Name(), "Prop");
}

}  // namespace
}  // namespace zel
