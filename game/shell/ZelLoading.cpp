// The splash screens of "AddSplash.xml" and the loading sequence that leads to the title: the
// language, the sounds, the interface pictures and the effects are loaded while the loading window
// shows its progress, presented at once, then the loading window fades to black and the title
// fades in.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelSound.h"
#include "core/ZelText.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameCatalogueLoad.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GameTicks.h"
#include "game/play/progress/GameShopZones.h"
#include "game/shell/ZelDataFolders.h"
#include "game/shell/ZelFolderOptions.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "platform/AsciiCase.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// Each name serves twice in RunGameAfterSplash: as the file to look for and as the name of the
// surface it is loaded under.
constexpr std::array<std::string_view, 8> kWindowCornerPictures{
    "W_LT.png", "W_LD.png", "W_RT.png", "W_RD.png", "W_TL.png", "W_DL.png", "W_TR.png", "W_DR.png",
};
// The white-to-black second after the last splash.
constexpr std::int32_t kSplashEndFade = 1000;

// The millisecond counter as a signed number: past 2^31 ms, about 24.8 days, it turns negative, so
// times are compared with TickDiff and moved with AddTicks, not with plain arithmetic.
std::int32_t Now() { return static_cast<std::int32_t>(GetTickCount()); }

// The fades compute alpha from the clock, so a late or early frame can land outside the range:
// 1100 ms into the 1000 ms fade gives -25.5, which becomes 0. Clamping comes before the cast
// because converting an out-of-range double to a byte is undefined.
std::uint8_t ClampAlpha(double Value) {
    return static_cast<std::uint8_t>(std::clamp(RoundHalfEven(Value), 0.0, 255.0));
}

// "True"/"False" or a number, 0 meaning false.
// A value that cannot be read raises (the reading ends there).
bool BoolAttribute(const TZelXMLTag& Tag, const std::string& Name) {
    const TZelParserAttribute* attribute = Tag.FindAttribute(Name);
    return attribute ? StrToBool(attribute->Value()) : false;
}

// An attribute that is absent reads as 0, so a splash time left out gives a phase of no length.
std::int32_t IntAttribute(const TZelXMLTag& Tag, const std::string& Name) {
    const TZelParserAttribute* attribute = Tag.FindAttribute(Name);
    return attribute ? StrToInt(attribute->Value()) : 0;
}

// The caption of a resource label, when the label exists.
void CopyResourceCaption(IHostWidgets& Widgets, const std::string& Label, const std::string& Target) {
    if (!Widgets.Exists(Label)) return;
    Widgets.Set(Target, "Caption", Widgets.Get(Label, "Caption").ToText());
}

// The game's data files, each from the archive in archive mode, else from Folder: the prices before
// any episode is read, the catalogue after the types, whose IDs it resolves.
void LoadGameData(const TPlay& Play, const std::string& Folder) {
    LoadPersons(Play, "Pers.xml", Folder);
    LoadCups(Play, "Cups.xml", Folder);
    LoadZonesPrices(Play, "ZonesPrices.xml", Folder);
    LoadKostums(Play, "Kostums.xml", Folder);
    LoadVipKostums(Play, "VipKostums.xml", Folder);
    LoadUpgrades(Play, "Upgrades.xml", Folder);
    LoadZonesInShop(Play, "Zones.xml", Folder);
    LoadMapPoints(Play, "MapPoints.xml", Folder);
    LoadUltimatePers(Play, Folder);
    ReLoadSurf(Play);
}

// Null before the first and past the last splash, which is how the handlers notice that nothing is
// left to show. The pointer leads into E.Splashes and dies when LoadSplash assigns that list
// again.
TSplash* CurrentSplash(TZelGameEngine& E) {
    if (E.SplashIndex < 0 || E.SplashIndex >= static_cast<std::int32_t>(E.Splashes.size())) return nullptr;
    return &E.Splashes[static_cast<std::size_t>(E.SplashIndex)];
}

// Brings the finished frame to the screen in two steps, first to the back buffer and then to the
// primary surface. Without DirectDraw it does nothing, so the fade and the loading sequence can
// run without a display.
void PresentMemorySurface(TZelGameEngine& E) {
    if (!E.DirectDraw) return;
    E.DirectDraw->DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
    E.DirectDraw->DDrawBackToPrimary(E.FullScreenMode ? 1 : 0);
}

// ---- The Splash state's handlers

