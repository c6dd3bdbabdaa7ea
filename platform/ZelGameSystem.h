#pragma once
// What the game asks of the system beyond the window: one running copy per player, a message box,
// opening a web address, the per-user data folder and the per-user values ("registry") kept in a
// small file there.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ZelWebAddress.h"

namespace zel {

class IGameSystem {
public:
    virtual ~IGameSystem() = default;
    // Takes the per-user single-instance lock for PrefDir (held until the process ends; nothing
    // is written). True when another running copy already holds it.
    virtual bool AnotherCopyRuns(const std::string& PrefDir) = 0;
    // A message with an OK button; returns when the player has closed it (headless: at once).
    virtual void ShowMessage(const std::string& Caption, const std::string& Text) = 0;
    // Hands Url to the desktop's opener when OpenableWebAddress accepts it; Refused otherwise.
    virtual TOpenUrlResult OpenUrl(const std::string& Url) = 0;
};

// The lock of one player's copy: an abstract-namespace Unix socket named after the user id and
// the per-user folder. It lives in the kernel alone, so nothing is written and it goes with the
// process however that ends; copies with different per-user folders do not see each other.
class TInstanceLock {
public:
    TInstanceLock() = default;
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;
    // True when another holder has the lock for PrefDir. Once this lock holds it, asking again for
    // the same folder gives false. When the system refuses the socket for another reason, false:
    // the game then runs rather than refusing to start.
    bool AnotherHolds(const std::string& PrefDir);

private:
    int fd_ = -1;
    std::string held_;
};

// The program's system: the lock, and the message box of SDL; when no box can be shown (no
// display), the message goes to standard error.
class TDesktopGameSystem final : public IGameSystem {
public:
    bool AnotherCopyRuns(const std::string& PrefDir) override { return lock_.AnotherHolds(PrefDir); }
    void ShowMessage(const std::string& Caption, const std::string& Text) override;
    TOpenUrlResult OpenUrl(const std::string& Url) override;

private:
    TInstanceLock lock_;
};

// Tests and the headless runner: the same lock; messages and web addresses are recorded, not shown
// or opened.
class THeadlessGameSystem final : public IGameSystem {
public:
    bool AnotherCopyRuns(const std::string& PrefDir) override { return lock_.AnotherHolds(PrefDir); }
    void ShowMessage(const std::string& Caption, const std::string& Text) override {
        Messages.emplace_back(Caption, Text);
    }
    TOpenUrlResult OpenUrl(const std::string& Url) override;
    // (caption, text) of every message, in order.
    std::vector<std::pair<std::string, std::string>> Messages;
    // The addresses that would have been opened and the texts refused, each in order.
    std::vector<std::string> OpenedUrls;
    std::vector<std::string> RefusedUrls;

private:
    TInstanceLock lock_;
};

// The per-user data folder of the product: $XDG_DATA_HOME, or ~/.local/share when that is not
// set or not an absolute path, + Maker + "/" + Product + "/", native and ending in "/". Empty when neither
// variable is set. The folder is not created.
std::string PerUserDataFolder(const std::string& Maker, const std::string& Product);

// The per-user values, the game's counterpart of its registry key: the file kUserValuesFile in the
// per-user folder, one "Name=Value" line per value (CR LF or LF; blank lines ignored; the first
// line of a name wins).
inline constexpr std::string_view kUserValuesFile = "UserValues.txt";
inline constexpr std::size_t kMaxUserValuesBytes = 64 * 1024;
using TUserValues = std::map<std::string, std::string, std::less<>>;
// The values of the file in PrefDir; none when the file is missing, unreadable, larger than
// kMaxUserValuesBytes or damaged (a line without "=", an empty name, a control character).
std::optional<TUserValues> ReadUserValues(const std::string& PrefDir);
// The file's text for the values (tests, tools).
std::string UserValuesText(const TUserValues& Values);

}  // namespace zel
