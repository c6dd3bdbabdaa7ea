// The title's Play and Quit buttons and the windows Play opens: the question whether to play the
// finished story again, the saved game to continue (with its testing aids) and the new game.
#include <memory>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelRandom.h"
#include "core/ZelSettings.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameEpisode.h"
#include "game/play/progress/GameShopZones.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelGrid.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// Episodes count from 1, so the testing aid moves within 1 to 6.
constexpr std::int32_t kStoryEpisodes = 6;
// Levels count from 0, so the testing aid moves within 0 to 6.
constexpr std::int32_t kTestingLevels = 7;
constexpr std::int32_t kPickerVipDraws = 8;
constexpr char kMapMusic[] = "qnl_map_theme.ogg";
constexpr char kStoryDialog[] = "Dialog_Story_1";

std::string Line(const char* Handler) { return std::string("TZelGameEngine.") + Handler; }

// Levels are stored from 0 but shown from 1: episode 2 with level 0 reads "2-1". The sum is done
// in 64 bits, so adding 1 cannot overflow.
std::string LevelText(const TPlayer& Player) {
    return IntToStr(Player.CurrentEpisod) + "-" + IntToStr(std::int64_t{Player.CurrentLevel} + 1);
}

// Called before the profile or levels are read, so the window is in place if loading shows it.
// WLoading is used when no other form is named.
void PlaceLoadingWindow(TZelGameEngine& E) {
    const std::string window = E.LoadingFormName.empty() ? std::string("WLoading") : E.LoadingFormName;
    E.Host.Widgets().Set(window, "Left", "180");
    E.Host.Widgets().Set(window, "Top", "240");
}

std::string LevelsFolder(const TZelGameEngine& E) { return E.ProgramFolder + kLevelsFolder; }

// Reads the modifiers stored by the last press or key, since a mouse release does not store its
// own.
bool CtrlHeld(const TZelGameEngine& E) { return (E.Input.MouseShift & ssCtrl) != 0; }

// A new game: the profile reset, the first level loaded, the story's dialog made and the game in
// the Dialog state over the bare game window.
void WPlayNewGame_BPlay_MouseUp(TZelGameEngine& E) {
    // Besides its own button, WTitle_BPlay_MouseUp and WOnceMorePlay_BOk_MouseUp call this
    // directly, so it cannot count on WPlayNewGame being open.
    Guarded(
        [&] {
            const TPlay play = E.Play();
            IHostWidgets& widgets = E.Host.Widgets();
            PlaceLoadingWindow(E);
            // Clearing comes before loading, so the episode and level read below are those of the
            // reset profile.
            E.ClearGamePlayer();
            E.LoadPlayer();
            TGame& game = *E.Game;
            game.Progress.UltimateMode = 0;
            const TPlayer& player = game.Progress.Player;
            LoadEpisod(play, EpisodeFileName(player.CurrentEpisod), LevelsFolder(E));
            LoadLevel(play, player.CurrentLevel);
            // Placed between the level and the save, so the starting upgrades are part of the
            // profile that is written.
            SetStartShopUpgrade(play);
            E.SavePlayer();
            if (widgets.TopModal() == "WContinue") widgets.HideTopModal();
            // Draws a frame with the handler of the state still in force, which from the title is
            // DrawTitle. It has to come before the change to Dialog below, or another handler
            // would be called.
            E.ExecMethod(TStateHandlerKind::DrawMemorySurface);
            PreStartLevel(play);
            E.SurfaceEngine->DeleteSurface("BackGroundProc");
            E.Host.Drawing().CopySurface("MemorySurface", "BackGroundProc");
            // The copy brings the surface back after its deletion; the fill then replaces the
            // copied picture with zeros.
            E.SurfaceEngine->FillSurfaceByValue("BackGroundProc", 0);
            IHostSound& sound = E.Host.Sound();
            if (!sound.MusicLoaded(kMapMusic)) sound.LoadMusic(kMapMusic);
            // The story's cut scene: its dialog record, which the Dialog state reads and runs.
            auto dialog = std::make_shared<TDialog>();
            dialog->Name = kStoryDialog;
            dialog->FileName = std::string(kStoryDialog) + ".xml";
            dialog->Kind = 2;
            // The record is stored before the state changes, so the Dialog state finds it from its
            // first frame.
            game.Run.Level.Dialog = dialog;
            // The old state must be kept before it is overwritten. FromShopDialog reads this pair
            // to hold back clicks, so a dialog opened from the title does not fall under that
            // rule.
            game.Shell.PrevGameState = game.Shell.GameState;
            game.Shell.GameState = TGameState::Dialog;
            widgets.HideModalList();
            widgets.ShowModal("WGame");
            E.SurfaceEngine->FillSurfaceByValue("BackGround", 0);
            sound.ChangeMusic(kMapMusic, 1000, 1000, 1000);
        },
        [] { return Line("WPlayNewGame_BPlay_MouseUp"); });
}

