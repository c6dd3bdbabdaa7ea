/*
 * Feeds short texts to ReadInputScript and compares the timed window events and the error messages
 * it returns. A line holds a time in milliseconds, an event name and its arguments; a refused line
 * leaves a numbered error and no event, and reading goes on with the next. Events are compared
 * whole, so the two builders fill the fields a kind uses and leave the others at their defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ZelInputScript.h"

namespace zel {
namespace {

// Moves and wheel turns have no button of their own and are expected with mbLeft. The wheel's
// delta is set by the test afterwards.
TWindowEvent Mouse(TWindowEventKind Kind, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWindowEvent e;
    e.Kind = Kind;
    e.Button = Button;
    e.Shift = Shift;
    e.X = X;
    e.Y = Y;
    return e;
}

TWindowEvent Key(TWindowEventKind Kind, std::uint16_t Code, TShiftState Shift) {
    TWindowEvent e;
    e.Kind = Kind;
    e.Key = Code;
    e.Shift = Shift;
    return e;
}

TEST(InputScript, EveryEventKindWithItsArguments) {
    // Nine event lines give ten events. The last field of a mouse or key line names what is held,
    // joined with +, and may be left out or given as - for nothing. Comments, blank lines,
    // carriage returns, leading blanks and tabs add no events and no errors.
    const TInputScript script = ReadInputScript(
        "# a click on the play button\r\n"
        "\n"
        "0 move 120 300\n"
        "16 down left 120 300 left\n"
        "  32\tup   left 120 300\n"
        "40 down right 5 6 ctrl+shift+right\n"
        "50 dblclick 7 8\n"
        "60 wheel -120 9 10 middle\n"
        "70 key 13 -\n"
        "70 keyup 9 shift\n"
        "80 char 97\n");
    EXPECT_TRUE(script.Errors.empty());
    TWindowEvent wheel = Mouse(TWindowEventKind::MouseWheel, TMouseButton::mbLeft, ssMiddle, 9, 10);
    wheel.WheelDelta = -120;
    TWindowEvent typed;
    typed.Kind = TWindowEventKind::KeyPress;
    typed.Char = u'a';
    TWindowEvent dbl;
    // One dblclick line becomes two events at the same time: a DblClick without coordinates, then
    // a press that carries ssDouble and the point.
    dbl.Kind = TWindowEventKind::DblClick;
    const std::vector<TTimedInput> expected{
        {0, Mouse(TWindowEventKind::MouseMove, TMouseButton::mbLeft, 0, 120, 300)},
        {16, Mouse(TWindowEventKind::MouseDown, TMouseButton::mbLeft, ssLeft, 120, 300)},
        {32, Mouse(TWindowEventKind::MouseUp, TMouseButton::mbLeft, 0, 120, 300)},
        {40, Mouse(TWindowEventKind::MouseDown, TMouseButton::mbRight, ssCtrl | ssShift | ssRight, 5, 6)},
        {50, dbl},
        {50, Mouse(TWindowEventKind::MouseDown, TMouseButton::mbLeft, ssLeft | ssDouble, 7, 8)},
        {60, wheel},
        {70, Key(TWindowEventKind::KeyDown, 13, 0)},
        {70, Key(TWindowEventKind::KeyUp, 9, ssShift)},
        {80, typed},
    };
    EXPECT_EQ(script.Events, expected);
}

TEST(InputScript, RefusedLinesAreNamedAndAddNoEvent) {
    const TInputScript script = ReadInputScript(
        "10 jump 1 2\n"
        "x move 1 2\n"
        "10 move 1\n"
        "10 move 1 2 - 4\n"
        "10 down centre 1 2\n"
        "10 up left 1 2 hyper\n"
        "10 key 70000\n"
        "20 move 1 2\n"
        "5 move 1 2\n"
        "-1 move 1 2\n");
    const std::vector<std::string> errors{
        "line 1: unknown event \"jump\"",
        "line 2: the time is not a whole number of milliseconds",
        "line 3: y is missing",
        "line 4: unexpected \"4\"",
        "line 5: the button is not left, right or middle",
        "line 6: unknown shift state \"hyper\"",
        "line 7: the key code is out of range",
        "line 9: the time goes back",
        "line 10: the time is not a whole number of milliseconds",
    };
    EXPECT_EQ(script.Errors, errors);
    ASSERT_EQ(script.Events.size(), 1u);
    EXPECT_EQ(script.Events[0].At, 20u);
}

TEST(InputScript, KeysByNameWithTheirHeldKeysAndFocusChanges) {
    // Names ignore case, and held keys may stand before the key or in the field after it, so the
    // first two lines give the same code and state. On its own, alt is the key itself, code 18
    // with nothing held. A letter gives its upper-case code, and F5 is 0x70 + 5 - 1 = 0x74.
    const TInputScript script = ReadInputScript(
        "0 key ALT+ENTER\n"
        "0 keyup enter alt\n"
        "5 key Escape\n"
        "5 key esc ctrl\n"
        "6 key q\n"
        "6 key 7\n"
        "7 key ctrl+shift+F5\n"
        "7 key f12\n"
        "8 key Left\n"
        "8 key pagedown\n"
        "9 key alt\n"
        "9 key shift+tab\n"
        "10 focus lost\n"
        "20 focus gained\n");
    // front() is evaluated only when the check fails, and then there is a first error to show;
    // calling it on an empty list would be undefined.
    EXPECT_TRUE(script.Errors.empty()) << script.Errors.front();
    TWindowEvent lost;
    lost.Kind = TWindowEventKind::Deactivate;
    TWindowEvent gained;
    gained.Kind = TWindowEventKind::Activate;
    const std::vector<TTimedInput> expected{
        {0, Key(TWindowEventKind::KeyDown, 13, ssAlt)},
        {0, Key(TWindowEventKind::KeyUp, 13, ssAlt)},
        {5, Key(TWindowEventKind::KeyDown, 27, 0)},
        {5, Key(TWindowEventKind::KeyDown, 27, ssCtrl)},
        {6, Key(TWindowEventKind::KeyDown, 'Q', 0)},
        {6, Key(TWindowEventKind::KeyDown, 7, 0)},  // a bare number is a key code
        {7, Key(TWindowEventKind::KeyDown, 0x74, ssCtrl | ssShift)},
        {7, Key(TWindowEventKind::KeyDown, 0x7B, 0)},
        {8, Key(TWindowEventKind::KeyDown, 37, 0)},
        {8, Key(TWindowEventKind::KeyDown, 34, 0)},
        {9, Key(TWindowEventKind::KeyDown, 18, 0)},
        {9, Key(TWindowEventKind::KeyDown, 9, ssShift)},
        {10, lost},
        {20, gained},
    };
    EXPECT_EQ(script.Events, expected);
}

TEST(InputScript, UnknownKeyNamesAndFocusChangesAreRefused) {
    // Held keys come first and the key last, so enter+alt is refused, as is alt+ with no key after
    // it. Function keys run from f1 to f12. The message quotes the whole argument rather than the
    // part that failed.
    const TInputScript script = ReadInputScript(
        "0 key hyper\n"
        "0 key win+enter\n"
        "0 key alt+\n"
        "0 key f13\n"
        "0 key f0\n"
        "0 keyup enter+alt\n"
        "0 key\n"
        "0 focus\n"
        "0 focus away\n"
        "0 focus lost now\n");
    const std::vector<std::string> errors{
        "line 1: unknown key \"hyper\"",
        "line 2: unknown key \"win+enter\"",
        "line 3: unknown key \"alt+\"",
        "line 4: unknown key \"f13\"",
        "line 5: unknown key \"f0\"",
        "line 6: unknown key \"enter+alt\"",
        "line 7: the key is missing",
        "line 8: the focus change is missing",
        "line 9: the focus is not lost or gained",
        "line 10: unexpected \"now\"",
    };
    EXPECT_EQ(script.Errors, errors);
    EXPECT_TRUE(script.Events.empty());
}

}  // namespace
}  // namespace zel
