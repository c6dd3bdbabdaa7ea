// Player profiles: the current player's record and the profile windows.
//
// Every profile is one named state of the players holder, named by the player's UTF-8 name; the
// holder's current state is the current player. Names are compared as decoded text, never
// through the 8-bit code page.
#include "game/shell/ZelProfiles.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "core/CodePage.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/PlayerKeys.h"
#include "game/shell/ZelDamagedFile.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelSaveReport.h"
#include "platform/ZelFiles.h"
#include "platform/ZelUtf.h"
#include "ui/ZelGrid.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

constexpr std::string_view kPlayersFile = "Players.dat";
constexpr std::string_view kPlayersGrid = "WChangePlayer_GPlayers";
// A finished story is stored as episode 8, level 0 and shown as the last level of the last
// boutique.
constexpr std::string_view kStoryFinishedProgress = "8-1";
constexpr std::string_view kStoryFinishedShown = "7-7";

constexpr std::string_view kPlayerIdKey = "Player_id";

std::function<void()>& BeforeRenameSeam() {
    static std::function<void()> seam;
    return seam;
}

std::function<void()>& BeforeCounterSaveSeam() {
    static std::function<void()> seam;
    return seam;
}

std::string Line(std::string_view Operation) { return "TZelGameEngine." + std::string(Operation); }

// Empty after trimming blanks (every character up to the space).
bool IsBlank(std::u16string_view Text) {
    for (const char16_t c : Text)
        if (c > u' ') return false;
    return true;
}

// The characters of a UTF-8 text, every character kept; bytes that begin no character dropped.
std::u32string Decoded(std::string_view Text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < Text.size()) {
        const std::int32_t cp = utf_detail::DecodeOne(Text, i);
        if (cp >= 0) out += static_cast<char32_t>(cp);
    }
    return out;
}

bool SameName(std::string_view A, std::string_view B) { return A == B || Decoded(A) == Decoded(B); }

// The index of the state whose name is Name as decoded text, -1 when none.
std::int32_t FindProfile(TZelPropertyHolder& Players, std::string_view Name) {
    const TZelXMLTag* root = Players.Root();
    if (!root) return -1;
    for (std::int32_t i = 0; i < root->TagCount(); ++i) {
        const TZelParserAttribute* name = root->GetTag(i)->FindAttribute("Name");
        if (name && SameName(name->Value(), Name)) return i;
    }
    return -1;
}

TZelGrid* PlayersGridOf(TZelGameEngine& E) {
    TGame& game = *E.Game;
    if (auto* grid = dynamic_cast<TZelGrid*>(game.Shell.PlayersGrid)) return grid;
    if (!E.InterfaceEngine) return nullptr;
    return dynamic_cast<TZelGrid*>(E.InterfaceEngine->GetObjectByName(kPlayersGrid));
}

// The player row of the grid's selected row, -1 when no row is selected.
std::int32_t SelectedRow(TZelGameEngine& E) {
    const TZelGrid* grid = PlayersGridOf(E);
    const auto& rows = E.Game->Shell.PlayerRows;
    if (!grid || grid->CellList.empty() || grid->GetSelectedText().empty()) return -1;
    if (grid->Position < 0 || static_cast<std::size_t>(grid->Position) >= rows.size()) return -1;
    return grid->Position;
}

// The name of the selected row's profile, exactly as stored; empty when no row is selected.
std::string SelectedName(TZelGameEngine& E) {
    const std::int32_t row = SelectedRow(E);
    return row < 0 ? std::string() : E.Game->Shell.PlayerRows[static_cast<std::size_t>(row)].Name;
}

// Writes "Players.dat"; false when it was not written, and the player is told once. A damaged
// file that could not be copied aside is never replaced: the profiles then live in memory only.
bool WritePlayersFile(TZelGameEngine& E) {
    TZelPropertyHolder& players = *E.Players;
    if (E.UserFiles.PlayersRefused) {
        players.SaveCurrentState();
        LogError(PlayersFilePath(E) + " - not written: the damaged file could not be copied aside");
        TellPlayerOnce(E, DamagedNotKeptMessage(E.CurrentPrefDir));
        return false;
    }
    if (players.SaveToFile(PlayersFilePath(E), BeforeRenameSeam())) return true;
    TellPlayerOnce(E, SaveFailedMessage(E.CurrentPrefDir));
    return false;
}

