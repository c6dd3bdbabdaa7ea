// The level start on the tiny shop: the bonuses, variants, stations, workers, windows and clock it
// sets, and the three OK buttons of the windows before the day.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/GameCallsToCome.h"
#include "game/play/GameLevelStart.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TShopFixture;

// Builds a small shop in memory, runs StartLevel on it and compares the game's state, the calls
// the host recorded and the logged errors. A table pairs setups with checks and gives each row a
// fresh shop, so setups have to be finished before the start reads them. The window tests start
// the level, move the host's clock on by 9 s and then call the OK handlers, which close windows,
// shift time stamps and begin the day. The bad data tests take away or spoil one input and expect
// the start to finish all the same.
constexpr TTick kStartTick = 50000;

// The tiny shop with a street: its door (zone 92, street node 2) and two street ends, the
// heroine's and the cleaners' types, a vitrine of two items and the ultimate goals.
class TLevelStartShop : public TShopFixture {
public:
    // The values here are the common ground for the table's rows: a setup changes what its row is
    // about, and the window row, whose setup is empty, checks this state as it stands.
    TLevelStartShop() {
        TGameEpisode& scene = Game.Scene;
        TZones left = testing::MakeZone(90, ztOutSide, 0, 0, {0, 545});
        TZones right = testing::MakeZone(91, ztOutSide, 0, 2, {760, 545});
        TZones door = testing::MakeZone(92, ztOutSideIn, 0, 1, {370, 545});
        scene.Zones.push_back(left);
        scene.Zones.push_back(right);
        scene.Zones.push_back(door);
        // Each weight set repeats its own number, so a look at WishWeights tells which of the
        // three the price level has chosen.
        scene.Prop1 = {1, 1, 1};
        scene.Prop2 = {2, 2, 2};
        scene.Prop3 = {3, 3, 3};
        scene.UltimateGoals = {300, 700, 1200};
        // The start finds these types by ID: the first is the heroine's, the other three belong to
        // the hire levels 201, 202 and 203 in that order. The bad data tests erase one of them to
        // see what is skipped.
        for (const char* id : {"Marwen", "Charlady", "CharladyO", "CharladyOO"})
            Game.Catalogue.PersonTypes.push_back(testing::MakeCustomerType(id, 100, 100, 3));
        TPlayer& player = Game.Progress.Player;
        player.CurrentEpisod = 2;
        // Levels count from 0, so 2 is the third day; the tutorial row uses level 0 of episode 1
        // for the first one.
        player.CurrentLevel = 2;
        // The list holds zone IDs, those of the street as well as those of stations. Rows push
        // 151, 201 or 203 here to make that zone count as bought.
        player.Upgrades = {1, 2, 3, 4, 90, 91, 92};
        player.MiniGames = {0, 0, 0};
        // An index into the catalogue's person types; -1 means that the level brings no new
        // customer, so the OK of the window before the level has none to present.
        Game.Run.Level.NewPersIndex = -1;
        Game.Run.Level.Music = "Level.wav";
        // Both clocks stand at the same tick, so the expected stamps can be written as exact
        // offsets from kStartTick.
        Host.System = kStartTick;
        Host.Frame = kStartTick;
        // The modal windows are listed from the bottom up. The start has to take the map away,
        // since the rows expect WGame at the bottom afterwards.
        Host.Modal = {"WMap"};
        // Naming a widget in the map is enough to create it with no properties yet; the start then
        // fills in what the checks read.
        for (const char* widget :
             {"WBeforeLevel_RB1", "WBeforeLevel_RB2", "WBeforeLevel_RB3", "WBeforeLevel_RB4",
              "WBeforeLevel_RB5", "WBeforeLevel_RB6", "WBeforeLevel_RB7", "WBeforeLevel_RB8",
              "WBeforeLevel_RB9", "WBeforeLevel_LDay", "WGame_TFStandart_LMon", "WGame_TFStandart_LWed",
              "WAboutCustomer_LCustomerPic", "WAboutCustomer_LCustomerDescription", "WNewFeature_LFeaturePic",
              "WNewFeature_LFeatureDescription"})
            Host.WidgetProperties[widget];
        Host.WidgetProperties["WResource_LWednesday"]["Caption"] = "Wednesday";
        // Properties are text, numbers too. This height is the limit for a new station's picture:
        // 150 is zoomed down to it, while the fixture's 90 is shown unchanged.
        Host.WidgetProperties["WNewFeature_LFeaturePic"]["Height"] = "100";
    }

