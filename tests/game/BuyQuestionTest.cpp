// The shop-upgrade screen's buy question, the purchase and the item strip on the recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/progress/BuyQuestion.h"
#include "game/play/progress/ShopScreen.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::HasLine;
using testing::TCapturedLogIn;
using testing::TFakeEffect;
using testing::TShopFixture;

// Without a Picture the zone keeps the one MakeSaleZone gave it, which the tests below see as
// "Zone21.png" for ID 21.
TZones SaleZone(std::int32_t ID, TPoint At, TSize Size, std::int32_t Price, const std::string& Picture = "") {
    TZones zone = testing::MakeSaleZone(ID, At, Size, Price);
    if (!Picture.empty()) zone.Picture = Picture;
    return zone;
}

// Each test gets a fresh shop with no zones. It sets game.Scene.Zones and, where needed,
// player.Upgrades, calls Fill to turn them into offers, and then drives the shop functions and
// reads the results from the host's recorded widgets, effects and calls.
class BuyQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        player.CurrentEpisod = 1;
        player.CurrentLevel = 4;
        // The prices in the tests lean on this sum: 120 can be paid and leaves 4, too little for a
        // zone at 5, while 125 is one coin too dear.
        player.CurrentCoins = 124;
        game.Scene.Zones.clear();
        // Indexing alone creates a widget's entry, still without properties, so the host knows the
        // widget before the shop code touches it.
        for (const char* widget :
             {"WShopUpgrade", "WBuyQuestion", "WBuyQuestion_LCaptionBuy", "WBuyQuestion_BBuy",
              "WBuyQuestion_LCaptionHire", "WBuyQuestion_BHire", "WBuyQuestion_LTeach", "WBuyQuestion_BTeach",
              "WBuyQuestion_LUpgradePic", "WBuyQuestion_LPriceCount", "WBuyQuestion_LUpgradeDescription",
              "WShopUpgrade_RLItemsDescriptions"})
            shop.Host.WidgetProperties[widget];
        for (int n = 1; n <= 9; ++n) {
            shop.Host.WidgetProperties["WShopUpgrade_LUpgrade" + std::to_string(n)];
            shop.Host.WidgetProperties["WShopUpgrade_LPrice" + std::to_string(n)];
            shop.Host.WidgetProperties["WShopUpgrade_LPrice" + std::to_string(n) + "Count"];
        }
        // These names are the keys under which the tests later find the opening and closing paths
        // in FormEffectPaths.
        shop.Host.WidgetProperties["WBuyQuestion"]["OpeningEffectName"] = "efBuyQuestionOpen.xml";
        shop.Host.WidgetProperties["WBuyQuestion"]["ClosingEffectName"] = "efBuyQuestionClose.xml";
        // The height decides how the picture is shown: a zone 100 high is shown as it is, one 110
        // high goes through a scaled copy.
        shop.Host.WidgetProperties["WBuyQuestion_LUpgradePic"]["Height"] = "100";
        // The last entry is the window on top, so an opened question shows up as Modal.back() and
        // a closed one uncovers WShopUpgrade again.
        shop.Host.Modal = {"WShopUpgrade"};
    }
    // A property that was not set reads as an empty string, which the scroll test uses to see that
    // a slot was left unfilled.
    std::string Property(const std::string& Widget, const std::string& Name) {
        return shop.Host.WidgetProperties[Widget][Name];
    }
    // Call it after the zones are set: the offers are made from the zones and the player's
    // upgrades as they stand at that moment, and later changes to either do not reach them by
    // themselves.
    void Fill() { FillShop(shop.Play(), true); }

    // Members are built in the order they are declared, so the log is there before the shop and
    // outlives it.
    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
    // This reference and the next point into shop, so they must stay declared after it.
    TGame& game = shop.Game;
    TPlayer& player = shop.Game.Progress.Player;
};

struct TButtonCase {
    std::int32_t ID;
    TBuyButtons Buttons;
};

