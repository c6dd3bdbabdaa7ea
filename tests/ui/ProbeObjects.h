#pragma once
// Plain named objects with a few published properties, for the file passes and overlays, which
// work on any named object; and a game window stand-in whose handlers are published methods.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"

namespace zel::testing {

enum class TProbeAlign : std::uint8_t { paNone, paLeft, paCenter };
inline constexpr std::array<std::string_view, 3> kProbeAlignNames{"paNone", "paLeft", "paCenter"};

class TProbePanel : public TZelObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TProbePanel, TZelObject>("TProbePanel")
                .Property("Caption", &TProbePanel::Caption)
                .Property("Width", &TProbePanel::Width)
                .Property("Color", &TProbePanel::Color)
                .Property("Visible", &TProbePanel::Visible)
                .Property("Align", &TProbePanel::Align, &TProbePanel::Align, kProbeAlignNames)
                .WriteOnly<std::string>("Secret", [](TProbePanel& p, const std::string& v) { p.Caption = v; })
                .Creatable()
                .Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    std::string Caption;
    std::int32_t Width = 0;
    std::int32_t Color = 0;
    bool Visible = false;
    TProbeAlign Align = TProbeAlign::paNone;
};

// A second class, so that default lines are seen to match the class text exactly.
class TProbeSubPanel : public TProbePanel {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TProbeSubPanel, TProbePanel>("TProbeSubPanel").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
};

}  // namespace zel::testing
