// The high-score window: the grid's rows for one mode, paging the modes, clearing one, and the
// name typed when the story ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZelOnlineScore.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/GameCallsToCome.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelHighScores.h"
#include "game/shell/ZelOnlineGameServices.h"
#include "platform/ZelFiles.h"
#include "platform/ZelHttpOffline.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/game/HighScoresFixture.h"
#include "tests/ui/TestFonts.h"
#include "ui/ZelEdit.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelGrid.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::HighScoreFixture;

const std::string& kZoe = testing::kHighScoreZoe;
// The name and score cells of a padding row, 22 and 9 dashes, joined with the same "|" that Row()
// puts between cells. ExpectPadding only has to prepend the row's number.
const std::string kDashes = std::string(22, '-') + "|" + std::string(9, '-');
// 128 in each of the three colour bytes: 128 * 65536 + 128 * 256 + 128 = 8421504.
constexpr std::int32_t kGrey = 8421504;

// The value of Key in every state of a players file, in order ("-" for a state without it).
std::vector<std::string> StoredValues(const std::string& Path, const std::string& Key) {
    TZelParser doc;
    doc.LoadFromFile(Path);
    std::vector<std::string> values;
    // A document without a root tag gives an empty list, which differs from a list of "-": there
    // the states exist but lack the key.
    if (const TZelXMLTag* root = doc.GetTag(0))
        for (const auto& state : root->Tags()) {
            const TZelXMLTag* tag = state->FindTag(Key);
            values.push_back(tag ? tag->Value() : std::string("-"));
        }
    return values;
}

// The engine with the fixture's widgets loaded, the title open, and both data files written to the
// test's folder. The tests press buttons by running their handlers, or call FillHighScores
// directly, then read the outcome from the grid's cells, the widgets' properties and the files.
class HighScoresWindow : public testing::THighScoresFolder {
protected:
    HighScoresWindow() {
        engine.FromFileFolder = false;
        engine.FontEngine = std::make_unique<TZelFontEngine>();
        testing::AddTestFont(*engine.FontEngine);
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        ui().SetFontEngine(engine.FontEngine.get());
        ui().LoadFromFile(testing::kHighScoreFixtures + "HighScores.li");
        ui().SetGameForm(&engine);
        ui().ShowModal("WTitle");
        folder.Write("HighScores.dat", HighScoreFixture("HighScores.dat"));
        OpenProfiles(HighScoreFixture("Players.dat"));
    }
    ~HighScoresWindow() override {
        // The widgets go before the font engine is detached. The engine itself belongs to the base
        // class, so it is still alive while this body runs.
        ui().Clear();
        ui().SetFontEngine(nullptr);
    }

    TZelInterfaceEngine& ui() { return *engine.InterfaceEngine; }
    void Run(const std::string& Handler) {
        // A misspelt handler fails here with its name. The assertion leaves Run alone, so the test
        // goes on to its next line.
        ASSERT_NE(engine.MethodAddress(Handler), nullptr) << Handler;
        ExecFormMethod(&engine, Handler);
    }
    // The cast is to a reference, so a widget of another class throws std::bad_cast instead of
    // giving null.
    TZelGrid& Grid() { return dynamic_cast<TZelGrid&>(*ui().GetObjectByName("WHighScores_GHighScores")); }
    std::int32_t Rows() { return Grid().RowCount; }
    std::string Row(std::int32_t R) {
        // The cells lie row after row, three to a row: row 2 is cells 6, 7 and 8. An entry reads
        // "1| Anna|52000", with the blank that precedes the name; a message row has empty outer
        // cells and reads "| text|".
        return Grid().CellText(R * 3) + "|" + Grid().CellText(R * 3 + 1) + "|" + Grid().CellText(R * 3 + 2);
    }
    bool Striped(std::int32_t R) {
        // Only the row's first cell is looked at; its picture is what tells a striped row from a
        // plain one.
        return Grid().CellList[static_cast<std::size_t>(R) * 3].Picture == "GridTextPadLong.png";
    }
    bool Grey(std::int32_t R) {
        // All three cells must be grey, including the empty outer ones of a message row.
        for (std::size_t c = 0; c < 3; ++c)
            if (Grid().CellList[static_cast<std::size_t>(R) * 3 + c].Color != kGrey) return false;
        return true;
    }
    std::string Prop(const std::string& Widget, const std::string& Property) {
        return ui().GetObjectValue(Widget, Property).ToText();
    }
    std::string Top() { return ui().TopModal() ? ui().TopModal()->Name() : std::string(); }
    void Type(const std::u16string& Text) {
        dynamic_cast<TZelEdit&>(*ui().GetObjectByName("WGameComplete_EName")).SetCaption(Text);
    }
    // Rows From to 12 are the padding, numbered on from First, their stripes alternating on from
    // FirstStriped.
    void ExpectPadding(std::int32_t From, std::int32_t First, bool FirstStriped) {
        // Holds for tables that need padding: entries, message rows and dashed rows together make
        // 13. A longer table, such as the one with 501 rows, can't be checked with this method.
        ASSERT_EQ(Rows(), 13);
        for (std::int32_t r = From; r < 13; ++r) {
            SCOPED_TRACE(r);
            // Number and row index run apart once there are message rows, hence the two
            // parameters. With From 5 and First 3, row 5 is numbered 3 and row 12 is numbered 10.
            EXPECT_EQ(Row(r), std::to_string(First + r - From) + "|" + kDashes);
            // Rows at an even distance from From share the stripe of the first one, the others
            // have the opposite: with FirstStriped false, row From is plain and row From + 1
            // striped.
            EXPECT_EQ(Striped(r), FirstStriped == ((r - From) % 2 == 0));
            EXPECT_FALSE(Grey(r));
        }
    }
};

