// Player profiles: the bonus date's text, the record's load and save against "Players.dat", the
// profile windows, and saves killed part-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/DateStamp.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelProfiles.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelEdit.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelGrid.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TempFolder;

const std::string kFixtures = std::string(ZEL_FIXTURES_DIR) + "/game/profiles/";
// This is the template the game itself ships, not a fixture copy, so a change to a key or default
// there shows up in these tests.
const std::string kTemplate =
    std::string(ZEL_FIXTURES_DIR) + "/../../content/game/Data/Scripts/PlayersTemplate.xml";
// The third profile of the fixture: blanks around a name with letters beyond ASCII.
const std::string kZoe = " Zo\xC3\xAB \xC3\x85sa ";

// Time parts left out are zero, so When(2009, 1, 1) means midnight at the start of that day.
DateTime When(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Second = 0, int Ms = 0) {
    DateTime when;
    when.Year = Year;
    when.Month = Month;
    when.Day = Day;
    when.Hour = Hour;
    when.Minute = Minute;
    when.Second = Second;
    when.Millisecond = Ms;
    return when;
}

// ---- the bonus date ----

TEST(ProfilesDate, DayNumbersCountFromTheFirstDayOfTheYearOne) {
    // The count starts at 1, not 0.
    EXPECT_EQ(DateStampOf(When(1, 1, 1)).Date, 1);
    // 1 January 2009 is day 39814 of the 1899-12-30 epoch, which is day 693594 of this count.
    EXPECT_EQ(DateStampOf(When(2009, 1, 1)).Date, 39814 + 693594);
    // 2024 is a leap year: 29 February lies between the two dates, so the difference is 2 rather
    // than 1.
    EXPECT_EQ(DateStampOf(When(2024, 3, 1)).Date - DateStampOf(When(2024, 2, 28)).Date, 2);
    // Time counts milliseconds since midnight, so 15:00 is 54000000.
    EXPECT_EQ(DateStampOf(When(2026, 3, 10, 15, 0, 0)).Time, 15 * 3600 * 1000);
}

// Each case is written to text and read back. The text carries whole seconds, so a stamp with
// milliseconds does not survive the round trip unchanged, while its date does.
TEST(ProfilesDate, WrittenDayFirstWithTheTimeLeftOutAtMidnight) {
    const struct {
        DateTime When;
        const char* Text;
    } cases[] = {
        {When(2026, 3, 10, 15, 0, 0), "10.03.2026 15:00:00"},
        {When(2009, 1, 1), "01.01.2009"},
        {When(2024, 2, 29, 23, 59, 59, 999), "29.02.2024 23:59:59"},
        {When(2026, 7, 4, 0, 0, 1), "04.07.2026 00:00:01"},
        {When(987, 12, 31, 9, 5, 7), "31.12.0987 09:05:07"},
    };
    // A midnight stamp gets no time part at all, and the year is padded to four digits, so 987
    // becomes "0987".
    for (const auto& c : cases) {
        EXPECT_EQ(DateStampToText(DateStampOf(c.When)), c.Text);
        const auto read = DateStampFromText(c.Text);
        ASSERT_TRUE(read) << c.Text;
        EXPECT_EQ(read->Date, DateStampOf(c.When).Date) << c.Text;
        // Dividing and multiplying by 1000 drops the milliseconds: 23:59:59.999 is 86399999, and
        // the text gives back 86399000.
        EXPECT_EQ(read->Time, DateStampOf(c.When).Time / 1000 * 1000) << c.Text;
    }
}

