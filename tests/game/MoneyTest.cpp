// Money and goals on the tiny shop: the goal and extra-goal effects, the 120 % cup, the coupons and
// their cap, the star bar and its stars, the money pop-up, and the ultimate mode's stages.
#include "game/play/GameMoney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameMoneyEffect.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::HasLine;
using testing::TCapturedLogIn;
using testing::TFakeEffect;
using testing::TShopFixture;

TFakeEffect Running(std::string Name) {
    TFakeEffect effect;
    effect.Name = std::move(Name);
    return effect;
}

// The shop at the frame tick 50000 with the effect lists, the revenue panel's widgets and a
// profile whose skill 10 is 0, in the second boutique's third level.
class TMoneyShop : public TShopFixture {
public:
    TMoneyShop() {
        Host.Frame = 50000;
        Host.System = 50007;
        for (const char* list : {"Coins", "High", "Basic"}) Host.EffectLists[list];
        for (const char* widget :
             {"WGame_TFStandart_LRevenueCount", "WGame_TFStandart_LExGoal", "WGame_TFStandart_LGoal",
              "WGame_TFUltimate_LGoalCount", "WGame_TFUltimate_LRevenueCount", "WGame_TFStandart_LProgress",
              "WGame_TFUltimate_LProgress"})
            Host.WidgetProperties[widget];
        Host.ProfileIntegers["Skills"] = TIntegers(11, 0);
        Game.Progress.Player.CurrentEpisod = 2;
        Game.Progress.Player.CurrentLevel = 2;
        Game.Floor.CupMarks = TIntegers(kCupAwardSlots, 0);
        Game.Progress.Player.Caps = TIntegers(kCupAwardSlots, 0);
        Game.Run.Level.Goal = 1000;
        Game.Run.Level.ExGoal = 1500;
    }

    void Revenue(std::int32_t Money) { Game.Progress.Player.LevelMoney = Money; }
    std::string Widget(const std::string& Name, const std::string& Property) {
        return Host.WidgetProperties[Name][Property];
    }
};

// One payment over the goal and the extra goal: the goal's effect and sound at once, the extra
// goal's wait for it; the labels tell the revenue and which goal is next.
TEST(Money, OnePaymentOverBothGoalsStartsTheGoalAndHoldsTheExtraGoal) {
    TMoneyShop shop;
    shop.Game.Progress.Player.Discount = kCouponsInHand;
    shop.Revenue(900);
    AddMoney(shop.Play(), 700);
    EXPECT_EQ(shop.Game.Progress.Player.LevelMoney, 1600);
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Effect Coins add efGoal.xml at 0,0 tick 50000"));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Sound GoalRiached"));
    EXPECT_EQ(shop.EffectNames("Coins"), (std::vector<std::string>{"efGoal.xml"}));
    EXPECT_FALSE(HasLine(shop.Host.Calls, "Sound ExGoalRiached"));
    EXPECT_EQ(shop.Game.Run.ExGoalEffectPending, 1);
    EXPECT_EQ(shop.Widget("WGame_TFStandart_LRevenueCount", "Caption"), "1600");
    EXPECT_EQ(shop.Widget("WGame_TFStandart_LExGoal", "Visible"), "True");
    EXPECT_EQ(shop.Widget("WGame_TFStandart_LGoal", "Visible"), "False");
    EXPECT_EQ(shop.Widget("WGame_TFUltimate_LGoalCount", "Caption"), "1000");
    EXPECT_EQ(shop.Widget("WGame_TFUltimate_LRevenueCount", "Caption"), "1600");
    // A later payment past nothing new starts nothing.
    shop.Host.Calls.clear();
    AddMoney(shop.Play(), 10);
    EXPECT_FALSE(HasLine(shop.Host.Calls, "Sound GoalRiached"));
    EXPECT_EQ(shop.EffectNames("Coins"), (std::vector<std::string>{"efGoal.xml"}));
}

