/*
 * Drives the engine's drawing operations through the IZelGraphic interface and reads the results
 * back as pixels, sizes and log lines. The fixture takes the interface from the engine, makes a
 * black 40 x 40 target and a red 20 x 20 picture, and empties the log. A test then draws, Lit
 * lists the target's non-black points and Bounds reduces them to a rectangle, so positions and
 * edge rules show without comparing whole images. Take hands over the lines logged since its last
 * call, so an empty result means that the calls before it were silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ZelGraphic.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/render/EffectEngineFixture.h"

namespace zel {
namespace {

using testing::FlatPng;
using testing::OneParticleSystem;
using testing::PathEffect;
using testing::TRGB;
using Lines = std::vector<std::string>;

const TRGB kBlack{0, 0, 0};
const TRGB kRed{255, 0, 0};

class GraphicTest : public testing::EffectEngineTest {
protected:
    void SetUp() override {
        // The same object as engine_->Methods, so a DefaultTarget set there also steers calls made
        // through graphic_.
        graphic_ = engine_->Methods;
        Make("MemorySurface", 40, 40, kBlack);
        Make("Pic", 20, 20, kRed, 255);
        // Drops the lines logged while setting up; otherwise the exact log comparisons in the
        // tests would fail.
        Take();
    }
    // The pixels of a surface that are not black.
    static std::vector<TPoint> Lit(const TZelSurface& s) {
        // Filled row by row, left to right: the last point is the rightmost one of the lowest lit
        // row, which the glyph test relies on.
        std::vector<TPoint> lit;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (PixelAt(s, x, y) != kBlack) lit.push_back({x, y});
        return lit;
    }
    // The smallest rectangle (Right and Bottom excluded) holding every lit pixel.
    static TRect Bounds(const std::vector<TPoint>& points) {
        // Starts inside out, so the first point replaces all four sides. Without points it comes
        // back unchanged as (1048576, 1048576, -1, -1), which matches no expected rectangle.
        TRect r{1 << 20, 1 << 20, -1, -1};
        for (const TPoint& p : points) {
            r.Left = std::min(r.Left, p.X);
            r.Top = std::min(r.Top, p.Y);
            // The + 1 turns the last lit column into an excluded edge: a lone pixel at x = 30
            // gives Left 30, Right 31.
            r.Right = std::max(r.Right, p.X + 1);
            r.Bottom = std::max(r.Bottom, p.Y + 1);
        }
        return r;
    }

    // Shared ownership: the interface outlives the engine here, which the last test depends on.
    IZelGraphicPtr graphic_;
};

TEST_F(GraphicTest, TheEngineMakesItsInterfaceWithTheDefaults) {
    const auto& methods = *engine_->Methods;
    EXPECT_EQ(methods.Engine, engine_.get());
    EXPECT_EQ(methods.DefaultTarget, "");
    EXPECT_FALSE(methods.UpdateFlag);
    EXPECT_EQ(methods.Mask, 16);
    // Begins at -1 so that a call that leaves the sizes untouched cannot pass.
    std::int32_t w = -1, h = -1;
    graphic_->GetScreenSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(GraphicTest, AnEmptyTargetIsTheDefaultTargetOnceItIsSet) {
    // DefaultTarget is still empty, so the empty name finds no surface; the gap between the commas
    // in the warning is that empty name.
    graphic_->Draw("Pic", 0, 0, "", 255, nullptr, 0, 0);
    EXPECT_EQ(Take(), Lines{"Warning! TZelSurfaceEngine.Draw(Pic,,...) - Dest Surface does not exists!"});
    EXPECT_TRUE(Lit(Get("MemorySurface")).empty());

    engine_->Methods->DefaultTarget = "MemorySurface";
    // Right and Bottom are excluded here: columns 2 to 4 and rows 2 to 3 make a 3 x 2 piece, which
    // at (10, 20) ends before (13, 22).
    const TRect part{2, 2, 5, 4};
    graphic_->Draw("Pic", 10, 20, "", 255, &part, 0, 0);
    EXPECT_EQ(Bounds(Lit(Get("MemorySurface"))), (TRect{10, 20, 13, 22}));
    // An empty picture name draws nothing and logs nothing.
    graphic_->Draw("", 0, 0, "", 255, nullptr, 0, 0);
    graphic_->DrawCorners("", 0, 0, 10, 10, "", 255, 0, 0);
    graphic_->DrawGlyphs("", std::vector<TRect>{{0, 0, 1, 1}}, std::vector<TPoint>{{0, 0}}, "", 0, 0, 255);
    EXPECT_TRUE(Take().empty());
    // Still the 3 * 2 pixels of the first successful draw.
    EXPECT_EQ(Lit(Get("MemorySurface")).size(), 6u);
}

TEST_F(GraphicTest, GlyphRectanglesIncludeTheirRightAndBottom) {
    // Three rectangles against two positions: the whole call draws nothing, not even the first two
    // pairs, which would be valid by themselves.
    const std::vector<TRect> three{{0, 0, 9, 11}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    const std::vector<TPoint> two{{0, 0}, {20, 20}};
    graphic_->DrawGlyphs("Pic", three, two, "MemorySurface", 0, 0, 255);
    graphic_->DrawGlyphs("Pic", {}, {}, "MemorySurface", 0, 0, 255);
    EXPECT_TRUE(Lit(Get("MemorySurface")).empty());

    // Unlike the part passed to Draw, these rectangles include their last column and row: 0 to 9
    // is 10 wide, 0 to 11 is 12 high, and (3, 3, 3, 3) is one pixel.
    graphic_->DrawGlyphs("Pic", std::vector<TRect>{{0, 0, 9, 11}, {3, 3, 3, 3}},
                         std::vector<TPoint>{{5, 6}, {30, 30}}, "MemorySurface", 0, 0, 255);
    const std::vector<TPoint> lit = Lit(Get("MemorySurface"));
    // A 10 x 12 piece at (5, 6) and a single pixel at (30, 30).
    EXPECT_EQ(lit.size(), 10u * 12u + 1u);
    // Leaves out the last point, the single pixel at row 30; the large piece ends at row 17 and so
    // comes wholly before it.
    EXPECT_EQ(Bounds({lit.begin(), lit.end() - 1}), (TRect{5, 6, 15, 18}));
    EXPECT_EQ(lit.back(), (TPoint{30, 30}));
    EXPECT_TRUE(Take().empty());
}

TEST_F(GraphicTest, RectanglesOutlinedOnTheirCornersOrFilledWithoutRightAndBottom) {
    // The outline lies on the coordinates given, so column 20 and row 20 are lit and the excluded
    // edges become 21. The filled form below stops at 19, giving 10 * 10 = 100 pixels.
    graphic_->DrawRect({10, 10, 20, 20}, false, "MemorySurface", 0xFFFFFF, 255);
    const std::vector<TPoint> outline = Lit(Get("MemorySurface"));
    EXPECT_EQ(Bounds(outline), (TRect{10, 10, 21, 21}));
    for (const TPoint& p : outline)
        EXPECT_TRUE(p.X == 10 || p.X == 20 || p.Y == 10 || p.Y == 20) << p.X << "," << p.Y;
    for (const TPoint corner : {TPoint{10, 10}, TPoint{20, 10}, TPoint{20, 20}, TPoint{10, 20}})
        EXPECT_NE(PixelAt(Get("MemorySurface"), corner.X, corner.Y), kBlack) << corner.X << "," << corner.Y;

    Make("Filled", 30, 30, kBlack);
    graphic_->DrawRect({10, 10, 20, 20}, true, "Filled", 0xFFFFFF, 255);
    const std::vector<TPoint> filled = Lit(Get("Filled"));
    EXPECT_EQ(filled.size(), 100u);
    EXPECT_EQ(Bounds(filled), (TRect{10, 10, 20, 20}));

    Make("Line", 30, 30, kBlack);
    // Both end points are lit: x from 3 to 12 in row 5 gives the bounds (3, 5, 13, 6).
    graphic_->DrawLine(3, 5, 12, 5, "Line", 0x0000FF, 255);
    EXPECT_EQ(Bounds(Lit(Get("Line"))), (TRect{3, 5, 13, 6}));
    // Colour values hold red in their lowest byte.
    const TRGB mid = PixelAt(Get("Line"), 8, 5);
    EXPECT_GT(mid[0], 0);
    EXPECT_EQ(mid[1], 0);
    EXPECT_EQ(mid[2], 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GraphicTest, SizesAndSurfacesWithoutLogLines) {
    std::int32_t w = -1, h = -1;
    graphic_->GetPictureSize("Pic", w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    // An unknown picture sets both sizes to 0, overwriting the 20 left by the call before, and
    // logs nothing.
    graphic_->GetPictureSize("None", w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    graphic_->CreateSurface("WForm_Surface", 4, 4, "WForm_Surface", 0, true, 0);
    // Creating under a name already in use leaves one record with the new size and without the
    // alpha plane of the first.
    graphic_->CreateSurface("WForm_Surface", 8, 2, "WForm_Surface", 0, false, 0);
    EXPECT_TRUE(Take().empty());
    int records = 0;
    for (const auto& s : engine_->Surfaces) records += s->Name == "WForm_Surface";
    EXPECT_EQ(records, 1);
    EXPECT_EQ(Get("WForm_Surface").Width, 8);
    EXPECT_EQ(Get("WForm_Surface").Height, 2);
    EXPECT_FALSE(Get("WForm_Surface").HasAlpha());
}

TEST_F(GraphicTest, APictureCarriesItsAlphaIntoTheTarget) {
    graphic_->CreateSurface("W_Surface", 6, 6, "W_Surface", 0, true, 0);
    // Sets the starting alpha to 0, so the non-zero values read below come from the picture.
    engine_->FillSurfaceByValue("W_Surface", 0);
    TZelSurface& pic = Make("Shape", 2, 2, {0, 200, 0}, 255);
    // Pixel (1, 1) of the picture, drawn at (3, 2), lands on (4, 3), where the alpha of 100 is
    // looked for.
    SetAlpha(pic, 1, 1, 100);
    graphic_->DrawPictureWithAlpha("Shape", "W_Surface", 3, 2, 255, 0, 0);
    const TZelSurface& w = Get("W_Surface");
    EXPECT_EQ(AlphaAt(w, 3, 2), 255);
    EXPECT_EQ(AlphaAt(w, 4, 3), 100);
    EXPECT_EQ(AlphaAt(w, 2, 2), 0);
    EXPECT_EQ(AlphaAt(w, 5, 4), 0);
    EXPECT_EQ(PixelAt(w, 3, 2), (TRGB{0, 200, 0}));
    EXPECT_EQ(Lit(w).size(), 4u);
    // Without an alpha plane on the target only the picture is drawn.
    Make("Flat", 4, 4, kBlack);
    graphic_->DrawPictureWithAlpha("Shape", "Flat", 0, 0, 255, 0, 0);
    EXPECT_EQ(PixelAt(Get("Flat"), 0, 0), (TRGB{0, 200, 0}));
    EXPECT_FALSE(Get("Flat").HasAlpha());
    EXPECT_TRUE(Take().empty());
}

TEST_F(GraphicTest, EffectsOfTheRegistry) {
    // The lifetime is in seconds: restarted at 1000, the effect is 250 ms old at 1250 and still
    // running, and UpdateEffect reports its end with true at 1500, 500 ms after the start.
    Register("efOpen.xml",
             PathEffect(OneParticleSystem("S", "%Picture;dot.png"), R"(Name="Open" Lifetime="0.5")"));
    // One pixel in size, so drawing the effect lights exactly one point, and that point is the
    // particle's position.
    Make("WForm_Surface", 1, 1, kRed, 255);
    engine_->Methods->DefaultTarget = "MemorySurface";

    // Updating an empty or unknown name returns false silently, and so do restarting and drawing
    // an empty one; the end of the test shows that restarting an unknown name does warn.
    EXPECT_FALSE(graphic_->UpdateEffect("", 100));
    EXPECT_FALSE(graphic_->UpdateEffect("efNone.xml", 100));
    graphic_->ReStartEffect("", 0);
    graphic_->DrawEffect("", 0, 0);
    EXPECT_TRUE(Take().empty());

    graphic_->ReStartEffect("efOpen.xml", 1000);
    // The value is passed with its %Picture; mark, while the system's Resource ends up as the bare
    // surface name.
    graphic_->SetResourceForEffect("efOpen.xml", "Picture", "%Picture;WForm_Surface");
    EXPECT_EQ(engine_->Effects[0]->GetSystem(0)->Resource, "WForm_Surface");
    EXPECT_FALSE(graphic_->UpdateEffect("efOpen.xml", 1250));
    graphic_->DrawEffect("efOpen.xml", 3, 4);
    // A quarter of the way along the path, offset by (3, 4).
    EXPECT_EQ(Lit(Get("MemorySurface")), (std::vector<TPoint>{{28, 4}}));
    EXPECT_TRUE(graphic_->UpdateEffect("efOpen.xml", 1500));
    EXPECT_TRUE(Take().empty());

    graphic_->SetResourceForEffect("efNone.xml", "Picture", "x");
    graphic_->ReStartEffect("efNone.xml", 0);
    EXPECT_EQ(Take(),
              (Lines{"Warning! TZelInterfaceMethods.SetResourceForEffect(efNone.xml,Picture,x) - Effect does "
                     "not exists!",
                     "Warning! TZelSurfaceEngine.ReStartEffect(efNone.xml,..) - Effect does not exists!"}));
}

TEST_F(GraphicTest, AfterTheEngineHasGoneEveryOperationDoesNothing) {
    Register("efOpen.xml", PathEffect(OneParticleSystem("S", "Pic")));
    engine_->Methods->DefaultTarget = "MemorySurface";
    // Destroys the engine while graphic_ still holds the interface. From here no surface can be
    // read, so the test goes by return values and by the log staying empty.
    engine_.reset();
    EXPECT_EQ(Take(), Lines{" TZelSurfaceEngine Destroyed!"});

    const TRect r{0, 0, 4, 4};
    graphic_->Draw("Pic", 0, 0, "", 255, &r, 0, 0);
    graphic_->DrawRect(r, true, "", 0, 255);
    graphic_->DrawRect(r, false, "", 0, 255);
    graphic_->DrawLine(0, 0, 5, 5, "", 0, 255);
    graphic_->DrawGlyphs("Pic", std::vector<TRect>{r}, std::vector<TPoint>{{0, 0}}, "", 0, 0, 255);
    std::int32_t w = -1, h = -1;
    // Sizes are set to 0 rather than left at -1, so a caller never reads stale numbers.
    graphic_->GetPictureSize("Pic", w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    graphic_->GetScreenSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(graphic_->UpdateEffect("efOpen.xml", 100));
    graphic_->ReStartEffect("efOpen.xml", 100);
    graphic_->DrawEffect("efOpen.xml", 0, 0);
    graphic_->DrawCorners("Pic", 0, 0, 10, 10, "", 255, 0, 0);
    graphic_->CreateSurface("X", 2, 2, "", 0, true, 0);
    graphic_->DrawPictureWithAlpha("Pic", "MemorySurface", 0, 0, 255, 0, 0);
    graphic_->SetResourceForEffect("efOpen.xml", "Picture", "x");
    EXPECT_TRUE(Take().empty());
    // The engine has given up its share, leaving the test as the single owner.
    EXPECT_EQ(graphic_.use_count(), 1);
}

}  // namespace
}  // namespace zel
