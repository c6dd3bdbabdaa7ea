/*
 * Tests how a packed archive (an 8-byte header, a directory of 48-byte entries, then the data
 * area) is read, and how names are listed by mask from an archive or a disk folder. The helpers
 * build archive bytes as strings, Write puts them in the test's temporary folder, and a
 * TFileFolder opened on that path is checked through its fields, its lookups and the lines it
 * logs. The log grows during a test, so tests that open several archives note its length first and
 * compare just the added lines. Names come from Dir, while contents land in the MemFiles stream of
 * the same index once GetFile or LoadFileToMemory asks for them.
 */
#include "core/FileFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelRuntime.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "platform/ZelSystem.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Archive bytes written field by field, so that tests can also write what no packer would.
std::string U16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Low byte first. The shifts work on the unsigned value, so a negative number gives its two's
// complement bytes: -1 becomes four 0xFF bytes, which the tests of negative offsets and sizes
// need.
std::string I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}

// Checks nothing, so a test can write a label, a version or a count pair that the reader must
// complain about.
std::string Header(std::uint16_t label, std::uint16_t version, std::uint16_t count, std::uint16_t notCount) {
    return U16(label) + U16(version) + U16(count) + U16(notCount);
}

// One 48-byte entry; the name bytes are padded with 'x' (padding may hold any value).
std::string Entry(const std::string& name, std::int32_t offset, std::int32_t size, int lengthByte = -1) {
    // A lengthByte of 0 or more is written as it stands and may disagree with the name. The length
    // byte and the name share 36 bytes, so the resize would cut a name of more than 35 characters.
    std::string item(1, static_cast<char>(lengthByte < 0 ? static_cast<int>(name.size()) : lengthByte));
    item += name;
    item.resize(36, 'x');
    return item + I32(offset) + I32(size) + "pad!";
}

// The fourth field must hold the count with its 16 bits flipped: a count of 2 gives 65533. The
// remaining size is then up to the caller, who may append fewer entries than the count promises.
std::string ValidHeader(std::uint16_t count) {
    return Header(12345, 0, count, static_cast<std::uint16_t>(count ^ 0xFFFF));
}

const std::string kPers = "<Pers Name=\"Anna\"/>";
// The length is given because the text holds zero bytes; without it the string would end at the
// first one, after 8 bytes instead of 16.
const std::string kCoin = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Two entries whose bytes lie in the data area in the opposite order of the directory.
std::string TwoEntryArchive(std::uint16_t notCount = 65533) {
    // Offsets count from the start of the data area, not of the file. Coin.png fills bytes 0 to 15
    // there, so Pers.xml starts at 16, which is byte 104 + 16 = 120 of the file. A reader that
    // took the contents to follow the order of the directory would return the wrong bytes.
    return Header(12345, 0, 2, notCount) +
           Entry("Pers.xml", static_cast<std::int32_t>(kCoin.size()),
                 static_cast<std::int32_t>(kPers.size())) +
           Entry("Coin.png", 0, static_cast<std::int32_t>(kCoin.size())) + kCoin + kPers;
}

// Takes the whole contents whatever the stream's position is, and leaves that position alone, so
// it can be checked afterwards.
std::string Text(const TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

// Each test gets a temporary folder and the global log with its main log in that folder.
class FileFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "log");
        runtime_.emplace(TZelRuntimeSetup{.Clock = &clock_, .LogDir = (dir_ / "log").string()});
    }
    void TearDown() override { runtime_.reset(); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        WriteWholeFile(path, bytes);
        return path;
    }

    // Logged lines without the time column: "ERROR !!! text", "Warning! text" or, for hints, the text.
    std::vector<std::string> LogLines() const {
        // Reads the log file anew at each call, so the result holds what has been written up to
        // now. Before the file exists the list is empty, which lets a test take a first count
        // without a special case.
        const std::string path = (dir_ / "log" / "Log.txt").string();
        std::vector<std::string> lines;
        if (!FileExists(path)) return lines;
        const std::string text = ReadWholeFileText(path);
        std::size_t start = 0;
        int lineNo = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            // Without a final line break end is npos, and the length end - start is then larger
            // than the text; substr cuts it to what is left.
            const std::string line = text.substr(start, end - start);
            start = end == std::string::npos ? text.size() : end + 2;
            if (++lineNo <= 9) continue;  // the header
            const std::size_t close = line.find(") ");
            // Lines that do not open with a bracketed column are dropped silently, so a text that
            // itself contains a line break would show up here with its first line only.
            if (line.empty() || line[0] != '(' || close == std::string::npos) continue;
            lines.push_back(line.substr(close + 3));
        }
        return lines;
    }

    // The expected texts in these tests carry no error label, so the lines are compared without
    // it. Hints and warnings do not appear here.
    std::vector<std::string> ErrorLines() const {
        return testing::LinesOfKind(LogLines(), testing::kErrorLabel);
    }

    // The order of these members matters: dir_ is initialised from folder_, and runtime_ was given
    // the address of clock_, so it is declared after it and destroyed before it.
    testing::TempFolder folder_;
    fs::path dir_ = folder_.Dir();
    TFakeClock clock_;
    std::optional<TZelCoreRuntime> runtime_;
};