// Without the goal's effect file the goal still counts and the extra goal's effect starts at once.
TEST(Money, WithoutTheGoalsEffectTheExtraGoalsStartsAtOnce) {
    TMoneyShop shop;
    shop.Game.Progress.Player.Discount = kCouponsInHand;
    shop.Host.MissingTemplates.insert("efGoal.xml");
    AddMoney(shop.Play(), 1600);
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Sound GoalRiached"));
    EXPECT_EQ(shop.EffectNames("Coins"), (std::vector<std::string>{"efExGoal.xml"}));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Sound ExGoalRiached"));
    EXPECT_EQ(shop.Game.Run.ExGoalEffectPending, 0);
    EXPECT_EQ(shop.Game.Progress.Player.LevelMoney, 1600);
}

// The 120 % cup comes once the revenue reaches round(ExGoal x 1.2), halves to even.
TEST(Money, TheRevenueCupAtTwentyPerCentOverTheExtraGoal) {
    struct TCase {
        std::int32_t ExGoal;
        std::int32_t Before;
        std::int32_t Amount;
        bool Cup;
    };
    const TCase cases[] = {
        {1000, 1100, 99, false}, {1000, 1100, 100, true},
        {1000, 1200, 50, false}, {1004, 1000, 204, false},  // 1204 < round(1204.8)
        {1004, 1204, 1, true},   {1004, 0, 1205, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ExGoal) + " " + std::to_string(c.Before) + "+" +
                     std::to_string(c.Amount));
        ForgetCallsToComeHints();
        TCapturedLogIn<TZelUIRuntime> log;
        TMoneyShop shop;
        shop.Game.Run.Level.ExGoal = c.ExGoal;
        shop.Revenue(c.Before);
        AddMoney(shop.Play(), c.Amount);
        EXPECT_EQ(shop.Game.Floor.CupMarks[8], c.Cup ? 1 : 0);
        EXPECT_EQ(shop.Game.Progress.Player.Caps[8], c.Cup ? 1 : 0);
        EXPECT_EQ(HasLine(log.Hints(), "TGame.CreateCupEffect - not there yet"), c.Cup);
    }
    // Not in ultimate mode.
    TMoneyShop shop;
    shop.Game.Progress.UltimateMode = 1;
    shop.Game.Run.Level.Goal = 5000;
    AddMoney(shop.Play(), 2000);
    EXPECT_EQ(shop.Game.Floor.CupMarks[8], 0);
}

// A coupon each time the revenue passes a multiple of 500, one a payment at most, none in the
// first two levels of the first boutique, none beyond 3 in hand.
TEST(Money, CouponsForEachFiveHundredPassed) {
    struct TCase {
        std::int32_t Episode;
        std::int32_t Level;
        std::uint8_t Ultimate;
        std::int32_t Before;
        std::int32_t Amount;
        std::int32_t Coupons;
        std::int32_t After;
    };
    const TCase cases[] = {
        {2, 2, 0, 480, 40, 0, 1}, {2, 2, 0, 0, 1200, 0, 1}, {2, 2, 0, 400, 50, 0, 0},
        {2, 2, 0, 0, 499, 0, 0},  {2, 2, 0, 980, 20, 1, 2}, {1, 0, 0, 480, 40, 0, 0},
        {1, 1, 0, 480, 40, 0, 0}, {1, 2, 0, 480, 40, 0, 1}, {1, 0, 1, 480, 40, 0, 1},
        {2, 2, 0, 480, 40, 3, 3}, {2, 2, 0, 480, 40, 2, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Episode) + "/" + std::to_string(c.Level) + " " +
                     std::to_string(c.Before) + "+" + std::to_string(c.Amount) + " with " +
                     std::to_string(c.Coupons));
        TMoneyShop shop;
        shop.Game.Progress.Player.CurrentEpisod = c.Episode;
        shop.Game.Progress.Player.CurrentLevel = c.Level;
        shop.Game.Progress.UltimateMode = c.Ultimate;
        shop.Game.Run.Level.Goal = 100000;
        shop.Game.Progress.Player.Discount = c.Coupons;
        shop.Revenue(c.Before);
        AddMoney(shop.Play(), c.Amount);
        EXPECT_EQ(shop.Game.Progress.Player.Discount, c.After);
        EXPECT_EQ(HasLine(shop.Host.Calls, "Sound DiscountNew"), c.After > c.Coupons);
    }
}

