// The high-score window "WHighScores": one mode of the list in its grid, the buttons that page the
// modes and clear one, the window that confirms clearing, and the name typed when the story ends.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodePage.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelOnlineScore.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "game/shell/ZelHighScores.h"
#include "game/shell/ZelProfiles.h"
#include "platform/ZelUtf.h"
#include "render/ZelFontEngine.h"
#include "ui/ZelGrid.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// Builds the text rows of one high-score mode and drives the window around them. The handlers that
// open, page, clear or complete all end in FillHighScores, which settles the mode, rebuilds the
// shared list in Shell.HighScores when asked, and hands BuildRows' text to the grid. The visible
// panel picks the source: the online table when the global one shows, otherwise the file and the
// profiles. E.HighScoreTable keeps the mode between clicks. Because a reload reads from disk,
// handlers that change entries or profiles must save before they refill.
constexpr std::string_view kWindow = "WHighScores";
constexpr std::string_view kGrid = "WHighScores_GHighScores";
constexpr std::string_view kLocalPanel = "WHighScores_TFLocal";
constexpr std::string_view kGlobalPanel = "WHighScores_TFGlobal";
constexpr std::string_view kClearButton = "WHighScores_BClear";
// The effect list drawn over the window, and the online table's mark of the player's row in it.
constexpr std::string_view kEffectList = "HighScores";
constexpr std::string_view kRowMark = "efOnHighscore.xml";
// The trailing space lets the next attribute of the same cell follow directly in the item text.
constexpr std::string_view kStripe = "Picture=\"GridTextPadLong.png\" ";
constexpr std::string_view kCommentColour = "Color=\"8421504\" ";
// The rows the grid shows at least, and the width its comments are wrapped to.
constexpr std::int32_t kShownRows = 13;
constexpr std::int32_t kCommentWidth = 300;
// The server sends its first 500 rows; a place beyond them is the player's own row.
constexpr std::int32_t kServerRows = 500;

std::string Line(std::string_view Operation) { return "TZelGameEngine." + std::string(Operation); }

// Prefers the grid pointer kept in the shell and looks the grid up by name only when that is null
// or of another type. The result can be null, so callers test it before use.
TZelGrid* HighScoresGridOf(TZelGameEngine& E) {
    if (auto* grid = dynamic_cast<TZelGrid*>(E.Game->Shell.HighScoresGrid)) return grid;
    if (!E.InterfaceEngine) return nullptr;
    return dynamic_cast<TZelGrid*>(E.InterfaceEngine->GetObjectByName(kGrid));
}

// Existence is tested first, so a window without the panel counts as having it hidden.
bool IsVisible(IHostWidgets& Widgets, std::string_view Widget) {
    return Widgets.Exists(Widget) && Widgets.Get(Widget, "Visible").ToText() == "True";
}

void LoadWindowPicture(TZelGameEngine& E, const std::string& Picture) {
    if (E.SurfaceEngine) E.LoadSurfFromFileOrFileFolder(Picture, Picture);
}

// Without an online-score object the place is 0, which the callers treat as no place.
std::int32_t PlayerPlace(TZelGameEngine& E) { return E.OnlineScore ? E.OnlineScore->PlayerPlace : 0; }

// The effect list over the window, made anew and empty.
void RenewEffectList(TZelGameEngine& E) {
    IHostEffects& effects = E.Host.Effects();
    const std::string list(kEffectList);
    if (effects.HasList(list)) effects.DeleteList(list);
    effects.AddList(list);
}

// The comment's lines as the grid's font wraps them; the whole comment as one line when there is
// no such font.
std::vector<std::string> CommentLines(TZelGameEngine& E, const TZelGrid* Grid, const std::string& Comment) {
    std::u16string wrapped;
    // The comment is drawn in the second column, so that column's font measures it; the grid must
    // have at least two columns for this.
    if (E.FontEngine && Grid && Grid->ColumnList.size() > 1)
        wrapped = E.FontEngine->WrapText(Grid->ColumnList[1].FontName, kCommentWidth, Utf8ToUtf16(Comment));
    // Also covers a wrap that yields nothing, so the caller gets at least one line.
    if (wrapped.empty()) return {Comment};
    std::vector<std::string> lines;
    for (const std::string& line : SplitTextLines(Utf16ToUtf8(wrapped))) lines.push_back(line);
    return lines;
}

