#pragma once
// The text widget, which is also the push button: a UTF-8 caption drawn in a bitmap font, wrapped
// into text blocks inside its width and aligned, with hover, pressed and disabled pictures and
// colours, a shadow, a slant, digit grouping, text beside a floating picture, captions composed
// from other labels' captions, a clickable polygon and hot keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {

class TZelFont;

enum TTextAlignment : std::uint8_t { taLeft, taCenter, taRight, taJustify };
enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

inline constexpr std::array<std::string_view, 4> kTextAlignmentNames{"taLeft", "taCenter", "taRight",
                                                                     "taJustify"};
inline constexpr std::array<std::string_view, 3> kTextLayoutNames{"tlTop", "tlCenter", "tlBottom"};

// One wrapped line of a label.
struct TTextBlock {
    std::u16string Text;
    // Relative to the label's screen position.
    std::int32_t X = 0, Y = 0;
    std::int32_t Color = 0, MouseOverColor = 0;
    std::int32_t DisabledColor = 0;
    std::int32_t CheckedColor = 0;
    std::uint8_t Alpha = 0;
    std::string FontName;
    // The text's width plus LetterSpace per character.
    std::int32_t Width = 0;
    // Blanks in Text, a blank in the last place not counted.
    std::int32_t SpaceCount = 0;
    std::int32_t SpaceWidth = 0;
    // The line stands beside a floating picture.
    bool Indented = false;
};
using TTextBlocks = std::vector<TTextBlock>;

class TZelLabel : public TZelInterfaceObject {
public:
    TZelLabel();

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void SetWidth(std::int32_t Value) override;
    void SetPicture(const std::string& Value) override;
    void UpdatePicturePosition() override;
    std::string GetPicturesList() const override;
    std::string GetFontsList() const override;
    void Realign() override;
    void ForgetObject(const TZelObject* Dying) override;
    void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void Draw(const std::string& Target) override;

    // Wraps the shown caption into TextBlocks (only looks the font up while it is unknown).
    virtual void BuildTextBlocks();
    virtual void ApplyBlockColors();
    virtual void SetAlpha(std::uint8_t Value);
    // The width available to text.
    virtual std::int32_t GetTextAreaWidth() const;
    virtual void SetFontName(const std::string& Value);
    // Value in UTF-8.
    virtual void SetCaption(const std::string& Value);

    // Places the blocks by Alignment and Layout (only looks the font up while it is unknown).
    void ArrangeTextBlocks();
    // Rebuilds ShownCaption from RawCaption with digit grouping when Delimiter is set.
    void ApplyDelimiter();
    // Composes the caption from FormatCaption and the sources' captions.
    void Update();
    void AddDestination(TZelLabel* Label);
    void UpdateDestination();
    bool PointInClickableArea(std::int32_t X, std::int32_t Y) const;
    // The clickable area when it has points, the widget's rectangle otherwise.
    bool Hits(std::int32_t X, std::int32_t Y) const;
    // Draws one block spread over Width by widening its blanks; ColourState 0 Color, 1
    // MouseOverColor, 2 the block's CheckedColor.
    void DrawJustifiedLine(const TTextBlock& Block, std::int32_t LineWidth, const std::string& Target,
                           int ColourState, std::int32_t OffsetTop, std::int32_t OffsetLeft);

    std::string GetCaption() const;
    std::string GetFormatCaption() const;
    void SetFormatCaption(const std::string& Value);
    std::string GetHint() const;
    void SetHint(const std::string& Value);
    void SetMouseOverPicture(const std::string& Value);
    void SetAlignment(TTextAlignment Value);
    void SetLayout(TTextLayout Value);
    void SetLineSpace(std::int32_t Value);
    void SetTextShiftLeft(std::int32_t Value);
    void SetTextShiftTop(std::int32_t Value);
    void SetLetterSpace(std::int32_t Value);
    void SetCharShiftAngle(std::int32_t Value);
    void SetFloating(bool Value);
    void SetDelimiter(const std::string& Value);
    // Resolves the ";"-separated names into Sources, logging names that cannot be sources.
    void SetSourceName(const std::string& Value);
    std::string GetClickableArea() const;
    void SetClickableArea(const std::string& Value);

    const TZelFont* Font() const { return font_; }

    std::int32_t OverPictureX = 0, OverPictureY = 0;
    bool Floating = false;
    bool Pressed = false;
    TTextBlocks TextBlocks;
    std::string MouseOverPicture;
    std::string MouseDownPicture;
    std::string FontName;
    std::u16string ShownCaption;
    std::u16string FormatCaption;
    std::uint8_t Alpha = 255;
    std::int32_t Color = 0;
    std::int32_t MouseOverColor = 0;
    TTextAlignment Alignment = taLeft;
    TTextLayout Layout = tlTop;
    std::int32_t TextShiftLeft = 0, TextShiftTop = 0;
    std::int32_t LineSpace = 0;
    std::int32_t TextDownShiftLeft = 0, TextDownShiftTop = 0;
    std::int32_t CharShiftAngle = 0;
    std::string SourcesList;
    std::vector<TZelLabel*> Sources;
    bool Enabled = true;
    std::int32_t DisabledColor = 8421504;
    std::string DisabledPicture;
    std::string Delimiter;
    std::u16string RawCaption;
    std::u16string Hint;
    std::uint8_t ColorPower = 255;
    std::int32_t LetterSpace = 0;
    bool Shadow = false;
    std::uint8_t ShadowAlpha = 255;
    std::int32_t ShadowColor = 0;
    std::int32_t ShadowShiftY = 1, ShadowShiftX = 1;
    TPoints ClickableArea;
    std::vector<TZelLabel*> Destinations;
    bool Hover = false;

protected:
    // The font the text is drawn with; none while it is unknown.
    TZelFont* FontForDrawing() const { return font_; }

private:
    // The font engine's font named FontName; none when it has none.
    void LookUpFont();
    // One block of the text's characters From to To (1-based, inclusive).
    void CutBlock(const std::u16string& Text, std::int64_t From, std::int64_t To, bool Indented);
    // Draws Text at (X, Y) with the shadow first when Shadow is set.
    void DrawRun(std::u16string_view Text, std::int32_t X, std::int32_t Y, std::int32_t Colour,
                 std::int32_t Spacing, const std::string& Target);
    void DrawSlanted(const TTextBlock& Block, std::int32_t X, std::int32_t Y, std::int32_t Colour,
                     const std::string& Target);

    TZelFont* font_ = nullptr;
    // Set while this label's destinations are being updated: labels that are each other's
    // sources stop there instead of updating each other without end.
    bool updatingDestinations_ = false;
};

// Registers TZelLabel.
void RegisterLabelClass(TZelClassReg& Registry);

}  // namespace zel
