#pragma once
// Timed input scripts: the mouse and keyboard events of a headless run, one event a line.
//
//     # a comment; blank lines are passed over
//     <time> move <x> <y> [shift]
//     <time> down <button> <x> <y> [shift]
//     <time> up <button> <x> <y> [shift]
//     <time> dblclick <x> <y> [shift]        a double click: DblClick, then a left press with "double"
//     <time> wheel <delta> <x> <y> [shift]   delta in steps of 120, positive away from the user
//     <time> key <key> [shift]               key down: a Windows virtual-key code in decimal, or a
//                                            key name, held keys first: "enter", "ALT+ENTER"
//     <time> keyup <key> [shift]
//     <time> char <code>                     a typed character, its code in decimal
//     <time> focus lost|gained               the window loses or regains the focus (Deactivate,
//                                            Activate)
//
// <time> is in milliseconds from the start of the run, never decreasing from line to line;
// <button> is left, right or middle; [shift] is "-" or held keys and buttons joined by "+":
// shift, alt, ctrl, left, right, middle, double (for example "ctrl+left"). Key names, in any case:
// a..z, f1..f12, enter (return), escape (esc), backspace, tab, space, left, up, right, down, home,
// end, pageup, pagedown, insert, delete, pause, shift, ctrl, alt; the held keys before a name
// (shift, ctrl, alt, joined by "+") join the shift state. A number is always a code: the digit
// keys are 48 to 57.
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

// The words of a script line, split at blanks and TABs.
std::vector<std::string_view> ScriptWords(std::string_view Line);

// The virtual-key code and held keys of a key as a script names it ("13", "f5", "ALT+ENTER");
// false for a word that names no key.
bool KeyFromScriptName(std::string_view Word, std::uint16_t& Key, TShiftState& Shift);

}  // namespace zel