    // A vitrine item of that ID and Up values, bought or not.
    void AddVitrineItem(std::int32_t ID, TIntegers Up, bool Bought) {
        // The item goes into the scene whether bought or not, and its ID goes to the player only
        // when bought, so a row can show that an item merely on offer adds nothing. Up holds the
        // entry gap's per cent, the hearts and the price's per cent, in this order.
        TVitrineUpgrade item;
        item.ID = ID;
        item.Up = std::move(Up);
        Game.Scene.Vitrine.Upgrades.push_back(item);
        if (Bought) Game.Progress.Player.VitrineUpgrades.push_back(ID);
    }

    // The index is used unchecked, so ask just for an ID the scene has. The reference points into
    // the vector and goes stale as soon as a zone is added or erased.
    TZones& Zone(std::int32_t ID) { return Game.Scene.Zones[static_cast<std::size_t>(Game.GetZoneByID(ID))]; }
    // Compares whole recorded lines and ignores their order and number, so a line recorded twice
    // passes as well.
    bool Called(const std::string& Line) const {
        return std::find(Host.Calls.begin(), Host.Calls.end(), Line) != Host.Calls.end();
    }
    // Reading through the brackets adds what is missing, so a property that was not set comes back
    // as an empty string and fails the comparison instead of throwing. This is also why the method
    // is not const.
    std::string Widget(const std::string& Name, const std::string& Property) {
        return Host.WidgetProperties[Name][Property];
    }
    void Start() { StartLevel(Play()); }
};

// Setup and Check get the same shop, one before StartLevel and one after it; the name goes into
// the trace, so a failure tells its row.
struct TCase {
    std::string Name;
    std::function<void(TLevelStartShop&)> Setup;
    std::function<void(TLevelStartShop&)> Check;
};

