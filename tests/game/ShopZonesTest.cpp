// The zones of an episode, the boutiques' wish kinds and playing a boutique from the map, on the
// recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameEpisode.h"
#include "game/play/progress/GameMapPlay.h"
#include "game/play/progress/GameShopZones.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

// Runs the zone loader, the wish-kind loader and the start of a boutique from the map against a
// fake host, then checks the game state, the log and the host's recorded call lines. The first
// fixture seeds prices, captions and picture sizes and turns short XML fragments into loaded
// zones; the second builds on it with a whole scene file and a player in episode 2. Each test
// changes the shared shop state before it loads or plays, because results depend on the episode,
// coins, level and upgrades held at that moment.
constexpr char kXmls[] = "..\\GameFolder\\Data\\XMLS\\";

class ShopZones : public ::testing::Test {
protected:
    void SetUp() override {
        // Each entry is a zone ID, a base price and a caption object. The order matters: the first
        // entry also serves zones that are not for sale or have no entry of their own.
        shop.Game.Catalogue.ZonePrices = {{1, 7, "LFirst"}, {21, 5, "LBooth"}, {31, 3, ""}};
        // Indexing is used for its side effect: it creates the entry that lets the loader find the
        // caption object.
        shop.Host.WidgetProperties["LFirst"];
        shop.Host.WidgetProperties["LBooth"];
        shop.Host.PictureFiles = {{"Bench.png", {90, 40}},
                                  {"Foot.png", {100, 80}},
                                  {"Desk.png", {120, 60}},
                                  {"Hat.png", {60, 70}},
                                  {"Booth.png", {110, 150}}};
    }
    // Wraps the fragments in one root element, since the loader takes the parent tag and walks its
    // children. A repeated call starts again at index 0, so Zone(0) is from the latest load.
    void LoadZones(const std::string& Zones, bool MoveNodes = true) {
        TZelParser document;
        TMemoryStream stream;
        const std::string text = "<Zones>" + Zones + "</Zones>";
        stream.Assign(text.data(), text.size());
        document.LoadFromStream(stream);
        LoadZonesFromTag(shop.Play(), document.FirstElement(), shop.Game.Scene.Zones, MoveNodes);
    }
    const TZones& Zone(std::size_t Index) const { return shop.Game.Scene.Zones.at(Index); }
    // Matches a whole recorded line exactly; it says nothing about the order or number of the
    // calls.
    bool Called(const std::string& Line) const {
        return std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), Line) != shop.Host.Calls.end();
    }

    // Declared before the shop so that capturing starts before the shop is built and ends after it
    // is destroyed.
    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
    // Refers into the shop, so it must stay declared after it.
    TPlayer& player = shop.Game.Progress.Player;
};

