// The pause of game time: StopTimers notes when the pause began, ReInitTimers moves every running
// time stamp on by the pause's length, so that walks, services, patience and the level clock go
// on where they stood. Stamps are armed when above 0; some are moved whatever their value.
#include <string>

#include "core/ZelGuard.h"
#include "game/play/Game.h"
#include "platform/ZelClock.h"

namespace zel {

namespace {

TTick SystemTick() { return static_cast<TTick>(GetTickCount()); }

// Adds with the wrap of 32-bit ticks.
void Shift(TTick& Stamp, TTick Span) {
    Stamp = static_cast<TTick>(static_cast<std::uint32_t>(Stamp) + static_cast<std::uint32_t>(Span));
}

void ShiftArmed(TTick& Stamp, TTick Span) {
    if (Stamp > 0) Shift(Stamp, Span);
}

}  // namespace

void TGame::StopTimers() {
    Guarded(
        [&] {
            if (Timers.Paused) return;
            Timers.Paused = 1;
            Timers.PauseStart = SystemTick();
        },
        [] { return std::string("TGame.StopTimers"); });
}

void TGame::ReInitTimers() {
    Guarded(
        [&] {
            if (!Timers.Paused) return;
            Timers.Paused = 0;
            const TTick span = static_cast<TTick>(static_cast<std::uint32_t>(SystemTick()) -
                                                  static_cast<std::uint32_t>(Timers.PauseStart));
            Shift(Timers.LevelStartTime, span);
            for (TTick* stamp : {&Progress.MapStartTime, &Demo.DemoRecordStart, &Choice.PhotoOkTime,
                                 &Choice.FootwearOkTime, &Choice.OutfitOkTime, &Choice.MovePictStart,
                                 &Shell.TrailerStart, &Tutorial.HintRestoreStart})
                ShiftArmed(*stamp, span);
            Shift(Tutorial.AutoHintStart, span);
            ShiftArmed(Choice.PhotoFlagTime, span);
            ShiftArmed(Tutorial.HintTime, span);
            for (TAddPicture& picture : Progress.AddPictures) {
                Shift(picture.From, span);
                Shift(picture.To, span);
            }
            tPerson& rell = People.Rell;
            if (rell.Walking) ShiftArmed(rell.WalkStart, span);
            ShiftArmed(rell.CleaningStart, span);
            ShiftArmed(rell.IdleSince, span);
            tPerson& cleaner = People.CharLady;
            if (cleaner.Walking) ShiftArmed(cleaner.WalkStart, span);
            ShiftArmed(cleaner.IdleSince, span);
            for (tPerson& person : People.Persons) {
                if (person.Walking && !person.IsRell) Shift(person.WalkStart, span);
                if (person.InService) ShiftArmed(person.ServiceStart, span);
                ShiftArmed(person.IdleSince, span);
                ShiftArmed(person.PatienceTick, span);
            }
            for (TTick* stamp :
                 {&Floor.DoorOpenStart, &Floor.DoorCloseTick, &Floor.LastEntryTick, &Floor.LastSpawnTick})
                ShiftArmed(*stamp, span);
            for (TZones& zone : Scene.Zones)
                for (TTick& stamp : zone.PaketTimes) ShiftArmed(stamp, span);
            for (TShowScheduleItem& item : Choice.ShowSchedule) Shift(item.Due, span);
            Shift(Choice.CarouselStart, span);
        },
        [] { return std::string("TGame.ReInitTimers"); });
}

}  // namespace zel