// Each row sets up the shop, starts the level and checks what the behaviour says the start sets.
const std::vector<TCase>& Cases() {
    // Built on the first call and kept, so the returned reference stays valid. The functions
    // capture nothing and work on the shop they are given, which keeps the rows independent of
    // each other.
    static const std::vector<TCase> kCases{
        {"level 3 plays the variants 0 1 2",
         [](TLevelStartShop& S) { S.Game.Progress.Player.CurrentLevel = 3; },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Progress.Player.MiniGames, (TIntegers{0, 1, 2}));
             // The nine buttons form three groups of three, one for each mini game. Variants 1 and
             // 2 check a group's first and second button, and variant 0 its third: 0 1 2 gives 3,
             // 3 + 1 = 4 and 6 + 2 = 8.
             EXPECT_EQ(S.Widget("WBeforeLevel_RB3", "Checked"), "True");
             EXPECT_EQ(S.Widget("WBeforeLevel_RB4", "Checked"), "True");
             EXPECT_EQ(S.Widget("WBeforeLevel_RB8", "Checked"), "True");
         }},
        {"level 6 plays the variants 1 2 0",
         [](TLevelStartShop& S) { S.Game.Progress.Player.CurrentLevel = 6; },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Progress.Player.MiniGames, (TIntegers{1, 2, 0}));
         }},
        {"gap bonuses 30 and 50 shrink 21000 ms to 4200",
         [](TLevelStartShop& S) {
             // The bought bonuses add up to 30 + 50 = 80 per cent, which leaves 21000 * 20 / 100 =
             // 4200. The third item is not bought; with its 90 the sum would be 170. The result
             // replaces the gap in the same field.
             S.Game.Run.Level.EnterGap = 21000;
             S.AddVitrineItem(1, {30, 0, 0}, true);
             S.AddVitrineItem(2, {50, 0, 0}, true);
             S.AddVitrineItem(3, {90, 0, 0}, false);
         },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Progress.Player.VitrineBonuses[0], 80);
             EXPECT_EQ(S.Game.Run.Level.EnterGap, 4200);
         }},
        {"a gap bonus of 100 per cent leaves 1000 ms",
         [](TLevelStartShop& S) {
             // The plain sum would give 21000 * 0 / 100 = 0, a gap of no time at all; the start
             // leaves 1000 instead.
             S.Game.Run.Level.EnterGap = 21000;
             S.AddVitrineItem(1, {100, 0, 0}, true);
         },
         [](TLevelStartShop& S) { EXPECT_EQ(S.Game.Run.Level.EnterGap, 1000); }},
        {"heart bonuses adding up to 3 give 2",
         [](TLevelStartShop& S) {
             // The hearts add up like the gap bonuses, but 1 + 2 = 3 is held to 2.
             S.AddVitrineItem(1, {0, 1, 0}, true);
             S.AddVitrineItem(2, {0, 2, 0}, true);
         },
         [](TLevelStartShop& S) { EXPECT_EQ(S.Game.Progress.Player.VitrineBonuses[1], 2); }},
        {"price level 110 takes Prop2",
         [](TLevelStartShop& S) {
             // The price level starts from 100, so one bonus of 10 makes 110 and two of them make
             // 120.
             S.AddVitrineItem(1, {0, 0, 10}, true);
         },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Run.Level.WishWeights, (TIntegers{2, 2, 2}));
         }},
        {"price level 120 takes Prop3",
         [](TLevelStartShop& S) {
             S.AddVitrineItem(1, {0, 0, 10}, true);
             S.AddVitrineItem(2, {0, 0, 10}, true);
         },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Run.Level.WishWeights, (TIntegers{3, 3, 3}));
         }},
        {"price level 115 keeps Prop1",
         [](TLevelStartShop& S) {
             // 115 lies between the two levels that change the weights and still takes the first
             // set, so the choice goes by the exact levels 110 and 120 and not by ranges.
             S.AddVitrineItem(1, {0, 0, 15}, true);
         },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Progress.Player.VitrineBonuses[2], 115);
             EXPECT_EQ(S.Game.Run.Level.WishWeights, (TIntegers{1, 1, 1}));
         }},
        {"a loss of 40 per cent lengthens 180 s to 252 s",
         [](TLevelStartShop& S) { S.Game.Progress.Player.Loss = 40; },
         [](TLevelStartShop& S) {
             // 180 * (100 + 40) / 100 = 252. The level's time is kept in seconds and the timer in
             // milliseconds, so both have to follow the loss.
             EXPECT_EQ(S.Game.Run.Level.LevelTime, 252);
             EXPECT_EQ(S.Game.Timers.TimeLeft, 252000);
         }},
        {"hire levels 201 and 203 set both flags and the last type",
         [](TLevelStartShop& S) {
             // Level 202 is left out on purpose: the flags are set one by one from the bought
             // levels, while the person's type comes from the highest of them, here 203.
             S.Game.Progress.Player.Upgrades.push_back(201);
             S.Game.Progress.Player.Upgrades.push_back(203);
             for (std::int32_t id : {201, 202, 203})
                 S.Game.Scene.Zones.push_back(testing::MakeZone(id, ztNone, 0, 0, {}));
         },
         [](TLevelStartShop& S) {
             const tPerson& cleaner = S.Game.People.CharLady;
             EXPECT_EQ(cleaner.IsCharlady, 1);
             EXPECT_EQ(cleaner.IsCharladyO, 0);
             EXPECT_EQ(cleaner.IsCharladyOO, 1);
             EXPECT_EQ(S.Game.Catalogue.PersonTypes[static_cast<std::size_t>(cleaner.TypeIndex)].ID,
                       "CharladyOO");
             // The hire levels are zones so that they can be bought, but none of them stands on
             // the floor as a station, whether bought or not.
             for (std::int32_t id : {201, 202, 203}) EXPECT_EQ(S.Zone(id).Active, 0) << id;
             // She walks into the shop a second after the heroine.
             EXPECT_EQ(cleaner.Action, 2);
             EXPECT_EQ(cleaner.WalkStart, S.Game.People.Rell.WalkStart + 1000);
         }},
        {"a bought successor hides a station, except station 151",
         [](TLevelStartShop& S) {
             // The list names the zones whose purchase hides this one. The reference is used up
             // within this statement, before the push below can move the zones.
             S.Zone(2).UnVisibleIfZone = {5};
             TZones kept = testing::MakeZone(151, ztHat, 0, 0, {});
             kept.UnVisibleIfZone = {5};
             S.Game.Scene.Zones.push_back(kept);
             // Both are bought, station 151 itself and the successor 5 that the two lists name, so
             // the different outcome rests on the ID 151 alone.
             S.Game.Progress.Player.Upgrades.push_back(151);
             S.Game.Progress.Player.Upgrades.push_back(5);
         },
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Zone(2).Active, 0);
             EXPECT_EQ(S.Zone(151).Active, 1);
             EXPECT_EQ(S.Zone(3).Active, 1);
         }},
        {"a shifted station's customer stands at its bottom centre",
         [](TLevelStartShop& S) {
             // The start works the point out from the picture: x = 540 + 120 / 2 + 4 = 604 and y =
             // 200 + 90 - 5 = 285.
             S.Zone(3).PosPersShift = TPoint{4, -5};
             // The index of the graph point that the start overwrites with the place found.
             S.Zone(3).PosPersIn = 2;
         },
         [](TLevelStartShop& S) {
             // Picture at (540, 200), 120 x 90.
             EXPECT_EQ(S.Game.Scene.InGraph.Points[2], (TPoint{540 + 60 + 4, 200 + 90 - 5}));
         }},
        {"the before-level window of the second boutique's third day", [](TLevelStartShop&) {},
         [](TLevelStartShop& S) {
             EXPECT_EQ(S.Game.Shell.GameState, TGameState::Menu);
             // The game window is already open under the question, and the level stands paused
             // until the OK, which moves the stamps by the time waited.
             EXPECT_EQ(S.Host.Modal, (std::vector<std::string>{"WGame", "WBeforeLevel"}));
             EXPECT_EQ(S.Game.Timers.Paused, 1);
             EXPECT_EQ(S.Game.Progress.Player.MiniGames, (TIntegers{1, 2, 1}));
             // Variants 1 2 1 by the rule of the groups: 1, 3 + 2 = 5 and 6 + 1 = 7.
             for (const char* checked : {"WBeforeLevel_RB1", "WBeforeLevel_RB5", "WBeforeLevel_RB7"})
                 EXPECT_EQ(S.Widget(checked, "Checked"), "True") << checked;
             // Being enabled is separate from being checked: the middle button of each group is
             // enabled here, though just the second group has it checked.
             for (const char* enabled : {"WBeforeLevel_RB2", "WBeforeLevel_RB5", "WBeforeLevel_RB8"})
                 EXPECT_EQ(S.Widget(enabled, "Enabled"), "True") << enabled;
             EXPECT_EQ(S.Widget("WBeforeLevel_LDay", "Caption"), "Wednesday");
             EXPECT_EQ(S.Widget("WGame_TFStandart_LWed", "Visible"), "True");
             EXPECT_EQ(S.Widget("WGame_TFStandart_LMon", "Visible"), "False");
             EXPECT_EQ(S.Game.Tutorial.TutorialStep, kNoTutorial);
             EXPECT_EQ(S.Game.Timers.TimeLeft, 180000);
             EXPECT_EQ(S.Game.Timers.LevelStartTime, kStartTick);
             // Dated back so that one spawn interval counted from this stamp ends 1500 ms after
             // the start, at 51500.
             EXPECT_EQ(S.Game.Floor.LastSpawnTick, kStartTick - kSpawnInterval + 1500);
             // This is 48600, so 1500 ms counted from it end 100 ms after the start, at 50100.
             EXPECT_EQ(S.Game.Floor.LastEntryTick, kStartTick - 1500 + 100);
             EXPECT_EQ(S.Game.Timers.ShopClosed, 1);
             EXPECT_EQ(S.Game.Carrying.DragWish, ztAny);
             EXPECT_TRUE(S.Called("Sound BeginLevel"));
             EXPECT_TRUE(S.Called("Music change to Level.wav out 1000 in 0 delay 1000"));
             // The closed shop's clock, 12, is loaded with the others.
             EXPECT_TRUE(S.Called("Surface Clock12.png load Clock12.png"));
             // The heroine walks from the street door with the morning's action.
             const tPerson& rell = S.Game.People.Rell;
             EXPECT_EQ(rell.IsRell, 1);
             EXPECT_EQ(rell.Walking, 1);
             EXPECT_EQ(rell.Action, 2);
             EXPECT_EQ(rell.TargetZone, 92);
             // Nodes count from 0 here: the street ends have 0 and 2 and the door between them 1.
             EXPECT_EQ(rell.ToNode, 1);
             // She stands on the door's street node (400,590).
             EXPECT_EQ(rell.CurrentNode, 1);
             EXPECT_EQ(rell.X, 400);
             EXPECT_EQ(rell.Y, 590);
             EXPECT_EQ(rell.Graph, 0);
         }},
        {"the first tutorial day starts at once",
         [](TLevelStartShop& S) {
             S.Game.Progress.Player.CurrentEpisod = 1;
             S.Game.Progress.Player.CurrentLevel = 0;
         },
         [](TLevelStartShop& S) {
             // No window asks before this day, so the game is in play and unpaused as soon as the
             // start returns, with the tutorial at its first step.
             EXPECT_EQ(S.Game.Shell.GameState, TGameState::GamePlay);
             EXPECT_EQ(S.Host.Modal, (std::vector<std::string>{"WGame"}));
             EXPECT_EQ(S.Game.Tutorial.TutorialStep, 0);
             EXPECT_EQ(S.Game.Timers.Paused, 0);
         }},
        {"ultimate mode: the goals, 10 per cent garbage and its own window",
         [](TLevelStartShop& S) {
             S.Game.Progress.UltimateMode = 1;
             // A new station and a new customer are set to show that neither changes which window
             // this mode opens.
             S.Game.Run.Level.AddZones = {2};
             S.Game.Run.Level.NewPersIndex = 0;
         },
         [](TLevelStartShop& S) {
             // The first two of the ultimate goals 300, 700 and 1200 become the level's goal and
             // its higher goal.
             EXPECT_EQ(S.Game.Run.Level.Goal, 300);
             EXPECT_EQ(S.Game.Run.Level.ExGoal, 700);
             EXPECT_EQ(S.Game.Run.Level.PGarbage, 10);
             EXPECT_EQ(S.Game.Run.Level.PBurger, 10);
             EXPECT_EQ(S.Game.Tutorial.TutorialStep, kNoTutorial);
             EXPECT_EQ(S.Game.Shell.GameState, TGameState::Menu);
             EXPECT_EQ(S.Host.Modal, (std::vector<std::string>{"WGame", "WBeforeUltimate"}));
             // Unlike the window before a normal level, this one leaves the timers running.
             EXPECT_EQ(S.Game.Timers.Paused, 0);
             // The variants are the player's own.
             EXPECT_EQ(S.Game.Progress.Player.MiniGames, (TIntegers{0, 0, 0}));
         }},
        {"the heart pictures' sizes are kept for the drawing",
         [](TLevelStartShop& S) {
             // The four sizes all differ, so a picture stored in another's place is noticed. Their
             // order in the array is empty, full, half, big plus.
             S.Host.PictureFiles["HeartEmpty.png"] = TSize{20, 18};
             S.Host.PictureFiles["HeartFull.png"] = TSize{24, 22};
             S.Host.PictureFiles["HeartHalf.png"] = TSize{12, 22};
             S.Host.PictureFiles["HeartBigPlus.png"] = TSize{40, 40};
         },
         [](TLevelStartShop& S) {
             const TSize* sizes = S.Game.Day.HeartSizes;
             EXPECT_EQ(sizes[0], (TSize{20, 18}));
             EXPECT_EQ(sizes[1], (TSize{24, 22}));
             EXPECT_EQ(sizes[2], (TSize{12, 22}));
             EXPECT_EQ(sizes[3], (TSize{40, 40}));
         }},
        {"the archive's picture entries are freed, one that fails is told",
         [](TLevelStartShop& S) {
             S.Host.Archive = true;
             // The names cover what counts as a picture: both extensions in either case, also with
             // an underscore after the dot. The XML and the sound have to stay.
             S.Host.ArchiveNames = {"A.png", "B.XML", "C._JPG", "D.jpg", "E.wav", "F._png"};
             S.Host.UnfreeableEntries = {3};
         },
         [](TLevelStartShop& S) {
             // Entry 3 is a picture too but cannot be freed. The failure does not end the loop,
             // since entry 5 after it is freed.
             EXPECT_EQ(S.Host.FreedEntries, (std::set<std::int32_t>{0, 2, 5}));
             EXPECT_TRUE(S.Called("Data free 3"));
         }},
    };
    return kCases;
}

