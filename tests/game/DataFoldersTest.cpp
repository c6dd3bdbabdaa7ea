#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/ZelDataFolders.h"
#include "platform/ZelFiles.h"

namespace zel {
namespace {

// Every folder of the data tree, made native, is a folder of the loose tree's "Data/".
TEST(DataFolders, EveryDataFolderLiesInTheLooseTreesDataFolder) {
    std::vector<std::string> folders{kScriptsFolder, kMusicFolder, kEffectsFolder, kSoundsFolder};
    for (const std::string_view f : kEffectPictureFolders) folders.emplace_back(f);
    const std::string data = std::string(kLooseDataFolder) + "Data/";
    for (const std::string& folder : folders) {
        const std::string native = WinPathToNative(folder);
        EXPECT_EQ(native.rfind(data, 0), 0u) << folder;
        EXPECT_GT(native.size(), data.size()) << folder;
        EXPECT_EQ(native.back(), '/') << folder;
    }
}

}  // namespace
}  // namespace zel