// The new coupon flies to its place beside the stack, as the next free instance; the hint's
// effect goes; the tutorial's step 203 shows hint 14.
TEST(Money, TheNewCouponsEffectBesideTheStack) {
    TMoneyShop shop;
    shop.Game.Day.CouponArea = TRect{100, 500, 200, 561};
    shop.Game.Progress.Player.Discount = 1;
    shop.Game.Tutorial.TutorialStep = 203;
    shop.Host.EffectLists["Coins"].push_back(Running("efDiscountAdd.xml0"));
    shop.Host.EffectLists["Coins"].push_back(Running("efDiscountHint.xml"));
    shop.Revenue(490);
    AddMoney(shop.Play(), 20);
    // x = 100 + 2 x 20 + 18, y = (500 + 561) div 2 - 55.
    EXPECT_TRUE(HasLine(shop.Host.Calls,
                        "Effect Coins add efDiscountAdd.xml1 from efDiscountAdd.xml at 158,475 tick 50000"));
    EXPECT_EQ(shop.EffectNames("Coins"),
              (std::vector<std::string>{"efDiscountAdd.xml0", "efDiscountAdd.xml1"}));
    EXPECT_EQ(shop.Game.Tutorial.TutorialStep, 204);
}

// Skill 10 caps the coupons at the next payment: 0 at 3, 1 at 5, no key no cap.
TEST(Money, TheCouponCapBySkillTen) {
    struct TCase {
        bool Key;
        std::int32_t Skill;
        std::int32_t Coupons;
        std::int32_t After;
    };
    const TCase cases[] = {{true, 0, 5, 3},  {true, 1, 5, 5},  {true, 1, 7, 5}, {true, 2, 7, 7},
                           {false, 0, 5, 5}, {false, 0, 7, 7}, {true, 0, 2, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Skill) + " " + std::to_string(c.Coupons) + (c.Key ? "" : " no key"));
        TMoneyShop shop;
        if (c.Key)
            shop.Host.ProfileIntegers["Skills"][10] = c.Skill;
        else
            shop.Host.ProfileIntegers.clear();
        shop.Game.Progress.Player.Discount = c.Coupons;
        shop.Revenue(100);
        AddMoney(shop.Play(), 35);
        EXPECT_EQ(shop.Game.Progress.Player.Discount, c.After);
    }
}

// The star bar: a share of the full bar's 158 pixels, held to 1..100 per cent, copied from the
// full bar's picture; the extra-goal bar from the goal on; an empty bar without revenue.
TEST(Money, TheStarBarsWidth) {
    struct TCase {
        std::int32_t Revenue;
        std::string Bar;
    };
    const TCase cases[] = {
        {999, "Surface StarsSurf create 158x31"},  // round(99.9) = 100 %
        {1, "Surface StarsSurf create 2x31"},      // 0.1 % held to 1 %: round(1.58)
        {500, "Surface StarsSurf create 79x31"},
        {1000, "Surface StarsSurf create 2x28"},  // the extra-goal bar at 0 %, held to 1 %
        {1250, "Surface StarsSurf create 79x28"},
        {9000, "Surface StarsSurf create 158x28"},
        {0, "Surface StarsSurf create 10x10"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Revenue);
        TMoneyShop shop;
        shop.Revenue(c.Revenue);
        CreateStarsSurf(shop.Play());
        EXPECT_TRUE(HasLine(shop.Host.Calls, c.Bar));
        EXPECT_EQ(shop.Host.Surfaces.count("StarsSurf"), 1u);
        const std::int32_t width = shop.Host.Surfaces["StarsSurf"].Width;
        EXPECT_EQ(shop.Game.Run.StarWidth, c.Revenue ? width : 0);
        if (c.Revenue) {
            EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface StarsSurf copy with alpha Panel_Top_Full.png 0,0," +
                                                     std::to_string(width) + "," +
                                                     std::to_string(shop.Host.Surfaces["StarsSurf"].Height) +
                                                     " at 0,0"));
        }
        EXPECT_EQ(shop.Widget("WGame_TFStandart_LProgress", "Picture"), "StarsSurf");
        EXPECT_EQ(shop.Widget("WGame_TFUltimate_LProgress", "MouseDownPicture"), "StarsSurf");
        EXPECT_EQ(shop.Widget("WGame_TFUltimate_LProgress", "Visible"), "True");
    }
    // No extra goal above the goal: the bar stays at its 1 %.
    TMoneyShop shop;
    shop.Game.Run.Level.ExGoal = 1000;
    shop.Revenue(1400);
    CreateStarsSurf(shop.Play());
    EXPECT_EQ(shop.Host.Surfaces["StarsSurf"], (TSize{2, 28}));
}

