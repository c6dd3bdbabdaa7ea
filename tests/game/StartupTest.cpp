// The game window's start-up and shutdown on the headless platform: the order of the steps and
// their log lines, a second copy, a missing archive, a presentation that fails, the per-user folder
// and its values, and the release of everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "core/ZelLogEngine.h"
#include "core/ZelProperties.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameProgram.h"
#include "game/shell/ZelGameRuntime.h"
#include "game/shell/ZelOnlineGameServices.h"
#include "platform/ZelAudio.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClipboard.h"
#include "platform/ZelClock.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelFiles.h"
#include "platform/ZelGameSystem.h"
#include "platform/ZelHttpFake.h"
#include "platform/ZelWindowHeadless.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/AudioTestFiles.h"
#include "tools/zxcpack/Packer.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TempFolder;

constexpr const char* kInterface =
    "<ZelInterface>"
    "<o c=\"TZelForm\"><p n=\"Name\">WTitle</p><p n=\"ParentName\">Screen</p></o>"
    "<o c=\"TZelForm\"><p n=\"Name\">WLoading</p><p n=\"ParentName\">Screen</p></o>"
    "<o c=\"TZelForm\"><p n=\"Name\">WYourName</p><p n=\"ParentName\">Screen</p></o>"
    "<o c=\"TZelLiteProgress\"><p n=\"Name\">WLoading_LPLoading</p><p n=\"ParentName\">WLoading</p></o>"
    "<o c=\"TZelForm\"><p n=\"Name\">WEditor</p><p n=\"ParentName\">Screen</p>"
    "<p n=\"Visible\">false</p></o>"
    "<o c=\"TZelForm\"><p n=\"Name\">WEditor_TFPanel</p><p n=\"ParentName\">WEditor</p>"
    "<p n=\"Left\">10</p><p n=\"Top\">500</p><p n=\"Width\">780</p><p n=\"Height\">90</p></o>"
    "</ZelInterface>";

// The options template: the data comes from the archive.
constexpr const char* kOptionsTemplate =
    "<OptionsTemplate>"
    "<Property Type=\"INTEGER\" Name=\"Version\" Default=\"1\" />"
    "<Property Type=\"INTEGER\" Name=\"FromFileFolder\" Default=\"1\" />"
    "<Property Type=\"INTEGER\" Name=\"MusicVolume\" Default=\"80\" />"
    "<Property Type=\"INTEGER\" Name=\"SoundVolume\" Default=\"80\" />"
    "<Property Type=\"INTEGER\" Name=\"FullScreenMode\" Default=\"0\" />"
    "<Property Type=\"INTEGER\" Name=\"BitsPerPixel\" Default=\"32\" />"
    "<Property Type=\"INTEGER\" Name=\"DebugMode\" Default=\"0\" />"
    "<Property Type=\"INTEGER\" Name=\"TestingMode\" Default=\"0\" />"
    "<Property Type=\"INTEGER\" Name=\"Player_id\" Default=\"1\" />"
    "<Property Type=\"INTEGER\" Name=\"Copy_n\" Default=\"0\" />"
    "</OptionsTemplate>";

std::vector<std::uint8_t> Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }

// A program folder with "game.zxc" (an interface file of two forms, empty data tables) and
// "GameParams.xml" that
// writes every line (detail level 3); a per-user folder beside it.
struct TInstallation {
    TempFolder Temp;
    std::string ProgramDir = Temp.Path("bin") + "/";
    std::string PrefDir = Temp.Path("user") + "/";

    explicit TInstallation(bool WithArchive = true) {
        ForceDirectories(ProgramDir);
        WriteWholeFile(ProgramDir + "GameParams.xml",
                       "<GamePlayParams><DetalizationMode>3</DetalizationMode></GamePlayParams>");
        if (WithArchive)
            WriteWholeFile(ProgramDir + "game.zxc",
                           zxcpack::ArchiveBytes(
                               {{"Quenlow.li", "", Bytes(kInterface)},
                                {"OptionsTemplate.xml", "", Bytes(kOptionsTemplate)},
                                {"Title.wav", "", Bytes(audiotest::WavBytes(22050, 1, {0, 100, -100, 0}))},
                                {"Pers.xml", "", Bytes("<Persons/>")},
                                {"Cups.xml", "", Bytes("<Cups/>")},
                                {"ZonesPrices.xml", "", Bytes("<ZonesPrices/>")},
                                {"Kostums.xml", "", Bytes("<Kostums/>")},
                                {"Zones.xml", "", Bytes("<Shops/>")},
                                {"PersUltimate.txt", "", Bytes("1 2 3\n")}}));
    }
    TGameFolders Folders() const { return {ProgramDir, PrefDir, ""}; }
};

