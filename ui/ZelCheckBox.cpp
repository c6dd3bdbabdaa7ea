/*
 * Draws and handles two clickable labels that carry a checked state. A left press inside sets
 * Pressed, and a left release inside, while Pressed is set, goes through SetChecked before the
 * script and sound are queued. A check box flips its own state, while a radio button walks the
 * children of its form and clears the others of its group. Draw picks picture and colour from
 * Checked, Hover and Enabled, then places the label's text blocks beside the box.
 */
#include "ui/ZelCheckBox.h"

#include "core/ZelNumbers.h"
#include "render/ZelFont.h"
#include "ui/ZelForm.h"

namespace zel {

namespace {

// Without a graphic the width stays 0, so the callers lay out the text as if there were no box.
std::int32_t PictureWidthOf(const TZelInterfaceObject& Widget, const std::string& Name) {
    std::int32_t w = 0, h = 0;
    if (IZelGraphic* graphic = Widget.Graphic()) graphic->GetPictureSize(Name, w, h);
    return w;
}

}  // namespace

const TZelClassInfo& TZelCheckBox::StaticClass() {
    using T = TZelCheckBox;
    // Built on the first call and shared afterwards. Checked is registered with SetChecked as its
    // setter, so that writing the property also repaints, whereas BoxPlace is written straight to
    // the field.
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelLabel>("TZelCheckBox")
                                           .Property("BoxPlace", &T::BoxPlace, &T::BoxPlace, kBoxPlaceNames)
                                           .Property("Checked", &T::Checked, &T::SetChecked)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

const TZelClassInfo& TZelRadioButton::StaticClass() {
    using T = TZelRadioButton;
    // Setting the Checked property to true runs SetChecked and therefore clears the rest of the
    // group. RadioGroup is a plain field: changing it does not re-examine which buttons are
    // checked.
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelLabel>("TZelRadioButton")
                                           .Property("CheckedColor", &T::CheckedColor)
                                           .Property("BoxPlace", &T::BoxPlace, &T::BoxPlace, kBoxPlaceNames)
                                           .Property("Checked", &T::Checked, &T::SetChecked)
                                           .Property("RadioGroup", &T::RadioGroup)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

void RegisterCheckBoxClasses(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelCheckBox::StaticClass());
    Registry.RegisterClass(TZelRadioButton::StaticClass());
}

// ---------------------------------------------------------------------------------------------
// TZelCheckBox

void TZelCheckBox::Assign(const TZelObject* Source) {
    TZelLabel::Assign(Source);
    // A source of another class fails the cast, and then just the label's part has been copied.
    if (const auto* s = dynamic_cast<const TZelCheckBox*>(Source)) BoxPlace = s->BoxPlace;
}

void TZelCheckBox::SetChecked(bool Value) {
    Checked = Value;
    Invalidate();
    UpdatePicturePosition();
}

std::int32_t TZelCheckBox::GetTextAreaWidth() const {
    // A width of 120 with a box of 16 leaves 104 for the text. The subtraction is done in 64 bits
    // and clamped, so extreme widths cannot wrap; a box wider than the widget gives a negative
    // result.
    return ClampToInt32(std::int64_t{Width} - PictureWidthOf(*this, Picture));
}

void TZelCheckBox::MouseDown(TZelObject*, TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y) {
    if (!Enabled) return;
    // Cleared before the hit test, so a press outside or with another button cancels an earlier
    // press and a later release does not toggle.
    Pressed = false;
    if (!HitTest(X, Y) || Button != mbLeft) return;
    Pressed = true;
    QueueScript(OnMouseDown, SoundMouseDown);
    Invalidate();
}

void TZelCheckBox::MouseUp(TZelObject*, TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y) {
    if (!Enabled || !HitTest(X, Y) || Button != mbLeft || !Pressed) return;
    // The state changes before OnMouseUp is queued, so the script finds the new value of Checked.
    SetChecked(!Checked);
    QueueScript(OnMouseUp, SoundMouseUp);
    Invalidate();
}

void TZelCheckBox::Draw(const std::string& Target) {
    std::int32_t colour = Hover ? MouseOverColor : Color;
    const int state = Hover ? 1 : 0;
    // Tested last, so the disabled colour wins over the hover colour.
    if (!Enabled) colour = DisabledColor;
    const std::string& box = Checked ? MouseDownPicture : Picture;
    const std::int32_t w = PictureWidthOf(*this, box);
    // On the right the box ends at the widget's edge: with a width of 120 and a box of 16 it
    // starts at 104.
    const std::int32_t boxX = BoxPlace == bpRight ? ClampToInt32(std::int64_t{Width} - w) : 0;
    if (!box.empty())
        if (IZelGraphic* graphic = Graphic())
            graphic->Draw(box, ClampToInt32(std::int64_t{ScreenX} + boxX), ScreenY, Target, PictureAlpha,
                          nullptr, 0, 0);
    // A box on the left pushes the text right by the width of the picture being drawn; a box on
    // the right leaves the text at its own position.
    const std::int32_t textX = BoxPlace == bpLeft ? w : 0;
    TZelFont* font = FontForDrawing();
    if (!font) return;
    for (const TTextBlock& block : TextBlocks) {
        if (Alignment == taJustify) {
            DrawJustifiedLine(block, GetTextAreaWidth(), Target, state, 0, textX);
            continue;
        }
        font->DrawText(ClampToInt32(std::int64_t{ScreenX} + block.X + textX),
                       ClampToInt32(std::int64_t{ScreenY} + block.Y), static_cast<std::uint32_t>(colour),
                       Alpha, block.Text, Target, 0, 255, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// TZelRadioButton

void TZelRadioButton::Assign(const TZelObject* Source) {
    TZelLabel::Assign(Source);
    if (const auto* s = dynamic_cast<const TZelRadioButton*>(Source)) {
        CheckedColor = s->CheckedColor;
        BoxPlace = s->BoxPlace;
        RadioGroup = s->RadioGroup;
    }
}

void TZelRadioButton::SetChecked(bool Value) {
    // Unchecking touches this button alone, so a group can be left with nothing checked. Without a
    // form there are no siblings to clear, and the button simply becomes checked.
    if (Value)
        if (TZelForm* form = ParentForm())
            for (TZelInterfaceObject* child : form->Children)
                if (IsExactly(child, StaticClass())) {
                    // The exact class test above makes this cast valid. The loop covers the direct
                    // children of the form and may meet this button too, which does no harm
                    // because Checked is set after the loop.
                    auto* radio = static_cast<TZelRadioButton*>(child);
                    if (radio->RadioGroup != RadioGroup || !radio->Checked) continue;
                    radio->Checked = false;
                    radio->Invalidate();
                }
    Checked = Value;
    Invalidate();
    UpdatePicturePosition();
}

void TZelRadioButton::UpdatePicturePosition() {
    // If either picture is missing, the offsets keep the values they had.
    if (Picture.empty() || MouseDownPicture.empty()) return;
    std::int32_t pw = 0, ph = 0;
    if (IZelGraphic* graphic = Graphic())
        graphic->GetPictureSize(Checked ? MouseDownPicture : Picture, pw, ph);
    PictureOffsetFor(pw, ph, PictureOffsetX, PictureOffsetY);
}

void TZelRadioButton::ApplyBlockColors() {
    // The label's colours are applied first; the loop then adds the one colour the label does not
    // know about.
    TZelLabel::ApplyBlockColors();
    for (TTextBlock& block : TextBlocks) block.CheckedColor = CheckedColor;
}

void TZelRadioButton::MouseDown(TZelObject*, TMouseButton Button, TShiftState, std::int32_t X,
                                std::int32_t Y) {
    if (!Enabled) return;
    if (!HitTest(X, Y)) {
        Pressed = false;
        return;
    }
    // A press on a checked button is ignored, sound and script included, so a click cannot uncheck
    // it.
    if (Button != mbLeft || Checked) return;
    Pressed = true;
    QueueScript(OnMouseDown, SoundMouseDown);
    Invalidate();
}

void TZelRadioButton::MouseUp(TZelObject*, TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y) {
    // Checked is tested again because a script or a property write may have checked the button
    // between press and release.
    if (!Enabled || Checked || !HitTest(X, Y) || Button != mbLeft || !Pressed) return;
    SetChecked(true);
    QueueScript(OnMouseUp, SoundMouseUp);
    Invalidate();
}

void TZelRadioButton::Draw(const std::string& Target) {
    std::int32_t colour = Hover ? MouseOverColor : Color;
    int state = Hover ? 1 : 0;
    const std::string* picture = &Picture;
    std::int32_t drop = 0;
    if (!Enabled) {
        colour = DisabledColor;
        state = 0;
    } else if (Checked) {
        picture = &MouseDownPicture;
        colour = CheckedColor;
        drop = TextDownShiftTop;
    }
    // Measured on the checked picture in both states, so a box on the right does not jump sideways
    // when the two pictures differ in width.
    const std::int32_t w = PictureWidthOf(*this, MouseDownPicture);
    const std::int64_t boxX = BoxPlace == bpRight ? std::int64_t{Width} - w : 0;
    if (!picture->empty())
        if (IZelGraphic* graphic = Graphic())
            graphic->Draw(*picture, ClampToInt32(ScreenX + boxX + PictureOffsetX),
                          ClampToInt32(std::int64_t{ScreenY} + PictureOffsetY), Target, PictureAlpha, nullptr,
                          0, 0);
    TZelFont* font = FontForDrawing();
    if (!font) return;
    for (const TTextBlock& block : TextBlocks) {
        if (Alignment == taJustify) {
            DrawJustifiedLine(block, GetTextAreaWidth(), Target, state, 0, 0);
            continue;
        }
        // The block positions hold the text shifts already; they are added once more here.
        const std::int64_t x = std::int64_t{ScreenX} + block.X + TextShiftLeft;
        const std::int64_t y = std::int64_t{ScreenY} + block.Y + TextShiftTop + drop;
        // The shadow is drawn before the text so that the text covers it.
        if (Shadow)
            font->DrawText(ClampToInt32(x + ShadowShiftX), ClampToInt32(y + ShadowShiftY),
                           static_cast<std::uint32_t>(ShadowColor), ShadowAlpha, block.Text, Target, 0, 255,
                           0);
        font->DrawText(ClampToInt32(x), ClampToInt32(y), static_cast<std::uint32_t>(colour), Alpha,
                       block.Text, Target, 0, 255, 0);
    }
}

}  // namespace zel