TEST_F(ShopZones, PicturesMirroredScaledAndHitByKind) {
    LoadZones(R"(<Z ID="2" Type="Begin" Picture="Bench.png" Flip="True" PosPicture="10,20"/>)"
              R"(<Z ID="13" Type="FootWears" Picture="Foot.png" PosPicture="200,300"/>)"
              R"(<Z ID="15" Type="Kassa" Picture="Desk.png" PosPicture="300,100"/>)"
              R"(<Z ID="12" Type="Hat" Picture="Hat.png" PosPicture="500,100"/>)"
              R"(<Z ID="90" Type="OutSide" Rect="1,2,3,4" PosPers="3"/>)");
    // Flipping changes the name under which the picture is kept: the mirrored copy gets the
    // prefix, and the small picture is then zoomed from that copy, not from the source file.
    EXPECT_EQ(Zone(0).Picture, "FlipBench.png");
    EXPECT_EQ(Zone(0).SmallPicture, "S_FlipBench.png");
    EXPECT_EQ(Zone(0).PictureSize, (TSize{90, 40}));
    EXPECT_EQ(Zone(0).PictureZonaFill, "FlipBench.png");
    EXPECT_EQ(Zone(0).PictureHlamW, "FlipBench.png");
    EXPECT_TRUE(Called("Surface FlipBench.png copy of Bench.png"));
    EXPECT_TRUE(Called("Surface FlipBench.png mirror"));
    EXPECT_TRUE(Called("Surface S_FlipBench.png zoom FlipBench.png by 0.8"));
    EXPECT_EQ(Zone(0).ClickRect, (TRect{10, 20, 100, 60}));
    // The click area depends on the kind. Footwear grows by 30 on each side: 200,300 with size
    // 100x80 gives 170..330 by 270..410.
    EXPECT_EQ(Zone(1).ClickRect, (TRect{170, 270, 330, 410}));
    // The desk answers only on its right strip: the left edge moves in by 100 to 400, while the
    // right edge stays at 300 + 120 = 420.
    EXPECT_EQ(Zone(2).ClickRect, (TRect{400, 100, 420, 160}));
    // The hat zone reaches 50 further left, from 500 to 450; its other edges are those of the
    // picture.
    EXPECT_EQ(Zone(3).ClickRect, (TRect{450, 100, 560, 170}));
    EXPECT_EQ(Zone(4).ClickRect, (TRect{1, 2, 3, 4}));
    // Without a PosPersIn attribute the value of PosPers is taken; the other positions left out
    // become -1.
    EXPECT_EQ(Zone(4).PosPersIn, 3);
    EXPECT_EQ(Zone(4).PosRell, -1);
    EXPECT_EQ(Zone(4).PosRellIn, -1);
    EXPECT_EQ(Zone(4).PersInZoneTime, kDefaultPersInZoneTime);
    EXPECT_EQ(Zone(4).InShop, 1);
}

TEST_F(ShopZones, PricesFromTheSecondBoutiqueOnHalvesToEven) {
    const std::string zones = R"(<Z ID="21" Buy="1" Picture="Booth.png"/><Z ID="31" Buy="true"/>)"
                              R"(<Z ID="35" Picture="Bench.png"/><Z ID="99" Buy="1"/>)";
    struct TCase {
        std::int32_t Episode;
        std::int32_t Booth, Foot;
    };
    // Episode 1 charges the base price, later ones 2.5 times as much, without growing further by
    // episode 6. Halves go to the even number: 5 × 2.5 = 12.5 gives 12, but 3 × 2.5 = 7.5 gives 8.
    for (const TCase& c : {TCase{1, 5, 3}, TCase{2, 12, 8}, TCase{6, 12, 8}}) {
        SCOPED_TRACE(c.Episode);
        player.CurrentEpisod = c.Episode;
        LoadZones(zones);
        EXPECT_EQ(Zone(0).Price, c.Booth);
        EXPECT_EQ(Zone(1).Price, c.Foot);
    }
    // These checks look at the last load, made for episode 6.
    EXPECT_EQ(Zone(0).ShopCaption, "LBooth");
    // Not for sale: no price, the first entry's caption.
    EXPECT_EQ(Zone(2).Price, 0);
    EXPECT_EQ(Zone(2).ShopCaption, "LFirst");
    // For sale without a price entry: the first entry's, 7 × 2.5 = 17.5 to the even 18, and its line.
    EXPECT_EQ(Zone(3).Price, 18);
    // The line is searched for rather than compared with the whole log, because zone 99 is loaded
    // once per episode case.
    const std::vector<std::string> errors = log.Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "TGame.FindPriceByZoneID(99) not found price"),
              errors.end());
}

TEST_F(ShopZones, AMissingCaptionObjectIsReportedAndTheZoneStays) {
    shop.Host.WidgetProperties.erase("LBooth");
    // The faulty zone sits in the middle, so a count of three shows that loading goes on past it.
    // The index in the message counts from 0.
    LoadZones(R"(<Z ID="2"/><Z ID="21" Buy="1" Picture="Booth.png"/><Z ID="3"/>)");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"LoadZones Zones[1] (Booth.png) not found ShopCaption =LBooth"}));
    EXPECT_EQ(shop.Game.Scene.Zones.size(), 3u);
}

