/*
 * Draws single frames of the shop floor onto a test canvas and reads pixels back, so depth order,
 * the door and the balloon are judged by what ends up on top. A test first fills the scene, the
 * people and the clock, registers pictures of plain colours, and then calls the drawing or sorting
 * function. The depth lists left in the game's drawing state are compared too, because they show
 * an order even where nothing visible is drawn. Several table tests build a new shop and canvas
 * for each row, so that no pixel or flag carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/GameCallsToCome.h"
#include "game/play/GameFloorFrame.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FloorCanvas.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

using testing::kBlack;
using testing::kBluePixel;
using testing::kGreenPixel;
using testing::kRedPixel;
using testing::kYellowPixel;
using testing::TCapturedLogIn;
using testing::TFloorCanvas;
using testing::TPixel;
using testing::TShopFixture;

// A customer of the shop standing on its graph with its feet at (X, Y) and a picture of its own.
tPerson Standing(std::int32_t X, std::int32_t Y, std::string Picture) {
    // The probes rely on the picture being centred on X and standing on Y: with its feet at (200,
    // 300) the 40 by 100 picture covers x 180 to 220 and y 200 to 300. Other fields keep their
    // defaults, so flags such as IsRell must be set after the result has been assigned.
    tPerson person;
    person.Graph = 1;
    person.X = X;
    person.Y = Y;
    person.Picture = std::move(Picture);
    person.PictureWidth = 40;
    person.PictureHeight = 100;
    return person;
}

class FloorFrame : public ::testing::Test {
protected:
    FloorFrame() {
        // The door tests count their opening and closing ticks back and forward from this frame
        // time.
        shop.Host.Frame = 100000;
        shop.Game.People.Rell.Y = 1000;  // the heroine's entry sorts last
    }
    // Draws people and stations as they are at the moment of the call, so a test finishes its
    // changes to the scene first.
    void DrawShop() {
        DrawPersonsAndZones(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones);
    }

    TShopFixture shop;
    // Must stay below shop: members are constructed in the order of declaration, and the canvas is
    // built from shop.Host.
    TFloorCanvas canvas{shop.Host};
};

// Comparing each place with the later ones and swapping on a strictly smaller key gives the
// expected ties. For 5, 3, 5, 3, 1 the entries go 0 1 2 3 4, then 1 0 2 3 4, then 4 0 2 3 1 once
// key 1 reaches the front, then 4 3 2 0 1, and finally 4 3 1 0 2.
TEST(FloorFrameSort, ExchangeSortPermutesTheListsTogetherAndFixesTheTieOrder) {
    struct Case {
        TIntegers Keys;
        TIntegers Items;  // the expected order of the entries 0, 1, 2, ...
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{7}, {0}},
        {{2, 1}, {1, 0}},
        {{1, 1, 1}, {0, 1, 2}},
        // Of the two keys 3, entry 3 ends before entry 1 (a stable sort keeps 1 first).
        {{5, 3, 5, 3, 1}, {4, 3, 1, 0, 2}},
        {{4, 4, 2}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        TIntegers keys = c.Keys;
        TIntegers items;
        TIntegers kinds;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            items.push_back(static_cast<std::int32_t>(i));
            // Ten times the entry's number, so a list that missed one exchange no longer matches
            // its neighbour.
            kinds.push_back(static_cast<std::int32_t>(i) * 10);
        }
        ExchangeSort(keys, {&items, &kinds});
        EXPECT_EQ(items, c.Items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The keys must have moved along with the entries: place i holds the key that entry
            // items[i] started with.
            EXPECT_EQ(keys[i], c.Keys[static_cast<std::size_t>(items[i])]);
            EXPECT_EQ(kinds[i], items[i] * 10);
        }
    }
}

// The feet rank like the keys 5, 3, 5, 3, 1 of the sort test, so the same order 4, 3, 1, 0, 2 is
// expected here. A stable sort would draw customer 1 before customer 3 and show blue instead of
// red at their common spot.
TEST_F(FloorFrame, EqualFeetKeepTheExchangeSortsOrderOnTheFrame) {
    shop.Game.Scene.Zones.clear();
    canvas.Picture("Red.png", 40, 100, kRedPixel);
    canvas.Picture("Blue.png", 40, 100, kBluePixel);
    canvas.Picture("Other.png", 40, 100, kGreenPixel);
    // Feet 500, 300, 500, 300, 100: customers 1 and 3 stand on one spot, 3 is drawn first.
    shop.Game.People.Persons = {Standing(600, 500, "Other.png"), Standing(200, 300, "Red.png"),
                                Standing(650, 500, "Other.png"), Standing(200, 300, "Blue.png"),
                                Standing(700, 100, "Other.png")};
    DrawShop();
    EXPECT_EQ(canvas.Probe(200, 250), kRedPixel);
    EXPECT_EQ(shop.Game.Drawing.PersDepthOrder, (TIntegers{4, 3, 1, 0, 2}));
    // The five customers come first as kind 0, and the heroine's key of 1000 puts her entry last.
    EXPECT_EQ(shop.Game.Drawing.SceneDepthKinds, (TIntegers{0, 0, 0, 0, 0, skHeroine}));
}

// A station's depth key is 360, its picture's bottom, less the offset of its kind. An offset of 70
// would give 290, which sorts before the feet at 300, so the customer is drawn over the station
// and red shows; an offset of 50 would give 310 and blue.
TEST_F(FloorFrame, AStationsDepthIsItsPictureBottomLessItsKindsOffset) {
    struct Case {
        tZoneTypes Type;
        TPixel Top;  // what shows where the customer and the station overlap
    };
    // The picture's bottom lies 60 px below the customer's feet: only an offset above 60 puts the
    // station behind the customer.
    for (const Case c : {Case{ztFootWears, kRedPixel}, Case{ztGlove, kRedPixel}, Case{ztHat, kBluePixel},
                         Case{ztKassa, kBluePixel}, Case{ztMakeUp, kBluePixel}}) {
        TShopFixture floor;
        TFloorCanvas paint(floor.Host);
        floor.Game.People.Rell.Y = 1000;
        paint.Picture("Red.png", 40, 100, kRedPixel);
        paint.Picture("Station.png", 120, 90, kBluePixel);
        TZones station = testing::MakeZone(7, c.Type, 0, 0, {150, 270});  // bottom at 360
        station.Picture = "Station.png";
        floor.Game.Scene.Zones = {station};
        floor.Game.People.Persons = {Standing(200, 300, "Red.png")};
        DrawPersonsAndZones(floor.Play(), "MemorySurface", floor.Game.People.Persons, floor.Game.Scene.Zones);
        // The station covers x 150 to 270 and y 270 to 360, the customer y 200 to 300, so this
        // point lies where both pictures overlap.
        EXPECT_EQ(paint.Probe(200, 280), c.Top) << int(c.Type);
        // The heroine's 1000 cannot come first, which leaves the smaller of the customer's key and
        // the station's key in place 0.
        EXPECT_EQ(floor.Game.Drawing.SceneDepthKeys[0], std::min(300, 360 - ZoneDepthOffset(c.Type)));
    }
}

// Picking up a customer leaves its own entry in the lists and adds one more for the pointer.
// Outside the demo both are passed over when drawing, hence black at the old place and at the
// mouse.
TEST_F(FloorFrame, TheCarriedCustomersEntryDrawsNothingOutsideTheDemo) {
    shop.Game.Scene.Zones.clear();
    canvas.Picture("Red.png", 40, 100, kRedPixel);
    shop.Game.People.Persons = {Standing(200, 300, "Red.png")};
    shop.Game.Carrying.DragPers1 = 0;
    shop.Host.Mouse = {400, 250};
    DrawShop();
    // Customers, the heroine, then the carried customer at the mouse: half its height below it.
    EXPECT_EQ(shop.Game.Drawing.SceneDepthKinds, (TIntegers{skCustomer, skDemoHeroine, skHeroine}));
    // The two 300s have different sources: the customer's feet, and the mouse at 250 plus half of
    // the height 100. Being equal, they stay in the order in which they were entered.
    EXPECT_EQ(shop.Game.Drawing.SceneDepthKeys, (TIntegers{300, 300, 1000}));
    EXPECT_EQ(canvas.Probe(200, 250), kBlack);
    EXPECT_EQ(canvas.Probe(400, 250), kBlack);
}

// Setting IsCharladyO alone is enough to enter the cleaner, under her own feet's key.
TEST_F(FloorFrame, TheHiredCleanerHasAnEntryOfItsOwn) {
    shop.Game.Scene.Zones.clear();
    shop.Game.People.CharLady.IsCharladyO = 1;
    shop.Game.People.CharLady.Y = 420;
    // The picture name can stay empty because the lists are built here without drawing anything.
    shop.Game.People.Persons = {Standing(200, 500, "")};
    CreateSortPersByY(shop.Play(), shop.Game.People.Persons, shop.Game.Scene.Zones);
    EXPECT_EQ(shop.Game.Drawing.SceneDepthKinds, (TIntegers{skCleaner, skCustomer, skHeroine}));
    EXPECT_EQ(shop.Game.Drawing.SceneDepthKeys, (TIntegers{420, 500, 1000}));
}

// The customer and the heroine both cover x 180 to 220, the cleaner x 210 to 250, so x 185 leaves
// her out and x 215 has all three. With the customer's feet at 305 the keys run 300, 305, 310: the
// customer hides the heroine on the left, and the cleaner hides the customer on the right.
TEST_F(FloorFrame, TheWorkersTakeTheirPlacesInTheDepthOrder) {
    struct Case {
        std::int32_t CustomerFeet;
        TGameState State;
        TPixel Left;   // at x 185: the customer and the heroine
        TPixel Right;  // at x 215: the customer, the heroine and the cleaner
    };
    // The heroine's feet at (200, 300), the cleaner's at (230, 310); the customer's at x 200 in
    // front of both, between them or behind both. The editor draws the cleaner but not the
    // heroine; a mini-game neither.
    for (const Case c : {Case{320, TGameState::GamePlay, kRedPixel, kRedPixel},
                         Case{305, TGameState::GamePlay, kRedPixel, kBluePixel},
                         Case{290, TGameState::GamePlay, kGreenPixel, kBluePixel},
                         Case{290, TGameState::Edit, kRedPixel, kBluePixel},
                         Case{290, TGameState::MiniGame, kRedPixel, kRedPixel}}) {
        TShopFixture floor;
        TFloorCanvas paint(floor.Host);
        floor.Game.Timers.LightsOn[0] = 1;
        floor.Game.Shell.GameState = c.State;
        floor.Game.Scene.Zones.clear();
        paint.Picture("Red.png", 40, 100, kRedPixel);
        paint.Picture("Heroine.png", 40, 100, kGreenPixel);
        paint.Picture("Cleaner.png", 40, 100, kBluePixel);
        tPerson& heroine = floor.Game.People.Rell;
        // The assignment replaces the whole person, so IsRell has to be set after it; the same
        // goes for the cleaner's flag below.
        heroine = Standing(200, 300, "Heroine.png");
        heroine.IsRell = 1;
        tPerson& cleaner = floor.Game.People.CharLady;
        cleaner = Standing(230, 310, "Cleaner.png");
        cleaner.IsCharlady = 1;
        floor.Game.People.Persons = {Standing(200, c.CustomerFeet, "Red.png")};
        floor.Game.People.Persons[0].Visible = 1;  // a mini-game draws only its visible persons
        DrawPersonsAndZones(floor.Play(), "MemorySurface", floor.Game.People.Persons, floor.Game.Scene.Zones);
        EXPECT_EQ(paint.Probe(185, 260), c.Left) << c.CustomerFeet << " " << int(c.State);
        EXPECT_EQ(paint.Probe(215, 260), c.Right) << c.CustomerFeet << " " << int(c.State);
    }
}

// The door starts at (300, 100) and the plant covers x 350 to 400 and y 150 to 200. At (370, 170)
// they overlap and the one drawn later wins; (310, 110) belongs to the door alone and shows that
// it was drawn in both cases.
TEST_F(FloorFrame, BeforePicturePutsTheDoorUnderTheDecorations) {
    for (const std::uint8_t before : {0, 1}) {
        TShopFixture floor;
        TFloorCanvas paint(floor.Host);
        floor.Host.Frame = 50000;
        floor.Game.Progress.Player.CurrentEpisod = 2;
        floor.Game.Scene.DoorsPos = {300, 100};
        floor.Game.Scene.DoorSize = {80, 150};
        floor.Game.Scene.DoorOpenWidth = 1.0;
        floor.Game.Scene.BeforePicture = before;
        floor.Game.Scene.Pictures = {{"Plant.png", 350, 150, 50, 50}};
        paint.Picture("Shop2_D1.png", 160, 150, kBluePixel);
        paint.Picture("Plant.png", 50, 50, kGreenPixel);
        DrawDoorAndPictures(floor.Play(), "MemorySurface");
        EXPECT_EQ(paint.Probe(370, 170), before ? kGreenPixel : kBluePixel);
        EXPECT_EQ(paint.Probe(310, 110), kBluePixel);
    }
}

// The door of the second boutique, 80 px wide and opening all of it, at frame now 100000.
class FloorFrameDoor : public FloorFrame {
protected:
    // Runs after the base constructor, so shop and canvas exist already. The four frame pictures
    // get four colours, which lets one probe tell which frame was drawn.
    FloorFrameDoor() {
        TGameEpisode& scene = shop.Game.Scene;
        scene.DoorsPos = {300, 100};
        scene.DoorSize = {80, 150};
        scene.DoorOpenWidth = 1.0;
        shop.Game.Progress.Player.CurrentEpisod = 2;
        const TPixel colours[] = {kRedPixel, kGreenPixel, kBluePixel, kYellowPixel};
        for (int n = 1; n <= 4; ++n)
            canvas.Picture("Shop2_D" + std::to_string(n) + ".png", 160, 150, colours[n - 1]);
        canvas.Picture("Shop1_D1.png", 160, 150, kRedPixel);
    }
};

// The door slides 80 px in 750 ms. After 300 ms of opening it stands at 80 * 300 / 750 = 32, and
// 375 ms into closing at 80 * (750 - 375) / 750 = 40. A closing tick still ahead with no opening
// start means fully open.
TEST_F(FloorFrameDoor, TheFrameFollowsTheOpeningAndClosingTicks) {
    struct Case {
        const char* What;
        TTick Start;
        TTick Close;
        std::int32_t D;
        TPixel Frame;
    };
    const TTick now = 100000;
    const std::vector<Case> cases{
        {"both ticks 0", 0, 0, 0, kRedPixel},
        {"300 ms of opening", now - 300, now + 450, 32, kGreenPixel},
        {"opened, closing now", now - 750, now, 80, kYellowPixel},
        {"open, the closing tick ahead", 0, now + 500, 80, kYellowPixel},
        {"375 ms of closing", 0, now - 375, 40, kBluePixel},
        {"closed", 0, now - 750, 0, kRedPixel},
    };
    for (const Case& c : cases) {
        shop.Game.Floor.DoorOpenStart = c.Start;
        shop.Game.Floor.DoorCloseTick = c.Close;
        EXPECT_EQ(DoorOpeningAt(shop.Game, now, 750).D, c.D) << c.What;
        DrawDoor(shop.Play(), "MemorySurface");
        // The middle of the 160 by 150 picture at (300, 100). The rows share one canvas, so a
        // row's picture has to cover the one drawn before it.
        EXPECT_EQ(canvas.Probe(380, 175), c.Frame) << c.What;
    }
}

// The rows sit on both sides of a change of picture: at 32 for the first boutique, 60 for the
// third and 48 for the sixth. An opening of 200 in the first still gives picture 4, and the
// episodes 4, 5 and 7 give an empty name.
TEST_F(FloorFrameDoor, FrameIndexesOfEveryFrameEpisode) {
    struct Case {
        std::int32_t Episode;
        std::int32_t D;
        const char* Picture;
    };
    for (const Case c :
         {Case{1, 31, "Shop1_D1.png"}, Case{1, 32, "Shop1_D2.png"}, Case{1, 200, "Shop1_D4.png"},
          Case{2, 18, "Shop2_D1.png"}, Case{2, 57, "Shop2_D4.png"}, Case{3, 59, "Shop3_D4.png"},
          Case{3, 60, "Shop3_D5.png"}, Case{6, 47, "Shop6_D2.png"}, Case{6, 48, "Shop6_D3.png"},
          Case{4, 10, ""}, Case{5, 10, ""}, Case{7, 10, ""}})
        EXPECT_EQ(DoorFramePicture(c.Episode, c.D), c.Picture) << c.Episode << " " << c.D;
}

TEST_F(FloorFrameDoor, EpisodesWithoutADoorDrawNoneAndWriteNothing) {
    for (const std::int32_t episode : {0, 7}) {
        TCapturedLogIn<TZelCoreRuntime> log;
        // The ticks below put the door in the middle of opening, so the black probe comes from the
        // episode and not from a door at rest.
        shop.Game.Progress.Player.CurrentEpisod = episode;
        shop.Game.Floor.DoorOpenStart = 100000 - 300;
        shop.Game.Floor.DoorCloseTick = 100000 + 450;
        DrawDoor(shop.Play(), "MemorySurface");
        EXPECT_EQ(canvas.Probe(380, 175), kBlack) << episode;
        EXPECT_TRUE(log.Errors().empty()) << episode;
        EXPECT_TRUE(log.Warnings().empty()) << episode;
    }
}

// Each wing moves outward by 80 * 0.5 = 40 px, less the episode's inset K. For episode 5 the left
// wing starts at 262 and the right one at 418.
TEST_F(FloorFrameDoor, TheWingsOfTheFourthAndFifthBoutiquesSlideApart) {
    struct Case {
        std::int32_t Episode;
        std::int32_t K;
    };
    for (const Case c : {Case{4, 0}, Case{5, 2}}) {
        TShopFixture floor;
        TFloorCanvas paint(floor.Host);
        floor.Host.Frame = 100000;
        TGameEpisode& scene = floor.Game.Scene;
        floor.Game.Progress.Player.CurrentEpisod = c.Episode;
        scene.DoorsPos = {300, 100};
        scene.DoorSize = {80, 150};
        scene.DoorOpenWidth = 0.5;  // opens 40 px
        scene.DoorL = "WingL.png";
        scene.DoorR = "WingR.png";
        paint.Picture("WingL.png", 80, 150, kRedPixel);
        paint.Picture("WingR.png", 80, 150, kBluePixel);
        floor.Game.Floor.DoorCloseTick = 100000 + 500;  // fully open
        DrawDoor(floor.Play(), "MemorySurface");
        // Left wing at x 300 + k - 40, right wing at 300 + 80 + 40 - k.
        const std::int32_t left = 260 + c.K;
        const std::int32_t right = 420 - c.K;
        // Pairs of neighbouring pixels pin each wing's left edge exactly: the wing's colour on its
        // first column, black one column before it.
        EXPECT_EQ(paint.Probe(left, 120), kRedPixel) << c.Episode;
        EXPECT_EQ(paint.Probe(left - 1, 120), kBlack) << c.Episode;
        EXPECT_EQ(paint.Probe(right, 120), kBluePixel) << c.Episode;
        EXPECT_EQ(paint.Probe(right - 1, 120), kBlack) << c.Episode;
    }
}

// Drawing also changes the scene in this mode: DoorL takes over the name in DoorLClose. During the
// opening that name is stored without the wing being shown, and the open picture appears at its
// own position instead.
TEST_F(FloorFrameDoor, DoorModeOneKeepsTheClosedWingAndShowsTheOpenPictureWhileOpening) {
    TGameEpisode& scene = shop.Game.Scene;
    shop.Game.Progress.Player.CurrentEpisod = 4;
    scene.DoorRezim = 1;
    scene.DoorL = "WingL.png";
    scene.DoorLClose = "Closed.png";
    scene.PictureIfOpen = "Open.png";
    scene.PosPictureIfOpen = {10, 10};
    canvas.Picture("Open.png", 20, 20, kGreenPixel);
    canvas.Picture("Closed.png", 80, 150, kYellowPixel);
    shop.Game.Timers.ShopClosed = 1;
    shop.Game.Floor.DoorOpenStart = 100000 - 300;
    DrawDoor(shop.Play(), "MemorySurface");
    EXPECT_EQ(canvas.Probe(15, 15), kGreenPixel);
    // This point would be inside an 80 by 150 wing at the door's position, so black proves that no
    // wing was drawn.
    EXPECT_EQ(canvas.Probe(330, 120), kBlack);
    EXPECT_EQ(scene.DoorL, "Closed.png");
}

TEST_F(FloorFrame, TheBalloonShowsInTheSixthBoutiqueOnly) {
    for (const std::int32_t episode : {5, 6}) {
        TShopFixture floor;
        TFloorCanvas paint(floor.Host);
        floor.Game.Progress.Player.CurrentEpisod = episode;
        floor.Game.Day.LiftUp = 1;
        floor.Game.Day.LiftStartPoint = {165, -124};
        floor.Game.Day.LiftEndPoint = {154, 0};
        paint.Picture("Shar.png", 60, 200, kRedPixel);
        paint.Picture("Shop6_.png", 30, 30, kBluePixel);
        DrawLift(floor.Play(), "MemorySurface");
        // A 60 by 200 picture with its corner at either end of the lift's path covers this point,
        // so the probe does not depend on how far the balloon has come.
        EXPECT_EQ(paint.Probe(170, 40), episode == 6 ? kRedPixel : kBlack);
        EXPECT_EQ(paint.Probe(160, 5), episode == 6 ? kBluePixel : kBlack);
    }
}

}  // namespace
}  // namespace zel
