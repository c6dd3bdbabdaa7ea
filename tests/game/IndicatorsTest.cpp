/*
 * Checks what the in-game indicators put on screen: the day's clock, the coupon stack, the package
 * and VIP heart rows, timed pictures and the moving strip of title clothes. A test sets fields of
 * a fake shop, calls a draw function with shop.Play(), then reads the recorder's pictures or the
 * host's widget properties and effects. The fixtures share one base, which sets both host clocks
 * to kNow and makes the recorder the painter. Timed pictures and the strip follow the host's frame
 * tick, and the strip has to be generated before it is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/Indicators.h"
#include "tests/game/PictureRecorder.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

using testing::TDrawnPicture;
using testing::TPictureRecorder;
using testing::TShopFixture;

constexpr TTick kNow = 200000;
const std::string kClock = "WGame_TFStandart_LClock";

class Indicators : public ::testing::Test {
protected:
    // LevelTime is in seconds while TimeLeft is in milliseconds: with 100 here, a TimeLeft of
    // 50000 is half the day.
    Indicators() {
        shop.Host.Frame = shop.Host.System = kNow;
        shop.Host.Painter = &drawn;
        shop.Game.Run.Level.LevelTime = 100;
        // The starting picture is what the clock must still show in the tests where a draw leaves
        // it alone.
        shop.Host.WidgetProperties[kClock]["Picture"] = "Clock1.png";
    }
    // Members are destroyed in reverse order, so the recorder goes before the shop. Clearing the
    // painter first keeps the host from holding a dangling pointer while the shop is torn down.
    ~Indicators() override { shop.Host.Painter = nullptr; }
    std::string ClockPicture() { return shop.Host.WidgetProperties[kClock]["Picture"]; }

    TShopFixture shop;
    TPictureRecorder drawn;
};

// The ends of the range are held too: nothing elapsed gives 0 but shows picture 1, and 30 s past
// the end gives 130 / 8.3 = 15.7 but shows picture 12.
TEST_F(Indicators, TheClockMovesOnePicturePerStepOfTheDayAndShowsTheLastOnlyWhenClosed) {
    struct Case {
        std::int32_t TimeLeft;
        std::uint8_t Closed;
        const char* Picture;
    };
    // 100 s a day: 50 % elapsed is 50 / 8.3 = 6.02; 96 % is 11.57, rounded 12, held at 11 while open.
    for (const Case c :
         {Case{100000, 0, "Clock1.png"}, Case{50000, 0, "Clock6.png"}, Case{4000, 0, "Clock11.png"},
          Case{4000, 1, "Clock12.png"}, Case{-30000, 1, "Clock12.png"}}) {
        shop.Game.Timers.TimeLeft = c.TimeLeft;
        shop.Game.Timers.ShopClosed = c.Closed;
        // Replacing the whole property map also drops the two mouse pictures of the case before,
        // so all three values checked below must come from this draw.
        shop.Host.WidgetProperties[kClock] = {{"Picture", "Clock0.png"}};
        DrawProgress(shop.Play());
        EXPECT_EQ(ClockPicture(), c.Picture) << c.TimeLeft;
        EXPECT_EQ(shop.Host.WidgetProperties[kClock]["MouseOverPicture"], c.Picture) << c.TimeLeft;
        EXPECT_EQ(shop.Host.WidgetProperties[kClock]["MouseDownPicture"], c.Picture) << c.TimeLeft;
    }
    EXPECT_TRUE(drawn.Pictures.empty());
}

// The first draw takes the clock from picture 1 to 6. The call log is emptied after it, so the
// search for " = " sees the second draw alone, which has the same picture to show.
TEST_F(Indicators, TheClockIsSetOnlyWhenItsPictureChanges) {
    shop.Game.Timers.TimeLeft = 50000;
    DrawProgress(shop.Play());
    shop.Host.Calls.clear();
    DrawProgress(shop.Play());
    for (const std::string& line : shop.Host.Calls) EXPECT_EQ(line.find(" = "), std::string::npos) << line;
}

// Half the day is left, so a clock that did move would show Clock6.png. Each condition is undone
// or replaced before the next one, so that an untouched clock has a single new reason.
TEST_F(Indicators, TheClockStaysWithoutADayLengthInAMiniGameAndInUltimateMode) {
    shop.Game.Timers.TimeLeft = 50000;
    const auto untouched = [&](const char* What) {
        DrawProgress(shop.Play());
        EXPECT_EQ(ClockPicture(), "Clock1.png") << What;
    };
    shop.Game.Run.Level.LevelTime = 0;
    untouched("no day length");
    shop.Game.Run.Level.LevelTime = 100;
    shop.Game.Shell.GameState = TGameState::MiniGame;
    untouched("mini-game");
    shop.Game.Shell.GameState = TGameState::MenuBonus;
    untouched("bonus menu");
    shop.Game.Shell.GameState = TGameState::Menu;
    shop.Game.Shell.PrevGameState = TGameState::MiniGame;
    untouched("menu over a mini-game");
    shop.Game.Shell.PrevGameState = TGameState::GamePlay;
    shop.Game.Progress.UltimateMode = 1;
    untouched("ultimate");
}

// The coupon stack at (500, 400)-(600, 440) with 3 coupons in hand; a customer in the shop below
// its heart cap; the game window on top.
class Coupons : public Indicators {
protected:
    // These values together let the top coupon light up and the hint appear; the tests below take
    // away one of them at a time. The mouse at (560, 420) is inside the coupon area.
    Coupons() {
        shop.Game.Day.CouponArea = TRect{500, 400, 600, 440};
        shop.Game.Progress.Player.Discount = 3;
        tPerson customer;
        customer.Graph = 1;
        customer.TypeIndex = 0;
        customer.Hearts = 1;
        shop.Game.People.Persons = {customer};
        shop.Host.Modal = {"WGame"};
        shop.Host.EffectLists["Coins"];
        shop.Host.Mouse = {560, 420};
    }
    // The recorder is emptied first, so the picture counts and indexes in the tests belong to one
    // draw.
    void Draw() {
        drawn.Pictures.clear();
        DrawDiscount(shop.Play(), "MemorySurface");
    }
    void Flying(TTick Start) { AddInstance("efDiscountAdd.xml0", Start); }
    void AddInstance(const std::string& Name, TTick Start) {
        testing::TFakeEffect effect;
        effect.Name = effect.Template = Name;
        effect.Start = Start;
        shop.Host.EffectLists["Coins"].push_back(effect);
    }
};

// Three coupons in hand less the one in flight, launched 1000 ms ago, leaves two. Each next coupon
// lies 20 pixels right and 2 down: (502, 402), then (522, 404).
TEST_F(Coupons, ACouponInFlightIsNotInTheStackAndNoneIsLit) {
    Flying(kNow - 1000);
    Draw();
    ASSERT_EQ(drawn.Pictures.size(), 2u);
    EXPECT_EQ(drawn.Pictures[0].Picture, "Shop_Discount5%Stock.png");
    EXPECT_EQ(drawn.Pictures[0].At, (TPoint{502, 402}));
    EXPECT_EQ(drawn.Pictures[1].At, (TPoint{522, 404}));
    EXPECT_EQ(drawn.Pictures[0].Strength, 0);
    EXPECT_EQ(drawn.Pictures[1].Strength, 0);
    // The hint is shown: two coupons are in the stack for the needy customer.
    ASSERT_NE(shop.Host.FindEffect("Coins", "efDiscountHint.xml"), nullptr);
    EXPECT_EQ(shop.Host.FindEffect("Coins", "efDiscountHint.xml")->At, (TPoint{580, 451}));
    EXPECT_EQ(shop.Host.FindEffect("Coins", "efDiscountHint.xml")->Start, kNow + 100);
}

// An effect 1501 ms old no longer holds its coupon back, though it is still in the list. The third
// coupon is then at 502 + 2 x 20 = 542 and 402 + 2 x 2 = 406, and it alone is checked as lit.
TEST_F(Coupons, OnceLandedTheTopCouponIsLitUnderTheMouse) {
    Flying(kNow - 1501);
    Draw();
    ASSERT_EQ(drawn.Pictures.size(), 3u);
    EXPECT_EQ(drawn.Pictures[2].At, (TPoint{542, 406}));
    EXPECT_EQ(drawn.Pictures[0].Strength, 0);
    EXPECT_EQ(drawn.Pictures[2].Strength, 100);
    EXPECT_EQ(shop.Host.CursorPicture, "CursorMove.png");
}

TEST_F(Coupons, EveryoneAtTheCapGivesNoHintAndNoLight) {
    // A hint is already running, so the draw has to remove it and not merely refrain from starting
    // one.
    AddInstance("efDiscountHint.xml", kNow - 5000);
    shop.Game.People.Persons[0].Hearts = kHeartCapWithPatience;
    Draw();
    EXPECT_EQ(shop.Host.FindEffect("Coins", "efDiscountHint.xml"), nullptr);
    ASSERT_EQ(drawn.Pictures.size(), 3u);
    for (const TDrawnPicture& coupon : drawn.Pictures) EXPECT_EQ(coupon.Strength, 0);
    EXPECT_EQ(shop.Host.CursorPicture, "");
}

// The needy customer and the mouse over the stack are still in place, so the tutorial step is what
// keeps the light and the move cursor away.
TEST_F(Coupons, AtTheTutorialsCouponStepsTheStackIsNeverLit) {
    for (const std::int32_t step : {203, 204}) {
        shop.Game.Tutorial.TutorialStep = step;
        Draw();
        ASSERT_EQ(drawn.Pictures.size(), 3u);
        EXPECT_EQ(drawn.Pictures[2].Strength, 0) << step;
        EXPECT_EQ(shop.Host.CursorPicture, "") << step;
    }
}

TEST_F(Coupons, NothingWithoutTheGameWindow) {
    shop.Host.Modal.clear();
    Draw();
    EXPECT_TRUE(drawn.Pictures.empty());
}

// The shaded packages are the last ones in the row: 5 - 2 = 3 plain, then 2 shadows. The fifth
// stands at 285 + 4 x 28 = 397.
TEST_F(Indicators, FivePackagesTwoShadedStand28PixelsApart) {
    TGameProgress& progress = shop.Game.Progress;
    progress.PaketPanel = TRect{285, 570, 565, 580};
    progress.PaketStep = 28;
    progress.PaketCount = 5;
    progress.PaketsShaded = 2;
    DrawPakets(shop.Play(), "MemorySurface");
    ASSERT_EQ(drawn.Pictures.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(drawn.Pictures[i].Picture, i < 3 ? "Paket.png" : "PaketShadow.png") << i;
        // The row's middle (575) less half a heart's height.
        EXPECT_EQ(drawn.Pictures[i].At, (TPoint{285 + static_cast<std::int32_t>(i) * 28, 563})) << i;
    }
}

// Five hearts take six pictures: two full, the current third one as an empty heart with part of a
// full one over it, then two empty. Empty hearts sit one pixel further right and down than full
// ones, hence 331 and 297 beside 330 and 296.
TEST_F(Indicators, TheVipHeadsHeartsFillTheCurrentOneFromBelow) {
    TGameProgress& progress = shop.Game.Progress;
    progress.VipHearts = 3;
    progress.VipPatience = 5;
    TVipQueueItem head;
    head.Pos = {300, 200};
    head.Size = {80, 120};
    head.Arrival = kNow - 1;
    progress.VipQueue = {head};
    DrawPakets(shop.Play(), "MemorySurface");
    // x1 = 300 + 40 - 30 = 310, ten apart; y0 = 200 + 120 - 24 = 296.
    ASSERT_EQ(drawn.Pictures.size(), 6u);
    EXPECT_EQ(drawn.Pictures[0].Picture, "HeartFull.png");
    EXPECT_EQ(drawn.Pictures[0].At, (TPoint{310, 296}));
    EXPECT_EQ(drawn.Pictures[1].At, (TPoint{320, 296}));
    EXPECT_EQ(drawn.Pictures[2].Picture, "HeartEmpty.png");
    EXPECT_EQ(drawn.Pictures[2].At, (TPoint{331, 297}));
    EXPECT_EQ(drawn.Pictures[3].Picture, "HeartFull.png");
    EXPECT_EQ(drawn.Pictures[3].At, (TPoint{330, 308}));
    ASSERT_TRUE(drawn.Pictures[3].Part);
    // The lower half of the 24-pixel heart is cut out, and it is drawn 12 pixels lower (296 + 12 =
    // 308) so that it covers the same half of the empty heart.
    EXPECT_EQ(drawn.Pictures[3].Rect, (TRect{0, 12, 24, 24}));
    EXPECT_EQ(drawn.Pictures[4].At, (TPoint{341, 297}));
    EXPECT_EQ(drawn.Pictures[5].At, (TPoint{351, 297}));
    EXPECT_EQ(drawn.Pictures[5].Picture, "HeartEmpty.png");
}

// An arrival at the current tick does not count yet, while one a millisecond earlier does in the
// test above. VipHearts is set so that a lack of hearts is not the reason for the empty result.
TEST_F(Indicators, AVipWhoHasNotArrivedShowsNoHearts) {
    TVipQueueItem head;
    head.Arrival = kNow;
    shop.Game.Progress.VipQueue = {head};
    shop.Game.Progress.VipHearts = 2;
    DrawPakets(shop.Play(), "MemorySurface");
    EXPECT_TRUE(drawn.Pictures.empty());
}

TEST_F(Indicators, ATimedPictureShowsFromItsFromTickUpToBeforeItsToTick) {
    TAddPicture picture;
    picture.Picture = "Star.png";
    picture.Pos = {40, 50};
    picture.From = 1000;
    picture.To = 2000;
    shop.Game.Progress.AddPictures = {picture};
    std::vector<bool> shown;
    for (const TTick now : {999, 1000, 1999, 2000}) {
        shop.Host.Frame = now;
        drawn.Pictures.clear();
        DrawAddPicture(shop.Play(), "MemorySurface");
        shown.push_back(!drawn.Pictures.empty());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
}

// The strip's pieces as the content has them: piece n is (40 + 4n) x (60 + 3n).
class TitleStrip : public Indicators {
protected:
    // The sizes must be known before GenerateTitleEff runs, because it lays out the strip from
    // them. Pictures are numbered from 1 but the pieces from 0: TitleClothes[i] shows picture i +
    // 1.
    TitleStrip() {
        for (std::int32_t n = 1; n <= 10; ++n)
            shop.Host.PictureFiles["TitleClothes_" + std::to_string(n) + ".png"] =
                TSize{40 + 4 * n, 60 + 3 * n};
    }
    std::vector<std::int32_t> Xs() const {
        std::vector<std::int32_t> xs;
        for (const TTitleClothes& piece : shop.Game.Shell.TitleClothes) xs.push_back(piece.X);
        return xs;
    }
    // Moves the frame tick only and does not clear the recorder, so a test that draws twice clears
    // it itself.
    void DrawAt(TTick Now) {
        shop.Host.Frame = Now;
        DrawTitleClothes(shop.Play(), "MemorySurface");
    }
};

// Each piece is followed by a gap of 10: the first is 44 wide, so the second starts at 54. The
// widths add up to 620, and ten gaps, one of them after the last piece, make 720. Y is the box
// height of 100 less the piece's height.
TEST_F(TitleStrip, ThePiecesLieSideBySideOnTheBoxsBottomEdge) {
    GenerateTitleEff(shop.Play());
    const TGameShell& shell = shop.Game.Shell;
    EXPECT_EQ(Xs(), (std::vector<std::int32_t>{0, 54, 112, 174, 240, 310, 384, 462, 544, 630}));
    EXPECT_EQ(shell.TitleStripLength, 720);
    EXPECT_EQ(shell.TitleClothes[0].Y, 100 - 63);
    EXPECT_EQ(shell.TitleClothes[9].Y, 100 - 90);
    EXPECT_EQ(shell.TitleClothes[4].Picture, "TitleClothes_5.png");
    // The bonus item is checked by its range and not by a value; it counts from 1 like the picture
    // numbers.
    EXPECT_GE(shell.TitleBonusItem, 1);
    EXPECT_LE(shell.TitleBonusItem, 10);
    EXPECT_EQ(shell.TitleStripTick, kNow);
    EXPECT_EQ(shop.Game.Choice.CarouselStart, kNow);
    for (std::int32_t n = 1; n <= 10; ++n)
        EXPECT_NE(
            std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(),
                      "Surface Idia_" + std::to_string(n) + ".png load Idia_" + std::to_string(n) + ".png"),
            shop.Host.Calls.end())
            << n;
}

// Piece 0 at x = 0 has alpha 0 and is still drawn, so it counts among the six. The box starts at
// (180, 500) on the screen and is 370 wide, which leaves 370 - 310 = 60 pixels for piece 5 and its
// gap.
TEST_F(TitleStrip, TheFirstDrawFadesTheLeftPieceOverPieceNinesRoomAndTheEnteringOne) {
    GenerateTitleEff(shop.Play());
    DrawAt(kNow);
    const std::vector<TTitleClothes>& pieces = shop.Game.Shell.TitleClothes;
    EXPECT_EQ(pieces[0].Alpha, 0);
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(pieces[i].Alpha, 255) << i;
    // Piece 5 at 310, 64 wide: round(60 x 255 / 74) = round(206.76).
    EXPECT_EQ(pieces[5].Alpha, 207);
    ASSERT_EQ(drawn.Pictures.size(), 6u);
    EXPECT_EQ(drawn.Pictures[5].Picture, "TitleClothes_6.png");
    EXPECT_EQ(drawn.Pictures[5].At, (TPoint{310 + 180, 500 + 100 - 78}));
    EXPECT_EQ(drawn.Pictures[5].Alpha, 207);
}

TEST_F(TitleStrip, TheStripMovesAPixelPerWhole30MsAndDropsTheRest) {
    GenerateTitleEff(shop.Play());
    // A draw without a whole step must leave the strip's tick alone. If it took over the new time,
    // the next draw would see 16 ms instead of 45 and not move.
    DrawAt(kNow + 29);
    EXPECT_EQ(Xs()[1], 54);
    DrawAt(kNow + 45);  // one step; the 15 ms beyond it are dropped
    EXPECT_EQ(Xs()[1], 53);
    EXPECT_EQ(Xs()[0], 719);  // piece 0 wrapped to the strip's right end
    DrawAt(kNow + 74);
    EXPECT_EQ(Xs()[1], 53);
    DrawAt(kNow + 75);
    EXPECT_EQ(Xs()[1], 52);
    DrawAt(kNow + 75 + 1600);
    EXPECT_EQ(Xs()[1], 52 - 53 + 720);  // 53 steps: piece 1 wrapped too
}

// After one step piece 0 is at 719, far right of the box. Its alpha is still the 255 it was
// generated with, since this is the first draw and the piece is outside it.
TEST_F(TitleStrip, AWrappedPieceBeyondTheBoxIsNotDrawnAndKeepsItsAlpha) {
    GenerateTitleEff(shop.Play());
    DrawAt(kNow + 30);
    for (const TDrawnPicture& piece : drawn.Pictures) EXPECT_NE(piece.Picture, "TitleClothes_1.png");
    EXPECT_EQ(shop.Game.Shell.TitleClothes[0].Alpha, 255);
    // Piece 1 is the leftmost now and fades over piece 0's room: round(53 x 255 / 54).
    EXPECT_EQ(shop.Game.Shell.TitleClothes[1].Alpha, 250);
}

TEST_F(TitleStrip, AnOpaquePieceUnderTheMouseIsLitWhileTheBonusWaits) {
    GenerateTitleEff(shop.Play());
    shop.Host.Mouse = {180 + 54, 500 + 100 - 66};  // piece 1's top-left corner
    DrawAt(kNow);
    ASSERT_GE(drawn.Pictures.size(), 2u);
    EXPECT_EQ(drawn.Pictures[1].Strength, 0);
    // The same tick is drawn again, so the strip has not moved and the waiting bonus is the one
    // difference between the two draws.
    shop.Game.Shell.TitleBonusReady = 1;
    drawn.Pictures.clear();
    DrawAt(kNow);
    EXPECT_EQ(drawn.Pictures[1].Strength, 150);
    // Piece 0 under the mouse is faded out: not lit.
    shop.Host.Mouse = {181, 560};
    drawn.Pictures.clear();
    DrawAt(kNow);
    EXPECT_EQ(drawn.Pictures[0].Strength, 0);
}

// The hidden piece is inside the box, so five of the usual six pictures remain.
TEST_F(TitleStrip, AHiddenPieceIsNotDrawn) {
    GenerateTitleEff(shop.Play());
    shop.Game.Shell.TitleClothes[2].Visible = 0;
    DrawAt(kNow);
    for (const TDrawnPicture& piece : drawn.Pictures) EXPECT_NE(piece.Picture, "TitleClothes_3.png");
    EXPECT_EQ(drawn.Pictures.size(), 5u);
}

// The gap stays even without a width: the next piece starts at 174 + 0 + 10 = 184, and the strip
// is shorter by the 56 pixels of the lost picture alone.
TEST_F(TitleStrip, AMissingPictureMakesItsPieceNoWidth) {
    shop.Host.PictureFiles.erase("TitleClothes_4.png");
    GenerateTitleEff(shop.Play());
    EXPECT_EQ(shop.Game.Shell.TitleClothes[3].Width, 0);
    EXPECT_EQ(Xs()[4], 174 + 10);
    EXPECT_EQ(shop.Game.Shell.TitleStripLength, 720 - 56);
}

}  // namespace
}  // namespace zel
