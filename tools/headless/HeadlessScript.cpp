/*
 * Turns the text of a run script into two lists, input events and runner commands, each entry with
 * its time in milliseconds. ReadRunScript checks the time of a line, then lets the second word
 * decide: a known command goes to ReadCommand, and the rest goes to the input reader. Errors are
 * gathered with their line numbers instead of stopping the reading, so one pass shows all refused
 * lines. Dump topics are checked here as well, before the game has started.
 */
#include "tools/headless/HeadlessScript.h"

#include <optional>

#include "core/SFunctions.h"
#include "core/ZelNumbers.h"
#include "game/play/GameDescribe.h"

namespace zel::headless {

namespace {

// Words must match exactly, case included. No value is not an error yet: the line is then tried as
// input, and the input reader reports a word it does not know either.
std::optional<TCommandKind> CommandFrom(std::string_view Word) {
    if (Word == "exec") return TCommandKind::Exec;
    if (Word == "snap") return TCommandKind::Snap;
    if (Word == "state") return TCommandKind::State;
    if (Word == "probe") return TCommandKind::Probe;
    if (Word == "dump") return TCommandKind::Dump;
    if (Word == "dialog") return TCommandKind::Dialog;
    if (Word == "quit") return TCommandKind::Quit;
    if (Word == "press") return TCommandKind::Press;
    return std::nullopt;
}

// A frame name becomes a file in the frames folder: no separators, no way out of it.
bool IsFrameName(std::string_view Name) {
    for (const char c : Name) {
        // Digits count as letters here. The ranges are plain ASCII, so an accented letter is
        // refused whatever the locale.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '-' && c != '_' && c != '.') return false;
    }
    return !Name.empty();
}

// The command's arguments (Words from the third on) into Command; the error text, or empty.
std::string ReadCommand(const std::vector<std::string_view>& Args, TScriptCommand& Command) {
    // How many arguments the command takes. It is compared after the switch, so that a missing or
    // bad argument is reported before a surplus one.
    std::size_t wanted = 0;
    switch (Command.Kind) {
        case TCommandKind::Exec:
            if (Args.empty()) return "the method name is missing";
            Command.Name = std::string(Args[0]);
            wanted = 1;
            break;
        case TCommandKind::Snap:
            if (Args.empty()) return "the frame name is missing";
            if (!IsFrameName(Args[0]))
                return "the frame name \"" + std::string(Args[0]) +
                       "\" may hold only letters, digits, '-', '_' and '.'";
            Command.Name = std::string(Args[0]);
            wanted = 1;
            break;
        case TCommandKind::Probe: {
            const char* const names[2] = {"x", "y"};
            int* const values[2] = {&Command.X, &Command.Y};
            // The two arrays are walked in step so that the message names the coordinate at fault:
            // "probe 10" gives "y is missing". No upper bound is checked here.
            for (std::size_t k = 0; k < 2; ++k) {
                if (Args.size() <= k) return std::string(names[k]) + " is missing";
                const std::optional<std::int32_t> v = ParseInt32(Args[k]);
                if (!v) return std::string(names[k]) + " is not a whole number";
                if (*v < 0) return std::string(names[k]) + " is negative";
                *values[k] = *v;
            }
            wanted = 2;
            break;
        }
        case TCommandKind::Dump: {
            if (Args.empty()) return "the dump topics are missing";
            std::string error;
            std::vector<std::string> topics;
            // Parsed only to refuse a wrong topic with its line number. The list is dropped and
            // the command keeps the text with its commas.
            if (!ParseDumpTopics(Args[0], topics, error)) return error;
            Command.Name = std::string(Args[0]);
            wanted = 1;
            break;
        }
        case TCommandKind::Dialog:
            if (Args.empty()) return "the dialog file is missing";
            Command.Name = std::string(Args[0]);
            wanted = 1;
            break;
        case TCommandKind::Press: {
            if (Args.size() < 2) return "press needs person <index> or zone <id>";
            if (Args[0] != kPressPerson && Args[0] != kPressZone)
                return "press presses a person or a zone, not \"" + std::string(Args[0]) + "\"";
            const std::optional<std::int32_t> n = ParseInt32(Args[1]);
            if (!n || *n < 0) return "the " + std::string(Args[0]) + " is not a whole number of at least 0";
            Command.Name = std::string(Args[0]);
            Command.X = *n;
            wanted = 2;
            break;
        }
        // These take no arguments, so wanted stays 0 and "quit now" is refused with unexpected
        // "now".
        case TCommandKind::State:
        case TCommandKind::Quit:
        case TCommandKind::End:
            break;
    }
    if (Args.size() > wanted) return "unexpected \"" + std::string(Args[wanted]) + "\"";
    return {};
}

}  // namespace

// Works on a list of its own and moves it out at the end, so Topics is left as it was when a topic
// is refused.
bool ParseDumpTopics(std::string_view Text, std::vector<std::string>& Topics, std::string& Error) {
    std::vector<std::string> topics;
    std::size_t from = 0;
    for (;;) {
        // For "a,b" the first pass finds the comma at 1 and takes "a", the second starts at 2,
        // finds none and takes the rest. An empty piece, as after a trailing comma, is checked
        // like any other topic.
        const std::size_t comma = Text.find(',', from);
        const std::string_view topic =
            Text.substr(from, comma == std::string_view::npos ? comma : comma - from);
        // "form:NAME": the widgets of one form.
        const bool form =
            topic.size() > kFormTopic.size() && topic.substr(0, kFormTopic.size()) == kFormTopic;
        // The name after "form:" is not checked here, but it has to be there: a bare "form:" does
        // not count as a form topic.
        if (!form && topic != kLevelStartTopic && !IsDescribeTopic(topic)) {
            Error = "\"" + std::string(topic) + "\" is not a dump topic";
            return false;
        }
        topics.emplace_back(topic);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    Topics = std::move(topics);
    return true;
}

TRunScript ReadRunScript(std::string_view Text) {
    TRunScript script;
    // The time of the last accepted line, across input and commands.
    std::uint32_t last = 0;
    int number = 0;
    for (const std::string& line : SplitLoadedText(Text)) {
        ++number;
        const std::string prefix = "line " + IntToStr(number) + ": ";
        const std::vector<std::string_view> words = ScriptWords(line);
        // Blank lines and comments have been counted already, so the numbers in the errors match
        // the lines of the script.
        if (words.empty() || words[0].front() == '#') continue;
        const std::optional<std::uint32_t> at = ParseUInt32(words[0]);
        if (!at) {
            script.Errors.push_back(prefix + "the time is not a whole number of milliseconds");
            continue;
        }
        // An equal time is accepted, so several lines may share one moment.
        if (*at < last) {
            script.Errors.push_back(prefix + "the time goes back");
            continue;
        }
        // A line that holds a time and nothing else has no second word and goes to the input
        // reader.
        const std::optional<TCommandKind> kind = words.size() > 1 ? CommandFrom(words[1]) : std::nullopt;
        if (kind) {
            TScriptCommand command;
            command.At = *at;
            command.Kind = *kind;
            const std::string error =
                ReadCommand(std::vector<std::string_view>(words.begin() + 2, words.end()), command);
            if (!error.empty()) {
                script.Errors.push_back(prefix + error);
                continue;
            }
            script.Commands.push_back(std::move(command));
        } else {
            // Input lines are read by the input reader, one at a time, under this line's number.
            TInputScript input = ReadInputScript(line);
            for (const std::string& error : input.Errors) {
                // The reader saw a text of one line, so its own place, up to the first ": ", is
                // cut off and this line's number put in front. A message without ": " is kept
                // whole.
                const std::size_t colon = error.find(": ");
                script.Errors.push_back(prefix +
                                        (colon == std::string::npos ? error : error.substr(colon + 2)));
            }
            if (!input.Errors.empty()) continue;
            for (TTimedInput& e : input.Events) script.Events.push_back(e);
        }
        // Refused lines do not get here, so they do not move the limit: after 400, a refused line
        // at 900 still lets a line at 500 pass.
        last = *at;
    }
    return script;
}

}  // namespace zel::headless
