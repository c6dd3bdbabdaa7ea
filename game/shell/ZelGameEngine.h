#pragma once
// The game window, TZelGameEngine: the program's one main window. It owns every engine the game
// uses (surfaces, fonts, widgets, sound, archive, settings, profiles, the online client, the game
// object), starts and stops them in a fixed order, runs the frame loop and the screen states with
// their table of named handlers, and takes the window's input.
//
// Its operations are defined in one source file per concern:
//   ZelStartup.cpp        start-up and shutdown (FormCreate, CreateResources, RunGame, ...)
//   ZelStateHandlers.cpp  the state-handler table, ExecMethod and the window's input events
//   ZelFrameLoop.cpp      the frame pass, focus, window modes, fades and the pause shift
//   ZelResources.cpp      pictures, the loose data tree, language files, developer dumps
//   ZelOptions.cpp        options, game parameters, the music patterns, the options window
//   ZelLoading.cpp        the splash screens and the loading sequence
//   ZelTitle.cpp          the title screen
//   ZelEditor.cpp         the level editor
//   ZelProfiles.cpp       player profiles and their windows
//   ZelGameHost.cpp       the host of the rules (Host), which the screens' widget calls go through too
//
// Handlers reached by name (the state handlers "_TickTimer_Title" and the widget handlers
// "WOptions_BOk_MouseUp" that interface scripts call) are published methods of the window's class
// description. Each source file publishes its own handlers with a publisher function listed in
// ZelGameHandlers.cpp, so that a handler's name is written once, beside its registration.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelBaseClasses.h"
#include "core/ZelGameServices.h"
#include "core/ZelShellServices.h"
#include "game/play/Game.h"
#include "game/play/GameParams.h"
#include "game/play/GameTrace.h"
#include "game/play/Play.h"
#include "game/shell/ZelGameHost.h"
#include "game/shell/ZelLooseIndex.h"
#include "game/shell/ZelOwnedPart.h"
#include "game/shell/ZelSaveReport.h"
#include "platform/ZelWindow.h"

namespace zel {

class IDisplay;
class IZelAudio;
class IZelClipboard;
class IGameSystem;
class IHttpTransport;
class TFileFolder;
class TOnlineScoreEx;
class TZelDirectDraw;
class TZelFontEngine;
class TZelInterfaceEngine;
class TZelPropertyHolder;
class TZelSound;
class TZelSurfaceEngine;
class TZelTiming;
class TZelGameEngine;

// What the game runs on, chosen once by the program (SDL) or by the headless runner and tests.
// Not owned: the caller keeps every backend alive for the engine's life.
struct TGamePlatform {
    IWindow* Window = nullptr;
    IDisplay* Display = nullptr;
    IZelAudio* Audio = nullptr;
    IZelClipboard* Clipboard = nullptr;
    IGameSystem* System = nullptr;
    IHttpTransport* Http = nullptr;
};

// The maker's name: the per-user folder's parent and a part of the product's key.
inline constexpr std::string_view kMaker = "Zelmora";

// Folders and choices that the command line may give; empty values take the usual ones (the
// executable's folder, the per-user data folder, the language of the per-user values).
struct TGameFolders {
    std::string ProgramDir;
    std::string PrefDir;
    std::string Language;
};

// The handler kinds: the rows of the state-handler table.
enum class TStateHandlerKind : std::uint8_t {
    DrawMemorySurface = 0,
    TickTimer = 1,
    DrawBackGroundInGame = 2,
    DoPostChangeWindowMode = 3,
    MouseDown = 4,
    MouseMove = 5,
    KeyDown = 6,
    MouseWheel = 7,
    MouseUp = 8,
    FormDblClick = 9,
};
inline constexpr int kStateHandlerKindCount = 10;

// The messages the shell posts to its own window: regaining and losing the focus.
inline constexpr int kActivateMessage = 0x400 + 200;
inline constexpr int kDeactivateMessage = 0x400 + 201;

// One entry per kind and state: the published method, or none.
using TStateHandlerTable =
    std::array<std::array<const TZelMethodInfo*, kGameStateCount>, kStateHandlerKindCount>;

// The last input event, written by the window's events and read by the handlers.
struct TInputState {
    TPoint MousePos{};  // the last mouse move; mouse down, up and wheel leave it alone
    TMouseButton MouseButton = TMouseButton::mbLeft;
    TShiftState MouseShift = 0;
    TZelObject* MouseSender = nullptr;
    std::uint16_t KeyCode = 0;
    std::int32_t WheelDelta = 0;
    std::int32_t InputGateTime = 0;  // the tick at which loading ended; 0 before
};

// One entry of "MusicPattern.xml".
struct TMusicPattern {
    std::string Name;
    std::string ID;
};

// One splash screen of "AddSplash.xml".
struct TSplash {
    std::string Picture;
    std::int32_t ColorShow = 0;
    std::int32_t ColorHide = 0;
    std::int32_t TimeStart = 0;
    std::int32_t TimeShow = 0;
    std::int32_t TimeHide = 0;
    bool StopOnMouseDown = false;
    bool StopOnKeyDown = false;
};

// A news item of the title window.
struct TNewsItem {
    std::int32_t Id = 0;
    std::string Caption;
    std::string Text;
    std::string Url;
};

// The published handlers of one source file are added to the window's class description by a
// publisher of this type.
using TGameHandlerBuilder = TZelClassBuilder<TZelGameEngine, TZelPersistent>;
using TGameHandlerPublisher = void (*)(TGameHandlerBuilder&);

class TZelGameEngine final : public TZelPersistent, public IWindowEvents, public IZelShellServices {
public:
    TZelGameEngine(const TGamePlatform& Platform, const TGameFolders& Folders);
    ~TZelGameEngine() override;
    TZelGameEngine(const TZelGameEngine&) = delete;
    TZelGameEngine& operator=(const TZelGameEngine&) = delete;

