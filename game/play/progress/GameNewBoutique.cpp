// The new-boutique window's continue button.
#include "game/play/progress/GameNewBoutique.h"

#include <string>

#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStart.h"

namespace zel {

namespace {

// Closes the new-boutique window, frees what it showed, and lets NewBoutiqueFromMap choose between
// starting the level and restarting the map's clock.
constexpr std::int32_t kLastMapBoutique = 6;

}  // namespace

void ContinueFromNewBoutique(const TPlay& Play) {
    TGame& game = Play.Game;
    const std::int32_t episode = game.Progress.Player.CurrentEpisod;
    // The name is built from the boutique's number: 3 gives "Shop3_Vitrina.jpg".
    Play.Host.Drawing().DeleteSurface("Shop" + IntToStr(episode) + "_Vitrina.jpg");
    Play.Host.Effects().DeleteList("Vitrine");
    Play.Host.Widgets().HideTopModal();
    if (!game.Progress.NewBoutiqueFromMap) {
        PreStartLevel(Play);
        // Past boutique 6 the window just closes.
        StartLevel(Play);
    } else if (episode <= kLastMapBoutique) {
        game.Progress.MapStartTime = Play.Host.Time().FrameTick();
    }
}

}  // namespace zel
