// The table of the calls to come: each writes its one hint per run and leaves the game and the
// world alone.
#include "game/play/GameCallsToCome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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

TEST(CallsToCome, EachWritesItsHintOncePerRunAndChangesNothing) {
    ForgetCallsToComeHints();
    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
    std::set<std::string> names;
    for (const TCallToCome& call : CallsToCome()) {
        SCOPED_TRACE(std::string(call.Name));
        EXPECT_TRUE(names.insert(std::string(call.Name)).second) << "listed twice";
        call.Call(shop.Play());
        call.Call(shop.Play());
        const std::vector<std::string> hints = log.Hints();
        EXPECT_EQ(
            std::count(hints.begin(), hints.end(), "TGame." + std::string(call.Name) + " - not there yet"),
            1);
    }
    EXPECT_EQ(log.Hints().size(), CallsToCome().size());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
    // Nothing of the world was asked, nothing of the shop changed.
    EXPECT_TRUE(shop.Host.Calls.empty());
    EXPECT_EQ(shop.Game.Catalogue.PersonTypes.size(), 2u);
    EXPECT_TRUE(shop.Game.Catalogue.Kostums.empty());
    // The next run writes them again.
    ForgetCallsToComeHints();
    CallsToCome().front().Call(shop.Play());
    EXPECT_EQ(log.Hints().size(), CallsToCome().size() + 1);
}

// The game window's calls to come write under the window's class name, beside the rules' own.
TEST(CallsToCome, AHintIsKeptApartByItsOwnersName) {
    ForgetCallsToComeHints();
    TCapturedLogIn<TZelUIRuntime> log;
    for (int i = 0; i < 2; ++i) {
        HintNotThereYet("TZelGameEngine", "LoadAdditionalButtons");
        HintNotThereYet("TGame", "LoadAdditionalButtons");
    }
    EXPECT_EQ(log.Hints(), (std::vector<std::string>{"TZelGameEngine.LoadAdditionalButtons - not there yet",
                                                     "TGame.LoadAdditionalButtons - not there yet"}));
    ForgetCallsToComeHints();
}

}  // namespace
}  // namespace zel
