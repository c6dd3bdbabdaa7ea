#pragma once
// Where the game's event trace goes: one finished line per game event, in the form
// "trace <ms> day-ms=<ms since the level start, or -> <event> key=value ...". Off unless the
// headless runner asks for it; play formats the line and hands it to the sink its host offers.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zel {

class TGame;

class IGameTrace {
public:
    virtual ~IGameTrace() = default;
    // Lines are wanted: play skips formatting them when this is false.
    virtual bool TraceOn() const = 0;
    // Takes one whole line, without its line end.
    virtual void TraceLine(std::string_view Line) = 0;
};

// One key=value of an event; an empty value is written as "-".
struct TTraceField {
    std::string_view Key;
    std::string Value;
};

// The line of one event at the frame's tick Now: <ms> is Now itself; day-ms counts from the
// level's start (TGame.Timers.LevelStartTime), "-" while no level has started (a start of 0).
std::string TraceLineText(std::int32_t Now, const TGame& Game, std::string_view Event,
                          std::initializer_list<TTraceField> Fields);

// The time of the running day at Now, in ms since the level's start; "-" while no level has
// started (a start of 0).
std::string DayMsText(std::int32_t Now, const TGame& Game);

// Hands the event's line to Sink when there is one and it wants lines; formats nothing otherwise.
void TraceEvent(IGameTrace* Sink, std::int32_t Now, const TGame& Game, std::string_view Event,
                std::initializer_list<TTraceField> Fields = {});

}  // namespace zel