// Reading is looser than writing: one-digit fields, missing seconds and extra blanks are accepted.
// A day the month lacks, another field order, an hour without minutes, year 0, trailing characters
// and empty text all give no value.
TEST(ProfilesDate, ReadInTheOneFormWithOrWithoutTheTime) {
    const struct {
        const char* Text;
        std::optional<DateTime> Expected;
    } cases[] = {
        {"01.01.2009 00:00:00", When(2009, 1, 1)},
        {"01.01.2009", When(2009, 1, 1)},
        {"1.3.2026 7:05", When(2026, 3, 1, 7, 5)},
        {"  10.03.2026   15:00:00 ", When(2026, 3, 10, 15)},
        {"29.02.2024", When(2024, 2, 29)},
        {"29.02.2026", std::nullopt},
        {"31.04.2026", std::nullopt},
        {"3/10/2026 3:00:00 PM", std::nullopt},
        {"2026-03-10 15:00:00", std::nullopt},
        {"10.03.2026 24:00:00", std::nullopt},
        {"10.03.2026 15:60", std::nullopt},
        {"10.03.2026 15", std::nullopt},
        {"10.03.2026x", std::nullopt},
        {"10.03.2026 15:00:00 x", std::nullopt},
        {"00.03.2026", std::nullopt},
        {"10.13.2026", std::nullopt},
        {"10.03.0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = DateStampFromText(c.Text);
        // This must be an ASSERT: the next step dereferences the result, which is only allowed
        // once both sides are known to agree on having a value.
        ASSERT_EQ(read.has_value(), c.Expected.has_value()) << c.Text;
        if (c.Expected) {
            EXPECT_EQ(*read, DateStampOf(*c.Expected)) << c.Text;
        }
    }
}

// Only the day numbers decide, not the hours between the stamps. Taken at 15:00 on the 10th,
// 23:59:59 that day is not later, but midnight of the 11th is, nine hours on. A clock set back to
// the 9th gives no bonus either.
TEST(ProfilesDate, ABonusIsDueOnlyOnALaterCalendarDay) {
    const TDateStamp taken = DateStampOf(When(2026, 3, 10, 15));
    EXPECT_FALSE(IsEarlierDay(taken, DateStampOf(When(2026, 3, 10, 23, 59, 59))));
    EXPECT_FALSE(IsEarlierDay(taken, DateStampOf(When(2026, 3, 10, 8))));
    EXPECT_TRUE(IsEarlierDay(taken, DateStampOf(When(2026, 3, 11))));
    EXPECT_TRUE(IsEarlierDay(taken, DateStampOf(When(2027, 1, 1))));
    EXPECT_FALSE(IsEarlierDay(taken, DateStampOf(When(2026, 3, 9, 23))));
}

// ---- the record and the file ----

// The value of Key in the state named Name of a players file; none when either is missing.
std::optional<std::string> StoredValue(const std::string& Path, const std::string& Name,
                                       const std::string& Key) {
    // The file is parsed afresh on each call, so a test sees what is on disk and not what the
    // holder has in memory.
    TZelParser doc;
    doc.LoadFromFile(Path);
    const TZelXMLTag* root = doc.GetTag(0);
    if (!root) return std::nullopt;
    for (const auto& state : root->Tags()) {
        const TZelParserAttribute* name = state->FindAttribute("Name");
        // Names are compared byte for byte, blanks included. The first state with the name
        // decides: if it lacks the key, no later one is looked at.
        if (!name || name->Value() != Name) continue;
        const TZelXMLTag* key = state->FindTag(Key);
        if (!key) return std::nullopt;
        return key->Value();
    }
    return std::nullopt;
}

// Names come in file order, which lets tests check that new profiles are appended and renamed ones
// keep their place. A file without a root gives an empty list.
std::vector<std::string> StoredNames(const std::string& Path) {
    TZelParser doc;
    doc.LoadFromFile(Path);
    std::vector<std::string> names;
    if (const TZelXMLTag* root = doc.GetTag(0))
        for (const auto& state : root->Tags())
            if (const TZelParserAttribute* name = state->FindAttribute("Name"))
                names.push_back(name->Value());
    return names;
}

// Shared set-up: an engine with options, a players holder and a loaded record, working on its own
// copy of the fixture. The holder keeps all profiles, Progress.Player is the record of the current
// one, and tests compare both with the file on disk.
class ProfilesFixture : public ::testing::Test {
protected:
    ProfilesFixture() {
        engine.Game = std::make_unique<TGame>();
        engine.Options = std::make_unique<TZelPropertyHolder>();
        // Player_id in the options is the id the next new profile receives; it then moves on, here
        // from 7 to 8.
        engine.Options->AddProperty("Player_id", ptInteger, "7");
        engine.Options->SetDefault();
        // The engine saves into this folder, so it must be the one File() points at. The path
        // carries its own trailing slash.
        engine.CurrentPrefDir = folder.Dir().string() + "/";
        // The options as loading leaves them: a file with its one state "Options" (kept apart, so
        // that the per-user folder holds only what the profiles write).
        engine.Options->LoadFromFile(optionsFolder.Write(
            "options.cfg",
            "<Root CurrentState=\"0\">\r\n\t<State Name=\"Options\">\r\n\t\t<Player_id>7</Player_id>"
            "\r\n\t</State>\r\n</Root>\r\n"));
        // Saves rewrite the players file, so the tests get a copy and the fixture stays as it is.
        folder.Write("Players.dat", ReadWholeFileText(kFixtures + "Players.dat", 1 << 20));
        engine.Players = OpenPlayers();
        // LoadPlayer fills the record from the holder's current state, so the holder must be open
        // by now. The fixture's current state is Bob, at index 1.
        engine.LoadPlayer();
    }

    // A players holder as start-up makes it: the template, then the file.
    std::unique_ptr<TZelPropertyHolder> OpenPlayers() const {
        // Calling this again stands for a restart: the new holder knows nothing but the template
        // and what reached the disk. The check is an EXPECT because gtest's ASSERT macros need a
        // function returning void.
        auto players = std::make_unique<TZelPropertyHolder>();
        EXPECT_TRUE(players->SetByTemplateFromFile(kTemplate));
        players->LoadFromFile(File());
        return players;
    }
    std::string File() const { return folder.Path("Players.dat"); }
    // A reference into the engine: assigning to it replaces the live record.
    TPlayer& Player() { return engine.Game->Progress.Player; }
    std::optional<std::string> Stored(const std::string& Name, const std::string& Key) const {
        return StoredValue(File(), Name, Key);
    }

    // Declared first, so it is built before the engine and destroyed after it; messages from the
    // whole set-up are captured too.
    TCapturedLogIn<TZelUIRuntime> log;
    TempFolder folder;
    TempFolder optionsFolder;
    // Declared after the folders, so it is destroyed before they are.
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

using ProfilesRecord = ProfilesFixture;

TEST_F(ProfilesRecord, TheTemplateDefinesEveryKeyTheGameKeepsInAProfile) {
    const char* keys[] = {"CurrentEpisod",
                          "CurrentLevel",
                          "TotalCoins",
                          "CurrentCoins",
                          "VipCount",
                          "PressCount",
                          "ParaCount",
                          "Upgrades",
                          "VitrineUpgrades",
                          "MiniGames",
                          "Discount",
                          "Discount2",
                          "Player_id",
                          "Trays",
                          "Loss",
                          "Caps",
                          "MG",
                          "DataTitleSelect",
                          "WinGame",
                          "ShowUltimateHint",
                          "WHint_OnTitle",
                          "ShowFullCashHint",
                          "Levels",
                          "ShowInHighScores",
                          "Submit",
                          "PersCount",
                          "CurrentScore",
                          "Skills",
                          "LastKustum_M",
                          "LastKustum_W",
                          "VipMoneyCount"};
    TZelPropertyHolder& players = *engine.Players;
    for (const char* key : keys) EXPECT_GE(players.IndexOfProperty(key), 0) << key;
    // With the loop above this makes the two sets equal: a key added to the template must be added
    // to the list here as well.
    EXPECT_EQ(players.Properties.size(), std::size(keys));

    // A new profile: the first level of the first boutique, one tray, and lists long enough for
    // every entry the game reads (9 cups, 4 mini-games on each of 7 posters, 7 levels in each of
    // 6 boutiques, 11 trophies).
    players.SetDefault();
    EXPECT_EQ(players.GetInteger("CurrentEpisod", -1), 1);
    EXPECT_EQ(players.GetInteger("CurrentLevel", -1), 0);
    EXPECT_EQ(players.GetInteger("Trays", -1), 1);
    EXPECT_EQ(players.GetIntegerArray("MiniGames"), (TIntegers{0, 0, 0}));
    EXPECT_EQ(players.GetIntegerArray("Caps").size(), 9u);
    EXPECT_EQ(players.GetIntegerArray("MG").size(), 28u);
    EXPECT_EQ(players.GetIntegerArray("Levels").size(), 42u);
    EXPECT_EQ(players.GetIntegerArray("Skills").size(), 11u);
    // -1 is the real default here, but a missing key reads as -1 too, so it is the key loop above
    // that proves this one is defined.
    EXPECT_EQ(players.GetInteger("LastKustum_M", -1), -1);
    EXPECT_EQ(players.GetString("CurrentScore", -1), "0");
    EXPECT_TRUE(players.GetIntegerArray("Upgrades").empty());
    // A lookup of an undefined integer key logs a warning, so an empty log confirms that the
    // integer reads above found their keys.
    EXPECT_TRUE(log.Warnings().empty());
}

// LoadPlayer does more than copy: it brings some stored values into the form the game expects, and
// these come out different from the file.
TEST_F(ProfilesRecord, LoadingLengthensTheChoiceGamesAndGivesOneTray) {
    // Bob is current: one "MiniGames" entry and five trays stored, no bonus date.
    EXPECT_EQ(Player().Name, "Bob");
    EXPECT_EQ(Player().CurrentEpisod, 2);
    EXPECT_EQ(Player().CurrentLevel, 2);
    EXPECT_EQ(Player().TotalCoins, 8400);
    EXPECT_EQ(Player().CurrentCoins, 650);
    EXPECT_EQ(Player().Loss, 40);
    EXPECT_EQ(Player().Player_id, 4);
    EXPECT_EQ(Player().Upgrades, (TIntegers{101, 102}));
    // Stored as "2": the list is filled up with zeros to three entries, so the game can index all
    // three.
    EXPECT_EQ(Player().MiniGames, (TIntegers{2, 0, 0}));
    // The file says 5, but the record starts with one tray whatever was stored.
    EXPECT_EQ(Player().Trays, 1);
    // Without a stored date the record gets 1 January 2009, a day long past, so a bonus counts as
    // due.
    EXPECT_EQ(Player().DataTitleSelect, DateStampOf(When(2009, 1, 1)));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());

    // Selecting comes first, as LoadPlayer reads whichever state is current at the time of the
    // call.
    engine.Players->SelectStateByName(kZoe);
    engine.LoadPlayer();
    EXPECT_EQ(Player().Name, kZoe);
    EXPECT_EQ(Player().CurrentEpisod, 1);
    // Round brackets matter: TIntegers(9, 0) is nine zeros, while braces would make a list of the
    // two numbers 9 and 0.
    EXPECT_EQ(Player().Caps, TIntegers(9, 0));
    EXPECT_EQ(Player().DataTitleSelect, DateStampOf(When(2025, 12, 25)));
}

TEST_F(ProfilesRecord, ABonusTakenAtThreeIsNotDueTheSameDayButTheNext) {
    Player().DataTitleSelect = DateStampOf(When(2026, 3, 10, 15));
    engine.SavePlayer();
    EXPECT_EQ(Stored("Bob", "DataTitleSelect"), "10.03.2026 15:00:00");

    // Reopening the holder and blanking the record leaves the file as the only place the date can
    // come back from.
    engine.Players = OpenPlayers();
    Player() = TPlayer{};
    engine.LoadPlayer();
    EXPECT_FALSE(IsEarlierDay(Player().DataTitleSelect, DateStampOf(When(2026, 3, 10, 21, 30))));
    // Fewer than ten hours have passed since 15:00, but the calendar day has changed, and that is
    // what counts.
    EXPECT_TRUE(IsEarlierDay(Player().DataTitleSelect, DateStampOf(When(2026, 3, 11, 0, 0, 5))));

    // At exactly midnight the time is left out, and it reads back the same.
    Player().DataTitleSelect = DateStampOf(When(2026, 3, 11));
    engine.SavePlayer();
    EXPECT_EQ(Stored("Bob", "DataTitleSelect"), "11.03.2026");
    engine.Players = OpenPlayers();
    engine.LoadPlayer();
    EXPECT_EQ(Player().DataTitleSelect, DateStampOf(When(2026, 3, 11)));
}

// SavePlayer puts the record's fields into the current state and then writes all states. Keys the
// record does not carry, such as "Skills", must go out with the holder's value.
TEST_F(ProfilesRecord, SavingWritesTheRecordAndKeepsWhatOnlyTheHolderHolds) {
    // The arguments are name, value, index: entry 3 becomes 1, hence the fourth number of the
    // stored list below.
    engine.Players->SetInteger("Skills", 1, 3);  // a trophy, set in the holder directly
    Player().TotalCoins = 9100;
    Player().CurrentLevel = 3;
    Player().MiniGames = {2, 1, 0};
    Player().Caps = {1, 0, 0, 0, 0, 0, 0, 0, 2};
    engine.SavePlayer();

    EXPECT_EQ(Stored("Bob", "TotalCoins"), "9100");
    EXPECT_EQ(Stored("Bob", "CurrentLevel"), "3");
    EXPECT_EQ(Stored("Bob", "MiniGames"), "2 1 0");
    EXPECT_EQ(Stored("Bob", "Caps"), "1 0 0 0 0 0 0 0 2");
    // Loading turned the stored 5 into 1, and the save writes that 1 back.
    EXPECT_EQ(Stored("Bob", "Trays"), "1");
    EXPECT_EQ(Stored("Bob", "Skills"), "0 0 0 1 0 0 0 0 0 0 0");
    // The other profiles are written as they were.
    EXPECT_EQ(Stored("Anna", "TotalCoins"), "52000");
    EXPECT_EQ(Stored(kZoe, "DataTitleSelect"), "25.12.2025");
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Anna", "Bob", kZoe}));
    // The save goes through a temporary file that is renamed over the old one; none may stay
    // behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Players.dat"});
}

// ClearGamePlayer resets the current state in the holder only. The record follows with LoadPlayer,
// and the disk would follow with a save.
TEST_F(ProfilesRecord, ANewGameResetsTheProfileButKeepsTheFinishedStoryAndTheId) {
    engine.Players->SelectStateByName("Anna");
    const std::string before = ReadWholeFileText(File(), 1 << 20);
    engine.ClearGamePlayer();
    engine.LoadPlayer();
    EXPECT_EQ(Player().Name, "Anna");
    EXPECT_EQ(Player().CurrentEpisod, 1);
    EXPECT_EQ(Player().TotalCoins, 0);
    EXPECT_EQ(Player().Caps, TIntegers(9, 0));
    // The id survives the reset, so the profile does not use up a new one from the options.
    EXPECT_EQ(Player().Player_id, 3);
    EXPECT_EQ(engine.Players->GetInteger("WinGame", -1), 1);
    EXPECT_EQ(engine.Players->GetInteger("ShowUltimateHint", -1), 1);
    EXPECT_EQ(ReadWholeFileText(File(), 1 << 20), before);  // nothing written
}

TEST_F(ProfilesRecord, AMissingKeyReadsMinusOneAndAnUnreadableDateKeepsTheStamp) {
    // A template without "Loss" and a profile whose bonus date was written in another form.
    const std::string stored = ReadWholeFileText(File(), 1 << 20);
    TempFolder other;
    const std::string templateText = ReadWholeFileText(kTemplate, 1 << 20);
    std::string reduced = templateText;
    const std::string lossLine = "<Property Type=\"INTEGER\" Name=\"Loss\" Default=\"0\" />";
    // Guards the erase below: if the template's line were worded differently, find would give npos
    // and erase would throw. Keep the text in step with the template.
    ASSERT_NE(reduced.find(lossLine), std::string::npos);
    reduced.erase(reduced.find(lossLine), lossLine.size());
    std::string file = stored;
    const std::string annaDate = "10.03.2026 15:00:00";
    file.replace(file.find(annaDate), annaDate.size(), "3/10/2026 3:00:00 PM");
    engine.Players = std::make_unique<TZelPropertyHolder>();
    engine.Players->SetByTemplateFromFile(other.Write("PlayersTemplate.xml", reduced));
    engine.Players->LoadFromFile(other.Write("Players.dat", file));
    // Taken before Anna is loaded, while the record still holds Bob's values.
    const TDateStamp bobsDate = Player().DataTitleSelect;

    engine.Players->SelectStateByName("Anna");
    engine.LoadPlayer();
    EXPECT_EQ(Player().Loss, -1);
    EXPECT_EQ(Player().TotalCoins, 52000);
    EXPECT_EQ(Player().Caps, (TIntegers{4, 3, 2, 1, 0, 0, 0, 0, 1}));
    // A date that cannot be read leaves the field untouched, so the record keeps the stamp of the
    // profile loaded before, here Bob's.
    EXPECT_EQ(Player().DataTitleSelect, bobsDate);
    // The whole list is compared, so the missing key must be reported exactly once and nothing
    // else may warn.
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"TZelPropertyHolder.GetInteger (Loss, -1) Propery not found"});
    // The date failure is logged as one error and does not stop the load: coins and cups above are
    // Anna's.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TZelGameEngine.LoadPlayer"});
}

