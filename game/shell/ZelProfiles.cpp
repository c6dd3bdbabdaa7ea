// Player profiles: the current player's record and the profile windows.
//
// Every profile is one named state of the players holder, named by the player's UTF-8 name; the
// holder's current state is the current player. Names are compared as decoded text, never
// through the 8-bit code page.
#include "game/shell/ZelProfiles.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "core/CodePage.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/DateStamp.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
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

std::function<void()>& BeforeRenameSeam() {
    static std::function<void()> seam;
    return seam;
}

std::string Line(std::string_view Operation) { return "TZelGameEngine." + std::string(Operation); }

// An edit's text as wide text; a widget holding 8-bit text carries UTF-8.
std::u16string EditText(TZelGameEngine& E, std::string_view Edit) {
    const TZelVariant value = E.Host.Widgets().Get(Edit, "Caption");
    if (value.IsWideText()) return value.ToWideText();
    if (value.IsText()) return Utf8ToUtf16(value.ToText());
    return {};
}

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
    const TZelXMLTag* root = Players.Doc ? Players.Doc->GetTag(0) : nullptr;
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

void WritePlayersFile(TZelGameEngine& E) { E.Players->SaveToFile(PlayersFilePath(E), BeforeRenameSeam()); }

void ShowFirstNameWindow(TZelGameEngine& E) {
    E.Host.Widgets().ShowModal("WYourName");
    E.Host.Widgets().Set("WYourName_EYourName", "Caption", "");
}

// The options' next profile id goes one up and the options are saved.
void TakeNextPlayerId(TZelGameEngine& E) {
    TZelPropertyHolder& options = *E.Options;
    options.SetInteger("Player_id", options.GetInteger("Player_id", -1) + 1, -1);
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
    // A new state is not current until it is selected.
    players.AddState(name);
    players.SelectStateByName(name);
    players.SetDefault();
    players.SetInteger("Player_id", E.Options->GetInteger("Player_id", -1), -1);
    WritePlayersFile(E);
    if (FromList) {
        E.LoadPlayer();
        TakeNextPlayerId(E);
        E.Host.Widgets().HideTopModal();
        E.FillPlayersGrid();
        // The new profile is current whether the list is left with Done or Cancel: the title
        // beneath names it and shows its progress, never the one current before.
        E.UpdateTitleButtons();
    } else {
        TakeNextPlayerId(E);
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

// True when the holder read no "State" tag from its file.
bool HoldsNoProfile(const TZelPropertyHolder& Players) {
    const TZelXMLTag* root = Players.Doc ? Players.Doc->GetTag(0) : nullptr;
    if (!root) return true;
    for (const auto& state : root->Tags())
        if (state->Name() == "State") return false;
    return true;
}

// The N-th name a damaged players file is kept under: "Players.dat.damaged", then
// "Players.dat.damaged-2", "-3" and on.
std::string KeptCopyPath(const std::string& Path, int N) {
    return Path + ".damaged" + (N > 1 ? "-" + IntToStr(N) : std::string());
}

// Copies the file aside under the first free name of its series, unless a copy of the same bytes
// is kept already. An earlier copy is never replaced.
void KeepDamagedFile(const std::string& Path) {
    const std::string bytes = ReadWholeFileText(Path, kMaxDataFileBytes);
    for (int n = 1;; ++n) {
        const std::string copy = KeptCopyPath(Path, n);
        std::error_code ignored;
        if (!std::filesystem::exists(copy, ignored)) {
            AtomicWriteFile(copy, bytes);
            LogWarning(Path + " - damaged, no profile read; the file is kept as " + copy);
            return;
        }
        if (FileExists(copy) && ReadWholeFileText(copy, kMaxDataFileBytes) == bytes) {
            LogWarning(Path + " - damaged, no profile read; the file was kept before as " + copy);
            return;
        }
    }
}

}  // namespace

void LoadPlayersFile(TZelGameEngine& Engine) {
    TZelPropertyHolder& players = *Engine.Players;
    const std::string path = PlayersFilePath(Engine);
    players.LoadFromFile(path);
    if (!HoldsNoProfile(players)) return;
    // A file that holds bytes but no profile would be replaced by the next save: every profile
    // in it would be lost.
    Guarded(
        [&] {
            std::error_code ignored;
            if (FileExists(path) && std::filesystem::file_size(path, ignored) > 0) KeepDamagedFile(path);
        },
        [] { return Line("KeepDamagedPlayers"); });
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

void TZelGameEngine::LoadPlayer() {
    Guarded(
        [&] {
            TZelPropertyHolder& players = *Players;
            TPlayer& player = Game->Progress.Player;
            player.CurrentLevel = players.GetInteger("CurrentLevel", -1);
            player.CurrentEpisod = players.GetInteger("CurrentEpisod", -1);
            player.Name =
                players.CurrentState >= 0 ? players.FindStateByIndex(players.CurrentState) : std::string();
            player.TotalCoins = players.GetInteger("TotalCoins", -1);
            player.VipCount = players.GetInteger("VipCount", -1);
            player.PressCount = players.GetInteger("PressCount", -1);
            player.ParaCount = players.GetInteger("ParaCount", -1);
            player.CurrentCoins = players.GetInteger("CurrentCoins", -1);
            player.Discount = players.GetInteger("Discount", -1);
            player.Discount2 = players.GetInteger("Discount2", -1);
            player.Player_id = players.GetInteger("Player_id", -1);
            player.Loss = players.GetInteger("Loss", -1);
            player.Upgrades = players.GetIntegerArray("Upgrades");
            player.VitrineUpgrades = players.GetIntegerArray("VitrineUpgrades");
            player.MiniGames = players.GetIntegerArray("MiniGames");
            if (player.MiniGames.size() < kMiniGameGroups) player.MiniGames.resize(kMiniGameGroups, 0);
            player.Caps = players.GetIntegerArray("Caps");
            player.MG = players.GetIntegerArray("MG");
            player.Trays = 1;
            std::string dateText = players.GetString("DataTitleSelect", -1);
            if (dateText.empty()) dateText = kDefaultBonusDate;
            const std::optional<TDateStamp> date = DateStampFromText(dateText);
            if (!date) throw EZelError("unreadable date " + dateText);
            player.DataTitleSelect = *date;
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
            const TPlayer& player = Game->Progress.Player;
            players.SetInteger("CurrentLevel", player.CurrentLevel, -1);
            players.SetInteger("CurrentEpisod", player.CurrentEpisod, -1);
            players.SetInteger("TotalCoins", player.TotalCoins, -1);
            players.SetInteger("VipCount", player.VipCount, -1);
            players.SetInteger("ParaCount", player.ParaCount, -1);
            players.SetInteger("PressCount", player.PressCount, -1);
            players.SetInteger("CurrentCoins", player.CurrentCoins, -1);
            players.SetIntegerArray("Upgrades", player.Upgrades);
            players.SetIntegerArray("VitrineUpgrades", player.VitrineUpgrades);
            players.SetIntegerArray("MiniGames", player.MiniGames);
            players.SetInteger("Discount", player.Discount, -1);
            players.SetInteger("Discount2", player.Discount2, -1);
            players.SetInteger("Player_id", player.Player_id, -1);
            players.SetInteger("Trays", player.Trays, -1);
            players.SetInteger("Loss", player.Loss, -1);
            players.SetIntegerArray("Caps", player.Caps);
            players.SetIntegerArray("MG", player.MG);
            players.SetString("DataTitleSelect", DateStampToText(player.DataTitleSelect), -1);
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
            if (const TZelXMLTag* root = players.Doc ? players.Doc->GetTag(0) : nullptr) {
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
