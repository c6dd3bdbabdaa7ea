// The score of a choice window's shown candidates with the labels it writes, and the closing of a
// service by the windows' OK buttons, on the second boutique's floor with the game's catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/choice/ChoiceResult.h"
#include "tests/game/ChoiceFixture.h"

namespace zel {
namespace {

namespace scene2 = testing::scene2;
using testing::HasLine;
using testing::TChoiceFloor;

// A candidate of the part whose item is not Item.
std::int32_t OtherThan(const TSelectKostumsPart& Part, std::int32_t Item) {
    // Candidates are compared by Item, but the result is an index, ready to be stored in Shown. It
    // is -1 when the whole part holds that one item, so a test that relies on a wrong candidate
    // has to check for it.
    for (std::size_t i = 0; i < Part.Items.size(); ++i)
        if (Part.Items[i].Item != Item) return static_cast<std::int32_t>(i);
    return -1;
}

// Setting Shown alone changes nothing else. This call works out SelectScore from the shown
// candidates again and rewrites the window's labels, so it has to follow each change before
// anything is checked.
void Rescore(TChoiceFloor& Floor) { ChangeSelectKostums(Floor.Play(), Floor.Persons(), Floor.Zones()); }

// The booth's choice has two parts, a pair that can be right, half right or wrong, which is what
// the scores 10, 5 and 0 need.
TEST(ChoiceScore, AllPartsRightScoreTenSomeFiveNoneZero) {
    TChoiceFloor floor;
    const std::int32_t c = floor.Waiting("G1", scene2::kBooth, ztKabinka);
    floor.Open(c, scene2::kBooth);
    TSelectKostumsList& list = floor.Candidates();
    const TIntegers& wanted = floor.P(c).Wanted;
    ASSERT_EQ(list.size(), 2u);
    // The wanted items are kept, not only their indexes, because OtherThan looks for a candidate
    // whose item differs.
    const std::int32_t item0 = list[0].Items[static_cast<std::size_t>(wanted[0])].Item;
    const std::int32_t item1 = list[1].Items[static_cast<std::size_t>(wanted[1])].Item;
    // The same index goes into both parts and must score 10, so the candidate at that index is
    // right in either list.
    list[0].Shown = list[1].Shown = wanted[0];
    Rescore(floor);
    EXPECT_EQ(floor.P(c).SelectScore, 10);
    list[1].Shown = OtherThan(list[1], item1);
    ASSERT_GE(list[1].Shown, 0);
    Rescore(floor);
    EXPECT_EQ(floor.P(c).SelectScore, 5);
    list[0].Shown = OtherThan(list[0], item0);
    Rescore(floor);
    EXPECT_EQ(floor.P(c).SelectScore, 0);
    // A shown index outside its list is a part not right.
    list[0].Shown = 6;
    // The first part now counts as wrong and the second is put right again, so one of two is right
    // and the score goes from 0 back to 5.
    list[1].Shown = wanted[1];
    Rescore(floor);
    EXPECT_EQ(floor.P(c).SelectScore, 5);
    EXPECT_TRUE(floor.Errors().empty());
}

// The arguments are the number of right parts, the number of parts and whether the choice is
// jewellery. Kind and score are tested here without a window; the tests around this one go through
// the whole floor.
TEST(ChoiceScore, TheKindOfAChoice) {
    EXPECT_EQ(ChoiceKind(2, 2, false), crAll);
    EXPECT_EQ(ChoiceKind(1, 2, false), crSome);
    EXPECT_EQ(ChoiceKind(0, 2, false), crNone);
    EXPECT_EQ(ChoiceKind(0, 0, false), crNone) << "no parts: none right wins over all right";
    EXPECT_EQ(ChoiceScore(crAll), 10);
    EXPECT_EQ(ChoiceScore(crSome), 5);
    EXPECT_EQ(ChoiceScore(crPartial), 3);
    EXPECT_EQ(ChoiceScore(crNone), 0);
    // Jewellery with none right: the draw below 3 gives none, partial or some.
    const TChoiceResult byDraw[] = {crNone, crPartial, crSome};
    // The seeds are searched for, not written down, so the test does not depend on the numbers the
    // generator gives. Each round takes the first draw of a new seed, and emplace keeps the first
    // seed found for each of the draws 0, 1 and 2.
    std::map<std::uint32_t, std::uint32_t> seedOfDraw;
    for (std::uint32_t seed = 1; seedOfDraw.size() < 3; ++seed) {
        const TRandSeedScope scope(seed);
        seedOfDraw.emplace(RandomBelow(3), seed);
    }
    for (const auto& [draw, seed] : seedOfDraw) {
        // The same seed gives the same first draw again, so ChoiceKind must meet exactly the draw
        // found above. This holds only while it draws once with the same bound of 3.
        const TRandSeedScope scope(seed);
        EXPECT_EQ(ChoiceKind(0, 1, true), byDraw[draw]) << "seed " << seed;
        EXPECT_EQ(ChoiceKind(1, 1, true), crAll) << "a right part draws nothing";
    }
}

// The floor is built anew for each seed until the scores 0, 3 and 5 have all been seen, at most
// 199 times. If one never comes up, the comparison of the whole map at the end fails.
TEST(ChoiceScore, JewelleryWithNoneRightScoresZeroThreeOrFiveBySeed) {
    std::map<std::int32_t, std::string> frames;
    for (std::uint32_t seed = 1; frames.size() < 3 && seed < 200; ++seed) {
        TChoiceFloor floor;
        // The glasses station is turned into a jewellery one before the window opens, because the
        // opening picks candidates and window by the wish and the station.
        floor.Zone(scene2::kGlasses).ZoneType = ztBiju;
        floor.Game.Progress.Player.CurrentEpisod = 4;
        const std::int32_t c = floor.Waiting("G1", scene2::kGlasses, ztBiju);
        floor.Open(c, scene2::kGlasses);
        TSelectKostumsPart& part = floor.Candidates().at(0);
        // A wrong candidate has to be shown, because a right one scores without a draw.
        part.Shown = OtherThan(part, part.Items[static_cast<std::size_t>(floor.P(c).Wanted[0])].Item);
        // The seed is set after the opening and directly before the rescore, so that nothing drawn
        // while the window opened can shift the draw under test.
        SetRandSeed(seed);
        Rescore(floor);
        // The names of the visible payment frames are joined, so two frames showing at once would
        // give a longer text and fail. TFBaks1 is left out, as it does not depend on the result.
        std::string shown;
        for (const char* f : {"WSelectHat_TFBaks2", "WSelectHat_TFBaks3", "WSelectHat_TFBaks4"})
            if (floor.Property(f, "Visible") == "True") shown += f;
        frames.emplace(floor.P(c).SelectScore, shown);
        // The hand: the jewellery's own, 193 px further right; the emotion by NumE at the hand.
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum3", "Picture"), "Hand_W.png");
        EXPECT_EQ(floor.Game.Catalogue.SiluetHandW, "Hand_W.png");
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum3", "Left"),
                  std::to_string(floor.Game.Catalogue.SiluetHandWPos.X + 193));
        const TPersonType& type =
            floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(floor.P(c).TypeIndex)];
        // NumEBig counts from 1, hence the subtraction. The place comes from PosEmotionsHand, not
        // from the emotion's own Pos as with the glasses below.
        EXPECT_EQ(floor.Property("WSelectHat_LPictureEmotionBig", "Picture"),
                  type.EmotionsBig[type.NumEBig - 1].Name);
        EXPECT_EQ(floor.Property("WSelectHat_LPictureEmotionBig", "Left"),
                  std::to_string(type.PosEmotionsHand.X));
    }
    // Each score has its own frame: 0 shows none of the three, 3 shows TFBaks2 and 5 shows
    // TFBaks3.
    EXPECT_EQ(frames, (std::map<std::int32_t, std::string>{
                          {0, ""}, {3, "WSelectHat_TFBaks2"}, {5, "WSelectHat_TFBaks3"}}));
}