// ---- the profile windows ----

class ProfilesWindows : public ProfilesFixture {
protected:
    // The engine acts as the game form behind the windows. "WTitle" is shown last, so each test
    // starts with it on top.
    ProfilesWindows() {
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        ui().LoadFromFile(kFixtures + "Profiles.li");
        ui().SetGameForm(&engine);
        ui().ShowModal("WTitle");
    }
    // Runs before the base fixture's members go, so the windows are taken down while the engine,
    // the log and the folders still exist.
    ~ProfilesWindows() override { ui().Clear(); }

    TZelInterfaceEngine& ui() { return *engine.InterfaceEngine; }
    // Calls a handler directly, without a mouse event. The ASSERT names a handler the engine does
    // not know, but it leaves only Run, and the calling test goes on.
    void Run(const std::string& Handler) {
        ASSERT_NE(engine.MethodAddress(Handler), nullptr) << Handler;
        ExecFormMethod(&engine, Handler);
    }
    // The player list as the title's button opens it.
    void OpenList() {
        // The window is put on top first; the handler then fills its list.
        ui().ShowModal("WChangePlayer");
        Run("WTitle_BChangePlayer_MouseUp");
    }
    void Type(const std::string& Edit, const std::u16string& Text) {
        // Edits take UTF-16 while names are stored in UTF-8, so tests spell the same name in both
        // ways. Casting to a reference throws if the widget is not an edit.
        dynamic_cast<TZelEdit&>(*ui().GetObjectByName(Edit)).SetCaption(Text);
    }
    TZelGrid& Grid() { return dynamic_cast<TZelGrid&>(*ui().GetObjectByName("WChangePlayer_GPlayers")); }
    std::vector<std::string> GridNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Grid().CellList.size(); ++i)
            names.push_back(Grid().CellText(std::int64_t(i)));
        return names;
    }
    std::string Caption(const std::string& Widget) { return ui().GetObjectValue(Widget, "Caption").ToText(); }
    // Empty when no window is modal, so a comparison fails cleanly instead of following a null
    // pointer.
    std::string Top() { return ui().TopModal() ? ui().TopModal()->Name() : std::string(); }
    std::string Current() { return engine.Players->FindStateByIndex(engine.Players->CurrentState); }
};

