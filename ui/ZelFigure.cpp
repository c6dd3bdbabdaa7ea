/*
 * Draws a line or a rectangle over the widget's picture: StaticClass publishes the four
 * properties, Assign copies them between figures, and Draw lets the base class paint first so that
 * the shape ends up on top.
 */
#include "ui/ZelFigure.h"

#include "core/ZelNumbers.h"

namespace zel {

const TZelClassInfo& TZelFigure::StaticClass() {
    using T = TZelFigure;
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelFigure")
            .Property("FigureType", &T::FigureType, &T::FigureType, kFigureTypeNames)
            .Property("LineColor", &T::LineColor)
            .Property("LineAlpha", &T::LineAlpha)
            .Property("Fill", &T::Fill)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterFigureClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelFigure::StaticClass()); }

void TZelFigure::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelFigure*>(Source);
    if (!s) return;
    FigureType = s->FigureType;
    LineColor = s->LineColor;
    LineAlpha = s->LineAlpha;
    Fill = s->Fill;
}

void TZelFigure::Draw(const std::string& Target) {
    TZelInterfaceObject::Draw(Target);
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    // The far edges are inclusive pixels: ScreenX 10 with Width 5 gives right = 14. The sum is
    // taken in 64 bits and then clamped, because a position near the 32-bit limit plus the size
    // would overflow.
    const std::int32_t right = ClampToInt32(std::int64_t{ScreenX} + Width - 1);
    const std::int32_t bottom = ClampToInt32(std::int64_t{ScreenY} + Height - 1);
    const auto color = static_cast<std::uint32_t>(LineColor);
    if (FigureType == fLine)
        graphic->DrawLine(ScreenX, ScreenY, right, bottom, Target, color, LineAlpha);
    else
        graphic->DrawRect({ScreenX, ScreenY, right, bottom}, Fill, Target, color, LineAlpha);
}

}  // namespace zel