// Costume picture and emotion are both moved by 105 to the right and 85 down from the places in
// the catalogue. Only the sum is written to the labels, so the catalogue's values stay free of the
// window's offset.
TEST(ChoiceScore, TheGlassesLabelsLieAtTheirOffsetWithTheBigEmotionOfTheResult) {
    TChoiceFloor floor;
    const std::int32_t c = floor.Waiting("G1", scene2::kGlasses, ztGlass);
    floor.Open(c, scene2::kGlasses);
    TSelectKostumsPart& part = floor.Candidates().at(0);
    const TPersonType& type =
        floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(floor.P(c).TypeIndex)];
    // The right choice comes first and the wrong one second on the same floor, so the second round
    // also proves that the frame of the first has been taken away.
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        // The wrong candidate is the next of five, wrapping round: a wanted index of 4 gives 0,
        // which stays within the list.
        part.Shown = right ? floor.P(c).Wanted[0] : (floor.P(c).Wanted[0] + 1) % 5;
        Rescore(floor);
        const TSelectKostumsItem& item = part.Items[static_cast<std::size_t>(part.Shown)];
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum1", "Picture"), item.Picture);
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum1", "MouseDownPicture"), item.Picture);
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum1", "Left"), std::to_string(item.PosX + 105));
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum1", "Top"), std::to_string(item.PosY + 85));
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum1", "Width"), std::to_string(item.Width));
        EXPECT_EQ(floor.Property("WSelectHat_LPictureKostum1", "Visible"), "False") << "the window draws it";
        const TEmotion& emotion = type.EmotionsBig_O[right ? 1 : 2];  // kinds 2 and 3
        EXPECT_EQ(emotion.Name, right ? "EmoBigO2.png" : "EmoBigO3.png");
        EXPECT_EQ(floor.Property("WSelectHat_LPictureEmotionBig", "Picture"), emotion.Name);
        EXPECT_EQ(floor.Property("WSelectHat_LPictureEmotionBig", "Left"),
                  std::to_string(emotion.Pos.X + 105));
        EXPECT_EQ(floor.Property("WSelectHat_LPictureEmotionBig", "Top"), std::to_string(emotion.Pos.Y + 85));
        // One payment frame at a time: a rescore leaves only the new result's.
        EXPECT_EQ(floor.Property("WSelectHat_TFBaks1", "Visible"), "True");
        EXPECT_EQ(floor.Property("WSelectHat_TFBaks4", "Visible"), right ? "True" : "False");
        // Wrong glasses show TFBaks2, whereas jewellery with a score of 0 shows none of the frames
        // 2 to 4.
        EXPECT_EQ(floor.Property("WSelectHat_TFBaks2", "Visible"), right ? "False" : "True");
        EXPECT_EQ(floor.Property("WSelectHat_TFBaks3", "Visible"), "False");
    }
}

