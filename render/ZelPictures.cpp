/*
 * Loads PNG and JPEG pictures, from loose files or from entries of an archive, into named surfaces
 * of the engine, and encodes surfaces back into streams. The public loaders settle the picture
 * kind and the source, then meet in AddDecoded, which reads and decodes under a guard and hands
 * the finished record to the engine. A colour JPEG can be paired with a grey PNG: the JPEG becomes
 * a surface first, and the PNG's samples then replace its alpha plane. Surfaces keep alpha as
 * three equal bytes per pixel, so the converters widen it on loading and narrow it again on
 * saving. Failures are logged or reported as false.
 */
#include "render/ZelPictures.h"

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

// Consumes the decoded picture: its colour plane is moved, not copied. The resulting alpha plane
// has the same size as the colour plane, three bytes per pixel.
TZelSurface PNGToSurface(TPngPicture&& picture) {
    TZelSurface s;
    s.Width = picture.Width;
    s.Height = picture.Height;
    s.Pixels = std::move(picture.Rgb);
    // Counted from the moved plane, since picture.Rgb no longer holds the samples at this point.
    const std::size_t pixels = s.Pixels.size() / 3;
    if (picture.Alpha.size() == pixels) {
        // Spread in place from the end, within the room the decoder left, so that the one-byte and
        // three-byte alpha samples are not held at once.
        TPlane alpha = std::move(picture.Alpha);
        alpha.resize(pixels * 3);
        // Going down from the last pixel keeps every unread sample intact, because the writes for
        // pixel i land at i * 3 or above. With two pixels [a, b], i = 1 fills bytes 3 to 5 with b,
        // then i = 0 fills bytes 0 to 2 with a. Going upwards, the first step would overwrite b
        // before it was read.
        for (std::size_t i = pixels; i-- > 0;) alpha[i * 3] = alpha[i * 3 + 1] = alpha[i * 3 + 2] = alpha[i];
        s.Alpha = std::move(alpha);
    } else {
        // Without one alpha sample per pixel the surface becomes fully opaque.
        s.Alpha.emplace(pixels * 3, 255);
    }
    return s;
}

// For pictures without alpha: the colour plane is moved over and an opaque alpha plane of equal
// size is added.
TZelSurface BitmapToSurface(TRgbPicture&& picture) {
    TZelSurface s;
    s.Width = picture.Width;
    s.Height = picture.Height;
    s.Pixels = std::move(picture.Rgb);
    s.Alpha.emplace(s.Pixels.size(), 255);
    return s;
}

// Copies the pixels, so the surface stays usable after encoding; its alpha is left out and has to
// be passed to the encoder separately.
TRgbPicture SurfaceToBitmap(const TZelSurface& surface) {
    return TRgbPicture{surface.Width, surface.Height, surface.Pixels};
}

// The result includes the dot and is a view into fileName, so it must not outlive that text.
std::string_view FileExtension(std::string_view fileName) {
    // Searching for separators along with the dot keeps a dot in a folder name from counting:
    // "a.b/c" stops at the slash and gives an empty extension, while "a.b/c.PNG" gives ".PNG".
    const std::size_t at = fileName.find_last_of(".\\/:");
    if (at == std::string_view::npos || fileName[at] != '.') return {};
    return fileName.substr(at);
}

// A name without an extension simply gets the new one appended; "hero.png" with "._JPG" becomes
// "hero._JPG".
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
    // The caller's kind alone picks the codec; the bytes are not examined here to find their
    // format.
    if (kind == TPictureKind::PNG) {
        TPngPicture png;
        if (!DecodePng(bytes, png)) throw EZelError("PNG picture refused by the decoder");
        return PNGToSurface(std::move(png));
    }
    TRgbPicture jpeg;
    if (!DecodeJpeg(bytes, jpeg)) throw EZelError("JPEG picture refused by the decoder");
    return BitmapToSurface(std::move(jpeg));
}

using TReadBytes = std::function<std::span<const std::uint8_t>()>;

