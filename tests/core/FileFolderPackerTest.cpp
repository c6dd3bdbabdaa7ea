// Runs the built archive packer as a separate program and reads what it wrote with the engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/ZelSettings.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The path is fixed at build time by the ZEL_BINARY_DIR macro, so the tests do not depend on the
// working directory.
const std::string kPacker = std::string(ZEL_BINARY_DIR) + "/tools/zxcpack";

// The exit code starts at -1, so a result that was never filled in cannot pass for success.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FileFolderPacker : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing packer gives one
    // clear message instead of many.
    void SetUp() override { ASSERT_TRUE(FileExists(kPacker)) << "build the packer first: " << kPacker; }

    // Runs the packer with the arguments as they are (no shell); its output goes to files.
    RunResult Run(const std::vector<std::string>& args) {
        // The captures lie directly in the temporary folder, outside the subfolders that are
        // packed, so they never end up in an archive.
        const std::string outPath = (dir_ / "stdout.txt").string();
        const std::string errPath = (dir_ / "stderr.txt").string();
        RunResult r;
        r.exitCode = testing::RunProgram(kPacker, args, outPath, errPath);
        // A capture file that was not created leaves the text empty instead of raising a file
        // error.
        if (FileExists(outPath)) r.out = ReadWholeFileText(outPath);
        if (FileExists(errPath)) r.err = ReadWholeFileText(errPath);
        return r;
    }

    std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }
    void Put(const std::string& relative, const std::string& bytes) const {
        // WriteWholeFile does not create folders, so the parents must exist first.
        fs::create_directories((dir_ / relative).parent_path());
        WriteWholeFile(Path(relative), bytes);
    }

    // Must stay declared before dir_, whose initializer reads it; members are initialized in
    // declaration order. It also owns the folder for the length of the test.
    testing::TempFolder folder_;
    fs::path dir_ = folder_.Dir();
};

// Includes NUL, CR and LF, so any text handling on the way through the packer would change the
// content.
std::string AllByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

TEST_F(FileFolderPacker, BuildListExtractGiveBackEveryFile) {
    // The set covers nested folders, an empty file, a larger one, binary content and a name of
    // exactly 35 characters, the longest that fits.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"src/Pers.xml", "<Pers Name=\"Anna\"/>\r\n"},
        {"src/Pictures/Coin.png", AllByteValues()},
        {"src/Sounds/deep/Empty.ogg", ""},
        {"src/efCoin.xml", std::string(5000, 'e')},
        {"src/abcdefghijklmnopqrstuvwxyz01234.xml", "35"},
    };
    for (const auto& [path, bytes] : files) Put(path, bytes);
    const std::string archivePath = Path("game.zxc");

    const RunResult built = Run({"build", archivePath, Path("src")});
    ASSERT_EQ(built.exitCode, 0) << built.err;

    // Plain names in name order, with their sizes.
    const RunResult listed = Run({"list", archivePath});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Folders are dropped from the names. Capitals sort before small letters because the order
    // goes by byte value, so Pers.xml precedes abcdefghijklmnopqrstuvwxyz01234.xml.
    EXPECT_EQ(listed.out,
              "Coin.png\t256\nEmpty.ogg\t0\nPers.xml\t21\nabcdefghijklmnopqrstuvwxyz01234.xml\t2\nefCoin."
              "xml\t5000\n");

    for (const auto& [path, bytes] : files) {
        const std::string name = fs::path(path).filename().string();
        SCOPED_TRACE(name);
        const RunResult toFile = Run({"extract", archivePath, name, Path("out.bin")});
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
        EXPECT_EQ(ReadWholeFileText(Path("out.bin")), bytes);
        // Without an output path the content goes to standard output, and the upper-case name
        // shows that lookup ignores case.
        const RunResult toStdout = Run({"extract", archivePath, AsciiUpperCase(name)});
        ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
        EXPECT_EQ(toStdout.out, bytes);
    }

    // The layout as the engine reads it: label, version, count and its complement, 48-byte entries.
    const std::string raw = ReadWholeFileText(archivePath);
    ASSERT_GE(raw.size(), 8u + 5 * 48);
    // Numbers are little-endian: the count 5 is 05 00, and its complement 0xFFFA is FA FF.
    EXPECT_EQ(raw.substr(0, 8), std::string("\x39\x30\x00\x00\x05\x00\xFA\xFF", 8));
    // One length byte, 35 bytes of zero-padded name (8 + 27) and 12 bytes of numbers make 48. The
    // middle number, 00 01 00 00, is the size 256.
    EXPECT_EQ(raw.substr(8, 48), std::string(1, '\x08') + "Coin.png" + std::string(27, '\0') +
                                     std::string("\0\0\0\0\0\x01\0\0\0\0\0\0", 12));
    std::size_t total = 0;
    for (const auto& f : files) total += f.second.size();
    // The contents follow the entries unpadded and uncompressed: 8 + 240 + 5279 = 5527 bytes.
    EXPECT_EQ(raw.size(), 8 + 5 * 48 + total);

    const RunResult missing = Run({"extract", archivePath, "Nope.xml"});
    // A failed lookup must show in the exit code, for scripts, and name the entry on standard
    // error, for people.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("Nope.xml"), std::string::npos);
}

