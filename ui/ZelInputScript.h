#pragma once
// Timed input scripts: the mouse and keyboard events of a headless run, one event a line.
//
//     # a comment; blank lines are passed over
//     <time> move <x> <y> [shift]
//     <time> down <button> <x> <y> [shift]
//     <time> up <button> <x> <y> [shift]
//     <time> dblclick <x> <y> [shift]        a double click: DblClick, then a left press with "double"
//     <time> wheel <delta> <x> <y> [shift]   delta in steps of 120, positive away from the user
//     <time> key <code> [shift]              key down, a Windows virtual-key code in decimal
//     <time> keyup <code> [shift]
//     <time> char <code>                     a typed character, its code in decimal
//
// <time> is in milliseconds from the start of the run, never decreasing from line to line;
// <button> is left, right or middle; [shift] is "-" or held keys and buttons joined by "+":
// shift, alt, ctrl, left, right, middle, double (for example "ctrl+left").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ZelWindow.h"

namespace zel {

struct TTimedInput {
    std::uint32_t At = 0;
    TWindowEvent Event;
    bool operator==(const TTimedInput&) const = default;
};

struct TInputScript {
    std::vector<TTimedInput> Events;
    // One text per refused line ("line 3: unknown event \"jump\""); the line adds no event.
    std::vector<std::string> Errors;
};

TInputScript ReadInputScript(std::string_view Text);

}  // namespace zel
