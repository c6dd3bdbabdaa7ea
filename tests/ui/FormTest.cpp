/*
 * Tests the form widget as the hub of its children: it passes on keys, mouse events and ticks,
 * moves its children when dragged, keeps the tab order and plays opening and closing effects. Stub
 * children registered under the class names a form recognises write the calls they get to one
 * shared list, and the recording drawing interface does the same for drawing, so a test can
 * compare the exact order. Children are made with just a parent name; host_.Link then resolves
 * parents and builds the Children and FocusList that the form works from, so it has to run before
 * input is sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelForm.h"

namespace zel {
namespace {

// What the children below were handed, in order, as "Name:Event".
std::vector<std::string>& Events() {
    // One list for all stub instances keeps the order of events across different children. It
    // outlives a test, so the Form fixture empties it at both ends.
    static std::vector<std::string> events;
    return events;
}

// A child standing for a widget class that forms recognise by its registered name. Like a
// label, a hot key with Stop that matches marks the parent form's key as handled.
// A class name as a template argument.
template <std::size_t N>
struct TClassName {
    // Left implicit so that a literal can stand in the template argument list. N counts the
    // terminating zero, so "TZelLabel" gives N = 10 and Chars is a complete C string.
    constexpr TClassName(const char (&Text)[N]) { std::copy_n(Text, N, Chars); }
    char Chars[N];
};

template <TClassName ClassText>
class TStub : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TStub, TZelInterfaceObject>(ClassText.Chars).Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void KeyDown(TZelObject*, std::uint16_t& Key, TShiftState) override {
        Events().push_back(Name() + ":KeyDown " + IntToStr(Key));
        // Code 0 stands for every key. The mark is set on the parent form, whose loop over its
        // children reads it; a stub without a parent form just records the key.
        for (const THotKey& hot : HotKeys)
            if ((hot.Code == 0 || hot.Code == Key) && hot.Stop && ParentForm())
                ParentForm()->KeyHandled = true;
    }
    void KeyPress(TZelObject*, char16_t& Key) override {
        Events().push_back(Name() + ":KeyPress " + IntToStr(Key));
    }
    void KeyUp(TZelObject*, std::uint16_t& Key, TShiftState) override {
        Events().push_back(Name() + ":KeyUp " + IntToStr(Key));
    }
    void MouseDown(TZelObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t) override {
        Events().push_back(Name() + ":MouseDown " + IntToStr(X));
    }
    void MouseMove(TZelObject*, TShiftState, std::int32_t X, std::int32_t) override {
        Events().push_back(Name() + ":MouseMove " + IntToStr(X));
    }
    void MouseUp(TZelObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t) override {
        Events().push_back(Name() + ":MouseUp " + IntToStr(X));
    }
    void MouseWheel(TZelObject*, TShiftState, std::int32_t Delta, TPoint, bool&) override {
        Events().push_back(Name() + ":MouseWheel " + IntToStr(Delta));
    }
    void TickFirstPass(std::uint32_t Time) override {
        Events().push_back(Name() + ":First " + UIntToStr(Time));
    }
    void TickSecondPass(std::uint32_t Time) override {
        Events().push_back(Name() + ":Second " + UIntToStr(Time));
    }
    void ResetForShowing() override { Events().push_back(Name() + ":Reset"); }
    // Writes the screen position held at the moment of drawing, which is how the effect tests see
    // that a form moves its children for a while to draw them on its own surface.
    void Draw(const std::string& Target) override {
        Events().push_back(Name() + ":Draw '" + Target + "' at " + IntToStr(ScreenX) + "," +
                           IntToStr(ScreenY));
    }
};

using TLabelStub = TStub<"TZelLabel">;

// Descends from the label stand-in: not the exact class, so not routed as a label.
class TLabelChild : public TLabelStub {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TLabelChild, TLabelStub>("TLabelChild").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

// Descends from the effect-script stand-in: not ticked, not reset.
class TEffectScriptChild : public TStub<"TZelInterfaceEffectScript"> {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TEffectScriptChild, TStub<"TZelInterfaceEffectScript">>("TEffectScriptChild")
                .Creatable()
                .Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

class TFocusStub : public TZelFocusedObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TFocusStub, TZelFocusedObject>("TFocusStub").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    void KeyDown(TZelObject*, std::uint16_t& Key, TShiftState) override {
        Events().push_back(Name() + ":KeyDown " + IntToStr(Key));
    }
    // The event is recorded before the base class stores the value, and also when the value does
    // not change, as the "A:Unfocus" of an entry without focus shows.
    void SetFocused(bool Value) override {
        Events().push_back(Name() + (Value ? ":Focus" : ":Unfocus"));
        TZelFocusedObject::SetFocused(Value);
    }
};

class Form : public testing::UiFixture {
protected:
    // Stand-ins for the classes that forms recognise, found before the real ones of those names.
    Form()
        : UiFixture({&TLabelStub::StaticClass(), &TStub<"TZelCheckBox">::StaticClass(),
                     &TStub<"TZelEffectLabel">::StaticClass(),
                     &TStub<"TZelInterfaceEffectScript">::StaticClass(),
                     &TStub<"TZelInterfaceEffect">::StaticClass(), &TStub<"TZelMoving">::StaticClass(),
                     &TStub<"TZelEdit">::StaticClass(), &TStub<"TZelHint">::StaticClass()}) {
        Events().clear();
        Register(TLabelChild::StaticClass());
        Register(TEffectScriptChild::StaticClass());
        Register(TFocusStub::StaticClass());
    }
    ~Form() override { Events().clear(); }

    TZelForm& MakeForm(const std::string& Name, const std::string& Parent = "",
                       const char* Class = "TZelForm") {
        return *host_.Add<TZelForm>(Name, Class, Parent);
    }
    // Sets the Visible field itself, not through SetVisible, so making a child sets off no showing
    // logic. The parent is just a name here; the form does not list the child until Link or
    // CollectChildren runs.
    TZelInterfaceObject& Child(const std::string& Name, const char* Class, const std::string& Parent,
                               bool Visible = true) {
        auto& child = *host_.Add<TZelInterfaceObject>(Name, Class, Parent);
        child.Visible = Visible;
        return child;
    }
    TZelFocusedObject& Focusable(const std::string& Name, const std::string& Parent, std::int32_t Order) {
        auto& f = *host_.Add<TZelFocusedObject>(Name, "TFocusStub", Parent);
        f.TabOrder = Order;
        f.Visible = true;
        return f;
    }
    std::vector<std::string> TakeEvents() { return std::exchange(Events(), {}); }
    static void Key(TZelForm& F, std::uint16_t Code, TShiftState Shift = 0) {
        F.KeyDown(nullptr, Code, Shift);
    }
};

TEST_F(Form, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("F");
    rows.insert(rows.end(), {{"HeadLine", "1;2;3;4;", ""},
                             {"OpaqueRect", "5;-6;7;8;", ""},
                             {"UseOpaqueRect", "TRUE", "True"},
                             {"ClimbOut", "true", "True"},
                             {"OpeningEffectName", "Open", ""},
                             {"ClosingEffectName", "Close", ""}});
    testing::ExpectPublishedTable(MakeForm("F"), rows);
    rows[1].Write = "T";
    rows.push_back({"TabGroup", "3", ""});
    testing::ExpectPublishedTable(MakeForm("T", "", "TZelTabForm"), rows);
    EXPECT_TRUE(log_.Errors().empty());
}

// Pieces are stored as they are read, so a refused text keeps what came before the bad piece:
// "9;10;x;11;" on {7, 2, 3, 4} stores 9 and 10, stops at x, returns false and leaves 3 and 4. A
// short text such as "7;8" changes just its first members and is accepted, a fifth number is
// ignored, "$10" is read as hexadecimal 16 and an empty text changes nothing.
TEST_F(Form, RectangleTextsStorePieceByPiece) {
    TZelForm& f = MakeForm("F");
    EXPECT_EQ(f.GetHeadLine(), "0;0;0;0;");
    struct Case {
        const char* Text;
        bool Accepted;
        TRect Rect;
    };
    // Each case starts from the rectangle the one before left.
    const Case cases[] = {
        {"1;2;3;4;5;", true, {1, 2, 3, 4}},   {"7;8", true, {7, 2, 3, 4}},
        {"9;10;x;11;", false, {9, 10, 3, 4}}, {"-1;$10;;", false, {-1, 16, 3, 4}},
        {"", true, {-1, 16, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_.SetObjectProperty("F", "HeadLine", c.Text), c.Accepted) << c.Text;
        EXPECT_EQ(f.HeadLine, c.Rect) << c.Text;
    }
    EXPECT_EQ(log_.Errors().size(), 2u);
    EXPECT_TRUE(host_.SetObjectProperty("F", "opaquerect", "1;2;3;4;"));
    EXPECT_EQ(f.OpaqueRect, (TRect{1, 2, 3, 4}));
}

TEST_F(Form, EffectNamesArmTheirEffects) {
    TZelForm& f = MakeForm("F");
    EXPECT_TRUE(host_.SetObjectProperty("F", "OpeningEffectName", "Open"));
    EXPECT_TRUE(f.OpeningArmed);
    EXPECT_FALSE(f.ClosingArmed);
    EXPECT_TRUE(host_.SetObjectProperty("F", "ClosingEffectName", "Close"));
    EXPECT_TRUE(f.ClosingArmed);
    EXPECT_TRUE(host_.SetObjectProperty("F", "OpeningEffectName", ""));
    EXPECT_FALSE(f.OpeningArmed);
}

class FormDrag : public Form {
protected:
    // A 200 x 100 form at (100, 50) with a head line 200 x 20 and a child at (10, 30).
    FormDrag() : form_(MakeForm("F")), child_(Child("C", "TZelCheckBox", "F")) {
        host_.Link();
        form_.SetWidth(200);
        form_.SetHeight(100);
        form_.SetLeft(100);
        form_.SetTop(50);
        form_.SetHeadLine("0;0;200;20;");
        child_.SetLeft(10);
        child_.SetTop(30);
    }
    void Press(std::int32_t X, std::int32_t Y) { form_.MouseDown(nullptr, mbLeft, ssLeft, X, Y); }
    void Move(std::int32_t X, std::int32_t Y, TShiftState Shift = ssLeft) {
        form_.MouseMove(nullptr, Shift, X, Y);
    }

    TZelForm& form_;
    TZelInterfaceObject& child_;
};

// The head line covers x 100 to 300 and y 50 to 70 on the screen. Presses on its edges, x = 100, y
// = 50 and x = 300, do not count, and neither does the right button inside it; (101, 51) is the
// first point that does. The start positions kept are screen positions: 100 for the form, 100 + 10
// = 110 and 50 + 30 = 80 for the child.
TEST_F(FormDrag, OnlyAPressStrictlyInsideTheHeadLineStartsADrag) {
    Press(100, 60);
    EXPECT_FALSE(form_.Dragging);
    Press(110, 50);
    EXPECT_FALSE(form_.Dragging);
    Press(300, 60);
    EXPECT_FALSE(form_.Dragging);
    form_.MouseDown(nullptr, mbRight, ssRight, 110, 60);
    EXPECT_FALSE(form_.Dragging);
    Press(101, 51);
    EXPECT_TRUE(form_.Dragging);
    EXPECT_EQ(form_.DragStartX, 100);
    EXPECT_EQ(child_.DragStartX, 110);
    EXPECT_EQ(child_.DragStartY, 80);
    // The children get the press, dragging or not.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"C:MouseDown 100", "C:MouseDown 110", "C:MouseDown 300",
                                                      "C:MouseDown 110", "C:MouseDown 101"}));
    // Without the left button the move goes to the children; a mouse-up ends the drag.
    Move(150, 60, 0);
    EXPECT_EQ(form_.Left, 100);
    form_.MouseUp(nullptr, mbLeft, 0, 150, 60);
    EXPECT_FALSE(form_.Dragging);
    Move(150, 60);
    EXPECT_EQ(form_.Left, 100);
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"C:MouseMove 150", "C:MouseUp 150", "C:MouseMove 150"}));
}

// Each position is worked out from the press, not from the move before. From (110, 60) to (140,
// 75) is 30 right and 15 down, so the form goes to (130, 65) and the child from (110, 80) to (140,
// 95). A move to x = -40 would give left -50 and is cut to 0; x = 750 would give 740 and is cut to
// 800 - 200 = 600; y = 700 would give 690 and is cut to 600 - 100 = 500.
TEST_F(FormDrag, WithoutClimbOutTheFormStopsAtTheScreenEdges) {
    Press(110, 60);
    Move(140, 75);
    EXPECT_EQ(form_.Left, 130);
    EXPECT_EQ(form_.Top, 65);
    EXPECT_EQ(child_.ScreenX, 140);
    EXPECT_EQ(child_.ScreenY, 95);
    Move(-40, 60);
    EXPECT_EQ(form_.Left, 0);
    Move(750, 60);
    EXPECT_EQ(form_.Left, 600);
    Move(700, 700);
    EXPECT_EQ(form_.Top, 500);
    EXPECT_EQ(child_.ScreenX, 610);
    // The moves of a drag go to no child.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"C:MouseDown 110"}));
}

// With ClimbOut the form may hang over the edge: at left 780 just 20 of its 200 pixels are on the
// 800 wide screen. A move to x = 0 or 810, which would put left at -10 or 800, is not cut back to
// the edge but ignored, so left keeps its last value.
TEST_F(FormDrag, WithClimbOutTheFormFollowsOnlyInsideTheScreen) {
    form_.ClimbOut = true;
    Press(110, 60);
    Move(20, 60);
    EXPECT_EQ(form_.Left, 10);
    Move(0, 60);
    EXPECT_EQ(form_.Left, 10);
    Move(790, 60);
    EXPECT_EQ(form_.Left, 780);
    Move(810, 60);
    EXPECT_EQ(form_.Left, 780);
}

// Centred, the form sits at (800 - 200) / 2 = 300. The move of 90 right and 30 down changes Top
// alone, from 50 to 80, and the child ends at 300 + 10 and 80 + 30.
TEST_F(FormDrag, AnAlignedAxisDoesNotMove) {
    form_.SetHAlign(haCenter);
    EXPECT_EQ(form_.Left, 300);
    Press(310, 60);
    Move(400, 90);
    EXPECT_EQ(form_.Left, 300);
    EXPECT_EQ(form_.Top, 80);
    // DX stayed 0: the child moved down only.
    EXPECT_EQ(child_.ScreenX, 310);
    EXPECT_EQ(child_.ScreenY, 110);
}

class FormFocus : public Form {
protected:
    TZelForm& WithEntries(int N) {
        TZelForm& f = MakeForm("F");
        for (int i = 0; i < N; ++i) Focusable(std::string(1, static_cast<char>('A' + i)), "F", i);
        host_.Link();
        return f;
    }
    std::string FocusedNames(const TZelForm& F) {
        std::string names;
        for (const TZelFocusedObject* e : F.FocusList)
            if (e && e->Focused) names += e->Name();
        return names;
    }
};

// With nothing focused the search starts from entry 0, so the first Tab goes to B, and Shift+Tab
// wraps round to C. The events show the order of a change: the new entry gains the focus first,
// then the old one loses it, even on the first Tab, where A had none.
TEST_F(FormFocus, TabAndShiftTabWithoutAFocusedEntry) {
    TZelForm& f = WithEntries(3);
    Key(f, 9);
    EXPECT_EQ(FocusedNames(f), "B");
    Key(f, 9);
    EXPECT_EQ(FocusedNames(f), "C");
    Key(f, 9);
    EXPECT_EQ(FocusedNames(f), "A");
    // The key went to no child.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:Focus", "A:Unfocus", "C:Focus", "B:Unfocus",
                                                      "A:Focus", "C:Unfocus"}));
    f.FocusList[0]->Focused = false;
    Key(f, 9, ssShift);
    EXPECT_EQ(FocusedNames(f), "C");
}

// A list of fewer than two entries makes Tab and Shift+Tab do nothing: the single entry stays
// without focus, and an empty list is accepted.
TEST_F(FormFocus, OneEntryOrNoneDoesNothing) {
    TZelForm& one = WithEntries(1);
    Key(one, 9);
    Key(one, 9, ssShift);
    one.FocusNext();
    EXPECT_EQ(FocusedNames(one), "");
    TZelForm& none = MakeForm("G");
    none.FocusNext();
    none.FocusPrevious();
    Key(none, 9);
    EXPECT_TRUE(TakeEvents().empty());
}

// A TabOrder is an index into FocusList: orders 1, 4 and 4 make five slots holding null, A, null,
// null, C, with B overwritten by C. Tab and Shift+Tab step over the nulls and wrap at both ends.
TEST_F(FormFocus, GapsInTheTabOrdersAreSkipped) {
    TZelForm& f = MakeForm("F");
    Focusable("A", "F", 1);
    Focusable("B", "F", 4);
    Focusable("C", "F", 4);
    host_.Link();
    // Only the later of two equal TabOrders is in the list.
    ASSERT_EQ(f.FocusList.size(), 5u);
    EXPECT_EQ(f.FocusList[0], nullptr);
    EXPECT_EQ(f.FocusList[4]->Name(), "C");
    Key(f, 9);
    EXPECT_EQ(FocusedNames(f), "A");
    Key(f, 9);
    EXPECT_EQ(FocusedNames(f), "C");
    Key(f, 9);
    EXPECT_EQ(FocusedNames(f), "A");
    Key(f, 9, ssShift);
    EXPECT_EQ(FocusedNames(f), "C");
    Key(f, 9, ssShift);
    EXPECT_EQ(FocusedNames(f), "A");
    // Inserting and removing renumber the entries they shift, over the gaps.
    f.RemoveFromFocusList(0);
    // Removing slot 0 moves A to 0 and C from 4 to 3, and their TabOrder follows.
    EXPECT_EQ(f.FocusList[0]->Name(), "A");
    EXPECT_EQ(f.FocusList[0]->TabOrder, 0);
    EXPECT_EQ(f.FocusList[3]->TabOrder, 3);
    TZelFocusedObject& b = dynamic_cast<TZelFocusedObject&>(*host_.GetObjectByName("B"));
    f.InsertInFocusList(1, &b);
    // The inserted entry keeps the TabOrder it had, 4; those pushed back get new ones, so C goes
    // from 3 to 4.
    EXPECT_EQ(b.TabOrder, 4);
    EXPECT_EQ(f.FocusList[4]->Name(), "C");
    EXPECT_EQ(f.FocusList[4]->TabOrder, 4);
    f.InsertInFocusList(9, &b);
    EXPECT_EQ(f.FocusList.back(), &b);
}

// Key downs are filtered by class name, focus and visibility: the hidden label, the check box, the
// class derived from the label and the unfocused entry get nothing. InnerLabel is reached through
// Inner, which passes the key on to its own children in turn.
TEST_F(Form, KeysReachExactLabelsFocusedChildrenAndChildFormsOnly) {
    TZelForm& f = MakeForm("F");
    Child("Label", "TZelLabel", "F");
    Child("Hidden", "TZelLabel", "F", false);
    Child("Check", "TZelCheckBox", "F");
    Child("Derived", "TLabelChild", "F");
    Focusable("Off", "F", 0);
    Focusable("On", "F", 1).Focused = true;
    TZelForm& inner = MakeForm("Inner", "F");
    inner.Visible = true;
    Child("InnerLabel", "TZelLabel", "Inner");
    host_.Link();
    Key(f, 13);
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"Label:KeyDown 13", "On:KeyDown 13", "InnerLabel:KeyDown 13"}));
    // Key presses and releases go to every child, visible or not.
    char16_t c = u'a';
    f.KeyPress(nullptr, c);
    std::uint16_t up = 13;
    f.KeyUp(nullptr, up, 0);
    const std::vector<std::string> events = TakeEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Hidden:KeyPress 97"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Check:KeyUp 13"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "InnerLabel:KeyPress 97"), 1);
}

// KeyHandled is tested and cleared at the next child the form comes to. When the last child sets
// it there is none left, so the mark lasts into the next key: 65 finds it, clears it and reaches
// nobody, and 66 is passed on again. Hot key code 0 on First takes 67, and the mark is used up at
// Last, so it does not carry over.
TEST_F(Form, AStopHotKeyOnTheLastChildSwallowsTheNextKey) {
    TZelForm& f = MakeForm("F");
    Child("First", "TZelLabel", "F");
    Child("Last", "TZelLabel", "F").SetOnMouseUpHotKey("27;");
    host_.Link();
    Key(f, 27);
    EXPECT_TRUE(f.KeyHandled);
    Key(f, 65);
    EXPECT_FALSE(f.KeyHandled);
    Key(f, 66);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"First:KeyDown 27", "Last:KeyDown 27",
                                                      "First:KeyDown 66", "Last:KeyDown 66"}));
    // A Stop key in the middle keeps the key from the children after it.
    dynamic_cast<TZelInterfaceObject&>(*host_.GetObjectByName("First")).SetOnMouseUpHotKey("0;");
    Key(f, 67);
    EXPECT_FALSE(f.KeyHandled);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"First:KeyDown 67"}));
}

TEST_F(Form, MouseEventsReachVisibleChildrenOnly) {
    TZelForm& f = MakeForm("F");
    Child("Shown", "TZelCheckBox", "F");
    Child("Hidden", "TZelCheckBox", "F", false);
    host_.Link();
    f.MouseDown(nullptr, mbLeft, 0, 1, 1);
    f.MouseMove(nullptr, 0, 2, 1);
    f.MouseUp(nullptr, mbLeft, 0, 3, 1);
    bool handled = false;
    f.MouseWheel(nullptr, 0, 120, {4, 1}, handled);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Shown:MouseDown 1", "Shown:MouseMove 2",
                                                      "Shown:MouseUp 3", "Shown:MouseWheel 120"}));
}

// A child that deletes another child of its form when pressed.
class TDeleter : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TDeleter, TZelInterfaceObject>("TDeleter").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    void MouseDown(TZelObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) override {
        Events().push_back(Name() + ":MouseDown");
        ParentForm()->DeleteChild(Victim);
    }
    std::string Victim;
};

// D1 and D2 name each other, so whichever is pressed first removes the other from the very list
// being walked and has to be the only one of the pair to run. The walk therefore cannot rely on a
// position or pointer taken before the call.
TEST_F(Form, AHandlerMayDeleteChildrenWhileTheFormWalksThem) {
    Register(TDeleter::StaticClass());
    TZelForm& f = MakeForm("F");
    host_.Add<TDeleter>("D1", "TDeleter", "F")->Victim = "D2";
    host_.Add<TDeleter>("D2", "TDeleter", "F")->Victim = "D1";
    Child("After", "TZelCheckBox", "F");
    host_.Link();
    for (TZelInterfaceObject* c : f.Children) c->Visible = true;
    f.MouseDown(nullptr, mbLeft, 0, 1, 1);
    // D1 removed D2 before its turn; the walk went on over what was left.
    EXPECT_EQ(host_.GetObjectByName("D2"), nullptr);
    ASSERT_EQ(f.Children.size(), 2u);
    const std::vector<std::string> events = TakeEvents();
    EXPECT_EQ(events.front(), "D1:MouseDown");
    EXPECT_EQ(std::count(events.begin(), events.end(), "D2:MouseDown"), 0);
}

// Children follows creation order and holds direct children only: A, Inner and B, while InnerChild
// belongs to Inner and Other names a form G that does not exist. Renaming the form rewrites
// ParentName in its children, which are tied to it by that name. Deleting Inner takes InnerChild
// with it, and an unknown name is ignored without an error.
TEST_F(Form, ChildrenAreCollectedDeletedAndRenamed) {
    TZelForm& f = MakeForm("F");
    Child("A", "TZelCheckBox", "F");
    TZelForm& inner = MakeForm("Inner", "F");
    Child("InnerChild", "TZelCheckBox", "Inner");
    Child("Other", "TZelCheckBox", "G");
    Child("B", "TZelCheckBox", "F");
    host_.Link();
    ASSERT_EQ(f.Children.size(), 3u);
    EXPECT_EQ(f.Children[1], &inner);
    f.SetName("F2");
    EXPECT_EQ(host_.GetObjectByName("B")->ParentName, "F2");
    f.DeleteChild("Missing");
    f.DeleteChild("Inner");
    EXPECT_EQ(host_.GetObjectByName("Inner"), nullptr);
    EXPECT_EQ(host_.GetObjectByName("InnerChild"), nullptr);
    ASSERT_EQ(f.Children.size(), 2u);
    EXPECT_EQ(f.Children[1]->Name(), "B");
    f.DeleteChildren();
    EXPECT_TRUE(f.Children.empty());
    EXPECT_EQ(host_.Objects().size(), 2u);  // F2, Other
    EXPECT_TRUE(log_.Errors().empty());
}

// FocusList keeps a null where A was instead of closing up, so B's index still equals its
// TabOrder. The list thus still counts two slots, and Tab focuses B, though it is the one entry
// left.
TEST_F(Form, DeletingAnObjectAnyWayDropsItFromTheLists) {
    TZelForm& f = MakeForm("F");
    Focusable("A", "F", 0);
    Focusable("B", "F", 1);
    host_.Link();
    host_.DeleteObjectByName("A");
    ASSERT_EQ(f.Children.size(), 1u);
    EXPECT_EQ(f.FocusList[0], nullptr);
    Key(f, 9);
    EXPECT_TRUE(dynamic_cast<TZelFocusedObject&>(*f.Children[0]).Focused);
}

// The copied child is named from the new form's name and its own, "Copy" + "Btn", so that it
// differs from the original in the same host. It is in copy.Children with its parent set straight
// away, without another Link.
TEST_F(Form, AssignCopiesTheChildrenUnderPrefixedNames) {
    TZelForm& source = MakeForm("Src");
    source.SetWidth(50);
    Child("Btn", "TZelCheckBox", "Src").SetLeft(7);
    host_.Link();
    TZelForm& copy = MakeForm("Copy");
    copy.Assign(&source);
    EXPECT_EQ(copy.Width, 50);
    ASSERT_EQ(copy.Children.size(), 1u);
    EXPECT_EQ(copy.Children[0]->Name(), "CopyBtn");
    EXPECT_EQ(copy.Children[0]->ParentName, "Copy");
    EXPECT_EQ(copy.Children[0]->Left, 7);
    EXPECT_EQ(copy.Children[0]->Parent(), &copy);
    EXPECT_EQ(copy.Children[0]->ClassName(), "TZelCheckBox");
}

// Empty pictures are left out and a repeat among the children is dropped, so btn, nothing, btn,
// back gives btn and back. The form's own picture is put in front without that comparison, which
// is why back appears twice.
TEST_F(Form, PictureListsJoinTheChildrenWithoutRepeats) {
    TZelForm& f = MakeForm("F");
    f.Picture = "back";
    Child("A", "TZelCheckBox", "F").Picture = "btn";
    Child("B", "TZelCheckBox", "F").Picture = "";
    Child("C", "TZelCheckBox", "F").Picture = "btn";
    Child("D", "TZelCheckBox", "F").Picture = "back";
    host_.Link();
    EXPECT_EQ(f.GetChildrenPicturesList(), "btn\r\nback");
    EXPECT_EQ(f.GetPicturesList(), "back\r\nbtn\r\nback");
    f.Picture = "";
    EXPECT_EQ(f.GetPicturesList(), "btn\r\nback");
    EXPECT_EQ(f.GetChildrenFontsList(), "");
}

TEST_F(Form, ChildrenAreDrawnInOrderAndEffectLabelsEvenWhenHidden) {
    Graphic().Pictures["back"] = {40, 30};
    TZelForm& f = MakeForm("F");
    Child("A", "TZelCheckBox", "F");
    Child("Hidden", "TZelCheckBox", "F", false);
    Child("Effect", "TZelEffectLabel", "F", false);
    host_.Link();
    f.SetPicture("back");
    f.SetLeft(100);
    f.SetTop(10);
    Graphic().TakeCalls();
    f.Draw("");
    EXPECT_EQ(Graphic().TakeCalls(), (std::vector<std::string>{"Draw back 100,10 on '' alpha 255"}));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A:Draw '' at 100,10", "Effect:Draw '' at 100,10"}));
    f.DrawCovered();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A:Draw '' at 100,10"}));
}

class FormEffects : public Form {
protected:
    // "WOpt", 200 x 100 at (300, 250) with the picture "back" and a child at (10, 20).
    TZelForm& Options(const std::string& Opening, const std::string& Closing) {
        Graphic().Pictures["back"] = {200, 100};
        TZelForm& f = MakeForm("WOpt");
        Child("Btn", "TZelCheckBox", "WOpt");
        host_.Link();
        f.SetPicture("back");
        f.SetWidth(200);
        f.SetHeight(100);
        f.SetLeft(300);
        f.SetTop(250);
        f.Children[0]->SetLeft(10);
        f.Children[0]->SetTop(20);
        f.SetOpeningEffectName(Opening);
        f.SetClosingEffectName(Closing);
        Graphic().TakeCalls();
        return f;
    }
};

// A length of 3 means three updates: those at 5000 and 5020 leave the effect running, the one at
// 5040 ends and disarms it. At the first tick the form is painted on "WOpt_Surface" with its own
// corner as origin, so the child draws at (10, 20) and is then back at 300 + 10 = 310. The effect
// gets that surface as its picture and is drawn at the form's centre, 300 + 200 / 2 and 250 + 100
// / 2.
TEST_F(FormEffects, TheOpeningEffectStartsAtTheFirstTickAndEndsAfterItsUpdates) {
    Graphic().EffectLengths["Appear"] = 3;
    TZelForm& f = Options("Appear", "");
    f.SetVisible(true);
    EXPECT_FALSE(f.TickedSinceShown);
    // Only a closing effect makes a shown form the effect form.
    EXPECT_EQ(host_.EffectForm(), nullptr);
    f.UpdateEffects(5000);
    EXPECT_TRUE(f.TickedSinceShown);
    EXPECT_TRUE(f.OpeningRunning);
    EXPECT_EQ(Graphic().TakeCalls(),
              (std::vector<std::string>{"DrawPictureWithAlpha back on 'WOpt_Surface' 0,0 alpha 255 tint 0/0",
                                        "ReStartEffect Appear at 5000",
                                        "SetResourceForEffect Appear Picture %Picture;WOpt_Surface",
                                        "UpdateEffect Appear at 5000"}));
    // The child was drawn on the form's surface at its own position.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Btn:Draw 'WOpt_Surface' at 10,20"}));
    EXPECT_EQ(f.Children[0]->ScreenX, 310);
    // While it runs the form is drawn as the effect, centred.
    f.Draw("");
    EXPECT_EQ(Graphic().TakeCalls(), (std::vector<std::string>{"DrawEffect Appear 400,300"}));
    EXPECT_TRUE(TakeEvents().empty());

    f.UpdateEffects(5020);
    EXPECT_TRUE(f.OpeningRunning);
    // Made the effect form by hand, since showing did not do so; only then does the check for null
    // after the last update prove something.
    host_.SetEffectForm(&f, true);
    f.UpdateEffects(5040);
    EXPECT_FALSE(f.OpeningRunning);
    EXPECT_FALSE(f.OpeningArmed);
    EXPECT_EQ(host_.EffectForm(), nullptr);
    EXPECT_EQ(Graphic().TakeCalls(),
              (std::vector<std::string>{"UpdateEffect Appear at 5020", "UpdateEffect Appear at 5040"}));
    f.Draw("");
    EXPECT_EQ(Graphic().TakeCalls(), (std::vector<std::string>{"Draw back 300,250 on '' alpha 255"}));

    // The finished effect keeps reporting so: every later tick clears the effect form again.
    f.ClosingArmed = true;
    host_.SetEffectForm(&f, true);
    f.UpdateEffects(5060);
    EXPECT_EQ(host_.EffectForm(), nullptr);
    EXPECT_FALSE(f.OpeningRunning);
}

// Showing arms the closing effect and hiding arms the opening one, so each step prepares the
// effect of the step after it.
TEST_F(FormEffects, ShowingAndHidingArmTheOtherEffect) {
    Graphic().EffectLengths["Appear"] = 1;
    Graphic().EffectLengths["Vanish"] = 2;
    TZelForm& f = Options("Appear", "Vanish");
    Child("Script", "TZelInterfaceEffectScript", "WOpt");
    Child("Effect", "TZelInterfaceEffect", "WOpt");
    Child("Derived", "TEffectScriptChild", "WOpt");
    Child("Label", "TZelLabel", "WOpt");
    // The four children came after the Link in Options, so the form has to collect again.
    f.CollectChildren();
    // Already armed by SetClosingEffectName; cleared so that the check below can credit the
    // showing.
    f.ClosingArmed = false;
    f.SetVisible(true);
    EXPECT_TRUE(f.ClosingArmed);
    EXPECT_EQ(host_.EffectForm(), &f);
    EXPECT_TRUE(host_.EffectShowing);
    f.UpdateEffects(100);
    EXPECT_FALSE(f.OpeningArmed);
    TakeEvents();

    f.SetVisible(false);
    EXPECT_TRUE(f.OpeningArmed);
    EXPECT_EQ(host_.EffectForm(), &f);
    EXPECT_FALSE(host_.EffectShowing);
    // The animated children of the exact classes start over.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Script:Reset", "Effect:Reset"}));
    Graphic().TakeCalls();
    f.UpdateEffects(200);
    EXPECT_TRUE(f.ClosingRunning);
    EXPECT_EQ(Graphic().Calls[1], "ReStartEffect Vanish at 200");
    f.UpdateEffects(220);
    EXPECT_FALSE(f.ClosingRunning);
    EXPECT_FALSE(f.ClosingArmed);
    EXPECT_EQ(host_.EffectForm(), nullptr);
}

// Showing looks at the closing name and hiding at the opening one. With just a closing name the
// shown form becomes the effect form, but the hidden one does not.
TEST_F(FormEffects, AFormWithOnlyAClosingEffectIsNotTheEffectFormWhenHidden) {
    TZelForm& f = Options("", "Vanish");
    f.SetVisible(true);
    EXPECT_EQ(host_.EffectForm(), &f);
    host_.SetEffectForm(nullptr, false);
    f.SetVisible(false);
    EXPECT_EQ(host_.EffectForm(), nullptr);
    // Without any effect name nothing is armed and nothing becomes the effect form.
    TZelForm& plain = MakeForm("Plain");
    plain.SetVisible(true);
    plain.SetVisible(false);
    EXPECT_EQ(host_.EffectForm(), nullptr);
    plain.UpdateEffects(10);
    EXPECT_TRUE(plain.TickedSinceShown);
}

// The whole first pass is over before the second begins, so Hint, created first, is ticked after
// Script and Moving. Visibility plays no part, as the hidden Edit shows, and the label and the
// derived script get no tick. FirstTickTime is set by the first tick and not moved by the next.
TEST_F(Form, ChildrenAreTickedByTheirExactClassInTwoPasses) {
    TZelForm& f = MakeForm("F");
    Child("Hint", "TZelHint", "F");
    Child("Script", "TZelInterfaceEffectScript", "F");
    Child("Edit", "TZelEdit", "F", false);
    Child("Moving", "TZelMoving", "F");
    Child("Derived", "TEffectScriptChild", "F");
    Child("Label", "TZelLabel", "F");
    Child("EffectLabel", "TZelEffectLabel", "F");
    host_.Link();
    f.UpdateChildren(700);
    EXPECT_EQ(f.FirstTickTime, 700u);
    f.UpdateChildren(720);
    EXPECT_EQ(f.FirstTickTime, 700u);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{
                                "Script:First 700", "Moving:First 700", "Hint:Second 700", "Edit:Second 700",
                                "EffectLabel:Second 700", "Script:First 720", "Moving:First 720",
                                "Hint:Second 720", "Edit:Second 720", "EffectLabel:Second 720"}));
}

// A page is hidden when it has the same parent and TabGroup as the shown one: T2 goes, while T3 is
// in group 2, T4 has no parent and Plain is no tab form.
TEST_F(Form, ShowingATabFormHidesItsGroupWithoutEffects) {
    TZelForm& parent = MakeForm("P");
    TZelForm& t1 = MakeForm("T1", "P", "TZelTabForm");
    TZelForm& t2 = MakeForm("T2", "P", "TZelTabForm");
    TZelForm& t3 = MakeForm("T3", "P", "TZelTabForm");
    TZelForm& elsewhere = MakeForm("T4", "", "TZelTabForm");
    TZelForm& plain = MakeForm("Plain", "P");
    host_.Link();
    dynamic_cast<TZelTabForm&>(t3).TabGroup = 2;
    t2.SetClosingEffectName("Vanish");
    t2.SetOpeningEffectName("Appear");
    // Written to the field because SetVisible on a tab form would run the group rule during the
    // set-up.
    for (TZelForm* f : {&t2, &t3, &elsewhere, &plain}) f->Visible = true;
    // This mark and the two flags after it are set by hand to values that an ordinary showing or
    // hiding step would change, so that such a step would be noticed.
    t1.TickedSinceShown = true;
    t2.OpeningArmed = false;
    t2.SetInvalidated(false);

    EXPECT_TRUE(host_.SetObjectProperty("T1", "visible", "True"));
    EXPECT_TRUE(t1.Visible);
    EXPECT_FALSE(t2.Visible);
    EXPECT_TRUE(t3.Visible);
    EXPECT_TRUE(elsewhere.Visible);
    EXPECT_TRUE(plain.Visible);
    // No effect step: nothing armed, no effect form, the shown mark kept, the hidden page unmarked.
    EXPECT_FALSE(t2.OpeningArmed);
    EXPECT_EQ(host_.EffectForm(), nullptr);
    EXPECT_TRUE(t1.TickedSinceShown);
    EXPECT_FALSE(t2.Invalidated);
    EXPECT_TRUE(t1.Invalidated);
    EXPECT_TRUE(parent.Invalidated);
    // Hiding a page touches no other.
    t3.SetVisible(false);
    EXPECT_TRUE(t1.Visible);
}

}  // namespace
}  // namespace zel
