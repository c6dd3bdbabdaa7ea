// The title run by the headless runner on both installations: the daily bonus taken by the mouse
// on a given date, Play and Continue on saved profiles, and Quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Plays whole runs of the game through the headless runner and judges them by their exit status,
// output lines, log and the Players.dat they leave. TTitleRuns gives a user name its own
// preference folder, script and output files. Profile comes before Run for the same user, because
// it writes the files that the run starts from. The bonus and Play tests repeat on both
// installations, while the clock and Quit tests use the packed one.
const fs::path kInstalls[] = {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE};

using testing::THeadlessRun;

// The lines of the run that hold Text.
std::vector<std::string> With(const THeadlessRun& Run, const std::string& Text) {
    std::vector<std::string> found;
    for (const std::string& line : Run.Lines)
        if (line.find(Text) != std::string::npos) found.push_back(line);
    return found;
}

// The runs of one installation, each in a per-user folder of its own.
class TTitleRuns {
public:
    explicit TTitleRuns(fs::path Install) : install_(std::move(Install)) {}

    // The folder is kept between calls, so a second run for the same user starts on what the first
    // one saved. More is taken by value because the script option is put in front of the caller's
    // options.
    THeadlessRun Run(const std::string& User, const std::string& Script, std::vector<std::string> More) {
        const std::string prefs = Prefs(User);
        ForceDirectories(prefs);
        More.insert(More.begin(), {"--script", temp_.Write(User + ".script", Script)});
        return testing::RunInstallation(install_, prefs, More, temp_.Path(User + ".out"),
                                        temp_.Path(User + ".err"));
    }
    // The closing slash lets callers append a file name directly.
    std::string Prefs(const std::string& User) const { return temp_.Path(User) + "/"; }
    std::string Players(const std::string& User) const {
        return ReadWholeFileText(Prefs(User) + "Players.dat");
    }
    // A profile "Headless" made by a first run, then changed: each key's text replaced.
    void Profile(const std::string& User, const std::vector<std::pair<std::string, std::string>>& Keys) {
        // One real run per TTitleRuns supplies a Players.dat in the game's own format. It is made
        // on the first need and shared by the later profiles.
        if (!made_) {
            const THeadlessRun first = Run("first", "", {"--episode", "1", "--level", "0", "--start-only"});
            EXPECT_EQ(first.Status, 0);
            made_ = true;
        }
        // Starting again from the first run's file keeps one user's changes out of the next user's
        // profile.
        std::string players = Players("first");
        for (const auto& [key, value] : Keys) {
            const std::string open = "<" + key + ">";
            const std::size_t from = players.find(open);
            // If the opening tag is missing, from is npos, and a search from there finds nothing
            // either. The one check on to therefore covers both tags.
            const std::size_t to = players.find("</" + key + ">", from);
            EXPECT_NE(to, std::string::npos) << key;
            if (to == std::string::npos) continue;
            // Only the text between the tags goes. For CurrentCoins the opening tag has 14
            // characters, so the replaced part starts at from + 14 and is to - from - 14 long.
            players.replace(from + open.size(), to - from - open.size(), value);
        }
        ForceDirectories(Prefs(User));
        WriteWholeFile(Prefs(User) + "Players.dat", players);
        // copy_file refuses an existing target and throws, so a user name can be given to Profile
        // once per TTitleRuns.
        fs::copy_file(Prefs("first") + "options.cfg", Prefs(User) + "options.cfg");
    }

private:
    fs::path install_;
    TempFolder temp_;
    bool made_ = false;
};

// The value of Key in a line of "key=value" fields.
std::int64_t Field(const std::string& Line, const std::string& Key) {
    // The leading space keeps "x" from matching the end of a longer key. In "a x=40 w=20" the
    // match is at 1, the value starts at 1 + 1 + 2 = 4 and ends before the space at 6, giving 40.
    // The last field has no space after it, and the huge count then takes the rest of the line. A
    // missing key or an unreadable number gives -1.
    const std::size_t at = Line.find(" " + Key + "=");
    if (at == std::string::npos) return -1;
    const std::size_t from = at + Key.size() + 2;
    return ParseInt64(Line.substr(from, Line.find(' ', from) - from)).value_or(-1);
}

// The last bonus lies one day before the date in kBonusDay, so a new one is due. The known sums
// make the payment visible in the saved file.
const std::vector<std::pair<std::string, std::string>> kBonusProfile{
    {"DataTitleSelect", "10.03.2024"}, {"CurrentCoins", "250"}, {"TotalCoins", "4000"}};
