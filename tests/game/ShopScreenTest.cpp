// The shop-upgrade screen on the recording host: the counting rule, the offers, the hover pass,
// the bought zones, the price panels, the zone groups' captions and the opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/progress/BuyQuestion.h"
#include "game/play/progress/ShopScreen.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/PictureRecorder.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::HasLine;
using testing::TCapturedLogIn;
using testing::TFakeEffect;
using testing::TPictureRecorder;
using testing::TShopFixture;

// Its picture is named after the ID by MakeZone, so zone 21 draws "Zone21.png", the name the
// drawing checks look for. The zone starts out for sale and not bought; a test makes it bought by
// putting its ID into player.Upgrades.
TZones SaleZone(std::int32_t ID, TPoint At, TSize Size, std::int32_t Price) {
    TZones zone = testing::MakeSaleZone(ID, At, Size, Price);
    zone.InShop = 1;
    return zone;
}

// Each test gets a shop of its own, with the zones left for the test to fill. FillShop turns zones
// into offers, DrawShopFrame works on those offers, and the checks read what the host and the
// painter recorded.
class ShopScreen : public ::testing::Test {
protected:
    void SetUp() override {
        player.CurrentEpisod = 1;
        player.CurrentLevel = 4;
        // The prices in the tests are chosen around these 100 coins: 100 can just be paid, 101 and
        // 150 cannot.
        player.CurrentCoins = 100;
        player.MiniGames = {0, 0, 0};
        game.Scene.Zones.clear();
        // Indexing adds an entry without properties, so these widgets exist on the host before the
        // screen's code writes to them.
        for (const char* widget :
             {"WShopUpgrade", "WShopUpgrade_LDialog1", "WShopUpgrade_LDialog1Arrow", "WShopUpgrade_BContinue",
              "WShopUpgrade_RLItemsDescriptions", "WShopUpgrade_LTotalMoneyCount",
              "WVitrine_LTotalMoneyCount", "WShopUpgrade_BCMG1", "WShopUpgrade_BCMG2", "WShopUpgrade_BCMG3",
              "WShopUpgrade_LGameCaption1", "WShopUpgrade_LGameCaption2", "WShopUpgrade_LGameCaption3",
              "LDesc1", "LDesc2"})
            shop.Host.WidgetProperties[widget];
        // The sixteenth label is registered although the screen fills fifteen, so its empty
        // Picture shows a label left alone, not one that is absent.
        for (int n = 1; n <= 16; ++n) shop.Host.WidgetProperties["WShopUpgrade_LPrice" + std::to_string(n)];
        shop.Host.WidgetProperties["LDesc1"]["Caption"] = "first";
        shop.Host.WidgetProperties["LDesc2"]["Caption"] = "second";
        // The width of 800 is the edge at which a description flips to the left, and the height of
        // 600 bounds the price panels.
        shop.Host.Surfaces["BackGround"] = {800, 600};
        shop.Host.Modal = {"WShopUpgrade"};
        shop.Host.Painter = &drawn;
    }
    // Indexing adds what is missing, so an unknown widget or property reads as an empty string. A
    // check for "" therefore cannot tell an unset property from a misspelt name.
    std::string Property(const std::string& Widget, const std::string& Name) {
        return shop.Host.WidgetProperties[Widget][Name];
    }
    // Pictures drawn with that name, in order.
    std::vector<testing::TDrawnPicture> Drawn(const std::string& Picture) const {
        std::vector<testing::TDrawnPicture> found;
        for (const auto& p : drawn.Pictures)
            if (p.Picture == Picture) found.push_back(p);
        return found;
    }
    void ShopFloorClickAt(TPoint At) {
        shop.Host.Mouse = At;
        ShopFloorClick(shop.Play());
    }
    // The offers must be filled before a frame is drawn, since the hover pass goes over them. The
    // two effect lists are then made sure of; indexing leaves a list that is already there as it
    // is.
    void Open() {
        FillShop(shop.Play(), true);
        shop.Host.EffectLists["Coins"];
        shop.Host.EffectLists["High"];
    }

    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
    // Both references point into shop, so shop must stay declared above them. Writing through them
    // changes the same game that shop.Play() hands to the code under test.
    TGame& game = shop.Game;
    TPlayer& player = shop.Game.Progress.Player;
    TPictureRecorder drawn;
};