const std::string kLabelHint =
    "TFileFolder.Create BlockRead(F,Header,SizeOf(THeader),NumRead) Header.FolderLabel=12345 "
    "FolderLabelConst=12345";
// The second number is the complement of the stored field, not the field itself. It equals the
// count in a good header: a stored 65533 is logged as 2, a stored 0 as 65535.
std::string CountHint(int count, int notCount) {
    return "TFileFolder.Create BlockRead(F,Header,SizeOf(THeader),NumRead) Header.FileCount=" +
           std::to_string(count) + " not Header.NotFileCount=" + std::to_string(notCount);
}

using FileFolderOpen = FileFolderFixture;

TEST_F(FileFolderOpen, ValidArchiveLogsOnlyTheHeaderHints) {
    const std::string path = Write("game.zxc", TwoEntryArchive());
    TFileFolder archive(path);
    // The whole log is compared, so a further hint, a warning or an error on a good archive fails
    // the test, as does a change in the order of the two hints.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{kLabelHint, CountHint(2, 2)}));
    EXPECT_EQ(archive.FileName, path);
    EXPECT_EQ(archive.Header.FolderLabel, 12345);
    EXPECT_EQ(archive.Header.NotFileCount, 65533);
    // The data area follows the directory directly: 8 + 96 = 104.
    EXPECT_EQ(archive.DataStart, 8 + 2 * 48);
    ASSERT_EQ(archive.Dir.size(), 2u);
    ASSERT_EQ(archive.MemFiles.size(), 2u);
    EXPECT_EQ(archive.Dir[0].Name, "Pers.xml");
    EXPECT_EQ(archive.Dir[0].Offset, 16);
    EXPECT_EQ(archive.Dir[0].Size, static_cast<std::int32_t>(kPers.size()));
    EXPECT_EQ(archive.Dir[1].Name, "Coin.png");
    EXPECT_EQ(archive.MemFiles[0].Stream.Size(), 0);  // entries are read only when asked for
}

// A failed header check is logged but does not stop the reading: the directory is still filled
// from whatever the bytes say, and Dir and MemFiles keep the same length. Each case damages one
// thing, and its expected errors list everything that follows from it, in the order of the checks.
TEST_F(FileFolderOpen, DamagedHeaderLogsEachFailedCheckAndIsUsedAsRead) {
    // The two entries cover five bytes of data, 0 to 2 and 3 to 4, which is why the cases with an
    // undamaged directory append "abcde".
    const std::string entries = Entry("Pers.xml", 0, 3) + Entry("Coin.png", 3, 2);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> errors;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"sizing", TwoEntryArchive(0), {"Cannot open FileFolder (wrong sizing)"}, {"Pers.xml", "Coin.png"}},
        {"label",
         Header(4321, 0, 2, 65533) + entries + "abcde",
         {"Cannot open FileFolder (broked label)"},
         {"Pers.xml", "Coin.png"}},
        {"version",
         Header(12345, 1, 2, 65533) + entries + "abcde",
         {"Cannot open FileFolder (wrong version)"},
         {"Pers.xml", "Coin.png"}},
        // Five bytes: label 12345, version 0 and the low byte of the count 2; the rest reads as 0.
        {"short header",
         ValidHeader(2).substr(0, 5),
         {"Cannot open FileFolder (wrong file size)", "Cannot open FileFolder (wrong sizing)",
          "Cannot open Dir (wrong size)"},
         {"", ""}},
        // A count larger than the file holds: the missing entry has an empty name.
        {"short directory",
         ValidHeader(3) + entries,
         {"Cannot open Dir (wrong size)"},
         {"Pers.xml", "Coin.png", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(std::string(c.what) + ".zxc", c.bytes);
        const auto before = LogLines().size();
        TFileFolder archive(path);
        const auto lines = LogLines();
        // The log is shared by the cases, so the lines of earlier ones are cut off here.
        const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before),
                                             lines.end());
        EXPECT_EQ(testing::LinesOfKind(added, testing::kErrorLabel), c.errors);
        EXPECT_EQ(archive.FileName, path);
        std::vector<std::string> names;
        for (const TDirItem& item : archive.Dir) names.push_back(item.Name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(archive.MemFiles.size(), c.names.size());
    }
    // The archive with the wrong sizing is still read.
    TFileFolder archive(Write("again.zxc", TwoEntryArchive(0)));
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    // The last line is the sizing error, so the count hint stands just before it. It is logged
    // before the check fails and shows the complement of the stored 0.
    EXPECT_EQ(lines[lines.size() - 2], CountHint(2, 65535));
    const TMemoryStream* pers = archive.GetFile("Pers.xml");
    ASSERT_NE(pers, nullptr);
    EXPECT_EQ(Text(*pers), kPers);
}