// The booth's window moves its silhouette the other way from the glasses window, 95 to the left
// and 40 up.
TEST(ChoiceScore, TheBoothShowsTheWomansSilhouetteAtItsOffset) {
    TChoiceFloor floor;
    const std::int32_t c = floor.Waiting("G1", scene2::kBooth, ztKabinka);
    floor.Open(c, scene2::kBooth);
    const TGameCatalogue& catalogue = floor.Game.Catalogue;
    // The test rests on this: a capital M anywhere in the picture's name would already select the
    // man's silhouette.
    EXPECT_EQ(floor.P(c).Picture.find('M'), std::string::npos);
    EXPECT_EQ(floor.Property("WSelectOutfits_LPictureKostum3", "Picture"), catalogue.SiluetW);
    EXPECT_EQ(floor.Property("WSelectOutfits_LPictureKostum3", "Left"),
              std::to_string(catalogue.SiluetWPos.X - 95));
    EXPECT_EQ(floor.Property("WSelectOutfits_LPictureKostum3", "Top"),
              std::to_string(catalogue.SiluetWPos.Y - 40));
    // A man is known by the capital M of his current picture.
    floor.P(c).Picture = "Girl_Mirror.png";
    // The customer's type is still G1 and only the picture's name has changed. The M of Mirror is
    // enough, so the file name decides and not the type.
    Rescore(floor);
    EXPECT_EQ(floor.Property("WSelectOutfits_LPictureKostum3", "Picture"), catalogue.SiluetM);
}

// ---- The OK buttons ---------------------------------------------------------------------------

