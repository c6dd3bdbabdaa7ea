// The customer types of "Pers.xml" on the recording host: defaults by tag, picture names and
// copies, the mirrored left frames, the failure lines, and the small picture operations.
#include "game/play/GamePersonTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

constexpr char kFolder[] = "..\\GameFolder\\Data\\XMLS\\";

std::string Document(const std::string& Types) { return "<Persons>" + Types + "</Persons>"; }

// Runs the loader against a recording host: files are entries in its maps, and picture, sound and
// progress steps become text lines in Calls, in the order they happen. Results are read from the
// catalogue, the work behind them from those lines.
class PersonTypes : public ::testing::Test {
protected:
    // The start-up pictures of type 0 are loaded within this call, so Calls is already filled when
    // it returns; a test that looks at a later step has to clear Calls first.
    void Load(const std::string& Types) {
        shop.Host.DataFiles["Pers.xml"] = Document(Types);
        LoadPersons(shop.Play(), "Pers.xml", kFolder);
    }
    const TPersonType& Type(std::size_t Index) const { return shop.Game.Catalogue.PersonTypes.at(Index); }
    // Matches a whole line, while CallsWith matches a part of one, which suits checks on how often
    // a kind of step happened or that it did not.
    bool Called(const std::string& Line) const {
        return std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), Line) != shop.Host.Calls.end();
    }
    std::size_t CallsWith(const std::string& Part) const {
        return static_cast<std::size_t>(
            std::count_if(shop.Host.Calls.begin(), shop.Host.Calls.end(),
                          [&](const std::string& Line) { return Line.find(Part) != std::string::npos; }));
    }

    // Declared before the shop, so it is built first and destroyed last: it is there while the
    // shop is set up and torn down.
    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
};

