// Applies arbitrary bytes as a language overlay to a small engine, then restores. Nothing may
// crash or hang; no widget is renamed; and after the restore every property holds its value from
// before the overlay, whatever the overlay changed or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/MemoryStream.h"
#include "core/ZelBaseClasses.h"
#include "core/ZelParser.h"
#include "ui/ZelLanguage.h"

namespace {

class TFuzzPanel : public zel::TZelObject {
public:
    static const zel::TZelClassInfo& StaticClass() {
        static const zel::TZelClassInfo info =
            zel::TZelClassBuilder<TFuzzPanel, zel::TZelObject>("TFuzzPanel")
                .Property("Caption", &TFuzzPanel::Caption)
                .Property("Width", &TFuzzPanel::Width)
                .Property("Alpha", &TFuzzPanel::Alpha)
                .Property("Visible", &TFuzzPanel::Visible)
                .Build();
        return info;
    }
    const zel::TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    std::string State() const {
        return Name() + "|" + ParentName + "|" + std::to_string(Tag) + "|" + Caption + "|" +
               std::to_string(Width) + "|" + std::to_string(Alpha) + "|" + (Visible ? "1" : "0");
    }

    std::string Caption = "base";
    std::int32_t Width = 120;
    std::uint8_t Alpha = 200;
    bool Visible = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::TZelEngine engine;
    std::string before;
    for (const char* name : {"X", "Y", "Z"}) {
        auto panel = std::make_unique<TFuzzPanel>();
        panel->SetName(name);
        panel->SetEngine(&engine);
        before += panel->State() + "\n";
        engine.AddObject(std::move(panel));
    }
    zel::TMemoryStream stream;
    stream.Write(data, size);
    stream.SetPosition(0);
    zel::TZelParser doc;
    doc.LoadFromStream(stream);
    zel::TZelXMLTag modProps("ModProps");
    zel::SetPropByTagOverlay(engine, doc, modProps);
    zel::RestoreModProps(engine, modProps);
    std::string after;
    for (const auto& object : engine.Objects())
        after += static_cast<const TFuzzPanel&>(*object).State() + "\n";
    if (after != before) std::abort();
    return 0;
}