// Even zones that are not for sale need the first price entry. The first zone is already appended
// when the lookup fails, so one zone remains and the second is not reached.
TEST_F(ShopZones, AnEmptyPriceTableEndsTheZones) {
    shop.Game.Catalogue.ZonePrices.clear();
    LoadZones(R"(<Z ID="2"/><Z ID="3"/>)");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.LoadZonesFromTag"}));
    EXPECT_EQ(shop.Game.Scene.Zones.size(), 1u);
}

TEST_F(ShopZones, BoughtStationsPlaceTheirCustomersNode) {
    TPoints& nodes = shop.Game.Scene.InGraph.Points;
    nodes = {{410, 500}, {330, 500}, {410, 440}, {250, 420}, {250, 380}};
    const TPoints before = nodes;
    const std::string shift =
        R"( Picture="Foot.png" PosPicture="200,300" PosPersShiftFromButtomCenter="0,-5")";
    // The station counts as bought here, so only the node index can stop the move. Valid indexes
    // are 0 to 4: the cases lie below the range, just past its end and well beyond it.
    player.Upgrades = {13};
    for (const std::string in : {"-1", "5", "9"}) {
        SCOPED_TRACE(in);
        LoadZones(R"(<Z ID="13" PosPers="3" PosPersIn=")" + in + "\"" + shift + "/>");
        EXPECT_EQ(nodes, before);
    }
    // The index is now valid and the station bought; only the MoveNodes flag keeps the graph
    // unchanged.
    LoadZones(R"(<Z ID="13" PosPers="3" PosPersIn="4")" + shift + "/>", false);
    EXPECT_EQ(nodes, before);
    player.Upgrades = {12};
    LoadZones(R"(<Z ID="13" PosPers="3" PosPersIn="4")" + shift + "/>");
    EXPECT_EQ(nodes, before);
    player.Upgrades = {12, 13};
    LoadZones(R"(<Z ID="13" PosPers="3" PosPersIn="4")" + shift + "/>");
    // The bottom centre of the picture is 200 + 100 / 2 = 250 and 300 + 80 = 380; the shift of
    // 0,-5 makes it 250,375. The node moved is the one named by PosPersIn, not PosPers.
    EXPECT_EQ(nodes[4], (TPoint{250, 375}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShopZones, TheGlowCopyUnderTheMouse) {
    // A surface of the same name is put in beforehand to show that it is deleted before the new
    // one is made. The new one is 32 larger each way: 110x150 becomes 142x182.
    shop.Host.Surfaces["Booth.pngFrame5"] = TSize{1, 1};
    LoadZones(R"(<Z ID="11" Picture="Booth.png" DrawFrameOnMouseOver="1"/>)");
    EXPECT_TRUE(Called("Surface Booth.pngFrame5 delete"));
    EXPECT_TRUE(Called("Surface Booth.pngFrame5 create 142x182"));
    EXPECT_TRUE(
        Called("Surface Booth.pngFrame5 glow of Booth.png colour 16711680 radius 5 ramp 0/50/255 max 255"));
}

TEST_F(ShopZones, TheWishKindsOfEachBoutique) {
    // Covers a fourth kind in a boutique with three slots, unknown names, a missing attribute, one
    // in the wrong case, empty boutiques and a seventh boutique. None of them may log an error,
    // and a skipped entry still uses up its slot, so the hat in the fourth boutique lands in slot
    // 2.
    shop.Host.DataFiles["Zones.xml"] =
        R"(<Shops><B><Z ZType="ztKabinka"/><Z ZType="ztHat"/><Z ZType="ztFootWears"/><Z ZType="ztGlass"/></B>)"
        R"(<B><Z ZType="ztGlass"/><Z ZType="ztGlove"/><Z ZType="ztBiju"/></B>)"
        R"(<B><Z ZType="ztBag"/><Z ZType="ztBags"/><Z ZType="Kabinka"/></B>)"
        R"(<B><Z/><Z zType="ztHat"/><Z ZType="ztHat"/></B><B/><B/><B><Z ZType="ztHat"/></B></Shops>)";
    auto& table = shop.Game.Catalogue.ShopZoneTypes;
    // Filled beforehand to show that an unknown name leaves the slot as it was: "ztBags" is not
    // recognised, whereas "ztBag" gives ztBags.
    table[2][1] = ztKamera;
    LoadZonesInShop(shop.Play(), "Zones.xml", kXmls);
    const tZoneTypes expected[kBoutiqueCount][kShopWishCount] = {
        {ztKabinka, ztHat, ztFootWears}, {ztGlass, ztGlove, ztBiju}, {ztBags, ztKamera, ztNone},
        {ztNone, ztNone, ztHat},         {ztNone, ztNone, ztNone},   {ztNone, ztNone, ztNone}};
    for (int s = 0; s < kBoutiqueCount; ++s)
        for (int i = 0; i < kShopWishCount; ++i) EXPECT_EQ(table[s][i], expected[s][i]) << s << " " << i;
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShopZones, TheWishKindsFileMissing) {
    LoadZonesInShop(shop.Play(), "Zones.xml", kXmls);
    // The same missing file is reported differently once the host reads from an archive: the first
    // message names the folder, with its backslashes turned into slashes, the second does not.
    shop.Host.Archive = true;
    LoadZonesInShop(shop.Play(), "Zones.xml", kXmls);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "TGame.LoadZonesInShop (Zones.xml, ../GameFolder/Data/XMLS/)  File not found",
                                "TGame.LoadZonesInShop (Zones.xml)  File not found in FileFolder"}));
}