// The stored id of a profile element, when it has one that reads as a number.
std::optional<std::int32_t> StoredId(const TZelXMLTag& State) {
    const TZelXMLTag* id = State.FindTag(kPlayerIdKey);
    return id ? ParseInt32(TrimBlanks(id->Value())) : std::nullopt;
}

// The id for a new profile: the options' counter, or above every id a profile holds when that
// is higher. The counter alone repeats ids when "options.cfg" was lost, reset or left behind by
// a crash between the two saves of a new profile.
std::int32_t NextProfileId(TZelGameEngine& E) {
    std::int64_t next = E.Options ? E.Options->GetInteger(std::string(kPlayerIdKey), -1) : 0;
    if (const TZelXMLTag* root = E.Players->Root())
        for (const auto& state : root->Tags())
            if (const std::optional<std::int32_t> id = StoredId(*state))
                next = std::max<std::int64_t>(next, *id + std::int64_t{1});
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, INT32_MAX));
}

// A new state named Name, made current with every key at its default. The holder's own AddState
// would look for the new state's element before it exists and warn about it.
void AddCurrentProfile(TZelPropertyHolder& Players, const std::string& Name) {
    if (!Players.Root()) Players.Doc->AddTag("Root");
    TZelXMLTag* root = Players.Root();
    TZelXMLTag* state = root->AddTag("State");
    state->AddAttribute("Name", Name);
    Players.SaveDefaultPropertiesInTag(state);
    Players.CurrentState = root->TagCount() - 1;
    Players.SaveCurrentStateValueInStates();
    Players.SetDefault();
}

void ShowFirstNameWindow(TZelGameEngine& E) {
    E.Host.Widgets().ShowModal("WYourName");
    E.Host.Widgets().Set("WYourName_EYourName", "Caption", "");
}

// The options' counter moves past the new profile's id and the options are saved. This comes
// after the profile's own save, so that a crash between the two still finds the id taken.
void TakeNextPlayerId(TZelGameEngine& E, std::int32_t Id) {
    if (BeforeCounterSaveSeam()) BeforeCounterSaveSeam()();
    E.Options->SetInteger(std::string(kPlayerIdKey), Id == INT32_MAX ? Id : Id + 1, -1);
    E.SaveOptions();
}

// A new profile named by the edit's text. FromList: the new-player window of the player list;
// otherwise the first-name window.
void AddProfile(TZelGameEngine& E, std::string_view Edit, bool FromList) {
    const std::u16string typed = EditText(E, Edit);
    if (IsBlank(typed)) return;
    const std::string name = Utf16ToUtf8(typed);  // as typed, blanks kept
    TZelPropertyHolder& players = *E.Players;
    if (FindProfile(players, name) >= 0) {
        if (FromList) E.Host.Widgets().ShowModal("WNameExist");
        return;
    }
    if (FromList) players.SaveCurrentState();
    const std::int32_t id = NextProfileId(E);
    AddCurrentProfile(players, name);
    players.SetInteger(std::string(kPlayerIdKey), id, -1);
    // A failed save has told the player; the profile plays on for this run.
    WritePlayersFile(E);
    if (FromList) {
        E.LoadPlayer();
        TakeNextPlayerId(E, id);
        E.Host.Widgets().HideTopModal();
        E.FillPlayersGrid();
        // The new profile is current whether the list is left with Done or Cancel: the title
        // beneath names it and shows its progress, never the one current before.
        E.UpdateTitleButtons();
    } else {
        TakeNextPlayerId(E, id);
        E.LoadPlayer();
        E.Host.Widgets().HideTopModal();
        E.FillPlayersGrid();
        E.UpdateTitleButtons();
    }
}

// ---- the window handlers ----

void WTitle_BChangePlayer_MouseUp(TZelGameEngine& E) { E.FillPlayersGrid(); }

void WChangePlayer_GPlayers_MouseDown(TZelGameEngine& E) {
    Guarded(
        [&] {
            const std::string selected = SelectedName(E);
            if (selected.empty()) return;
            for (const TPlayerRow& row : E.Game->Shell.PlayerRows) {
                if (!SameName(row.Name, selected)) continue;
                E.Host.Widgets().Set("WChangePlayer_LLevelCount", "Caption", row.Progress);
                E.Host.Widgets().Set("WChangePlayer_LMoneyCount", "Caption", row.Coins);
                return;
            }
        },
        [] { return Line("WChangePlayer_GPlayers_MouseDown"); });
}