    // The class description with every published handler (built once, from the publishers).
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // ---- Start-up and shutdown (ZelStartup.cpp)
    void FormCreate();
    bool AlredyRun();
    void CreateResources();
    void CreateMainSurfaces();
    void RunGame();
    void CreateEffects();
    void InitStructures();
    void CreateAdditionSurfaces();
    void DestroyResources();
    void FormDestroy();
    void FormClose();
    // The exit status of the program: 0 after a normal run or a second copy, non-zero after a
    // failed start (missing archive, no presentation at either depth).
    int ExitStatus = 0;
    // FormCreate ended the program before the window was shown (a second copy, a missing archive).
    bool Ended = false;
    // The seed of the global random generator at start-up when set (tests, the headless runner);
    // otherwise it comes from the monotonic clock.
    std::optional<std::uint32_t> RandomSeed;
    // The per-user folder that the folders choose: the command line's, else the product's data
    // folder; empty when there is none (the program folder then serves).
    std::string PreferredPrefDir() const;
    void ReadLanguageCode();
    int LoadTitleMusic();
    void PlayTitleMusic(bool OnlyWhenSilent);
    bool StartPresentation();
    void LoadSoundEvents();

    // ---- State-handler table and input (ZelStateHandlers.cpp)
    void FillArrayOfAdressMetods();
    void FreeArrayOfAdressMetods();
    void ExecMethod(TStateHandlerKind Kind);
    void FormMouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y);
    void FormMouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void FormMouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                     std::int32_t Y);
    void FormMouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t Delta, TPoint EventPos,
                        bool& Handled);
    void FormKeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormKeyPress(TZelObject* Sender, char16_t& Key);
    void FormKeyUp(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormDblClick(TZelObject* Sender);
    void PauseToMenu();
    // The interface takes input: 1000 ms after the end of loading.
    bool InputGateOpen() const;

    // ---- Frame loop, focus and window modes (ZelFrameLoop.cpp)
    void AppIdle(bool& Done);
    void DrawToMemorySurface(bool DrawCursor);
    void FormPaint();
    void FormActivate();
    void AppActivate();
    void AppDeactivate();
    void AppMessage(int Code);
    void WM_DIRECTX_ACTIVATEProc();
    void WM_DIRECTX_DE_ACTIVATEProc();
    void WMMove();
    void ChangeWindowAccordingDirectDrawMode();
    void ChangeWindowMode();
    void PostChangeWindowMode();
    void DrawChangeState(const std::string& FromSurface, const std::string& ToSurface,
                         const std::string& ThirdSurface, std::int32_t Duration, bool SecondPhase);
    // The frame cross-fades to black over Ms milliseconds (a blocking loop of DrawChangeState): the
    // loading's end, the result's roads, the way into the shop.
    static constexpr std::int32_t kFadeToBlackMs = 700;
    void FadeFrameToBlack(std::int32_t Ms = kFadeToBlackMs);
    void ShowMrak();
    // Handles waiting window events without dispatching them (blocking loops of the shell).
    void PumpEvents();
    // The window has the focus (set by the window's activate and deactivate events).
    bool WindowActive = false;
    // The window's first activation has run (it starts the game).
    bool FirstActivationDone = false;

    // ---- Resource files, surfaces and language (ZelResources.cpp)
    void LoadSurfFromFileOrFileFolder(const std::string& FileName, const std::string& SurfaceName);
    void DeleteSurf(const std::string& Name);
    bool FindFileInFolder(const std::string& Folder, const std::string& FileName, std::string& Path);
    void CreateFullPathStringList(std::vector<std::string>& List, const std::string& Folder);
    bool FindFullPathByFileName(const std::string& FileName, std::string& Path);
    // The fonts of the CR LF list: from the archive in archive mode, else each line + ".xml" as
    // FindFullPathByFileName finds it in the loose data tree.
    void LoadFonts(const std::string& List);
    // The fonts of the CR LF list (each line + ".xml") from the loose data tree, every font file
    // found by FindFullPathByFileName.
    void LoadFontsFromLooseFiles(const std::string& List);
    void CreateSurfaceFromFileOrFileFolderByString(const std::string& List);
    void ChangeLanguage();
    void ReLoadSurfaceFromFolder();
    void ReLoadSurfaceByModificators(const std::string& FileName);
    void WriteInfoCurrentSurfacesInLog();
    void WriteInfoCurrentMusicAndSoundsInLog();
    void PlaySound(const std::string& Name);

    // ---- Options and game parameters (ZelOptions.cpp)
    void LoadOptions(const std::string& Dir);
    void SaveOptions() override;
    void LoadGameParams(const std::string& FileName);
    void LoadMusicPattern(const std::string& FileName);

    // ---- Splash screens and loading (ZelLoading.cpp; ShowTitle: ZelTitle.cpp)
    // The loading sequence; it runs once a program run, the first call alone doing anything.
    void RunGameAfterSplash();
    // RunGameAfterSplash has been entered: a failure in it leaves the state it reached, and the
    // Splash tick does not start it again.
    bool LoadingSequenceRun = false;
    // The link buttons of FileName (ZelLinkButtons.cpp): one label per item of the list, on its
    // parent form, and Game->Shell.LogoUrls.
    void LoadAdditionalButtons(const std::string& FileName);
    // Hands Url to the system's opener; a text it refuses or cannot start is logged.
    void OpenUrl(const std::string& Url);
    void LoadSceneTimerProc(std::int32_t Percent);
    void LoadSplash(const std::string& FileName);
    // Opens the title screen.
    void ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint);

    // ---- The level editor (ZelEditor.cpp)
    // EditorPanelRect from the editor's panel "WEditor_TFPanel", its sides read as texts.
    void InitGameParams();

    // ---- Player profiles (ZelProfiles.cpp)
    void LoadPlayer();
    void SavePlayer();
    void ClearGamePlayer();
    void UpdateTitleButtons();
    void FillPlayersGrid();

    // ---- IWindowEvents: the window's events, handed to the operations above.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void MouseWheel(TShiftState Shift, int Delta, int X, int Y) override;
    void KeyDown(std::uint16_t Key, TShiftState Shift) override;
    void KeyUp(std::uint16_t Key, TShiftState Shift) override;
    void KeyPress(char16_t Key) override;
    void Activate() override;
    void Deactivate() override;
    void Close() override;
    void Paint() override;
    void Moved() override;
    void Message(int Code) override;
    void Idle() override;

    // ---- IZelShellServices
    TZelPropertyHolder& OptionsHolder() override { return *Options; }
    TZelPropertyHolder& PlayerHolder() override { return *Players; }
    std::string ProductName() override { return Product; }
    std::string LanguageCode() override { return Language; }
    std::string ProgramDir() override { return ProgramFolder; }
    bool DeveloperMode() override;
    TIntegers NewsIds() override;
    std::int32_t HighScoreMode() override { return HighScoreTable; }
    void FromParserToNewsArray(TZelParser& Parser) override;

    // ---- The platform, as given.
    TGamePlatform Platform;
    TGameFolders Folders;

    // ---- Fields of the window, in their order. Names that would clash with an operation of the
    // shell's services carry the field's meaning instead (Product, ProgramFolder, Language,
    // HighScoreTable, Options, Players).
    std::vector<TNewsItem> News;
    std::int32_t NeedShow = 0;
    TOwnedPart<TZelSurfaceEngine> SurfaceEngine;
    TOwnedPart<TZelDirectDraw> DirectDraw;  // the surface engine's presentation
    std::int32_t BitsPerPixel = 32;
    bool FullScreenMode = false;
    std::int32_t WindowLeft = 100;
    std::int32_t WindowTop = 100;
    TOwnedPart<TZelFontEngine> FontEngine;
    TOwnedPart<TZelInterfaceEngine> InterfaceEngine;
    std::string Product;         // ProductName: "Quenlow"
    std::string ProgramFolder;   // ProgramDir: native, ending in "/"
    std::string CurrentPrefDir;  // native, ending in "/"
    TOwnedPart<TFileFolder> Archive;
    std::vector<std::string> LooseFiles;
    // The loose tree's names as FindFileInFolder searches the tree (built at start-up and by
    // RebuildLooseIndex), and LooseFiles' names in the list's order (kept with the list).
    TLooseIndex LooseIndex;
    TLooseIndex LooseFilesIndex;
    // Indexes the loose data tree again (start-up and the reloads from the folder).
    void RebuildLooseIndex();
    std::int32_t LastActivateTime = 0;
    std::int32_t LastDeactivateTime = 0;
    bool FromFileFolder = true;
    std::int32_t DebugMode = 0;
    std::int32_t TestingMode = 0;
    bool DebugOverlay = false;
    std::string Language;  // LanguageCode: three letters
    std::int32_t CurrentTick = 0;
    std::int32_t LastPassTime = 0;
    TRect EditorPanelRect{};
    std::int32_t HighScoreTable = 0;  // HighScoreMode
    bool InterfaceMouseOn = false;
    std::vector<TSplash> Splashes;
    std::int32_t SplashIndex = 0;
    std::int32_t SplashStart = 0;

    // ---- Globals of the main unit, owned here.
    TOwnedPart<TGame> Game;
    TStateHandlerTable StateHandlers{};
    bool StateHandlersBuilt = false;
    TOwnedPart<TZelTiming> Timing;
    TOwnedPart<TZelPropertyHolder> Options;  // OptionsHolder
    TOwnedPart<TZelPropertyHolder> Players;  // PlayersHolder
    TOwnedPart<TZelSound> SoundSystem;
    std::unique_ptr<IZelGameServices> GameServices;  // what the online client reads of the game
    TOwnedPart<TOnlineScoreEx> OnlineScore;
    std::unique_ptr<IHttpTransport> FallbackHttp;  // without a platform one: no network
    bool AppHandlersOn = false;                    // the window's message and focus events are taken
    TInputState Input;
    std::string CursorPicture = "Cursor.png";
    TPoint CursorOffset{};
    TGameParams Params;
    std::vector<TMusicPattern> MusicPatterns;
    std::string LoadingBarName;
    std::string LoadingFormName;
    std::int32_t LastLoadingPercent = 0;
    // The game's event trace, not owned; none unless the headless runner asks for one.
    IGameTrace* TraceSink = nullptr;
    // Writing the per-user files in this run.
    TUserFileState UserFiles;
    // What the rules and the window's own screens reach the engines through.
    TZelGameHost Host{*this};
    // The rules' context over this window; without the game object it raises the engine error
    // that the caller's guard logs.
    TPlay Play() { return TPlay{*Game, Host}; }
};

// The one game window while it lives; none before and after.
TZelGameEngine* ZelGameEngine();

}  // namespace zel