TEST(LevelStart, EveryRowOfTheTable) {
    for (const TCase& row : Cases()) {
        SCOPED_TRACE(row.Name);
        // The log is declared before the shop, here and in the tests below, so it is there while
        // the shop is built and until it is gone.
        testing::TCapturedLogIn<TZelUIRuntime> log;
        TLevelStartShop shop;
        row.Setup(shop);
        shop.Start();
        row.Check(shop);
    }
}

// The OK buttons of the windows before the day, on a started level.
class LevelStartWindows : public ::testing::Test {
protected:
    // A test makes its changes to the shop first and then calls this. The recorded calls are
    // cleared, so what a test finds later comes from the handlers and not from the start.
    void Start() {
        shop.Start();
        shop.Host.Calls.clear();
        // The handlers see an OK that comes 9 s after the start. The frame's clock stays behind,
        // so stamps that move by 9000 are taken from the system's.
        shop.Host.System = kStartTick + 9000;
    }
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TLevelStartShop shop;
};

TEST_F(LevelStartWindows, ANewTypeAndANewZoneShowOnlyTheNewCustomer) {
    // With a new customer and a new station in one level the customer's window comes first, and
    // its OK goes straight to the day without showing the station.
    shop.Game.Run.Level.NewPersIndex = 1;
    // The type's caption is the name of a resource widget, and the text shown is that widget's
    // caption, so both have to be set.
    shop.Game.Catalogue.PersonTypes[1].Caption = "WResource_LAboutTomas";
    shop.Host.WidgetProperties["WResource_LAboutTomas"]["Caption"] = "Tomas buys shoes";
    shop.Game.Run.Level.AddZones = {3};
    Start();
    WBeforeLevel_BOk_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WGame", "WAboutCustomer"}));
    EXPECT_EQ(shop.Widget("WAboutCustomer_LCustomerPic", "Picture"), "Tomas.png");
    EXPECT_EQ(shop.Widget("WAboutCustomer_LCustomerDescription", "Caption"), "Tomas buys shoes");
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Menu);
    WAboutCustomer_BOK_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WGame"}));
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::GamePlay);
    // The day counts from the last OK, 59000, and not from the start at 50000.
    EXPECT_EQ(shop.Game.Timers.LevelStartTime, kStartTick + 9000);
}

