/*
 * Turns a folder tree or a ready list of paths into a map from lower-case file name to paths, and
 * answers lookups from it. Build walks the tree with TFolderWalk, which refuses folders already
 * seen, while BuildFromList takes the paths as they come. Both clear the old index first, so a
 * pointer given by Find must not be kept across a new build.
 */
#include "game/shell/ZelLooseIndex.h"

#include <filesystem>

#include "platform/AsciiCase.h"

namespace zel {

// The canonical path makes two routes to one folder count as the same. A folder that cannot be
// resolved is refused as well.
bool TFolderWalk::Enter(const std::string& Folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(Folder, error);
    return !error && visited_.insert(real.string()).second;
}

std::vector<TFolderEntry> EntriesOf(const std::string& Folder) {
    try {
        return ListFolder(Folder);
    } catch (const EFileError&) {
        return {};
    }
}

void TLooseIndex::Clear() {
    key_.clear();
    files_ = 0;
    exactInFolder_ = false;
    names_.clear();
}

void TLooseIndex::Add(const std::string& Path, std::size_t NameAt) {
    names_[AsciiLowerCase(std::string_view(Path).substr(NameAt))].push_back({Path, NameAt});
    ++files_;
}

void TLooseIndex::WalkFolder(TFolderWalk& Walk, const std::string& Folder) {
    if (!Walk.Enter(Folder)) return;
    const std::vector<TFolderEntry> entries = EntriesOf(Folder);
    for (const TFolderEntry& entry : entries)
        if (entry.Kind == TEntryKind::File) Add(Folder + entry.Name, Folder.size());
    for (const TFolderEntry& entry : entries)
        if (entry.Kind == TEntryKind::Folder) WalkFolder(Walk, Folder + entry.Name + "/");
}

void TLooseIndex::Build(const std::string& Key, const std::string& Root) {
    Clear();
    TFolderWalk walk;
    WalkFolder(walk, Root);
    key_ = Key;
    exactInFolder_ = true;
}

void TLooseIndex::BuildFromList(const std::vector<std::string>& Paths) {
    Clear();
    for (const std::string& path : Paths) {
        const std::size_t slash = path.find_last_of("/\\");
        Add(path, slash == std::string::npos ? 0 : slash + 1);
    }
}

const std::string* TLooseIndex::Find(std::string_view FileName) const {
    const auto it = names_.find(AsciiLowerCase(FileName));
    if (it == names_.end()) return nullptr;
    const std::vector<TPath>& paths = it->second;
    const TPath& first = paths.front();
    if (!exactInFolder_) return &first.Path;
    const std::string_view folder = std::string_view(first.Path).substr(0, first.NameAt);
    // The same folder may hold the name in other cases: the exact one is found there first.
    for (const TPath& p : paths) {
        // WalkFolder adds all files of a folder before it goes deeper, so the paths of one folder
        // stand together and the first other folder ends the scan.
        if (std::string_view(p.Path).substr(0, p.NameAt) != folder) break;
        if (std::string_view(p.Path).substr(p.NameAt) == FileName) return &p.Path;
    }
    return &first.Path;
}

}  // namespace zel
