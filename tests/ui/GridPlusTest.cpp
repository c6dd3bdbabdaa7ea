/*
 * Tests a scrolling one-column grid and the slider bar that can drive it, first each alone and
 * then linked. The fixture builds both controls with fixed sizes, so the expected pixels and rows
 * follow by arithmetic. Tests call setters and input handlers directly, then read back public
 * fields, recorded script runs and recorded drawing calls. Linked controls pass state both ways:
 * the grid gives the bar its row count, page size and position, while clicks and drags on the bar
 * move the grid. The lookup goes by object name, so the bar must exist in the host before a grid
 * can link to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelGrid.h"
#include "ui/ZelSlider.h"

namespace zel {
namespace {

constexpr std::uint16_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;

// Builds the cell text for consecutively numbered rows: Rows(30, 2) gives Text="r30";Text="r31";
// and a Count of zero gives an empty string. From lets a later batch continue the numbering of an
// earlier one.
std::string Rows(int From, int Count) {
    std::string items;
    for (int i = From; i < From + Count; ++i) items += "Text=\"r" + std::to_string(i) + "\";";
    return items;
}

class GridPlus : public testing::UiFixture {
protected:
    GridPlus() {
        // The bar's expected geometry rests on these sizes: the 20-pixel buttons leave 240 - 20 -
        // 20 = 200 pixels of track. Changing a height here shifts the thumb positions in the
        // slider tests.
        Graphic().Pictures = {{"up", {16, 20}}, {"down", {16, 20}}, {"thumb", {12, 30}}, {"back", {16, 240}}};
    }
    // A focused one-column grid plus of Count rows, RowsHeight 20, room for InView rows.
    TZelGridPlus& Grid(int Count, int InView, const std::string& Name = "G") {
        // Links and deletions find objects by name, so a test that adds a second grid gives it a
        // name of its own.
        TZelGridPlus& g = *host_.Add<TZelGridPlus>(Name, "TZelGridPlus");
        g.SetWidth(100);
        g.SetHeight(InView * 20);
        g.SetRowsHeight(20);
        g.SetAddColumns("Width=\"100\" FontName=\"ZelUnicode\";");
        g.SetAddCells(Rows(0, Count));
        g.Focused = true;
        g.Realign();
        // Setup must leave no recorded scripts behind, because tests count the runs from here on.
        host_.Scripts.clear();
        return g;
    }
    // A vertical bar at (200, 0), 240 high, its 200-pixel track between the 20-pixel buttons.
    TZelSliderPlus& Bar(const std::string& Name = "SP") {
        TZelSliderPlus& s = *host_.Add<TZelSliderPlus>(Name, "TZelSliderPlus");
        s.SetLeft(200);
        s.SetWidth(16);
        s.SetHeight(240);
        s.SetPicture("back");
        s.SetOrientation(trVertical);
        s.SetUpPicture("up");
        s.SetDownPicture("down");
        s.SetBarPicture("thumb");
        s.SetLayoutValue(&TZelSliderPlus::BarShiftTop, 20);
        // A floor for the thumb: it matters once the proportional height falls below 30, as with
        // 500 rows and a page of 10.
        s.SetLayoutValue(&TZelSliderPlus::BarMinHeight, 30);
        s.Step = 1;
        s.BigStep = 5;
        return s;
    }
    void Press(TZelGridPlus& G, std::uint16_t Key) { G.KeyDown(&G, Key, 0); }
};

TEST_F(GridPlus, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("G");
    rows.insert(rows.end(), {{"Focused", "true", "True"}, {"TabOrder", "0", ""}});
    rows.insert(rows.end(), {{"Position", "3", "0"},
                             {"LinkedObjectName", "nobody", ""},
                             {"CursorPicture", "cur", ""},
                             {"NotActiveCursorAlpha", "90", ""},
                             {"Cursor", "true", "True"},
                             {"CursorHeight", "-4", "0"},
                             {"CursorColor", "255", ""},
                             {"CursorAlpha", "128", ""},
                             {"CursorTextColor", "65280", ""},
                             {"RowsHeight", "20", ""},
                             {"BorderWidth", "2", ""},
                             {"FixedRow", "False", ""},
                             {"FixedFontName", "ZelUnicode", ""},
                             {"FixedColor", "255", ""},
                             {"DivisorHeight", "3", ""},
                             {"RowMouseOverColor", "65280", ""},
                             {"AddColumns", "Width=\"40\" ColColor=\"$10\" ColAlpha=\"7\";", ""},
                             {"Columns", "Color=\"$FF\";", ""},
                             {"AddCells", "Text=\"a\";Text=\"b\" CellAlpha=\"9\";", ""},
                             {"Cells", "Text=\"\xC3\xA9\";", ""},
                             {"Delimiter", " ,", ""}});
    TZelGridPlus& g = *host_.Add<TZelGridPlus>("G", "TZelGridPlus");
    testing::ExpectPublishedTable(g, rows);
    ASSERT_EQ(g.CellList.size(), 2u);
    // Hexadecimal $10 in the column's ColColor is the 16 expected here. The first cell also
    // inherits alpha 7, while the second overrides it with its own CellAlpha of 9.
    EXPECT_EQ(g.CellList[0].CellColor, 16) << "a cell takes its column's background";
    EXPECT_EQ(g.CellList[0].CellAlpha, 7);
    EXPECT_EQ(g.CellList[1].CellAlpha, 9);
    g.SetCursorHeight(30);
    EXPECT_EQ(g.CursorHeight, 20) << "the bar is never taller than a row";
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(GridPlus, PositionIsTheFirstRowShownAndIsClamped) {
    TZelGridPlus& g = Grid(20, 5);
    g.SetPosition(100);
    // The last useful first row is 20 rows - 5 in view = 15.
    EXPECT_EQ(g.Position, 15);
    g.SetPosition(-2);
    EXPECT_EQ(g.Position, 0);
    g.SetRowsHeight(0);
    g.SetPosition(7);
    EXPECT_EQ(g.Position, 7) << "without a row height nothing fits and nothing limits";
    EXPECT_TRUE(host_.Scripts.empty());
}

TEST_F(GridPlus, KeysMoveTheSelectionWithTheCursorAndTheViewWithout) {
    struct Case {
        bool Cursor;
        std::int32_t S, P;
        std::uint16_t Key;
        std::int32_t ExpectedS, ExpectedP;
    };
    // 20 rows, 5 in view.
    const Case cases[] = {
        {true, 0, 0, kPageDown, 4, 4},     {true, 3, 10, kPageDown, 7, 7},  // the selection above the view
        {true, 12, 0, kPageDown, 16, 12},                                   // the selection below the view
        {true, 17, 15, kPageDown, 19, 15}, {true, 12, 10, kPageUp, 8, 6},  {true, 2, 10, kPageUp, 0, 0},
        {true, 18, 5, kPageUp, 14, 10},    {true, 0, 0, kEnd, 19, 15},     {true, 9, 4, kHome, 0, 0},
        {true, 5, 5, kUp, 4, 4},           {true, 10, 2, kUp, 9, 5},       {true, 4, 0, kDown, 5, 1},
        {true, 19, 15, kDown, 19, 15},     {false, 7, 3, kUp, 7, 2},       {false, 7, 15, kDown, 7, 15},
        {false, 7, 0, kPageDown, 7, 4},    {false, 7, 4, kPageUp, 7, 0},   {false, 7, 0, kEnd, 7, 15},
        {false, 7, 9, kHome, 7, 0},
    };
    TZelGridPlus& g = Grid(20, 5);
    // Gives each key press a script to run, so the count below also shows that a key which moves
    // nothing, such as down at 19/15, still raises the event.
    g.OnMouseDown = "Moved;";
    for (const Case& c : cases) {
        // The state is written straight into the fields, so each case starts from its own values
        // and not from the result of the one before.
        g.Cursor = c.Cursor;
        g.SelectedRow = c.S;
        g.Position = c.P;
        host_.Scripts.clear();
        Press(g, c.Key);
        EXPECT_EQ(g.SelectedRow, c.ExpectedS) << c.Cursor << " " << c.Key << " from " << c.S << "/" << c.P;
        EXPECT_EQ(g.Position, c.ExpectedP) << c.Cursor << " " << c.Key << " from " << c.S << "/" << c.P;
        EXPECT_EQ(host_.Scripts.size(), 1u);
    }
}

TEST_F(GridPlus, TheWheelScrollsAndTheMouseSelects) {
    TZelGridPlus& g = Grid(20, 5);
    g.SetTop(100);
    bool handled = false;
    g.MouseWheel(&g, 0, -120, {0, 0}, handled);
    g.MouseWheel(&g, 0, -120, {0, 0}, handled);
    g.MouseWheel(&g, 0, 120, {0, 0}, handled);
    // Two notches down and one up leave a net scroll of one row.
    EXPECT_EQ(g.Position, 1);
    // The click is 145 - 100 = 45 pixels below the grid's top, which is the third line shown (45 /
    // 20 = 2). Adding Position 1 gives row 3, so the test also covers a click in a scrolled view.
    g.MouseDown(&g, mbLeft, 0, 5, 145);
    EXPECT_EQ(g.SelectedRow, 3);
    EXPECT_EQ(g.Position, 1);

    g.SetFixedRow(true);
    g.MouseWheel(&g, 0, -120, {0, 0}, handled);
    EXPECT_EQ(g.Position, 1) << "a grid with a header does not scroll down by the wheel";
    g.MouseDown(&g, mbLeft, 0, 5, 185);
    EXPECT_EQ(g.SelectedRow, 3) << "nor select by the mouse";
}

TEST_F(GridPlus, CellsDrawOnTheBarOrOnTheirBackgrounds) {
    TZelGridPlus& g = Grid(4, 3);
    g.SetCursorHeight(10);
    g.CursorColor = 99;
    g.CursorAlpha = 50;
    g.CursorTextColor = 7;
    g.Cursor = true;
    g.SelectedRow = 1;
    // Drawing calls and text runs are recorded separately, so both are emptied before the draw
    // under test.
    Graphic().TakeCalls();
    Graphic().Runs.clear();
    g.Draw("T");
    // The x2 is the length of each cell's text, a letter and one digit.
    const std::string glyphs = "Glyphs ZelUnicode_Sheet x2 on 'T'";
    // Row 1 covers pixels 20 to 40, and the 10-pixel bar is centred in it at 25 to 35. Its fill
    // must come between the first and second text, so that the selected row's text lies on top of
    // it.
    EXPECT_EQ(
        Graphic().TakeCalls(),
        (std::vector<std::string>{glyphs, "FillRect 0,25,100,35 on 'T' color 99 alpha 50", glyphs, glyphs}))
        << "one bar, on the selected row";
    ASSERT_EQ(Graphic().Runs.size(), 3u);
    EXPECT_EQ(Graphic().Runs[1].Color, 7u);
    EXPECT_EQ(g.VisibleRows, 3);

    g.Cursor = false;
    Graphic().Runs.clear();
    g.Draw("T");
    const std::vector<std::string> calls = Graphic().TakeCalls();
    // Three visible rows, each with a background fill and its text.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "FillRect 0,0,100,20 on 'T' color 0 alpha 0") << "no background set: black and clear";
    EXPECT_EQ(Graphic().Runs[0].Color, 0u);
}

TEST_F(GridPlus, TheTrackSpreadsItsLeftOverPixels) {
    TZelSliderPlus& s = Bar();
    s.SetMax(30);
    s.SetPageSize(10);
    EXPECT_TRUE(s.Visible);
    // 200 track pixels / 30 rows = 6 per row, with 20 left over. The thumb takes 6 * 10 = 60,
    // leaving 140 pixels of travel for 30 - 10 + 1 = 21 places. That makes 20 gaps of 7 pixels.
    EXPECT_EQ(s.PixelsPerRow, 6);
    EXPECT_EQ(s.ThumbHeight, 60);
    ASSERT_EQ(s.TrackPositions.size(), 21u);
    EXPECT_EQ(s.TrackPositions.front(), 20);
    EXPECT_EQ(s.TrackPositions[1], 27) << "the 20 left-over pixels widen the 20 gaps";
    EXPECT_EQ(s.TrackPositions.back() + s.ThumbHeight, s.DownButton->ScreenY);
    EXPECT_EQ(s.DownButton->ScreenY, 220);

    // A page that holds exactly all the rows, or more, leaves nothing to scroll, so the bar hides.
    for (int page : {30, 40}) {
        s.SetPageSize(page);
        EXPECT_FALSE(s.Visible) << page;
    }
    s.SetPageSize(10);
    s.SetMax(500);
    EXPECT_TRUE(s.Visible);
    // With 500 rows each one gets less than a pixel, so PixelsPerRow is held at 1 and the thumb at
    // its minimum of 30. Places are now pixels: 200 - 30 + 1 = 171.
    EXPECT_EQ(s.ThumbHeight, 30);
    EXPECT_EQ(s.PixelsPerRow, 1);
    ASSERT_EQ(s.TrackPositions.size(), 171u) << "every pixel from the top to the thumb's lowest place";
    EXPECT_EQ(s.TrackPositions[170], 190);
    s.SetPosition(170);
    // Position is a place on the track and ScrollPos the row it stands for, once there are more
    // rows than places. The last place maps to row 500 - 10 = 490, and the middle one to 85 * 490
    // / 170 = 245.
    EXPECT_EQ(s.ScrollPos, 490);
    s.SetPosition(85);
    EXPECT_EQ(s.ScrollPos, 245);
    s.SetPosition(1000);
    EXPECT_EQ(s.Position, 170);
}

TEST_F(GridPlus, EmptyAndSinglePlaceTracksStayInRange) {
    TZelSliderPlus& s = Bar();
    // No range has been set yet, so positioning, following and dragging must all cope with a track
    // that has nowhere to go.
    s.SetPosition(4);
    s.FollowScroll(4);
    s.MouseDown(&s, mbLeft, ssLeft, 205, 100);
    s.MouseMove(&s, ssLeft, 205, 150);
    EXPECT_EQ(s.Position, 0);

    // A thumb as tall as the whole track leaves one place, at pixel 20. The scale from places to
    // rows then has a zero span, which must not be divided by.
    s.SetLayoutValue(&TZelSliderPlus::BarMinHeight, 200);
    s.SetPageSize(10);
    s.SetMax(500);
    ASSERT_EQ(s.TrackPositions.size(), 1u);
    s.SetPosition(3);
    EXPECT_EQ(s.Position, 0);
    EXPECT_EQ(s.ScrollPos, 0);
    s.FollowScroll(300);
    EXPECT_EQ(s.ThumbY, 20);
    s.MouseDown(&s, mbLeft, ssLeft, 205, 30);
    ASSERT_TRUE(s.Dragging);
    s.MouseMove(&s, ssLeft, 205, 90);
    EXPECT_EQ(s.ThumbY, 20);
    EXPECT_EQ(s.Position, 0);
}

TEST_F(GridPlus, TheBarScrollsItsGridByClicksAndDrags) {
    TZelGridPlus& g = Grid(30, 10);
    TZelSliderPlus& s = Bar();
    g.SetLinkedObjectName("SP");
    EXPECT_EQ(s.Linked, &g);
    EXPECT_EQ(s.Max, 30);
    EXPECT_EQ(s.PageSize, 10);
    ASSERT_EQ(s.TrackPositions.size(), 21u);

    g.SetPosition(15);
    EXPECT_EQ(s.Position, 15);
    // 20 + 15 places * 7 pixels = 125. The click at 60 then falls between the up button and the
    // thumb, which counts as a page back.
    EXPECT_EQ(s.ThumbY, 125);
    s.MouseDown(&s, mbLeft, ssLeft, 205, 60);
    EXPECT_EQ(g.Position, 10) << "back by BigStep";
    EXPECT_EQ(s.ThumbY, 90);
    s.MouseDown(&s, mbLeft, ssLeft, 205, 230);
    EXPECT_EQ(g.Position, 11) << "forward by Step";

    // The step forward put the thumb at 20 + 11 * 7 = 97, so a press at 100 grabs it 3 pixels
    // below its top. Dragging to 115 keeps that offset and gives 112, nearest to place 13 at 111.
    s.MouseDown(&s, mbLeft, ssLeft, 205, 100);
    ASSERT_TRUE(s.Dragging);
    s.MouseMove(&s, ssLeft, 205, 115);
    EXPECT_EQ(s.ThumbY, 112);
    EXPECT_EQ(s.Position, 13);
    EXPECT_EQ(g.Position, 13);
    s.MouseUp(&s, mbLeft, 0, 205, 115);
    EXPECT_EQ(s.ThumbY, 111) << "snapped to its place";

    // These cells are appended to the first 30, and the grid returns to the top. The track becomes
    // 200 / 40 = 5 pixels per row, with 40 - 10 + 1 = 31 places.
    g.SetAddCells(Rows(30, 10));
    EXPECT_EQ(g.Position, 0);
    EXPECT_EQ(s.Max, 40);
    EXPECT_EQ(s.PixelsPerRow, 5);
    EXPECT_EQ(s.TrackPositions.size(), 31u) << "the track is laid out for the new rows at once";

    bool handled = false;
    s.MouseWheel(&s, 0, -120, {205, 100}, handled);
    // A wheel turn delivered to the bar leaves the grid where it is.
    EXPECT_EQ(g.Position, 0);
}

TEST_F(GridPlus, LinksCountTheHeaderOnceOrTwiceAndForgetTheDeleted) {
    TZelGridPlus& g = Grid(10, 5);
    TZelSliderPlus& s = Bar();
    s.SetLinkedObjectName("G");
    EXPECT_EQ(g.LinkedSlider, &s);
    EXPECT_EQ(g.LinkedObjectName, "SP");
    // Linking from the bar's side reports one row fewer than the grid's ten, and a header row
    // takes off another. Linking again from the grid's side drops the first deduction and keeps
    // the header's, giving 9.
    EXPECT_EQ(s.Max, 9);
    g.SetFixedRow(true);
    EXPECT_EQ(s.Max, 8);
    g.SetLinkedObjectName("SP");
    EXPECT_EQ(s.Max, 9);

    host_.Add<TZelSlider>("Plain", "TZelSlider");
    TZelGridPlus& other = Grid(3, 3, "Other");
    other.SetLinkedObjectName("Plain");
    // A plain slider is not accepted as a partner, yet the name is kept as it was set.
    EXPECT_EQ(other.LinkedSlider, nullptr);
    EXPECT_EQ(other.LinkedObjectName, "Plain");

    host_.DeleteObjectByName("G");
    EXPECT_EQ(s.Linked, nullptr);
    // With the grid deleted, a click on the track must not reach through the old link. The
    // reference g is not used past the deletion either.
    s.MouseDown(&s, mbLeft, ssLeft, 205, 60);
    other.SetLinkedObjectName("SP");
    host_.DeleteObjectByName("SP");
    EXPECT_EQ(other.LinkedSlider, nullptr);
    // The same check from the other side: the key moves the grid after its bar has been deleted.
    Press(other, kDown);
}

}  // namespace
}  // namespace zel