TEST_F(LevelStartWindows, TheOkMovesThePausedStampsByThePause) {
    Start();
    // Taken after the start and before the OK, since the handler changes these fields in place.
    // Moving them by the 9000 ms waited keeps their distance to the clock, so the pause uses up
    // none of the spawn interval or the walk.
    const TTick spawn = shop.Game.Floor.LastSpawnTick;
    const TTick walk = shop.Game.People.Rell.WalkStart;
    WBeforeLevel_BOk_MouseUp(shop.Play());
    EXPECT_EQ(shop.Game.Floor.LastSpawnTick, spawn + 9000);
    EXPECT_EQ(shop.Game.People.Rell.WalkStart, walk + 9000);
    EXPECT_EQ(shop.Game.Timers.Paused, 0);
}

TEST_F(LevelStartWindows, ATallNewStationIsZoomedToTheLabel) {
    shop.Game.Run.Level.AddZones = {3};
    shop.Zone(3).PictureSize = TSize{120, 150};
    Start();
    WBeforeLevel_BOk_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WGame", "WNewFeature"}));
    // 150 is higher than the label's 100, so the factor is 100 / 150. The expected text is made
    // with FloatToStr, so it is rounded in the same way as the recorded line.
    EXPECT_TRUE(shop.Called("Surface PictZoneBeforeLevel zoom Zone3.png by " + FloatToStr(100.0 / 150)));
    EXPECT_EQ(shop.Widget("WNewFeature_LFeaturePic", "Picture"), "PictZoneBeforeLevel");
    // The OK of the next window reads this state to know that it has a day to start; from another
    // state it just closes the window.
    EXPECT_EQ(shop.Game.Shell.PrevGameState, TGameState::gsBeforeLevel);
    WNewFeature_BOK_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WGame"}));
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::GamePlay);
}

