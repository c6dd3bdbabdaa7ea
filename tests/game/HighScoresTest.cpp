// The local high scores: the insert order, "HighScores.dat" read and written, a damaged file kept
// aside, the local table with the profiles, and the high-score window's handlers.
#include "game/shell/ZelHighScores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CryptStream.h"
#include "core/MemoryStream.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelRandom.h"
#include "core/ZelSettings.h"
#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/game/HighScoresFixture.h"
#include "tests/ui/TestFonts.h"
#include "ui/ZelEdit.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelGrid.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::HighScoreFixture;

const std::string& kZoe = testing::kHighScoreZoe;

std::vector<std::int32_t> CapsOf(const THighScore& Entry) { return {Entry.Caps.begin(), Entry.Caps.end()}; }

// ---- the list ----

TEST(HighScoresList, AnEqualScoreGoesAfterTheScoresItEquals) {
    // AddHighScore returns the index the entry got. The second 300 goes behind the first, at 2,
    // while 900 goes to 0 and pushes the rest down. "top" has mode 4 and the others mode 0, so the
    // order runs across the modes and takes no notice of them.
    THighScores list;
    EXPECT_EQ(AddHighScore("first", {}, 500, 0, {}, 1, list, -1), 0);
    EXPECT_EQ(AddHighScore("old", {}, 300, 0, {}, 2, list, -1), 1);
    EXPECT_EQ(AddHighScore("new", {}, 300, 0, {}, 3, list, -1), 2);
    EXPECT_EQ(AddHighScore("top", {}, 900, 4, {}, 4, list, -1), 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Name, "top");
    EXPECT_EQ(list[1].Name, "first");
    EXPECT_EQ(list[2].Name, "old");
    EXPECT_EQ(list[3].Name, "new");

    THighScores empty;
    EXPECT_EQ(AddHighScore("only", {}, -5, 0, {}, 1, empty, -1), 0);
    ASSERT_EQ(empty.size(), 1u);
}

