/*
 * Drives a scroll bar with mouse events at fixed pixels and checks its position, the scripts it
 * queues and what it draws. The picture sizes given to the recording graphic decide the geometry,
 * so the expected numbers follow from them: changing a picture's width moves the thumb and the
 * places the clicks must hit. The last test couples the bar to a grid, where the position scrolls
 * the grid and the grid's row count sets the bar's maximum.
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

class Slider : public testing::UiFixture {
protected:
    Slider() {
        Graphic().Pictures = {
            {"track", {200, 16}}, {"thumb", {20, 12}}, {"left", {15, 16}}, {"right", {15, 16}}};
    }
    // The horizontal bar from 0 to 10 at 5 on a 200-pixel track picture, its thumb 20 wide, a
    // margin of 10 on each side, at (50, 40).
    TZelSlider& Horizontal() {
        TZelSlider& s = *host_.Add<TZelSlider>("S", "TZelSlider");
        s.SetLeft(50);
        s.SetTop(40);
        s.SetWidth(200);
        s.SetHeight(16);
        s.SetPicture("track");
        s.BarPicture = "thumb";
        s.BarShiftLeft = 10;
        s.SetMax(10);
        s.SetUpPicture("left");
        s.SetDownPicture("right");
        s.Step = 1;
        s.BigStep = 3;
        s.SetPosition(5);
        s.OnChange = "Changed;";
        // Forgets what the set-up queued and drew, so that a test counts only the effects of its
        // own actions.
        host_.Scripts.clear();
        Graphic().TakeCalls();
        return s;
    }
};

TEST_F(Slider, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("S");
    rows.insert(rows.end(), {{"LinkedObjectName", "none", ""},
                             {"BarPicture", "thumb", ""},
                             {"BarShiftLeft", "1", ""},
                             {"BarShiftTop", "2", ""},
                             {"MouseOverBarPicture", "hot", ""},
                             {"Max", "50", ""},
                             {"Min", "-5", ""},
                             {"Step", "2", ""},
                             {"BigStep", "9", ""},
                             {"Orientation", "TRVERTICAL", "trVertical"},
                             {"Position", "60", "50"},
                             {"UpPicture", "left", ""},
                             {"UpMouseOverPicture", "u1", ""},
                             {"UpMouseDownPicture", "u2", ""},
                             {"DownPicture", "right", ""},
                             {"DownMouseOverPicture", "d1", ""},
                             {"DownMouseDownPicture", "d2", ""},
                             {"ButtonsSound", "tick", ""},
                             {"OnChange", "Go;", ""}});
    TZelSlider& s = *host_.Add<TZelSlider>("S", "TZelSlider");
    // Position is clamped on the way in: 60 is written but 50, the Max of the same list, reads
    // back. Orientation is matched without regard to case and reads back in its own spelling.
    testing::ExpectPublishedTable(s, rows);
    EXPECT_EQ(s.UpButton->MouseDownPicture, "u2");
    EXPECT_EQ(s.DownButton->Width, 15);
    // The bar answers for its two buttons as well: their pictures follow its own in the list.
    EXPECT_EQ(s.GetPicturesList(), "pic\r\nhot\r\nthumb\r\nleft\r\nu1\r\nu2\r\nright\r\nd1\r\nd2");
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(Slider, TheThumbStandsInProportionAndDragsBackToItsPlace) {
    TZelSlider& s = Horizontal();
    // The thumb can travel 200 - 20 - 2 x 10 = 160 pixels, the track less the thumb and both
    // margins.
    EXPECT_EQ(s.ThumbOffset(), 90) << "160 x 5 / 10 + 10";
    s.Draw("T");
    const std::vector<std::string> calls = Graphic().TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    // Across, 50 + 90 = 140; down, the 12-pixel thumb is centred on the 16-pixel bar: 40 + (16 -
    // 12) / 2 = 42.
    EXPECT_EQ(calls[1], "Draw thumb 140,42 on 'T' alpha 255");

    // 140 is the thumb's left edge. The press starts the drag but leaves the position alone, so it
    // queues no script.
    s.MouseDown(&s, mbLeft, ssLeft, 140, 45);
    EXPECT_TRUE(s.Dragging);
    EXPECT_EQ(s.Position, 5);
    // One unit is 160 / 10 = 16 pixels, so (180 - 10 - 10) / 16 = 10.
    s.MouseMove(&s, ssLeft, 50 + 180, 45);
    EXPECT_EQ(s.Position, 10);
    s.MouseMove(&s, ssLeft, 50 + 100, 45);
    EXPECT_EQ(s.Position, 5) << "(100 - 10 - 10) / 16";
    const std::vector<testing::TQueuedScript> changes{{"S", "Changed;"}, {"S", "Changed;"}};
    EXPECT_EQ(host_.Scripts, changes);
    s.MouseUp(&s, mbLeft, 0, 150, 45);
    s.MouseMove(&s, ssLeft, 50 + 180, 45);
    EXPECT_EQ(s.Position, 5) << "the drag ended with the release";
}

TEST_F(Slider, DragsWithoutAStepOrATrackChangeNothing) {
    TZelSlider& s = Horizontal();
    s.Step = 0;
    s.MouseDown(&s, mbLeft, ssLeft, 140, 45);
    s.MouseMove(&s, ssLeft, 230, 45);
    EXPECT_EQ(s.Position, 5);

    s.Step = 1;
    // A thumb of 180 leaves 200 - 180 - 20 = 0 pixels of travel, so there is no distance per unit
    // to divide by. It now starts at 50 + 10 = 60, where the next press takes hold of it.
    Graphic().Pictures["thumb"] = {180, 12};
    s.MouseDown(&s, mbLeft, ssLeft, 60, 45);
    ASSERT_TRUE(s.Dragging);
    s.MouseMove(&s, ssLeft, 230, 45);
    EXPECT_EQ(s.Position, 5);
}

// At position 5 the thumb covers 140 to 160, so 70 and 200 hit the bare track and move by BigStep,
// 3. The buttons take the outer 15 pixels, 50 to 65 and 235 to 250, and move by Step: 9 + 2 = 11
// is cut to 10. A click that changes nothing queues no script.
TEST_F(Slider, ClicksPageAndStepWithinTheRange) {
    struct Case {
        std::int32_t Start, X, Step, Expected;
    };
    const Case cases[] = {
        {5, 70, 1, 2},    // page back: left of the thumb
        {5, 200, 1, 8},   // page forward
        {5, 55, 2, 3},    // back button
        {0, 55, 2, 0},    // back button at Min
        {9, 245, 2, 10},  // forward button clamps at Max
    };
    for (const Case& c : cases) {
        TZelSlider& s = Horizontal();
        s.SetPosition(c.Start);
        s.Step = c.Step;
        // Moving to the start value may itself have queued a script, which must not be counted.
        host_.Scripts.clear();
        s.MouseDown(&s, mbLeft, ssLeft, c.X, 45);
        EXPECT_EQ(s.Position, c.Expected) << c.X;
        EXPECT_EQ(host_.Scripts.size(), c.Start == c.Expected ? 0u : 1u) << c.X;
        host_.DeleteObjectByName("S");
    }
}

// 40 becomes 10 and is announced; 12 also becomes 10, which is no change; -3 becomes 0 and is
// announced. That makes two scripts for three writes.
TEST_F(Slider, WritesAreClampedAndOnlyChangesAreAnnounced) {
    TZelSlider& s = Horizontal();
    s.SetPosition(40);
    s.SetPosition(12);
    s.SetPosition(-3);
    EXPECT_EQ(s.Position, 0);
    EXPECT_EQ(host_.Scripts.size(), 2u);
}

TEST_F(Slider, ALinkedGridFollowsAndSetsTheMaximum) {
    TZelSlider& s = Horizontal();
    TZelGrid& g = *host_.Add<TZelGrid>("G", "TZelGrid");
    g.SetRowsHeight(10);
    g.SetHeight(30);
    g.SetAddColumns("Width=\"10\";");
    g.SetAddCells("Text=\"a\";Text=\"b\";Text=\"c\";Text=\"d\";Text=\"e\";");
    s.SetLinkedObjectName("G");
    // One column and five cells make five rows, and the maximum is the last row's index, 4.
    EXPECT_EQ(s.Max, 4);
    s.SetPosition(3);
    EXPECT_EQ(g.Position, 3);
    // The grid shows 30 / 10 = 3 rows, so bringing row 3 into view puts row 1 on top.
    EXPECT_EQ(g.TopRow, 1);
    s.SetMax(100);
    EXPECT_EQ(s.Max, 4) << "the grid's rows decide";
    g.SetAddCells("Text=\"f\";");
    EXPECT_EQ(s.Max, 5);
    g.ClearRows();
    EXPECT_EQ(s.Position, 0);

    host_.Add<TZelSlider>("Other", "TZelSlider");
    // A refused name does not undo the link already made.
    s.SetLinkedObjectName("Other");
    EXPECT_EQ(s.Linked, &g) << "a name of a bar is no widget to scroll";
    // Deleting the grid must clear the bar's pointer to it, or the next change of position would
    // reach a freed object.
    host_.DeleteObjectByName("G");
    EXPECT_EQ(s.Linked, nullptr);
    s.SetPosition(2);
    EXPECT_EQ(s.Position, 2);
}

}  // namespace
}  // namespace zel