// A customer of M1 at the glasses station with Hearts hearts, its window open with score Score.
struct TServedFloor : TChoiceFloor {
    // Sets up everything an OK has to clear away or change, so that each test can see it go. The
    // order counts: the window opens after the customers are complete, the score is set after
    // that, and the recording starts last.
    TServedFloor(std::int32_t Hearts, std::int32_t Score, bool Pair = false) {
        Own({scene2::kBooth, scene2::kGlasses});
        Customer = Pair ? WaitingPair("M1", scene2::kGlasses, "Men", scene2::kBooth, ztGlass)
                        : Waiting("M1", scene2::kGlasses, ztGlass);
        P(Customer).Hearts = Hearts;
        // A bill that does not start at 0 shows whether the OK adds the station's price or
        // overwrites the sum.
        P(Customer).Bill = 7;
        P(Customer).PictureHeight = 120;
        P(Customer).PictogramEffect = "Pictogram1";
        // The served customer's pictogram lies in the common coins list, the partner's below in
        // the partner's own effect list. The OK has to find and remove each in its own place.
        Host.Effects().Add(kCoinsList, "Pictogram1", "efPictogram.xml", Now(), {0, 0});
        if (Pair) {
            tPerson& partner = P(P(Customer).Partner);
            // The partner starts with one heart and another wish than the served customer, so the
            // tests can tell whose hearts are counted and whose wish is recorded. WaitingPair gave
            // both the same wish, so this has to come after it.
            partner.Hearts = 1;
            partner.Wish = ztKabinka;
            partner.PictogramEffect = "Pictogram2";
            Host.Effects().Add(partner.EffectList, "Pictogram2", "efPictogram.xml", Now(), {0, 0});
            P(Customer).PairEffect = "Para1";
            Host.Effects().Add(kParaEffectList, "Para1", "efParaHeart.xml", Now(), {0, 0});
        }
        Open(Customer, scene2::kGlasses);
        // The opening gives the customer a score for the candidates it shows, so the wanted score
        // can only be put in afterwards.
        P(Customer).SelectScore = Score;
        // Both clocks move on together, so the times expected of effects and sounds differ from
        // those of the effects added above.
        Host.Frame = Host.System = AddTicks(Now(), 100);
        Host.Recording = true;
        // What the setup itself asked of the host is dropped, so a line found later comes from the
        // OK.
        Host.Calls.clear();
    }
    // The result is null when the customer has no effect of that name, so callers check it before
    // they read from it.
    const testing::TFakeEffect* Effect(std::int32_t Index, const std::string& Name) {
        return Host.FindEffect(P(Index).EffectList, Name);
    }
    std::int32_t Customer = -1;
};

