// A boutique's level played from the map by the headless runner on each installation the build
// lays out: the episode and level it loads, the start zones a starting boutique saves, and the
// runs whose level or episode file is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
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

// The runner of Root playing Episode, Level with the per-user folder PrefDir.
THeadlessRun RunEpisode(const fs::path& Root, const std::string& PrefDir, int Episode, int Level,
                        const TempFolder& Temp) {
    return testing::RunInstallation(Root, PrefDir,
                                    {"--episode", std::to_string(Episode), "--level", std::to_string(Level),
                                     "--start-only", "--max-ms", "10000", "--dump", "episode,level"},
                                    Temp.Path("out.txt"), Temp.Path("err.txt"));
}

void ExpectParts(const std::string& Line, const std::vector<std::string>& Parts) {
    ASSERT_FALSE(Line.empty());
    for (const std::string& part : Parts)
        EXPECT_NE(Line.find(part), std::string::npos) << Line << "\n  lacks " << part;
}

TEST(EpisodeRun, TheSecondBoutiquesDayAsBothInstallationsLoadIt) {
    std::vector<std::string> dumps[2];
    int i = 0;
    for (const fs::path& root : {kLoose, kPacked}) {
        SCOPED_TRACE(root.string());
        TempFolder temp;
        const THeadlessRun run = RunEpisode(root, temp.Path("user"), 2, 2, temp);
        EXPECT_EQ(run.Status, 0);
        ExpectParts(run.Line("episode levels="),
                    {"episode levels=4 door=44x100 openwidth=1.5 wishes=Kabinka,Glass,FootWears"});
        ExpectParts(run.Line("zone 13 "), {"rect=170,270,330,410"});
        ExpectParts(run.Line("zone 2 "), {"picture=FlipBench.png small=S_FlipBench.png"});
        ExpectParts(run.Line("zone 11 "), {"glow=Shop2_Booth.pngFrame5"});
        ExpectParts(run.Line("zone 21 "), {"price=12"});
        ExpectParts(run.Line("zone 31 "), {"price=8"});
        ExpectParts(run.Line("zone 201 "), {"price=10"});
        // The runner's new profile owns the start stations: the footwear station (200,300, its
        // picture 100 x 80, shifted 0,-5) stands its customer at its bottom centre.
        EXPECT_TRUE(run.Has("episode node in 4 250,375"));
        ExpectParts(run.Line("level "),
                    {"level index=2 time=150 persdelay=1.5 entergap=10500 spawn=5000 garbage=20 "
                     "goal=300 exgoal=450 persons=1,5,2,6 vip=3 press=7 para=1,5 "
                     "posvip=645,75;795,75 newpers=6 newzone=-1"});
        ASSERT_FALSE(run.Lines.empty());
        ExpectParts(run.Result(), {"RESULT ", " episode=2 level=2 loaded=1"});
        dumps[i] = run.Dumped();
        ++i;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(EpisodeRun, AStartingBoutiqueSavesItsStartZonesWhichPlaceTheNextDaysNodes) {
    TempFolder temp;
    const std::string user = temp.Path("user");
    const THeadlessRun start = RunEpisode(kLoose, user, 2, 0, temp);
    EXPECT_EQ(start.Status, 0);
    ExpectParts(start.Result(), {" episode=2 level=0 loaded=1"});
    EXPECT_TRUE(FileExists(user + "/Players.dat"));
    const THeadlessRun day = RunEpisode(kLoose, user, 2, 2, temp);
    EXPECT_TRUE(day.Has("episode node in 4 250,375"));
}

TEST(EpisodeRun, ALevelOrAnEpisodeThatIsNotThereLeavesTheTitle) {
    TempFolder temp;
    const THeadlessRun level = RunEpisode(kLoose, temp.Path("user"), 2, 9, temp);
    EXPECT_EQ(level.Status, 0);
    EXPECT_NE(level.Log.find("TGame.LoadLevel (9) Incorrect index"), std::string::npos);
    ExpectParts(level.Result(), {"state=Title episode=2 level=9 loaded=0"});

    // A loose copy without the second boutique's file: its links, the levels folder copied.
    const fs::path copy = temp.Dir() / "install";
    testing::CopyLooseInstallation(kLoose, copy, "XMLS_Levels");
    fs::remove(copy / "GameFolder" / "Data" / "XMLS_Levels" / "Scene2.xml");
    const THeadlessRun missing = RunEpisode(copy, temp.Path("user2"), 2, 2, temp);
    EXPECT_EQ(missing.Status, 0);
    EXPECT_NE(missing.Log.find("TGame.LoadEpisod (Scene2.xml, "), std::string::npos);
    EXPECT_NE(missing.Log.find("XMLS_Levels/)  File not found"), std::string::npos);
    ExpectParts(missing.Result(), {"episode=2 level=2 loaded=0"});
}

TEST(EpisodeRun, TheFirstBoutiquesLastTutorialDay) {
    TempFolder temp;
    const THeadlessRun run = RunEpisode(kLoose, temp.Path("user"), 1, 4, temp);
    EXPECT_EQ(run.Status, 0);
    ExpectParts(run.Line("episode levels="), {"wishes=Kabinka,Hat,FootWears"});
    ExpectParts(run.Line("zone 21 "), {"price=5"});
    ExpectParts(run.Result(), {" episode=1 level=4 loaded=1"});
}

}  // namespace
}  // namespace zel

#endif