TEST_F(HighScoresWindow, TheTitlesButtonShowsTheStoryTableWithTheProfilesAndSavesNothing) {
    // Both texts are taken before the window opens, to be compared with the files afterwards:
    // merging the profiles into the table must not change either file.
    const std::string scores = HighScoreFixture("HighScores.dat");
    const std::string profiles = HighScoreFixture("Players.dat");
    Run("WTitle_BHighScores_MouseUp");
    EXPECT_EQ(Top(), "WHighScores");
    EXPECT_EQ(engine.HighScoreTable, 0);
    EXPECT_EQ(Prop("WHighScores_TFLocal", "Visible"), "True");
    EXPECT_EQ(Prop("WHighScores_TFStandartMode", "Visible"), "True");
    EXPECT_EQ(Prop("WHighScores_TFUltimate1", "Visible"), "False");
    // Anna, the current profile, has sent her results.
    EXPECT_EQ(Prop("WHighScores_TFLocal_BSubmit", "Visible"), "False");
    EXPECT_EQ(Prop("WHighScores_TFGlobal_Label3", "Visible"), "False");
    EXPECT_EQ(Prop("WHighScores_BClear", "Enabled"), "True");
    EXPECT_TRUE(engine.Host.Effects().HasList("HighScores"));

    ASSERT_EQ(Rows(), 13);
    // The table mixes the file's entries with the profiles: 52000, 15000 and 800 are also coin
    // totals in Players.dat. Equal scores keep separate rows and numbers.
    EXPECT_EQ(Row(0), "1| Anna|52000");
    EXPECT_EQ(Row(1), "2| Anna|52000");
    EXPECT_EQ(Row(2), "3| Tom & Jo <3> 'Q' \"R\"|30000");
    // The message of the local entry, in grey on the entry's stripe; it fits in 300 pixels.
    EXPECT_EQ(Row(3), "| Best day in the shop ever, and the queue never ended!|");
    EXPECT_EQ(Row(4), "4| " + kZoe + "|15000");
    EXPECT_EQ(Row(5), "5| Eve|800");
    // Stripes alternate by entry, not by row: the message in row 3 repeats the stripe of entry 3
    // in row 2, and entry 4 then turns plain.
    const bool stripes[] = {true, false, true, true, false, true};
    for (std::int32_t r = 0; r < 6; ++r) {
        EXPECT_EQ(Striped(r), stripes[r]) << r;
        EXPECT_EQ(Grey(r), r == 3) << r;
    }
    // Five entries and one message fill rows 0 to 5, so the padding starts at row 6 with number 6,
    // and plain because entry 5 was striped.
    ExpectPadding(6, 6, false);
    EXPECT_EQ(Grid().Position, 0);
    // No row was added for the player's place on the server, so there is no index to remember.
    EXPECT_EQ(engine.Game->Progress.Player.OnlineRow, -1);

    EXPECT_EQ(ReadWholeFileText(File(), 1 << 20), scores);
    EXPECT_EQ(ReadWholeFileText(folder.Path("Players.dat"), 1 << 20), profiles);
    // The fixture's line without a score is kept aside; nothing else is written.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"HighScores.dat", "HighScores.dat.damaged", "Players.dat"}));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(HighScoresWindow, AProfileWithUnsentResultsShowsTheSendButtons) {
    engine.Players->SelectStateByName(kZoe);
    Run("WTitle_BHighScores_MouseUp");
    for (const char* widget : {"WHighScores_TFLocal_BSubmit", "WHighScores_TFLocal_Label15",
                               "WHighScores_TFGlobal_BSubmit", "WHighScores_TFGlobal_Label3"})
        EXPECT_EQ(Prop(widget, "Visible"), "True") << widget;
}