TEST_F(ShopScreen, CountingTakesPricesAboveZeroWithinTheCoinsAndNeedsTheAfterZones) {
    // Against 100 coins at level 4, each zone tests one condition: 21 costs nothing, 23 is one
    // coin too dear, 24 waits for another zone, 25 comes at level 5 and 26 is bought. That leaves
    // 22 alone to be counted.
    game.Scene.Zones = {SaleZone(21, {0, 0}, {10, 10}, 0),   SaleZone(22, {0, 0}, {10, 10}, 100),
                        SaleZone(23, {0, 0}, {10, 10}, 101), SaleZone(24, {0, 0}, {10, 10}, 5),
                        SaleZone(25, {0, 0}, {10, 10}, 5),   SaleZone(26, {0, 0}, {10, 10}, 5)};
    game.Scene.Zones[3].AfterZone = {99};  // never bought
    game.Scene.Zones[4].Level = 5;         // offered later
    player.Upgrades = {26};
    TVitrineUpgrade free;
    free.ID = 1;
    TVitrineUpgrade exact;
    exact.ID = 2;
    exact.Cost = 100;
    // A copy of the affordable decoration with another ID, so that only its entry in
    // VitrineUpgrades can keep it out of the count.
    TVitrineUpgrade bought = exact;
    bought.ID = 3;
    player.VitrineUpgrades = {3};
    const TAffordable counts = CountAffordable(game.Scene.Zones, {free, exact, bought}, player);
    EXPECT_EQ(counts.Upgrades, 1);  // 22 at exactly the coins
    EXPECT_EQ(counts.Decorations, 1);
    // The offers are the same test without the price: 21 (free), 22 and 23 (too dear).
    FillShop(shop.Play(), true);
    ASSERT_EQ(game.Progress.Shop.ShopOffers.size(), 3u);
    // ZoneIndex is the position in Scene.Zones, not the zone's ID: 0 stands for zone 21 and 2 for
    // zone 23.
    EXPECT_EQ(game.Progress.Shop.ShopOffers[0].ZoneIndex, 0);
    EXPECT_EQ(game.Progress.Shop.ShopOffers[2].ZoneIndex, 2);
}

TEST_F(ShopScreen, OverlappingOffersOnlyTheFirstIsHoveredDescribedAndBothUnmarked) {
    game.Scene.Zones = {SaleZone(21, {100, 100}, {100, 100}, 5), SaleZone(22, {150, 150}, {100, 100}, 5)};
    game.Scene.Zones[0].ShopCaption = "LDesc1";
    game.Scene.Zones[1].ShopCaption = "LDesc2";
    Open();
    // The first picture spans 100 to 200 both ways, so this also fixes that the right and bottom
    // edges belong to the picture.
    shop.Host.Mouse = {200, 200};  // on the first's corner, inside the second
    DrawShopFrame(shop.Play());
    EXPECT_EQ(game.Scene.Zones[0].Hovered, 1);
    EXPECT_EQ(game.Scene.Zones[1].Hovered, 0);
    EXPECT_EQ(Property("WShopUpgrade_RLItemsDescriptions", "Caption"), "first");
    // The description starts at the picture's right edge, 100 + 100, and 20 below its top. The
    // price stands 25 further right, at 225.
    EXPECT_EQ(Property("WShopUpgrade_RLItemsDescriptions", "Left"), "200");
    EXPECT_EQ(Property("WShopUpgrade_RLItemsDescriptions", "Top"), "120");
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Visible"), "True");
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Left"), "225");
    EXPECT_EQ(Property("WShopUpgrade_LPrice2", "Visible"), "False");
    EXPECT_TRUE(shop.Host.FindEffect("Coins", "efUpItemMouseIn0"));
    EXPECT_FALSE(shop.Host.FindEffect("Coins", "efUpItemMouseIn1"));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Sound OnItemInShop"));
    // Neither offer under the pointer is marked.
    EXPECT_TRUE(Drawn("Zone21.png").empty());
    EXPECT_TRUE(Drawn("Zone22.png").empty());
    // Away from both: the hover-in ends, the hover-out starts 50 ms back, both are marked black.
    shop.Host.Frame = 1000;
    shop.Host.Mouse = {600, 600};
    DrawShopFrame(shop.Play());
    EXPECT_FALSE(shop.Host.FindEffect("Coins", "efUpItemMouseIn0"));
    const TFakeEffect* out = shop.Host.FindEffect("Coins", "efUpItemMouseOut0");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Start, 950);
    EXPECT_EQ(out->Resources.at("Picture1"), "Zone21.png");
    // No zone gives way to 21, so the second picture is OneByte, the 1x1 surface that ShowShop
    // creates.
    EXPECT_EQ(out->Resources.at("Picture2"), "OneByte");
    // The recorder was not cleared between the two frames. The empty check after the first frame
    // is what proves that this single mark comes from the second.
    const auto marks = Drawn("Zone22.png");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Alpha, 125);
    EXPECT_EQ(marks[0].Color, 0u);
    EXPECT_EQ(marks[0].Strength, 255);
}

