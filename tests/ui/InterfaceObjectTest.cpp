/*
 * Checks the base widget TZelInterfaceObject and its focusable descendant TZelFocusedObject
 * through two minimal subclasses living in the fixture's host. Properties are written either by
 * name through host_, which parses the text and logs refusals to log_, or through the setters
 * directly, and the tests then read the resulting fields. Where a parent is involved, objects are
 * added first, host_.Link() or host_.SetParents() runs next, and sizes, moves and clicks follow.
 * Unless a test changes host_.Screen, a widget without a parent is aligned to an 800 x 600 screen.
 * The last test covers two free functions for wide text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {
namespace {

using testing::TQueuedScript;

// The plainest widget: nothing of its own but a count of the width writes that reach it.
class TTestWidget : public TZelInterfaceObject {
public:
    // The record is a function-local static, built on the first call. Registration and ClassInfo()
    // therefore refer to the same object.
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TTestWidget, TZelInterfaceObject>("TTestWidget").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    // Counts first, then hands the value to the base, which does the sizing and realigning.
    // Without the forward call the width would never change and the geometry tests would fail.
    void SetWidth(std::int32_t Value) override {
        ++WidthWrites;
        TZelInterfaceObject::SetWidth(Value);
    }
    int WidthWrites = 0;
};

// Adds no behaviour, so what the focus tests observe comes from TZelFocusedObject itself.
class TTestFocused : public TZelFocusedObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TTestFocused, TZelFocusedObject>("TTestFocused").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

// Registers both test classes in its constructor, so that each test body can add them by class
// name straight away.
class InterfaceObject : public testing::UiFixture {
protected:
    InterfaceObject() {
        Register(TTestWidget::StaticClass());
        Register(TTestFocused::StaticClass());
    }
    // Without a Parent the widget takes the screen as its reference. Tests that name one call
    // host_.Link() before relying on the parent.
    TTestWidget& Widget(const std::string& Name, const std::string& Parent = "") {
        return *host_.Add<TTestWidget>(Name, "TTestWidget", Parent);
    }
    // Writes by name, as the property pass does; the result of the write.
    bool Set(const std::string& Object, const std::string& Prop, const std::string& Value) {
        return host_.SetObjectProperty(Object, Prop, Value);
    }
    // The log line expected for a refused write. Value goes in last and without quotes, exactly as
    // the text was passed to Set.
    std::string SetLine(const std::string& Object, const std::string& Prop, const std::string& Value) {
        return "Exception error in [TZelEngine.SetObjectProperty] Object Name: \"" + Object +
               "\" Property: \"" + Prop + "\" Value: " + Value;
    }
};

TEST_F(InterfaceObject, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    TTestWidget& w = Widget("W");
    testing::ExpectPublishedTable(w, testing::InterfaceObjectRows("W"));
    // The walk of the base class itself is the same list.
    EXPECT_EQ(TZelInterfaceObject::StaticClass().PublishedProperties(),
              TTestWidget::StaticClass().PublishedProperties());
    // The width write by lower-case name reached the override.
    EXPECT_EQ(w.WidthWrites, 1);
    // The aligned position: 800 + (-5) - 30 and 600 - 40 + 6.
    EXPECT_EQ(w.Left, 765);
    EXPECT_EQ(w.Top, 566);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(InterfaceObject, AFocusedObjectAddsFocusedAndTabOrder) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("F");
    // The two properties of the focused class are appended, because inherited properties come
    // first in the published order.
    rows.insert(rows.end(), {{"Focused", "true", "True"}, {"TabOrder", "4", ""}});
    TTestFocused& f = *host_.Add<TTestFocused>("F", "TTestFocused");
    testing::ExpectPublishedTable(f, rows);
    EXPECT_EQ(TZelFocusedObject::StaticClass().PublishedProperties(),
              TTestFocused::StaticClass().PublishedProperties());
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(InterfaceObject, NewWidgetIsInvisibleEmptyAndOpaque) {
    const TTestWidget& w = Widget("W");
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(w.Width, 0);
    EXPECT_EQ(w.Height, 0);
    // 255 is also the upper limit that a write by name accepts.
    EXPECT_EQ(w.PictureAlpha, 255);
    EXPECT_EQ(w.HAlign, haNone);
    EXPECT_EQ(w.AutoSize, asNone);
    EXPECT_TRUE(w.HotKeys.empty());
}

// Writes in order, then the geometry they leave.
struct TAlignCase {
    // Printed with a failed check, to tell which row of the table it came from.
    const char* What;
    // Property name and text, applied one after another. The order is part of the case, since each
    // write takes effect on the geometry at once.
    std::vector<std::pair<std::string, std::string>> Writes;
    // Left and Top also serve as the expected screen position, because these widgets have no
    // parent.
    std::int32_t Left, Top, Width, Height;
};

TEST_F(InterfaceObject, AlignmentAndAutoSizeFollowTheOrderOfWrites) {
    // The one picture size the cases rely on. "nothing" stays unknown, so sizing by it finds no
    // dimensions and the width of 5 survives.
    Graphic().Pictures["pic"] = {64, 32};
    // Centring halves the two sizes separately: 800 div 2 - 101 div 2 = 400 - 50 = 350, whereas
    // halving the difference would give 349. Width 11 likewise gives 400 - 5 = 395. The far edge
    // is reference minus size plus shift: 800 - 50 - 5 = 745. An aligned axis owns its position
    // and a picture-sized widget owns its size, so later direct writes to them have no effect.
    const TAlignCase cases[] = {
        {"centred in 800: 400 - 101 div 2", {{"Width", "101"}, {"HAlign", "haCenter"}}, 350, 0, 101, 0},
        {"left written after centring is ignored",
         {{"Width", "101"}, {"HAlign", "haCenter"}, {"Left", "7"}},
         350,
         0,
         101,
         0},
        {"left written before centring is replaced", {{"Left", "7"}, {"HAlign", "haCenter"}}, 400, 0, 0, 0},
        {"width after centring realigns", {{"HAlign", "haCenter"}, {"Width", "11"}}, 395, 0, 11, 0},
        {"left and right with shifts",
         {{"Width", "50"},
          {"ShiftLeft", "-5"},
          {"HAlign", "haRight"},
          {"ShiftTop", "9"},
          {"VAlign", "vaTop"}},
         745,
         9,
         50,
         0},
        {"vertical centre and bottom",
         {{"Height", "41"}, {"ShiftTop", "3"}, {"VAlign", "vaCenter"}},
         0,
         300 - 20 + 3,
         0,
         41},
        {"bottom", {{"Height", "41"}, {"VAlign", "vaBottom"}}, 0, 559, 0, 41},
        {"justify takes the whole width and ignores the shift",
         {{"ShiftLeft", "5"}, {"HAlign", "haJustify"}, {"VAlign", "vaJustify"}},
         0,
         0,
         800,
         600},
        {"auto size takes the picture",
         {{"Width", "5"}, {"Picture", "pic"}, {"AutoSize", "asPicture"}},
         0,
         0,
         64,
         32},
        {"width while sized by the picture is ignored",
         {{"Picture", "pic"}, {"AutoSize", "asPicture"}, {"Width", "5"}, {"Height", "6"}},
         0,
         0,
         64,
         32},
        {"justify leaves a picture-sized widget alone",
         {{"Left", "9"}, {"Picture", "pic"}, {"AutoSize", "asPicture"}, {"HAlign", "haJustify"}},
         9,
         0,
         64,
         32},
        {"an unknown picture keeps the size",
         {{"Width", "5"}, {"Picture", "nothing"}, {"AutoSize", "asPicture"}},
         0,
         0,
         5,
         0},
        {"a caption-sized picture is only stored",
         {{"AutoSize", "asCaption"}, {"Picture", "pic"}},
         0,
         0,
         0,
         0},
    };
    int n = 0;
    for (const TAlignCase& c : cases) {
        // A new widget for each case, so no alignment or size carries over from the one before.
        const std::string name = "W" + std::to_string(n++);
        TTestWidget& w = Widget(name);
        // A write that the alignment or auto size ignores still returns true; ignoring a value is
        // not the same as refusing it.
        for (const auto& [prop, value] : c.Writes) EXPECT_TRUE(Set(name, prop, value)) << c.What;
        EXPECT_EQ(w.Left, c.Left) << c.What;
        EXPECT_EQ(w.Top, c.Top) << c.What;
        EXPECT_EQ(w.Width, c.Width) << c.What;
        EXPECT_EQ(w.Height, c.Height) << c.What;
        EXPECT_EQ(w.ScreenX, c.Left) << c.What;
        EXPECT_EQ(w.ScreenY, c.Top) << c.What;
    }
}

TEST_F(InterfaceObject, ParentSizeAndPositionAreTheReference) {
    // Replaced before the widget is aligned: 640 div 2 - 40 div 2 = 300.
    host_.Screen = {640, 480};
    TTestWidget& orphan = Widget("Orphan");
    orphan.SetWidth(40);
    orphan.SetHAlign(haCenter);
    EXPECT_EQ(orphan.Left, 300);

    TZelForm& form = *host_.Add<TZelForm>("F", "TZelForm");
    TTestWidget& child = Widget("C", "F");
    // Linked before the child is centred, so that the form's width is the reference: 201 div 2 -
    // 21 div 2 = 90. Against the 640 wide screen it would be 310.
    host_.Link();
    form.SetWidth(201);
    form.SetHeight(100);
    form.SetLeft(50);
    form.SetTop(20);
    child.SetWidth(21);
    child.SetHAlign(haCenter);
    child.SetTop(5);
    EXPECT_EQ(child.Left, 100 - 10);
    // Left is relative to the parent, while ScreenX adds the parent's own screen position.
    EXPECT_EQ(child.ScreenX, 50 + 90);
    EXPECT_EQ(child.ScreenY, 25);
    // The form's move carries the child.
    form.SetLeft(60);
    // 60 + 90, with no further write to the child: moving a parent has to recompute the screen
    // positions below it.
    EXPECT_EQ(child.ScreenX, 150);
}

TEST_F(InterfaceObject, BoundsAreInclusiveHitTestAndInvalidRectExclusive) {
    TTestWidget& w = Widget("W");
    w.SetLeft(10);
    w.SetTop(20);
    w.SetWidth(30);
    w.SetHeight(40);
    // The right and bottom edges are the last pixels inside: 10 + 30 - 1 = 39 and 20 + 40 - 1 =
    // 59.
    EXPECT_EQ(w.Bounds, (TRect{10, 20, 39, 59}));
    EXPECT_TRUE(w.HitTest(10, 20));
    EXPECT_TRUE(w.HitTest(39, 59));
    EXPECT_FALSE(w.HitTest(40, 30));
    EXPECT_FALSE(w.HitTest(20, 60));
    EXPECT_FALSE(w.HitTest(9, 30));
    w.MouseMove(nullptr, 0, 39, 59);
    EXPECT_TRUE(w.MouseInside);
    // One pixel past the right edge. A move outside must clear the mark that the move before it
    // set.
    w.MouseMove(nullptr, 0, 40, 59);
    EXPECT_FALSE(w.MouseInside);

    // The mark is taken once, with the rectangle of that moment, and reaches the parent.
    w.SetInvalidated(false);
    // The mark is cleared just before this call, because a widget that is already marked would
    // keep its earlier rectangle. Here the edges lie one past the last pixel: 10 + 30 = 40 and 20
    // + 40 = 60.
    w.Invalidate();
    EXPECT_EQ(w.InvalidRect, (TRect{10, 20, 40, 60}));
    // Still marked, so the rectangle goes on describing the place the widget had when it was
    // marked, not the new one.
    w.SetLeft(100);
    EXPECT_EQ(w.InvalidRect, (TRect{10, 20, 40, 60}));

    TZelForm& form = *host_.Add<TZelForm>("F", "TZelForm");
    TTestWidget& child = Widget("C", "F");
    host_.Link();
    form.SetWidth(5);
    // Clears the form's mark after its resize, so that the mark checked below can only come from
    // the child.
    form.SetInvalidated(false);
    child.SetVisible(true);
    EXPECT_TRUE(child.Invalidated);
    EXPECT_TRUE(form.Invalidated);
    // The form records its own rectangle, 5 wide and 0 high, not the child's.
    EXPECT_EQ(form.InvalidRect, (TRect{0, 0, 5, 0}));
}

// An axis with an alignment keeps its computed place and only a free axis takes the new
// coordinate. Centred gives 400 - 50 = 350, right 800 - 100 = 700 and bottom 600 - 50 = 550.
TEST_F(InterfaceObject, MoveToKeepsTheAlignedAxes) {
    struct Case {
        THAlignType H;
        TVAlignType V;
        std::int32_t Left, Top;
    };
    // A 100 x 50 widget moved to (7, 8).
    const Case cases[] = {{haNone, vaNone, 7, 8},
                          {haCenter, vaNone, 350, 8},
                          {haNone, vaBottom, 7, 550},
                          {haRight, vaTop, 700, 0}};
    int n = 0;
    for (const Case& c : cases) {
        TTestWidget& w = Widget("M" + std::to_string(n++));
        w.SetWidth(100);
        w.SetHeight(50);
        w.SetHAlign(c.H);
        w.SetVAlign(c.V);
        w.MoveTo(7, 8);
        EXPECT_EQ(w.Left, c.Left);
        EXPECT_EQ(w.Top, c.Top);
        EXPECT_EQ(w.GetScreenPosition(), (TPoint{c.Left, c.Top}));
    }
}

// The offset is the aligned place inside the widget plus the shift. Centred, the halves are again
// taken separately: 50 + 2 - 10 = 42 across and 25 - 3 - 5 = 17 down. At the right and bottom
// edges it is 83 and 38.
TEST_F(InterfaceObject, PictureOffsetsFollowThePictureAlignment) {
    Graphic().Pictures["pic"] = {20, 10};
    struct Case {
        TPictureHAlignType H;
        TPictureVAlignType V;
        std::int32_t X, Y;
    };
    // A 101 x 51 widget, picture shifts 2 and -3.
    const Case cases[] = {{phaLeft, pvaTop, 2, -3},
                          {phaCenter, pvaCenter, 50 + 2 - 10, 25 - 3 - 5},
                          {phaRight, pvaBottom, 101 + 2 - 20, 51 - 3 - 10}};
    int n = 0;
    for (const Case& c : cases) {
        TTestWidget& w = Widget("P" + std::to_string(n++));
        w.SetWidth(101);
        w.SetHeight(51);
        w.SetPicture("pic");
        w.SetPictureShiftLeft(2);
        w.SetPictureShiftTop(-3);
        w.SetPictureHAlign(c.H);
        w.SetPictureVAlign(c.V);
        EXPECT_EQ(w.PictureOffsetX, c.X);
        EXPECT_EQ(w.PictureOffsetY, c.Y);
        EXPECT_EQ(w.PictureWidth, 20);
        EXPECT_EQ(w.PictureHeight, 10);
    }
    // A picture the surface engine does not know leaves the offsets as they were.
    TTestWidget& w = Widget("Q");
    w.SetPicture("pic");
    w.SetPictureShiftLeft(4);
    w.SetPicture("gone");
    // Stored although the offset cannot be worked out without a picture size. The offset stays at
    // 4, and the 9 shows up once a known picture is set again.
    w.SetPictureShiftLeft(9);
    EXPECT_EQ(w.PictureOffsetX, 4);
    EXPECT_EQ(w.PictureWidth, 0);

    // Drawing: the picture at the screen position plus the offset, with the picture's alpha.
    w.SetPicture("pic");
    // Together with the stored shift of 9 this gives the 109 in the expected calls. The widget was
    // never made visible, yet Draw still draws: it does not look at Visible itself.
    w.SetLeft(100);
    w.SetTop(200);
    w.SetPictureAlpha(128);
    // Discards the calls recorded so far, so that the comparison below sees only those made by
    // Draw.
    Graphic().TakeCalls();
    w.Draw("Target");
    w.Draw("");
    // With no picture the next Draw records nothing, hence two expected calls for three draws.
    w.SetPicture("");
    w.Draw("Target");
    EXPECT_EQ(Graphic().TakeCalls(), (std::vector<std::string>{"Draw pic 109,200 on 'Target' alpha 128",
                                                               "Draw pic 109,200 on '' alpha 128"}));
    EXPECT_EQ(w.GetPicturesList(), "");
    EXPECT_EQ(w.GetFontsList(), "");
}

// The game writes widget properties by name in whatever case it spells them.
TEST_F(InterfaceObject, APropertyIsSetByItsNameInAnyCase) {
    TTestWidget& w = Widget("W");
    EXPECT_TRUE(Set("W", "pICTURE", "pic"));
    EXPECT_EQ(w.Picture, "pic");
    EXPECT_TRUE(Set("W", "VISIBLE", "False"));
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(host_.GetObjectValue("W", "picture").ToText(), "pic");
    EXPECT_FALSE(Set("Nobody", "Picture", "pic")) << "no object of that name";
}

TEST_F(InterfaceObject, HotKeysRoundTripAndRefusedTexts) {
    TTestWidget& w = Widget("W");
    // Each key is a number closed by a separator, and the separator sets the flag: ";" gives true
    // and "," gives false. The label tests show the flag marking the key as handled, and key 0
    // matching any key.
    EXPECT_TRUE(Set("W", "OnMouseUpHotKey", "13;0,"));
    EXPECT_EQ(w.HotKeys, (THotKeys{{13, true}, {0, false}}));
    EXPECT_EQ(w.GetOnMouseUpHotKey(), "13;0,");
    EXPECT_EQ(host_.GetObjectValue("W", "onmouseuphotkey").ToText(), "13;0,");

    struct Case {
        const char* Text;
        bool Accepted;
        THotKeys Keys;
    };
    // An entry counts only once its separator is reached, so "27" yields no key and the "x" ending
    // "65535,9;x" is dropped without an error. Numbers run from 0 to 65535, "$" introduces
    // hexadecimal, and blanks are refused. A bad entry ends the reading, but the keys before it
    // stay: "13;x;" is refused and still leaves 13.
    const Case cases[] = {
        {"27", true, {}},
        {"", true, {}},
        {"65535,9;x", true, {{65535, false}, {9, true}}},
        {"$0D;", true, {{13, true}}},
        {"13;x;", false, {{13, true}}},
        {"13;,", false, {{13, true}}},
        {"1,65536;", false, {{1, false}}},
        {"-1;", false, {}},
        {"1 ;", false, {}},
    };
    // All cases write to the same widget, which also shows that each write, even a refused one,
    // starts from an emptied list.
    for (const Case& c : cases) {
        EXPECT_EQ(Set("W", "OnMouseUpHotKey", c.Text), c.Accepted) << c.Text;
        EXPECT_EQ(w.HotKeys, c.Keys) << c.Text;
    }
    // One line for each refused text, in the order written; the accepted texts log nothing.
    EXPECT_EQ(log_.Errors(),
              (std::vector<std::string>{
                  SetLine("W", "OnMouseUpHotKey", "13;x;"), SetLine("W", "OnMouseUpHotKey", "13;,"),
                  SetLine("W", "OnMouseUpHotKey", "1,65536;"), SetLine("W", "OnMouseUpHotKey", "-1;"),
                  SetLine("W", "OnMouseUpHotKey", "1 ;")}));
}

TEST_F(InterfaceObject, PictureAlphaRefuses256) {
    TTestWidget& w = Widget("W");
    EXPECT_TRUE(Set("W", "picturealpha", "255"));
    EXPECT_FALSE(Set("W", "PictureAlpha", "256"));
    EXPECT_FALSE(Set("W", "PictureAlpha", "-1"));
    // A refused write leaves the value from the last accepted one.
    EXPECT_EQ(w.PictureAlpha, 255);
    EXPECT_EQ(log_.Errors(), (std::vector<std::string>{SetLine("W", "PictureAlpha", "256"),
                                                       SetLine("W", "PictureAlpha", "-1")}));
}

// Sound and script are joined into one queued entry under the widget's name. Either part may be
// missing; when both are, nothing is queued, so four calls leave three entries.
TEST_F(InterfaceObject, ScriptsQueueWithTheirSoundInFront) {
    TTestWidget& w = Widget("Button");
    w.QueueScript("ShowModal Form=\"WOptions\";", "Click");
    w.QueueScript("", "Click");
    w.QueueScript("HideModal;", "");
    w.QueueScript("", "");
    EXPECT_EQ(host_.Scripts, (std::vector<TQueuedScript>{
                                 {"Button", "PlaySound Sound=\"Click\";ShowModal Form=\"WOptions\";"},
                                 {"Button", "PlaySound Sound=\"Click\";"},
                                 {"Button", "HideModal;"},
                             }));
}

TEST_F(InterfaceObject, AssignCopiesTheListedFieldsOnly) {
    TTestWidget& source = Widget("S");
    source.Tag = 4;
    source.SetLeft(3);
    source.SetWidth(9);
    // Right alignment replaces the Left of 3 with 800 - 9 = 791, which is why the copy is compared
    // with source.Left rather than with 3.
    source.SetHAlign(haRight);
    source.SetVisible(true);
    source.OnMouseUp = "up;";
    source.SoundMouseWheel = "wheel";
    source.Style = "style";
    source.OnDblClick = "dbl;";
    source.OnMouseGetOut = "out;";
    source.SetOnMouseUpHotKey("13;");
    TTestWidget& copy = Widget("C");
    copy.Assign(&source);
    EXPECT_EQ(copy.Tag, 4);
    EXPECT_EQ(copy.Left, source.Left);
    EXPECT_EQ(copy.ScreenX, source.ScreenX);
    EXPECT_EQ(copy.Width, 9);
    EXPECT_EQ(copy.HAlign, haRight);
    EXPECT_TRUE(copy.Visible);
    EXPECT_EQ(copy.OnMouseUp, "up;");
    EXPECT_EQ(copy.SoundMouseWheel, "wheel");
    // Style, the double-click and mouse-out scripts and the hot keys were all set on the source,
    // so finding them blank here shows that Assign skips them. The copy also keeps its own name.
    EXPECT_EQ(copy.Style, "");
    EXPECT_EQ(copy.OnDblClick, "");
    EXPECT_EQ(copy.OnMouseGetOut, "");
    EXPECT_TRUE(copy.HotKeys.empty());
    EXPECT_EQ(copy.Name(), "C");
}

// Adds a form with a known focus list, reached by index rather than by name.
class FocusedObject : public InterfaceObject {
protected:
    // A form F with focusable children A, B, C at tab orders 0, 1, 2, each 10 x 10 at x = 0, 20, 40.
    TZelForm& Form() {
        TZelForm& form = *host_.Add<TZelForm>("F", "TZelForm");
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            TTestFocused& f = *host_.Add<TTestFocused>(name, "TTestFocused", "F");
            // Written to the field directly and before Link(), so the focus list comes out in the
            // order A, B, C.
            f.TabOrder = i;
        }
        host_.Link();
        form.SetWidth(800);
        form.SetHeight(600);
        for (int i = 0; i < 3; ++i) {
            // Sizes are set because a click is hit-tested against them, and a new widget is 0 x 0.
            Focused(i).SetWidth(10);
            Focused(i).SetHeight(10);
            Focused(i).SetLeft(20 * i);
        }
        return form;
    }
    // The index maps to the name: 0 is "A", 2 is "C". The cast to a reference throws std::bad_cast
    // if the object is of another class.
    TTestFocused& Focused(int I) {
        return dynamic_cast<TTestFocused&>(
            *host_.GetObjectByName(std::string(1, static_cast<char>('A' + I))));
    }
    // Shows the list as names, with "-" for a null entry, since the list may hold gaps.
    std::vector<std::string> Order(const TZelForm& F) {
        std::vector<std::string> names;
        for (const TZelFocusedObject* f : F.FocusList) names.push_back(f ? f->Name() : "-");
        return names;
    }
};

TEST_F(FocusedObject, TabOrderWritesMoveTheEntryAndRenumber) {
    TZelForm& form = Form();
    // A position past the end is brought back to the last index: 5 becomes 2. The others close up
    // and every entry is renumbered to its index, so B is 0 and C is 1.
    EXPECT_TRUE(Set("A", "TabOrder", "5"));
    EXPECT_EQ(Order(form), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(Focused(0).TabOrder, 2);
    EXPECT_EQ(Focused(1).TabOrder, 0);
    EXPECT_EQ(Focused(2).TabOrder, 1);
    // A negative position is brought up to 0.
    EXPECT_TRUE(Set("A", "taborder", "-4"));
    EXPECT_EQ(Order(form), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Focused(2).TabOrder, 2);

    // While loading, the value is stored as it is.
    host_.Loading = "osReadingState";
    EXPECT_TRUE(Set("B", "TabOrder", "9"));
    // Neither limited to the list nor followed by a move, unlike the same kind of write above.
    EXPECT_EQ(Focused(1).TabOrder, 9);
    EXPECT_EQ(Order(form), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(FocusedObject, TheOwnEntryMovesEvenWhenAnotherSharesItsTabOrder) {
    TZelForm& form = Form();
    // B claims A's place; the list keeps both, and moving B must not take A out.
    Focused(1).TabOrder = 0;
    // The entry is found by identity, not by its number. The list is still A, B, C; taking B out
    // leaves A, C, and putting it back at 2 gives A, C, B. A search for tab order 0 would have
    // found A.
    Focused(1).SetTabOrder(2);
    EXPECT_EQ(Order(form), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(Focused(1).TabOrder, 2);
    EXPECT_EQ(Focused(2).TabOrder, 1);
}

TEST_F(FocusedObject, WithoutAFormOrWithAnEmptyListTheValueIsStored) {
    TTestFocused& loose = *host_.Add<TTestFocused>("Loose", "TTestFocused");
    EXPECT_TRUE(Set("Loose", "TabOrder", "7"));
    EXPECT_EQ(loose.TabOrder, 7);
    host_.Add<TZelForm>("Empty", "TZelForm");
    TTestFocused& inEmpty = *host_.Add<TTestFocused>("InEmpty", "TTestFocused", "Empty");
    // Unlike Link() in Form(), this gives the child its parent but leaves the form's focus list
    // empty, the state this test needs.
    host_.SetParents();
    // With no list to move in, the wanted position comes back unchanged.
    EXPECT_EQ(inEmpty.MoveInFocusList(4), 4);
    EXPECT_TRUE(Set("InEmpty", "TabOrder", "3"));
    EXPECT_EQ(inEmpty.TabOrder, 3);
    EXPECT_TRUE(dynamic_cast<TZelForm&>(*host_.GetObjectByName("Empty")).FocusList.empty());

    // A click focuses it directly and marks it.
    loose.SetWidth(10);
    loose.SetHeight(10);
    loose.SetInvalidated(false);
    // The right button focuses as well, and without a form there is no other widget to take the
    // focus from.
    loose.MouseDown(nullptr, mbRight, 0, 5, 5);
    EXPECT_TRUE(loose.MouseDownInside);
    EXPECT_TRUE(loose.Focused);
    EXPECT_TRUE(loose.Invalidated);
}

TEST_F(FocusedObject, AClickMovesTheFocus) {
    TZelForm& form = Form();
    Focused(0).SetFocused(true);
    // Focusing and sizing may leave marks, so they are cleared for the later checks to see only
    // what the click causes.
    for (int i = 0; i < 3; ++i) Focused(i).SetInvalidated(false);
    // Outside every widget: nothing changes but the press mark.
    Focused(1).MouseDown(nullptr, mbLeft, 0, 25, 50);
    // B covers x 20 to 29 and y 0 to 9, so the press at (25, 50) falls below it.
    EXPECT_FALSE(Focused(1).MouseDownInside);
    EXPECT_FALSE(Focused(1).Focused);
    Focused(1).MouseDown(nullptr, mbMiddle, 0, 25, 5);
    EXPECT_TRUE(Focused(1).MouseDownInside);
    EXPECT_TRUE(Focused(1).Focused);
    EXPECT_TRUE(Focused(1).Invalidated);
    EXPECT_FALSE(Focused(0).Focused);
    // Both sides of the change are marked: the widget that gains the focus and the one that loses
    // it.
    EXPECT_TRUE(Focused(0).Invalidated);

    // Gaps in the list are skipped on the way to the focused entry.
    form.FocusList[0] = nullptr;
    // The press at x = 45 lies in C, which covers 40 to 49. B, the focused entry, now sits behind
    // a null one, so the search has to step over the gap to clear it.
    Focused(2).MouseDown(nullptr, mbLeft, 0, 45, 5);
    EXPECT_TRUE(Focused(2).Focused);
    EXPECT_FALSE(Focused(1).Focused);
}

TEST_F(FocusedObject, TheOnlyEntryIsFocusedWithoutAMark) {
    host_.Add<TZelForm>("F", "TZelForm");
    TTestFocused& only = *host_.Add<TTestFocused>("Only", "TTestFocused", "F");
    host_.Link();
    only.SetWidth(10);
    only.SetHeight(10);
    only.SetInvalidated(false);
    only.MouseDown(nullptr, mbLeft, 0, 1, 1);
    EXPECT_TRUE(only.Focused);
    // With a single entry in the form's list the focus is set without marking the widget, whereas
    // a widget without a form is marked.
    EXPECT_FALSE(only.Invalidated);
}

// Trimming removes trailing characters up to and including U+0020, control characters among them,
// and leaves leading ones alone; U+0021 is the first that stays.
TEST(InterfaceWideText, TrimAndPosition) {
    EXPECT_EQ(TrimRightWide(u"ab \t\r\n\x01"), u"ab");
    EXPECT_EQ(TrimRightWide(u" a b "), u" a b");
    EXPECT_EQ(TrimRightWide(u"\x20\x10"), u"");
    EXPECT_EQ(TrimRightWide(u"a\x21"), u"a\x21");
    struct Case {
        const char16_t* Char;
        const char16_t* Text;
        std::int32_t Start, Pos;
    };
    // Positions count from 1 and 0 means not found. A start of 0 acts like 1, and a start past the
    // end finds nothing. Only a single character can be looked for: "bc" gives 0 although the text
    // contains it.
    const Case cases[] = {{u"b", u"abcb", 1, 2}, {u"b", u"abcb", 3, 4},  {u"b", u"abcb", 5, 0},
                          {u"z", u"abcb", 1, 0}, {u"bc", u"abcb", 1, 0}, {u"", u"abcb", 1, 0},
                          {u"a", u"abca", 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(PosWideFrom(c.Char, c.Text, c.Start), c.Pos);
}

}  // namespace
}  // namespace zel