// One floor per row, from the click to the customer's walk. Hearts, coins and voice depend on the
// score; the bill, the patience, the statistics and the walk must come out the same in all rows.
TEST(ChoiceScoreOk, TheHatOkScoresBillsAndWalksTheCustomerIntoTheStation) {
    struct TCase {
        std::int32_t Hearts;
        std::int32_t Score;
        std::int32_t After;
        const char* Heart;  // the heart effect's template, or none
        const char* Coins;  // the coin effect's template, or none
        const char* Voice;  // the person type's sound field
    };
    // A score of 10 adds a heart and 0 takes one, within 0 and 3; 5 and 3 leave the hearts alone.
    // The second and the last row sit at the limits: the count stays at 3 or at 0, yet the heart
    // effect still appears.
    const TCase cases[] = {{2, 10, 3, "efCustomerHeart+1.xml", "efBaks4.xml", "Luck"},
                           {3, 10, 3, "efCustomerHeart+1.xml", "efBaks4.xml", "Luck"},
                           {2, 5, 2, nullptr, "efBaks3.xml", "Normal"},
                           {2, 3, 2, nullptr, "efBaks2.xml", "Normal"},
                           {2, 0, 1, "efCustomerHeart-05.xml", nullptr, "Bad"},
                           {0, 0, 0, "efCustomerHeart-05.xml", nullptr, "Bad"}};
    for (const TCase& t : cases) {
        SCOPED_TRACE(std::to_string(t.Score) + " at " + std::to_string(t.Hearts));
        TServedFloor floor(t.Hearts, t.Score);
        const std::int32_t c = floor.Customer;
        const TZones& station = floor.Zone(scene2::kGlasses);
        const TTick now = floor.Host.Frame;
        SelectOk(floor.Play(), TSelectOk::Hat);
        const tPerson& p = floor.P(c);
        EXPECT_EQ(p.Hearts, t.After);
        const testing::TFakeEffect* heart = floor.Effect(c, "efCustomerHeart");
        // Presence is compared with the table first, so a missing effect ends the test here and is
        // never read, and an unexpected one fails too.
        ASSERT_EQ(heart != nullptr, t.Heart != nullptr);
        if (heart) {
            EXPECT_EQ(heart->Template, t.Heart);
            EXPECT_EQ(heart->Start, now + 500);
            // The heart rises from the top of the picture, the customer's point less the picture
            // height of 120 set up above.
            EXPECT_EQ(heart->At, (TPoint{p.X, p.Y - 120}));
        }
        const testing::TFakeEffect* coins = floor.Effect(c, "efBaks");
        ASSERT_EQ(coins != nullptr, t.Coins != nullptr) << "the hat's coin effects are all \"efBaks\"";
        if (coins) {
            EXPECT_EQ(coins->Template, t.Coins);
        }
        const TPersonType& type = floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(p.TypeIndex)];
        const std::string voice = std::string(t.Voice) == "Luck"     ? type.Luck
                                  : std::string(t.Voice) == "Normal" ? type.Normal
                                                                     : type.Bad;
        EXPECT_TRUE(HasLine(floor.Host.Calls, "Sound " + voice + " at " + std::to_string(now + 500)));
        // This sound goes with the full score and not with a gained heart: it also plays in the
        // row that starts at 3 hearts.
        EXPECT_EQ(HasLine(floor.Host.Calls, "Sound GetHeart"), t.Score == 10);
        // The station's price is added whatever the score, even in the rows with 0, where no coins
        // appear.
        EXPECT_EQ(p.Bill, 7 + station.Money);
        EXPECT_EQ(p.Served, std::vector<tZoneTypes>{ztGlass});
        // The served wish is recorded and the patience filled up again. Then the wait for the
        // heroine ends and the customer walks from the waiting place to the node inside the
        // station.
        EXPECT_EQ(p.Patience, kFullPatience);
        EXPECT_EQ(p.WaitsRell, 0);
        EXPECT_EQ(p.InService, 1);
        EXPECT_EQ(p.Walking, 1);
        EXPECT_EQ(p.Action, 6);
        EXPECT_EQ(p.ToNode, station.PosPersIn);
        // The effect is removed from the host and its name is cleared as well, so nothing later
        // can refer to an effect that is gone.
        EXPECT_TRUE(p.PictogramEffect.empty());
        EXPECT_FALSE(floor.Host.FindEffect(kCoinsList, "Pictogram1"));
        // The second boutique counts kabinka, glasses, footwear.
        EXPECT_EQ(floor.Game.Progress.Player.ShopTypeCounts[0], 0);
        EXPECT_EQ(floor.Game.Progress.Player.ShopTypeCounts[1], 1);
        EXPECT_EQ(floor.Game.Progress.Player.ShopTypeCounts[2], 0);
        EXPECT_EQ(floor.Host.Modal, std::vector<std::string>{"WGame"});
        EXPECT_EQ(floor.Game.Shell.GameState, TGameState::GamePlay);
        EXPECT_EQ(floor.Property("WGame_TFStandart_FBlackBar", "Visible"), "False");
        EXPECT_EQ(floor.Game.Floor.SelectPerson, -1);
        EXPECT_TRUE(floor.Errors().empty());
    }
}

// The score of 10 belongs to the served customer alone, but both gain a heart: 2 becomes 3 and 1
// becomes 2. The window on top is still the hat's; the OK used here is the outfits' one, which
// also handles the partner.
TEST(ChoiceScoreOk, APairIsTreatedWithTheServedCustomersScore) {
    TServedFloor floor(2, 10, true);
    const std::int32_t c = floor.Customer;
    const std::int32_t b = floor.P(c).Partner;
    const TTick now = floor.Host.Frame;
    SelectOk(floor.Play(), TSelectOk::Outfits);
    const tPerson& partner = floor.P(b);
    EXPECT_EQ(floor.P(c).Hearts, 3);
    EXPECT_EQ(partner.Hearts, 2);
    ASSERT_TRUE(floor.Effect(b, "efCustomerHeart"));
    EXPECT_EQ(floor.Effect(b, "efCustomerHeart")->Template, "efCustomerHeart+1.xml");
    const TPersonType& type = floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(partner.TypeIndex)];
    // The partner's voice comes 1500 after the click, whereas the hat's OK plays the served
    // customer's after 500.
    EXPECT_TRUE(HasLine(floor.Host.Calls, "Sound " + type.Luck + " at " + std::to_string(now + 1500)));
    // The partner's own station, billed at the served station's price.
    EXPECT_EQ(partner.Served, std::vector<tZoneTypes>{ztKabinka});
    // The partner has no bill before, so the whole sum is the price of the glasses station,
    // although the walk on the next line leads into the booth.
    EXPECT_EQ(partner.Bill, floor.Zone(scene2::kGlasses).Money);
    EXPECT_EQ(partner.ToNode, floor.Zone(scene2::kBooth).PosPersIn);
    EXPECT_EQ(partner.Action, 6);
    EXPECT_FALSE(floor.Host.FindEffect(partner.EffectList, "Pictogram2"));
    EXPECT_FALSE(floor.Host.FindEffect(kParaEffectList, "Para1")) << "the couple's heart goes";
    EXPECT_EQ(floor.Game.Progress.Player.ShopTypeCounts[1], 2) << "the pair counts twice, as the served kind";
    EXPECT_EQ(floor.Game.Floor.SelectPartner, -1);
    EXPECT_TRUE(floor.Errors().empty());
}