// Ultimate mode: the bar counts from the last stage's goal on, in the ultimate panel's picture.
TEST(Money, TheUltimateBarCountsFromTheLastStage) {
    TMoneyShop shop;
    shop.Game.Progress.UltimateMode = 1;
    shop.Game.Scene.UltimateGoals = {100, 200, 300};
    shop.Game.Progress.Player.UltimateStage = 2;
    shop.Game.Run.Level.Goal = 300;
    shop.Revenue(250);
    CreateStarsSurf(shop.Play());
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface StarsSurf create 79x31"));
    EXPECT_TRUE(
        HasLine(shop.Host.Calls, "Surface StarsSurf copy with alpha Panel2_Top_Full.png 0,0,79,31 at 0,0"));
    // The goal equal to the last stage's: 1 %.
    shop.Game.Run.Level.Goal = 200;
    shop.Revenue(150);
    CreateStarsSurf(shop.Play());
    EXPECT_EQ(shop.Host.Surfaces["StarsSurf"], (TSize{2, 31}));
}

// Stars reached at once follow each other at 500 ms, the first at once; the bar remembers the
// last star's width.
TEST(Money, PanelStarsFollowEachOther) {
    TMoneyShop shop;
    shop.Game.Run.StarWidth = 20;
    EXPECT_EQ(CreatePanelStarEffects(shop.Play(), 130, 0), 2000);
    EXPECT_EQ(shop.Game.Run.StarWidth, 114);
    std::vector<std::string> adds;
    for (const std::string& line : shop.Host.Calls)
        if (line.rfind("Effect High add", 0) == 0) adds.push_back(line);
    EXPECT_EQ(adds, (std::vector<std::string>{"Effect High add efPanelStar1.xml at 0,0 tick 50000",
                                              "Effect High add efPanelStar2.xml at 0,0 tick 50500",
                                              "Effect High add efPanelStar3.xml at 0,0 tick 51000",
                                              "Effect High add efPanelStar4.xml at 0,0 tick 51500"}));
    // Nothing for a bar that reaches no new star, or none at all.
    shop.Host.EffectLists["High"].clear();
    EXPECT_EQ(CreatePanelStarEffects(shop.Play(), 119, 700), 700);
    EXPECT_EQ(CreatePanelStarEffects(shop.Play(), 0, 300), 300);
    EXPECT_TRUE(shop.EffectNames("High").empty());
    EXPECT_EQ(shop.Game.Run.StarWidth, 114);
    // Ultimate mode: at (67, -1), never star 5; a delay carried in holds back every star but star 1.
    TMoneyShop ultimate;
    ultimate.Game.Progress.UltimateMode = 1;
    ultimate.Game.Run.StarWidth = 120;
    EXPECT_EQ(CreatePanelStarEffects(ultimate.Play(), 158, 1000), 1000);
    ultimate.Game.Run.StarWidth = 60;
    EXPECT_EQ(CreatePanelStarEffects(ultimate.Play(), 158, 1000), 1000 + 2 * 500);
    EXPECT_TRUE(HasLine(ultimate.Host.Calls, "Effect High add efPanelStar3.xml at 67,-1 tick 51000"));
    EXPECT_TRUE(HasLine(ultimate.Host.Calls, "Effect High add efPanelStar4.xml at 67,-1 tick 51500"));
    EXPECT_FALSE(HasLine(ultimate.Host.Calls, "Effect High add efPanelStar5.xml at 67,-1 tick 52000"));
}

