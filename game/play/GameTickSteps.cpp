/*
 * Carries out the parts of a frame that wait for a condition: a tutorial step reached, a time
 * stamp passed, an effect finished, or the shop floor back on top. Functions return early while
 * their condition fails and leave the state as it is, so the next tick tests it again.
 * TutorialStep works as a state machine here: showing a hint goes with moving the step on, which
 * keeps the hint from repeating every frame. Stamps and the pending flag are reset after their
 * action, for the same reason.
 */
#include "game/play/GameTickSteps.h"
#include "game/play/choice/ChoiceOpen.h"
#include "game/play/choice/GameRole.h"

#include <algorithm>
#include <string>

#include "core/ZelNumbers.h"
#include "game/play/FloorDrop.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameMoney.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/LevelEnd.h"

namespace zel {

namespace {

const std::string kShopFloor = "WGame";

// A stamp that is armed and has passed.
bool Due(TTick Stamp, TTick Now) { return Armed(Stamp) && TickDiff(Now, Stamp) > 0; }

// The shop floor is the top window and nothing is carried: a window may open over it.
bool FloorFree(const TPlay& Play) {
    // A negative DragPers1 means that no customer is being carried; 0 is already a valid person
    // index.
    return Play.Game.Carrying.DragPers1 < 0 && Play.Host.Widgets().TopModal() == kShopFloor;
}

// Hint 3, 44 or 45 of the first choice window, by the player's first mini-game entry.
std::int32_t FirstChoiceHint(const TPlayer& Player) {
    // An empty list counts as entry 0 and so gets hint 3, like any value other than 1 and 2.
    const std::int32_t entry = Player.MiniGames.empty() ? 0 : Player.MiniGames[0];
    if (entry == 1) return 44;
    if (entry == 2) return 45;
    return 3;
}

// The tutorial's steps at the first choice windows: the hint each shows, the step it moves on to.
void ChoiceWindowTutorial(const TPlay& Play) {
    TGame& game = Play.Game;
    // A reference, so the assignments below advance the game's own step. At step 4, for example,
    // the hint is shown once and the next window finds step 5, which has no case here.
    std::int32_t& step = game.Tutorial.TutorialStep;
    switch (step) {
        case 4:
            ShowHints(Play, FirstChoiceHint(game.Progress.Player));
            step = 5;
            break;
        case 102:
            ShowHints(Play, 10);
            step = 103;
            break;
        case 7:
            Play.Host.Widgets().Set("WGame_LDialog1", "Visible", "False");
            ShowHints(Play, 46);
            step = 8;
            break;
        case 9:
            ShowHints(Play, 8);
            step = 10;
            break;
        default:
            break;
    }
}

}  // namespace

void TickTutorialStanding(const TPlay& Play) {
    TGame& game = Play.Game;
    std::int32_t& step = game.Tutorial.TutorialStep;
    if (game.Progress.UltimateMode || (step != 702 && step != 704)) return;
    const tPersonArr& persons = game.People.Persons;
    const auto standing =
        std::count_if(persons.begin(), persons.end(), [](const tPerson& P) { return !P.Walking; });
    // The count must be exactly two: with one or three persons standing the step stays put and is
    // tested again next tick.
    if (standing != 2) return;
    if (step == 702) {
        ShowHints(Play, 29);
        step = 703;
        return;
    }
    // The hint takes the person's position in the list, or -1 when nobody is bound for either
    // zone; the step moves on to 705 in both cases.
    const auto bound = std::find_if(persons.begin(), persons.end(),
                                    [](const tPerson& P) { return P.TargetZone == 1 || P.TargetZone == 51; });
    ShowHints(Play, 30, 0, 0, -1,
              bound == persons.end() ? -1 : static_cast<std::int32_t>(bound - persons.begin()));
    step = 705;
}

void TickExGoalEffect(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    if (!game.Run.ExGoalEffectPending) return;
    // While the goal's effect is still present the pending flag stays set, so the start is only
    // postponed.
    if (Play.Host.Effects().Present(std::string(kCoinsList), std::string(kGoalEffect))) return;
    StartExGoalEffect(Play, Now);
    game.Run.ExGoalEffectPending = 0;
}

void TickDragCursor(const TPlay& Play) {
    const TGame& game = Play.Game;
    const std::int32_t carried = game.Carrying.DragPers1;
    // The index is checked against the list's current size before it is used.
    if (carried < 0 || carried >= static_cast<std::int32_t>(game.People.Persons.size())) return;
    const tPerson& person = game.People.Persons[static_cast<std::size_t>(carried)];
    // Integer division drops the half: a height of 75 gives an offset of -37.
    Play.Host.Shell().SetCursor("CursorDrag.png", TPoint{0, -(person.PictureHeight / 2)});
}

void TickEpisodeEffects(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    IHostEffects& effects = Play.Host.Effects();
    // Entry times count from the start of the level: with a start at 10000 and Now at 12500, dayMs
    // is 2500, so an entry with Time 2000 may start and one with 3000 waits.
    const std::int32_t dayMs = TickDiff(Now, game.Timers.LevelStartTime);
    for (const TEpisodeEffect& entry : game.Scene.EpisodeEffects) {
        if (dayMs < entry.Time || effects.Present(entry.List, entry.FileName)) continue;
        effects.Add(entry.List, entry.FileName, entry.FileName, Now, TPoint{entry.X, entry.Y});
        TraceEvent(Play.Host.Trace(), Now, game, "effect", {{"list", entry.List}, {"name", entry.FileName}});
    }
}

void TickBurgerWindow(const TPlay& Play, TTick Now) {
    TGameFloor& floor = Play.Game.Floor;
    // The comparison in Due is strict: a stamp of 5000 is not yet due at tick 5000, but is at
    // 5001. A due stamp is kept while the floor is not free, which delays the window rather than
    // dropping it.
    if (!Due(floor.BurgerWindowTime, Now) || !FloorFree(Play)) return;
    ShowSelectBurger(Play, floor.SelectZone);
    floor.BurgerWindowTime = -1;
}

void TickTutorialHints(const TPlay& Play) {
    TGame& game = Play.Game;
    std::int32_t& step = game.Tutorial.TutorialStep;
    if (step == 104) {
        const tZonesArr& zones = game.Scene.Zones;
        const auto dirty = std::find_if(zones.begin(), zones.end(),
                                        [](const TZones& Zone) { return Zone.Dirty && !Zone.Busy; });
        // This hint is given the station's ID, not its index in the zones. Without a dirty free
        // station no hint appears, yet the step still becomes 105.
        if (dirty != zones.end()) ShowHints(Play, 13, 0, 0, dirty->ID);
        if (game.Carrying.DragPers1 >= 0) RightMouseDownInGame(Play);
        step = 105;
    }
    if (step == 12) {
        ShowHints(Play, 7);
        step = 13;
    }
}

void TickSelectWindow(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    TGameFloor& floor = game.Floor;
    if (!Due(floor.SelectTime, Now) || !FloorFree(Play)) return;
    TraceEvent(Play.Host.Trace(), Now, game, "select-due",
               {{"pers", IntToStr(floor.SelectPerson)}, {"zone", IntToStr(floor.SelectZone)}});
    tPersonArr& persons = game.People.Persons;
    tZonesArr& zones = game.Scene.Zones;
    ShowSelect(Play, persons, zones, floor.SelectPerson, floor.SelectZone);
    ChoiceWindowTutorial(Play);
    const std::int32_t zone = floor.SelectZone;
    // SelectZone is an index into the zones, so its range is tested before the station type is
    // read.
    if (zone >= 0 && zone < static_cast<std::int32_t>(zones.size()) &&
        zones[static_cast<std::size_t>(zone)].ZoneType == ztMakeUp)
        WSelectRole_BSelect_MouseUp(Play, -1, persons, zones, floor.SelectPerson, zone);
    // Reset last, after the calls above have used the selection; a stamp left standing would open
    // the window again on a later tick.
    floor.SelectTime = -1;
}

void TickLevelComplete(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    // Only the top window is tested here, not FloorFree, so a carried customer does not hold back
    // the result window.
    if (!Due(game.Timers.LevelCompleteTime, Now) || Play.Host.Widgets().TopModal() != kShopFloor) return;
    CreateCompleteLevelEvent(Play);
    game.Timers.LevelCompleteTime = 0;
}

}  // namespace zel
