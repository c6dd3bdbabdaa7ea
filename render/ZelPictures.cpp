#include "render/ZelPictures.h"

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/AsciiCase.h"
#include "core/FileUtils.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "platform/ZelPaths.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

TZelSurface PNGToSurface(TPngPicture&& picture) {
    TZelSurface s;
    s.Width = picture.Width;
    s.Height = picture.Height;
    s.Pixels = std::move(picture.Rgb);
    const std::size_t pixels = s.Pixels.size() / 3;
    if (picture.Alpha.size() == pixels) {
        TPlane& alpha = s.Alpha.emplace(pixels * 3);
        for (std::size_t i = 0; i < pixels; ++i)
            alpha[i * 3] = alpha[i * 3 + 1] = alpha[i * 3 + 2] = picture.Alpha[i];
    } else {
        s.Alpha.emplace(pixels * 3, 255);
    }
    return s;
}

TZelSurface BitmapToSurface(TRgbPicture&& picture) {
    TZelSurface s;
    s.Width = picture.Width;
    s.Height = picture.Height;
    s.Pixels = std::move(picture.Rgb);
    s.Alpha.emplace(s.Pixels.size(), 255);
    return s;
}

TRgbPicture SurfaceToBitmap(const TZelSurface& surface) {
    return TRgbPicture{surface.Width, surface.Height, surface.Pixels};
}

std::string_view FileExtension(std::string_view fileName) {
    const std::size_t at = fileName.find_last_of(".\\/:");
    if (at == std::string_view::npos || fileName[at] != '.') return {};
    return fileName.substr(at);
}

std::string ChangeFileExtension(std::string_view fileName, std::string_view extension) {
    const std::string_view ext = FileExtension(fileName);
    std::string out(fileName.substr(0, fileName.size() - ext.size()));
    out += extension;
    return out;
}

namespace {

enum class TPictureKind { PNG, JPG };

// The decoded picture as a record; a picture that its codec refuses raises, so that the loader's
// guard logs its error line.
TZelSurface DecodePicture(TPictureKind kind, std::span<const std::uint8_t> bytes) {
    if (kind == TPictureKind::PNG) {
        TPngPicture png;
        if (!DecodePng(bytes, png)) throw EZelError("PNG picture refused by the decoder");
        return PNGToSurface(std::move(png));
    }
    TRgbPicture jpeg;
    if (!DecodeJpeg(bytes, jpeg)) throw EZelError("JPEG picture refused by the decoder");
    return BitmapToSurface(std::move(jpeg));
}

// Reads and decodes the picture and adds it under Name without testing the name; what is the
// beginning of the loader's log lines.
bool AddDecoded(TZelSurfaceEngine& engine, TPictureKind kind, const std::string& Name,
                const std::string& source, const std::function<std::vector<std::uint8_t>()>& read,
                const std::string& what) {
    std::optional<TZelSurface> surface =
        Guarded([&]() -> std::optional<TZelSurface> { return DecodePicture(kind, read()); },
                [&] { return what + " - Error loading file!"; }, std::nullopt);
    if (!surface) return false;
    surface->Name = Name;
    surface->Source = source;
    surface->Tag = -1;
    engine.AddSurfaceRecord(std::move(*surface));
    LogHint(what + " - Done");
    return true;
}

bool LoadLooseFile(TZelSurfaceEngine& engine, TPictureKind kind, const std::string& Name,
                   const std::string& FileName, const std::string& what) {
    const std::string path = ResolveGamePath(FileName);
    if (!FileExists(path)) {
        LogWarning(what + " - File does not exists!");
        return false;
    }
    return AddDecoded(
        engine, kind, Name, FileName, [&] { return ReadWholeFile(path); }, what);
}

}  // namespace

bool TZelSurfaceEngine::CreateSurfaceFromFile(const std::string& Name, const std::string& FileName) {
    if (GetSurfaceIndex(Name) >= 0) return false;
    if (!FileExists(ResolveGamePath(FileName))) {
        LogWarning("TZelSurfaceEngine.CreateSurfaceFromFile(" + Name + "," + FileName +
                   ") - File does not exists!");
        return false;
    }
    const std::string ext = AsciiLowerCase(FileExtension(FileName));
    if (ext == ".png") return CreateSurfaceByPNGFromFile(Name, FileName);
    if (ext == ".jpg") return CreateSurfaceByJPGFromFile(Name, FileName);
    return false;
}

bool TZelSurfaceEngine::CreateSurfaceByPNGFromFile(const std::string& Name, const std::string& FileName) {
    return LoadLooseFile(*this, TPictureKind::PNG, Name, FileName,
                         "TZelSurfaceEngine.CreateSurfaceByPNGFromFile(" + Name + "," + FileName + ")");
}

bool TZelSurfaceEngine::CreateSurfaceByJPGFromFile(const std::string& Name, const std::string& FileName) {
    return LoadLooseFile(*this, TPictureKind::JPG, Name, FileName,
                         "TZelSurfaceEngine.CreateSurfaceByJPGFromFile(" + Name + "," + FileName + ")");
}

void TZelSurfaceEngine::SaveSurfaceAsPNGToStream(const std::string& Name, MemoryStream& Stream) {
    const TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.SaveSurfaceAsPNGToStream(" + Name + ",..) - Surface does not exists!");
        return;
    }
    // The first alpha byte of each pixel becomes its alpha sample.
    std::vector<std::uint8_t> alpha;
    if (s->Alpha) {
        alpha.resize(s->Alpha->size() / 3);
        for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = (*s->Alpha)[i * 3];
    }
    std::vector<std::uint8_t> png;
    if (EncodePng(SurfaceToBitmap(*s), s->Alpha ? alpha.data() : nullptr, png))
        Stream.Write(png.data(), png.size());
}

void TZelSurfaceEngine::SaveSurfaceAsJPGToStream(const std::string& Name, MemoryStream& Stream) {
    const TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.SaveSurfaceAsJPGToStream(" + Name + ",..) - Surface does not exists!");
        return;
    }
    std::vector<std::uint8_t> jpeg;
    if (EncodeJpeg(SurfaceToBitmap(*s), jpeg)) Stream.Write(jpeg.data(), jpeg.size());
}

}  // namespace zel
