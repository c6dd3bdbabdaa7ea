#pragma once
// Test support: a font with metrics only (no sheet is ever drawn from), of uneven widths so that
// measuring faults show: the space 4, "i" 3, "m" 9, digits 6, other lower-case letters 5, upper-case
// letters 7, and 5 for every character not described. Height 12, no spacing before or after.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ZelNumbers.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"

namespace zel::testing {

inline constexpr const char* kTestFontName = "ZelUnicode";

inline std::int32_t TestFontWidth(char16_t Code) {
    if (Code == u' ') return 4;
    if (Code == u'i') return 3;
    if (Code == u'm') return 9;
    if (Code >= u'0' && Code <= u'9') return 6;
    if (Code >= u'A' && Code <= u'Z') return 7;
    return 5;
}

// Adds the font to Engine (which owns it) and returns it.
inline TZelFont& AddTestFont(TZelFontEngine& Engine, const std::string& Name = kTestFontName) {
    auto font = std::make_unique<TZelFont>();
    TZelFont& made = *font;
    made.SetEngine(&Engine);
    made.SetName(Name);
    made.Height = 12;
    made.Picture = Name + "_Sheet";
    // The first description, "?", also stands for every code not described.
    std::string metrics = "63:0:0:0:5:0";
    std::int32_t x = 5;
    auto add = [&](char16_t code) {
        const std::int32_t width = TestFontWidth(code);
        metrics += "," + IntToStr(code) + ":" + IntToStr(x) + ":0:0:" + IntToStr(width) + ":0";
        x += width;
    };
    add(u' ');
    for (char16_t c = u'0'; c <= u'9'; ++c) add(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c) add(c);
    for (char16_t c = u'a'; c <= u'z'; ++c) add(c);
    made.SetMetrics(metrics);
    Engine.AddObject(std::move(font));
    return made;
}

// Describes one more character in Font, Width pixels wide, its glyph placed after the others on
// the sheet; the descriptions the font has stay.
inline void AddTestChar(TZelFont& Font, char16_t Code, std::int32_t Width) {
    std::string metrics;
    std::int32_t x = 0;
    for (const TCharDesc& d : Font.CharDescs()) {
        if (!metrics.empty()) metrics += ",";
        metrics += IntToStr(d.Code) + ":" + IntToStr(d.X) + ":" + IntToStr(d.Y) + ":" + IntToStr(d.Before) +
                   ":" + IntToStr(d.Width) + ":" + IntToStr(d.After);
        x = std::max(x, d.X + d.Width);
    }
    if (!metrics.empty()) metrics += ",";
    metrics += IntToStr(Code) + ":" + IntToStr(x) + ":0:0:" + IntToStr(Width) + ":0";
    Font.SetMetrics(metrics);
}

}  // namespace zel::testing
