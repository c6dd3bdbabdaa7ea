// Start-up and shutdown of the game window: the window's creation (folders, game parameters, the
// product's log, the handler table, the engines), its first activation (title music, the
// presentation, the loading window, the splash screens or the loading sequence) and the release
// of everything in a fixed order. Also the whole run of the program.
#include <array>
#include <charconv>
#include <cmath>

#include <algorithm>
#include <stdexcept>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelOnlineScore.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelRandom.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/shell/ZelDataFolders.h"
#include "game/shell/ZelFolderOptions.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameProgram.h"
#include "game/shell/ZelGameRuntime.h"
#include "game/shell/ZelOnlineGameServices.h"
#include "game/shell/ZelProfiles.h"
#include "platform/AsciiCase.h"
#include "platform/ZelAudio.h"
#include "platform/ZelDisplay.h"
#include "platform/ZelFiles.h"
#include "platform/ZelGameSystem.h"
#include "platform/ZelHttpOffline.h"
#include "platform/ZelSystem.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelFontEngine.h"
#include "render/ZelGraphic.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {

namespace {

constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;

// The pictures every screen uses, loaded once at start-up in this order.
constexpr std::array<std::string_view, 10> kCommonPictures{
    "MessageWindow.png", "LongButton.png", "LongButtonOn.png",  "LongButtonDown.png", "Button.png",
    "ButtonOn.png",      "ButtonDown.png", "AvantGarde_29.png", "AvantGarde_20.png",  "AvantGarde_18.png",
};
constexpr std::array<std::string_view, 4> kCursorPictures{"Cursor.png", "CursorClick.png", "CursorDrag.png",
                                                          "CursorMove.png"};
constexpr std::array<std::string_view, 4> kLoadingPictures{"LoadingLine.jpg", "LoadingBar.png",
                                                           "ProgresBar.png", "TitleCaption.png"};

// The average frame rate as the shutdown line writes it: a leading blank, at least two integer
// digits and exactly two fraction digits (" 05.50").
std::string AverageFpsText(double Value) {
    if (!std::isfinite(Value) || Value < 0) Value = 0;
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value, std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') < 2) text.insert(0, 2 - text.find('.'), '0');
    return " " + text;
}

// The options and players templates: the loose tree's file when it exists, else the archive's
// entry. A failure is passed over without a line of its own.
void DefineByTemplate(TZelPropertyHolder& Holder, const std::string& ProgramFolder, TFileFolder* Archive,
                      const std::string& Name) {
    Guarded(
        TGuardLevel::None,
        [&] {
            const std::string loose = ResolveGamePath(ProgramFolder + kScriptsFolder + Name);
            if (FileExists(loose))
                Holder.SetByTemplateFromFile(loose);
            else
                Holder.SetByTemplateFromFileFolder(Archive, Name);
        },
        kNoLine);
}

}  // namespace

// ---- The window's creation

void TZelGameEngine::FormCreate() {
    Guarded(
        [&] {
            Product = "Quenlow";
            if (AlredyRun()) {
                Ended = true;
                ExitStatus = 0;
                return;
            }
            GameServices = CreateGameServices(*this);
            IHttpTransport* http = Platform.Http;
            if (!http) {
                FallbackHttp = std::make_unique<TOfflineHttpTransport>();
                http = FallbackHttp.get();
            }
            OnlineScore = std::make_unique<TOnlineScoreEx>(*http, *this, *GameServices);
            // Numbers are read and written with "." by the engine's own routines, whatever the
            // locale: there is no separator to set.
            NeedShow = 1;
            ProgramFolder = Folders.ProgramDir.empty() ? zel::ProgramDir() : AsFolder(Folders.ProgramDir);
            CurrentPrefDir = PreferredPrefDir();
            if (CurrentPrefDir.empty()) {
                CurrentPrefDir = ProgramFolder;
            } else {
                ForceDirectories(CurrentPrefDir);
            }
            LoadGameParams(ProgramFolder + "GameParams.xml");
            OpenProductLog(CurrentPrefDir + Product + ".log",
                           static_cast<std::uint8_t>(std::clamp(Params.DetalizationMode, 0, 255)));
            LogHint("Start");
            LogHint("CurrentPrefDir=" + CurrentPrefDir);
            FillArrayOfAdressMetods();
            WindowLeft = 100;
            WindowTop = 100;
            SetRandSeed(RandomSeed ? *RandomSeed : static_cast<std::uint32_t>(Clock().PerformanceCounter()));
            CreateResources();
            if (Ended) return;
            UpdateTitleButtons();
            LogHint("TZelGameEngine.FormCreate - Done");
        },
        [] { return std::string("TZelGameEngine.FormCreate"); });
}