// The score of 0 put in here would cost a heart with the hat's OK. The carousel's OK does not look
// at it and gives the heart and the coins of a 10.
TEST(ChoiceScoreOk, TheCarouselsOkAlwaysGivesTheFullResult) {
    TServedFloor floor(2, 0);
    // A second window is laid over the hat's, to show that this OK takes away just one, the top
    // one.
    floor.Host.Modal.push_back("WSelectFootWears");
    floor.Game.Shell.GameState = TGameState::Select;
    SelectOk(floor.Play(), TSelectOk::FootWears);
    EXPECT_EQ(floor.P(floor.Customer).Hearts, 3);
    EXPECT_EQ(floor.Effect(floor.Customer, "efBaks")->Template, "efBaks4.xml");
    EXPECT_EQ(floor.Game.Shell.GameState, TGameState::Select) << "the Select screen goes back to play";
    EXPECT_EQ(floor.Host.Modal.back(), "WSelectHat") << "whatever was on top went";
}

// The queue refers to the booth by its index, while TargetZone holds the station's ID. After the
// OK the heroine must already be on her way there, without a further tick.
TEST(ChoiceScoreOk, TheHeroineGoesOnToTheHeadOfHerQueue) {
    TServedFloor floor(2, 5);
    floor.Zone(scene2::kBooth).Dirty = 1;
    floor.Game.People.RellActions = {{5, 5, floor.ZoneIndex(scene2::kBooth)}};
    SelectOk(floor.Play(), TSelectOk::Hat);
    EXPECT_EQ(floor.Game.People.Rell.TargetZone, scene2::kBooth);
}

// The two OK buttons differ in the demo. The hat's stops after hiding the bar, while the outfits'
// one carries out the service on the demo's own customers and leaves its window open.
TEST(ChoiceScoreOk, InTheDemoTheHatOkOnlyHidesTheBarAndTheOutfitOkKeepsTheWindow) {
    {
        TServedFloor floor(2, 10);
        floor.Game.Shell.GameState = TGameState::PlayDemo;
        SelectOk(floor.Play(), TSelectOk::Hat);
        EXPECT_EQ(floor.Property("WGame_TFStandart_FBlackBar", "Visible"), "False");
        EXPECT_EQ(floor.P(floor.Customer).Hearts, 2);
        EXPECT_EQ(floor.Host.Modal.back(), "WSelectHat");
        EXPECT_EQ(floor.Game.Shell.GameState, TGameState::PlayDemo);
    }
    {
        TServedFloor floor(2, 10);
        floor.Game.Shell.GameState = TGameState::PlayDemo;
        // The demo works on copies of the customers, stations and graph, with its own selection.
        // They have to be filled before the click, since the service looks there and not in the
        // shop.
        floor.Game.Demo.DemoPersons = floor.Persons();
        floor.Game.Demo.DemoZones = floor.Zones();
        floor.Game.Demo.DemoInGraph = floor.Game.Scene.InGraph;
        floor.Game.Demo.DemoSelectPerson = floor.Customer;
        floor.Game.Demo.DemoSelectZone = floor.ZoneIndex(scene2::kGlasses);
        floor.Host.Modal.push_back("WSelectOutfits");
        SelectOk(floor.Play(), TSelectOk::Outfits);
        EXPECT_EQ(floor.Game.Shell.GameState, TGameState::PlayDemo);
        EXPECT_EQ(floor.Host.Modal.back(), "WSelectOutfits");
        // The same index is read in both lists: the demo's customer goes from 2 to 3 hearts while
        // the shop's stays at 2.
        EXPECT_EQ(floor.Game.Demo.DemoPersons[static_cast<std::size_t>(floor.Customer)].Hearts, 3);
        EXPECT_EQ(floor.P(floor.Customer).Hearts, 2) << "the shop's customer is not the demo's";
        EXPECT_EQ(floor.Game.Progress.Player.ShopTypeCounts[1], 0) << "no statistics in the demo";
    }
}

