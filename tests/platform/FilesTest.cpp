/*
 * Exercises the file layer on a real temporary folder: listing order and entry kinds, bounded
 * reads, atomic saves and path lookup without regard to case. Tests build their files through
 * TempFolder, then compare what the layer returns or throws with what is on disk. The SpecialFiles
 * fixture adds a FIFO, links and a device link, so that listing and reading can be checked against
 * the same entries. Failures are expected as EFileError, except that FileExists answers false.
 */
#include "platform/ZelFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Keeps the order of the listing, so a comparison with a literal list checks the sorting as well
// as the names.
std::vector<std::string> NamesOf(const std::vector<TFolderEntry>& entries) {
    std::vector<std::string> names;
    for (const TFolderEntry& e : entries) names.push_back(e.Name);
    return names;
}

TEST(PlatformFiles, FolderOrderIgnoresCaseThenComparesBytes) {
    const testing::TempFolder folder;
    for (const char* name : {"b", "Zed", "A.txt", "B", "_x", "a", "a.TXT"}) folder.Write(name, "x");
    // "_" (0x5F) comes before the letters once they are lower case; equal names in folded case go by
    // their bytes, upper case first.
    EXPECT_EQ(NamesOf(ListFolder(folder.Dir().string())),
              (std::vector<std::string>{"_x", "a", "A.txt", "a.TXT", "B", "b", "Zed"}));
    EXPECT_THROW(ListFolder(folder.Path("missing")), EFileError);
}

// A folder with one entry of every kind the listing tells apart.
class SpecialFiles : public ::testing::Test {
protected:
    // The link targets "plain.txt" and "nowhere" are relative and so resolve inside this folder;
    // the first exists, the second does not. /dev/zero is a character device that never reports an
    // end of file.
    void SetUp() override {
        folder_.Write("plain.txt", "plain");
        fs::create_directory(folder_.Dir() / "sub");
        ASSERT_EQ(::mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", folder_.Dir() / "zero");
        fs::create_symlink("plain.txt", folder_.Dir() / "link.txt");
        fs::create_symlink("nowhere", folder_.Dir() / "dangling");
    }
    testing::TempFolder folder_;
};

TEST_F(SpecialFiles, ListingTellsRegularFilesFromTheRest) {
    struct Expected {
        std::string name;
        TEntryKind kind;
    };
    // In the order ListFolder returns them, since the loop below compares by index. Links are
    // judged by their target: link.txt counts as a file, zero leads to a device and dangling to
    // nothing, so both are Other.
    const std::vector<Expected> expected = {
        {"dangling", TEntryKind::Other}, {"link.txt", TEntryKind::File}, {"pipe", TEntryKind::Other},
        {"plain.txt", TEntryKind::File}, {"sub", TEntryKind::Folder},    {"zero", TEntryKind::Other},
    };
    const std::vector<TFolderEntry> listed = ListFolder(folder_.Dir().string());
    // Must stop the test on a mismatch, because the loop indexes expected by the length of listed.
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].Name, expected[i].name);
        EXPECT_EQ(listed[i].Kind, expected[i].kind) << expected[i].name;
    }
}

TEST_F(SpecialFiles, OnlyRegularFilesAreRead) {
    // Neither waits for a writer on the FIFO nor reads zeros without end: both are refused.
    for (const char* name : {"pipe", "zero", "sub", "dangling"}) {
        EXPECT_FALSE(FileExists(folder_.Path(name))) << name;
        EXPECT_THROW(ReadWholeFile(folder_.Path(name)), EFileError) << name;
        EXPECT_THROW(TFileHandle{folder_.Path(name)}, EFileError) << name;
    }
    // Refusing the other links must not refuse links as such: this one leads to a regular file.
    EXPECT_EQ(ReadWholeFileText(folder_.Path("link.txt")), "plain");
}

TEST(PlatformFiles, WholeFileReadsAreBounded) {
    const testing::TempFolder folder;
    const std::string path = folder.Write("ten.bin", "0123456789");
    // The limit is inclusive: 10 bytes pass with a limit of 10, and a limit of 9 throws instead of
    // returning a shortened result.
    EXPECT_EQ(ReadWholeFile(path, 10).size(), 10u);
    EXPECT_THROW(ReadWholeFile(path, 9), EFileError);
    EXPECT_THROW(ReadWholeFileText(path, 0), EFileError);

    const TFileHandle file(path);
    EXPECT_EQ(file.Size(), 10);
    char buffer[8] = {};
    // Asks for 8 bytes at offset 6 of a 10-byte file, so 10 - 6 = 4 are left to read.
    EXPECT_EQ(file.ReadAt(6, buffer, sizeof buffer), 4u) << "fewer only where the file ends";
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // An offset exactly at the end is an empty read, not an error.
    EXPECT_EQ(file.ReadAt(10, buffer, sizeof buffer), 0u);
}

TEST(PlatformFiles, SaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
    const testing::TempFolder folder;
    const std::string path = folder.Path("options.cfg");
    // Left by killed saves of this file: removed.
    folder.Write("options.cfg.4242-7.tmp", "half");
    folder.Write("options.cfg.tmp", "half");
    // Not temporary files of this file: kept.
    folder.Write("options.cfg.notes.tmp", "mine");
    folder.Write("Players.dat.4242-7.tmp", "other file");
    // The temporary file of a save still running (it holds its lock): kept.
    const std::string running = folder.Write("options.cfg.99-1.tmp", "running");
    // A flock lock belongs to the open file description, so this one conflicts with a lock tried
    // through another open of the file, even within one process. It can therefore play the part of
    // a second program's save. The lock goes when fd is closed.
    const int fd = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    AtomicWriteFile(path, "saved");
    ::close(fd);
    EXPECT_EQ(ReadWholeFileText(path), "saved");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"options.cfg", "options.cfg.99-1.tmp",
                                                        "options.cfg.notes.tmp", "Players.dat.4242-7.tmp"}));

    // Its lock released, the next save removes it too.
    AtomicWriteFile(path, "again");
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"options.cfg", "options.cfg.notes.tmp", "Players.dat.4242-7.tmp"}));
}

TEST(PlatformFiles, NewFilesLandInTheFolderFoundWithoutRegardToCase) {
    const testing::TempFolder folder;
    fs::create_directories(folder.Dir() / "Data" / "Profiles");
    const std::string base = folder.Dir().string();
    // Backslashes become slashes and existing folders take their spelling from the disk, while
    // New.dat, which does not exist yet, keeps the spelling given.
    EXPECT_EQ(ResolveGamePath(base + "\\DATA\\profiles\\New.dat"), base + "/Data/Profiles/New.dat");
    // A folder that is not found is no error here; the rest of the path stays as it was written.
    EXPECT_EQ(ResolveGamePath(base + "\\Missing\\New.dat"), base + "/Missing/New.dat");
    // Without the lookup, a case-sensitive file system would find no folder named data/PROFILES to
    // write into.
    AtomicWriteFile(ResolveGamePath(base + "\\data\\PROFILES\\New.dat"), "x");
    EXPECT_TRUE(FileExists(base + "/Data/Profiles/New.dat"));
}

}  // namespace
}  // namespace zel
