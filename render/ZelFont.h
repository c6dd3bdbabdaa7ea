#pragma once
// A bitmap font: the name of a surface holding a sheet of glyphs, and per-character metrics that
// say where each glyph lies on the sheet and how far the pen advances. Fonts are made by class
// name and configured from the attributes of their file through published properties.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelBaseClasses.h"

namespace zel {

class TZelFontEngine;

// One character: its 16-bit code, the top-left of its glyph on the sheet, the pixels advanced
// before the glyph is placed, the glyph's width (its height is the font's) and the pixels advanced
// after it.
struct TCharDesc {
    std::int32_t Code = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Before = 0;
    std::int32_t Width = 0;
    std::int32_t After = 0;
    friend bool operator==(const TCharDesc&, const TCharDesc&) = default;
};
using TCharDescs = std::vector<TCharDesc>;

class TZelFont : public TZelObject {
public:
    TZelFont();

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Glyph height in pixels, also the line height.
    std::int32_t Height = 0;
    // Name of the surface that holds the glyph sheet.
    std::string Picture;

    // Reads "Code:X:Y:Before:Width:After,..." (missing trailing fields 0, fields after the sixth
    // ignored) and rebuilds the character map, a code described twice mapping to its last
    // description. Throws EZelError for a field that is not a decimal integer, an empty piece
    // included; the font then keeps its earlier metrics. A code outside 0..65535 is kept as a
    // description but not entered in the map.
    void SetMetrics(const std::string& Value);

    const TCharDescs& CharDescs() const { return charDescs_; }
    // Index of the character's description; 0 for every code not described.
    std::uint16_t CharMapEntry(char16_t Code) const { return charMap_[Code]; }

    // Draws Text with its top-left at (X, Y) on Target (the drawing interface's default target when
    // empty) in one call of the glyph operation, tinted towards Color with strength ColorPower and
    // with global Alpha; LetterSpace pixels follow every character. MaxWidth > 0 keeps only the
    // characters before the one whose advance takes the width sum above MaxWidth.
    void DrawText(std::int32_t X, std::int32_t Y, std::uint32_t Color, std::uint8_t Alpha,
                  std::u16string_view Text, const std::string& Target, std::int32_t MaxWidth,
                  std::uint8_t ColorPower, std::int32_t LetterSpace);
    // Sum of Before + Width + After over the characters; LetterSpace is not counted.
    std::int32_t GetTextWidth(std::u16string_view Text) const;
    // True for the space and for codes with a description of their own.
    bool HasChar(char16_t Code) const { return Code == u' ' || charMap_[Code] != 0; }
    // The owning font engine; none for a font made outside one.
    TZelFontEngine* GetEngine() const;

private:
    // The description drawn for Code: its own, or description 0 for a code not described. None
    // while the font has no metrics.
    const TCharDesc* DescOf(char16_t Code) const;

    TCharDescs charDescs_;
    std::vector<std::uint16_t> charMap_;
};

// HasChar of the first character of Text; False for the empty text.
bool FontHasChar(const TZelFont& Font, std::u16string_view Text);

// Registers TZelFont, as start-up does right after TZelObject.
void RegisterFontClasses(TZelClassReg& Registry);

}  // namespace zel
