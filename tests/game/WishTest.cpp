// A customer's next wish: the level's wish weights by what was served, the glasses rule, VIPs and
// press, the demo's scripted types, the tutorial's wishes and the ultimate mode's wish table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/GamePersons.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

// The first boutique's kinds A, B, C of these tests; the second's wishes glasses second.
constexpr tZoneTypes kA = ztKabinka;
constexpr tZoneTypes kB = ztBiju;
constexpr tZoneTypes kC = ztBags;

// A shop whose catalogue, episode and tutorial step are set so that the level's weights decide the
// wish. Tests that need the demo, the tutorial, the ultimate mode or another boutique switch it on
// after construction.
class TWishShop : public TShopFixture {
public:
    TWishShop() {
        // The row index is the episode less one: episode 1 reads kinds[0], episode 2 reads
        // kinds[1]. Glasses stand second there, so the weights that give B give glasses in episode
        // 2.
        auto& kinds = Game.Catalogue.ShopZoneTypes;
        kinds[0][0] = kA;
        kinds[0][1] = kB;
        kinds[0][2] = kC;
        kinds[1][0] = ztFootWears;
        kinds[1][1] = ztGlass;
        kinds[1][2] = ztHat;
        Game.Progress.Player.CurrentEpisod = 1;
        Game.Tutorial.TutorialStep = kNoTutorial;
    }
    // The result is read back from the person, who also carries the place in an ultimate row from
    // call to call. NewRow is true only when a customer starts a row of the ultimate table.
    tZoneTypes Wish(tPerson& Person, bool NewRow = false) {
        GeneratePersTabl(Play(), Person, NewRow);
        return Person.Wish;
    }
};

tPerson Served(std::vector<tZoneTypes> Kinds, std::int32_t Type = 0) {
    tPerson person;
    person.Served = std::move(Kinds);
    person.TypeIndex = Type;
    person.Wish = ztHat;  // a wish of before, never kept
    return person;
}

TEST(Wish, EachWeightOfTheLevelStandsForOneWishByWhatWasServed) {
    // For each set served, the wish that weight Wn alone gives; ztAny marks a table that sums to
    // nothing: no wish and the error line.
    struct TRow {
        const char* Name;
        std::vector<tZoneTypes> Served;
        std::vector<tZoneTypes> ByWeight;  // for W0 .. W7
    };
    // Keeps two outcomes apart that both leave ztNone as the wish: a plain ztNone in a row means
    // the customer is done and nothing is logged, kNothing means the draw failed and logged an
    // error.
    constexpr tZoneTypes kNothing = ztAny;
    // W0 to W2 choose the first wish, W3 to W5 the one after A (B, C or done), W6 and W7 the one
    // after B (C or done). The furthest kind served decides: B outranks A, and C ends the visit
    // whatever the weights or the order served. A kind outside the three counts as nothing served.
    const std::vector<TRow> rows{
        {"nothing", {}, {kA, kB, kC, kNothing, kNothing, kNothing, kNothing, kNothing}},
        {"A", {kA}, {kNothing, kNothing, kNothing, kB, kC, ztNone, kNothing, kNothing}},
        {"B", {kB}, {kNothing, kNothing, kNothing, kNothing, kNothing, kNothing, kC, ztNone}},
        {"C", {kC}, {ztNone, ztNone, ztNone, ztNone, ztNone, ztNone, ztNone, ztNone}},
        {"A and B", {kA, kB}, {kNothing, kNothing, kNothing, kNothing, kNothing, kNothing, kC, ztNone}},
        {"A and C", {kA, kC}, {ztNone, ztNone, ztNone, ztNone, ztNone, ztNone, ztNone, ztNone}},
        {"A, B and C", {kC, kA, kB}, {ztNone, ztNone, ztNone, ztNone, ztNone, ztNone, ztNone, ztNone}},
        {"another kind only", {ztBurger}, {kA, kB, kC, kNothing, kNothing, kNothing, kNothing, kNothing}},
    };
    for (const TRow& row : rows) {
        for (std::size_t w = 0; w < kWishWeightCount; ++w) {
            SCOPED_TRACE(std::string("served ") + row.Name + ", W" + std::to_string(w));
            TCapturedLogIn<TZelUIRuntime> log;
            TWishShop shop;
            shop.Game.Run.Level.WishWeights = TIntegers(kWishWeightCount, 0);
            // As the only weight above zero it takes the whole draw, so the result doesn't depend
            // on the random seed.
            shop.Game.Run.Level.WishWeights[w] = 7;
            tPerson person = Served(row.Served);
            const bool nothing = row.ByWeight[w] == kNothing;
            EXPECT_EQ(shop.Wish(person), nothing ? ztNone : row.ByWeight[w]);
            EXPECT_EQ(log.Errors(), nothing ? std::vector<std::string>{"not generate tablpers"}
                                            : std::vector<std::string>{});
        }
    }
}