TEST_F(PersonTypes, StandingPictureIsBPicOrElseTheID) {
    // The two Marwen files differ in size, 60 by 150 against 64 by 160, so the size checked for
    // type 0 tells which picture it ended up with.
    shop.Host.PictureFiles = {{"Lea.png", {64, 160}}, {"MarwenB.png", {60, 150}}, {"Marwen.png", {64, 160}}};
    Load(R"(<T ID="Marwen" BPic="MarwenB"/><T ID="Lea"/>)");
    ASSERT_EQ(shop.Game.Catalogue.PersonTypes.size(), 2u);
    EXPECT_EQ(Type(1).BPic, "Lea");
    EXPECT_EQ(Type(1).PictureName, "Lea.png");
    EXPECT_EQ(Type(1).Size, (TSize{64, 160}));
    // Type 0's pictures come at start-up: its standing picture becomes the ID's.
    EXPECT_TRUE(Called("Surface MarwenB.png load MarwenB.png"));
    EXPECT_EQ(Type(0).BPic, "MarwenB");
    EXPECT_EQ(Type(0).PictureName, "Marwen.png");
    EXPECT_EQ(Type(0).Size, (TSize{64, 160}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PersonTypes, ProgressWrapsTheHeroinesPictures) {
    Load(R"(<T ID="Marwen"><Anime LengthAnime_R="1" LengthAnime_D="0" LengthAnime_U="0"/></T>)");
    const auto& calls = shop.Host.Calls;
    const auto at80 = std::find(calls.begin(), calls.end(), "Shell progress 80");
    const auto frame = std::find(calls.begin(), calls.end(), "Surface Marwen_R1.png load Marwen_R1.png");
    const auto at90 = std::find(calls.begin(), calls.end(), "Shell progress 90");
    // One check against the end is enough: a missing earlier line leaves its iterator at the end,
    // and then one of the two comparisons below fails.
    ASSERT_NE(at90, calls.end());
    EXPECT_LT(at80, frame);
    EXPECT_LT(frame, at90);
}

TEST_F(PersonTypes, CleanerUpgradesShareTheCleanersMirroredFrames) {
    // The host must know the right-hand files, because a source without a file is not mirrored, as
    // the next test shows.
    for (int k = 1; k <= 8; ++k)
        shop.Host.PictureFiles["Charlady_R" + std::to_string(k) + ".png"] = {64, 160};
    Load(R"(<T ID="Marwen"/><T ID="CharladyO" BPic="Charlady"><Anime LengthAnime_R="8"/></T>)");
    shop.Host.Calls.clear();
    LoadPersPicture(shop.Play(), 1);
    const std::vector<TWalkFrame>& right = Type(1).Walk[wdRight];
    const std::vector<TWalkFrame>& left = Type(1).Walk[wdLeft];
    ASSERT_EQ(right.size(), 8u);
    ASSERT_EQ(left.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        // Both names are built from the BPic, Charlady, and not from the ID CharladyO, which is
        // how types with one BPic come to the same frames.
        const std::string r = "Charlady_R" + std::to_string(k) + ".png";
        const std::string l = "Charlady_L" + std::to_string(k) + ".png";
        EXPECT_EQ(right[static_cast<std::size_t>(k - 1)].Picture, r);
        EXPECT_EQ(left[static_cast<std::size_t>(k - 1)].Picture, l);
        EXPECT_EQ(left[static_cast<std::size_t>(k - 1)].Size, (TSize{64, 160}));
        EXPECT_TRUE(Called("Surface " + l + " load " + r));
        EXPECT_TRUE(Called("Surface " + l + " mirror"));
    }
    // No file with "_L" in its name is read.
    EXPECT_EQ(CallsWith("load Charlady_L"), 0u);
    EXPECT_EQ(Type(1).PictureName, "Charlady.png");
}

TEST_F(PersonTypes, AMissingLeftSourceIsNotMirrored) {
    // The test registers no picture files, so the load of Marwen_R1.png is recorded but yields an
    // empty size. The left frame still takes its place in the walk list, so its index stays valid.
    Load(R"(<T ID="Marwen"><Anime LengthAnime_R="1" LengthAnime_D="0" LengthAnime_U="0"/></T>)");
    EXPECT_TRUE(Called("Surface Marwen_L1.png load Marwen_R1.png"));
    EXPECT_EQ(CallsWith("mirror"), 0u);
    EXPECT_EQ(Type(0).Walk[wdLeft].at(0).Size, (TSize{}));
}

TEST_F(PersonTypes, ShiftsGateTheOffsetsCaptionAndActions) {
    // Type A has a caption and an action but no Shifts tag, and loses both. Type B has the tag
    // with a single attribute, which is enough to let its caption and action in. Marwen only fills
    // index 0.
    Load(
        R"(<T ID="Marwen"/>)"
        R"(<T ID="A"><Caption>WResource_LAboutA</Caption><Actions><X FileName="a.png" TypeDabbo="2"/></Actions></T>)"
        R"(<T ID="B"><Shifts DeltaBetweenHeart="26"/><Caption>WResource_LAboutB</Caption>)"
        R"(<Actions><X FileName="b.png" TypeDabbo="2"/></Actions></T>)");
    EXPECT_EQ(Type(1).DeltaBetweenHeart, 0);
    EXPECT_EQ(Type(1).HeartsShift, (TPoint{}));
    EXPECT_EQ(Type(1).FootPictogramShift, (TPoint{}));
    EXPECT_EQ(Type(1).PictogramShift, (TPoint{}));
    EXPECT_TRUE(Type(1).Caption.empty());
    EXPECT_TRUE(Type(1).Actions.empty());
    EXPECT_EQ(Type(2).DeltaBetweenHeart, 26);
    // These three points are defaults that come with the tag, although it gives only
    // DeltaBetweenHeart; type A, without the tag, stays at zero points.
    EXPECT_EQ(Type(2).HeartsShift, (TPoint{-22, -150}));
    EXPECT_EQ(Type(2).FootPictogramShift, (TPoint{3, -187}));
    EXPECT_EQ(Type(2).PictogramShift, (TPoint{3, -187}));
    EXPECT_EQ(Type(2).Caption, "WResource_LAboutB");
    ASSERT_EQ(Type(2).Actions.size(), 1u);
    EXPECT_EQ(Type(2).Actions[0].FileName, "b.png");
    EXPECT_EQ(Type(2).Actions[0].TypeDabbo, 2);
    EXPECT_TRUE(Called("Surface b.png load b.png"));
}

TEST_F(PersonTypes, AnimeAndPatientDefaultsComeWithTheirTags) {
    Load(
        R"(<T ID="Marwen"/><T ID="A"><Anime/><Patient/></T><T ID="B"><Anime Speed="180" LengthAnime_R="4"/></T>)");
    // Without the tags: the frame counts, and zeros for the speeds and the patience.
    EXPECT_EQ(Type(0).LengthAnime_R, 8);
    EXPECT_EQ(Type(0).LengthAnime_D, 8);
    EXPECT_EQ(Type(0).LengthAnime_U, 7);
    EXPECT_EQ(Type(0).Speed, 0);
    EXPECT_EQ(Type(0).SpeedAnimeH, 0);
    EXPECT_EQ(Type(0).SpeedAnimeV, 0);
    EXPECT_EQ(Type(0).SpeedAnimeDrag, 0);
    EXPECT_EQ(Type(0).IconCount, 0);
    EXPECT_EQ(Type(0).HeartCap, 0);
    EXPECT_EQ(Type(0).PatientKoef, 0);
    // The walk lists take their length from the frame counts and not from the pictures found: this
    // test registers no frame files.
    EXPECT_EQ(Type(0).Walk[wdRight].size(), 8u);
    EXPECT_EQ(Type(0).Walk[wdUp].size(), 7u);
    // Empty tags give the defaults.
    EXPECT_EQ(Type(1).Speed, 150);
    EXPECT_EQ(Type(1).SpeedAnimeH, 9);
    EXPECT_EQ(Type(1).SpeedAnimeV, 8);
    EXPECT_EQ(Type(1).SpeedAnimeDrag, 9);
    EXPECT_EQ(Type(1).IconCount, 3);
    EXPECT_EQ(Type(1).HeartCap, 3);
    EXPECT_EQ(Type(1).PatientKoef, 100);
    EXPECT_EQ(Type(2).Speed, 180);
    EXPECT_EQ(Type(2).LengthAnime_R, 4);
    EXPECT_EQ(Type(2).LengthAnime_D, 8);
}

TEST_F(PersonTypes, EmotionCopiesAreScaledExactlyHalvesToEven) {
    shop.Host.PictureFiles = {{"Emo1.png", {45, 45}}, {"EmoBig1.png", {90, 90}}, {"Odd.png", {5, 25}}};
    Load(R"~(<T ID="Marwen"/><T ID="G1"><Emotions E1="Emo1.png" PosE1="20,-10" E2="Odd.png"/>)~"
         R"~(<EmotionsBig E1="EmoBig1.png" NumE="1" PosEmotionsHand="4,5"/></T>)~");
    const TEmotion& small = Type(1).Emotions[0];
    EXPECT_EQ(small.Pos, (TPoint{20, -10}));
    // The 075 copy keeps the full 45 by 45 in spite of its name; only the 075_2 copy is smaller.
    EXPECT_EQ(small.Name75, "075Emo1.png");
    EXPECT_EQ(small.Name75_2, "075_2Emo1.png");
    EXPECT_EQ(small.Size75, (TSize{45, 45}));
    // 45 × 0.7 = 31.5 goes up to the even 32; 5 × 0.7 = 3.5 to 4, 25 × 0.7 = 17.5 to 18.
    EXPECT_EQ(small.Size75_2, (TSize{32, 32}));
    EXPECT_EQ(Type(1).Emotions[1].Size75_2, (TSize{4, 18}));
    EXPECT_TRUE(Called("Surface 075_2Emo1.png zoom Emo1.png by 0.7"));
    const TEmotion& big = Type(1).EmotionsBig[0];
    EXPECT_EQ(big.Size75, (TSize{90, 90}));
    // The big pictures shrink by 0.6 where the small ones use 0.7: 90 × 0.6 = 54, while 0.7 would
    // give 63.
    EXPECT_EQ(big.Size75_2, (TSize{54, 54}));
    EXPECT_EQ(Type(1).NumEBig, 1);
    EXPECT_EQ(Type(1).PosEmotionsHand, (TPoint{4, 5}));
    // Without "EmotionsBig_O" its entries take the big names, without copies.
    EXPECT_EQ(Type(1).EmotionsBig_O[0].Name, "EmoBig1.png");
    EXPECT_TRUE(Type(1).EmotionsBig_O[0].Name75.empty());
    EXPECT_TRUE(Type(1).Emotions[2].Name.empty());
}

struct TScaleCase {
    std::int32_t Side, Numerator, Denominator, Expected;
};

TEST(PersonTypesScale, SidesRoundHalvesToEven) {
    // With the factor as two integers a half is exactly a half. 121 × 50 / 100 = 60.5 goes down to
    // 60 and 15 × 7 / 10 = 10.5 to 10, where rounding halves up would give 61 and 11; 91 × 50 /
    // 100 = 45.5 goes to 46 under either rule.
    const TScaleCase cases[] = {{45, 7, 10, 32},     {45, 6, 10, 27}, {121, 50, 100, 60}, {91, 50, 100, 46},
                                {200, 50, 100, 100}, {15, 7, 10, 10}, {0, 7, 10, 0},      {90, 6, 10, 54}};
    for (const TScaleCase& c : cases) {
        SCOPED_TRACE(c.Side);
        EXPECT_EQ(ScaledSide(c.Side, c.Numerator, c.Denominator), c.Expected);
    }
}

struct TNamesCase {
    const char* Text;
    std::vector<std::string> Names;
};

TEST(PersonTypesAnime, PictureListsWithAndWithoutTheLastSemicolon) {
    // A last semicolon closes the final name and adds no empty one, and an empty text gives no
    // names at all.
    const TNamesCase cases[] = {{"a.png;b.png", {"a.png", "b.png"}},
                                {"a.png;b.png;", {"a.png", "b.png"}},
                                {"", {}},
                                {"a.png", {"a.png"}}};
    for (const TNamesCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TZelXMLTag tag("PictureSit");
        tag.AddAttribute("Pictures", c.Text);
        AnimePictures anime;
        // The old entry shows that loading replaces the list: it must be gone in every case, the
        // empty text included.
        anime.Pictures = {"old.png"};
        LoadAnimePicturesByTag(anime, &tag);
        EXPECT_EQ(anime.Pictures, c.Names);
        EXPECT_EQ(anime.Sizes.size(), c.Names.size());
        // The tag has no ChangeTime, so 2000 is the default that comes with a tag; the null tag
        // below leaves the structure alone, and its time stays 0.
        EXPECT_EQ(anime.ChangeTime, 2000);
    }
    AnimePictures untouched;
    LoadAnimePicturesByTag(untouched, nullptr);
    EXPECT_EQ(untouched.ChangeTime, 0);
}

TEST_F(PersonTypes, PosePicturesAndSoundEventsLoadWithTheType) {
    // Only the first of the two sitting pictures has a file. Sizes still gets two entries, so it
    // stays in step with Pictures by index.
    shop.Host.PictureFiles = {{"G1_Sit1.png", {70, 150}}};
    Load(
        R"(<T ID="Marwen"><Pictures Face="F.png"><PictureSit ChangeTime="400" Pictures="G1_Sit1.png;G1_Sit2.png"/>)"
        R"(</Pictures><Sounds Thanks="PersThanks.wav" Bad="PersBad.wav"/></T>)");
    EXPECT_EQ(Type(0).Face, "F.png");
    EXPECT_EQ(Type(0).PictureSit.ChangeTime, 400);
    ASSERT_EQ(Type(0).PictureSit.Sizes.size(), 2u);
    EXPECT_EQ(Type(0).PictureSit.Sizes[0], (TSize{70, 150}));
    EXPECT_TRUE(Called("Surface F.png load F.png"));
    // Bad before Thanks, each without its extension.
    const auto& calls = shop.Host.Calls;
    const auto bad = std::find(calls.begin(), calls.end(), "Sound load PersBad");
    const auto thanks = std::find(calls.begin(), calls.end(), "Sound load PersThanks");
    ASSERT_NE(thanks, calls.end());
    EXPECT_LT(bad, thanks);
}

TEST(PersonTypesFailures, AreToldApart) {
    struct TCase {
        bool Archive;
        const char* Text;  // null: no file
        const char* Line;
        std::size_t Types;
    };
    // The cut file breaks inside a fourth tag, so the three whole types before it stay. The bad
    // number stands in the second of three types, yet the table is 3 long, because its length does
    // not depend on how far the reading got.
    const TCase cases[] = {
        {true, nullptr, "TGame.LoadPersons (Pers.xml)  File not found in FileFolder", 0},
        {false, nullptr, "TGame.LoadPersons (Pers.xml, ../GameFolder/Data/XMLS/)  File not found", 0},
        {false, R"(<P><T ID="Marwen"/><T ID="A"/><T ID="B"/><T ID)",
         "TGame.LoadPersons (Pers.xml, ../GameFolder/Data/XMLS/) Incorrect file", 3},
        {false, R"(<P><T ID="Marwen"/><T ID="A"><Anime Speed="fast"/></T><T ID="B"/></P>)",
         "TGame.LoadPersons(Pers.xml, ../GameFolder/Data/XMLS/)", 3},
        {false, "", "TGame.LoadPersons(Pers.xml, ../GameFolder/Data/XMLS/)", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TCapturedLogIn<TZelUIRuntime> captured;
        TShopFixture fresh;
        fresh.Game.Catalogue.PersonTypes.clear();
        fresh.Host.Archive = c.Archive;
        // Null leaves the file out of the host; an empty text gives the host a file with nothing
        // in it, which fails in another way.
        if (c.Text) fresh.Host.DataFiles["Pers.xml"] = c.Text;
        LoadPersons(fresh.Play(), "Pers.xml", kFolder);
        // An empty file does not parse and has no root: two lines, the last the loader's own.
        ASSERT_EQ(captured.Errors().size(), c.Text && *c.Text == 0 ? 2u : 1u);
        EXPECT_NE(captured.Errors().back().find(c.Line), std::string::npos) << captured.Errors().back();
        EXPECT_EQ(fresh.Game.Catalogue.PersonTypes.size(), c.Types);
    }
}

TEST_F(PersonTypes, ABadNumberKeepsTheTypesBeforeItAndTheFullLength) {
    // The word "fast" is no number, so reading stops inside type 1, after its ID was stored and
    // before type 2 was touched.
    Load(R"(<T ID="Marwen"/><T ID="A"><Anime Speed="fast"/></T><T ID="B"/>)");
    ASSERT_EQ(shop.Game.Catalogue.PersonTypes.size(), 3u);
    EXPECT_EQ(Type(0).ID, "Marwen");
    EXPECT_EQ(Type(1).ID, "A");
    EXPECT_TRUE(Type(2).ID.empty());
    // Progress 80 comes before the start-up pictures, so its absence shows that the failure ended
    // the load ahead of them.
    EXPECT_FALSE(Called("Shell progress 80"));
}

TEST_F(PersonTypes, LookupIsExact) {
    Load(R"(<T ID="Marwen"/><T ID="Marwen"/>)");
    EXPECT_EQ(shop.Game.FindPersTypeByName("Marwen"), 0);
    EXPECT_EQ(shop.Game.FindPersTypeByName("marwen"), -1);
    EXPECT_EQ(shop.Game.FindPersTypeByName(""), -1);
}

TEST_F(PersonTypes, PicturesOfAnIndexOutsideTheTableAreNotLoaded) {
    // Load is not called here, so the table is the one the shop fixture brings, and 2 and -1 both
    // lie outside it.
    shop.Host.Calls.clear();
    LoadPersPicture(shop.Play(), 2);
    LoadPersPicture(shop.Play(), -1);
    EXPECT_TRUE(shop.Host.Calls.empty());
}

TEST_F(PersonTypes, HeartsShowWhileFewEnoughCustomersAreGone) {
    shop.Host.WidgetProperties.clear();
    for (int k = 1; k <= 5; ++k) shop.Host.WidgetProperties["WGame_TFUltimate_LHeart" + std::to_string(k)];
    struct TCase {
        std::int32_t Gone;
        int Shown;
    };
    // Heart k shows while k <= 5 - GoneCount: with two gone, hearts 1 to 3 stay. Nine gone are
    // more than there are hearts, and all five are simply hidden.
    for (const TCase c : {TCase{0, 5}, TCase{2, 3}, TCase{4, 1}, TCase{5, 0}, TCase{9, 0}}) {
        SCOPED_TRACE(c.Gone);
        shop.Game.Progress.Player.GoneCount = c.Gone;
        ChangeVisibleHearts(shop.Play());
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(shop.Host.WidgetProperties["WGame_TFUltimate_LHeart" + std::to_string(k)]["Visible"],
                      k <= c.Shown ? "True" : "False");
    }
}

TEST_F(PersonTypes, TheLevelLoadsTheBestHiredCleanerAndTheFloorMarks) {
    Load(
        R"(<T ID="Marwen"/><T ID="Charlady"/><T ID="CharladyO" BPic="Charlady"/><T ID="CharladyOO" BPic="Charlady"/>)");
    shop.Host.Calls.clear();
    shop.Game.Progress.Player.Upgrades.clear();
    StartLevel_LoadSurf(shop.Play());
    EXPECT_EQ(shop.Host.Calls, (std::vector<std::string>{"Surface PreRazmetka.png load PreRazmetka.png"}));
    shop.Host.Calls.clear();
    shop.Game.Progress.Player.Upgrades = {201, 202};
    StartLevel_LoadSurf(shop.Play());
    // The upgrade's type: its walk list is filled, the plain cleaner's is not.
    EXPECT_EQ(Type(2).Walk[wdRight].size(), 8u);
    EXPECT_TRUE(Type(1).Walk[wdRight].empty());
    // The floor marks are loaded last, after the pictures of the cleaner.
    EXPECT_EQ(shop.Host.Calls.back(), "Surface PreRazmetka.png load PreRazmetka.png");
}

TEST_F(PersonTypes, ReloadDeletesTheLargePicturesOnly) {
    shop.Host.Surfaces = {{"Shop1.jpg", {800, 600}}, {"CupHat.png", {120, 160}}, {"Marwen.png", {64, 160}}};
    ReLoadSurf(shop.Play());
    EXPECT_EQ(shop.Host.Surfaces.size(), 1u);
    EXPECT_EQ(shop.Host.Surfaces.count("Marwen.png"), 1u);
    // Far more deletes are called than the two surfaces that go: names are deleted whether or not
    // they are loaded, and an absent one logs neither an error nor a warning. When the set of
    // deleted pictures changes, this number changes with it.
    EXPECT_EQ(CallsWith(" delete"), 83u);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
}  // namespace zel