std::string TZelGameEngine::PreferredPrefDir() const {
    if (!Folders.PrefDir.empty()) return AsFolder(Folders.PrefDir);
    return PerUserDataFolder(std::string(kMaker), Product.empty() ? "Quenlow" : Product);
}

bool TZelGameEngine::AlredyRun() {
    return Guarded(
        [&] {
            if (!Platform.System) return false;
            std::string lockFolder = PreferredPrefDir();
            if (lockFolder.empty())
                lockFolder = Folders.ProgramDir.empty() ? zel::ProgramDir() : AsFolder(Folders.ProgramDir);
            return Platform.System->AnotherCopyRuns(lockFolder);
        },
        [] { return std::string("TZelGameEngine.AlredyRun:boolean"); }, false);
}

void TZelGameEngine::CreateResources() {
    Guarded(
        [&] {
            LogHint("TZelGameEngine.CreateResources - Start");
            Options = std::make_unique<TZelPropertyHolder>();
            LogHint("Options Init - Done");

            const std::string archivePath = ProgramFolder + "game.zxc";
            Archive = std::make_unique<TFileFolder>(ResolveGamePath(archivePath));
            if (Archive->FileName.empty()) {
                const std::string text = archivePath + " - file not exist";
                LogError(text);
                if (Platform.System) Platform.System->ShowMessage(Product, text);
                if (Platform.Window) Platform.Window->Terminate();
                Ended = true;
                ExitStatus = 1;
                return;
            }
            LogHint("GameFolder Create " + archivePath);

            DefineByTemplate(*Options, ProgramFolder, Archive.get(), "OptionsTemplate.xml");
            Players = std::make_unique<TZelPropertyHolder>();
            DefineByTemplate(*Players, ProgramFolder, Archive.get(), "PlayersTemplate.xml");

            // Temporary files that a killed save left beside the per-user files go at once, not
            // only when the same file is written again.
            for (const char* file : {"options.cfg", "Players.dat", "HighScores.dat"})
                RemoveStaleTemporaryFiles(CurrentPrefDir + file);
            LoadOptions("");
            SaveOptions();

            Game = std::make_unique<TGame>();

            LoadPlayersFile(*this);
            LoadPlayer();

            // The working directory is never changed: every path is built from the folders.
            LooseFiles.clear();
            CreateFullPathStringList(LooseFiles, ProgramFolder + kLooseDataFolder);
            // Only pictures of the loose tree are searched in it; the archive needs no index.
            if (!FromFileFolder) RebuildLooseIndex();

            SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
            if (Platform.Display)
                DirectDraw = std::make_unique<TZelDirectDraw>(*SurfaceEngine, *Platform.Display);
            ChangeWindowAccordingDirectDrawMode();
            SurfaceEngine->CreateRotationBuffer(800, 800);
            CreateMainSurfaces();
            LogHint("SurfaceEngine Init - Done");

            FontEngine = std::make_unique<TZelFontEngine>();
            InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
            FontEngine->Graphic = SurfaceEngine->Methods;
            InterfaceEngine->SetGraphic(SurfaceEngine->Methods);
            LogHint("Create Main Engine - Done");
            InterfaceEngine->SetGameForm(this);
            SurfaceEngine->Methods->DefaultTarget = "MemorySurface";
            InterfaceEngine->SetFontEngine(FontEngine.get());

            const std::string interfaceFile = Product + ".li";
            if (FromFileFolder) {
                InterfaceEngine->LoadFromFileFolder(interfaceFile, *Archive);
            } else {
                std::string path;
                if (FindFullPathByFileName(interfaceFile, path)) InterfaceEngine->LoadFromFile(path);
            }
            LogHint("LoadInterface - Done");

            LoadFonts(InterfaceEngine->GetFontsList());
            LogHint("LoadFonts - Done");
            InterfaceEngine->RealignForms();

            for (const std::string_view picture : kCommonPictures)
                LoadSurfFromFileOrFileFolder(std::string(picture), std::string(picture));
            if (SurfaceEngine->FindSurface("BackGroundProc")) SurfaceEngine->DeleteSurface("BackGroundProc");
            LoadSurfFromFileOrFileFolder("LoadingScreen.jpg", "BackGroundProc");

            Timing = std::make_unique<TZelTiming>();

            if (!Platform.Audio) throw std::runtime_error("no audio device layer");
            SoundSystem = std::make_unique<TZelSound>(*Platform.Audio, nullptr);
            SoundSystem->Init(0, CurrentPrefDir);
            SoundSystem->Folder = Archive.get();
            SoundSystem->FromFileFolder = FromFileFolder;
            InterfaceEngine->SetMusic(SoundSystem->Methods);

            LoadMusicPattern("MusicPattern.xml");

            ReadLanguageCode();

            SurfaceEngine->ScreenWidth = kScreenWidth;
            SurfaceEngine->ScreenHeight = kScreenHeight;
            InterfaceEngine->UpdateScreenSize();
            InterfaceEngine->RealignFormsAndSurfaces();

            Game->Shell.PlayersGrid = dynamic_cast<TZelInterfaceObject*>(
                InterfaceEngine->GetObjectByName("WChangePlayer_GPlayers"));
            Game->Shell.HighScoresGrid = dynamic_cast<TZelInterfaceObject*>(
                InterfaceEngine->GetObjectByName("WHighScores_GHighScores"));
            LogHint("TZelGameEngine.CreateResources - Done");
        },
        [] { return std::string("TZelGameEngine.CreateResources"); });
}