TEST_F(FileFolderPacker, ListShowsEveryEntryOnOneLine) {
    // Names with a CR LF, a tab, a backslash and other control bytes; Windows-1252 letters stay.
    for (const char* name : {"Fake\r\nEntry.xml", "tab\there", "back\\slash", "bell\x07\x7F", "Caf\xE9.xml"})
        Put(std::string("src/") + name, "xy");
    const std::string archivePath = Path("game.zxc");
    ASSERT_EQ(Run({"build", archivePath, Path("src")}).exitCode, 0);
    const RunResult listed = Run({"list", archivePath});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Control bytes are written as escapes, so a name with a line break cannot pose as a second
    // entry. The backslash is doubled so that a real one differs from the start of an escape.
    EXPECT_EQ(listed.out,
              "Caf\xE9.xml\t2\n"
              "Fake\\r\\nEntry.xml\t2\n"
              "back\\\\slash\t2\n"
              "bell\\x07\\x7F\t2\n"
              "tab\\there\t2\n");
}

TEST_F(FileFolderPacker, BuildRefusesNamesTheArchiveCannotHold) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string message;
    };
    // The long name has 36 characters, one too many. The other two cases collide only because
    // folders are dropped and lookup ignores case, which would leave one of the files unreachable.
    const std::vector<Case> cases = {
        {"long", {"a.xml", "abcdefghijklmnopqrstuvwxyz012345.xml"}, "longer than 35"},
        {"case", {"Pers.xml", "sub/PERS.XML"}, "differ only in letter case"},
        {"same", {"one/Pers.xml", "two/Pers.xml"}, "differ only in letter case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so files from an earlier one cannot cause the refusal.
        for (const std::string& f : c.files) Put(std::string(c.what) + "/" + f, "x");
        const std::string archivePath = Path(std::string(c.what) + ".zxc");
        const RunResult r = Run({"build", archivePath, Path(c.what)});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One bad name refuses the whole build, and no partial archive stays behind.
        EXPECT_FALSE(FileExists(archivePath));
    }
}

TEST_F(FileFolderPacker, CryptRunsTheDataFileCipherWithTheProgramKey) {
    // The 44 bytes make five full blocks and a tail of four, so both paths of the cipher are used.
    const std::string text = "<?xml version=\"1.0\"?>\r\n<Root Version=\"3\"/>\r\n";
    Put("Players.xml", text);
    ASSERT_EQ(Run({"crypt", Path("Players.xml"), Path("Players.dat")}).exitCode, 0);
    const std::string enciphered = ReadWholeFileText(Path("Players.dat"));
    TMemoryStream source;
    TMemoryStream dest;
    source.Write(enciphered);
    CryptStream(source, dest, settings::DataFileCipherKey);
    // Reading the remaining text gives everything because CryptStream leaves the destination at
    // position 0.
    EXPECT_EQ(dest.RemainingText(), text);
    // The same command deciphers, since the cipher is its own inverse.
    ASSERT_EQ(Run({"crypt", Path("Players.dat"), Path("Back.xml")}).exitCode, 0);
    EXPECT_EQ(ReadWholeFileText(Path("Back.xml")), text);
}

}  // namespace
}  // namespace zel