TEST_F(FileFolderOpen, MissingFileWarnsAndFindsNothing) {
    // A FIFO or a device in the archive's place is no archive file either: it is never opened (a
    // FIFO would wait for a writer, a device give bytes without end).
    ASSERT_EQ(::mkfifo((dir_ / "pipe.zxc").c_str(), 0600), 0);
    // A link to a device serves here because making a device node needs special rights. It also
    // shows that the check follows the link to what it points at.
    fs::create_symlink("/dev/zero", dir_ / "zero.zxc");
    for (const char* name : {"none.zxc", "pipe.zxc", "zero.zxc"}) {
        const std::string path = (dir_ / name).string();
        const std::size_t before = LogLines().size();
        TFileFolder archive(path);
        const std::vector<std::string> lines = LogLines();
        // One warning and no header hints: nothing was read. The constructor does not throw, and
        // the object stays usable as an empty archive, with no name, no entries and failed
        // lookups.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
                  (std::vector<std::string>{"Warning! TFileFolder.Create (" + path + ") file not exist"}));
        EXPECT_EQ(archive.FileName, "");
        EXPECT_TRUE(archive.Dir.empty());
        EXPECT_EQ(archive.IndexOf("Pers.xml"), -1);
        EXPECT_EQ(archive.GetFile("Pers.xml"), nullptr);
        EXPECT_EQ(GetFileListByMaskFromFolder(&archive, ""), "");
    }
}

TEST_F(FileFolderOpen, NameLengthOver35IsTakenAs35) {
    // Exactly 35 characters, the longest name that fits beside the length byte.
    const std::string name35 = "abcdefghijklmnopqrstuvwxyz012345678";
    // Both lengths are above 127, so a reader that took the byte as signed would see a negative
    // length. Taken as 35, the 200 gives back the full name, while the 255 turns "Pic.png" into
    // its 7 characters and 28 bytes of padding.
    const std::string path =
        Write("long.zxc", ValidHeader(2) + Entry(name35, 0, 1, 200) + Entry("Pic.png", 1, 1, 255) + "AB");
    TFileFolder archive(path);
    ASSERT_EQ(archive.Dir.size(), 2u);
    EXPECT_EQ(archive.Dir[0].Name, name35);
    EXPECT_EQ(archive.Dir[1].Name, "Pic.png" + std::string(28, 'x'));
    EXPECT_EQ(archive.IndexOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"), 0);
    const TMemoryStream* s = archive.GetFile(name35);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(*s), "A");
}

using FileFolderRead = FileFolderFixture;

TEST_F(FileFolderRead, IndexOfIgnoresCaseAndFindsTheFirst) {
    // The first two names differ only in case and hold different bytes, so the "a" read below
    // proves that GetFile takes the same entry as IndexOf.
    const std::string path = Write("game.zxc", ValidHeader(3) + Entry("Pers.xml", 0, 1) +
                                                   Entry("pers.XML", 1, 1) + Entry("Coin.png", 2, 1) + "abc");
    TFileFolder archive(path);
    EXPECT_EQ(archive.IndexOf("PERS.XML"), 0);
    EXPECT_EQ(archive.IndexOf("coin.PNG"), 2);
    // The whole name must match, not just its beginning, and an empty name finds nothing as long
    // as no entry has one.
    EXPECT_EQ(archive.IndexOf("Pers"), -1);
    EXPECT_EQ(archive.IndexOf(""), -1);
    EXPECT_EQ(Text(*archive.GetFile("PERS.XML")), "a");
}

