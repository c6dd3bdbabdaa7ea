/*
 * Drives the object engine through small probe classes whose properties and methods are published
 * by name in class tables. The fixture's SetUp enters those tables in the runtime's registry,
 * after which objects are made by class name in engine_ and read, written or called through text
 * names. The log is captured, so a refusal is checked by its exact line as well as by its return
 * value. Objects belong to the engine once added, which makes references to them valid just until
 * they are deleted or the engine is cleared.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "tests/core/CapturedLog.h"

namespace zel {
namespace {

// A small class hierarchy declared the way the widgets declare theirs.

enum class TProbeAlign : std::uint8_t { paNone, paLeft, paCenter };
// An entry's position is the numeric value of its enumerator, so the order must follow
// TProbeAlign. A value without an entry, such as 7, has no text and cannot be read as a property.
constexpr std::array<std::string_view, 3> kProbeAlignNames{"paNone", "paLeft", "paCenter"};

// The fields are public so that a test can compare what a property reports with what is really
// stored. Between them they cover plain fields, fields with a writer and a property that can be
// written but not read.
class TProbeWidget : public TZelObject {
public:
    // Defined further down, after kLongName, because its table publishes a method under that name.
    static const TZelClassInfo& StaticClass();
    // Reports the table of the object's real class even through a TZelObject reference. A class
    // that leaves this out reports its base's table, and AddObject then refuses to make it.
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The base part still exists while this body runs, so Name() and Parent() can be used. A
    // widget "Form" without a parent records "Form/none"; with Obituary null nothing is recorded.
    ~TProbeWidget() override {
        // Records what a widget can still see of its parent while it is freed.
        if (Obituary) Obituary->push_back(Name() + "/" + (Parent() ? Parent()->Name() : std::string("none")));
    }

    // The writers keep the derived right edge up to date.
    void SetLeft(std::int32_t Value) {
        Left = Value;
        // The sum is taken from both fields on every write, so the order of writes does not
        // matter: Width 30 followed by Left 12 gives 42.
        Right = Left + Width;
    }
    void SetWidth(std::int32_t Value) {
        Width = Value;
        // Repeats the sum for the other operand; with Left at 3, a Width of 4 moves Right to 7.
        Right = Left + Width;
    }
    // "1;2;3": a piece that is not a number makes the whole assignment fail.
    void SetCodes(const std::string& Text) {
        // The old codes go before anything is parsed, so a failing text does not bring them back:
        // "1;x" on a list holding 9 leaves just 1.
        Codes.clear();
        // A view into Text, advanced piece by piece without copying; the caller's string outlives
        // the loop.
        std::string_view rest = Text;
        // An empty text gives an empty list without an error, and a semicolon at the very end adds
        // no further piece.
        while (!rest.empty()) {
            const auto end = rest.find(';');
            // Without another semicolon end is npos, and substr(0, npos) takes the whole remainder
            // as the last piece.
            const auto code = ParseInt32(rest.substr(0, end));
            // Asks whether a number was parsed, not whether it is non-zero, so "13;0" gives 13 and
            // 0.
            if (!code) throw EZelError("bad code");
            Codes.push_back(*code);
            // Steps over the semicolon, or sets an empty view after the last piece, which ends the
            // loop. For "13;0", end is 2 and the remainder becomes "0".
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
    }
    // Counts apart from TProbeButton's OwnClicks, so a test can tell which of two methods
    // published under the same name was run.
    void Click() { ++Clicks; }
    void LongHandler() { ++LongCalls; }

    // Right is not published as a property; it changes through SetLeft and SetWidth alone, which
    // shows whether a property write went through the writer.
    std::int32_t Left = 0, Width = 0, Right = 0;
    // Starts at a value other than zero, so that a test can see the class's own initialisers ran
    // when it was created by name.
    std::uint8_t Alpha = 255;
    std::uint32_t Delay = 0;
    bool Visible = false;
    std::string Picture;
    // Held as UTF-16 although properties are written as byte text: the byte E9 becomes the single
    // unit U+00E9.
    std::u16string Caption;
    TProbeAlign Align = TProbeAlign::paNone;
    std::vector<std::int32_t> Codes;
    int Clicks = 0, LongCalls = 0;
    // Not owned. The vector has to outlive the widget, because the destructor appends to it.
    std::vector<std::string>* Obituary = nullptr;
};

// As long as a looked-up method name may be. With "_MouseUp" appended it is cut back to exactly
// this name, while the same name one character shorter finds nothing.
const std::string kLongName(255, 'M');

// Left and Width are published with their setters, so a write by name also updates Right. Align is
// published with the name array, which turns its values into text and back. Codes has a writer and
// no reader, and Creatable() is what lets the engine make the class by name.
const TZelClassInfo& TProbeWidget::StaticClass() {
    // Built on the first call and kept at one address until the program ends. That matters because
    // class tables are held and compared by address.
    static const TZelClassInfo info =
        TZelClassBuilder<TProbeWidget, TZelObject>("TProbeWidget")
            .Property("Left", &TProbeWidget::Left, &TProbeWidget::SetLeft)
            .Property("Width", &TProbeWidget::Width, &TProbeWidget::SetWidth)
            .Property("Alpha", &TProbeWidget::Alpha)
            .Property("Delay", &TProbeWidget::Delay)
            .Property("Visible", &TProbeWidget::Visible)
            .Property("Picture", &TProbeWidget::Picture)
            .Property("Caption", &TProbeWidget::Caption)
            .Property("Align", &TProbeWidget::Align, &TProbeWidget::Align, kProbeAlignNames)
            .WriteOnly<std::string>("Codes", &TProbeWidget::SetCodes)
            .Method("Click", &TProbeWidget::Click)
            .Method(kLongName, &TProbeWidget::LongHandler)
            .Creatable()
            .Build();
    return info;
}

// Publishes its own "Left" (own table first) and a read-back computed by a lambda.
class TProbeButton : public TProbeWidget {
public:
    // The table lists just what this class adds; a name that is not found in it is looked for in
    // TProbeWidget's table.
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Press() { ++Presses; }
    // Published as "click", which hides the widget's "Click" because names are compared without
    // regard to case.
    void OwnClick() { ++OwnClicks; }

    bool Pressed = false;
    // Separate counters show that the button's own entry was reached, not the inherited one with
    // the same name.
    int OwnLefts = 0, Presses = 0, OwnClicks = 0;
};

const TZelClassInfo& TProbeButton::StaticClass() {
    // The reader multiplies by 10 so that the two "Left" properties can be told apart: with Left
    // at 3 the button reports 30 and a plain widget 3.
    static const TZelClassInfo info = TZelClassBuilder<TProbeButton, TProbeWidget>("TProbeButton")
                                          .Property(
                                              "LEFT", [](const TProbeButton& b) { return b.Left * 10; },
                                              [](TProbeButton& b, std::int32_t v) {
                                                  // Counts writes that arrive through the button's own
                                                  // property; a direct SetLeft call leaves it alone.
                                                  ++b.OwnLefts;
                                                  // Goes through the widget's writer instead of
                                                  // assigning Left, so Right is recomputed too.
                                                  b.SetLeft(v);
                                              })
                                          .Property("Pressed", &TProbeButton::Pressed)
                                          .Method("click", &TProbeButton::OwnClick)
                                          .Method("Press", &TProbeButton::Press)
                                          .Creatable()
                                          .Build();
    return info;
}

// Not creatable by name.
class TProbeAbstract : public TZelObject {
public:
    static const TZelClassInfo& StaticClass() {
        // The table is built without Creatable(), and that alone blocks creation: the C++ class
        // itself could be instantiated. AddObject answers -1 for it.
        static const TZelClassInfo info =
            TZelClassBuilder<TProbeAbstract, TZelObject>("TProbeAbstract").Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

// Forgets to report its own description.
class TProbeForgetful : public TProbeWidget {
public:
    static const TZelClassInfo& StaticClass() {
        // The table is marked creatable, yet an object of this class reports TProbeWidget's table
        // because ClassInfo is not overridden. AddObject detects the mismatch and returns -1.
        static const TZelClassInfo info =
            TZelClassBuilder<TProbeForgetful, TProbeWidget>("TProbeForgetful").Creatable().Build();
        return info;
    }
};

// A second class registered under a name already taken.
class TProbeImpostor : public TZelObject {
public:
    static const TZelClassInfo& StaticClass() {
        // Carries the registered name of TProbeButton on purpose. It is creatable, so only the
        // order of registration decides which of the two classes that name makes.
        static const TZelClassInfo info =
            TZelClassBuilder<TProbeImpostor, TZelObject>("TProbeButton").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

// The runtime scope's registry filled in the program's fixed order, with the log captured.
class RegistryFixture : public ::testing::Test {
protected:
    // Runs before each test body on a new fixture object, so one test's registrations and objects
    // do not reach the next.
    void SetUp() override {
        // The registry belongs to the runtime that log_ holds; the tests see the same one through
        // GlobalClassReg().
        TZelClassReg& reg = log_.Runtime().Classes();
        reg.RegisterClass(TProbeWidget::StaticClass());
        reg.RegisterClass(TProbeButton::StaticClass());
        reg.RegisterClass(TProbeAbstract::StaticClass());
        reg.RegisterClass(TProbeForgetful::StaticClass());
        // Has to come after TProbeButton. Registered earlier, it would be the class that
        // "TProbeButton" creates.
        reg.RegisterClass(TProbeImpostor::StaticClass());
    }

    // Creates an object by class name and returns it as T. The engine keeps ownership, so the
    // reference ends with the object.
    template <class T>
    T& Make(const std::string& name, const std::string& className, const std::string& parent = "") {
        // AddObject takes the parent before the class name, the reverse of this helper. All three
        // are strings, so a swap would still compile.
        const int index = engine_.AddObject(name, parent, className);
        // EXPECT does not stop the helper. An index of -1 then turns into a huge size_t, and at()
        // throws instead of reading outside the list.
        EXPECT_GE(index, 0) << name;
        // A cast to a reference throws std::bad_cast when the registry made some other class, so a
        // wrong object cannot pass unnoticed.
        return dynamic_cast<T&>(*engine_.Objects().at(static_cast<std::size_t>(index)));
    }

    // Builds the log line expected for a refused write. The value stands last and without quotes,
    // so an empty value leaves the line ending in "Value: ".
    std::string SetLine(const std::string& object, const std::string& prop, const std::string& value) {
        return "ERROR !!! Exception error in [TZelEngine.SetObjectProperty] Object Name: \"" + object +
               "\" Property: \"" + prop + "\" Value: " + value;
    }

    // Declared before engine_ and therefore destroyed after it, so the runtime still exists while
    // the engine frees its objects.
    testing::CapturedLog log_;
    TZelEngine engine_;
};

using ClassReg = RegistryFixture;
using ZelObjectEngine = RegistryFixture;
using ZelObjectProps = RegistryFixture;
using ZelObjectMethods = RegistryFixture;

// The suite names are aliases of one fixture class, so each suite gets the same registry contents
// and log capture.
TEST_F(ClassReg, CreatesByNameInRegistrationOrder) {
    const auto& classes = GlobalClassReg()->Classes();
    // TZelObject plus the five classes from SetUp. The one with the repeated name is counted too:
    // it stays in the list although look-ups stop at the earlier entry.
    ASSERT_EQ(classes.size(), 6u);
    // Present without being registered by SetUp, and ahead of the classes that are.
    EXPECT_EQ(classes[0], &TZelObject::StaticClass());

    // A successful AddObject returns the object's position in Objects().
    EXPECT_EQ(engine_.AddObject("WTitle", "", "TProbeWidget"), 0);
    EXPECT_EQ(engine_.AddObject("WTitle_BPlay", "WTitle", "TProbeButton"), 1);
    EXPECT_EQ(engine_.AddObject("Plain", "", "TZelObject"), 2);
    const TZelObject& button = *engine_.Objects()[1];
    // The first class registered under a name wins.
    EXPECT_NE(dynamic_cast<const TProbeButton*>(&button), nullptr);
    EXPECT_EQ(button.ClassName(), "TProbeButton");
    EXPECT_EQ(button.Name(), "WTitle_BPlay");
    EXPECT_EQ(button.ParentName, "WTitle");
    EXPECT_EQ(button.GetEngine(), &engine_);
    EXPECT_EQ(button.Parent(), nullptr);  // resolved only by SetParents
    // The class's own defaults ran.
    EXPECT_EQ(dynamic_cast<const TProbeButton&>(button).Alpha, 255);
    // Inheritance is followed through the class tables and runs one way, from descendant to base.
    EXPECT_TRUE(button.ClassInfo().InheritsFrom(TProbeWidget::StaticClass()));
    EXPECT_FALSE(TProbeWidget::StaticClass().InheritsFrom(TProbeButton::StaticClass()));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ClassReg, UnknownClassGivesHintAndMinusOne) {
    EXPECT_EQ(engine_.AddObject("X", "", "TNoSuchClass"), -1);
    EXPECT_EQ(engine_.AddObject("X", "", "tprobewidget"), -1);  // class names keep their case
    EXPECT_TRUE(engine_.Objects().empty());
    // An unknown class counts as a hint and leaves just its hint line; the AddObject error line is
    // not written as well.
    EXPECT_EQ(log_.MainLog().HintsCount, 2);
    EXPECT_EQ(log_.Lines(),
              (std::vector<std::string>{
                  " ZelObjectClass \"TNoSuchClass\" not found! [TZelClassReg.GetClassByName]",
                  " ZelObjectClass \"tprobewidget\" not found! [TZelClassReg.GetClassByName]"}));
}

TEST_F(ClassReg, ClassesThatCannotBeMadeLogTheAddObjectLine) {
    // Both names are found in the registry, so these refusals come from creating the object and
    // log a different line from an unknown name.
    EXPECT_EQ(engine_.AddObject("A", "", "TProbeAbstract"), -1);
    EXPECT_EQ(engine_.AddObject("F", "", "TProbeForgetful"), -1);
    // Without a registry not even TZelObject can be made, yet AddObject still returns -1 rather
    // than letting an exception out. This comes last because nothing can be created by name
    // afterwards.
    FreeGlobalClassReg();
    EXPECT_EQ(engine_.AddObject("G", "", "TZelObject"), -1);
    EXPECT_TRUE(engine_.Objects().empty());
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                                "ERROR !!! Exception error in [TZelEngine.AddObject] Object name: \"A",
                                "ERROR !!! Exception error in [TZelEngine.AddObject] Object name: \"F",
                                "ERROR !!! Exception error in [TZelEngine.AddObject] Object name: \"G"}));
}

TEST_F(ZelObjectEngine, NamesAreExactAndDuplicatesWarn) {
    Make<TProbeWidget>("A", "TProbeWidget").Tag = 1;
    // The second "A" causes the warning that is expected below. A duplicate name is reported but
    // not refused, so both objects exist.
    Make<TProbeWidget>("A", "TProbeWidget").Tag = 2;
    EXPECT_EQ(engine_.Objects().size(), 2u);
    // Look-ups by name stop at the first match, here the object with Tag 1.
    EXPECT_EQ(engine_.GetObjectIndexByName("A"), 0);
    EXPECT_EQ(engine_.GetObjectByName("A")->Tag, 1);
    EXPECT_EQ(engine_.GetObjectIndexByName("a"), -1);
    EXPECT_EQ(engine_.GetObjectByName("a"), nullptr);

    TZelObject& b = *engine_.Objects()[1];
    b.SetName("A");  // its own name: nothing
    b.SetName("B");
    EXPECT_EQ(engine_.GetObjectIndexByName("B"), 1);
    EXPECT_EQ(log_.Lines(),
              (std::vector<std::string>{"Warning! The name \"A\" already exists! [TZelEngine.SetName]"}));

    // Written as a property, the name goes through the same writer; outside an engine there is
    // no check.
    Make<TProbeWidget>("C", "TProbeWidget");
    // The write succeeds although "B" is taken: the writer warns and still stores the name.
    EXPECT_TRUE(engine_.SetObjectProperty("C", "name", "B"));
    EXPECT_EQ(engine_.Objects()[2]->Name(), "B");
    TZelObject loose;
    loose.SetName("B");
    // One line more than before, from the property write; naming the loose object "B" added none.
    EXPECT_EQ(log_.Lines(),
              (std::vector<std::string>{"Warning! The name \"A\" already exists! [TZelEngine.SetName]",
                                        "Warning! The name \"B\" already exists! [TZelEngine.SetName]"}));
}

TEST_F(ZelObjectEngine, DeleteShiftsIndexes) {
    for (const char* name : {"First", "Second", "Third"}) Make<TProbeWidget>(name, "TProbeWidget");
    // With three objects the valid indexes are 0 to 2, so -1 and 3 fall just outside and are
    // ignored without a log line.
    engine_.DeleteObject(-1);
    engine_.DeleteObject(3);
    EXPECT_EQ(engine_.Objects().size(), 3u);
    engine_.DeleteObject(0);
    // The gap is closed at once, so an index taken before a deletion may afterwards mean another
    // object.
    EXPECT_EQ(engine_.GetObjectIndexByName("Second"), 0);
    EXPECT_EQ(engine_.GetObjectIndexByName("Third"), 1);
    engine_.DeleteObjectByName("Nobody");
    engine_.DeleteObjectByName("Second");
    ASSERT_EQ(engine_.Objects().size(), 1u);
    EXPECT_EQ(engine_.Objects()[0]->Name(), "Third");
    engine_.Clear();
    EXPECT_TRUE(engine_.Objects().empty());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ZelObjectEngine, FreedParentsLeaveNoDanglingParent) {
    std::vector<std::string> obituary;
    // Parents are made before their children, so clearing in list order frees each parent first,
    // which is the case that matters here.
    for (const char* name : {"Form", "Child", "Grandchild", "Other"}) {
        // The engine outlives this test body while the vector does not. The Clear() call below is
        // therefore needed: widgets left for the fixture to free would write to a destroyed
        // vector.
        Make<TProbeWidget>(name, "TProbeWidget").Obituary = &obituary;
    }
    // ParentName is just text; no link exists until SetParents looks the names up.
    engine_.Objects()[1]->ParentName = "Form";
    engine_.Objects()[2]->ParentName = "Child";
    // A name that no object bears leaves the parent null and logs nothing.
    engine_.Objects()[3]->ParentName = "Missing";
    engine_.SetParents();
    TZelObject* child = engine_.GetObjectByName("Child");
    TZelObject* grandchild = engine_.GetObjectByName("Grandchild");
    EXPECT_EQ(child->Parent(), engine_.GetObjectByName("Form"));
    EXPECT_EQ(grandchild->Parent(), child);
    EXPECT_EQ(engine_.GetObjectByName("Other")->Parent(), nullptr);

    engine_.DeleteObjectByName("Form");
    // Only the links to the freed object are reset; Grandchild still points at Child.
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(grandchild->Parent(), child);

    // Clearing frees the parent before the child, which must not reach it any more.
    engine_.Clear();
    // Grandchild still had Child as its parent when Clear() began. It records "none" because
    // freeing Child reset that link first.
    EXPECT_EQ(obituary,
              (std::vector<std::string>{"Form/none", "Child/none", "Grandchild/none", "Other/none"}));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ZelObjectEngine, ObjectsMadeElsewhereAssignAndParentLines) {
    auto made = std::make_unique<TProbeWidget>();
    made->SetName("Made");
    // Kept for the checks below, since the unique_ptr is empty once the engine has taken the
    // object.
    TProbeWidget* raw = made.get();
    EXPECT_EQ(engine_.AddObject(std::move(made)), 0);
    EXPECT_EQ(raw->GetEngine(), nullptr);  // the maker's to set
    // The return value equals that of the successful call before, so the unchanged object count
    // and the log line are what show that nothing was added.
    EXPECT_EQ(engine_.AddObject(std::unique_ptr<TZelObject>()), 0);
    EXPECT_EQ(engine_.Objects().size(), 1u);

    TProbeWidget& source = Make<TProbeWidget>("Source", "TProbeWidget");
    source.Tag = 7;
    source.Left = 5;
    // Copies Tag and the engine link. The name stays, and so does Left, which belongs to the
    // widget: it remains 0 although the source has 5.
    raw->Assign(&source);
    EXPECT_EQ(raw->Tag, 7);
    EXPECT_EQ(raw->GetEngine(), &engine_);
    EXPECT_EQ(raw->Name(), "Made");
    EXPECT_EQ(raw->Left, 0);
    // A null source is logged and does not raise.
    raw->Assign(nullptr);

    TZelObject loose;
    loose.ParentName = "Source";
    // Without an engine there is nowhere to look the name up, so this logs a line and leaves the
    // parent null.
    loose.SetParent();
    EXPECT_EQ(loose.Parent(), nullptr);
    loose.SetEngine(&engine_);
    loose.SetParent();
    EXPECT_EQ(loose.Parent(), &source);

    EXPECT_EQ(log_.Lines(),
              (std::vector<std::string>{"ERROR !!! Exception error in [TZelEngine.AddObject]",
                                        "ERROR !!! Exception error in [TZelObject.Assign]",
                                        "ERROR !!! Exception error in [TZelObject.SetParent]"}));
}

TEST_F(ZelObjectProps, EveryKindWrittenAndReadInAnyCase) {
    Make<TProbeWidget>("W", "TProbeWidget");
    // Each row is written as text and read back under the same spelling. The result is in normal
    // form: "FALSE" reads as "False" and "PACENTER" as "paCenter". The numbers sit on the limits
    // of their types, such as 0 and 255 for Alpha and 4294967295 for Delay.
    const struct {
        const char* prop;
        const char* text;
        TZelVariant value;
    } cases[] = {
        {"width", "-40", -40},
        {"ALPHA", "255", 255},
        {"Alpha", "0", 0},
        {"delay", "4294967295", 4294967295ll},
        {"Visible", "true", "True"},
        {"VISIBLE", "FALSE", "False"},
        {"visible", "True", "True"},
        {"Picture", "btn play.png", "btn play.png"},
        {"picture", "", ""},
        {"Caption", "Zo\xe9", std::u16string(u"Zo\u00e9")},
        {"align", "PACENTER", "paCenter"},
        {"Align", "paleft", "paLeft"},
        {"Tag", "-2147483648", -2147483647ll - 1},
        {"parentname", "WTitle", "WTitle"},
    };
    // One widget takes the rows in order, so a row that writes the opposite of the one before
    // shows that the stored value really changed.
    for (const auto& c : cases) {
        EXPECT_TRUE(engine_.SetObjectProperty("W", c.prop, c.text)) << c.prop << " " << c.text;
        EXPECT_EQ(engine_.GetObjectValue("W", c.prop), c.value) << c.prop << " " << c.text;
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ZelObjectProps, WritersBringDerivedStateUpToDate) {
    auto& w = Make<TProbeWidget>("W", "TProbeWidget");
    EXPECT_TRUE(engine_.SetObjectProperty("W", "Width", "30"));
    EXPECT_TRUE(engine_.SetObjectProperty("W", "Left", "12"));
    // 12 + 30. Had the fields been written directly, Right would still be 0.
    EXPECT_EQ(w.Right, 42);
    EXPECT_TRUE(engine_.SetObjectProperty("W", "Codes", "13;0"));
    EXPECT_EQ(w.Codes, (std::vector<std::int32_t>{13, 0}));
}

TEST_F(ZelObjectProps, OwnClassFirstThenBase) {
    auto& b = Make<TProbeButton>("B", "TProbeButton");
    auto& w = Make<TProbeWidget>("W", "TProbeWidget");
    EXPECT_TRUE(engine_.SetObjectProperty("B", "left", "3"));
    // The button's "LEFT" answers to "left" before the widget's "Left" is considered; the counter
    // shows its writer ran once.
    EXPECT_EQ(b.OwnLefts, 1);
    EXPECT_EQ(b.Left, 3);
    EXPECT_EQ(engine_.GetObjectValue("B", "Left"), TZelVariant(30));
    EXPECT_TRUE(engine_.SetObjectProperty("W", "left", "3"));
    EXPECT_EQ(w.Left, 3);
    EXPECT_EQ(engine_.GetObjectValue("W", "Left"), TZelVariant(3));

    // The base's properties and the named object's are reached from below.
    EXPECT_TRUE(engine_.SetObjectProperty("B", "width", "4"));
    // Left 3 plus Width 4: the inherited writer works on the same fields as the button's own.
    EXPECT_EQ(b.Right, 7);
    EXPECT_TRUE(engine_.SetObjectProperty("B", "pressed", "TRUE"));
    EXPECT_TRUE(b.Pressed);
    EXPECT_EQ(engine_.GetObjectValue("B", "tag"), TZelVariant(0));
    EXPECT_EQ(engine_.GetObjectValue("B", "NAME"), TZelVariant("B"));
    // A widget does not have its descendant's properties.
    EXPECT_FALSE(engine_.SetObjectProperty("W", "Pressed", "True"));
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{SetLine("W", "Pressed", "True")}));

    const auto& own = TProbeButton::StaticClass().Properties();
    // Properties() holds the class's own entries in the order of declaration. Inherited ones are
    // reached through FindProperty, as "ALIGN" is below.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1].Name(), "Pressed");
    EXPECT_EQ(TProbeButton::StaticClass().FindProperty("ALIGN")->ValueNames().size(), 3u);
}

TEST_F(ZelObjectProps, RefusalsLogTheirLineAndChangeNothing) {
    auto& w = Make<TProbeWidget>("W", "TProbeWidget");
    // Start values differ from the defaults, so a refused write that reset a field would be
    // noticed as well.
    w.Alpha = 9;
    w.Left = 9;
    w.Delay = 9;
    w.Visible = true;
    w.Align = TProbeAlign::paLeft;
    w.Codes = {9};
    // Rows cover values one step out of range (256 and -1 for Alpha, 2147483648 for Left), numbers
    // where a word is required, and text around a number. "2" is refused for Align although
    // paCenter has that value: names are accepted, not numbers.
    const struct {
        const char* prop;
        const char* text;
    } cases[] = {
        {"Alpha", "256"},     {"Alpha", "-1"},  {"Visible", "1"},       {"Visible", "yes"},
        {"Align", "paRight"}, {"Align", "2"},   {"NoSuchProp", "5"},    {"Left", "12.5"},
        {"Left", " 5"},       {"Left", "5px"},  {"Left", "2147483648"}, {"Left", ""},
        {"Delay", "-1"},      {"Delay", "$10"}, {"Codes", "1;x"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_FALSE(engine_.SetObjectProperty("W", c.prop, c.text)) << c.prop << " " << c.text;
        expected.push_back(SetLine("W", c.prop, c.text));
    }
    EXPECT_EQ(log_.Lines(), expected);
    EXPECT_EQ(w.Alpha, 9);
    EXPECT_EQ(w.Left, 9);
    EXPECT_EQ(w.Delay, 9u);
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Align, TProbeAlign::paLeft);
    EXPECT_EQ(w.Codes, (std::vector<std::int32_t>{1}));  // the writer failed half way: what it did stays
}

TEST_F(ZelObjectProps, MissingObjectsAndFailedReads) {
    auto& w = Make<TProbeWidget>("W", "TProbeWidget");
    EXPECT_FALSE(engine_.SetObjectProperty("Missing", "Left", "5"));
    // A missing object gives null or false without a log line, whereas a missing property on an
    // existing object is logged.
    EXPECT_TRUE(engine_.GetObjectValue("Missing", "Left").IsNull());
    EXPECT_TRUE(log_.Lines().empty());

    EXPECT_TRUE(engine_.GetObjectValue("W", "NoSuchProp").IsNull());
    EXPECT_TRUE(engine_.GetObjectValue("W", "Codes").IsNull());  // written, never read
    // Three names cover the values 0 to 2, so the reader has no text for 7 and the read fails.
    w.Align = static_cast<TProbeAlign>(7);
    EXPECT_TRUE(engine_.GetObjectValue("W", "Align").IsNull());
    EXPECT_EQ(
        log_.Lines(),
        (std::vector<std::string>{
            "ERROR !!! Exception error in [TZelEngine.GetObjectValue] Object Name: \"W\" Property: "
            "\"NoSuchProp",
            "ERROR !!! Exception error in [TZelEngine.GetObjectValue] Object Name: \"W\" Property: \"Codes",
            "ERROR !!! Exception error in [TZelEngine.GetObjectValue] Object Name: \"W\" Property: "
            "\"Align"}));

    // The same property access without an engine raises for its caller to log.
    EXPECT_THROW(w.SetPropText("NoSuchProp", "1"), EZelError);
    EXPECT_THROW(w.SetPropText("Alpha", "256"), EZelError);
    EXPECT_THROW(w.GetPropValue("Codes"), EZelError);
    // The refused calls leave the object usable, and direct access ignores case just as the
    // engine's does.
    w.SetPropText("alpha", "17");
    EXPECT_EQ(w.GetPropValue("Alpha"), TZelVariant(17));
}

TEST_F(ZelObjectMethods, FoundByNameOwnClassFirst) {
    auto& b = Make<TProbeButton>("B", "TProbeButton");
    auto& w = Make<TProbeWidget>("W", "TProbeWidget");

    const TZelMethodInfo* click = b.MethodAddress("CLICK");
    ASSERT_NE(click, nullptr);
    // A method description is not bound to an object, so the target is passed with each call.
    click->Call(b);
    EXPECT_EQ(b.OwnClicks, 1);
    EXPECT_EQ(b.Clicks, 0);
    w.MethodAddress("click")->Call(w);
    EXPECT_EQ(w.Clicks, 1);

    b.MethodAddress("press")->Call(b);
    EXPECT_EQ(b.Presses, 1);
    // A name that is not found gives null, not an exception. The widget does not see methods of
    // its descendant.
    EXPECT_EQ(w.MethodAddress("Press"), nullptr);
    EXPECT_EQ(b.MethodAddress("NoSuchHandler"), nullptr);
    EXPECT_EQ(b.MethodAddress(""), nullptr);

    // Names are cut to 255 characters before they are looked up.
    const TZelMethodInfo* longOne = b.MethodAddress(kLongName + "_MouseUp");
    ASSERT_NE(longOne, nullptr);
    longOne->Call(b);
    EXPECT_EQ(b.LongCalls, 1);
    // At 254 characters this name is not cut, and it does not match as a part of the longer one.
    EXPECT_EQ(b.MethodAddress(kLongName.substr(1)), nullptr);

    // A method is called only on objects of its class.
    TZelObject plain;
    // The description comes from TProbeButton's table and a plain TZelObject is not of that class,
    // so the call must raise before the method touches any fields.
    EXPECT_THROW(click->Call(plain), std::exception);
}

TEST(ZelObjectVariant, Conversions) {
    // A null variant turns into empty text, but asking it for a number or a boolean raises, as
    // shown below.
    EXPECT_EQ(TZelVariant().ToText(), "");
    EXPECT_EQ(TZelVariant(-12).ToText(), "-12");
    EXPECT_EQ(TZelVariant(std::u16string(u"Zo\u00e9")).ToText(), "Zo\xe9");
    EXPECT_EQ(TZelVariant("Zo\xe9").ToWideText(), u"Zo\u00e9");
    EXPECT_EQ(TZelVariant(7).ToInteger(), 7);
    EXPECT_EQ(TZelVariant("-7").ToInteger(), -7);
    EXPECT_TRUE(TZelVariant("true").ToBoolean());
    EXPECT_FALSE(TZelVariant("FALSE").ToBoolean());
    EXPECT_TRUE(TZelVariant(std::u16string(u"True")).ToBoolean());
    EXPECT_THROW(TZelVariant().ToBoolean(), EZelError);
    EXPECT_THROW(TZelVariant().ToInteger(), EZelError);
    // Booleans come from the words true and false in either case; neither the text "1" nor the
    // number 1 is taken for one.
    EXPECT_THROW(TZelVariant("1").ToBoolean(), EZelError);
    EXPECT_THROW(TZelVariant(1).ToBoolean(), EZelError);
    EXPECT_THROW(TZelVariant("x").ToInteger(), EZelError);
    // The value fits the variant but not a 32-bit signed result, so it raises instead of wrapping
    // to -1.
    EXPECT_THROW(TZelVariant(4294967295ll).ToInteger(), EZelError);
}

}  // namespace
}  // namespace zel