TEST(HighScoresList, ANewEntryTakesItsFieldsAndTheFirstNineCups) {
    THighScores list;
    const std::vector<std::int32_t> caps{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The scores fall from call to call, so list[0] to list[2] are the entries in the order added.
    // The last argument sets Submit for 1; -1 and 0 both give false.
    AddHighScore("Kim", "hello", 40, 3, caps, 12, list, 1);
    AddHighScore("Lou", {}, 30, 0, std::vector<std::int32_t>{7, 7}, -1, list, -1);
    AddHighScore("Max", {}, 20, 0, {}, 5, list, 0);
    EXPECT_EQ(list[0].Message, "hello");
    EXPECT_EQ(list[0].Ultimate, 3);
    EXPECT_EQ(list[0].Id, 12);
    EXPECT_TRUE(list[0].Submit);
    EXPECT_FALSE(list[0].External);
    // CapsText stays empty on an added entry; it is filled when a line is read, with the
    // attribute's text down to its last blank.
    EXPECT_EQ(list[0].CapsText, "");
    EXPECT_EQ(CapsOf(list[0]), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Fewer than nine cups are filled up with zeros, and the tenth of the first list is dropped.
    EXPECT_EQ(CapsOf(list[1]), (std::vector<std::int32_t>{7, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(list[1].Submit);
    EXPECT_FALSE(list[2].Submit);
}

// ---- one line ----

TEST(HighScoresFile, ALineIsWrittenWithItsEntitiesAndNineCupsEachFollowedByABlank) {
    THighScores list;
    AddHighScore("A&<>'\"B", "m&m", 12345, 2, std::vector<std::int32_t>{1, 0, 2, 0, 0, 0, 0, 3, 1}, 7, list,
                 1);
    EXPECT_EQ(HighScoreLine(list[0]),
              "<High name=\"A&amp;&lt;&gt;&apos;&quot;B\" Message=\"m&amp;m\" score=\"12345\" Ultimate=\"2\" "
              "Caps=\"1 0 2 0 0 0 0 3 1 \" Id=\"7\" Submit=\"1\" />");
    const std::optional<THighScore> back = ReadHighScoreLine(HighScoreLine(list[0]));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "A&<>'\"B");
    EXPECT_EQ(back->Message, "m&m");
    EXPECT_EQ(back->CapsText, "1 0 2 0 0 0 0 3 1 ");
}

TEST(HighScoresFile, ALineIsReadByItsExactNamesAndDroppedWhenANumberDoesNotConvert) {
    // The shared ending gives Id 3, and every line to be accepted carries score 10 and mode 1, so
    // one set of checks serves them all.
    const std::string tail = " Caps=\"1 2\" Id=\"3\" Submit=\"1\" />";
    const struct {
        const char* What;
        std::string Line;
        bool Read;
    } cases[] = {
        {"whole", "<High name=\"N\" Message=\"\" score=\"10\" Ultimate=\"1\"" + tail, true},
        {"attributes in another order",
         "<High Submit=\"1\" Id=\"3\" Ultimate=\"1\" score=\"10\" Caps=\"1 2\" name=\"N\" />", true},
        {"no score", "<High name=\"N\" Message=\"\" Ultimate=\"1\"" + tail, false},
        {"a score in capitals only", "<High name=\"N\" Score=\"10\" Ultimate=\"1\"" + tail, false},
        {"an empty score", "<High name=\"N\" score=\"\" Ultimate=\"1\"" + tail, false},
        {"a score with a blank", "<High name=\"N\" score=\" 10\" Ultimate=\"1\"" + tail, false},
        {"a score beyond 32 bits", "<High name=\"N\" score=\"4294967296\" Ultimate=\"1\"" + tail, false},
        {"no mode", "<High name=\"N\" score=\"10\"" + tail, false},
        {"no id", "<High name=\"N\" score=\"10\" Ultimate=\"1\" Caps=\"1 2\" Submit=\"1\" />", false},
        {"a cup that is no number", "<High name=\"N\" score=\"10\" Ultimate=\"1\" Caps=\"1 x\" Id=\"3\" />",
         false},
        {"no name, message or cups", "<High score=\"10\" Ultimate=\"1\" Id=\"3\" />", true},
        {"not a tag at all", "score=\"10\" Ultimate=\"1\" Id=\"3\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The reader looks for the attributes and not for the tag, which is why the last case,
        // with no "<High", still gives an entry. Score, mode and id must each be there and
        // convert; "4294967296" is 2 to the power of 32 and does not fit. Name, message and cups
        // may be absent, but a cup that is present and no number drops the line.
        const std::optional<THighScore> entry = ReadHighScoreLine(c.Line);
        ASSERT_EQ(entry.has_value(), c.Read);
        if (!entry) continue;
        EXPECT_EQ(entry->Score, 10);
        EXPECT_EQ(entry->Ultimate, 1);
        EXPECT_EQ(entry->Id, 3);
        EXPECT_FALSE(entry->External);
    }
    // Negative numbers are valid, for the score and the id alike. What is absent falls back to an
    // empty name, nine zero cups and no Submit.
    const std::optional<THighScore> bare =
        ReadHighScoreLine("<High score=\"-4\" Ultimate=\"0\" Id=\"-1\" />");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Name, "");
    EXPECT_EQ(bare->Score, -4);
    EXPECT_EQ(CapsOf(*bare), std::vector<std::int32_t>(9, 0));
    EXPECT_FALSE(bare->Submit);
    // Ten cups: the first nine count; "Submit" is sent only when it is exactly "1"; an entity is
    // undone once.
    const std::optional<THighScore> long_ = ReadHighScoreLine(
        "<High name=\"a&amp;lt;b\" score=\"1\" Ultimate=\"0\" Caps=\"1  2\t3 4 5 6 7 8 9 10 \" Id=\"0\" "
        "Submit=\"yes\" />");
    ASSERT_TRUE(long_);
    // "&amp;" turns into "&" and the "lt;" behind it is not looked at again; a second pass would
    // give "a<b".
    EXPECT_EQ(long_->Name, "a&lt;b");
    EXPECT_EQ(CapsOf(*long_), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(long_->Submit);
}

// ---- the engine with a per-user folder ----

class HighScoresFixture : public testing::THighScoresFolder {
protected:
    // The hook is set by a free function and outlives the test's objects. Clearing it here covers
    // a test that a failed ASSERT ends early; a throwing hook left behind would stop the saves of
    // the tests after it.
    ~HighScoresFixture() override { SetHighScoresBeforeRename({}); }

    // The entries of mode Mode as "name score".
    std::vector<std::string> Shown(std::int32_t Mode) {
        std::vector<std::string> shown;
        for (const THighScore& e : List())
            if (e.Ultimate == Mode) shown.push_back(e.Name + " " + std::to_string(e.Score));
        return shown;
    }
};

using HighScoresFileRun = HighScoresFixture;

TEST_F(HighScoresFileRun, TheFixtureSavedBackHoldsItsReadableLinesWithCrLf) {
    folder.Write("HighScores.dat", HighScoreFixture("HighScores.dat"));
    LoadHighScore(engine, File(), List());
    ASSERT_EQ(List().size(), 4u);
    // The file's order, not sorted again; the line without a score is left out.
    EXPECT_EQ(Shown(0), (std::vector<std::string>{"Anna 52000", "Tom & Jo <3> 'Q' \"R\" 30000"}));
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"Mia 900", "Lea 640"}));
    EXPECT_EQ(CapsOf(List()[0]), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(List()[0].CapsText, "1 2 3 4 5 6 7 8 9 ");
    EXPECT_EQ(List()[1].Message, "Best day in the shop ever, and the queue never ended!");
    EXPECT_EQ(List()[0].Id, 3);
    EXPECT_TRUE(List()[0].Submit);
    EXPECT_FALSE(List()[1].Submit);

    // SaveHighScore takes no list: it writes engine.Game->Shell.HighScores, the same object that
    // List() refers to and the load above filled.
    SaveHighScore(engine, File());
    const std::string original = HighScoreFixture("HighScores.dat");
    // The kept lines must come back byte for byte, so the expected text is the fixture's own
    // lines, those with "score=", each ended with CR LF.
    std::string expected;
    for (const std::string& line : SplitTextLines(original))
        if (!line.empty() && line.find("score=") != std::string::npos) expected += line + "\r\n";
    EXPECT_EQ(FileText(), expected);
    EXPECT_TRUE(log.Errors().empty());
    // The damaged file was kept before it was replaced.
    EXPECT_EQ(ReadWholeFileText(folder.Path("HighScores.dat.damaged"), 1 << 20), original);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{File() +
                                                        " - damaged, 1 lines not read (4 entries read); the "
                                                        "file is kept as " +
                                                        File() + ".damaged"}));
}

TEST_F(HighScoresFileRun, ADamagedFileReadAgainIsKeptOnce) {
    folder.Write("HighScores.dat", HighScoreFixture("HighScores.dat"));
    LoadHighScore(engine, File(), List());
    // The second load replaces the list, so it holds 4 entries and not 8. The file's bytes match
    // the copy already made, so the warning changes its words and no second copy appears.
    LoadHighScore(engine, File(), List());
    EXPECT_EQ(List().size(), 4u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"HighScores.dat", "HighScores.dat.damaged"}));
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_NE(log.Warnings()[1].find("; the file was kept before as " + File() + ".damaged"),
              std::string::npos);
    // Another damage of the file is a second copy.
    folder.Write("HighScores.dat", "<High name=\"x\" />\r\n");
    // The line has no score, so nothing is read and the list ends up empty. These bytes differ
    // from the first copy, which stays, and the new one gets the ending "-2".
    LoadHighScore(engine, File(), List());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"HighScores.dat", "HighScores.dat.damaged",
                                                        "HighScores.dat.damaged-2"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(HighScoresFileRun, AMissingOrEmptyFileGivesAnEmptyListAndNoLine) {
    // The entry put in beforehand shows that loading clears the list even when there is no file to
    // read.
    AddHighScore("left over", {}, 1, 0, {}, 1, List(), -1);
    LoadHighScore(engine, File(), List());
    EXPECT_TRUE(List().empty());
    folder.Write("HighScores.dat", "\r\n  \r\n");
    // Blank lines alone are no damage: no warning is logged and no copy is made.
    LoadHighScore(engine, File(), List());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"HighScores.dat"});
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(HighScoresFileRun, RandomBytesAreKeptAsideAndTheNextSaveHoldsTheNewEntryAlone) {
    SetRandSeed(17);
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(RandomBelow(256));
    bytes[100] = '\0';
    folder.Write("HighScores.dat", bytes);
    LoadHighScore(engine, File(), List());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{File() + " - damaged, no text; the file is kept as " +
                                                        File() + ".damaged"}));
    // The copy aside exists, so the save may replace the file. It then holds Kim's line alone,
    // with the empty cup list written as nine zeros.
    AddHighScore("Kim", {}, 70, 0, {}, 2, List(), 0);
    SaveHighScore(engine, File());
    EXPECT_EQ(
        FileText(),
        "<High name=\"Kim\" Message=\"\" score=\"70\" Ultimate=\"0\" Caps=\"0 0 0 0 0 0 0 0 0 \" Id=\"2\" "
        "Submit=\"0\" />\r\n");
    EXPECT_EQ(ReadWholeFileText(folder.Path("HighScores.dat.damaged"), 1 << 20), bytes);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(HighScoresFileRun, AFileThatCannotBeKeptAsideIsNeverWritten) {
    // Larger than any copy the game makes: the reader refuses it, and so does the copy.
    folder.Write("HighScores.dat", "<High");
    // resize_file fills the file up with zero bytes to one byte beyond the limit. The same size
    // after the save is the sign that the file was left alone.
    std::filesystem::resize_file(File(), kMaxDataFileBytes + 1);
    LoadHighScore(engine, File(), List());
    EXPECT_TRUE(List().empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind(File() + " - not readable as text; no copy could be made (", 0), 0u);
    AddHighScore("Kim", {}, 70, 0, {}, 2, List(), 0);
    // The failed load has to be remembered until the save: with no copy aside, writing would
    // destroy the only one there is. The save gives up and logs a further error, hence back()
    // below.
    SaveHighScore(engine, File());
    EXPECT_EQ(std::filesystem::file_size(File()), kMaxDataFileBytes + 1);
    EXPECT_EQ(log.Errors().back(), File() + " - not written: the damaged file could not be copied aside");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"HighScores.dat"});
}

