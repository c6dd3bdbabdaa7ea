// The counting labels.
#include "game/play/GameCounters.h"

#include <cstdint>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "core/ZelText.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"

namespace zel {

namespace {

// The label's position property as a number; 0 when it is not one.
std::int32_t Position(IHostWidgets& Widgets, const std::string& Name, const char* Property) {
    return TryStrToInt(Widgets.Get(Name, Property).ToText()).value_or(0);
}

}  // namespace

std::string TimeToMinSec(std::int32_t Ms) {
    // Integer division drops a started second: 125999 leaves 5999 ms past the minutes, which
    // counts as 5 and gives "2:05".
    const std::string seconds = IntToStr(Ms % 60000 / 1000);
    // Minutes aren't carried into hours, so 3600000 gives "60:00". The padding takes one zero from
    // "00" for a one-digit second and none for two digits.
    return IntToStr(Ms / 60000) + ":" +
           std::string("00").substr(0, seconds.size() < 2 ? 2 - seconds.size() : 0) + seconds;
}

void AddTickElement(const TPlay& Play, const std::string& Name, std::int32_t FromValue, std::int32_t ToValue,
                    std::int32_t Duration, TTick StartTick, std::int32_t Interval, const std::string& Prefix,
                    const std::string& TickSound, const std::string& EndSound, const TIntegers& ShowObjects,
                    bool AsTime) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Play.Host.Widgets();
            if (!widgets.Exists(Name)) {
                LogError("AddTickElement not found " + Name);
                return;
            }
            TTickElement element;
            element.Name = Name;
            // Value starts equal to FromValue, so the label isn't shaken until the number first
            // changes.
            element.FromValue = element.Value = FromValue;
            element.ToValue = ToValue;
            element.Duration = Duration;
            element.Prefix = Prefix;
            element.StartTick = StartTick;
            element.Interval = Interval;
            element.TickSound = TickSound;
            element.EndSound = EndSound;
            element.Active = 1;
            // The resting place is read once, before any shaking. TickInterfaceElement shakes
            // around it and puts the label back there at the end.
            element.OrigLeft = Position(widgets, Name, "Left");
            element.OrigTop = Position(widgets, Name, "Top");
            element.AsTime = AsTime ? 1 : 0;
            element.ShowObjects = ShowObjects;
            // With Duration 0 the first advance takes FromValue as the number and meets the end
            // test at once, so the caption is written a single time.
            if (FromValue == ToValue) {
                element.Duration = 0;
                element.TickSound.clear();
                element.EndSound.clear();
            }
            Play.Game.Shell.TickElements.push_back(std::move(element));
        },
        [&] { return "TZelGameEngine.AddTickElement (" + Name + "...)"; });
}

void TickInterfaceElement(const TPlay& Play, TTick Now) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Play.Host.Widgets();
            for (TTickElement& e : Play.Game.Shell.TickElements) {
                // The comparison is strict: a counter whose StartTick equals Now waits for the
                // next pass.
                if (!e.Active || !(e.StartTick < Now)) continue;
                if (!e.Started) {
                    e.Started = 1;
                    for (const std::int32_t index : e.ShowObjects)
                        widgets.SetByIndex(index, "Visible", "True");
                }
                // The number is a straight line in time: from 0 to 200 over 1000 ms, 250 ms after
                // the start gives 200 * 250 / 1000 + 0 = 50. A Duration below 1 skips the
                // division.
                const std::int32_t elapsed = TickDiff(Now, e.StartTick);
                // The product in 64 bits: a long count over a long time stays right.
                const std::int32_t v =
                    e.Duration < 1
                        ? e.FromValue
                        : RoundToInt32(static_cast<double>(
                                           static_cast<std::int64_t>(e.ToValue - e.FromValue) * elapsed) /
                                           e.Duration +
                                       e.FromValue);
                // Each shake is measured from the stored resting place, not from the current one,
                // so the label can't drift away.
                if (v != e.Value) {
                    widgets.Set(e.Name, "Left", IntToStr(e.OrigLeft + RandomInt(5) - 2));
                    widgets.Set(e.Name, "Top", IntToStr(e.OrigTop + RandomInt(5) - 2));
                    e.Value = v;
                }
                // The next sound is timed from this pass, not from the planned tick, so a late
                // pass plays one sound and doesn't catch up on the missed ones.
                if (e.NextSoundTick < Now) {
                    e.NextSoundTick = AddTicks(Now, e.Interval);
                    if (!e.TickSound.empty()) Play.Host.Sound().Event(e.TickSound);
                }
                // Rounding can reach the target early: 0 to 10 over 1000 ms shows 10 at 960 ms
                // already. A late pass can also overshoot: 1200 ms gives 12, which is replaced by
                // ToValue.
                if (TickDiff(Now, AddTicks(e.StartTick, e.Duration)) >= 0 || e.Value >= e.ToValue) {
                    e.Value = e.ToValue;
                    e.Active = 0;
                    if (!e.EndSound.empty()) Play.Host.Sound().Event(e.EndSound);
                    widgets.Set(e.Name, "Left", IntToStr(e.OrigLeft));
                    widgets.Set(e.Name, "Top", IntToStr(e.OrigTop));
                }
                // Written after the end test, so the last pass leaves the final number. With
                // AsTime, ToValue 90000 and Value 30000 show "1:00".
                widgets.Set(e.Name, "Caption",
                            e.Prefix + (e.AsTime ? TimeToMinSec(e.ToValue - e.Value) : IntToStr(e.Value)));
            }
        },
        "TZelGameEngine.TickInterfaceElement");
}

void StopTickInterfaceElement(const TPlay& Play) {
    Guarded(
        [&] {
            for (TTickElement& e : Play.Game.Shell.TickElements) {
                // A start at 0 lies so far back that the next pass finds the time used up and
                // takes the end branch. That branch plays EndSound, which is why the sounds are
                // cleared too.
                e.StartTick = 0;
                e.TickSound.clear();
                e.EndSound.clear();
            }
        },
        "TZelGameEngine.StopTickInterfaceElement");
}

}  // namespace zel
