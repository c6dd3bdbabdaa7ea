#pragma once
// The base of every widget: geometry relative to the parent, alignment against the parent or the
// screen, a background picture with its own alignment and opacity, visibility, event scripts with
// their sounds, mouse-up hot keys, the invalidation mark, hit testing and plain picture drawing.
// TZelFocusedObject adds keyboard focus and a place in the parent form's focus list.
//
// Every published property is written by name through the class description; the setters are the
// virtual members named after the properties, so a descendant's override runs for a write by name.
// Each setter brings alignment, screen position and picture offset up to date at once, so the
// order of writes matters where a setter reads another property (Left is ignored while HAlign is
// set, Width while AutoSize is asPicture). Constructors only assign fields.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelBaseClasses.h"
#include "platform/ZelWindow.h"
#include "ui/ZelInterfaceHost.h"

namespace zel {

class TZelForm;

enum THAlignType : std::uint8_t { haNone, haLeft, haCenter, haRight, haJustify };
enum TVAlignType : std::uint8_t { vaNone, vaTop, vaCenter, vaBottom, vaJustify };
enum TPictureHAlignType : std::uint8_t { phaLeft, phaCenter, phaRight };
enum TPictureVAlignType : std::uint8_t { pvaTop, pvaCenter, pvaBottom };
enum TAutoSizeType : std::uint8_t { asNone, asPicture, asCaption };

inline constexpr std::array<std::string_view, 5> kHAlignNames{"haNone", "haLeft", "haCenter", "haRight",
                                                              "haJustify"};
inline constexpr std::array<std::string_view, 5> kVAlignNames{"vaNone", "vaTop", "vaCenter", "vaBottom",
                                                              "vaJustify"};
inline constexpr std::array<std::string_view, 3> kPictureHAlignNames{"phaLeft", "phaCenter", "phaRight"};
inline constexpr std::array<std::string_view, 3> kPictureVAlignNames{"pvaTop", "pvaCenter", "pvaBottom"};
inline constexpr std::array<std::string_view, 3> kAutoSizeNames{"asNone", "asPicture", "asCaption"};

// The main window's shift states and mouse buttons are the platform's own (one type for the
// window's events and the widgets' operations); the buttons are named without their scope here.
using enum TMouseButton;

// A mouse-up hot key: a virtual-key code (0 answers any key) and whether the key is consumed.
struct THotKey {
    std::uint16_t Code = 0;
    bool Stop = false;
    friend bool operator==(const THotKey&, const THotKey&) = default;
};
using THotKeys = std::vector<THotKey>;

class TZelInterfaceObject : public TZelObject {
public:
    TZelInterfaceObject() = default;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Copies the geometry, picture, alignment, visibility, the seven key and mouse scripts and
    // the seven sound names (and, through the base, Tag and Engine).
    void Assign(const TZelObject* Source) override;

    // The engine as the interface engine; none when the engine is not one.
    IZelInterfaceHost* Host() const;
    // The host's drawing interface; none without one.
    IZelGraphic* Graphic() const;
    // The parent when it is a form; none otherwise.
    TZelForm* ParentForm() const;

    // Write accessors of the published properties.
    virtual void SetLeft(std::int32_t Value);
    virtual void SetTop(std::int32_t Value);
    virtual void SetWidth(std::int32_t Value);
    virtual void SetHeight(std::int32_t Value);
    virtual void SetPicture(const std::string& Value);
    virtual void UpdatePicturePosition();
    virtual void SetAutoSize(TAutoSizeType Value);
    virtual void SetVisible(bool Value);
    // The surface names this widget draws (CR LF between them) and the fonts it uses.
    virtual std::string GetPicturesList() const;
    virtual std::string GetFontsList() const;
    virtual void ApplyAutoSize();
    virtual void UpdateScreenPosition();
    virtual void Realign();