// The grid's cell items, row by row: three cells each, every other row on the striped ground.
class TScoreRows {
public:
    // Appends one row to the item text. The texts go between quotes as they are, so callers escape
    // names and comments beforehand. The stripe precedes only the first cell: a striped row 1,
    // Ann, 50 becomes Picture="GridTextPadLong.png" Text="1";Text="Ann";Text="50";.
    void Add(bool Striped, bool Comment, const std::string& Number, const std::string& Name,
             const std::string& Score) {
        if (Striped) items_ += kStripe;
        for (const std::string* cell : {&Number, &Name, &Score}) {
            if (Comment) items_ += kCommentColour;
            items_ += "Text=\"" + *cell + "\";";
        }
        ++count_;
    }
    // Counts grid rows, comment lines included, so before an Add it is the index the new row will
    // get.
    std::int32_t Count() const { return count_; }
    const std::string& Items() const { return items_; }

private:
    std::string items_;
    std::int32_t count_ = 0;
};

// The rows of mode Mode; Place is the player's place in the online table. The index of the
// player's row, -1 when none.
std::int32_t BuildRows(TZelGameEngine& E, const TZelGrid* Grid, std::int32_t Mode, std::int32_t Place,
                       TScoreRows& Rows) {
    const bool local = IsVisible(E.Host.Widgets(), kLocalPanel);
    std::int32_t count = 0, number = 0;
    std::int32_t playerRow = -1;
    bool striped = true;
    for (const THighScore& entry : E.Game->Shell.HighScores) {
        if (entry.Ultimate != Mode) continue;
        ++count;
        // Up to 500 the running count is the place. With Place 812, the 501st entry of the mode is
        // numbered 812 and so matches the player's place on the next line; with Place 37, row 37
        // matches by its count.
        number = Place > kServerRows && count > kServerRows ? Place : count;
        // The index is taken before the row is added and includes earlier comment lines, so it can
        // exceed the place. Numbers start at 1, so a Place of 0 matches no entry.
        if (number == Place && playerRow < 0) playerRow = Rows.Count();
        // A comment embedded in the name wins over the entry's message, and the message is used
        // only while the local panel shows. The name is cut where the small mark starts; when
        // there is none, npos makes substr keep the whole name.
        const std::size_t small = entry.Name.find("<small>");
        std::string comment;
        if (small != std::string::npos && entry.Name.find("</small>", small) != std::string::npos)
            comment = TextBetween(entry.Name, "<small>", "</small>");
        else if (local)
            comment = entry.Message;
        Rows.Add(striped, false, IntToStr(number), " " + EscapeXML(entry.Name.substr(0, small)),
                 IntToStr(entry.Score));
        if (!comment.empty())
            for (const std::string& line : CommentLines(E, Grid, comment))
                Rows.Add(striped, true, "", " " + EscapeXML(line), "");
        // The ground changes per entry, not per row, so comment lines keep the ground of the entry
        // they belong to.
        striped = !striped;
    }
    // Pads short tables with dashes, continuing the numbering. Two entries with one comment line
    // make three rows, so fillers numbered 3 to 12 bring the grid to 13.
    while (Rows.Count() < kShownRows) {
        Rows.Add(striped, false, IntToStr(++number), std::string(22, '-'), std::string(9, '-'));
        striped = !striped;
    }
    return playerRow;
}

// The online table's place display of the window.
void ShowPlace(TZelGameEngine& E) {
    IHostWidgets& widgets = E.Host.Widgets();
    const std::int32_t place = PlayerPlace(E);
    for (const char* widget :
         {"WHighScores_TFGlobal_Figure13", "WHighScores_TFGlobal_BFindMe", "WHighScores_TFGlobal_LPlace"})
        widgets.Set(widget, "Visible", BoolToText(place > 0));
    widgets.Set("WHighScores_TFGlobal_LPlaceCount", "Caption", IntToStr(place));
}

// The step may leave the range, since FillHighScores wraps it: from 6 a step of 1 gives 7 and
// shows mode 0, from 0 a step of -1 shows mode 6. The place is displayed after the fill, so it
// matches what the rows were built with.
void PageModes(TZelGameEngine& E, std::int32_t Step, std::string_view Operation) {
    Guarded(
        [&] {
            FillHighScores(E, E.HighScoreTable + Step, true);
            ShowPlace(E);
        },
        [&] { return Line(Operation); });
}

// ---- the window handlers ----

