// The catalogue, cups, zone prices and scripted ultimate customers on the recording host.
#include "game/play/GameCatalogueLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/Game.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

// The folder is passed with backslashes, while the error lines expected below print the same path
// with forward slashes.
constexpr char kFolder[] = "..\\GameFolder\\Data\\XMLS\\";

// Each test gets its own host, shop and log. The log is declared before the shop, so it is built
// first and destroyed last and also catches what the shop logs while it is set up or torn down.
class Catalogue : public ::testing::Test {
protected:
    // The root written here has no attributes, so a test that needs the root's own values writes
    // the file itself. The host keeps the text under the name the loader is then given; the two
    // must match or the file is not found.
    void LoadKostumsOf(const std::string& Entries) {
        shop.Host.DataFiles["Kostums.xml"] = "<Kostums>" + Entries + "</Kostums>";
        LoadKostums(shop.Play(), "Kostums.xml", kFolder);
    }
    // The checked access throws on an index the loader did not fill, so a dropped entry fails the
    // test instead of reading past the table.
    const TKostum& Kostum(std::size_t Index) const { return shop.Game.Catalogue.Kostums.at(Index); }

    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
};

// Scale is a percentage: at 50 the 200 x 100 picture becomes a 100 x 50 copy, named with the
// prefix S_. A scale of 0 means no scaling, so the second costume keeps the plain name and the
// measured size.
TEST_F(Catalogue, ScaledPartsUseTheirExactCopies) {
    shop.Host.PictureFiles = {{"Dress1.png", {200, 100}}, {"OutfitW1Top.png", {121, 91}}};
    LoadKostumsOf(
        R"~(<K ID="A" Type="1" Scale="50"><Pictures><P Pict="Dress1.png;OutfitW1Top.png" Pos="(1,2)"/></Pictures></K>)~"
        R"(<K ID="B" Type="1" Scale="0"><Pictures><P Pict="Dress1.png"/></Pictures></K>)");
    const TKostumPart& scaled = Kostum(0).Parts.at(0);
    EXPECT_EQ(scaled.Names, (TStrings{"S_Dress1.png", "S_OutfitW1Top.png"}));
    // 121 × 0.5 = 60.5 goes to the even 60, 91 × 0.5 = 45.5 to 46.
    EXPECT_EQ(scaled.Sizes, (std::vector<TSize>{{100, 50}, {60, 46}}));
    EXPECT_EQ(scaled.Pos, (TPoints{{1, 2}}));
    EXPECT_EQ(Kostum(1).Parts.at(0).Names, (TStrings{"Dress1.png"}));
    EXPECT_EQ(Kostum(1).Parts.at(0).Sizes, (std::vector<TSize>{{200, 100}}));
    EXPECT_EQ(Kostum(0).PartCount, 1);
    // Parts2 runs parallel to Parts: a part without Pict2 still gets an entry there, with no
    // names, so one index serves both lists.
    EXPECT_EQ(Kostum(0).Parts2.size(), 1u);
    EXPECT_TRUE(Kostum(0).Parts2[0].Names.empty());
}

