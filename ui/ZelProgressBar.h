#pragma once
// Progress widgets over their background picture: the light progress reveals a percentage of one
// bar picture; the step bar repeats a step picture a number of times proportional to its position
// between a minimum and a maximum.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ZelInterfaceObject.h"

namespace zel {

enum TProgressBarOrientation : std::uint8_t { prHorizontal, prVertical };
inline constexpr std::array<std::string_view, 2> kOrientationNames{"prHorizontal", "prVertical"};

class TZelLiteProgress : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    std::string GetPicturesList() const override;
    // The base realignment, then the bar picture measured again.
    void Realign() override;
    // The background, then the part of the bar that Position reveals: the left part, or the bottom
    // part when vertical.
    void Draw(const std::string& Target) override;

    // Stores and measures the bar picture.
    void SetBarPicture(const std::string& Value);

    std::string BarPicture;
    // Percentage shown, 0 to 100 (not clamped).
    std::int32_t Position = 0;
    std::int32_t BarShiftLeft = 0, BarShiftTop = 0;
    TProgressBarOrientation Orientation = prHorizontal;
    std::int32_t BarWidth = 0, BarHeight = 0;
};

class TZelProgressBar : public TZelInterfaceObject {
public:
    // More steps than this are never drawn: a position far beyond the maximum cannot stall the
    // frame, and so many steps of a pixel each reach far past any screen.
    static constexpr std::int32_t kMaxSteps = 10000;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The base copy and the bar's fields but Orientation.
    void Assign(const TZelObject* Source) override;
    std::string GetPicturesList() const override;
    // The background, then the steps: left to right, or bottom up when vertical.
    void Draw(const std::string& Target) override;
    // The number of steps Position calls for (0 without a step width or a range).
    std::int32_t StepCount() const;

    void SetPosition(std::int32_t Value);

    std::string BarPicture;
    std::int32_t Min = 0, Max = 0;
    std::int32_t Position = 0;
    // Pixels from one step picture to the next.
    std::int32_t StepWidth = 0;
    std::int32_t BarShiftLeft = 0, BarShiftTop = 0;
    TProgressBarOrientation Orientation = prHorizontal;
};

// Registers TZelProgressBar and TZelLiteProgress (each in its place of the start-up order).
void RegisterProgressBarClass(TZelClassReg& Registry);
void RegisterLiteProgressClass(TZelClassReg& Registry);

}  // namespace zel
