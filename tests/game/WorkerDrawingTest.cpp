// The queue marks, the workers and the bucket drawn onto a frame of the surface engine, checked by
// probed pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/play/GameWorkers.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FloorCanvas.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::kBlack;
using testing::kWhitePixel;
using testing::MakeZone;
using testing::TCapturedLogIn;
using testing::TFloorCanvas;
using testing::TPixel;
using testing::TShopFixture;

// Each number's mark its own colour.
constexpr std::array<TPixel, 5> kMarkColours{
    {{230, 30, 30}, {30, 200, 30}, {40, 40, 230}, {220, 200, 20}, {200, 40, 200}}};

// Zone indexes of the shop below.
constexpr std::int32_t kBooth = 1, kHats = 2, kDesk = 3, kPlace = 4, kBucket = 5, kMakeup = 6;

// The tiny shop with the desk as ID 15, a second cash-desk place, the bucket and a make-up
// station, drawn onto "MemorySurface" of a real surface engine with our own 24 x 24 marks.
struct TDrawingShop : TShopFixture {
    TDrawingShop() {
        tZonesArr& zones = Game.Scene.Zones;
        zones[kDesk].ID = 15;
        zones[kDesk].CheckPos = {60, 20};
        zones[kBooth].CheckPos = {45, 60};
        zones[kHats].CheckPos = {35, 40};
        zones.push_back(MakeZone(16, ztKassa, 3, 3, {600, 500}));
        zones.push_back(MakeZone(kVedroZoneID, ztVedro, 0, 0, {20, 300}));
        zones.push_back(MakeZone(5, ztMakeUp, 0, 2, {470, 60}));
        zones[kBucket].PictureSize = {40, 50};
        Game.Choice.Vedro = {kBucket, "i_vedro.png", 0, zones[kBucket].PosPicture, kVedroAtPlace};
        Game.Progress.Player.CurrentEpisod = 2;
        Game.Progress.Player.CurrentLevel = 1;
        for (std::size_t n = 0; n < kMarkColours.size(); ++n)
            canvas.Picture("Check" + std::to_string(n + 1) + ".png", 24, 24, kMarkColours[n]);
        canvas.Picture("Marwen.png", 40, 100, kWhitePixel);
        canvas.Picture("i_vedro.png", 40, 50, {90, 120, 180});
        canvas.Picture("Pers_shadow.png", 40, 16, kBlack, 0);
        Game.Catalogue.PersShadowSize = {40, 16};
        Host.Frame = Host.System = 500000;
    }

    TPixel Pixel(std::int32_t X, std::int32_t Y) const { return canvas.Probe(X, Y); }
    // The colour in the middle of a 24 x 24 mark whose corner is At.
    TPixel MarkAt(TPoint At) const { return Pixel(At.X + 12, At.Y + 12); }
    TPoint CheckPlace(std::int32_t Zone) const {
        const TZones& z = Game.Scene.Zones[static_cast<std::size_t>(Zone)];
        return {z.PosPicture.X + z.CheckPos.X, z.PosPicture.Y + z.CheckPos.Y};
    }
    void Queue(std::initializer_list<std::int32_t> Zones) {
        for (const std::int32_t zone : Zones) PushRellAction(Game.People.RellActions, {0, 0}, zone);
    }
    void Draw() { DrawRellActionList(Play(), "MemorySurface"); }
    // The person stands at X, Y with the white 40 x 100 picture.
    static void Dress(tPerson& Person, std::int32_t X, std::int32_t Y) {
        Person.X = X;
        Person.Y = Y;
        Person.Picture = "Marwen.png";
        Person.PictureWidth = 40;
        Person.PictureHeight = 100;
    }

    TFloorCanvas canvas{Host};
};

// Two consecutive bucket entries share one number: the marks are 1, 2, 2, 3 and no 4 is drawn.
TEST(WorkerDrawing, TwoBucketEntriesInARowShareANumber) {
    TDrawingShop shop;
    shop.Queue({kBooth, kBucket, kBucket, kHats});
    shop.Draw();
    EXPECT_EQ(shop.MarkAt(shop.CheckPlace(kBooth)), kMarkColours[0]);
    EXPECT_EQ(shop.MarkAt({20 + 40, 300 + 50 - 40}), kMarkColours[1]);
    EXPECT_EQ(shop.MarkAt(shop.CheckPlace(kHats)), kMarkColours[2]);
}

