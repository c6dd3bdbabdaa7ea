#pragma once
// The drawing interface through which the font engine and the interface toolkit draw: pictures,
// rectangles, lines, glyph runs, corner boxes and effects, picture and screen sizes, and work
// surfaces. The surface engine implements it; whoever draws holds it as a shared reference.
//
// Names are surface names or effect names. Colours are colour values with red in the lowest byte;
// Alpha and ColorAlpha are bytes (255 opaque, tint strength 0 none to 255 full). In Draw, DrawRect,
// DrawLine, DrawGlyphs and DrawCorners an empty Target means the default target; in Draw,
// DrawGlyphs, DrawCorners, UpdateEffect, ReStartEffect and DrawEffect an empty picture or effect
// name does nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/SFunctions.h"

namespace zel {

class IZelGraphic {
public:
    virtual ~IZelGraphic() = default;

    // Draws the picture, or the part SrcRect of it (Right and Bottom excluded; null for the whole
    // picture), with its top-left at (X, Y) on Target.
    virtual void Draw(const std::string& Picture, std::int32_t X, std::int32_t Y, const std::string& Target,
                      std::uint8_t Alpha, const TRect* SrcRect, std::uint32_t Color,
                      std::uint8_t ColorAlpha) = 0;
    // A filled rectangle (Right and Bottom excluded) or its outline of four lines.
    virtual void DrawRect(const TRect& Rect, bool Filled, const std::string& Target, std::uint32_t Color,
                          std::uint8_t Alpha) = 0;
    // An anti-aliased line.
    virtual void DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                          const std::string& Target, std::uint32_t Color, std::uint8_t Alpha) = 0;
    // Many pieces of one picture at many positions: Rects[i] (Right and Bottom included) drawn with
    // its top-left at Points[i]. Nothing when the arrays are empty or of different lengths.
    virtual void DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects,
                            std::span<const TPoint> Points, const std::string& Target, std::uint32_t Color,
                            std::uint8_t ColorAlpha, std::uint8_t Alpha) = 0;
    // The surface's size, or 0, 0 for a name not in use (without a log line).
    virtual void GetPictureSize(const std::string& Name, std::int32_t& Width, std::int32_t& Height) = 0;
    // The screen's size (800, 600).
    virtual void GetScreenSize(std::int32_t& Width, std::int32_t& Height) = 0;
    // Advances the loaded effect to Time (milliseconds); True when it has finished. False for an
    // effect that is not loaded.
    virtual bool UpdateEffect(const std::string& Name, std::uint32_t Time) = 0;
    virtual void ReStartEffect(const std::string& Name, std::uint32_t Time) = 0;
    // Draws the loaded effect at (X, Y) on the default target.
    virtual void DrawEffect(const std::string& Name, std::int32_t X, std::int32_t Y) = 0;
    // A box of Width x Height at (X, Y) put together from the corner pieces of Picture.
    virtual void DrawCorners(const std::string& Picture, std::int32_t X, std::int32_t Y, std::int32_t Width,
                             std::int32_t Height, const std::string& Target, std::uint8_t Alpha,
                             std::uint32_t Color, std::uint8_t ColorAlpha) = 0;
    // Makes the surface Name, replacing one of that name without a log line.
    virtual void CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                               const std::string& Source, std::int32_t Tag, bool WithAlpha,
                               std::uint8_t AlphaFill) = 0;
    // Draws the picture on Target and copies its alpha plane into the target's at (X, Y). Both
    // names are taken as they are.
    virtual void DrawPictureWithAlpha(const std::string& Picture, const std::string& Target, std::int32_t X,
                                      std::int32_t Y, std::uint8_t Alpha, std::uint32_t Color,
                                      std::uint8_t ColorAlpha) = 0;
    // Substitutes Resource for the resource Key of the loaded effect EffectName.
    virtual void SetResourceForEffect(const std::string& EffectName, const std::string& Key,
                                      const std::string& Resource) = 0;
};

// Held by every user of the interface: the last holder frees the implementing object.
using IZelGraphicPtr = std::shared_ptr<IZelGraphic>;

}  // namespace zel
