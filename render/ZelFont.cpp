/*
 * Turns a metrics text into glyph descriptions and lays out text with them. SetMetrics fills the
 * description list and a map from 16-bit character code to list index; DescOf reads both, and
 * measuring and drawing go through it. DrawText walks the text with a pen position, records the
 * glyphs in the buffer shared through the font engine, and sends them to the engine's drawing
 * interface in one call. It draws nothing until metrics are set and the owning engine has that
 * interface.
 */
#include "render/ZelFont.h"

#include <algorithm>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "render/ZelFontEngine.h"

namespace zel {

namespace {

// One entry for each value of a char16_t, so the map can be indexed by any character without a
// range check.
constexpr std::size_t kCharMapSize = 65536;

// Characters of code 32 or less are blanks.
constexpr bool IsBlank(char16_t C) { return C <= u' '; }

std::int64_t Advance(const TCharDesc& D) { return static_cast<std::int64_t>(D.Before) + D.Width + D.After; }

// One piece of the metrics text: up to six ":"-separated decimal fields, the rest ignored.
TCharDesc ParseCharDesc(const std::string& Piece) {
    // "65:10:0:1:8:2" describes code 65 at (10, 0) with Before 1, Width 8 and After 2, an advance
    // of 11; "65:10" leaves the last four fields 0.
    std::int32_t fields[6] = {0, 0, 0, 0, 0, 0};
    const std::vector<std::string> parts = SplitString(Piece, ':', false);
    // An empty piece still holds one field, and the empty field is no integer.
    const std::size_t count = parts.empty() ? 1 : std::min<std::size_t>(parts.size(), 6);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string field = parts.empty() ? std::string() : parts[k];
        const auto value = ParseInt32(field);
        if (!value) throw EZelError("\"" + field + "\" is not a valid integer value");
        fields[k] = *value;
    }
    return TCharDesc{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

}  // namespace

TZelFont::TZelFont() : charMap_(kCharMapSize, 0) {}

const TZelClassInfo& TZelFont::StaticClass() {
    static const TZelClassInfo info = TZelClassBuilder<TZelFont, TZelObject>("TZelFont")
                                          .Property("Height", &TZelFont::Height)
                                          .Property("Picture", &TZelFont::Picture)
                                          .WriteOnly<std::string>("Metrics", &TZelFont::SetMetrics)
                                          .Creatable()
                                          .Build();
    return info;
}

void TZelFont::SetMetrics(const std::string& Value) {
    TCharDescs descs;
    if (Value.empty()) {
        // The empty text is parsed as one empty piece so that it is refused like any other empty
        // piece, instead of clearing the metrics.
        descs.push_back(ParseCharDesc(Value));
    } else {
        for (const std::string& piece : SplitString(Value, ',', false)) descs.push_back(ParseCharDesc(piece));
    }
    // Built aside, so that a refused text leaves the font as it was and the map never points past
    // the descriptions.
    std::vector<std::uint16_t> map(kCharMapSize, 0);
    // Later entries overwrite earlier ones: when descriptions 0 and 2 both have code 65, the map
    // ends with 2.
    for (std::size_t j = 0; j < descs.size(); ++j) {
        const std::int32_t code = descs[j].Code;
        // The map holds 16-bit indexes of 16-bit codes: a code or an index beyond that stays out.
        if (code < 0 || code >= static_cast<std::int32_t>(kCharMapSize) || j >= kCharMapSize) continue;
        map[static_cast<std::size_t>(code)] = static_cast<std::uint16_t>(j);
    }
    charDescs_ = std::move(descs);
    charMap_ = std::move(map);
}

const TCharDesc* TZelFont::DescOf(char16_t Code) const {
    if (charDescs_.empty()) return nullptr;
    // The index is in range because SetMetrics stores only positions of the list that it installs
    // together with the map. A code without an entry reads 0 and so gets the first description.
    return &charDescs_[charMap_[Code]];
}

// The base class's GetEngine is named in full because this method hides it and would otherwise
// call itself. An owner of another type gives null.
TZelFontEngine* TZelFont::GetEngine() const { return dynamic_cast<TZelFontEngine*>(TZelObject::GetEngine()); }

std::int32_t TZelFont::GetTextWidth(std::u16string_view Text) const {
    std::int64_t width = 0;
    for (char16_t c : Text)
        if (const TCharDesc* d = DescOf(c)) width += Advance(*d);
    return ClampToInt32(width);
}

void TZelFont::DrawText(std::int32_t X, std::int32_t Y, std::uint32_t Color, std::uint8_t Alpha,
                        std::u16string_view Text, const std::string& Target, std::int32_t MaxWidth,
                        std::uint8_t ColorPower, std::int32_t LetterSpace) {
    const auto first = std::find_if_not(Text.begin(), Text.end(), IsBlank);
    if (first == Text.end()) return;
    // The blanks are trimmed only for these tests; the text is laid out with them. base() points
    // just past the last non-blank, so last - first is the trimmed length.
    const auto last = std::find_if_not(Text.rbegin(), Text.rend(), IsBlank).base();
    if (last - first == 1 && !HasChar(Text.front())) return;

    // Without an engine, a drawing interface or metrics there is nothing to draw with.
    TZelFontEngine* engine = GetEngine();
    if (!engine || !engine->Graphic || charDescs_.empty()) return;
    TCharsRects& buffer = engine->CharsRects;
    // The buffer only grows and is overwritten by the next DrawText of any font of this engine, so
    // its records hold good only within this call.
    if (buffer.size() < Text.size()) buffer.resize(Text.size());

    std::int64_t x = X;
    std::int64_t sum = 0;
    std::size_t count = 0;
    for (; count < Text.size(); ++count) {
        // DescOf cannot be null here, since empty metrics returned above. With the pen at 100,
        // Before 1, Width 8, After 2 and LetterSpace 1, the glyph goes to 101 and the next pen
        // position is 112.
        const TCharDesc& d = *DescOf(Text[count]);
        x += d.Before;
        TCharsRect& glyph = buffer[count];
        glyph.Rect = TRect{d.X, d.Y, ClampToInt32(static_cast<std::int64_t>(d.X) + d.Width - 1),
                           ClampToInt32(static_cast<std::int64_t>(d.Y) + Height - 1)};
        glyph.X = ClampToInt32(x);
        glyph.Y = Y;
        glyph.Color = Color;
        glyph.ColorPower = ColorPower;
        glyph.Alpha = Alpha;
        x += static_cast<std::int64_t>(d.Width) + d.After + LetterSpace;
        if (MaxWidth > 0) {
            sum += Advance(d);
            // Leaving before the increment keeps this glyph out of count. With advances of 11 and
            // MaxWidth 20 the sums are 11 and 22, so one glyph is drawn; a sum equal to MaxWidth
            // still fits.
            if (sum > MaxWidth) break;
        }
    }

    TRects rects(count);
    TPoints points(count);
    for (std::size_t i = 0; i < count; ++i) {
        rects[i] = buffer[i].Rect;
        points[i] = TPoint{buffer[i].X, buffer[i].Y};
    }
    engine->Graphic->DrawGlyphs(Picture, rects, points, Target, Color, ColorPower, Alpha);
}

bool FontHasChar(const TZelFont& Font, std::u16string_view Text) {
    return !Text.empty() && Font.HasChar(Text[0]);
}

// AddFontFromTag looks the class up by name and throws when it is not registered, so this must run
// before a font is loaded.
void RegisterFontClasses(TZelClassReg& Registry) { Registry.RegisterClass(TZelFont::StaticClass()); }

}  // namespace zel