TEST(BuyQuestionButtons, ByZone) {
    // Zone 21 gets the buy pair, 201 the hire pair, 202 and 203 the teach pair. Zones 110 to 112
    // mix two pairs, the buy caption with the teach button, while their neighbour 113 is an
    // ordinary purchase.
    const std::vector<TButtonCase> cases{
        {21, {true, true, false, false, false, false}},  {201, {false, false, true, true, false, false}},
        {202, {false, false, false, false, true, true}}, {203, {false, false, false, false, true, true}},
        {110, {true, false, false, false, false, true}}, {111, {true, false, false, false, false, true}},
        {112, {true, false, false, false, false, true}}, {113, {true, true, false, false, false, false}},
    };
    // The flags are compared one by one so that a failure names the flag as well as the zone.
    for (const TButtonCase& c : cases) {
        const TBuyButtons b = BuyButtonsFor(c.ID);
        EXPECT_EQ(b.CaptionBuy, c.Buttons.CaptionBuy) << c.ID;
        EXPECT_EQ(b.Buy, c.Buttons.Buy) << c.ID;
        EXPECT_EQ(b.CaptionHire, c.Buttons.CaptionHire) << c.ID;
        EXPECT_EQ(b.Hire, c.Buttons.Hire) << c.ID;
        EXPECT_EQ(b.CaptionTeach, c.Buttons.CaptionTeach) << c.ID;
        EXPECT_EQ(b.Teach, c.Buttons.Teach) << c.ID;
    }
}

TEST_F(BuyQuestion, AFloorClickOpensTheQuestionFlyingOutOfThePointer) {
    game.Scene.Zones = {SaleZone(21, {100, 100}, {50, 50}, 5), SaleZone(22, {560, 250}, {90, 110}, 120)};
    Fill();
    // The pointer is on the centre of zone 22: 560 + 90 / 2 and 250 + 110 / 2. The paths below
    // start from that point less (400,300), which gives (205,5); the closing path runs the same
    // way back.
    shop.Host.Mouse = {605, 305};
    shop.Host.WidgetProperties["WShopUpgrade_RLItemsDescriptions"]["Caption"] = "A hat stand";
    ShopFloorClick(shop.Play());
    EXPECT_EQ(game.Floor.PassClickToInterface, 1);
    // ShopSelected counts offers from zero, so 1 is zone 22.
    EXPECT_EQ(game.Progress.Shop.ShopSelected, 1);
    EXPECT_EQ(shop.Host.Modal.back(), "WBuyQuestion");
    EXPECT_EQ(Property("WBuyQuestion_LPriceCount", "Caption"), "120");
    EXPECT_EQ(Property("WBuyQuestion_BBuy", "Enabled"), "True");
    EXPECT_EQ(Property("WBuyQuestion_BBuy", "Visible"), "True");
    EXPECT_EQ(Property("WBuyQuestion_BTeach", "Visible"), "False");
    EXPECT_EQ(Property("WBuyQuestion_LUpgradeDescription", "Caption"), "A hat stand");
    // 110 high in a 100-high widget: a scaled copy.
    EXPECT_EQ(Property("WBuyQuestion_LUpgradePic", "Picture"), "WBuyQuestion_LUpgradePic_");
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface WBuyQuestion_LUpgradePic_ create 90x110"));
    EXPECT_EQ(shop.Host.FormEffectPaths["efBuyQuestionOpen.xml"],
              " Path  (205,5) -- \"0.3\" (0,0); Ending Stop (0,0);");
    EXPECT_EQ(shop.Host.FormEffectPaths["efBuyQuestionClose.xml"],
              " Path  (0,0) -- \"0.3\" (205,5); Ending Stop (205,5);");
}

TEST_F(BuyQuestion, APictureNotTallerThanTheWidgetIsShownAsItIsAndADearOneDisablesBuy) {
    // Both values sit on a limit: 100 is exactly the widget's height and needs no copy, and 125 is
    // one more than the player's 124 coins. The question still opens; only its button is disabled.
    game.Scene.Zones = {SaleZone(21, {100, 100}, {50, 100}, 125)};
    Fill();
    // With false the number is the offer's place counted from one, so 1 opens offer 0.
    OpenBuyQuestion(shop.Play(), 1, false);
    EXPECT_EQ(Property("WBuyQuestion_LUpgradePic", "Picture"), "Zone21.png");
    EXPECT_EQ(Property("WBuyQuestion_BBuy", "Enabled"), "False");
    EXPECT_EQ(Property("WBuyQuestion_LPriceCount", "Caption"), "125");
}

