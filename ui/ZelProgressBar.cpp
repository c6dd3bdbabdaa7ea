/*
 * Two progress bars drawn over the ordinary widget picture. TZelLiteProgress takes Position as a
 * percentage and crops a single bar picture to it, which needs the picture's size, measured in
 * SetBarPicture and renewed by Realign. TZelProgressBar scales Position between Min and Max into a
 * number of steps and repeats its picture that many times, StepWidth apart. Both fill from the
 * left when horizontal and from the bottom otherwise.
 */
#include "ui/ZelProgressBar.h"

#include <algorithm>

#include "core/ZelNumbers.h"

namespace zel {

namespace {

// Picture, then BarPicture on its own line, empty names left out.
std::string PictureAndBar(const std::string& Picture, const std::string& Bar) {
    if (Picture.empty()) return Bar;
    if (Bar.empty()) return Picture;
    return Picture + "\r\n" + Bar;
}

}  // namespace

const TZelClassInfo& TZelLiteProgress::StaticClass() {
    using T = TZelLiteProgress;
    // BarPicture is written through SetBarPicture so that setting the property also measures the
    // picture, whose size Draw relies on.
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelLiteProgress")
            .Property("BarPicture", &T::BarPicture, &T::SetBarPicture)
            .Property("BarShiftLeft", &T::BarShiftLeft)
            .Property("BarShiftTop", &T::BarShiftTop)
            .Property("Position", &T::Position)
            .Property("Orientation", &T::Orientation, &T::Orientation, kOrientationNames)
            .Creatable()
            .Build();
    return kInfo;
}

const TZelClassInfo& TZelProgressBar::StaticClass() {
    using T = TZelProgressBar;
    // Only Position has a setter, which requests the repaint. BarPicture is a plain field because
    // Draw paints the whole picture and needs no measured size.
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelProgressBar")
            .Property("BarPicture", &T::BarPicture)
            .Property("BarShiftLeft", &T::BarShiftLeft)
            .Property("BarShiftTop", &T::BarShiftTop)
            .Property("Min", &T::Min)
            .Property("Max", &T::Max)
            .Property("Position", &T::Position, &T::SetPosition)
            .Property("StepWidth", &T::StepWidth)
            .Property("Orientation", &T::Orientation, &T::Orientation, kOrientationNames)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterProgressBarClass(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelProgressBar::StaticClass());
}
void RegisterLiteProgressClass(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelLiteProgress::StaticClass());
}

// ---------------------------------------------------------------------------------------------
// TZelLiteProgress

void TZelLiteProgress::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    // A source of another class gives only what the inherited Assign takes; the bar's own fields
    // then keep their values.
    const auto* s = dynamic_cast<const TZelLiteProgress*>(Source);
    if (!s) return;
    BarPicture = s->BarPicture;
    Position = s->Position;
    BarShiftLeft = s->BarShiftLeft;
    BarShiftTop = s->BarShiftTop;
    Orientation = s->Orientation;
}

std::string TZelLiteProgress::GetPicturesList() const { return PictureAndBar(Picture, BarPicture); }

void TZelLiteProgress::SetBarPicture(const std::string& Value) {
    BarPicture = Value;
    // Without a graphic the earlier BarWidth and BarHeight stay until this is called again, as
    // Realign does.
    if (IZelGraphic* graphic = Graphic()) graphic->GetPictureSize(BarPicture, BarWidth, BarHeight);
}

void TZelLiteProgress::Realign() {
    TZelInterfaceObject::Realign();
    SetBarPicture(BarPicture);
}

void TZelLiteProgress::Draw(const std::string& Target) {
    TZelInterfaceObject::Draw(Target);
    IZelGraphic* graphic = Graphic();
    if (!graphic || BarPicture.empty()) return;
    TRect part;
    std::int64_t d = 0;
    if (Orientation == prHorizontal) {
        // Position 40 of a 200 wide picture shows its first 80 columns. The product is formed in
        // 64 bits because two 32-bit factors can overflow.
        part = {0, 0, ClampToInt32(std::int64_t{Position} * BarWidth / 100), BarHeight};
    } else {
        // d is the hidden part at the top. Position 25 of a 200 high picture gives d = 150, so
        // rows 150 to 199 are shown. The same d is added to the target y below, which keeps the
        // visible part in place while the bar grows upwards.
        d = BarHeight - std::int64_t{Position} * BarHeight / 100;
        part = {0, ClampToInt32(d), BarWidth, BarHeight};
    }
    graphic->Draw(BarPicture, ClampToInt32(std::int64_t{ScreenX} + BarShiftLeft),
                  ClampToInt32(std::int64_t{ScreenY} + BarShiftTop + d), Target, PictureAlpha, &part, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// TZelProgressBar

void TZelProgressBar::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelProgressBar*>(Source);
    if (!s) return;
    BarPicture = s->BarPicture;
    Min = s->Min;
    Max = s->Max;
    Position = s->Position;
    StepWidth = s->StepWidth;
    BarShiftLeft = s->BarShiftLeft;
    BarShiftTop = s->BarShiftTop;
}

std::string TZelProgressBar::GetPicturesList() const { return PictureAndBar(Picture, BarPicture); }

void TZelProgressBar::SetPosition(std::int32_t Value) {
    // Stored as given, not limited to Min and Max; StepCount works with whatever is here.
    Position = Value;
    Invalidate();
}

std::int32_t TZelProgressBar::StepCount() const {
    // Both are divisors below, so an unset step or an empty range means no steps.
    if (StepWidth == 0 || Max == Min) return 0;
    // The margin is BarShiftLeft in both orientations.
    const double span = (Orientation == prHorizontal ? double(Width) : double(Height)) - 2.0 * BarShiftLeft;
    // Width 210 with a margin of 5 leaves a span of 200, or 20 steps of 10; Position 30 between 0
    // and 120 is a quarter, so 5 steps. A Position below Min, with Max above Min and a positive
    // span and step, gives a negative or zero count, and the loops in Draw then do nothing.
    const double n = span / StepWidth * (double(Position) - Min) / (double(Max) - Min);
    // The cap bounds the number of draw calls, for instance when StepWidth is tiny against the
    // span.
    return std::min(RoundToInt32(n), kMaxSteps);
}

void TZelProgressBar::Draw(const std::string& Target) {
    TZelInterfaceObject::Draw(Target);
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    const std::int32_t n = StepCount();
    const std::int64_t x = std::int64_t{ScreenX} + BarShiftLeft;
    const std::int64_t y = std::int64_t{ScreenY} + BarShiftTop;
    if (Orientation == prHorizontal) {
        // StepWidth is the distance between pictures, not their width, so wider pictures overlap
        // and narrower ones leave gaps.
        for (std::int32_t i = 0; i < n; ++i)
            graphic->Draw(BarPicture, ClampToInt32(x + std::int64_t{i} * StepWidth), ClampToInt32(y), Target,
                          PictureAlpha, nullptr, 0, 0);
    } else {
        // Counting starts at 1 because a picture is placed by its top edge: with Height 100 and
        // StepWidth 10 the first lies at y + 90, the second at y + 80.
        for (std::int32_t i = 1; i <= n; ++i)
            graphic->Draw(BarPicture, ClampToInt32(x), ClampToInt32(y + Height - std::int64_t{i} * StepWidth),
                          Target, PictureAlpha, nullptr, 0, 0);
    }
}

}  // namespace zel