// The language code of the per-user values ("LangStr", the first three letters in lower case);
// the command line's choice wins. When the values file is there the code is cleared first; when
// neither has one the code stays as it is (the language files then choose the default).
void TZelGameEngine::ReadLanguageCode() {
    if (const std::optional<TUserValues> values = ReadUserValues(CurrentPrefDir)) {
        Language.clear();
        if (const auto found = values->find("LangStr"); found != values->end())
            Language = AsciiLowerCase(found->second.substr(0, 3));
    }
    if (!Folders.Language.empty()) Language = AsciiLowerCase(Folders.Language.substr(0, 3));
}

void TZelGameEngine::CreateMainSurfaces() {
    Guarded(
        [&] {
            for (const std::string_view picture : kCursorPictures)
                LoadSurfFromFileOrFileFolder(std::string(picture), std::string(picture));
            SurfaceEngine->CreateSurface("BackGround", kScreenWidth, kScreenHeight, "", 0, true, 255);
            SurfaceEngine->CreateSurface("MemorySurface", kScreenWidth, kScreenHeight, "", 0, true, 255);
            LogHint("TZelGameEngine.CreateMainSurfaces - Done");
        },
        [] { return std::string("TZelGameEngine.CreateMainSurfaces"); });
}

// ---- The first activation

