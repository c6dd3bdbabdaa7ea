#include "ui/ZelSlider.h"

#include <cmath>

#include "core/ZelNumbers.h"
#include "ui/ZelGrid.h"

namespace zel {

namespace {

constexpr std::int32_t C(std::int64_t Value) { return ClampToInt32(Value); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TZelSliderBase

TZelSliderBase::TZelSliderBase()
    : UpButton(std::make_unique<TZelLabel>()), DownButton(std::make_unique<TZelLabel>()) {}

TZelSliderBase::~TZelSliderBase() = default;

std::string TZelSliderBase::GetPicturesList() const {
    std::string out;
    for (const std::string& name : {Picture, MouseOverBarPicture, BarPicture, UpButton->GetPicturesList(),
                                    DownButton->GetPicturesList()}) {
        if (name.empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += name;
    }
    return out;
}

void TZelSliderBase::ForgetObject(const TZelObject* Dying) {
    TZelInterfaceObject::ForgetObject(Dying);
    if (Linked == Dying) Linked = nullptr;
}

void TZelSliderBase::SetUpMouseOverPicture(const std::string& Value) {
    UpButton->MouseOverPicture = Value;
    Invalidate();
}
void TZelSliderBase::SetUpMouseDownPicture(const std::string& Value) {
    UpButton->MouseDownPicture = Value;
    Invalidate();
}
void TZelSliderBase::SetDownMouseOverPicture(const std::string& Value) {
    DownButton->MouseOverPicture = Value;
}
void TZelSliderBase::SetDownMouseDownPicture(const std::string& Value) {
    DownButton->MouseDownPicture = Value;
}

void TZelSliderBase::AssignBar(const TZelSliderBase& Source) {
    Orientation = Source.Orientation;
    Position = Source.Position;
    Max = Source.Max;
    Min = Source.Min;
    Step = Source.Step;
    BigStep = Source.BigStep;
    MouseOverBarPicture = Source.MouseOverBarPicture;
    BarPicture = Source.BarPicture;
}

void TZelSliderBase::SizeButtons() {
    IZelGraphic* graphic = Graphic();
    for (TZelLabel* button : {UpButton.get(), DownButton.get()}) {
        button->SetEngine(GetEngine());
        button->PictureAlpha = PictureAlpha;
        std::int32_t w = 0, h = 0;
        if (graphic) graphic->GetPictureSize(button->Picture, w, h);
        button->Width = w;
        button->Height = h;
    }
}

void TZelSliderBase::PlaceButton(TZelLabel& Button, std::int64_t X, std::int64_t Y) {
    Button.ScreenX = C(X);
    Button.ScreenY = C(Y);
    Button.Bounds = {Button.ScreenX, Button.ScreenY, C(X + Button.Width - 1), C(Y + Button.Height - 1)};
}

void TZelSliderBase::PlaceButtonsAcross() {
    PlaceButton(*UpButton, ScreenX, ScreenY + (std::int64_t{Height} - UpButton->Height) / 2);
    PlaceButton(*DownButton, std::int64_t{ScreenX} + Width - DownButton->Width,
                ScreenY + (std::int64_t{Height} - DownButton->Height) / 2);
}

void TZelSliderBase::ReleaseButtons(bool Hover) {
    for (TZelLabel* button : {UpButton.get(), DownButton.get()}) {
        button->Pressed = false;
        if (Hover) button->Hover = false;
    }
}

void TZelSliderBase::DrawButtons(const std::string& Target) {
    for (TZelLabel* button : {UpButton.get(), DownButton.get()})
        if (!button->Picture.empty()) button->Draw(Target);
}

// ---------------------------------------------------------------------------------------------
// TZelSlider

const TZelClassInfo& TZelSlider::StaticClass() {
    using T = TZelSlider;
    static const TZelClassInfo info =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelSlider")
            .Property("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName)
            .Property("BarPicture", &T::BarPicture)
            .Property("BarShiftLeft", &T::BarShiftLeft)
            .Property("BarShiftTop", &T::BarShiftTop)
            .Property("MouseOverBarPicture", &T::MouseOverBarPicture)
            .Property("Max", &T::Max, &T::SetMax)
            .Property("Min", &T::Min)
            .Property("Step", &T::Step)
            .Property("BigStep", &T::BigStep)
            .Property("Orientation", &T::Orientation, &T::SetOrientation, kTrackBarOrientationNames)
            .Property("Position", &T::Position, &T::SetPosition)
            .Property(
                "UpPicture", [](const T& o) { return o.UpButton->Picture; }, &T::SetUpPicture)
            .Property(
                "UpMouseOverPicture", [](const T& o) { return o.UpButton->MouseOverPicture; },
                &T::SetUpMouseOverPicture)
            .Property(
                "UpMouseDownPicture", [](const T& o) { return o.UpButton->MouseDownPicture; },
                &T::SetUpMouseDownPicture)
            .Property(
                "DownPicture", [](const T& o) { return o.DownButton->Picture; }, &T::SetDownPicture)
            .Property(
                "DownMouseOverPicture", [](const T& o) { return o.DownButton->MouseOverPicture; },
                &T::SetDownMouseOverPicture)
            .Property(
                "DownMouseDownPicture", [](const T& o) { return o.DownButton->MouseDownPicture; },
                &T::SetDownMouseDownPicture)
            .Property("ButtonsSound", &T::ButtonsSound)
            .Property("OnChange", &T::OnChange)
            .Creatable()
            .Build();
    return info;
}

void RegisterSliderClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelSlider::StaticClass()); }

void TZelSlider::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    if (const auto* s = dynamic_cast<const TZelSlider*>(Source)) AssignBar(*s);
}

void TZelSlider::SetLinkedObjectName(const std::string& Value) {
    LinkedObjectName = Value;
    TZelEngine* engine = GetEngine();
    // Only a grid is a widget this bar can scroll; another object keeps the name unlinked.
    if (auto* grid = engine ? dynamic_cast<TZelGrid*>(engine->GetObjectByName(Value)) : nullptr) {
        Linked = grid;
        grid->LinkedObjectName = Name();
        grid->SetLinkedSlider(this);
        Max = grid->RowCount - 1;
    }
}

void TZelSlider::SetMax(std::int32_t Value) {
    Max = Value;
    if (auto* grid = dynamic_cast<TZelGrid*>(Linked)) Max = grid->LastRow();
    Invalidate();
}

void TZelSlider::SetPosition(std::int32_t Value) {
    const std::int32_t old = Position;
    Position = Value;
    if (Value < Min) Position = Min;
    if (Value > Max) Position = Max;
    if (Position != old) QueueScript(OnChange, "");
    if (auto* grid = dynamic_cast<TZelGrid*>(Linked)) grid->SetPosition(Position);
    Invalidate();
}

void TZelSlider::SetOrientation(TTrackBarOrientation Value) {
    Orientation = Value;
    UpdateButtons();
    Invalidate();
}

void TZelSlider::SetUpPicture(const std::string& Value) {
    UpButton->Picture = Value;
    UpdateButtons();
    Invalidate();
}

void TZelSlider::SetDownPicture(const std::string& Value) {
    DownButton->Picture = Value;
    UpdateButtons();
    Invalidate();
}

void TZelSlider::SetWidth(std::int32_t Value) {
    TZelInterfaceObject::SetWidth(Value);
    UpdateButtons();
    Invalidate();
}

void TZelSlider::Realign() {
    TZelInterfaceObject::Realign();
    UpdateButtons();
}

void TZelSlider::UpdateButtons() {
    SizeButtons();
    if (Orientation == trHorizontal) {
        PlaceButtonsAcross();
        return;
    }
    const std::int64_t x = ScreenX + (std::int64_t{Width} - UpButton->Width) / 2;
    PlaceButton(*UpButton, x, ScreenY);
    PlaceButton(*DownButton, x, std::int64_t{ScreenY} + Height - DownButton->Height);
}

std::int32_t TZelSlider::ThumbOffset() const {
    if (Max == Min) return 0;
    const TAxis axis = Axis();
    const double l = double(axis.Length) - 2.0 * double(axis.Margin) - double(axis.Thumb);
    return C(RoundToInt32((double(Position) - Min) / (double(Max) - Min) * l) + axis.Margin);
}

TZelSlider::TAxis TZelSlider::Axis() const {
    std::int32_t pw = 0, ph = 0, bw = 0, bh = 0;
    if (IZelGraphic* graphic = Graphic()) {
        graphic->GetPictureSize(Picture, pw, ph);
        graphic->GetPictureSize(BarPicture, bw, bh);
    }
    if (Orientation == trHorizontal)
        return {std::int64_t{ScreenX} + PictureOffsetX,
                BarShiftLeft,
                pw,
                UpButton->Width,
                ScreenX,
                std::int64_t{ScreenX} + Width,
                bw};
    return {std::int64_t{ScreenY} + PictureOffsetY, BarShiftTop, ph, UpButton->Height, ScreenY,
            std::int64_t{ScreenY} + Height,         bh};
}

void TZelSlider::Draw(const std::string& Target) {
    TZelInterfaceObject::Draw(Target);
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    std::int32_t bw = 0, bh = 0;
    graphic->GetPictureSize(BarPicture, bw, bh);
    const std::string& thumb = MouseOver ? MouseOverBarPicture : BarPicture;
    const std::int64_t offset = ThumbOffset();
    if (Orientation == trHorizontal)
        graphic->Draw(thumb, C(std::int64_t{ScreenX} + PictureOffsetX + offset),
                      C(ScreenY + (std::int64_t{Height} - bh) / 2 + BarShiftTop), Target, PictureAlpha,
                      nullptr, 0, 0);
    else
        graphic->Draw(thumb, C(ScreenX + (std::int64_t{Width} - bw) / 2 + BarShiftLeft),
                      C(std::int64_t{ScreenY} + PictureOffsetY + offset), Target, PictureAlpha, nullptr, 0,
                      0);
    DrawButtons(Target);
}

void TZelSlider::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                           std::int32_t Y) {
    Dragging = false;
    ReleaseButtons(false);
    if (!HitTest(X, Y)) return;
    if (Button == mbLeft) {
        UpButton->MouseDown(Sender, Button, Shift, X, Y);
        DownButton->MouseDown(Sender, Button, Shift, X, Y);
        const TAxis a = Axis();
        const std::int64_t p = Orientation == trHorizontal ? X : Y;
        const std::int64_t t = a.Origin + ThumbOffset();
        if (t <= p && p <= t + a.Thumb) {
            Dragging = true;
        } else {
            // Each test sees the position the earlier ones left.
            auto offset = [this] { return std::int64_t{ThumbOffset()}; };
            const std::int64_t backEnd =
                Orientation == trHorizontal ? a.Origin + a.Margin + offset() : a.Origin + offset();
            if (a.Origin + a.Margin <= p && p < backEnd) SetPosition(C(std::int64_t{Position} - BigStep));
            if (a.Origin + offset() + a.Thumb < p && p <= a.Origin + a.Length - a.Margin)
                SetPosition(C(std::int64_t{Position} + BigStep));
            if (a.Start <= p && p <= a.Start + a.ButtonSize) SetPosition(C(std::int64_t{Position} - Step));
            if (a.End - a.ButtonSize < p && p < a.End) SetPosition(C(std::int64_t{Position} + Step));
        }
    }
    Invalidate();
}

void TZelSlider::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    UpButton->Hover = false;
    DownButton->Hover = false;
    if (!Dragging && !HitTest(X, Y)) {
        if (MouseOver) Invalidate();
        MouseOver = false;
        return;
    }
    MouseOver = true;
    UpButton->MouseMove(Sender, Shift, X, Y);
    DownButton->MouseMove(Sender, Shift, X, Y);
    if ((Shift & ssLeft) && Dragging && Max != Min) {
        const TAxis a = Axis();
        const std::int64_t p = Orientation == trHorizontal ? X : Y;
        const double l = double(a.Length) - double(a.Thumb) - 2.0 * double(a.Margin);
        // A track of no length or a step of 0 has no position to map to.
        if (l != 0 && Step != 0) {
            const double place =
                RoundHalfEven(double(p - a.Origin - a.Thumb / 2 - a.Margin) / (l / (double(Max) - Min))) +
                Min;
            SetPosition(C(std::int64_t{RoundToInt32(place / Step)} * Step));
        }
    }
    Invalidate();
}

void TZelSlider::MouseUp(TZelObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
    Dragging = false;
    ReleaseButtons(false);
    Invalidate();
}

}  // namespace zel
