#pragma once
// The hint box: a rich label on a filled translucent rectangle a little larger than its text (or
// on its picture), narrowed to a short text, that hides itself a set time after it was shown.
#include <cstdint>
#include <string>

#include "ui/ZelRichLabel.h"

namespace zel {

class TZelHint : public TZelRichLabel {
public:
    TZelHint() { MaxWidth = Width; }

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Stores the position whatever the alignment, without invalidating.
    void SetLeft(std::int32_t Value) override;
    void SetTop(std::int32_t Value) override;
    void SetWidth(std::int32_t Value) override;
    void SetPicture(const std::string& Value) override;
    // Showing records the tick from which ShowTime counts.
    void SetVisible(bool Value) override;
    void Draw(const std::string& Target) override;
    // Lays the text out at MaxWidth, then narrows to a shorter text and fits the height.
    void SetCaption(const std::string& Value) override;
    void TickSecondPass(std::uint32_t Time) override;

    std::uint32_t ShownAt = 0;
    std::uint32_t ShowTime = 0;
    std::int32_t BackGroundColor = 0;
    std::uint8_t BackGroundAlpha = 0;
    // The width last set through SetWidth.
    std::int32_t MaxWidth = 0;

private:
    std::uint32_t Now() const;
};

// Registers TZelHint.
void RegisterHintClass(TZelClassReg& Registry);

}  // namespace zel