// With no customer selected the window must still close and the game go back to play, or the
// player would be stuck in it. The error line is the only other trace; hearts and served wishes
// stay untouched.
TEST(ChoiceScoreOk, AnOkWithoutAServedCustomerLogsAfterClosingTheWindow) {
    TServedFloor floor(2, 10);
    // The open window is renamed to the outfits' one, so that it is the window this OK belongs to.
    floor.Host.Modal.back() = "WSelectOutfits";
    floor.Game.Floor.SelectPerson = -1;
    const std::vector<tPerson> before = floor.Persons();
    SelectOk(floor.Play(), TSelectOk::Outfits);
    EXPECT_EQ(floor.Errors(), std::vector<std::string>{"TZelGameEngine.WSelectOutfits_BOk_MouseUp"});
    EXPECT_EQ(floor.Host.Modal, std::vector<std::string>{"WGame"});
    EXPECT_EQ(floor.Game.Shell.GameState, TGameState::GamePlay);
    EXPECT_EQ(floor.P(floor.Customer).Hearts, before[static_cast<std::size_t>(floor.Customer)].Hearts);
    EXPECT_TRUE(floor.P(floor.Customer).Served.empty());
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// The trace of a service: the window's opening and its OK, each one line.
TEST(ChoiceScoreOk, TheOpeningAndTheOkAreTracedOnceEach) {
    // Plain TChoiceFloor is used here, because the score has to be the one the opening itself
    // gave, not one put in afterwards.
    testing::TChoiceFloor floor;
    floor.Own({testing::scene2::kGlasses});
    const std::int32_t c = floor.Waiting("M1", testing::scene2::kGlasses, ztGlass);
    floor.P(c).Hearts = 3;
    floor.Host.TraceLines.clear();
    floor.Open(c, testing::scene2::kGlasses);
    const tPerson& p = floor.P(c);
    const std::string zone = std::to_string(floor.ZoneIndex(testing::scene2::kGlasses));
    // Which candidate the opening shows is not fixed by the test, so the expected line is built
    // from the state the window was left in.
    const std::string shown = std::to_string(floor.Candidates().at(0).Shown);
    ASSERT_EQ(floor.EventsOf("select-open").size(), 1u);
    // No partner is written as -1 in this line but as a dash in the line of the OK, so a reader of
    // the trace has to accept both.
    EXPECT_EQ(floor.EventsOf("select-open")[0], "0 select-open window=WSelectHat pers=" + std::to_string(c) +
                                                    " zone=" + zone + " partner=-1 variant=0 shown=" + shown +
                                                    " wanted=" + std::to_string(p.Wanted.at(0)) +
                                                    " score=" + std::to_string(p.SelectScore));
    // The score is copied before the click, because p refers to the live customer, which the OK
    // changes.
    const std::int32_t score = p.SelectScore;
    // Starting at 3 hearts, a score of 10 stays at the limit and 5 or 3 changes nothing; only 0
    // takes one and leaves 2.
    const std::int32_t after = score == 10 ? 3 : score == 0 ? 2 : 3;
    SelectOk(floor.Play(), TSelectOk::Hat);
    ASSERT_EQ(floor.EventsOf("select-ok").size(), 1u);
    EXPECT_EQ(floor.EventsOf("select-ok")[0],
              "0 select-ok handler=WSelectHat_BOk_MouseUp pers=" + std::to_string(c) +
                  " row=" + std::to_string(score) + " hearts=3->" + std::to_string(after) + " bill=+" +
                  std::to_string(floor.Zone(testing::scene2::kGlasses).Money) +
                  " partner=- partner-hearts=- partner-bill=-");
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// The booth's OK names its coin effects by the row, the partner's some-right coins apart.
TEST(ChoiceScoreOk, TheBoothsOkNamesTheCoinsByTheRow) {
    struct TCase {
        std::int32_t Score;
        const char* Served;   // the served customer's coin instance
        const char* Partner;  // the partner's
        const char* Template;
    };
    // The instance name matters because an effect is found by it. With 5 the served customer's
    // coins are called efBaks and the partner's efBaks3, though both use the same template; with 3
    // both are efBaks2. The hat's OK uses efBaks throughout.
    const TCase cases[] = {{10, "efBaks", "efBaks", "efBaks4.xml"},
                           {5, "efBaks", "efBaks3", "efBaks3.xml"},
                           {3, "efBaks2", "efBaks2", "efBaks2.xml"}};
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Score);
        TServedFloor floor(2, t.Score, true);
        const std::int32_t b = floor.P(floor.Customer).Partner;
        SelectOk(floor.Play(), TSelectOk::Outfits);
        ASSERT_TRUE(floor.Effect(floor.Customer, t.Served));
        EXPECT_EQ(floor.Effect(floor.Customer, t.Served)->Template, t.Template);
        ASSERT_TRUE(floor.Effect(b, t.Partner));
        EXPECT_EQ(floor.Effect(b, t.Partner)->Template, t.Template);
        const TPersonType& type =
            floor.Game.Catalogue.PersonTypes[static_cast<std::size_t>(floor.P(b).TypeIndex)];
        // The scores 5 and 3 share the normal voice; Bad does not come up because no row has a
        // score of 0.
        const std::string voice = t.Score == 10 ? type.Luck : type.Normal;
        EXPECT_TRUE(
            HasLine(floor.Host.Calls, "Sound " + voice + " at " + std::to_string(floor.Host.System + 1500)));
    }
}

