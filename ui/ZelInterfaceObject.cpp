/*
 * Holds the behaviour widgets share: properties set by name, placement against a parent or the
 * screen, picture placement, hit testing and the queueing of event scripts. A setter stores its
 * value and then reruns the steps that depend on it, in the order size, alignment, screen
 * position, picture offset, because each step reads what the one before it wrote. Most geometry
 * setters first call Invalidate, which records the rectangle held before the change. Focusable
 * widgets add a place in their form's focus list and take the focus on a mouse press. Two helpers
 * for wide text close the code.
 */
#include "ui/ZelInterfaceObject.h"

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "ui/ZelForm.h"

namespace zel {

namespace {

// Positions from data may be anything: sums are made in 64 bits and held at the 32-bit limits.
constexpr std::int32_t Clamped(std::int64_t Value) { return ClampToInt32(Value); }

}  // namespace

// Entries bound to a setter run its side effects when a property is set by name, so loading a
// description file realigns the widget step by step. Scripts and sounds are bound to bare fields
// because storing them changes no geometry. The hot keys have a getter and setter pair that
// converts between the text form and the HotKeys list.
const TZelClassInfo& TZelInterfaceObject::StaticClass() {
    using T = TZelInterfaceObject;
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelObject>("TZelInterfaceObject")
            .Property("Style", &T::Style, &T::SetStyle)
            .Property("Left", &T::Left, &T::SetLeft)
            .Property("Top", &T::Top, &T::SetTop)
            .Property("AutoSize", &T::AutoSize, &T::SetAutoSize, kAutoSizeNames)
            .Property("Picture", &T::Picture, &T::SetPicture)
            .Property("PictureHAlign", &T::PictureHAlign, &T::SetPictureHAlign, kPictureHAlignNames)
            .Property("PictureVAlign", &T::PictureVAlign, &T::SetPictureVAlign, kPictureVAlignNames)
            .Property("PictureShiftLeft", &T::PictureShiftLeft, &T::SetPictureShiftLeft)
            .Property("PictureShiftTop", &T::PictureShiftTop, &T::SetPictureShiftTop)
            .Property("PictureAlpha", &T::PictureAlpha, &T::SetPictureAlpha)
            .Property("Width", &T::Width, &T::SetWidth)
            .Property("Height", &T::Height, &T::SetHeight)
            .Property("HAlign", &T::HAlign, &T::SetHAlign, kHAlignNames)
            .Property("VAlign", &T::VAlign, &T::SetVAlign, kVAlignNames)
            .Property("ShiftLeft", &T::ShiftLeft, &T::SetShiftLeft)
            .Property("ShiftTop", &T::ShiftTop, &T::SetShiftTop)
            .Property("Visible", &T::Visible, &T::SetVisible)
            .Property("OnDblClick", &T::OnDblClick)
            .Property("OnKeyDown", &T::OnKeyDown)
            .Property("OnKeyPress", &T::OnKeyPress)
            .Property("OnKeyUp", &T::OnKeyUp)
            .Property("OnMouseDown", &T::OnMouseDown)
            .Property("OnMouseMove", &T::OnMouseMove)
            .Property("OnMouseGetOut", &T::OnMouseGetOut)
            .Property("OnMouseUp", &T::OnMouseUp)
            .Property("OnMouseUpHotKey", &T::GetOnMouseUpHotKey, &T::SetOnMouseUpHotKey)
            .Property("OnMouseWheel", &T::OnMouseWheel)
            .Property("SoundKeyDown", &T::SoundKeyDown)
            .Property("SoundKeyPress", &T::SoundKeyPress)
            .Property("SoundKeyUp", &T::SoundKeyUp)
            .Property("SoundMouseDown", &T::SoundMouseDown)
            .Property("SoundMouseMove", &T::SoundMouseMove)
            .Property("SoundMouseUp", &T::SoundMouseUp)
            .Property("SoundMouseWheel", &T::SoundMouseWheel)
            .Build();
    return kInfo;
}

// The fields are copied directly and not through the setters, so the copy does not realign or
// invalidate anything here. The screen position and picture offsets arrive as the source had them
// computed, against the source's own parent.
void TZelInterfaceObject::Assign(const TZelObject* Source) {
    TZelObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelInterfaceObject*>(Source);
    // A null source, or one that is no interface object, stops here with only the base class part
    // handled.
    if (!s) return;
    Left = s->Left;
    Top = s->Top;
    ScreenX = s->ScreenX;
    ScreenY = s->ScreenY;
    AutoSize = s->AutoSize;
    Picture = s->Picture;
    PictureHAlign = s->PictureHAlign;
    PictureVAlign = s->PictureVAlign;
    PictureOffsetX = s->PictureOffsetX;
    PictureOffsetY = s->PictureOffsetY;
    PictureAlpha = s->PictureAlpha;
    Width = s->Width;
    Height = s->Height;
    HAlign = s->HAlign;
    VAlign = s->VAlign;
    ShiftLeft = s->ShiftLeft;
    ShiftTop = s->ShiftTop;
    Visible = s->Visible;
    OnKeyDown = s->OnKeyDown;
    OnKeyPress = s->OnKeyPress;
    OnKeyUp = s->OnKeyUp;
    OnMouseDown = s->OnMouseDown;
    OnMouseMove = s->OnMouseMove;
    OnMouseUp = s->OnMouseUp;
    OnMouseWheel = s->OnMouseWheel;
    SoundKeyDown = s->SoundKeyDown;
    SoundKeyPress = s->SoundKeyPress;
    SoundKeyUp = s->SoundKeyUp;
    SoundMouseDown = s->SoundMouseDown;
    SoundMouseMove = s->SoundMouseMove;
    SoundMouseUp = s->SoundMouseUp;
    SoundMouseWheel = s->SoundMouseWheel;
}

IZelInterfaceHost* TZelInterfaceObject::Host() const { return dynamic_cast<IZelInterfaceHost*>(GetEngine()); }

IZelGraphic* TZelInterfaceObject::Graphic() const {
    IZelInterfaceHost* host = Host();
    return host ? host->Graphic() : nullptr;
}

// Null when there is no parent and also when the parent is a widget other than a form, so callers
// must test the result.
TZelForm* TZelInterfaceObject::ParentForm() const { return dynamic_cast<TZelForm*>(Parent()); }

// ---------------------------------------------------------------------------------------------
// Setters

void TZelInterfaceObject::SetLeft(std::int32_t Value) {
    // On an aligned axis Left is the result of ApplyAlignment, so an explicit value is ignored. In
    // a description file a Left that comes after an HAlign other than haNone therefore has no
    // effect.
    if (HAlign != haNone) return;
    // Must come before Left changes: it saves the rectangle from the current ScreenX and ScreenY,
    // which UpdateScreenPosition then overwrites.
    Invalidate();
    Left = Value;
    UpdateScreenPosition();
}

void TZelInterfaceObject::SetTop(std::int32_t Value) {
    if (VAlign != vaNone) return;
    Invalidate();
    Top = Value;
    UpdateScreenPosition();
}

void TZelInterfaceObject::SetWidth(std::int32_t Value) {
    // With asPicture the picture dictates the size, so an explicit width is dropped even when the
    // picture could not be measured.
    if (AutoSize == asPicture) return;
    Invalidate();
    Width = Value;
    // Centre and right alignment depend on Width, so Left has to be computed again. With haJustify
    // and asNone this step replaces the width just stored with the reference width.
    ApplyAlignment();
    UpdateScreenPosition();
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetHeight(std::int32_t Value) {
    if (AutoSize == asPicture) return;
    Invalidate();
    Height = Value;
    ApplyAlignment();
    UpdateScreenPosition();
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetAutoSize(TAutoSizeType Value) {
    AutoSize = Value;
    ApplyAutoSize();
    Invalidate();
    // Under asCaption the geometry stays as it is; ApplyAutoSize has done nothing either, as it
    // acts on asPicture alone.
    if (Value == asCaption) return;
    ApplyAlignment();
    UpdateScreenPosition();
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetPicture(const std::string& Value) {
    Picture = Value;
    // Under asCaption the new name is stored without resizing, realigning or measuring.
    if (AutoSize == asCaption) return;
    Invalidate();
    ApplyAutoSize();
    ApplyAlignment();
    UpdateScreenPosition();
    UpdatePicturePosition();
    MeasurePicture();
}

void TZelInterfaceObject::SetPictureHAlign(TPictureHAlignType Value) {
    PictureHAlign = Value;
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetPictureVAlign(TPictureVAlignType Value) {
    PictureVAlign = Value;
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetPictureShiftLeft(std::int32_t Value) {
    PictureShiftLeft = Value;
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetPictureShiftTop(std::int32_t Value) {
    PictureShiftTop = Value;
    UpdatePicturePosition();
}

void TZelInterfaceObject::SetPictureAlpha(std::uint8_t Value) {
    PictureAlpha = Value;
    Invalidate();
}

void TZelInterfaceObject::SetVisible(bool Value) {
    Visible = Value;
    Invalidate();
}

void TZelInterfaceObject::SetHAlign(THAlignType Value) {
    HAlign = Value;
    Invalidate();
    ApplyAlignment();
    UpdateScreenPosition();
}

void TZelInterfaceObject::SetVAlign(TVAlignType Value) {
    VAlign = Value;
    Invalidate();
    ApplyAlignment();
    UpdateScreenPosition();
}

void TZelInterfaceObject::SetShiftLeft(std::int32_t Value) {
    ShiftLeft = Value;
    Invalidate();
    ApplyAlignment();
    UpdateScreenPosition();
}

void TZelInterfaceObject::SetShiftTop(std::int32_t Value) {
    ShiftTop = Value;
    Invalidate();
    ApplyAlignment();
    UpdateScreenPosition();
}

// ---------------------------------------------------------------------------------------------
// Geometry

void TZelInterfaceObject::ReferenceSize(std::int32_t& W, std::int32_t& H) const {
    // The reference is the direct parent widget, whether or not it is a form. The screen size
    // counts only when there is no such parent.
    if (const auto* parent = dynamic_cast<const TZelInterfaceObject*>(Parent())) {
        W = parent->Width;
        H = parent->Height;
    } else if (const IZelInterfaceHost* host = Host()) {
        W = host->ScreenWidth();
        H = host->ScreenHeight();
    } else {
        W = 0;
        H = 0;
    }
}

// Reads Width and Height, so any automatic sizing has to be done first, and the parent's size must
// already be up to date. It changes Left, Top and, for justified axes, the size, but leaves
// ScreenX and ScreenY to UpdateScreenPosition.
void TZelInterfaceObject::ApplyAlignment() {
    std::int32_t w = 0, h = 0;
    ReferenceSize(w, h);
    switch (HAlign) {
        case haNone:
            break;
        case haLeft:
            Left = ShiftLeft;
            break;
        case haCenter:
            // The two halves are truncated separately. With a reference width of 800, a Width of
            // 201 and a shift of 10, Left is 400 + 10 - 100 = 310.
            Left = Clamped(std::int64_t{w} / 2 + ShiftLeft - Width / 2);
            break;
        case haRight:
            // A negative shift moves the widget inwards: 800 - 10 - 200 gives 590 for a Width of
            // 200 and a shift of -10.
            Left = Clamped(std::int64_t{w} + ShiftLeft - Width);
            break;
        case haJustify:
            // Stretching would fight with a size taken from a picture or caption, so in those
            // modes both Left and Width keep their values. The shift plays no part in
            // justification.
            if (AutoSize == asNone) {
                Left = 0;
                Width = w;
            }
            break;
    }
    switch (VAlign) {
        case vaNone:
            break;
        case vaTop:
            Top = ShiftTop;
            break;
        case vaCenter:
            Top = Clamped(std::int64_t{h} / 2 - Height / 2 + ShiftTop);
            break;
        case vaBottom:
            Top = Clamped(std::int64_t{h} - Height + ShiftTop);
            break;
        case vaJustify:
            if (AutoSize == asNone) {
                Top = 0;
                Height = h;
            }
            break;
    }
}

// Adds the parent's stored screen position, so a parent has to be updated before its children.
// Children are not visited here.
void TZelInterfaceObject::UpdateScreenPosition() {
    const auto* parent = dynamic_cast<const TZelInterfaceObject*>(Parent());
    ScreenX = parent ? Clamped(std::int64_t{parent->ScreenX} + Left) : Left;
    ScreenY = parent ? Clamped(std::int64_t{parent->ScreenY} + Top) : Top;
    // The far edges are inclusive: ScreenX 100 and Width 50 give 149. InvalidRect, in contrast,
    // uses the exclusive edge 150.
    Bounds = {ScreenX, ScreenY, Clamped(std::int64_t{ScreenX} + Width - 1),
              Clamped(std::int64_t{ScreenY} + Height - 1)};
}

void TZelInterfaceObject::ApplyAutoSize() {
    if (AutoSize != asPicture || Picture.empty()) return;
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    std::int32_t w = 0, h = 0;
    graphic->GetPictureSize(Picture, w, h);
    // A picture without a usable size leaves the previous Width and Height in place instead of
    // collapsing the widget to nothing.
    if (w > 0 && h > 0) {
        Width = w;
        Height = h;
    }
}

void TZelInterfaceObject::MeasurePicture() {
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    graphic->GetPictureSize(Picture, PictureWidth, PictureHeight);
}

void TZelInterfaceObject::UpdatePicturePosition() {
    if (Picture.empty()) return;
    std::int32_t pw = 0, ph = 0;
    // Without a drawing interface the size stays 0 x 0, and PictureOffsetFor then keeps the old
    // offsets.
    if (IZelGraphic* graphic = Graphic()) graphic->GetPictureSize(Picture, pw, ph);
    PictureOffsetFor(pw, ph, PictureOffsetX, PictureOffsetY);
}

void TZelInterfaceObject::PictureOffsetFor(std::int32_t PW, std::int32_t PH, std::int32_t& X,
                                           std::int32_t& Y) const {
    // X and Y are in-out values: for an unmeasured picture they keep what the caller passed in.
    if (PW < 1 || PH < 1) return;
    switch (PictureHAlign) {
        case phaLeft:
            X = PictureShiftLeft;
            break;
        case phaCenter:
            // Relative to the widget, not the screen: Width 100, shift 5 and a picture 31 wide
            // give 50 + 5 - 15 = 40. A picture wider than the widget can get a negative offset.
            X = Clamped(std::int64_t{Width} / 2 + PictureShiftLeft - PW / 2);
            break;
        case phaRight:
            X = Clamped(std::int64_t{Width} + PictureShiftLeft - PW);
            break;
    }
    switch (PictureVAlign) {
        case pvaTop:
            Y = PictureShiftTop;
            break;
        case pvaCenter:
            Y = Clamped(std::int64_t{Height} / 2 + PictureShiftTop - PH / 2);
            break;
        case pvaBottom:
            Y = Clamped(std::int64_t{Height} + PictureShiftTop - PH);
            break;
    }
}

// Repeats the whole chain after the parent, the screen or the picture has changed. The order
// matters, since alignment needs the final size and the picture offset needs the size after any
// justification.
void TZelInterfaceObject::Realign() {
    ApplyAutoSize();
    ApplyAlignment();
    UpdateScreenPosition();
    UpdatePicturePosition();
    MeasurePicture();
}

void TZelInterfaceObject::MoveTo(std::int32_t X, std::int32_t Y) {
    const bool freeX = HAlign == haNone;
    const bool freeY = VAlign == vaNone;
    // Each axis moves only if it is unaligned. With both aligned the call leaves the widget
    // untouched and does not mark it.
    if (!freeX && !freeY) return;
    Invalidate();
    if (freeX) Left = X;
    if (freeY) Top = Y;
    UpdateScreenPosition();
}

void TZelInterfaceObject::Invalidate() {
    // While the flag is set, later calls keep the first rectangle, so several changes in a row
    // still remember where the widget was before them.
    if (Invalidated) return;
    InvalidRect = {ScreenX, ScreenY, Clamped(std::int64_t{ScreenX} + Width),
                   Clamped(std::int64_t{ScreenY} + Height)};
    Invalidated = true;
    // Marks the ancestors as well; the climb ends at the first one already marked.
    if (auto* parent = dynamic_cast<TZelInterfaceObject*>(Parent())) parent->Invalidate();
}

// The far edges are outside: ScreenX 100 and Width 50 accept 100 to 149. A zero or negative size
// is never hit, and Visible is not considered.
bool TZelInterfaceObject::HitTest(std::int32_t X, std::int32_t Y) const {
    // In 64 bits: a widget at the far edge of the integer range must not wrap.
    return ScreenX <= X && std::int64_t{X} < std::int64_t{ScreenX} + Width && ScreenY <= Y &&
           std::int64_t{Y} < std::int64_t{ScreenY} + Height;
}

// ---------------------------------------------------------------------------------------------
// Lists, hot keys and scripts

std::string TZelInterfaceObject::GetPicturesList() const { return Picture; }

std::string TZelInterfaceObject::GetFontsList() const { return {}; }

// Each code is followed by its own mark, a semicolon when Stop is set and a comma otherwise. Code
// 65 without Stop and then 66 with Stop give "65,66;", which SetOnMouseUpHotKey reads back to the
// same list.
std::string TZelInterfaceObject::GetOnMouseUpHotKey() const {
    std::string text;
    for (const THotKey& key : HotKeys) text += IntToStr(key.Code) + (key.Stop ? ";" : ",");
    return text;
}

void TZelInterfaceObject::SetOnMouseUpHotKey(const std::string& Value) {
    HotKeys.clear();
    std::string number;
    for (const char c : Value) {
        // A key is stored only when its closing mark is met, so the last code needs one too;
        // digits after the last mark add no key.
        if (c != ';' && c != ',') {
            number += c;
            continue;
        }
        const std::int32_t code = StrToInt(number);
        // Keeps the cast to 16 bits below lossless. The old list is already cleared at this point,
        // so a throw leaves only the keys read before the bad one.
        if (code < 0 || code > 65535) throw EZelError("\"" + number + "\" is not a key code");
        HotKeys.push_back({static_cast<std::uint16_t>(code), c == ';'});
        number.clear();
    }
}

void TZelInterfaceObject::QueueScript(const std::string& Script, const std::string& Sound) const {
    IZelInterfaceHost* host = Host();
    if (!host) return;
    // The sound command goes in front so that it runs before the script's own commands. A widget
    // with a sound but no script still queues something, whereas with both empty the host queues
    // nothing.
    if (Sound.empty())
        host->AddScript(Name(), Script);
    else
        host->AddScript(Name(), "PlaySound Sound=\"" + Sound + "\";" + Script);
}

// ---------------------------------------------------------------------------------------------
// Input and drawing

void TZelInterfaceObject::KeyDown(TZelObject*, std::uint16_t&, TShiftState) {}
void TZelInterfaceObject::KeyPress(TZelObject*, char16_t&) {}
void TZelInterfaceObject::KeyUp(TZelObject*, std::uint16_t&, TShiftState) {}
void TZelInterfaceObject::MouseDown(TZelObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {}

void TZelInterfaceObject::MouseMove(TZelObject*, TShiftState, std::int32_t X, std::int32_t Y) {
    MouseInside = HitTest(X, Y);
}

void TZelInterfaceObject::MouseUp(TZelObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
void TZelInterfaceObject::MouseWheel(TZelObject*, TShiftState, std::int32_t, TPoint, bool&) {}

void TZelInterfaceObject::Draw(const std::string& Target) {
    if (Picture.empty()) return;
    if (IZelGraphic* graphic = Graphic())
        graphic->Draw(Picture, Clamped(std::int64_t{ScreenX} + PictureOffsetX),
                      Clamped(std::int64_t{ScreenY} + PictureOffsetY), Target, PictureAlpha, nullptr, 0, 0);
}

void TZelInterfaceObject::TickFirstPass(std::uint32_t) {}
void TZelInterfaceObject::TickSecondPass(std::uint32_t) {}
void TZelInterfaceObject::ResetForShowing() {}

// ---------------------------------------------------------------------------------------------
// TZelFocusedObject

const TZelClassInfo& TZelFocusedObject::StaticClass() {
    using T = TZelFocusedObject;
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelInterfaceObject>("TZelFocusedObject")
                                           .Property("Focused", &T::Focused, &T::SetFocused)
                                           .Property("TabOrder", &T::TabOrder, &T::SetTabOrder)
                                           .Build();
    return kInfo;
}

// Changes this widget alone. Taking the focus away from the previous holder is up to the caller,
// as MouseDown does.
void TZelFocusedObject::SetFocused(bool Value) {
    Focused = Value;
    Invalidate();
}

void TZelFocusedObject::SetTabOrder(std::int32_t Value) {
    const IZelInterfaceHost* host = Host();
    // While a load sets properties the number is stored as given, neither limited nor applied to
    // the focus list. At other times it is a request to move within that list, and the position
    // actually reached is stored.
    if (host && host->LoadingState() == "osReadingState") {
        TabOrder = Value;
        return;
    }
    TabOrder = MoveInFocusList(Value);
}

std::int32_t TZelFocusedObject::MoveInFocusList(std::int32_t NewOrder) {
    TZelForm* form = ParentForm();
    if (!form || form->FocusList.empty()) return NewOrder;
    const auto n = static_cast<std::int32_t>(form->FocusList.size());
    // Limits the position to the list: with three entries, 7 becomes 2 and -1 becomes 0.
    if (NewOrder < 0) NewOrder = 0;
    if (NewOrder >= n) NewOrder = n - 1;
    if (NewOrder == TabOrder) return NewOrder;
    // The entry is this widget's own, found by identity: another widget may share the TabOrder.
    for (std::size_t i = 0; i < form->FocusList.size(); ++i)
        if (form->FocusList[i] == this) {
            form->RemoveFromFocusList(static_cast<std::int32_t>(i));
            break;
        }
    // Inserting after the removal makes NewOrder the final index: moving A to 2 in A, B, C leaves
    // B, C and then gives B, C, A. The highest position, n - 1, is then the end of the shortened
    // list.
    form->InsertInFocusList(NewOrder, this);
    return NewOrder;
}

void TZelFocusedObject::MouseDown(TZelObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t Y) {
    // Cleared first so that a press outside the widget does not leave the result of an earlier
    // press behind.
    MouseDownInside = false;
    if (!HitTest(X, Y)) return;
    MouseDownInside = true;
    TZelForm* form = ParentForm();
    if (!form) {
        Focused = true;
        Invalidate();
        return;
    }
    if (form->FocusList.size() == 1) {
        Focused = true;
        return;
    }
    // Stops at the first focused entry, relying on at most one widget of the form holding the
    // focus. Empty entries are skipped.
    for (std::size_t i = 0; i < form->FocusList.size(); ++i) {
        TZelFocusedObject* entry = form->FocusList[i];
        if (entry && entry->Focused) {
            entry->SetFocused(false);
            break;
        }
    }
    // Has to follow the loop, because the entry that just lost the focus may be this very widget.
    Focused = true;
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Wide-text routines

std::u16string TrimRightWide(std::u16string_view Text) {
    // Cuts trailing code units from 0 to 32, so tabs and line ends go as well as spaces. Text made
    // only of these becomes empty; a no-break space (160) stays.
    std::size_t end = Text.size();
    while (end > 0 && Text[end - 1] < 33) --end;
    return std::u16string(Text.substr(0, end));
}

// Positions count from 1 and 0 means not found. Searching "abcabc" for "b" from 3 starts at index
// 2, matches at index 4 and returns 5.
std::int32_t PosWideFrom(std::u16string_view Char, std::u16string_view Text, std::int32_t Start) {
    // Exactly one 16-bit unit can be searched for, so an empty string or a surrogate pair yields
    // 0.
    if (Char.size() != 1) return 0;
    // Without this, a start of 0 or less would turn into a huge unsigned index and the search
    // would find nothing.
    if (Start < 1) Start = 1;
    for (std::size_t i = static_cast<std::size_t>(Start) - 1; i < Text.size(); ++i)
        if (Text[i] == Char[0]) return static_cast<std::int32_t>(i) + 1;
    return 0;
}

}  // namespace zel