TEST_F(ShopScreen, AnOfferWithoutAPictureIsNeverHovered) {
    // Edges count as inside, so a picture of size 0x0 would still contain its own corner, where
    // the pointer is put. An empty size has to be turned down by a rule of its own, for the hover
    // and for the click.
    game.Scene.Zones = {SaleZone(21, {100, 100}, {0, 0}, 5)};
    game.Scene.Zones[0].ShopCaption = "LDesc1";
    Open();
    shop.Host.Mouse = {100, 100};
    DrawShopFrame(shop.Play());
    EXPECT_EQ(game.Scene.Zones[0].Hovered, 0);
    EXPECT_FALSE(shop.Host.FindEffect("Coins", "efUpItemMouseIn0"));
    ShopFloorClickAt({100, 100});
    EXPECT_EQ(shop.Host.Modal.back(), "WShopUpgrade");
}

TEST_F(ShopScreen, DescriptionFlipsLeftWhenItWouldReachTheEdge) {
    game.Scene.Zones = {SaleZone(22, {560, 250}, {90, 110}, 5)};
    game.Scene.Zones[0].ShopCaption = "LDesc1";
    Open();
    shop.Host.Mouse = {605, 305};
    DrawShopFrame(shop.Play());
    // Reaching 800 exactly is already too far. The description then goes to the left of the
    // picture, 560 - 150 = 410, and the price keeps its distance of 25 from it, at 435.
    EXPECT_EQ(Property("WShopUpgrade_RLItemsDescriptions", "Left"), "410");  // 560 + 90 + 150 = 800
    EXPECT_EQ(Property("WShopUpgrade_RLItemsDescriptions", "Top"), "270");
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Left"), "435");
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Top"), "250");
}

TEST_F(ShopScreen, AnOfferReplacingAZoneTakesItsPictureItsOffsetAndItsArrowsPlace) {
    TZones booth6 = SaleZone(6, {300, 200}, {100, 150}, 0);
    // This list is what ties the two booths together: 6 disappears once 23 is bought, so the offer
    // of 23 is shown as a replacement of 6.
    booth6.UnVisibleIfZone = {23};
    booth6.ShiftStars = {4, -8};
    booth6.Buy = 0;
    TZones booth23 = SaleZone(23, {290, 180}, {100, 150}, 200);
    booth23.InShop = 2;
    game.Scene.Zones = {booth6, booth23};
    player.Upgrades = {6};
    // Gives the recorded effect two systems, so that there is a second one, index 1, for the hover
    // to move. The 1 that ends the effect's name is booth 23's index in Scene.Zones; it is the
    // only offer here, so an offer's index would be 0.
    shop.Host.EffectSystems["efUpItemMouseIn1"] = 2;
    Open();
    shop.Host.Mouse = {0, 0};
    DrawShopFrame(shop.Play());
    // Unhovered: the arrows at booth 6's centre plus booth 6's shift.
    const TFakeEffect* arrows = shop.Host.FindEffect("Coins", "efStarInShop1");
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->Template, "efUpItemArrows.xml");
    // Booth 6's centre is (300 + 50, 200 + 75) = (350, 275), and its shift of (4, -8) gives (354,
    // 267).
    EXPECT_EQ(arrows->At, (TPoint{354, 267}));
    EXPECT_EQ(Drawn("Zone6.png").size(), 1u);
    // Hovered: Picture1 is booth 6's, the second system moved by (-10, -20), booth 6 not drawn.
    drawn.Pictures.clear();
    shop.Host.Mouse = {300, 300};
    DrawShopFrame(shop.Play());
    const TFakeEffect* in = shop.Host.FindEffect("Coins", "efUpItemMouseIn1");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Resources.at("Picture1"), "Zone6.png");
    EXPECT_EQ(in->Resources.at("Picture2"), "Zone23.png");
    // The hover effect stands at booth 23's own centre, (290 + 50, 180 + 75). The offset of the
    // second system is booth 23's corner less booth 6's: 290 - 300 and 180 - 200.
    EXPECT_EQ(in->At, (TPoint{340, 255}));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Effect Coins system efUpItemMouseIn1 1 position -10,-20,0"));
    // The arrows are not removed during the hover but moved to a point outside the 800x600 screen.
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Effect Coins move efStarInShop1 to 1000,1000"));
    EXPECT_TRUE(Drawn("Zone6.png").empty());
}

