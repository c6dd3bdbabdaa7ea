#pragma once
// Conversions between decoded pictures and surface records, and the file-name rules by which the
// picture loaders choose their codec.
#include <string>
#include <string_view>

#include "render/ZelPngCodec.h"
#include "render/ZelRgbPicture.h"
#include "render/ZelSurface.h"

namespace zel {

class TZelSurfaceEngine;

// A record of the picture's size and colour with an alpha plane: the picture's own alpha samples
// for colour types 4 and 6, 255 everywhere for the others.
TZelSurface PNGToSurface(TPngPicture&& picture);
// A record of the picture's size and colour with an alpha plane of 255 everywhere.
TZelSurface BitmapToSurface(TRgbPicture&& picture);
// The colour plane as a picture for the encoders.
TRgbPicture SurfaceToBitmap(const TZelSurface& surface);

// The extension of the last part of a path, with its dot ("a.b.PNG" gives ".PNG"); empty when that
// part has no dot. "\", "/" and ":" end a path part.
std::string_view FileExtension(std::string_view fileName);
// The name with its extension replaced by the given one (appended when it has none).
std::string ChangeFileExtension(std::string_view fileName, std::string_view extension);

// Loads the loose picture FileName, found at Path, which exists, by its extension (".png" or ".jpg",
// without regard to case) as CreateSurfaceByPNGFromFile or CreateSurfaceByJPGFromFile do, their log
// lines included; False for any other extension.
bool CreateSurfaceFromResolvedFile(TZelSurfaceEngine& Engine, const std::string& Name,
                                   const std::string& FileName, const std::string& Path);

}  // namespace zel
