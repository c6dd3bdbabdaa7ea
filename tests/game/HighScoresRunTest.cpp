// The high-score window run by the headless runner on the installations the build lays out, with
// the fixtures' "HighScores.dat" and "Players.dat" in the per-user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::THeadlessRun;

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;
const std::string kFixtures = std::string(ZEL_FIXTURES_DIR) + "/highscores/";

// The title's button, then the next mode.
constexpr const char* kScript =
    "3000 exec WTitle_BHighScores_MouseUp\n"
    "3000 state\n"
    "3000 dump highscores\n"
    "3100 exec WHighScores_BRight_MouseUp\n"
    "3100 dump highscores\n";

// The runner of Root with the per-user folder User of Temp holding Scores as "HighScores.dat" and
// the fixture's profiles.
THeadlessRun RunScores(const fs::path& Root, const TempFolder& Temp, const std::string& User,
                       const std::string& Scores) {
    // The folder has to exist before the files go into it. The script and the runner's two output
    // files lie beside it, not among the game's own files.
    fs::create_directories(Temp.Path(User));
    WriteWholeFile(Temp.Path(User + "/HighScores.dat"), Scores);
    fs::copy_file(kFixtures + "Players.dat", Temp.Path(User + "/Players.dat"));
    WriteWholeFile(Temp.Path(User + ".script"), kScript);
    return testing::RunInstallation(
        Root, Temp.Path(User), {"--seed", "42", "--script", Temp.Path(User + ".script"), "--max-ms", "5000"},
        Temp.Path(User + ".out"), Temp.Path(User + ".err"));
}