TEST_F(ProfilesWindows, TheListShowsEveryProfileWithItsProgressAndSelectsTheCurrentOne) {
    OpenList();
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Anna", "Bob", kZoe}));
    const auto& rows = engine.Game->Shell.PlayerRows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Progress, "7-7");  // episode 8, level 0: the story finished
    EXPECT_EQ(rows[0].Score, "910");
    EXPECT_EQ(rows[0].Coins, "52000");
    // Levels are stored from 0 and shown from 1: Bob's episode 2, level 2 becomes "2-3".
    EXPECT_EQ(rows[1].Progress, "2-3");
    EXPECT_EQ(rows[2].Progress, "1-1");
    EXPECT_EQ(rows[2].Score, "0");
    // Rows follow the order of the states, so row 1 is Bob, the current profile.
    EXPECT_EQ(Grid().Position, 1);
    EXPECT_EQ(Caption("WChangePlayer_LLevelCount"), "2-3");
    EXPECT_EQ(Caption("WChangePlayer_LMoneyCount"), "8400");

    // Setting the position only moves the selection; the mouse handler then refreshes the captions
    // beside the list.
    Grid().SetPosition(0);
    Run("WChangePlayer_GPlayers_MouseDown");
    EXPECT_EQ(Caption("WChangePlayer_LLevelCount"), "7-7");
    EXPECT_EQ(Caption("WChangePlayer_LMoneyCount"), "52000");
}

