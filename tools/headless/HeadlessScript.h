#pragma once
// The script of a headless run: the timed input of ui/ZelInputScript.h (mouse, keys, characters,
// focus changes) and the runner's own commands, one a line:
//
//     <time> exec <method>     calls the game window's published method, as ExecMethod does
//     <time> snap <name>       writes the presented frame as <name>.png
//     <time> state             prints the time, the screen states and the modal stack
//     <time> probe <x> <y>     prints the presented pixel's red, green and blue
//     <time> dump <what>[,...] prints the lines that describe the game, topic by topic
//     <time> quit              closes the window as its close button does
//     <time> press person <i>  presses on customer i (its body's middle) as a hand does: the move,
//                              the press next pass, the release one pass later
//     <time> press zone <id>   the same on the station of zone ID id (carrying: the point that puts
//                              the carried picture over it)
//
// Times never decrease from line to line, across input and commands alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelInputScript.h"

namespace zel::headless {

// End is the runner's own, never read from a script: the end of the run by --max-ms or
// --until-state, its reason in Name.
enum class TCommandKind : std::uint8_t { Exec, Snap, State, Probe, Dump, Dialog, Quit, Press, End };

struct TScriptCommand {
    std::uint32_t At = 0;
    TCommandKind Kind = TCommandKind::State;
    std::string Name;  // the method of exec, the frame of snap, the topics of dump, the file of dialog,
                       // what press presses (kPressPerson, kPressZone), the reason of End
    int X = 0;         // the point of probe; the customer's index or the zone's ID of press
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

// What a press line presses.
inline constexpr std::string_view kPressPerson = "person";
inline constexpr std::string_view kPressZone = "zone";

// The dump topic of one form's widgets: "form:" + the form's name.
inline constexpr std::string_view kFormTopic = "form:";
// The values the level start set, with the widgets it wrote.
inline constexpr std::string_view kLevelStartTopic = "level-start";

// The topics of "WHAT[,WHAT]" in their order; false with Error set when one is not a dump topic.
bool ParseDumpTopics(std::string_view Text, std::vector<std::string>& Topics, std::string& Error);

}  // namespace zel::headless
