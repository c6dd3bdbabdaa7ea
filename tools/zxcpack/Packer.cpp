/*
 * Builds a resource archive from a folder in three steps that share one list of PackEntry.
 * CollectFiles walks the tree, sorts by name, enforces the limits of the layout and loads the
 * bytes. ArchiveBytes turns that list into header, directory and data. VerifyArchive reopens the
 * written file and compares it with the same list, so the list must stay unchanged between the two
 * calls. Failures surface as PackError.
 */
#include "tools/zxcpack/Packer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

#include "core/FileFolder.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel::zxcpack {

namespace fs = std::filesystem;

namespace {

// Low byte first whatever the host's byte order: 0x1234 becomes the bytes 34 12.
void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void PutI32(std::string& out, std::int32_t v) {
    // The shifts work on the unsigned value, so the sign bit is handled like the other bits. 258
    // gives the bytes 02 01 00 00.
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

bool SamePath(const fs::path& a, const std::string& b) {
    std::error_code ec;
    // With the error code form a path that does not exist compares as different instead of
    // throwing, which is what a first build needs, when there is no archive yet.
    return !b.empty() && fs::equivalent(a, b, ec);
}

// The regular files under folder, subfolders included; a linked folder is not entered, so that a
// link loop cannot make the walk endless. A FIFO, a device or a socket is skipped with a warning.
void CollectFolder(const std::string& folder, const std::string& skipPath, std::vector<PackEntry>& entries) {
    std::vector<TFolderEntry> listed;
    try {
        listed = ListFolder(folder);
    } catch (const EFileError& error) {
        throw PackError(error.what());
    }
    for (const TFolderEntry& e : listed) {
        const std::string path = JoinPath(folder, e.Name);
        std::error_code ec;
        if (e.Kind == TEntryKind::Folder) {
            if (!fs::is_symlink(path, ec)) CollectFolder(path, skipPath, entries);
            continue;
        }
        if (e.Kind == TEntryKind::Other) {
            std::fprintf(stderr, "zxcpack: skipped %s: not a regular file\n", path.c_str());
            continue;
        }
        if (SamePath(path, skipPath)) continue;
        PackEntry entry;
        entry.Name = e.Name;
        entry.SourcePath = path;
        if (entry.Name.size() > MaxEntryNameLength)
            throw PackError("name longer than " + std::to_string(MaxEntryNameLength) +
                            " characters: " + entry.SourcePath);
        entries.push_back(std::move(entry));
    }
}

}  // namespace

std::vector<PackEntry> CollectFiles(const std::string& folder, const std::string& skipPath) {
    if (!DirectoryExists(folder)) throw PackError("not a folder: " + folder);
    std::vector<PackEntry> entries;
    CollectFolder(folder, skipPath, entries);

    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.Name < b.Name; });
    // The map points into entries, so the vector must not grow or be reordered while the map is in
    // use. It catches "A.bmp" beside "a.bmp", and also the same name found in two subfolders.
    std::map<std::string, const PackEntry*> byLowerName;
    for (const PackEntry& e : entries) {
        const auto [at, added] = byLowerName.emplace(AsciiLowerCase(e.Name), &e);
        if (!added)
            throw PackError("names differ only in letter case: " + at->second->SourcePath + " and " +
                            e.SourcePath);
    }
    // The count is stored in 16 bits, so 65535 entries is the most. This is checked before the
    // files are read.
    if (entries.size() > std::numeric_limits<std::uint16_t>::max())
        throw PackError("too many files: " + std::to_string(entries.size()));

    std::int64_t total = 0;
    for (PackEntry& e : entries) {
        try {
            e.Bytes = ReadWholeFile(e.SourcePath, kMaxPackedFileBytes);
        } catch (const EFileError& error) {
            throw PackError(error.what());
        }
        // The sum is kept in 64 bits so that it can pass the 32-bit limit and be noticed.
        // ArchiveBytes relies on this check for its casts and its running offset.
        total += static_cast<std::int64_t>(e.Bytes.size());
        if (total > std::numeric_limits<std::int32_t>::max())
            throw PackError("files too large for one archive");
    }
    return entries;
}

std::string ArchiveBytes(const std::vector<PackEntry>& entries) {
    const auto count = static_cast<std::uint16_t>(entries.size());
    std::string out;
    PutU16(out, FolderLabelConst);
    PutU16(out, FolderVersionConst);
    PutU16(out, count);
    // The complement lets a reader detect a damaged count: 3 is stored as 0x0003 followed by
    // 0xFFFC.
    PutU16(out, static_cast<std::uint16_t>(count ^ 0xFFFFu));
    // Offsets count from the start of the data, not of the file. Entries of 10 and 5 bytes get
    // offsets 0 and 10.
    std::int32_t offset = 0;
    for (const PackEntry& e : entries) {
        std::string name = e.Name;
        // The length goes out before the padding, since after the resize name.size() would be
        // MaxEntryNameLength for every entry.
        out += static_cast<char>(name.size());
        name.resize(MaxEntryNameLength, '\0');
        out += name;
        const auto size = static_cast<std::int32_t>(e.Bytes.size());
        PutI32(out, offset);
        PutI32(out, size);
        PutI32(out, 0);
        offset += size;
    }
    for (const PackEntry& e : entries) out.append(e.Bytes.begin(), e.Bytes.end());
    return out;
}

void VerifyArchive(const std::string& path, const std::vector<PackEntry>& entries) {
    TFileFolder archive(path);
    const THeader& h = archive.Header;
    // The count has to match before the loop, which indexes Dir by the positions in entries.
    if (archive.FileName.empty() || h.FolderLabel != FolderLabelConst || h.Version != FolderVersionConst ||
        h.FileCount != entries.size() || (h.FileCount ^ 0xFFFFu) != h.NotFileCount)
        throw PackError("check failed: the archive header does not read back");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& e = entries[i];
        // IndexOf must also lead back to the same position, which shows that the lookup by name
        // does not land on another entry.
        if (archive.Dir[i].Name != e.Name || archive.IndexOf(e.Name) != static_cast<int>(i))
            throw PackError("check failed: entry " + std::to_string(i) + " is not " + e.Name);
        const TMemoryStream* stream = archive.GetFile(e.Name);
        if (!stream || stream->Bytes() != e.Bytes)
            throw PackError("check failed: the bytes of " + e.Name + " differ");
    }
}

}  // namespace zel::zxcpack