// Choosing a row changes three things together: the holder's current state, the record and the
// title window.
TEST_F(ProfilesWindows, DoneMakesTheChosenProfileCurrent) {
    OpenList();
    Grid().SetPosition(2);
    Run("WChangePlayer_BDone_MouseUp");
    EXPECT_EQ(Current(), kZoe);
    EXPECT_EQ(Player().Name, kZoe);
    EXPECT_EQ(Player().CurrentEpisod, 1);
    EXPECT_EQ(Caption("WTitle_LPlayerName"), kZoe);
    // The button depends on progress: off with the lock shown at episode 1, as here, and on for
    // Anna at episode 8 below.
    EXPECT_EQ(ui().GetObjectValue("WTitle_BUltimate", "Enabled").ToText(), "False");
    EXPECT_EQ(ui().GetObjectValue("WTitle_LZamok", "Visible").ToText(), "True");

    Grid().SetPosition(0);
    // A double click on a row has the same effect as the Done button.
    Run("WChangePlayer_GPlayers_DblClick");
    EXPECT_EQ(Current(), "Anna");
    EXPECT_EQ(Player().TotalCoins, 52000);
    EXPECT_EQ(ui().GetObjectValue("WTitle_BUltimate", "Enabled").ToText(), "True");
    EXPECT_EQ(ui().GetObjectValue("WTitle_LChain1", "Visible").ToText(), "False");
}