// The headless platform, each backend kept here.
struct THeadless {
    THeadlessWindow Window;
    THeadlessDisplay Display;
    std::unique_ptr<IZelAudio> Audio = CreateSilentAudio(Clock());
    TMemoryClipboard Clipboard;
    THeadlessGameSystem System;
    TFakeHttpTransport Http;

    explicit THeadless(THeadlessDisplayOptions Options = {}) : Display(std::move(Options)) {}
    TGamePlatform Platform() { return {&Window, &Display, Audio.get(), &Clipboard, &System, &Http}; }
};

// The window created as the program creates it, with every line logged (the game parameters that
// would say so are read by the options' own code).
void Create(TZelGameEngine& Engine, THeadless& Headless) {
    std::string error;
    ASSERT_TRUE(Headless.Window.Create("Quenlow", 800, 600, error)) << error;
    Engine.Params.DetalizationMode = 3;
    Engine.RandomSeed = 1;
    Engine.FormCreate();
}

// A fake clock as the program's clock while it lives.
struct TInstalledClock {
    TFakeClock Fake{2000000};
    TInstalledClock() { SetClock(&Fake); }
    ~TInstalledClock() { SetClock(nullptr); }
    TInstalledClock(const TInstalledClock&) = delete;
    TInstalledClock& operator=(const TInstalledClock&) = delete;
};

// An installation, the headless platform, the game's runtime scope with its log in memory, and
// the window created in it.
struct TGameUnderTest {
    std::unique_ptr<TInstalledClock> InstalledClock;
    TInstallation Install;
    THeadless Headless;
    TCapturedLogIn<TZelGameRuntime> Log;
    TZelGameEngine& Engine;

    explicit TGameUnderTest(bool WithArchive = true, THeadlessDisplayOptions Display = {},
                            bool WithFakeClock = false)
        : InstalledClock(WithFakeClock ? std::make_unique<TInstalledClock>() : nullptr),
          Install(WithArchive),
          Headless(std::move(Display)),
          Engine(Log.Runtime().CreateEngine(Headless.Platform(), Install.Folders())) {}
};

// Each expected line appears after the one before it.
void ExpectInOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Expected) {
    auto at = Lines.begin();
    for (const std::string& line : Expected) {
        at = std::find(at, Lines.end(), line);
        ASSERT_NE(at, Lines.end()) << "missing or out of order: " << line;
        ++at;
    }
}

bool Exists(const std::string& Path) { return FileExists(Path) || DirectoryExists(Path); }

TEST(StartupSequence, CreatesEveryEngineAndLoadsUpToTheTitleInOrder) {
    TGameUnderTest game;
    auto& [clock, install, headless, log, engine] = game;
    ForgetCallsToComeHints();
    Create(engine, headless);
    ASSERT_FALSE(engine.Ended);
    engine.RunGame();

    const std::string archive = install.ProgramDir + "game.zxc";
    ExpectInOrder(log.Hints(), {
                                   "Start",
                                   "CurrentPrefDir=" + install.PrefDir,
                                   "TZelGameEngine.CreateResources - Start",
                                   "Options Init - Done",
                                   "GameFolder Create " + archive,
                                   "TZelGameEngine.CreateMainSurfaces - Done",
                                   "SurfaceEngine Init - Done",
                                   "Create Main Engine - Done",
                                   "LoadInterface - Done",
                                   "LoadFonts - Done",
                                   "TZelGameEngine.CreateResources - Done",
                                   "TZelGameEngine.FormCreate - Done",
                                   "LoadSceneTimerProc(10)",
                                   "Init Sounds - Done",
                                   "LoadSceneTimerProc(15)",
                                   "TZelGameEngine.CreateEffects - Done",
                                   "LoadSceneTimerProc(60)",
                                   "TZelGameEngine.LoadAdditionalButtons - not there yet",
                                   "LoadSceneTimerProc(65)",
                                   "LoadSceneTimerProc(70)",
                                   "LoadSceneTimerProc(80)",
                                   "LoadSceneTimerProc(90)",
                                   "TGame.LoadVipKostums - not there yet",
                                   "TGame.LoadMapPoints - not there yet",
                                   "LoadSceneTimerProc(100)",
                                   "Run",
                               });
    // The editor's panel as the interface file places it: left, top, left + width, top + height.
    EXPECT_EQ(engine.EditorPanelRect, (TRect{10, 500, 790, 590}));
    EXPECT_EQ(engine.Product, "Quenlow");
    EXPECT_EQ(engine.CurrentPrefDir, install.PrefDir);
    EXPECT_TRUE(DirectoryExists(install.PrefDir));
    EXPECT_EQ(engine.NeedShow, 1);
    EXPECT_EQ(engine.WindowLeft, 100);
    EXPECT_EQ(engine.WindowTop, 100);
    // The product's log is the main log, at the game parameters' detail level.
    ASSERT_NE(GlobalLogEngine()->MainLog, nullptr);
    EXPECT_EQ(GlobalLogEngine()->MainLog->FileName, "Quenlow.log");
    EXPECT_EQ(GlobalLogEngine()->MainLog->DetalizationMode, 3);
    // The two screen surfaces, opaque, and the loading background deleted at the end.
    for (const char* name : {"BackGround", "MemorySurface"}) {
        const TZelSurface* surface = engine.SurfaceEngine->FindSurface(name);
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_EQ(surface->Width, 800);
        EXPECT_EQ(surface->Height, 600);
    }
    EXPECT_EQ(engine.SurfaceEngine->FindSurface("BackGroundProc"), nullptr);
    EXPECT_GE(engine.SurfaceEngine->GetEffectListIndex("Title"), 0);
    EXPECT_EQ(engine.LoadingFormName, "WLoading");
    EXPECT_EQ(engine.LoadingBarName, "WLoading_LPLoading");
    // The title is the state, its window on top, and input opens from the end of loading.
    EXPECT_EQ(engine.Game->Shell.GameState, TGameState::Title);
    ASSERT_NE(engine.InterfaceEngine->TopModal(), nullptr);
    EXPECT_EQ(engine.InterfaceEngine->TopModal()->Name(), "WTitle");
    EXPECT_NE(engine.Input.InputGateTime, 0);
    EXPECT_TRUE(engine.InterfaceMouseOn);
    EXPECT_TRUE(headless.Display.IsOpen());
    EXPECT_EQ(engine.ExitStatus, 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.FormDestroy();
}

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE)
// A built installation's game window, created and first activated: its splash screens are up and
// the loading sequence has not run yet.
struct TInstalledGame {
    TempFolder Temp;
    THeadless Headless;
    TCapturedLogIn<TZelGameRuntime> Log;
    TZelGameEngine& Engine;

