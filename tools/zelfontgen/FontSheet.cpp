/*
 * Turns a set of character codes and a scalable font face into one glyph sheet plus the metrics
 * that locate each glyph in it. The character set functions produce a sorted list of 16-bit codes,
 * which the caller passes back in the sheet request. Rendering then takes two passes: the first
 * rasterises each glyph the face has and keeps its coverage, the second lays the cells out in
 * rows, and only then is the picture sized and filled. Glyphs and descriptions share the same
 * index throughout. Failures leave as FontGenError, and the FreeType handles are released on the
 * way out.
 */
#include "tools/zelfontgen/FontSheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>

#include "core/CodePage.h"
#include "core/SFunctions.h"
#include "core/ZelNumbers.h"

namespace zel::fontgen {

namespace {

constexpr std::int32_t kGap = 1;  // blank pixels between cells and between rows

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Called before a new handle is wrapped in its smart pointer, so a failed init or open throws
// without a handle to release.
void Check(FT_Error error, const std::string& what) {
    if (error) throw FontGenError(what + " (FreeType error " + IntToStr(error) + ")");
}

// 26.6 fixed point to whole pixels, halves up.
std::int32_t Pixels(FT_Pos value) { return static_cast<std::int32_t>((value + 32) >> 6); }

// Takes decimal, or hexadecimal after 0x, with blanks around it ignored. The result stays 32 bits
// wide so that callers can count past 0xFFFF.
std::uint32_t ParseCode(std::string_view Text) {
    Text = TrimBlanks(Text);
    std::optional<std::uint32_t> value;
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
        std::uint32_t v = 0;
        for (char c : Text.substr(2)) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            // The size test runs before the multiplication, so v is at most 0xFFFFF afterwards and
            // cannot wrap, however many digits follow.
            if (digit < 0 || v > 0xFFFFu) throw FontGenError("not a character code: " + std::string(Text));
            v = v * 16 + static_cast<std::uint32_t>(digit);
        }
        value = v;
    } else {
        value = ParseUInt32(Text);
    }
    // Catches what the digit loop lets through: 0x10000 has v at 0x1000 before its last digit, so
    // it passes there and is refused here.
    if (!value || *value > 0xFFFFu)
        throw FontGenError("not a character code of 16 bits: " + std::string(Text));
    return *value;
}

// The glyph of one code, rendered: coverage rows of Width samples with the pen's advance.
struct Glyph {
    char16_t Code = 0;
    std::int32_t Left = 0;  // pen to the first column
    std::int32_t Top = 0;   // baseline to the first row, upwards
    std::int32_t Width = 0;
    std::int32_t Rows = 0;
    std::int32_t Advance = 0;
    std::vector<std::uint8_t> Coverage;
};

Glyph RenderGlyph(FT_Face face, char16_t code, FT_UInt index) {
    Check(FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT), "cannot load the glyph of " + IntToStr(code));
    FT_GlyphSlot slot = face->glyph;
    // A face with embedded bitmaps may deliver one directly, perhaps not in grey, hence the pixel
    // mode test below. An empty glyph has no pixels to check.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP)
        Check(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), "cannot render the glyph of " + IntToStr(code));
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        throw FontGenError("the glyph of " + IntToStr(code) + " has no grey coverage");
    Glyph g;
    g.Code = code;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<std::int32_t>(bitmap.width);
    g.Rows = static_cast<std::int32_t>(bitmap.rows);
    g.Advance = Pixels(slot->advance.x);
    // The slot is reused by the next load, so the samples are copied out, packed to Width bytes a
    // row.
    g.Coverage.resize(static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Rows));
    for (std::int32_t r = 0; r < g.Rows; ++r) {
        // Pitch is the byte step between rows and may differ from the width, so each row is
        // located separately.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        std::copy(row, row + g.Width, g.Coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.Width);
    }
    return g;
}

}  // namespace

std::vector<char16_t> DefaultCharSet() {
    std::vector<char16_t> codes;
    for (char16_t c = 32; c <= 126; ++c) codes.push_back(c);
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const std::u16string wide = Cp1252ToWide(std::string(1, static_cast<char>(byte)));
        // The five bytes the code page leaves undefined map to themselves: control codes.
        if (!wide.empty() && wide[0] > 0xFF) codes.push_back(wide[0]);
    }
    // These come after higher codes such as U+20AC from the loop above, which is why the list is
    // sorted at the end.
    for (char16_t c = 160; c <= 255; ++c) codes.push_back(c);
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<char16_t> ParseCharSet(std::string_view Text) {
    std::vector<char16_t> codes;
    for (const std::string& item : SplitString(Text, ',', false)) {
        const std::string_view part = TrimBlanks(item);
        if (part == "default") {
            const auto defaults = DefaultCharSet();
            codes.insert(codes.end(), defaults.begin(), defaults.end());
            continue;
        }
        const auto dash = part.find('-');
        const std::uint32_t from = ParseCode(part.substr(0, dash));
        const std::uint32_t to = dash == std::string_view::npos ? from : ParseCode(part.substr(dash + 1));
        if (to < from) throw FontGenError("an empty range: " + std::string(part));
        // The counter is 32 bits wide because a char16_t would wrap at 0xFFFF and never end a
        // range reaching that code.
        for (std::uint32_t c = from; c <= to; ++c) codes.push_back(static_cast<char16_t>(c));
    }
    std::sort(codes.begin(), codes.end());
    // Only neighbours are compared, so the sort must come first. "65-67,66" becomes 65, 66, 67.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (codes.empty()) throw FontGenError("no characters requested");
    return codes;
}