TEST_F(ProfilesWindows, ANewProfileFromTheListKeepsItsBlanksAndRefusesBlankOrTakenNames) {
    OpenList();
    ui().ShowModal("WNewPlayer");
    Run("WChangePlayer_BNew_MouseUp");

    // A name of blanks alone is refused without a message: the window stays and the file is
    // unchanged.
    Type("WNewPlayer_ENewPlayer", u"   ");
    Run("WNewPlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WNewPlayer");
    EXPECT_EQ(StoredNames(File()).size(), 3u);

    // Equal to the stored name down to its outer blanks, so it counts as taken and "WNameExist"
    // opens over the name window.
    Type("WNewPlayer_ENewPlayer", u" Zo\u00EB \u00C5sa ");
    Run("WNewPlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WNameExist");
    Run("WNameExist_BOk_MouseUp");
    EXPECT_EQ(Top(), "WNewPlayer");
    Run("WNameExist_BOk_MouseUp");  // only closes "WNameExist"
    EXPECT_EQ(Top(), "WNewPlayer");

    // The outer blanks belong to the name and must survive. The ampersand, quotes and angle
    // brackets are XML markup and have to come back unchanged from the file.
    const std::string cleo = "  Cl\xC3\xA9o & \"Bo\" <3>  ";
    Type("WNewPlayer_ENewPlayer", u"  Cl\u00E9o & \"Bo\" <3>  ");
    Run("WNewPlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WChangePlayer");
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Anna", "Bob", kZoe, cleo}));
    EXPECT_EQ(Current(), cleo);
    EXPECT_EQ(Player().Name, cleo);
    EXPECT_EQ(Player().CurrentEpisod, 1);
    EXPECT_EQ(Player().TotalCoins, 0);
    // The new profile gets the id the options held, 7, and the options move on to 8 for the next
    // one.
    EXPECT_EQ(Stored(cleo, "Player_id"), "7");
    EXPECT_EQ(engine.Options->GetInteger("Player_id", -1), 8);
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Anna", "Bob", kZoe, cleo}));
    EXPECT_EQ(Grid().Position, 3);
    // The profile that was current is stored as it was.
    EXPECT_EQ(Stored("Bob", "TotalCoins"), "8400");
    // Still the short list: had creating the new profile first saved Bob's record, this would read
    // "2 0 0".
    EXPECT_EQ(Stored("Bob", "MiniGames"), "2");
}

TEST_F(ProfilesWindows, ANewProfileFromTheListIsTheOneTheTitleShowsWhenTheListIsCancelled) {
    // The title as it opens for Bob, at the second boutique.
    engine.UpdateTitleButtons();
    // These two checks fix the starting point, so that the later ones prove a change made by the
    // new profile.
    ASSERT_EQ(Caption("WTitle_LPlayerName"), "Bob");
    ASSERT_EQ(ui().GetObjectValue("WTitle_BUltimate", "Enabled").ToText(), "True");
    OpenList();
    ui().ShowModal("WNewPlayer");
    Run("WChangePlayer_BNew_MouseUp");
    Type("WNewPlayer_ENewPlayer", u"Dana");
    Run("WNewPlayer_BOk_MouseUp");
    // Cancel gives up the choice in the list, not the profile already created, so the title has to
    // be brought up to date here as well.
    Run("WChangePlayer_BCancel_MouseUp");
    // The new profile is current and in the record: the title names it and sets its buttons
    // from its progress, not from Bob's.
    EXPECT_EQ(Current(), "Dana");
    EXPECT_EQ(Caption("WTitle_LPlayerName"), "Dana");
    EXPECT_EQ(ui().GetObjectValue("WTitle_BUltimate", "Enabled").ToText(), "False");
    EXPECT_EQ(ui().GetObjectValue("WTitle_LZamok", "Visible").ToText(), "True");
}

TEST_F(ProfilesWindows, TheFirstNameWindowIgnoresATakenNameAndStartsTheFirstProfile) {
    // No "Players.dat" yet: no profile at all.
    TempFolder empty;
    // Both the save folder and the holder move to the empty folder; otherwise the new profile
    // would be written beside the fixture's three.
    engine.CurrentPrefDir = empty.Dir().string() + "/";
    engine.Players = std::make_unique<TZelPropertyHolder>();
    engine.Players->SetByTemplateFromFile(kTemplate);
    engine.Players->LoadFromFile(empty.Path("Players.dat"));
    Player() = TPlayer{};
    engine.LoadPlayer();
    // -1 stands for no current profile, and LoadPlayer has to cope with it.
    EXPECT_EQ(engine.Players->CurrentState, -1);

    ui().ShowModal("WYourName");
    // A tab counts as blank too.
    Type("WYourName_EYourName", u" \t ");
    Run("WYourName_BOk_MouseUp");
    EXPECT_EQ(Top(), "WYourName");
    Type("WYourName_EYourName", u"Dana");
    Run("WYourName_BOk_MouseUp");
    EXPECT_EQ(Top(), "WTitle");
    EXPECT_EQ(Current(), "Dana");
    EXPECT_EQ(Caption("WTitle_LPlayerName"), "Dana");
    EXPECT_EQ(StoredValue(empty.Path("Players.dat"), "Dana", "Player_id"), "7");
    EXPECT_EQ(engine.Options->GetInteger("Player_id", -1), 8);

    ui().ShowModal("WYourName");
    Type("WYourName_EYourName", u"Dana");
    Run("WYourName_BOk_MouseUp");
    EXPECT_EQ(Top(), "WYourName");  // nothing happens, no "WNameExist"
    EXPECT_EQ(StoredNames(empty.Path("Players.dat")), std::vector<std::string>{"Dana"});
    // Only errors the engine itself reports are refused; lines from other sources are let through.
    for (const std::string& line : log.Errors()) EXPECT_FALSE(line.starts_with("TZelGameEngine.")) << line;
}