    explicit TInstalledGame(const char* Root)
        : Engine(Log.Runtime().CreateEngine(Headless.Platform(),
                                            {std::string(Root) + "/bin/", Temp.Path("user") + "/", ""})) {
        Create(Engine, Headless);
        Engine.RunGame();
    }
};

// The built installations: the customer types are read at start-up without an error line, and the
// heroine's frames walking right are her authored frames mirrored, alpha too. (The order of the
// loading progress is seen in the installations' logs, StartupRunLog.)
TEST(StartupInstalledTypes, TheHeroinesLeftFramesAreHerRightFramesMirrored) {
    for (const char* root : {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE}) {
        SCOPED_TRACE(root);
        TInstalledGame game(root);
        auto& [temp, headless, log, engine] = game;
        // The installation shows its splash screens first; the loading sequence follows them.
        engine.RunGameAfterSplash();
        EXPECT_EQ(engine.Game->Catalogue.PersonTypes.size(), 10u);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        const TZelSurface* right = engine.SurfaceEngine->FindSurface("Marwen_R1.png");
        const TZelSurface* left = engine.SurfaceEngine->FindSurface("Marwen_L1.png");
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_EQ(right->Width, 64);
        ASSERT_EQ(left->Width, 64);
        ASSERT_EQ(left->Height, right->Height);
        ASSERT_TRUE(left->HasAlpha() && right->HasAlpha());
        std::size_t differing = 0, opaque = 0;
        for (std::int32_t y = 0; y < right->Height; ++y)
            for (std::int32_t x = 0; x < right->Width; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * right->RowBytes() + 3 * static_cast<std::size_t>(x);
                const std::size_t mirrored =
                    static_cast<std::size_t>(y) * left->RowBytes() + 3 * static_cast<std::size_t>(63 - x);
                for (int b = 0; b < 3; ++b) {
                    differing += right->Pixels[at + b] != left->Pixels[mirrored + b];
                    differing += (*right->Alpha)[at + b] != (*left->Alpha)[mirrored + b];
                }
                opaque += (*right->Alpha)[at] != 0;
            }
        EXPECT_EQ(differing, 0u);
        // The frame shows a figure, and it is not symmetric: the mirror is seen.
        EXPECT_GT(opaque, 500u);
        EXPECT_NE(right->Pixels, left->Pixels);
        engine.FormDestroy();
    }
}

// The built installations: the editor's panel, laid out along the bottom of the screen, gives its
// rectangle, and the customers' shadow picture its size, both measured while the game loads.
TEST(StartupLoadingInstalled, TheEditorPanelAndTheShadowAreMeasuredWhileLoading) {
    for (const char* root : {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE}) {
        SCOPED_TRACE(root);
        TInstalledGame game(root);
        auto& [temp, headless, log, engine] = game;
        EXPECT_EQ(engine.EditorPanelRect, TRect{}) << "measured before the loading";
        engine.RunGameAfterSplash();
        // Left 0, top 540, width 800, height 60.
        EXPECT_EQ(engine.EditorPanelRect, (TRect{0, 540, 800, 600}));
        EXPECT_EQ(engine.Game->Catalogue.PersShadowSize, (TSize{64, 20}));
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        engine.FormDestroy();
    }
}
#endif

