/*
 * Edits multi-line text held as one string, Text, in which the pair "%." is a hard break. Wrap
 * cuts Text into display lines, each knowing its offset in Text, and drawing, mouse hits and caret
 * moves work on those lines. An edit therefore runs in a fixed order: change Text, set
 * CursorPosition, Wrap, place the caret again, then move the selection with Follow. The caret is
 * kept twice, as an offset in Text and as line, column and pixels. CursorPosition counts from 0,
 * whereas SelStart and SelEnd count from 1.
 */
#include "ui/ZelMemo.h"

#include <algorithm>

#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "render/ZelFont.h"
#include "ui/ZelEdit.h"

namespace zel {

using namespace text_input;

namespace {

// A break fills two places of Text but none of any display line: "ab%.cd" gives "ab" starting at 0
// and "cd" starting at 4. Code that turns offsets into columns must go through a line's Start.
constexpr std::u16string_view kBreak = u"%.";

constexpr std::int32_t Clamped(std::int64_t Value) { return ClampToInt32(Value); }

std::int32_t LengthOf(const std::u16string& Text) { return static_cast<std::int32_t>(Text.size()); }

// Every "%." pair of Text replaced by Pair, in one pass from the left.
std::u16string ReplaceBreaks(std::u16string_view Text, std::u16string_view Pair) {
    std::u16string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text.substr(i, 2) == kBreak) {
            out += Pair;
            ++i;
        } else {
            out += Text[i];
        }
    }
    return out;
}

}  // namespace

const TZelClassInfo& TZelMemo::StaticClass() {
    using T = TZelMemo;
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelFocusedObject>("TZelMemo")
                                           .Property("CursorPosition", &T::CursorPosition)
                                           .Property("CursorPicture", &T::CursorPicture)
                                           .Property("FontName", &T::FontName, &T::SetFontName)
                                           .Property("Caption", &T::GetCaption, &T::SetCaption)
                                           .Property("Alpha", &T::Alpha)
                                           .Property("Color", &T::Color)
                                           .Property("SelectColor", &T::SelectColor)
                                           .Property("SelectBackColor", &T::SelectBackColor)
                                           .Property("TextShiftLeft", &T::TextShiftLeft)
                                           .Property("TextShiftTop", &T::TextShiftTop)
                                           .Property("MaxCharsCount", &T::MaxCharsCount)
                                           .Property("MaxLinesCount", &T::MaxLinesCount)
                                           .Property("ReadOnly", &T::ReadOnly)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

void RegisterMemoClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelMemo::StaticClass()); }

void TZelMemo::Assign(const TZelObject* Source) {
    TZelFocusedObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelMemo*>(Source);
    // A source of another class stops here, with just the inherited part assigned.
    if (!s) return;
    CursorPosition = s->CursorPosition;
    CursorPicture = s->CursorPicture;
    // The font has to be known before the Wrap below, which measures with it; SyncCursor comes
    // last because it searches the new lines for the copied position.
    SetFontName(s->FontName);
    Text = s->Text;
    Alpha = s->Alpha;
    Color = s->Color;
    SelectColor = s->SelectColor;
    TextShiftLeft = s->TextShiftLeft;
    TextShiftTop = s->TextShiftTop;
    MaxCharsCount = s->MaxCharsCount;
    MaxLinesCount = s->MaxLinesCount;
    ReadOnly = s->ReadOnly;
    Wrap();
    SyncCursor();
}

std::string TZelMemo::GetPicturesList() const {
    return text_input::PicturesList(Picture, CursorPicture, Font);
}

void TZelMemo::Realign() {
    TZelFocusedObject::Realign();
    SetFontName(FontName);
}

void TZelMemo::SetFontName(const std::string& Value) {
    FontName = Value;
    Font = text_input::FindFont(*this, FontName);
}

// The breaks are dropped, not turned into blanks: "ab%.cd" reads as "abcd". Code that needs the
// line structure must use Text.
std::u16string TZelMemo::GetCaption() const { return ReplaceBreaks(Text, u""); }

void TZelMemo::SetCaption(const std::u16string& Value) {
    Text = Value;
    Wrap();
    SyncCursor();
}

std::int32_t TZelMemo::LineHeight() const { return Font ? Font->Height : 0; }

