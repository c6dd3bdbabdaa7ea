#pragma once
// The small bitmap font of the developer overlay: 5 x 7 glyphs of the printable ASCII characters
// in cells of 6 x 8, drawn scaled into locked display memory.
#include <cstdint>
#include <string>

#include "platform/ZelDisplay.h"

namespace zel {

// Rows of the glyph of c, top to bottom, each 5 characters ('#' set, '.' clear); a blank glyph
// for characters outside 32..126.
const char* const* OverlayGlyph(unsigned char c);

// Draws Text with its top-left corner at (X, Y), scaled by Height / 8 (at least 1), writing
// PixelValue (16 or 32 bits wide) into the set pixels of the glyphs; the rest stays as it is.
// Other depths write nothing; pixels outside the target are left out.
void DrawOverlayText(const TDisplayLock& Target, std::uint32_t BitsPerPixel, std::uint32_t PixelValue, int X,
                     int Y, const std::string& Text, int Height);

}  // namespace zel