void TZelGameEngine::RunGame() {
    Guarded(
        [&] {
            InterfaceMouseOn = true;
            PlayTitleMusic(false);

            SurfaceEngine->ScreenWidth = kScreenWidth;
            SurfaceEngine->ScreenHeight = kScreenHeight;
            if (!StartPresentation()) return;

            WM_DIRECTX_ACTIVATEProc();
            if (!DirectDraw || !DirectDraw->Display().IsOpen()) return;
            DirectDraw->AnalyzePixelFormat();

            DeleteSurf("BackGroundProc");
            LoadSurfFromFileOrFileFolder("LoadingScreen.jpg", "BackGroundProc");
            if (SurfaceEngine->FindSurface("BackGroundProc"))
                SurfaceEngine->FillSurfaceByValue("BackGroundProc", 0);
            for (const std::string_view picture : kLoadingPictures)
                LoadSurfFromFileOrFileFolder(std::string(picture), std::string(picture));
            Host.Widgets().Set("WLoading_PBLoading", "Visible", "False");
            LoadingBarName = "WLoading_LPLoading";
            LoadingFormName = "WLoading";
            InterfaceEngine->UpdateScreenSize();
            InterfaceEngine->RealignForms();

            // The window's message, activate and deactivate events reach the window's own
            // operations (AppMessage, AppActivate, AppDeactivate) from here on.
            AppHandlersOn = true;

            InterfaceEngine->HideModalList();

            LoadSplash("AddSplash.xml");
            if (!Splashes.empty()) {
                Game->Shell.GameState = TGameState::Splash;
                SplashIndex = 0;
                SplashStart = static_cast<std::int32_t>(GetTickCount());
            } else {
                RunGameAfterSplash();
            }
        },
        [] { return std::string("RunGame"); });
}

// The title music of the game parameters, loaded when the sound system lacks it: from the archive,
// or from the loose tree's "Data\Music\". Its index, -1 when there is none.
int TZelGameEngine::LoadTitleMusic() {
    const std::string& name = Params.MusicInTitle;
    if (name.empty() || !SoundSystem) return -1;
    if (SoundSystem->FindMusicByName(name) < 0) {
        if (FromFileFolder)
            SoundSystem->LoadSoundsOrMusicFromFolder(name, Archive.get());
        else
            SoundSystem->LoadSoundsOrMusicFromDir(name, ResolveGamePath(ProgramFolder + kMusicFolder));
    }
    return SoundSystem->FindMusicByName(name);
}

// The title music as looping music; with OnlyWhenSilent only when its channel has not started.
void TZelGameEngine::PlayTitleMusic(bool OnlyWhenSilent) {
    const int index = LoadTitleMusic();
    if (index < 0) return;
    if (OnlyWhenSilent && Platform.Audio &&
        Platform.Audio->ChannelGetPosition(SoundSystem->MusicList[static_cast<std::size_t>(index)].Handle) !=
            0)
        return;
    SoundSystem->PlayMusic(Params.MusicInTitle, GlobalMusicVolume, GlobalSoundVolume, 1, true);
}

// The presentation at 800 x 600 in the chosen depth, else at 16 bits per pixel. When both fail the
// presentation is released, the line is logged, the program ends with a failure status.
bool TZelGameEngine::StartPresentation() {
    std::string error;
    const int fullScreen = FullScreenMode ? 1 : 0;
    if (DirectDraw &&
        (DirectDraw->InitDirectDraw(Platform.Window, kScreenWidth, kScreenHeight, BitsPerPixel, fullScreen,
                                    error) ||
         DirectDraw->InitDirectDraw(Platform.Window, kScreenWidth, kScreenHeight, 16, fullScreen, error)))
        return true;
    if (DirectDraw) DirectDraw->DDrawRelease();
    LogError(std::string("Error in init DirectX mode FullScreen=") + (FullScreenMode ? "True" : "False"));
    if (Platform.Window) Platform.Window->Terminate();
    ExitStatus = 1;
    return false;
}

// ---- Steps of the loading sequence

