// The role result of a make-up service.
#include "game/play/choice/GameRole.h"

#include "core/ZelGuard.h"
#include "game/play/Game.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHost.h"
#include "game/play/GameWalk.h"
#include "game/play/GameWorkers.h"

namespace zel {

// Ends a make-up service in one pass: the customer's wish is recorded, the pictogram removed, the
// bill raised and the walk into the station started, then the heroine's queue is advanced and the
// game state set back to play. Only a negative Button gets that far.
void WSelectRole_BSelect_MouseUp(const TPlay& Play, std::int32_t Button, tPersonArr& Persons,
                                 tZonesArr& Zones, std::int32_t PersonIndex, std::int32_t ZoneIndex) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            if (Button >= 0) {
                // The role windows' answers are scored with those windows.
                NotThereYet("WSelectRole_BSelect_MouseUp");
                return;
            }
            // Chosen before the end of the function overwrites GameState, which decides the list
            // that holds the pictogram.
            const char* list = game.Shell.GameState == TGameState::PlayDemo ? "Demo" : kCoinsList;
            if (PersonIndex >= 0 && static_cast<std::size_t>(PersonIndex) < Persons.size()) {
                tPerson& p = Persons[static_cast<std::size_t>(PersonIndex)];
                // Recorded before the hearts are looked at, so a customer with no hearts left
                // still has the wish counted but pays nothing and does not walk in.
                p.Served.push_back(p.Wish);
                IHostEffects& effects = Play.Host.Effects();
                if (!p.PictogramEffect.empty() && effects.Present(list, p.PictogramEffect)) {
                    effects.Delete(list, p.PictogramEffect);
                    p.PictogramEffect.clear();
                }
                if (p.Hearts > 0) {
                    const TZones& zone = At(Zones, ZoneIndex);
                    p.Bill += zone.Money;
                    p.WaitsRell = 0;
                    p.InService = 1;
                    MovePers(Play, p, zone.PosPers, zone.PosPersIn, p.TargetZone,
                             game.CurrentGraph(TWalkGraphKind::In), 1, kActionIntoStation, {}, {}, 0);
                }
            }
            // Outside the customer check, so the heroine goes on even when PersonIndex is out of
            // range; front() needs the queue to be non-empty.
            const tRellActionList& queue = game.People.RellActions;
            if (!queue.empty()) ActionRell(Play, queue.front().Zone);
            game.Floor.SelectPerson = -1;
            // The make-up service opened no window and stored no state to go back to: play goes on.
            game.Shell.GameState = TGameState::GamePlay;
        },
        "TZelGameEngine.WSelectRole_BSelect_MouseUp");
}

}  // namespace zel
