// The new-boutique window's continue button: the vitrine's picture and list go, the window
// closes, then the level starts or, from the map, the map's animation restarts.
#include "game/play/progress/GameNewBoutique.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TShopFixture;

TEST(NewBoutique, TheContinueButtonIsPublished) {
    EXPECT_NE(TZelGameEngine::StaticClass().FindMethod("WNewBoutique_BContinue_MouseUp"), nullptr);
}

TEST(NewBoutique, ContinuingStartsTheLevelOrRestartsTheMap) {
    struct TRow {
        bool FromMap;
        std::int32_t Episode;
        bool Starts;
        TTick MapStart;
    };
    const std::vector<TRow> rows{
        {false, 3, true, 0}, {true, 3, false, 5000}, {true, 6, false, 5000}, {true, 7, false, 0}};
    for (const TRow& row : rows) {
        SCOPED_TRACE("episode " + std::to_string(row.Episode) + (row.FromMap ? " from the map" : ""));
        ForgetCallsToComeHints();
        testing::TCapturedLogIn<TZelUIRuntime> log;
        TShopFixture shop;
        shop.Game.Progress.Player.CurrentEpisod = row.Episode;
        shop.Game.Progress.NewBoutiqueFromMap = row.FromMap;
        shop.Host.Frame = 5000;
        const std::string vitrine = "Shop" + std::to_string(row.Episode) + "_Vitrina.jpg";
        shop.Host.Surfaces[vitrine] = TSize{800, 600};
        shop.Host.EffectLists["Vitrine"];
        shop.Host.Modal = {"WMap", "WNewBoutique"};
        ContinueFromNewBoutique(shop.Play());
        EXPECT_FALSE(shop.Host.Surfaces.count(vitrine));
        EXPECT_FALSE(shop.Host.EffectLists.count("Vitrine"));
        // A started level leaves the game window with the before-level window in front.
        EXPECT_EQ(shop.Host.Modal, row.Starts ? (std::vector<std::string>{"WGame", "WBeforeLevel"})
                                              : (std::vector<std::string>{"WMap"}));
        EXPECT_EQ(shop.Game.Shell.GameState == TGameState::Menu, row.Starts);
        EXPECT_EQ(shop.Game.Progress.MapStartTime, row.MapStart);
    }
}

}  // namespace
}  // namespace zel