TEST_F(BuyQuestion, BuyingTakesTheCoinsSavesOnceAndArmsTheContinueWhenNothingIsLeft) {
    game.Scene.Zones = {SaleZone(21, {100, 100}, {50, 50}, 5), SaleZone(22, {560, 250}, {90, 110}, 120)};
    player.Upgrades = {1};
    Fill();
    // The effects' names and times are built on this frame: the star and the sound come 500 ms
    // later at 3500, the continue at 3600.
    shop.Host.Frame = 3000;
    OpenBuyQuestion(shop.Play(), 2, false);
    // Drops what filling and opening recorded, so that the count of saves below belongs to the
    // purchase alone.
    shop.Host.Calls.clear();
    BuySelectedUpgrade(shop.Play());
    EXPECT_EQ(player.Upgrades, (TIntegers{1, 22}));
    EXPECT_EQ(player.CurrentCoins, 4);
    EXPECT_EQ(std::count(shop.Host.Calls.begin(), shop.Host.Calls.end(), "Shell SavePlayer"), 1);
    const TFakeEffect* star = shop.Host.FindEffect("Coins", "WBuyQuestion_BBuy_MouseUp_3000");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->Start, 3500);
    EXPECT_EQ(star->At, (TPoint{605, 305}));
    const TFakeEffect* sparkle = shop.Host.FindEffect("Coins", "efSparkle_3000");
    ASSERT_TRUE(sparkle);
    EXPECT_EQ(sparkle->Resources.at("Picture"), "Zone22.png");
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Sound ItemInShopShow at 3500"));
    EXPECT_EQ(shop.Host.FormEffectPaths["efBuyQuestionClose.xml"],
              " Path  (0,0) -- \"0.3\" (205,5); Ending Stop (205,5);");
    // 21 is left at 5 coins with 4: nothing affordable, the continue is armed 600 ms on.
    ASSERT_EQ(game.Progress.Shop.ShopOffers.size(), 1u);
    EXPECT_EQ(game.Progress.Shop.ShopAutoContinueTime, 3600);
    EXPECT_EQ(shop.Host.Modal.back(), "WShopUpgrade");
    // While armed no question opens.
    shop.Host.Mouse = {120, 120};
    // The pointer lies inside zone 21, which is still on offer, so the armed continue is what
    // keeps the question shut.
    ShopFloorClick(shop.Play());
    EXPECT_EQ(shop.Host.Modal.back(), "WShopUpgrade");
}

TEST_F(BuyQuestion, RefusedPurchasesChangeAndSaveNothing) {
    game.Scene.Zones = {SaleZone(21, {100, 100}, {50, 50}, 125), SaleZone(22, {300, 100}, {50, 50}, 5)};
    Fill();
    const auto refused = [&](const char* What) {
        shop.Host.Calls.clear();
        // The log gathers lines over all four cases, so each refusal is measured from the count
        // before it and must add exactly one error.
        const std::size_t errors = log.Errors().size();
        BuySelectedUpgrade(shop.Play());
        EXPECT_FALSE(HasLine(shop.Host.Calls, "Shell SavePlayer")) << What;
        EXPECT_EQ(player.CurrentCoins, 124) << What;
        EXPECT_EQ(player.Upgrades, (TIntegers{22})) << What;
        EXPECT_EQ(log.Errors().size(), errors + 1) << What;
    };
    // Set after Fill on purpose: zone 22 is now owned but still stands among the offers, as the
    // last case needs. Its single entry here would also show a second purchase as {22, 22}.
    player.Upgrades = {22};
    game.Progress.Shop.ShopSelected = -1;
    refused("no offer");
    game.Progress.Shop.ShopSelected = 5;
    refused("past the offers");
    game.Progress.Shop.ShopSelected = 0;
    refused("dearer than the coins");
    // Zone 22 costs 5 and could be paid for, so owning it is the only ground for this refusal.
    game.Progress.Shop.ShopSelected = 1;  // the offers were made before 22 was bought
    refused("bought");
}

