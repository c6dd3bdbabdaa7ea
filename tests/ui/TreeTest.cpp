/*
 * Feeds a tree widget XML text and checks which rows it shows, how clicks open, close and select
 * nodes, and how it scrolls together with a slider. The node states live in the content: a click
 * changes them, and reading the text back gives them as the attributes "c" (collapsed) and "s"
 * (selected). Row places follow from font height, line space and image sizes, so the pixel numbers
 * in the tests depend on the pictures and fonts set up in the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelSlider.h"
#include "ui/ZelTree.h"

namespace zel {
namespace {

// A node with two leaf children and no "c", then a leaf.
const char* const kFamily =
    "<Items><n t=\"mum\" p=\"face\"><n t=\"ann\"/><n t=\"bob\"/></n><n t=\"zed\"/></Items>";

// Eight rows, all open.
const char* const kOpenEight =
    "<Items><n t=\"a\" c=\"False\"><n t=\"a1\"/><n t=\"a2\"/><n t=\"a3\"/></n>"
    "<n t=\"b\" c=\"0\"><n t=\"b1\"/><n t=\"b2\"/></n><n t=\"c\"/></Items>";

class Tree : public testing::UiFixture {
protected:
    Tree() {
        Graphic().Pictures = {{"exp", {10, 8}}, {"col", {10, 8}}, {"face", {14, 12}}};
        // AddTestFont makes the font 12 high and returns a reference to it; 16 replaces that,
        // giving a test rows of another height.
        testing::AddTestFont(host_.Fonts, "Tall").Height = 16;
    }
    // A 200 x Height tree at (20, 30) in the test font (rows 12 high).
    TZelTree& Make(const std::string& Text, std::int32_t H = 120, const std::string& Font = "ZelUnicode") {
        TZelTree& t = *host_.Add<TZelTree>("T", "TZelTree");
        t.SetLeft(20);
        t.SetTop(30);
        t.SetWidth(200);
        t.SetExpandedImage("exp");
        t.CollapsedImage = "col";
        t.SetFontName(Font);
        t.SetHeight(H);
        t.SetText(Text);
        return t;
    }
    // Row entries without a node are skipped, so the result holds just the texts now in view, from
    // the top down, and not those scrolled away or inside closed nodes.
    std::vector<std::u16string> Shown(const TZelTree& T) {
        std::vector<std::u16string> out;
        for (const TTreeItem& row : T.Rows)
            if (row.Node) out.push_back(row.Text);
        return out;
    }
    // Row counts from the top of the view. The click lands 5 pixels into it, as row 2 gives 30 +
    // 24 + 5 = 59 within 54 to 66, which holds only for 12-pixel rows without line space.
    void Click(TZelTree& T, std::int32_t X, std::int32_t Row, TShiftState Shift = 0) {
        T.MouseDown(&T, mbLeft, Shift, X, 30 + Row * 12 + 5);
    }
};

TEST_F(Tree, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("T");
    rows.insert(rows.end(),
                {{"FontName", "ZelUnicode", ""},
                 {"Alpha", "7", ""},
                 {"Color", "255", ""},
                 {"ColorSelected", "65280", ""},
                 {"DeepIndent", "20", ""},
                 {"PicIndent", "4", ""},
                 {"TextIndent", "5", ""},
                 {"LineSpace", "2", ""},
                 {"CollapsedImage", "col", ""},
                 {"ExpandedImage", "exp", ""},
                 {"CursorColor", "9", ""},
                 {"CursorAlpha", "100", ""},
                 {"Text", "<Items><n t=\"x\"/></Items>", "<Items>\r\n\t<n t=\"x\" />\r\n</Items>\r\n"},
                 {"LinkedObjectName", "none", ""}});
    TZelTree& t = *host_.Add<TZelTree>("T", "TZelTree");
    // The defaults have to be read first, since the table check below writes other values over
    // them.
    EXPECT_EQ(t.DeepIndent, 30);
    EXPECT_EQ(t.PicIndent, 3);
    EXPECT_EQ(t.CursorAlpha, 255);
    EXPECT_EQ(t.CursorRow, -1);
    testing::ExpectPublishedTable(t, rows);
    EXPECT_EQ(t.ExpandedImageWidth, 10);
    // A row takes the font's 12 plus the line space of 2, and a row that fits only in part is not
    // counted: 40 / 14 gives 2.
    EXPECT_EQ(t.VisibleRows, 40 / 14);
    EXPECT_EQ(Shown(t), std::vector<std::u16string>{u"x"});
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(Tree, TheStateImageOpensANodeAndTheTextReadsItBack) {
    TZelTree& t = Make(kFamily);
    EXPECT_EQ(Shown(t), (std::vector<std::u16string>{u"mum", u"zed"}));
    ASSERT_TRUE(t.Rows[0].HasChildren);
    // A node with children but no "c" starts closed, so its two children are missing from the
    // total as well.
    EXPECT_TRUE(t.Rows[0].Collapsed);
    EXPECT_EQ(t.TotalRows, 2);

    // The state image of a top-level row covers 20 to 30, so 25 hits it and toggles the node.
    Click(t, 25, 0);
    EXPECT_EQ(Shown(t), (std::vector<std::u16string>{u"mum", u"ann", u"bob", u"zed"}));
    // A child row is set in by DeepIndent, 30 by default, measured from the tree's own left edge.
    EXPECT_EQ(t.Rows[1].X, 30);
    EXPECT_NE(t.GetText().find("<n t=\"mum\" p=\"face\" c=\"False\">"), std::string::npos) << t.GetText();
    Click(t, 25, 0);
    EXPECT_EQ(Shown(t).size(), 2u);
    EXPECT_NE(t.GetText().find("c=\"True\""), std::string::npos);

    t.SetText("");
    EXPECT_EQ(Shown(t).size(), 2u) << "an empty text leaves the content";
}

TEST_F(Tree, RowsFitTheHeightAndScrollNoFurtherThanTheLastRow) {
    TZelTree& t = Make(kOpenEight, 100, "Tall");
    t.SetLineSpace(4);
    // Rows are 16 + 4 = 20 high, and 100 / 20 = 5 fit.
    EXPECT_EQ(t.VisibleRows, 5);
    EXPECT_EQ(t.TotalRows, 8);
    EXPECT_EQ(t.CountRows(), 8);
    TZelSlider& s = *host_.Add<TZelSlider>("S", "TZelSlider");
    t.SetLinkedObjectName("S");
    // The slider's range is the furthest the top row can go, 8 - 5 = 3, and not the number of
    // rows.
    EXPECT_EQ(s.Max, 3);
    EXPECT_EQ(s.Linked, &t);

    bool handled = false;
    // Five notches down are two more than there is room for, so the top stops at row 3 and the
    // last five rows stay in view.
    for (int i = 0; i < 5; ++i) t.MouseWheel(&t, 0, -120, {0, 0}, handled);
    EXPECT_EQ(t.TopIndex, 3);
    EXPECT_EQ(s.Position, 3);
    EXPECT_EQ(Shown(t), (std::vector<std::u16string>{u"a3", u"b", u"b1", u"b2", u"c"}));
    EXPECT_EQ(t.Rows[0].Y, 0);
    EXPECT_EQ(t.Rows[1].Y, 20);
    t.MouseWheel(&t, 0, 120, {0, 0}, handled);
    EXPECT_EQ(t.TopIndex, 2);
    EXPECT_EQ(s.Position, 2);

    // The slider moves the tree one row per change, towards its position.
    s.SetPosition(0);
    EXPECT_EQ(t.TopIndex, 1);
    // Deleting the slider clears the tree's pointer to it, and the wheel still scrolls without
    // one.
    host_.DeleteObjectByName("S");
    EXPECT_EQ(t.LinkedSlider, nullptr);
    t.MouseWheel(&t, 0, 120, {0, 0}, handled);
    EXPECT_EQ(t.TopIndex, 0);
}

TEST_F(Tree, ClosingANodeMovesTheSelectionOutOfIt) {
    TZelTree& t = Make(kFamily);
    Click(t, 25, 0);
    // 62 lies past the indent of 30 and the 10 pixels kept for the state image, so the click
    // selects the row instead of toggling a node.
    Click(t, 20 + 30 + 10 + 2, 2);  // bob's text
    ASSERT_EQ(t.CursorRow, 2);
    EXPECT_EQ(t.Selected, t.Rows[2].Node);
    EXPECT_NE(t.GetText().find("<n t=\"bob\" s=\"True\" />"), std::string::npos) << t.GetText();

    // Closing mum hides the selected bob. The selection passes to the node being closed, so it
    // does not stay on a row that is no longer shown.
    Click(t, 25, 0);
    EXPECT_EQ(t.Selected, t.Rows[0].Node);
    const std::string text = t.GetText();
    EXPECT_NE(text.find("<n t=\"mum\" p=\"face\" c=\"True\" s=\"True\">"), std::string::npos) << text;
    // Starting 20 characters before "bob" skips mum's own mark, so a hit could only be one left on
    // a later node.
    EXPECT_EQ(text.find("s=\"True\"", text.find("bob") - 20), std::string::npos) << "one selection only";
}

TEST_F(Tree, RowsDrawTheirStateImagePictureCursorAndText) {
    TZelTree& t = Make(kFamily);
    t.Color = 5;
    t.ColorSelected = 6;
    t.CursorColor = 7;
    t.CursorAlpha = 90;
    Click(t, 20 + 10 + 2, 1);  // zed's text
    // Drops whatever the set-up and the click recorded, leaving the calls of one Draw to compare.
    Graphic().TakeCalls();
    Graphic().Runs.clear();
    t.Draw("T");
    // mum: image at (20, 30 + (12 - 8) / 2), picture after it and the gap, text after both gaps.
    const std::vector<std::string> expected{
        "Draw col 20,32 on 'T' alpha 255", "Draw face 33,32 on 'T' alpha 255",
        "Glyphs ZelUnicode_Sheet x3 on 'T'", "FillRect 36,42,51,54 on '' color 7 alpha 90",
        "Glyphs ZelUnicode_Sheet x3 on 'T'"};
    EXPECT_EQ(Graphic().TakeCalls(), expected);
    ASSERT_EQ(Graphic().Runs.size(), 2u);
    EXPECT_EQ(Graphic().Runs[0].Points[0].X, 20 + 10 + 3 + 14 + 3);
    EXPECT_EQ(Graphic().Runs[0].Color, 5u);
    // zed has neither state image nor picture, yet the image's width stays reserved: 20 + 10 + 3 +
    // 3 = 36. Its cursor spans the three letters, 3 x 5 = 15 pixels up to 51, and is filled before
    // the text so that it lies behind it.
    EXPECT_EQ(Graphic().Runs[1].Points[0].X, 36);
    EXPECT_EQ(Graphic().Runs[1].Points[0].Y, 42);
    EXPECT_EQ(Graphic().Runs[1].Color, 6u);
}

// An unreadable "c" counts as collapsed and an unreadable "s" as not selected.
TEST_F(Tree, ValuesThatAreNoBooleansReadAsTheirDefaultsAndAreLoggedOnce) {
    const char* const bad =
        "<Items><n t=\"a\" c=\"maybe\" s=\"perhaps\"><n t=\"a1\"/></n><n t=\"b\" s=\"?\"/></Items>";
    TZelTree& t = Make(bad);
    EXPECT_EQ(Shown(t), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_TRUE(t.Rows[0].Collapsed);
    EXPECT_NO_THROW(t.Draw("T"));
    EXPECT_NO_THROW(t.Draw("T"));
    EXPECT_EQ(t.CursorRow, -1) << "no row reads as selected";
    // Three bad values and two draws give a single entry, so repainting does not flood the log.
    EXPECT_EQ(log_.Errors().size(), 1u);

    Click(t, 25, 0);
    EXPECT_EQ(Shown(t), (std::vector<std::u16string>{u"a", u"a1", u"b"})) << "a collapsed node opens";
    // New content may be reported again, which brings the count to two.
    t.SetText("<Items><n t=\"a\" c=\"unsure\"><n t=\"a1\"/></n></Items>");
    t.Draw("T");
    EXPECT_EQ(log_.Errors().size(), 2u) << "once more for the new content";
}

}  // namespace
}  // namespace zel