// The lines of the N-th dump (from 0).
std::vector<std::string> DumpLines(const THeadlessRun& Run, int N) {
    // A "dump " line opens a dump and nothing closes it, so a dump runs to the next such line or
    // to the end of the output. An N past the last dump gives an empty vector, which is why the
    // first test asserts on that before it takes element 0.
    std::vector<std::string> lines;
    // Starting from -1 leaves the lines before the first dump without a match and makes the first
    // dump number 0.
    int dump = -1;
    for (const std::string& line : Run.Lines) {
        if (line.rfind("dump ", 0) == 0) {
            ++dump;
            continue;
        }
        // Since a dump has no end mark, a RESULT or state line printed after it would count as
        // part of it and is left out here.
        if (dump == N && line.rfind("RESULT ", 0) != 0 && line.rfind("state ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

// rfind with position 0 can match only at the start, so this is a prefix test. The order of the
// lines is kept, and the tests rely on it to index the rows.
std::vector<std::string> Starting(const std::vector<std::string>& Lines, const std::string& Head) {
    std::vector<std::string> found;
    for (const std::string& line : Lines)
        if (line.rfind(Head, 0) == 0) found.push_back(line);
    return found;
}

TEST(HighScoresRun, TheTitlesButtonShowsTheStoryTableAndTheNextModeInBothInstallations) {
    const std::string scores = ReadWholeFileText(kFixtures + "HighScores.dat");
    const std::string profiles = ReadWholeFileText(kFixtures + "Players.dat");
    // Each root has to pass the same checks. A new TempFolder per turn lets the name "user" serve
    // again; in a shared one copy_file would throw on the "Players.dat" already there.
    for (const fs::path& root : {kPacked, kLoose}) {
        SCOPED_TRACE(root.string());
        TempFolder temp;
        const THeadlessRun run = RunScores(root, temp, "user", scores);
        ASSERT_EQ(run.Status, 0);
        EXPECT_NE(run.Line("state ").find(" top=WHighScores "), std::string::npos) << run.Line("state ");

        const std::vector<std::string> story = DumpLines(run, 0);
        ASSERT_FALSE(story.empty());
        EXPECT_EQ(story[0], "mode 0");
        // The file's entries, the profiles' entries among them by score.
        EXPECT_EQ(Starting(story, "entry "),
                  (std::vector<std::string>{
                      "entry 0 mode=0 score=52000 external=0 submit=1 name=Anna",
                      "entry 1 mode=0 score=52000 external=1 submit=1 name=Anna",
                      "entry 2 mode=0 score=30000 external=0 submit=0 name=Tom & Jo <3> 'Q' \"R\"",
                      "entry 3 mode=0 score=15000 external=1 submit=0 name=Zo\xC3\xAB \xC3\x85sa",
                      "entry 4 mode=1 score=900 external=0 submit=0 name=Mia",
                      "entry 5 mode=0 score=800 external=1 submit=0 name=Eve",
                      "entry 6 mode=1 score=640 external=0 submit=1 name=Lea"}));
        const std::vector<std::string> rows = Starting(story, "row ");
        ASSERT_EQ(rows.size(), 13u);
        EXPECT_EQ(rows[0], "row 1 1| Anna|52000");
        EXPECT_EQ(rows[1], "row 2 2| Anna|52000");
        EXPECT_EQ(rows[2], "row 3 3| Tom & Jo <3> 'Q' \"R\"|30000");
        // The message in the rows below, wrapped by the grid's font.
        std::string message;
        // r counts from 0 and the printed rows from 1. A row of the message has an empty place
        // cell, such as "row 4 | Best day|", so the loop stops at the first row that has a place
        // again.
        std::size_t r = 3;
        for (; r < rows.size() && rows[r].rfind("row " + std::to_string(r + 1) + " | ", 0) == 0; ++r) {
            // The search from index 4 skips the blank after "row" and lands on the one after the
            // number, whatever its width. From "row 4 | Best day|" this leaves "| Best day|", 11
            // characters, and substr(2, 8) takes "Best day".
            const std::string cells = rows[r].substr(rows[r].find(' ', 4) + 1);
            message += cells.substr(2, cells.size() - 3);
        }
        EXPECT_EQ(message, "Best day in the shop ever, and the queue never ended!");
        ASSERT_LT(r + 1, rows.size());
        EXPECT_EQ(rows[r], "row " + std::to_string(r + 1) + " 4| Zo\xC3\xAB \xC3\x85sa|15000");
        EXPECT_EQ(rows[r + 1], "row " + std::to_string(r + 2) + " 5| Eve|800");
        // The r - 3 message rows take no place number, so the last place falls short of 13 by that
        // many: with two of them r is 5 and row 13 shows place 11.
        EXPECT_EQ(rows.back(),
                  "row 13 " + std::to_string(13 - (r - 3)) + "|----------------------|---------");

        const std::vector<std::string> next = DumpLines(run, 1);
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next[0], "mode 1");
        const std::vector<std::string> nextRows = Starting(next, "row ");
        ASSERT_EQ(nextRows.size(), 13u);
        EXPECT_EQ(nextRows[0], "row 1 1| Mia|900");
        // Mia's message takes a row without a place, so Lea is second but stands in row 3.
        EXPECT_EQ(nextRows[1], "row 2 | Boutique one|");
        EXPECT_EQ(nextRows[2], "row 3 2| Lea|640");

        // Nothing was saved: the file, damaged as it is, and the profiles are as they were.
        EXPECT_EQ(ReadWholeFileText(temp.Path("user/HighScores.dat")), scores);
        EXPECT_EQ(ReadWholeFileText(temp.Path("user/Players.dat")), profiles);
        EXPECT_EQ(ReadWholeFileText(temp.Path("user/HighScores.dat.damaged")), scores);
        EXPECT_NE(run.Log.find("[ Errors : 0 ,"), std::string::npos) << run.Log;
    }
}

TEST(HighScoresRun, AFileOfRandomBytesIsKeptAsideAndTheTableHoldsTheProfilesAlone) {
    SetRandSeed(99);
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += static_cast<char>(RandomBelow(256));
    TempFolder temp;
    const THeadlessRun run = RunScores(kLoose, temp, "user", bytes);
    ASSERT_EQ(run.Status, 0);
    const std::string path = temp.Path("user") + "/HighScores.dat";
    EXPECT_NE(run.Log.find(path + " - damaged, "), std::string::npos) << run.Log;
    EXPECT_NE(run.Log.find("; the file is kept as " + path + ".damaged"), std::string::npos) << run.Log;
    EXPECT_EQ(ReadWholeFileText(path + ".damaged"), bytes);
    // Reading alone must not touch the file: the copy is made beside it and the original stays.
    EXPECT_EQ(ReadWholeFileText(path), bytes);
    EXPECT_NE(run.Log.find("[ Errors : 0 ,"), std::string::npos) << run.Log;
    const std::vector<std::string> story = DumpLines(run, 0);
    for (const std::string& entry : Starting(story, "entry "))
        EXPECT_NE(entry.find(" external=1 "), std::string::npos) << entry;
    // The loop above passes with no entries at all, so the count is needed too: the three are the
    // profiles' entries.
    EXPECT_EQ(Starting(story, "entry ").size(), 3u);
    EXPECT_EQ(Starting(story, "row ").size(), 13u);
}

}  // namespace
}  // namespace zel

#endif
