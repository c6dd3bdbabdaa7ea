#pragma once
// The game's own pictures, drawn by theme: the interface (windows, buttons, boxes, cursors), the
// title (backgrounds, lettering, the title's marks and effects), the shop floor (the stations and
// decorations the episode files name) and the people (every picture of the customer types that
// "Pers.xml" lists).
#include <string>
#include <vector>

#include "tools/contentgen/DataNames.h"
#include "tools/contentgen/PictureCanvas.h"

namespace zel::contentgen {

struct TGamePicture {
    // Relative to the content root: "Data/..." for the data tree, "lng/..." for the language
    // folder, a plain name for a file beside the program. ".jpg" names are written without alpha.
    std::string Path;
    content::TCanvas Canvas;
};

void AddInterfacePictures(std::vector<TGamePicture>& List);
void AddTitlePictures(std::vector<TGamePicture>& List, const std::string& FaceDir);
void AddFloorPictures(std::vector<TGamePicture>& List, const TSceneNames& Scenes);
void AddPeoplePictures(std::vector<TGamePicture>& List, const std::vector<TPersonTypeNames>& Types);
void AddCataloguePictures(std::vector<TGamePicture>& List, const TCatalogueNames& Names);
void AddWorkerPictures(std::vector<TGamePicture>& List, const std::string& FaceDir);
// The panel, money digits, marks and pictograms that a working day loads at its start.
void AddDayPictures(std::vector<TGamePicture>& List, const std::string& FaceDir);
void AddFloorMarkPictures(std::vector<TGamePicture>& List);
void AddRevenuePictures(std::vector<TGamePicture>& List, const std::string& FaceDir);
// The pictures the mini-game files of DataDir's levels folder name.
void AddMiniGamePictures(std::vector<TGamePicture>& List, const std::string& DataDir);

// Every picture of the game, drawn with the lettering faces of FaceDir (the DejaVu folder), with
// the people, stations and decorations that the data files under DataDir (content/game/Data)
// name: "XMLS/Pers.xml" and "XMLS_Levels/Scene<N>.xml". A name drawn once is not drawn again.
std::vector<TGamePicture> DrawGamePictures(const std::string& FaceDir, const std::string& DataDir);

}  // namespace zel::contentgen
