/*
 * Checks what is drawn for the customers, the pairs and the stations, and which effects the
 * drawing starts, moves or ends. Pictures are checked in two ways: TFloorCanvas paints plain
 * coloured pictures whose pixels are probed, and TPictureRecorder, set as Host.Painter, lists each
 * drawn picture with its place and tint. Effects are read from the host's fake effect lists and
 * its call lines. The tests change a person or a zone, draw at the host's frame time and compare.
 * Recorders are local, so a fixture test that installs one gives the canvas's painter back before
 * it ends.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "game/play/GameDrawPeople.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameFloorFrame.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FloorCanvas.h"
#include "tests/game/PictureRecorder.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

using testing::kBlack;
using testing::kBluePixel;
using testing::kGreenPixel;
using testing::kGreyPixel;
using testing::kRedPixel;
using testing::kWhitePixel;
using testing::kYellowPixel;
using testing::TCapturedLogIn;
using testing::TDrawnPicture;
using testing::TFloorCanvas;
using testing::TPictureRecorder;
using testing::TPixel;
using testing::TShopFixture;

// The time of the frames unless a test sets another. Service times are given relative to it, and
// it ends the name of a couple heart.
constexpr TTick kNow = 100000;

// The shop with hearts of 24 x 24 (full red, empty grey) 26 px apart and a customer of the first
// type seated at the entrance (zone 1, a ztBegin zone) with its feet at (400, 400).
class DrawPeople : public ::testing::Test {
protected:
    // The heart pictures are opaque and of one colour each, so a single probed pixel tells which
    // of them lies on top.
    DrawPeople() {
        shop.Host.Frame = kNow;
        canvas.Picture("HeartFull.png", 24, 24, kRedPixel);
        canvas.Picture("HeartEmpty.png", 24, 24, kGreyPixel);
        // Their sizes as the level start measures them for the drawing.
        shop.Game.Day.HeartSizes[kHeartFullIndex] = TSize{24, 24};
        shop.Game.Day.HeartSizes[kHeartEmptyIndex] = TSize{24, 24};
        shop.Game.Catalogue.PersonTypes[0].DeltaBetweenHeart = 26;
        tPerson seated;
        seated.Graph = 1;
        seated.X = 400;
        seated.Y = 400;
        // TargetZone is one above the index into Scene.Zones: target 3 is the station at Zones[2].
        seated.TargetZone = 1;
        seated.MaxHearts = 4;
        shop.Game.People.Persons = {seated};
    }
    tPerson& Seated() { return shop.Game.People.Persons[0]; }
    // Draws the icons of person 0 alone, so no station or customer picture can cover the probed
    // hearts. Shop() draws persons and stations together.
    void Hearts() { DrawIcons(shop.Play(), 0, "MemorySurface", TPoint{0, 0}, shop.Game.People.Persons); }
    void Shop() {
        DrawPersonsAndZones(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones);
    }

    // Declared before the canvas, which is built from shop.Host. Members are built in this order
    // and destroyed in reverse.
    TShopFixture shop;
    TFloorCanvas canvas{shop.Host};
};

// Patience 5 fills 12 of the third heart's 24 rows, 250 to 261, and leaves 238 to 249 grey. Hearts
// stand at 349, 375, 401 and 427, so the row ends at column 450.
TEST_F(DrawPeople, ThreeHeartsOfFourWithHalfThePatienceFillTheThirdFromBelow) {
    Seated().Hearts = 3;
    Seated().Patience = 5;
    Hearts();
    // The row starts at X - (4 x 26 + 24 - 26) div 2 = 349; its middle is at Y - 150 = 250.
    const std::int32_t y = 250;
    EXPECT_EQ(canvas.Probe(348, y), kBlack);
    EXPECT_EQ(canvas.Probe(349, y - 12), kRedPixel);
    EXPECT_EQ(canvas.Probe(375 + 23, y + 11), kRedPixel);
    // The third: the empty heart one pixel right, its lower 12 rows red.
    EXPECT_EQ(canvas.Probe(401, y - 12), kBlack);
    EXPECT_EQ(canvas.Probe(402, y - 12), kGreyPixel);
    EXPECT_EQ(canvas.Probe(401, y - 1), kBlack);
    EXPECT_EQ(canvas.Probe(401, y), kRedPixel);
    EXPECT_EQ(canvas.Probe(424, y + 11), kRedPixel);
    // The empty heart covers 402 to 425 and the red part 401 to 424, so the last column stays grey
    // even in the filled rows.
    EXPECT_EQ(canvas.Probe(425, y + 11), kGreyPixel);
    EXPECT_EQ(canvas.Probe(410, y - 1), kGreyPixel);
    // The fourth is empty.
    EXPECT_EQ(canvas.Probe(427, y), kGreyPixel);
    EXPECT_EQ(canvas.Probe(450, y + 11), kGreyPixel);
    EXPECT_EQ(canvas.Probe(451, y), kBlack);
}

// With no heart left there is none to fill in part, so the patience of 7 shows nowhere. The first
// columns are grey too: no empty heart is moved one pixel right.
TEST_F(DrawPeople, NoHeartLeftShowsOnlyEmptyHearts) {
    Seated().Hearts = 0;
    Seated().Patience = 7;
    Hearts();
    for (const std::int32_t x : {349, 375, 401, 427}) {
        EXPECT_EQ(canvas.Probe(x, 250), kGreyPixel) << x;
        EXPECT_EQ(canvas.Probe(x + 23, 261), kGreyPixel) << x;
    }
}

// Service hides the hearts at the fitting room and the hats but not at the desk, and a customer
// still walking to the hats keeps them. Graph 0 and HideHearts hide them wherever the customer is.
TEST_F(DrawPeople, HeartsAreHiddenAtTheStationsThatServeAndOnTheStreet) {
    struct Case {
        const char* What;
        std::int32_t TargetZone;
        std::uint8_t InService;
        std::int32_t Graph;
        std::uint8_t HideHearts;
        bool Shown;
    };
    // Zone 2 is a fitting room, zone 3 a hat station, zone 4 the cash desk.
    for (const Case c : {Case{"seated", 1, 1, 1, 0, true}, Case{"in the fitting room", 2, 1, 1, 0, false},
                         Case{"walking to the hats", 3, 0, 1, 0, true},
                         Case{"at the hats", 3, 1, 1, 0, false}, Case{"at the desk", 4, 1, 1, 0, true},
                         Case{"on the street", 1, 0, 0, 0, false}, Case{"hidden", 1, 0, 1, 1, false}}) {
        TPictureRecorder recorder;
        shop.Host.Painter = &recorder;
        Seated().Hearts = 2;
        Seated().TargetZone = c.TargetZone;
        Seated().InService = c.InService;
        Seated().Graph = c.Graph;
        Seated().HideHearts = c.HideHearts;
        Hearts();
        // Five pictures for two hearts of four: one full heart, the empty and the red layer of the
        // current one, and two empty hearts.
        EXPECT_EQ(recorder.Pictures.size(), c.Shown ? 5u : 0u) << c.What;
    }
    // The last recorder ended with the loop, so the host must not keep pointing at it.
    shop.Host.Painter = canvas.Engine->Methods.get();
}

TEST_F(DrawPeople, AStandingCustomersRowHangsBesideIt) {
    TPictureRecorder recorder;
    shop.Host.Painter = &recorder;
    Seated().TargetZone = 3;  // walking to the hat station
    Seated().Hearts = 5;
    Seated().MaxHearts = 1;
    Hearts();
    // Five hearts (the larger count) from (X - 22 + 40, Y - 150 + 40), all but the last full.
    ASSERT_EQ(recorder.Pictures.size(), 6u);
    EXPECT_EQ(recorder.Pictures[0].Picture, "HeartFull.png");
    // The row's middle is at 400 - 150 + 40 = 290, and a heart of 24 px starts 12 above it, at
    // 278.
    EXPECT_EQ(recorder.Pictures[0].At, (TPoint{418, 278}));
    EXPECT_EQ(recorder.Pictures[3].At, (TPoint{418 + 78, 278}));
    EXPECT_EQ(recorder.Pictures[4].Picture, "HeartEmpty.png");
    // The fifth heart is the current one: four steps of 26 make 104, and its empty layer sits one
    // pixel further right. The sixth picture belongs to this heart as well.
    EXPECT_EQ(recorder.Pictures[4].At, (TPoint{418 + 104 + 1, 278}));
    shop.Host.Painter = canvas.Engine->Methods.get();
}

TEST_F(DrawPeople, AFittingRoomsCustomerIsDrawnBetweenTheBoothAndItsFrontPicture) {
    // Zone 2 (index 1): the fitting room at (140, 200), 120 x 90; its front covers the upper 30 rows.
    TZones& booth = shop.Game.Scene.Zones[1];
    booth.Picture = "Booth.png";
    booth.Picture2 = "BoothFront.png";
    booth.PictureZonaFill = "BoothFill.png";
    booth.Busy = 1;
    canvas.Picture("Booth.png", 120, 90, kBluePixel);
    canvas.Picture("BoothFill.png", 120, 90, kYellowPixel);
    canvas.Picture("BoothFront.png", 120, 30, kGreenPixel);
    canvas.Picture("Customer.png", 40, 100, kWhitePixel);
    Seated() = tPerson{};
    Seated().Graph = 1;
    Seated().X = 200;
    Seated().Y = 290;
    Seated().TargetZone = 2;
    Seated().InService = 1;
    // Only 100 ms into the service, so the busy booth still shows Booth.png and not its fill
    // picture.
    Seated().ServiceStart = kNow - 100;
    Seated().Picture = "Customer.png";
    Seated().PictureWidth = 40;
    Seated().PictureHeight = 100;
    Shop();
    // The customer's feet (290) lie below the booth's key (290 - 40): had the depth pass drawn it,
    // it would cover the front.
    EXPECT_EQ(canvas.Probe(200, 210), kGreenPixel);
    EXPECT_EQ(canvas.Probe(200, 250), kWhitePixel);
    EXPECT_EQ(canvas.Probe(150, 250), kBluePixel);
    EXPECT_EQ(canvas.Probe(200, 195), kWhitePixel);
    // In the tutorial demo the depth pass draws it too, over the front.
    shop.Game.Shell.GameState = TGameState::PlayDemo;
    shop.Game.Demo.DemoZones = shop.Game.Scene.Zones;
    Shop();
    // The canvas was not cleared, and this pixel was green after the first frame, so the white can
    // only come from a customer drawn after the front.
    EXPECT_EQ(canvas.Probe(200, 210), kWhitePixel);
}

// Both layers change together: Picture and Picture2 until 299 ms, the two fill pictures from 300
// ms on. The front covers the top 10 rows, so y 205 shows the front and y 250 the main picture.
TEST_F(DrawPeople, ABusyStationShowsItsFirstPictureFor300Ms) {
    TZones& hats = shop.Game.Scene.Zones[2];  // ID 3 at (540, 200)
    hats.Picture = "Hats.png";
    hats.PictureZonaFill = "HatsFill.png";
    hats.Picture2 = "HatsFront.png";
    hats.PictureZonaFill2 = "HatsFrontFill.png";
    hats.Busy = 1;
    canvas.Picture("Hats.png", 120, 90, kBluePixel);
    canvas.Picture("HatsFill.png", 120, 90, kYellowPixel);
    canvas.Picture("HatsFront.png", 120, 10, kGreenPixel);
    canvas.Picture("HatsFrontFill.png", 120, 10, kRedPixel);
    struct Case {
        std::int32_t Since;
        TPixel Main;
        TPixel Front;
    };
    for (const Case c : {Case{0, kBluePixel, kGreenPixel}, Case{299, kBluePixel, kGreenPixel},
                         Case{300, kYellowPixel, kRedPixel}, Case{5000, kYellowPixel, kRedPixel}}) {
        Seated().TargetZone = 3;
        Seated().InService = 1;
        // The station itself holds no start time. It is taken from the customer being served
        // there, who is found by TargetZone.
        Seated().ServiceStart = kNow - c.Since;
        DrawZones(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones, 2, true,
                  true);
        EXPECT_EQ(canvas.Probe(600, 250), c.Main) << c.Since;
        EXPECT_EQ(canvas.Probe(600, 205), c.Front) << c.Since;
    }
}

// The pictogram is named after the zone's index, 2, and stands at the middle of the station: 540 +
// 120 / 2 = 600 and 200 + 90 / 2 = 245. It goes into the station's own list, but the list "Coins"
// must exist too.
TEST_F(DrawPeople, ADirtyFreeStationGetsTheCleaningPictogramAndTheClickCursor) {
    TZones& hats = shop.Game.Scene.Zones[2];  // index 2, ID 3 at (540, 200), 120 x 90
    hats.Dirty = 1;
    hats.EffectList = "ZoneHats";
    shop.Host.EffectLists["ZoneHats"];
    shop.Host.EffectLists["Coins"];
    shop.Host.Mouse = {560, 210};
    const auto draw = [&] {
        // Clearing first makes has() speak of the last drawing alone.
        shop.Host.Calls.clear();
        DrawZones(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones, 2, true,
                  true);
    };
    const auto has = [&](const std::string& Line) {
        return std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), Line) != shop.Host.Calls.end();
    };
    draw();
    EXPECT_TRUE(has("Effect ZoneHats add cleaning-2 from efPictogramCleaning.xml at 600,245 tick 100000"));
    EXPECT_EQ(shop.Host.CursorPicture, "CursorClick.png");
    ASSERT_NE(shop.Host.FindEffect("ZoneHats", "cleaning-2"), nullptr);
    draw();  // already there: nothing added
    EXPECT_FALSE(has("Effect ZoneHats add cleaning-2 from efPictogramCleaning.xml at 600,245 tick 100000"));
    hats.BeingCleaned = 1;
    draw();
    EXPECT_TRUE(has("Effect ZoneHats delete cleaning-2"));
    hats.BeingCleaned = 0;
    // Puts the pictogram back, so that the next drawing has one to delete once the dirt is gone.
    draw();
    hats.Dirty = 0;
    draw();
    EXPECT_TRUE(has("Effect ZoneHats delete cleaning-2"));
    EXPECT_EQ(shop.Host.FindEffect("ZoneHats", "cleaning-2"), nullptr);
    // A won level gets none, nor does a busy station, nor one without the "Coins" list.
    shop.Host.CursorPicture.clear();
    hats.Dirty = 1;
    hats.Busy = 1;
    draw();
    EXPECT_EQ(shop.Host.FindEffect("ZoneHats", "cleaning-2"), nullptr);
    EXPECT_EQ(shop.Host.CursorPicture, "");
    // Each condition is undone before the next is tried, so one cause at a time keeps the
    // pictogram away. The erased list comes last because it is not put back.
    hats.Busy = 0;
    shop.Game.Timers.LevelComplete = 1;
    draw();
    EXPECT_EQ(shop.Host.FindEffect("ZoneHats", "cleaning-2"), nullptr);
    shop.Game.Timers.LevelComplete = 0;
    shop.Host.EffectLists.erase("Coins");
    draw();
    EXPECT_EQ(shop.Host.FindEffect("ZoneHats", "cleaning-2"), nullptr);
}

// The dirt lies at the station's corner plus its own offset, (540 + 10, 200 + 20), and is 10 px
// wide and high, so (555, 225) is inside it and (541, 201) shows what lies below.
TEST_F(DrawPeople, TheDirtAndTheFrameOfAStationWithoutAPicture) {
    TZones& hats = shop.Game.Scene.Zones[2];
    hats.Picture.clear();
    hats.PictureFrame = "Frame.png";
    hats.PictureHlamW = "Dirt.png";
    hats.PicturePosHlamW = {10, 20};
    hats.Dirty = 1;
    canvas.Picture("Frame.png", 120, 90, kBluePixel);
    canvas.Picture("Dirt.png", 10, 10, kRedPixel);
    shop.Host.Mouse = {560, 210};
    DrawZones(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones, 2, true, true);
    // Under the mouse, dirty and free: the frame, and the dirt tinted white at strength 100.
    EXPECT_EQ(canvas.Probe(541, 201), kBluePixel);
    const TPixel dirt = canvas.Probe(555, 225);
    // White mixed into pure red lifts green and blue above 0 but leaves red the strongest. The
    // exact mix is not fixed here.
    EXPECT_GT(dirt.R, dirt.G);
    EXPECT_GT(dirt.G, 0);
    EXPECT_GT(dirt.B, 0);
    // With a picture there is neither frame nor tint.
    hats.Picture = "Hats.png";
    canvas.Picture("Hats.png", 120, 90, kGreenPixel);
    DrawZones(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones, 2, true, true);
    EXPECT_EQ(canvas.Probe(541, 201), kGreenPixel);
    EXPECT_EQ(canvas.Probe(555, 225), kRedPixel);
}

// The IDs at both edges of 110 to 112 and 201 to 203 are tried with their neighbours, which are
// drawn like any station.
TEST_F(DrawPeople, ZonesOfTheReservedIDsAreNeverDrawnInPlay) {
    for (const std::int32_t id : {109, 110, 111, 112, 113, 200, 201, 202, 203, 204}) {
        // A new shop and canvas for each ID. On a shared canvas the blue of an earlier station
        // would hide that a reserved one was skipped.
        TShopFixture floor;
        TFloorCanvas paint(floor.Host);
        paint.Picture("Station.png", 120, 90, kBluePixel);
        TZones zone = testing::MakeZone(id, ztHat, 0, 0, {100, 100});
        zone.Picture = "Station.png";
        floor.Game.Scene.Zones = {zone};
        DrawZones(floor.Play(), "MemorySurface", floor.Game.People.Persons, floor.Game.Scene.Zones, -1, true,
                  true);
        const bool reserved = (id >= 110 && id <= 112) || (id >= 201 && id <= 203);
        EXPECT_EQ(paint.Probe(150, 150), reserved ? kBlack : kBluePixel) << id;
    }
}

// The middle point leaves the straight line at a right angle by a quarter of the distance: 60 px
// to the right give 15 px up, 200 - 15 = 185. The interval comes back through the last argument
// and is 500 ms at 70 px.
TEST(DrawPeopleEffects, TheCoupleHeartFliesAlongACurveAQuarterOfTheDistanceOff) {
    std::int32_t interval = 0;
    EXPECT_EQ(ParaHeartScript({100, 200}, {160, 200}, interval),
              " Path  (100,200) .. \"1.5\" (130,185) .. \"1.5\" (160,200); Ending Loop;");
    EXPECT_EQ(interval, 583);  // 500 / (60 / 70)
    // Upwards, 70 px: the middle moves a quarter of it to the side (-17.5 to the even -18); one
    // throw every 500 ms.
    EXPECT_EQ(ParaHeartScript({0, 70}, {0, 0}, interval),
              " Path  (0,70) .. \"1.5\" (-18,35) .. \"1.5\" (0,0); Ending Loop;");
    EXPECT_EQ(interval, 500);
    // Equal points have no direction and a distance of 0 to divide by, so the script is empty.
    // SetPosToParaEffect meets this case when both members are at one point.
    EXPECT_EQ(ParaHeartScript({5, 5}, {5, 5}, interval), "");
}

// A pair: leader 0 and partner 1, 100 px high, their couple heart in the pairs' list.
class DrawPeoplePair : public ::testing::Test {
protected:
    DrawPeoplePair() {
        shop.Host.Frame = kNow;
        // The list must exist beforehand, as the heart is added to it.
        shop.Host.EffectLists[kParaEffectList];
        tPerson leader;
        leader.Pair = leader.PairLeader = 1;
        leader.Partner = 1;
        leader.PictureHeight = 100;
        leader.X = 60;
        leader.Y = 284;
        tPerson partner;
        partner.Pair = 1;
        partner.Partner = 0;
        partner.PictureHeight = 100;
        partner.X = 120;
        // The partner stands 10 px lower because its end of the path is set 6 px below the
        // picture's top and the leader's 16. Both ends then lie at y 200, as in the first
        // ParaHeartScript case.
        partner.Y = 294;
        shop.Game.People.Persons = {leader, partner};
    }
    tPerson& Leader() { return shop.Game.People.Persons[0]; }

    TShopFixture shop;
};

// The effect's name joins the leader's index, the partner's index and the frame's tick, and is
// kept in the leader's PairEffect, by which later calls find the heart.
TEST_F(DrawPeoplePair, CreatingTheHeartAimsItFromTheLeaderToThePartner) {
    CreateParaEffect(shop.Play(), 0);
    EXPECT_EQ(Leader().PairEffect, "Para_0_1_100000");
    const testing::TFakeEffect* heart = shop.Host.FindEffect(kParaEffectList, "Para_0_1_100000");
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->Template, "efParaHeart.xml");
    EXPECT_EQ(heart->Start, 0);
    // S = (60 + 40, 284 - 100 + 16), E = (120 + 40, 294 - 100 + 6).
    EXPECT_EQ(heart->Scripts.at("FPath"),
              " Path  (100,200) .. \"1.5\" (130,185) .. \"1.5\" (160,200); Ending Loop;");
    EXPECT_EQ(heart->ThrowInterval, 583);
    EXPECT_EQ(heart->Reinits, 1);
}

TEST_F(DrawPeoplePair, MembersAtOnePointKeepThePathAndWriteTheLine) {
    CreateParaEffect(shop.Play(), 0);
    TCapturedLogIn<TZelCoreRuntime> log;
    // The ends are taken from PairEffectPos, so X and Y can stay 60 px apart. The 10 px make up
    // for the different offsets of 16 and 6, which puts both ends on one point.
    shop.Game.People.Persons[1].PairEffectPos = {Leader().PairEffectPos.X, Leader().PairEffectPos.Y + 10};
    SetPosToParaEffect(shop.Play(), 0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.SetPosToParaEffect(0)"}));
    const testing::TFakeEffect* heart = shop.Host.FindEffect(kParaEffectList, Leader().PairEffect);
    EXPECT_EQ(heart->Scripts.at("FPath"),
              " Path  (100,200) .. \"1.5\" (130,185) .. \"1.5\" (160,200); Ending Loop;");
    // Still the one from the creation: with an empty script the effect is neither rewritten nor
    // started anew.
    EXPECT_EQ(heart->Reinits, 1);
}

// Both ends and the middle move by 40 px in each direction, (100, 200) to (60, 160), so the curve
// keeps its shape.
TEST_F(DrawPeoplePair, ACarriedLeadersHeartMovesUpAndLeft) {
    CreateParaEffect(shop.Play(), 0);
    shop.Game.Carrying.DragPers1 = 0;
    SetPosToParaEffect(shop.Play(), 0);
    EXPECT_EQ(shop.Host.FindEffect(kParaEffectList, Leader().PairEffect)->Scripts.at("FPath"),
              " Path  (60,160) .. \"1.5\" (90,145) .. \"1.5\" (120,160); Ending Loop;");
}

// The one drawing of "Customer.png" among the frame's pictures.
const TDrawnPicture& CustomerDrawn(const TPictureRecorder& Recorder) {
    static const TDrawnPicture kNone;
    const TDrawnPicture* found = &kNone;
    std::size_t count = 0;
    for (const TDrawnPicture& drawn : Recorder.Pictures)
        if (drawn.Picture == "Customer.png") found = &drawn, ++count;
    EXPECT_EQ(count, 1u);
    return *found;
}

// The tint's strength is the particle's colour times 255, with halves going to the even number:
// 0.5 gives 127.5 and so 128, 0.3 gives 76.5 and so 76. The tint stays red even at strength 0.
TEST_F(DrawPeople, ADissatisfiedCustomerIsTintedRedByItsEffectsParticle) {
    struct Case {
        double Colour;
        std::uint8_t Strength;
    };
    canvas.Picture("Customer.png", 40, 100, kWhitePixel);
    for (const Case c : {Case{1.0, 255}, Case{0.5, 128}, Case{0.3, 76}, Case{0.0, 0}}) {
        TPictureRecorder recorder;
        shop.Host.Painter = &recorder;
        Seated().Picture = "Customer.png";
        Seated().EffectList = "Mine";
        Seated().DissatisfiedEffect = "efDissatisfiedCustomer.xml";
        shop.Host.EffectLists["Mine"] = {testing::TFakeEffect{}};
        shop.Host.EffectLists["Mine"][0].Name = "efDissatisfiedCustomer.xml";
        shop.Host.EffectLists["Mine"][0].Color = c.Colour;
        Shop();
        const TDrawnPicture& drawn = CustomerDrawn(recorder);
        EXPECT_EQ(drawn.Color, 0x0000FFu) << c.Colour;
        EXPECT_EQ(drawn.Strength, c.Strength) << c.Colour;
    }
    // Once the instance is gone, the effect is forgotten and the picture drawn plain.
    TPictureRecorder recorder;
    shop.Host.Painter = &recorder;
    // Empties the list but keeps it. The customer still holds the effect's name, and the next
    // drawing finds no instance under it and clears the name.
    shop.Host.EffectLists["Mine"].clear();
    Shop();
    EXPECT_EQ(Seated().DissatisfiedEffect, "");
    EXPECT_EQ(CustomerDrawn(recorder).Strength, 0);
    shop.Host.Painter = canvas.Engine->Methods.get();
}

// Speed times tick is cut to 32 bits, then its absolute value is divided by 1000 and by Drag,
// rounded, and taken modulo Frames. The ticks 20000016 and 20000300 show the wrap: a wider product
// would give frame 2 for both. With Drag or Frames at 0 there is nothing to divide by, and the
// result is -1.
TEST(DrawPeopleCarry, TheCarryFrameWrapsAsThe32BitProductDoes) {
    struct Case {
        std::int32_t Speed;
        TTick Now;
        std::int32_t Drag;
        std::int32_t Frames;
        std::int32_t Frame;
    };
    for (const Case c : {
             // 150 x 1000 = 150000: |150| / 9 = 16.67 -> 17, mod 4 = 1.
             Case{150, 1000, 9, 4, 1},
             // 150 x 20000000 = 3e9 wraps to -1294967296: 1294967.296 / 9 -> 143885, mod 4 = 1.
             Case{150, 20000000, 9, 4, 1},
             // 150 x 20000016 wraps to -1294964896: 1294964.896 / 9 -> 143885 (143884.99), mod 4 = 1.
             Case{150, 20000016, 9, 4, 1},
             // 150 x 20000240 wraps to -1294931296: 1294931.296 / 9 -> 143881, mod 4 = 1.
             Case{150, 20000240, 9, 4, 1},
             // 150 x 20000300 wraps to -1294922296: 1294922.296 / 9 -> 143880, mod 4 = 0.
             Case{150, 20000300, 9, 4, 0},
             Case{150, 1000, 0, 4, -1},
             Case{150, 1000, 9, 0, -1},
         })
        EXPECT_EQ(CarryFrame(c.Speed, c.Now, c.Drag, c.Frames), c.Frame) << c.Now;
}

TEST_F(DrawPeople, ACarriedCustomerTakesItsWalkDownFrameAndHangsAtTheCursor) {
    TPersonType& type = shop.Game.Catalogue.PersonTypes[0];
    // Replaces the whole type, including the heart distance from the fixture, so the fields below
    // must be set after it.
    type = testing::MakeM1();
    type.SpeedAnimeDrag = 9;
    type.DeltaBetweenHeart = 26;
    TPictureRecorder recorder;
    shop.Host.Painter = &recorder;
    shop.Host.Frame = 20000300;  // frame 0: "M1_D1.png", 51 x 150
    shop.Host.Mouse = {300, 200};
    shop.Game.Carrying.DragPers1 = 0;
    Seated().PictureHeight = 150;
    Seated().Hearts = 0;
    DrawPersonUnderMouse(shop.Play(), "MemorySurface", shop.Game.People.Persons, shop.Game.Scene.Zones);
    // The drawing writes the frame's name and size back to the person. File names count from 1, so
    // frame 0 is D1.
    EXPECT_EQ(Seated().Picture, "M1_D1.png");
    EXPECT_EQ(Seated().PictureWidth, 51);
    // Offset (0, -150 div 2); A = (30, 75 - 75 + 25): the picture at (300 + 30 - 25, 200 + 25 - 75).
    ASSERT_FALSE(recorder.Pictures.empty());
    EXPECT_EQ(recorder.Pictures[0].Picture, "M1_D1.png");
    EXPECT_EQ(recorder.Pictures[0].At, (TPoint{305, 150}));
    EXPECT_EQ(Seated().PictogramDX, 60 / 2 + 8);
    EXPECT_EQ(Seated().PictogramDY, -160 - 12);
    shop.Host.Painter = canvas.Engine->Methods.get();
}

// The wish ztHat and type 0 choose the man's hat picture, which is handed to the effect as its
// resource "Picture". The customer keeps both the effect's name and the picture's.
TEST_F(DrawPeople, TheWishPictogramStartsOnAStandingCustomer) {
    shop.Host.EffectLists["Mine"];
    Seated().EffectList = "Mine";
    Seated().Wish = ztHat;
    Seated().TypeIndex = 0;
    CreatePersEffect(shop.Play(), 0, shop.Game.People.Persons);
    EXPECT_EQ(Seated().PictogramEffect, "efPictogramMove0");
    EXPECT_EQ(Seated().PictogramPicture, "Pic_hat_man.png");
    const testing::TFakeEffect* pictogram = shop.Host.FindEffect("Mine", "efPictogramMove0");
    ASSERT_NE(pictogram, nullptr);
    EXPECT_EQ(pictogram->Template, "efPictogramMove.xml");
    EXPECT_EQ(pictogram->Resources.at("Picture"), "Pic_hat_man.png");
    // At the entrance (a ztBegin zone) it stands at the feet plus the type's pictogram shift.
    EXPECT_EQ(pictogram->At, (TPoint{400 + 3, 400 - 187}));
    // A second call starts nothing: the customer has its pictogram.
    CreatePersEffect(shop.Play(), 0, shop.Game.People.Persons);
    EXPECT_EQ(shop.Host.EffectLists["Mine"].size(), 1u);
}

// The number 0 is taken in the customer's list, so the name gets 1. Drawing only stores that name:
// the list still holds its one effect.
TEST_F(DrawPeople, AServedCustomerReservesTheThinkingName) {
    shop.Host.EffectLists["Mine"] = {testing::TFakeEffect{}};
    shop.Host.EffectLists["Mine"][0].Name = "efPictogramThinking0";
    Seated().EffectList = "Mine";
    Seated().TargetZone = 3;
    Seated().InService = 1;
    Shop();
    EXPECT_EQ(Seated().PictogramEffect, "efPictogramThinking1");
    EXPECT_EQ(shop.Host.EffectLists["Mine"].size(), 1u);
    Seated().Wish = ztHat;
    Seated().InService = 0;
    // The customer is no longer served and has a wish, yet no pictogram starts, because the stored
    // thinking name already counts as one.
    CreatePersEffect(shop.Play(), 0, shop.Game.People.Persons);
    EXPECT_EQ(shop.Host.EffectLists["Mine"].size(), 1u);
}

// The second argument is the person's type: 4, 6 and 9 get the men's pictures, 5 and 8 the
// women's. The cash desk's picture names neither, and ztMakeUp with type 1 has none, which gives
// an empty name.
TEST(DrawPeopleWish, PictogramsOfTheMenAndTheWomen) {
    EXPECT_EQ(WishPictogram(ztKabinka, 4), "Pic_clothes_man.png");
    EXPECT_EQ(WishPictogram(ztKabinka, 5), "Pic_clothes_woman.png");
    EXPECT_EQ(WishPictogram(ztBiju, 8), "Pic_access_woman.png");
    EXPECT_EQ(WishPictogram(ztGlove, 9), "Pic_hand_man.png");
    EXPECT_EQ(WishPictogram(ztBags, 6), "Pic_bag_man.png");
    EXPECT_EQ(WishPictogram(ztKassa, 6), "Pic_baks.png");
    EXPECT_EQ(WishPictogram(ztMakeUp, 1), "");
}

}  // namespace
}  // namespace zel
