/*
 * Runs the drawing steps of all themes into one list, then thins it to one picture per file name.
 * Names read from the data files steer the people, catalogue and floor steps. Since the earliest
 * picture of a name wins, the order of the steps is also their priority.
 */
#include "tools/contentgen/GamePictures.h"

#include <set>

#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel::contentgen {

namespace {

// The episode files of the data folder, in name order.
std::vector<std::string> SceneFiles(const std::string& DataDir) {
    std::vector<std::string> paths;
    const std::string folder = DataDir + "/XMLS_Levels/";
    // A missing folder gives an empty list, so no scene names are read from it.
    if (!DirectoryExists(folder)) return paths;
    for (const TFolderEntry& entry : ListFolder(folder)) {
        // Only the test ignores case: "Scene3.XML" passes as "scene3.xml", but its path keeps the
        // spelling on disk.
        const std::string lower = AsciiLowerCase(entry.Name);
        if (entry.Kind == TEntryKind::File && lower.starts_with("scene") && lower.ends_with(".xml"))
            paths.push_back(folder + entry.Name);
    }
    return paths;
}

}  // namespace

std::vector<TGamePicture> DrawGamePictures(const std::string& FaceDir, const std::string& DataDir) {
    std::vector<TGamePicture> drawn;
    AddTitlePictures(drawn, FaceDir);
    AddInterfacePictures(drawn);
    AddDayPictures(drawn, FaceDir);
    AddRevenuePictures(drawn, FaceDir);
    // An empty DataDir means no data files are read here and the step gets an empty list.
    AddPeoplePictures(drawn, DataDir.empty() ? std::vector<TPersonTypeNames>{}
                                             : ReadPersonTypes(DataDir + "/XMLS/Pers.xml"));
    AddCataloguePictures(drawn, DataDir.empty() ? TCatalogueNames{}
                                                : ReadCatalogueNames(DataDir + "/XMLS/Kostums.xml",
                                                                     DataDir + "/XMLS/Cups.xml"));
    AddFloorPictures(drawn, DataDir.empty() ? TSceneNames{} : ReadSceneNames(SceneFiles(DataDir)));
    AddWorkerPictures(drawn, FaceDir);
    AddFloorMarkPictures(drawn);
    AddMiniGamePictures(drawn, DataDir);
    // The game finds pictures by file name: the first drawing of a name is the one it gets.
    std::vector<TGamePicture> list;
    std::set<std::string> names;
    for (TGamePicture& picture : drawn) {
        // Folders don't count: "Data/A/Box.png" and "lng/box.PNG" both become "box.png", and the
        // second is dropped. A path without a slash is used whole.
        const std::size_t slash = picture.Path.find_last_of('/');
        const std::string name =
            AsciiLowerCase(slash == std::string::npos ? picture.Path : picture.Path.substr(slash + 1));
        if (names.insert(name).second) list.push_back(std::move(picture));
    }
    return list;
}

}  // namespace zel::contentgen