// A queue place's mark is the desk's (zone 15), or its own where no zone has ID 15.
TEST(WorkerDrawing, AQueuePlacesMarkStandsAtTheDesk) {
    for (const bool deskThere : {true, false}) {
        TDrawingShop shop;
        if (!deskThere) shop.Game.Scene.Zones[kDesk].ID = 14;
        shop.Queue({kPlace});
        shop.Draw();
        const TPoint desk = shop.CheckPlace(kDesk);
        const TPoint place = shop.CheckPlace(kPlace);
        EXPECT_EQ(shop.MarkAt(desk), deskThere ? kMarkColours[0] : kBlack) << deskThere;
        EXPECT_EQ(shop.MarkAt(place), deskThere ? kBlack : kMarkColours[0]) << deskThere;
    }
}

// A busy station's mark stands over the customer at it, and over the partner of a pair.
TEST(WorkerDrawing, ABusyStationsMarkStandsOverItsCustomerAndThePartner) {
    TDrawingShop shop;
    shop.Game.Scene.Zones[kBooth].Busy = 1;
    tPerson walker;
    walker.TargetZone = 2;
    walker.Walking = 1;
    walker.X = 700;
    walker.Y = 100;
    tPerson customer;
    customer.TargetZone = 2;
    customer.X = 200;
    customer.Y = 400;
    customer.PictogramDX = 3;
    customer.PictogramDY = -187;
    customer.Pair = 1;
    customer.Partner = 2;
    tPerson partner;
    partner.TargetZone = 2;
    partner.X = 300;
    partner.Y = 420;
    partner.PictogramDX = 5;
    partner.PictogramDY = -180;
    shop.Game.People.Persons = {walker, customer, partner};
    shop.Queue({kBooth});
    shop.Draw();
    EXPECT_EQ(shop.MarkAt({200 + 3 + 15, 400 - 187 + 13}), kMarkColours[0]);
    EXPECT_EQ(shop.MarkAt({300 + 5 + 15, 420 - 180 + 13}), kMarkColours[0]);
    EXPECT_EQ(shop.MarkAt(shop.CheckPlace(kBooth)), kBlack);
    EXPECT_EQ(shop.MarkAt({700 + 15, 100 + 13}), kBlack);
}

// Three numbers on screen earn cup 2 once a level; never in the ultimate mode, in the very first
// level, or with two numbers.
TEST(WorkerDrawing, ThreeMarksRaiseCupTwoOncePerLevel) {
    struct TRow {
        const char* What;
        bool Ultimate;
        std::int32_t Episode, Level;
        std::vector<std::int32_t> Queue;
        std::int32_t Cups;
    };
    const TRow rows[] = {
        {"three marks", false, 2, 1, {kBooth, kHats, kMakeup}, 1},
        {"three marks, one of them two bucket entries", false, 2, 1, {kBooth, kBucket, kBucket, kHats}, 1},
        {"two numbers for three entries", false, 2, 1, {kBooth, kBucket, kBucket}, 0},
        {"the ultimate mode", true, 2, 1, {kBooth, kHats, kMakeup}, 0},
        {"episode 1 level 0", false, 1, 0, {kBooth, kHats, kMakeup}, 0},
        {"episode 1 level 1", false, 1, 1, {kBooth, kHats, kMakeup}, 1},
    };
    for (const TRow& row : rows) {
        TDrawingShop shop;
        shop.Host.Tracing = true;
        shop.Game.Progress.UltimateMode = row.Ultimate;
        shop.Game.Progress.Player.CurrentEpisod = row.Episode;
        shop.Game.Progress.Player.CurrentLevel = row.Level;
        shop.Game.Progress.Player.Caps = TIntegers(9, 4);
        for (const std::int32_t zone : row.Queue) PushRellAction(shop.Game.People.RellActions, {0, 0}, zone);
        shop.Draw();
        shop.Draw();
        EXPECT_EQ(shop.Game.Progress.Player.Caps[2], 4 + row.Cups) << row.What;
        EXPECT_EQ(shop.Game.Progress.Player.Caps[1], 4) << row.What;
        const std::vector<std::string> cup{"trace 500000 day-ms=- cup index=2"};
        EXPECT_EQ(shop.Host.TraceLines, row.Cups ? cup : std::vector<std::string>{}) << row.What;
        if (row.Cups) {
            EXPECT_EQ(shop.Game.Floor.CupMarks[2], 1) << row.What;
        }
    }
}