// P counts from 0. Offsets before the text or too near its end give False, so callers may pass the
// caret minus 2 without checking it first.
bool TZelMemo::BreakAt(std::int64_t P) const {
    return P >= 0 && P + 2 <= Length() &&
           std::u16string_view(Text).substr(static_cast<std::size_t>(P), 2) == kBreak;
}

std::int32_t TZelMemo::WidthOf(const TMemoString& Line, std::int32_t Count) const {
    const auto n = static_cast<std::size_t>(std::clamp(Count, 0, LengthOf(Line.Text)));
    return Clamped(text_input::TextWidth(Font, std::u16string_view(Line.Text).substr(0, n)));
}

// ---------------------------------------------------------------------------------------------
// Wrapping

void TZelMemo::Wrap() {
    // Lines is emptied before anything can return, so it stays empty without a font, a text or an
    // area. A call that finds Font unset only looks it up; wrapping is left to the next call. All
    // users of Lines must cope with none.
    Lines.clear();
    if (!Font) {
        Font = text_input::FindFont(*this, FontName);
        return;
    }
    if (Text.empty() || FontName.empty() || Width <= 0 || Height <= 0) return;
    // CR LF pairs and TABs show as blanks, two for a pair, so that every position of the work
    // text is the same position of Text; then the breaks split it into hard lines.
    std::u16string work = Text;
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (work[i] == u'\t') work[i] = u' ';
        if (work[i] == u'\r' && i + 1 < work.size() && work[i + 1] == u'\n') work[i] = work[i + 1] = u' ';
    }
    // A shift as large as the width leaves no area; each character that has a width then takes a
    // line of its own.
    const std::int64_t area = std::int64_t{Width} - TextShiftLeft;
    std::size_t hardStart = 0;
    while (true) {
        std::size_t hardEnd = hardStart;
        while (hardEnd < work.size() &&
               !(work[hardEnd] == u'%' && hardEnd + 1 < work.size() && work[hardEnd + 1] == u'.'))
            ++hardEnd;
        const std::u16string_view hard = std::u16string_view(work).substr(hardStart, hardEnd - hardStart);
        const auto start = static_cast<std::int32_t>(hardStart);
        // Two breaks in a row, or one at either end of the text, give an empty line: "%.%."
        // becomes three, starting at 0, 2 and 4.
        if (hard.empty()) {
            Lines.push_back({std::u16string(), start});
        } else {
            // 0-based: piece begins the current display line, cut follows its last blank.
            std::size_t pos = 0, piece = 0, cut = 0;
            std::int64_t x = 0;
            // The last line ended with a character too wide for the area.
            bool wide = false;
            // From and To count within the hard line; adding start makes the stored offset one
            // into Text.
            auto emit = [&](std::size_t From, std::size_t To) {
                Lines.push_back(
                    {std::u16string(hard.substr(From, To - From)), start + static_cast<std::int32_t>(From)});
            };
            while (pos < hard.size()) {
                x += text_input::TextWidth(Font, hard.substr(pos, 1));
                // With characters 10 wide and an area of 50, "one two" overflows at the "w". The
                // cut after the blank is 4, so "one " is stored and measuring starts again at the
                // "t". A word without a blank is cut before the character that overflowed. Each
                // branch stores at least one character, which is what makes the loop end.
                if (x > area) {
                    wide = pos == piece;
                    if (wide) {
                        // Wider than the area on its own: the character takes the line.
                        emit(piece, pos + 1);
                        piece = ++pos;
                    } else if (cut == piece) {
                        emit(piece, pos);
                        piece = pos;
                    } else {
                        emit(piece, cut);
                        piece = pos = cut;
                    }
                    cut = piece;
                    x = 0;
                } else {
                    ++pos;
                    // The test looks one character ahead, so a blank that overflows is already
                    // behind the cut and stays on the upper line. A blank that begins a display
                    // line is not taken as a cut.
                    if (pos < hard.size() && hard[pos] == u' ') cut = pos + 1;
                }
            }
            // The rest is the last line, empty after a blank that overflowed, but no empty line
            // follows a character that took a line of its own.
            if (piece < hard.size() || !wide) emit(piece, hard.size());
        }
        if (hardEnd >= work.size()) break;
        hardStart = hardEnd + 2;
    }
}

// ---------------------------------------------------------------------------------------------
// Caret

void TZelMemo::ResetCaret() { CursorPosition = CursorLine = CursorColumn = CursorX = CursorY = 0; }

