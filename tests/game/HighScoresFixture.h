#pragma once
// Test support for the high scores: the fixtures' folder, and a game window with a per-user folder
// of its own and the profiles read as start-up reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ZelPropertyHolder.h"
#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelFiles.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelUIRuntime.h"

namespace zel::testing {

inline const std::string kHighScoreFixtures = std::string(ZEL_FIXTURES_DIR) + "/highscores/";
// The fixture profile with letters beyond ASCII.
inline const std::string kHighScoreZoe = "Zo\xC3\xAB \xC3\x85sa";

inline std::string HighScoreFixture(const std::string& Name) {
    return ReadWholeFileText(kHighScoreFixtures + Name, 1 << 20);
}

class THighScoresFolder : public ::testing::Test {
protected:
    THighScoresFolder() {
        ForgetCallsToComeHints();
        engine.Game = std::make_unique<TGame>();
        engine.CurrentPrefDir = folder.Dir().string() + "/";
        engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
    }

    // "Players.dat" := Text, read into the players holder as start-up reads it.
    void OpenProfiles(const std::string& Text) {
        folder.Write("Players.dat", Text);
        engine.Players = std::make_unique<TZelPropertyHolder>();
        ASSERT_TRUE(engine.Players->SetByTemplateFromFile(
            std::string(ZEL_FIXTURES_DIR) + "/../../content/game/Data/Scripts/PlayersTemplate.xml"));
        engine.Players->LoadFromFile(folder.Path("Players.dat"));
        engine.LoadPlayer();
    }
    std::string File() const { return folder.Path("HighScores.dat"); }
    std::string FileText() const { return ReadWholeFileText(File(), 1 << 20); }
    THighScores& List() { return engine.Game->Shell.HighScores; }

    TCapturedLogIn<TZelUIRuntime> log;
    TempFolder folder;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

}  // namespace zel::testing
