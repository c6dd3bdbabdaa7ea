#include "platform/ZelGameSystem.h"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace zel {

TSingleInstanceLock::~TSingleInstanceLock() {
    if (socket_ >= 0) ::close(socket_);
}

bool TSingleInstanceLock::Take(const std::string& PrefDir) {
    if (socket_ >= 0 && held_ == PrefDir) return true;
    // The name lives in the abstract namespace (a leading NUL): no file, freed with the process.
    const std::string name = "Zelmora/Quenlow/" + std::to_string(::getuid()) + "/" +
                             std::to_string(std::hash<std::string>{}(PrefDir));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        const bool inUse = errno == EADDRINUSE;
        ::close(fd);
        return !inUse;
    }
    if (socket_ >= 0) ::close(socket_);
    socket_ = fd;
    held_ = PrefDir;
    return true;
}

void TDesktopGameSystem::ShowMessage(const std::string& Caption, const std::string& Text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Caption.c_str(), Text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
}

void THeadlessGameSystem::ShowMessage(const std::string& Caption, const std::string& Text) {
    Messages.push_back({Caption, Text});
    if (!Quiet) std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
}

std::string PerUserDataFolder(const std::string& Maker, const std::string& Product) {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    if (base.back() != '/') base += '/';
    return base + Maker + "/" + Product + "/";
}

}  // namespace zel