// Sets all five caret fields together, which keeps them in agreement. Line must be a valid index,
// as it is not checked; Column may be out of range and is clamped. CursorX and CursorY leave out
// the text shifts, which Draw adds.
void TZelMemo::PlaceOn(std::int32_t Line, std::int32_t Column) {
    const TMemoString& line = Lines[static_cast<std::size_t>(Line)];
    CursorLine = Line;
    CursorColumn = std::clamp(Column, 0, LengthOf(line.Text));
    CursorPosition = line.Start + CursorColumn;
    CursorX = WidthOf(line, CursorColumn);
    CursorY = Clamped(std::int64_t{Line} * LineHeight());
}

// Finds line, column and pixels again from CursorPosition, and is needed after a Wrap because the
// old line number may no longer fit.
void TZelMemo::SyncCursor() {
    if (Lines.empty()) {
        ResetCaret();
        return;
    }
    if (CursorPosition < 0) CursorPosition = 0;
    if (CursorPosition >= Length()) {
        GoTextEnd();
        return;
    }
    // An empty line holds the caret only at its start; the place after its break is the next
    // line's start. A place inside a break falls back to the last line that starts before it.
    std::int32_t found = -1;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const TMemoString& line = Lines[i];
        const bool inside = line.Text.empty() ? CursorPosition == line.Start
                                              : line.Start <= CursorPosition &&
                                                    CursorPosition <= line.Start + LengthOf(line.Text);
        if (inside) {
            found = static_cast<std::int32_t>(i);
            break;
        }
        if (line.Start <= CursorPosition) found = static_cast<std::int32_t>(i);
    }
    if (found < 0) found = 0;
    const std::int32_t position = CursorPosition;
    PlaceOn(found, position - Lines[static_cast<std::size_t>(found)].Start);
}

void TZelMemo::GoTextStart() { ResetCaret(); }

void TZelMemo::GoTextEnd() {
    if (Lines.empty()) {
        ResetCaret();
        return;
    }
    const auto last = static_cast<std::int32_t>(Lines.size()) - 1;
    PlaceOn(last, LengthOf(Lines.back().Text));
    CursorPosition = Length();
}

void TZelMemo::GoLineStart() {
    if (CursorLine < 0 || CursorLine >= static_cast<std::int32_t>(Lines.size())) return;
    PlaceOn(CursorLine, 0);
}

void TZelMemo::GoLineEnd() {
    if (CursorLine < 0 || CursorLine >= static_cast<std::int32_t>(Lines.size())) return;
    PlaceOn(CursorLine, LengthOf(Lines[static_cast<std::size_t>(CursorLine)].Text));
}

// Gives the character gap nearest to X. With widths of 10, X 14 gives column 1 and X 16 gives 2; a
// tie at 15 goes left. An X beyond the text gives the line's end, and an empty line gives 0.
std::int32_t TZelMemo::ColumnNear(const TMemoString& Line, std::int64_t X) const {
    std::int64_t before = 0;
    const std::int32_t length = LengthOf(Line.Text);
    for (std::int32_t i = 1; i <= length; ++i) {
        const std::int64_t through =
            before + text_input::TextWidth(
                         Font, std::u16string_view(Line.Text).substr(static_cast<std::size_t>(i) - 1, 1));
        if (through >= X || i == length) return through - X < X - before ? i : i - 1;
        before = through;
    }
    return 0;
}

void TZelMemo::CursorUp() {
    if (CursorLine <= 0 || CursorLine >= static_cast<std::int32_t>(Lines.size())) return;
    const TMemoString& line = Lines[static_cast<std::size_t>(CursorLine) - 1];
    // PlaceOn replaces CursorX, so the next move starts from where the caret landed: after a short
    // line it goes on from that line's end, not from the column it first had.
    PlaceOn(CursorLine - 1, ColumnNear(line, CursorX));
}

void TZelMemo::CursorDown() {
    if (CursorLine < 0 || CursorLine + 1 >= static_cast<std::int32_t>(Lines.size())) return;
    const TMemoString& line = Lines[static_cast<std::size_t>(CursorLine) + 1];
    PlaceOn(CursorLine + 1, ColumnNear(line, CursorX));
}

