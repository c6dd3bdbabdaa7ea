// The pause of game time. Stamps are armed when above 0; some are moved whatever their value.
#include "game/play/GameTimers.h"

#include <string>

#include "core/ZelGuard.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"

namespace zel {

namespace {

// Adds with the wrap of 32-bit ticks.
void Shift(TTick& Stamp, TTick Span) {
    Stamp = static_cast<TTick>(static_cast<std::uint32_t>(Stamp) + static_cast<std::uint32_t>(Span));
}

void ShiftArmed(TTick& Stamp, TTick Span) {
    if (Stamp > 0) Shift(Stamp, Span);
}

}  // namespace

void StopTimers(const TPlay& Play) {
    Guarded(
        [&] {
            TGameTimers& timers = Play.Game.Timers;
            if (timers.Paused) return;
            timers.Paused = 1;
            timers.PauseStart = Play.Host.Time().SystemTick();
        },
        [] { return std::string("TGame.StopTimers"); });
}

void ReInitTimers(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            if (!game.Timers.Paused) return;
            game.Timers.Paused = 0;
            const TTick span = static_cast<TTick>(static_cast<std::uint32_t>(Play.Host.Time().SystemTick()) -
                                                  static_cast<std::uint32_t>(game.Timers.PauseStart));
            Shift(game.Timers.LevelStartTime, span);
            for (TTick* stamp :
                 {&game.Progress.MapStartTime, &game.Demo.DemoRecordStart, &game.Choice.PhotoOkTime,
                  &game.Choice.FootwearOkTime, &game.Choice.OutfitOkTime, &game.Choice.MovePictStart,
                  &game.Shell.TrailerStart, &game.Tutorial.HintRestoreStart})
                ShiftArmed(*stamp, span);
            Shift(game.Tutorial.AutoHintStart, span);
            ShiftArmed(game.Choice.PhotoFlagTime, span);
            ShiftArmed(game.Tutorial.HintTime, span);
            for (TAddPicture& picture : game.Progress.AddPictures) {
                Shift(picture.From, span);
                Shift(picture.To, span);
            }
            tPerson& rell = game.People.Rell;
            if (rell.Walking) ShiftArmed(rell.WalkStart, span);
            ShiftArmed(rell.CleaningStart, span);
            ShiftArmed(rell.IdleSince, span);
            tPerson& cleaner = game.People.CharLady;
            if (cleaner.Walking) ShiftArmed(cleaner.WalkStart, span);
            ShiftArmed(cleaner.IdleSince, span);
            for (tPerson& person : game.People.Persons) {
                if (person.Walking && !person.IsRell) Shift(person.WalkStart, span);
                if (person.InService) ShiftArmed(person.ServiceStart, span);
                ShiftArmed(person.IdleSince, span);
                ShiftArmed(person.PatienceTick, span);
            }
            for (TTick* stamp : {&game.Floor.DoorOpenStart, &game.Floor.DoorCloseTick,
                                 &game.Floor.LastEntryTick, &game.Floor.LastSpawnTick})
                ShiftArmed(*stamp, span);
            for (TZones& zone : game.Scene.Zones)
                for (TTick& stamp : zone.PaketTimes) ShiftArmed(stamp, span);
            for (TShowScheduleItem& item : game.Choice.ShowSchedule) Shift(item.Due, span);
            Shift(game.Choice.CarouselStart, span);
        },
        [] { return std::string("TGame.ReInitTimers"); });
}

}  // namespace zel
