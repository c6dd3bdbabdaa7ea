#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelForm.h"
#include "ui/ZelLabel.h"

namespace zel {
namespace {

using testing::TQueuedScript;

// Descends from the radio button: not of the exact class, so its group leaves it alone.
class TRadioChild : public TZelRadioButton {
public:
    static const TZelClassInfo& StaticClass() {
        // Built on the first call and shared afterwards, so there is one description for the
        // class.
        static const TZelClassInfo info =
            TZelClassBuilder<TRadioChild, TZelRadioButton>("TRadioChild").Creatable().Build();
        return info;
    }
    // Without this override an object would report the class of the radio button it descends from,
    // and the group test could not tell the two apart.
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

class CheckBox : public testing::UiFixture {
protected:
    CheckBox() {
        // Comes before any widget is made, because Radio asks the host for this class by its name.
        Register(TRadioChild::StaticClass());
        // The widths differ on purpose of the checks: 20 or 24 in a position tells which picture
        // it was worked out from.
        Graphic().Pictures = {{"box", {20, 20}}, {"ticked", {24, 22}}};
        host_.Add<TZelForm>("F", "TZelForm");
        host_.Add<TZelForm>("G", "TZelForm");
    }
    template <class T>
    T& Make(const std::string& Name, const char* Class, const std::string& Parent = "F") {
        T& widget = *host_.Add<T>(Name, Class, Parent);
        // Run after each addition, before the widget is used.
        host_.Link();
        widget.Visible = true;
        widget.SetPicture("box");
        widget.MouseDownPicture = "ticked";
        // The base of later numbers: beside the 20-pixel box 80 remain for text, and at the right
        // edge the pictures start at 100 - 20 = 80 or 100 - 24 = 76.
        widget.SetWidth(100);
        widget.OnMouseUp = "up;";
        widget.SoundMouseUp = "tick";
        widget.OnMouseDown = "down;";
        return widget;
    }
    TZelCheckBox& Box(const std::string& Name) { return Make<TZelCheckBox>(Name, "TZelCheckBox"); }
    TZelRadioButton& Radio(const std::string& Name, std::int32_t Group, const std::string& Parent = "F",
                           const char* Class = "TZelRadioButton") {
        TZelRadioButton& r = Make<TZelRadioButton>(Name, Class, Parent);
        r.RadioGroup = Group;
        return r;
    }
    static void Click(TZelInterfaceObject& W, std::int32_t X, std::int32_t Y) {
        W.MouseDown(nullptr, mbLeft, ssLeft, X, Y);
        // The release passes no button in its shift state, as the left button is no longer held.
        W.MouseUp(nullptr, mbLeft, 0, X, Y);
    }
    std::vector<TPoint> TakeRunStarts() {
        std::vector<TPoint> starts;
        // Takes the first glyph's position as the start of the text; a run without points would
        // break this.
        for (const testing::TGlyphRun& run : Graphic().Runs) starts.push_back(run.Points.front());
        // Emptied here, so the next draw can again be expected to leave exactly one run.
        Graphic().Runs.clear();
        return starts;
    }
};

TEST_F(CheckBox, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    const std::vector<testing::TPublishedRow> label = testing::LabelRows();
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("C");
    rows.insert(rows.end(), label.begin(), label.end());
    // Written in lower case, the BoxPlace value reads back as bpRight: names of values are matched
    // without regard to case and returned in their own spelling.
    rows.insert(rows.end(), {{"BoxPlace", "bpright", "bpRight"}, {"Checked", "True", ""}});
    testing::ExpectPublishedTable(*host_.Add<TZelCheckBox>("C", "TZelCheckBox"), rows);

    rows = testing::InterfaceObjectRows("R");
    rows.insert(rows.end(), label.begin(), label.end());
    rows.insert(rows.end(), {{"CheckedColor", "77", ""},
                             {"BoxPlace", "BPRIGHT", "bpRight"},
                             {"Checked", "true", "True"},
                             {"RadioGroup", "-2", ""}});
    testing::ExpectPublishedTable(*host_.Add<TZelRadioButton>("R", "TZelRadioButton"), rows);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(CheckBox, ACheckBoxTogglesOnEveryReleaseAfterAPress) {
    TZelCheckBox& c = Box("C");
    Click(c, 5, 5);
    EXPECT_TRUE(c.Checked);
    Click(c, 5, 5);
    EXPECT_FALSE(c.Checked);
    // The press mark stays until the next press: a release alone toggles again.
    c.MouseUp(nullptr, mbLeft, 0, 5, 5);
    EXPECT_TRUE(c.Checked);
    // A press outside clears it; a right click does nothing.
    c.MouseDown(nullptr, mbLeft, ssLeft, 500, 5);
    c.MouseUp(nullptr, mbLeft, 0, 5, 5);
    c.MouseDown(nullptr, mbRight, ssRight, 5, 5);
    c.MouseUp(nullptr, mbRight, 0, 5, 5);
    EXPECT_TRUE(c.Checked);
    // Two clicks queue a down and an up script each, and the lone release one more up script: 2 *
    // 2 + 1 = 5. The press outside, its release and the right click queue nothing.
    EXPECT_EQ(host_.Scripts.size(), 5u);
    // The sound is put in front of the widget's own script, in the same queue entry.
    EXPECT_EQ(host_.Scripts[1], (TQueuedScript{"C", "PlaySound Sound=\"tick\";up;"}));
    // Disabled: clicks are ignored.
    host_.Scripts.clear();
    c.Enabled = false;
    Click(c, 5, 5);
    EXPECT_TRUE(c.Checked);
    EXPECT_TRUE(host_.Scripts.empty());
}

TEST_F(CheckBox, TheTextWrapsBesideTheUncheckedBox) {
    TZelCheckBox& c = Box("C");
    // 100 less the 20-pixel box leaves 80: eight "m" (72) fit, a ninth (81) does not.
    c.SetCaption("mmmmmmmmm mmmmmmmmmm");
    // Measured with the box unchecked; the ticked picture is 24 wide.
    EXPECT_EQ(c.GetTextAreaWidth(), 80);
    ASSERT_EQ(c.TextBlocks.size(), 3u);
    // The first word has nine letters, so it is broken inside the word and not at the space.
    EXPECT_EQ(c.TextBlocks[0].Text, u"mmmmmmmm");
}

TEST_F(CheckBox, TheBoxStandsOnItsSideAndTheTextBesideIt) {
    TZelCheckBox& c = Box("C");
    c.SetCaption("ab");
    c.Color = 3;
    c.MouseOverColor = 4;
    struct Case {
        TBoxPlace Place;
        bool Checked, Enabled, Hover;
        std::string Box;
        std::uint32_t Colour;
        TPoint Text;
    };
    // On the left the text starts where the picture shown ends, at 20 or 24; on the right it
    // starts at 0. The last row is both disabled and hovered: the disabled colour wins, and the
    // box keeps its tick.
    const Case cases[] = {
        {bpLeft, false, true, false, "Draw box 0,0 on 'T' alpha 255", 3, {20, 0}},
        {bpLeft, true, true, true, "Draw ticked 0,0 on 'T' alpha 255", 4, {24, 0}},
        {bpRight, false, true, false, "Draw box 80,0 on 'T' alpha 255", 3, {0, 0}},
        {bpRight, true, false, true, "Draw ticked 76,0 on 'T' alpha 255", 8421504, {0, 0}},
    };
    for (const Case& k : cases) {
        c.BoxPlace = k.Place;
        c.Checked = k.Checked;
        c.Enabled = k.Enabled;
        c.Hover = k.Hover;
        // Clears earlier calls, so that front() below is the first call of this draw, the box
        // picture.
        Graphic().TakeCalls();
        c.Draw("T");
        EXPECT_EQ(Graphic().TakeCalls().front(), k.Box);
        ASSERT_EQ(Graphic().Runs.size(), 1u);
        EXPECT_EQ(Graphic().Runs[0].Color, k.Colour);
        EXPECT_EQ(Graphic().Runs[0].ColorAlpha, 255);
        EXPECT_EQ(TakeRunStarts(), (std::vector<TPoint>{k.Text}));
    }
}

TEST_F(CheckBox, NeitherGetsKeysFromItsForm) {
    TZelCheckBox& c = Box("C");
    TZelRadioButton& r = Radio("R", 0);
    TZelLabel& l = *host_.Add<TZelLabel>("L", "TZelLabel", "F");
    host_.Link();
    l.Visible = true;
    for (TZelLabel* w : {static_cast<TZelLabel*>(&c), static_cast<TZelLabel*>(&r), &l}) {
        // The three widgets share one hot key, and each script carries its widget's name, so the
        // queue shows who answered. The plain label proves that the key does arrive.
        w->SetOnMouseUpHotKey("0,");
        w->OnMouseUp = w->Name() + ";";
        // Without a sound the queued script is the bare text, with no PlaySound in front.
        w->SoundMouseUp = "";
    }
    std::uint16_t key = 13;
    dynamic_cast<TZelForm&>(*host_.GetObjectByName("F")).KeyDown(nullptr, key, 0);
    EXPECT_EQ(host_.Scripts, (std::vector<TQueuedScript>{{"L", "L;"}}));
}

TEST_F(CheckBox, ARadioButtonUnchecksItsGroupOnItsFormOnly) {
    TZelRadioButton& a = Radio("A", 1);
    TZelRadioButton& b = Radio("B", 1);
    TZelRadioButton& c = Radio("C", 1);
    TZelRadioButton& other = Radio("Other", 2);
    TZelRadioButton& elsewhere = Radio("Elsewhere", 1, "G");
    TZelRadioButton& derived = Radio("Derived", 1, "F", "TRadioChild");
    // Writing the field directly skips the group rule, which is how several buttons of group 1 can
    // be checked at once. Setting the property on the next line goes through the rule.
    for (TZelRadioButton* r : {&b, &c, &other, &elsewhere, &derived}) r->Checked = true;
    EXPECT_TRUE(host_.SetObjectProperty("A", "Checked", "True"));
    EXPECT_TRUE(a.Checked);
    EXPECT_FALSE(b.Checked);
    EXPECT_FALSE(c.Checked);
    EXPECT_TRUE(other.Checked);
    EXPECT_TRUE(elsewhere.Checked);
    // Same form and same group as A, but of a derived class, so it stays checked.
    EXPECT_TRUE(derived.Checked);
    // Unchecking by property touches only that button.
    b.Checked = true;
    a.SetChecked(false);
    EXPECT_TRUE(b.Checked);
    // A radio button without a form is simply checked.
    TZelRadioButton& loose = Radio("Loose", 1, "");
    loose.SetChecked(true);
    EXPECT_TRUE(loose.Checked);
}

TEST_F(CheckBox, ClickingACheckedRadioButtonChangesNothing) {
    TZelRadioButton& a = Radio("A", 0);
    TZelRadioButton& b = Radio("B", 0);
    Click(a, 5, 5);
    EXPECT_TRUE(a.Checked);
    Click(a, 5, 5);
    EXPECT_TRUE(a.Checked);
    // Moves B down, and with it the area that accepts clicks: B is pressed at y = 55, 5 below its
    // top.
    b.SetTop(50);
    Click(b, 5, 55);
    EXPECT_TRUE(b.Checked);
    EXPECT_FALSE(a.Checked);
    // Three clicks but two pairs of entries: the second click on A, already checked, queues
    // neither its down nor its up script.
    EXPECT_EQ(host_.Scripts, (std::vector<TQueuedScript>{
                                 {"A", "down;"},
                                 {"A", "PlaySound Sound=\"tick\";up;"},
                                 {"B", "down;"},
                                 {"B", "PlaySound Sound=\"tick\";up;"},
                             }));
}

TEST_F(CheckBox, ARadioButtonDrawsItsStateAndAddsItsTextShiftsOnceMore) {
    TZelRadioButton& r = Radio("R", 0);
    r.SetCaption("ab");
    // Each shift counts twice in the text position: 3 + 3 = 6 across and 2 + 2 = 4 down.
    // TextDownShiftTop adds 5 more when the button is checked and enabled, giving 9.
    r.SetTextShiftLeft(3);
    r.SetTextShiftTop(2);
    r.TextDownShiftTop = 5;
    r.Color = 1;
    r.CheckedColor = 9;
    r.DisabledColor = 6;
    r.SetPictureHAlign(phaCenter);
    struct Case {
        bool Checked, Enabled;
        std::string Box;
        std::uint32_t Colour;
        TPoint Text;
    };
    // Centred box pictures: the unchecked 20 wide at 50 - 10, the checked 24 wide at 50 - 12.
    const Case cases[] = {
        {false, true, "Draw box 40,0 on '' alpha 255", 1, {6, 4}},
        {true, true, "Draw ticked 38,0 on '' alpha 255", 9, {6, 9}},
        {true, false, "Draw box 38,0 on '' alpha 255", 6, {6, 4}},
    };
    for (const Case& c : cases) {
        r.SetChecked(c.Checked);
        r.Enabled = c.Enabled;
        Graphic().TakeCalls();
        r.Draw("");
        EXPECT_EQ(Graphic().TakeCalls().front(), c.Box);
        ASSERT_EQ(Graphic().Runs.size(), 1u);
        EXPECT_EQ(Graphic().Runs[0].Color, c.Colour);
        EXPECT_EQ(TakeRunStarts(), (std::vector<TPoint>{c.Text}));
    }
    r.ApplyBlockColors();
    // The colour reaches the text block through ApplyBlockColors.
    EXPECT_EQ(r.TextBlocks[0].CheckedColor, 9);
}

TEST_F(CheckBox, CopiesLeaveCheckedBehind) {
    TZelRadioButton& r = Radio("R", 4);
    r.CheckedColor = 8;
    r.BoxPlace = bpRight;
    r.Checked = true;
    TZelRadioButton& copy = Radio("Copy", 0, "G");
    // Assign replaces the copy's group 0 with 4 and brings the colour and box side along, but the
    // copy stays unchecked although its source is checked.
    copy.Assign(&r);
    EXPECT_EQ(copy.RadioGroup, 4);
    EXPECT_EQ(copy.CheckedColor, 8);
    EXPECT_EQ(copy.BoxPlace, bpRight);
    EXPECT_FALSE(copy.Checked);
    TZelCheckBox& c = Box("C");
    c.BoxPlace = bpRight;
    c.Checked = true;
    TZelCheckBox& boxCopy = Make<TZelCheckBox>("BoxCopy", "TZelCheckBox", "G");
    boxCopy.Assign(&c);
    EXPECT_EQ(boxCopy.BoxPlace, bpRight);
    EXPECT_FALSE(boxCopy.Checked);
}

}  // namespace
}  // namespace zel
