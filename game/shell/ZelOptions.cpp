// The options ("options.cfg" in the per-user folder, kept by the options holder), the game
// parameters ("GameParams.xml" beside the program), the music patterns and the options window.
#include "game/shell/ZelOptions.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "core/ZelSound.h"
#include "game/shell/ZelDamagedFile.h"
#include "game/shell/ZelDataFolders.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelSaveReport.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

// The options file: always this spelling, in the folder given.
constexpr std::string_view kOptionsFile = "options.cfg";
constexpr std::string_view kOptionsState = "Options";

// Option keys.
const std::string kVersionKey = "Version";
const std::string kFromFileFolderKey = "FromFileFolder";
const std::string kDebugModeKey = "DebugMode";
const std::string kTestingModeKey = "TestingMode";
const std::string kMusicVolumeKey = "MusicVolume";
const std::string kSoundVolumeKey = "SoundVolume";
const std::string kFullScreenModeKey = "FullScreenMode";
const std::string kBitsPerPixelKey = "BitsPerPixel";

// The game parameter file.
constexpr std::string_view kGameParamsRoot = "GamePlayParams";

// The options window and the widgets its handlers read and write.
const std::string kOptionsForm = "WOptions";
const std::string kFullScreenBox = "WOptions_CBFullScreen";
const std::string kColorBox = "WOptions_CB32bitColor";
const std::string kHintsOffBox = "WOptions_CBHintsOff";
const std::string kMusicSlider = "WOptions_SMusicVolume";
const std::string kSoundSlider = "WOptions_SSoundVolume";

// Volumes are 0 to 100 wherever they come from.
std::int32_t ClampVolume(std::int32_t Volume) { return std::clamp(Volume, 0, 100); }

std::string OptionsPath(const std::string& Dir) { return Dir + std::string(kOptionsFile); }

// The holder written to Path, unless a damaged file there could not be copied aside: that one
// is never replaced in this run. False when nothing was written.
bool WriteOptionsFile(TZelGameEngine& Engine, TZelPropertyHolder& Holder, const std::string& Path) {
    if (Engine.UserFiles.OptionsRefused) {
        Holder.SaveCurrentState();
        LogError(Path + " - not written: the damaged file could not be copied aside");
        return false;
    }
    return Holder.SaveToFile(Path);
}

// A document of the one state "Options", made from the defaults and written to Path in place of
// whatever the holder held. False when it could not be written.
bool CreateOptionsFile(TZelGameEngine& Engine, TZelPropertyHolder& Holder, const std::string& Path) {
    Holder.Doc = std::make_unique<TZelParser>();
    Holder.CurrentState = -1;
    Holder.SetDefault();
    Holder.AddState(std::string(kOptionsState));
    const bool written = WriteOptionsFile(Engine, Holder, Path);
    LogWarning("LoadOptions - create options.cfg");
    return written;
}

// A file that holds bytes the holder could not read whole is damaged: the values after the
// damage, or all of them, take their defaults. It is kept aside before anything replaces it.
void KeepDamagedOptions(TZelGameEngine& Engine, TZelPropertyHolder& Holder, const std::string& Path,
                        bool StateFound) {
    std::error_code sizeError;
    const std::string file = ResolveGamePath(Path);
    if (std::filesystem::file_size(file, sizeError) == 0 || sizeError) return;
    if (Holder.Doc->LoadedWhole() && StateFound) return;
    const std::string_view damage = StateFound ? "damaged, the options after the damage take their defaults"
                                               : "damaged, every option takes its default";
    if (!KeepDamagedFile(file, damage)) Engine.UserFiles.OptionsRefused = true;
}

// A time of the game parameters: read leniently, and 0 (or no number) means the default.
void ReadTime(const TZelXMLTag& Root, std::string_view Name, std::int32_t& Value) {
    if (const TZelXMLTag* tag = Root.FindTag(Name)) {
        const std::int32_t read = StrToIntVal(tag->Value());
        if (read != 0) Value = read;
    }
}