TEST(StartupSecondCopy, EndsSilentlyWithStatusZeroAndTouchesNothing) {
    TInstallation install;
    THeadlessGameSystem firstCopy;
    ASSERT_FALSE(firstCopy.AnotherCopyRuns(install.PrefDir));
    // Asking again for its own folder is no second copy.
    EXPECT_FALSE(firstCopy.AnotherCopyRuns(install.PrefDir));

    THeadless second;
    TGameRunOptions options;
    options.MemoryLog = true;
    EXPECT_EQ(RunGameProgram(second.Platform(), install.Folders(), options), 0);
    EXPECT_TRUE(second.System.Messages.empty());
    EXPECT_FALSE(second.Window.Visible());
    EXPECT_FALSE(Exists(install.PrefDir));
    EXPECT_FALSE(Exists(install.ProgramDir + "Log.txt"));

    // The same folder with or without its final "/" is the same copy; another folder runs.
    THeadlessGameSystem other;
    EXPECT_TRUE(other.AnotherCopyRuns(install.Temp.Path("user")));
    EXPECT_FALSE(other.AnotherCopyRuns(install.Temp.Path("elsewhere") + "/"));
}

TEST(StartupMissingArchive, ShowsTheMessageLogsItAndEndsWithAFailureStatus) {
    TInstallation install(false);
    const std::string text = install.ProgramDir + "game.zxc - file not exist";
    {
        THeadless headless;
        TCapturedLogIn<TZelGameRuntime> log;
        TZelGameEngine& engine = log.Runtime().CreateEngine(headless.Platform(), install.Folders());
        Create(engine, headless);
        EXPECT_TRUE(engine.Ended);
        EXPECT_NE(engine.ExitStatus, 0);
        ASSERT_EQ(headless.System.Messages.size(), 1u);
        EXPECT_EQ(headless.System.Messages[0].first, "Quenlow");
        EXPECT_EQ(headless.System.Messages[0].second, text);
        EXPECT_NE(std::find(log.Errors().begin(), log.Errors().end(), text), log.Errors().end());
        const std::vector<std::string> hints = log.Hints();
        EXPECT_EQ(std::find(hints.begin(), hints.end(), "TZelGameEngine.FormCreate - Done"), hints.end());
        EXPECT_EQ(engine.Game, nullptr);
    }
    // The whole program: the status, the log file with the line, and no options or profiles.
    THeadless headless;
    const int status = RunGameProgram(headless.Platform(), install.Folders(), TGameRunOptions{});
    EXPECT_NE(status, 0);
    ASSERT_EQ(headless.System.Messages.size(), 1u);
    EXPECT_EQ(headless.System.Messages[0].second, text);
    EXPECT_FALSE(Exists(install.PrefDir + "options.cfg"));
    EXPECT_FALSE(Exists(install.PrefDir + "Players.dat"));
    EXPECT_FALSE(Exists(install.ProgramDir + "Log.txt"));
    ASSERT_TRUE(FileExists(install.PrefDir + "Quenlow.log"));
    EXPECT_NE(ReadWholeFileText(install.PrefDir + "Quenlow.log").find(text), std::string::npos);
}