// Reads and decodes the picture and adds it under Name without testing the name; what is the
// beginning of the loader's log lines.
bool AddDecoded(TZelSurfaceEngine& engine, TPictureKind kind, const std::string& Name,
                const std::string& source, const TReadBytes& read, const std::string& what) {
    // Calling read() inside the guard makes a failed read end like a failed decode: one error line
    // and an empty result.
    std::optional<TZelSurface> surface =
        Guarded([&]() -> std::optional<TZelSurface> { return DecodePicture(kind, read()); },
                [&] { return what + " - Error loading file!"; }, std::nullopt);
    // The guard has already logged the reason, so nothing more is written here.
    if (!surface) return false;
    surface->Name = Name;
    // The source is the file or entry name as the caller gave it, not the resolved path.
    surface->Source = source;
    surface->Tag = -1;
    engine.AddSurfaceRecord(std::move(*surface));
    LogHint(what + " - Done");
    return true;
}

// The beginning of the log lines of the loose-file loader of that kind.
std::string LooseFileWhat(TPictureKind kind, const std::string& Name, const std::string& FileName) {
    return std::string("TZelSurfaceEngine.CreateSurfaceBy") + (kind == TPictureKind::PNG ? "PNG" : "JPG") +
           "FromFile(" + Name + "," + FileName + ")";
}

// Path is FileName resolved, and exists.
bool AddLooseFile(TZelSurfaceEngine& engine, TPictureKind kind, const std::string& Name,
                  const std::string& FileName, const std::string& path) {
    // Declared outside the lambda because the returned span points into it, and the bytes must
    // last until decoding is over.
    std::vector<std::uint8_t> bytes;
    const TReadBytes read = [&] {
        bytes = ReadWholeFile(path, kMaxPictureFileBytes);
        return std::span<const std::uint8_t>(bytes);
    };
    return AddDecoded(engine, kind, Name, FileName, read, LooseFileWhat(kind, Name, FileName));
}

// FileName is kept beside the resolved path because the log lines and the surface's Source use the
// name as requested.
bool LoadLooseFile(TZelSurfaceEngine& engine, TPictureKind kind, const std::string& Name,
                   const std::string& FileName) {
    const std::string path = ResolveGamePath(FileName);
    if (!FileExists(path)) {
        LogWarning(LooseFileWhat(kind, Name, FileName) + " - File does not exists!");
        return false;
    }
    return AddLooseFile(engine, kind, Name, FileName, path);
}

// The entry's bytes, freshly read into the archive's stream of the entry; raises what the archive
// raises.
std::span<const std::uint8_t> EntryBytes(TFileFolder& folder, const std::string& entry) {
    // The span returned below borrows this stream's memory, so callers decode it at once and keep
    // no reference to it.
    TMemoryStream* stream = folder.GetFile(entry);
    if (!stream) throw EZelError("Cannot load file (wrong file name)");
    return {stream->Memory(), static_cast<std::size_t>(stream->Size())};
}

bool LoadEntry(TZelSurfaceEngine& engine, TPictureKind kind, const std::string& Name,
               const std::string& Entry, TFileFolder& Folder, const std::string& what) {
    // Testing first turns an absent entry into a warning of its own instead of the general loading
    // error from the guard.
    if (Folder.IndexOf(Entry) < 0) {
        LogWarning(what + " - File does not exists in folder!");
        return false;
    }
    return AddDecoded(
        engine, kind, Name, Entry, [&] { return EntryBytes(Folder, Entry); }, what);
}

// The failures of the colour-and-alpha pair after its colour surface was made.
enum class TPairFailure { None, NoSurface, NoPNG, PNGNotLoaded, Sizes, NotGrey, NotEightBit };

// None maps to "Done", which the pair loader logs on success.
const char* PairFailureText(TPairFailure failure) {
    switch (failure) {
        case TPairFailure::NoSurface:
            return "Error creating Surface!";
        case TPairFailure::NoPNG:
            return "PNG does not exists in Folder!";
        case TPairFailure::PNGNotLoaded:
            return "Error loading PNG!";
        case TPairFailure::Sizes:
            return "Sizes of PNG and JPG should be equal!";
        case TPairFailure::NotGrey:
            return "PNG should be Greyscale!";
        case TPairFailure::NotEightBit:
            return "Bitdepth of PNG should be 8 bit!";
        case TPairFailure::None:
            break;
    }
    return "Done";
}

