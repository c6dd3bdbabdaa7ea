#pragma once
// A figure: a line across the widget, from its top-left to its bottom-right pixel, or its
// rectangle, outlined or filled, drawn over the widget's picture.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ZelInterfaceObject.h"

namespace zel {

enum TFigureType : std::uint8_t { fLine, fRectangle };
inline constexpr std::array<std::string_view, 2> kFigureTypeNames{"fLine", "fRectangle"};

class TZelFigure : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The widget copy and the four figure properties.
    void Assign(const TZelObject* Source) override;
    // The picture, then the line or the rectangle in LineColor with LineAlpha.
    void Draw(const std::string& Target) override;

    TFigureType FigureType = fLine;
    std::int32_t LineColor = 0;
    std::uint8_t LineAlpha = 255;
    bool Fill = false;
};

void RegisterFigureClass(TZelClassReg& Registry);

}  // namespace zel