void TZelMemo::CursorLeft() {
    if (Text.empty() || CursorLine < 0 || CursorLine >= static_cast<std::int32_t>(Lines.size())) return;
    if (CursorLine == 0 && CursorColumn == 0) return;
    if (CursorColumn > 0) {
        PlaceOn(CursorLine, CursorColumn - 1);
        return;
    }
    // Column is 0 and the line is not the first, so a previous line exists. At a soft wrap its end
    // is the same offset as the present place, and going there would not move the caret through
    // Text; from the start of "two" after "one " it goes to column 3.
    const TMemoString& previous = Lines[static_cast<std::size_t>(CursorLine) - 1];
    // An empty previous line or a hard break: the caret goes to the previous line's end (its
    // start when it is empty); a soft wrap: before the previous line's last character.
    if (previous.Text.empty() || BreakAt(std::int64_t{CursorPosition} - 2))
        PlaceOn(CursorLine - 1, LengthOf(previous.Text));
    else
        PlaceOn(CursorLine - 1, LengthOf(previous.Text) - 1);
}

void TZelMemo::CursorRight() {
    const auto count = static_cast<std::int32_t>(Lines.size());
    if (count == 0 || CursorLine < 0 || CursorLine >= count) return;
    const TMemoString& line = Lines[static_cast<std::size_t>(CursorLine)];
    const std::int32_t length = LengthOf(line.Text);
    // Only the last line's end stops the move. At another line's end a break leads to column 0 of
    // the next line, but a soft wrap leads to column 1, since column 0 there is the offset the
    // caret already has.
    if (CursorLine == count - 1 && CursorColumn >= length) return;
    if (line.Text.empty() || BreakAt(CursorPosition))
        PlaceOn(CursorLine + 1, 0);
    else if (CursorColumn >= length)
        PlaceOn(CursorLine + 1, 1);
    else
        PlaceOn(CursorLine, CursorColumn + 1);
}

// ---------------------------------------------------------------------------------------------
// Editing

void TZelMemo::InsertBreak() {
    // The caret is moved past the break by hand because Lines still describes the old text; the
    // caller has to Wrap before the new line number can be used as an index.
    InsertText(std::u16string(kBreak), Text, std::int64_t{CursorPosition} + 1);
    CursorPosition += 2;
    ++CursorLine;
    CursorColumn = 0;
    CursorX = 0;
    CursorY = Clamped(std::int64_t{CursorY} + LineHeight());
}

void TZelMemo::DeleteForward() {
    const std::int32_t p = CursorPosition;
    if (p < 0 || p >= Length()) return;
    // A "%" at the very end is left alone: it may be the first half of a break being typed.
    if (Text[static_cast<std::size_t>(p)] == u'%' && p == Length() - 1) return;
    // The caret keeps its offset, as the removed text lies after it. Wrapping is left to the
    // caller, unlike in DeleteBack.
    DeleteText(Text, std::int64_t{p} + 1, BreakAt(p) ? 2 : 1);
}

void TZelMemo::DeleteBack() {
    if (CursorLine == 0 && CursorColumn == 0) return;
    if (CursorPosition <= 0 || CursorPosition > Length()) return;
    // The character before the caret goes, or the whole break; a "%" at the end included.
    const std::int32_t count = BreakAt(std::int64_t{CursorPosition} - 2) ? 2 : 1;
    // The caret steps back first, so that its offset plus 1 is the first character to remove. In
    // "ab%.cd" from position 4 the count is 2, the caret goes to 2, and characters 3 and 4 go.
    CursorPosition -= count;
    DeleteText(Text, std::int64_t{CursorPosition} + 1, count);
    Wrap();
    SyncCursor();
}

void TZelMemo::DeleteSelection() {
    // SelStart is the anchor and SelEnd the moving end, so either may be the greater; the greater
    // one is not part of the selection. In "hello", 2 and 4 remove "el" and leave the caret at 1.
    // Equal ends remove nothing, but the text is still wrapped and the caret synchronised.
    if (SelStart < SelEnd) {
        DeleteText(Text, SelStart, std::int64_t{SelEnd} - SelStart);
        CursorPosition = SelStart - 1;
        SelEnd = SelStart;
    } else if (SelEnd < SelStart) {
        DeleteText(Text, SelEnd, std::int64_t{SelStart} - SelEnd);
        CursorPosition = SelEnd - 1;
        SelStart = SelEnd;
    }
    Wrap();
    SyncCursor();
}

