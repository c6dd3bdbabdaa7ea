// The per-user files the game keeps through property holders, chosen by the first byte: the
// options "options.cfg" (even) and the profiles "Players.dat" (odd), each read through the
// content's own template. Nothing may crash, hang or leak, and:
//   Options: after the load the holder has the state "Options" (a damaged file is made afresh),
//   the volumes lie in 0..100 and a window gets 32 bits; what is saved then loads into the same
//   options and saves again byte for byte (see CheckSavedAgain).
//   Profiles: the current profile's record has at least three mini-game entries, one tray and a
//   bonus date whose written text reads back; a saved record loads into the same record and saves
//   again byte for byte (see CheckSavedAgain).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "core/ZelPropertyHolder.h"
#include "core/ZelSound.h"
#include "fuzz/FuzzGameShell.h"
#include "game/play/DateStamp.h"
#include "game/play/Game.h"
#include "game/shell/ZelProfiles.h"

namespace {

using zel::fuzzing::Check;

std::string SavedBytes(const std::string& Path) {
    return zel::FileExists(Path) ? zel::ReadWholeFileText(Path) : std::string("<none>");
}

// A saved file, loaded and saved again, must give the same bytes. The one exception is the
// format's own: a key held as child elements reads as their lines, and the line breaks of a text
// read back as blanks, so such a file settles one save later and must stay the same from then on.
template <typename TLoadAndSave>
void CheckSavedAgain(const std::string& Saved, const TLoadAndSave& LoadAndSave) {
    const std::string again = LoadAndSave();
    if (again == Saved) return;
    Check(LoadAndSave() == again, "the file settles one save later");
}

// ---- Options

std::unique_ptr<zel::TZelPropertyHolder> OptionsHolder() {
    static const std::string path = zel::fuzzing::ContentFile("Data/Scripts/OptionsTemplate.xml");
    auto holder = std::make_unique<zel::TZelPropertyHolder>();
    if (!holder->SetByTemplateFromFile(path)) std::abort();
    return holder;
}

// The options a load gives the window and the sound globals.
auto LoadedOptions(zel::TZelGameEngine& Engine) {
    Engine.Options = OptionsHolder();
    Engine.LoadOptions("");
    return std::make_tuple(Engine.FromFileFolder, Engine.DebugMode, Engine.TestingMode,
                           zel::GlobalMusicVolume, zel::GlobalSoundVolume, Engine.FullScreenMode,
                           Engine.BitsPerPixel);
}

void CheckOptions(std::string_view File) {
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    const std::string path = scratch.Put("prefs/options.cfg", File);
    zel::TZelGameEngine first(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(first);
    const auto options = LoadedOptions(first);
    Check(first.Options->FindStateByName("Options") >= 0, "the state \"Options\"");
    Check(zel::GlobalMusicVolume >= 0 && zel::GlobalMusicVolume <= 100, "the music volume");
    Check(zel::GlobalSoundVolume >= 0 && zel::GlobalSoundVolume <= 100, "the sound volume");
    Check(first.FullScreenMode || first.BitsPerPixel == 32, "a window gets 32 bits");
    first.SaveOptions();
    const std::string saved = SavedBytes(path);
    const auto loadAndSave = [&] {
        zel::TZelGameEngine next(zel::TGamePlatform{}, zel::TGameFolders{});
        scratch.Place(next);
        Check(LoadedOptions(next) == options, "the saved options load the same");
        next.SaveOptions();
        return SavedBytes(path);
    };
    CheckSavedAgain(saved, loadAndSave);
}

// ---- Profiles

// The fields of the record that LoadPlayer fills.
auto LoadedRecord(const zel::TPlayer& P) {
    return std::make_tuple(P.Name, P.CurrentLevel, P.CurrentEpisod, P.TotalCoins, P.VipCount, P.PressCount,
                           P.ParaCount, P.CurrentCoins, P.Discount, P.Discount2, P.Player_id, P.Loss,
                           P.Upgrades, P.VitrineUpgrades, P.MiniGames, P.Caps, P.MG, P.Trays,
                           P.DataTitleSelect);
}

void LoadProfiles(zel::TZelGameEngine& Engine, const std::string& Path) {
    static const std::string templatePath = zel::fuzzing::ContentFile("Data/Scripts/PlayersTemplate.xml");
    Engine.Players = std::make_unique<zel::TZelPropertyHolder>();
    if (!Engine.Players->SetByTemplateFromFile(templatePath)) std::abort();
    Engine.Game = std::make_unique<zel::TGame>();
    Engine.Players->LoadFromFile(Path);
    Engine.LoadPlayer();
}

void CheckProfiles(std::string_view File) {
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    const std::string path = scratch.Put("prefs/Players.dat", File);
    zel::TZelGameEngine first(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(first);
    LoadProfiles(first, path);
    const zel::TPlayer& player = first.Game->Progress.Player;
    Check(player.MiniGames.size() >= zel::kMiniGameGroups && player.Trays == 1, "mini-games and trays");
    // What SavePlayer writes of the bonus date must read back.
    Check(zel::DateStampFromText(zel::DateStampToText(player.DataTitleSelect)).has_value(),
          "the bonus date's text reads back");
    if (first.Players->CurrentState < 0) return;
    first.SavePlayer();
    const std::string saved = SavedBytes(path);
    const auto loadAndSave = [&] {
        zel::TZelGameEngine next(zel::TGamePlatform{}, zel::TGameFolders{});
        scratch.Place(next);
        LoadProfiles(next, path);
        Check(LoadedRecord(next.Game->Progress.Player) == LoadedRecord(player),
              "the saved record loads the same");
        next.SavePlayer();
        return SavedBytes(path);
    };
    CheckSavedAgain(saved, loadAndSave);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareShellInput();
    zel::fuzzing::Scratch().Reset();
    const std::string_view rest = zel::fuzzing::Rest(data, size);
    if (size > 0 && (data[0] & 1) != 0)
        CheckProfiles(rest);
    else
        CheckOptions(rest);
    return 0;
}
