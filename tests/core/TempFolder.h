#pragma once
// A fresh temporary folder for the files of one test, removed with everything in it afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"

namespace zel::testing {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("quenlow_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Writes the file name with exactly these bytes and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        WriteWholeFile(Path(name), bytes);
        return Path(name);
    }
    // The names of the folder's entries, in folder order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TFolderEntry& entry : ListFolder(dir_.string())) names.push_back(entry.Name);
        return names;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace zel::testing
