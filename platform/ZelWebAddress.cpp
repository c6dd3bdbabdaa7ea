#include "platform/ZelWebAddress.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/AsciiCase.h"

extern char** environ;

namespace zel {

namespace {

bool ControlCharacter(char Character) {
    const auto byte = static_cast<unsigned char>(Character);
    return byte < 0x20 || byte == 0x7F;
}

// The length of the scheme with its "//" when Text starts with "http://" or "https://".
std::size_t SchemeLength(std::string_view Text) {
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (Text.size() >= scheme.size() && SameText(Text.substr(0, scheme.size()), scheme))
            return scheme.size();
    return 0;
}

// Owns the spawn attributes and file actions for one start.
class TSpawnSetup {
public:
    TSpawnSetup() {
        attributesMade_ = ::posix_spawnattr_init(&attributes_) == 0;
        actionsMade_ = ::posix_spawn_file_actions_init(&actions_) == 0;
    }
    ~TSpawnSetup() {
        if (actionsMade_) ::posix_spawn_file_actions_destroy(&actions_);
        if (attributesMade_) ::posix_spawnattr_destroy(&attributes_);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    // Standard input, output and error on the null device; the child starts with no signal
    // blocked, whatever the starting thread had blocked.
    bool Prepare() {
        if (!attributesMade_ || !actionsMade_) return false;
        for (const int fd : {0, 1, 2})
            if (::posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                                   0) != 0)
                return false;
        sigset_t none;
        sigemptyset(&none);
        return ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK) == 0;
    }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
    bool attributesMade_ = false;
    bool actionsMade_ = false;
};

// Waits for the child until it has ended, so that it leaves no zombie.
void Reap(pid_t Child) {
    int status = 0;
    while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool OpenableWebAddress(std::string_view Text) {
    if (Text.size() > kMaxWebAddressBytes) return false;
    const std::size_t scheme = SchemeLength(Text);
    if (scheme == 0) return false;
    for (const char c : Text)
        if (c == ' ' || ControlCharacter(c)) return false;
    // The host: what follows the "//" up to the path, the query or the fragment.
    const std::size_t hostEnd = Text.find_first_of("/?#", scheme);
    return (hostEnd == std::string_view::npos ? Text.size() : hostEnd) > scheme;
}

std::string EscapeControlCharacters(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (const char c : Text) {
        if (!ControlCharacter(c)) {
            out += c;
            continue;
        }
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += code;
    }
    return out;
}

TOpenUrlResult SpawnUrlOpener(const std::string& Url) {
    TSpawnSetup setup;
    if (!setup.Prepare()) return TOpenUrlResult::NotStarted;
    std::string program = "xdg-open";
    std::string argument = Url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), setup.Actions(), setup.Attributes(), argv, environ) != 0)
        return TOpenUrlResult::NotStarted;
    std::thread(Reap, child).detach();
    return TOpenUrlResult::Opened;
}

}  // namespace zel
