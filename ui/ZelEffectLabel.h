#pragma once
// The typewriter: a rich label whose laid-out characters appear one after the other, each fading
// in from a start colour, with a randomly repeated typing sound; its picture can first grow from
// its centre (and shrink again when the label is hidden). A press while it types shows the rest.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelRichLabel.h"

namespace zel {

// One character of an effect label, at its place inside the text area.
struct TLEChar {
    std::u16string Char;
    std::int32_t X = 0, Y = 0;
    std::int32_t Color = 0;
    std::uint8_t Alpha = 0;
    std::int32_t Width = 0;
};
using TLEChars = std::vector<TLEChar>;

enum TZelEffectLabelOutputMode : std::uint8_t { omNoEffect, omEffect };
inline constexpr std::array<std::string_view, 2> kOutputModeNames{"omNoEffect", "omEffect"};

class TZelEffectLabel : public TZelRichLabel {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void SetVisible(bool Value) override;
    void Realign() override;
    // Skips the typing when armed by showing; otherwise the rich label's press.
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void Draw(const std::string& Target) override;
    void SetFontName(const std::string& Value) override;
    // The layout, the characters, the box size; the output restarts at the next tick.
    void SetCaption(const std::string& Value) override;
    void TickSecondPass(std::uint32_t Time) override { Tick(Time); }

    // The frame's update with the frame time: restart, growing or shrinking box, skip stamp,
    // typing sound.
    void Tick(std::uint32_t Time);
    void SetPictureOutputMode(TZelEffectLabelOutputMode Value);
    void BuildChars();
    // The colour character Index is drawn in at the last tick, or false when it is not due.
    bool CharColour(std::size_t Index, std::int32_t& Colour);

    TLEChars Chars;
    std::uint32_t OutputDelayTime = 0;
    std::uint32_t StartTime = 0;
    std::uint32_t EndTime = 0;
    std::int32_t CharColorStart = 0;
    std::uint32_t CharTransTime = 0;
    bool SkipArmed = false;
    bool Skipped = false;
    std::uint32_t SkipTime = 0;
    std::int32_t LastShownChar = 0;
    std::uint32_t PlaySoundDelay = 0;
    std::uint8_t PlaySoundProbability = 0;
    std::uint32_t NextSoundTime = 0;
    bool PictureAutoSize = false;
    TZelEffectLabelOutputMode PictureOutputMode = omNoEffect;
    std::uint32_t PictureOutputTime = 0;
    std::int32_t BoxX = 0, BoxY = 0, BoxWidth = 0, BoxHeight = 0;
    bool PictureDone = false;
    bool RestartPending = false;
    std::uint32_t AutoSizeMinWidth = 0, AutoSizeMinHeight = 0;
    std::int32_t AutoWidth = 0, AutoHeight = 0;
    std::uint32_t LastTickTime = 0;
    std::int32_t TextShiftRight = 0, TextShiftBottom = 0;
    bool SkipPending = false;
    bool Active = false;

private:
    void ComputeBoxSize();
    void Restart(std::uint32_t Time);
    // The box at Fraction of the full size, centred in it.
    void SizeBox(double Fraction);
};

// Registers TZelEffectLabel.
void RegisterEffectLabelClass(TZelClassReg& Registry);

}  // namespace zel
