#pragma once
// Check boxes and radio buttons: labels with a box picture beside their text and a checked state.
// Picture is the unchecked box, MouseDownPicture the checked one. A check box toggles on each
// click; a radio button becomes checked on a click and unchecks the radio buttons of its group on
// the same form.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ZelLabel.h"

namespace zel {

enum TBoxPlace : std::uint8_t { bpLeft, bpRight };
inline constexpr std::array<std::string_view, 2> kBoxPlaceNames{"bpLeft", "bpRight"};

class TZelCheckBox : public TZelLabel {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The label's copy and BoxPlace; Checked is not copied.
    void Assign(const TZelObject* Source) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void Draw(const std::string& Target) override;
    // Width less the unchecked box's width.
    std::int32_t GetTextAreaWidth() const override;

    void SetChecked(bool Value);

    bool Checked = false;
    TBoxPlace BoxPlace = bpLeft;
};

class TZelRadioButton : public TZelLabel {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The label's copy, CheckedColor, BoxPlace and RadioGroup; Checked is not copied.
    void Assign(const TZelObject* Source) override;
    // Only with both box pictures: the offsets by the checked or the unchecked box's size.
    void UpdatePicturePosition() override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void Draw(const std::string& Target) override;
    void ApplyBlockColors() override;

    // Checking unchecks every radio button of the exact class in the same group of the same form.
    void SetChecked(bool Value);

    std::int32_t CheckedColor = 0;
    bool Checked = false;
    TBoxPlace BoxPlace = bpLeft;
    std::int32_t RadioGroup = 0;
};

// Registers TZelCheckBox and TZelRadioButton.
void RegisterCheckBoxClasses(TZelClassReg& Registry);

}  // namespace zel