// Makes the selected row's profile current.
void SelectChosenPlayer(TZelGameEngine& E, std::string_view Operation) {
    Guarded(
        [&] {
            const std::string name = SelectedName(E);
            if (!name.empty()) E.Players->SelectStateByName(name);
            E.LoadPlayer();
            E.UpdateTitleButtons();
        },
        [&] { return Line(Operation); });
}

void WChangePlayer_BDone_MouseUp(TZelGameEngine& E) { SelectChosenPlayer(E, "WChangePlayer_BDone_MouseUp"); }

void WChangePlayer_GPlayers_DblClick(TZelGameEngine& E) {
    SelectChosenPlayer(E, "WChangePlayer_GPlayers_DblClick");
}

void WChangePlayer_BCancel_MouseUp(TZelGameEngine& /*E*/) {}

void WChangePlayer_BNew_MouseUp(TZelGameEngine& E) {
    Guarded([&] { E.Host.Widgets().Set("WNewPlayer_ENewPlayer", "Caption", ""); },
            [] { return Line("WChangePlayer_BNew_MouseUp"); });
}

void WChangePlayer_BRename_MouseUp(TZelGameEngine& E) {
    E.Host.Widgets().Set("WRenamePlayer_EPlayerName", "Caption", "");
}

void WChangePlayer_BDelete_MouseUp(TZelGameEngine& E) {
    if (SelectedRow(E) >= 0) E.Host.Widgets().ShowModal("WDelete");
}

void WYourName_BOk_MouseUp(TZelGameEngine& E) {
    Guarded([&] { AddProfile(E, "WYourName_EYourName", false); },
            [] { return Line("WYourName_BOk_MouseUp"); });
}

void WNewPlayer_BOk_MouseUp(TZelGameEngine& E) {
    Guarded([&] { AddProfile(E, "WNewPlayer_ENewPlayer", true); },
            [] { return Line("WNewPlayer_BOk_MouseUp"); });
}

void WNameExist_BOk_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            if (E.Host.Widgets().TopModal() == "WNameExist") E.Host.Widgets().HideTopModal();
        },
        [] { return Line("WNameExist_BOk_MouseUp"); });
}

void WRenamePlayer_BOk_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            const std::string oldName = SelectedName(E);
            const std::u16string typed = EditText(E, "WRenamePlayer_EPlayerName");
            if (IsBlank(typed)) return;
            const std::string newName = Utf16ToUtf8(typed);
            if (SameName(newName, oldName)) {
                E.Host.Widgets().HideTopModal();
                return;
            }
            TZelPropertyHolder& players = *E.Players;
            if (FindProfile(players, newName) >= 0) return;
            // The holder takes names as wide text carrying the UTF-8 bytes one per character.
            players.RenameStateByName(BytesToWide(oldName), BytesToWide(newName));
            WritePlayersFile(E);
            E.Host.Widgets().HideTopModal();
            const TZelGrid* grid = PlayersGridOf(E);
            const std::int32_t row = grid ? grid->Position : 0;
            E.FillPlayersGrid();
            if (TZelGrid* refilled = PlayersGridOf(E)) refilled->SetPosition(row);
            WChangePlayer_GPlayers_MouseDown(E);
        },
        [] { return Line("WRenamePlayer_BOk_MouseUp"); });
}

void WDelete_BOk_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            TZelPropertyHolder& players = *E.Players;
            const std::int32_t index = FindProfile(players, SelectedName(E));
            // Deleting the current state makes the one before it current; the first one leaves
            // none.
            if (index >= 0) players.DeleteState(players.FindStateByIndex(index));
            WritePlayersFile(E);
            E.FillPlayersGrid();
            E.Host.Widgets().HideTopModal();
            if (players.CurrentState >= 0) {
                // The record must not keep a deleted profile's progress for a later save.
                E.LoadPlayer();
                E.UpdateTitleButtons();
            } else {
                ShowFirstNameWindow(E);
            }
        },
        [] { return Line("WDelete_BOk_MouseUp"); });
}

// A later profile holding the id of an earlier one gets a fresh id: ids pick which local
// scores a submission carries. Both profiles stay.
void GiveRepeatedIdsFreshOnes(TZelGameEngine& E, const std::string& Path) {
    TZelPropertyHolder& players = *E.Players;
    TZelXMLTag* root = players.Root();
    if (!root) return;
    std::set<std::int32_t> seen;
    std::int32_t next = NextProfileId(E);
    bool changed = false;
    for (const auto& state : root->Tags()) {
        const std::optional<std::int32_t> id = StoredId(*state);
        if (!id || seen.insert(*id).second) continue;
        const TZelParserAttribute* name = state->FindAttribute("Name");
        state->FindTag(kPlayerIdKey)->SetValue(IntToStr(next));
        LogWarning(Path + " - the profile \"" + (name ? name->Value() : std::string()) + "\" had the id " +
                   IntToStr(*id) + " of an earlier profile; it now has the id " + IntToStr(next));
        seen.insert(next);
        ++next;
        changed = true;
    }
    // The current profile may be one of them.
    if (changed && players.CurrentState >= 0 && players.CurrentState < root->TagCount())
        players.LoadCurrentState();
}

