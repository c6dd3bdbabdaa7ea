// The headless runner's seed, dump, end and frames, run whole on the packed installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

#if defined(ZEL_GAME_INSTALL_PACKED)

namespace zel {
namespace {

namespace fs = std::filesystem;

// The whole file compiles to nothing unless the build names a packed installation, whose bin
// folder holds the runner.
const fs::path kBin = fs::path(ZEL_GAME_INSTALL_PACKED) / "bin";

// A missing file reads as an empty text, so a run that wrote nothing shows up in the checks on its
// status and lines.
std::string ReadText(const std::string& Path) { return FileExists(Path) ? ReadWholeFileText(Path) : ""; }

// A final newline adds no empty line: "a\nb\n" gives two entries, so Out.back() is the last
// printed line.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One run in a fresh per-user folder: its status, its standard output line by line.
struct TRun {
    int Status = -1;
    std::vector<std::string> Out;
    std::string Errors;
};

// Name sets the per-user folder and both output files, so runs that share Folder need different
// names; otherwise a later run would start from the earlier one's preferences and overwrite its
// output.
TRun RunHeadless(testing::TempFolder& Folder, const std::string& Name, std::vector<std::string> Args) {
    const std::string prefs = Folder.Path(Name + "-prefs");
    std::vector<std::string> line{"--program-dir", kBin.string(), "--pref-dir", prefs};
    line.insert(line.end(), Args.begin(), Args.end());
    TRun run;
    run.Status = testing::RunProgram((kBin / "quenlow-headless").string(), line, Folder.Path(Name + ".out"),
                                     Folder.Path(Name + ".err"));
    run.Out = Lines(ReadText(Folder.Path(Name + ".out")));
    run.Errors = ReadText(Folder.Path(Name + ".err"));
    return run;
}

// The lines of one topic of a dump: from its header to the next header or RESULT.
std::vector<std::string> Topic(const std::vector<std::string>& Out, const std::string& Name) {
    std::vector<std::string> lines;
    // True between the wanted header and the next one; headers themselves are not collected.
    bool in = false;
    for (const std::string& line : Out) {
        if (line.rfind("dump ", 0) == 0 || line.rfind("RESULT ", 0) == 0) {
            in = line.size() > Name.size() &&
                 line.compare(line.size() - Name.size(), Name.size(), Name) == 0 &&
                 line.rfind("dump ", 0) == 0;
            continue;
        }
        if (in) lines.push_back(line);
    }
    return lines;
}

std::string ValueOf(const std::vector<std::string>& Lines, const std::string& Name) {
    for (const std::string& line : Lines)
        if (line.rfind(Name + " ", 0) == 0) return line.substr(Name.size() + 1);
    return "?";
}

TEST(HeadlessRunWhole, TheSameSeedDumpsTheSameLinesAndAnotherSeedDiffersInTheGenerator) {
    testing::TempFolder folder;
    const std::vector<std::string> args{"--dump", "game-object,clock", "--max-ms", "3000"};
    auto seeded = [&](const std::string& Name, const std::string& Seed) {
        // Only the seed differs between the runs; each also has its own per-user folder, so equal
        // output cannot come from shared preferences.
        std::vector<std::string> line{"--seed", Seed};
        line.insert(line.end(), args.begin(), args.end());
        return RunHeadless(folder, Name, line);
    };
    const TRun first = seeded("a", "7");
    const TRun again = seeded("b", "7");
    const TRun other = seeded("c", "8");
    ASSERT_EQ(first.Status, 0) << first.Errors;
    ASSERT_EQ(other.Status, 0) << other.Errors;
    EXPECT_EQ(first.Out, again.Out);
    ASSERT_FALSE(first.Out.empty());
    // The run ends at the first pass at or after 3000 ms (a blocking loop of the start-up may hold
    // it later), in the state that the final dump shows.
    const std::string& result = first.Out.back();
    ASSERT_EQ(result.rfind("RESULT end=max-ms ms=", 0), 0u) << result;
    // The number starts here, and std::stoi stops at the space before "state=".
    const std::size_t msAt = std::string("RESULT end=max-ms ms=").size();
    EXPECT_GE(std::stoi(result.substr(msAt)), 3000) << result;
    // Compares through to the end of the line, so nothing may follow the state.
    EXPECT_EQ(result.substr(result.find(" state=")),
              " state=" + ValueOf(Topic(first.Out, "game-object"), "state"));
    const std::vector<std::string> object = Topic(first.Out, "game-object");
    const std::vector<std::string> otherObject = Topic(other.Out, "game-object");
    EXPECT_NE(ValueOf(object, "rand-seed"), ValueOf(otherObject, "rand-seed"));
    EXPECT_EQ(ValueOf(object, "state"), ValueOf(otherObject, "state"));
    EXPECT_EQ(Topic(first.Out, "clock"), Topic(other.Out, "clock"));
    // Topic gives an empty list for a missing topic, and two empty lists would pass the comparison
    // above. This shows the clock was dumped.
    EXPECT_NE(ValueOf(Topic(first.Out, "clock"), "now"), "?");
}

TEST(HeadlessRunWhole, TheRunEndsWhenTheGameComesToTheTitle) {
    testing::TempFolder folder;
    // 60000 ms is a backstop: a run that missed the title would end with end=max-ms and fail the
    // check on the last line.
    const TRun run =
        RunHeadless(folder, "title",
                    {"--until-state", "Title", "--max-ms", "60000", "--trace", folder.Path("run.trace")});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    ASSERT_FALSE(run.Out.empty());
    EXPECT_EQ(run.Out.back().rfind("RESULT end=until-state ms=", 0), 0u) << run.Out.back();
    EXPECT_NE(run.Out.back().find(" state=Title"), std::string::npos) << run.Out.back();
    // The trace file is made even when no event is traced.
    EXPECT_TRUE(FileExists(folder.Path("run.trace")));
}

TEST(HeadlessRunWhole, FramesConvertedWhenReadAreTheFramesConvertedAtEachPresent) {
    testing::TempFolder folder;
    // Both snaps and the probe fall due before the 7000 ms limit. The two at 6500 share a time and
    // stay in written order.
    const std::string script =
        folder.Write("run.script", "1500 snap early\n6500 snap title\n6500 probe 400 300\n");
    const TRun lazy = RunHeadless(
        folder, "lazy", {"--script", script, "--frames-out", folder.Path("lazy"), "--max-ms", "7000"});
    const TRun eager = RunHeadless(
        folder, "eager",
        {"--script", script, "--frames-out", folder.Path("eager"), "--max-ms", "7000", "--eager-frames"});
    ASSERT_EQ(lazy.Status, 0) << lazy.Errors;
    ASSERT_EQ(eager.Status, 0) << eager.Errors;
    // The output includes the probe's pixel, so the colours read back are compared here as well as
    // in the PNG files.
    EXPECT_EQ(lazy.Out, eager.Out);
    for (const char* frame : {"early.png", "title.png"}) {
        const std::string a = ReadText(folder.Path("lazy") + "/" + frame);
        // Two missing files would both read as empty and compare equal, so the first must have
        // content.
        ASSERT_FALSE(a.empty()) << frame;
        EXPECT_EQ(a, ReadText(folder.Path("eager") + "/" + frame)) << frame;
    }
}

}  // namespace
}  // namespace zel

#endif