// The goal bar's stars come in the payment that grows it; the extra-goal bar starts again from its
// left end and its stars come again as it grows.
TEST(Money, ThePaymentsBarShowsItsStars) {
    TMoneyShop shop;
    shop.Revenue(100);
    AddMoney(shop.Play(), 700);  // 80 %: 126 px, stars 1 to 4
    EXPECT_EQ(shop.Game.Run.StarWidth, 126);
    EXPECT_EQ(shop.EffectNames("High"), (std::vector<std::string>{"efPanelStar1.xml", "efPanelStar2.xml",
                                                                  "efPanelStar3.xml", "efPanelStar4.xml"}));
    shop.Host.EffectLists["High"].clear();
    AddMoney(shop.Play(), 200);  // the goal: the extra-goal bar at 1 %, 2 px, no star
    EXPECT_EQ(shop.Game.Run.StarWidth, 2);
    EXPECT_TRUE(shop.EffectNames("High").empty());
    AddMoney(shop.Play(), 200);  // 1200: the extra-goal bar at 40 %, 63 px, stars 1 and 2 again
    EXPECT_EQ(shop.Game.Run.StarWidth, 63);
    EXPECT_EQ(shop.EffectNames("High"), (std::vector<std::string>{"efPanelStar1.xml", "efPanelStar2.xml"}));
}

// ---- The money pop-up

std::vector<std::string> Copies(const TShopFixture& Shop) {
    std::vector<std::string> copies;
    for (const std::string& line : Shop.Host.Calls)
        if (line.find(" copy with alpha ") != std::string::npos) copies.push_back(line);
    return copies;
}

TEST(Money, ThePopUpOfAnAmount) {
    TMoneyShop shop;
    testing::SetDigitSizes(shop.Game.Day.DigitSizes);
    CreateMoneyEffect(shop.Play(), 35, 0, false, TPoint{300, 240});
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface Money0 create 44x20"));
    EXPECT_EQ(Copies(shop),
              (std::vector<std::string>{"Surface Money0 copy with alpha CashDigitDollar.png 0,0,16,20 at 0,0",
                                        "Surface Money0 copy with alpha CashDigit3.png 0,0,14,20 at 16,0",
                                        "Surface Money0 copy with alpha CashDigit5.png 0,0,14,20 at 30,0"}));
    EXPECT_TRUE(
        HasLine(shop.Host.Calls, "Effect Coins add efMoney0 from efCustomerMoney.xml at 300,240 tick 50000"));
    const TFakeEffect* effect = shop.Host.FindEffect("Coins", "efMoney0");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->SystemPicture, "OneByte");
    ASSERT_EQ(shop.Game.Floor.MoneyEffects.size(), 1u);
    const TMoneyEffect& entry = shop.Game.Floor.MoneyEffects[0];
    EXPECT_EQ(entry.EffectName, "efMoney0");
    EXPECT_EQ(entry.Active, 1);
    EXPECT_EQ(entry.Amount, 35);
    EXPECT_EQ(entry.Bonus, 0);
    EXPECT_EQ(entry.PictureName, "Money0");
    EXPECT_EQ(entry.PictureWidth, 44);
    EXPECT_EQ(entry.PictureHeight, 20);
}