TEST_F(HighScoresFileRun, ASaveStoppedBeforeTheRenameLeavesTheOldFile) {
    const std::string old =
        "<High name=\"Old\" Message=\"\" score=\"5\" Ultimate=\"0\" Caps=\"0 0 0 0 0 0 0 0 0 \" "
        "Id=\"1\" Submit=\"0\" />\r\n";
    folder.Write("HighScores.dat", old);
    LoadHighScore(engine, File(), List());
    AddHighScore("New", {}, 9, 0, {}, 1, List(), 0);
    // The hook runs when the new text is written but not yet renamed over the old file. Throwing
    // there stands for a save cut short at the last moment.
    SetHighScoresBeforeRename([] { throw std::runtime_error("stopped"); });
    // The exception stays inside SaveHighScore and ends up as an error line. The folder must then
    // hold the old file only, so the unfinished one has to be gone.
    SaveHighScore(engine, File());
    EXPECT_EQ(FileText(), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"HighScores.dat"});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TZelGameEngine.SaveHighScore (" + File() + ")"});
    SetHighScoresBeforeRename({});
    // The list kept both entries through the failed save, so trying again writes two lines.
    SaveHighScore(engine, File());
    EXPECT_EQ(SplitTextLines(FileText()).size(), 2u);
}

TEST_F(HighScoresFileRun, ExternalEntriesAreNeverWritten) {
    AddHighScore("Mine", {}, 10, 0, {}, 1, List(), 0);
    // AddHighScore has no argument for External, so the mark is set afterwards through the
    // returned index. 20 beats 10, so the profile is at 0 and "Mine" at 1, the one line expected
    // in the file.
    const std::int32_t at = AddHighScore("Profile", {}, 20, 0, {}, 2, List(), -1);
    List()[static_cast<std::size_t>(at)].External = true;
    SaveHighScore(engine, File());
    EXPECT_EQ(SplitTextLines(FileText()), std::vector<std::string>{HighScoreLine(List()[1])});
}

