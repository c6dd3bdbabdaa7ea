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

std::string ErrorText(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// A file descriptor, closed with its owner.
class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : fd_(fd) {}
    ~TDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

struct TDirCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

void WriteAll(int fd, std::string_view data, const std::string& path) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileError(ErrorText("Cannot write file", path));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Opens a regular file for reading. The kind is checked before opening, so that a FIFO or a device
// is never opened, and again on the open file, in case the name was swapped in between; the open
// itself does not wait (O_NONBLOCK) should a FIFO have been swapped in.
int OpenRegularFile(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) throw EFileError(ErrorText("Cannot open file", path));
    if (!S_ISREG(st.st_mode)) throw EFileError("Cannot open file \"" + path + "\": not a regular file");
    TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) throw EFileError(ErrorText("Cannot open file", path));
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EFileError("Cannot open file \"" + path + "\": not a regular file");
    return fd.Release();
}

bool FolderOrderLess(const TFolderEntry& a, const TFolderEntry& b) {
    const int folded = CompareText(a.Name, b.Name);
    return folded != 0 ? folded < 0 : a.Name < b.Name;
}

TEntryKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return TEntryKind::File;
    if (S_ISDIR(st.st_mode)) return TEntryKind::Folder;
    return TEntryKind::Other;
}

// The kind of a folder entry; links are followed, a dangling one is Other.
TEntryKind KindOf(DIR* dir, const dirent& e) {
    switch (e.d_type) {
        case DT_REG:
            return TEntryKind::File;
        case DT_DIR:
            return TEntryKind::Folder;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st {};
            if (::fstatat(::dirfd(dir), e.d_name, &st, 0) != 0) return TEntryKind::Other;
            return KindOf(st);
        }
        default:
            return TEntryKind::Other;
    }
}

std::pair<std::string, std::string> SplitFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

// The temporary files of a write of name: name + "." + process + "-" + serial + ".tmp", and the
// plain name + ".tmp" of older writes.
bool IsTemporaryOf(std::string_view candidate, std::string_view name) {
    constexpr std::string_view kTail = ".tmp";
    if (candidate.size() < name.size() + kTail.size() || candidate.substr(0, name.size()) != name ||
        candidate.substr(candidate.size() - kTail.size()) != kTail)
        return false;
    const std::string_view middle =
        candidate.substr(name.size(), candidate.size() - name.size() - kTail.size());
    if (middle.empty()) return true;
    return middle.size() > 1 && middle[0] == '.' && std::all_of(middle.begin() + 1, middle.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '-';
           });
}

// A writer holds a lock on its temporary file from creating it until it is renamed, so a temporary
// file whose lock can be taken is one that a killed write left behind.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    std::vector<TFolderEntry> entries;
    try {
        entries = ListFolder(folder);
    } catch (const EFileError&) {
        return;  // the write itself reports an unusable folder
    }
    for (const TFolderEntry& e : entries) {
        if (e.Kind != TEntryKind::File || !IsTemporaryOf(e.Name, name)) continue;
        const std::string path = JoinPath(folder, e.Name);
        const TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
}

// Creates the temporary file of this write alone (O_EXCL) and locks it. A file that a cleaner
// removed between the creation and the lock is given up for a fresh one.
int CreateTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
        TDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            throw EFileError(ErrorText("Cannot create file", temp));
        }
        struct stat st {};
        if (::flock(fd.Get(), LOCK_EX) != 0 || ::fstat(fd.Get(), &st) != 0)
            throw EFileError(ErrorText("Cannot lock file", temp));
        if (st.st_nlink > 0) return fd.Release();
    }
    throw EFileError("Cannot create a temporary file for \"" + path + "\"");
}

// Flushes the folder itself, so that the rename survives a crash. Filesystems that cannot flush a
// folder (EINVAL) have nothing to flush.
void SyncFolder(const std::string& folder) {
    const TDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) throw EFileError(ErrorText("Cannot open folder", folder));
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) throw EFileError(ErrorText("Cannot flush folder", folder));
}

}  // namespace

TFileHandle::TFileHandle(const std::string& path) : path_(path) {
    struct stat st {};
    fd_ = OpenRegularFile(path, st);
    size_ = static_cast<std::int64_t>(st.st_size);
}

TFileHandle::~TFileHandle() { Close(); }

