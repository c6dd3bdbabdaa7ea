#pragma once
// The read-only resource archive ("game.zxc") and the routines that list file names by wildcard
// masks, on disk and among the archive's entries.
//
// Layout, all integers little-endian: an 8-byte header (label 12345, version 0, file count N, N xor
// 0xFFFF), N directory entries of 48 bytes (name length, 35 name bytes, signed 32-bit offset from
// the start of the data area, signed 32-bit size, 4 unused bytes), then the data area.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MemoryStream.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel {

inline constexpr std::uint16_t FolderLabelConst = 12345;
inline constexpr std::uint16_t FolderVersionConst = 0;
inline constexpr std::size_t HeaderSize = 8;
inline constexpr std::size_t DirItemSize = 48;
inline constexpr std::size_t MaxEntryNameLength = 35;

struct THeader {
    std::uint16_t FolderLabel = 0;
    std::uint16_t Version = 0;
    std::uint16_t FileCount = 0;
    std::uint16_t NotFileCount = 0;
};

struct TDirItem {
    std::string Name;  // at most 35 characters
    std::int32_t Offset = 0;
    std::int32_t Size = 0;
};
using TDir = std::vector<TDirItem>;

// The archive-owned stream of one entry, refilled in place by every read of the entry.
struct TMemFile {
    TMemoryStream Stream;
};
using TMemFiles = std::vector<TMemFile>;

class TFileFolder {
public:
    // Opens the archive and reads header and directory. Damage is logged, never raised: the archive
    // is then used as read. A missing file leaves FileName empty and no entries. The file stays open
    // for the reads of entries, and the names are indexed, so that reading every entry costs time
    // in proportion to their number.
    explicit TFileFolder(const std::string& path);
    TFileFolder(const TFileFolder&) = delete;
    TFileFolder& operator=(const TFileFolder&) = delete;

    // The first entry whose name equals name without regard to ASCII case; -1 when none.
    int IndexOf(std::string_view name) const;
    // Reads the entry's bytes into its stream (positioned at 0). Raises EZelError "Cannot load file
    // (wrong file name)" or "Cannot load file (wrong file size)"; the stream is then empty.
    void LoadFileToMemory(std::string_view name);
    // The entry's stream, freshly read and positioned at 0; nullptr when there is no such entry.
    // Raises like LoadFileToMemory. The stream stays owned by the archive.
    TMemoryStream* GetFile(std::string_view name);

    std::string FileName;
    std::int64_t DataStart = 0;
    THeader Header;
    TDir Dir;            // entries in file order; fixed after opening
    TMemFiles MemFiles;  // one stream per entry, same order

private:
    void Open(const std::string& path);
    // Reads entry index (named name in the failure lines) into its stream, as LoadFileToMemory.
    void LoadEntry(std::size_t index, std::string_view name);
    [[noreturn]] void FailWrongSize(std::string_view name, TMemoryStream& stream) const;

    std::string nativePath_;
    TFileHandle file_;
    // The name index: an open-addressed table (a power of two long, at most half full) of entries
    // by the case-ignoring hash of their names; of two entries of one name the first is held. Flat,
    // so that building and searching it costs no allocation per entry.
    struct TIndexSlot {
        std::size_t Hash = 0;
        int Entry = -1;  // -1: free
    };
    void BuildIndex();
    std::vector<TIndexSlot> index_;
};

// True when name matches the wildcard mask without regard to ASCII case: "*" any run of
// characters, "?" one character, "[...]" one character of a set or range ("[a-c]"), "[!...]" one
// character outside it. As on Windows, a mask ending in ".*" also matches a name without that dot
// ("*.*" matches every name). Raises EZelError for a malformed mask (an unclosed or empty set).
bool MatchesMask(std::string_view name, std::string_view mask);

// Names of the files (not folders) in the disk folder Dir (a Windows path; empty for the current
// folder) that match the ";"-separated Masks (empty for "*.*"); each name once, without regard to
// case, in mask order and name order within a mask, each followed by CR LF.
std::string GetFileListByMask(std::string Dir, const std::string& Masks);

// Names of the archive's entries that match the ";"-separated Masks (empty for "*.*"); each name
// once, without regard to case, in mask order and directory order, each followed by CR LF.
std::string GetFileListByMaskFromFolder(const TFileFolder* Archive, const std::string& Masks);

}  // namespace zel
