#pragma once
// The single-line text input: a caret, a selection, a numbers-only mode, forbidden characters, a
// maximum number of characters and a maximum pixel width, an optional password mask, and
// clipboard copy, cut and paste. Text is wide; characters arrive through KeyPress as UTF-16 code
// units, the control characters 1, 3, 22 and 24 (Ctrl+A, C, V, X) among them.
//
// Positions are 1-based: the caret stands before character CursorPos; SelStart is the anchor of
// the selection and SelEnd follows the caret, the selected characters running from the smaller to
// the larger minus one. Without a font (a FontName the font engine lacks) typed characters are
// refused and only the picture and the caret are drawn. A password edit's text never reaches the
// clipboard.
//
// Below the edit: the routines that the edit and the memo share.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/ZelInterfaceObject.h"

namespace zel {

class IZelClipboard;
class TZelFont;

enum TInputMode : std::uint8_t { imNormal, imNumbersOnly };
inline constexpr std::array<std::string_view, 2> kInputModeNames{"imNormal", "imNumbersOnly"};

class TZelEdit : public TZelFocusedObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The widget copy, then the caret, caret picture, font, text, alpha, colours, text offsets,
    // read-only flag and the two limits (not the mode, forbidden characters, password, selection
    // background or caret offset).
    void Assign(const TZelObject* Source) override;
    // Picture, CursorPicture and the font's picture, each when not empty.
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
    // Gaining focus selects everything, losing it drops the selection.
    void SetFocused(bool Value) override;
    // The form's tick: the caret blinks.
    void TickSecondPass(std::uint32_t Time) override;

    // While focused: the caret is shown in the even half-seconds of the host's tick count and
    // while the widget is pressed, hidden otherwise.
    void BlinkCursor();

    void SetFontName(const std::string& Value);
    const std::u16string& GetCaption() const { return Text; }
    // The value through the input filter, the caret at its end; no length or width limit.
    void SetCaption(const std::u16string& Value);
    void SetInputMode(TInputMode Value);
    void SetForbiddenChars(const std::string& Value);
    // With imNumbersOnly only "0" to "9" remain; then every character of ForbiddenChars goes.
    std::u16string Filtered(std::u16string_view Value) const;

    bool HasSelection() const { return SelStart != SelEnd; }
    void SelectAll();
    // Removes the selected characters; the caret and both ends go to the smaller end.
    void DeleteSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    std::string ShownCursor;
    TZelFont* Font = nullptr;
    std::int32_t CursorPos = 0;
    std::int32_t SelStart = 0, SelEnd = 0;
    bool DoubleClicked = false;
    std::string CursorPicture;
    std::string FontName;
    std::u16string Text;
    std::uint8_t Alpha = 0;
    std::int32_t Color = 0;
    std::int32_t SelectColor = 0;
    std::int32_t TextShiftLeft = 0, TextShiftTop = 0;
    std::string PasswordChar;
    TInputMode InputMode = imNormal;
    bool ReadOnly = false;
    std::int32_t MaxLength = 0;
    std::int32_t MaxWidth = 0;
    std::string ForbiddenChars;
    std::int32_t SelectBackColor = 0;
    std::int32_t CursorShiftTop = 0;

private:
    // The text as it is shown: the mask (PasswordChar once per character) or the characters.
    std::u16string Shown(std::u16string_view Part) const;
    // Pixel width of Part as shown; 0 without a font.
    std::int64_t ShownWidth(std::u16string_view Part) const;
    // The caret position for a press at screen column X.
    std::int32_t PositionAt(std::int32_t X) const;
    // A typed character passes the font and the filters.
    bool Accepts(char16_t Key) const;
    // The selected characters.
    std::u16string SelectedText() const;
    void Collapse() { SelStart = SelEnd = CursorPos; }
    // Brings the caret back into 1 to length + 1 after the text changed under it.
    void ClampCaret();
};

// Registers TZelEdit, which start-up registers right after TZelMemo.
void RegisterEditClass(TZelClassReg& Registry);

namespace text_input {

inline constexpr std::uint16_t kBackKey = 8, kEnterKey = 13, kEndKey = 35, kHomeKey = 36, kLeftKey = 37,
                               kUpKey = 38, kRightKey = 39, kDownKey = 40, kDeleteKey = 46;

// The control characters of the clipboard keys: Ctrl+A selects everything, Ctrl+C copies, Ctrl+V
// deletes the selection and pastes, Ctrl+X cuts; any other does nothing.
template <class Widget>
void ControlChar(Widget& W, char16_t Key) {
    switch (Key) {
        case 1:
            W.SelectAll();
            break;
        case 3:
            W.CopyToClipboard();
            break;
        case 22:
            W.DeleteSelection();
            W.PasteFromClipboard();
            break;
        case 24:
            W.CutToClipboard();
            break;
        default:
            break;
    }
}

// The colours a text widget draws its characters in.
struct TTextColors {
    std::int32_t Color = 0;
    std::int32_t SelectColor = 0;
    std::int32_t SelectBackColor = 0;
    std::uint8_t Alpha = 0;
};
// Draws the one character Char with its top-left at (X, Y), Width wide and Height high: a selected
// one on a filled rectangle of SelectBackColor and in SelectColor, any other in Color.
void DrawChar(IZelGraphic& Graphic, TZelFont& Font, std::int64_t X, std::int64_t Y, std::u16string_view Char,
              std::int64_t Width, std::int64_t Height, bool Selected, const TTextColors& Colors,
              const std::string& Target);

// The font of that name in the widget's host's font engine; none without one.
TZelFont* FindFont(const TZelInterfaceObject& Widget, const std::string& Name);
// Pixel width of Text in Font; 0 without a font.
std::int64_t TextWidth(const TZelFont* Font, std::u16string_view Text);
// Picture, CursorPicture and the font's picture, each when not empty, joined by CR LF.
std::string PicturesList(const std::string& Picture, const std::string& CursorPicture, const TZelFont* Font);
// The caret blink of a focused text widget: ShownCursor becomes CursorPicture or empty, and the
// widget is invalidated when it changes. Nothing while the widget is not focused.
void BlinkCursor(TZelFocusedObject& Widget, const std::string& CursorPicture, std::string& ShownCursor);
// The widget's host's clipboard; none without one.
IZelClipboard* ClipboardOf(const TZelInterfaceObject& Widget);
// The clipboard's text for a paste: CR LF pairs and TABs as blanks, only the characters Accept
// takes, at most Room of them (none for a Room of 0 or less). Empty when the clipboard is busy.
std::u16string PasteText(IZelClipboard* Clipboard, std::int64_t Room,
                         const std::function<bool(char16_t)>& Accept);
// Puts Text on the clipboard; an empty text leaves the clipboard as it was.
void PutOnClipboard(IZelClipboard* Clipboard, std::u16string_view Text);

}  // namespace text_input

}  // namespace zel