TEST(StartupPresentation, FailingAtBothDepthsLogsTheLineAndEndsWithAFailureStatus) {
    THeadlessDisplayOptions failing;
    failing.FailMode = true;
    TGameUnderTest game(true, failing);
    auto& [clock, install, headless, log, engine] = game;
    Create(engine, headless);
    engine.RunGame();
    const std::vector<std::string> errors = log.Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Error in init DirectX mode FullScreen=False"),
              errors.end());
    EXPECT_NE(engine.ExitStatus, 0);
    EXPECT_TRUE(headless.Window.Terminated());
    EXPECT_FALSE(headless.Display.IsOpen());
    // The loading sequence never ran.
    const std::vector<std::string> hints = log.Hints();
    EXPECT_EQ(std::find(hints.begin(), hints.end(), "LoadSceneTimerProc(10)"), hints.end());
    engine.FormDestroy();
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class TEnvironment {
public:
    TEnvironment(const char* Name, const char* Value) : name_(Name) {
        if (const char* old = std::getenv(Name)) old_ = old;
        if (Value)
            ::setenv(Name, Value, 1);
        else
            ::unsetenv(Name);
    }
    ~TEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StartupPerUserFolder, ComesFromTheDataHomeOrHomeAndElseIsTheProgramFolder) {
    struct TCase {
        const char* DataHome;
        const char* Home;
        std::string Expected;
    };
    const std::vector<TCase> cases{
        {"/data/home", "/home/p", "/data/home/Zelmora/Quenlow/"},
        {"/data/home/", nullptr, "/data/home/Zelmora/Quenlow/"},
        {nullptr, "/home/p", "/home/p/.local/share/Zelmora/Quenlow/"},
        {"", "/home/p", "/home/p/.local/share/Zelmora/Quenlow/"},
        // A relative data home is ignored: the default folder under the home.
        {"data/home", "/home/p", "/home/p/.local/share/Zelmora/Quenlow/"},
        {"./share", nullptr, ""},
        {nullptr, nullptr, ""},
    };
    for (const TCase& c : cases) {
        const TEnvironment dataHome("XDG_DATA_HOME", c.DataHome);
        const TEnvironment home("HOME", c.Home);
        EXPECT_EQ(PerUserDataFolder("Zelmora", "Quenlow"), c.Expected)
            << (c.DataHome ? c.DataHome : "(unset)") << " " << (c.Home ? c.Home : "(unset)");
    }

    // Neither set: the program folder takes the log, the options and the profiles.
    TInstallation install;
    const TEnvironment dataHome("XDG_DATA_HOME", nullptr);
    const TEnvironment home("HOME", nullptr);
    THeadless headless;
    TCapturedLogIn<TZelGameRuntime> log;
    TZelGameEngine& engine =
        log.Runtime().CreateEngine(headless.Platform(), TGameFolders{install.ProgramDir, "", ""});
    Create(engine, headless);
    EXPECT_EQ(engine.CurrentPrefDir, install.ProgramDir);
    const std::vector<std::string> hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "CurrentPrefDir=" + install.ProgramDir), hints.end());
    EXPECT_EQ(GlobalLogEngine()->MainLog->FilePath + GlobalLogEngine()->MainLog->FileName,
              install.ProgramDir + "Quenlow.log");
    engine.FormDestroy();
}

// A save killed after writing its temporary file leaves it beside the target: the next start
// removes it, though nothing writes the profiles at start-up.
TEST(StartupPerUserFolder, TemporaryFilesOfKilledSavesGoAtTheStart) {
    TInstallation install;
    TempFolder prefs;
    for (const char* name : {"Players.dat.4242-0.tmp", "Players.dat.4242-13.tmp", "options.cfg.77-1.tmp"})
        prefs.Write(name, "<Root CurrentState=\"0\">");
    prefs.Write("Players.dat.notes.tmp", "kept");
    prefs.Write("Other.dat.4242-0.tmp", "kept");
    THeadless headless;
    TCapturedLogIn<TZelGameRuntime> log;
    TZelGameEngine& engine = log.Runtime().CreateEngine(
        headless.Platform(), TGameFolders{install.ProgramDir, prefs.Dir().string(), ""});
    Create(engine, headless);
    std::vector<std::string> temporaries;
    for (const std::string& name : prefs.Names())
        if (name.ends_with(".tmp")) temporaries.push_back(name);
    EXPECT_EQ(temporaries, (std::vector<std::string>{"Other.dat.4242-0.tmp", "Players.dat.notes.tmp"}));
    EXPECT_FALSE(FileExists(prefs.Path("Players.dat")));
}

TEST(StartupUserValues, TheLanguageComesFromTheValuesFileOrTheCommandLine) {
    struct TCase {
        const char* Name;
        std::optional<std::string> File;  // none: no file
        std::string CommandLine;
        std::string Expected;  // the code was "xyz" before
    };
    const std::vector<TCase> cases{
        {"no file keeps the code", std::nullopt, "", "xyz"},
        {"first three letters in lower case", "Other=1\r\nLangStr=DEUTSCH\r\n", "", "deu"},
        {"LF line ends", "LangStr=Fra\n", "", "fra"},
        {"a file without the value clears the code", "Other=1\r\n", "", ""},
        {"a short value", "LangStr=e\r\n", "", "e"},
        {"a damaged file reads as absent", "LangStr=deu\r\nbroken line\r\n", "", "xyz"},
        {"an empty name is damage", "=deu\r\n", "", "xyz"},
        {"a control character is damage", std::string("LangStr=d\x01u\r\n"), "", "xyz"},
        {"the command line wins", "LangStr=deu\r\n", "ITA", "ita"},
    };
    for (const TCase& c : cases) {
        TempFolder pref;
        if (c.File) pref.Write(std::string(kUserValuesFile), *c.File);
        TZelGameEngine engine(TGamePlatform{}, TGameFolders{"", "", c.CommandLine});
        engine.CurrentPrefDir = pref.Dir().string() + "/";
        engine.Language = "xyz";
        engine.ReadLanguageCode();
        EXPECT_EQ(engine.Language, c.Expected) << c.Name;
    }
    // A file over the bound is refused whole.
    TempFolder pref;
    pref.Write(std::string(kUserValuesFile), "LangStr=deu\r\n" + std::string(kMaxUserValuesBytes, 'a'));
    EXPECT_FALSE(ReadUserValues(pref.Dir().string()).has_value());
    // The text written for values reads back the same.
    const TUserValues values{{"LangStr", "deu"}, {"Other", "a=b"}};
    pref.Write(std::string(kUserValuesFile), UserValuesText(values));
    EXPECT_EQ(ReadUserValues(pref.Dir().string()), values);
}

