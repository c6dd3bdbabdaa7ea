// Opens arbitrary bytes as a resource archive, reads every entry (each distinct name once), lists entries by
// masks (the first entry's name is also used as a mask) and passes each entry through the data-file cipher
// twice. Nothing may crash, leak or allocate more than the file holds, and the cipher must give back the
// bytes it started with.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/AsciiCase.h"
#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/FileUtils.h"
#include "core/MemoryStream.h"
#include "core/ZelSettings.h"

namespace {

const std::string& ArchivePath() {
    static const std::string path = "/tmp/quenlow_archive_fuzz_" + std::to_string(::getpid()) + ".zxc";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool removeAtExit = std::atexit([] { zel::DeleteFileIfExists(ArchivePath()); }) == 0;
    (void)removeAtExit;
    const std::string& path = ArchivePath();
    zel::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    zel::TFileFolder archive(path);

    // Each distinct name once: a damaged count gives thousands of entries with the same empty name.
    std::unordered_set<std::string, zel::CaseInsensitiveHash, zel::CaseInsensitiveEqual> read;
    for (const zel::TDirItem& item : archive.Dir) {
        if (!read.insert(item.Name).second) continue;
        zel::MemoryStream* stream = nullptr;
        try {
            stream = archive.GetFile(item.Name);
        } catch (const std::exception&) {
            continue;
        }
        if (!stream) std::abort();
        if (stream->Position() != 0 || static_cast<std::int64_t>(size) < stream->Size()) std::abort();
        const std::vector<std::uint8_t> original = stream->Bytes();
        zel::IsPlainText(*stream);
        zel::MemoryStream enciphered;
        zel::MemoryStream back;
        zel::CryptStream(*stream, enciphered, zel::settings::DataFileCipherKey);
        zel::CryptStream(enciphered, back, zel::settings::DataFileCipherKey);
        if (back.Bytes() != original || stream->Size() != 0) std::abort();
    }

    // Listing is linear in the entries; a damaged count of tens of thousands would only slow the run.
    if (archive.Dir.size() > 4096) return 0;
    zel::GetFileListByMaskFromFolder(&archive, "");
    zel::GetFileListByMaskFromFolder(&archive, "ef*.xml;*.png;[a-f]?*.*;[!x]*");
    if (!archive.Dir.empty()) zel::GetFileListByMaskFromFolder(&archive, archive.Dir.front().Name);
    return 0;
}
