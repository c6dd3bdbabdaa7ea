#pragma once
// The loose data tree indexed once: every file name, with ASCII letter case ignored, leads to the
// paths of that name in the order a search of the tree meets them, so that a lookup costs the same
// however large the tree is. TFolderWalk and EntriesOf are the walk that the searches, the listing
// and the index share.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ZelFiles.h"

namespace zel {

// Folders walked by one search or listing: a folder met again (through a link back up the tree)
// is not walked twice, so that no walk goes on without end.
class TFolderWalk {
public:
    bool Enter(const std::string& Folder);

private:
    std::set<std::string> visited_;
};

// The entries of a folder; a folder that cannot be read has none, as a file search finds nothing
// there.
std::vector<TFolderEntry> EntriesOf(const std::string& Folder);

class TLooseIndex {
public:
    // Indexes the tree under Root (native, ending in "/") in the order of a search by name: a
    // folder's own files, then each subfolder, depth first, in listing order. Key is what callers
    // will name the tree by (the folder as they write it); Root is where it is on disk.
    void Build(const std::string& Key, const std::string& Root);
    // Indexes a list of paths in its own order: the first path of each name is its answer, whatever
    // the letter case.
    void BuildFromList(const std::vector<std::string>& Paths);
    void Clear();

    // The folder as callers name it; empty until built.
    const std::string& Key() const { return key_; }
    std::size_t Files() const { return files_; }
    // The first path of that file name (a bare name, without a folder): in the first folder that
    // holds one, the file of exactly that name before one that differs in letter case. Null when
    // there is none.
    const std::string* Find(std::string_view FileName) const;

private:
    void Add(const std::string& Path, std::size_t NameAt);
    void WalkFolder(TFolderWalk& Walk, const std::string& Folder);

    std::string key_;
    std::size_t files_ = 0;
    bool exactInFolder_ = false;
    // Lower-case name: the paths in search order and where each one's name starts.
    struct TPath {
        std::string Path;
        std::size_t NameAt;
    };
    std::unordered_map<std::string, std::vector<TPath>> names_;
};

}  // namespace zel