std::int32_t ProfileCount(const TZelPropertyHolder& Players) {
    std::int32_t count = 0;
    if (const TZelXMLTag* root = Players.Root())
        for (const auto& state : root->Tags())
            if (state->Name() == "State") ++count;
    return count;
}

}  // namespace

std::u16string EditText(TZelGameEngine& E, std::string_view Edit) {
    const TZelVariant value = E.Host.Widgets().Get(Edit, "Caption");
    if (value.IsWideText()) return value.ToWideText();
    if (value.IsText()) return Utf8ToUtf16(value.ToText());
    return {};
}

void LoadPlayersFile(TZelGameEngine& Engine) {
    TZelPropertyHolder& players = *Engine.Players;
    const std::string path = PlayersFilePath(Engine);
    players.LoadFromFile(path);
    const bool noProfile = ProfileCount(players) == 0;
    // A file that holds bytes the holder could not read whole would be replaced by the next save:
    // the profiles it could not read would be lost. It is kept aside first; when that fails it
    // is never written in this run.
    std::error_code sizeError;
    const bool holdsBytes = FileExists(path) && std::filesystem::file_size(path, sizeError) > 0 && !sizeError;
    if (holdsBytes && (noProfile || !players.Doc->LoadedWhole())) {
        const std::string damage =
            noProfile ? std::string("damaged, no profile read")
                      : "damaged, read in part (" + IntToStr(ProfileCount(players)) + " profiles)";
        if (!KeepDamagedFile(path, damage)) Engine.UserFiles.PlayersRefused = true;
    }
    if (!noProfile) {
        // A file read in part may name a current profile that was not read: the first one is.
        if (!players.Doc->LoadedWhole() && players.CurrentState >= players.Root()->TagCount())
            players.SelectStateByIndex(0);
        GiveRepeatedIdsFreshOnes(Engine, path);
        return;
    }
    // The game goes on as with no file: no profile is current (a root's "CurrentState" of 0 would
    // name a state that is not there), and the first profile is the document's first state.
    players.Doc = std::make_unique<TZelParser>();
    players.CurrentState = -1;
    players.StatesCount = 0;
}

std::string PlayersFilePath(const TZelGameEngine& Engine) {
    return Engine.CurrentPrefDir + std::string(kPlayersFile);
}

void SetPlayersBeforeRename(std::function<void()> BeforeRename) {
    BeforeRenameSeam() = std::move(BeforeRename);
}

void SetBeforeIdCounterSave(std::function<void()> BeforeSave) {
    BeforeCounterSaveSeam() = std::move(BeforeSave);
}

void TZelGameEngine::LoadPlayer() {
    Guarded(
        [&] {
            TZelPropertyHolder& players = *Players;
            TPlayer& player = Game->Progress.Player;
            player.Name =
                players.CurrentState >= 0 ? players.FindStateByIndex(players.CurrentState) : std::string();
            LoadProfileKeys(players, player);
            LogHint("TZelGameEngine.LoadPlayers - Done");
        },
        [] { return Line("LoadPlayer"); });
}

void TZelGameEngine::SavePlayer() {
    Guarded(
        [&] {
            TZelPropertyHolder& players = *Players;
            // Without a current profile there is nothing to store the record into.
            if (players.CurrentState < 0) return;
            SaveProfileKeys(players, Game->Progress.Player);
            WritePlayersFile(*this);
        },
        [] { return Line("SavePlayer"); });
}

void TZelGameEngine::ClearGamePlayer() {
    Guarded(
        [&] {
            TZelPropertyHolder& players = *Players;
            const std::int32_t winGame = players.GetInteger("WinGame", -1);
            const std::int32_t ultimateHint = players.GetInteger("ShowUltimateHint", -1);
            const std::int32_t id = players.GetInteger("Player_id", -1);
            players.SetDefault();
            players.SetInteger("WinGame", winGame, -1);
            players.SetInteger("ShowUltimateHint", ultimateHint, -1);
            players.SetInteger("Player_id", id, -1);
        },
        [] { return Line("ClearGamePlayer"); });
}