void TZelGameEngine::CreateEffects() {
    Guarded(
        [&] {
            if (FromFileFolder) {
                const std::string list = GetFileListByMaskFromFolder(Archive.get(), "ef*.xml");
                SurfaceEngine->LoadEffectsFromFileFolder(list, *Archive);
                std::vector<std::string> entries = SplitTextLines(list);
                std::stable_sort(
                    entries.begin(), entries.end(),
                    [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
                const std::size_t half = entries.size() / 2;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    SurfaceEngine->CreateSurfacesForEffectFromFileFolder(entries[i], *Archive);
                    if (i == half) LoadSceneTimerProc(50);
                }
            } else {
                const std::string folder = ProgramFolder + kEffectsFolder;
                SurfaceEngine->LoadEffectsFromFiles(GetFileListByMask(folder, "ef*.xml"), folder);
                for (const std::string_view pictures : kEffectPictureFolders)
                    SurfaceEngine->CreateSurfacesForAllEffects(ProgramFolder + std::string(pictures));
            }
            SurfaceEngine->AddEffectList("Title");
            LogHint("TZelGameEngine.CreateEffects - Done");
        },
        [] { return std::string("TZelGameEngine.CreateEffects"); });
}

// Hooks of the loading sequence; nothing is set up in them yet.
void TZelGameEngine::InitStructures() {
    Guarded([] {}, [] { return std::string("TZelGameEngine.InitStructures"); });
}

void TZelGameEngine::CreateAdditionSurfaces() {
    Guarded([] {}, [] { return std::string("TZelGameEngine.CreateAdditionSurfaces"); });
}

// ---- Shutdown

void TZelGameEngine::DestroyResources() {
    Guarded(
        [&] {
            LogMessage("EverageFPS " + AverageFpsText(Timing ? Timing->GetAverageFPS() : 0.0));
            if (Platform.Window) Platform.Window->SetIdle(false);
            Guarded(
                [&] {
                    if (DirectDraw) DirectDraw->DDrawRelease();
                    DirectDraw.reset();
                    SurfaceEngine.reset();
                },
                [] { return std::string(" TZelGameEngine.FormDestroy SurfaceEngine.Free"); });
            LooseFiles.clear();
            LooseIndex.Clear();
            FontEngine.reset();
            InterfaceEngine.reset();
            Timing.reset();
            // Sounds loaded from the archive play from its streams: the output stops and the
            // streams are released before the archive goes.
            if (SoundSystem) {
                SoundSystem->Free();
                SoundSystem->Folder = nullptr;
            }
            Archive.reset();
            Options.reset();
            Players.reset();
            SoundSystem.reset();
            OnlineScore.reset();
            GameServices.reset();
            FallbackHttp.reset();
            if (Game) {
                Game->Scene.Episode.reset();
                Game->Run.Level.Dialog.reset();
            }
            Game.reset();
        },
        [] { return std::string("TZelGameEngine.DestroyResources"); });
}

void TZelGameEngine::FormDestroy() {
    Guarded(
        [&] {
            DestroyResources();
            FreeArrayOfAdressMetods();
        },
        [] { return std::string(" TZelGameEngine.FormDestroy"); });
}

void TZelGameEngine::FormClose() { LogHint("TZelGameEngine.FormClose - Done"); }

// ---- The program's run

int RunGameProgram(const TGamePlatform& Platform, const TGameFolders& Folders,
                   const TGameRunOptions& Options) {
    TZelRuntimeSetup setup;
    setup.Facts = ReadSystemFacts(Folders.ProgramDir.empty() ? zel::ProgramDir() : Folders.ProgramDir);
    setup.Clock = Options.Clock;
    setup.InstallClock = Options.Clock != nullptr;
    setup.Log = Options.MemoryLog ? TRuntimeLog::Memory : TRuntimeLog::File;
    setup.LogDir = Folders.ProgramDir.empty() ? zel::ProgramDir() : Folders.ProgramDir;
    TZelGameRuntime runtime(setup);
    TZelGameEngine& engine = runtime.CreateEngine(Platform, Folders);
    if (Options.FixedSeed) engine.RandomSeed = Options.Seed;
    if (Options.OnEngine) Options.OnEngine(engine);

    // A second copy ends before its window exists.
    if (engine.AlredyRun()) return 0;
    if (!Platform.Window) return 1;
    std::string error;
    if (!Platform.Window->Create("Quenlow", kScreenWidth, kScreenHeight, error)) {
        LogError("Quenlow - " + error);
        if (Platform.System) Platform.System->ShowMessage("Quenlow", error);
        return 1;
    }
    engine.FormCreate();
    if (engine.Ended) return engine.ExitStatus;

    Platform.Window->Show();
    engine.FormActivate();
    if (!Platform.Window->Terminated()) {
        IWindowEvents& events = Options.Events ? Options.Events(engine) : engine;
        Platform.Window->Run(events);
    }
    if (Options.OnEnd) Options.OnEnd(engine);
    engine.FormDestroy();
    const int status = engine.ExitStatus;
    runtime.FreeEngine();
    return status;
}

}  // namespace zel
