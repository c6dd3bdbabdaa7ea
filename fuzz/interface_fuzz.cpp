// Loads arbitrary bytes as an interface file, then drives the result: every object shown, three
// frames of ticks, drawing and input, every other object deleted, two more frames. Nothing may
// crash, leak or hang; the parser keeps only the document head after the load; and the modal
// stack only ever holds forms that the engine still owns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "fuzz/FuzzInterfaceClasses.h"
#include "render/ZelInterfaces.h"
#include "tests/render/FakeGraphic.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace {

// Draws nothing; pictures measure 64 x 48 and every effect reports finished on its second update.
class TFuzzGraphic : public zel::testing::TNullGraphic {
public:
    void GetPictureSize(const std::string&, std::int32_t& Width, std::int32_t& Height) override {
        Width = 64;
        Height = 48;
    }
    bool UpdateEffect(const std::string& Name, std::uint32_t) override {
        return !Name.empty() && (++updates_ % 2) == 0;
    }

private:
    unsigned updates_ = 0;
};

void CheckStack(const zel::TZelInterfaceEngine& Engine) {
    for (const zel::TZelForm* form : Engine.ModalList()) {
        bool owned = false;
        for (const auto& object : Engine.Objects()) owned = owned || object.get() == form;
        if (!owned) std::abort();
    }
}

void Frames(zel::TZelInterfaceEngine& Engine, std::uint32_t& Time, int Count) {
    for (int i = 0; i < Count; ++i) {
        Time += 16;
        Engine.UpDateObjects(Time);
        Engine.Draw();
        std::uint16_t key = 9;
        char16_t typed = u'a';
        bool handled = false;
        const std::int32_t x = static_cast<std::int32_t>(Time % 800),
                           y = static_cast<std::int32_t>(Time % 600);
        Engine.MouseDown(nullptr, zel::mbLeft, zel::ssLeft, x, y);
        Engine.MouseMove(nullptr, zel::ssLeft, x + 5, y + 3);
        Engine.MouseUp(nullptr, zel::mbLeft, 0, x + 5, y + 3);
        Engine.KeyDown(nullptr, key, 0);
        Engine.KeyPress(nullptr, typed);
        Engine.MouseWheel(nullptr, 0, 120, {x, y}, handled);
        CheckStack(Engine);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureInterfaceClasses();
    zel::TZelInterfaceEngine engine;
    engine.SetGraphic(std::make_shared<TFuzzGraphic>());
    zel::TMemoryStream stream;
    stream.Write(data, size);
    stream.SetPosition(0);
    engine.LoadFromStream(stream);
    if (engine.Parser.TagCount() != 0 || engine.Parser.Name() != "xml") std::abort();
    engine.RealignFormsAndSurfaces();

    std::vector<std::string> names;
    for (const auto& object : engine.Objects()) names.push_back(object->Name());
    for (const std::string& name : names) engine.ShowModal(name);
    CheckStack(engine);
    std::uint32_t time = 1000000;
    Frames(engine, time, 3);
    if (!names.empty()) engine.HideModal(names.front());
    for (std::size_t i = 0; i < names.size(); i += 2) engine.DeleteObjectByName(names[i]);
    CheckStack(engine);
    Frames(engine, time, 2);
    engine.Clear();
    return 0;
}
