// The shop floor drawn by the headless runner on the installations the build lays out: frames of
// the second boutique's third day snapped before the day, while the workers and the first customer
// come in, with seated customers and their hearts, and after the first customer left dissatisfied,
// each compared with its golden hash (a differing frame is kept in the build folder); probes of
// the hearts; and the day drawn without the full heart's picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessRun.h"
#include "tests/game/LooseCopy.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::THeadlessRun;

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;
// The fake clock starts here: a script's time is the tick less this.
constexpr std::int64_t kClockStart = 1000000;

// The content's heart colours: the full heart's red and the empty heart's grey.
const std::string kHeartRed = "214 40 64";
const std::string kHeartGrey = "150 140 150";
// The first customer sits on the bench of zone 1, whose seat is the shop's node 6 (80,470). Its type
// "Girl" has 3 hearts 26 px apart, 24 px wide, shifted 150 px up: the row starts at
// 80 - (3 x 26 + 24 - 26) div 2 = 42, its middle at y 320. The probes lie in the left half of
// the first heart (x 42 to 66) and of the third (x 94 to 118), 2 px above the middle, clear of the
// bucket that stands over the first heart's right half.
constexpr const char* kFirstHeart = "48 318";
constexpr const char* kThirdHeart = "100 318";

// Golden hashes of the decoded pixels (FNV-1a, 64 bits, over the RGB rows). The day runs the same
// from its OK in both installations, so one hash serves both.
const std::map<std::string, std::uint64_t> kGolden{
    {"before", 10266199976342544229ULL}, {"walk", 14816705321120480114ULL}, {"door", 850733789825367060ULL},
    {"seated", 2309209999976002515ULL},  {"gone", 2044719195935503798ULL},
};

std::uint64_t PixelHash(const TPngPicture& Picture) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::uint8_t byte : Picture.Rgb) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    return hash;
}

THeadlessRun RunDay(const fs::path& Root, const TempFolder& Temp, const std::string& User,
                    std::vector<std::string> Args, const std::string& Script = {}) {
    Args.insert(Args.begin(), {"--seed", "42", "--episode", "2", "--level", "2"});
    if (!Script.empty()) {
        WriteWholeFile(Temp.Path(User + ".script"), Script);
        Args.push_back("--script");
        Args.push_back(Temp.Path(User + ".script"));
    }
    return testing::RunInstallation(Root, Temp.Path(User), Args, Temp.Path(User + ".out"),
                                    Temp.Path(User + ".err"));
}

// The script time of the first trace line holding Event, -1 when none.
std::int64_t EventTime(const THeadlessRun& Run, const std::string& Event) {
    for (const std::string& line : Run.Starting("trace ")) {
        if (line.find(" " + Event) == std::string::npos) continue;
        std::istringstream words(line);
        std::string trace, tick;
        words >> trace >> tick;
        return ParseInt64(tick).value_or(-1) - kClockStart;
    }
    return -1;
}

// When the day of the installation starts and when its first customer leaves dissatisfied: the
// run is deterministic, so these times hold for every run of it.
struct TDayTimes {
    std::int64_t LevelStart = -1;
    std::int64_t Ok = -1;
    std::int64_t FirstGone = -1;
};

TDayTimes DayTimes(const fs::path& Root, const TempFolder& Temp) {
    const THeadlessRun run =
        RunDay(Root, Temp, "times", {"--autoplay", "idle", "--trace", "--max-ms", "75000"});
    EXPECT_EQ(run.Status, 0);
    return {EventTime(run, "level-start "), EventTime(run, "day-start "), EventTime(run, "gone ")};
}

// The snapped frame Name of Folder equals its golden; a differing one is kept as
// "<Name>.actual.png" in the build folder's test output.
void ExpectGolden(const fs::path& Folder, const std::string& Name, const std::string& Installation) {
    const std::vector<std::uint8_t> file = ReadWholeFile((Folder / (Name + ".png")).string());
    TPngPicture picture;
    ASSERT_TRUE(DecodePng(file, picture)) << Name;
    EXPECT_EQ(picture.Width, 800);
    EXPECT_EQ(picture.Height, 600);
    const std::uint64_t hash = PixelHash(picture);
    if (hash == kGolden.at(Name)) return;
    const fs::path out = fs::path(ZEL_BINARY_DIR) / "test-output" / "floor-frames";
    fs::create_directories(out);
    const fs::path kept = out / (Installation + "-" + Name + ".actual.png");
    WriteWholeFile(kept.string(), std::string(file.begin(), file.end()));
    ADD_FAILURE() << "the frame " << Name << " differs from its golden: hash " << hash << ", kept as "
                  << kept.string();
}

