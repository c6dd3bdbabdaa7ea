// Lays arbitrary text out as a rich label's caption at an arbitrary width, once as markup and
// once as plain text. The layout must return; markup's links must index their widgets; plain
// text must keep every character in its words, on lines one font height apart, each word that
// fits the width placed inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "fuzz/FuzzInterfaceClasses.h"
#include "fuzz/FuzzReader.h"
#include "render/ZelFontEngine.h"
#include "tests/render/FakeGraphic.h"
#include "tests/ui/TestFonts.h"
#include "ui/ZelInterfaceClasses.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelRichLabel.h"

namespace {

void CheckPlain(const zel::TZelRichLabel& Label, const std::u16string& Caption, std::int32_t Available) {
    std::u16string kept, wanted;
    for (const char16_t c : Caption)
        if (c != u' ') wanted += c;
    std::int32_t lastY = 0;
    for (const zel::TTextBlock& word : Label.RichBlocks) {
        if (word.Text.empty()) std::abort();
        kept += word.Text;
        if (word.Y < lastY || word.Y % 12 != 0) std::abort();
        lastY = word.Y;
        if (word.Width <= Available && (word.X < 0 || word.X + word.Width > Available)) std::abort();
    }
    if (kept != wanted) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureInterfaceClasses();
    TFuzzReader reader(data, size);
    const std::int32_t width = static_cast<std::int32_t>(reader.Byte()) * 2 - 40;
    const auto alignment = static_cast<zel::TTextAlignment>(reader.Byte() % 4);
    const std::size_t head = size < 2 ? size : 2;
    const std::string text(reinterpret_cast<const char*>(data) + head, size - head);

    zel::TZelFontEngine fonts;
    zel::testing::AddTestFont(fonts);
    zel::TZelInterfaceEngine engine;
    engine.SetGraphic(std::make_shared<zel::testing::TNullGraphic>());
    engine.SetFontEngine(&fonts);
    engine.AddObject("R", "", "TZelRichLabel");
    auto& label = static_cast<zel::TZelRichLabel&>(*engine.Objects().back());
    label.Alignment = alignment;
    label.SetHeight(100);
    label.SetWidth(width);

    // Markup: a bad tag number stops the layout with an error, which is all it may do.
    zel::Guarded([&] { label.SetCaption(text); }, [] { return std::string("fuzz markup"); });
    for (const zel::TTextBlock& word : label.RichBlocks)
        if (word.Text.empty() && word.Color >= 0 && static_cast<std::size_t>(word.Color) < label.Links.size())
            if (label.Links[static_cast<std::size_t>(word.Color)] == nullptr) std::abort();
    label.Draw("");

    // Plain text: no braces, so no tags and no escapes.
    std::string plain = text;
    for (char& c : plain)
        if (c == '{' || c == '}') c = '(';
    label.SetCaption(plain);
    if (width != 0) CheckPlain(label, label.ShownCaption, width);
    engine.Clear();
    fonts.Clear();
    return 0;
}