void TZelGameEngine::UpdateTitleButtons() {
    Guarded(
        TGuardLevel::None,
        [&] {
            const TPlayer& player = Game->Progress.Player;
            const std::int32_t winGame = Players->GetInteger("WinGame", -1);
            const bool progressed = player.CurrentEpisod > 1 || winGame == 1;
            const auto flag = [](bool Value) { return BoolToText(Value); };
            IHostWidgets& widgets = Host.Widgets();
            widgets.Set("WTitle_BUltimate", "Enabled", flag(progressed));
            widgets.Set("WTitle_LZamok", "Visible", flag(player.CurrentEpisod <= 1 && winGame == 0));
            widgets.Set("WTitle_LPlayerName", "Caption", player.Name);
            widgets.Set("WTitle_BPlayMovie", "Enabled", flag(progressed));
            widgets.Set("WTitle_BStatistics", "Enabled", flag(progressed));
            widgets.Set("WTitle_LChain1", "Visible", flag(!progressed));
            widgets.Set("WTitle_LChain2", "Visible", flag(!progressed));
            widgets.Set("WTitle_LLockOnUltimate", "Visible", flag(false));
        },
        kNoLine);
}

void TZelGameEngine::FillPlayersGrid() {
    Guarded(
        [&] {
            TZelPropertyHolder& players = *Players;
            auto& rows = Game->Shell.PlayerRows;
            TZelGrid* grid = PlayersGridOf(*this);
            if (grid) grid->ClearRows();
            rows.clear();
            std::string items;
            if (const TZelXMLTag* root = players.Root()) {
                for (const auto& state : root->Tags()) {
                    if (state->Name() != "State") continue;
                    TPlayerRow row;
                    const TZelParserAttribute* name = state->FindAttribute("Name");
                    row.Name = name ? name->Value() : std::string();
                    row.Score = "0";
                    row.Coins = "0";
                    if (const TZelXMLTag* episode = state->FindTag("CurrentEpisod"))
                        row.Progress = episode->Value();
                    if (const TZelXMLTag* level = state->FindTag("CurrentLevel"))
                        row.Progress += "-" + IntToStr(std::int64_t{StrToIntVal(level->Value())} + 1);
                    if (row.Progress == kStoryFinishedProgress) row.Progress = kStoryFinishedShown;
                    if (const TZelXMLTag* score = state->FindTag("CurrentScore")) row.Score = score->Value();
                    if (const TZelXMLTag* coins = state->FindTag("TotalCoins")) row.Coins = coins->Value();
                    items += "Text=\"" + EscapeXML(row.Name) + "\";";
                    rows.push_back(std::move(row));
                }
            }
            if (!grid) return;
            if (!items.empty()) grid->SetAddCells(items);
            grid->SetPosition(players.CurrentState);
            WChangePlayer_GPlayers_MouseDown(*this);
        },
        [] { return Line("FillPlayersGrid"); });
}

void PublishProfileHandlers(TGameHandlerBuilder& B) {
    B.Method("WTitle_BChangePlayer_MouseUp", &WTitle_BChangePlayer_MouseUp)
        .Method("WChangePlayer_GPlayers_MouseDown", &WChangePlayer_GPlayers_MouseDown)
        .Method("WChangePlayer_GPlayers_DblClick", &WChangePlayer_GPlayers_DblClick)
        .Method("WChangePlayer_BDone_MouseUp", &WChangePlayer_BDone_MouseUp)
        .Method("WChangePlayer_BCancel_MouseUp", &WChangePlayer_BCancel_MouseUp)
        .Method("WChangePlayer_BNew_MouseUp", &WChangePlayer_BNew_MouseUp)
        .Method("WChangePlayer_BRename_MouseUp", &WChangePlayer_BRename_MouseUp)
        .Method("WChangePlayer_BDelete_MouseUp", &WChangePlayer_BDelete_MouseUp)
        .Method("WYourName_BOk_MouseUp", &WYourName_BOk_MouseUp)
        .Method("WNewPlayer_BOk_MouseUp", &WNewPlayer_BOk_MouseUp)
        .Method("WNameExist_BOk_MouseUp", &WNameExist_BOk_MouseUp)
        .Method("WRenamePlayer_BOk_MouseUp", &WRenamePlayer_BOk_MouseUp)
        .Method("WDelete_BOk_MouseUp", &WDelete_BOk_MouseUp);
}

}  // namespace zel