void WTitle_BHighScores_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            if (E.OnlineScore) E.OnlineScore->FreeTables();
            LoadWindowPicture(E, "ScreenWindow.jpg");
            IHostWidgets& widgets = E.Host.Widgets();
            widgets.Set(kLocalPanel, "Visible", "True");
            // Only a stored 0 means unsent; a missing value reads as -1 and keeps the submit
            // widgets hidden.
            const bool unsent = E.Players->GetInteger("Submit", -1) == 0;
            for (const char* widget : {"WHighScores_TFLocal_BSubmit", "WHighScores_TFLocal_Label15",
                                       "WHighScores_TFGlobal_BSubmit", "WHighScores_TFGlobal_Label3"})
                widgets.Set(widget, "Visible", BoolToText(unsent));
            RenewEffectList(E);
            FillHighScores(E, 0, true);
            widgets.ShowModal(std::string(kWindow));
        },
        [] { return Line("WTitle_BHighScores_MouseUp"); });
}

void WHighScores_BLeft_MouseUp(TZelGameEngine& E) { PageModes(E, -1, "WHighScores_BLeft_MouseUp"); }

void WHighScores_BRight_MouseUp(TZelGameEngine& E) { PageModes(E, 1, "WHighScores_BRight_MouseUp"); }

// Clears nothing itself; the work waits for the OK of the confirming window.
void WHighScores_BClear_MouseUp(TZelGameEngine& E) {
    Guarded([&] { E.Host.Widgets().ShowModal("WClearHighScores"); },
            [] { return Line("WHighScores_BClear_MouseUp"); });
}

void WClearHighScores_BOk_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            // Must run before the erase: it replaces the list with the file's entries, which would
            // bring the erased ones back. It also hides the profiles, which the reload below would
            // otherwise add again.
            ChangeHighScoreState(E);
            const std::int32_t mode = E.HighScoreTable;
            std::erase_if(E.Game->Shell.HighScores,
                          [mode](const THighScore& Entry) { return Entry.Ultimate == mode; });
            // Saved before the refill, because the local reload reads the file again.
            SaveHighScore(E, HighScoresFilePath(E));
            if (TZelGrid* grid = HighScoresGridOf(E)) grid->ClearRows();
            E.Host.Widgets().Set(kClearButton, "Enabled", "False");
            FillHighScores(E, mode, true);
        },
        [] { return Line("WClearHighScores_BOk_MouseUp"); });
}

void WGameComplete_BOK_MouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            IHostWidgets& widgets = E.Host.Widgets();
            widgets.HideModalList();
            std::string name = Utf16ToUtf8(EditText(E, "WGameComplete_EName"));
            if (name.empty()) name = "Player";
            const TPlayer& player = E.Game->Progress.Player;
            TZelPropertyHolder& players = *E.Players;
            const std::string file = HighScoresFilePath(E);
            THighScores& list = E.Game->Shell.HighScores;
            // Starts from the file's entries alone, so neither profile rows nor online rows left
            // in the list mix with the new entry.
            LoadHighScore(E, file, list);
            AddHighScore(name, {}, player.TotalCoins, 0, player.Caps, players.GetInteger("Player_id", -1),
                         list, 0);
            SaveHighScore(E, file);
            // The typed entry stands for the profile in the table from now on.
            players.SetInteger("WinGame", 1, -1);
            players.SetInteger("ShowInHighScores", 0, -1);
            // MakeHighScores reads the profiles from disk, so the cleared flag has to be saved
            // before the fill below, or the player would appear twice.
            E.SavePlayer();
            E.ShowTitle(false, false, true);
            for (const char* widget :
                 {"WHint_OnTitle_InterfaceEffect1", "WTitle_LDialog1", "WTitle_LDialog1Arrow"})
                widgets.Set(widget, "Visible", "False");
            LoadWindowPicture(E, "ScreenWindow.jpg");
            FillHighScores(E, 0, true);
            widgets.ShowModal(std::string(kWindow));
            RenewEffectList(E);
        },
        [] { return Line("WGameComplete_BOK_MouseUp"); });
}

}  // namespace

