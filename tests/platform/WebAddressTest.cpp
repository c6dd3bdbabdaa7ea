// The web addresses the game hands to the desktop: which texts are opened, how refused texts are
// written, and the desktop's opener, started without a shell with a stand-in "xdg-open" first in
// PATH that writes what it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ZelFiles.h"
#include "platform/ZelGameSystem.h"
#include "platform/ZelWebAddress.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(LinkButtonsOpener, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct TCase {
        const char* Label;
        std::string Text;
        bool Opened;
    };
    const std::vector<TCase> cases{
        {"https with a query", "https://example.invalid/a?b=1&c=2", true},
        {"the scheme in capitals", "HTTP://EXAMPLE.INVALID", true},
        {"http with a port", "http://example.invalid:8080/", true},
        {"a file", "file:///secret.txt", false},
        {"a script", "javascript:alert(1)", false},
        {"mail", "mailto:a@example.invalid", false},
        {"the empty text", "", false},
        {"no host", "https://", false},
        {"no host before the path", "https:///path", false},
        {"a blank", "https://a b", false},
        {"a line feed", "https://example.invalid/a\nb", false},
        {"a tab", "https://example.invalid/a\tb", false},
        {"a delete character", "https://example.invalid/\x7F", false},
        {"an option in front", "-https://x", false},
        {"ftp", "ftp://x", false},
        {"relative", "example.invalid/page", false},
        {"2048 bytes", "https://example.invalid/" + std::string(2048 - 24, 'a'), true},
        {"2049 bytes", "https://example.invalid/" + std::string(2049 - 24, 'a'), false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(OpenableWebAddress(c.Text), c.Opened) << c.Label;
        THeadlessGameSystem system;
        EXPECT_EQ(system.OpenUrl(c.Text), c.Opened ? TOpenUrlResult::Opened : TOpenUrlResult::Refused)
            << c.Label;
        EXPECT_EQ(system.OpenedUrls, c.Opened ? std::vector<std::string>{c.Text} : std::vector<std::string>{})
            << c.Label;
        EXPECT_EQ(system.RefusedUrls,
                  c.Opened ? std::vector<std::string>{} : std::vector<std::string>{c.Text})
            << c.Label;
    }
}

TEST(LinkButtonsOpener, ControlCharactersAreWrittenAsHexCodes) {
    EXPECT_EQ(EscapeControlCharacters("a\nb"), "a\\x0Ab");
    EXPECT_EQ(EscapeControlCharacters(std::string("\x01\x1F\x7F", 3)), "\\x01\\x1F\\x7F");
    EXPECT_EQ(EscapeControlCharacters(std::string("\0", 1)), "\\x00");
    EXPECT_EQ(EscapeControlCharacters("plain text, \xC3\xA9 too"), "plain text, \xC3\xA9 too");
}

// PATH set to Value while it lives, and the old value back afterwards.
class TPathScope {
public:
    explicit TPathScope(const std::string& Value) {
        if (const char* old = std::getenv("PATH")) old_ = old;
        ::setenv("PATH", Value.c_str(), 1);
    }
    ~TPathScope() {
        if (old_)
            ::setenv("PATH", old_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    TPathScope(const TPathScope&) = delete;
    TPathScope& operator=(const TPathScope&) = delete;
    const std::optional<std::string>& Old() const { return old_; }

private:
    std::optional<std::string> old_;
};

// The process has no child left, waiting for the reaper up to ten seconds; the children are
// looked at without being reaped here.
bool NoChildLeft() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(LinkButtonsOpener, TheDesktopStartsXdgOpenWithTheAddressAsItsOneArgument) {
    TempFolder temp;
    const fs::path bin = temp.Dir() / "bin";
    fs::create_directories(bin);
    const std::string record = temp.Path("args.txt");
    // The stand-in writes its argument count and then each argument on a line of its own.
    const std::string opener = (bin / "xdg-open").string();
    WriteWholeFile(opener,
                   "#!/bin/sh\n"
                   "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                       record + "\"\n");
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    // The commands a shell would need stay reachable after the stand-in.
    const char* old = std::getenv("PATH");
    const TPathScope path(bin.string() + ":" + (old ? old : "/usr/bin:/bin"));
    const fs::path work = fs::current_path();

    // The address reaches the opener byte for byte, as one argument, and no shell runs its
    // command: through the system (an address without blanks, which it opens) and through the
    // opener itself (one with a blank, which the system would refuse).
    TDesktopGameSystem system;
    const std::string viaSystem = "https://example.invalid/$(touch${IFS}pwned);x`touch${IFS}pwned`";
    const std::string viaOpener = "https://example.invalid/$(touch pwned);x";
    for (const std::string& url : {viaSystem, viaOpener}) {
        EXPECT_EQ(url == viaSystem ? system.OpenUrl(url) : SpawnUrlOpener(url), TOpenUrlResult::Opened)
            << url;
        ASSERT_TRUE(NoChildLeft()) << url;
        ASSERT_TRUE(fs::exists(record)) << url;
        EXPECT_EQ(ReadWholeFileText(record), "1\n" + url + "\n");
        fs::remove(record);
        EXPECT_FALSE(fs::exists(work / "pwned")) << url;
        EXPECT_FALSE(fs::exists(temp.Dir() / "pwned")) << url;
        EXPECT_FALSE(fs::exists(bin / "pwned")) << url;
        int status = 0;
        errno = 0;
        EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << url;
        EXPECT_EQ(errno, ECHILD) << url;
    }

    // A refused text starts nothing.
    EXPECT_EQ(system.OpenUrl("file:///secret.txt"), TOpenUrlResult::Refused);
    EXPECT_TRUE(NoChildLeft());
    EXPECT_FALSE(fs::exists(record));
}

TEST(LinkButtonsOpener, WithoutXdgOpenInPathNothingStarts) {
    TempFolder temp;
    const fs::path empty = temp.Dir() / "empty";
    fs::create_directories(empty);
    const TPathScope path(empty.string());
    TDesktopGameSystem system;
    EXPECT_EQ(system.OpenUrl("https://example.invalid/"), TOpenUrlResult::NotStarted);
    errno = 0;
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace zel
