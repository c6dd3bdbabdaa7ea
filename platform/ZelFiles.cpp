/*
 * Reads, writes and lists files through POSIX calls, and finds files named in Windows spelling on
 * a file system that tells case apart. An atomic write fills a locked temporary file beside the
 * target, flushes it, renames it over the target and flushes the folder; the lock lets a cleaner
 * tell a running write from an abandoned one. Game paths are first converted to native spelling
 * and then matched part by part against sorted folder listings. Failed reads, writes and listings
 * throw EFileError, while the existence checks answer false and a path that cannot be resolved
 * comes back empty from ResolveCaseInsensitive.
 */
#include "platform/ZelFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/AsciiCase.h"

namespace zel {

namespace {

// Takes the reason from errno, so it has to be called right after the failing call, before another
// one changes it.
std::string ErrorText(const std::string& What, const std::string& Path) {
    return What + " \"" + Path + "\": " + std::strerror(errno);
}

// A file descriptor, closed with its owner.
class TDescriptor {
public:
    explicit TDescriptor(int Fd = -1) : fd_(Fd) {}
    ~TDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
    // nothing.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

struct TDirCloser {
    void operator()(DIR* Dir) const noexcept { ::closedir(Dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

// A write may take only part of the data: if 4096 of 10000 bytes are taken, the loop goes on with
// the other 5904. An interrupted call wrote nothing and is repeated. Empty data makes no call at
// all.
void WriteAll(int Fd, std::string_view Data, const std::string& Path) {
    const char* p = Data.data();
    std::size_t left = Data.size();
    while (left > 0) {
        const ssize_t n = ::write(Fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileError(ErrorText("Cannot write file", Path));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Opens a regular file for reading. The kind is checked before opening, so that a FIFO or a device
// is never opened, and again on the open file, in case the name was swapped in between; the open
// itself does not wait (O_NONBLOCK) should a FIFO have been swapped in.
int OpenRegularFile(const std::string& Path, struct stat& St) {
    if (::stat(Path.c_str(), &St) != 0) throw EFileError(ErrorText("Cannot open file", Path));
    if (!S_ISREG(St.st_mode)) throw EFileError("Cannot open file \"" + Path + "\": not a regular file");
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    TDescriptor fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) throw EFileError(ErrorText("Cannot open file", Path));
    // This fills St again from the file really opened, so the size the caller takes from it
    // belongs to this descriptor and not to whatever the name meant before.
    if (::fstat(fd.Get(), &St) != 0 || !S_ISREG(St.st_mode))
        throw EFileError("Cannot open file \"" + Path + "\": not a regular file");
    return fd.Release();
}

// Names that differ only in case are ordered by their bytes, \"A.txt\" before \"a.txt\". Without
// this tie-break their order, and with it the entry FindEntry picks, would not be fixed.
bool FolderOrderLess(const TFolderEntry& A, const TFolderEntry& B) {
    const int folded = CompareText(A.Name, B.Name);
    return folded != 0 ? folded < 0 : A.Name < B.Name;
}

TEntryKind KindOf(const struct stat& St) {
    if (S_ISREG(St.st_mode)) return TEntryKind::File;
    if (S_ISDIR(St.st_mode)) return TEntryKind::Folder;
    return TEntryKind::Other;
}

// The kind of a folder entry; links are followed, a dangling one is Other.
TEntryKind KindOf(DIR* Dir, const dirent& E) {
    switch (E.d_type) {
        case DT_REG:
            return TEntryKind::File;
        case DT_DIR:
            return TEntryKind::Folder;
        case DT_LNK:
        // Some file systems do not report the kind in the listing, so it is asked for here. The
        // name is looked up relative to the open folder, and the flags of 0 make the call follow
        // links.
        case DT_UNKNOWN: {
            struct stat st {};
            if (::fstatat(::dirfd(Dir), E.d_name, &st, 0) != 0) return TEntryKind::Other;
            return KindOf(st);
        }
        default:
            return TEntryKind::Other;
    }
}

// Splits at the last slash and keeps the root as a folder: \"a/b.txt\" gives \"a\" and \"b.txt\",
// \"/b.txt\" gives \"/\" and \"b.txt\", and \"b.txt\" gives an empty folder.
std::pair<std::string, std::string> SplitFolder(const std::string& Path) {
    const std::size_t slash = Path.rfind('/');
    if (slash == std::string::npos) return {std::string(), Path};
    return {Path.substr(0, slash == 0 ? 1 : slash), Path.substr(slash + 1)};
}

// The temporary files of a write of name: name + "." + process + "-" + serial + ".tmp", and the
// plain name + ".tmp" of older writes.
bool IsTemporaryOf(std::string_view Candidate, std::string_view Name) {
    constexpr std::string_view kTail = ".tmp";
    // The length is compared first, so that the name and the tail cannot overlap and the cuts stay
    // inside the candidate.
    if (Candidate.size() < Name.size() + kTail.size() || Candidate.substr(0, Name.size()) != Name ||
        Candidate.substr(Candidate.size() - kTail.size()) != kTail)
        return false;
    const std::string_view middle =
        Candidate.substr(Name.size(), Candidate.size() - Name.size() - kTail.size());
    if (middle.empty()) return true;
    // For the name \"save.dat\", \"save.dat.12-3.tmp\" leaves \".12-3\" and matches, while
    // \"save.dat.bak.tmp\" leaves \".bak\" and is not touched.
    return middle.size() > 1 && middle[0] == '.' && std::all_of(middle.begin() + 1, middle.end(), [](char C) {
               return (C >= '0' && C <= '9') || C == '-';
           });
}

// A writer holds a lock on its temporary file from creating it until it is renamed, so a temporary
// file whose lock can be taken is one that a killed write left behind.
void RemoveStaleTemporaries(const std::string& Folder, const std::string& Name) {
    std::vector<TFolderEntry> entries;
    try {
        entries = ListFolder(Folder);
    } catch (const EFileError&) {
        return;  // the write itself reports an unusable folder
    }
    for (const TFolderEntry& e : entries) {
        if (e.Kind != TEntryKind::File || !IsTemporaryOf(e.Name, Name)) continue;
        const std::string path = JoinPath(Folder, e.Name);
        // O_NOFOLLOW refuses a link put in place of the file, and O_NONBLOCK keeps the open from
        // waiting on a FIFO.
        const TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        // LOCK_NB makes a running writer's lock fail at once instead of holding up the cleaner.
        // The file is removed while the lock is held, and closing the descriptor then frees the
        // lock.
        if (fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
}

// Creates the temporary file of this write alone (O_EXCL) and locks it. A file that a cleaner
// removed between the creation and the lock is given up for a fresh one.
int CreateTemporary(const std::string& Path, std::string& Temp) {
    // The process number keeps processes apart and the atomic serial keeps the threads of one
    // process apart: process 4120 starts with \".4120-0.tmp\" after the target's name. A name
    // already taken moves on to the next serial, for at most 100 attempts.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        Temp = Path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
        TDescriptor fd(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            throw EFileError(ErrorText("Cannot create file", Temp));
        }
        struct stat st {};
        // This lock waits, because a cleaner may be holding the new file for a moment.
        if (::flock(fd.Get(), LOCK_EX) != 0 || ::fstat(fd.Get(), &st) != 0)
            throw EFileError(ErrorText("Cannot lock file", Temp));
        // A link count of 0 means the name is gone, and a rename of it would fail; the descriptor
        // is closed and the loop starts over.
        if (st.st_nlink > 0) return fd.Release();
    }
    throw EFileError("Cannot create a temporary file for \"" + Path + "\"");
}

// Flushes the folder itself, so that the rename survives a crash. Filesystems that cannot flush a
// folder (EINVAL) have nothing to flush.
void SyncFolder(const std::string& Folder) {
    const TDescriptor fd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) throw EFileError(ErrorText("Cannot open folder", Folder));
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) throw EFileError(ErrorText("Cannot flush folder", Folder));
}

}  // namespace

// The size is the one at opening and does not follow a file that grows or shrinks later.
TFileHandle::TFileHandle(const std::string& Path) : path_(Path) {
    struct stat st {};
    fd_ = OpenRegularFile(Path, st);
    size_ = static_cast<std::int64_t>(st.st_size);
}

TFileHandle::~TFileHandle() { Close(); }

// The source is left with -1, so its destructor closes nothing and its ReadAt reports that it is
// not open.
TFileHandle::TFileHandle(TFileHandle&& Other) noexcept
    : fd_(std::exchange(Other.fd_, -1)), size_(Other.size_), path_(std::move(Other.path_)) {}

TFileHandle& TFileHandle::operator=(TFileHandle&& Other) noexcept {
    // Moving onto itself would otherwise close the very descriptor that is to be kept.
    if (this != &Other) {
        Close();
        fd_ = std::exchange(Other.fd_, -1);
        size_ = Other.size_;
        path_ = std::move(Other.path_);
    }
    return *this;
}

void TFileHandle::Close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Returns fewer bytes than asked for only when the file ends; short and interrupted reads are
// continued. pread uses no shared file position, so reads at different offsets do not disturb each
// other.
std::size_t TFileHandle::ReadAt(std::int64_t Offset, void* Buffer, std::size_t Count) const {
    if (fd_ < 0) throw EFileError("Cannot read file \"" + path_ + "\": not open");
    auto* p = static_cast<std::uint8_t*>(Buffer);
    std::size_t got = 0;
    while (got < Count) {
        const ssize_t n =
            ::pread(fd_, p + got, Count - got, static_cast<off_t>(Offset) + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileError(ErrorText("Cannot read file", path_));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& Path, std::size_t MaxBytes) {
    const TFileHandle file(Path);
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (file.Size() < 0 || static_cast<std::uint64_t>(file.Size()) > MaxBytes)
        throw EFileError("Cannot read file \"" + Path + "\": larger than " + std::to_string(MaxBytes) +
                         " bytes");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(file.Size()));
    // If the file shrank since it was opened, the buffer is cut to the bytes really read; what was
    // added since then is not read.
    data.resize(file.ReadAt(0, data.data(), data.size()));
    return data;
}

std::string ReadWholeFileText(const std::string& Path, std::size_t MaxBytes) {
    const auto bytes = ReadWholeFile(Path, MaxBytes);
    return std::string(bytes.begin(), bytes.end());
}

bool FileExists(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error code is ignored and the outcome checked instead: a folder that was already there
// counts as success, a regular file of that name as failure.
bool ForceDirectories(const std::string& Path) {
    std::error_code ec;
    std::filesystem::create_directories(Path, ec);
    return DirectoryExists(Path);
}

// False both when there was no such file and when it could not be removed.
bool DeleteFileIfExists(const std::string& Path) { return ::unlink(Path.c_str()) == 0; }

// The old content is gone as soon as the file is opened, so a failure halfway leaves a partial
// file; AtomicWriteFile keeps the old one until the new one is complete.
void WriteWholeFile(const std::string& Path, std::string_view Data) {
    TDescriptor fd(::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) throw EFileError(ErrorText("Cannot create file", Path));
    WriteAll(fd.Get(), Data, Path);
    // Some file systems report a failed write only at closing, so the result counts. Release comes
    // first, so that the destructor does not close the descriptor again.
    if (::close(fd.Release()) != 0) throw EFileError(ErrorText("Cannot write file", Path));
}

// Until the rename the target keeps its old content, and any exception before it, one from
// BeforeRename included, removes the temporary file and is passed on.
void AtomicWriteFile(const std::string& Path, std::string_view Data,
                     const std::function<void()>& BeforeRename) {
    const auto [folder, name] = SplitFolder(Path);
    RemoveStaleTemporaries(folder, name);
    std::string temp;
    // The lock on the temporary file is held until it has been renamed over the target.
    const TDescriptor fd(CreateTemporary(Path, temp));
    try {
        WriteAll(fd.Get(), Data, temp);
        // The data must be on disk before the rename; otherwise a crash could leave the target's
        // name on an incomplete file.
        if (::fsync(fd.Get()) != 0) throw EFileError(ErrorText("Cannot flush file", temp));
        if (BeforeRename) BeforeRename();
        if (::rename(temp.c_str(), Path.c_str()) != 0)
            throw EFileError(ErrorText("Cannot replace file", Path));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // An error thrown from here comes after the rename, when the target already has the new
    // content.
    SyncFolder(folder.empty() ? std::string(".") : folder);
}

void RemoveStaleTemporaryFiles(const std::string& Path) {
    const auto [folder, name] = SplitFolder(Path);
    RemoveStaleTemporaries(folder, name);
}

std::vector<TFolderEntry> ListFolder(const std::string& Folder) {
    const std::string native = Folder.empty() ? std::string(".") : Folder;
    const TDirHandle dir(::opendir(native.c_str()));
    if (!dir) throw EFileError(ErrorText("Cannot list folder", native));
    std::vector<TFolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* e = ::readdir(dir.get());
        if (e == nullptr) {
            if (errno != 0) throw EFileError(ErrorText("Cannot list folder", native));
            break;
        }
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        // The name is copied now, as the next readdir may overwrite the entry.
        entries.push_back({std::string(name), KindOf(dir.get(), *e)});
    }
    std::sort(entries.begin(), entries.end(), FolderOrderLess);
    return entries;
}

// Only a leading drive letter is dropped and the backslashes are turned: \"C:\\Data\\a.txt\"
// becomes \"/Data/a.txt\", and \"c:a.txt\" becomes the relative \"a.txt\".
std::string WinPathToNative(std::string_view Path) {
    std::string out(Path);
    if (out.size() >= 2 && out[1] == ':' &&
        ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z')))
        out.erase(0, 2);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Puts exactly one slash at the joint: \"data/\" and \"/a.txt\" give \"data/a.txt\". With an empty
// folder the result is the name without its leading slashes, so it is relative.
std::string JoinPath(std::string_view Folder, std::string_view Name) {
    std::string out(Folder);
    if (!out.empty() && out.back() != '/') out += '/';
    while (!Name.empty() && Name.front() == '/') Name.remove_prefix(1);
    out += Name;
    return out;
}

namespace {

bool Exists(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0;
}

// The entry of folder whose name matches without regard to case; the first in folder order.
std::string FindEntry(const std::string& Folder, const std::string& Name) {
    // A folder that cannot be listed counts as one without a match. An empty folder name lists the
    // current one, which a relative path needs for its first part.
    try {
        for (const TFolderEntry& e : ListFolder(Folder))
            if (SameText(e.Name, Name)) return e.Name;
    } catch (const EFileError&) {
    }
    return {};
}

}  // namespace

// Builds the path from left to right in the spelling found on disk: with \"data/maps/One.map\"
// there, \"Data/MAPS/one.map\" grows from \"data\" to \"data/maps\" to the full name. The first
// part without a match ends the search with an empty result.
std::string ResolveCaseInsensitive(const std::string& NativePath) {
    if (NativePath.empty()) return {};
    // An exact match wins and saves listing any folder.
    if (Exists(NativePath)) return NativePath;
    std::string resolved = NativePath[0] == '/' ? "/" : "";
    for (std::size_t start = 0; start < NativePath.size();) {
        // Without a further slash the part runs to the end of the path, and the next start then
        // lies past it and ends the loop.
        const std::size_t slash = std::min(NativePath.find('/', start), NativePath.size());
        const std::string part = NativePath.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        // The given spelling is tried before the listing, so of two entries that differ only in
        // case the one asked for is taken.
        if (part == "." || part == ".." || Exists(resolved + part)) {
            resolved += part;
        } else {
            const std::string found = FindEntry(resolved, part);
            if (found.empty()) return {};
            resolved += found;
        }
    }
    // The closing slash is kept, so the check below accepts a folder but not a file of that name.
    if (NativePath.back() == '/' && resolved.back() != '/') resolved += '/';
    return Exists(resolved) ? resolved : std::string();
}

// A file that does not exist yet still gets its folder resolved: with \"save\" on disk,
// \"SAVE\\new.sav\" gives \"save/new.sav\". If the folder is not found either, the converted path
// is returned as it is.
std::string ResolveGamePath(std::string_view WinPath) {
    const std::string native = WinPathToNative(WinPath);
    const std::string found = ResolveCaseInsensitive(native);
    if (!found.empty()) return found;
    const auto [folder, name] = SplitFolder(native);
    if (folder.empty() || name.empty()) return native;
    const std::string foundFolder = ResolveCaseInsensitive(folder);
    return foundFolder.empty() ? native : JoinPath(foundFolder, name);
}

}  // namespace zel
