// Damaged outside files of the game shell, as the fuzz targets of its readers (fuzz/*_fuzz.cpp)
// met them: each case keeps the input that broke an oracle and the behaviour that mends it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/DateStamp.h"
#include "game/play/Game.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelProfiles.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TempFolder;
using Lines = std::vector<std::string>;

const std::string kPlayersTemplate =
    std::string(ZEL_FIXTURES_DIR) + "/../../content/game/Data/Scripts/PlayersTemplate.xml";

// 1 January 2009, midnight: the date of a profile whose date is empty.
TDateStamp DefaultDate() {
    DateTime when;
    when.Year = 2009;
    when.Month = 1;
    when.Day = 1;
    return DateStampOf(when);
}

// The text of Key in the first state of a players file.
std::string StoredInFirstState(const std::string& Path, const std::string& Key) {
    TZelParser doc;
    doc.LoadFromFile(Path);
    const TZelXMLTag* root = doc.GetTag(0);
    const TZelXMLTag* state = root ? root->GetTag(0) : nullptr;
    const TZelXMLTag* key = state ? state->FindTag(Key) : nullptr;
    return key ? key->Value() : "<none>";
}

// The window at start-up: a fresh game object, the players holder from the content's template,
// then "Players.dat" and the current profile's record.
void StartWithPlayers(TZelGameEngine& Engine, const std::string& PrefDir) {
    Engine.CurrentPrefDir = PrefDir;
    Engine.Game = std::make_unique<TGame>();
    Engine.Players = std::make_unique<TZelPropertyHolder>();
    ASSERT_TRUE(Engine.Players->SetByTemplateFromFile(kPlayersTemplate));
    Engine.Players->LoadFromFile(PlayersFilePath(Engine));
    Engine.LoadPlayer();
}

// A profile whose bonus date cannot be read, loaded into a record no profile was read into
// before: the record kept a stamp without a day, which was saved as "31.12.0000", a text the
// reader refuses, so every later start logged the error again. The fresh record's stamp is the
// default bonus date, which is saved and read back like any other.
TEST(ShellReadersProfiles, AnUnreadableDateInTheFirstProfileReadSavesTheDefaultDate) {
    TCapturedLogIn<TZelUIRuntime> log;
    TempFolder prefs;
    prefs.Write("Players.dat",
                "<Root CurrentState=\"0\"><State Name=\"Zoe\"><CurrentEpisod>3</CurrentEpisod>"
                "<TotalCoins>420</TotalCoins><DataTitleSelect>31.02.2026</DataTitleSelect></State></Root>");
    const std::string prefDir = prefs.Dir().string() + "/";
    {
        TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
        StartWithPlayers(engine, prefDir);
        const TPlayer& player = engine.Game->Progress.Player;
        EXPECT_EQ(player.CurrentEpisod, 3);
        EXPECT_EQ(player.TotalCoins, 420);
        EXPECT_EQ(player.DataTitleSelect, DefaultDate());
        EXPECT_EQ(log.Errors(), Lines{"TZelGameEngine.LoadPlayer"});
        engine.SavePlayer();
    }
    EXPECT_EQ(StoredInFirstState(prefs.Path("Players.dat"), "DataTitleSelect"), "01.01.2009");
    EXPECT_EQ(StoredInFirstState(prefs.Path("Players.dat"), "TotalCoins"), "420");

    TZelGameEngine again{TGamePlatform{}, TGameFolders{}};
    StartWithPlayers(again, prefDir);
    EXPECT_EQ(again.Game->Progress.Player.DataTitleSelect, DefaultDate());
    EXPECT_EQ(log.Errors(), Lines{"TZelGameEngine.LoadPlayer"});
}

}  // namespace
}  // namespace zel