void TZelMemo::SelectAll() {
    SelStart = 1;
    // One past the last character, as the end is exclusive. For an empty text both ends are 1 and
    // nothing is selected.
    SelEnd = Length() + 1;
    CursorPosition = Length();
    SyncCursor();
}

std::u16string TZelMemo::SelectedText() const {
    const std::int32_t from = std::min(SelStart, SelEnd);
    return CopyText(Text, from, std::int64_t{std::max(SelStart, SelEnd)} - from);
}

bool TZelMemo::TooManyLines() const {
    // Display lines are counted, so soft wraps use up the limit as breaks do. A limit of 0 or less
    // means none.
    return MaxLinesCount > 0 && static_cast<std::int64_t>(Lines.size()) > MaxLinesCount;
}

// Must run after the caret has moved. The moving end goes to the caret, with 1 added for the
// different counting; without Shift the anchor joins it and the selection is empty.
void TZelMemo::Follow(bool Shift) {
    SelEnd = CursorPosition + 1;
    if (!Shift) SelStart = SelEnd;
}

// ---------------------------------------------------------------------------------------------
// Keys and characters

void TZelMemo::KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    TZelFocusedObject::KeyDown(Sender, Key, Shift);
    // A read-only or unfocused memo ignores the caret keys as well as the editing keys.
    if (ReadOnly || !Focused) return;
    const bool shift = (Shift & ssShift) != 0;
    const bool ctrl = (Shift & ssCtrl) != 0;
    switch (Key) {
        case kBackKey:
            if (HasSelection()) {
                DeleteSelection();
            } else {
                DeleteBack();
                // The anchor follows the caret, so that a later Shift move selects from here.
                Follow(false);
            }
            break;
        case kEnterKey: {
            if (MaxCharsCount > 0 && std::int64_t{Length()} >= std::int64_t{MaxCharsCount} - 2) break;
            // Taken before the selection is deleted, so that a refused break brings the selected
            // text back too.
            const std::u16string keptText = Text;
            const std::int32_t keptPosition = CursorPosition;
            DeleteSelection();
            InsertBreak();
            Wrap();
            // The line count is known only after wrapping, so the break is tried first and undone
            // if it opens too many lines.
            if (TooManyLines()) {
                Text = keptText;
                Wrap();
                CursorPosition = keptPosition;
                // Replaces the line, column and pixels that InsertBreak had moved on by hand.
                SyncCursor();
                Invalidate();
                return;
            }
            Follow(false);
            break;
        }
        case kEndKey:
            if (ctrl)
                GoTextEnd();
            else
                GoLineEnd();
            Follow(shift);
            break;
        case kHomeKey:
            if (ctrl)
                GoTextStart();
            else
                GoLineStart();
            Follow(shift);
            break;
        case kLeftKey:
            CursorLeft();
            Follow(shift);
            break;
        case kUpKey:
            CursorUp();
            Follow(shift);
            break;
        case kRightKey:
            CursorRight();
            Follow(shift);
            break;
        case kDownKey:
            CursorDown();
            Follow(shift);
            break;
        case kDeleteKey:
            if (HasSelection()) {
                DeleteSelection();
            } else {
                DeleteForward();
                // Text after the caret may move up, and a joined line may be cut elsewhere, so
                // even an unmoved caret can belong to another line.
                Wrap();
                SyncCursor();
                Follow(false);
            }
            break;
        default:
            break;
    }
    Invalidate();
}

