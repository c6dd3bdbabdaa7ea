/*
 * Tests the headless runner from its command line inward: options, script text, the stepped clock,
 * refusals before the game starts, and commands run against a game window. ReadRunScript splits a
 * script into commands and timed input, and TScriptedEvents carries the commands out as the
 * window's loop runs, with printed lines and errors caught in vectors. Time in the clock and
 * command tests comes from a TFakeClock that starts at kRunStartTick, so ticks and pass counts can
 * be stated exactly. Tests that call PresentFrame release DirectDraw at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelFiles.h"
#include "platform/ZelWindowHeadless.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tools/headless/HeadlessEvents.h"
#include "tools/headless/HeadlessOptions.h"
#include "tools/headless/HeadlessRun.h"
#include "tools/headless/HeadlessScript.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel::headless {
namespace {

using Args = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// The command line

TEST(HeadlessOptions, GoodCommandLines) {
    struct TCase {
        Args Line;
        TOptions Want;
    };
    // Holds just the two required folders; the other wanted results start as copies of it, so what
    // they leave alone is checked against the defaults of TOptions. A folder ends in one slash
    // whether or not the argument had it.
    TOptions minimal;
    minimal.Folders.ProgramDir = "/games/quenlow/";
    minimal.Folders.PrefDir = "/home/ann/.local/share/Zelmora/Quenlow/";
    TOptions full;
    full.Folders.ProgramDir = "game/";
    full.Folders.PrefDir = "prefs/";
    full.ScriptFile = "title.script";
    full.FramesOut = "frames/";
    // The limit has its own flag because 0 is a valid limit, as noTime shows.
    full.HasMaxMs = true;
    full.MaxMs = 5000;
    full.FrameMs = 20;
    full.Folders.Language = "deu";
    full.HasDate = true;
    // The fourth value is the weekday, which the argument does not give: the parser has to work it
    // out, counting from Sunday as 0, so Thursday is 4.
    full.Date = DateTime{2024, 2, 29, 4, 23, 59, 58, 0};  // a Thursday
    TOptions dayOnly = minimal;
    dayOnly.HasDate = true;
    dayOnly.Date = DateTime{2026, 12, 19, 6, 0, 0, 0, 0};  // a Saturday
    TOptions centuryLeap = minimal;
    centuryLeap.HasDate = true;
    // 2000 is a leap year because 400 divides it; 1900, which 100 divides but 400 does not, is
    // refused among the bad lines below.
    centuryLeap.Date = DateTime{2000, 2, 29, 2, 0, 0, 0, 0};  // a Tuesday
    TOptions noTime = minimal;
    noTime.HasMaxMs = true;
    noTime.MaxMs = 0;
    // 1 is the smallest frame time accepted, as 0 is refused; a limit of 0 ms is allowed.
    noTime.FrameMs = 1;
    // --help is accepted without the folders that are otherwise required.
    TOptions help;
    help.Help = true;
    TOptions play = minimal;
    play.Seed = 7;
    play.Trace = true;
    play.HasUntilState = true;
    play.UntilState = TGameState::GamePlay;
    play.Dump = {"game-object", "clock"};
    play.EagerFrames = true;
    TOptions traceFile = minimal;
    traceFile.Trace = true;
    traceFile.TraceFile = "run.trace";
    // The largest 32-bit unsigned value, 2^32 - 1. One more is refused below.
    traceFile.Seed = 4294967295u;
    // A topic can carry parameters. They are joined by colons, which leaves the comma free to part
    // one topic from the next.
    traceFile.Dump = {"profile", "path:in:0:4:3"};

    // Options may come in any order, as the second case shows. In the case with a bare --trace,
    // the next argument starts with "--" and so is not taken as the trace file's name.
    const std::vector<TCase> cases{
        {{"--program-dir", "/games/quenlow", "--pref-dir", "/home/ann/.local/share/Zelmora/Quenlow/"},
         minimal},
        {{"--pref-dir", "prefs", "--program-dir", "game/", "--script", "title.script", "--frames-out",
          "frames", "--max-ms", "5000", "--frame-ms", "20", "--lang", "deu", "--date", "2024-02-29T23:59:58"},
         full},
        {{"--program-dir", "/games/quenlow", "--pref-dir", "/home/ann/.local/share/Zelmora/Quenlow", "--date",
          "2026-12-19"},
         dayOnly},
        {{"--program-dir", "/games/quenlow", "--pref-dir", "/home/ann/.local/share/Zelmora/Quenlow", "--date",
          "2000-02-29"},
         centuryLeap},
        {{"--program-dir", "/games/quenlow", "--pref-dir", "/home/ann/.local/share/Zelmora/Quenlow",
          "--max-ms", "0", "--frame-ms", "1"},
         noTime},
        {{"--help"}, help},
        // --trace without its file writes to standard output.
        {{"--program-dir", "/games/quenlow", "--pref-dir", "/home/ann/.local/share/Zelmora/Quenlow", "--seed",
          "7", "--trace", "--until-state", "GamePlay", "--dump", "game-object,clock", "--eager-frames"},
         play},
        {{"--program-dir", "/games/quenlow", "--pref-dir", "/home/ann/.local/share/Zelmora/Quenlow",
          "--trace", "run.trace", "--seed", "4294967295", "--dump", "profile,path:in:0:4:3"},
         traceFile},
    };
    for (const TCase& c : cases) {
        TOptions got;
        std::string error;
        // Stops at the first line that is refused, since the fields after a failed parse are not
        // worth comparing.
        ASSERT_TRUE(ParseOptions(c.Line, got, error)) << c.Line[0] << ": " << error;
        EXPECT_EQ(got.Folders.ProgramDir, c.Want.Folders.ProgramDir);
        EXPECT_EQ(got.Folders.PrefDir, c.Want.Folders.PrefDir);
        EXPECT_EQ(got.ScriptFile, c.Want.ScriptFile);
        EXPECT_EQ(got.FramesOut, c.Want.FramesOut);
        EXPECT_EQ(got.HasMaxMs, c.Want.HasMaxMs);
        EXPECT_EQ(got.MaxMs, c.Want.MaxMs);
        EXPECT_EQ(got.FrameMs, c.Want.FrameMs);
        EXPECT_EQ(got.Folders.Language, c.Want.Folders.Language);
        EXPECT_EQ(got.Help, c.Want.Help);
        EXPECT_EQ(got.HasDate, c.Want.HasDate);
        EXPECT_EQ(got.Seed, c.Want.Seed);
        EXPECT_EQ(got.Trace, c.Want.Trace);
        EXPECT_EQ(got.TraceFile, c.Want.TraceFile);
        EXPECT_EQ(got.HasUntilState, c.Want.HasUntilState);
        EXPECT_EQ(got.UntilState, c.Want.UntilState);
        EXPECT_EQ(got.Dump, c.Want.Dump);
        EXPECT_EQ(got.EagerFrames, c.Want.EagerFrames);
        const DateTime& d = got.Date;
        const DateTime& w = c.Want.Date;
        // The dates are compared as lists of numbers, so a failure prints both in full. The eighth
        // value of DateTime is left out. Without --date both sides hold the default.
        EXPECT_EQ((std::vector<int>{d.Year, d.Month, d.Day, d.DayOfWeek, d.Hour, d.Minute, d.Second}),
                  (std::vector<int>{w.Year, w.Month, w.Day, w.DayOfWeek, w.Hour, w.Minute, w.Second}));
    }
}

TEST(HeadlessOptions, AnEpisodeAndItsLevel) {
    TOptions options;
    std::string error;
    // The level comes before the episode and the flag stands between them: the three are checked
    // as a group once the line is read, not as each one arrives. Episode 6 is the highest
    // accepted, as 7 is refused below.
    ASSERT_TRUE(ParseOptions(
        {"--program-dir", "g", "--pref-dir", "p", "--level", "9", "--start-only", "--episode", "6"}, options,
        error))
        << error;
    EXPECT_TRUE(options.HasEpisode);
    EXPECT_EQ(options.Episode, 6);
    EXPECT_EQ(options.Level, 9);
    EXPECT_TRUE(options.StartOnly);
    TOptions none;
    ASSERT_TRUE(ParseOptions({"--program-dir", "g", "--pref-dir", "p"}, none, error));
    EXPECT_FALSE(none.HasEpisode);
    EXPECT_FALSE(none.StartOnly);
}

TEST(HeadlessOptions, BadCommandLinesAreRefusedWithTheReason) {
    // A valid line by itself, so the arguments that a case adds are the cause of its refusal.
    const Args folders{"--program-dir", "g", "--pref-dir", "p"};
    auto with = [&](Args More) {
        Args line = folders;
        line.insert(line.end(), More.begin(), More.end());
        return line;
    };
    // An argument that starts with "--" is not taken as a value, so a forgotten value is reported
    // at its own option and does not swallow the next one; "-5" has one dash, is taken, and fails
    // as a number instead. An empty value counts as missing. Dates need two-digit months and days,
    // a "T" before the time, and seconds. A topic list is split at each comma, so "clock," has an
    // empty second topic. Episodes run from 1 to 6.
    const std::vector<std::pair<Args, std::string>> cases{
        {{}, "--program-dir and --pref-dir are required"},
        {{"--program-dir", "g"}, "--program-dir and --pref-dir are required"},
        {with({"extra"}), "unknown argument \"extra\""},
        {with({"--fast"}), "unknown argument \"--fast\""},
        {{"--program-dir", "--pref-dir", "p"}, "--program-dir needs a value"},
        {with({"--script"}), "--script needs a value"},
        {with({"--frames-out", ""}), "--frames-out needs a value"},
        {with({"--program-dir", "h"}), "--program-dir is given twice"},
        {with({"--frame-ms", "0"}), "--frame-ms: \"0\" is not a valid value"},
        {with({"--frame-ms", "-5"}), "--frame-ms: \"-5\" is not a valid value"},
        {with({"--max-ms", "-1"}), "--max-ms: \"-1\" is not a valid value"},
        {with({"--max-ms", "10s"}), "--max-ms: \"10s\" is not a valid value"},
        {with({"--max-ms", "99999999999"}), "--max-ms: \"99999999999\" is not a valid value"},
        {with({"--lang", "english"}), "--lang: \"english\" is not a valid value"},
        {with({"--lang", "e1u"}), "--lang: \"e1u\" is not a valid value"},
        {with({"--date", "2023-02-29"}), "--date: \"2023-02-29\" is not a valid value"},
        {with({"--date", "1900-02-29"}), "--date: \"1900-02-29\" is not a valid value"},
        {with({"--date", "2024-13-01"}), "--date: \"2024-13-01\" is not a valid value"},
        {with({"--date", "2024-04-31"}), "--date: \"2024-04-31\" is not a valid value"},
        {with({"--date", "2024-1-01"}), "--date: \"2024-1-01\" is not a valid value"},
        {with({"--date", "2024-01-01T24:00:00"}), "--date: \"2024-01-01T24:00:00\" is not a valid value"},
        {with({"--date", "2024-01-01T12:60:00"}), "--date: \"2024-01-01T12:60:00\" is not a valid value"},
        {with({"--date", "2024-01-01T12:00"}), "--date: \"2024-01-01T12:00\" is not a valid value"},
        {with({"--date", "2024-01-01 12:00:00"}), "--date: \"2024-01-01 12:00:00\" is not a valid value"},
        {with({"--seed", "-1"}), "--seed: \"-1\" is not a valid value"},
        {with({"--seed", "4294967296"}), "--seed: \"4294967296\" is not a valid value"},
        {with({"--seed"}), "--seed needs a value"},
        // State names are written as the state line prints them.
        {with({"--until-state", "gameplay"}), "--until-state: \"gameplay\" is not a valid value"},
        {with({"--until-state", "Shopping"}), "--until-state: \"Shopping\" is not a valid value"},
        {with({"--dump", "clock,money"}), "--dump: \"money\" is not a dump topic"},
        {with({"--dump", "clock,"}), "--dump: \"\" is not a dump topic"},
        {with({"--dump", "clock,path:out:0"}), "--dump: \"path:out:0\" is not a dump topic"},
        {with({"--dump", "path:street:0:1"}), "--dump: \"path:street:0:1\" is not a dump topic"},
        {with({"--trace", "a", "--trace"}), "--trace is given twice"},
        {{"--lang", "--program-dir", "g", "--pref-dir", "p"}, "--lang needs a value"},
        {with({"--episode", "0", "--level", "1"}), "--episode: \"0\" is not a valid value"},
        {with({"--episode", "7", "--level", "1"}), "--episode: \"7\" is not a valid value"},
        {with({"--episode", "2", "--level", "x"}), "--level: \"x\" is not a valid value"},
        {with({"--episode", "2"}),
         "--episode and --level go together, and --start-only or --autoplay with them"},
        {with({"--level", "2"}),
         "--episode and --level go together, and --start-only or --autoplay with them"},
        {with({"--start-only"}),
         "--episode and --level go together, and --start-only or --autoplay with them"},
    };
    for (const auto& [line, want] : cases) {
        TOptions options;
        std::string error;
        EXPECT_FALSE(ParseOptions(line, options, error)) << want;
        // The whole text is compared, so a line yields one reason, with the refused value quoted.
        EXPECT_EQ(error, want);
    }
}

// ---------------------------------------------------------------------------------------------
// The script

TEST(HeadlessScript, CommandsBesideTheInputInTheirOrder) {
    // Mixes CRLF and LF endings, a comment line, a tab and repeated spaces, which must make no
    // difference. Lines may share a time and keep their written order. Key, focus and move lines
    // become window input in Events; the rest go to Commands.
    const TRunScript script = ReadRunScript(
        "# the title, then the menu\r\n"
        "0 state\r\n"
        "16 exec WTitle_BPlay_MouseUp\n"
        "16   snap\ttitle_1.b\n"
        "32 probe 400 300\n"
        "32 key ALT+ENTER\n"
        "40 focus lost\n"
        "40 move 5 6\n"
        "50 quit\n");
    // gtest builds the message only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(script.Errors.empty()) << script.Errors.front();
    // The values are time, kind, name, x and y. Parts that a command does not use stay empty or 0,
    // and the comparison relies on that.
    const std::vector<TScriptCommand> commands{
        {0, TCommandKind::State, "", 0, 0},          {16, TCommandKind::Exec, "WTitle_BPlay_MouseUp", 0, 0},
        {16, TCommandKind::Snap, "title_1.b", 0, 0}, {32, TCommandKind::Probe, "", 400, 300},
        {50, TCommandKind::Quit, "", 0, 0},
    };
    EXPECT_EQ(script.Commands, commands);
    // ALT+ENTER is a single KeyDown with key code 13 and the modifier in Shift; no key-up event
    // follows it.
    TWindowEvent key;
    key.Kind = TWindowEventKind::KeyDown;
    key.Key = 13;
    key.Shift = ssAlt;
    TWindowEvent lost;
    lost.Kind = TWindowEventKind::Deactivate;
    TWindowEvent move;
    move.Kind = TWindowEventKind::MouseMove;
    move.X = 5;
    move.Y = 6;
    EXPECT_EQ(script.Events, (std::vector<TTimedInput>{{32, key}, {40, lost}, {40, move}}));
}

TEST(HeadlessScript, DumpTakesItsTopicsInTheirOrder) {
    // Topics are checked when the script is read, so a misspelt one is known before the run. They
    // are kept as one text in Name, in written order. One bad topic refuses its whole line, and a
    // space does not part topics: in the last line "profile" is a word too many.
    const TRunScript script = ReadRunScript(
        "0 dump clock\n40 dump profile,game-object,clock\n"
        "50 dump\n60 dump clock,nothing\n70 dump clock profile\n");
    // Stops here on a wrong count, as the lines below index the list.
    ASSERT_EQ(script.Commands.size(), 2u);
    EXPECT_EQ(script.Commands[0].Kind, TCommandKind::Dump);
    EXPECT_EQ(script.Commands[0].Name, "clock");
    EXPECT_EQ(script.Commands[1].At, 40u);
    EXPECT_EQ(script.Commands[1].Name, "profile,game-object,clock");
    EXPECT_EQ(script.Errors, (std::vector<std::string>{"line 3: the dump topics are missing",
                                                       "line 4: \"nothing\" is not a dump topic",
                                                       "line 5: unexpected \"profile\""}));
}

TEST(HeadlessScript, PressTakesAPersonsIndexOrAZonesID) {
    const TRunScript script = ReadRunScript(
        "100 press person 3\n200 press zone 13\n300 press table 1\n300 press person\n300 press zone -2\n"
        "300 press zone 1 2\n");
    // Name holds what is pressed and X holds its number. Index and ID share that field, so Name
    // must be read to tell which it is.
    ASSERT_EQ(script.Commands.size(), 2u);
    EXPECT_EQ(script.Commands[0], (TScriptCommand{100, TCommandKind::Press, "person", 3, 0}));
    EXPECT_EQ(script.Commands[1], (TScriptCommand{200, TCommandKind::Press, "zone", 13, 0}));
    EXPECT_EQ(script.Errors,
              (std::vector<std::string>{"line 3: press presses a person or a zone, not \"table\"",
                                        "line 4: press needs person <index> or zone <id>",
                                        "line 5: the zone is not a whole number of at least 0",
                                        "line 6: unexpected \"2\""}));
}

TEST(HeadlessScript, RefusedLinesAreNamedAndAddNothing) {
    const TRunScript script = ReadRunScript(
        "5 exec\n"
        "5 exec A B\n"
        "5 snap\n"
        "5 snap ../x\n"
        "5 snap a/b\n"
        "5 probe 1\n"
        "5 probe x 1\n"
        "5 probe -1 2\n"
        "5 probe 1 2 3\n"
        "5 state now\n"
        "5 quit 1\n"
        "5 jump\n"
        "5 key\n"
        "10 state\n"
        "4 state\n"
        "4 move 1 2\n"
        "x state\n"
        "10\n");
    // Lines are counted from 1, refused ones included, and reading goes on after an error, so one
    // run reports them all. Frame names become file names in the frames folder, and a slash in one
    // would lead out of it. "-1" is a whole number, so it gets a message of its own, apart from
    // "x".
    const std::vector<std::string> errors{
        "line 1: the method name is missing",
        "line 2: unexpected \"B\"",
        "line 3: the frame name is missing",
        "line 4: the frame name \"../x\" may hold only letters, digits, '-', '_' and '.'",
        "line 5: the frame name \"a/b\" may hold only letters, digits, '-', '_' and '.'",
        "line 6: y is missing",
        "line 7: x is not a whole number",
        "line 8: x is negative",
        "line 9: unexpected \"3\"",
        "line 10: unexpected \"now\"",
        "line 11: unexpected \"1\"",
        "line 12: unknown event \"jump\"",
        "line 13: the key is missing",
        "line 15: the time goes back",
        "line 16: the time goes back",
        "line 17: the time is not a whole number of milliseconds",
        "line 18: the event is missing",
    };
    EXPECT_EQ(script.Errors, errors);
    EXPECT_EQ(script.Commands, (std::vector<TScriptCommand>{{10, TCommandKind::State, "", 0, 0}}));
    EXPECT_TRUE(script.Events.empty());
}

// ---------------------------------------------------------------------------------------------
// The clock

// A display ready to present, in a window.
void OpenDisplay(THeadlessWindow& Window, THeadlessDisplay& Display) {
    std::string error;
    // The four steps build on each other and stop at the first failure, whose reason is left in
    // error. ASSERT_TRUE returns from the function it stands in, which is why this helper returns
    // void.
    ASSERT_TRUE(Display.Open(error) && Display.SetMode(&Window, false, 800, 600, 32, error) &&
                Display.CreatePrimary(error) && Display.CreateBack(800, 600, error))
        << error;
}

TEST(HeadlessClock, PassesAndTheExtraFramesOfABlockingLoopMoveTheClock) {
    THeadlessWindow window;
    THeadlessDisplay display;
    OpenDisplay(window, display);
    TFakeClock fake(kRunStartTick);
    // Steps by 16 ms a frame. It learns of frames from the display, so presenting is all that a
    // blocking loop has to do to make time pass.
    TRunClock clock(fake, &display, 16);
    EXPECT_EQ(clock.TickCount(), kRunStartTick);
    EXPECT_EQ(clock.TickCount(), kRunStartTick);
    // The pass's own frame takes no time; each further frame of the pass takes one frame's time.
    display.PresentBack(0, 0);
    EXPECT_EQ(clock.TickCount(), kRunStartTick);
    display.PresentBack(0, 0);
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 16);
    display.PresentBack(0, 0);
    display.PresentBack(0, 0);
    // Two frames were presented since the last read, and the one read accounts for both: 16 + 2 *
    // 16 = 48.
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 48);
    clock.EndPass();
    // Ending the pass adds its one step and starts the frame count afresh, so the next frame is
    // again free.
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 64);
    display.PresentBack(0, 0);
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 64);
    // A loop that waits on the clock without a frame: after so many reads, each read moves it.
    for (std::uint32_t i = 1; i < TRunClock::kReadsBeforeStep; ++i) clock.TickCount();
    // The loop above made kReadsBeforeStep - 1 reads and this one completes the number without a
    // step. The next read is the first to move the clock, from 64 to 80. Without this rule a loop
    // that waits for a later tick and presents nothing would not end.
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 64);
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 80);
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 96);
    // The time itself lives in the fake clock; TRunClock moves that one, so both agree.
    EXPECT_EQ(fake.TickCount(), kRunStartTick + 96);
}

TEST(HeadlessClock, OtherThreadsReadTheTimeLastGivenOutWithoutMovingIt) {
    THeadlessWindow window;
    THeadlessDisplay display;
    OpenDisplay(window, display);
    TFakeClock fake(kRunStartTick);
    TRunClock clock(fake, &display, 16);
    // Moves the time to 16 first, so that the value the other thread sees differs from the start
    // tick.
    clock.EndPass();
    display.PresentBack(0, 0);
    display.PresentBack(0, 0);
    std::uint32_t seen = 0;
    // The thread reads more often than kReadsBeforeStep, which would move the clock if its reads
    // counted. The join comes before seen is read, so the two threads do not touch it at once.
    std::thread([&] {
        seen = clock.TickCount();
        for (std::uint32_t i = 0; i <= TRunClock::kReadsBeforeStep; ++i) clock.TickCount();
    }).join();
    EXPECT_EQ(seen, kRunStartTick + 16);
    // The owner's next read follows the two frames: one of them is a blocking loop's.
    EXPECT_EQ(clock.TickCount(), kRunStartTick + 32);
}

// ---------------------------------------------------------------------------------------------
// The run's script and folders, refused before the game starts

TEST(HeadlessRun, AScriptThatCannotBeReadOrHasBadLinesEndsTheRunWithStatus2) {
    zel::testing::TempFolder folder;
    std::vector<std::string> errors;
    // The first function takes printed lines, which do not matter here; the second takes the
    // errors of all three runs into one list.
    const TRunOutput output{[](const std::string&) {},
                            [&](const std::string& Line) { errors.push_back(Line); }};
    TOptions options;
    options.Folders.ProgramDir = folder.Path("game") + "/";
    options.Folders.PrefDir = folder.Path("prefs") + "/";
    options.ScriptFile = folder.Path("missing.script");
    EXPECT_EQ(RunHeadless(options, output), 2);
    // Both bad lines are reported, each with the file's path and line number, before the run is
    // given up.
    options.ScriptFile = folder.Write("bad.script", "0 state\n10 snap\n20 jump\n");
    EXPECT_EQ(RunHeadless(options, output), 2);
    options.ScriptFile = folder.Write("good.script", "0 state\n");
    // A file stands where the folder should be made, so making it must fail. The slash is added
    // because ParseOptions delivers folders in that form.
    options.FramesOut = folder.Write("taken", "a file, not a folder") + "/";
    EXPECT_EQ(RunHeadless(options, output), 2);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"cannot read " + folder.Path("missing.script"),
                                        folder.Path("bad.script") + ": line 2: the frame name is missing",
                                        folder.Path("bad.script") + ": line 3: unknown event \"jump\"",
                                        "cannot make the frames folder " + folder.Path("taken") + "/"}));
}

// ---------------------------------------------------------------------------------------------
// The commands against a game window

// An object with one published method, for exec.
class TPokeTarget final : public TZelPersistent {
public:
    // The class description is built on the first call and shared from then on. The method is
    // published under a text name, which is how exec finds it; the lambda gets the object it was
    // called on.
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TPokeTarget, TZelPersistent>("TPokeTarget")
                .Method("WTitle_BPlay_MouseUp", [](TPokeTarget& Target) { ++Target.Calls; })
                .Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    int Calls = 0;
};

// An object whose published method starts the game, for the end state.
class TPlayTarget final : public TZelPersistent {
public:
    // Its Play method changes the state through Game, which is not owned and must be set before
    // the script runs, as the method does not check it.
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TPlayTarget, TZelPersistent>("TPlayTarget")
                .Method("Play",
                        [](TPlayTarget& Target) { Target.Game->Shell.GameState = TGameState::GamePlay; })
                .Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    TGame* Game = nullptr;
};

// Gives each test an engine put together by hand from the parts that the commands touch, on a
// headless window and display. The game stands at Map, come from Title, and these names appear in
// the expected state lines.
class HeadlessEvents : public ::testing::Test {
protected:
    HeadlessEvents() {
        engine.Game = std::make_unique<TGame>();
        engine.Game->Shell.GameState = TGameState::Map;
        engine.Game->Shell.PrevGameState = TGameState::Title;
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        // Supplies the forms WTitle and WMenu that the tests show as modals.
        engine.InterfaceEngine->LoadFromFile(std::string(ZEL_FIXTURES_DIR) + "/game/headless/forms.li");
        engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
        engine.SurfaceEngine->CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
        // DirectDraw takes the surface engine by reference, so that one has to be made first.
        engine.DirectDraw = std::make_unique<TZelDirectDraw>(*engine.SurfaceEngine, display);
        // Comes last, once the engine's parts are in place. What the commands print and what goes
        // wrong are kept apart in two lists.
        events = std::make_unique<TScriptedEvents>(
            engine, window, clock, &display, frames.Path("") + "/",
            TRunOutput{[this](const std::string& Line) { printed.push_back(Line); },
                       [this](const std::string& Line) { errors.push_back(Line); }});
    }
    ~HeadlessEvents() override {
        // Members are destroyed after this body, so the forms are cleared while the log, display
        // and other engine parts still exist.
        if (engine.InterfaceEngine) engine.InterfaceEngine->Clear();
    }

    // Presents a black frame with a red top-left pixel and a green-blue one at (400, 300).
    void PresentFrame() {
        std::string error;
        // The window must exist before DirectDraw is set up on it, and the pixel format is
        // analysed before anything is drawn.
        ASSERT_TRUE(window.Create("Quenlow", 800, 600, error));
        ASSERT_TRUE(engine.DirectDraw->InitDirectDraw(&window, 800, 600, 32, 0, error)) << error;
        engine.DirectDraw->AnalyzePixelFormat();
        TZelSurface& frame = *engine.SurfaceEngine->FindSurface("MemorySurface");
        frame.Pixels[0] = 255;
        // Pixels take three bytes in red, green, blue order. The row offset uses RowBytes, which
        // is right even when a row is longer than 800 * 3 bytes.
        std::uint8_t* middle = frame.Pixels.data() + 300 * frame.RowBytes() + 400 * 3;
        middle[0] = 10;
        middle[1] = 200;
        middle[2] = 30;
        // Goes the way of a real frame: from the memory surface to the back buffer, then to the
        // primary, which is what probe and snap read.
        engine.DirectDraw->DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
        engine.DirectDraw->DDrawBackToPrimary(0);
    }
    static TScriptCommand Command(TCommandKind Kind, std::string Name = "", int X = 0, int Y = 0) {
        // The time stays 0, as Run carries a command out at once and prints the clock's time, not
        // the command's.
        return TScriptCommand{0, Kind, std::move(Name), X, Y};
    }

    // The order of the members matters: window, clock and engine are built with pointers or
    // references to those declared above them, and destruction runs in reverse, so what they refer
    // to outlives them.
    zel::testing::TCapturedLogIn<TZelUIRuntime> log;
    zel::testing::TempFolder frames;
    TFakeClock fake{kRunStartTick};
    THeadlessWindow window{&fake};
    THeadlessDisplay display;
    TRunClock clock{fake, &display, 16};
    TZelGameEngine engine{TGamePlatform{&window, &display}, TGameFolders{}};
    std::vector<std::string> printed;
    std::vector<std::string> errors;
    std::unique_ptr<TScriptedEvents> events;
};

TEST_F(HeadlessEvents, StateNamesTheScreenStatesAndTheModalStackBottomToTop) {
    engine.InterfaceEngine->ShowModal("WTitle");
    engine.InterfaceEngine->ShowModal("WMenu");
    // Printed times count from the start of the run, so the lines show 1234 and not the full tick.
    fake.Advance(1234);
    events->Run(Command(TCommandKind::State));
    engine.InterfaceEngine->HideTopModal();
    engine.Game->Shell.GameState = static_cast<TGameState>(23);  // a value that names no state
    engine.Game->Shell.PrevGameState = TGameState::gsInstruction;
    events->Run(Command(TCommandKind::State));
    engine.InterfaceEngine->HideModalList();
    // An engine without a game must still give a state line, with "-" for both states.
    engine.Game.reset();
    events->Run(Command(TCommandKind::State));
    EXPECT_EQ(printed, (std::vector<std::string>{"state 1234 Map Title top=WMenu stack=WTitle,WMenu",
                                                 "state 1234 23 gsInstruction top=WTitle stack=WTitle",
                                                 "state 1234 - - top=- stack=-"}));
}

TEST_F(HeadlessEvents, ProbeAndSnapShowThePresentedFrame) {
    PresentFrame();
    events->Run(Command(TCommandKind::Probe, "", 400, 300));
    events->Run(Command(TCommandKind::Probe, "", 0, 0));
    // 799, 599 is the last pixel of an 800 by 600 frame. The two probes after it are one step
    // outside, in x and then in y, and print "-" in place of a colour.
    events->Run(Command(TCommandKind::Probe, "", 799, 599));
    events->Run(Command(TCommandKind::Probe, "", 800, 0));
    events->Run(Command(TCommandKind::Probe, "", 0, 600));
    EXPECT_EQ(printed,
              (std::vector<std::string>{"probe 0 400 300 10 200 30", "probe 0 0 0 255 0 0",
                                        "probe 0 799 599 0 0 0", "probe 0 800 0 -", "probe 0 0 600 -"}));

    // The dot in the name is kept and ".png" is added after it, giving title.1.png.
    events->Run(Command(TCommandKind::Snap, "title.1"));
    EXPECT_EQ(events->Failures(), 0);
    TPngPicture picture;
    ASSERT_TRUE(DecodePng(ReadWholeFile(frames.Path("title.1.png")), picture));
    ASSERT_EQ(picture.Width, 800);
    ASSERT_EQ(picture.Height, 600);
    // The decoded picture has rows without padding, so the pixel lies at (300 * 800 + 400) * 3 =
    // 721200.
    const std::uint8_t* middle = picture.Rgb.data() + (300 * 800 + 400) * 3;
    EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2]}), (std::vector<int>{10, 200, 30}));
    EXPECT_EQ(picture.Rgb[0], 255);
    engine.DirectDraw->DDrawRelease();
}

TEST_F(HeadlessEvents, BeforeTheFirstFrameProbeFindsNoPixelAndSnapFails) {
    // No frame has been presented. Probe answers that with "-", which is a result and not a
    // failure; snap has nothing to write, so it counts as a failure and makes no file.
    events->Run(Command(TCommandKind::Probe, "", 0, 0));
    events->Run(Command(TCommandKind::Snap, "early"));
    EXPECT_EQ(printed, (std::vector<std::string>{"probe 0 0 0 -"}));
    EXPECT_EQ(events->Failures(), 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"snap early: no frame written to " + frames.Path("") +
                                                "/early.png"}));
    EXPECT_FALSE(FileExists(frames.Path("early.png")));
}

TEST_F(HeadlessEvents, ExecCallsThePublishedMethodOrHintsThatThereIsNone) {
    events->Run(Command(TCommandKind::Exec, "WNoSuch_BOk_MouseUp"));
    const std::vector<std::string> hints = log.Hints();
    // A missing method is reported as a hint in the log. The list is searched because other hints
    // may stand in it too.
    EXPECT_NE(std::find(hints.begin(), hints.end(), "WNoSuch_BOk_MouseUp - not found"), hints.end());

    TPokeTarget target;
    // The events keep a plain pointer, so the target has to stay alive while commands run.
    events->ExecTarget = &target;
    events->Run(Command(TCommandKind::Exec, "wtitle_bplay_mouseup"));  // names are found in any case
    EXPECT_EQ(target.Calls, 1);
}

TEST_F(HeadlessEvents, CommandsRunAfterThePassOfTheirTimeAndTheRunEndsAtMaxMs) {
    PresentFrame();
    // With idle on, the window's loop makes passes, and commands wait for the end of the pass that
    // reaches their time.
    window.SetIdle(true);
    events->Schedule(ReadRunScript("100 state\n100 probe 0 0\n"), 200);
    window.Run(*events);
    // Passes every 16 ms: the first at or after 100 ms is at 112; the end falls due at 208.
    EXPECT_EQ(printed,
              (std::vector<std::string>{"state 112 Map Title top=- stack=-", "probe 112 0 0 255 0 0"}));
    EXPECT_TRUE(window.Terminated());
    // The game window ends the loop itself when the close reaches it.
    EXPECT_EQ(window.Passes(), 13u);
    // 208 + 16: the pass in which the end falls due still moves the clock on.
    EXPECT_EQ(fake.TickCount(), kRunStartTick + 224);
    engine.DirectDraw->DDrawRelease();
}

TEST_F(HeadlessEvents, WithoutTheFrameLoopCommandsRunAtTheirOwnTime) {
    engine.InterfaceEngine->ShowModal("WTitle");
    // Without passes there is no 16 ms grid: the clock goes straight to each due time, so the
    // state line shows 500 and not 512. The quit at 700 comes before the command at 900 and the
    // limit of 1000, and neither of those is reached.
    window.SetIdle(false);
    events->Schedule(ReadRunScript("500 state\n700 quit\n900 state\n"), 1000);
    window.Run(*events);
    EXPECT_EQ(printed, (std::vector<std::string>{"state 500 Map Title top=WTitle stack=WTitle"}));
    EXPECT_TRUE(window.Terminated());
    EXPECT_EQ(fake.TickCount(), kRunStartTick + 700);
}

TEST_F(HeadlessEvents, DumpPrintsEachTopicUnderItsHeaderWithTheGamesValues) {
    fake.Advance(3000);
    // 3000 - 1000 gives the day-ms of 2000. The topic's own values are full ticks, from a start of
    // 1000000, while the header counts from the start of the run.
    engine.Game->Timers.LevelStartTime = static_cast<TTick>(kRunStartTick + 1000);
    engine.Game->Progress.Player.Name = "Ann Lee";
    events->Run(Command(TCommandKind::Dump, "clock,profile"));
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0], "dump 3000 clock");
    // Looks for whole lines anywhere in the output, so topics may gain or reorder lines without
    // breaking the test.
    const auto has = [&](const std::string& Line) {
        return std::find(printed.begin(), printed.end(), Line) != printed.end();
    };
    EXPECT_TRUE(has("now 1003000"));
    EXPECT_TRUE(has("level-start 1001000"));
    EXPECT_TRUE(has("day-ms 2000"));
    EXPECT_TRUE(has("dump 3000 profile"));
    EXPECT_TRUE(has("name Ann Lee"));
    // Every line after a header is one name and its value.
    for (const std::string& line : printed) EXPECT_NE(line.find(' '), std::string::npos) << line;
    const auto clockAt = std::find(printed.begin(), printed.end(), "dump 3000 clock");
    const auto profileAt = std::find(printed.begin(), printed.end(), "dump 3000 profile");
    // The topics appear in the order in which the command names them.
    EXPECT_LT(clockAt, profileAt);
}

TEST_F(HeadlessEvents, TheEndStateEndsTheRunWithItsResultAfterTheFinalDump) {
    PresentFrame();
    window.SetIdle(true);
    // Starts in a state other than the end state, so that the exec is what brings the end about.
    engine.Game->Shell.GameState = TGameState::Title;
    events->EndWhenState(TGameState::GamePlay);
    events->Schedule(ReadRunScript("100 exec Play\n"), 5000);
    TPlayTarget target;
    target.Game = engine.Game.get();
    events->ExecTarget = &target;
    window.Run(*events);
    EXPECT_TRUE(window.Terminated());
    // Called after the loop has returned: it dumps the topics it is given, then prints the RESULT
    // line last.
    events->Finish({"game-object"});
    // The exec runs after the pass at 112 ms, the end state is seen at the end of that pass, and the
    // final dump is made after the clock has moved on by that pass.
    ASSERT_FALSE(printed.empty());
    // The result keeps 112, the time at which the end state was seen, though the dump before it is
    // already at 112 + 16 = 128.
    EXPECT_EQ(printed.back(), "RESULT end=until-state ms=112 state=GamePlay");
    EXPECT_EQ(printed.front(), "dump 128 game-object");
    EXPECT_NE(std::find(printed.begin(), printed.end(), "state GamePlay"), printed.end());
    engine.DirectDraw->DDrawRelease();
}

TEST_F(HeadlessEvents, MaxMsEndsTheRunWithItsResultAndQuitDoesNot) {
    PresentFrame();
    window.SetIdle(true);
    // An empty script leaves the limit as the one cause of the end. 200 is not a multiple of 16,
    // so it falls due at 208.
    events->Schedule(ReadRunScript(""), 200);
    window.Run(*events);
    // With no topics to dump, the result is all that is printed.
    events->Finish({});
    EXPECT_EQ(printed, (std::vector<std::string>{"RESULT end=max-ms ms=208 state=Map"}));
    engine.DirectDraw->DDrawRelease();
}

TEST_F(HeadlessEvents, AQuitEndsTheRunWithoutAResult) {
    window.SetIdle(false);
    events->Schedule(ReadRunScript("300 quit\n"), 1000);
    window.Run(*events);
    // A run ended by quit has no result to report, so Finish prints nothing and a reader of the
    // output can tell it from the other two endings.
    events->Finish({});
    EXPECT_TRUE(printed.empty());
}

}  // namespace
}  // namespace zel::headless