// The parameters of a document whose root is "GamePlayParams"; the defaults for any other.
TGameParams ParamsFromDocument(const TZelParser& Document) {
    TGameParams params;
    const TZelXMLTag* root = Document.GetTag(0);
    if (!root || root->Name() != kGameParamsRoot) return params;
    if (const TZelXMLTag* music = root->FindTag("MusicInTitle")) {
        params.MusicInTitle = music->Value();
        if (const TZelParserAttribute* pattern = music->FindAttribute("StartPattern"))
            params.MusicInTitleStartPattern = pattern->Value();
    }
    if (const TZelXMLTag* step = root->FindTag("PersTimeProcInUltimateMode"))
        if (const auto value = ParseFloat(TrimBlanks(step->Value())))
            params.PersTimeProcInUltimateMode = *value;
    if (const TZelXMLTag* detail = root->FindTag("DetalizationMode"))
        if (const auto value = ParseInt32(TrimBlanks(detail->Value()))) params.DetalizationMode = *value;
    ReadTime(*root, "PersDelay", params.PersDelay);
    ReadTime(*root, "HintRestorationTime", params.HintRestorationTime);
    ReadTime(*root, "AutomaticHintRestorationTime", params.AutomaticHintRestorationTime);
    return params;
}

// ---- The options window's handlers

void OpenOptionsWindow(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            TGame& game = *Engine.Game;
            IHostWidgets& widgets = Engine.Host.Widgets();
            game.Shell.PendingFullScreen = Engine.FullScreenMode;
            game.Shell.PendingColorDepth = static_cast<std::uint8_t>(Engine.BitsPerPixel & 0xFF);
            widgets.Set(kMusicSlider, "Position", IntToStr(MusicVolumeToSave()));
            widgets.Set(kSoundSlider, "Position", IntToStr(ClampVolume(GlobalSoundVolume)));
            widgets.Set(kColorBox, "Enabled", BoolToText(Engine.FullScreenMode));
            widgets.Set(kFullScreenBox, "Checked", BoolToText(game.Shell.PendingFullScreen));
            widgets.Set(kColorBox, "Checked", BoolToText(game.Shell.PendingColorDepth == 32));
            widgets.Set(kHintsOffBox, "Checked", BoolToText(true));
            widgets.ShowModal(kOptionsForm);
        },
        [] { return std::string("TZelGameEngine.WTitle_BOptions_MouseUp"); });
}

void MusicVolumeChanged(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            GlobalMusicVolume = ClampVolume(Engine.Host.Widgets().Get(kMusicSlider, "Position").ToInteger());
            // The music playing now follows the slider at once.
            if (Engine.SoundSystem && Engine.SoundSystem->FindMusicByName(CurrentMusicName) >= 0)
                Engine.SoundSystem->SetMusicVolume(CurrentMusicName, GlobalMusicVolume);
        },
        [] { return std::string("TZelGameEngine.WOptions_SMusicVolume_Change"); });
}

void SoundVolumeChanged(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            GlobalSoundVolume = ClampVolume(Engine.Host.Widgets().Get(kSoundSlider, "Position").ToInteger());
            // A click at the new level, so that the player hears it.
            if (Engine.SoundSystem)
                Engine.SoundSystem->AddSoundEffect("Click", 100, -1, false, 0, 0, 0, 0, 0, 0, false, -1);
        },
        [] { return std::string("TZelGameEngine.WOptions_SSoundVolume_Change"); });
}

void FullScreenBoxClicked(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            Engine.Game->Shell.PendingFullScreen =
                Engine.Host.Widgets().Get(kFullScreenBox, "Checked").ToBoolean();
        },
        [] { return std::string("TZelGameEngine.WOptions_CBFullScreen_MouseUp"); });
}

// The depth is kept until the window closes; nothing applies it.
void ColorBoxClicked(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            Engine.Game->Shell.PendingColorDepth =
                Engine.Host.Widgets().Get(kColorBox, "Checked").ToBoolean() ? 32 : 16;
        },
        [] { return std::string("TZelGameEngine.WOptions_CB32bitColor_MouseUp"); });
}