void TZelMemo::KeyPress(TZelObject* Sender, char16_t& Key) {
    TZelFocusedObject::KeyPress(Sender, Key);
    if (ReadOnly || !Focused || (MaxCharsCount > 0 && Length() >= MaxCharsCount)) return;
    if (Key >= 32) {
        // A character the font lacks is dropped before the selection is touched.
        if (!Font || !Font->HasChar(Key)) return;
        DeleteSelection();
        const std::u16string kept = Text;
        InsertText(std::u16string(1, Key), Text, std::int64_t{CursorPosition} + 1);
        Wrap();
        if (TooManyLines()) {
            Text = kept;
            Wrap();
        } else {
            // CursorLine is from before the insertion while Lines is new. The size test comes
            // first, so Lines is indexed only when the number is that of an existing last line. If
            // that line now ends exactly at the old column, the caret stays; otherwise it steps
            // over the new character.
            const auto line = static_cast<std::size_t>(CursorLine);
            const bool heldBack = line + 1 == Lines.size() && LengthOf(Lines[line].Text) == CursorColumn;
            if (!heldBack) {
                ++CursorPosition;
                SyncCursor();
            }
        }
        Follow(false);
        Invalidate();
        return;
    }
    ControlChar(*this, Key);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Clipboard

void TZelMemo::CopyToClipboard() {
    // For the clipboard methods a limit of 0 or less turns the operation off, whereas typing takes
    // it as no limit.
    if (MaxCharsCount <= 0 || MaxLinesCount <= 0) return;
    text_input::PutOnClipboard(text_input::ClipboardOf(*this), SelectedText());
}

void TZelMemo::CutToClipboard() {
    if (MaxCharsCount <= 0 || MaxLinesCount <= 0) return;
    // The copy has to come before the deletion, since SelectedText reads from Text.
    text_input::PutOnClipboard(text_input::ClipboardOf(*this), SelectedText());
    DeleteSelection();
}

void TZelMemo::PasteFromClipboard() {
    if (MaxCharsCount <= 0 || MaxLinesCount <= 0 || Length() == MaxCharsCount || !Font) return;
    // A Caption write applies no limit, so the room is never below 0.
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{MaxCharsCount} - Length());
    // The filter accepts the same characters as KeyPress: 32 and above, and present in the font.
    const std::u16string piece = text_input::PasteText(
        text_input::ClipboardOf(*this), room, [this](char16_t C) { return C >= 32 && Font->HasChar(C); });
    if (piece.empty()) return;
    const std::u16string kept = Text;
    const std::int32_t keptPosition = CursorPosition;
    // CursorPosition is a published property without a setter, so it may hold a value outside the
    // text.
    CursorPosition = std::clamp(CursorPosition, 0, Length());
    InsertText(piece, Text, std::int64_t{CursorPosition} + 1);
    CursorPosition += LengthOf(piece);
    Wrap();
    // A paste that would open more lines than allowed is refused whole, as a typed character is.
    if (TooManyLines()) {
        // Only text and offset go back here; the SyncCursor below derives the rest for both
        // outcomes.
        Text = kept;
        CursorPosition = keptPosition;
        Wrap();
    }
    SyncCursor();
    Follow(false);
}

// ---------------------------------------------------------------------------------------------
// Focus, caret and mouse

void TZelMemo::SetFocused(bool Value) {
    TZelFocusedObject::SetFocused(Value);
    if (Value) {
        SelectAll();
    } else {
        // Character numbers start at 1, so 0 and 0 select nothing.
        SelStart = SelEnd = 0;
    }
    Invalidate();
}

void TZelMemo::TickSecondPass(std::uint32_t) { BlinkCursor(); }

// Draw shows whatever picture ShownCursor names, and no caret while it is empty.
void TZelMemo::BlinkCursor() { text_input::BlinkCursor(*this, CursorPicture, ShownCursor); }

void TZelMemo::PlaceCursorAt(std::int32_t X, std::int32_t Y) {
    if (Lines.empty()) {
        ResetCaret();
        return;
    }
    const std::int64_t height = LineHeight();
    std::int32_t index = -1;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const std::int64_t top = static_cast<std::int64_t>(i) * height;
        if (top <= Y && Y <= top + height) {
            index = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (index < 0) return;
    const TMemoString& line = Lines[static_cast<std::size_t>(index)];
    std::int32_t column = LengthOf(line.Text);
    if (!line.Text.empty() && WidthOf(line, column) > X) {
        std::int64_t w = 0;
        for (std::int32_t j = 1; j <= LengthOf(line.Text); ++j) {
            const std::int64_t own = text_input::TextWidth(
                Font, std::u16string_view(line.Text).substr(static_cast<std::size_t>(j) - 1, 1));
            w += own;
            if (X < w) {
                // The nearer side of the character wins: with widths of 10, X 14 gives column 1. A
                // tie at 15 goes right, unlike in ColumnNear. An X left of the text gives 0.
                column = X - (w - own) < w - X ? j - 1 : j;
                break;
            }
        }
    }
    CursorPosition = line.Start + (line.Text.empty() ? 0 : column);
    if (CursorPosition >= Length()) {
        GoTextEnd();
        return;
    }
    // The line before the first that starts after the caret; at a soft wrap the upper line when
    // the press was above the lower one.
    std::size_t settled = Lines.size() - 1;
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].Start > CursorPosition) {
            settled = i == 0 ? 0 : i - 1;
            break;
        }
    const std::int32_t position = CursorPosition;
    PlaceOn(static_cast<std::int32_t>(settled), position - Lines[settled].Start);
    // SyncCursor would not do here, as it prefers the upper line at a soft wrap. Pressing behind
    // "one " gives offset 4, which is first placed at the start of "two"; since Y is above that
    // line, the caret returns to column 4 of the upper one.
    if (Y < CursorY && settled > 0)
        PlaceOn(static_cast<std::int32_t>(settled) - 1, position - Lines[settled - 1].Start);
}

