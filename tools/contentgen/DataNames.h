#pragma once
// The picture names that the hand-written data files list, read for the generator so that a name
// is written once, in its data file: the customer types of "Pers.xml" and the stations and
// decorations of the episode files ("Scene<N>.xml").
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zel::contentgen {

// One customer type: the base of its frame names, the frame counts of its walk, and the further
// pictures the file names for it (standing pictures, face, emotions, poses, actions), each once.
struct TPersonTypeNames {
    std::string ID;
    std::string Base;  // the ID; "Charlady" for the cleaner's two upgrades
    std::int32_t FramesUp = 7;
    std::int32_t FramesRight = 8;
    std::int32_t FramesDown = 8;
    std::vector<std::string> Pictures;
    std::vector<std::string> Faces;        // the face close-ups
    std::vector<std::string> Emotions;     // "Emotions"
    std::vector<std::string> BigEmotions;  // "EmotionsBig" and "EmotionsBig_O"
};

// The types in file order; none when the file is missing or has no root element. Each type
// element carries "ID", "BPic" and, anywhere below it, the tags "Anime", "Pictures", "Emotions",
// "EmotionsBig", "EmotionsBig_O" and "Actions".
std::vector<TPersonTypeNames> ReadPersonTypes(const std::string& Path);

// The walk frames of a type: Base + "_R" / "_D" / "_U" + k + ".png"; the left frames are mirrored
// by the game from the right ones and have no files.
std::vector<std::string> WalkFrameNames(const TPersonTypeNames& Type);

// The pictures of the costume catalogue "Kostums.xml" by the kind of their item (TKostum's "Type"),
// 0 for the silhouettes and hands of the root, and of the cups "Cups.xml".
struct TCatalogueNames {
    std::vector<std::pair<std::int32_t, std::string>> Items;
    std::vector<std::string> Cups;
};
TCatalogueNames ReadCatalogueNames(const std::string& KostumsPath, const std::string& CupsPath);

// What a picture of an episode file shows, which fixes its painter and its size.
enum class TScenePart : std::uint8_t {
    Backdrop,      // the shop's background and the vitrine page
    DoorLeft,      // the left door wings, open and closed
    DoorRight,     // the right door wings
    DoorFrame,     // a frame of the door's opening
    Station,       // a zone's picture and its overlays
    Dirt,          // a zone's dirt
    Decoration,    // the "Pictures" list's files
    VitrineItem,   // a decoration sold in the vitrine
    StationFrame,  // the lit outline of a station that a carried customer may go to
};

struct TScenePicture {
    std::string Name;
    TScenePart Part = TScenePart::Station;
    std::string ZoneType;                // a station's "Type" text
    std::int32_t Frame = 0, Frames = 0;  // a door frame's number, from 1, of its episode's count
};

struct TSceneNames {
    std::vector<TScenePicture> Pictures;
};

// The pictures of every episode file in Paths, each name once, in the order first met. Besides
// the names the files list, an episode whose door opens as frames ("Scene<N>.xml" for N 1, 2, 3
// and 6) has its frames "Shop<N>_D<k>.png".
TSceneNames ReadSceneNames(const std::vector<std::string>& Paths);

}  // namespace zel::contentgen