TEST(StartupShutdown, ReleasesEverythingAndWritesTheAverageFrameRate) {
    struct TCase {
        double Average;
        std::string Line;
    };
    // A leading blank, at least two integer digits, exactly two fraction digits.
    const std::vector<TCase> cases{
        {0.0, "EverageFPS  00.00"},
        {5.5, "EverageFPS  05.50"},
        {59.994, "EverageFPS  59.99"},
        {123.456, "EverageFPS  123.46"},
    };
    for (const TCase& c : cases) {
        TGameUnderTest game;
        auto& [clock, install, headless, log, engine] = game;
        Create(engine, headless);
        engine.RunGame();
        engine.Timing->Average = c.Average;
        headless.Window.SetIdle(true);
        const std::size_t errorsBefore = log.Errors().size();
        engine.FormDestroy();
        const std::vector<std::string> lines = log.Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), " " + c.Line), lines.end()) << c.Line;
        EXPECT_EQ(log.Errors().size(), errorsBefore);
        EXPECT_FALSE(headless.Window.IdleOn());
        EXPECT_FALSE(headless.Display.IsOpen());
        EXPECT_EQ(engine.SurfaceEngine, nullptr);
        EXPECT_EQ(engine.DirectDraw, nullptr);
        EXPECT_EQ(engine.FontEngine, nullptr);
        EXPECT_EQ(engine.InterfaceEngine, nullptr);
        EXPECT_EQ(engine.Timing, nullptr);
        EXPECT_EQ(engine.Archive, nullptr);
        EXPECT_EQ(engine.Options, nullptr);
        EXPECT_EQ(engine.Players, nullptr);
        EXPECT_EQ(engine.SoundSystem, nullptr);
        EXPECT_EQ(engine.OnlineScore, nullptr);
        EXPECT_EQ(engine.Game, nullptr);
    }
}

TEST(StartupShutdown, AWholeRunEndsWithStatusZeroWhenTheWindowCloses) {
    TInstallation install;
    THeadless headless;
    headless.Window.Schedule(0, TWindowEvent{.Kind = TWindowEventKind::Close});
    TGameRunOptions options;
    options.MemoryLog = true;
    options.FixedSeed = true;
    options.Seed = 7;
    // The window's close event ends the loop (the window's own events come with the frame loop).
    struct TCloser final : IWindowEvents {
        IWindow* Window = nullptr;
        void Close() override { Window->Terminate(); }
    } closer;
    closer.Window = &headless.Window;
    options.Events = [&](TZelGameEngine&) -> IWindowEvents& { return closer; };
    EXPECT_EQ(RunGameProgram(headless.Platform(), install.Folders(), options), 0);
    EXPECT_TRUE(headless.Window.Visible());
    EXPECT_FALSE(headless.Display.IsOpen());
    EXPECT_TRUE(DirectoryExists(install.PrefDir));
}

void CallHandler(TZelGameEngine& Engine, const char* Name) {
    const TZelMethodInfo* method = TZelGameEngine::StaticClass().FindMethod(Name);
    ASSERT_NE(method, nullptr) << Name;
    method->Call(Engine);
}

TEST(StartupLoading, TheProgressShowsSixteenPositionsAndPresentsOncePerValue) {
    TGameUnderTest game;
    auto& [clock, install, headless, log, engine] = game;
    Create(engine, headless);
    engine.RunGame();
    // Round(percent x 15 / 100), halves to even: 4.5 gives 4.
    const std::vector<std::pair<int, int>> cases{{10, 2}, {30, 4}, {60, 9}, {70, 10}, {100, 15}, {0, 0}};
    for (const auto& [percent, position] : cases) {
        const int presents = headless.Display.Presents();
        engine.LoadSceneTimerProc(percent);
        EXPECT_EQ(engine.InterfaceEngine->GetObjectValue("WLoading_LPLoading", "Position").ToText(),
                  std::to_string(position))
            << percent;
        EXPECT_EQ(engine.InterfaceEngine->GetObjectValue("WLoading_LPLoading", "Visible").ToText(), "True");
        EXPECT_EQ(headless.Display.Presents(), presents + 1) << percent;
        engine.LoadSceneTimerProc(percent);
        EXPECT_EQ(headless.Display.Presents(), presents + 1) << percent << " twice";
    }
    const std::vector<std::string> hints = log.Hints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "LoadSceneTimerProc(30)"), 1);
    engine.FormDestroy();
}