TEST(Money, ThePopUpOfAnAmountAndABonusInGold) {
    TMoneyShop shop;
    testing::SetDigitSizes(shop.Game.Day.VipDigitSizes);
    shop.Host.EffectLists["Coins"].push_back(Running("efMoney0"));
    shop.Game.Floor.MoneyEffects.resize(1);
    CreateMoneyEffect(shop.Play(), 120, 15, true, TPoint{10, 20});
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface Money1 create 126x20"));
    EXPECT_EQ(Copies(shop), (std::vector<std::string>{
                                "Surface Money1 copy with alpha CashDigitDollarVip.png 0,0,16,20 at 0,0",
                                "Surface Money1 copy with alpha CashDigit1Vip.png 0,0,10,20 at 16,0",
                                "Surface Money1 copy with alpha CashDigit2Vip.png 0,0,14,20 at 26,0",
                                "Surface Money1 copy with alpha CashDigit0Vip.png 0,0,14,20 at 40,0",
                                "Surface Money1 copy with alpha CashDigitPlusVip.png 0,0,12,20 at 64,0",
                                "Surface Money1 copy with alpha CashDigitDollarVip.png 0,0,16,20 at 86,0",
                                "Surface Money1 copy with alpha CashDigit1Vip.png 0,0,10,20 at 102,0",
                                "Surface Money1 copy with alpha CashDigit5Vip.png 0,0,14,20 at 112,0"}));
    EXPECT_TRUE(
        HasLine(shop.Host.Calls, "Effect Coins add efMoney1 from efCustomerMoney.xml at 10,20 tick 50000"));
    EXPECT_EQ(shop.Game.Floor.MoneyEffects[1].PictureWidth, 126);
}

// Without some digit pictures the pop-up is built of those there are; without any it is not built,
// with the operation's line, and the entry stays inactive.
TEST(Money, ThePopUpWithoutDigitPictures) {
    TCapturedLogIn<TZelUIRuntime> log;
    TMoneyShop shop;
    testing::SetDigitSizes(shop.Game.Day.DigitSizes);
    shop.Game.Day.DigitSizes[3] = TSize{};
    CreateMoneyEffect(shop.Play(), 35, 0, false, TPoint{0, 0});
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Surface Money0 create 30x20"));
    EXPECT_TRUE(log.Errors().empty());
    for (TSize& size : shop.Game.Day.DigitSizes) size = TSize{};
    CreateMoneyEffect(shop.Play(), 35, 0, false, TPoint{0, 0});
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.CreateMoneyEffect (35, 0)"}));
    EXPECT_FALSE(shop.Host.Surfaces.count("Money1"));
    ASSERT_EQ(shop.Game.Floor.MoneyEffects.size(), 2u);
    EXPECT_EQ(shop.Game.Floor.MoneyEffects[1].Active, 0);
    EXPECT_EQ(shop.EffectNames("Coins"), (std::vector<std::string>{"efMoney0"}));
    // The money itself counts all the same.
    AddMoney(shop.Play(), 35);
    EXPECT_EQ(shop.Game.Progress.Player.LevelMoney, 35);
}

// The picture follows the first particle with its alpha, clamped to a byte; once the instance has
// gone the entry is inactive and nothing is drawn.
TEST(Money, DrawMoneyEffectFollowsTheFirstParticle) {
    TMoneyShop shop;
    testing::SetDigitSizes(shop.Game.Day.DigitSizes);
    CreateMoneyEffect(shop.Play(), 35, 0, false, TPoint{300, 240});
    TFakeEffect& effect = shop.Host.EffectLists["Coins"][0];
    effect.Particle = TParticleSpot{300.4, 199.5, 0.5};
    DrawMoneyEffect(shop.Play(), "MemorySurface");
    ASSERT_EQ(shop.Host.Drawn.Pictures.size(), 1u);
    const testing::TPictureDraw& drawn = shop.Host.Drawn.Pictures[0];
    EXPECT_EQ(drawn.Picture, "Money0");
    EXPECT_EQ(drawn.Target, "MemorySurface");
    EXPECT_EQ(drawn.At, (TPoint{300, 200}));  // round(199.5) = 200, halves to even
    EXPECT_EQ(drawn.Alpha, 128);              // round(127.5)
    effect.Particle = TParticleSpot{0, 0, 1.5};
    DrawMoneyEffect(shop.Play(), "MemorySurface");
    EXPECT_EQ(shop.Host.Drawn.Pictures.back().Alpha, 255);
    effect.Particle = TParticleSpot{0, 0, -0.2};
    DrawMoneyEffect(shop.Play(), "MemorySurface");
    EXPECT_EQ(shop.Host.Drawn.Pictures.back().Alpha, 0);
    shop.Host.EffectLists["Coins"].clear();
    DrawMoneyEffect(shop.Play(), "MemorySurface");
    EXPECT_EQ(shop.Host.Drawn.Pictures.size(), 3u);
    EXPECT_EQ(shop.Game.Floor.MoneyEffects[0].Active, 0);
}

