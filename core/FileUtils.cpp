/*
 * Reads and writes whole files through POSIX descriptors and reports failures as EFileError with
 * the path and, where errno explains them, the system's text. Each descriptor belongs to a small
 * owner that closes it on every way out, exceptions included. The two writers share one write loop
 * and take the descriptor back from its owner before closing, because close itself can report a
 * write that failed late.
 */
#include "core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zel {

namespace fs = std::filesystem;

namespace {

std::string ErrorText(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// write may take fewer bytes than offered, so the loop advances by what was taken until nothing is
// left. A call interrupted by a signal is repeated.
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

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Once released, the owner holds -1 and its destructor does nothing, so the descriptor is not
    // closed twice.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw EFileError(ErrorText("Cannot open file", path));
    struct stat st {};
    // Opening a folder read-only succeeds, so it is turned away here. errno would say nothing
    // about that case, hence the message without it.
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw EFileError("Cannot open file \"" + path + "\"");
    std::vector<std::uint8_t> data;
    // The size only reserves memory. The loop reads until end of file, so a file that reports size
    // 0 or grows meanwhile is still read to its end.
    data.reserve(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileError(ErrorText("Cannot read file", path));
        }
        if (n == 0) break;
        data.insert(data.end(), buffer, buffer + n);
    }
    return data;
}

std::string ReadWholeFileText(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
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
    fs::create_directories(path, ec);
    // create_directories also returns false for a folder that already exists, so the outcome is
    // judged by whether the folder is there.
    return DirectoryExists(path);
}

bool DeleteFileIfExists(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void WriteWholeFile(const std::string& path, std::string_view data) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw EFileError(ErrorText("Cannot create file", path));
    WriteAll(fd.get(), data, path);
    if (::close(fd.release()) != 0) throw EFileError(ErrorText("Cannot write file", path));
}

void AtomicWriteFile(const std::string& path, std::string_view data,
                     const std::function<void()>& beforeRename) {
    const std::string temp = path + ".tmp";
    // The descriptor's owner lives inside the try block, so the temporary file is already closed
    // when the handler removes it.
    try {
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) throw EFileError(ErrorText("Cannot create file", temp));
        WriteAll(fd.get(), data, temp);
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on incomplete contents.
        if (::fsync(fd.get()) != 0) throw EFileError(ErrorText("Cannot flush file", temp));
        if (::close(fd.release()) != 0) throw EFileError(ErrorText("Cannot write file", temp));
        if (beforeRename) beforeRename();
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw EFileError(ErrorText("Cannot replace file", path));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace zel
