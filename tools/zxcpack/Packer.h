#pragma once
// Writing the resource archive: the files of a folder laid out exactly as TFileFolder reads them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::zxcpack {

// A refusal or failure, with the message for the user.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackEntry {
    std::string Name;        // plain file name, the entry name
    std::string SourcePath;  // where it was read from
    std::vector<std::uint8_t> Bytes;
};

// Every file under folder (subfolders included), by its plain file name, in name order. Refuses a
// name over 35 characters, two names that differ only in letter case, more entries or bytes than
// the layout can address. The file at skipPath (the archive being written) is left out.
std::vector<PackEntry> CollectFiles(const std::string& folder, const std::string& skipPath);

// The archive: header, directory with zero padding, then the entries' bytes in directory order.
std::string ArchiveBytes(const std::vector<PackEntry>& entries);

// Opens the archive with the engine's reader and checks header, directory and every entry's bytes
// against what was packed.
void VerifyArchive(const std::string& path, const std::vector<PackEntry>& entries);

}  // namespace zel::zxcpack