// A step of the loading that fails before the title opens leaves the state Splash past the last
// splash; the frames that follow run neither the white-to-black second nor the loading again.
TEST(StartupLoading, AStepFailingBeforeTheTitleLogsOnceOverAHundredFramesAndRunsOnce) {
    TGameUnderTest game(true, {}, true);
    auto& [clock, install, headless, log, engine] = game;
    // Each reading of the clock moves it on, so that the blocking loops end.
    clock->Fake.SetAutoStep(1);
    WriteWholeFile(install.ProgramDir + "AddSplash.xml",
                   "<Splashs><S><Time TimeStart=\"0\" TimeShow=\"0\" TimeHide=\"0\"/></S></Splashs>");
    Create(engine, headless);
    engine.RunGame();
    ASSERT_EQ(engine.Game->Shell.GameState, TGameState::Splash);
    // Without the sound system the sounds' step fails, after the progress of 10.
    engine.SoundSystem.reset();
    for (int frame = 0; frame < 100; ++frame) {
        clock->Fake.Advance(16);
        bool done = true;
        engine.AppIdle(done);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TZelGameEngine.RunGameAfterSplash"});
    const std::vector<std::string> hints = log.Hints();
    for (const char* once : {"LoadSceneTimerProc(1)", "LoadSceneTimerProc(10)"})
        EXPECT_EQ(std::count(hints.begin(), hints.end(), once), 1) << once;
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "Init Sounds - Done"), 0);
    EXPECT_EQ(engine.Game->Shell.GameState, TGameState::Splash);
    EXPECT_EQ(engine.SplashIndex, 1);
    EXPECT_EQ(engine.Input.InputGateTime, 0);
    engine.FormDestroy();
}

TEST(StartupSplash, TheSplashListIsReadAndAClickCutsASplashShortOnce) {
    TGameUnderTest game(true, {}, true);
    auto& [clock, install, headless, log, engine] = game;
    WriteWholeFile(install.ProgramDir + "AddSplash.xml",
                   "<Root><Splashs>"
                   "<S><Picture>Logo.png</Picture><Color ColorShow=\"16777215\" ColorHide=\"0\"/>"
                   "<Stop MouseDown=\"True\" KeyDown=\"0\"/>"
                   "<Time TimeStart=\"500\" TimeShow=\"2000\" TimeHide=\"500\"/></S>"
                   "<S><Time TimeStart=\"0\" TimeShow=\"0\" TimeHide=\"0\"/><Stop KeyDown=\"1\"/></S>"
                   "</Splashs></Root>");
    Create(engine, headless);
    engine.RunGame();
    ASSERT_EQ(engine.Splashes.size(), 2u);
    const TSplash& first = engine.Splashes[0];
    EXPECT_EQ(first.Picture, "Logo.png");
    EXPECT_EQ(first.ColorShow, 16777215);
    EXPECT_TRUE(first.StopOnMouseDown);
    EXPECT_FALSE(first.StopOnKeyDown);
    EXPECT_EQ(first.TimeStart, 500);
    EXPECT_EQ(first.TimeShow, 2000);
    EXPECT_EQ(first.TimeHide, 500);
    EXPECT_TRUE(engine.Splashes[1].StopOnKeyDown);
    EXPECT_EQ(engine.Game->Shell.GameState, TGameState::Splash);
    EXPECT_EQ(engine.SplashIndex, 0);
    const std::vector<std::string> hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "TZelGameEngine.LoadSplash (AddSplash.xml) - Done"),
              hints.end());
    // The loading sequence waits for the splashes.
    EXPECT_EQ(std::find(hints.begin(), hints.end(), "LoadSceneTimerProc(10)"), hints.end());

    // A key does not cut the first splash; a click starts its disappearing phase now, once.
    const std::int32_t start = engine.SplashStart;
    CallHandler(engine, "_KeyDown_Splash");
    EXPECT_EQ(engine.SplashStart, start);
    CallHandler(engine, "_MouseDown_Splash");
    EXPECT_EQ(engine.SplashStart, 2000000 - 2500);
    EXPECT_FALSE(engine.Splashes[0].StopOnMouseDown);
    engine.SplashStart = start;
    CallHandler(engine, "_MouseDown_Splash");
    EXPECT_EQ(engine.SplashStart, start);

    // Past its three phases the tick moves on to the next splash.
    engine.CurrentTick = start + 3001;
    CallHandler(engine, "_TickTimer_Splash");
    EXPECT_EQ(engine.SplashIndex, 1);
    EXPECT_TRUE(log.Errors().empty());
    engine.FormDestroy();
}