TEST(Wish, TheWeightsShareTheDraw) {
    // Nothing served, W0 = 1 and W1 = 3: A about a quarter of the time, never C.
    int a = 0, b = 0;
    for (int i = 0; i < 400; ++i) {
        TWishShop shop;
        // A fixed seed for each pass makes the 400 draws the same on every run.
        SetRandSeed(static_cast<std::uint32_t>(i + 1));
        shop.Game.Run.Level.WishWeights = {1, 3, 0, 0, 0, 0, 0, 0};
        tPerson person = Served({});
        const tZoneTypes wish = shop.Wish(person);
        a += wish == kA;
        b += wish == kB;
    }
    // The sum rules out C, no wish and any other kind in a single check. With A at 1 in 4 about
    // 100 are expected, and the standard deviation is about 9, so the bounds 60 and 140 leave wide
    // room.
    EXPECT_EQ(a + b, 400);
    EXPECT_GT(a, 60);
    EXPECT_LT(a, 140);
}

TEST(Wish, TypeOneNeverWishesGlassesFirstInTheSecondBoutique) {
    TWishShop shop;
    shop.Game.Progress.Player.CurrentEpisod = 2;
    for (int i = 0; i < 50; ++i) {
        // W1 and W3 are the glasses weights for a first wish and for one after footwear. At 1000
        // of 1002 in either draw, glasses would turn up almost at once in 50 passes if the rule
        // failed.
        shop.Game.Run.Level.WishWeights = {1, 1000, 1, 1000, 1, 1, 1, 1};
        tPerson first = Served({}, 1);
        EXPECT_NE(shop.Wish(first), ztGlass);
        tPerson second = Served({ztFootWears}, 1);
        EXPECT_NE(shop.Wish(second), ztGlass);
    }
    // Glasses alone: no wish at all.
    TCapturedLogIn<TZelUIRuntime> log;
    shop.Game.Run.Level.WishWeights = {0, 5, 0, 0, 0, 0, 0, 0};
    tPerson glasses = Served({}, 1);
    EXPECT_EQ(shop.Wish(glasses), ztNone);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"not generate tablpers"}));
    // Another type does wish glasses; type 1 does where the second kind is not glasses.
    tPerson other = Served({}, 0);
    // The weights are still those of the type 1 call above, so this also shows that the glasses
    // rule leaves the level's own table unchanged.
    EXPECT_EQ(shop.Wish(other), ztGlass);
    shop.Game.Progress.Player.CurrentEpisod = 1;
    tPerson elsewhere = Served({}, 1);
    EXPECT_EQ(shop.Wish(elsewhere), kB);
}

TEST(Wish, AVipsOrPressCustomersFirstWishIsA) {
    for (const bool vip : {true, false}) {
        TWishShop shop;
        // W2 and W4 both give C, so an A can come only from the VIP or press rule, and the C after
        // it only from the weights.
        shop.Game.Run.Level.WishWeights = {0, 0, 5, 0, 5, 0, 0, 0};
        tPerson person = Served({});
        person.Vip = vip;
        person.Press = !vip;
        EXPECT_EQ(shop.Wish(person), kA);
        // After A the weights rule again.
        tPerson later = Served({kA});
        later.Vip = vip;
        later.Press = !vip;
        EXPECT_EQ(shop.Wish(later), kC);
    }
}

