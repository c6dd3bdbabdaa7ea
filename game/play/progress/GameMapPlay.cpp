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
#include "game/play/GameTicks.h"
#include "game/play/progress/GameShopZones.h"
#include "game/play/progress/ShopScreen.h"

namespace zel {

namespace {

// Decides what opens when the current boutique is played. PlayFromMap loads the episode, then the
// level, and goes back to the title when the level does not load. With a loaded level, ultimate
// mode always starts play at level 0. Otherwise the shop comes first if something is affordable,
// then the boutique window for a boutique's first level, and last the level itself. ChangeToShop
// wraps the shop's opening in the fade timers of the game's shared state.
constexpr char kMapPicture[] = "MapBack.jpg";
constexpr std::int32_t kShopFadeMs = 700;

void ShowTitleAfterFailure(const TPlay& Play) { Play.Host.Shell().ShowTitle(true, false, true); }

// The screen change to the shop: the frame fades to black, the shop opens and fades in from
// black over the next 650 ms.
void ChangeToShop(const TPlay& Play) {
    TGameTimers& timers = Play.Game.Timers;
    Play.Host.Shell().FadeFrameToBlack(kShopFadeMs);
    const TTick t = Play.Host.Time().SystemTick();
    // Provisional values: all three are set again below, from the clock as it stands after
    // ShowShop.
    timers.FadeInPending = 1;
    timers.FadeInStart = t;
    timers.FadeInEnd = AddTicks(t, kShopFadeMs);
    ShowShop(Play);
    // The clock is read anew so that the time ShowShop took is not cut from the fade.
    const TTick t2 = Play.Host.Time().SystemTick();
    // This span ends at t2, so the fade-out counts as already over.
    timers.FadeOutStart = AddTicks(t2, -kShopFadeMs);
    timers.FadeOutEnd = t2;
    timers.FadeInPending = 1;
    // Starting 50 ms back skips the first, blackest steps: with t2 at 10000 the fade spans 9950 to
    // 10650.
    timers.FadeInStart = AddTicks(t2, -50);
    timers.FadeInEnd = AddTicks(t2, kShopFadeMs - 50);
}

}  // namespace

bool PlayFromMap(const TPlay& Play, const std::string& Folder) {
    bool loaded = false;
    Guarded(
        [&] {
            TGameProgress& progress = Play.Game.Progress;
            TPlayer& player = progress.Player;
            ReLoadSurf(Play);
            Play.Host.Drawing().DeleteSurface(kMapPicture);
            if (progress.UltimateMode == 1) player.CurrentEpisod = player.UltimateBoutique;
            // With this at 0, ContinueFromNewBoutique starts the level instead of restarting the
            // map's clock.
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
            // The start zones must be in place before the count below, which reads the player.
            if (player.CurrentLevel == 0) {
                SetStartShopUpgrade(Play);
                Play.Host.Shell().SavePlayer();
            }
            const TAffordable counts =
                CountAffordable(Play.Game.Scene.Zones, Play.Game.Scene.Vitrine.Upgrades, player);
            progress.AffordableUpgrades = counts.Upgrades;
            progress.AffordableDecorations = counts.Decorations;
            if (!Play.Game.Run.Level.NotShowShop && counts.Upgrades + counts.Decorations > 0) {
                ChangeToShop(Play);
                return;
            }
            // Boutique 1 has no such window; boutique 3 at level 0 does, and its Continue then
            // starts the level.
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
