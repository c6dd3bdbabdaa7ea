/*
 * Checks the per-folder instance lock and the choice of the per-user data folder. The lock test
 * plays several program instances with several lock objects in one process. The folder test sets
 * XDG_DATA_HOME and HOME through a scoped guard, so the process environment is put back after each
 * case.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ZelGameSystem.h"

namespace zel {
namespace {

TEST(GameSystem, OneHolderOfTheLockPerFolder) {
    // On the heap so that reset() can end its life mid-test while the other locks live on.
    auto first = std::make_unique<TInstanceLock>();
    TInstanceLock second;
    TInstanceLock other;
    // The process id keeps test runs going on at the same time from meeting on one lock.
    const std::string folder = "/tmp/quenlow-lock-test-" + std::to_string(::getpid()) + "/";
    ASSERT_FALSE(first->AnotherHolds(folder));
    EXPECT_FALSE(first->AnotherHolds(folder)) << "the holder asks again for its own lock";
    EXPECT_TRUE(second.AnotherHolds(folder));
    EXPECT_FALSE(other.AnotherHolds(folder + "other/")) << "another folder has a lock of its own";
    first.reset();
    EXPECT_FALSE(second.AnotherHolds(folder)) << "the lock goes with its holder";
}

// Sets or clears an environment variable for the test's length.
class TEnvironment {
public:
    TEnvironment(const char* Name, const std::optional<std::string>& Value) : name_(Name) {
        // Copied into a string before the change below, since setenv and unsetenv may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv(Name)) old_ = old;
        if (Value)
            ::setenv(Name, Value->c_str(), 1);
        else
            ::unsetenv(Name);
    }
    ~TEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(GameSystem, PerUserFolderFromTheEnvironment) {
    struct TCase {
        std::optional<std::string> Data;
        std::optional<std::string> Home;
        std::string Folder;
    };
    // An empty XDG_DATA_HOME counts as unset, a trailing slash is not doubled, and with neither
    // variable the result is empty.
    const TCase cases[] = {
        {"/data", "/home/ann", "/data/Zelmora/Quenlow/"},
        {"/data/", std::nullopt, "/data/Zelmora/Quenlow/"},
        {"", "/home/ann", "/home/ann/.local/share/Zelmora/Quenlow/"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/Zelmora/Quenlow/"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const TCase& c : cases) {
        const TEnvironment data("XDG_DATA_HOME", c.Data);
        const TEnvironment home("HOME", c.Home);
        EXPECT_EQ(PerUserDataFolder("Zelmora", "Quenlow"), c.Folder) << c.Data.value_or("(unset)");
    }
}

}  // namespace
}  // namespace zel
