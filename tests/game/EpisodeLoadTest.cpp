// The episode file and its levels on the recording host: what a second file keeps of the first,
// the level's lists, the failure lines and the mini-games' effects.
#include "game/play/GameEpisode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "game/play/Game.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

// The fixture plays episode files against the fake host without touching a disk. A test hands XML
// text to Load, which files it under a name in the host's DataFiles and calls LoadEpisod;
// LoadLevel then fills the run's level from the episode held in the scene. The tests check three
// things afterwards: the scene, the level and the captured log. Loading the same name twice
// replaces the text but keeps the scene, and several tests rely on that to see what survives a
// second load.
class EpisodeLoad : public ::testing::Test {
protected:
    void SetUp() override { shop.Game.Catalogue.ZonePrices = {{5, 4, ""}}; }
    // Storing the text must come before LoadEpisod, since the host answers from DataFiles at the
    // moment it is asked. The folder plays no part in finding the text, because the fake host
    // looks files up by name alone.
    void Load(const std::string& Name, const std::string& Text) {
        shop.Host.DataFiles[Name] = Text;
        LoadEpisod(shop.Play(), Name, kLevelsFolder);
    }
    // Wraps a Levels element in a bare scene, so the other parts of the episode are absent from
    // the text and stay out of a level test.
    void LoadLevels(const std::string& Levels) { Load("Scene1.xml", "<Scene>" + Levels + "</Scene>"); }
    // Compares whole lines, so a message with one more character does not count. It suits tests
    // where other lines may stand beside the expected one; where the exact set matters, they
    // compare the whole list instead.
    bool Logged(const std::vector<std::string>& Lines, const std::string& Line) const {
        return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
    }

    // Declared before shop, so it is constructed first and destroyed last, and the log is still
    // there while the shop is torn down.
    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
    // This reference and the next bind to parts of shop, so both must stay declared after it:
    // members are initialised in the order of their declaration.
    TGameEpisode& scene = shop.Game.Scene;
    TLevel& level = shop.Game.Run.Level;
};

// Names nearly every part of an episode once, with values that differ from the defaults checked
// later. A field that the second load resets can then be told from one that it keeps.
constexpr char kFullEpisode[] =
    R"(<Scene BackPicture="Shop1.jpg" DoorL="L.png" DoorR="R.png" DoorOpenWidth="1.5" DoorsShift="3,4" )"
    R"(DoorRezim="2" PictureIfOpen="Open.png" DoorsPos="370,420">)"
    R"(<SofitPos>(1,2) (3,4)</SofitPos>)"
    R"(<Vitrine Picture="V.jpg"><Effects><E FileName="vfx.xml" Pos="5,6"/></Effects>)"
    R"(<Upgrades><U ID="7" Picture="Vase.png" Cost="30" Up="1 2" Caption="LVase"/></Upgrades></Vitrine>)"
    R"(<Graph><InPoints>(410,500) (330,500)</InPoints><InLines>(0,1)</InLines></Graph>)"
    R"(<Zones CaptionZone1="C1"><Z ID="5" Type="Begin" Rect="1,2,3,4"/></Zones>)"
    R"(<Pictures><P FileName="Deco.png" Pos="10,20"/></Pictures>)"
    R"(<Levels StartZones="5 6" StartRellPos="95" Prop1="1 2 3"><L/><L/></Levels>)"
    R"(<Ultimate><Goals>100 200</Goals></Ultimate>)"
    R"(<Effects><E FileName="eff.xml" Pos="7,8" Time="300" List="Shop"/></Effects></Scene>)";

