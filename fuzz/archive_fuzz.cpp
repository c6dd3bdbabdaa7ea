// Opens arbitrary bytes as a resource archive, reads every entry (each distinct name once), lists
// entries by masks (the first entry's name is also used as a mask) and passes each entry through
// the data-file cipher twice. Nothing may crash, leak or allocate more than the file holds, and the
// cipher must give back the bytes it started with.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelSettings.h"
#include "platform/AsciiCase.h"

namespace {

// An in-memory file reached by a path, so that no file is left behind when the fuzzer stops.
const std::string& ArchivePath(int& fd) {
    static int file = ::memfd_create("archive_fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    fd = file;
    return path;
}

void WriteArchive(int fd, std::vector<std::uint8_t> bytes) {
    // A count far beyond what the file holds takes the same path as one just beyond it; keeping the
    // excess small keeps each run short.
    if (bytes.size() >= 6) {
        const std::size_t held =
            bytes.size() < zel::HeaderSize ? 0 : (bytes.size() - zel::HeaderSize) / zel::DirItemSize;
        const std::size_t count = bytes[4] | (bytes[5] << 8);
        if (count > held + 64) {
            bytes[4] = static_cast<std::uint8_t>((held + 64) & 0xFF);
            bytes[5] = static_cast<std::uint8_t>((held + 64) >> 8);
        }
    }
    if (::ftruncate(fd, 0) != 0 ||
        (!bytes.empty() && ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = -1;
    const std::string& path = ArchivePath(fd);
    if (fd < 0) std::abort();
    WriteArchive(fd, std::vector<std::uint8_t>(data, data + size));
    zel::TFileFolder archive(path);

    std::unordered_set<std::string, zel::CaseInsensitiveHash, zel::CaseInsensitiveEqual> read;
    for (const zel::TDirItem& item : archive.Dir) {
        if (!read.insert(item.Name).second) continue;
        zel::TMemoryStream* stream = nullptr;
        try {
            stream = archive.GetFile(item.Name);
        } catch (const std::exception&) {
            continue;
        }
        if (!stream) std::abort();
        if (stream->Position() != 0 || static_cast<std::int64_t>(size) < stream->Size()) std::abort();
        const std::vector<std::uint8_t> original = stream->Bytes();
        zel::IsPlainText(*stream);
        zel::TMemoryStream enciphered;
        zel::TMemoryStream back;
        zel::CryptStream(*stream, enciphered, zel::settings::DataFileCipherKey);
        zel::CryptStream(enciphered, back, zel::settings::DataFileCipherKey);
        if (back.Bytes() != original || stream->Size() != 0) std::abort();
    }

    zel::GetFileListByMaskFromFolder(&archive, "");
    zel::GetFileListByMaskFromFolder(&archive, "ef*.xml;*.png;[a-f]?*.*;[!x]*");
    if (!archive.Dir.empty()) zel::GetFileListByMaskFromFolder(&archive, archive.Dir.front().Name);
    return 0;
}