TEST_F(ShopScreen, Zone151StaysDrawnWhileAnOfferListingItIsHovered) {
    TZones z151 = SaleZone(151, {100, 100}, {50, 50}, 0);
    // The same tie as between booths 6 and 23 in the test before, where the replaced booth
    // vanishes during the hover. Zone 151 is the exception to that rule, so a change to the one
    // must keep the other.
    z151.UnVisibleIfZone = {152};
    TZones z152 = SaleZone(152, {400, 100}, {50, 50}, 10);
    game.Scene.Zones = {z151, z152};
    player.Upgrades = {151};
    Open();
    shop.Host.Mouse = {420, 120};
    DrawShopFrame(shop.Play());
    EXPECT_EQ(game.Scene.Zones[1].Hovered, 1);
    EXPECT_EQ(Drawn("Zone151.png").size(), 1u);
}

TEST_F(ShopScreen, FifteenPanelsForSixteenOffersGreenOrRedByTheCoins) {
    // The offers run down and to the right, the first eight at 50 coins and the rest at 150, so
    // panels 1 and 15 fall on different sides of the 100 coins.
    for (int i = 0; i < 16; ++i)
        game.Scene.Zones.push_back(SaleZone(30 + i, {i * 40, 100 + i * 35}, {40, 60}, i < 8 ? 50 : 150));
    FillShop(shop.Play(), true);
    EXPECT_EQ(game.Progress.Shop.ShopOffers.size(), 16u);
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Picture"), "PricePanelGreen.png");
    EXPECT_EQ(Property("WShopUpgrade_LPrice15", "Picture"), "PricePanelRed.png");
    // The sixteenth zone is still an offer, as the count above shows; it only gets no price panel.
    EXPECT_EQ(Property("WShopUpgrade_LPrice16", "Picture"), "");
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Left"), "-30");  // 0 + 20 - 50
    EXPECT_EQ(Property("WShopUpgrade_LPrice1", "Top"), "133");
    // Unbounded, the top would be 623, below the screen's 600. The left side is not held in the
    // same way: panel 1 stands at -30.
    EXPECT_EQ(Property("WShopUpgrade_LPrice15", "Top"), "570");  // 590 + 60 - 27, kept on the screen
    EXPECT_EQ(Property("WShopUpgrade_LTotalMoneyCount", "Caption"), "100");
}

// MiniGames holds the variant of each group, Points is how many caption positions the scene gives,
// and Shown is indexed from 0 although the widgets are numbered from 1.
struct TCaptionCase {
    TIntegers MiniGames;
    std::size_t Points;
    std::vector<bool> Shown;  // groups 1..3
};

TEST_F(ShopScreen, CaptionsShowTheGroupsWhoseVariantNamesALabel) {
    for (const char* label : {"LCapA", "LCapB"}) shop.Host.WidgetProperties[label]["Caption"] = label;
    game.Scene.CaptionZone1 = "LCapA";
    game.Scene.CaptionZone2 = "LCapB";
    game.Scene.CaptionZone3 = "LNone";
    // Variants 0, 1 and 2 pick CaptionZone1, 2 and 3. In the second case, group 1 has variant 3,
    // which names nothing, and group 3 has variant 2, whose "LNone" is no registered label, so
    // only group 2 shows. Three groups need two points each, so five points hide them all.
    const std::vector<TCaptionCase> cases{{{1, 0, 1}, 6, {true, true, true}},
                                          {{3, 0, 2}, 6, {false, true, false}},
                                          {{1, 0, 1}, 5, {false, false, false}}};
    for (const TCaptionCase& c : cases) {
        player.MiniGames = c.MiniGames;
        game.Scene.CaptionsZonesPos.clear();
        for (std::size_t p = 0; p < c.Points; ++p)
            game.Scene.CaptionsZonesPos.push_back(
                {static_cast<std::int32_t>(10 * p), static_cast<std::int32_t>(p)});
        FillZonesCaptions(shop.Play());
        for (int k = 1; k <= 3; ++k) {
            const std::string caption = "WShopUpgrade_LGameCaption" + std::to_string(k);
            EXPECT_EQ(Property(caption, "Visible") == "True", c.Shown[k - 1]) << k << " of " << c.Points;
            EXPECT_EQ(Property("WShopUpgrade_BCMG" + std::to_string(k), "Visible") == "True", c.Shown[k - 1]);
        }
    }
    // The last shown case: group 1 at points 1 and 2 with variant 1's label.
    player.MiniGames = {1, 0, 1};
    // Points go in pairs, the first for the group's button and the second for its caption: group 1
    // has its button at (1, 2) and its caption at (3, 4).
    game.Scene.CaptionsZonesPos = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
    FillZonesCaptions(shop.Play());
    EXPECT_EQ(Property("WShopUpgrade_BCMG1", "Left"), "1");
    EXPECT_EQ(Property("WShopUpgrade_LGameCaption1", "Top"), "4");
    EXPECT_EQ(Property("WShopUpgrade_LGameCaption1", "Caption"), "LCapB");
    EXPECT_EQ(Property("WShopUpgrade_LGameCaption2", "Caption"), "LCapA");
}