TEST_F(ProfilesWindows, RenamingToTheSameNameClosesAndToATakenNameDoesNothing) {
    OpenList();
    // The row selected here, Bob, is the one to be renamed.
    Grid().SetPosition(1);
    ui().ShowModal("WRenamePlayer");
    Run("WChangePlayer_BRename_MouseUp");

    // Unlike the new-profile window, a taken name brings up no "WNameExist": the rename window
    // stays on top and nothing is stored.
    Type("WRenamePlayer_EPlayerName", u"Anna");
    Run("WRenamePlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WRenamePlayer");
    Type("WRenamePlayer_EPlayerName", u" Zo\u00EB \u00C5sa ");
    Run("WRenamePlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WRenamePlayer");
    Type("WRenamePlayer_EPlayerName", u"  ");
    Run("WRenamePlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WRenamePlayer");
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Anna", "Bob", kZoe}));

    // The profile's own name is not treated as taken: the window closes and the file keeps the
    // same names.
    Type("WRenamePlayer_EPlayerName", u"Bob");
    Run("WRenamePlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WChangePlayer");
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Anna", "Bob", kZoe}));

    ui().ShowModal("WRenamePlayer");
    Type("WRenamePlayer_EPlayerName", u"R\u00F6bert");
    Run("WRenamePlayer_BOk_MouseUp");
    EXPECT_EQ(Top(), "WChangePlayer");
    // The literal is split on purpose: a hex escape swallows all hex digits after it, and the "be"
    // of "bert" would be read as part of \xB6.
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Anna",
                                                             "R\xC3\xB6"
                                                             "bert",
                                                             kZoe}));
    EXPECT_EQ(Current(),
              "R\xC3\xB6"
              "bert");
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Anna",
                                                     "R\xC3\xB6"
                                                     "bert",
                                                     kZoe}));
    EXPECT_EQ(Grid().Position, 1);
    EXPECT_EQ(Caption("WChangePlayer_LLevelCount"), "2-3");
    // The progress stays with the renamed state; a rename is not a new profile.
    EXPECT_EQ(Stored("R\xC3\xB6"
                     "bert",
                     "TotalCoins"),
              "8400");
}

TEST_F(ProfilesWindows, DeletingTheFirstProfileWhileCurrentLeavesNoneAndAsksForAName) {
    OpenList();
    Grid().SetPosition(0);
    // Done makes Anna current, so the deletion below hits the current profile at index 0.
    Run("WChangePlayer_BDone_MouseUp");
    ASSERT_EQ(Current(), "Anna");
    Run("WChangePlayer_BDelete_MouseUp");
    EXPECT_EQ(Top(), "WDelete");
    // Text left in the name window must not be offered as the next name; it is empty when the
    // window opens below.
    Type("WYourName_EYourName", u"left over");
    Run("WDelete_BOk_MouseUp");

    // Deleting the current profile steps the index back by one, and from 0 that gives -1, not the
    // next profile, Bob.
    EXPECT_EQ(engine.Players->CurrentState, -1);
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Bob", kZoe}));
    EXPECT_EQ(Top(), "WYourName");
    EXPECT_EQ(Caption("WYourName_EYourName"), "");
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Bob", kZoe}));
    // A save now has no profile to write the deleted one's progress into.
    engine.SavePlayer();
    EXPECT_EQ(Stored("Bob", "TotalCoins"), "8400");

    Type("WYourName_EYourName", u"Eve");
    Run("WYourName_BOk_MouseUp");
    EXPECT_EQ(Current(), "Eve");
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Bob", kZoe, "Eve"}));
    EXPECT_EQ(Stored("Bob", "TotalCoins"), "8400");
    EXPECT_EQ(Stored("Bob", "CurrentEpisod"), "2");
    // Eve starts from the defaults; none of Anna's 52000 coins may pass through the record.
    EXPECT_EQ(Stored("Eve", "TotalCoins"), "0");
    EXPECT_EQ(Player().TotalCoins, 0);
}

