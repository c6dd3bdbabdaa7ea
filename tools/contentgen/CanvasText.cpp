/*
 * Sets one line of text by rendering a glyph sheet of just the characters it uses, then stepping a
 * pen from glyph to glyph. Measuring and drawing each build their own sheet on every call and
 * share the same advance rule, so a drawn line takes up the width that TextWidth reports.
 */
#include "tools/contentgen/CanvasText.h"

#include <algorithm>
#include <cmath>

#include "tools/zelfontgen/FontSheet.h"

namespace zel::contentgen {

namespace {

fontgen::TFontSheet SheetFor(const TLettering& Style, const std::string& Text) {
    fontgen::TSheetRequest request;
    request.FacePath = Style.FacePath;
    request.Height = Style.Height;
    for (unsigned char c : Text) request.Codes.push_back(static_cast<char16_t>(c));
    // The space keeps the list from being empty for an empty Text. Sorting comes first because
    // unique drops only neighbouring repeats: "noon" asks for space, n and o.
    request.Codes.push_back(u' ');
    std::sort(request.Codes.begin(), request.Codes.end());
    request.Codes.erase(std::unique(request.Codes.begin(), request.Codes.end()), request.Codes.end());
    request.SheetWidth = 1024;
    return fontgen::RenderFontSheet(request);
}

// Null when the sheet has no such glyph; measuring and drawing both skip that character, so the
// line stays centred.
const TCharDesc* Find(const fontgen::TFontSheet& Sheet, unsigned char Code) {
    for (const TCharDesc& d : Sheet.Descs)
        if (d.Code == Code) return &d;
    return nullptr;
}

std::int32_t Advance(const TCharDesc& D) { return D.Before + D.Width + D.After; }

}  // namespace

std::int32_t TextWidth(const TLettering& Style, const std::string& Text) {
    const fontgen::TFontSheet sheet = SheetFor(Style, Text);
    std::int32_t width = 0;
    for (unsigned char c : Text)
        if (const TCharDesc* d = Find(sheet, c)) width += Advance(*d);
    return width;
}

void DrawTextCentred(content::TCanvas& Canvas, const TLettering& Style, const std::string& Text,
                     double CentreX, std::int32_t Top) {
    const fontgen::TFontSheet sheet = SheetFor(Style, Text);
    std::int32_t width = 0;
    for (unsigned char c : Text)
        if (const TCharDesc* d = Find(sheet, c)) width += Advance(*d);
    // Half a pixel rounds away from zero: a width of 101 centred on 200 gives 149.5, so the pen
    // starts at 150.
    std::int32_t pen = static_cast<std::int32_t>(std::lround(CentreX - width / 2.0));
    for (unsigned char c : Text) {
        const TCharDesc* d = Find(sheet, c);
        if (!d) continue;
        for (std::int32_t row = 0; row < sheet.Height; ++row)
            for (std::int32_t col = 0; col < d->Width; ++col) {
                const std::uint8_t cover =
                    sheet.Alpha[static_cast<std::size_t>(d->Y + row) * sheet.Picture.Width + d->X + col];
                Canvas.Blend(pen + d->Before + col, Top + row, Style.Colour, cover / 255.0, Style.Opacity);
            }
        pen += Advance(*d);
    }
}

}  // namespace zel::contentgen