TEST_F(FileFolderRead, EveryOneOfManyEntriesIsFoundAtItsFirstPlace) {
    // 3,000 names, then the even ones again in upper case, then a few empty names: each lookup
    // finds the first entry of its name, whatever case it is asked in.
    constexpr int kCount = 3000;
    // 3000 + 1500 + 3 = 4503 entries, which fits the 16-bit count. Size 0 keeps the data area
    // empty, since only the names matter here.
    std::string directory;
    int entries = 0;
    for (int i = 0; i < kCount; ++i, ++entries) directory += Entry("e" + std::to_string(i) + ".png", 0, 0);
    for (int i = 0; i < kCount; i += 2, ++entries) directory += Entry("E" + std::to_string(i) + ".PNG", 0, 0);
    for (int i = 0; i < 3; ++i, ++entries) directory += Entry("", 0, 0);
    TFileFolder archive(Write("many.zxc", ValidHeader(static_cast<std::uint16_t>(entries)) + directory));
    ASSERT_EQ(archive.Dir.size(), static_cast<std::size_t>(entries));
    for (int i = 0; i < kCount; ++i) {
        // The query mixes the cases in a way that neither copy of the name is written. For even
        // numbers a later duplicate exists, at 3000 + i / 2, and must not be the one returned.
        // ASSERT stops at the first miss instead of reporting thousands.
        ASSERT_EQ(archive.IndexOf("E" + std::to_string(i) + ".png"), i);
        ASSERT_EQ(archive.IndexOf("e" + std::to_string(i) + ".PNG"), i);
    }
    // Here an empty name is a real entry: the first of the three stands after 3000 + 1500 others,
    // at 4500.
    EXPECT_EQ(archive.IndexOf(""), kCount + kCount / 2);
    for (const char* missing : {"e3000.png", "e-1.png", "e1.pn", "e1.pngx", "1.png"})
        EXPECT_EQ(archive.IndexOf(missing), -1) << missing;
}

TEST_F(FileFolderRead, GetFileRefillsTheSameStreamAtPositionZero) {
    TFileFolder archive(Write("game.zxc", TwoEntryArchive()));
    TMemoryStream* first = archive.GetFile("pers.xml");
    ASSERT_NE(first, nullptr);
    // The pointer leads into the archive's own MemFiles, so the caller does not own it, and a
    // later load of the same entry changes what it shows.
    EXPECT_EQ(first, &archive.MemFiles[0].Stream);
    EXPECT_EQ(Text(*first), kPers);
    EXPECT_EQ(first->Position(), 0);
    // Writing 29 bytes from position 4 makes the stream 33 bytes long, more than the 19 of the
    // entry. The next GetFile must therefore shorten it as well as overwrite it, or a spoilt tail
    // would remain.
    first->SetPosition(4);
    first->Write("spoilt bytes beyond the entry");
    TMemoryStream* second = archive.GetFile("PERS.xml");
    EXPECT_EQ(second, first);
    EXPECT_EQ(Text(*second), kPers);
    EXPECT_EQ(second->Position(), 0);

    archive.MemFiles[1].Stream.Clear();
    // LoadFileToMemory returns no pointer; the result is read from the stream with the entry's
    // index.
    archive.LoadFileToMemory("Coin.png");
    EXPECT_EQ(Text(archive.MemFiles[1].Stream), kCoin);
    EXPECT_EQ(archive.MemFiles[1].Stream.Position(), 0);
}