void TickTimerSplash(TZelGameEngine& E) {
    // One tick moves on by one splash at most. Once the index has passed the list, the same tick
    // plays the closing fade and runs the whole loading sequence before it returns.
    Guarded(
        [&] {
            if (const TSplash* r = CurrentSplash(E)) {
                // The three phases follow one another without gaps. With times of 500, 2000 and
                // 500 ms the splash is still current at 3000 ms and gives way at 3001.
                if (TickDiff(E.CurrentTick, E.SplashStart) > r->TimeStart + r->TimeShow + r->TimeHide) {
                    ++E.SplashIndex;
                    // The clock is read afresh, so it can be a little ahead of CurrentTick.
                    // DrawMemorySurfaceSplash may then see a slightly negative time, which
                    // ClampAlpha turns into full cover.
                    E.SplashStart = Now();
                }
            }
            // With an empty list an index of 0 is already past the end, so the loading sequence
            // starts without any splash.
            if (E.SplashIndex < static_cast<std::int32_t>(E.Splashes.size())) return;
            // The loading sequence runs once: after it failed before the title opened, the state
            // stays Splash past the last splash, and this tick comes again every frame.
            if (E.LoadingSequenceRun) return;
            // Past the last splash: white fades to black over one second, then the loading window.
            const std::int32_t start = Now();
            // The frame loop does not get control back during this second, so the loop draws,
            // presents and pumps events itself. Progress comes from the clock, not from a frame
            // count, so a slow machine shows fewer steps in the same time.
            for (std::int32_t elapsed = 0; elapsed < kSplashEndFade; elapsed = TickDiff(Now(), start)) {
                if (E.Platform.Window && E.Platform.Window->Terminated()) break;
                // The background is copied again for each step; otherwise the half-transparent
                // rectangles would pile up on one another and the white would never thin out.
                E.SurfaceEngine->MoveBits("BackGroundProc", "MemorySurface");
                // Halfway, at 500 ms, the alpha is 255 - 127.5 = 127.5, rounded to 128.
                E.SurfaceEngine->DrawRectangle("MemorySurface", nullptr, 0xFFFFFF,
                                               ClampAlpha(255.0 - elapsed * 255.0 / kSplashEndFade));
                PresentMemorySurface(E);
                E.PumpEvents();
            }
            // The label stays hidden in the first picture of the loading window, since its caption
            // is copied only after ChangeLanguage; RunGameAfterSplash then shows it.
            E.Host.Widgets().Set("WLoading_Label1", "Visible", "False");
            E.LoadSceneTimerProc(1);
            E.RunGameAfterSplash();
        },
        [] { return std::string("TZelGameEngine._TickTimer_Splash"); });
}

// The picture is drawn first and a coloured rectangle over it. ColorShow thins out while the
// splash appears, and ColorHide thickens while it disappears; between the two the alpha stays 0
// and the picture is seen plain.
void DrawMemorySurfaceSplash(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TSplash* r = CurrentSplash(E);
            if (!r) return;
            // The ms since the splash started.
            const std::int32_t since = TickDiff(E.CurrentTick, E.SplashStart);
            std::uint32_t colour = 0;
            double alpha = 0;
            if (since < r->TimeStart) {
                colour = static_cast<std::uint32_t>(r->ColorShow);
                // With a TimeStart of 500, 125 ms give 255 - 63.75, so 191. The test for 0 avoids
                // a division by zero, which a negative time could otherwise reach.
                alpha = r->TimeStart <= 0 ? 0.0 : 255.0 - since * 255.0 / r->TimeStart;
            }
            if (since > r->TimeStart + r->TimeShow) {
                colour = static_cast<std::uint32_t>(r->ColorHide);
                // Counted from the end of the showing phase: with times of 500, 2000 and 500, the
                // moment 2750 is 250 ms into hiding and gives 127.5, so 128.
                alpha = r->TimeHide <= 0 ? 0.0 : (since - r->TimeStart - r->TimeShow) * 255.0 / r->TimeHide;
            }
            // A splash whose picture was not found still runs its phases, with the coloured
            // rectangle alone.
            if (E.SurfaceEngine->FindSurface(r->Picture))
                E.SurfaceEngine->Draw(r->Picture, "MemorySurface", 0, 0, 255, 0, 0);
            E.SurfaceEngine->DrawRectangle("MemorySurface", nullptr, colour, ClampAlpha(alpha));
        },
        [] { return std::string("TZelGameEngine._DrawMemorySurface_Splash"); });
}

// A click or a key starts the disappearing phase now, once per splash.
void CutSplash(TZelGameEngine& E, bool ByMouse) {
    TSplash* r = CurrentSplash(E);
    if (!r || !(ByMouse ? r->StopOnMouseDown : r->StopOnKeyDown)) return;
    // Moves the start into the past, so that the elapsed time equals TimeStart + TimeShow. A press
    // at tick 10000 with times of 500 and 2000 sets the start to 7500, and hiding begins from a
    // clear picture, even when the splash was still appearing.
    E.SplashStart = AddTicks(Now(), -(r->TimeShow + r->TimeStart));
    // Both flags go, whichever input came: another press would set the start again and hold the
    // splash at the beginning of its hiding phase.
    r->StopOnMouseDown = false;
    r->StopOnKeyDown = false;
}