TEST_F(BuyQuestion, NineOffersFillTheStripWithFittedCopiesCleanerStepsAndMatchedSlots) {
    // The nine slots come out as 152, 31, 32, 202 in the place of 201, the dimmed 203, then 33,
    // 34, 35 and 36. Eight of them carry offers.
    game.Scene.Zones = {SaleZone(151, {0, 0}, {40, 40}, 10),
                        SaleZone(152, {0, 0}, {40, 40}, 11),
                        SaleZone(31, {0, 0}, {160, 120}, 12),
                        SaleZone(32, {0, 0}, {60, 240}, 13),
                        SaleZone(201, {0, 0}, {50, 100}, 50, "Charlady_1.png"),
                        SaleZone(202, {0, 0}, {50, 100}, 60, "CharladyO_1.png"),
                        SaleZone(203, {0, 0}, {50, 100}, 70, "CharladyO_2.png"),
                        SaleZone(33, {0, 0}, {40, 40}, 14),
                        SaleZone(34, {0, 0}, {40, 40}, 15),
                        SaleZone(35, {0, 0}, {40, 40}, 16),
                        SaleZone(36, {0, 0}, {40, 40}, 17)};
    // The type changes the name of the fitted copy: "P_KabinkaZone31.png" instead of
    // "P_Zone31.png".
    game.Scene.Zones[2].ZoneType = ztKabinka;
    // Zone 203 waits for 202, which is not bought, so it gets a slot in the strip but no offer.
    game.Scene.Zones[6].AfterZone = {202};
    player.Upgrades = {151, 201};
    Fill();
    // On offer: 152, 31, 32, 202, 33, 34, 35, 36.
    ASSERT_EQ(game.Progress.Shop.ShopOffers.size(), 8u);
    EXPECT_EQ(game.Progress.Shop.ShopOffers[3].Slot, 9);  // a cleaner picture
    FillShopItems(shop.Play());
    // 151 is bought: the strip starts with 152.
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade1", "Picture"), "P_Zone152.png");
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade2", "Picture"), "P_KabinkaZone31.png");
    // Both pictures are halved though their shapes differ: 160x120 becomes 80x60 and 60x240
    // becomes 30x120.
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface P_KabinkaZone31.png zoom Zone31.png by 0.5"));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface P_Zone32.png zoom Zone32.png by 0.5"));
    // The bought cleaner's slot shows her training, 202, and carries its offer.
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade4", "Picture"), "P_CharladyO_1.png");
    EXPECT_EQ(Property("WShopUpgrade_LPrice4Count", "Caption"), "60");
    // Filling the strip replaces the 9 that FillShop gave this offer with the slot where it is
    // really shown.
    EXPECT_EQ(game.Progress.Shop.ShopOffers[3].Slot, 4);
    // 202 itself is skipped (its picture is shown), 203 is not on offer: dimmed.
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade5", "Picture"), "P_CharladyO_2.png");
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade5", "PictureAlpha"), "38");
    EXPECT_EQ(Property("WShopUpgrade_LPrice5", "PictureAlpha"), "77");
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade9", "Picture"), "P_Zone36.png");
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade9", "PictureAlpha"), "255");
    EXPECT_EQ(game.Progress.Shop.ShopOffers[7].Slot, 9);
    EXPECT_EQ(game.Progress.Shop.ShopOffers[0].Slot, 1);
    // A full-alpha slot opens its offer's question; a dimmed one nothing.
    shop.Host.WidgetProperties["WShopUpgrade_LUpgrade4"]["PictureAlpha"] = "255";
    // With true the number is a slot, not a place in the list: slot 4 is looked up among the
    // offers and found on offer 3, zone 202, hence the teach button.
    OpenBuyQuestion(shop.Play(), 4, true);
    EXPECT_EQ(game.Progress.Shop.ShopSelected, 3);
    EXPECT_EQ(Property("WBuyQuestion_BTeach", "Visible"), "True");
    shop.Host.Modal.pop_back();
    // Cleared so that the selection left by slot 4 cannot hide what the dimmed slot does.
    game.Progress.Shop.ShopSelected = -1;
    OpenBuyQuestion(shop.Play(), 5, true);
    EXPECT_EQ(game.Progress.Shop.ShopSelected, -1);
}

TEST_F(BuyQuestion, ArrowsScrollOnlyWithMoreThanSevenOffers) {
    // Seven offers are the most that do not scroll: neither the arrow nor the wheel moves the
    // strip, and slot 1 stays without a picture.
    for (int i = 0; i < 7; ++i) game.Scene.Zones.push_back(SaleZone(40 + i, {0, 0}, {40, 40}, 5));
    Fill();
    ScrollShopItems(shop.Play(), 1, "right");
    ShopWheel(shop.Play(), 120);
    EXPECT_EQ(game.Progress.Shop.ShopScroll, 0);
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade1", "Picture"), "");
    // The eighth offer lets the strip move. The three moves that follow end at -1, so scrolling
    // stops there rather than adding up, and slot 1 still holds the first offer's picture.
    game.Scene.Zones.push_back(SaleZone(47, {0, 0}, {40, 40}, 5));
    Fill();
    ScrollShopItems(shop.Play(), 1, "right");
    ShopWheel(shop.Play(), -120);
    ShopWheel(shop.Play(), -120);
    EXPECT_EQ(game.Progress.Shop.ShopScroll, -1);
    EXPECT_EQ(Property("WShopUpgrade_LUpgrade1", "Picture"), "P_Zone40.png");
    // A full-alpha slot no offer carries opens the first offer with seven or more.
    shop.Host.WidgetProperties["WShopUpgrade_LUpgrade9"]["PictureAlpha"] = "255";
    // No offer carries slot 9 after this, so the opening has to fall back on offer 0.
    for (TShopOffer& offer : game.Progress.Shop.ShopOffers) offer.Slot = 0;
    OpenBuyQuestion(shop.Play(), 9, true);
    EXPECT_EQ(game.Progress.Shop.ShopSelected, 0);
}

}  // namespace
}  // namespace zel