// Hints cannot be switched off: the box only shows.
void HintsOffBoxClicked(TZelGameEngine& /*Engine*/) {}

// The stored options come back, the volumes the sliders changed among them; the music playing now
// keeps the slider's volume until it is played again.
void CancelOptionsWindow(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            Engine.LoadOptions("");
            if (Engine.SoundSystem) Engine.SoundSystem->SetVolumes(GlobalMusicVolume, GlobalSoundVolume, 0);
        },
        [] { return std::string("TZelGameEngine.WOptions_BCancel_MouseUp"); });
}

}  // namespace

void OptionsWindowOk(TZelGameEngine& Engine, const std::function<void()>& SwitchWindowMode) {
    Guarded(
        [&] {
            // The box the player sees decides; its handler keeps the pending value in step with
            // it, which stands in when the box cannot be read.
            bool fullScreen = Engine.Game->Shell.PendingFullScreen;
            const TZelVariant shown = Engine.Host.Widgets().Get(kFullScreenBox, "Checked");
            if (!shown.IsNull()) fullScreen = shown.ToBoolean();
            if (fullScreen != Engine.FullScreenMode) SwitchWindowMode();
            Engine.SaveOptions();
            if (!Engine.UserFiles.OptionsSaved)
                TellPlayerOnce(Engine, SaveFailedMessage(Engine.CurrentPrefDir));
        },
        [] { return std::string("TZelGameEngine.WOptions_BOk_MouseUp"); });
}

// ---- Options

void TZelGameEngine::LoadOptions(const std::string& Dir) {
    const std::string folder = Dir.empty() ? CurrentPrefDir : Dir;
    Guarded(
        [&] {
            TZelPropertyHolder& holder = *Options;
            const std::string path = OptionsPath(folder);
            // The file holds the state "Options" that the holder reads back; when it could not
            // be written, the holder keeps what it has.
            bool holdsState = false;
            if (FileExists(ResolveGamePath(path))) {
                holder.LoadFromFile(path);
                holdsState = holder.FindStateByName(std::string(kOptionsState)) >= 0;
                KeepDamagedOptions(*this, holder, path, holdsState);
            }
            // A missing file, or one without the state, is made afresh.
            if (!holdsState && CreateOptionsFile(*this, holder, path)) {
                holdsState = true;
                holder.LoadFromFile(path);
            }
            const std::int32_t fileVersion = holder.GetInteger(kVersionKey, -1);
            holder.SetDefault();
            const std::int32_t templateVersion = holder.GetInteger(kVersionKey, -1);
            // Another version: every option goes back to its default, also when that cannot be
            // written.
            if (holdsState && (fileVersion == templateVersion || WriteOptionsFile(*this, holder, path)))
                holder.LoadFromFile(path);

            FromFileFolder = holder.GetInteger(kFromFileFolderKey, -1) == 1;
            DebugMode = holder.GetInteger(kDebugModeKey, -1);
            TestingMode = holder.GetInteger(kTestingModeKey, -1);
            GlobalMusicVolume = ClampVolume(holder.GetInteger(kMusicVolumeKey, -1));
            GlobalSoundVolume = ClampVolume(holder.GetInteger(kSoundVolumeKey, -1));
            FullScreenMode = holder.GetInteger(kFullScreenModeKey, -1) == 1;
            BitsPerPixel = FullScreenMode ? holder.GetInteger(kBitsPerPixelKey, -1) : 32;
            LogHint("TZelGameEngine.LoadOptions (" + folder + ") - Done");
        },
        [&] { return "TZelGameEngine.LoadOptions (" + folder + ")"; });
}