// While the first ceiling light is off the heroine on the shop floor is drawn dark (black at 200
// of 255: a white picture becomes 255 - 200 = 55, within the blend's 8-bit steps).
TEST(WorkerDrawing, TheHeroineIsDarkOnTheShopFloorUntilTheFirstLight) {
    struct TRow {
        const char* What;
        std::int32_t Graph;
        std::uint8_t FirstLight;
        std::int32_t Episode, Level;
        bool Dark;
    };
    for (const TRow& row :
         {TRow{"shop floor, light off", 1, 0, 2, 1, true}, TRow{"shop floor, light on", 1, 1, 2, 1, false},
          TRow{"street, light off", 0, 0, 2, 1, false}, TRow{"episode 1 level 0", 1, 0, 1, 0, false}}) {
        TDrawingShop shop;
        shop.Game.Timers.LightsOn[0] = row.FirstLight;
        shop.Game.Progress.Player.CurrentEpisod = row.Episode;
        shop.Game.Progress.Player.CurrentLevel = row.Level;
        tPerson rell;
        rell.IsRell = 1;
        rell.Graph = row.Graph;
        TDrawingShop::Dress(rell, 400, 300);
        DrawRell(shop.Play(), "MemorySurface", rell);
        const TPixel body = shop.Pixel(400, 250);
        for (const int channel : {body.R, body.G, body.B}) {
            if (row.Dark)
                EXPECT_LE(std::abs(channel - 55), 2) << row.What;
            else
                EXPECT_EQ(channel, 255) << row.What;
        }
        // The picture's top-left is (X - width / 2, Y - height).
        EXPECT_EQ(shop.Pixel(379, 250), kBlack) << row.What;
        EXPECT_NE(shop.Pixel(380, 200), kBlack) << row.What;
        EXPECT_EQ(shop.Pixel(400, 199), kBlack) << row.What;
    }
}

// The bucket stands at its place, rides over the heroine who carries it, and a level without the
// bucket's zone draws none and writes nothing.
TEST(WorkerDrawing, TheBucketAtItsPlaceOverItsCarrierOrNowhere) {
    const TPixel bucket{90, 120, 180};
    {
        TDrawingShop shop;
        shop.Game.Progress.Player.Upgrades = {kVedroZoneID};
        DrawVedro(shop.Play(), "MemorySurface");
        EXPECT_EQ(shop.Pixel(40, 325), bucket);
        shop.Game.Choice.Vedro.State = kVedroWithRell;
        shop.Game.People.Rell.X = 400;
        shop.Game.People.Rell.Y = 400;
        shop.Game.People.Rell.PictureHeight = 100;
        DrawVedro(shop.Play(), "MemorySurface");
        EXPECT_EQ(shop.Game.Choice.Vedro.Pos, (TPoint{375, 250}));
        EXPECT_EQ(shop.Pixel(395, 275), bucket);
    }
    {
        TCapturedLogIn<TZelUIRuntime> log;
        TDrawingShop shop;
        shop.Game.Progress.Player.Upgrades = {kVedroZoneID};
        shop.Game.Choice.Vedro = {};
        DrawVedro(shop.Play(), "MemorySurface");
        EXPECT_EQ(shop.Pixel(12, 12), kBlack);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(log.Warnings().empty());
    }
    {
        TDrawingShop shop;  // not bought
        DrawVedro(shop.Play(), "MemorySurface");
        EXPECT_EQ(shop.Pixel(40, 325), kBlack);
    }
}

