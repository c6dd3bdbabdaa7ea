// A damaged "Players.dat" at start-up: kept aside byte for byte before any save can replace it,
// never over an earlier copy, while the game goes on without profiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ZelPropertyHolder.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelProfiles.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TCapturedLogIn;
using testing::TempFolder;

const std::string kTemplate =
    std::string(ZEL_FIXTURES_DIR) + "/../../content/game/Data/Scripts/PlayersTemplate.xml";
const std::string kGood =
    "<Root CurrentState=\"0\">\r\n\t<State Name=\"Ann\">\r\n\t\t<CurrentEpisod>3</CurrentEpisod>\r\n"
    "\t</State>\r\n</Root>\r\n";

class ProfilesDamagedFile : public ::testing::Test {
protected:
    ProfilesDamagedFile() { engine.CurrentPrefDir = folder.Dir().string() + "/"; }

    // Start-up's part: a players holder from the template, then the file.
    void Start() {
        engine.Players = std::make_unique<TZelPropertyHolder>();
        ASSERT_TRUE(engine.Players->SetByTemplateFromFile(kTemplate));
        LoadPlayersFile(engine);
    }
    // What the first-name window does once a name is typed: a new current profile, saved.
    void MakeProfile(const std::string& Name) {
        TZelPropertyHolder& players = *engine.Players;
        players.AddState(Name);
        players.SelectStateByName(Name);
        players.SetDefault();
        players.SaveToFile(File());
    }
    std::string File() const { return folder.Path("Players.dat"); }
    std::string Copy(const std::string& Suffix = "") const {
        return folder.Path("Players.dat.damaged" + Suffix);
    }
    std::string Bytes(const std::string& Path) const { return ReadWholeFileText(Path); }
    // The warnings that say a damaged file was kept, and where.
    std::vector<std::string> KeptWarnings() const {
        std::vector<std::string> kept;
        for (const std::string& line : log.Warnings())
            if (line.find("damaged, no profile read") != std::string::npos) kept.push_back(line);
        return kept;
    }

    TCapturedLogIn<TZelUIRuntime> log;
    TempFolder folder;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

TEST_F(ProfilesDamagedFile, IsKeptByteForByteAndTheNextSaveLeavesTheCopyAlone) {
    const std::vector<std::string> damaged{
        "not a players file at all",
        std::string("\x00\x01\xFF\xFE binary\x00", 12),
        // Cut off in the first profile's tag, and after the root's.
        "<Root CurrentState=\"0\">\r\n\t<State Na",
        "<Root CurrentState=\"0\">\r\n",
        // Well formed, but no profile in it.
        "<Root CurrentState=\"0\"><Player Name=\"Ann\"/></Root>",
        "<?xml version=\"1.0\"?>",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        for (const std::string& name : folder.Names()) fs::remove(folder.Path(name));
        folder.Write("Players.dat", bytes);
        const std::size_t before = KeptWarnings().size();
        Start();
        // No profile: the title asks for a first name.
        EXPECT_EQ(engine.Players->CurrentState, -1);
        EXPECT_EQ(Bytes(Copy()), bytes);
        const std::size_t warned = KeptWarnings().size();
        ASSERT_EQ(warned, before + 1);
        EXPECT_NE(KeptWarnings().back().find("the file is kept as " + Copy()), std::string::npos)
            << KeptWarnings().back();
        EXPECT_TRUE(log.Errors().empty());

        // The first save replaces the damaged file; the next start finds a good one and keeps
        // the copy as it was.
        MakeProfile("Bea");
        Start();
        EXPECT_EQ(engine.Players->FindStateByIndex(engine.Players->CurrentState), "Bea");
        EXPECT_EQ(Bytes(Copy()), bytes);
        EXPECT_FALSE(fs::exists(Copy("-2")));
        EXPECT_EQ(KeptWarnings().size(), warned);
    }
}

TEST_F(ProfilesDamagedFile, AnotherDamagedFileGetsANewNameAndTheSameOneNone) {
    folder.Write("Players.dat", "first damage");
    Start();
    // The same damaged file at the next start: kept already, as the warning says.
    Start();
    EXPECT_FALSE(fs::exists(Copy("-2")));
    ASSERT_EQ(KeptWarnings().size(), 2u);
    EXPECT_NE(KeptWarnings()[1].find("was kept before as " + Copy()), std::string::npos) << KeptWarnings()[1];
    // A different one later: beside the first copy, never over it.
    folder.Write("Players.dat", "second damage");
    Start();
    folder.Write("Players.dat", "third damage");
    Start();
    EXPECT_EQ(Bytes(Copy()), "first damage");
    EXPECT_EQ(Bytes(Copy("-2")), "second damage");
    EXPECT_EQ(Bytes(Copy("-3")), "third damage");
    // Something that is no file under the first free name is passed over too.
    fs::create_directory(Copy("-4"));
    folder.Write("Players.dat", "fourth damage");
    Start();
    EXPECT_EQ(Bytes(Copy("-5")), "fourth damage");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ProfilesDamagedFile, NoFileAnEmptyOneAndAGoodOneAreNotCopied) {
    for (const char* bytes : {"", kGood.c_str()}) {
        folder.Write("Players.dat", bytes);
        Start();
        EXPECT_FALSE(fs::exists(Copy())) << bytes;
    }
    EXPECT_EQ(engine.Players->FindStateByIndex(engine.Players->CurrentState), "Ann");
    fs::remove(File());
    Start();
    EXPECT_FALSE(fs::exists(Copy()));
    EXPECT_EQ(engine.Players->CurrentState, -1);
}

}  // namespace
}  // namespace zel