bool FillHighScores(TZelGameEngine& E, std::int32_t Mode, bool Reload, bool /*Unused*/) {
    return Guarded(
        [&] {
            TPlayer& player = E.Game->Progress.Player;
            THighScores& list = E.Game->Shell.HighScores;
            IHostWidgets& widgets = E.Host.Widgets();
            IHostEffects& effects = E.Host.Effects();
            const std::string effectList(kEffectList), mark(kRowMark);
            // The old mark and row index go first; OnlineRow stays -1 until the new rows are in
            // the grid.
            if (effects.HasList(effectList) && effects.Present(effectList, mark))
                effects.Delete(effectList, mark);
            player.OnlineRow = -1;

            const std::int32_t mode = Mode < 0 ? kLastHighScoreMode : Mode > kLastHighScoreMode ? 0 : Mode;
            E.HighScoreTable = mode;
            widgets.Set("WHighScores_TFStandartMode", "Visible", BoolToText(mode == 0));
            for (std::int32_t k = 1; k <= kLastHighScoreMode; ++k)
                widgets.Set("WHighScores_TFUltimate" + IntToStr(k), "Visible", BoolToText(mode == k));

            LoadWindowPicture(E, "GridTextPad.png");
            // The stripe is named by the rows alone, so no form loads it.
            LoadWindowPicture(E, "GridTextPadLong.png");
            TZelGrid* grid = HighScoresGridOf(E);
            if (grid) grid->ClearRows();

            bool fetched = false;
            // Without Reload the current list is shown again under the chosen mode. A failed fetch
            // empties the list, so local entries don't appear as the online table.
            if (Reload) {
                player.OnlineName.clear();
                player.Comment.clear();
                if (IsVisible(widgets, kGlobalPanel)) {
                    fetched = LoadGlobalHighScores(E.Play(), false, true, false);
                    if (!fetched) list.clear();
                } else {
                    MakeHighScores(E);
                }
            }

            const std::int32_t place = PlayerPlace(E);
            if (place > kServerRows) {
                // The player's own row of the online table: never written to the file.
                const std::int32_t at = AddHighScore(player.OnlineRowName, {}, player.TotalCoins, mode, {},
                                                     E.Players->GetInteger("Player_id", -1), list, -1);
                // AddHighScore returns the index of the inserted entry, which is used at once,
                // before another insertion can shift it.
                list[static_cast<std::size_t>(at)].External = true;
            }

            TScoreRows rows;
            const std::int32_t playerRow = BuildRows(E, grid, mode, place, rows);
            // Asks the list rather than the rows, because the dash fillers make the grid non-empty
            // even for an empty mode.
            const bool any = std::any_of(list.begin(), list.end(),
                                         [mode](const THighScore& Entry) { return Entry.Ultimate == mode; });
            widgets.Set(kClearButton, "Enabled", BoolToText(any));
            if (grid) {
                grid->SetAddCells(rows.Items());
                grid->Realign();
                grid->SetPosition(0);
            }
            player.OnlineRow = playerRow;
            return fetched;
        },
        [] { return Line("FillHighScores"); }, false);
}

void DescribeHighScores(TZelGameEngine& Engine, std::vector<std::string>& Lines) {
    Lines.push_back("mode " + IntToStr(Engine.HighScoreTable));
    if (!Engine.Game) return;
    const THighScores& list = Engine.Game->Shell.HighScores;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const THighScore& e = list[i];
        Lines.push_back("entry " + IntToStr(static_cast<std::int64_t>(i)) + " mode=" + IntToStr(e.Ultimate) +
                        " score=" + IntToStr(e.Score) + " external=" + (e.External ? "1" : "0") +
                        " submit=" + (e.Submit ? "1" : "0") + " name=" + e.Name);
    }
    const TZelGrid* grid = HighScoresGridOf(Engine);
    // A column count of 0 would also keep the row loop below from ending, since row * 0 stays
    // below any positive cell count.
    if (!grid || grid->ColumnCount <= 0) return;
    const std::int64_t columns = grid->ColumnCount;
    const std::int64_t cells = static_cast<std::int64_t>(grid->CellList.size());
    // Cells are stored row by row: 39 cells in 3 columns give rows 0 to 12, printed as 1 to 13.
    for (std::int64_t row = 0; row * columns < cells; ++row) {
        std::string line = "row " + IntToStr(row + 1) + " ";
        for (std::int64_t c = 0; c < columns; ++c)
            line += (c > 0 ? "|" : "") + grid->CellText(row * columns + c);
        Lines.push_back(std::move(line));
    }
}

// The handlers are local to this source, so these names are how the rest of the game reaches them.
void PublishHighScoresHandlers(TGameHandlerBuilder& B) {
    B.Method("WTitle_BHighScores_MouseUp", &WTitle_BHighScores_MouseUp)
        .Method("WHighScores_BLeft_MouseUp", &WHighScores_BLeft_MouseUp)
        .Method("WHighScores_BRight_MouseUp", &WHighScores_BRight_MouseUp)
        .Method("WHighScores_BClear_MouseUp", &WHighScores_BClear_MouseUp)
        .Method("WClearHighScores_BOk_MouseUp", &WClearHighScores_BOk_MouseUp)
        .Method("WGameComplete_BOK_MouseUp", &WGameComplete_BOK_MouseUp);
}

}  // namespace zel