void MouseDownSplash(TZelGameEngine& E) {
    Guarded([&] { CutSplash(E, true); }, [] { return std::string("TZelGameEngine._MouseDown_Splash"); });
}

void KeyDownSplash(TZelGameEngine& E) {
    Guarded([&] { CutSplash(E, false); }, [] { return std::string("TZelGameEngine._KeyDown_Splash"); });
}

}  // namespace

void TZelGameEngine::LoadSceneTimerProc(std::int32_t Percent) {
    Guarded(
        [&] {
            // A repeated percentage draws nothing, so a changed caption reaches the screen only
            // with the next different value.
            if (Percent == LastLoadingPercent) return;
            LastLoadingPercent = Percent;
            LogHint("LoadSceneTimerProc(" + IntToStr(Percent) + ")");
            Host.Widgets().Set(LoadingBarName, "Visible", "True");
            // The bar counts in fifteenths, rounded half to even: 10 % is 1.5 and gives 2, while
            // 65 % (9.75) and 70 % (10.5) both give 10.
            Host.Widgets().Set(LoadingBarName, "Position",
                               IntToStr(static_cast<std::int32_t>(RoundHalfEven(Percent * 15.0 / 100.0))));
            // The loading runs inside a single tick, so the window is drawn and presented right
            // here: the background, the form over it, then the screen.
            SurfaceEngine->MoveBits("BackGroundProc", "MemorySurface");
            if (auto* form = dynamic_cast<TZelForm*>(InterfaceEngine->GetObjectByName(LoadingFormName)))
                form->Draw("");
            PresentMemorySurface(*this);
        },
        [&] { return "LoadSceneTimerProc (" + IntToStr(Percent) + ")"; });
}

// Runs the loading steps in order, with LoadSceneTimerProc reporting between them. A step that
// raises ends the sequence there, and the steps after it do not happen.
void TZelGameEngine::RunGameAfterSplash() {
    if (LoadingSequenceRun) return;
    // Set before the first step rather than after the last, so that a failed run is not started
    // again by the next tick of the Splash state.
    LoadingSequenceRun = true;
    Guarded(
        [&] {
            // The language comes first because the caption copied next is taken from a resource
            // label.
            ChangeLanguage();
            CopyResourceCaption(Host.Widgets(), "WResource_LOpeningBoutique", "WLoading_Label1");
            Host.Widgets().Set("WLoading_Label1", "Visible", "True");
            LoadSceneTimerProc(10);

            PlayTitleMusic(true);

            LoadSoundEvents();
            LogHint("Init Sounds - Done");
            LoadSceneTimerProc(15);

            CreateSurfaceFromFileOrFileFolderByString(InterfaceEngine->GetPicturesList());
            InterfaceEngine->UpdateScreenSize();
            InterfaceEngine->RealignForms();

            CreateEffects();
            LoadSceneTimerProc(60);

            InitGameParams();
            LoadAdditionalButtons(ProgramFolder + "AddLogo.xml");

            InitStructures();
            LoadSceneTimerProc(65);
            CreateAdditionSurfaces();
            LoadSceneTimerProc(70);

            // The title is the state behind the loading window while the tables fill.
            ShowTitle(true, true, false);
            if (Game->Shell.TitleBonusTime > 0) Game->Shell.TitleBonusTime = AddTicks(Now(), 7000);
            LoadGameData(Play(), ProgramFolder + kXmlsFolder);
            LoadSceneTimerProc(90);

            Game->Catalogue.PersShadowSize = LoadMeasured(Play(), "Pers_shadow.png");
            // The last progress step possible: the surface "BackGroundProc", which
            // LoadSceneTimerProc copies into the frame, is deleted right after it. A new step has
            // to go above this line.
            LoadSceneTimerProc(100);

            // The loading window at 100 % fades to black.
            DeleteSurf("BackGroundProc");
            FadeFrameToBlack();

            // The frame loop fades the title in from black.
            Game->Timers.FadeInPending = 1;
            Game->Timers.FadeInStart = Now();
            // Derived from the stored start, not from a second reading of the clock, so the fade
            // lasts exactly 700 ms.
            Game->Timers.FadeInEnd = AddTicks(Game->Timers.FadeInStart, 700);

            for (const std::string_view picture : kWindowCornerPictures)
                LoadSurfFromFileOrFileFolder(std::string(picture), std::string(picture));

            CursorOffset = {0, 0};
            Input.InputGateTime = Now();
            LogMessage("Run");
            // The second caption is set only now, when the opening sequence has finished showing
            // the first one.
            CopyResourceCaption(Host.Widgets(), "WResource_LStockingShelves", "WLoading_Label1");
            if (!FullScreenMode) WM_DIRECTX_ACTIVATEProc();
            Game->Run.Level.Dialog.reset();
        },
        [] { return std::string("TZelGameEngine.RunGameAfterSplash"); });
}

