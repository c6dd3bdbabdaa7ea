#pragma once
// The one file layer: whole-file reads and writes, replacing a file whole, the entries of a folder,
// and the game's Windows paths ("..\GameFolder\Data\XMLS\") turned into native paths found without
// regard to the letter case of their names. Failures throw EFileError, which callers catch and log.
//
// Only regular files are read: a FIFO, a device or a socket (also behind a link) is refused
// without being opened, so that nothing blocks on it or reads from it without end. Whole-file
// reads are bounded by the size the file had when it was opened and by a maximum per kind of file.
#include <cstddef>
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

// Largest files read whole, by kind. No data file of the game comes near them; a larger file is
// refused before anything is allocated.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;  // XML, states, effects
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{128} << 20;
inline constexpr std::size_t kMaxSoundFileBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{256} << 20;  // any other data file
inline constexpr std::size_t kMaxPackedFileBytes = 0x7FFFFFFF;            // what one archive can hold

// A regular file open for reading; closed with the handle.
class TFileHandle {
public:
    TFileHandle() = default;
    // Opens Path; throws EFileError when it cannot be opened or is not a regular file.
    explicit TFileHandle(const std::string& Path);
    ~TFileHandle();
    TFileHandle(TFileHandle&& Other) noexcept;
    TFileHandle& operator=(TFileHandle&& Other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The size the file had when it was opened.
    std::int64_t Size() const { return size_; }
    // Reads up to Count bytes at Offset; fewer only where the file ends. A read error throws.
    std::size_t ReadAt(std::int64_t Offset, void* Buffer, std::size_t Count) const;

private:
    void Close() noexcept;

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::string path_;
};

// Paths here are native paths; see ResolveGamePath for the game's own.
std::vector<std::uint8_t> ReadWholeFile(const std::string& Path, std::size_t MaxBytes = kMaxDataFileBytes);
std::string ReadWholeFileText(const std::string& Path, std::size_t MaxBytes = kMaxTextFileBytes);
// A regular file (a link is followed).
bool FileExists(const std::string& Path);
bool DirectoryExists(const std::string& Path);
// Creates the folder and its parents; false on failure.
bool ForceDirectories(const std::string& Path);
bool DeleteFileIfExists(const std::string& Path);

// Plain write: creates or overwrites the file.
void WriteWholeFile(const std::string& Path, std::string_view Data);

// Replaces the file whole: the bytes go to a temporary file of a unique name beside it, created
// for this write alone, which is flushed to disk and renamed over the target; then the folder is
// flushed too. A crash, a full disk or a second writer never leaves a half or mixed file, and of
// two concurrent writes each replaces the file whole. Temporary files that a killed write left of
// the same target are removed. BeforeRename is a test hook: when it throws, the temporary file is
// removed and the target is left as it was.
void AtomicWriteFile(const std::string& Path, std::string_view Data,
                     const std::function<void()>& BeforeRename = {});
// Removes the temporary files that killed writes of AtomicWriteFile left of the target path; one
// that a running write still holds is left alone. A folder that cannot be read is passed over.
void RemoveStaleTemporaryFiles(const std::string& Path);

// One entry of a folder. Other: a FIFO, a device, a socket or a dangling link, never to be read.
enum class TEntryKind { File, Folder, Other };
struct TFolderEntry {
    std::string Name;
    TEntryKind Kind = TEntryKind::Other;
};

// The entries of a native folder ("" for the current folder), without "." and "..", in one order
// on every machine: by name with ASCII letter case ignored, then by the bytes of the name. Throws
// EFileError when the folder cannot be read.
std::vector<TFolderEntry> ListFolder(const std::string& Folder);

// Backslashes become "/"; a drive prefix ("C:") is dropped. Nothing else changes.
std::string WinPathToNative(std::string_view Path);

// Joins a native folder and a name with exactly one "/" between them.
std::string JoinPath(std::string_view Folder, std::string_view Name);

// Finds an existing file or folder whose path equals the given native path when every component
// is compared without regard to ASCII case; the exact spelling wins when it exists, otherwise the
// first in folder order. Returns the path as it is on disk, or the empty text when nothing matches.
std::string ResolveCaseInsensitive(const std::string& NativePath);

// Both steps at once, for game paths: native and resolved. When the file does not exist (yet), its
// folder is still resolved, so that a new file lands in the folder that is there; when not even
// the folder matches, the native path.
std::string ResolveGamePath(std::string_view WinPath);

}  // namespace zel