// An untouched call list and an empty skill table together show that the call does nothing.
TEST_F(ShopZones, TheTrophiesFileIsNotRead) {
    LoadUpgrades(shop.Play(), "Upgrades.xml", kXmls);
    EXPECT_TRUE(shop.Host.Calls.empty());
    EXPECT_TRUE(shop.Game.Progress.SkillTable.empty());
}

class PlayFromTheMap : public ShopZones {
protected:
    void SetUp() override {
        ShopZones::SetUp();
        // The hint state lives outside the fixture, so it is reset for each test; one of them
        // expects its hint to be the last one logged.
        ForgetCallsToComeHints();
        shop.Host.DataFiles["Scene2.xml"] =
            R"(<S><Zones><Z ID="1"/><Z ID="21" Buy="1" Level="0"/></Zones><Levels StartZones="1 90"><L/><L/></Levels></S>)";
        player.CurrentEpisod = 2;
        // Enough for zone 21 even at episode 2's price of 12, so a test that wants no purchase has
        // to lower the coins.
        player.CurrentCoins = 100;
        // A marker value: it survives unless the start zones replace the upgrades.
        player.Upgrades = {5};
    }
};

TEST_F(PlayFromTheMap, ABoutiqueStartsWithItsStartZonesAndItsWindow) {
    player.CurrentLevel = 0;
    player.CurrentCoins = 4;  // zone 21 costs 5: nothing to buy
    EXPECT_TRUE(PlayFromMap(shop.Play(), kLevelsFolder));
    // On the first level the start zones replace the old upgrades rather than joining them, and
    // the player is then saved.
    EXPECT_EQ(player.Upgrades, (TIntegers{1, 90}));
    EXPECT_TRUE(Called("Shell SavePlayer"));
    EXPECT_TRUE(Called("Surface MapBack.jpg delete"));
    EXPECT_EQ(shop.Game.Progress.AffordableUpgrades, 0);
    EXPECT_EQ(log.Hints().back(), "TGame.ShowNewBoutique - not there yet");
}