TEST_F(LevelStartWindows, ALowNewStationIsShownAsItIs) {
    shop.Game.Run.Level.AddZones = {3};
    Start();
    WBeforeLevel_BOk_MouseUp(shop.Play());
    EXPECT_EQ(shop.Widget("WNewFeature_LFeaturePic", "Picture"), "Zone3.png");
}

TEST_F(LevelStartWindows, ANewStationNoZoneHasStartsTheDay) {
    // No zone has this ID, so there is no picture to show and the window is left out rather than
    // opened empty.
    shop.Game.Run.Level.AddZones = {77};
    Start();
    WBeforeLevel_BOk_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WGame"}));
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::GamePlay);
}

TEST_F(LevelStartWindows, TheNewFeatureWindowFromElsewhereOnlyCloses) {
    // The states and windows are set by hand and the level is not started, as when the window is
    // opened from the shop.
    shop.Game.Shell.GameState = TGameState::Shop;
    shop.Game.Shell.PrevGameState = TGameState::Map;
    shop.Host.Modal = {"WShop", "WNewFeature"};
    WNewFeature_BOK_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WShop"}));
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Shop);
    // Another window on top stays.
    shop.Host.Modal = {"WShop", "WMessage"};
    WNewFeature_BOK_MouseUp(shop.Play());
    EXPECT_EQ(shop.Host.Modal, (std::vector<std::string>{"WShop", "WMessage"}));
}

