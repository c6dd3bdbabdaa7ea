// Playing from the map of boutiques.
#include "game/play/progress/GameMapPlay.h"

#include <algorithm>

#include "core/ZelGuard.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStart.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/progress/GameShopZones.h"

namespace zel {

namespace {

constexpr char kMapPicture[] = "MapBack.jpg";

void ShowTitleAfterFailure(const TPlay& Play) { Play.Host.Shell().ShowTitle(true, false, true); }

}  // namespace

std::int32_t CountAffordableUpgrades(const TGame& Game) {
    const TPlayer& player = Game.Progress.Player;
    return static_cast<std::int32_t>(
        std::count_if(Game.Scene.Zones.begin(), Game.Scene.Zones.end(), [&](const TZones& Zone) {
            return Zone.Buy && Zone.Level <= player.CurrentLevel &&
                   !IntegersContain(Zone.ID, player.Upgrades) &&
                   std::all_of(Zone.AfterZone.begin(), Zone.AfterZone.end(),
                               [&](std::int32_t ID) { return IntegersContain(ID, player.Upgrades); }) &&
                   Zone.Price > 0 && Zone.Price <= player.CurrentCoins;
        }));
}

std::int32_t CountAffordableDecorations(const TGame& Game) {
    const TPlayer& player = Game.Progress.Player;
    const std::vector<TVitrineUpgrade>& items = Game.Scene.Vitrine.Upgrades;
    return static_cast<std::int32_t>(
        std::count_if(items.begin(), items.end(), [&](const TVitrineUpgrade& Item) {
            return !IntegersContain(Item.ID, player.VitrineUpgrades) && Item.Cost > 0 &&
                   Item.Cost <= player.CurrentCoins;
        }));
}

bool PlayFromMap(const TPlay& Play, const std::string& Folder) {
    bool loaded = false;
    Guarded(
        [&] {
            TGameProgress& progress = Play.Game.Progress;
            TPlayer& player = progress.Player;
            ReLoadSurf(Play);
            Play.Host.Drawing().DeleteSurface(kMapPicture);
            if (progress.UltimateMode == 1) player.CurrentEpisod = player.UltimateBoutique;
            progress.NewBoutiqueFromMap = 0;
            LoadEpisod(Play, EpisodeFileName(player.CurrentEpisod), Folder);
            if (progress.UltimateMode == 1) {
                player.CurrentLevel = 0;
                player.CurrentEpisod = player.UltimateBoutique;
                loaded = LoadLevel(Play, 0);
                if (!loaded) {
                    ShowTitleAfterFailure(Play);
                    return;
                }
                SetStartShopUpgrade(Play);
                PreStartLevel(Play);
                StartLevel(Play);
                return;
            }
            loaded = LoadLevel(Play, player.CurrentLevel);
            if (!loaded) {
                ShowTitleAfterFailure(Play);
                return;
            }
            if (player.CurrentLevel == 0) {
                SetStartShopUpgrade(Play);
                Play.Host.Shell().SavePlayer();
            }
            progress.AffordableUpgrades = CountAffordableUpgrades(Play.Game);
            progress.AffordableDecorations = CountAffordableDecorations(Play.Game);
            // The shop-upgrade screen before the level comes with that screen.
            if (player.CurrentEpisod > 1 && player.CurrentLevel == 0) {
                ShowNewBoutique(Play, player.CurrentEpisod);
                return;
            }
            PreStartLevel(Play);
            StartLevel(Play);
        },
        "TZelGameEngine.WMap_BPlay_MouseUp");
    return loaded;
}

}  // namespace zel