TEST_F(EpisodeLoad, ASecondFileKeepsWhatItLeavesOutAndStartsItsEffectsEmpty) {
    shop.Host.PictureFiles = {
        {"L.png", {40, 100}}, {"R.png", {44, 96}}, {"Vase.png", {20, 30}}, {"Deco.png", {50, 60}}};
    // Indexing the map is enough to create a widget without properties. The fake host numbers
    // widgets by the order of their names, so "A" takes 0 and "LVase" takes 1, which is the
    // CaptionIndex expected below. Without "A" the caption would have index 0.
    shop.Host.WidgetProperties["A"];
    shop.Host.WidgetProperties["LVase"];
    Load("Scene1.xml", kFullEpisode);
    // The door takes the larger width and the larger height of its two wings: 40x100 and 44x96
    // give 44x100, a size neither picture has by itself.
    EXPECT_EQ(scene.DoorSize, (TSize{44, 100}));
    EXPECT_EQ(scene.DoorOpenWidth, 1.5);
    EXPECT_EQ(scene.Vitrine.Upgrades.at(0).CaptionIndex, 1);
    // The XML gives no size for the upgrade; 20x30 is that of Vase.png among the host's picture
    // files.
    EXPECT_EQ(scene.Vitrine.Upgrades.at(0).Size, (TSize{20, 30}));
    EXPECT_EQ(scene.Vitrine.Upgrades.at(0).OnRect, 1);
    ASSERT_EQ(scene.EpisodeEffects.size(), 1u);
    EXPECT_EQ(scene.EpisodeEffects[0].Time, 300);

    // Names the left wing and nothing else, so each check below concerns a part this file leaves
    // out, apart from the door's size.
    Load("Scene2.xml", R"(<Scene DoorL="L.png"/>)");
    EXPECT_TRUE(Logged(log.Hints(), "TGame.FreeEpisod - Done"));
    // Kept: the header, the scene, the graphs, the vitrine, the pictures without a default.
    EXPECT_EQ(scene.BackPicture, "Shop1.jpg");
    EXPECT_EQ(scene.DoorR, "R.png");
    EXPECT_EQ(scene.DoorsPos, (TPoint{370, 420}));
    // The second file has no Levels element, so the count of the two empty levels in the first one
    // stands.
    EXPECT_EQ(scene.LevelCount, 2);
    EXPECT_EQ(scene.StartZones, (TIntegers{5, 6}));
    EXPECT_EQ(scene.StartRellPos, 95);
    EXPECT_EQ(scene.Prop1, (TIntegers{1, 2, 3}));
    EXPECT_EQ(scene.UltimateGoals, (TIntegers{100, 200}));
    ASSERT_EQ(scene.Zones.size(), 1u);
    EXPECT_EQ(scene.Zones[0].ClickRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(scene.CaptionZone1, "C1");
    EXPECT_EQ(scene.InGraph.Points, (TPoints{{410, 500}, {330, 500}}));
    EXPECT_EQ(scene.InGraph.Lines, (TPoints{{0, 1}}));
    EXPECT_EQ(scene.Pictures.size(), 1u);
    EXPECT_EQ(scene.Vitrine.Picture, "V.jpg");
    EXPECT_EQ(scene.Vitrine.Upgrades.size(), 1u);
    // Defaulted again: the door's width and shifts, the mode and the overlays; the effects.
    EXPECT_EQ(scene.DoorOpenWidth, 1.0);
    EXPECT_EQ(scene.DoorsShift, (TPoint{}));
    EXPECT_EQ(scene.DoorRezim, 0);
    EXPECT_TRUE(scene.PictureIfOpen.empty());
    EXPECT_TRUE(scene.SofitPos.empty());
    EXPECT_TRUE(scene.EpisodeEffects.empty());
    // Both wings measure again: only the left one is named now, the right one stays named.
    EXPECT_EQ(scene.DoorSize, (TSize{44, 100}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EpisodeLoad, PicturesReuseTheirEntries) {
    shop.Host.PictureFiles = {{"A.png", {10, 20}}, {"B.png", {30, 40}}};
    Load("Scene1.xml",
         R"(<S><Pictures><P FileName="A.png" Pos="1,2"/><P FileName="B.png" Pos="3,4"/></Pictures></S>)");
    // Gives the first entry a new file name but no Pos. The entry is reused and not built afresh,
    // so it keeps 1,2 from A.png while its size is measured again from B.png as 30x40. The second
    // entry goes, because the list shrinks to the new count.
    Load("Scene1.xml", R"(<S><Pictures><P FileName="B.png"/></Pictures></S>)");
    ASSERT_EQ(scene.Pictures.size(), 1u);
    EXPECT_EQ(scene.Pictures[0].FileName, "B.png");
    EXPECT_EQ(scene.Pictures[0].X, 1);
    EXPECT_EQ(scene.Pictures[0].Y, 2);
    EXPECT_EQ(scene.Pictures[0].Width, 30);
    EXPECT_EQ(scene.Pictures[0].Height, 40);
}

TEST_F(EpisodeLoad, IdListsWithOrWithoutALastSeparatorAndUnknownIds) {
    // The Vip list lacks its last separator, the Press list has it, and both must give the same
    // indexes. In Para the unknown name comes first, which shows that it is dropped without ending
    // the reading of the names after it.
    LoadLevels(
        R"(<Levels><L Vip="Rosalind;Tomas" Press="Rosalind;Tomas;" Para="Nobody;Tomas;Rosalind;"/><L/></Levels>)");
    ASSERT_TRUE(LoadLevel(shop.Play(), 0));
    EXPECT_EQ(level.VipIndexes, (TIntegers{0, 1}));
    EXPECT_EQ(level.PressIndexes, (TIntegers{0, 1}));
    // The indexes follow the order of the text, not that of the catalogue: Tomas is 1 and Rosalind
    // is 0, so the pair reads 1, 0.
    EXPECT_EQ(level.ParaIndexes, (TIntegers{1, 0}));
    // The stored text gains the missing last separator, which is also why the warning in the next
    // test shows one that its XML does not have.
    EXPECT_EQ(level.Vip, "Rosalind;Tomas;");
    EXPECT_EQ(level.PosVip[0], (TPoint{645, 75}));
    EXPECT_EQ(level.PosVip[1], (TPoint{795, 75}));
    EXPECT_EQ(level.NewZoneInShop, -1);
    EXPECT_EQ(level.NewPersIndex, -1);
    ASSERT_TRUE(LoadLevel(shop.Play(), 1));
    EXPECT_TRUE(level.Vip.empty());
    EXPECT_TRUE(level.VipIndexes.empty());
    EXPECT_TRUE(level.ParaIndexes.empty());
    // Para names three types but two are known, and two is an even count, so there is no
    // complaint.
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(EpisodeLoad, AnOddPairListIsReported) {
    // All three names are known here, so three indexes remain and one has no partner. The level
    // still loads and keeps all three; the odd count costs a warning and nothing more.
    LoadLevels(R"(<Levels><L Para="Rosalind;Tomas;Rosalind"/></Levels>)");
    EXPECT_TRUE(LoadLevel(shop.Play(), 0));
    EXPECT_EQ(level.ParaIndexes, (TIntegers{0, 1, 0}));
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "TGame.LoadLevel (0) Para Rosalind;Tomas;Rosalind; holds an odd number of types"}));
}

TEST_F(EpisodeLoad, LevelIndexesOutsideTheListAndNoLevels) {
    LoadLevels(R"(<Levels><L AddZones="21"/><L/></Levels>)");
    // Planted after the episode is loaded, so that finding it empty later proves a refused
    // LoadLevel has already cleared the lists.
    level.VipHappy = {1};
    // The two values next to the valid range: with two levels, 0 and 1 are accepted.
    for (const std::int32_t index : {-1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(LoadLevel(shop.Play(), index));
        EXPECT_TRUE(Logged(log.Errors(), "TGame.LoadLevel (" + std::to_string(index) + ") Incorrect index"));
    }
    EXPECT_TRUE(level.VipHappy.empty());
    EXPECT_EQ(log.Errors().size(), 2u);
    // After a file without a Levels element the same call fails quietly: the error count stays at
    // the two lines logged above.
    Load("Scene2.xml", "<Scene/>");
    EXPECT_FALSE(LoadLevel(shop.Play(), 0));
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(EpisodeLoad, ALevelWithoutParamsKeepsTheDayAndEmptiesOnlyTheLists) {
    // An odd number, so that halving it ends in .5 and shows the rounding; rounding up would give
    // 3501.
    shop.Host.GameParams.PersDelay = 7001;
    LoadLevels(
        R"(<Levels><L Music="day.wav" VipTime="40" AddZones="21 22">)"
        R"(<Params LevelTime="150" PersDelay="0.5" PGarbage="20" Goal="300" ExGoal="450" Persons="Tomas;Nobody;Rosalind"/></L>)"
        R"(<L Music="" /><L/></Levels>)");
    ASSERT_TRUE(LoadLevel(shop.Play(), 0));
    // 7001 × 0.5 = 3500.5 goes to the even 3500.
    EXPECT_EQ(level.EnterGap, 3500);
    EXPECT_EQ(level.SpawnInterval, kSpawnInterval);
    EXPECT_EQ(level.PersonIndexes, (TIntegers{1, 0}));
    EXPECT_EQ(level.AddZones, (TIntegers{21, 22}));
    EXPECT_EQ(shop.Game.Run.LevelIndex, 0);
    // Loads the bare third level straight after the first, so whatever it does not mention can
    // come from the first one alone. Single values such as Goal carry over, while the lists of
    // persons and zones are emptied.
    ASSERT_TRUE(LoadLevel(shop.Play(), 2));
    EXPECT_EQ(level.Music, "day.wav");
    EXPECT_EQ(level.VipTime, 40);
    EXPECT_EQ(level.LevelTime, 150);
    EXPECT_EQ(level.Goal, 300);
    EXPECT_EQ(level.PersDelay, 0.5);
    EXPECT_EQ(level.PGarbage, 20);
    EXPECT_TRUE(level.PersonIndexes.empty());
    EXPECT_TRUE(level.AddZones.empty());
    // An attribute that is present but empty does replace the old value, unlike one that is left
    // out.
    ASSERT_TRUE(LoadLevel(shop.Play(), 1));
    EXPECT_TRUE(level.Music.empty());
}

TEST_F(EpisodeLoad, FreeingTheLevelRemovesEveryCustomerWithItsEffects) {
    shop.AddCustomers(3, 1000);
    // The customer refers to its effect list by name, and the list itself lives in the host, so
    // dropping the customers alone would leave it behind.
    shop.Game.People.Persons[1].EffectList = "PersEffectList_1";
    shop.Host.EffectLists["PersEffectList_1"];
    level.Dialog = std::make_unique<TDialog>();
    FreeLevel(shop.Play());
    EXPECT_TRUE(shop.Game.People.Persons.empty());
    EXPECT_FALSE(shop.Host.EffectLists.count("PersEffectList_1"));
    EXPECT_FALSE(level.Dialog);
}

TEST_F(EpisodeLoad, ABadIntegerEndsItsReaderWithItsLine) {
    Load("Scene1.xml", R"(<S DoorRezim="x"/>)");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.LoadEpisod (Scene1.xml)"}));
    // Two bad numbers in separate parts: the zone's stops the zone reader but not the levels after
    // it, and the level's Goal does not make LoadLevel fail.
    Load(
        "Scene1.xml",
        R"(<S><Zones><Z ID="5"/><Z ID="x" /></Zones><Levels><L><Params Goal="x" LevelTime="90"/></L></Levels></S>)");
    EXPECT_TRUE(Logged(log.Errors(), "TGame.LoadZonesFromTag"));
    // The zone with the unreadable ID still counts, as its entry exists before the number is read.
    EXPECT_EQ(scene.Zones.size(), 2u);
    EXPECT_EQ(scene.LevelCount, 1);
    EXPECT_TRUE(LoadLevel(shop.Play(), 0));
    EXPECT_TRUE(Logged(log.Errors(), "TGame.LoadLevel (0)"));
    // LevelTime arrives although it is written after the bad Goal.
    EXPECT_EQ(level.LevelTime, 90);
}

TEST_F(EpisodeLoad, MissingAndHalfFiles) {
    // The same missing file is asked for twice, first as a loose file and then from the archive,
    // because the two modes log different lines.
    LoadEpisod(shop.Play(), "Scene9.xml", kLevelsFolder);
    shop.Host.Archive = true;
    LoadEpisod(shop.Play(), "Scene9.xml", kLevelsFolder);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "TGame.LoadEpisod (Scene9.xml, ../GameFolder/Data/XMLS_Levels/)  File not found",
                  "TGame.LoadEpisod (Scene9.xml)  File not found in FileFolder"}));
    EXPECT_TRUE(scene.Episode);
    shop.Host.Archive = false;
    // The text breaks off inside a tag. In loose mode the error is logged, yet what was parsed
    // before the break is applied: the picture and the one level.
    Load("Scene3.xml", R"(<S BackPicture="Half.jpg"><Levels><L/></Levels><Zones><Z)");
    EXPECT_TRUE(Logged(log.Errors(),
                       "TGame.LoadEpisod (Scene3.xml, ../GameFolder/Data/XMLS_Levels/) Incorrect file"));
    EXPECT_EQ(scene.BackPicture, "Half.jpg");
    EXPECT_EQ(scene.LevelCount, 1);
    // An archive entry must parse whole.
    shop.Host.Archive = true;
    Load("Scene4.xml", R"(<S BackPicture="Other.jpg"><Zones><Z)");
    EXPECT_TRUE(Logged(log.Errors(), "TGame.LoadEpisod (Scene4.xml)"));
    // The picture of the earlier loose file remains, so nothing of the broken archive entry
    // reached the scene.
    EXPECT_EQ(scene.BackPicture, "Half.jpg");
}

