/*
 * Keeps a second copy from running by binding a kernel socket name, and carries the message, web
 * address and per-user file services that the desktop and headless systems share. The lock name is
 * built from the user id and a hash of the folder, so the folder text has to be the same in each
 * copy, apart from trailing slashes. Both systems put a web address through the same check before
 * they open or record it. Values are read all or nothing: one bad line rejects the whole file.
 */
#include "platform/ZelGameSystem.h"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ZelFiles.h"

namespace zel {

namespace {

// FNV-1a over the bytes: the folder's part of the lock name, short enough for a socket address.
std::uint64_t Fnv1a(std::string_view Text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : Text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The folder with or without its trailing "/" names the same lock.
std::string LockName(std::string PrefDir) {
    while (PrefDir.size() > 1 && PrefDir.back() == '/') PrefDir.pop_back();
    // The longest name is 16 characters of prefix, 10 digits of user id, a dot and 16 hex digits:
    // 43, which fits both this buffer and sun_path after its leading zero.
    char name[80];
    std::snprintf(name, sizeof name, "Zelmora.Quenlow.%u.%016llx", static_cast<unsigned>(::getuid()),
                  static_cast<unsigned long long>(Fnv1a(PrefDir)));
    return name;
}

bool ControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

}  // namespace

TInstanceLock::~TInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool TInstanceLock::AnotherHolds(const std::string& PrefDir) {
    const std::string name = LockName(PrefDir);
    // Without this test a repeated call would bind the name again, get EADDRINUSE from its own
    // socket and report itself as another copy.
    if (fd_ >= 0 && held_ == name) return false;
    // Close-on-exec keeps a program started from the game from inheriting the socket and holding
    // the lock after the game has ended.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero byte puts the name in the abstract namespace: no file is made.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // In an abstract name every byte within the length counts, zeros too, so the length stops at
    // the last character of the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const bool taken = errno == EADDRINUSE;
        ::close(fd);
        return taken;
    }
    // The earlier lock is released only once the new name is bound, so a failed call leaves it
    // held.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    held_ = name;
    return false;
}

void TDesktopGameSystem::ShowMessage(const std::string& Caption, const std::string& Text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Caption.c_str(), Text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
}

TOpenUrlResult TDesktopGameSystem::OpenUrl(const std::string& Url) {
    if (!OpenableWebAddress(Url)) return TOpenUrlResult::Refused;
    return SpawnUrlOpener(Url);
}

TOpenUrlResult THeadlessGameSystem::OpenUrl(const std::string& Url) {
    if (!OpenableWebAddress(Url)) {
        RefusedUrls.push_back(Url);
        return TOpenUrlResult::Refused;
    }
    OpenedUrls.push_back(Url);
    return TOpenUrlResult::Opened;
}

std::string PerUserDataFolder(const std::string& Maker, const std::string& Product) {
    std::string base;
    // A relative path is ignored, as the XDG rules say: the default folder is used.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = JoinPath(home, ".local/share");
    } else {
        return {};
    }
    return JoinPath(JoinPath(base, Maker), Product) + "/";
}

std::optional<TUserValues> ReadUserValues(const std::string& PrefDir) {
    std::string text;
    try {
        const std::string path = JoinPath(PrefDir, kUserValuesFile);
        if (!FileExists(path)) return std::nullopt;
        text = ReadWholeFileText(path, kMaxUserValuesBytes);
    } catch (const EFileError&) {
        return std::nullopt;
    }
    TUserValues values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // The CR must go before the control character test, which would otherwise reject every CR
        // LF line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
        for (const char c : line)
            if (ControlCharacter(c)) return std::nullopt;
        // Only the first "=" splits, so "A=b=c" gives the name "A" and the value "b=c"; emplace
        // leaves an existing name unchanged.
        values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return values;
}

std::string UserValuesText(const TUserValues& Values) {
    std::string text;
    for (const auto& [name, value] : Values) text += name + "=" + value + "\r\n";
    return text;
}

}  // namespace zel
