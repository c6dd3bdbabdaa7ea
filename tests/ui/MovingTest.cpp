#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelFigure.h"
#include "ui/ZelMoving.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

class Moving : public testing::UiFixture {
protected:
    Moving() {
        Register(TZelMoving::StaticClass());
        Register(TZelFigure::StaticClass());
        // Sheets of 50 x 50 cells; each cell's last column and row are its transparent gutter.
        Graphic().Pictures = {{"Arrow", {200, 50}}, {"A", {100, 50}}, {"B", {150, 50}}, {"pic", {10, 8}}};
    }
    // A sprite at (10, 20) with the animation text.
    TZelMoving& Sprite(const std::string& Text) {
        TZelMoving& m = *host_.Add<TZelMoving>("M" + std::to_string(count_++), "TZelMoving");
        m.SetLeft(10);
        m.SetTop(20);
        m.SetPicture(Text);
        Graphic().TakeCalls();
        return m;
    }
    // What the sprite draws at tick count Tick.
    Lines DrawnAt(TZelMoving& M, std::uint32_t Tick) {
        host_.Tick = Tick;
        M.Tick();
        M.Draw("T");
        return Graphic().TakeCalls();
    }

    int count_ = 0;
};

TEST_F(Moving, EveryPublishedPropertyInOrderByLowerCaseName) {
    testing::ExpectPublishedTable(*host_.Add<TZelMoving>("M", "TZelMoving"),
                                  testing::InterfaceObjectRows("M"));

    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("F");
    rows.insert(rows.end(), {{"FigureType", "FRECTANGLE", "fRectangle"},
                             {"LineColor", "16711680", ""},
                             {"LineAlpha", "90", ""},
                             {"Fill", "true", "True"}});
    TZelFigure& figure = *host_.Add<TZelFigure>("F", "TZelFigure");
    EXPECT_EQ(figure.LineAlpha, 255);
    testing::ExpectPublishedTable(figure, rows);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(Moving, OneSequenceCutsItsPictureAndFollowsTheTickCount) {
    TZelMoving& m = Sprite("Arrow:1:4:4:0:100:0;");
    ASSERT_EQ(m.Sequences.size(), 1u);
    const TMovingPic& s = m.Sequences[0];
    EXPECT_EQ(s.EndTime, 400);
    EXPECT_EQ(s.Rects, (TRects{{0, 0, 49, 49}, {50, 0, 99, 49}, {100, 0, 149, 49}, {150, 0, 199, 49}}));
    // 1234 mod 400 = 34: frame 0; 1350 mod 400 = 150: frame 1.
    EXPECT_EQ(DrawnAt(m, 1234), Lines{"Draw Arrow 10,20 on 'T' alpha 255 src 0,0,49,49"});
    EXPECT_EQ(DrawnAt(m, 1350), Lines{"Draw Arrow 10,20 on 'T' alpha 255 src 50,0,99,49"});
    EXPECT_EQ(m.Current.Name, "Arrow");
    EXPECT_TRUE(m.Invalidated);
}

TEST_F(Moving, TheSequenceIsChosenByItsWindowWithinThePeriod) {
    TZelMoving& m = Sprite("A:1:2:2:0:100:0;B:1:3:3:0:100:0;");
    ASSERT_EQ(m.Sequences.size(), 2u);
    EXPECT_EQ(m.Sequences[0].EndTime, 200);
    EXPECT_EQ(m.Sequences[1].EndTime, 500);
    EXPECT_EQ(m.GetPicturesList(), "A\r\nB");
    // t = 250: B, frame (250 mod 300) div 100 = 2.
    EXPECT_EQ(DrawnAt(m, 1000250), Lines{"Draw B 10,20 on 'T' alpha 255 src 100,0,149,49"});
    EXPECT_EQ(DrawnAt(m, 1000150), Lines{"Draw A 10,20 on 'T' alpha 255 src 50,0,99,49"});
    // Within a window with extra time the frames run on from t itself: t = 430 in A's window of
    // 400 + 100 shows frame (430 mod 200) div 100 = 0.
    TZelMoving& extra = Sprite("A:1:2:2:0:200:100;");
    EXPECT_EQ(DrawnAt(extra, 430), Lines{"Draw A 10,20 on 'T' alpha 255 src 0,0,49,49"});
}

TEST_F(Moving, StillPicturesAndTheStartFrame) {
    struct Case {
        const char* Text;
        std::int32_t StartFrame;
        Lines Drawn;
    };
    const Case cases[] = {
        // A StartFrame of 9 of 4 frames becomes 3; with no frame time the last sequence's
        // StartFrame is shown.
        {"Arrow:1:4:4:9:0:0;", 3, {"Draw Arrow 10,20 on 'T' alpha 255 src 150,0,199,49"}},
        {"B:1:3:3:1:0:0;Arrow:1:4:4:2:0:0;", 2, {"Draw Arrow 10,20 on 'T' alpha 255 src 100,0,149,49"}},
        // Fields left out at the end are 0.
        {"Arrow:1:4:4;", 0, {"Draw Arrow 10,20 on 'T' alpha 255 src 0,0,49,49"}},
        // A negative StartFrame stays and draws nothing.
        {"Arrow:1:4:4:-2:0:0;", -2, {}},
    };
    for (const Case& c : cases) {
        TZelMoving& m = Sprite(c.Text);
        EXPECT_EQ(m.Sequences.back().StartFrame, c.StartFrame) << c.Text;
        EXPECT_EQ(DrawnAt(m, 1234), c.Drawn) << c.Text;
    }
}

TEST_F(Moving, TextsWithoutUsableFramesDrawNothing) {
    const char* texts[] = {
        "Arrow:0:4:4:0:100:0;",
        "Arrow:1:0:4:0:100:0;",
        "Arrow:1:4:0:0:100:0;",
        "Arrow:-1:4:4:0:100:0;",
        "Arrow:1:-4:4:0:100:0;",
        "Arrow:1:4:-4:0:100:0;",
        "Missing:1:4:4:0:100:0;",
        "Arrow:1:400:4:0:100:0;",  // cells narrower than a pixel
        "Arrow:1:4:4:0:-100:0;",   // a negative period
        "",
        "Arrow",
    };
    for (const char* text : texts) {
        TZelMoving& m = Sprite(text);
        for (const std::uint32_t tick : {0u, 1234u, 4294967295u})
            EXPECT_EQ(DrawnAt(m, tick), Lines{}) << text << " at " << tick;
    }
    // Frames beyond the grid's cells draw nothing; those within it draw.
    TZelMoving& m = Sprite("Arrow:1:4:6:0:100:0;");
    EXPECT_EQ(m.Sequences[0].Rects.size(), 4u);
    EXPECT_EQ(DrawnAt(m, 450), Lines{});
    EXPECT_EQ(DrawnAt(m, 350), Lines{"Draw Arrow 10,20 on 'T' alpha 255 src 150,0,199,49"});
}

TEST_F(Moving, ANumberThatIsNotOneFailsTheWriteAndLeavesNoSequences) {
    TZelMoving& m = Sprite("Arrow:1:4:4:0:100:0;");
    EXPECT_FALSE(host_.SetObjectProperty(m.Name(), "Picture", "Arrow:1:x:4:0:100:0;"));
    EXPECT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(m.Picture, "Arrow:1:x:4:0:100:0;");
    EXPECT_TRUE(m.Sequences.empty());
    EXPECT_EQ(DrawnAt(m, 1234), Lines{});
    // Realigning the widget reads the text again without passing the failure on.
    EXPECT_NO_THROW(m.Realign());
    // A last sequence without its ";" keeps what was read before the text ends.
    TZelMoving& open = Sprite("Arrow:1:4:4:0:100");
    ASSERT_EQ(open.Sequences.size(), 1u);
    EXPECT_EQ(open.Sequences[0].Frames, 4);
    EXPECT_EQ(open.Sequences[0].FrameMs, 0);
}

TEST_F(Moving, SizeAndPictureOffsetFollowOneCellOfTheFirstSequence) {
    TZelMoving& m = *host_.Add<TZelMoving>("Auto", "TZelMoving");
    m.SetAutoSize(asPicture);
    m.SetPicture("Arrow:1:4:4:0:100:0;B:1:1:1:0:100:0;");
    EXPECT_EQ(m.Width, 50);
    EXPECT_EQ(m.Height, 50);

    TZelMoving& c = *host_.Add<TZelMoving>("Centred", "TZelMoving");
    c.SetWidth(101);
    c.SetHeight(80);
    c.SetPictureHAlign(phaCenter);
    c.SetPictureVAlign(pvaBottom);
    c.SetPictureShiftLeft(7);
    c.SetPicture("Arrow:1:4:4:0:100:0;");
    // 101 div 2 - 50 div 2 = 25; 80 - 50 = 30; the shifts do not apply.
    EXPECT_EQ(c.PictureOffsetX, 25);
    EXPECT_EQ(c.PictureOffsetY, 30);
    c.SetPictureHAlign(phaRight);
    EXPECT_EQ(c.PictureOffsetX, 51);
}

TEST_F(Moving, TheFormTicksItsSpritesWithTheHostsTickCount) {
    TZelForm& form = *host_.Add<TZelForm>("W", "TZelForm");
    TZelMoving& m = *host_.Add<TZelMoving>("S", "TZelMoving", "W");
    host_.Link();
    m.SetPicture("Arrow:1:4:4:0:100:0;");
    host_.Tick = 1350;
    // The frame time handed to the form is not what the sprite follows.
    form.UpdateChildren(1234);
    EXPECT_EQ(m.CurrentFrame, 1);
}

TEST_F(Moving, FiguresDrawTheirLineOrRectangleOverThePicture) {
    struct Case {
        TFigureType Type;
        bool Fill;
        std::string Figure;
    };
    const Case cases[] = {
        {fLine, false, "Line 10,20-39,59 on 'T' color 255 alpha 90"},
        {fLine, true, "Line 10,20-39,59 on 'T' color 255 alpha 90"},
        {fRectangle, false, "FrameRect 10,20,39,59 on 'T' color 255 alpha 90"},
        {fRectangle, true, "FillRect 10,20,39,59 on 'T' color 255 alpha 90"},
    };
    for (const Case& c : cases) {
        TZelFigure& f = *host_.Add<TZelFigure>("F", "TZelFigure");
        f.SetLeft(10);
        f.SetTop(20);
        f.SetWidth(30);
        f.SetHeight(40);
        f.SetPicture("pic");
        f.FigureType = c.Type;
        f.Fill = c.Fill;
        f.LineColor = 255;
        f.LineAlpha = 90;
        TZelFigure& copy = *host_.Add<TZelFigure>("G", "TZelFigure");
        copy.Assign(&f);
        Graphic().TakeCalls();
        copy.Draw("T");
        EXPECT_EQ(Graphic().TakeCalls(), (Lines{"Draw pic 10,20 on 'T' alpha 255", c.Figure}));
        host_.Clear();
    }
}

}  // namespace
}  // namespace zel
