/*
 * Implements a single-line text field and the helpers that text widgets share for fonts,
 * clipboard, caret blinking and character drawing. Positions count from 1: CursorPos stands before
 * the character of that number and reaches length + 1 at the end, and a selection runs from the
 * smaller of SelStart and SelEnd up to, but not including, the larger. Keys, mouse and clipboard
 * change Text and these three positions, and Draw derives the picture from them. Text may be
 * replaced from outside at any time, so editing methods clamp the caret before they use it.
 */
#include "ui/ZelEdit.h"

#include <algorithm>

#include "core/CodePage.h"
#include "core/SFunctions.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "platform/ZelClipboard.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"

namespace zel {

using namespace text_input;

namespace {

// Coordinates are summed in 64 bits and narrowed here at the last moment, so a large shift ends at
// the limit instead of wrapping.
constexpr std::int32_t Clamped(std::int64_t Value) { return ClampToInt32(Value); }

std::int32_t LengthOf(const std::u16string& Text) { return static_cast<std::int32_t>(Text.size()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared routines of the text widgets

namespace text_input {

void DrawChar(IZelGraphic& Graphic, TZelFont& Font, std::int64_t X, std::int64_t Y, std::u16string_view Char,
              std::int64_t Width, std::int64_t Height, bool Selected, const TTextColors& Colors,
              const std::string& Target) {
    // The background comes first, otherwise it would cover the character.
    if (Selected)
        Graphic.DrawRect(TRect{Clamped(X), Clamped(Y), Clamped(X + Width), Clamped(Y + Height)}, true, Target,
                         static_cast<std::uint32_t>(Colors.SelectBackColor), Colors.Alpha);
    Font.DrawText(Clamped(X), Clamped(Y),
                  static_cast<std::uint32_t>(Selected ? Colors.SelectColor : Colors.Color), Colors.Alpha,
                  Char, Target, 0, 255, 0);
}

TZelFont* FindFont(const TZelInterfaceObject& Widget, const std::string& Name) {
    // Null when the widget has no host, the host has no font engine, or the lookup finds nothing.
    // Callers have to cope with a null font.
    IZelInterfaceHost* host = Widget.Host();
    TZelFontEngine* fonts = host ? host->FontEngine() : nullptr;
    return fonts ? fonts->GetFontByName(Name) : nullptr;
}

std::int64_t TextWidth(const TZelFont* Font, std::u16string_view Text) {
    return Font ? Font->GetTextWidth(Text) : 0;
}

std::string PicturesList(const std::string& Picture, const std::string& CursorPicture, const TZelFont* Font) {
    std::string list;
    // Empty names and a missing font leave no blank line: "edit", an empty cursor and "font" give
    // "edit", a line break and "font".
    for (const std::string* name : {&Picture, &CursorPicture, Font ? &Font->Picture : nullptr}) {
        if (!name || name->empty()) continue;
        if (!list.empty()) list += "\r\n";
        list += *name;
    }
    return list;
}

// Keeps ShownCursor equal to the caret picture or empty, and Draw reads it to decide whether to
// paint the caret.
void BlinkCursor(TZelFocusedObject& Widget, const std::string& CursorPicture, std::string& ShownCursor) {
    if (!Widget.Focused) return;
    IZelInterfaceHost* host = Widget.Host();
    const std::uint32_t tick = host ? host->TickCount() : 0;
    // The caret is lit for ticks 0 to 499, dark for 500 to 999, and so on. While the mouse button
    // is held inside it stays lit, so that it can be followed during a drag.
    const bool shown = (tick / 500) % 2 == 0 || Widget.MouseDownInside;
    const std::string& wanted = shown ? CursorPicture : std::string();
    // The method runs on every tick, but the widget is repainted just when the caret changes.
    if (ShownCursor == wanted) return;
    ShownCursor = wanted;
    Widget.Invalidate();
}

IZelClipboard* ClipboardOf(const TZelInterfaceObject& Widget) {
    IZelInterfaceHost* host = Widget.Host();
    return host ? host->Clipboard() : nullptr;
}

std::u16string PasteText(IZelClipboard* Clipboard, std::int64_t Room,
                         const std::function<bool(char16_t)>& Accept) {
    std::u16string held;
    if (!Clipboard || Room <= 0 || !Clipboard->GetText(held)) return {};
    std::u16string piece;
    for (const char16_t c : FlattenWhitespace(held)) {
        // Room counts accepted characters, so refused ones use none of it. With room for 3 and
        // digits accepted, "1a2b34" yields "123".
        if (static_cast<std::int64_t>(piece.size()) >= Room) break;
        if (Accept(c)) piece += c;
    }
    return piece;
}

void PutOnClipboard(IZelClipboard* Clipboard, std::u16string_view Text) {
    // An empty selection leaves what the clipboard already holds.
    if (Clipboard && !Text.empty()) Clipboard->SetText(Text);
}

}  // namespace text_input

// ---------------------------------------------------------------------------------------------
// TZelEdit

const TZelClassInfo& TZelEdit::StaticClass() {
    using T = TZelEdit;
    // FontName, Caption, InputMode and ForbiddenChars are registered with setters, so a property
    // write looks up the font or filters the text. MaxLength and MaxWidth are plain fields:
    // lowering them does not shorten text already present.
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelFocusedObject>("TZelEdit")
            .Property("CursorPicture", &T::CursorPicture)
            .Property("CursorShiftTop", &T::CursorShiftTop)
            .Property("FontName", &T::FontName, &T::SetFontName)
            .Property("Caption", &T::GetCaption, &T::SetCaption)
            .Property("Alpha", &T::Alpha)
            .Property("Color", &T::Color)
            .Property("PasswordChar", &T::PasswordChar)
            .Property("InputMode", &T::InputMode, &T::SetInputMode, kInputModeNames)
            .Property("ForbiddenChars", &T::ForbiddenChars, &T::SetForbiddenChars)
            .Property("SelectColor", &T::SelectColor)
            .Property("SelectBackColor", &T::SelectBackColor)
            .Property("TextShiftLeft", &T::TextShiftLeft)
            .Property("TextShiftTop", &T::TextShiftTop)
            .Property("MaxLength", &T::MaxLength)
            .Property("MaxWidth", &T::MaxWidth)
            .Property("ReadOnly", &T::ReadOnly)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterEditClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelEdit::StaticClass()); }

void TZelEdit::Assign(const TZelObject* Source) {
    TZelFocusedObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelEdit*>(Source);
    if (!s) return;
    CursorPos = s->CursorPos;
    CursorPicture = s->CursorPicture;
    // Goes through the setter so that the font is looked up through this widget's own host instead
    // of taking over the source's pointer.
    SetFontName(s->FontName);
    Text = s->Text;
    Alpha = s->Alpha;
    Color = s->Color;
    SelectColor = s->SelectColor;
    TextShiftLeft = s->TextShiftLeft;
    TextShiftTop = s->TextShiftTop;
    ReadOnly = s->ReadOnly;
    MaxLength = s->MaxLength;
    MaxWidth = s->MaxWidth;
}

std::string TZelEdit::GetPicturesList() const {
    return text_input::PicturesList(Picture, CursorPicture, Font);
}

void TZelEdit::Realign() {
    TZelFocusedObject::Realign();
    // A name set while there was no host found no font, so the lookup is repeated here.
    SetFontName(FontName);
}

void TZelEdit::SetFontName(const std::string& Value) {
    FontName = Value;
    Font = text_input::FindFont(*this, FontName);
}

void TZelEdit::SetCaption(const std::u16string& Value) {
    // The text is filtered by mode and forbidden characters, and the caret goes behind the last
    // character that remains.
    Text = Filtered(Value);
    CursorPos = LengthOf(Text) + 1;
    Invalidate();
}

void TZelEdit::SetInputMode(TInputMode Value) {
    InputMode = Value;
    // Entering the numbers mode removes other characters for good; switching back does not restore
    // them. The caret is clamped because the text may have become shorter.
    if (InputMode == imNumbersOnly) {
        Text = Filtered(Text);
        ClampCaret();
    }
    Invalidate();
}

void TZelEdit::SetForbiddenChars(const std::string& Value) {
    ForbiddenChars = Value;
    if (!ForbiddenChars.empty()) {
        Text = Filtered(Text);
        ClampCaret();
    }
    Invalidate();
}

// Applies the mode and the forbidden list alone. Unlike Accepts it does not ask whether the font
// has the character, so it works without a font.
std::u16string TZelEdit::Filtered(std::u16string_view Value) const {
    const std::u16string forbidden = Cp1252ToWide(ForbiddenChars);
    std::u16string out;
    for (const char16_t c : Value) {
        if (InputMode == imNumbersOnly && (c < u'0' || c > u'9')) continue;
        if (forbidden.find(c) != std::u16string::npos) continue;
        out += c;
    }
    return out;
}

// For a text of 3 characters the range is 1 to 4; for an empty text the caret can be nowhere but
// at 1.
void TZelEdit::ClampCaret() { CursorPos = std::clamp(CursorPos, 1, LengthOf(Text) + 1); }

std::u16string TZelEdit::Shown(std::u16string_view Part) const {
    if (PasswordChar.empty()) return std::u16string(Part);
    // The mask is repeated once per character and may itself be longer than one: "**" turns 3
    // characters into 6. Nothing but the masked form reaches the screen or the measurements.
    const std::u16string mask = Cp1252ToWide(PasswordChar);
    std::u16string shown;
    shown.reserve(Part.size() * mask.size());
    for (std::size_t i = 0; i < Part.size(); ++i) shown += mask;
    return shown;
}

// Measures what is displayed, mask included, so that caret, clicks and width limit agree with the
// picture. Without a font everything is 0 wide.
std::int64_t TZelEdit::ShownWidth(std::u16string_view Part) const {
    if (!Font) return 0;
    return text_input::TextWidth(Font, Shown(Part));
}

std::u16string TZelEdit::SelectedText() const {
    // The selection may have been made backwards. With SelStart 5 and SelEnd 2 the copy starts at
    // 2 and takes 3 characters: 2, 3 and 4.
    const std::int32_t from = std::min(SelStart, SelEnd);
    return CopyText(Text, from, std::int64_t{std::max(SelStart, SelEnd)} - from);
}

void TZelEdit::SelectAll() {
    SelStart = 1;
    SelEnd = CursorPos = LengthOf(Text) + 1;
}

void TZelEdit::DeleteSelection() {
    if (!HasSelection()) return;
    const std::int32_t from = std::min(SelStart, SelEnd);
    DeleteText(Text, from, std::int64_t{std::max(SelStart, SelEnd)} - from);
    // The caret takes the place of the removed text. It is clamped before Collapse, so that the
    // selection does not settle on a position outside the text.
    CursorPos = from;
    ClampCaret();
    Collapse();
}

// ---------------------------------------------------------------------------------------------
// Keys and characters

void TZelEdit::KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    TZelFocusedObject::KeyDown(Sender, Key, Shift);
    if (ReadOnly || !Focused) return;
    // The text may have been replaced since the last key, and the cases below index it by
    // CursorPos.
    ClampCaret();
    const bool shift = (Shift & ssShift) != 0;
    const std::int32_t length = LengthOf(Text);
    // A caret move either collapses the selection or drags its moving end along.
    auto follow = [&] {
        if (shift)
            SelEnd = CursorPos;
        else
            Collapse();
    };
    switch (Key) {
        case kBackKey:
            // With a selection this step is skipped and DeleteSelection below does the work.
            // Without one a single character goes, and the collapsed selection makes that call do
            // nothing.
            if (!HasSelection() && CursorPos > 1) {
                DeleteText(Text, CursorPos - 1, 1);
                --CursorPos;
                // The anchor follows the caret, so that a later Shift move selects from here.
                Collapse();
            }
            DeleteSelection();
            break;
        case kDeleteKey:
            // At the end of the text there is nothing to delete.
            if (!HasSelection() && CursorPos <= length) {
                DeleteText(Text, CursorPos, 1);
                Collapse();
            }
            DeleteSelection();
            break;
        case kEndKey:
            CursorPos = length + 1;
            follow();
            break;
        case kHomeKey:
            CursorPos = 1;
            follow();
            break;
        case kLeftKey:
            if (CursorPos > 1) {
                --CursorPos;
                follow();
            }
            break;
        case kRightKey:
            // At the end of the text nothing happens, and a selection stays as it is; Left does
            // the same at position 1.
            if (CursorPos <= length) {
                ++CursorPos;
                follow();
            }
            break;
        default:
            break;
    }
    Invalidate();
}

bool TZelEdit::Accepts(char16_t Key) const {
    // Characters below 32 are control codes, and a character the font lacks would be stored
    // without being visible.
    if (!Font || Key < 32 || !Font->HasChar(Key)) return false;
    if (InputMode == imNumbersOnly && (Key < u'0' || Key > u'9')) return false;
    return Cp1252ToWide(ForbiddenChars).find(Key) == std::u16string::npos;
}

void TZelEdit::KeyPress(TZelObject* Sender, char16_t& Key) {
    TZelFocusedObject::KeyPress(Sender, Key);
    if (ReadOnly || !Focused || LengthOf(Text) >= MaxLength) return;
    ClampCaret();
    if (Key >= 32) {
        if (!Accepts(Key)) return;
        DeleteSelection();
        // The key is tried on a copy, so a text that would become too wide is not stored.
        std::u16string candidate = Text;
        InsertText(std::u16string(1, Key), candidate, CursorPos);
        // The width must stay below the limit: with MaxWidth 100 and TextShiftLeft 4 a result 95
        // wide is taken and one 96 wide is refused.
        if (ShownWidth(candidate) < std::int64_t{MaxWidth} - TextShiftLeft) {
            Text = std::move(candidate);
            ++CursorPos;
            Collapse();
        }
        Invalidate();
        return;
    }
    ControlChar(*this, Key);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Clipboard

void TZelEdit::CopyToClipboard() {
    // A masked field does not give its text to the clipboard.
    if (MaxLength <= 0 || MaxWidth <= 0 || !PasswordChar.empty()) return;
    text_input::PutOnClipboard(text_input::ClipboardOf(*this), SelectedText());
}

void TZelEdit::CutToClipboard() {
    if (MaxLength <= 0 || MaxWidth <= 0 || !PasswordChar.empty()) return;
    // Copied before the deletion, which empties the selection that SelectedText reads.
    text_input::PutOnClipboard(text_input::ClipboardOf(*this), SelectedText());
    DeleteSelection();
}

void TZelEdit::PasteFromClipboard() {
    const std::int32_t length = LengthOf(Text);
    if (MaxLength <= 0 || MaxWidth <= 0 || length >= MaxLength || !Font) return;
    // A Caption write applies no limit, so the room is never below 0.
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{MaxLength} - length);
    std::u16string piece = text_input::PasteText(text_input::ClipboardOf(*this), room,
                                                 [this](char16_t C) { return Accepts(C); });
    if (piece.empty()) return;
    // With MaxWidth 100, text 60 wide and TextShiftLeft 4, 36 remain. Of six characters 8 wide
    // each the loop below tries 5 (40) and then 4 (32), and keeps 4.
    const std::int64_t avail = std::int64_t{MaxWidth} - ShownWidth(Text) - TextShiftLeft;
    if (ShownWidth(piece) > avail) {
        // The longest prefix that fits, shorter than the whole piece.
        std::size_t n = piece.size() - 1;
        while (n >= 1 && ShownWidth(std::u16string_view(piece).substr(0, n)) > avail) --n;
        if (n < 1) return;
        piece.resize(n);
    }
    ClampCaret();
    InsertText(piece, Text, CursorPos);
    // The caret ends up behind the inserted piece, and the selection collapses there.
    CursorPos += LengthOf(piece);
    Collapse();
}

// ---------------------------------------------------------------------------------------------
// Focus, caret and mouse

void TZelEdit::SetFocused(bool Value) {
    TZelFocusedObject::SetFocused(Value);
    if (Value) {
        // Gaining the focus selects the whole text and puts the caret at its end. Losing it makes
        // both ends equal, so no character is painted as selected.
        SelectAll();
    } else {
        SelStart = SelEnd = 0;
    }
    Invalidate();
}

void TZelEdit::TickSecondPass(std::uint32_t) { BlinkCursor(); }

void TZelEdit::BlinkCursor() { text_input::BlinkCursor(*this, CursorPicture, ShownCursor); }

// Finds the character under X and returns the position before it. With the text at 10 and
// characters 8 wide, X = 20 is not below 18 but is below 26, so the result is 2. An X left of the
// text gives 1, and one beyond it length + 1.
std::int32_t TZelEdit::PositionAt(std::int32_t X) const {
    const std::int64_t left = std::int64_t{ScreenX} + TextShiftLeft;
    const std::int32_t length = LengthOf(Text);
    if (X >= left + ShownWidth(Text)) return length + 1;
    for (std::int32_t i = 1; i <= length; ++i)
        if (X < left + ShownWidth(std::u16string_view(Text).substr(0, static_cast<std::size_t>(i)))) return i;
    return length + 1;
}

void TZelEdit::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) {
    TZelFocusedObject::MouseDown(Sender, Button, Shift, X, Y);
    SelStart = SelEnd = 1;
    if (!HitTest(X, Y) || Button != mbLeft) return;
    if (Shift & ssDouble) {
        // Stays set until the button is released, because MouseMove would otherwise shrink the
        // full selection to the pointer.
        DoubleClicked = true;
        SelectAll();
    } else {
        CursorPos = PositionAt(X);
        SelEnd = CursorPos;
        if (!(Shift & ssShift)) SelStart = CursorPos;
    }
    Invalidate();
}

void TZelEdit::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    TZelFocusedObject::MouseMove(Sender, Shift, X, Y);
    // A drag counts when it began inside this widget. SelStart is left alone as the anchor, and
    // the moving end follows the pointer, also beyond the edges of the text.
    if (!(Shift & ssLeft) || !Focused || !MouseDownInside || DoubleClicked) return;
    CursorPos = PositionAt(X);
    SelEnd = CursorPos;
    Invalidate();
}