TEST_F(PlayFromTheMap, AnAffordableUpgradeOpensTheShopBeforeTheBoutiqueWindow) {
    player.CurrentLevel = 0;
    // The fade times below are measured from this clock: 2000 - 50 = 1950, 2000 + 650 = 2650 and
    // 2000 - 700 = 1300.
    shop.Host.System = 2000;
    EXPECT_TRUE(PlayFromMap(shop.Play(), kLevelsFolder));
    EXPECT_EQ(shop.Game.Progress.AffordableUpgrades, 1);
    EXPECT_TRUE(Called("Shell FadeFrameToBlack 700"));
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Shop);
    EXPECT_TRUE(Called("Modal show WShopUpgrade"));
    // The shop fades in from black over the next 650 ms.
    EXPECT_EQ(shop.Game.Timers.FadeInStart, 1950);
    EXPECT_EQ(shop.Game.Timers.FadeInEnd, 2650);
    EXPECT_EQ(shop.Game.Timers.FadeOutStart, 1300);
    // A level that skips the shop goes on to the boutique's window.
    shop.Host.Calls.clear();
    // The first run left the game in the shop, so the state goes back to the map before playing
    // again.
    shop.Game.Shell.GameState = TGameState::Map;
    shop.Host.DataFiles["Scene2.xml"] =
        R"(<S><Zones><Z ID="1"/><Z ID="21" Buy="1" Level="0"/></Zones><Levels StartZones="1 90"><L NotShowShop="1"/><L/></Levels></S>)";
    EXPECT_TRUE(PlayFromMap(shop.Play(), kLevelsFolder));
    EXPECT_FALSE(Called("Modal show WShopUpgrade"));
}

TEST_F(PlayFromTheMap, ALaterLevelStartsAtOnce) {
    player.CurrentLevel = 1;
    // Too few coins for zone 21, so the shop does not come before the level's window.
    player.CurrentCoins = 4;
    EXPECT_TRUE(PlayFromMap(shop.Play(), kLevelsFolder));
    EXPECT_EQ(player.Upgrades, (TIntegers{5}));
    EXPECT_FALSE(Called("Shell SavePlayer"));
    EXPECT_TRUE(Called("Modal show WBeforeLevel"));
}

TEST_F(PlayFromTheMap, ALevelNotInTheEpisodeGoesBackToTheTitle) {
    // The scene lists two levels, so 9 is out of range. Play returns false before the start zones
    // are applied, which leaves the upgrades alone.
    player.CurrentLevel = 9;
    EXPECT_FALSE(PlayFromMap(shop.Play(), kLevelsFolder));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.LoadLevel (9) Incorrect index"}));
    EXPECT_TRUE(Called("Shell ShowTitle music-now yes keep-music no hint yes"));
    EXPECT_EQ(player.Upgrades, (TIntegers{5}));
}

TEST_F(PlayFromTheMap, UltimateModePlaysTheChosenBoutiqueFromItsFirstLevel) {
    shop.Game.Progress.UltimateMode = 1;
    player.UltimateBoutique = 2;
    // Deliberately differs from the chosen boutique: the choice must override both the episode and
    // the level, which drops from 1 to 0. The start zones then apply, but unlike in a normal first
    // level nothing is saved.
    player.CurrentEpisod = 5;
    player.CurrentLevel = 1;
    EXPECT_TRUE(PlayFromMap(shop.Play(), kLevelsFolder));
    EXPECT_EQ(player.CurrentEpisod, 2);
    EXPECT_EQ(player.CurrentLevel, 0);
    EXPECT_EQ(player.Upgrades, (TIntegers{1, 90}));
    EXPECT_FALSE(Called("Shell SavePlayer"));
    // The level start begins (the episode here has no ultimate goals, which ends it early).
    EXPECT_TRUE(Called("Surface OneByte exists no"));
}

}  // namespace
}  // namespace zel