TEST_F(ProfilesWindows, DeletingAnotherProfileKeepsTheCurrentOneAndItsProgress) {
    OpenList();
    // Anna stands before Bob, so Bob's index drops from 1 to 0; the current profile must follow by
    // name, not stay at the old number.
    Grid().SetPosition(0);
    Run("WChangePlayer_BDelete_MouseUp");
    Run("WDelete_BOk_MouseUp");
    EXPECT_EQ(Current(), "Bob");
    EXPECT_EQ(Player().Name, "Bob");
    EXPECT_EQ(Player().TotalCoins, 8400);
    EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Bob", kZoe}));
    EXPECT_EQ(Grid().Position, 0);
    EXPECT_EQ(Top(), "WChangePlayer");

    // Deleting the current one that is not first makes the one before it current.
    Grid().SetPosition(1);
    Run("WChangePlayer_BDone_MouseUp");
    Run("WChangePlayer_BDelete_MouseUp");
    Run("WDelete_BOk_MouseUp");
    // The deleted profile was at index 1, so one step back is index 0, Bob, and his record is
    // loaded.
    EXPECT_EQ(Current(), "Bob");
    EXPECT_EQ(Player().CurrentEpisod, 2);
    EXPECT_EQ(StoredNames(File()), std::vector<std::string>{"Bob"});
}

// ---- saves killed part-way ----

using ProfilesSaveKilled = ProfilesFixture;

// Runs SavePlayer over and over in a child, the current profile's coins counting up from Base;
// the child writes a byte after each completed save. With KillAtSave the child kills itself
// between writing the temporary file and renaming it, at that save; otherwise the parent kills
// it after Saves completed saves, somewhere in a later one. Returns the saves acknowledged.
int SaveUntilKilled(TZelGameEngine& Engine, std::int32_t Base, int Saves, bool KillAtSave) {
    int pipeFds[2];
    // The -1 can never equal the number of saves expected, so the caller's ASSERT reports a failed
    // pipe.
    if (::pipe(pipeFds) != 0) return -1;
    // The child works on its own copy of the engine; parent and child share only the file on disk
    // and the pipe.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        int started = 0;
        if (KillAtSave)
            SetPlayersBeforeRename([&] {
                // The counter goes up before each save, so with Saves 2 the first two pass and the
                // third dies here. The hook is set in the child alone, and the parent's own saves
                // run without it.
                if (started == Saves + 1) ::raise(SIGKILL);
            });
        for (;;) {
            ++started;
            Engine.Game->Progress.Player.TotalCoins = Base + started;
            Engine.SavePlayer();
            const char done = 1;
            // Sent after SavePlayer has returned, so a byte received means that save is finished.
            // _exit leaves the child without running the test program's exit handlers.
            if (::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
        }
    }
    ::close(pipeFds[1]);
    // The parent has closed its copy of the write end, so once the child is gone read returns 0
    // and the loop ends instead of blocking.
    int acknowledged = 0;
    char done = 0;
    while (acknowledged < Saves && ::read(pipeFds[0], &done, 1) == 1) ++acknowledged;
    if (KillAtSave) {
        // The child ends in its next save; a save acknowledged after it would be one not stopped.
        if (::read(pipeFds[0], &done, 1) == 1) {
            ADD_FAILURE() << "a save went on past its rename seam";
            ::kill(child, SIGKILL);
        }
    } else {
        ::kill(child, SIGKILL);
    }
    // Waiting also guarantees that the child is dead before the caller looks at the file.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Either way the child must have died by SIGKILL; an exit of its own, such as the _exit(2)
    // above, fails here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return acknowledged;
}

TEST_F(ProfilesSaveKilled, AlwaysLeavesACompleteOldOrNewFile) {
    // Even runs die at the rename with 1 or 3 saves done, odd runs at an arbitrary point after 2
    // or 4.
    for (int run = 0; run < 24; ++run) {
        const bool atRename = run % 2 == 0;
        const int saves = 1 + run % 4;
        // Bases lie 1000 apart, so the coins found show which run and which save wrote the file.
        const std::int32_t base = 100000 + run * 1000;
        const int acknowledged = SaveUntilKilled(engine, base, saves, atRename);
        ASSERT_EQ(acknowledged, saves) << run;

        auto players = OpenPlayers();
        EXPECT_EQ(StoredNames(File()), (std::vector<std::string>{"Anna", "Bob", kZoe})) << run;
        EXPECT_EQ(players->CurrentState, 1) << run;
        const std::int32_t coins = players->GetInteger("TotalCoins", -1);
        if (atRename) {
            // In run 2 the base is 102000 with 3 saves: the file must hold 102003, while 102004
            // got no further than the temporary file.
            EXPECT_EQ(coins, base + saves) << run;  // the killed save left the old file
        } else {
            // The child may finish more saves before the signal arrives, so a range is allowed. In
            // run 5 it goes from 105002 to 105999; reaching the next base would be an error.
            EXPECT_TRUE(coins >= base + saves && coins < base + 1000) << run << ": " << coins;
        }
        EXPECT_EQ(Stored("Anna", "TotalCoins"), "52000") << run;
        EXPECT_EQ(Stored(kZoe, "Player_id"), "5") << run;
        EXPECT_EQ(Stored("Bob", "Upgrades"), "101 102") << run;
        // The closing tag at the very end shows that the file was not cut short.
        EXPECT_TRUE(ReadWholeFileText(File(), 1 << 20).ends_with("</Root>\r\n")) << run;
    }
    // The next save clears the temporary files the killed ones left behind.
    engine.SavePlayer();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Players.dat"});
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace zel