TEST(Wish, TheDemosTypesFiveAndOneWishBAndCAfterA) {
    struct TRow {
        std::int32_t Type;
        tZoneTypes Wish;
    };
    // The demo's kinds are the fitting room, hats and footwear, whatever the boutique.
    const std::vector<TRow> rows{{5, ztHat}, {1, ztFootWears}, {0, ztNone}};
    for (const TRow& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.Type));
        TWishShop shop;
        shop.Game.Demo.DemoRunning = 1;
        shop.Game.Progress.Player.CurrentEpisod = 2;
        // W5 alone would end the visit after A, as it does for type 0. Types 5 and 1 must
        // therefore get their wish from the script and not from the draw.
        shop.Game.Run.Level.WishWeights = {0, 0, 0, 0, 0, 9, 0, 0};  // else: done after A
        tPerson person = Served({ztKabinka}, row.Type);
        EXPECT_EQ(shop.Wish(person), row.Wish);
        tPerson first = Served({}, row.Type);
        shop.Game.Run.Level.WishWeights = {0, 4, 0, 0, 0, 0, 0, 0};
        // The first wish still follows the weights, for the scripted types too. W1 gives the
        // demo's B, a hat, even for type 1 in episode 2, where the boutique's own B is glasses.
        EXPECT_EQ(shop.Wish(first), ztHat);
    }
}

TEST(Wish, TheTutorialsWishes) {
    struct TRow {
        std::int32_t Step;
        tZoneTypes Wish;
        std::int32_t StepAfter;
    };
    // Steps 110, 120, 125 and 130 move the tutorial on by one, while the others keep their step.
    // For 120 and 125 the wish equals the weights' C, so only the new step shows that the tutorial
    // acted. At 720 the weights rule again.
    const std::vector<TRow> rows{{110, kB, 111}, {120, kC, 121}, {125, kC, 126}, {130, kA, 131},
                                 {131, kB, 131}, {171, kA, 171}, {172, kA, 172}, {700, kA, 700},
                                 {719, kA, 719}, {720, kC, 720}};
    for (const TRow& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.Step));
        TWishShop shop;
        shop.Game.Tutorial.TutorialStep = row.Step;
        shop.Game.Run.Level.WishWeights = {0, 0, 3, 0, 0, 0, 0, 0};  // C by the weights
        tPerson person = Served({});
        EXPECT_EQ(shop.Wish(person), row.Wish);
        EXPECT_EQ(shop.Game.Tutorial.TutorialStep, row.StepAfter);
    }
}

TEST(Wish, TheUltimateRowAfterTheLastIsRowZero) {
    TWishShop shop;
    shop.Game.Progress.UltimateMode = 1;
    // The codes 1, 2 and 3 stand for A, B and C, and 4 for ztAny. Row 1 therefore reads A, any, B,
    // and row 0 is C throughout.
    shop.Game.Catalogue.UltimatePers = {{{3, 3, 3}}, {{1, 4, 2}}};
    shop.Game.Progress.UltimateRowNext = 1;
    tPerson person;
    // Passing true takes the row UltimateRowNext points at and moves that counter on, here from
    // the last row, 1, round to 0. The calls without it walk along the same person's row and leave
    // the counter alone.
    EXPECT_EQ(shop.Wish(person, true), kA);
    EXPECT_EQ(person.UltimateRow, 1);
    EXPECT_EQ(shop.Game.Progress.UltimateRowNext, 0);
    EXPECT_EQ(shop.Wish(person), ztAny);
    EXPECT_EQ(shop.Wish(person), kB);
    EXPECT_EQ(shop.Wish(person), ztNone);  // past the row's three codes
    EXPECT_EQ(person.UltimateStep, 5);
    tPerson next;
    EXPECT_EQ(shop.Wish(next, true), kC);
    EXPECT_EQ(next.UltimateRow, 0);
    EXPECT_EQ(shop.Game.Progress.UltimateRowNext, 1);
}

TEST(Wish, AnEmptyTableOrABoutiqueWithoutKindsGivesNoWish) {
    {
        TCapturedLogIn<TZelUIRuntime> log;
        TWishShop shop;
        shop.Game.Progress.UltimateMode = 1;
        tPerson person = Served({});
        EXPECT_EQ(shop.Wish(person, true), ztNone);
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.GeneratePersTabl (Pers)"}));
    }
    // Episode 0 falls before the first row of kinds, as episode 1 already uses index 0. The error
    // line is the one for an empty ultimate table, not the one for weights that sum to nothing.
    for (const std::int32_t episode : {0, 7}) {
        TCapturedLogIn<TZelUIRuntime> log;
        TWishShop shop;
        shop.Game.Progress.Player.CurrentEpisod = episode;
        tPerson person = Served({});
        EXPECT_EQ(shop.Wish(person), ztNone);
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.GeneratePersTabl (Pers)"}));
    }
}

}  // namespace
}  // namespace zel
