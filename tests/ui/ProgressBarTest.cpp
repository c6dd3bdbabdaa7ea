/*
 * Checks two progress widgets by the text lines they leave in the recording graphic. One reveals
 * part of its bar picture through a source rectangle, the other draws a step picture over and
 * over. A helper builds the widget with fixed geometry, the test sets the varying fields, and the
 * drawing tests empty the call record before Draw so that the expected lines hold that one draw.
 * The remaining tests go through the published properties, the step count at extreme values, and
 * copying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelProgressBar.h"

namespace zel {
namespace {

class ProgressBar : public testing::UiFixture {
protected:
    // The width of 101 is odd, so half of "bar" is 50.5 pixels and the 50 percent case shows which
    // way the fraction goes.
    ProgressBar() {
        Graphic().Pictures = {
            {"back", {200, 30}}, {"bar", {101, 20}}, {"tall", {16, 40}}, {"step", {16, 16}}};
    }
    // Puts the widget at (100, 50) with the bar shifted by (4, 5), which is why the expected bar
    // calls start at 104,55. Calls made during the set-up are thrown away before the widget is
    // handed out.
    TZelLiteProgress& Lite(const std::string& Bar) {
        TZelLiteProgress& p = *host_.Add<TZelLiteProgress>("Lite", "TZelLiteProgress");
        p.SetPicture("back");
        p.SetLeft(100);
        p.SetTop(50);
        p.BarShiftLeft = 4;
        p.BarShiftTop = 5;
        p.SetBarPicture(Bar);
        Graphic().TakeCalls();
        return p;
    }
    // A 200 x 100 step bar at (0, 0) with the step picture, its first step 10 pixels in.
    TZelProgressBar& Steps() {
        // No Picture is set, so Draw records the steps without a background line. The usable
        // length is the size less BarShiftLeft at both ends: 200 - 2 x 10 = 180 across, 100 - 2 x
        // 10 = 80 upright.
        TZelProgressBar& p = *host_.Add<TZelProgressBar>("Steps", "TZelProgressBar");
        p.SetWidth(200);
        p.SetHeight(100);
        p.BarPicture = "step";
        p.BarShiftLeft = 10;
        p.BarShiftTop = 3;
        p.Max = 100;
        return p;
    }
};

TEST_F(ProgressBar, EveryPublishedPropertyInOrderByLowerCaseName) {
    // The shared rows write "pic" as the Picture, and the fixture's own picture list lacks it.
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("P");
    rows.insert(rows.end(), {{"BarPicture", "bar", ""},
                             {"BarShiftLeft", "1", ""},
                             {"BarShiftTop", "2", ""},
                             {"Min", "-5", ""},
                             {"Max", "50", ""},
                             {"Position", "7", ""},
                             {"StepWidth", "9", ""},
                             {"Orientation", "prvertical", "prVertical"}});
    testing::ExpectPublishedTable(*host_.Add<TZelProgressBar>("P", "TZelProgressBar"), rows);

    rows = testing::InterfaceObjectRows("L");
    rows.insert(rows.end(), {{"BarPicture", "bar", ""},
                             {"BarShiftLeft", "1", ""},
                             {"BarShiftTop", "2", ""},
                             {"Position", "150", ""},
                             {"Orientation", "PRVERTICAL", "prVertical"}});
    TZelLiteProgress& lite = *host_.Add<TZelLiteProgress>("L", "TZelLiteProgress");
    testing::ExpectPublishedTable(lite, rows);
    // The table wrote BarPicture as text, and that write must also have measured "bar" as 101 x
    // 20.
    EXPECT_EQ(lite.BarWidth, 101);
    EXPECT_EQ(lite.BarHeight, 20);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ProgressBar, TheLightProgressRevealsItsPercentage) {
    struct Case {
        const char* Bar;
        TProgressBarOrientation Orientation;
        std::int32_t Position;
        std::string BarCall;
    };
    // Worked numbers: 50 percent of 101 is 50.5 and shows 50 columns. Upright, the hidden rows
    // move the picture down: at 25 percent 30 of 40 rows are hidden, so y is 55 + 30 = 85. At 0 a
    // call is still made, with an empty source rectangle.
    const Case cases[] = {
        {"bar", prHorizontal, 0, "Draw bar 104,55 on 'T' alpha 255 src 0,0,0,20"},
        {"bar", prHorizontal, 50, "Draw bar 104,55 on 'T' alpha 255 src 0,0,50,20"},
        {"bar", prHorizontal, 100, "Draw bar 104,55 on 'T' alpha 255 src 0,0,101,20"},
        // The bottom 10 of 40 rows, drawn 30 rows down.
        {"tall", prVertical, 25, "Draw tall 104,85 on 'T' alpha 255 src 0,30,16,40"},
        {"tall", prVertical, 0, "Draw tall 104,95 on 'T' alpha 255 src 0,40,16,40"},
    };
    for (const Case& c : cases) {
        TZelLiteProgress& p = Lite(c.Bar);
        p.Orientation = c.Orientation;
        // Cleared just before the write, so the check after it proves that writing Position leaves
        // this widget's flag alone. The step bar below does the opposite.
        p.SetInvalidated(false);
        EXPECT_TRUE(host_.SetObjectProperty("Lite", "Position", std::to_string(c.Position)));
        EXPECT_FALSE(p.Invalidated);
        p.Draw("T");
        EXPECT_EQ(Graphic().TakeCalls(),
                  (std::vector<std::string>{"Draw back 100,50 on 'T' alpha 255", c.BarCall}))
            << c.Position;
        // The next round adds a widget under the same name, and the write by name has to reach
        // that one. The reference p must not be used after this.
        host_.DeleteObjectByName("Lite");
    }
}

TEST_F(ProgressBar, TheStepBarRepeatsItsStepInProportion) {
    struct Case {
        TProgressBarOrientation Orientation;
        std::int32_t Min, Max, StepWidth, Position;
        std::vector<std::string> Steps;
    };
    // An empty list means no call at all: a range of zero (Min equal to Max), a StepWidth of 0 and
    // a Position below Min each give no steps. In the case beyond the maximum the third step
    // starts at 190 and, being 16 wide, passes the widget's edge at 200.
    const Case cases[] = {
        // nearest(180 / 18 x 0.5) = 5.
        {prHorizontal,
         0,
         100,
         18,
         50,
         {"Draw step 10,3 on '' alpha 255", "Draw step 28,3 on '' alpha 255",
          "Draw step 46,3 on '' alpha 255", "Draw step 64,3 on '' alpha 255",
          "Draw step 82,3 on '' alpha 255"}},
        {prHorizontal, 0, 0, 18, 50, {}},
        {prHorizontal, 0, 100, 0, 50, {}},
        {prHorizontal, 0, 100, 18, -10, {}},
        // nearest(180 / 90 x 1.5) = 3: beyond the maximum, more steps than fit.
        {prHorizontal,
         0,
         100,
         90,
         150,
         {"Draw step 10,3 on '' alpha 255", "Draw step 100,3 on '' alpha 255",
          "Draw step 190,3 on '' alpha 255"}},
        // Vertical: nearest(80 / 20 x 0.5) = 2, from the bottom up; the margin is BarShiftLeft.
        {prVertical, 0, 100, 20, 50, {"Draw step 10,83 on '' alpha 255", "Draw step 10,63 on '' alpha 255"}},
        // Halves to even: nearest(180 / 36 x 0.5) = nearest(2.5) = 2.
        {prHorizontal, 0, 100, 36, 50, {"Draw step 10,3 on '' alpha 255", "Draw step 46,3 on '' alpha 255"}},
    };
    for (const Case& c : cases) {
        TZelProgressBar& p = Steps();
        p.Orientation = c.Orientation;
        p.Min = c.Min;
        p.Max = c.Max;
        p.StepWidth = c.StepWidth;
        p.SetInvalidated(false);
        // Goes through the setter, since the raised Invalidated flag is part of what is checked;
        // the other fields are written directly beforehand.
        p.SetPosition(c.Position);
        EXPECT_TRUE(p.Invalidated);
        Graphic().TakeCalls();
        p.Draw("");
        EXPECT_EQ(Graphic().TakeCalls(), c.Steps) << c.Position << "/" << c.StepWidth;
        host_.DeleteObjectByName("Steps");
    }
}

TEST_F(ProgressBar, APositionFarBeyondTheMaximumDrawsABoundedNumberOfSteps) {
    TZelProgressBar& p = Steps();
    // One-pixel steps over 180 pixels at this Position would ask for a count in the billions, so
    // kMaxSteps is what bounds the drawing loop.
    p.StepWidth = 1;
    p.SetPosition(2147483647);
    EXPECT_EQ(p.StepCount(), TZelProgressBar::kMaxSteps);
    p.Max = 1;
    // Written as a subtraction because 2147483648 does not fit an int literal. With Max at 1 the
    // range is 2147483649, more than 32 signed bits hold, yet a Position equal to Min must still
    // give 0 steps.
    p.Min = -2147483647 - 1;
    p.SetPosition(-2147483647 - 1);
    EXPECT_EQ(p.StepCount(), 0);
}

TEST_F(ProgressBar, ListsAndCopies) {
    TZelLiteProgress& lite = Lite("bar");
    EXPECT_EQ(lite.GetPicturesList(), "back\r\nbar");
    lite.Position = 30;
    lite.Orientation = prVertical;
    TZelLiteProgress& liteCopy = *host_.Add<TZelLiteProgress>("LiteCopy", "TZelLiteProgress");
    liteCopy.Assign(&lite);
    EXPECT_EQ(liteCopy.BarPicture, "bar");
    EXPECT_EQ(liteCopy.Position, 30);
    EXPECT_EQ(liteCopy.BarShiftTop, 5);
    EXPECT_EQ(liteCopy.Orientation, prVertical);
    // The bar is measured again when the picture appears later.
    Graphic().Pictures["late"] = {7, 3};
    // Assigned to the field without SetBarPicture, so the new width of 7 has to come from Realign.
    liteCopy.BarPicture = "late";
    liteCopy.Realign();
    EXPECT_EQ(liteCopy.BarWidth, 7);

    TZelProgressBar& steps = Steps();
    // With no Picture set, the list holds the step picture alone, without an empty line in front.
    EXPECT_EQ(steps.GetPicturesList(), "step");
    steps.Orientation = prVertical;
    steps.StepWidth = 4;
    TZelProgressBar& stepsCopy = *host_.Add<TZelProgressBar>("StepsCopy", "TZelProgressBar");
    stepsCopy.Assign(&steps);
    EXPECT_EQ(stepsCopy.StepWidth, 4);
    EXPECT_EQ(stepsCopy.Max, 100);
    // Assign carries StepWidth and Max over but not Orientation: the source is vertical and the
    // copy stays horizontal, unlike the light progress above.
    EXPECT_EQ(stepsCopy.Orientation, prHorizontal);
}

}  // namespace
}  // namespace zel
