// The shop-upgrade screen through the headless runner on the game's own content, packed and
// loose: a profile at the first boutique's second day with its start stations and 124 coins opens
// the screen from the map, points at the hat stand, buys it and goes on into the day by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::THeadlessRun;

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

const fs::path kProfile = fs::path(ZEL_FIXTURES_DIR) / "game" / "shop" / "Players.dat";

constexpr char kScript[] =
    "6000 state\n"
    "6000 dump shop\n"
    "6100 exec WShopUpgradeHint_BOK_MouseUp\n"
    "6200 move 605 305\n"
    "6300 dump shop\n"
    "6400 down left 605 305\n"
    "6420 up left 605 305\n"
    "6500 state\n"
    "7000 exec WBuyQuestion_BBuy_MouseUp\n"
    "7050 dump shop\n"
    "7300 down left 660 200\n"
    "7320 up left 660 200\n"
    "7350 state\n"
    "9000 state\n";

THeadlessRun RunShop(const fs::path& Root, const TempFolder& Temp) {
    fs::create_directories(Temp.Path("user"));
    fs::copy_file(kProfile, Temp.Path("user/Players.dat"));
    const std::string script = Temp.Write("shop.script", kScript);
    return testing::RunInstallation(
        Root, Temp.Path("user"),
        {"--seed", "1", "--trace", "--episode", "1", "--level", "1", "--start-only", "--script", script},
        Temp.Path("out.txt"), Temp.Path("err.txt"));
}

// The profile's lines, the date of the title's bonus (written at every start) left out.
std::vector<std::string> ProfileLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < Text.size()) {
        const std::size_t end = Text.find('\n', from);
        const std::string line = Text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.find("DataTitleSelect") == std::string::npos) lines.push_back(line);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

TEST(ShopRun, AProfileWithCoinsBuysTheHatStandAndTheDayFollowsByItself) {
    for (const char* root : {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE}) {
        SCOPED_TRACE(root);
        TempFolder temp;
        const THeadlessRun run = RunShop(root, temp);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(
            run.Has("state 6000 Shop Title top=WShopUpgradeHint stack=WShopUpgrade,WShopUpgradeHint"));
        EXPECT_TRUE(run.Has("offer 21 slot=0 price=5 panel=PricePanelGreen.png hovered=0"));
        EXPECT_TRUE(run.Has("offer 22 slot=0 price=120 panel=PricePanelGreen.png hovered=0"));
        EXPECT_TRUE(run.Has("recommended 22 at 605,295"));
        EXPECT_NE(run.Line("shop upgrades=2 ").find(" coins=124 "), std::string::npos);
        // 560 + 90 + 150 reaches 800: the description stands left of the stand.
        EXPECT_TRUE(run.Has("hovered 22 description=410,270 price=435,250"));
        bool hover = false, ask = false, buy = false;
        for (const std::string& line : run.Starting("trace ")) {
            hover = hover || line.find(" hover zone=22") != std::string::npos;
            ask = ask || line.find(" buy-ask zone=22 price=120 enabled=yes") != std::string::npos;
            buy = buy || line.find(" buy zone=22 price=120 coins=4") != std::string::npos;
        }
        EXPECT_TRUE(hover);
        EXPECT_TRUE(ask);
        EXPECT_TRUE(buy);
        EXPECT_TRUE(run.Has("state 6512 Shop Title top=WBuyQuestion stack=WShopUpgrade,WBuyQuestion"));
        EXPECT_TRUE(run.Has("offer 21 slot=0 price=5 panel=PricePanelRed.png hovered=0"));
        // The purchase armed the continue 600 ms on: the click on 21 opens nothing.
        EXPECT_TRUE(run.Has("state 7360 Shop Title top=WShopUpgrade stack=WShopUpgrade"));
        const std::vector<std::string> continued =
            run.Starting("trace 1007616 day-ms=- shop-continue by=auto");
        EXPECT_EQ(continued.size(), 1u);
        EXPECT_TRUE(run.Has("state 9008 Menu Title top=WBeforeLevel stack=WGame,WBeforeLevel"));
        // The profile differs only by the stand and the coins.
        std::vector<std::string> want = ProfileLines(ReadWholeFileText(kProfile.string()));
        for (std::string& line : want) {
            if (line.find("<CurrentCoins>") != std::string::npos)
                line = "\t\t<CurrentCoins>4</CurrentCoins>\r";
            if (line.find("<Upgrades>") != std::string::npos)
                line = "\t\t<Upgrades>1 2 6 7 9 10 13 14 15 16 17 90 91 92 93 94 95 96 22 </Upgrades>\r";
        }
        EXPECT_EQ(ProfileLines(ReadWholeFileText(temp.Path("user/Players.dat"))), want);
    }
}

#endif

}  // namespace
}  // namespace zel