// ---- Ultimate mode's stages

class TUltimateShop : public TMoneyShop {
public:
    TUltimateShop() {
        Game.Progress.UltimateMode = 1;
        Game.Scene.UltimateGoals = {100, 200, 300};
        Game.Run.Level.Goal = 100;
        // The hat station (ID 3) opens at stage 1 and replaces the fitting room (ID 2).
        tZonesArr& zones = Game.Scene.Zones;
        zones[2].UU = 1;
        zones[2].Active = 0;
        zones[1].UnVisibleIfZone = {3};
        zones[1].Busy = 1;
        Game.People.Persons.resize(2);
        Game.People.Persons[0].TargetZone = 4;
        Game.People.Persons[1].TargetZone = 2;
    }
};

TEST(Money, GoalCompleteOpensTheStagesStation) {
    TUltimateShop shop;
    shop.Game.Progress.StageScoreSum = 25;
    shop.Game.Progress.StageScoreCount = 2;
    GoalComplete(shop.Play());
    const TGame& game = shop.Game;
    EXPECT_EQ(game.Progress.Player.UltimateStage, 1);
    EXPECT_EQ(game.Run.Level.Goal, 200);
    EXPECT_EQ(game.Scene.Zones[2].Active, 1);
    EXPECT_EQ(game.Scene.Zones[2].Busy, 1);
    EXPECT_EQ(game.Scene.Zones[2].EffectList, "ZonesEffectList_2");
    EXPECT_EQ(shop.Host.EffectLists.count("ZonesEffectList_2"), 1u);
    EXPECT_EQ(game.Scene.Zones[1].Active, 0);
    EXPECT_EQ(game.People.Persons[1].TargetZone, 3);
    EXPECT_EQ(game.People.Persons[0].TargetZone, 4);
    EXPECT_EQ(game.Progress.Player.Upgrades, (TIntegers{3}));
    // The sparkle at the centre of the station's picture, with that picture.
    EXPECT_TRUE(HasLine(shop.Host.Calls,
                        "Effect Coins add efSparkle_50000 from efNewStationUM.xml at 600,245 tick 50000"));
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Effect Coins resource efSparkle_50000 Picture = Zone3.png"));
    EXPECT_EQ(game.Timers.LevelCompleteTime, 0);
    EXPECT_EQ(shop.Widget("WGame_TFUltimate_LGoalCount", "Caption"), "200");
    EXPECT_EQ(game.Run.StageScores, (TIntegers{12}));  // round(12.5), halves to even
    EXPECT_EQ(game.Progress.StageScoreSum, 0);
    EXPECT_EQ(game.Progress.StageScoreCount, 0);
}