TEST(FloorFrameRun, TheThirdDaysFramesAreTheGoldenOnesInBothInstallations) {
    for (const auto& [root, installation] : {std::pair{kPacked, "packed"}, std::pair{kLoose, "loose"}}) {
        SCOPED_TRACE(installation);
        TempFolder temp;
        const TDayTimes times = DayTimes(root, temp);
        ASSERT_GT(times.LevelStart, 0);
        ASSERT_GT(times.Ok, times.LevelStart);
        ASSERT_GT(times.FirstGone, times.Ok);
        const fs::path frames = temp.Path("frames");
        fs::create_directories(frames);
        // The before-level window over the shop, the workers not yet on the street.
        const THeadlessRun before =
            RunDay(root, temp, "before", {"--start-only", "--frames-out", frames.string()},
                   std::to_string(times.LevelStart + 1000) + " snap before\n");
        EXPECT_EQ(before.Status, 0);
        const auto at = [&](std::int64_t Ms) { return std::to_string(times.Ok + Ms); };
        // 3 s into the day the first customer nears the door; at 4.7 s the door stands open for
        // her (it opens at 3840 ms for 750 ms); at 30 s customers sit with their hearts and wishes;
        // 500 ms after the first dissatisfied customer's leave she walks out red.
        const std::string script = at(3000) + " snap walk\n" + at(4700) + " snap door\n" + at(30000) +
                                   " snap seated\n" + at(30000) + " probe " + kFirstHeart + "\n" + at(30000) +
                                   " probe " + kThirdHeart + "\n" + std::to_string(times.FirstGone + 500) +
                                   " snap gone\n";
        const THeadlessRun day =
            RunDay(root, temp, "day",
                   {"--autoplay", "idle", "--max-ms", std::to_string(times.FirstGone + 1000), "--frames-out",
                    frames.string()},
                   script);
        EXPECT_EQ(day.Status, 0);
        // The first heart full, the third emptied at 25 s.
        EXPECT_TRUE(day.Has("probe " + at(30000) + " " + kFirstHeart + " " + kHeartRed))
            << ::testing::PrintToString(day.Starting("probe "));
        EXPECT_TRUE(day.Has("probe " + at(30000) + " " + kThirdHeart + " " + kHeartGrey))
            << ::testing::PrintToString(day.Starting("probe "));
        for (const auto& [name, hash] : kGolden) ExpectGolden(frames, name, installation);
    }
}

TEST(FloorFrameRunBadData, WithoutTheFullHeartTheDayIsDrawnWithEmptyHearts) {
    TempFolder temp;
    const fs::path copy = temp.Path("copy");
    testing::CopyLooseInstallation(kLoose, copy, "Pictures");
    ASSERT_TRUE(fs::remove(copy / "GameFolder" / "Data" / "Pictures" / "Interface" / "HeartFull.png"));
    const TDayTimes times = DayTimes(copy, temp);
    ASSERT_GT(times.Ok, 0);
    const std::string seated = std::to_string(times.Ok + 30000);
    const THeadlessRun run =
        RunDay(copy, temp, "user", {"--autoplay", "idle", "--max-ms", std::to_string(times.Ok + 31000)},
               seated + " probe " + kFirstHeart + "\n" + seated + " probe " + kThirdHeart + "\n");
    EXPECT_EQ(run.Status, 0);
    // The full heart's place shows the floor behind it; the empty heart is drawn.
    const std::string first = run.Line("probe " + seated + " " + kFirstHeart + " ");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.find(kHeartRed), std::string::npos) << first;
    EXPECT_TRUE(run.Has("probe " + seated + " " + kThirdHeart + " " + kHeartGrey));
    EXPECT_NE(run.Log.find(
                  "TZelSurfaceEngine.Draw(HeartFull.png,MemorySurface,...) - Src Surface does not exists!"),
              std::string::npos);
    EXPECT_NE(run.Result().find("RESULT end=max-ms "), std::string::npos) << run.Result();
}

}  // namespace
}  // namespace zel

#endif