// Chooses what Play leads to: the question after a finished story, a new game at once for a
// profile at the very start, or the Continue window for a profile further on.
void WTitle_BPlay_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            IHostWidgets& widgets = E.Host.Widgets();
            PlaceLoadingWindow(E);
            TGame& game = *E.Game;
            const TPlayer& player = game.Progress.Player;
            // Episode 1 with level 0 is the starting position; episode 1 with level 1 already
            // leads to WContinue.
            const bool atStart = player.CurrentEpisod == 1 && player.CurrentLevel == 0;
            if (atStart && E.Players->GetInteger("WinGame", -1) == 1) {
                widgets.ShowModal("WOnceMorePlay");
                return;
            }
            // Reset only after the question's exit, so merely asking leaves the mode as it was.
            game.Progress.UltimateMode = 0;
            // With a negative CurrentState nothing opens here; TickTitle asks for the name in that
            // case.
            if (E.Players->CurrentState < 0) return;
            if (atStart) {
                WPlayNewGame_BPlay_MouseUp(E);
                return;
            }
            widgets.Set("WContinue_LLevelCount", "Caption", LevelText(player));
            widgets.Set("WContinue_LMoneyCount", "Caption", IntToStr(player.CurrentCoins));
            widgets.ShowModal("WContinue");
            // Hidden first for everyone and shown again only in developer mode, so it cannot stay
            // visible from an earlier opening.
            widgets.Set("WContinue_GMiniGames", "Visible", "False");
            if (!E.DeveloperMode()) return;
            widgets.Set("WContinue_GMiniGames", "Visible", "True");
            auto* grid = dynamic_cast<TZelGrid*>(E.InterfaceEngine->GetObjectByName("WContinue_GMiniGames"));
            // Stored even when null, so the double-click handler does not go on using an older
            // grid.
            game.Shell.PickerGrid = grid;
            if (!grid) return;
            // Each opening adds the six rows again; without clearing they would pile up.
            grid->ClearRows();
            std::string rows;
            // The picker takes the boutique's number from the second character, so each text needs
            // two characters with the digit last.
            for (const char* row : {"01", "02", "03", "04", "05", "06"})
                rows += std::string("Text=\"") + row + "\" Color=\"16777215\";";
            grid->SetAddCells(rows);
        },
        [] { return Line("WTitle_BPlay_MouseUp"); });
}

// Close runs FormClose and then terminates the platform window, if there is one.
void WTitle_BQuit_MouseUp(TZelGameEngine& E) { E.Close(); }

void WOnceMorePlay_BOk_MouseUp(TZelGameEngine& E) {
    Guarded([&] { WPlayNewGame_BPlay_MouseUp(E); }, [] { return Line("WOnceMorePlay_BOk_MouseUp"); });
}

void WOnceMorePlay_BCancel_MouseUp(TZelGameEngine& E) {
    Guarded([&] { E.Host.Widgets().HideTopModal(); }, [] { return Line("WOnceMorePlay_BCancel_MouseUp"); });
}

void WPlayNewGame_BCancel_MouseUp(TZelGameEngine& E) { E.Host.Widgets().HideTopModal(); }

// WPlayNewGame opens over WContinue, which is not closed here, so cancelling returns to it.
void WContinue_BNewGame_MouseUp(TZelGameEngine& E) {
    Guarded([&] { E.Host.Widgets().ShowModal("WPlayNewGame"); },
            [] { return Line("WContinue_BNewGame_MouseUp"); });
}

// Continue: the saved boutique's map. A profile whose level lies past its boutique's last goes on
// to the first level of the next boutique once the episode has been read; a failed read changes
// nothing.
void WContinue_BPlaySaved_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TPlay play = E.Play();
            TGame& game = *E.Game;
            TPlayer& player = game.Progress.Player;
            E.SavePlayer();
            // Must come before the level check, because LevelCount belongs to the episode just
            // read.
            LoadEpisod(play, EpisodeFileName(player.CurrentEpisod), LevelsFolder(E));
            if (!EpisodeLoaded(game)) return;
            // With 10 levels the last index is 9, so a stored level of 10 becomes level 0 of the
            // next episode. The test for more than 0 matters: with a count of 0, level 0 would
            // also pass and skip an episode.
            if (player.CurrentLevel >= game.Scene.LevelCount && game.Scene.LevelCount > 0) {
                player.CurrentLevel = 0;
                ++player.CurrentEpisod;
                // The first save was made before the move, so the new position needs its own.
                E.SavePlayer();
            }
            game.Progress.MapStoryMode = 1;
            E.Host.Widgets().Set("WMap_TFStory", "Visible", "True");
            ShowMap(play, false, true, true);
        },
        [] { return Line("WContinue_BPlaySaved_MouseUp"); });
}

