// The game shell's data files beside the program, chosen by the first byte (modulo 4): the game
// parameters "GameParams.xml" as plain text (0) or enciphered with the data file key (1: the rest
// is enciphered before it is written, so that the reader's deciphered document is what varies),
// the music patterns "MusicPattern.xml" (2) and the splash list "AddSplash.xml" (3), the last
// beside two pictures it may name. Nothing may crash, hang or leak, and each reader must give the
// result it documents for the document it was given:
//   GameParams: the defaults unless the root is "GamePlayParams"; a time is never 0.
//   MusicPattern: one pattern per child of the first "MusicPattern" tag; none without one.
//   AddSplash: one splash per child of the first "Splashs" tag, the list untouched without one;
//   a surface only for a picture a splash names.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CryptStream.h"
#include "core/MemoryStream.h"
#include "core/ZelParser.h"
#include "core/ZelSettings.h"
#include "fuzz/FuzzGameShell.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"

namespace {

using zel::fuzzing::Check;

// The document a reader sees in the bytes of File.
std::unique_ptr<zel::TZelParser> DocumentOf(const std::string& Bytes, bool MayBeEnciphered) {
    zel::TMemoryStream stream;
    stream.Assign(std::vector<std::uint8_t>(Bytes.begin(), Bytes.end()));
    auto document = std::make_unique<zel::TZelParser>();
    if (!MayBeEnciphered || zel::IsPlainText(stream)) {
        document->LoadFromStream(stream);
    } else {
        zel::TMemoryStream plain;
        zel::CryptStream(stream, plain, zel::settings::DataFileCipherKey);
        document->LoadFromStream(plain);
    }
    return document;
}

std::string Enciphered(std::string_view Text) {
    zel::TMemoryStream plain;
    plain.Assign(std::vector<std::uint8_t>(Text.begin(), Text.end()));
    zel::TMemoryStream out;
    zel::CryptStream(plain, out, zel::settings::DataFileCipherKey);
    return out.RemainingText();
}

bool SameParams(const zel::TGameParams& A, const zel::TGameParams& B) {
    return A.MusicInTitle == B.MusicInTitle && A.MusicInTitleStartPattern == B.MusicInTitleStartPattern &&
           A.PersTimeProcInUltimateMode == B.PersTimeProcInUltimateMode &&
           A.DetalizationMode == B.DetalizationMode && A.PersDelay == B.PersDelay &&
           A.HintRestorationTime == B.HintRestorationTime &&
           A.AutomaticHintRestorationTime == B.AutomaticHintRestorationTime;
}

void CheckGameParams(std::string_view Text, bool Encipher) {
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    const std::string bytes = Encipher ? Enciphered(Text) : std::string(Text);
    const std::string path = scratch.Put("bin/GameParams.xml", bytes);
    zel::TZelGameEngine engine(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(engine);
    engine.Params.PersDelay = 0;  // stale: the load must replace every parameter
    engine.LoadGameParams(path);
    const zel::TGameParams& params = engine.Params;
    Check(
        params.PersDelay != 0 && params.HintRestorationTime != 0 && params.AutomaticHintRestorationTime != 0,
        "no time is 0");
    const std::unique_ptr<zel::TZelParser> document = DocumentOf(bytes, true);
    const zel::TZelXMLTag* root = document->GetTag(0);
    if (!root || root->Name() != "GamePlayParams")
        Check(SameParams(params, zel::TGameParams{}), "the defaults");
}

void CheckMusicPattern(std::string_view Text) {
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    scratch.Put("GameFolder/Data/Music/MusicPattern.xml", Text);
    zel::TZelGameEngine engine(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(engine);
    engine.MusicPatterns = {{"Stale", "0"}};
    engine.LoadMusicPattern("MusicPattern.xml");
    const std::unique_ptr<zel::TZelParser> document = DocumentOf(std::string(Text), false);
    const zel::TZelXMLTag* patterns = document->FindTagDeep("MusicPattern");
    Check(engine.MusicPatterns.size() == static_cast<std::size_t>(patterns ? patterns->TagCount() : 0),
          "one pattern per child");
}

// A small picture of each kind the splash list may name, written by the engine's own writers.
const std::string& SplashPicture(bool Jpeg) {
    static const auto make = [](bool AsJpeg) {
        const zel::TRgbPicture picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 3, 90)};
        std::vector<std::uint8_t> out;
        if (AsJpeg ? !zel::EncodeJpeg(picture, out) : !zel::EncodePng(picture, nullptr, out)) std::abort();
        return std::string(out.begin(), out.end());
    };
    static const std::string png = make(false), jpeg = make(true);
    return Jpeg ? jpeg : png;
}

void CheckSplash(std::string_view Text) {
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    scratch.Put("bin/AddSplash.xml", Text);
    scratch.Put("bin/Splash.png", SplashPicture(false));
    scratch.Put("bin/Pictures/Splash.jpg", SplashPicture(true));
    zel::TZelGameEngine engine(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(engine);
    engine.SurfaceEngine = std::make_unique<zel::TZelSurfaceEngine>();
    engine.Splashes = {zel::TSplash{.Picture = "Stale"}};
    engine.LoadSplash("AddSplash.xml");
    const std::unique_ptr<zel::TZelParser> document = DocumentOf(std::string(Text), false);
    const zel::TZelXMLTag* list = document->FindTagDeep("Splashs");
    if (!list) {
        Check(engine.Splashes.size() == 1 && engine.Splashes[0].Picture == "Stale", "the list untouched");
        Check(engine.SurfaceEngine->Surfaces.empty(), "no surface");
        return;
    }
    Check(engine.Splashes.size() == static_cast<std::size_t>(list->TagCount()), "one splash per child");
    for (const auto& surface : engine.SurfaceEngine->Surfaces) {
        bool named = false;
        for (const zel::TSplash& splash : engine.Splashes) named = named || splash.Picture == surface->Name;
        Check(named, "a surface only for a named picture");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareShellInput();
    zel::fuzzing::Scratch().Reset();
    const std::string_view rest = zel::fuzzing::Rest(data, size);
    switch (size > 0 ? data[0] % 4 : 0) {
        case 0:
            CheckGameParams(rest, false);
            break;
        case 1:
            CheckGameParams(rest, true);
            break;
        case 2:
            CheckMusicPattern(rest);
            break;
        default:
            CheckSplash(rest);
            break;
    }
    return 0;
}