TEST(LevelStartBadData, NoStreetDoorPlacesNoWorker) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TLevelStartShop shop;
    std::erase_if(shop.Game.Scene.Zones, [](const TZones& Zone) { return Zone.ZoneType == ztOutSideIn; });
    // A cleaner is hired as well, to show that she too needs the street door to come in by.
    shop.Game.Progress.Player.Upgrades.push_back(201);
    shop.Start();
    EXPECT_EQ(shop.Game.People.Rell.Walking, 0);
    EXPECT_EQ(shop.Game.People.Rell.IsRell, 0);
    EXPECT_EQ(shop.Game.People.CharLady.Walking, 0);
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Menu);
    // A scene without the door is accepted in silence, while a missing person type is logged.
    EXPECT_TRUE(log.Errors().empty());
}

TEST(LevelStartBadData, NoHeroineTypeIsToldAndTheRestRuns) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TLevelStartShop shop;
    std::erase_if(shop.Game.Catalogue.PersonTypes,
                  [](const TPersonType& Type) { return Type.ID == "Marwen"; });
    shop.Game.Progress.Player.Upgrades.push_back(201);
    shop.Start();
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"TGame.StartLevel no person type Marwen for the heroine"}));
    EXPECT_EQ(shop.Game.People.Rell.Walking, 0);
    // The cleaner is placed though the heroine, whose walk hers normally follows by a second, is
    // not there.
    EXPECT_EQ(shop.Game.People.CharLady.Walking, 1);
    EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Menu);
}