void TZelEdit::MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y) {
    TZelFocusedObject::MouseUp(Sender, Button, Shift, X, Y);
    DoubleClicked = false;
    // Ends the drag and lets the caret blink again, since BlinkCursor keeps it lit while this is
    // set.
    MouseDownInside = false;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TZelEdit::Draw(const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    if (!Picture.empty()) graphic->Draw(Picture, ScreenX, ScreenY, Target, PictureAlpha, nullptr, 0, 0);
    const std::int64_t left = std::int64_t{ScreenX} + TextShiftLeft;
    const std::int64_t top = std::int64_t{ScreenY} + TextShiftTop;
    // Masked text is drawn in one call without selection colours; plain text goes character by
    // character so that selected ones can have their own background and colour.
    if (Font && !PasswordChar.empty()) {
        Font->DrawText(Clamped(left), Clamped(top), static_cast<std::uint32_t>(Color), Alpha, Shown(Text),
                       Target, 0, 255, 0);
    } else if (Font) {
        const std::int32_t from = std::min(SelStart, SelEnd);
        const std::int32_t to = std::max(SelStart, SelEnd);
        std::int64_t x = 0;
        for (std::int32_t i = 1; i <= LengthOf(Text); ++i) {
            const std::u16string_view one =
                std::u16string_view(Text).substr(static_cast<std::size_t>(i) - 1, 1);
            const std::int64_t w = text_input::TextWidth(Font, one);
            // The character's position i counts from 1 like the selection, and the end is
            // excluded: from 2 to 5 marks 2, 3 and 4.
            DrawChar(*graphic, *Font, left + x, top, one, w, Font->Height, i >= from && i < to,
                     {Color, SelectColor, SelectBackColor, Alpha}, Target);
            x += w;
        }
    }
    // ShownCursor is empty during the dark half of the blink. The focus is tested as well because
    // BlinkCursor leaves ShownCursor untouched once the focus is gone.
    if (!Focused || ShownCursor.empty()) return;
    std::int32_t w = 0, h = 0;
    graphic->GetPictureSize(CursorPicture, w, h);
    // Centres the caret picture on the gap before CursorPos. At position 3, with characters 8 wide
    // and a picture 4 wide, this is 16 - 2 - 1 = 13. A CursorPos beyond the text is harmless here,
    // since substr stops at the end.
    const std::int64_t cx = ShownWidth(std::u16string_view(Text).substr(
                                0, static_cast<std::size_t>(std::max(CursorPos - 1, 0)))) -
                            w / 2 - 1;
    graphic->Draw(ShownCursor, Clamped(left + cx), Clamped(top + CursorShiftTop), Target, PictureAlpha,
                  nullptr, 0, 0);
}

}  // namespace zel