TEST_F(HighScoresWindow, TheButtonsPageTheSevenModesRoundAndRound) {
    Run("WTitle_BHighScores_MouseUp");
    // One step left of mode 0 is mode 6. That mode has no entries, so the clear button is disabled
    // and all 13 rows are dashes.
    Run("WHighScores_BLeft_MouseUp");
    EXPECT_EQ(engine.HighScoreTable, 6);
    EXPECT_EQ(Prop("WHighScores_TFUltimate6", "Visible"), "True");
    EXPECT_EQ(Prop("WHighScores_TFStandartMode", "Visible"), "False");
    EXPECT_EQ(Prop("WHighScores_BClear", "Enabled"), "False");
    ExpectPadding(0, 1, true);

    Run("WHighScores_BRight_MouseUp");
    EXPECT_EQ(engine.HighScoreTable, 0);
    Run("WHighScores_BRight_MouseUp");
    EXPECT_EQ(engine.HighScoreTable, 1);
    EXPECT_EQ(Prop("WHighScores_TFUltimate1", "Visible"), "True");
    EXPECT_EQ(Prop("WHighScores_TFStandartMode", "Visible"), "False");
    EXPECT_EQ(Row(0), "1| Mia|900");
    EXPECT_EQ(Row(1), "| Boutique one|");
    EXPECT_EQ(Row(2), "2| Lea|640");
    // The message in row 1 belongs to entry 1 and keeps its stripe. Row 2, though an even row, is
    // entry 2 and therefore plain, which makes the padding start striped in row 3.
    EXPECT_TRUE(Striped(1));
    EXPECT_FALSE(Striped(2));
    ExpectPadding(3, 3, true);

    // Past either end the mode wraps.
    FillHighScores(engine, -1, false);
    EXPECT_EQ(engine.HighScoreTable, 6);
    FillHighScores(engine, 7, false);
    EXPECT_EQ(engine.HighScoreTable, 0);
    EXPECT_EQ(Prop("WHighScores_TFStandartMode", "Visible"), "True");
    EXPECT_EQ(Prop("WHighScores_TFUltimate6", "Visible"), "False");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(HighScoresWindow, ThreeEntriesGiveThreeRowsAndTenDashedOnes) {
    AddHighScore("Ann", "not shown: the local panel is hidden", 300, 0, {}, 1, List(), -1);
    AddHighScore("Ben", {}, 200, 0, {}, 2, List(), -1);
    AddHighScore("Cid", {}, 100, 0, {}, 3, List(), -1);
    // The highest score of the four, but in mode 2: it must not appear in the table of mode 0.
    AddHighScore("Dee", {}, 999, 2, {}, 4, List(), -1);
    // The window was not opened through its button, so the rows come from the entries added above,
    // without the fixture's scores or profiles.
    FillHighScores(engine, 0, false);
    EXPECT_EQ(Row(0), "1| Ann|300");
    EXPECT_EQ(Row(1), "2| Ben|200");
    EXPECT_EQ(Row(2), "3| Cid|100");
    EXPECT_TRUE(Striped(0));
    EXPECT_FALSE(Striped(1));
    EXPECT_TRUE(Striped(2));
    ExpectPadding(3, 4, false);
}

TEST_F(HighScoresWindow, AServerNameShowsItsCommentInGreyRowsWrappedToTheGrid) {
    // Thirty words of 25 pixels with a blank of 4: ten to a line of 300 pixels.
    std::string comment;
    for (int i = 0; i < 30; ++i) comment += (i ? " " : "") + std::string("abcde");
    // The part in the small tag is split off the name and laid out below it, while the bare
    // ampersand stays in the name.
    AddHighScore("Kim &<small>" + comment + "</small>", {}, 500, 0, {}, 1, List(), -1);
    AddHighScore("Lou", {}, 400, 0, {}, 2, List(), -1);
    FillHighScores(engine, 0, false);
    EXPECT_EQ(Row(0), "1| Kim &|500");
    // Ten words and nine blanks take 10 * 25 + 9 * 4 = 286 pixels; an eleventh would need 315. A
    // line broken at a blank keeps that blank at its end, so the first two rows end with one and
    // the last, where the comment ends, does not.
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "abcde ";
    EXPECT_EQ(Row(1), "| " + ten + "|");
    EXPECT_EQ(Row(2), "| " + ten + "|");
    EXPECT_EQ(Row(3), "| " + ten.substr(0, ten.size() - 1) + "|");
    for (std::int32_t r = 1; r <= 3; ++r) {
        EXPECT_TRUE(Grey(r)) << r;
        EXPECT_TRUE(Striped(r)) << r;
    }
    EXPECT_EQ(Row(4), "2| Lou|400");
    EXPECT_FALSE(Striped(4));
    // Three message rows push the second entry to row 4, so row 5 is the third entry's place:
    // number 3 and striped.
    ExpectPadding(5, 3, true);
}

TEST_F(HighScoresWindow, APlayerBeyondTheServersRowsGetsARowOfHisOwnThatIsNeverSaved) {
    engine.GameServices = CreateGameServices(engine);
    engine.FallbackHttp = std::make_unique<TOfflineHttpTransport>();
    // Takes the transport and the services by dereferencing them, so both must have been created
    // first.
    engine.OnlineScore = std::make_unique<TOnlineScoreEx>(*engine.FallbackHttp, engine, *engine.GameServices);
    // The place is set by hand, beyond the 500 rows added below, so that the player isn't among
    // them.
    engine.OnlineScore->PlayerPlace = 740;
    TPlayer& player = engine.Game->Progress.Player;
    player.OnlineRowName = "Me";
    player.TotalCoins = 5;
    for (std::int32_t i = 0; i < 500; ++i)
        AddHighScore("R" + std::to_string(i), {}, 10000 - i, 0, {}, i, List(), 1);
    FillHighScores(engine, 0, false);
    // 500 rows plus the player's own. Stopping here on a wrong count keeps back() from reading
    // some other entry.
    ASSERT_EQ(List().size(), 501u);
    const THighScore& mine = List().back();
    EXPECT_EQ(mine.Name, "Me");
    EXPECT_TRUE(mine.External);
    EXPECT_EQ(mine.Id, 3);  // the current profile's
    EXPECT_EQ(Rows(), 501);
    EXPECT_EQ(Row(499), "500| R499|9501");
    // The row is numbered with the place on the server, 740, not with its position, 501. Its score
    // is the player's coin total.
    EXPECT_EQ(Row(500), "740| Me|5");
    // The row's index in the grid, counted from 0.
    EXPECT_EQ(player.OnlineRow, 500);
    SaveHighScore(engine, File());
    // One line per entry: the 500 added ones are written and the external one is left out.
    EXPECT_EQ(SplitTextLines(ReadWholeFileText(File(), 1 << 20)).size(), 500u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(HighScoresWindow, ClearingAModeKeepsTheOthersAndHidesEveryProfile) {
    THighScores& list = List();
    list.clear();
    for (std::int32_t mode = 0; mode <= 6; ++mode)
        AddHighScore("M" + std::to_string(mode), {}, 100 + mode, mode, {}, 3, list, 0);
    // Saved before the window opens, since the button's handler reads the file. This also replaces
    // the fixture's file and its line without a score, so no ".damaged" copy appears in the folder
    // at the end.
    SaveHighScore(engine, File());
    Run("WTitle_BHighScores_MouseUp");
    FillHighScores(engine, 2, true);
    // The button only asks: the entries go when the handler of the confirmation's OK button runs.
    Run("WHighScores_BClear_MouseUp");
    EXPECT_EQ(Top(), "WClearHighScores");
    ui().HideModal("WClearHighScores");
    Run("WClearHighScores_BOk_MouseUp");

    std::vector<std::string> modes;
    for (const std::string& line : SplitTextLines(ReadWholeFileText(File(), 1 << 20)))
        modes.push_back(GetAttributeFromText(line, "Ultimate"));
    // The file runs from the highest score down, 106 to 100, and lacks 102, the entry of mode 2.
    EXPECT_EQ(modes, (std::vector<std::string>{"6", "5", "4", "3", "1", "0"}));
    // All six profiles are hidden, whatever mode was cleared, while their coins below stay as they
    // were.
    EXPECT_EQ(StoredValues(folder.Path("Players.dat"), "ShowInHighScores"), std::vector<std::string>(6, "0"));
    EXPECT_EQ(StoredValues(folder.Path("Players.dat"), "TotalCoins"),
              (std::vector<std::string>{"52000", "0", "9000", "-", "15000", "800"}));
    EXPECT_EQ(engine.Players->CurrentState, 0);
    EXPECT_EQ(engine.HighScoreTable, 2);
    EXPECT_EQ(Prop("WHighScores_BClear", "Enabled"), "False");
    ExpectPadding(0, 1, true);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"HighScores.dat", "Players.dat"}));

    // The story table now holds the file's entry alone.
    Run("WHighScores_BLeft_MouseUp");
    // The second step, from mode 1 to mode 0. With the profiles hidden, no profile joins the
    // file's entry there.
    Run("WHighScores_BLeft_MouseUp");
    EXPECT_EQ(engine.HighScoreTable, 0);
    EXPECT_EQ(Row(0), "1| M0|100");
    ExpectPadding(1, 2, false);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The end of the story for a single profile with 12345 coins. The base constructor has already
// written the shared fixtures; this one replaces them with an empty score file and its own
// profile, then opens the name window over the title.
class HighScoresGameComplete : public HighScoresWindow {
protected:
    HighScoresGameComplete() {
        folder.Write("HighScores.dat", "");
        OpenProfiles(
            "<Root CurrentState=\"0\">\r\n\t<State Name=\"Pia\">\r\n\t\t<TotalCoins>12345</TotalCoins>\r\n"
            "\t\t<Caps>1 0 2 0 0 0 0 3 "
            "1</Caps>\r\n\t\t<Player_id>2</Player_id>\r\n\t</State>\r\n</Root>\r\n");
        ui().ShowModal("WGameComplete");
    }
};

TEST_F(HighScoresGameComplete, TheTypedNameBecomesTheStorysEntryAndTheTableOpensOnTheTitle) {
    // The name is typed as UTF-16 and stored as UTF-8, so the accented letter becomes the bytes C3
    // AB. The ampersand is escaped in the file and plain again in the grid.
    Type(u"Zo\u00EB & Co");
    Run("WGameComplete_BOK_MouseUp");
    // Score, caps and Id come from the profile; only the name comes from the edit field.
    EXPECT_EQ(ReadWholeFileText(File(), 1 << 20),
              "<High name=\"Zo\xC3\xAB &amp; Co\" Message=\"\" score=\"12345\" Ultimate=\"0\" "
              "Caps=\"1 0 2 0 0 0 0 3 1 \" Id=\"2\" Submit=\"0\" />\r\n");
    EXPECT_EQ(StoredValues(folder.Path("Players.dat"), "WinGame"), std::vector<std::string>{"1"});
    EXPECT_EQ(StoredValues(folder.Path("Players.dat"), "ShowInHighScores"), std::vector<std::string>{"0"});
    EXPECT_EQ(Top(), "WHighScores");
    EXPECT_FALSE(ui().IsModal("WGameComplete"));
    EXPECT_TRUE(ui().IsModal("WTitle"));
    EXPECT_EQ(engine.Game->Shell.GameState, TGameState::Title);
    EXPECT_EQ(engine.HighScoreTable, 0);
    // The profile no longer stands beside its entry.
    EXPECT_EQ(Row(0), "1| Zo\xC3\xAB & Co|12345");
    ExpectPadding(1, 2, false);
    EXPECT_TRUE(engine.Host.Effects().HasList("HighScores"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});

    // An empty name is "Player"; the equal score goes after the first.
    ui().ShowModal("WGameComplete");
    Type(u"");
    Run("WGameComplete_BOK_MouseUp");
    const std::vector<std::string> lines = SplitTextLines(ReadWholeFileText(File(), 1 << 20));
    // Guards the access to lines[1] below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(GetAttributeFromText(lines[1], "name"), "Player");
    EXPECT_EQ(Row(1), "2| Player|12345");
}

}  // namespace
}  // namespace zel