TEST(LevelStartBadData, NoCleanerTypeHiresNoCleaner) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TLevelStartShop shop;
    std::erase_if(shop.Game.Catalogue.PersonTypes,
                  [](const TPersonType& Type) { return Type.ID == "CharladyO"; });
    shop.Game.Progress.Player.Upgrades.push_back(202);
    shop.Start();
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"TGame.StartLevel no person type CharladyO for the cleaner"}));
    // The flag stays unset when the type is missing, so the cleaner does not count as hired while
    // no person walks in.
    EXPECT_EQ(shop.Game.People.CharLady.IsCharladyO, 0);
    EXPECT_EQ(shop.Game.People.CharLady.Walking, 0);
    EXPECT_EQ(shop.Game.People.Rell.Walking, 1);
}

TEST(LevelStartBadData, AMusicNameOutsideTheFolderIsRefused) {
    // A step to the parent folder, a slash and a backslash: a separator of either kind makes the
    // name more than a file name.
    for (const char* name : {"../Level.wav", "Sub/Level.wav", "Sub\\Level.wav"}) {
        SCOPED_TRACE(name);
        testing::TCapturedLogIn<TZelUIRuntime> log;
        TLevelStartShop shop;
        shop.Game.Run.Level.Music = name;
        shop.Start();
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.StartLevel Music " + std::string(name) +
                                                          " - not a file name"}));
        // The name is refused before the host hears of it, so no recorded call begins with the
        // word Music, not even one for loading.
        EXPECT_FALSE(std::any_of(shop.Host.Calls.begin(), shop.Host.Calls.end(),
                                 [](const std::string& Call) { return Call.rfind("Music", 0) == 0; }));
        EXPECT_EQ(shop.Game.Shell.GameState, TGameState::Menu);
    }
}

TEST(LevelStartBadData, TheMusicIsLoadedFromWhereTheDataAre) {
    for (const bool archive : {true, false}) {
        testing::TCapturedLogIn<TZelUIRuntime> log;
        TLevelStartShop shop;
        // Has to be set before the start, which chooses the source while it loads. The music and
        // the effect pictures must follow the same choice.
        shop.Host.Archive = archive;
        shop.Start();
        EXPECT_TRUE(
            shop.Called(std::string("Music load Level.wav ") + (archive ? "from the archive" : "loose")));
        EXPECT_TRUE(shop.Called(std::string("Data effect pictures efCleaningOutfitsFast.xml ") +
                                (archive ? "from the archive" : "loose")));
    }
}

}  // namespace
}  // namespace zel
