#pragma once
// Lettering for the generated pictures: a line of text set in a TrueType face through the font-sheet
// maker's glyph sheet and laid onto a canvas.
#include <cstdint>
#include <string>

#include "tools/contentgen/PictureCanvas.h"

namespace zel::contentgen {

struct TLettering {
    std::string FacePath;
    std::int32_t Height = 0;  // line height in pixels
    content::TRgb Colour;
    std::uint8_t Opacity = 255;
};

// The width in pixels that Text (Latin-1 or ASCII, one byte a character) takes.
std::int32_t TextWidth(const TLettering& Style, const std::string& Text);
// Lays Text with its line's top edge at Top and centred on the column CentreX.
void DrawTextCentred(content::TCanvas& Canvas, const TLettering& Style, const std::string& Text,
                     double CentreX, std::int32_t Top);

}  // namespace zel::contentgen
