/*
 * Turns script text into timed window events, one line at a time. ReadInputScript splits a line
 * into words, checks its time and hands a TLineReader to ReadEvent, which takes the remaining
 * words in the order its event kind needs. A word that does not fit throws TLineError; it is
 * caught per line, so reading goes on with the next one. Events are appended only after the whole
 * line was accepted, so a refused line leaves nothing behind.
 */
#include "ui/ZelInputScript.h"

#include <optional>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "platform/AsciiCase.h"

namespace zel {

namespace {

// Matches case-sensitively, unlike key names. An empty result means a refused word, which differs
// from the valid state 0 that "-" gives. Every part must be known, so "ctrl+" fails on the empty
// name after the plus.
std::optional<TShiftState> ShiftFrom(std::string_view Text) {
    if (Text == "-") return TShiftState{0};
    static constexpr struct {
        std::string_view Name;
        TShiftState Bit;
    } kNames[] = {{"shift", ssShift}, {"alt", ssAlt},       {"ctrl", ssCtrl},    {"left", ssLeft},
                  {"right", ssRight}, {"middle", ssMiddle}, {"double", ssDouble}};
    TShiftState shift = 0;
    while (true) {
        const std::size_t plus = Text.find('+');
        // Without a plus this is the whole rest, the last name to check: "ctrl+left" adds ssCtrl,
        // then ssLeft, and returns.
        const std::string_view name = Text.substr(0, plus);
        bool known = false;
        for (const auto& entry : kNames)
            if (entry.Name == name) {
                shift |= entry.Bit;
                known = true;
            }
        if (!known) return std::nullopt;
        if (plus == std::string_view::npos) return shift;
        Text = Text.substr(plus + 1);
    }
}

std::optional<TMouseButton> ButtonFrom(std::string_view Text) {
    if (Text == "left") return TMouseButton::mbLeft;
    if (Text == "right") return TMouseButton::mbRight;
    if (Text == "middle") return TMouseButton::mbMiddle;
    return std::nullopt;
}

// Named keys other than letters, digits and function keys, with their virtual-key codes.
constexpr struct {
    std::string_view Name;
    std::uint16_t Key;
} kKeyNames[] = {
    {"backspace", 8}, {"tab", 9},     {"enter", 13},  {"return", 13}, {"shift", 16}, {"ctrl", 17},
    {"alt", 18},      {"pause", 19},  {"escape", 27}, {"esc", 27},    {"space", 32}, {"pageup", 33},
    {"pagedown", 34}, {"end", 35},    {"home", 36},   {"left", 37},   {"up", 38},    {"right", 39},
    {"down", 40},     {"insert", 45}, {"delete", 46},
};

std::optional<std::uint16_t> KeyFromName(std::string_view Name) {
    const std::string name = AsciiLowerCase(Name);
    // Tested before the function keys, so a lone "f" is the letter. Letters map to their
    // upper-case codes: "a" gives 65.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<std::uint16_t>(name[0] - 'a' + 'A');
    if (name.size() >= 2 && name[0] == 'f') {
        const std::optional<std::int32_t> n = ParseInt32(std::string_view(name).substr(1));
        // "f5" gives 0x74. The test for a leading zero refuses "f05", which would otherwise parse
        // as 5.
        if (n && *n >= 1 && *n <= 12 && name[1] != '0') return static_cast<std::uint16_t>(0x70 + *n - 1);
    }
    for (const auto& entry : kKeyNames)
        if (entry.Name == name) return entry.Key;
    return std::nullopt;
}

// Abandons the line being read; ReadInputScript puts the line number in front of the text.
struct TLineError {
    std::string Text;
};

// Hands out the words of one line from left to right. Each read consumes what it returns, so
// callers must ask in the order of the script syntax. The What texts only serve the error
// messages.
class TLineReader {
public:
    explicit TLineReader(std::vector<std::string_view> Words) : words_(std::move(Words)) {}

