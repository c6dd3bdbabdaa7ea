#pragma once
// The game's own pictures: backgrounds, windows, buttons, check and radio boxes, slider and
// loading-bar pieces, cursors and the small marks of the title, each drawn by its routine.
#include <string>
#include <vector>

#include "content/PictureCanvas.h"

namespace zel::contentgen {

struct TGamePicture {
    // Relative to the content root: "Data/..." for the data tree, "lng/..." for the language
    // folder, a plain name for a file beside the program. ".jpg" names are written without alpha.
    std::string Path;
    content::TCanvas Canvas;
};

// Every picture of the game, drawn with the lettering faces of FaceDir (the DejaVu folder).
std::vector<TGamePicture> DrawGamePictures(const std::string& FaceDir);

}  // namespace zel::contentgen
