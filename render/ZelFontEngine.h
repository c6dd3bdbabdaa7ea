#pragma once
// The font engine: holds the bitmap fonts by name, loads them from font files, from streams and
// from the archive, lists their pictures and wraps texts to a width. Fonts draw only through the
// drawing interface that the engine holds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelBaseClasses.h"
#include "render/ZelFont.h"
#include "render/ZelInterfaces.h"

namespace zel {

class TMemoryStream;
class TFileFolder;
class TZelXMLTag;

// One glyph to draw: its source rectangle on the sheet (Right and Bottom included), where its
// top-left goes on the target, and the tint, tint strength and alpha it is drawn with.
struct TCharsRect {
    TRect Rect;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint32_t Color = 0;
    std::uint8_t ColorPower = 0;
    std::uint8_t Alpha = 0;
};
using TCharsRects = std::vector<TCharsRect>;

class TZelFontEngine : public TZelEngine {
public:
    static constexpr std::size_t kGlyphBufferSize = 3000;

    TZelFontEngine();
    ~TZelFontEngine() override;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Set by the game shell to the surface engine's drawing interface before any text is drawn.
    IZelGraphicPtr Graphic;
    // The glyph buffer shared by all fonts of the engine: 3000 records, grown for a longer text.
    TCharsRects CharsRects;

    // The font of that exact name; none when absent or when the object of that name is no font.
    TZelFont* GetFontByName(std::string_view Name);
    const TZelFont* GetFontByName(std::string_view Name) const;

    // Creates a font through the class registry, appends it, makes this engine its owner, then
    // sets each attribute of Tag, in order, as the published property of that name. Throws for an
    // attribute that names no published property or a value the property refuses; the font then
    // stays in the list as far as it was set.
    TZelFont* AddFontFromTag(const TZelXMLTag& Tag);
    // Reads the font file (a Windows path, found without regard to case); a document whose first
    // element is not named "ZelFont" adds nothing. Failures pass to the caller.
    void LoadFromFile(const std::string& FileName);
    // Reads a font document from the stream's position; its first element is taken whatever its
    // name. Failures pass to the caller.
    void LoadFromStream(TMemoryStream& Stream);
    // Loads the font file EntryName of the archive; every failure is logged, never passed on.
    void LoadFromFileFolder(const std::string& EntryName, TFileFolder* Folder);
    // LoadFromFileFolder(line + ".xml") for every line of the CR LF list.
    void LoadFontsFromFileFolder(const std::string& List, TFileFolder* Folder);
    // LoadFromFile(line + ".xml") for every line of the CR LF list.
    void LoadFonts(const std::string& List);
    // The path of a font file of the loose data tree found by its file name; empty when none.
    using TFontFileResolver = std::function<std::string(const std::string& FileName)>;
    // The same, each font file found by Resolve; a file it does not find or that fails to load is
    // logged and passed over, and the other fonts still load.
    void LoadFonts(const std::string& List, const TFontFileResolver& Resolve);

    // The Picture of every font that has one, in list order, joined by CR LF.
    std::string GetPicturesList() const;

    // Breaks Text into lines joined by CR LF, measured with the named font: a line keeps its
    // trailing blank, a word that does not fit moves to the next line, a word wider than MaxWidth
    // is cut between characters. The empty text when no font has that name.
    std::u16string WrapText(std::string_view FontName, std::int32_t MaxWidth, std::u16string_view Text) const;
};

}  // namespace zel