// Puts the grey samples of the PNG entry into the alpha plane of the surface.
TPairFailure ApplyGreyAlpha(TZelSurface* surface, TFileFolder& Folder, const std::string& PNGEntry,
                            const std::string& what) {
    // The alpha plane is assigned only after every test has passed, so a failure leaves the
    // surface exactly as it was.
    if (!surface) return TPairFailure::NoSurface;
    if (Folder.IndexOf(PNGEntry) < 0) return TPairFailure::NoPNG;
    std::optional<TPngPicture> png = Guarded(
        [&]() -> std::optional<TPngPicture> {
            TPngPicture picture;
            if (!DecodePng(EntryBytes(Folder, PNGEntry), picture))
                throw EZelError("PNG refused by the decoder");
            return picture;
        },
        [&] { return what + PairFailureText(TPairFailure::PNGNotLoaded); }, std::nullopt);
    if (!png) return TPairFailure::PNGNotLoaded;
    // Equal dimensions are what make the PNG's three-byte samples line up with the surface's
    // pixels, as its plane is taken over whole.
    if (png->Width != surface->Width || png->Height != surface->Height) return TPairFailure::Sizes;
    // In the PNG format, colour type 0 is greyscale and 4 is greyscale with alpha. For type 4 the
    // grey samples are still the ones used; the PNG's own alpha channel is ignored.
    if (png->ColorType != 0 && png->ColorType != 4) return TPairFailure::NotGrey;
    if (png->BitDepth != 8) return TPairFailure::NotEightBit;
    // Grey becomes red = green = blue in the decoded samples, so every byte is the grey sample.
    surface->Alpha = std::move(png->Rgb);
    return TPairFailure::None;
}

}  // namespace

// Expects Path to be resolved and existing, and Name to have been checked by the caller. The kind
// comes from the extension of FileName, in any letter case; extensions other than .png and .jpg,
// ".jpeg" included, return false without a log line.
bool CreateSurfaceFromResolvedFile(TZelSurfaceEngine& Engine, const std::string& Name,
                                   const std::string& FileName, const std::string& Path) {
    const std::string ext = AsciiLowerCase(FileExtension(FileName));
    if (ext == ".png") return AddLooseFile(Engine, TPictureKind::PNG, Name, FileName, Path);
    if (ext == ".jpg") return AddLooseFile(Engine, TPictureKind::JPG, Name, FileName, Path);
    return false;
}

// A name already in use returns false silently, before the disk is touched.
bool TZelSurfaceEngine::CreateSurfaceFromFile(const std::string& Name, const std::string& FileName) {
    if (GetSurfaceIndex(Name) >= 0) return false;
    const std::string path = ResolveGamePath(FileName);
    if (!FileExists(path)) {
        LogWarning("TZelSurfaceEngine.CreateSurfaceFromFile(" + Name + "," + FileName +
                   ") - File does not exists!");
        return false;
    }
    return CreateSurfaceFromResolvedFile(*this, Name, FileName, path);
}

bool TZelSurfaceEngine::CreateSurfaceFromFileFolder(const std::string& Name, const std::string& FileName,
                                                    TFileFolder& Folder, const std::string& EffectName) {
    if (GetSurfaceIndex(Name) >= 0) return false;
    const std::string ext = AsciiLowerCase(FileExtension(FileName));
    if (ext == ".jpg") return CreateSurfaceByJPGFromFileFolder(Name, FileName, Folder);
    if (ext != ".png") return false;
    // An entry with the exact name wins. Otherwise "hero.png" may be stored as the pair
    // "hero._JPG" and "hero._PNG", and both must be present; one alone ends in the warning below.
    if (Folder.IndexOf(FileName) >= 0) return CreateSurfaceByPNGFromFileFolder(Name, FileName, Folder);
    if (Folder.IndexOf(ChangeFileExtension(FileName, "._JPG")) >= 0 &&
        Folder.IndexOf(ChangeFileExtension(FileName, "._PNG")) >= 0)
        return CreateSurfaceByConvolveFromFileFolder(Name, FileName, Folder);
    LogWarning("TZelSurfaceEngine.CreateSurfaceFromFileFolder(" + Name + "," + FileName +
               ",..) - File does not exists in folder! " +
               (EffectName.empty() ? "" : "EffName=" + EffectName));
    return false;
}

bool TZelSurfaceEngine::CreateSurfaceByPNGFromFileFolder(const std::string& Name,
                                                         const std::string& EntryName, TFileFolder& Folder) {
    return LoadEntry(*this, TPictureKind::PNG, Name, EntryName, Folder,
                     "TZelSurfaceEngine.CreateSurfaceByPNGFromFileFolder(" + Name + "," + EntryName + ",..)");
}