TEST_F(FileFolderRead, SizeZeroAndLastByteEntries) {
    // With three bytes of data both entries end exactly at the end of the file: 3 + 0 and 2 + 1.
    // The limit itself is allowed, even for an empty entry that starts there.
    TFileFolder archive(
        Write("game.zxc", ValidHeader(2) + Entry("Empty.txt", 3, 0) + Entry("Last.bin", 2, 1) + "abc"));
    const TMemoryStream* empty = archive.GetFile("Empty.txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Size(), 0);
    EXPECT_EQ(empty->Position(), 0);
    EXPECT_EQ(Text(*archive.GetFile("Last.bin")), "c");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileFolderRead, EntriesOutsideTheFileGiveWrongFileSizeAndAnEmptyStream) {
    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t size;
    };
    // The data area has 4 bytes. PastEnd and StartsAtEnd both end at 5. NegativeOffset ends at 1,
    // inside the data, but starts in the directory, so checking the end alone would let it
    // through. The sum for Huge wraps to -2 in 32 bits and would then look small enough.
    const std::vector<Case> cases = {
        {"PastEnd.bin", 0, 5},
        {"StartsAtEnd.bin", 4, 1},
        {"NegativeOffset.bin", -1, 2},
        {"NegativeSize.bin", 0, -1},
        {"Huge.bin", 0x7FFFFFFF, 0x7FFFFFFF},  // the sum overflows 32 bits
    };
    std::string dir;
    for (const Case& c : cases) dir += Entry(c.name, c.offset, c.size);
    TFileFolder archive(
        Write("game.zxc", ValidHeader(static_cast<std::uint16_t>(cases.size())) + dir + "data"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        TMemoryStream& stream = archive.MemFiles[i].Stream;
        // Old bytes are put in first, so that a size of 0 afterwards shows the failed load emptied
        // the stream.
        stream.Write("old contents");
        try {
            archive.LoadFileToMemory(cases[i].name);
            ADD_FAILURE() << "no error raised";
        } catch (const EZelError& e) {
            EXPECT_STREQ(e.what(), "Cannot load file (wrong file size)");
        }
        EXPECT_EQ(stream.Size(), 0);
        EXPECT_EQ(LogLines().back(), "TFileFolder.LoadFileToMemory (" + std::string(cases[i].name) +
                                         ") Cannot load file (wrong file size)");
        // A known name with bad bounds raises from GetFile too; it does not give a null pointer as
        // an unknown name does.
        EXPECT_THROW(archive.GetFile(cases[i].name), EZelError);
    }
}

TEST_F(FileFolderRead, UnknownNameRaisesWrongFileName) {
    TFileFolder archive(Write("game.zxc", TwoEntryArchive()));
    try {
        // The same unknown name has two outcomes: LoadFileToMemory logs a line and raises, while
        // GetFile answers with a null pointer. Callers that only want to ask whether a file is
        // there can use GetFile without a catch.
        archive.LoadFileToMemory("Nope.xml");
        ADD_FAILURE() << "no error raised";
    } catch (const EZelError& e) {
        EXPECT_STREQ(e.what(), "Cannot load file (wrong file name)");
    }
    EXPECT_EQ(LogLines().back(),
              "TFileFolder.LoadFileToMemory (Nope.xml) Cannot load file (wrong file name)");
    EXPECT_EQ(archive.GetFile("Nope.xml"), nullptr);
}

TEST(FileFolderMask, MatchesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // A mask must cover the whole name, so "ef*.xml" rejects "efCoin.xml.bak". A final ".*" also
    // accepts a name without a dot, as "README" and "Demo" show, yet "Demo2" fails "demo.*". Sets
    // ignore case as well: "A1" counts as inside a-c and is refused by "[!a-c]1".
    const Case cases[] = {
        {"efCoin.xml", "ef*.xml", true},
        {"Coin.xml", "ef*.xml", false},
        {"EFCOIN.XML", "ef*.xml", true},
        {"ef.xml", "ef*.xml", true},
        {"efCoin.xml.bak", "ef*.xml", false},
        {"Pic.png", "*.PNG", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"b1", "[a-c]1", true},
        {"B1", "[a-c]1", true},
        {"d1", "[a-c]1", false},
        {"d1", "[!a-c]1", true},
        {"A1", "[!a-c]1", false},
        {"x", "[xyz]", true},
        {"README", "*.*", true},
        {"a.b.c", "*.*", true},
        {"", "*", true},
        {"Demo", "demo.*", true},
        {"Demo.dat", "demo.*", true},
        {"Demo2", "demo.*", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"abc", "abc", true},
        {"abcd", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

TEST(FileFolderMask, MalformedSetsRaise) {
    // These are a set without its end, two sets without members, and ranges lacking one side. "x["
    // raises although "a" already differs at the "x", so a bad mask is reported whatever the name
    // is.
    for (const char* mask : {"[abc", "[]", "[!]", "[-a]", "[a-]", "x["})
        EXPECT_THROW(MatchesMask("a", mask), EZelError) << mask;
}

using FileFolderList = FileFolderFixture;

TEST_F(FileFolderList, ArchiveEntriesByMask) {
    const char* names[] = {"Pic.png", "Coin.xml", "efCoin.xml", "Back.PNG", "efStar.XML", "Readme"};
    std::string dir;
    for (const char* n : names) dir += Entry(n, 0, 0);
    TFileFolder archive(Write("game.zxc", ValidHeader(6) + dir));
    const std::string error = "GetFileListByMaskFromFolder(..,[;*.png) - Error searching files in Folder!";
    struct Case {
        std::string masks;
        std::string expected;
        std::vector<std::string> errors;
    };
    // The masks are worked through in their given order, and within each the entries keep the
    // directory's order, so "*.xml" puts its three names before the PNG files. Spaces around a
    // mask are dropped, a name matched twice is listed once, and no mask means everything. A
    // malformed mask logs one error quoting the whole list, and the masks after it still apply.
    const std::vector<Case> cases = {
        {"ef*.xml", "efCoin.xml\r\nefStar.XML\r\n", {}},
        {"*.png;*.PNG", "Pic.png\r\nBack.PNG\r\n", {}},
        {"", "Pic.png\r\nCoin.xml\r\nefCoin.xml\r\nBack.PNG\r\nefStar.XML\r\nReadme\r\n", {}},
        {" *.xml ; *.png ", "Coin.xml\r\nefCoin.xml\r\nefStar.XML\r\nPic.png\r\nBack.PNG\r\n", {}},
        {"[;*.png", "Pic.png\r\nBack.PNG\r\n", {error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.masks);
        const auto before = ErrorLines().size();
        EXPECT_EQ(GetFileListByMaskFromFolder(&archive, c.masks), c.expected);
        const auto errors = ErrorLines();
        EXPECT_EQ(
            std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end()),
            c.errors);
    }
    // A null folder is answered with an empty list and an error line; nothing is raised.
    EXPECT_EQ(GetFileListByMaskFromFolder(nullptr, "*.xml"), "");
    EXPECT_EQ(ErrorLines().back(),
              "GetFileListByMaskFromFolder(..,*.xml) - Error searching files in Folder!");
}

// The folder as the game writes it: a Windows path with backslashes.
std::string WinPath(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

TEST_F(FileFolderList, DiskFilesByMaskInNameOrder) {
    const fs::path data = dir_ / "Data";
    fs::create_directories(data / "d.xml");  // a folder that matches: never listed
    for (const char* name : {"b.xml", "A.XML", "c.png", ".hidden.xml"})
        WriteWholeFile((data / name).string(), "x");
    // Remembered to show at the end that a listing leaves the process's current folder unchanged.
    const fs::path cwd = fs::current_path();
    const std::string win = WinPath(data) + "\\";
    struct Case {
        std::string dir;
        std::string masks;
        std::string expected;
    };
    // Names are sorted within a mask, but the masks keep their order: "*.png;b*" gives c.png
    // before b.xml. Files whose names start with a dot are listed like others. A missing folder
    // gives an empty list and, as the check after the loop shows, no error.
    const std::vector<Case> cases = {
        {win, "*.xml", ".hidden.xml\r\nA.XML\r\nb.xml\r\n"},
        {win, "*.XML;*.xml", ".hidden.xml\r\nA.XML\r\nb.xml\r\n"},
        {win, "", ".hidden.xml\r\nA.XML\r\nb.xml\r\nc.png\r\n"},
        {win, "*.png;b*", "c.png\r\nb.xml\r\n"},
        {WinPath(data), "?.png", "c.png\r\n"},                // the "\" is added
        {WinPath(dir_ / "DATA") + "\\", "c.*", "c.png\r\n"},  // the folder is found without regard to case
        {WinPath(dir_ / "Missing") + "\\", "*.*", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileListByMask(c.dir, c.masks), c.expected) << c.dir << " " << c.masks;
    EXPECT_TRUE(ErrorLines().empty());

    // The folder is passed without its last backslash, while the logged text has it: the separator
    // is added before the masks are tried.
    EXPECT_EQ(GetFileListByMask(WinPath(data), "["), "");
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{"GetFileListByMask(" + win + ",[) - Error searching files!"}));
    EXPECT_EQ(fs::current_path(), cwd);
}

TEST_F(FileFolderList, EmptyDiskFolderMeansTheCurrentFolder) {
    // This file goes into the real current folder, not the temporary one, so the process id keeps
    // runs at the same time apart. The name has no wildcards and serves as its own mask.
    const std::string name = "quenlow_ff_current_" + std::to_string(::getpid()) + ".tmp";
    WriteWholeFile(name, "x");
    const std::string listed = GetFileListByMask("", name);
    // Deleted before the check, so the file is gone whatever the result.
    DeleteFileIfExists(name);
    EXPECT_EQ(listed, name + "\r\n");
}

}  // namespace
}  // namespace zel
