#pragma once
// The folders of the game's data, named once: the loose data tree beside the program folder and
// its folders, as the game writes them (Windows paths from the program folder, which
// ResolveGamePath makes native), and the language folder in the program folder.
#include <array>
#include <string_view>

namespace zel {

// The loose data tree, beside the program folder (native, ending in "/").
inline constexpr char kLooseDataFolder[] = "../GameFolder/";
// The folder of the language files in the program folder.
inline constexpr char kLanguageFolder[] = "lng";

// The loose tree's folders, each ending in "\".
inline constexpr char kXmlsFolder[] = "..\\GameFolder\\Data\\XMLS\\";
inline constexpr char kScriptsFolder[] = "..\\GameFolder\\Data\\Scripts\\";
inline constexpr char kMusicFolder[] = "..\\GameFolder\\Data\\Music\\";
inline constexpr char kEffectsFolder[] = "..\\GameFolder\\Data\\Effects\\";
inline constexpr char kSoundsFolder[] = "..\\GameFolder\\Data\\Sounds\\";

// The loose picture folders whose effect pictures are made in loose mode, in this order.
inline constexpr std::array<std::string_view, 5> kEffectPictureFolders{
    "..\\GameFolder\\Data\\Pictures\\Effects\\",   "..\\GameFolder\\Data\\Pictures\\Fishes\\",
    "..\\GameFolder\\Data\\Pictures\\Title\\",     "..\\GameFolder\\Data\\Pictures\\Dialogs\\",
    "..\\GameFolder\\Data\\Pictures\\Interface\\",
};

}  // namespace zel
