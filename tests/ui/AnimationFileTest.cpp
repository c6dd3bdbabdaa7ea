/*
 * Loads an interface description from memory and checks the widgets that come out of it. Object
 * builds the text of one widget, the engine reads the stream into live objects, and the test then
 * looks at their names, at the link from a script to its effect, and at the merged text table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "tests/ui/EngineFixture.h"
#include "ui/ZelFigure.h"
#include "ui/ZelInterfaceEffect.h"
#include "ui/ZelMoving.h"
#include "ui/ZelResourceStrings.h"

namespace zel::testing {
namespace {

using Lines = std::vector<std::string>;

// Each property must be a finished tag, with its quotes already escaped, because the text is
// joined in unchanged.
std::string Object(const std::string& Class, const std::string& Name, const Lines& Properties) {
    std::string text = "<o c=\"" + Class + "\"><p n=\"Name\">" + Name + "</p><p n=\"ParentName\">W</p>";
    for (const std::string& p : Properties) text += p;
    return text + "</o>";
}

// An interface file names the new classes, a script its effect by name, and the texts of a table
// as repeated property tags.
TEST_F(EngineFixture, AnInterfaceFileMakesTheAnimatedWidgetsAndTheTextTable) {
    graphic->Pictures["Arrow"] = {200, 50};
    TMemoryStream stream;
    stream.Write(
        "<ZelInterface><o c=\"TZelForm\"><p n=\"Name\">W</p><p n=\"ParentName\"></p></o>" +
        Object("TZelMoving", "M", {"<p n=\"Picture\">Arrow:1:4:4:0:100:0;</p>"}) +
        Object("TZelInterfaceEffect", "E", {"<p n=\"ZelEffectName\">efA</p>", "<p n=\"Run\">true</p>"}) +
        Object("TZelInterfaceEffectScript", "S", {"<p n=\"Script\">250:StopEff=&quot;E&quot; </p>"}) +
        Object("TZelFigure", "F", {"<p n=\"FigureType\">fRectangle</p>"}) +
        Object("TZelResourceStrings", "R",
               {"<p n=\"AddString\">Hello~Bonjour</p>", "<p n=\"AddString\">Bye~Salut</p>",
                "<p n=\"AddString\">Hello~Coucou</p>"}) +
        "</ZelInterface>");
    // Writing leaves the position at the end, so the stream is rewound before loading.
    stream.SetPosition(0);
    engine.LoadFromStream(stream);
    EXPECT_EQ(Names(), (Lines{"W", "M", "E", "S", "F", "R"}));
    EXPECT_EQ(Get<TZelMoving>("M").Sequences.at(0).EndTime, 400);
    // W has no picture of its own: the name comes from its child M.
    EXPECT_EQ(Get<TZelForm>("W").GetPicturesList(), "Arrow");
    const TZelInterfaceEffectScript& s = Get<TZelInterfaceEffectScript>("S");
    ASSERT_EQ(s.Actions.size(), 1u);
    // The script names its effect as text; after loading, the action points at the very object
    // called E.
    EXPECT_EQ(s.Actions[0].Effect, &Get<TZelInterfaceEffect>("E"));
    EXPECT_TRUE(s.Actions[0].SavedRun);
    EXPECT_EQ(Get<TZelFigure>("F").FigureType, fRectangle);
    // The second Hello replaces the text of the first but keeps its place ahead of Bye.
    EXPECT_EQ(engine.GetObjectValue("R", "AddString").ToText(), "Hello~Coucou\r\nBye~Salut");
}

}  // namespace
}  // namespace zel::testing