TEST(StartupSplash, ADamagedNumberEndsTheReadingWithTheSplashesReadSoFar) {
    TGameUnderTest game;
    auto& [clock, install, headless, log, engine] = game;
    WriteWholeFile(install.ProgramDir + "AddSplash.xml",
                   "<Splashs><S><Time TimeStart=\"100\"/></S><S><Time TimeStart=\"x1\" TimeShow=\"5\"/></S>"
                   "<S><Time TimeStart=\"7\"/></S></Splashs>");
    Create(engine, headless);
    engine.LoadSplash("AddSplash.xml");
    const std::vector<std::string> errors = log.Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "TZelGameEngine.LoadSplash (AddSplash.xml)"),
              errors.end());
    ASSERT_EQ(engine.Splashes.size(), 3u);
    EXPECT_EQ(engine.Splashes[0].TimeStart, 100);
    EXPECT_EQ(engine.Splashes[1].TimeShow, 0);
    EXPECT_EQ(engine.Splashes[2].TimeStart, 0);
    engine.FormDestroy();
}

TEST(StartupTitle, TheFirstActivationPlaysTheTitleMusicFromTheArchiveUntilShutdown) {
    TGameUnderTest game;
    auto& [clock, install, headless, log, engine] = game;
    Create(engine, headless);
    engine.Params.MusicInTitle = "Title.wav";
    engine.RunGame();
    EXPECT_GE(engine.SoundSystem->FindMusicByName("Title.wav"), 0);
    EXPECT_EQ(CurrentMusicName, "Title.wav");
    // The music plays from the archive's stream: shutdown stops it before the archive goes.
    engine.FormDestroy();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(StartupTitle, TheTitleCopiesItsBackgroundCalibratesOnceAndAsksForANameWithoutAProfile) {
    TGameUnderTest game;
    auto& [clock, install, headless, log, engine] = game;
    Create(engine, headless);
    engine.RunGame();
    ASSERT_EQ(engine.Players->CurrentState, -1);
    const std::int32_t gate = engine.Input.InputGateTime;

    // The tick: 2000 ms after loading ended the first-name window comes, once.
    engine.CurrentTick = gate + 2000;
    CallHandler(engine, "_TickTimer_Title");
    EXPECT_EQ(engine.InterfaceEngine->TopModal()->Name(), "WTitle");
    engine.CurrentTick = gate + 2001;
    CallHandler(engine, "_TickTimer_Title");
    EXPECT_EQ(engine.InterfaceEngine->TopModal()->Name(), "WYourName");
    EXPECT_EQ(engine.InterfaceEngine->ModalList().size(), 2u);
    CallHandler(engine, "_TickTimer_Title");
    EXPECT_EQ(engine.InterfaceEngine->ModalList().size(), 2u);

    // The frame: the background's colours, the frame timer calibrated after 5000 ms.
    engine.SurfaceEngine->FillSurfaceByValue("BackGround", 77);
    engine.CurrentTick = gate + 5000;
    CallHandler(engine, "_DrawMemorySurface_Title");
    EXPECT_EQ(engine.SurfaceEngine->FindSurface("MemorySurface")->Pixels[0], 77);
    EXPECT_FALSE(engine.Timing->SpeedCalibrated());
    engine.CurrentTick = gate + 5001;
    CallHandler(engine, "_DrawMemorySurface_Title");
    EXPECT_TRUE(engine.Timing->SpeedCalibrated());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.FormDestroy();
}

TEST(StartupOnlineClient, ReadsTheCurrentProfileAndTheLocalScoresOfTheGame) {
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    const std::unique_ptr<IZelGameServices> services = CreateGameServices(engine);
    // Before the players and the game exist: no player, no scores.
    EXPECT_EQ(services->CurrentPlayer().Name, "");
    EXPECT_TRUE(services->HighScores().empty());

    testing::CapturedLog log;
    engine.Players = std::make_unique<TZelPropertyHolder>();
    engine.Players->AddProperty("OnlineName", ptString, "");
    engine.Players->AddProperty("Comment", ptString, "");
    engine.Players->AddProperty("Player_id", ptInteger, "0");
    engine.Players->AddState("Anna");
    engine.Players->SetString("OnlineName", "anna77", -1);
    engine.Players->SetString("Comment", "hello", -1);
    engine.Players->SetInteger("Player_id", 12, -1);
    engine.Game = std::make_unique<TGame>();
    THighScore score;
    score.Name = "Anna";
    score.Score = 500;
    engine.Game->Shell.HighScores.push_back(score);
    const TOnlinePlayer player = services->CurrentPlayer();
    EXPECT_EQ(player.Name, "Anna");
    EXPECT_EQ(player.OnlineName, "anna77");
    EXPECT_EQ(player.Comment, "hello");
    EXPECT_EQ(player.Player_id, 12);
    ASSERT_EQ(services->HighScores().size(), 1u);
    EXPECT_EQ(services->HighScores()[0].Score, 500);

    engine.News.resize(2);
    engine.News[0].Id = 4;
    engine.News[1].Id = 9;
    EXPECT_EQ(engine.NewsIds(), (TIntegers{4, 9}));
}

}  // namespace
}  // namespace zel
