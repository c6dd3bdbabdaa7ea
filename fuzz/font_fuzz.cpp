// Loads arbitrary bytes as a font document, then measures, draws and wraps the same bytes as a
// text with every font the engine holds. Nothing may crash or leak, every glyph run must hand over
// as many positions as rectangles and no more glyphs than the text has, and every wrapped line
// must come from the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "core/CodePage.h"
#include "core/MemoryStream.h"
#include "core/ZelBaseClasses.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "render/ZelRenderRuntime.h"
#include "tests/render/FakeGraphic.h"

namespace {

// Checks each glyph run against the text being drawn; draws nothing.
class CheckingGraphic final : public zel::testing::TNullGraphic {
public:
    std::size_t TextLength = 0;

    void DrawGlyphs(const std::string&, std::span<const zel::TRect> Rects,
                    std::span<const zel::TPoint> Points, const std::string&, std::uint32_t, std::uint8_t,
                    std::uint8_t) override {
        if (Rects.size() != Points.size() || Rects.size() > TextLength) std::abort();
    }
};

// Every line of the wrapped text, its trailing blank and a replaced blank aside, is made of the
// text's characters: nothing is invented.
void CheckWrapped(const std::u16string& Text, const std::u16string& Wrapped) {
    for (char16_t c : Wrapped)
        if (c != u'\r' && c != u'\n' && c != u' ' && Text.find(c) == std::u16string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The renderer's globals (the font class among them) for the whole run, the log dropped.
    static const zel::TZelRenderRuntime runtime(zel::TZelRuntimeSetup{.Log = zel::TRuntimeLog::Discard});

    auto graphic = std::make_shared<CheckingGraphic>();
    zel::TZelFontEngine engine;
    engine.Graphic = graphic;
    zel::TMemoryStream stream;
    stream.Assign(data, size);
    try {
        engine.LoadFromStream(stream);
    } catch (const std::exception&) {
        // A refused attribute leaves the font as far as it was set: it is drawn with all the same.
    }

    const std::string bytes(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4000));
    const std::u16string text = zel::BytesToWide(bytes);
    graphic->TextLength = text.size();
    for (const auto& object : engine.Objects()) {
        auto* font = dynamic_cast<zel::TZelFont*>(object.get());
        if (!font) std::abort();
        font->GetTextWidth(text);
        font->DrawText(-5, 7, 0xFFFFFF, 255, text, "", 0, 128, 1);
        font->DrawText(0, 0, 0, 255, text, "Target", 100, 0, -3);
        zel::FontHasChar(*font, text);
        const std::u16string shortText = text.substr(0, 300);
        for (std::int32_t width : {-1, 0, 1, 50, 400})
            CheckWrapped(shortText, engine.WrapText(font->Name(), width, shortText));
    }
    engine.GetPicturesList();
    return 0;
}
