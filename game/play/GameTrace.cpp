/*
 * Turns a game event into one line of text for a sink that wants it. TraceEvent asks the sink
 * first, and TraceLineText then joins the tick, the day time from DayMsText and the fields in the
 * order given.
 */
#include "game/play/GameTrace.h"

#include "core/ZelNumbers.h"
#include "game/play/Game.h"

namespace zel {

std::string DayMsText(std::int32_t Now, const TGame& Game) {
    // Across the wrap, a start of -296 and a Now of 704 give 1000.
    const std::int32_t start = Game.Timers.LevelStartTime;
    // Ticks wrap: the difference is taken unsigned.
    return start == 0 ? std::string("-")
                      : UIntToStr(static_cast<std::uint32_t>(Now) - static_cast<std::uint32_t>(start));
}

std::string TraceLineText(std::int32_t Now, const TGame& Game, std::string_view Event,
                          std::initializer_list<TTraceField> Fields) {
    std::string line = "trace " + IntToStr(Now) + " day-ms=";
    line += DayMsText(Now, Game);
    line += ' ';
    line += Event;
    for (const TTraceField& field : Fields) {
        line += ' ';
        line += field.Key;
        line += '=';
        line += field.Value.empty() ? std::string("-") : field.Value;
    }
    return line;
}

void TraceEvent(IGameTrace* Sink, std::int32_t Now, const TGame& Game, std::string_view Event,
                std::initializer_list<TTraceField> Fields) {
    if (!Sink || !Sink->TraceOn()) return;
    Sink->TraceLine(TraceLineText(Now, Game, Event, Fields));
}

}  // namespace zel