// The loose levels folder the caller names (under the program folder).
constexpr char kFolder[] = "/opt/quenlow/bin/..\\GameFolder\\Data\\XMLS_Levels\\";

// Holds one E without a FileName and one C without an EffTemplate. The expected result skips both
// and lists the start effects before those of the scripts, in the order of the text.
constexpr char kMiniGame[] =
    R"(<MG><Start><Effects><E FileName="a.xml"/><E/><E FileName="b.xml"/></Effects></Start>)"
    R"(<Scripts><S><C EffTemplate="c.xml"/><C/></S><S><C EffTemplate="d.xml"/></S></Scripts></MG>)";

TEST_F(EpisodeLoad, MiniGameEffectsFromTheLooseTreeOrTheArchive) {
    shop.Host.DataFiles["Shoes.xml"] = kMiniGame;
    shop.Host.DataFiles["Scene2.xml"] = R"(<S><Levels><L/><L MiniGame="Shoes"/></Levels></S>)";
    for (const bool archive : {false, true}) {
        SCOPED_TRACE(archive);
        shop.Host.Archive = archive;
        // Drops the lines of the previous pass, so the search below can find a document read in
        // this mode only.
        shop.Host.Calls.clear();
        // A name given outright is used directly; with an empty name the mini-game is looked up in
        // the level, here level 1 of episode 2, and both ways must give the same list.
        EXPECT_EQ(GetAllEffectsInAllMinigames(shop.Play(), 0, 0, "Shoes", kFolder),
                  "a.xml\r\nb.xml\r\nc.xml\r\nd.xml\r\n");
        EXPECT_EQ(GetAllEffectsInAllMinigames(shop.Play(), 2, 1, "", kFolder),
                  "a.xml\r\nb.xml\r\nc.xml\r\nd.xml\r\n");
        EXPECT_NE(std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(),
                            "Data document Shoes.xml of " + std::string(kFolder)),
                  shop.Host.Calls.end());
    }
    // A level without a mini-game names none.
    EXPECT_EQ(GetAllEffectsInAllMinigames(shop.Play(), 2, 0, "", kFolder), "");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EpisodeLoad, MiniGameEffectsFailEmpty) {
    shop.Host.DataFiles["Scene2.xml"] = R"(<S><Levels><L MiniGame="Shoes"/></Levels></S>)";
    shop.Host.DataFiles["Bare.xml"] = "<MG><Start/></MG>";
    // The cases in order: a mini-game file that is missing, a level index past the list, an
    // episode without a file, two names holding a path separator, and a document with neither
    // effects nor scripts.
    for (const auto& [episode, index, name] :
         std::vector<std::tuple<int, int, std::string>>{{2, 0, ""},  // Shoes.xml is missing
                                                        {2, 5, ""},
                                                        {3, 0, ""},
                                                        {0, 0, "../Scene2"},
                                                        {0, 0, "a\\b"},
                                                        {0, 0, "Bare"}}) {
        SCOPED_TRACE(name + " " + std::to_string(index));
        EXPECT_EQ(GetAllEffectsInAllMinigames(shop.Play(), episode, index, name, kFolder), "");
        // The log writes a repeated line when the next different one comes.
        LogMessage("next case");
        const std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), "TGame.GetAllEffectsInAllMinigames");
    }
    // Six cases and six lines, so each failure is reported once.
    EXPECT_EQ(log.Errors().size(), 6u);
    // A name that would leave the folder is never read.
    EXPECT_EQ(std::count_if(
                  shop.Host.Calls.begin(), shop.Host.Calls.end(),
                  [](const std::string& Call) { return Call.find("Scene2.xml.xml") != std::string::npos; }),
              0);
}

}  // namespace
}  // namespace zel