// In a demo the marks number the demo's queue on the demo's zones, one number an entry.
TEST(WorkerDrawing, TheDemoNumbersItsOwnQueue) {
    TDrawingShop shop;
    shop.Game.Demo.DemoZones = shop.Game.Scene.Zones;
    shop.Game.Demo.DemoZones[kBooth].PosPicture = {600, 100};
    shop.Game.Shell.GameState = TGameState::PlayDemo;
    shop.Game.People.DemoRellActions = {{0, 0, kBooth}, {0, 0, kBucket}, {0, 0, kBucket}};
    shop.Queue({kHats});
    shop.Draw();
    EXPECT_EQ(shop.MarkAt({600 + 45, 100 + 60}), kMarkColours[0]);
    const TZones& bucket = shop.Game.Demo.DemoZones[kBucket];
    EXPECT_EQ(shop.MarkAt({bucket.PosPicture.X + bucket.CheckPos.X, bucket.PosPicture.Y + bucket.CheckPos.Y}),
              kMarkColours[2]);
    EXPECT_EQ(shop.MarkAt(shop.CheckPlace(kHats)), kBlack);
}

// The cleaner leans 14 px left walking down and 15 px right walking up; none is drawn unhired.
TEST(WorkerDrawing, TheCleanerLeansAsSheWalks) {
    struct TRow {
        const char* What;
        std::uint8_t Walking;
        std::int32_t Direction, Shift;
    };
    for (const TRow& row : {TRow{"standing", 0, 3, 0}, TRow{"walking down", 1, 3, -14},
                            TRow{"walking up", 1, 4, 15}, TRow{"walking right", 1, 1, 0}}) {
        TDrawingShop shop;
        shop.Game.Timers.LightsOn[0] = 1;
        tPerson& cleaner = shop.Game.People.CharLady;
        cleaner.IsCharlady = 1;
        cleaner.Walking = row.Walking;
        cleaner.Direction = row.Direction;
        TDrawingShop::Dress(cleaner, 400, 300);
        DrawCharLady(shop.Play(), "MemorySurface");
        const std::int32_t left = 400 - 20 + row.Shift;
        EXPECT_EQ(shop.Pixel(left, 250), kWhitePixel) << row.What;
        EXPECT_EQ(shop.Pixel(left - 1, 250), kBlack) << row.What;
        EXPECT_EQ(shop.Pixel(left + 39, 250), kWhitePixel) << row.What;
        EXPECT_EQ(shop.Pixel(left + 40, 250), kBlack) << row.What;
    }
    TDrawingShop unhired;
    TDrawingShop::Dress(unhired.Game.People.CharLady, 400, 300);
    DrawCharLady(unhired.Play(), "MemorySurface");
    EXPECT_EQ(unhired.Pixel(400, 250), kBlack);
}

// A taken burger rides on trays over her head: the first tray's, and the second's 50 px lower
// when the first has items; an empty tray is not drawn.
TEST(WorkerDrawing, TakenBurgersRideOnTraysOverTheHeroine) {
    const TPixel tray{200, 150, 90};
    struct TRow {
        const char* What;
        bool First, Second;
    };
    for (const TRow& row : {TRow{"first tray", true, false}, TRow{"both trays", true, true},
                            TRow{"second tray only", false, true}}) {
        TDrawingShop shop;
        shop.canvas.Picture("b_podnos.png", 30, 10, tray);
        shop.Game.Timers.LightsOn[0] = 1;
        if (row.First) shop.Game.Choice.Trays[0].Items = {1, 2};
        if (row.Second) shop.Game.Choice.Trays[1].Items = {3};
        tPerson rell;
        rell.IsRell = 1;
        TDrawingShop::Dress(rell, 400, 400);
        rell.BurgerTaken = 1;
        DrawRell(shop.Play(), "MemorySurface", rell);
        // The first tray drawn stands at (X + width / 2, Y - height - 20).
        EXPECT_EQ(shop.Pixel(420 + 15, 280 + 5), tray) << row.What;
        EXPECT_EQ(shop.Pixel(420 + 15, 330 + 5), row.First && row.Second ? tray : kBlack) << row.What;
        rell.BurgerTaken = 0;
        TDrawingShop without;
        without.canvas.Picture("b_podnos.png", 30, 10, tray);
        DrawRell(without.Play(), "MemorySurface", rell);
        EXPECT_EQ(without.Pixel(420 + 15, 280 + 5), kBlack) << row.What;
    }
}

}  // namespace
}  // namespace zel