// ---- the local table ----

class HighScoresTable : public HighScoresFixture {
protected:
    // "HighScores.dat" is only put in place here, not loaded: MakeHighScores reads it, and it
    // reads "Players.dat" anew too, so a test can still change or remove that file before the
    // call.
    HighScoresTable() {
        folder.Write("HighScores.dat", HighScoreFixture("HighScores.dat"));
        OpenProfiles(HighScoreFixture("Players.dat"));
    }
    void CheckTable() {
        EXPECT_EQ(Shown(0),
                  (std::vector<std::string>{"Anna 52000", "Anna 52000", "Tom & Jo <3> 'Q' \"R\" 30000",
                                            kZoe + " 15000", "Eve 800"}));
        EXPECT_EQ(Shown(1), (std::vector<std::string>{"Mia 900", "Lea 640"}));
        // The indexes below run over both modes together, by score: 52000, 52000, 30000, 15000,
        // 900, 800, 640. That puts Anna's profile at 1 and the other two at 3 and 5. The assert
        // keeps those accesses in range.
        ASSERT_EQ(List().size(), 7u);
        // The profiles' entries: after the file's equal score, with their ids, cups and marks.
        const THighScore& anna = List()[1];
        EXPECT_TRUE(anna.External);
        EXPECT_TRUE(anna.Submit);
        EXPECT_EQ(anna.Id, 3);
        EXPECT_EQ(anna.Message, "");
        EXPECT_EQ(CapsOf(anna), (std::vector<std::int32_t>{4, 3, 2, 1, 0, 0, 0, 0, 1}));
        const THighScore& zoe = List()[3];
        EXPECT_TRUE(zoe.External);
        EXPECT_FALSE(zoe.Submit);
        EXPECT_EQ(zoe.Id, 7);
        EXPECT_EQ(CapsOf(zoe), (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 2, 3}));
        const THighScore& eve = List()[5];
        EXPECT_EQ(eve.Name, "Eve");
        EXPECT_TRUE(eve.External);
        EXPECT_FALSE(eve.Submit);
        EXPECT_EQ(eve.Id, -1);
        EXPECT_FALSE(List()[0].External);
        EXPECT_FALSE(List()[2].External);
    }
};

