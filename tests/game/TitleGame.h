#pragma once
// The game started in the test on the packed installation's data, up to the title, on a fake
// clock whose date the test sets, with a profile "Ann" made by the first-name window and the
// game's trace kept in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameRuntime.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/game/HeadlessPlatform.h"
#include "ui/ZelEdit.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel::testing {

inline DateTime Day(int Year, int Month, int DayOfMonth, int Hour = 12) {
    DateTime when;
    when.Year = Year;
    when.Month = Month;
    when.Day = DayOfMonth;
    when.Hour = Hour;
    return when;
}

// The trace lines of the run.
class TTraceLines final : public IGameTrace {
public:
    bool TraceOn() const override { return true; }
    void TraceLine(std::string_view Line) override { Lines.emplace_back(Line); }
    // The lines that hold Text.
    std::vector<std::string> With(std::string_view Text) const {
        std::vector<std::string> found;
        for (const std::string& line : Lines)
            if (line.find(Text) != std::string::npos) found.push_back(line);
        return found;
    }
    std::vector<std::string> Lines;
};

// A fake clock as the program's clock; each reading moves it on so that blocking loops end.
struct TDatedClock {
    TFakeClock Fake{2000000};
    TDatedClock() {
        Fake.SetAutoStep(1);
        Fake.SetNow(Day(2024, 3, 11, 15));
        SetClock(&Fake);
    }
    ~TDatedClock() { SetClock(nullptr); }
    TDatedClock(const TDatedClock&) = delete;
    TDatedClock& operator=(const TDatedClock&) = delete;
};

struct TTitleInstallation {
    TempFolder Temp;
    std::string ProgramDir = Temp.Path("bin") + "/";
    std::string PrefDir = Temp.Path("user") + "/";
    TTitleInstallation() {
        namespace fs = std::filesystem;
        const fs::path packed = fs::path(ZEL_GAME_INSTALL_PACKED) / "bin";
        ForceDirectories(ProgramDir);
        ForceDirectories(PrefDir);
        fs::create_symlink(packed / "game.zxc", ProgramDir + "game.zxc");
        fs::create_directory_symlink(packed / "lng", ProgramDir + "lng");
        // The game parameters with every log line written, hints too.
        std::string params = ReadWholeFileText((packed / "GameParams.xml").string());
        params.replace(params.find("<GamePlayParams>"), 16,
                       "<GamePlayParams><DetalizationMode>3</DetalizationMode>");
        WriteWholeFile(ProgramDir + "GameParams.xml", params);
    }
};

struct TTitleGame {
    TDatedClock Clock;
    TTitleInstallation Install;
    THeadless Headless;
    TCapturedLogIn<TZelGameRuntime> Log;
    TZelGameEngine& Engine;
    TTraceLines Trace;

    explicit TTitleGame(bool WithProfile = true)
        : Engine(Log.Runtime().CreateEngine(Headless.Platform(), {Install.ProgramDir, Install.PrefDir, ""})) {
        ForgetCallsToComeHints();
        std::string error;
        EXPECT_TRUE(Headless.Window.Create("Quenlow", 800, 600, error)) << error;
        Engine.RandomSeed = 1;
        Engine.FormCreate();
        EXPECT_FALSE(Engine.Ended);
        Engine.RunGame();
        EXPECT_EQ(Engine.Game->Shell.GameState, TGameState::Title);
        Engine.TraceSink = &Trace;
        if (WithProfile) {
            Engine.Host.Widgets().ShowModal("WYourName");
            dynamic_cast<TZelEdit&>(*Engine.InterfaceEngine->GetObjectByName("WYourName_EYourName"))
                .SetCaption(u"Ann");
            Call("WYourName_BOk_MouseUp");
            EXPECT_GE(Engine.Players->CurrentState, 0);
        }
    }
    ~TTitleGame() { Engine.FormDestroy(); }
    TTitleGame(const TTitleGame&) = delete;
    TTitleGame& operator=(const TTitleGame&) = delete;

    void Call(const char* Handler) {
        const TZelMethodInfo* method = TZelGameEngine::StaticClass().FindMethod(Handler);
        ASSERT_NE(method, nullptr) << Handler;
        method->Call(Engine);
    }
    // A bare form of that name, standing for a window whose content comes with its own screen.
    void AddBareForm(const std::string& Name) {
        const std::string file = Install.Temp.Write(
            Name + ".li", "<ZelInterface Version=\"1\"><o c=\"TZelForm\"><p n=\"Name\">" + Name +
                              "</p><p n=\"ParentName\">Screen</p></o></ZelInterface>");
        Engine.InterfaceEngine->LoadFromFile(file);
        EXPECT_TRUE(Engine.Host.Widgets().Exists(Name)) << Name;
    }
    TPlayer& Player() { return Engine.Game->Progress.Player; }
    TGameShell& Shell() { return Engine.Game->Shell; }
    std::string Top() { return Engine.Host.Widgets().TopModal(); }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (const TZelForm* form : Engine.InterfaceEngine->ModalList()) names.push_back(form->Name());
        return names;
    }
    std::string Property(const char* Widget, const char* Name) {
        return Engine.Host.Widgets().Get(Widget, Name).ToText();
    }
    std::string PlayersFile() { return ReadWholeFileText(Install.PrefDir + "Players.dat"); }
    // The player's record stored with Episode-Level, saved.
    void Store(std::int32_t Episode, std::int32_t Level) {
        Player().CurrentEpisod = Episode;
        Player().CurrentLevel = Level;
        Engine.SavePlayer();
    }
    bool Logged(const std::vector<std::string>& Lines, const std::string& Line) {
        return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
    }
};

}  // namespace zel::testing