void TZelMemo::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) {
    TZelFocusedObject::MouseDown(Sender, Button, Shift, X, Y);
    // Any press, even one outside, empties the selection first.
    SelStart = SelEnd = 1;
    if (!HitTest(X, Y) || Button != mbLeft) return;
    if (Shift & ssDouble) {
        // Keeps MouseMove from shrinking the full selection while the button is still down;
        // MouseUp clears it.
        DoubleClicked = true;
        SelectAll();
    } else {
        PlaceCursorAt(Clamped(std::int64_t{X} - ScreenX - TextShiftLeft),
                      Clamped(std::int64_t{Y} - ScreenY - TextShiftTop));
        SelEnd = CursorPosition + 1;
        // With Shift the anchor keeps the 1 set above, so the selection runs from the text's start
        // to the caret.
        if (!(Shift & ssShift)) SelStart = SelEnd;
    }
    Invalidate();
}

void TZelMemo::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    TZelFocusedObject::MouseMove(Sender, Shift, X, Y);
    if (!(Shift & ssLeft) || !Focused || !MouseDownInside || DoubleClicked) return;
    PlaceCursorAt(Clamped(std::int64_t{X} - ScreenX - TextShiftLeft),
                  Clamped(std::int64_t{Y} - ScreenY - TextShiftTop));
    // Only the moving end follows the mouse; the anchor stays where the press put it.
    SelEnd = CursorPosition + 1;
    Invalidate();
}

void TZelMemo::MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y) {
    TZelFocusedObject::MouseUp(Sender, Button, Shift, X, Y);
    DoubleClicked = false;
    MouseDownInside = false;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TZelMemo::Draw(const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    if (!Picture.empty()) graphic->Draw(Picture, ScreenX, ScreenY, Target, PictureAlpha, nullptr, 0, 0);
    const std::int64_t left = std::int64_t{ScreenX} + TextShiftLeft;
    const std::int64_t top = std::int64_t{ScreenY} + TextShiftTop;
    const std::int64_t height = LineHeight();
    const std::int32_t from = std::min(SelStart, SelEnd);
    const std::int32_t to = std::max(SelStart, SelEnd);
    if (Font) {
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const TMemoString& line = Lines[i];
            const std::int64_t y = top + static_cast<std::int64_t>(i) * height;
            std::int64_t x = 0;
            // Characters are drawn one by one because each may need the selection colours. They
            // advance by their own widths, the measure that Wrap and the mouse search also use.
            for (std::size_t j = 0; j < line.Text.size(); ++j) {
                const std::u16string_view one = std::u16string_view(line.Text).substr(j, 1);
                const std::int64_t w = text_input::TextWidth(Font, one);
                // Counted from 1 to match SelStart and SelEnd: the first character of a line
                // starting at 4 is number 5, selected by the ends 5 and 6.
                const std::int64_t position = std::int64_t{line.Start} + static_cast<std::int64_t>(j) + 1;
                DrawChar(*graphic, *Font, left + x, y, one, w, height, position >= from && position < to,
                         {Color, SelectColor, SelectBackColor, Alpha}, Target);
                x += w;
            }
        }
    }
    if (!Focused || ShownCursor.empty()) return;
    // Drawn into a form's own surface, the caret stands at the widget's place on that form.
    const std::int64_t originX = Target.empty() ? ScreenX : Left;
    const std::int64_t originY = Target.empty() ? ScreenY : Top;
    // The caret picture stands 2 pixels left of the gap between the characters.
    graphic->Draw(ShownCursor, Clamped(originX + CursorX + TextShiftLeft - 2),
                  Clamped(originY + CursorY + TextShiftTop), Target, PictureAlpha, nullptr, 0, 0);
}

}  // namespace zel
