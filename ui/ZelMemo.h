#pragma once
// The multi-line text input. Its text is wrapped at blanks to the widget's width; hard line breaks
// are stored inside the text as the two characters "%." (typing "%" and then "." makes one), and
// the Caption read drops them, which is how the game reads a comment. A caret moves by characters
// and lines, with a selection, limits on characters and lines, and the edit's clipboard keys.
//
// CursorPosition is 0-based (the characters of Text before the caret); SelStart and SelEnd are
// 1-based as in the edit. Lines are rebuilt by Wrap after every change of Text; a display line
// always holds at least one character, so a character wider than the text area (or an area 0 or
// less wide) takes a line of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelInterfaceObject.h"

namespace zel {

class TZelFont;

// One display line: its characters without the break, and the number of characters of the memo
// text before it.
struct TMemoString {
    std::u16string Text;
    std::int32_t Start = 0;
    friend bool operator==(const TMemoString&, const TMemoString&) = default;
};
using TMemoStrings = std::vector<TMemoString>;

class TZelMemo : public TZelFocusedObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The widget copy, then caret, caret picture, font, text, alpha, colours, text offsets, both
    // limits and the read-only flag; the copy is wrapped at once.
    void Assign(const TZelObject* Source) override;
    std::string GetPicturesList() const override;
    std::string GetFontsList() const override { return FontName; }
    // Also looks the font up again.
    void Realign() override;
    void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) override;
    void KeyPress(TZelObject* Sender, char16_t& Key) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void Draw(const std::string& Target) override;
    // Gaining focus selects everything (the caret at the end), losing it drops the selection.
    void SetFocused(bool Value) override;
    // The form's tick: the caret blinks.
    void TickSecondPass(std::uint32_t Time) override;
    void BlinkCursor();

    // Stores the name and looks the font up; the text is not wrapped again here.
    void SetFontName(const std::string& Value);
    // The text with every "%." pair removed.
    std::u16string GetCaption() const;
    // The value unchanged (no filter, no limit), then Wrap and SyncCursor.
    void SetCaption(const std::u16string& Value);

    // Rebuilds Lines from Text.
    void Wrap();
    // The caret's line, column and pixel place from CursorPosition.
    void SyncCursor();
    void GoTextStart();
    void GoTextEnd();
    void GoLineStart();
    void GoLineEnd();
    void CursorUp();
    void CursorDown();
    void CursorLeft();
    void CursorRight();
    void InsertBreak();
    void DeleteForward();
    void DeleteBack();
    void DeleteSelection();
    void SelectAll();
    // The caret for a press at (X, Y) of the text area.
    void PlaceCursorAt(std::int32_t X, std::int32_t Y);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    bool HasSelection() const { return SelStart != SelEnd; }

    std::uint8_t Alpha = 0;
    std::int32_t SelStart = 0;
    std::u16string Text;
    std::int32_t Color = 0;
    std::string ShownCursor;
    std::int32_t CursorColumn = 0;
    std::string CursorPicture;
    std::int32_t CursorPosition = 0;
    std::int32_t CursorLine = 0;
    std::int32_t CursorX = 0;
    std::int32_t CursorY = 0;
    bool DoubleClicked = false;
    std::int32_t SelEnd = 0;
    TZelFont* Font = nullptr;
    std::string FontName;
    std::int32_t MaxCharsCount = 0;
    std::int32_t MaxLinesCount = 0;
    bool ReadOnly = false;
    std::int32_t SelectBackColor = 0, SelectColor = 0;
    TMemoStrings Lines;
    std::int32_t TextShiftLeft = 0, TextShiftTop = 0;

private:
    std::int32_t Length() const { return static_cast<std::int32_t>(Text.size()); }
    std::int32_t LineHeight() const;
    // The two characters of Text at the 0-based position P are "%.".
    bool BreakAt(std::int64_t P) const;
    // The caret on line Line (which must exist) at column Column, clamped to the line.
    void PlaceOn(std::int32_t Line, std::int32_t Column);
    // Every caret field 0.
    void ResetCaret();
    // The column of a line nearest to the pixel column X (ties to the left).
    std::int32_t ColumnNear(const TMemoString& Line, std::int64_t X) const;
    // Without Shift the selection collapses at the caret; with it only its moving end follows.
    void Follow(bool Shift);
    // Too many display lines for MaxLinesCount.
    bool TooManyLines() const;
    std::u16string SelectedText() const;
    // Pixel width of a line's first Count characters.
    std::int32_t WidthOf(const TMemoString& Line, std::int32_t Count) const;
};

// Registers TZelMemo, which start-up registers right after TZelRadioButton and before TZelEdit.
void RegisterMemoClass(TZelClassReg& Registry);

}  // namespace zel
