#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelText.h"
#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelForm.h"
#include "ui/ZelLabel.h"

namespace zel {
namespace {

using testing::TQueuedScript;

class Label : public testing::UiFixture {
protected:
    TZelLabel& Make(const std::string& Name, const std::string& Parent = "") {
        return *host_.Add<TZelLabel>(Name, "TZelLabel", Parent);
    }
    // A label of Width x 30 with the caption set after the width.
    TZelLabel& Captioned(const std::string& Name, std::int32_t W, const std::string& Caption) {
        TZelLabel& l = Make(Name);
        l.SetWidth(W);
        l.SetCaption(Caption);
        return l;
    }
    static std::vector<std::string> Texts(const TZelLabel& L) {
        std::vector<std::string> texts;
        for (const TTextBlock& b : L.TextBlocks) texts.push_back(Utf16ToUtf8(b.Text));
        return texts;
    }
    // The first glyph position of each run drawn since the last call.
    std::vector<TPoint> TakeRunStarts() {
        std::vector<TPoint> starts;
        for (const testing::TGlyphRun& run : Graphic().Runs)
            if (!run.Points.empty()) starts.push_back(run.Points.front());
        Graphic().Runs.clear();
        return starts;
    }
};

TEST_F(Label, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("L");
    const std::vector<testing::TPublishedRow> own = testing::LabelRows();
    rows.insert(rows.end(), own.begin(), own.end());
    testing::ExpectPublishedTable(Make("L"), rows);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(Label, NewLabelDefaults) {
    const TZelLabel& l = Make("L");
    EXPECT_EQ(l.Width, 200);
    EXPECT_EQ(l.Height, 30);
    EXPECT_EQ(l.FontName, "ZelUnicode");
    EXPECT_EQ(l.Alpha, 255);
    EXPECT_TRUE(l.Enabled);
    EXPECT_EQ(l.DisabledColor, 8421504);
    EXPECT_EQ(l.ColorPower, 255);
    EXPECT_EQ(l.ShadowAlpha, 255);
    EXPECT_EQ(l.ShadowShiftX, 1);
    EXPECT_EQ(l.ShadowShiftY, 1);
    EXPECT_FALSE(l.Visible);
    // The font is not looked up until the first building of blocks.
    EXPECT_EQ(l.Font(), nullptr);
}

TEST_F(Label, WrappingCutsAtBlanksOrCharacterWise) {
    struct Case {
        std::int32_t Width, LetterSpace;
        const char* Caption;
        std::vector<std::string> Blocks;
        std::vector<std::int32_t> Widths;
    };
    // Widths: blank 4, "i" 3, "m" 9, other lower-case letters 5.
    const Case cases[] = {
        {20, 0, "iiii iiii", {"iiii", "iiii"}, {12, 12}},
        // No blank: cut before the character that overflows; the next line's first character is
        // not measured, so the last line is wider than the label.
        {20, 0, "mmmmm", {"mm", "mmm"}, {18, 27}},
        // A run of blanks at the wrap: the line keeps the blanks before the break, the next line
        // starts after all of them.
        {20, 0, "iiii   iiii", {"iiii  ", "iiii"}, {20, 12}},
        // CR LF and TAB become one blank, trailing blanks go, a lone LF stays.
        {200, 0, "a\r\nb\tc \t\r\n", {"a b c"}, {23}},
        {200, 0, "a\nb", {"a\nb"}, {15}},
        {200, 1, "iii", {"iii"}, {12}},
        {13, 1, "iii ii", {"iii", "ii"}, {12, 8}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TZelLabel& l = Make("W" + std::to_string(n++));
        l.SetFontName("ZelUnicode");
        l.SetLetterSpace(c.LetterSpace);
        l.SetWidth(c.Width);
        l.SetCaption(c.Caption);
        EXPECT_EQ(Texts(l), c.Blocks) << c.Caption;
        std::vector<std::int32_t> widths;
        for (const TTextBlock& b : l.TextBlocks) widths.push_back(b.Width);
        EXPECT_EQ(widths, c.Widths) << c.Caption;
    }
    TZelLabel& spaced = Captioned("S", 200, "a b c ");
    EXPECT_EQ(spaced.TextBlocks[0].SpaceCount, 2);
}

TEST_F(Label, ALabelMadeAtRunTimeFindsItsFontAtTheFirstBuild) {
    TZelLabel& l = Make("L");
    l.SetCaption("ab");
    EXPECT_NE(l.Font(), nullptr);
    EXPECT_TRUE(l.TextBlocks.empty());
    l.Realign();
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"ab"}));
    // An unknown font draws no text.
    l.SetFontName("NoSuchFont");
    EXPECT_EQ(l.Font(), nullptr);
    l.Draw("");
    EXPECT_TRUE(Graphic().Runs.empty());
}

TEST_F(Label, BlocksAreArrangedByAlignmentAndLayout) {
    struct Case {
        TTextAlignment Align;
        TTextLayout Layout;
        std::int32_t LineSpace;
        const char* Caption;
        std::vector<TPoint> Places;
    };
    // A 100 x 30 label, font height 12, "ab" 10 wide; text shifts (2, 1).
    const Case cases[] = {
        {taLeft, tlTop, 0, "ab", {{2, 1}}},
        {taCenter, tlCenter, 0, "ab", {{45 + 2, 9 + 1}}},
        {taRight, tlBottom, 0, "ab", {{90 + 2, 18 + 1}}},
        {taJustify, tlTop, 0, "ab", {{2, 1}}},
        // Two lines, "mmmmmmmmmmm" 99 wide and "mi" 12 wide; total 12 x 2 + 2.
        {taRight,
         tlBottom,
         2,
         "mmmmmmmmmmmmi",
         {{100 + 2 - 99, 30 - 26 + 1}, {100 + 2 - 12, 30 + 14 - 26 + 1}}},
        {taCenter, tlCenter, 2, "mmmmmmmmmmmmi", {{0 + 2, 2 + 1}, {44 + 2, 2 + 14 + 1}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TZelLabel& l = Captioned("A" + std::to_string(n++), 100, c.Caption);
        l.SetTextShiftLeft(2);
        l.SetTextShiftTop(1);
        l.SetLineSpace(c.LineSpace);
        l.SetAlignment(c.Align);
        l.SetLayout(c.Layout);
        std::vector<TPoint> places;
        for (const TTextBlock& b : l.TextBlocks) places.push_back({b.X, b.Y});
        EXPECT_EQ(places, c.Places) << c.Caption << " " << int(c.Align);
    }
}

TEST_F(Label, DigitGroupingUsesTheSecondByteOfTheDelimiter) {
    struct Case {
        const char* Delimiter;
        const char* Caption;
        const char* Shown;
    };
    const Case cases[] = {
        {" ,", "1234", "1,234"},
        {" ,", "999", "999"},
        {" ,", "12.5", "12.5"},
        {" ,", "1234567", "1,234,567"},
        {" ,", "$ 12345 x", "$ 12,345 x"},
        {",", "1234", "1234"},
        {" \xC2", "1234", "1234"},
        {"", "1234", "1234"},
    };
    int n = 0;
    for (const Case& c : cases) {
        TZelLabel& l = Make("D" + std::to_string(n++));
        l.SetDelimiter(c.Delimiter);
        l.SetCaption(c.Caption);
        EXPECT_EQ(Utf16ToUtf8(l.ShownCaption), c.Shown) << c.Caption;
        // The caption reads back as set.
        EXPECT_EQ(l.GetCaption(), c.Caption);
    }
    TZelLabel& later = Make("Later");
    later.SetCaption("5000");
    later.SetDelimiter(" .");
    EXPECT_EQ(Utf16ToUtf8(later.ShownCaption), "5.000");
}

TEST_F(Label, ComposedCaptionsFollowTheirSources) {
    TZelLabel& a = Captioned("A", 100, "10");
    Captioned("B", 100, "x");
    host_.Add<TZelForm>("NotALabel", "TZelForm");
    TZelLabel& c = Make("C");
    c.SetFormatCaption("%s of %s2 %% %s3 %q %");
    EXPECT_TRUE(host_.SetObjectProperty("C", "SourcesList", "A;C;Missing;NotALabel;B"));
    EXPECT_EQ(c.SourcesList, "A;B");
    EXPECT_EQ(c.GetCaption(), "10 of x %  %q %");
    a.SetCaption("11");
    EXPECT_EQ(c.GetCaption(), "11 of x %  %q %");
    EXPECT_EQ(log_.Errors(),
              (std::vector<std::string>{
                  "Exception error in [TZelLabel.SetSourceName]Chave not be Source!",
                  "Exception error in [TZelLabel.SetSourceName (ObjectName:\"C\")] Missing not found!",
                  "Exception error in [TZelLabel.SetSourceName (ObjectName:\"C\")] NotALabel not found!"}));
    // A source that goes leaves the composed label without it.
    host_.DeleteObjectByName("A");
    ASSERT_EQ(c.Sources.size(), 1u);
    c.Update();
    EXPECT_EQ(c.GetCaption(), "x of  %  %q %");
}

TEST_F(Label, LabelsThatAreEachOthersSourcesSettle) {
    TZelLabel& a = Make("A");
    TZelLabel& b = Make("B");
    a.SetFormatCaption("[%s]");
    b.SetFormatCaption("(%s)");
    a.SetSourceName("B");
    b.SetSourceName("A");
    a.SetCaption("go");
    // A's caption reached B, whose update came back to A once and stopped there.
    EXPECT_EQ(b.GetCaption(), "(go)");
    EXPECT_EQ(a.GetCaption(), "[(go)]");
}

TEST_F(Label, ClickableAreaTextAndPolygonHits) {
    TZelLabel& l = Make("L");
    struct Case {
        const char* Text;
        bool Accepted;
        TPoints Points;
    };
    // Each case starts from the points the one before left.
    const Case cases[] = {
        {"(10,20) (110,20) (60,90)", true, {{10, 20}, {110, 20}, {60, 90}}},
        {"", true, {{10, 20}, {110, 20}, {60, 90}}},
        {"(1,2)(3,4)", true, {{1, 2}}},
        {"(1,2) (3,4", true, {{1, 2}}},
        {"(5", true, {}},
        {"(1,x) (5,6)", false, {{1, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_.SetObjectProperty("L", "ClickableArea", c.Text), c.Accepted) << c.Text;
        EXPECT_EQ(l.ClickableArea, c.Points) << c.Text;
    }
    l.SetClickableArea("(10,20) (110,20) (60,90)");
    EXPECT_EQ(l.GetClickableArea(), "(10,20) (110,20) (60,90)");
    // The label's own rectangle (0, 0, 200, 30) no longer counts.
    struct Hit {
        std::int32_t X, Y;
        bool Inside;
    };
    const Hit hits[] = {{60, 40, true},   {60, 80, true},  {30, 30, true},  {5, 5, false},
                        {100, 60, false}, {60, 95, false}, {120, 25, false}};
    for (const Hit& h : hits) EXPECT_EQ(l.Hits(h.X, h.Y), h.Inside) << h.X << "," << h.Y;
}

class LabelOnForm : public Label {
protected:
    // A visible 100 x 30 button "B" at (0, 0) on form "F", and a sibling label "S".
    LabelOnForm()
        : form_(*host_.Add<TZelForm>("F", "TZelForm")), button_(Make("B", "F")), sibling_(Make("S", "F")) {
        host_.Link();
        button_.SetWidth(100);
        button_.Visible = true;
        sibling_.SetTop(100);
        button_.OnMouseDown = "down;";
        button_.SoundMouseDown = "press";
        button_.OnMouseMove = "move;";
        button_.OnMouseGetOut = "out;";
        button_.OnMouseUp = "ShowModal Form=\"WNext\";";
        button_.SoundMouseUp = "click";
    }
    TZelForm& form_;
    TZelLabel& button_;
    TZelLabel& sibling_;
};

TEST_F(LabelOnForm, AClickQueuesItsScriptsWithTheirSounds) {
    button_.MouseDown(nullptr, mbRight, ssRight, 5, 5);
    button_.MouseDown(nullptr, mbLeft, ssLeft, 100, 5);
    EXPECT_FALSE(button_.Pressed);
    button_.MouseDown(nullptr, mbLeft, ssLeft, 5, 5);
    EXPECT_TRUE(button_.Pressed);
    button_.MouseMove(nullptr, ssLeft, 6, 5);
    button_.MouseMove(nullptr, ssLeft, 7, 5);
    EXPECT_TRUE(button_.Hover);
    button_.MouseUp(nullptr, mbLeft, 0, 8, 5);
    EXPECT_FALSE(button_.Pressed);
    // A release away from the label after a press queues nothing.
    button_.MouseDown(nullptr, mbLeft, ssLeft, 5, 5);
    button_.MouseUp(nullptr, mbLeft, 0, 150, 5);
    button_.MouseUp(nullptr, mbLeft, 0, 5, 5);
    EXPECT_EQ(host_.Scripts, (std::vector<TQueuedScript>{
                                 {"B", "PlaySound Sound=\"press\";down;"},
                                 {"B", "move;"},
                                 {"B", "PlaySound Sound=\"click\";ShowModal Form=\"WNext\";"},
                                 {"B", "PlaySound Sound=\"press\";down;"},
                             }));
}

TEST_F(LabelOnForm, HoverIsEnteredOnceAndLeftWithTheSiblingsOfDownShiftOne) {
    TZelLabel& stuck = Make("Stuck", "F");
    TZelLabel& other = Make("Other", "F");
    form_.CollectChildren();
    stuck.TextDownShiftLeft = 1;
    stuck.TextDownShiftTop = 1;
    stuck.Hover = true;
    other.Hover = true;
    // A press that began elsewhere does not hover.
    button_.MouseMove(nullptr, ssLeft, 5, 5);
    EXPECT_FALSE(button_.Hover);
    button_.MouseMove(nullptr, 0, 5, 5);
    button_.MouseMove(nullptr, 0, 6, 5);
    EXPECT_TRUE(button_.Hover);
    button_.MouseMove(nullptr, 0, 5, 50);
    EXPECT_FALSE(button_.Hover);
    EXPECT_FALSE(stuck.Hover);
    EXPECT_TRUE(other.Hover);
    button_.MouseMove(nullptr, 0, 5, 60);
    EXPECT_EQ(host_.Scripts, (std::vector<TQueuedScript>{{"B", "move;"}, {"B", "out;"}}));
    // A disabled label ignores the mouse.
    host_.Scripts.clear();
    button_.Enabled = false;
    button_.MouseMove(nullptr, 0, 5, 5);
    button_.MouseDown(nullptr, mbLeft, ssLeft, 5, 5);
    EXPECT_FALSE(button_.Hover);
    EXPECT_FALSE(button_.Pressed);
    EXPECT_TRUE(host_.Scripts.empty());
}

TEST_F(LabelOnForm, HotKeysFireLikeAClickAndStopTheNextKey) {
    button_.Enabled = false;
    button_.SetOnMouseUpHotKey("13;0,");
    std::uint16_t key = 65;
    button_.KeyDown(nullptr, key, 0);
    // The "any key" entry fires first, without Stop.
    EXPECT_FALSE(form_.KeyHandled);
    button_.SetOnMouseUpHotKey("13;27,");
    key = 27;
    button_.KeyDown(nullptr, key, 0);
    EXPECT_FALSE(form_.KeyHandled);
    key = 65;
    button_.KeyDown(nullptr, key, 0);
    EXPECT_EQ(host_.Scripts.size(), 2u);
    // Through the form: Enter on the last child marks the key handled, and the next key is
    // swallowed before any child sees it.
    button_.SetOnMouseUpHotKey("");
    sibling_.Visible = true;
    sibling_.SetOnMouseUpHotKey("13;");
    sibling_.OnMouseUp = "other;";
    host_.Scripts.clear();
    key = 13;
    form_.KeyDown(nullptr, key, 0);
    EXPECT_TRUE(form_.KeyHandled);
    form_.KeyDown(nullptr, key, 0);
    EXPECT_FALSE(form_.KeyHandled);
    form_.KeyDown(nullptr, key, 0);
    EXPECT_EQ(host_.Scripts, (std::vector<TQueuedScript>{{"S", "other;"}, {"S", "other;"}}));
}

TEST_F(LabelOnForm, DrawingFollowsTheStateWithShadowFirst) {
    Graphic().Pictures = {{"up", {100, 30}}, {"over", {100, 30}}, {"down", {100, 30}}};
    button_.SetPicture("up");
    button_.SetMouseOverPicture("over");
    button_.MouseDownPicture = "down";
    button_.SetCaption("ab");
    button_.Color = 1;
    button_.MouseOverColor = 2;
    button_.TextDownShiftLeft = 3;
    button_.TextDownShiftTop = 4;
    form_.SetLeft(10);
    form_.SetTop(20);
    Graphic().TakeCalls();
    Graphic().Runs.clear();

    struct Case {
        bool Hover, Pressed, Enabled;
        const char* Picture;
        std::uint32_t Colour;
        TPoint Text;
    };
    const Case cases[] = {
        {false, false, true, "up", 1, {10, 20}},
        {true, false, true, "over", 2, {10, 20}},
        {true, true, true, "down", 2, {13, 24}},
        {false, false, false, "down", 8421504, {10, 20}},
    };
    for (const Case& c : cases) {
        button_.Hover = c.Hover;
        button_.Pressed = c.Pressed;
        button_.Enabled = c.Enabled;
        button_.Draw("T");
        EXPECT_EQ(Graphic().TakeCalls().front(),
                  std::string("Draw ") + c.Picture + " 10,20 on 'T' alpha 255");
        ASSERT_EQ(Graphic().Runs.size(), 1u);
        EXPECT_EQ(Graphic().Runs[0].Color, c.Colour);
        EXPECT_EQ(TakeRunStarts(), (std::vector<TPoint>{c.Text}));
    }
    button_.Enabled = true;
    button_.Hover = false;
    button_.DisabledPicture = "dis";
    button_.Shadow = true;
    button_.ShadowColor = 7;
    button_.ShadowShiftX = 2;
    button_.Draw("T");
    ASSERT_EQ(Graphic().Runs.size(), 2u);
    EXPECT_EQ(Graphic().Runs[0].Color, 7u);
    EXPECT_EQ(Graphic().Runs[0].ColorAlpha, 255);
    EXPECT_EQ(TakeRunStarts(), (std::vector<TPoint>{{12, 21}, {10, 20}}));
}

TEST_F(Label, JustifiedLinesSpreadTheMissingWidthOverTheirBlanks) {
    struct Case {
        std::int32_t Width;
        std::vector<std::int32_t> Xs;
    };
    // "ii ii ii" is 26 wide with two blanks; the blanks themselves draw nothing.
    const Case cases[] = {
        // 4 missing: 2 per blank.
        {30, {0, 3, 12, 15, 24, 27}},
        // 5 missing: 2 per blank and one more at blank nearest(2 / 1) = 2.
        {31, {0, 3, 12, 15, 25, 28}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TZelLabel& l = Captioned("J" + std::to_string(n++), c.Width, "ii ii ii mmm");
        l.SetAlignment(taJustify);
        ASSERT_EQ(Texts(l), (std::vector<std::string>{"ii ii ii", "mmm"}));
        Graphic().Runs.clear();
        l.Draw("");
        std::vector<std::int32_t> xs;
        for (const TPoint& p : TakeRunStarts()) xs.push_back(p.X);
        // Every character of the first line alone, then the last line in one run.
        std::vector<std::int32_t> expected = c.Xs;
        expected.push_back(0);
        EXPECT_EQ(xs, expected) << c.Width;
    }
}

TEST_F(Label, SlantedTextStepsEveryCharacter) {
    TZelLabel& l = Captioned("L", 200, "mm");
    l.SetTextShiftLeft(20);
    l.SetCharShiftAngle(-45);
    Graphic().Runs.clear();
    l.Draw("");
    // Negative angle: base shift nearest(|tan| x 20) = 20, the second character 9 right and 9 down.
    EXPECT_EQ(TakeRunStarts(), (std::vector<TPoint>{{20, 20}, {29, 29}}));
    l.SetCharShiftAngle(45);
    l.Draw("");
    // Positive angle: base shift -20; c = 9, the second character 9 - |nearest(9 + 9)| = -9 down.
    EXPECT_EQ(TakeRunStarts(), (std::vector<TPoint>{{20, -20}, {29, -29}}));
}

TEST_F(Label, ListsAndCopies) {
    TZelLabel& l = Make("L");
    l.SetPicture("up");
    l.MouseDownPicture = "down";
    l.DisabledPicture = "dis";
    l.SetCaption("x");
    EXPECT_EQ(l.GetPicturesList(), "up\r\ndown\r\ndis\r\nZelUnicode_Sheet");
    EXPECT_EQ(l.GetFontsList(), "ZelUnicode");
    l.SetAlignment(taRight);
    l.Color = 12;
    l.SetCaption("copied");
    TZelLabel& copy = Make("Copy");
    copy.Assign(&l);
    EXPECT_EQ(copy.GetCaption(), "copied");
    EXPECT_EQ(copy.Alignment, taRight);
    EXPECT_EQ(copy.Color, 12);
    EXPECT_EQ(copy.Picture, "up");
    EXPECT_EQ(copy.MouseDownPicture, "down");
    EXPECT_EQ(copy.DisabledPicture, "");
}

}  // namespace
}  // namespace zel