TFileHandle::TFileHandle(TFileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

void TFileHandle::Close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t TFileHandle::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (fd_ < 0) throw EFileError("Cannot read file \"" + path_ + "\": not open");
    auto* p = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n =
            ::pread(fd_, p + got, count - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileError(ErrorText("Cannot read file", path_));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const TFileHandle file(path);
    if (file.Size() < 0 || static_cast<std::uint64_t>(file.Size()) > maxBytes)
        throw EFileError("Cannot read file \"" + path + "\": larger than " + std::to_string(maxBytes) +
                         " bytes");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(file.Size()));
    data.resize(file.ReadAt(0, data.data(), data.size()));
    return data;
}

std::string ReadWholeFileText(const std::string& path, std::size_t maxBytes) {
    const auto bytes = ReadWholeFile(path, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return DirectoryExists(path);
}

bool DeleteFileIfExists(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void WriteWholeFile(const std::string& path, std::string_view data) {
    TDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) throw EFileError(ErrorText("Cannot create file", path));
    WriteAll(fd.Get(), data, path);
    if (::close(fd.Release()) != 0) throw EFileError(ErrorText("Cannot write file", path));
}

void AtomicWriteFile(const std::string& path, std::string_view data,
                     const std::function<void()>& beforeRename) {
    const auto [folder, name] = SplitFolder(path);
    RemoveStaleTemporaries(folder, name);
    std::string temp;
    // The lock on the temporary file is held until it has been renamed over the target.
    const TDescriptor fd(CreateTemporary(path, temp));
    try {
        WriteAll(fd.Get(), data, temp);
        if (::fsync(fd.Get()) != 0) throw EFileError(ErrorText("Cannot flush file", temp));
        if (beforeRename) beforeRename();
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw EFileError(ErrorText("Cannot replace file", path));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolder(folder.empty() ? std::string(".") : folder);
}

void RemoveStaleTemporaryFiles(const std::string& path) {
    const auto [folder, name] = SplitFolder(path);
    RemoveStaleTemporaries(folder, name);
}

std::vector<TFolderEntry> ListFolder(const std::string& folder) {
    const std::string native = folder.empty() ? std::string(".") : folder;
    const TDirHandle dir(::opendir(native.c_str()));
    if (!dir) throw EFileError(ErrorText("Cannot list folder", native));
    std::vector<TFolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir.get());
        if (e == nullptr) {
            if (errno != 0) throw EFileError(ErrorText("Cannot list folder", native));
            break;
        }
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back({std::string(name), KindOf(dir.get(), *e)});
    }
    std::sort(entries.begin(), entries.end(), FolderOrderLess);
    return entries;
}

std::string WinPathToNative(std::string_view path) {
    std::string out(path);
    if (out.size() >= 2 && out[1] == ':' &&
        ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z')))
        out.erase(0, 2);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    out += name;
    return out;
}

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name matches without regard to case; the first in folder order.
std::string FindEntry(const std::string& folder, const std::string& name) {
    try {
        for (const TFolderEntry& e : ListFolder(folder))
            if (SameText(e.Name, name)) return e.Name;
    } catch (const EFileError&) {
    }
    return {};
}

}  // namespace

std::string ResolveCaseInsensitive(const std::string& nativePath) {
    if (nativePath.empty()) return {};
    if (Exists(nativePath)) return nativePath;
    std::string resolved = nativePath[0] == '/' ? "/" : "";
    for (std::size_t start = 0; start < nativePath.size();) {
        const std::size_t slash = std::min(nativePath.find('/', start), nativePath.size());
        const std::string part = nativePath.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        if (part == "." || part == ".." || Exists(resolved + part)) {
            resolved += part;
        } else {
            const std::string found = FindEntry(resolved, part);
            if (found.empty()) return {};
            resolved += found;
        }
    }
    if (nativePath.back() == '/' && resolved.back() != '/') resolved += '/';
    return Exists(resolved) ? resolved : std::string();
}

std::string ResolveGamePath(std::string_view winPath) {
    const std::string native = WinPathToNative(winPath);
    const std::string found = ResolveCaseInsensitive(native);
    if (!found.empty()) return found;
    const auto [folder, name] = SplitFolder(native);
    if (folder.empty() || name.empty()) return native;
    const std::string foundFolder = ResolveCaseInsensitive(folder);
    return foundFolder.empty() ? native : JoinPath(foundFolder, name);
}

}  // namespace zel
