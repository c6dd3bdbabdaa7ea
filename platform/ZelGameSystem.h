#pragma once
// What the game asks of the system beyond the window: one running copy per player, a message box,
// the per-user data folder and the per-user values ("registry") kept in a small file there.
#include <memory>
#include <string>
#include <vector>

namespace zel {

class IGameSystem {
public:
    virtual ~IGameSystem() = default;
    // Takes the per-user single-instance lock for PrefDir (held until the process ends; nothing
    // is written). True when another running copy already holds it.
    virtual bool AnotherCopyRuns(const std::string& PrefDir) = 0;
    // A message with an OK button; returns when the player has closed it (headless: at once).
    virtual void ShowMessage(const std::string& Caption, const std::string& Text) = 0;
};

// The lock of AnotherCopyRuns: an abstract Unix socket named after the user and the folder, so it
// leaves nothing on disk and goes with the process. Held by this object until it is destroyed.
class TSingleInstanceLock {
public:
    TSingleInstanceLock() = default;
    ~TSingleInstanceLock();
    TSingleInstanceLock(const TSingleInstanceLock&) = delete;
    TSingleInstanceLock& operator=(const TSingleInstanceLock&) = delete;
    // True when the lock for PrefDir was taken (or is already held by this object for it); false
    // when another process holds it. A system that cannot make the socket counts as taken.
    bool Take(const std::string& PrefDir);

private:
    int socket_ = -1;
    std::string held_;
};

// The desktop: SDL's message box (standard error when there is no display), the lock.
class TDesktopGameSystem final : public IGameSystem {
public:
    bool AnotherCopyRuns(const std::string& PrefDir) override { return !lock_.Take(PrefDir); }
    void ShowMessage(const std::string& Caption, const std::string& Text) override;

private:
    TSingleInstanceLock lock_;
};

// Headless runs and tests: messages are kept (and written on standard error), the same lock.
class THeadlessGameSystem final : public IGameSystem {
public:
    bool AnotherCopyRuns(const std::string& PrefDir) override { return !lock_.Take(PrefDir); }
    void ShowMessage(const std::string& Caption, const std::string& Text) override;

    struct TMessage {
        std::string Caption;
        std::string Text;
    };
    std::vector<TMessage> Messages;
    bool Quiet = false;  // not written on standard error

private:
    TSingleInstanceLock lock_;
};

// The per-user data folder of the product: $XDG_DATA_HOME, or $HOME/.local/share when that is
// not set, + Maker + "/" + Product + "/", native and ending in "/". Empty when neither variable
// is set. The folder is not created.
std::string PerUserDataFolder(const std::string& Maker, const std::string& Product);

}  // namespace zel