// Testing aid: the shown episode (Ctrl: level) moves on, wrapping; nothing is saved.
void WContinue_LLevel_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            if (E.TestingMode != settings::TestingModeCode) return;
            TPlayer& player = E.Game->Progress.Player;
            if (!CtrlHeld(E)) {
                ++player.CurrentEpisod;
                // Catches a value that is still not positive after the step: -4 becomes -3 and
                // then 6. The usual wrap is the next line, where 6 becomes 7 and then 1.
                if (player.CurrentEpisod <= 0) player.CurrentEpisod = kStoryEpisodes;
                if (player.CurrentEpisod > kStoryEpisodes) player.CurrentEpisod = 1;
            } else {
                ++player.CurrentLevel;
                if (player.CurrentLevel < 0) player.CurrentLevel = kTestingLevels - 1;
                // Level 6 becomes 7 and wraps to 0, which the caption shows as 1.
                if (player.CurrentLevel >= kTestingLevels) player.CurrentLevel = 0;
            }
            E.Host.Widgets().Set("WContinue_LLevelCount", "Caption", LevelText(player));
        },
        [] { return Line("WContinue_LLevel_MouseUp"); });
}

// The developer's picker: a boutique's VIP level (Ctrl) or its mini-game, played from the menu.
void WContinue_GMiniGames_DblClick(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TPlay play = E.Play();
            TGame& game = *E.Game;
            // The cast of a null PickerGrid is null too, so a missing grid gives an empty row and
            // ends at the size check below.
            auto* grid = dynamic_cast<TZelGrid*>(game.Shell.PickerGrid);
            const std::string row = grid ? grid->GetSelectedText() : std::string();
            // Without a chosen row of two characters there is no boutique to play.
            if (row.size() < 2) {
                LogError(Line("WContinue_GMiniGames_DblClick"));
                return;
            }
            // Row "03" gives 3, the number of the episode used below.
            const std::int32_t d = row[1] - '0';
            TPlayer& player = game.Progress.Player;
            TLevel& level = game.Run.Level;
            if (CtrlHeld(E)) {
                level.VipIndexes.clear();
                // The draws are independent, so the same index may come up more than once in the
                // eight.
                for (std::int32_t i = 0; i < kPickerVipDraws; ++i)
                    level.VipIndexes.push_back(RandomInt(8) + 1);
                level.VipSpawned = level.VipIndexes;
                // Changes the profile in memory, and this handler does not save it.
                player.CurrentEpisod = d;
                level.PosVip[0] = TPoint{645, 75};
                level.PosVip[1] = TPoint{795, 75};
                ShowVip(play);
                return;
            }
            LoadEpisod(play, EpisodeFileName(d), LevelsFolder(E));
            LoadLevel(play, 0);
            // Runs after both loads, as it needs the zones and the list of starting zones. It only
            // switches zones on; others keep the state they were loaded with.
            for (TZones& zone : game.Scene.Zones)
                if (IntegersContain(zone.ID, game.Scene.StartZones)) zone.Active = 1;
            level.PressIndexes = {1, 2, 3, 4, 5};
            // The mini-game is chosen by the whole text, such as "03", while the episode file
            // above uses the number 3.
            level.MiniGame = row;
            StartMiniGame(play, row);
            // Set after StartMiniGame, so the mark holds whatever that call does to the
            // mini-game's state.
            game.Progress.MiniGame.PlayedFromMenu = 1;
        },
        [] { return Line("WContinue_GMiniGames_DblClick"); });
}

}  // namespace

// These names join a widget and its event and have no leading underscore, so the state table does
// not pick them up; they are reached by name, as PauseToMenu does with other buttons.
void PublishTitlePlayHandlers(TGameHandlerBuilder& B) {
    B.Method("WTitle_BPlay_MouseUp", &WTitle_BPlay_MouseUp)
        .Method("WTitle_BQuit_MouseUp", &WTitle_BQuit_MouseUp)
        .Method("WOnceMorePlay_BOk_MouseUp", &WOnceMorePlay_BOk_MouseUp)
        .Method("WOnceMorePlay_BCancel_MouseUp", &WOnceMorePlay_BCancel_MouseUp)
        .Method("WPlayNewGame_BPlay_MouseUp", &WPlayNewGame_BPlay_MouseUp)
        .Method("WPlayNewGame_BCancel_MouseUp", &WPlayNewGame_BCancel_MouseUp)
        .Method("WContinue_BNewGame_MouseUp", &WContinue_BNewGame_MouseUp)
        .Method("WContinue_BPlaySaved_MouseUp", &WContinue_BPlaySaved_MouseUp)
        .Method("WContinue_LLevel_MouseUp", &WContinue_LLevel_MouseUp)
        .Method("WContinue_GMiniGames_DblClick", &WContinue_GMiniGames_DblClick);
}

}  // namespace zel
