// The working day's tick, its steps in their numbered order.
#include "game/play/GameTick.h"

#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameCustomerTick.h"
#include "game/play/GameHost.h"
#include "game/play/GamePersPos.h"
#include "game/play/GamePersons.h"
#include "game/play/GameTickSteps.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWorkers.h"
#include "game/play/LevelEnd.h"

namespace zel {

namespace {

constexpr std::int32_t kLiftEpisode = 6;

// Step 2: a light whose time has passed comes on.
void TickLights(const TPlay& Play, TTick Now) {
    TGameTimers& timers = Play.Game.Timers;
    const TTick frame = Play.Host.Time().FrameTick();
    for (std::int32_t k = 0; k < kCeilingLights; ++k) {
        if (timers.LightTimes[k] <= 0 || timers.LightTimes[k] >= frame) continue;
        timers.LightTimes[k] = 0;
        timers.LightsOn[k] = 1;
        TraceEvent(Play.Host.Trace(), Now, Play.Game, "light", {{"light", IntToStr(k + 1)}});
    }
}

// Step 13: the time left of the day, held at full during the tutorial's waiting steps.
void TickClock(TGame& Game, TTick Now) {
    const std::int32_t full = Game.Run.Level.LevelTime * 1000;
    Game.Timers.TimeLeft = ClockHeldByTutorial(Game.Tutorial.TutorialStep)
                               ? full
                               : TickDiff(AddTicks(Game.Timers.LevelStartTime, full), Now);
}

}  // namespace

bool ClockHeldByTutorial(std::int32_t Step) {
    const auto in = [Step](std::int32_t From, std::int32_t To) { return Step >= From && Step <= To; };
    return Step < 15 || in(110, 112) || in(120, 122) || in(125, 127) || in(130, 136) || in(170, 179) ||
           in(700, 719);
}

void TickGame(const TPlay& Play, TTick Now) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            // 1. The stations' effects.
            TickZoneEffects(Play, Now);
            // 2. The lights.
            TickLights(Play, Now);
            // 3. The tutorial's triggers with two persons standing.
            TickTutorialStanding(Play);
            // 4. The extra goal's effect once the goal's has finished.
            TickExGoalEffect(Play, Now);
            // 5. The drag cursor.
            TickDragCursor(Play);
            // 6. The episode's ambient effects.
            TickEpisodeEffects(Play, Now);
            // 7. The door.
            TickDoor(Play, Now);
            // 8. The burger window.
            TickBurgerWindow(Play, Now);
            // 9, 10. The tutorial's hints of cleaning and of the choice windows.
            TickTutorialHints(Play);
            // 11. The item-choice window.
            TickSelectWindow(Play, Now);
            // 12. The heroine's step, then the cleaner's and the customers'.
            SetPersPos(Play, game.People.Rell, game.People.Persons, -1, game.Scene.Zones);
            TickPers(Play, Now);
            // 13. The level clock.
            TickClock(game, Now);
            // 14. The end of the day.
            CheckEndLevel(Play);
            // 15. The result window.
            TickLevelComplete(Play, Now);
            // 16. The cleaner plans her next job.
            if (game.People.CharLady.CleaningStart == 0) GenerateCharLadyPath(Play);
            // 17. The pairs' effects, and the sixth boutique's lift.
            IHostEffects& effects = Play.Host.Effects();
            if (!game.Day.ParaEffectList.empty() && effects.HasList(game.Day.ParaEffectList))
                effects.Update(game.Day.ParaEffectList, Now);
            if (game.Progress.Player.CurrentEpisod == kLiftEpisode)
                effects.Update("Lift", Play.Host.Time().FrameTick());
        },
        "TGame.TickGame");
}

void TickTimerGamePlay(const TPlay& Play) {
    Guarded(
        [&] {
            if (Play.Game.Timers.Paused) return;
            const TTick now = Play.Host.Time().FrameTick();
            TickGame(Play, now);
            TickShowInterfaceObjects(Play, now);
            IHostEffects& effects = Play.Host.Effects();
            for (const char* list : {"Demo2", "Basic", "Coins", "Upper", "High"}) {
                if (!effects.HasList(list)) continue;
                effects.Update(list, std::string_view(list) == "Basic" ? now : Play.Host.Time().SystemTick());
            }
        },
        "TZelGameEngine._TickTimer_GamePlay");
}

}  // namespace zel
