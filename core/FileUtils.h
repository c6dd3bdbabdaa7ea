#pragma once
// Whole-file reading and writing. Failures throw EFileError, which callers catch and log.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Paths here are native paths (see platform/ZelPaths.h for Windows-style game paths).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
std::string ReadWholeFileText(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and its parents; false on failure.
bool ForceDirectories(const std::string& path);
bool DeleteFileIfExists(const std::string& path);

// Plain write: creates or overwrites the file.
void WriteWholeFile(const std::string& path, std::string_view data);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target,
// so that a crash or a full disk never leaves a half-written file. beforeRename is a test hook:
// when it throws, the temporary file is removed and the target is left as it was.
void AtomicWriteFile(const std::string& path, std::string_view data,
                     const std::function<void()>& beforeRename = {});

}  // namespace zel
