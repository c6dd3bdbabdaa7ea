/*
 * Drives a single-line edit with published property writes, keys, typed characters, mouse events
 * and a stand-alone clipboard object, then reads back its caption, caret and selection or the
 * recorded draw calls. Caret positions count from 1 and name the character after the caret, so a
 * text of n characters ends at n + 1. SelStart is the end of a selection that stays put and SelEnd
 * the one that moves, so SelStart may be the larger; equal values mean that nothing is selected.
 * Keys and characters need a focused edit, which is why the input tests set the focus first. Tests
 * that loop over several edits reset the fixture after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/TextInputFixture.h"
#include "ui/ZelEdit.h"

namespace zel {
namespace {

// Widths of the test font: blank 4, "i" 3, "m" 9, digits 6, other lower-case letters 5, "*" 6.
// Edits stand at (10, 20) on the form.
class Edit : public testing::TextInputFixture {};

TEST_F(Edit, TypingPassesTheFontTheFiltersAndTheLimits) {
    struct Case {
        const char* Why;
        // The writes are applied in the order listed, and some cases depend on it: with InputMode
        // first the caption is filtered as it is set, with Caption first the mode has to filter a
        // text that is already there.
        testing::TPropWrites Props;
        std::u16string Typed;
        std::u16string Expected;
    };
    // The width cases follow from the test font. With MaxWidth 15, "aa" is 10 and fits, while
    // "aaa" is exactly 15 and is refused because the width must stay below the limit. An offset of
    // 2 makes that 2 + 15 = 17 against MaxWidth 17. With the mask, one "*" is 6 and two are 12,
    // the limit itself, although "iii" unmasked would be only 9.
    const std::vector<Case> cases = {
        {"numbers only refuses a letter", {{"InputMode", "imNumbersOnly"}}, u"a", u""},
        {"numbers only takes a digit", {{"InputMode", "imNumbersOnly"}}, u"7", u"7"},
        {"a caption goes through the filter",
         {{"InputMode", "imNumbersOnly"}, {"Caption", "12ab3"}},
         u"",
         u"123"},
        {"the mode filters the text it finds",
         {{"Caption", "a1b2"}, {"InputMode", "imNumbersOnly"}},
         u"",
         u"12"},
        {"forbidden characters are refused", {{"ForbiddenChars", "xy"}}, u"axyb", u"ab"},
        {"forbidden characters leave a caption", {{"Caption", "abcb"}, {"ForbiddenChars", "b"}}, u"", u"ac"},
        {"a character the font lacks is refused", {}, u"a#b", u"ab"},
        {"MaxLength 0 accepts nothing", {{"MaxLength", "0"}}, u"ab", u""},
        {"MaxLength stops typing", {{"MaxLength", "2"}}, u"abc", u"ab"},
        {"a caption is not limited, typing then stops",
         {{"MaxLength", "2"}, {"Caption", "abcd"}},
         u"e",
         u"abcd"},
        {"the width must stay below MaxWidth", {{"MaxWidth", "15"}}, u"aaaa", u"aa"},
        {"the text offset counts against the width",
         {{"MaxWidth", "17"}, {"TextShiftLeft", "2"}},
         u"aaaa",
         u"aa"},
        {"a password edit measures its mask", {{"MaxWidth", "12"}, {"PasswordChar", "*"}}, u"iii", u"i"},
        {"a read-only edit takes nothing", {{"ReadOnly", "True"}}, u"a", u""},
        {"control characters are not typed", {}, u"a\u0007\u001fb", u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TZelEdit& e = MakeEdit(c.Props);
        // The caret has to stand behind the caption before typing, or the case with both a caption
        // and typed text would not test appending.
        FocusAtEnd(e);
        Type(e, c.Typed);
        EXPECT_EQ(e.GetCaption(), c.Expected);
        // The caret must follow the filtered text, not the typed one: "axyb" leaves "ab" and
        // position 3, so a refused character may not move it.
        EXPECT_EQ(e.CursorPos, static_cast<std::int32_t>(c.Expected.size()) + 1);
        // The reference e belongs to this round only; the next round builds its own edit after the
        // reset.
        Reset();
    }
}

TEST_F(Edit, KeysMoveTheCaretDeleteAndSelect) {
    // A step is a key (with its shift state) or, with Key 0, typed characters.
    struct Step {
        std::uint16_t Key;
        TShiftState Shift;
        std::u16string Typed;
    };
    struct Case {
        const char* Why;
        std::vector<Step> Steps;
        std::u16string Text;
        // SelStart holds the anchor and SelEnd the moving end, so a backward selection has
        // SelStart above SelEnd. Shift+Home from the end of "abc" gives 4 and 1.
        std::int32_t CursorPos, SelStart, SelEnd;
    };
    // These steps are plain values that the cases copy, so one definition can appear several times
    // in a sequence.
    const Step home{kHome, 0, {}}, end{kEnd, 0, {}}, left{kLeft, 0, {}}, right{kRight, 0, {}};
    const Step shiftHome{kHome, ssShift, {}}, shiftEnd{kEnd, ssShift, {}}, shiftLeft{kLeft, ssShift, {}},
        shiftRight{kRight, ssShift, {}}, back{kBack, 0, {}}, del{kDelete, 0, {}};
    // Key 0 marks a step as text, which is why the loop below tests Key before it decides between
    // a key press and typing. Ctrl+A also comes this way, as the character U+0001.
    auto typed = [](std::u16string Text) { return Step{0, 0, std::move(Text)}; };
    // Two Shift+Left from position 4 in "abc" reach 2 and a Shift+Right returns to 3 while the
    // anchor stays at 4. For Backspace, two Left in "abcd" go from 5 to 3, "b" is removed and the
    // caret lands on 2; the anchor must come along, or the following Shift+Left would select from
    // the old position instead of 2 to 1.
    const std::vector<Case> cases = {
        {"Shift+Home selects back to the start", {typed(u"abc"), shiftHome}, u"abc", 1, 4, 1},
        {"typing replaces that selection", {typed(u"abc"), shiftHome, typed(u"x")}, u"x", 2, 2, 2},
        {"Home collapses", {typed(u"abc"), shiftHome, home}, u"abc", 1, 1, 1},
        {"Shift+End selects to the end", {typed(u"abc"), home, shiftEnd}, u"abc", 4, 1, 4},
        {"End collapses at the end", {typed(u"abc"), home, end}, u"abc", 4, 4, 4},
        {"Left stops before the first character", {typed(u"ab"), home, left}, u"ab", 1, 1, 1},
        {"Right stops at the end", {typed(u"ab"), right}, u"ab", 3, 3, 3},
        {"Shift+Left and Shift+Right move the moving end",
         {typed(u"abc"), shiftLeft, shiftLeft, shiftRight},
         u"abc",
         3,
         4,
         3},
        {"Backspace deletes before the caret", {typed(u"abcd"), left, left, back}, u"acd", 2, 2, 2},
        {"after Backspace a Shift move selects from the caret",
         {typed(u"abcd"), left, left, back, shiftLeft},
         u"acd",
         1,
         2,
         1},
        {"Backspace at the start deletes nothing", {typed(u"ab"), home, back}, u"ab", 1, 1, 1},
        {"Backspace deletes the selection only",
         {typed(u"abcd"), shiftLeft, shiftLeft, back},
         u"ab",
         3,
         3,
         3},
        {"Delete deletes at the caret", {typed(u"abc"), home, del}, u"bc", 1, 1, 1},
        {"Delete at the end changes nothing", {typed(u"abc"), del}, u"abc", 4, 4, 4},
        {"Delete deletes the selection only", {typed(u"abc"), home, shiftRight, del}, u"bc", 1, 1, 1},
        {"Ctrl+A selects everything", {typed(u"abc"), home, typed(u"\u0001")}, u"abc", 4, 1, 4},
        {"typing inserts at the caret", {typed(u"ad"), left, typed(u"bc")}, u"abcd", 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TZelEdit& e = MakeEdit();
        FocusAtEnd(e);
        for (const Step& step : c.Steps) {
            if (step.Key)
                Press(e, step.Key, step.Shift);
            else
                Type(e, step.Typed);
        }
        // Text, caret and both selection ends are compared together, because an edit can end with
        // the right text and still keep an old anchor that spoils the next Shift move.
        EXPECT_EQ(e.GetCaption(), c.Text);
        EXPECT_EQ(e.CursorPos, c.CursorPos);
        EXPECT_EQ(e.SelStart, c.SelStart);
        EXPECT_EQ(e.SelEnd, c.SelEnd);
        Reset();
    }
}

TEST_F(Edit, KeysNeedFocusAndAWritableEdit) {
    TZelEdit& e = MakeEdit({{"Caption", "abc"}});
    // This round has a writable edit without focus. The second one has the focus but is read-only,
    // so each condition is shown to block deletion and typing by itself.
    Press(e, kBack);
    Type(e, u"x");
    EXPECT_EQ(e.GetCaption(), u"abc");
    e.SetFocused(true);
    e.ReadOnly = true;
    Press(e, kBack);
    Type(e, u"x");
    EXPECT_EQ(e.GetCaption(), u"abc");
}

TEST_F(Edit, CopyAndCutTakeTheSelectionInEitherDirection) {
    TZelEdit& e = MakeEdit({{"Caption", "hello"}});
    FocusAtEnd(e);
    // From position 6 three steps back give the anchor 6 and the moving end 3, which covers "llo".
    // The copy has to put the ends in order before it takes the text.
    for (int i = 0; i < 3; ++i) Press(e, kLeft, ssShift);
    TypeChar(e, kCtrlC);
    EXPECT_EQ(clipboard_.Held, u"llo");
    Press(e, kHome);
    // The same selection forwards: from 1 to 3, covering "he". The cut then leaves the caret at 1,
    // where the removed text began.
    Press(e, kRight, ssShift);
    Press(e, kRight, ssShift);
    TypeChar(e, kCtrlX);
    EXPECT_EQ(clipboard_.Held, u"he");
    EXPECT_EQ(e.GetCaption(), u"llo");
    EXPECT_EQ(e.CursorPos, 1);
    // Without a selection a copy leaves the clipboard as it was.
    TypeChar(e, kCtrlC);
    EXPECT_EQ(clipboard_.Held, u"he");
}

TEST_F(Edit, APasswordNeverReachesTheClipboard) {
    // A known text is put on the clipboard first, so that an unwanted copy shows as a replaced
    // "keep" and not merely as an empty clipboard.
    clipboard_.SetText(u"keep");
    TZelEdit& e = MakeEdit({{"Caption", "abc"}, {"PasswordChar", "*"}});
    e.SetFocused(true);
    TypeChar(e, kCtrlC);
    TypeChar(e, kCtrlX);
    EXPECT_EQ(clipboard_.Held, u"keep");
    EXPECT_EQ(e.GetCaption(), u"abc");
    // The log is searched too, since a refused copy must not reveal the caption in a message
    // either.
    for (const std::string& line : log_.Lines()) EXPECT_EQ(line.find("abc"), std::string::npos) << line;
}

TEST_F(Edit, CopyAndCutNeedBothLimits) {
    clipboard_.SetText(u"keep");
    // One limit is 0 while the other keeps its default, so either zero alone must be enough to
    // block both commands. For the cut this includes leaving the caption whole.
    for (const auto& limit :
         {testing::TPropWrites{{"MaxLength", "0"}}, testing::TPropWrites{{"MaxWidth", "0"}}}) {
        TZelEdit& e = MakeEdit(limit);
        // The caption is set from code because a limit of 0 would refuse typed characters; setting
        // it directly is not limited.
        e.SetCaption(u"abc");
        e.SetFocused(true);
        TypeChar(e, kCtrlC);
        TypeChar(e, kCtrlX);
        // The name of the property under test is added to the message, as both rounds use the same
        // expectations.
        EXPECT_EQ(clipboard_.Held, u"keep") << limit[0].first;
        EXPECT_EQ(e.GetCaption(), u"abc") << limit[0].first;
        Reset();
    }
}

TEST_F(Edit, PasteInsertsWhatFitsAtTheCaret) {
    struct Case {
        const char* Why;
        testing::TPropWrites Props;
        std::u16string Clip;
        // Counts of Left and Shift+Left presses made from the end of the caption before the paste:
        // the first moves the caret into the text, the second selects backwards.
        int Lefts, ShiftLefts;
        std::u16string Text;
        std::int32_t CursorPos;
    };
    // A carriage return and line feed together give one blank, so "a\r\nb\tc" becomes five
    // characters and the caret stands at 6. With MaxLength 5 and "ab" there is room for three, so
    // "cdefg" is cut to "cde". With MaxWidth 8 and "a" only 3 are left, less than one "m" of 9, so
    // nothing goes in. Characters refused by the filter are dropped singly: "2a3#" still delivers
    // "23".
    const std::vector<Case> cases = {
        {"line breaks and tabs become blanks", {}, u"a\r\nb\tc", 0, 0, u"a b c", 6},
        {"the last character is kept", {{"MaxLength", "5"}, {"Caption", "ab"}}, u"cd", 0, 0, u"abcd", 5},
        {"cut to the room left", {{"MaxLength", "5"}, {"Caption", "ab"}}, u"cdefg", 0, 0, u"abcde", 6},
        {"a full edit takes nothing", {{"MaxLength", "3"}, {"Caption", "abc"}}, u"xyz", 0, 0, u"abc", 4},
        {"an edit beyond its limit takes nothing",
         {{"MaxLength", "2"}, {"Caption", "abc"}},
         u"x",
         0,
         0,
         u"abc",
         4},
        {"MaxLength 0 takes nothing", {{"MaxLength", "0"}}, u"x", 0, 0, u"", 1},
        // 32 - width of "a" leaves 27: six more "a" are 30, five are 25.
        {"shortened to the width left",
         {{"MaxWidth", "32"}, {"Caption", "a"}},
         u"aaaaaaa",
         0,
         0,
         u"aaaaaa",
         7},
        {"nothing pasted when no prefix fits", {{"MaxWidth", "8"}, {"Caption", "a"}}, u"mm", 0, 0, u"a", 2},
        {"filtered as typing is",
         {{"InputMode", "imNumbersOnly"}, {"Caption", "1"}},
         u"2a3#",
         0,
         0,
         u"123",
         4},
        {"inserted at the caret", {{"Caption", "ad"}}, u"bc", 1, 0, u"abcd", 4},
        {"replaces the selection", {{"Caption", "abzz"}}, u"c", 0, 2, u"abc", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        clipboard_.SetText(c.Clip);
        TZelEdit& e = MakeEdit(c.Props);
        FocusAtEnd(e);
        for (int i = 0; i < c.Lefts; ++i) Press(e, kLeft);
        // Shift+Left twice in "abzz" selects "zz", which the paste must remove before it inserts
        // "c" at position 3; the caret then ends at 4.
        for (int i = 0; i < c.ShiftLefts; ++i) Press(e, kLeft, ssShift);
        TypeChar(e, kCtrlV);
        EXPECT_EQ(e.GetCaption(), c.Text);
        EXPECT_EQ(e.CursorPos, c.CursorPos);
        // Whether or not anything was inserted, no selection may remain, since the next typed
        // character would replace it.
        EXPECT_EQ(e.SelStart, e.SelEnd);
        Reset();
    }
}

TEST_F(Edit, ABusyClipboardCopiesAndPastesNothing) {
    clipboard_.SetText(u"xy");
    clipboard_.Busy = true;
    TZelEdit& e = MakeEdit({{"Caption", "ab"}});
    e.SetFocused(true);
    TypeChar(e, kCtrlC);
    // End drops any selection, so a paste could only add to the text and a wrongly accepted one
    // would show up in the caption.
    Press(e, kEnd);
    TypeChar(e, kCtrlV);
    EXPECT_EQ(e.GetCaption(), u"ab");
    clipboard_.Busy = false;
    // The old text proves that the copy did not write, just as the unchanged caption proves that
    // the paste did not read.
    EXPECT_EQ(clipboard_.Held, u"xy");
}

TEST_F(Edit, APressPlacesTheCaretBeforeThePressedCharacter) {
    // "ab m" from x = 12: a [12, 17), b [17, 22), blank [22, 26), m [26, 35).
    struct Case {
        std::int32_t X;
        std::int32_t CursorPos;
    };
    // The pairs sit on the edges of the characters. 16 is the last pixel of "a" and 17 the first
    // of "b"; 35 is the first pixel after "m" and gives the end position 5, as does anything
    // further right. 11 lies in the offset before the text and gives 1.
    const std::vector<Case> cases = {{11, 1}, {12, 1}, {16, 1}, {17, 2}, {34, 4}, {35, 5}, {90, 5}};
    TZelEdit& e = MakeEdit({{"Caption", "ab m"}, {"TextShiftLeft", "2"}});
    for (const Case& c : cases) {
        e.MouseDown(nullptr, mbLeft, 0, c.X, 25);
        EXPECT_EQ(e.CursorPos, c.CursorPos) << c.X;
        EXPECT_EQ(e.SelStart, c.CursorPos) << c.X;
        EXPECT_EQ(e.SelEnd, c.CursorPos) << c.X;
        // The release ends the press, so that the next case starts as a new click and not within a
        // drag.
        e.MouseUp(nullptr, mbLeft, 0, c.X, 25);
    }
    // No focus was set by the test, so the presses themselves must have brought it.
    EXPECT_TRUE(e.Focused);
}

TEST_F(Edit, ShiftPressDragAndDoubleClickSelect) {
    // Without an offset the characters cover a [10, 15), b [15, 20), blank [20, 24) and m [24,
    // 33). The presses at 27, 21 and 16 therefore mean positions 4, 3 and 2.
    TZelEdit& e = MakeEdit({{"Caption", "ab m"}});
    // Every press first resets the anchor to 1, so a Shift press selects from the start.
    e.MouseDown(nullptr, mbLeft, 0, 27, 25);
    e.MouseUp(nullptr, mbLeft, 0, 27, 25);
    e.MouseDown(nullptr, mbLeft, ssShift, 21, 25);
    EXPECT_EQ(e.SelStart, 1);
    EXPECT_EQ(e.SelEnd, 3);
    e.MouseUp(nullptr, mbLeft, 0, 21, 25);

    e.MouseDown(nullptr, mbLeft, 0, 16, 25);
    // The drag moves only the caret and SelEnd: 30 lies in "m", so they go to 4 while the anchor
    // stays at 2.
    e.MouseMove(nullptr, ssLeft, 30, 25);
    EXPECT_EQ(e.CursorPos, 4);
    EXPECT_EQ(e.SelStart, 2);
    EXPECT_EQ(e.SelEnd, 4);
    // The shift state no longer holds the left button, so this move must not count as a drag, even
    // though the release has not arrived yet.
    e.MouseMove(nullptr, 0, 12, 25);
    EXPECT_EQ(e.CursorPos, 4);
    e.MouseUp(nullptr, mbLeft, 0, 30, 25);

    e.MouseDown(nullptr, mbLeft, ssDouble, 16, 25);
    EXPECT_EQ(e.SelStart, 1);
    EXPECT_EQ(e.SelEnd, 5);
    // While the double click is held, small mouse moves must not shrink the full selection; the
    // release clears the flag so that later drags work again.
    e.MouseMove(nullptr, ssLeft, 12, 25);
    EXPECT_EQ(e.SelEnd, 5);
    e.MouseUp(nullptr, mbLeft, 0, 12, 25);
    EXPECT_FALSE(e.DoubleClicked);

    // A press outside only resets the selection ends.
    e.MouseDown(nullptr, mbLeft, 0, 500, 500);
    // The caret keeps the 5 from the double click, while both selection ends go to 1. After a
    // press outside the caret and the ends therefore need not agree.
    EXPECT_EQ(e.CursorPos, 5);
    EXPECT_EQ(e.SelStart, 1);
    EXPECT_EQ(e.SelEnd, 1);
}

TEST_F(Edit, TabFocusSelectsEverythingAClickDoesNot) {
    // Both edits are created while the host counts as loading and are linked afterwards, so the
    // tab order is known in full before the first key arrives.
    host_.Loading = "osReadingState";
    TZelEdit& one = Make<TZelEdit>("E1", "TZelEdit", {{"Caption", "one"}, {"TabOrder", "0"}});
    TZelEdit& two = Make<TZelEdit>("E2", "TZelEdit", {{"Caption", "two"}, {"TabOrder", "1"}, {"Top", "60"}});
    host_.Loading.clear();
    host_.Link();
    std::uint16_t tab = kTab;
    form_->KeyDown(nullptr, tab, 0);
    ASSERT_TRUE(two.Focused);
    EXPECT_EQ(two.SelStart, 1);
    EXPECT_EQ(two.SelEnd, 4);
    EXPECT_EQ(two.CursorPos, 4);
    // With two edits the second Tab wraps round to the first one. The edit that loses the focus
    // gets 0 for both ends, a value that no caret position has.
    form_->KeyDown(nullptr, tab, 0);
    ASSERT_TRUE(one.Focused);
    EXPECT_EQ(one.SelEnd, 4);
    EXPECT_EQ(two.SelStart, 0);
    EXPECT_EQ(two.SelEnd, 0);

    // The click goes through the form, which has to take the focus from one edit and give it to
    // the other. 16 lies in the "w" at [15, 20), so the caret goes to 2 and nothing is selected.
    form_->MouseDown(nullptr, mbLeft, 0, 16, 65);
    ASSERT_TRUE(two.Focused);
    EXPECT_FALSE(one.Focused);
    EXPECT_EQ(one.SelStart, one.SelEnd);
    EXPECT_EQ(two.CursorPos, 2);
    EXPECT_EQ(two.SelStart, 2);
    EXPECT_EQ(two.SelEnd, 2);
}

TEST_F(Edit, ThePasswordMaskIsDrawnInOneRunWithoutSelection) {
    TZelEdit& e =
        MakeEdit({{"Caption", "abc"}, {"PasswordChar", "*"}, {"TextShiftLeft", "2"}, {"TextShiftTop", "3"}});
    e.SetFocused(true);
    Graphic().TakeCalls();
    e.Draw("");
    EXPECT_EQ(TakeDrawnTexts(), std::vector<std::u16string>{u"***"});
    // Three masks in one glyph call and no FillRect: no selection background is drawn, which would
    // tell how much of the password is marked.
    EXPECT_EQ(Graphic().TakeCalls(), std::vector<std::string>{"Glyphs ZelUnicode_Sheet x3 on ''"});
}

TEST_F(Edit, SelectedCharactersGetTheirBackgroundAndColour) {
    TZelEdit& e = MakeEdit({{"Caption", "abc"},
                            {"Color", "1"},
                            {"SelectColor", "2"},
                            {"SelectBackColor", "3"},
                            {"Alpha", "200"},
                            {"Picture", "back"}});
    FocusAtEnd(e);
    // Home, Right and Shift+Right select just the "b", from 2 to 3, with an unselected character
    // on either side.
    Press(e, kHome);
    Press(e, kRight);
    Press(e, kRight, ssShift);
    // Calls recorded during set-up and key handling are dropped, so that the lists below hold this
    // one Draw alone.
    Graphic().TakeCalls();
    Graphic().Runs.clear();
    e.Draw("T");
    // The background covers "b" from x = 10 + 5 to 20 and one line of 12 pixels. It must come
    // before the glyph of "b", or it would cover it. Alpha 200 applies to this rectangle and not
    // to the picture, which stays at 255.
    const std::vector<std::string> calls = {
        "Draw back 10,20 on 'T' alpha 255",
        "Glyphs ZelUnicode_Sheet x1 on 'T'",
        "FillRect 15,20,20,32 on 'T' color 3 alpha 200",
        "Glyphs ZelUnicode_Sheet x1 on 'T'",
        "Glyphs ZelUnicode_Sheet x1 on 'T'",
    };
    // The middle run alone uses SelectColor.
    const std::vector<std::uint32_t> colors = {1, 2, 1};
    std::vector<std::uint32_t> drawnColors;
    for (const testing::TGlyphRun& run : Graphic().Runs) drawnColors.push_back(run.Color);
    EXPECT_EQ(drawnColors, colors);
    EXPECT_EQ(Graphic().Runs[1].Points[0], (TPoint{15, 20}));
    EXPECT_EQ(TakeDrawnTexts(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(Graphic().TakeCalls(), calls);
}

TEST_F(Edit, TheCaretIsCentredBeforeItsCharacter) {
    Graphic().Pictures["Caret"] = {4, 12};
    TZelEdit& e = MakeEdit({{"Caption", "abc"}, {"CursorPicture", "Caret"}, {"CursorShiftTop", "5"}});
    FocusAtEnd(e);
    Press(e, kHome);
    Press(e, kRight);
    // Brings the caret into its visible phase, as it is drawn only during one half of the
    // blinking.
    e.BlinkCursor();
    Graphic().TakeCalls();
    e.Draw("");
    // Width of "a" 5, minus half the caret's width 2, minus 1.
    EXPECT_EQ(Graphic().TakeCalls().back(), "Draw Caret 12,25 on '' alpha 255");
    // Without the focus the caret disappears at once, even in its visible phase.
    e.SetFocused(false);
    e.Draw("");
    for (const std::string& call : Graphic().TakeCalls())
        EXPECT_EQ(call.find("Caret"), std::string::npos) << call;
}

TEST_F(Edit, WithoutAFontOnlyThePictureAndTheCaretAreDrawn) {
    Graphic().Pictures["Caret"] = {4, 12};
    TZelEdit& e = MakeEdit(
        {{"FontName", "Missing"}, {"Caption", "ab"}, {"CursorPicture", "Caret"}, {"Picture", "back"}});
    // Without a font characters have no width, so the caret at the end of "ab" is still placed
    // from x = 10: minus 2 for half its width and minus 1 gives 7. A typed "c" is refused because
    // no font holds it.
    FocusAtEnd(e);
    Type(e, u"c");
    EXPECT_EQ(e.GetCaption(), u"ab");
    e.BlinkCursor();
    Graphic().TakeCalls();
    e.Draw("");
    EXPECT_EQ(Graphic().TakeCalls(), (std::vector<std::string>{"Draw back 10,20 on '' alpha 255",
                                                               "Draw Caret 7,20 on '' alpha 255"}));
}

TEST_F(Edit, ListsRealignAndAssign) {
    TZelEdit& e = MakeEdit({{"Picture", "back"}, {"CursorPicture", "Caret"}, {"FontName", "Late"}});
    EXPECT_EQ(e.GetPicturesList(), "back\r\nCaret");
    EXPECT_EQ(e.GetFontsList(), "Late");
    // The font becomes known only after the edit asked for it by name. Realign looks it up again,
    // and from then on its sheet belongs to the pictures the edit needs.
    testing::AddTestFont(host_.Fonts, "Late");
    e.Realign();
    EXPECT_EQ(e.GetPicturesList(), "back\r\nCaret\r\nLate_Sheet");

    TZelEdit& source = Make<TZelEdit>("S", "TZelEdit",
                                      {{"Caption", "abc"},
                                       {"PasswordChar", "*"},
                                       {"InputMode", "imNumbersOnly"},
                                       {"ForbiddenChars", "#"},
                                       {"SelectBackColor", "9"},
                                       {"CursorShiftTop", "4"},
                                       {"Color", "5"},
                                       {"MaxLength", "7"},
                                       {"ReadOnly", "True"}});
    // The numbers-only mode has already filtered "abc" away, so digits are set to give the copy a
    // caption to take over.
    source.SetCaption(u"42");
    TZelEdit& copy = Make<TZelEdit>("C", "TZelEdit", {{"FontName", "Missing"}});
    // Only part of the state is copied. Caption, font, colour, MaxLength and ReadOnly come over,
    // with the caret behind "42"; mask, input mode, forbidden characters, selection background and
    // caret shift keep their defaults. The missing font of the copy makes sure that the equal
    // fonts come from Assign.
    copy.Assign(&source);
    EXPECT_EQ(copy.GetCaption(), u"42");
    EXPECT_EQ(copy.CursorPos, 3);
    EXPECT_EQ(copy.Font, source.Font);
    EXPECT_EQ(copy.Color, 5);
    EXPECT_EQ(copy.MaxLength, 7);
    EXPECT_TRUE(copy.ReadOnly);
    EXPECT_EQ(copy.PasswordChar, "");
    EXPECT_EQ(copy.InputMode, imNormal);
    EXPECT_EQ(copy.ForbiddenChars, "");
    EXPECT_EQ(copy.SelectBackColor, 0);
    EXPECT_EQ(copy.CursorShiftTop, 0);
}

TEST_F(Edit, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    auto& e = *host_.Add<TZelEdit>("E", "TZelEdit");
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("E");
    // A row holds the name, the value written and the value read back where its spelling differs,
    // as with "TRUE" and "True".
    rows.insert(rows.end(), {
                                {"Focused", "true", "True"},
                                {"TabOrder", "2", ""},
                                {"CursorPicture", "caret", ""},
                                {"CursorShiftTop", "-2", ""},
                                {"FontName", testing::kTestFontName, ""},
                                // Widened by the 8-bit code page: "\xEB" is e with diaeresis.
                                {"Caption", "Zo\xEB", ""},
                                {"Alpha", "128", ""},
                                {"Color", "-1", ""},
                                {"PasswordChar", "*", ""},
                                {"InputMode", "IMNUMBERSONLY", "imNumbersOnly"},
                                {"ForbiddenChars", "#", ""},
                                {"SelectColor", "5", ""},
                                {"SelectBackColor", "6", ""},
                                {"TextShiftLeft", "7", ""},
                                {"TextShiftTop", "8", ""},
                                {"MaxLength", "9", ""},
                                {"MaxWidth", "10", ""},
                                {"ReadOnly", "TRUE", "True"},
                            });
    testing::ExpectPublishedTable(e, rows);
    EXPECT_NE(e.Font, nullptr);
    // The table has left the edit in numbers-only mode, which would filter out letters, so normal
    // mode comes first. The lower-case property name also has to be accepted.
    e.SetInputMode(imNormal);
    e.SetPropText("caption", "Zo\xEB");
    EXPECT_EQ(e.GetCaption(), u"Zo\u00EB");
}

}  // namespace
}  // namespace zel