bool TZelSurfaceEngine::CreateSurfaceByJPGFromFileFolder(const std::string& Name,
                                                         const std::string& EntryName, TFileFolder& Folder) {
    return LoadEntry(*this, TPictureKind::JPG, Name, EntryName, Folder,
                     "TZelSurfaceEngine.CreateSurfaceByJPGFromFileFolder(" + Name + "," + EntryName + ",..)");
}

bool TZelSurfaceEngine::CreateSurfaceByJPGPNGFromFileFolder(const std::string& Name,
                                                            const std::string& JPGEntry, TFileFolder& Folder,
                                                            const std::string& PNGEntry) {
    // The colour surface is registered in the engine at this step. If the alpha step then fails,
    // the method returns false but that surface remains, with its opaque alpha.
    if (!CreateSurfaceByJPGFromFileFolder(Name, JPGEntry, Folder)) return false;
    // This prefix already ends in a separator because bare failure texts are appended to it,
    // whereas AddDecoded adds its own.
    const std::string what = "TZelSurfaceEngine.CreateSurfaceByJPGPNGFromFileFolder(" + Name + "," +
                             JPGEntry + "," + PNGEntry + ",..) - ";
    // The surface is looked up by name because the JPEG loader reports only success or failure.
    const TPairFailure failure = ApplyGreyAlpha(FindSurface(Name), Folder, PNGEntry, what);
    if (failure == TPairFailure::None) {
        LogHint(what + PairFailureText(failure));
        return true;
    }
    // A PNG that did not decode has been logged by the guard already.
    if (failure != TPairFailure::PNGNotLoaded) LogError(what + PairFailureText(failure));
    return false;
}

// FileName need not be an entry itself; it supplies the base name from which both entry names are
// built.
bool TZelSurfaceEngine::CreateSurfaceByConvolveFromFileFolder(const std::string& Name,
                                                              const std::string& FileName,
                                                              TFileFolder& Folder) {
    const bool made = CreateSurfaceByJPGPNGFromFileFolder(Name, ChangeFileExtension(FileName, "._JPG"),
                                                          Folder, ChangeFileExtension(FileName, "._PNG"));
    LogHint("TZelSurfaceEngine.CreateSurfaceByConvolveFromFileFolder(" + Name + "," + FileName +
            ",..) - Done");
    return made;
}

// The method fixes the kind, so the extension of FileName is not consulted, and no test is made
// here for Name being taken.
bool TZelSurfaceEngine::CreateSurfaceByPNGFromFile(const std::string& Name, const std::string& FileName) {
    return LoadLooseFile(*this, TPictureKind::PNG, Name, FileName);
}

bool TZelSurfaceEngine::CreateSurfaceByJPGFromFile(const std::string& Name, const std::string& FileName) {
    return LoadLooseFile(*this, TPictureKind::JPG, Name, FileName);
}

void TZelSurfaceEngine::SaveSurfaceAsPNGToStream(const std::string& Name, TMemoryStream& Stream) {
    const TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.SaveSurfaceAsPNGToStream(" + Name + ",..) - Surface does not exists!");
        return;
    }
    // The first alpha byte of each pixel becomes its alpha sample.
    std::vector<std::uint8_t> alpha;
    // A surface without an alpha plane passes a null pointer to the encoder instead of an empty
    // array.
    if (s->Alpha) {
        alpha.resize(s->Alpha->size() / 3);
        for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = (*s->Alpha)[i * 3];
    }
    std::vector<std::uint8_t> png;
    // The stream is written only after encoding succeeds, so a refused picture adds nothing to it.
    if (EncodePng(SurfaceToBitmap(*s), s->Alpha ? alpha.data() : nullptr, png))
        Stream.Write(png.data(), png.size());
}

// The surface's alpha is not passed on, so saving this way and loading again yields an opaque
// surface.
void TZelSurfaceEngine::SaveSurfaceAsJPGToStream(const std::string& Name, TMemoryStream& Stream) {
    const TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.SaveSurfaceAsJPGToStream(" + Name + ",..) - Surface does not exists!");
        return;
    }
    std::vector<std::uint8_t> jpeg;
    if (EncodeJpeg(SurfaceToBitmap(*s), jpeg)) Stream.Write(jpeg.data(), jpeg.size());
}

}  // namespace zel