void TZelGameEngine::SaveOptions() {
    Guarded(
        [&] {
            TZelPropertyHolder& holder = *Options;
            const std::string path = OptionsPath(CurrentPrefDir);
            // A file gone since loading is written again from the values held; only a holder that
            // has no state yet starts from the defaults.
            UserFiles.OptionsSaved = false;
            if (!FileExists(ResolveGamePath(path)) &&
                holder.FindStateByName(std::string(kOptionsState)) < 0) {
                holder.SetDefault();
                holder.AddState(std::string(kOptionsState));
                WriteOptionsFile(*this, holder, path);
            }
            holder.SetInteger(kDebugModeKey, DebugMode, -1);
            holder.SetInteger(kTestingModeKey, TestingMode, -1);
            holder.SetInteger(kFromFileFolderKey, FromFileFolder ? 1 : 0, -1);
            holder.SetInteger(kMusicVolumeKey, MusicVolumeToSave(), -1);
            holder.SetInteger(kSoundVolumeKey, ClampVolume(GlobalSoundVolume), -1);
            holder.SetInteger(kFullScreenModeKey, FullScreenMode ? 1 : 0, -1);
            holder.SetInteger(kBitsPerPixelKey, BitsPerPixel, -1);
            if (!WriteOptionsFile(*this, holder, path)) return;
            UserFiles.OptionsSaved = true;
            LogHint("TZelGameEngine.SaveOptions - Done");
        },
        [] { return std::string("TZelGameEngine.SaveOptions )"); });
}

// ---- Game parameters

// Runs before the log file is opened: it writes nothing. Without a readable file whose root is
// "GamePlayParams" every parameter takes its default.
void TZelGameEngine::LoadGameParams(const std::string& FileName) {
    Params = Guarded(
        TGuardLevel::None,
        [&] {
            const std::string path = ResolveGamePath(FileName);
            if (!FileExists(path)) return TGameParams{};
            TMemoryStream stream;
            stream.Assign(ReadWholeFile(path, kMaxTextFileBytes));
            TZelParser document;
            if (IsPlainText(stream)) {
                document.LoadFromStream(stream);
            } else {
                TMemoryStream plain;
                CryptStream(stream, plain, settings::DataFileCipherKey);
                document.LoadFromStream(plain);
            }
            return ParamsFromDocument(document);
        },
        kNoLine, TGameParams{});
}

// ---- Music patterns

void TZelGameEngine::LoadMusicPattern(const std::string& FileName) {
    Guarded(
        [&] {
            TZelParser document;
            if (FromFileFolder) {
                if (!Archive || Archive->IndexOf(FileName) < 0) return;
                TMemoryStream* entry = Archive->GetFile(FileName);
                if (!entry) return;
                // The archive keeps its stream: the parser reads a copy.
                TMemoryStream copy;
                copy.Assign(entry->Bytes());
                document.LoadFromStream(copy);
            } else {
                document.LoadFromFile(ProgramFolder + kMusicFolder + FileName);
            }
            MusicPatterns.clear();
            const TZelXMLTag* patterns = document.FindTagDeep("MusicPattern");
            if (!patterns) return;
            for (const auto& pattern : patterns->Tags()) {
                const TZelParserAttribute* name = pattern->FindAttribute("Name");
                const TZelParserAttribute* id = pattern->FindAttribute("ID");
                MusicPatterns.push_back(
                    {name ? name->Value() : std::string(), id ? id->Value() : std::string()});
            }
        },
        [&] { return "TZelGameEngine.LoadMusicPattern (" + FileName + ")"; });
}

// ---- Publisher

void PublishOptionsHandlers(TGameHandlerBuilder& B) {
    B.Method("WTitle_BOptions_MouseUp", &OpenOptionsWindow)
        .Method("WGameMenu_BOptions_MouseUp", &OpenOptionsWindow)
        .Method(
            "WOptions_BOk_MouseUp",
            [](TZelGameEngine& Engine) { OptionsWindowOk(Engine, [&Engine] { Engine.ChangeWindowMode(); }); })
        .Method("WOptions_BCancel_MouseUp", &CancelOptionsWindow)
        .Method("WOptions_CBFullScreen_MouseUp", &FullScreenBoxClicked)
        .Method("WOptions_CB32bitColor_MouseUp", &ColorBoxClicked)
        .Method("WOptions_CBHintsOff_MouseUp", &HintsOffBoxClicked)
        .Method("WOptions_SMusicVolume_Change", &MusicVolumeChanged)
        .Method("WOptions_SSoundVolume_Change", &SoundVolumeChanged);
}

}  // namespace zel
