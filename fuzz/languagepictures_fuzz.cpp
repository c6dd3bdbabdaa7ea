// A language file's picture block (its "ZelInterface" part), as the window applies it to the
// interface: the input is the language file, in the language folder beside three pictures it may
// name (a good PNG, a good JPEG, a damaged PNG), over an interface of a label whose pictures are
// loaded. Nothing may crash, hang or leak; the interface's own properties stay as they were (the
// block only swaps surfaces), and every surface is either one the interface started with or a
// picture that exists in the language folder under the name the block gives it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzGameShell.h"
#include "game/shell/ZelResources.h"
#include "render/ZelFontEngine.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelInterfaceEngine.h"

namespace {

using zel::fuzzing::Check;

const std::string kInterface = R"(<ZelInterface>
<o c="TZelForm"><p n="Name">WTitle</p><p n="ParentName">Screen</p></o>
<o c="TZelLabel"><p n="Name">WTitle_BPlay</p><p n="ParentName">WTitle</p><p n="Caption">Play</p><p n="Picture">Play.png</p><p n="MouseOverPicture">Over.png</p></o>
<o c="TZelLabel"><p n="Name">WTitle_BQuit</p><p n="ParentName">WTitle</p><p n="Picture">Play.png</p></o>
</ZelInterface>)";
const char* const kStartSurfaces[] = {"Play.png", "Over.png"};
const char* const kPictureProperties[] = {"Picture", "MouseOverPicture", "MouseDownPicture"};
const char* const kObjects[] = {"WTitle_BPlay", "WTitle_BQuit"};

std::string Picture(bool Jpeg, std::uint8_t Value) {
    const zel::TRgbPicture picture{4, 3, std::vector<std::uint8_t>(4 * 3 * 3, Value)};
    std::vector<std::uint8_t> out;
    if (Jpeg ? !zel::EncodeJpeg(picture, out) : !zel::EncodePng(picture, nullptr, out)) std::abort();
    return {out.begin(), out.end()};
}

// The interface's picture properties, object by object.
std::vector<std::string> PictureProperties(zel::TZelInterfaceEngine& Widgets) {
    std::vector<std::string> values;
    for (const char* object : kObjects)
        for (const char* property : kPictureProperties)
            values.push_back(Widgets.GetObjectValue(object, property).ToText());
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareShellInput();
    static const std::string good = Picture(false, 40), photo = Picture(true, 120),
                             broken = good.substr(0, good.size() / 2);
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    scratch.Reset();
    const std::string folder = scratch.Bin() + std::string(zel::kLanguageFolder) + "/";
    scratch.Put("bin/lng/PlayDeu.png", good);
    scratch.Put("bin/lng/Photo.jpg", photo);
    scratch.Put("bin/lng/Broken.png", broken);
    const std::string file =
        scratch.Put("bin/lng/DEU_1.lng", std::string_view(reinterpret_cast<const char*>(data), size));

    zel::TZelGameEngine engine(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(engine);
    engine.SurfaceEngine = std::make_unique<zel::TZelSurfaceEngine>();
    engine.FontEngine = std::make_unique<zel::TZelFontEngine>();
    engine.InterfaceEngine = std::make_unique<zel::TZelInterfaceEngine>();
    engine.InterfaceEngine->SetGraphic(engine.SurfaceEngine->Methods);
    engine.InterfaceEngine->SetFontEngine(engine.FontEngine.get());
    engine.InterfaceEngine->LoadFromFile(scratch.Put("bin/Quenlow.li", kInterface));
    for (const char* name : kStartSurfaces) engine.SurfaceEngine->CreateSurface(name, 2, 2, "", 0, false, 0);
    const std::vector<std::string> before = PictureProperties(*engine.InterfaceEngine);

    engine.ReLoadSurfaceByModificators(file);

    Check(PictureProperties(*engine.InterfaceEngine) == before, "the interface's properties stay");
    for (const auto& surface : engine.SurfaceEngine->Surfaces) {
        bool started = false;
        for (const char* name : kStartSurfaces) started = started || surface->Name == name;
        Check(started || zel::FileExists(zel::ResolveGamePath(folder + surface->Name)),
              "a surface of a picture there");
    }
    engine.InterfaceEngine->Clear();
    return 0;
}