// The sound events: from the folder "Sounds" beside the program when it holds "Sounds.xml", else
// from the archive in archive mode, else from the loose tree's "Data\Sounds\".
void TZelGameEngine::LoadSoundEvents() {
    const std::string soundsFolder = ResolveGamePath(ProgramFolder + "Sounds/");
    const std::string looseFolder = ResolveGamePath(ProgramFolder + kSoundsFolder);
    if (FileExists(JoinPath(soundsFolder, "Sounds.xml"))) {
        SoundSystem->LoadSoundsEventsFromFile("Sounds.xml", AsFolder(soundsFolder), true);
        SoundSystem->LoadAllSoundsAndMusicFromDir(AsFolder(soundsFolder), true, false);
        SoundSystem->SoundDir = ProgramFolder + "Sounds/";
    } else if (FromFileFolder) {
        // SoundDir is left as it was here, because the sounds come out of the archive and not from
        // a folder.
        SoundSystem->LoadSoundsEventsFromFileFolder("Sounds.xml", Archive.get(), true);
        SoundSystem->LoadAllSoundsAndMusicFromFileFilder(Archive.get(), true, false);
    } else if (FileExists(JoinPath(looseFolder, "Sounds.xml"))) {
        // Unlike the two branches above, this one does not load the sounds themselves: it reads
        // the events and records the folder. When no branch applies, nothing is loaded and nothing
        // is raised.
        SoundSystem->LoadSoundsEventsFromFile("Sounds.xml", AsFolder(looseFolder), true);
        SoundSystem->SoundDir = AsFolder(looseFolder);
    }
}

void TZelGameEngine::LoadSplash(const std::string& FileName) {
    Guarded(
        [&] {
            const std::string path = ResolveGamePath(ProgramFolder + FileName);
            // A missing file is no error: the list of splashes stays as it was.
            if (!FileExists(path)) return;
            TZelParser parser;
            parser.LoadFromFile(path);
            const TZelXMLTag* list = parser.FindTagDeep("Splashs");
            if (!list) return;
            // Every child tag gets a default splash before any is read, whatever the tag's name.
            // If a value raises midway, the splashes after it remain in the list with their
            // defaults.
            Splashes.assign(static_cast<std::size_t>(list->TagCount()), TSplash{});
            for (std::int32_t i = 0; i < list->TagCount(); ++i) {
                const TZelXMLTag& child = *list->GetTag(i);
                TSplash& splash = Splashes[static_cast<std::size_t>(i)];
                if (const TZelXMLTag* picture = child.FindTag("Picture")) {
                    splash.Picture = picture->Value();
                    // The picture's name from the file is also its surface name, by which
                    // DrawMemorySurfaceSplash looks it up.
                    std::string found;
                    if (FindFileInFolder(ProgramFolder, splash.Picture, found))
                        SurfaceEngine->CreateSurfaceFromFile(splash.Picture, found);
                }
                // A child without this tag keeps the defaults of TSplash, whereas a tag that lacks
                // one of its attributes sets that field to 0. The tags below work alike.
                if (const TZelXMLTag* colour = child.FindTag("Color")) {
                    splash.ColorShow = IntAttribute(*colour, "ColorShow");
                    splash.ColorHide = IntAttribute(*colour, "ColorHide");
                }
                if (const TZelXMLTag* stop = child.FindTag("Stop")) {
                    splash.StopOnMouseDown = BoolAttribute(*stop, "MouseDown");
                    splash.StopOnKeyDown = BoolAttribute(*stop, "KeyDown");
                }
                if (const TZelXMLTag* time = child.FindTag("Time")) {
                    splash.TimeStart = IntAttribute(*time, "TimeStart");
                    splash.TimeShow = IntAttribute(*time, "TimeShow");
                    splash.TimeHide = IntAttribute(*time, "TimeHide");
                }
            }
            LogHint("TZelGameEngine.LoadSplash (" + FileName + ") - Done");
        },
        [&] { return "TZelGameEngine.LoadSplash (" + FileName + ")"; });
}

// The handlers are published under these texts, so a function can be renamed freely while its text
// must stay.
void PublishLoadingHandlers(TGameHandlerBuilder& B) {
    B.Method("_TickTimer_Splash", &TickTimerSplash)
        .Method("_DrawMemorySurface_Splash", &DrawMemorySurfaceSplash)
        .Method("_MouseDown_Splash", &MouseDownSplash)
        .Method("_KeyDown_Splash", &KeyDownSplash);
}

}  // namespace zel
