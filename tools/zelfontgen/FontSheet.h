#pragma once
// Rendering the glyphs of a TrueType face into one sheet of white glyphs with their coverage in
// alpha, and the font description that the font engine reads.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "render/ZelFont.h"
#include "render/ZelRgbPicture.h"

namespace zel::fontgen {

// A refusal or failure, with the message for the user.
class FontGenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSheetRequest {
    std::string FacePath;     // the TrueType file
    std::int32_t Height = 0;  // the line height in pixels: ascender to descender of the face
    std::vector<char16_t> Codes;
    std::int32_t SheetWidth = 512;
};

struct TFontSheet {
    std::int32_t Height = 0;
    TRgbPicture Picture;              // white everywhere
    std::vector<std::uint8_t> Alpha;  // one coverage sample per pixel
    TCharDescs Descs;                 // the space first, then the other codes in ascending order
    std::vector<char16_t> Missing;    // requested codes that the face has no glyph for
};

// Printable ASCII, Latin-1 from 160 and the further characters of the Windows-1252 code page
// (quotes, dashes, the ellipsis, the euro sign and the like).
std::vector<char16_t> DefaultCharSet();
// A ","-separated list of codes and ranges ("32-126,0x2026"; decimal or 0x hexadecimal), where
// "default" stands for DefaultCharSet. Sorted, each code once.
std::vector<char16_t> ParseCharSet(std::string_view Text);

// The sheet for the request: glyph cells Height rows high, left to right in rows one pixel apart,
// anti-aliased. The same request and face give the same sheet.
TFontSheet RenderFontSheet(const TSheetRequest& Request);

// "Code:X:Y:Before:Width:After" of every description, joined by ",".
std::string MetricsText(const TCharDescs& Descs);

}  // namespace zel::fontgen