    // Input, with the main window's arguments unchanged.
    virtual void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(TZelObject* Sender, char16_t& Key);
    virtual void KeyUp(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift);
    virtual void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                           std::int32_t Y);
    virtual void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y);
    virtual void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y);
    virtual void MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                            bool& Handled);
    // Draws onto the surface Target; empty means the drawing interface's default target.
    virtual void Draw(const std::string& Target);

    // Steps of a form's per-tick visit of its children. The form calls them only on children of
    // the exact classes it ticks: the first pass on effect scripts, interface effects and moving
    // sprites, the second on edits and memos (caret), hints and effect labels. Nothing here.
    virtual void TickFirstPass(std::uint32_t Time);
    virtual void TickSecondPass(std::uint32_t Time);
    // Called by a form being hidden on children of the exact classes that start over when it is
    // shown again (effect scripts and interface effects). Nothing here.
    virtual void ResetForShowing();

    void SetStyle(const std::string& Value) { Style = Value; }
    void SetPictureHAlign(TPictureHAlignType Value);
    void SetPictureVAlign(TPictureVAlignType Value);
    void SetPictureShiftLeft(std::int32_t Value);
    void SetPictureShiftTop(std::int32_t Value);
    void SetPictureAlpha(std::uint8_t Value);
    void SetHAlign(THAlignType Value);
    void SetVAlign(TVAlignType Value);
    void SetShiftLeft(std::int32_t Value);
    void SetShiftTop(std::int32_t Value);

    void Invalidate();
    void SetInvalidated(bool Flag) { Invalidated = Flag; }
    // Moves by Left and/or Top as far as the alignment leaves them free.
    void MoveTo(std::int32_t X, std::int32_t Y);
    TPoint GetScreenPosition() const { return {ScreenX, ScreenY}; }
    void ApplyAlignment();
    // The hot keys as text: each code followed by ";" (Stop) or ",". Writing throws EZelError at
    // the first piece that is not a number from 0 to 65535; the entries before it stay.
    std::string GetOnMouseUpHotKey() const;
    void SetOnMouseUpHotKey(const std::string& Value);

    // The half-open screen rectangle of the widget contains (X, Y).
    bool HitTest(std::int32_t X, std::int32_t Y) const;
    // Queues Script under this widget's name, with "PlaySound Sound=\"...\";" in front when Sound
    // is not empty; nothing when both are empty or there is no host.
    void QueueScript(const std::string& Script, const std::string& Sound) const;
    // Measures Picture into PictureWidth and PictureHeight.
    void MeasurePicture();
    // The offset of a picture of PW x PH by the picture alignment and shifts; X and Y are left as
    // they are when either measure is below 1.
    void PictureOffsetFor(std::int32_t PW, std::int32_t PH, std::int32_t& X, std::int32_t& Y) const;

    std::int32_t DragStartX = 0, DragStartY = 0;
    // Inclusive screen rectangle: right = ScreenX + Width - 1.
    TRect Bounds;
    std::string Style;
    std::int32_t Left = 0, Top = 0;
    std::int32_t ScreenX = 0, ScreenY = 0;
    TAutoSizeType AutoSize = asNone;
    std::string Picture;
    TPictureHAlignType PictureHAlign = phaLeft;
    TPictureVAlignType PictureVAlign = pvaTop;
    std::int32_t PictureOffsetX = 0, PictureOffsetY = 0;
    std::int32_t PictureShiftLeft = 0, PictureShiftTop = 0;
    std::int32_t PictureWidth = 0, PictureHeight = 0;
    std::uint8_t PictureAlpha = 255;
    std::int32_t Width = 0, Height = 0;
    THAlignType HAlign = haNone;
    TVAlignType VAlign = vaNone;
    std::int32_t ShiftLeft = 0, ShiftTop = 0;
    bool Visible = false;
    std::string OnKeyDown, OnKeyPress, OnKeyUp, OnMouseDown, OnMouseMove, OnMouseUp, OnMouseWheel;
    std::string SoundKeyDown, SoundKeyPress, SoundKeyUp, SoundMouseDown, SoundMouseMove, SoundMouseUp,
        SoundMouseWheel;
    std::string OnDblClick;
    THotKeys HotKeys;
    std::string OnMouseGetOut;
    bool MouseInside = false;
    // Exclusive rectangle recorded by Invalidate.
    TRect InvalidRect;
    bool Invalidated = false;

private:
    // The reference size of alignment: the parent's size, or the screen's without a parent.
    void ReferenceSize(std::int32_t& W, std::int32_t& H) const;
};

class TZelFocusedObject : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    virtual void SetFocused(bool Value);
    // During the property pass of a load the value is stored as it is; otherwise the widget moves
    // in its form's focus list and keeps the clamped place. Without a parent form the value is
    // stored as it is.
    void SetTabOrder(std::int32_t Value);
    // Clamps NewOrder to the focus list and moves this widget's entry there; the clamped value.
    // Without a parent form, or with an empty focus list, nothing moves and NewOrder comes back.
    std::int32_t MoveInFocusList(std::int32_t NewOrder);

    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;

    bool MouseDownInside = false;
    bool Focused = false;
    std::int32_t TabOrder = 0;
};

// The text without its trailing characters whose code is below 33.
std::u16string TrimRightWide(std::u16string_view Text);
// 1-based position of the one-character text Char in Text at or after Start; 0 when there is none,
// when Start lies beyond the end or when Char is not one character.
std::int32_t PosWideFrom(std::u16string_view Char, std::u16string_view Text, std::int32_t Start);

}  // namespace zel