// Both runs share the date and the seed, because the second one clicks where the first one found
// the piece.
const std::vector<std::string> kBonusDay{"--date", "2024-03-11T15:00:00", "--seed", "7", "--trace"};

// The first run only looks up where the bonus piece stands. The second starts from a fresh copy of
// the same profile and presses there twice.
TEST(TitleRun, TheDailyBonusIsOfferedOnANewDayAndTakenOnceByTheMouse) {
    for (const fs::path& install : kInstalls) {
        SCOPED_TRACE(install.string());
        TTitleRuns runs(install);
        runs.Profile("look", kBonusProfile);
        const THeadlessRun look = runs.Run("look", "12500 dump title,title-strip\n", [] {
            std::vector<std::string> more = kBonusDay;
            more.insert(more.end(), {"--max-ms", "13000"});
            return more;
        }());
        ASSERT_EQ(look.Status, 0);
        EXPECT_EQ(look.Value("ready"), "1");
        // An unreadable item becomes 0 and stops at the range check before it is used to pick a
        // piece.
        const std::int64_t item = ParseInt64(look.Value("item")).value_or(0);
        ASSERT_GE(item, 1);
        ASSERT_LE(item, 10);
        // The item counts from 1 and the pieces from 0, so item 1 is "piece 0".
        const std::string piece = look.Value("piece " + std::to_string(item - 1));
        const std::int64_t x = Field(piece, "x") + Field(piece, "w") / 2;
        const std::int64_t y = Field(piece, "y") + Field(piece, "h") / 2;
        const std::string at = std::to_string(x) + " " + std::to_string(y);

        runs.Profile("take", kBonusProfile);
        // The pointer arrives at 12500, the script time at which the first run dumped the
        // position, and the press follows 16 ms later. The second press, at 13500, comes after the
        // bonus is paid.
        const THeadlessRun take =
            runs.Run("take",
                     "12500 move " + at + "\n12516 down left " + at + "\n12566 up left " + at +
                         "\n13500 down left " + at + "\n13550 up left " + at + "\n",
                     [] {
                         std::vector<std::string> more = kBonusDay;
                         more.insert(more.end(), {"--max-ms", "14500"});
                         return more;
                     }());
        ASSERT_EQ(take.Status, 0);
        const std::string players = runs.Players("take");
        // The bonus adds 1000 to both sums: 250 becomes 1250 and 4000 becomes 5000.
        EXPECT_NE(players.find("<CurrentCoins>1250</CurrentCoins>"), std::string::npos);
        EXPECT_NE(players.find("<TotalCoins>5000</TotalCoins>"), std::string::npos);
        // The stamp is exactly the time given with --date, although the press comes later in the
        // script.
        EXPECT_NE(players.find("<DataTitleSelect>11.03.2024 15:00:00</DataTitleSelect>"), std::string::npos);
        // One coin sound, 500 ms after the press that paid; the second press queues nothing.
        const std::vector<std::string> cash = With(take, " sound name=PersonCash ");
        ASSERT_EQ(cash.size(), 1u);
        // Skips the six characters of "trace " and reads up to the next space, so "trace 1003000
        // day-ms=8000" gives 1003000.
        const std::int64_t tick = ParseInt64(cash[0].substr(6, cash[0].find(' ', 6) - 6)).value_or(0);
        EXPECT_EQ(Field(cash[0], "start"), tick + 500);
        // A wrong piece would sound NoItem, so its absence also shows that the computed centre met
        // the right piece.
        EXPECT_TRUE(With(take, " sound name=NoItem ").empty());
    }
}

