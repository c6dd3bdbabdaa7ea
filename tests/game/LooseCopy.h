#pragma once
// Test support: a copy of a loose installation made of links, with one data folder copied whole so
// that a test can change or remove its files.
#include <filesystem>
#include <string>

namespace zel::testing {

// Makes Copy from the loose installation Loose: its program folder's files and the data folders
// as links, the data folder Folder (under "GameFolder/Data") copied. The program folder is a
// folder of its own, so that its ".." is the copy.
inline void CopyLooseInstallation(const std::filesystem::path& Loose, const std::filesystem::path& Copy,
                                  const std::string& Folder) {
    namespace fs = std::filesystem;
    fs::create_directories(Copy / "GameFolder" / "Data");
    fs::create_directories(Copy / "bin");
    for (const auto& entry : fs::directory_iterator(Loose / "bin"))
        fs::create_symlink(entry.path(), Copy / "bin" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(Loose / "GameFolder" / "Data")) {
        const fs::path target = Copy / "GameFolder" / "Data" / entry.path().filename();
        if (entry.path().filename() == Folder)
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), target);
    }
}

}  // namespace zel::testing