    std::int32_t Int(const char* What) {
        const std::optional<std::int32_t> v = ParseInt32(Next(What));
        if (!v) throw TLineError{std::string(What) + " is not a whole number"};
        return *v;
    }
    std::uint16_t Key() {
        const std::int32_t v = Int("the key code");
        if (v < 0 || v > 0xFFFF) throw TLineError{"the key code is out of range"};
        return static_cast<std::uint16_t>(v);
    }
    // A key code or a key name with its held keys, which join Held.
    std::uint16_t NamedKey(TShiftState& Held) {
        const std::string_view word = Next("the key");
        if (ParseInt32(word)) {
            // Next has already stepped past the number, so step back and let Key read it again
            // with its range check.
            --at_;
            return Key();
        }
        std::uint16_t key = 0;
        if (!KeyFromScriptName(word, key, Held))
            throw TLineError{"unknown key \"" + std::string(word) + "\""};
        return key;
    }
    TMouseButton Button() {
        const std::optional<TMouseButton> b = ButtonFrom(Next("the button"));
        if (!b) throw TLineError{"the button is not left, right or middle"};
        return *b;
    }
    // The optional last word.
    TShiftState Shift() {
        // A missing word counts the same as "-": nothing is held.
        if (at_ >= words_.size()) return 0;
        const std::optional<TShiftState> s = ShiftFrom(words_[at_++]);
        if (!s) throw TLineError{"unknown shift state \"" + std::string(words_[at_ - 1]) + "\""};
        return *s;
    }
    // Refuses leftover words. It has to run after the last read and before an event is appended.
    void End() const {
        if (at_ < words_.size()) throw TLineError{"unexpected \"" + std::string(words_[at_]) + "\""};
    }
    std::string_view Next(const char* What) {
        if (at_ >= words_.size()) throw TLineError{std::string(What) + " is missing"};
        return words_[at_++];
    }

private:
    std::vector<std::string_view> words_;
    std::size_t at_ = 0;
};

// Takes the words after the time and the kind. The focus and char branches append and return by
// themselves because they accept no shift word; the others share the ending below.
void ReadEvent(TLineReader& Line, std::string_view Kind, std::uint32_t At, std::vector<TTimedInput>& Out) {
    TWindowEvent e;
    TShiftState held = 0;
    if (Kind == "move") {
        e.Kind = TWindowEventKind::MouseMove;
        e.X = Line.Int("x");
        e.Y = Line.Int("y");
    } else if (Kind == "down" || Kind == "up") {
        e.Kind = Kind == "down" ? TWindowEventKind::MouseDown : TWindowEventKind::MouseUp;
        e.Button = Line.Button();
        e.X = Line.Int("x");
        e.Y = Line.Int("y");
    } else if (Kind == "dblclick") {
        e.Kind = TWindowEventKind::MouseDown;
        e.X = Line.Int("x");
        e.Y = Line.Int("y");
    } else if (Kind == "wheel") {
        e.Kind = TWindowEventKind::MouseWheel;
        e.WheelDelta = Line.Int("the wheel delta");
        e.X = Line.Int("x");
        e.Y = Line.Int("y");
    } else if (Kind == "key" || Kind == "keyup") {
        e.Kind = Kind == "key" ? TWindowEventKind::KeyDown : TWindowEventKind::KeyUp;
        e.Key = Line.NamedKey(held);
    } else if (Kind == "focus") {
        const std::string_view change = Line.Next("the focus change");
        if (change != "lost" && change != "gained") throw TLineError{"the focus is not lost or gained"};
        e.Kind = change == "lost" ? TWindowEventKind::Deactivate : TWindowEventKind::Activate;
        Line.End();
        Out.push_back({At, e});
        return;
    } else if (Kind == "char") {
        e.Kind = TWindowEventKind::KeyPress;
        // Reuses the key code check, so the value fits one char16_t and a key name is refused
        // here.
        e.Char = static_cast<char16_t>(Line.Key());
        Line.End();
        Out.push_back({At, e});
        return;
    } else {
        throw TLineError{"unknown event \"" + std::string(Kind) + "\""};
    }
    // Held keys may come from both places: "key ctrl+a shift" gives ssCtrl and ssShift together.
    e.Shift = Line.Shift() | held;
    Line.End();
    if (Kind == "dblclick") {
        // Both events share the same time, with DblClick first. Only the press that follows is
        // given the position and the shift state.
        TWindowEvent click;
        click.Kind = TWindowEventKind::DblClick;
        Out.push_back({At, click});
        e.Shift |= ssDouble | ssLeft;
    }
    Out.push_back({At, e});
}

}  // namespace

// The returned views point into Line, whose text must outlive them. Runs of blanks produce no
// empty words, so callers may look at a word's first character without a check.
std::vector<std::string_view> ScriptWords(std::string_view Line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < Line.size()) {
        while (i < Line.size() && (Line[i] == ' ' || Line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < Line.size() && Line[i] != ' ' && Line[i] != '\t') ++i;
        if (i > start) words.push_back(Line.substr(start, i - start));
    }
    return words;
}

// Key and Shift change only on success; then Key is overwritten while the held keys are added to
// what Shift already has. A plain number is taken first, so "5" is code 5 and not the digit key.
bool KeyFromScriptName(std::string_view Word, std::uint16_t& Key, TShiftState& Shift) {
    if (const std::optional<std::int32_t> code = ParseInt32(Word)) {
        if (*code < 0 || *code > 0xFFFF) return false;
        Key = static_cast<std::uint16_t>(*code);
        return true;
    }
    // Held keys first, the key itself last: "ctrl+shift+f5".
    TShiftState held = 0;
    // Strips one held key per turn until no plus is left. A number cannot follow held keys:
    // "ctrl+65" ends as the name "65", which KeyFromName does not know.
    while (true) {
        const std::size_t plus = Word.find('+');
        if (plus == std::string_view::npos) break;
        const std::string name = AsciiLowerCase(Word.substr(0, plus));
        if (name == "shift")
            held |= ssShift;
        else if (name == "ctrl")
            held |= ssCtrl;
        else if (name == "alt")
            held |= ssAlt;
        else
            return false;
        Word = Word.substr(plus + 1);
    }
    const std::optional<std::uint16_t> key = KeyFromName(Word);
    if (!key) return false;
    Key = *key;
    Shift |= held;
    return true;
}

TInputScript ReadInputScript(std::string_view Text) {
    TInputScript script;
    std::uint32_t last = 0;
    int number = 0;
    for (const std::string& line : SplitLoadedText(Text)) {
        // Blank and comment lines count too, so the number in an error matches the place in the
        // text.
        ++number;
        const std::vector<std::string_view> words = ScriptWords(line);
        // Only a first word starting with "#" makes a comment; after "100 move 5 5" a "#" is read
        // as a shift state and refused.
        if (words.empty() || words[0].front() == '#') continue;
        try {
            TLineReader reader(words);
            const std::optional<std::uint32_t> at = ParseUInt32(reader.Next("the time"));
            if (!at) throw TLineError{"the time is not a whole number of milliseconds"};
            // Equal times pass, so several events can share one moment.
            if (*at < last) throw TLineError{"the time goes back"};
            const std::string_view kind = reader.Next("the event");
            ReadEvent(reader, kind, *at, script.Events);
            // Moves on only when the line was accepted. After a good line at 400, a refused one at
            // 900 does not stop the next from using 500.
            last = *at;
        } catch (const TLineError& error) {
            script.Errors.push_back("line " + IntToStr(number) + ": " + error.Text);
        }
    }
    return script;
}

}  // namespace zel