TEST(TitleRun, PlayAtTheStartBeginsTheStoryAndContinueMovesOnOrKeepsTheProfile) {
    for (const fs::path& install : kInstalls) {
        SCOPED_TRACE(install.string());
        TTitleRuns runs(install);
        // Coins above zero make the reset by a new story visible.
        runs.Profile("new", {{"CurrentCoins", "250"}});
        const THeadlessRun play =
            runs.Run("new", "8000 exec WTitle_BPlay_MouseUp\n8100 state\n", {"--max-ms", "8500"});
        EXPECT_EQ(play.Status, 0);
        const std::string state = play.Line("state ");
        // The search from 6 finds the space after the time, so the time itself is left out of the
        // comparison.
        EXPECT_EQ(state.substr(state.find(' ', 6) + 1), "Dialog Title top=WGame stack=WGame");
        EXPECT_NE(runs.Players("new").find("<CurrentCoins>0</CurrentCoins>"), std::string::npos);
        // The space after 96 makes sure that the number ends there.
        EXPECT_NE(runs.Players("new").find("<Upgrades>1 2 6 7 9 10 13 14 15 16 17 90 91 92 93 94 95 96 "),
                  std::string::npos);

        // The first handler opens WContinue, and the second presses its button 200 ms later.
        const std::string cont = "8000 exec WTitle_BPlay_MouseUp\n8200 exec WContinue_BPlaySaved_MouseUp\n";
        // Continue turns episode 1, level 5 into episode 2, level 0 and saves the change.
        runs.Profile("past", {{"CurrentEpisod", "1"}, {"CurrentLevel", "5"}});
        EXPECT_EQ(runs.Run("past", cont, {"--max-ms", "8500"}).Status, 0);
        EXPECT_NE(runs.Players("past").find("<CurrentEpisod>2</CurrentEpisod>"), std::string::npos);
        EXPECT_NE(runs.Players("past").find("<CurrentLevel>0</CurrentLevel>"), std::string::npos);

        // Loading episode 9 fails, and the failure must leave the saved file exactly as it was.
        runs.Profile("nine", {{"CurrentEpisod", "9"}});
        const std::string before = runs.Players("nine");
        const THeadlessRun nine = runs.Run("nine", cont + "8300 state\n", {"--max-ms", "8500"});
        EXPECT_EQ(nine.Status, 0);
        EXPECT_EQ(runs.Players("nine"), before);
        // The loader's error line, whose folder part differs between the installations.
        EXPECT_NE(nine.Log.find(".ERROR !!! TGame.LoadEpisod (Scene9.xml"), std::string::npos);
        // The state line, asked for 100 ms after Continue, shows that the run went on after the
        // failed load.
        EXPECT_EQ(nine.Starting("state ").size(), 1u);
    }
}

// The window before the second boutique's third day (LevelTime 150 s) holds the level's clock,
// and Escape under it changes nothing.
TEST(MenusRun, TheClockWaitsUnderTheWindowBeforeTheDayAndEscapeThereDoesNothing) {
    TTitleRuns runs(kInstalls[0]);
    // The clock is dumped before and after Escape, and the state is asked for last, so both show
    // what the key did.
    const THeadlessRun run =
        runs.Run("before", "3000 dump clock\n8000 key escape\n8000 dump clock\n8000 state\n",
                 {"--seed", "42", "--episode", "2", "--level", "2", "--start-only"});
    EXPECT_EQ(run.Status, 0);
    const std::vector<std::string> now = run.Starting("now ");
    const std::vector<std::string> start = run.Starting("level-start ");
    ASSERT_EQ(now.size(), 2u);
    ASSERT_EQ(start.size(), 2u);
    // Drops "level-start " (12 characters) and "now " (4) to compare the bare ticks. A start that
    // keeps up with now means that none of the day has been used.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(start[i].substr(12), now[i].substr(4));
    // Proves that time did pass between the dumps, so the equal ticks above don't come from a
    // clock standing still.
    EXPECT_NE(now[0], now[1]);
    EXPECT_EQ(run.Starting("time-left ").size(), 2u);
    for (const std::string& line : run.Starting("time-left ")) EXPECT_EQ(line, "time-left 150000");
    // Counts whole lines, so the longer "state 8000 Menu ..." line is not among them.
    EXPECT_EQ(std::count(run.Lines.begin(), run.Lines.end(), "state Menu"), 2);
    EXPECT_EQ(run.Line("state 8000 "), "state 8000 Menu Title top=WBeforeLevel stack=WGame,WBeforeLevel");
}

TEST(TitleRun, QuitEndsTheProgramThroughItsShutdown) {
    TTitleRuns runs(kInstalls[0]);
    // No --max-ms is given, so the button has to end the run.
    const THeadlessRun quit = runs.Run("quit", "6000 exec WTitle_BQuit_MouseUp\n", {});
    EXPECT_EQ(quit.Status, 0);
    const std::size_t run = quit.Log.find(" Run\r\n");
    const std::size_t fps = quit.Log.find("EverageFPS");
    const std::size_t summary = quit.Log.find("[ Errors : 0 ,");
    // npos is the largest value, and a missing summary would pass the order checks below if it
    // weren't ruled out here.
    ASSERT_NE(run, std::string::npos);
    ASSERT_NE(fps, std::string::npos);
    ASSERT_NE(summary, std::string::npos);
    EXPECT_LT(run, fps);
    EXPECT_LT(fps, summary);
}

}  // namespace
}  // namespace zel

#endif