// A missing Shops attribute stands for shops 1 to 7, not for none. A given list is separated by
// spaces and taken as it is.
TEST_F(Catalogue, ShopsDefaultToAllSeven) {
    LoadKostumsOf(R"(<K ID="A"/><K ID="B" Shops="2 5"/>)");
    EXPECT_EQ(Kostum(0).Shops, (TIntegers{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Kostum(1).Shops, (TIntegers{2, 5}));
}

// PersIndexes follows the order of the names in the file, not of the shop's types: Tomas is type 1
// and Rosalind type 0, which gives 1, 0. Nobody is left out of the indexes but stays in the Pers
// text. The semicolon at the end of the second list adds no entry.
TEST_F(Catalogue, UnknownPersonTypesAreSkipped) {
    // The shop's types are "Rosalind" and "Tomas".
    LoadKostumsOf(R"(<K ID="A" Pers="Tomas;Nobody;Rosalind"/><K ID="B" Pers="Rosalind;"/><K ID="C"/>)");
    EXPECT_EQ(Kostum(0).Pers, "Tomas;Nobody;Rosalind");
    EXPECT_EQ(Kostum(0).PersIndexes, (TIntegers{1, 0}));
    EXPECT_EQ(Kostum(1).PersIndexes, (TIntegers{0}));
    EXPECT_TRUE(Kostum(2).PersIndexes.empty());
}

// Scale applies to the pictures of Pict alone. Those of Pict2 and of PicturesSmall are used under
// their own names, so even at 50 no surface with the prefix S_ may be created for them.
TEST_F(Catalogue, SecondViewsAndSmallPicturesAreLoadedWithoutCopies) {
    LoadKostumsOf(R"(<K ID="A" Scale="50"><Pictures><P Pict="a.png" Pict2="b.png;c.png"/></Pictures>)"
                  R"(<PicturesSmall><P Pict="s.png"/></PicturesSmall></K>)");
    EXPECT_EQ(Kostum(0).Parts2.at(0).Names, (TStrings{"b.png", "c.png"}));
    const auto& calls = shop.Host.Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Surface s.png load s.png"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Surface S_b.png create 0x0"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Surface S_s.png create 0x0"), calls.end());
}

// The silhouettes come from attributes of the root, which needs no costume entries below it.
// SiluetMPos is read without the parentheses that a part's Pos has above. The two HandG pictures
// are not named in the file and must be loaded all the same.
TEST_F(Catalogue, SilhouettesAndGloveHandsAreLoaded) {
    shop.Host.PictureFiles = {{"SiluetM.png", {150, 400}}, {"SiluetW.png", {140, 390}}};
    shop.Host.DataFiles["Kostums.xml"] =
        R"(<Kostums SiluetM="SiluetM.png" SiluetW="SiluetW.png" SiluetMPos="10,20" SiluetHandW="SiluetHandW.png"/>)";
    LoadKostums(shop.Play(), "Kostums.xml", kFolder);
    const TGameCatalogue& c = shop.Game.Catalogue;
    EXPECT_EQ(c.SiluetMSize, (TSize{150, 400}));
    EXPECT_EQ(c.SiluetWSize, (TSize{140, 390}));
    EXPECT_EQ(c.SiluetMPos, (TPoint{10, 20}));
    EXPECT_EQ(c.SiluetHandW, "SiluetHandW.png");
    for (const char* hand : {"HandG_W.png", "HandG_M.png", "SiluetHandW.png"}) {
        const std::string line = std::string("Surface ") + hand + " load " + hand;
        EXPECT_NE(std::find(shop.Host.Calls.begin(), shop.Host.Calls.end(), line), shop.Host.Calls.end())
            << hand;
    }
}

// A file that is not found leaves the table as it was; a file with an unreadable value replaces
// the table and logs one line. The expected count tells the two apart.
TEST(CatalogueFailures, AreToldApartAndKeepTheTables) {
    struct TCase {
        bool Archive;
        const char* File;
        const char* Text;  // null: no file
        const char* Line;
        std::size_t Count;
    };
    // A count of 1 is the row put in beforehand. The counts 3 and 2 are the entries of the text,
    // including the one whose Type or ZoneID is not a number. With an archive the message names
    // the file without its folder.
    const TCase cases[] = {
        {false, "Kostums.xml", nullptr,
         "TGame.LoadKostums (Kostums.xml, ../GameFolder/Data/XMLS/)  File not found", 1},
        {true, "Kostums.xml", nullptr, "TGame.LoadKostums (Kostums.xml)  File not found in FileFolder", 1},
        {false, "Kostums.xml", R"(<K><A ID="x"/><A Type="hat"/><A ID="z"/></K>)",
         "TGame.LoadKostums(Kostums.xml, ../GameFolder/Data/XMLS/)", 3},
        {false, "Cups.xml", nullptr, "TGame.LoadCups (Cups.xml, ../GameFolder/Data/XMLS/)  File not found",
         1},
        {false, "ZonesPrices.xml", R"(<Z><P ZoneID="21" Value="5"/><P ZoneID="x"/></Z>)",
         "TGame.LoadZonesPrices (ZonesPrices.xml, ../GameFolder/Data/XMLS/)", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TCapturedLogIn<TZelUIRuntime> log;
        TShopFixture shop;
        TGameCatalogue& catalogue = shop.Game.Catalogue;
        // One blank row in each table serves as a marker: a loader that emptied its table before
        // looking for the file would leave 0 rows.
        catalogue.Kostums.assign(1, TKostum{});
        catalogue.Cups.assign(1, TCup{});
        catalogue.ZonePrices.assign(1, TZonePrice{});
        shop.Host.Archive = c.Archive;
        if (c.Text) shop.Host.DataFiles[c.File] = c.Text;
        const std::string file = c.File;
        if (file == "Kostums.xml") LoadKostums(shop.Play(), file, kFolder);
        if (file == "Cups.xml") LoadCups(shop.Play(), file, kFolder);
        if (file == "ZonesPrices.xml") LoadZonesPrices(shop.Play(), file, kFolder);
        // This must be an ASSERT, since the next line reads the first error and there may be none.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], c.Line);
        const std::size_t count = file == "Kostums.xml" ? catalogue.Kostums.size()
                                  : file == "Cups.xml"  ? catalogue.Cups.size()
                                                        : catalogue.ZonePrices.size();
        EXPECT_EQ(count, c.Count);
    }
}

// The small copy keeps the frame of its source, 120 x 160, and the picture is zoomed by 0.4 within
// it, to about 48 x 64. Code that places a small cup by its surface size therefore gets the full
// frame.
TEST_F(Catalogue, SmallCupsKeepTheFullFrame) {
    shop.Host.PictureFiles = {{"CupClothes.png", {120, 160}}};
    shop.Host.DataFiles["Cups.xml"] =
        R"(<Cups><C Picture="CupClothes.png"/><C Picture="CupHat.png"/></Cups>)";
    LoadCups(shop.Play(), "Cups.xml", kFolder);
    ASSERT_EQ(shop.Game.Catalogue.Cups.size(), 2u);
    EXPECT_EQ(shop.Host.Surfaces.at("SmallCupClothes.png"), (TSize{120, 160}));
    const auto& calls = shop.Host.Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Surface SmallCupClothes.png zoom CupClothes.png by 0.4"),
              calls.end());
    EXPECT_EQ(shop.Game.Catalogue.Cups[1].Picture, "CupHat.png");
}

// The lookup returns a place in ZonePrices, not a price: zone 31 has the value 3 but gives 1, its
// index. Zone 21 stands at 0 and 2 and gives 0. An unknown zone gives 0 as well, so only the error
// line tells it from the first entry.
TEST_F(Catalogue, PricesAndTheirLookup) {
    shop.Host.DataFiles["ZonesPrices.xml"] =
        R"(<Z><P ZoneID="21" Value="5" ShopCaption="WResource_LZone21"/><P ZoneID="31" Value="3"/><P ZoneID="21" Value="9"/></Z>)";
    LoadZonesPrices(shop.Play(), "ZonesPrices.xml", kFolder);
    const auto& prices = shop.Game.Catalogue.ZonePrices;
    ASSERT_EQ(prices.size(), 3u);
    EXPECT_EQ(prices[0].ShopCaption, "WResource_LZone21");
    EXPECT_TRUE(prices[1].ShopCaption.empty());
    // Doubled: the first entry; missing: the line and 0.
    EXPECT_EQ(shop.Game.FindPriceByZoneID(21), 0);
    EXPECT_EQ(shop.Game.FindPriceByZoneID(31), 1);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(shop.Game.FindPriceByZoneID(77), 0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.FindPriceByZoneID(77) not found price"}));
}

// Unlike the price lookup, these two answer -1 for a name they do not find and log nothing.
TEST_F(Catalogue, LookupOnAnEmptyCatalogueFindsNothingSilently) {
    EXPECT_EQ(shop.Game.FindKostumsTypeByName("Dress"), -1);
    EXPECT_EQ(shop.Game.FindIconByName("Icon"), -1);
    EXPECT_TRUE(log.Errors().empty());
}

// The text has five lines, ended in turn by CR LF, CR LF, LF, a lone CR and LF; the last ending
// opens no sixth row. Characters 1, 3 and 5 are read by position, whatever stands between them. In
// "40" the 4 is the first wish, the 0 is passed over and the rest are 0. In "x 9" the x is no
// digit and counts as 0.
TEST_F(Catalogue, UltimateRowsReadTheFirstThirdAndFifthCharacters) {
    shop.Host.DataFiles["PersUltimate.txt"] = "1 2 3\r\n40\r\n\n1,2,0\rx 9\n";
    LoadUltimatePers(shop.Play(), kFolder);
    const auto& rows = shop.Game.Catalogue.UltimatePers;
    ASSERT_EQ(rows.size(), 5u);
    const std::uint8_t expected[5][3] = {{1, 2, 3}, {4, 0, 0}, {0, 0, 0}, {1, 2, 0}, {0, 9, 0}};
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t w = 0; w < 3; ++w) EXPECT_EQ(rows[i].Wishes[w], expected[i][w]) << i << " " << w;
}

// Both kinds of installation end with an empty table and one error line; only the wording differs.
TEST(CatalogueUltimate, AMissingFileLeavesNoRows) {
    for (const bool archive : {false, true}) {
        TCapturedLogIn<TZelUIRuntime> log;
        TShopFixture shop;
        shop.Host.Archive = archive;
        LoadUltimatePers(shop.Play(), kFolder);
        EXPECT_TRUE(shop.Game.Catalogue.UltimatePers.empty());
        EXPECT_EQ(log.Errors(),
                  (std::vector<std::string>{
                      archive ? "TGame.LoadUltimatePers - not exist file PersUltimate.txt in GameFolder"
                              : "TGame.LoadUltimatePers - not exist file PersUltimate.txt"}));
    }
}

// The argument is matched with the role's number, not its index: 1 picks the role at index 0. Its
// picture is loaded and measured, while the surface of the other role, put on the host beforehand,
// must be released.
TEST_F(Catalogue, OnlyTheLevelsRoleKeepsItsPicture) {
    shop.Host.PictureFiles = {{"Role1.png", {30, 40}}};
    shop.Host.Surfaces = {{"Role2.png", {30, 40}}};
    shop.Game.Catalogue.Roles = {{"a", 1, "Role1.png", {}}, {"b", 2, "Role2.png", {}}};
    LoadRolePicture(shop.Play(), 1);
    EXPECT_EQ(shop.Game.Catalogue.Roles[0].Size, (TSize{30, 40}));
    EXPECT_EQ(shop.Host.Surfaces.count("Role2.png"), 0u);
}

}  // namespace
}  // namespace zel