// Past the goal table the goal grows by 5 a stage; no station for the stage ends the level at the
// next tick; a stage without customers scores 0.
TEST(Money, GoalCompletePastTheTableAndTheLevelsEnd) {
    TUltimateShop shop;
    shop.Game.Progress.Player.UltimateStage = 2;
    shop.Game.Run.Level.Goal = 300;
    shop.Game.Carrying.DragPers1 = 1;
    GoalComplete(shop.Play());
    EXPECT_EQ(shop.Game.Progress.Player.UltimateStage, 3);
    EXPECT_EQ(shop.Game.Run.Level.Goal, 305);
    EXPECT_EQ(shop.Game.Timers.LevelCompleteTime, 50007);
    EXPECT_EQ(shop.Game.Carrying.DragPers1, -1);
    EXPECT_TRUE(HasLine(shop.Host.Calls, "Sound LevelComplete"));
    GoalComplete(shop.Play());
    EXPECT_EQ(shop.Game.Run.Level.Goal, 310);
    EXPECT_EQ(shop.Game.Run.StageScores, (TIntegers{0, 0}));
}

// The station 201 hires the cleaner, who walks the shop's graph to her place.
TEST(Money, GoalCompleteHiresTheCleaner) {
    TUltimateShop shop;
    TZones cleaner = testing::MakeZone(201, ztKassa, 0, 0, {0, 0});
    cleaner.UU = 1;
    cleaner.Active = 0;
    shop.Game.Scene.Zones[2].UU = 0;
    shop.Game.Scene.Zones.push_back(cleaner);
    shop.Game.Scene.CharLadyPos = 4;
    shop.Game.Catalogue.PersonTypes.push_back(testing::MakeCustomerType("Charlady", 100, 100, 3));
    GoalComplete(shop.Play());
    const tPerson& charlady = shop.Game.People.CharLady;
    EXPECT_EQ(charlady.IsCharlady, 1);
    EXPECT_EQ(charlady.Graph, 1);
    EXPECT_EQ(charlady.TargetZone, 4);
    EXPECT_EQ(charlady.TypeIndex, 2);
    EXPECT_EQ(shop.Game.Scene.Zones[4].Active, 1);
    EXPECT_EQ(shop.Game.Progress.Player.Upgrades, (TIntegers{201}));
    EXPECT_EQ(shop.Game.Timers.LevelCompleteTime, 0);
}

// In ultimate mode the goal's payment raises the stage, starts the ultimate goal's effect and no
// extra goal; the goal's sound only while the level goes on.
TEST(Money, TheUltimateGoalsPayment) {
    TUltimateShop shop;
    AddMoney(shop.Play(), 150);
    EXPECT_EQ(shop.EffectNames("Coins").front(), "efUltimateGoal.xml");
    EXPECT_EQ(shop.Game.Progress.Player.UltimateStage, 1);
    EXPECT_EQ(shop.Game.Run.Level.Goal, 200);
    EXPECT_EQ(std::count(shop.Host.Calls.begin(), shop.Host.Calls.end(), "Sound GoalRiached"), 1);
    EXPECT_EQ(shop.Game.Run.ExGoalEffectPending, 0);
    // Stage 2 has no station: the level ends, and the goal's sound is not played.
    shop.Host.Calls.clear();
    AddMoney(shop.Play(), 100);
    EXPECT_EQ(shop.Game.Progress.Player.UltimateStage, 2);
    EXPECT_NE(shop.Game.Timers.LevelCompleteTime, 0);
    EXPECT_EQ(std::count(shop.Host.Calls.begin(), shop.Host.Calls.end(), "Sound GoalRiached"), 0);
}

// The trace's lines of a payment.
TEST(Money, TheTraceOfAPayment) {
    TMoneyShop shop;
    shop.Host.Tracing = true;
    shop.Game.Timers.LevelStartTime = 40000;
    shop.Revenue(480);
    AddMoney(shop.Play(), 600);
    EXPECT_EQ(shop.Host.TraceLines,
              (std::vector<std::string>{"trace 50000 day-ms=10000 money amount=600 revenue=1080",
                                        "trace 50000 day-ms=10000 goal goal=1000 revenue=1080",
                                        "trace 50000 day-ms=10000 coupon-new coupons=1 x=38 y=-55"}));
}

}  // namespace
}  // namespace zel
