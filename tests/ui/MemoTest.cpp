#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/ZelNumbers.h"
#include "tests/ui/PublishedTable.h"
#include "tests/ui/TextInputFixture.h"
#include "ui/ZelMemo.h"

namespace zel {

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below. The text is narrowed because a char stream cannot take UTF-16.
void PrintTo(const TMemoString& Line, std::ostream* Out) {
    *Out << "{\"" << WideToCp1252(Line.Text) << "\", " << Line.Start << "}";
}

namespace {

// Widths of the test font: blank 4, "i" 3, "m" 9, other lower-case letters 5, "%" 8, "." 2;
// line height 12. Memos stand at (10, 20) on the form, 100 pixels wide unless a case says so.
class Memo : public testing::TextInputFixture {
protected:
    // A step is a key (with its shift state) or, with Key 0, typed characters.
    struct TStep {
        std::uint16_t Key;
        TShiftState Shift;
        std::u16string Typed;
    };
    static TStep K(std::uint16_t Key, TShiftState Shift = 0) { return {Key, Shift, {}}; }
    // Key 0 is what makes Run type the text instead of pressing a key.
    static TStep T(std::u16string Text) { return {0, 0, std::move(Text)}; }
    static void Run(TZelMemo& M, const std::vector<TStep>& Steps) {
        for (const TStep& step : Steps) {
            if (step.Key)
                Press(M, step.Key, step.Shift);
            else
                Type(M, step.Typed);
        }
    }
    // Focused, with the caret at the start of the text and nothing selected.
    TZelMemo& FocusedMemo(const testing::TPropWrites& Props) {
        TZelMemo& m = MakeMemo(Props);
        m.SetFocused(true);
        // Keys work only on a focused memo, so this comes after SetFocused. Without Shift the move
        // also drops any selection.
        Press(m, kHome, ssCtrl);
        return m;
    }
};

TEST_F(Memo, HardBreaksAreStoredAndDroppedFromTheCaption) {
    TZelMemo& m = FocusedMemo({{"Caption", "ab%.cd"}});
    EXPECT_EQ(m.Text, u"ab%.cd");
    EXPECT_EQ(m.GetCaption(), u"abcd");
    // The break fills positions 2 and 3, so the second line starts at 4 and neither line's text
    // holds the pair.
    EXPECT_EQ(m.Lines, (TMemoStrings{{u"ab", 0}, {u"cd", 4}}));
    Press(m, kRight);
    Press(m, kRight);
    EXPECT_EQ(m.CursorPosition, 2);
    Press(m, kRight);
    // One step goes from 2 to 4, over both characters of the break; the caret does not stop at 3.
    EXPECT_EQ(m.CursorPosition, 4);
    EXPECT_EQ(m.CursorLine, 1);
    EXPECT_EQ(m.CursorColumn, 0);
    EXPECT_EQ(m.CursorY, 12);
}

TEST_F(Memo, WrapCutsAtBlanksAndInsideLongWords) {
    struct Case {
        const char* Why;
        testing::TPropWrites Props;
        TMemoStrings Lines;
    };
    // Letters are 5 wide and blanks 4. At width 20 four letters fit exactly, so "abcdefg" is cut
    // at 4. At width 30 "ab cd " takes 28 and the e would reach 33, so the line ends after the
    // blank and the next starts at 6. In "a bcdefg" the d would reach 24, so the cut falls back to
    // the blank, and the long word is then cut by itself. After "abcd" a blank reaches 24 but
    // stays on its line, which leaves an empty line at 5. An area of 10 - 12 = -2 still takes one
    // character a line.
    const std::vector<Case> cases = {
        {"a word longer than the width is cut where it no longer fits",
         {{"Width", "20"}, {"Caption", "abcdefg"}},
         {{u"abcd", 0}, {u"efg", 4}}},
        {"lines break after the last blank, which stays",
         {{"Width", "30"}, {"Caption", "ab cd ef"}},
         {{u"ab cd ", 0}, {u"ef", 6}}},
        {"a long word after a short one",
         {{"Width", "20"}, {"Caption", "a bcdefg"}},
         {{u"a ", 0}, {u"bcde", 2}, {u"fg", 6}}},
        {"a blank that overflows ends the line",
         {{"Width", "20"}, {"Caption", "abcd "}},
         {{u"abcd ", 0}, {u"", 5}}},
        {"hard lines keep their starts", {{"Caption", "ab%.%.cd"}}, {{u"ab", 0}, {u"", 4}, {u"cd", 6}}},
        {"a trailing break gives an empty last line", {{"Caption", "ab%."}}, {{u"ab", 0}, {u"", 4}}},
        {"a break alone", {{"Caption", "%."}}, {{u"", 0}, {u"", 2}}},
        {"the pair is found from the left", {{"Caption", "a%%.b"}}, {{u"a%", 0}, {u"b", 4}}},
        {"tabs and CR LF pairs show as blanks", {{"Caption", "a\tb\r\nc"}}, {{u"a b  c", 0}}},
        {"a character wider than the area takes a line",
         {{"Width", "5"}, {"Caption", "mm"}},
         {{u"m", 0}, {u"m", 1}}},
        {"an area of 0 or less",
         {{"Width", "10"}, {"TextShiftLeft", "12"}, {"Caption", "ab"}},
         {{u"a", 0}, {u"b", 1}}},
        {"no width keeps no lines", {{"Width", "0"}, {"Caption", "ab"}}, {}},
        {"no height keeps no lines", {{"Height", "0"}, {"Caption", "ab"}}, {}},
        {"an empty text keeps no lines", {{"Caption", ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(MakeMemo(c.Props).Lines, c.Lines);
        Reset();
    }
}

TEST_F(Memo, LimitsRefuseWhatWouldGoBeyondThem) {
    // Two full lines of 20 pixels: a character would open a third.
    TZelMemo& m = MakeMemo({{"Width", "20"}, {"MaxLinesCount", "2"}, {"Caption", "abcdabcd"}});
    FocusAtEnd(m);
    // Both the character and the break below would open a third line, so the text must stay as it
    // was.
    Type(m, u"a");
    Press(m, kEnter);
    EXPECT_EQ(m.Text, u"abcdabcd");
    EXPECT_EQ(m.Lines.size(), 2u);
    EXPECT_EQ(m.CursorPosition, 8);
    // Raising the line limit alone lets the same character in, so nothing else was holding it
    // back.
    m.MaxLinesCount = 3;
    Type(m, u"a");
    EXPECT_EQ(m.Text, u"abcdabcda");

    Reset();
    TZelMemo& chars = MakeMemo({{"MaxCharsCount", "4"}, {"Caption", "ab"}});
    FocusAtEnd(chars);
    // Enter needs room for the pair: the length must stay below MaxCharsCount - 2.
    Press(chars, kEnter);
    // The length 2 is not below 4 - 2, so the break is refused, although the text with it would be
    // exactly 4 long.
    EXPECT_EQ(chars.Text, u"ab");
    // Characters are judged one by one: c and d fill the memo to 4, and only e is refused.
    Type(chars, u"cde");
    EXPECT_EQ(chars.Text, u"abcd");
}

TEST_F(Memo, TheCaretMovesByCharactersAndLines) {
    struct Case {
        const char* Why;
        std::u16string Caption;
        std::int32_t Width;
        std::vector<TStep> Steps;
        // Position counts in the stored text, breaks included; Column counts within the line, and
        // X is the caret's distance in pixels from the start of the line. Line has to be checked
        // beside Position, because at a soft wrap one position is both the end of the upper line
        // and the start of the lower.
        std::int32_t Position, Line, Column, X;
    };
    // In "ab%.%.cd" the lines start at 0, 4 and 6. At width 20 "abcdefg" wraps into lines at 0 and
    // 4, and position 4 is shared. Right from the end of the upper line therefore goes to 5, and
    // Left from the start of the lower one to 3, since moving to 4 would only change the line and
    // pass no character.
    const std::vector<Case> cases = {
        {"Down from column 0 onto an empty line", u"ab%.%.cd", 100, {K(kDown)}, 4, 1, 0, 0},
        {"Down from the end of a line, over an empty one",
         u"ab%.%.cd",
         100,
         {K(kEnd), K(kDown), K(kDown)},
         6,
         2,
         0,
         0},
        {"Left onto an empty line, then over a break",
         u"ab%.%.cd",
         100,
         {K(kEnd, ssCtrl), K(kHome), K(kLeft)},
         4,
         1,
         0,
         0},
        {"Left over a break goes to the end of the line above",
         u"ab%.%.cd",
         100,
         {K(kEnd, ssCtrl), K(kHome), K(kLeft), K(kLeft)},
         2,
         0,
         2,
         10},
        {"Right over a break and an empty line",
         u"ab%.%.cd",
         100,
         {K(kEnd), K(kRight), K(kRight)},
         6,
         2,
         0,
         0},
        {"Right stops at the end of the last line", u"ab", 100, {K(kEnd), K(kRight)}, 2, 0, 2, 10},
        {"Left stops at the start", u"ab", 100, {K(kLeft)}, 0, 0, 0, 0},
        {"Right at a soft wrap goes after the next line's first character",
         u"abcdefg",
         20,
         {K(kEnd), K(kRight)},
         5,
         1,
         1,
         5},
        {"Left at a soft wrap goes before the upper line's last character",
         u"abcdefg",
         20,
         {K(kDown), K(kLeft)},
         3,
         0,
         3,
         15},
        // From x = 10 onto "mi" (m 9, i 3): 10 is 1 past m and 2 before the end, so after m.
        {"Down takes the nearer boundary", u"ab%.mi", 100, {K(kEnd), K(kDown)}, 5, 1, 1, 9},
        // From x = 9 onto "ab": 9 is 4 past a and 1 before the end of b.
        {"Up takes the nearer boundary", u"ab%.mi", 100, {K(kEnd), K(kDown), K(kUp)}, 2, 0, 2, 10},
        // From x = 4 onto "%" (8 wide): as far from both sides, so before it.
        {"a tie goes to the left", u" a%.%", 100, {K(kRight), K(kDown)}, 4, 1, 0, 0},
        {"End of the second line", u"abcdefg", 20, {K(kDown), K(kRight), K(kEnd)}, 7, 1, 3, 15},
        {"Home of the second line", u"abcdefg", 20, {K(kEnd, ssCtrl), K(kHome)}, 4, 1, 0, 0},
        {"Ctrl+End and Ctrl+Home", u"ab%.cd", 100, {K(kEnd, ssCtrl), K(kHome, ssCtrl)}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // Properties are written as narrow strings, so the width and the caption are converted
        // first.
        TZelMemo& m = FocusedMemo({{"Width", IntToStr(c.Width)}, {"Caption", WideToCp1252(c.Caption)}});
        Run(m, c.Steps);
        EXPECT_EQ(m.CursorPosition, c.Position);
        EXPECT_EQ(m.CursorLine, c.Line);
        EXPECT_EQ(m.CursorColumn, c.Column);
        EXPECT_EQ(m.CursorX, c.X);
        // Lines are 12 pixels high, so the second starts at 12 and the third at 24.
        EXPECT_EQ(m.CursorY, c.Line * 12);
        // Without Shift the selection follows the caret.
        EXPECT_EQ(m.SelStart, c.Position + 1);
        // Selection ends count from 1 and the caret from 0: a caret at 4 gives 5 for both ends,
        // and equal ends mean that nothing is selected.
        EXPECT_EQ(m.SelEnd, c.Position + 1);
        Reset();
    }
}

TEST_F(Memo, TypingDeletingAndSelecting) {
    struct Case {
        const char* Why;
        std::u16string Caption;
        std::vector<TStep> Steps;
        std::u16string Text;
        std::int32_t Position;
    };
    // Deleting over a break: Right puts the caret at 1, x 5, and Shift+Down lands after the c at
    // 5, so "b%.c" goes and "ad" stays. In the last case Backspace turns "abcd" into "abd" with
    // the caret at 2; Shift+Left then selects only the b, which x replaces. That fails if
    // Backspace leaves an old selection anchor behind. The typed character 1 is what Ctrl+A sends.
    // A single % at the end is no break, so Backspace takes just that character.
    const std::vector<Case> cases = {
        {"typing % and then . makes a break", u"", {T(u"ab%.cd")}, u"ab%.cd", 6},
        {"Enter inserts a break", u"abcd", {K(kRight), K(kRight), K(kEnter)}, u"ab%.cd", 4},
        {"Backspace removes a whole break", u"ab%.cd", {K(kDown), K(kBack)}, u"abcd", 2},
        {"Backspace removes a trailing %", u"ab%", {K(kEnd, ssCtrl), K(kBack)}, u"ab", 2},
        {"Backspace at the start does nothing", u"ab", {K(kBack)}, u"ab", 0},
        {"Delete removes a whole break", u"ab%.cd", {K(kEnd), K(kDelete)}, u"abcd", 2},
        {"Delete at the end changes nothing", u"ab", {K(kEnd, ssCtrl), K(kDelete)}, u"ab", 2},
        {"Delete before a trailing % changes nothing",
         u"ab%",
         {K(kEnd, ssCtrl), K(kLeft), K(kDelete)},
         u"ab%",
         2},
        {"typing replaces a selection made with Shift",
         u"abcd",
         {K(kRight), K(kEnd, ssShift), T(u"x")},
         u"ax",
         2},
        {"Backspace deletes a selection made backwards",
         u"abcd",
         {K(kEnd, ssCtrl), K(kLeft, ssShift), K(kLeft, ssShift), K(kBack)},
         u"ab",
         2},
        {"Delete deletes a selection over a break",
         u"ab%.cd",
         {K(kRight), K(kDown, ssShift), K(kDelete)},
         u"ad",
         1},
        {"Ctrl+A then typing replaces everything", u"ab%.cd", {T(u"\u0001x")}, u"x", 1},
        {"after Backspace a Shift move selects from the caret",
         u"abcd",
         {K(kEnd), K(kLeft), K(kBack), K(kLeft, ssShift), T(u"x")},
         u"axd",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TZelMemo& m = FocusedMemo({{"Caption", WideToCp1252(c.Caption)}});
        // Steps run in order on one memo, so each starts from the caret and selection that the one
        // before left.
        Run(m, c.Steps);
        EXPECT_EQ(m.Text, c.Text);
        EXPECT_EQ(m.CursorPosition, c.Position);
        Reset();
    }
}

TEST_F(Memo, KeysNeedFocusAndAWritableMemo) {
    TZelMemo& m = MakeMemo({{"Caption", "ab"}});
    // Without focus neither characters nor Enter reach the text.
    Type(m, u"x");
    Press(m, kEnter);
    EXPECT_EQ(m.Text, u"ab");
    FocusAtEnd(m);
    // Focus is kept here, so it is ReadOnly alone that stops typing and Backspace.
    m.ReadOnly = true;
    Type(m, u"x");
    Press(m, kBack);
    EXPECT_EQ(m.Text, u"ab");
}

TEST_F(Memo, CopyAndCutKeepTheBreaks) {
    // Copy and cut work only with both limits set, so they are given here although neither is
    // reached.
    TZelMemo& m = MakeMemo({{"MaxCharsCount", "50"}, {"MaxLinesCount", "5"}, {"Caption", "ab%.cd"}});
    m.SetFocused(true);
    TypeChar(m, kCtrlC);
    // Right after focusing, Ctrl+C takes the whole text, with the break as its two characters.
    EXPECT_EQ(clipboard_.Held, u"ab%.cd");
    Press(m, kEnd, ssCtrl);
    Press(m, kLeft, ssShift);
    TypeChar(m, kCtrlX);
    EXPECT_EQ(clipboard_.Held, u"d");
    // Shift+Left from the end at 6 selected only the d, so the cut leaves five characters and the
    // caret at 5.
    EXPECT_EQ(m.Text, u"ab%.c");
    EXPECT_EQ(m.CursorPosition, 5);

    // Both limits must be set for the clipboard keys.
    Reset();
    TZelMemo& unlimited = MakeMemo({{"Caption", "xy"}});
    unlimited.SetFocused(true);
    TypeChar(unlimited, kCtrlC);
    TypeChar(unlimited, kCtrlX);
    // The clipboard still holds the d cut above, which shows that neither key wrote to it.
    EXPECT_EQ(clipboard_.Held, u"d");
    EXPECT_EQ(unlimited.Text, u"xy");
}

TEST_F(Memo, PasteInsertsWhatTheLimitsLeaveRoomFor) {
    struct Case {
        const char* Why;
        testing::TPropWrites Props;
        std::u16string Clip;
        std::u16string Text;
        std::int32_t Position;
    };
    const testing::TPropWrites roomy = {{"MaxCharsCount", "50"}, {"MaxLinesCount", "5"}};
    // Later writes win, so a limit given in More replaces the one from roomy because it is
    // appended after it.
    auto with = [&](testing::TPropWrites More) {
        testing::TPropWrites all = roomy;
        all.insert(all.end(), More.begin(), More.end());
        return all;
    };
    // A pasted CR LF pair becomes one blank, where in a caption it shows as two. With room for 5
    // and "ab" present, 5 - 2 = 3 characters of "cdefg" are taken. The character limit cuts a
    // paste short, but the line limit refuses it whole: "ab" and "cdefg" make seven letters, which
    // need two lines of 20 pixels where one is allowed, so not even "cd" goes in.
    const std::vector<Case> cases = {
        {"line breaks and tabs become blanks, nothing is dropped", roomy, u"a\r\nb\tc", u"a b c", 5},
        {"cut to the room left", with({{"MaxCharsCount", "5"}, {"Caption", "ab"}}), u"cdefg", u"abcde", 5},
        {"a memo beyond its limit takes nothing", with({{"MaxCharsCount", "2"}, {"Caption", "abc"}}), u"x",
         u"abc", 3},
        {"breaks in the pasted text stay breaks", roomy, u"a%.b", u"a%.b", 4},
        {"characters the font lacks are dropped", roomy, u"a#b", u"ab", 2},
        {"a paste that would open too many lines is refused",
         with({{"Width", "20"}, {"MaxLinesCount", "1"}, {"Caption", "ab"}}), u"cdefg", u"ab", 2},
        {"without limits nothing is pasted", {{"Caption", "ab"}}, u"x", u"ab", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        clipboard_.SetText(c.Clip);
        TZelMemo& m = MakeMemo(c.Props);
        FocusAtEnd(m);
        TypeChar(m, kCtrlV);
        EXPECT_EQ(m.Text, c.Text);
        EXPECT_EQ(m.CursorPosition, c.Position);
        // Nothing may stay selected, or the next typed character would replace it.
        EXPECT_EQ(m.SelStart, m.SelEnd);
        Reset();
    }
}

TEST_F(Memo, APressPlacesTheCaretOnItsLine) {
    // "abcd" on line 0 and "efg" on line 1, 20 pixels wide, the text area at (10, 20).
    struct Case {
        std::int32_t X, Y;
        std::int32_t Position, Line;
    };
    // The caret goes to the nearer edge of the character under the press. The edges lie at 0, 5,
    // 10, 15 and 20, so x 2 gives position 0 and x 3 gives 1, while 12 goes back to 10 and 13 on
    // to 15. On the second line, which starts at 4, x 12 gives 4 + 2 = 6, and x 17, past its end
    // at 15, gives 7.
    const std::vector<Case> cases = {
        {2, 5, 0, 0},  {3, 5, 1, 0},   {12, 5, 2, 0},
        {13, 5, 3, 0}, {18, 5, 4, 0},  // the end of a soft-wrapped line belongs to the upper line
        {2, 12, 0, 0},                 // a line's lower edge still belongs to it
        {0, 14, 4, 1}, {12, 14, 6, 1}, {17, 14, 7, 1},
    };
    TZelMemo& m = MakeMemo({{"Width", "20"}, {"Height", "40"}, {"Caption", "abcdefg"}});
    for (const Case& c : cases) {
        m.MouseDown(nullptr, mbLeft, 0, 10 + c.X, 20 + c.Y);
        // Each press is released, so the next one is not taken for a drag.
        m.MouseUp(nullptr, mbLeft, 0, 10 + c.X, 20 + c.Y);
        EXPECT_EQ(m.CursorPosition, c.Position) << c.X << "," << c.Y;
        EXPECT_EQ(m.CursorLine, c.Line) << c.X << "," << c.Y;
        EXPECT_EQ(m.SelStart, c.Position + 1) << c.X << "," << c.Y;
        EXPECT_EQ(m.SelEnd, c.Position + 1) << c.X << "," << c.Y;
    }
    // Below the last line the caret stays.
    m.MouseDown(nullptr, mbLeft, 0, 15, 50);
    // The press lies 30 below the top of the memo: past the second line, which ends at 24, but
    // still inside the height of 40. The 7 is left from the last case.
    EXPECT_EQ(m.CursorPosition, 7);
    EXPECT_TRUE(m.Focused);
}

TEST_F(Memo, ShiftPressDragAndDoubleClickSelect) {
    TZelMemo& m = MakeMemo({{"Width", "20"}, {"Caption", "abcdefg"}});
    // Every press first resets the anchor to 1, so a Shift press selects from the start.
    m.MouseDown(nullptr, mbLeft, ssShift, 22, 25);
    // The press is 12 into the line, so the caret goes to 2 and the selection end to 3.
    EXPECT_EQ(m.SelStart, 1);
    EXPECT_EQ(m.SelEnd, 3);
    m.MouseUp(nullptr, mbLeft, 0, 22, 25);

    // A press at x 5 sets the caret to 1 and the anchor to 2. The move reaches x 12 on the second
    // line, position 6, so the end becomes 7.
    m.MouseDown(nullptr, mbLeft, 0, 15, 25);
    m.MouseMove(nullptr, ssLeft, 22, 34);
    EXPECT_EQ(m.CursorPosition, 6);
    EXPECT_EQ(m.SelStart, 2);
    EXPECT_EQ(m.SelEnd, 7);
    m.MouseUp(nullptr, mbLeft, 0, 22, 34);

    m.MouseDown(nullptr, mbLeft, ssDouble, 15, 25);
    // A double click selects all seven characters, from 1 to one past the last, and puts the caret
    // at the end.
    EXPECT_EQ(m.SelStart, 1);
    EXPECT_EQ(m.SelEnd, 8);
    EXPECT_EQ(m.CursorPosition, 7);
    // Until the button is released, a move after a double click must not shrink the selection as a
    // drag would.
    m.MouseMove(nullptr, ssLeft, 12, 25);
    EXPECT_EQ(m.SelEnd, 8);
    m.MouseUp(nullptr, mbLeft, 0, 12, 25);
    EXPECT_FALSE(m.DoubleClicked);
}

TEST_F(Memo, SelectedCharactersGetTheirBackgroundAndTheCaretFollows) {
    Graphic().Pictures["Caret"] = {4, 12};
    // Moving the form off 0 makes its own offset show in the drawn places, so that screen and
    // surface coordinates can be told apart.
    form_->SetLeft(100);
    TZelMemo& m = FocusedMemo({{"Caption", "ab%.cd"},
                               {"Color", "1"},
                               {"SelectColor", "2"},
                               {"SelectBackColor", "3"},
                               {"Alpha", "200"},
                               {"TextShiftLeft", "2"},
                               {"TextShiftTop", "3"},
                               {"CursorPicture", "Caret"}});
    // Positions 2 to 4 selected: "b" and the break.
    Press(m, kRight);
    // The caret stands at 1 here; the first step takes the b and the second the whole break, which
    // ends the selection before the c.
    Press(m, kRight, ssShift);
    Press(m, kRight, ssShift);
    m.BlinkCursor();
    // Drops what was recorded so far, so that only the next Draw is compared.
    Graphic().TakeCalls();
    Graphic().Runs.clear();
    m.Draw("");
    std::vector<std::uint32_t> colors;
    std::vector<TPoint> places;
    for (const testing::TGlyphRun& run : Graphic().Runs) {
        colors.push_back(run.Color);
        places.push_back(run.Points[0]);
    }
    EXPECT_EQ(colors, (std::vector<std::uint32_t>{1, 2, 1, 1}));
    EXPECT_EQ(places, (std::vector<TPoint>{{112, 23}, {117, 23}, {112, 35}, {117, 35}}));
    EXPECT_EQ(TakeDrawnTexts(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    std::vector<std::string> calls = Graphic().TakeCalls();
    // The rectangle covers the b alone, 5 wide and one line high. The selected break has no width
    // and gets none.
    EXPECT_EQ(calls[1], "FillRect 117,23,122,35 on '' color 3 alpha 200");
    // The caret at the start of "cd": x 0 of line 1, 2 to the left.
    EXPECT_EQ(calls.back(), "Draw Caret 110,35 on '' alpha 255");
    // Onto a form's own surface the caret stands at the widget's place on the form.
    m.Draw("S");
    // The form's left of 100 is left out here: 10 + 2 - 2 = 10.
    EXPECT_EQ(Graphic().TakeCalls().back(), "Draw Caret 10,35 on 'S' alpha 255");

    // A colour equal to the selection colour marks nothing by itself.
    Press(m, kHome);
    // Home has dropped the selection, so now all the text has the selection colour with nothing
    // selected.
    m.Color = 2;
    m.Draw("");
    for (const std::string& call : Graphic().TakeCalls())
        EXPECT_EQ(call.find("FillRect"), std::string::npos) << call;
}

TEST_F(Memo, WithoutAFontTheMemoKeepsNoLinesAndRefusesTyping) {
    Graphic().Pictures["Caret"] = {4, 12};
    TZelMemo& m = MakeMemo(
        {{"FontName", "Missing"}, {"Caption", "ab"}, {"CursorPicture", "Caret"}, {"Picture", "back"}});
    FocusAtEnd(m);
    // Without a font no character has a width, so the typed one is refused like one the font
    // lacks.
    Type(m, u"c");
    EXPECT_EQ(m.Text, u"ab");
    EXPECT_TRUE(m.Lines.empty());
    m.BlinkCursor();
    Graphic().TakeCalls();
    m.Draw("");
    // The picture and the caret are drawn all the same; the caret stands at the start of the text
    // area, 2 to the left.
    EXPECT_EQ(Graphic().TakeCalls(), (std::vector<std::string>{"Draw back 10,20 on '' alpha 255",
                                                               "Draw Caret 8,20 on '' alpha 255"}));
}

TEST_F(Memo, TheFormBlinksTheCaretsOfEditsAndMemos) {
    TZelMemo& m = MakeMemo({{"CursorPicture", "Caret"}});
    TZelEdit& e = Make<TZelEdit>("E", "TZelEdit", {{"CursorPicture", "Caret"}, {"Top", "60"}});
    host_.Link();
    // The fields are set directly, so both widgets count as focused at the same time.
    m.Focused = e.Focused = true;
    struct Case {
        std::uint32_t Tick;
        bool Pressed;
        const char* Shown;
    };
    // Shown in the even half-seconds of the tick count and while pressed.
    const std::vector<Case> cases = {{1000000, false, "Caret"},
                                     {1000499, false, "Caret"},
                                     {1000500, false, ""},
                                     {1000999, true, "Caret"},
                                     {1001000, false, "Caret"}};
    // 1000499 / 500 is 2000, an even half-second, so the caret shows; 1000500 / 500 is 2001, so it
    // is hidden. At 1000999 the number is still 2001, but the press keeps the caret visible.
    for (const Case& c : cases) {
        host_.Tick = c.Tick;
        m.MouseDownInside = e.MouseDownInside = c.Pressed;
        form_->UpdateChildren(c.Tick);
        EXPECT_EQ(m.ShownCursor, c.Shown) << c.Tick;
        EXPECT_EQ(e.ShownCursor, c.Shown) << c.Tick;
    }
    // No change, no mark; an unfocused widget keeps its caret state.
    m.SetInvalidated(false);
    // The tick is the same as in the last case, so the caret does not change and the memo must not
    // ask to be redrawn.
    form_->UpdateChildren(host_.Tick);
    EXPECT_FALSE(m.Invalidated);
    m.Focused = false;
    // An odd half-second would hide the caret of a focused memo, so a caret that stays shows that
    // the widget was passed over.
    host_.Tick = 1000500;
    form_->UpdateChildren(host_.Tick);
    EXPECT_EQ(m.ShownCursor, "Caret");
}

TEST_F(Memo, ListsRealignAndAssign) {
    TZelMemo& m = MakeMemo({{"Picture", "back"}, {"CursorPicture", "Caret"}, {"FontName", "Late"}});
    EXPECT_EQ(m.GetPicturesList(), "back\r\nCaret");
    EXPECT_EQ(m.GetFontsList(), "Late");
    // The font is added only after the memo has asked for it by name. Its sheet joins the picture
    // list once Realign has looked the name up again; until then only the fonts list mentions it.
    testing::AddTestFont(host_.Fonts, "Late");
    m.Realign();
    EXPECT_EQ(m.GetPicturesList(), "back\r\nCaret\r\nLate_Sheet");

    TZelMemo& source = Make<TZelMemo>(
        "S", "TZelMemo", {{"Caption", "ab%.cd"}, {"MaxLinesCount", "4"}, {"SelectBackColor", "9"}});
    // The copy starts without a usable font, so its lines can match only if Assign brings the font
    // over as well as the text.
    TZelMemo& copy = Make<TZelMemo>("C", "TZelMemo", {{"FontName", "Missing"}});
    copy.Assign(&source);
    EXPECT_EQ(copy.Text, u"ab%.cd");
    EXPECT_EQ(copy.Lines, source.Lines);
    EXPECT_EQ(copy.Font, source.Font);
    EXPECT_EQ(copy.MaxLinesCount, 4);
    // Assign leaves the selection background out: the source has 9, the copy keeps 0.
    EXPECT_EQ(copy.SelectBackColor, 0);
}

TEST_F(Memo, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    auto& m = *host_.Add<TZelMemo>("M", "TZelMemo");
    // The rows shared by interface objects come first and the memo's own follow, each with the
    // property name and the value written to it.
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("M");
    rows.insert(rows.end(), {
                                {"Focused", "true", "True"},
                                {"TabOrder", "2", ""},
                                {"CursorPosition", "3", ""},
                                {"CursorPicture", "caret", ""},
                                {"FontName", testing::kTestFontName, ""},
                                // Read back without its breaks.
                                {"Caption", "a%.b", "ab"},
                                {"Alpha", "128", ""},
                                {"Color", "-1", ""},
                                {"SelectColor", "5", ""},
                                {"SelectBackColor", "6", ""},
                                {"TextShiftLeft", "7", ""},
                                {"TextShiftTop", "8", ""},
                                {"MaxCharsCount", "9", ""},
                                {"MaxLinesCount", "10", ""},
                                {"ReadOnly", "TRUE", "True"},
                            });
    testing::ExpectPublishedTable(m, rows);
    // Reading Caption drops the break, so the stored text is checked by itself.
    EXPECT_EQ(m.Text, u"a%.b");
}

}  // namespace
}  // namespace zel