TEST_F(ShopScreen, OpeningShowsTheFormTheNewZoneAndAtAnEvenLevelOfEpisodeTwoTheVitrine) {
    game.Scene.Zones = {SaleZone(21, {0, 0}, {10, 10}, 500)};
    game.Run.Level.NewZoneInShop = 21;
    player.CurrentEpisod = 2;
    player.CurrentLevel = 2;
    game.Progress.AffordableUpgrades = 3;
    game.Progress.AffordableDecorations = 1;
    // Any value but 0 would do; it stands for a continue left armed from earlier, which opening
    // the shop must disarm.
    game.Progress.Shop.ShopAutoContinueTime = 77;
    // Emptied so that the list checked below holds just the windows ShowShop opened, in their
    // order.
    shop.Host.Modal.clear();
    ShowShop(shop.Play());
    EXPECT_EQ(game.Shell.GameState, TGameState::Vitrine);
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WShopUpgrade", "WNewFeature", "WVitrine"}));
    // The vitrine opens over the shop, so the shop is entered first and stays behind as the state
    // before.
    EXPECT_EQ(game.Shell.PrevGameState, TGameState::Shop);
    EXPECT_EQ(game.Progress.Shop.ShopAutoContinueTime, 0);
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface OneByte create 1x1"));
    // At an odd level with upgrades affordable the shop stays.
    player.CurrentLevel = 3;
    ShowShop(shop.Play());
    EXPECT_EQ(game.Shell.GameState, TGameState::Shop);
}

TEST_F(ShopScreen, FirstBoutiqueTutorialBubbleBlocksContinueUntilTheVitrine) {
    // Hidden beforehand, so that the "True" below can only come from ShowShop.
    shop.Host.WidgetProperties["WShopUpgrade_LDialog1"]["Visible"] = "False";
    player.CurrentLevel = 2;
    ShowShop(shop.Play());
    EXPECT_EQ(Property("WShopUpgrade_LDialog1", "Visible"), "True");
    EXPECT_EQ(Property("WShopUpgrade_BContinue", "Enabled"), "False");
    // The fade is the sign that a continue went through. Clearing the calls ties its absence to
    // the blocked continue alone.
    shop.Host.Calls.clear();
    ContinueFromShop(shop.Play());
    EXPECT_FALSE(HasLine(shop.Host.Calls, "Shell FadeFrameToBlack 700"));
    // Going to the vitrine and back is what enables the button again; after it the same
    // ContinueFromShop call gets through.
    ShowVitrineOverShop(shop.Play());
    ShowShopFromVitrine(shop.Play());
    EXPECT_EQ(Property("WShopUpgrade_BContinue", "Enabled"), "True");
    shop.Host.System = 5000;
    ContinueFromShop(shop.Play());
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Shell FadeFrameToBlack 700"));
}

TEST_F(ShopScreen, ArmedContinueFiresOnlyAfterItsTime) {
    game.Progress.Shop.ShopAutoContinueTime = 1600;
    // The comparison is strict: at 1600 the continue is still armed, at 1601 it fires. It resets
    // the time to 0, the unarmed value, so later ticks do not fire it again.
    shop.Host.Frame = 1600;
    ShopTick(shop.Play());
    EXPECT_EQ(game.Progress.Shop.ShopAutoContinueTime, 1600);
    shop.Host.Frame = 1601;
    ShopTick(shop.Play());
    EXPECT_EQ(game.Progress.Shop.ShopAutoContinueTime, 0);
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Shell FadeFrameToBlack 700"));
}

TEST_F(ShopScreen, StripNamesByKind) {
    EXPECT_EQ(zTypeToStr(ztBegin), "Begin");
    EXPECT_EQ(zTypeToStr(ztKabinka), "Kabinka");
    EXPECT_EQ(zTypeToStr(ztFootWears), "FootWears");
    // The strip name does not follow the kind's own name: ztMakeUp gives "Hats", while ztHat has
    // no strip and gives an empty string.
    EXPECT_EQ(zTypeToStr(ztMakeUp), "Hats");
    EXPECT_EQ(zTypeToStr(ztHat), "");
}

}  // namespace
}  // namespace zel
