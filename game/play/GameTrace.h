#pragma once
// Where the game's event trace goes: one finished line per game event, in the form
// "trace <ms> day-ms=<ms since the level start, or -> <event> key=value ...". Off unless the
// headless runner asks for it; play formats the line and hands it to the sink its host offers.
#include <string_view>

namespace zel {

class IGameTrace {
public:
    virtual ~IGameTrace() = default;
    // Lines are wanted: play skips formatting them when this is false.
    virtual bool TraceOn() const = 0;
    // Takes one whole line, without its line end.
    virtual void TraceLine(std::string_view Line) = 0;
};

}  // namespace zel
