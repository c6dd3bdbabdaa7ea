// The pause of game time. Stamps are armed when above 0; some are moved whatever their value.
#include "game/play/GameTimers.h"

#include "core/ZelGuard.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"

namespace zel {

// A call while a pause already runs returns before PauseStart is written, so the pause is measured
// from the first stop, and one ReInitTimers ends it however many stops came.
void StopTimers(const TPlay& Play) {
    Guarded(
        [&] {
            TGameTimers& timers = Play.Game.Timers;
            if (timers.Paused) return;
            timers.Paused = 1;
            timers.PauseStart = Play.Host.Time().SystemTick();
        },
        "TGame.StopTimers");
}

// The span is the whole pause on the system tick, the clock StopTimers stamped. A pause from 10000
// to 14000 gives 4000; a walk begun at 9000 then counts as begun at 13000, so its age is 1000 ms
// again, as it was when the pause began.
void ReInitTimers(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            if (!game.Timers.Paused) return;
            // Cleared before the stamps move, so a second call leaves at the test above and cannot
            // shift them twice.
            game.Timers.Paused = 0;
            const std::int32_t span = TickDiff(Play.Host.Time().SystemTick(), game.Timers.PauseStart);
            ShiftTick(game.Timers.LevelStartTime, span);
            for (TTick* stamp :
                 {&game.Progress.MapStartTime, &game.Demo.DemoRecordStart, &game.Choice.PhotoOkTime,
                  &game.Choice.FootWearsOkTime, &game.Choice.SelectOkTime, &game.Choice.FootWearsStartTime,
                  &game.Shell.TrailerStart, &game.Tutorial.HintRestoreStart})
                ShiftIfArmed(*stamp, span);
            ShiftTick(game.Tutorial.AutoHintStart, span);
            ShiftIfArmed(game.Choice.PhotoFlagTime, span);
            ShiftIfArmed(game.Tutorial.HintTime, span);
            // Both ends move by the same span, so a picture's interval keeps its length.
            for (TAddPicture& picture : game.Progress.AddPictures) {
                ShiftTick(picture.From, span);
                ShiftTick(picture.To, span);
            }
            tPerson& rell = game.People.Rell;
            if (rell.Walking) ShiftIfArmed(rell.WalkStart, span);
            ShiftIfArmed(rell.CleaningStart, span);
            ShiftIfArmed(rell.IdleSince, span);
            tPerson& cleaner = game.People.CharLady;
            if (cleaner.Walking) ShiftIfArmed(cleaner.WalkStart, span);
            ShiftIfArmed(cleaner.IdleSince, span);
            for (tPerson& person : game.People.Persons) {
                // A walking person's start moves even when it is 0 or below, so a start that
                // wrapped to a negative tick keeps its distance from now.
                if (person.Walking && !person.IsRell) ShiftTick(person.WalkStart, span);
                if (person.InService) ShiftIfArmed(person.ServiceStart, span);
                ShiftIfArmed(person.IdleSince, span);
                ShiftIfArmed(person.PatienceTick, span);
            }
            for (TTick* stamp : {&game.Floor.DoorOpenStart, &game.Floor.DoorCloseTick,
                                 &game.Floor.LastEntryTick, &game.Floor.LastSpawnTick})
                ShiftIfArmed(*stamp, span);
            for (TZones& zone : game.Scene.Zones)
                for (TTick& stamp : zone.PaketTimes) ShiftIfArmed(stamp, span);
            for (TShowScheduleItem& item : game.Choice.ShowSchedule) ShiftTick(item.Due, span);
            ShiftTick(game.Choice.CarouselStart, span);
        },
        "TGame.ReInitTimers");
}

}  // namespace zel