TFontSheet RenderFontSheet(const TSheetRequest& Request) {
    if (Request.Height < 4 || Request.Height > 512) throw FontGenError("the height must be 4 to 512 pixels");
    if (Request.SheetWidth < 16 || Request.SheetWidth > 4096)
        throw FontGenError("the sheet width must be 16 to 4096 pixels");

    FT_Library rawLibrary = nullptr;
    Check(FT_Init_FreeType(&rawLibrary), "cannot start FreeType");
    // Declared before the face so that it is destroyed after it; closing the library first would
    // already free the face.
    const LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    Check(FT_New_Face(library.get(), Request.FacePath.c_str(), 0, &rawFace),
          "cannot open " + Request.FacePath);
    const FacePtr face(rawFace);
    if (!FT_IS_SCALABLE(face.get())) throw FontGenError(Request.FacePath + " is not a scalable face");
    Check(FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE), Request.FacePath + " has no Unicode map");
    // Scaled so that ascender to descender spans the line height.
    FT_Size_RequestRec size{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(Request.Height) * 64, 0,
                            0};
    Check(FT_Request_Size(face.get(), &size), "cannot scale " + Request.FacePath);
    // The font-unit ascender times the scale gives 26.6 pixels. With 2048 units, ascender 1638,
    // descender -410 and height 32, that is 1638, which rounds to row 26.
    const std::int32_t baseline = Pixels(FT_MulFix(face->ascender, face->size->metrics.y_scale));

    // The space leads: its description doubles as that of every character the font lacks.
    std::vector<char16_t> codes{u' '};
    // The order of the request is kept and other repeats are not removed, so ascending, unique
    // descriptions depend on the caller's list.
    for (char16_t c : Request.Codes)
        if (c != u' ') codes.push_back(c);

    TFontSheet sheet;
    sheet.Height = Request.Height;
    std::vector<Glyph> glyphs;
    for (char16_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        // Index 0 means the face has no glyph for the code. The space is kept even then, so the
        // first description is always the space.
        if (index == 0 && code != u' ') {
            sheet.Missing.push_back(code);
            continue;
        }
        glyphs.push_back(RenderGlyph(face.get(), code, index));
    }

    // Cells left to right in rows; an empty glyph (the space) gets a blank cell of its advance.
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (const Glyph& g : glyphs) {
        const bool blank = g.Width == 0 || g.Rows == 0;
        const std::int32_t cell = blank ? std::max(g.Advance, 0) : g.Width;
        if (cell > Request.SheetWidth) throw FontGenError("a glyph is wider than the sheet");
        // With a sheet width of 512, a 12-pixel cell at x 500 just fits and leaves x at 513, so
        // the next cell starts a new row.
        if (x + cell > Request.SheetWidth) {
            x = 0;
            y += Request.Height + kGap;
        }
        TCharDesc d;
        d.Code = g.Code;
        d.X = x;
        d.Y = y;
        d.Width = cell;
        d.Before = blank ? 0 : g.Left;
        // Before, Width and After add up to the advance: an advance of 10 with left 1 and width 7
        // leaves 2. After is negative when the glyph reaches past its advance.
        d.After = g.Advance - d.Before - d.Width;
        sheet.Descs.push_back(d);
        x += cell + kGap;
    }

    const std::int32_t width = Request.SheetWidth;
    // The last row has no gap below it: three rows of height 20 start at 0, 21 and 42 and make a
    // sheet 62 high.
    const std::int32_t height = y + Request.Height;
    sheet.Picture.Width = width;
    sheet.Picture.Height = height;
    sheet.Picture.Rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
    sheet.Alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const TCharDesc& d = sheet.Descs[i];
        // Rows above the cell's top or below its bottom are cut off.
        for (std::int32_t r = 0; r < g.Rows; ++r) {
            // Top counts upwards from the baseline. With baseline 26, a top of 20 starts at row 6,
            // while a top of 28 starts at -2 and loses two rows. Without the test below, such rows
            // would land in a neighbouring cell row or outside the buffer.
            const std::int32_t row = baseline - g.Top + r;
            if (row < 0 || row >= Request.Height) continue;
            const auto* src = g.Coverage.data() + static_cast<std::ptrdiff_t>(r) * g.Width;
            auto* dst = sheet.Alpha.data() + static_cast<std::ptrdiff_t>(d.Y + row) * width + d.X;
            std::copy(src, src + g.Width, dst);
        }
    }
    return sheet;
}

std::string MetricsText(const TCharDescs& Descs) {
    std::string text;
    for (const TCharDesc& d : Descs) {
        if (!text.empty()) text += ',';
        // Before precedes Width here, unlike in the layout code. A 9-pixel space followed by an A
        // gives "32:0:0:0:9:0,65:10:0:1:7:2".
        text += IntToStr(d.Code) + ':' + IntToStr(d.X) + ':' + IntToStr(d.Y) + ':' + IntToStr(d.Before) +
                ':' + IntToStr(d.Width) + ':' + IntToStr(d.After);
    }
    return text;
}

}  // namespace zel::fontgen
