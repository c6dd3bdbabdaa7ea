/*
 * Builds grid widgets in the UI test host and checks their parsed texts, row arithmetic, queued
 * scripts and drawing. Tests of selection, scrolling and drawing start from Make, which gives a
 * focused one-column grid; tests of parsing add a bare grid and set it up step by step. Columns
 * have to come before cells, because cells fill rows across the columns that exist. The host
 * records queued scripts and the graphic records drawing calls and glyph runs, so records left by
 * the setup are cleared before the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelGrid.h"
#include "ui/ZelSlider.h"

namespace zel {
namespace {

// Key codes as KeyDown receives them, in the platform's virtual-key numbering.
constexpr std::uint16_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;

// Closes each item with a semicolon, the last one too, because the grid drops an item that has
// none. Values are not escaped, so they must not hold a quote.
std::string Texts(std::initializer_list<const char*> Values) {
    std::string out;
    for (const char* v : Values) out += std::string("Text=\"") + v + "\";";
    return out;
}

class Grid : public testing::UiFixture {
protected:
    // A focused one-column grid of Rows rows, RowsHeight 20 and room for InView rows.
    TZelGrid& Make(int Rows, int InView, bool Fixed = false, const std::string& Name = "G") {
        // With Fixed, one more row of height and one more cell are added, so InView still counts
        // data rows and r0 becomes the header: Make(10, 4, true) is 4 x 20 + 20 = 100 high and
        // holds 11 rows.
        TZelGrid& g = *host_.Add<TZelGrid>(Name, "TZelGrid");
        g.SetWidth(100);
        g.SetHeight(InView * 20 + (Fixed ? 20 : 0));
        g.SetRowsHeight(20);
        g.SetFixedRow(Fixed);
        g.SetAddColumns("Width=\"100\" FontName=\"ZelUnicode\";");
        std::string items;
        for (int i = 0; i < Rows + (Fixed ? 1 : 0); ++i) items += "Text=\"r" + std::to_string(i) + "\";";
        g.SetAddCells(items);
        g.Focused = true;
        // Drops whatever the setup queued, so that a test can compare Scripts from an empty start.
        host_.Scripts.clear();
        return g;
    }
    void Press(TZelGrid& G, std::uint16_t Key) { G.KeyDown(&G, Key, 0); }
};

TEST_F(Grid, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("G");
    rows.insert(rows.end(), {{"Focused", "true", "True"}, {"TabOrder", "0", ""}});
    rows.insert(rows.end(), {{"Position", "0", ""},
                             {"LinkedObjectName", "nobody", ""},
                             {"CursorPicture", "cur", ""},
                             {"NotActiveCursorAlpha", "90", ""},
                             {"RowsHeight", "20", ""},
                             {"BorderWidth", "2", ""},
                             {"FixedRow", "TRUE", "True"},
                             {"FixedFontName", "ZelUnicode", ""},
                             {"FixedColor", "255", ""},
                             {"DivisorHeight", "3", ""},
                             {"RowMouseOverColor", "65280", ""},
                             {"AddColumns", "Width=\"40\";Width=\"30\";", ""},
                             {"Columns", "Color=\"$FF\";", ""},
                             {"AddCells", "Text=\"a\";Text=\"b\";", ""},
                             {"Cells", "Text=\"\xC3\xA9\";", ""},
                             {"Delimiter", " ,", ""}});
    TZelGrid& g = *host_.Add<TZelGrid>("G", "TZelGrid");
    testing::ExpectPublishedTable(g, rows);
    // Columns and Cells change what AddColumns and AddCells made and add nothing: two columns and
    // one row remain. The colour $FF is read as hexadecimal, and the two UTF-8 bytes of the first
    // cell become one character.
    ASSERT_EQ(g.ColumnCount, 2);
    EXPECT_EQ(g.ColumnList[0].Color, 255);
    EXPECT_EQ(g.RowCount, 1);
    EXPECT_EQ(g.CellList[0].Text, u"\u00e9");
    EXPECT_TRUE(log_.Errors().empty());
}

// An item exists only once its closing semicolon is read, so the tail after the last one is
// dropped. A semicolon inside quotes is plain text, which is why an unclosed quote swallows it and
// gives no item, while two bare semicolons give two empty items.
TEST_F(Grid, ItemTextsEndAtUnquotedSemicolons) {
    struct Case {
        const char* Text;
        std::vector<std::string> Items;
    };
    const Case cases[] = {
        {"", {}},
        {"Text=\"a\";Text=\"b\";Text=\"c\"", {"Text=\"a\"", "Text=\"b\""}},
        {"Text=\"x;y\";", {"Text=\"x;y\""}},
        {";;", {"", ""}},
        {"Text=\"open;", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitGridItems(c.Text), c.Items) << c.Text;
}

TEST_F(Grid, CellsAreAddedByRowsAndPartialRowsCountWhenCompleted) {
    TZelGrid& g = *host_.Add<TZelGrid>("G", "TZelGrid");
    g.SetAddCells(Texts({"early"}));
    EXPECT_TRUE(g.CellList.empty()) << "cells before any column are ignored";

    g.SetAddColumns("Width=\"10\";");
    g.SetAddCells("Text=\"a\";Text=\"b\";Text=\"c\"");
    // The third item lacks its closing semicolon, so two cells are added, which makes two rows in
    // a single column.
    EXPECT_EQ(g.RowCount, 2);
    ASSERT_EQ(g.CellList.size(), 2u);
    g.SetAddCells("Text=\"x;y\";");
    EXPECT_EQ(g.CellList[2].Text, u"x;y");

    TZelGrid& two = *host_.Add<TZelGrid>("Two", "TZelGrid");
    two.SetAddColumns("Width=\"10\";Width=\"10\";");
    two.SetAddCells(Texts({"1", "2", "3"}));
    // Three cells over two columns fill one row and half of the next. The count rises only when
    // the fourth cell, from a later call, completes that row.
    EXPECT_EQ(two.RowCount, 1);
    two.SetAddCells(Texts({"4"}));
    EXPECT_EQ(two.RowCount, 2);
    EXPECT_EQ(two.CellList.size(), 4u);
}

TEST_F(Grid, ItemAttributesAreReadByTheirExactNames) {
    TZelGrid& g = *host_.Add<TZelGrid>("G", "TZelGrid");
    g.SetWidth(60);
    // Set before the column is added, since the column takes its default width at that moment: 60
    // - 2 x 5 = 50.
    g.BorderWidth = 5;
    g.SetDelimiter(" ,");
    g.SetAddColumns("Color=\"7\" Alignment=\"taRight\";");
    EXPECT_EQ(g.ColumnList[0].Width, 50) << "a new column spans the width inside the borders";
    // A cell starts with its column's colour 7 and taRight and keeps them where its own attribute
    // name or value is not recognised. Text holds the formatted form, while RawText keeps the
    // digits as they were given.
    g.SetAddCells(
        "Text=\"1234567\" Delimiter=\"True\";"
        "Text=\"123\" Delimiter=\"1\";"
        "Color=\"$FF\" Alignment=\"tacenter\" Layout=\"tlBottom\" PictureHAlign=\"phaRight\";"
        "color=\"9\" CellColor=\"5\" Picture=\"GridTextPadLong.png\";");
    ASSERT_EQ(g.CellList.size(), 4u);
    EXPECT_EQ(g.CellList[0].Text, u"1,234,567");
    EXPECT_EQ(g.CellList[0].RawText, u"1234567");
    EXPECT_EQ(g.CellList[1].Text, u"123");
    EXPECT_EQ(g.CellList[2].Color, 255);
    EXPECT_EQ(g.CellList[2].Alignment, taRight) << "an unknown value leaves the column's";
    EXPECT_EQ(g.CellList[2].Layout, tlBottom);
    EXPECT_EQ(g.CellList[2].PictureHAlign, phaRight);
    EXPECT_EQ(g.CellList[3].Color, 7) << "names are compared exactly";
    EXPECT_EQ(g.CellList[3].CellColor, 0) << "cell backgrounds belong to the grid plus";
    EXPECT_EQ(g.CellList[3].Picture, "GridTextPadLong.png");

    // A malformed number stops the list at that attribute; what came before stays.
    EXPECT_THROW(g.SetAddCells("Text=\"ok\";Text=\"half\" Color=\"12x\" Layout=\"tlCenter\";Text=\"never\";"),
                 EZelError);
    // Four cells stood before, and "ok" and "half" make six. The sixth already had its place and
    // its text when Color="12x" threw, so it counts as a row; the Layout after the bad value was
    // not read, and "never" was not added.
    ASSERT_EQ(g.CellList.size(), 6u);
    EXPECT_EQ(g.RowCount, 6);
    EXPECT_EQ(g.CellList[5].Text, u"half");
    EXPECT_EQ(g.CellList[5].Layout, tlTop);
    EXPECT_THROW(g.SetCells("Delimiter=\"maybe\";"), EZelError);
}

TEST_F(Grid, ColumnsRestyleTheirCells) {
    TZelGrid& g = *host_.Add<TZelGrid>("G", "TZelGrid");
    g.SetDelimiter(" .");
    g.SetAddColumns("Width=\"10\";Width=\"10\";");
    g.SetAddCells("Text=\"12345\" Color=\"1\";Text=\"b\" Color=\"2\";Text=\"c\" Color=\"3\";");
    // Items go to columns by position: the first column gets 9, the second gets nothing, and the
    // third item has no column to land on. With two columns, cells 0 and 2 belong to the first, so
    // both turn 9 over the colours their own items had set. Turning the delimiter on also rewrites
    // text already there, 12345 to 12.345.
    g.SetColumns("Delimiter=\"true\" Color=\"9\";;Color=\"8\";");
    EXPECT_EQ(g.ColumnsText, "Delimiter=\"true\" Color=\"9\";;Color=\"8\";");
    EXPECT_EQ(g.CellList[0].Color, 9);
    EXPECT_EQ(g.CellList[0].Text, u"12.345");
    EXPECT_EQ(g.CellList[2].Color, 9);
    EXPECT_EQ(g.CellList[1].Color, 2) << "an empty item leaves its column's cells alone";
}

TEST_F(Grid, SelectedTextIsTheFirstCellOfTheSelectedDataRow) {
    TZelGrid& g = *host_.Add<TZelGrid>("G", "TZelGrid");
    EXPECT_EQ(g.GetSelectedText(), "");
    g.SetRowsHeight(10);
    g.SetHeight(100);
    g.SetFixedRow(true);
    g.SetAddColumns("Width=\"10\";Width=\"10\";");
    g.SetAddCells(Texts({"Name", "Score", "ann", "10", "bob", "20"}));
    // Position counts data rows below the header, so position 1 is the third row of the grid and
    // its first cell has index (1 + 1) x 2 = 4, "bob".
    g.SetPosition(1);
    EXPECT_EQ(g.GetSelectedText(), "bob");
    g.SetPosition(5);
    EXPECT_EQ(g.GetSelectedText(), "") << "no such row";

    // Clearing keeps the fixed row with its two cells and puts the selection back to 0.
    g.ClearRows();
    EXPECT_EQ(g.RowCount, 1);
    ASSERT_EQ(g.CellList.size(), 2u);
    EXPECT_EQ(g.CellList[1].Text, u"Score");
    EXPECT_EQ(g.Position, 0);
}

TEST_F(Grid, SetPositionQueuesItsScriptEveryTimeWithTheSoundOnlyOnAChange) {
    TZelGrid& g = Make(10, 4);
    g.OnMouseDown = "Pick;";
    g.SoundMouseDown = "click";
    // The second call leaves the position as it is, so its script is queued without the sound. On
    // a change the sound command goes in front of the handler's text, within the same queued
    // script.
    g.SetPosition(2);
    g.SetPosition(2);
    const std::vector<testing::TQueuedScript> expected{{"G", "PlaySound Sound=\"click\";Pick;"},
                                                       {"G", "Pick;"}};
    EXPECT_EQ(host_.Scripts, expected);
    // The view scrolls just far enough to show the selection. Going down, row 7 becomes the last
    // of four, so TopRow is 7 - 4 + 1 = 4; going up, row 1 becomes the first.
    g.SetPosition(7);
    EXPECT_EQ(g.TopRow, 4);
    g.SetPosition(1);
    EXPECT_EQ(g.TopRow, 1);
    EXPECT_EQ(g.Position, 1);
}

TEST_F(Grid, KeysMoveTheSelectionAndTheLinkedSliderFollows) {
    TZelGrid& g = Make(10, 4);
    TZelSlider& s = *host_.Add<TZelSlider>("S", "TZelSlider");
    g.SetLinkedObjectName("S");
    ASSERT_EQ(g.LinkedSlider, &s);
    // The slider's range ends at the last row index, 10 - 1.
    EXPECT_EQ(s.Max, 9);
    // Row 3 is the last of the four shown, so the next step down has to scroll by one.
    g.SetPosition(3);
    Press(g, kDown);
    EXPECT_EQ(g.Position, 4);
    EXPECT_EQ(g.TopRow, 1);
    EXPECT_EQ(s.Position, 4);
    Press(g, kEnd);
    EXPECT_EQ(g.Position, 9);
    EXPECT_EQ(g.TopRow, 6);
    EXPECT_EQ(s.Position, 9);
    // A page moves TopRow and Position together by the rows in view less one, here 3: from 6 to 3
    // and from 9 to 6. One row of the old page therefore stays in sight.
    Press(g, kPageUp);
    EXPECT_EQ(g.TopRow, 3);
    EXPECT_EQ(g.Position, 6);
    Press(g, kHome);
    EXPECT_EQ(g.Position, 0);
    EXPECT_EQ(s.Position, 0);
    Press(g, kPageDown);
    EXPECT_EQ(g.TopRow, 3);
    EXPECT_EQ(g.Position, 3);
    // The selection is on the top row, so a step up leaves the view and TopRow has to follow.
    Press(g, kUp);
    EXPECT_EQ(g.TopRow, 2);
    EXPECT_EQ(g.Position, 2);

    g.Focused = false;
    Press(g, kDown);
    EXPECT_EQ(g.Position, 2) << "keys reach only a focused grid";
}

TEST_F(Grid, WithoutRowHeightOrRowsNothingBreaks) {
    TZelGrid& g = Make(5, 3);
    // With a height of zero no number of rows in view can be worked out, so keys, wheel and
    // drawing must manage without dividing by it.
    g.SetRowsHeight(0);
    for (std::uint16_t key : {kPageUp, kPageDown, kEnd, kHome, kUp, kDown}) Press(g, key);
    bool handled = false;
    g.MouseWheel(&g, 0, -120, {0, 0}, handled);
    g.Draw("T");
    EXPECT_TRUE(Graphic().TakeCalls().empty());

    TZelGrid& empty = *host_.Add<TZelGrid>("E", "TZelGrid");
    empty.SetRowsHeight(10);
    empty.SetHeight(50);
    empty.SetAddColumns("Width=\"10\";");
    empty.Focused = true;
    // End goes to RowCount - 1, which is -1 without rows, and the selected text is then empty.
    Press(empty, kEnd);
    EXPECT_EQ(empty.Position, -1);
    EXPECT_EQ(empty.GetSelectedText(), "");
    empty.Draw("T");

    TZelGrid& g2 = Make(5, 3, false, "G2");
    g2.SetPosition(2);
    g2.TopRow = 2;
    // A negative position is not clamped. It lies above TopRow 2, so the view follows it to -3,
    // and both drawing and reading the selected text have to stay within the cells that exist.
    g2.SetPosition(-3);
    EXPECT_EQ(g2.TopRow, -3);
    g2.Draw("T");
    EXPECT_EQ(g2.GetSelectedText(), "");
}

TEST_F(Grid, TheMouseSelectsAndHoversRows) {
    TZelGrid& g = Make(10, 4, true);
    g.SetTop(100);
    g.OnDblClick = "Open;";
    // Header 100..119, data rows from 120.
    g.MouseDown(&g, mbLeft, 0, 5, 145);
    EXPECT_EQ(g.Position, 1);
    EXPECT_TRUE(host_.Scripts.empty());
    // A double click arrives as a press with ssDouble. It selects the row like a single press and
    // also queues OnDblClick.
    g.MouseDown(&g, mbLeft, ssDouble, 5, 130);
    EXPECT_EQ(g.Position, 0);
    EXPECT_EQ(host_.Scripts, (std::vector<testing::TQueuedScript>{{"G", "Open;"}}));
    g.MouseDown(&g, mbLeft, 0, 5, 110);
    EXPECT_EQ(g.Position, 0) << "the header is not a row to select";

    // Unlike Position, HoverRow counts from the top of the grid with the header as 0, so (150 -
    // 100) / 20 gives 2 for the row that would be Position 1. A point beyond the grid's width of
    // 100 resets it to -1.
    g.MouseMove(&g, 0, 5, 150);
    EXPECT_EQ(g.HoverRow, 2);
    g.MouseMove(&g, 0, 500, 150);
    EXPECT_EQ(g.HoverRow, -1);
}

TEST_F(Grid, RowsDrawFromTheFirstShownWithTheCursorOnTheSelection) {
    TZelGrid& g = Make(6, 3);
    Graphic().Pictures["cur"] = {100, 10};
    g.CursorPicture = "cur";
    g.NotActiveCursorAlpha = 80;
    g.SetLeft(10);
    g.SetTop(20);
    g.RowMouseOverColor = 255;
    g.SetPosition(4);
    // HoverRow counts the rows shown, not those in the list: with TopRow 2, the value 1 means row
    // 3, the second one drawn.
    g.HoverRow = 1;
    // Without focus the cursor picture is drawn with NotActiveCursorAlpha.
    g.Focused = false;
    Graphic().TakeCalls();
    Graphic().Runs.clear();
    g.Draw("T");
    const std::vector<std::string> calls = Graphic().TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "Draw cur 10,65 on 'T' alpha 80")
        << "row 4 is the third shown (TopRow 2): 2 x 20 + (20 - 10) / 2 below the top";
    const std::vector<testing::TGlyphRun>& runs = Graphic().Runs;
    ASSERT_EQ(runs.size(), 3u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_FALSE(runs[i].Points.empty());
        EXPECT_EQ(runs[i].Points[0].X, 10);
        EXPECT_EQ(runs[i].Points[0].Y, 20 + 20 * static_cast<int>(i));
        EXPECT_EQ(runs[i].Color, i == 1 ? 255u : 0u) << "the hovered row has its own colour";
    }
}

TEST_F(Grid, LinksDropTheWrongClassAndForgetTheDeleted) {
    TZelGrid& g = Make(3, 3);
    host_.Add<TZelGrid>("Other", "TZelGrid");
    // The name is kept although the object is no slider, so it is LinkedSlider, not the name, that
    // tells whether a link exists.
    g.SetLinkedObjectName("Other");
    EXPECT_EQ(g.LinkedObjectName, "Other");
    EXPECT_EQ(g.LinkedSlider, nullptr);

    TZelSlider& s = *host_.Add<TZelSlider>("S", "TZelSlider");
    // Linking from the slider's side sets both ends and replaces the name the grid had kept.
    s.SetLinkedObjectName("G");
    EXPECT_EQ(g.LinkedSlider, &s);
    EXPECT_EQ(g.LinkedObjectName, "S");
    EXPECT_EQ(s.Linked, &g);
    // Deleting the slider has to clear the grid's pointer, or the wheel step below would reach a
    // deleted object. Without a slider, one notch down (-120) still moves the selection by one
    // row.
    host_.DeleteObjectByName("S");
    EXPECT_EQ(g.LinkedSlider, nullptr);
    bool handled = false;
    g.MouseWheel(&g, 0, -120, {0, 0}, handled);
    EXPECT_EQ(g.Position, 1);
}

}  // namespace
}  // namespace zel
