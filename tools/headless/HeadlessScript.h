#pragma once
// The script of a headless run: the timed input of ui/ZelInputScript.h (mouse, keys, characters,
// focus changes) and the runner's own commands, one a line:
//
//     <time> exec <method>     calls the game window's published method, as ExecMethod does
//     <time> snap <name>       writes the presented frame as <name>.png
//     <time> state             prints the time, the screen states and the modal stack
//     <time> probe <x> <y>     prints the presented pixel's red, green and blue
//     <time> quit              closes the window as its close button does
//
// Times never decrease from line to line, across input and commands alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelInputScript.h"

namespace zel::headless {

enum class TCommandKind : std::uint8_t { Exec, Snap, State, Probe, Quit };

struct TScriptCommand {
    std::uint32_t At = 0;
    TCommandKind Kind = TCommandKind::State;
    std::string Name;  // the method of exec, the frame of snap
    int X = 0;         // the point of probe
    int Y = 0;
    bool operator==(const TScriptCommand&) const = default;
};

struct TRunScript {
    std::vector<TTimedInput> Events;
    std::vector<TScriptCommand> Commands;
    // One text per refused line ("line 3: unknown event \"jump\""); the line adds nothing.
    std::vector<std::string> Errors;
};

TRunScript ReadRunScript(std::string_view Text);

}  // namespace zel::headless