TEST_F(HighScoresTable, TheFileAndTheProfilesWithCoinsThatShow) {
    MakeHighScores(engine);
    CheckTable();
    EXPECT_TRUE(log.Errors().empty());
    for (const std::string& hint : log.Hints())
        EXPECT_EQ(hint.find("CryptStream"), std::string::npos) << hint;
}

TEST_F(HighScoresTable, EncipheredProfilesGiveTheSameTable) {
    const std::string plain = HighScoreFixture("Players.dat");
    TMemoryStream source, enciphered;
    source.Assign(plain.data(), plain.size());
    // Enciphers the fixture with the key the game reads its data files with; the result then
    // replaces the plain file written by the constructor.
    CryptStream(source, enciphered, settings::DataFileCipherKey);
    const std::vector<std::uint8_t>& bytes = enciphered.Bytes();
    folder.Write("Players.dat", std::string(bytes.begin(), bytes.end()));
    MakeHighScores(engine);
    CheckTable();
    EXPECT_TRUE(log.Errors().empty());
    const std::vector<std::string> hints = log.Hints();
    // The same table would not tell which path was taken; the single hint does, as the counterpart
    // of the test before, where plain profiles must leave no such hint.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "TZelGameEngine.MakeHighScores - CryptStream"), 1);
}

TEST_F(HighScoresTable, MissingOrDamagedProfilesEndTheTableAfterTheFilesEntries) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        const std::string profiles = HighScoreFixture("Players.dat").substr(0, 300);
        if (missing)
            std::filesystem::remove(folder.Path("Players.dat"));
        else
            folder.Write("Players.dat", profiles);
        // Both turns use one engine, so the list must be built afresh each time; entries left from
        // the first turn would double the names below.
        MakeHighScores(engine);
        EXPECT_EQ(Shown(0), (std::vector<std::string>{"Anna 52000", "Tom & Jo <3> 'Q' \"R\" 30000"}));
        // The file's entries are in the list before the profiles are read, so a failure there
        // costs only the profiles' part. Each turn adds one error, two in all at the end.
        EXPECT_EQ(log.Errors().back(), "TZelGameEngine.MakeHighScores");
        // The profiles' file is the profiles' own: left as it was, no copy of it.
        if (!missing) {
            EXPECT_EQ(ReadWholeFileText(folder.Path("Players.dat"), 1 << 20), profiles);
        }
        EXPECT_FALSE(std::filesystem::exists(folder.Path("Players.dat.damaged")));
    }
    EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
}  // namespace zel