// The footwear window's OK serves a footwear wish without a result, keeps the bar and the partner.
TEST(ChoiceScoreOk, TheFootwearWindowsOkServesFootwearWithoutAResult) {
    // Both rounds expect the same service. The demo's own lists are left unfilled, since this OK
    // works on the shop's customers even then; only the statistics differ.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        TServedFloor floor(2, 10, true);
        const std::int32_t c = floor.Customer;
        // A patience below the full one shows that this OK does not fill it up, unlike the hat's.
        floor.P(c).Patience = 4;
        floor.Host.WidgetProperties["WGame_TFStandart_FBlackBar"]["Visible"] = "True";
        if (demo) floor.Game.Shell.GameState = TGameState::PlayDemo;
        const std::vector<std::string> modal = floor.Host.Modal;
        SelectOk(floor.Play(), TSelectOk::Foot);
        const tPerson& p = floor.P(c);
        // Footwear is recorded although the customer's wish and station are for glasses: this OK
        // always enters its own kind.
        EXPECT_EQ(p.Served, std::vector<tZoneTypes>{ztFootWears});
        EXPECT_EQ(p.Patience, 4);
        EXPECT_EQ(p.Hearts, 2);
        EXPECT_FALSE(floor.Effect(c, "efBaks"));
        EXPECT_EQ(p.Bill, 7 + floor.Zone(testing::scene2::kGlasses).Money);
        EXPECT_EQ(p.Action, 6);
        EXPECT_EQ(floor.Host.Modal, modal) << "no window hidden";
        EXPECT_EQ(floor.Property("WGame_TFStandart_FBlackBar", "Visible"), "True");
        // The state is set to play even when the click came in the demo, whereas the other OK
        // buttons tested above stay in the demo.
        EXPECT_EQ(floor.Game.Shell.GameState, TGameState::GamePlay);
        // The count goes to index 1, the glasses, and so follows the station and not the footwear
        // recorded as served.
        EXPECT_EQ(floor.Game.Progress.Player.ShopTypeCounts[1], demo ? 0 : 1);
        EXPECT_TRUE(floor.P(p.Partner).Served.empty()) << "no partner handling";
        // The selected partner is kept while the selected customer is cleared, so after this OK
        // the two no longer go together.
        EXPECT_GE(floor.Game.Floor.SelectPartner, 0);
        EXPECT_EQ(floor.Game.Floor.SelectPerson, -1);
    }
}

}  // namespace
}  // namespace zel
